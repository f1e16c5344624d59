// The window as the host of a run: a run that is due to pause blocks in
// OnPause on the run thread until the window says how to go on. While it
// waits, it writes the globals the window changed and reports the paused
// state again. The paused state reaches the window as text only (the
// engine's snapshot), through the `paused` signal on the window's thread.
//
// In this file: TRunPauser.
#pragma once

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/gdRunHost.h"

namespace wb {

class TRunPauser : public QObject, public IgdRunHost {
  Q_OBJECT

 public:
  explicit TRunPauser(QObject* parent);

  // ---- the window's thread ----
  // Pause `id` still waits for the window's word: the run stands in it and
  // the window has not told it to go on. A report of the pause that arrives
  // after Resume (a write's report crossing the resume) is stale.
  bool Awaits(int id) const { return id != 0 && id == pausedId_.load() && id != answeredId_; }
  // The paused run goes on in `mode`.
  void Resume(TgdStepMode mode);
  // The paused run sets global `name` (code page 950) to the text `value`
  // before it goes on, then reports its state again.
  void WriteGlobal(const std::string& name, const std::u16string& value);
  // Ends a pause and lets none block until Reopen (the run is being stopped).
  void Release();
  void Reopen();

  // ---- the run thread ----
  TgdStepMode OnPause(TgdInterpreter& sender, const TgdPauseEvent& event) override;

 signals:
  // Pause number `id` stands before the statement of `event`, in `snapshot`.
  void paused(int id, const TgdPauseEvent& event, const TgdRunSnapshot& snapshot);

 private:
  struct TWrite {
    std::string name;
    std::u16string value;
  };
  // Hands the paused state to the window's thread.
  void Report(int id, const TgdPauseEvent& event, TgdRunSnapshot snapshot);

  std::mutex mutex_;                    // guards the fields up to pausedId_
  std::condition_variable change_;      // a command, a write or a release arrived
  std::optional<TgdStepMode> command_;  // how the paused run goes on; none yet
  std::vector<TWrite> writes_;          // globals to write before going on
  bool released_ = false;               // no pause blocks (a stop is under way)
  int lastId_ = 0;                      // number of the latest pause of the run thread
  std::atomic<int> pausedId_{0};        // the pause waited in; 0: none
  int answeredId_ = 0;                  // the pause last resumed (window's thread only)
};

}  // namespace wb
