// TWindowCall: the hand-over to the window's thread and the wait for it.
#include "workbench/WindowCall.h"

#include <QThread>
#include <memory>

namespace wb {

TWindowCall::TWindowCall(QObject* parent) : QObject(parent) {}

bool TWindowCall::Call(const std::function<void()>& work) {
  if (QThread::currentThread() == thread()) {
    work();
    return true;
  }
  // The state of one call is shared with the queued work, which may still
  // be waiting in the window's queue after a cancelled call has returned.
  struct TState {
    std::function<void()> work;
    bool started = false;  // the window's thread took the work up
    bool done = false;     // and finished it
  };
  auto state = std::make_shared<TState>();
  state->work = work;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (cancelled_) return false;
  }
  QMetaObject::invokeMethod(
      this,
      [this, state] {
        {
          std::lock_guard<std::mutex> lock(mutex_);
          if (cancelled_) return;
          state->started = true;
        }
        state->work();
        std::lock_guard<std::mutex> lock(mutex_);
        state->done = true;
        change_.notify_all();
      },
      Qt::QueuedConnection);
  std::unique_lock<std::mutex> lock(mutex_);
  // Work already under way (a dialog on screen) is waited for: it uses
  // what the caller handed over.
  change_.wait(lock, [&] { return state->done || (cancelled_ && !state->started); });
  return state->done;
}

void TWindowCall::Cancel() {
  std::lock_guard<std::mutex> lock(mutex_);
  cancelled_ = true;
  change_.notify_all();
}

void TWindowCall::Reopen() {
  std::lock_guard<std::mutex> lock(mutex_);
  cancelled_ = false;
}

}  // namespace wb
