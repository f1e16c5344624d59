// The thread a script's run or check executes on: a stack large enough for
// deep recursion, started by the window and waited for through the
// `done` signal, so the window's event loop never blocks on a run.
//
// In this file: TRunThread.
#pragma once

#include <QThread>
#include <functional>

namespace wb {

class TRunThread : public QThread {
  Q_OBJECT

 public:
  explicit TRunThread(QObject* parent = nullptr);
  ~TRunThread() override;

  // Starts `task` on the thread; false while an earlier task still runs.
  // `done` reports its result on the thread that owns this object.
  bool Start(std::function<bool()> task);

 signals:
  // The task returned `ok` (false also when it threw); the thread has ended
  // or is about to.
  void done(bool ok);

 protected:
  void run() override;

 private:
  std::function<bool()> task_;  // what the thread executes; set before start
  bool ok_ = false;             // the task's result, read after the thread ended
};

}  // namespace wb
