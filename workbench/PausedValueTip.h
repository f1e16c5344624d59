// The value of a variable under the mouse while a run is paused: the text
// the editor's tooltip shows for the name hovered (the current routine's
// parameters and locals first, then the globals), and the event filter on
// the editor that shows it.
//
// In this file: PausedValueTip, TPausedValueHover.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "engine/gdRunHost.h"

namespace wb {

class TSourceEditor;

// "NAME = value" for the variable `word` names in `snapshot` (names
// compared as the engine compares keys, ASCII letters in either case);
// none when no variable has that name.
std::optional<QString> PausedValueTip(const TgdRunSnapshot& snapshot, const QString& word);

// Shows PausedValueTip for the word under the mouse while `paused` gives a
// snapshot. While `running` holds, no other tooltip of the editor is shown
// (they read the interpreter, which the run thread owns); otherwise the
// tooltip event goes on to whoever else wants it. Installed last, so that
// it sees the event first.
class TPausedValueHover : public QObject {
 public:
  TPausedValueHover(TSourceEditor& editor, std::function<bool()> running,
                    std::function<const TgdRunSnapshot*()> paused);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TSourceEditor& editor_;                          // the editor whose words are hovered
  std::function<bool()> running_;                  // a run or check is going
  std::function<const TgdRunSnapshot*()> paused_;  // the paused run's state; null while none
};

}  // namespace wb
