// The record navigator of a grid: first, prior, next, last, insert, delete,
// edit, post, cancel and refresh, acting on the grid's current row and its
// data source.
//
// In this file: the button table, TDBNavigator.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

class QToolButton;

namespace wb {

class TDBGrid;

// The navigator's buttons, in the order they stand.
enum class TNavigateBtn {
  nbFirst,
  nbPrior,
  nbNext,
  nbLast,
  nbInsert,
  nbDelete,
  nbEdit,
  nbPost,
  nbCancel,
  nbRefresh
};
// The last button stays last.
inline constexpr int kNavigateBtnCount = static_cast<int>(TNavigateBtn::nbRefresh) + 1;

class TDBNavigator : public QWidget {
  Q_OBJECT

 public:
  explicit TDBNavigator(QWidget* parent = nullptr);

  // The grid (and through it the data source) the buttons drive.
  void SetGrid(TDBGrid* grid);
  // Asked before a row is deleted; a false answer keeps the row. Without
  // one, rows are deleted without asking.
  void SetConfirmDelete(std::function<bool()> confirm) { confirmDelete_ = std::move(confirm); }

  QToolButton* Button(TNavigateBtn which) const { return buttons_[static_cast<size_t>(which)]; }
  // Does what the button does.
  void BtnClick(TNavigateBtn which);

 private:
  void UpdateButtons();

  TDBGrid* grid_ = nullptr;                                // the driven grid; not owned
  std::function<bool()> confirmDelete_;                    // asks before deleting
  std::array<QToolButton*, kNavigateBtnCount> buttons_{};  // the buttons, by TNavigateBtn
};

}  // namespace wb
