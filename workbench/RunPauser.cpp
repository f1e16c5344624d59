// TRunPauser: the pause of a run, its commands and its global writes.
#include "workbench/RunPauser.h"

#include "engine/gdInterpreter.h"
#include "platform/exception.h"

namespace wb {

TRunPauser::TRunPauser(QObject* parent) : QObject(parent) {}

void TRunPauser::Resume(TgdStepMode mode) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Marks the current pause as answered, so Awaits turns false for it at once, although pausedId_
  // is cleared only when the run thread wakes.
  answeredId_ = pausedId_.load();
  command_ = mode;
  change_.notify_all();
}

void TRunPauser::WriteGlobal(const std::string& name, const std::u16string& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  writes_.push_back({name, value});
  change_.notify_all();
}

void TRunPauser::Release() {
  std::lock_guard<std::mutex> lock(mutex_);
  released_ = true;
  change_.notify_all();
}

void TRunPauser::Reopen() {
  std::lock_guard<std::mutex> lock(mutex_);
  released_ = false;
  command_.reset();
  writes_.clear();
}

void TRunPauser::Report(int id, const TgdPauseEvent& event, TgdRunSnapshot snapshot) {
  // The queued call holds its own event and snapshot, because the run thread does not wait for the
  // window to receive them.
  QMetaObject::invokeMethod(
      this, [this, id, event, snapshot = std::move(snapshot)] { emit paused(id, event, snapshot); },
      Qt::QueuedConnection);
}

TgdStepMode TRunPauser::OnPause(TgdInterpreter& sender, const TgdPauseEvent& event) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (released_) return TgdStepMode::Continue;
  const int id = ++lastId_;
  // Drops a command given while no pause was waiting, which would end this one at once. pausedId_
  // is set before the report, so Awaits accepts the id when the signal arrives.
  command_.reset();
  pausedId_ = id;
  lock.unlock();
  Report(id, event, sender.Snapshot());
  lock.lock();
  for (;;) {
    // The condition is tested before blocking, so a command or write that came while the lock was
    // open is not missed.
    change_.wait(lock, [&] { return released_ || command_ || !writes_.empty(); });
    if (released_) break;
    // Writes go before the command: if both are waiting, command_ stays set through this pass and
    // ends the wait on the next.
    if (!writes_.empty()) {
      std::vector<TWrite> writes = std::move(writes_);
      writes_.clear();
      lock.unlock();
      for (const TWrite& w : writes) {
        try {
          sender.SetVariables(w.name, lv::Variant::FromWide(w.value));
        } catch (const lv::Exception&) {
          // A name the run no longer has: nothing to write.
        }
      }
      Report(id, event, sender.Snapshot());
      lock.lock();
      continue;
    }
    break;
  }
  const TgdStepMode mode = released_ || !command_ ? TgdStepMode::Continue : *command_;
  command_.reset();
  pausedId_ = 0;
  return mode;
}

}  // namespace wb
