// The run thread: a QThread with the large stack, its task and its result.
#include "workbench/RunThread.h"

#include "platform/native_stack.h"

namespace wb {

TRunThread::TRunThread(QObject* parent) : QThread(parent) {
  // The engine measures the stack it is given; a large one lets deep but
  // sound recursion run, and pages are only taken when touched.
  setStackSize(static_cast<uint>(lv::kLargeStackSize));
  connect(this, &QThread::finished, this, [this] {
    wait();  // the thread's writes are visible once it has ended
    emit done(ok_);
  });
}

TRunThread::~TRunThread() {
  wait();
}

bool TRunThread::Start(std::function<bool()> task) {
  if (isRunning()) return false;
  task_ = std::move(task);
  ok_ = false;
  start();
  // A system that refuses the large stack still runs the task, on a stack
  // of the default size (the engine then reports deep recursion earlier).
  if (!isRunning() && !isFinished()) {
    setStackSize(0);
    start();
  }
  return true;
}

void TRunThread::run() {
  try {
    ok_ = task_();
  } catch (...) {
    // The engine reports its errors through its result; anything else
    // counts as a failed run rather than ending the program.
    ok_ = false;
  }
}

}  // namespace wb
