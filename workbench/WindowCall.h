// Work the run thread hands to the window's thread and waits for: a
// script's dialog, for one. The wait ends when the work is done or when
// the calls are cancelled (the run is being stopped, the window closes),
// so a stopped run never hangs on an answer.
//
// In this file: TWindowCall.
#pragma once

#include <QObject>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace wb {

class TWindowCall : public QObject {
  Q_OBJECT

 public:
  // Work is done on the thread that owns `parent`.
  explicit TWindowCall(QObject* parent);

  // Does `work` on the window's thread and waits for it; at once when
  // called there. False when the calls were cancelled first (then `work`
  // is never done).
  bool Call(const std::function<void()>& work);

  // Ends every wait and refuses further calls until Reopen.
  void Cancel();
  void Reopen();

 private:
  std::mutex mutex_;                // guards the fields below
  std::condition_variable change_;  // a call finished, or the calls were cancelled
  bool cancelled_ = false;          // calls are refused
};

}  // namespace wb
