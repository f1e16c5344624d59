// Ctrl-C during run and check: the first SIGINT asks the interpreter to
// stop (it then reports like any failed run), a second one ends the
// process at once.
#pragma once

class TgdInterpreter;

namespace lv::cli {

// While one lives, SIGINT stops `interpreter`'s run; the handler that was
// there before comes back when it ends. One at a time.
class InterruptStopsRun {
 public:
  explicit InterruptStopsRun(TgdInterpreter& interpreter);
  ~InterruptStopsRun();
  InterruptStopsRun(const InterruptStopsRun&) = delete;
  InterruptStopsRun& operator=(const InterruptStopsRun&) = delete;

  // Whether a SIGINT came while this one lived.
  bool Interrupted() const;
};

}  // namespace lv::cli
