// The completion list: filling and placing it, moving through it with the
// editor's keys, choosing a line.
#include "workbench/CompletionList.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

namespace wb {

namespace {

// Lines shown at once; more scroll. Enough to pick from without covering
// much of the script.
constexpr int kVisibleLines = 10;
// Width of the list in pixels: room for a routine's name in both languages
// and its kind.
constexpr int kListWidth = 320;
// Share of the width the word column takes; the kind gets the rest.
constexpr int kWordColumnPercent = 68;

}  // namespace

TCompletionList::TCompletionList(QWidget* parent) : QTreeWidget(parent) {
  setObjectName("CompletionList1");
  setColumnCount(2);
  setHeaderHidden(true);
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setFocusPolicy(Qt::NoFocus);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameShape(QFrame::Box);
  hide();
  connect(this, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { emit chosen(indexOfTopLevelItem(item)); });
}

void TCompletionList::Open(const std::vector<TEntry>& entries, QPoint below, QPoint above) {
  clear();
  QList<QTreeWidgetItem*> items;
  for (const TEntry& e : entries) items << new QTreeWidgetItem(QStringList{e.word, e.kind});
  addTopLevelItems(items);
  if (!items.isEmpty()) setCurrentItem(items.front());
  setColumnWidth(0, kListWidth * kWordColumnPercent / 100);

  const int rowHeight = items.isEmpty() ? fontMetrics().height() : sizeHintForRow(0);
  const int lines = std::clamp(static_cast<int>(entries.size()), 1, kVisibleLines);
  const int height = rowHeight * lines + 2 * frameWidth();
  resize(kListWidth, height);
  const QWidget* room = parentWidget();
  QPoint at = below;
  if (room && below.y() + height > room->height() && above.y() - height >= 0)
    at = QPoint(above.x(), above.y() - height);
  if (room) at.setX(std::clamp(at.x(), 0, std::max(0, room->width() - kListWidth)));
  move(at);
  show();
  raise();
}

int TCompletionList::CurrentRow() const {
  return currentItem() ? indexOfTopLevelItem(currentItem()) : -1;
}

void TCompletionList::Step(int rows) {
  const int count = topLevelItemCount();
  if (count == 0) return;
  const int row = std::clamp(CurrentRow() + rows, 0, count - 1);
  setCurrentItem(topLevelItem(row));
  scrollToItem(topLevelItem(row));
}

bool TCompletionList::HandleKey(const QKeyEvent& key) {
  if (!isVisible()) return false;
  if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  switch (key.key()) {
    case Qt::Key_Up:
      Step(-1);
      return true;
    case Qt::Key_Down:
      Step(1);
      return true;
    case Qt::Key_PageUp:
      Step(-kVisibleLines);
      return true;
    case Qt::Key_PageDown:
      Step(kVisibleLines);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
      if (CurrentRow() < 0) return false;
      emit chosen(CurrentRow());
      return true;
    case Qt::Key_Escape:
      hide();
      return true;
    default:
      return false;
  }
}

}  // namespace wb
