// What the script editor offers while a script is written, in both keyword
// languages: the completion list (Ctrl+Space, or by itself a moment after
// three characters of a word are typed) and the tooltip of the word under
// the mouse.
//
// The words come from the engine's completion (CompletionAt) on the
// editor's text as the marking reads it, code page 950 byte offsets mapped
// by the editor adapter. The list never takes the focus: the editor keeps
// every keystroke except the few that move through the list, choose from
// it or close it while it is open, and each typed character filters it
// again. What a tooltip shows is the window's to decide (THoverText).
//
// In this file: TWordAssist.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

#include "engine/gdWordHelp.h"

class QTimer;
class TgdInterpreter;

namespace wb {

class TCompletionList;
class TRichEditAdapter;
class TSourceEditor;

// Characters of a word typed before the list opens by itself, and the
// pause after the last one: long enough not to flicker while typing on.
inline constexpr int kTypedCharsBeforeCompletion = 3;
inline constexpr int kCompletionDelayMs = 350;

class TWordAssist : public QObject {
  Q_OBJECT

 public:
  // The tooltip's text for the character at editor position `position`
  // (under the mouse); "" shows none.
  using THoverText = std::function<QString(int position)>;

  // The list is a child of `listParent` (the window), placed over the
  // editor. To be destroyed before the editor and `source`.
  TWordAssist(TSourceEditor& editor, TRichEditAdapter& source, TgdInterpreter& interpreter,
              QWidget& listParent, THoverText hoverText);

  // Opens the list for the word before the caret; every word when there is
  // none (Ctrl+Space).
  void Complete();
  // Closes the list.
  void Close();
  // Whether the engine may be asked now: not while a run owns the
  // interpreter (the list closes, and typing opens none).
  void SetAvailable(bool available);
  TCompletionList& List() { return *list_; }
  // The editor position of the character drawn at `at` (viewport
  // coordinates); -1 when there is none there.
  int CharacterAt(QPoint at) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The editor's text changed at `from`: typing starts the delay.
  void TextChanged(int from, int removed, int added);
  // The length of the word that ends at the caret, in characters.
  int TypedWordLength() const;
  // Asks the engine again at the caret; shows the list, or closes it when
  // nothing fits (or, unless asked for, when no word is being typed).
  void Update();
  // Puts line `row`'s word in place of what was typed.
  void Choose(int row);

  TSourceEditor& editor_;            // the script editor
  TRichEditAdapter& source_;         // the editor as the engine reads it
  TgdInterpreter& interpreter_;      // whose vocabulary and scanner are used
  THoverText hoverText_;             // what a tooltip shows
  TCompletionList* list_ = nullptr;  // the list, owned by its Qt parent
  QTimer* delay_ = nullptr;          // the pause after typing before the list opens
  TCompletion completion_;           // what the list shows: the engine's last answer
  bool asked_ = false;               // the list was asked for (shown also without a word)
  bool inserting_ = false;           // a chosen word is being put in: no typing
  bool available_ = true;            // the interpreter may be asked (no run going)
};

}  // namespace wb
