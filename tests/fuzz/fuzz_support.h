// What the fuzz targets share: the targets' table, an input reader, a
// host set up as the workbench sets up its interpreter, and the one place
// that decides how far a fuzzed script may run.
//
// Each target is a function of the input bytes. Built with libFuzzer
// (LORVANE_FUZZ_ENTRY defined) its file also defines the fuzzer's entry;
// built for the test suite, the corpus test feeds every target each file of
// its seed corpus and of its regressions.
//
// In this file: the targets, FuzzInput, QuietDialogs, FuzzHost,
// CheckAndRunBounded, FuzzAssert, the scratch files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/gdInterpreter.h"
#include "runtime/gdDialogs.h"
#include "runtime/gdSupportFuns.h"

namespace lvfuzz {

// ---- the targets ----

using FuzzTarget = void (*)(const uint8_t* data, size_t size);

void FuzzScript(const uint8_t* data, size_t size);      // scripts checked and run
void FuzzVocabulary(const uint8_t* data, size_t size);  // a table file loaded, then a script
void FuzzTokens(const uint8_t* data, size_t size);      // the token listing
void FuzzRoutines(const uint8_t* data, size_t size);    // Format and the library's routines
void FuzzTable(const uint8_t* data, size_t size);       // table files and filter texts

// Stops the process the way a sanitizer report does when a target finds a
// property broken (libFuzzer keeps the input; the corpus test fails).
#define FuzzAssert(cond)                                                                 \
  do {                                                                                   \
    if (!(cond)) {                                                                       \
      __builtin_printf("fuzz property broken: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

// ---- reading the input ----

// Takes bytes, numbers and texts off the front of the input; past its end
// every read gives zeros and empty texts.
class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  int64_t Int64() {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | Byte();
    return static_cast<int64_t>(v);
  }
  double Double() {
    const int64_t bits = Int64();
    double d;
    __builtin_memcpy(&d, &bits, sizeof d);
    return d;
  }
  // A text of up to 255 bytes, its length in the first byte.
  std::string Text() {
    const size_t n = Byte();
    return Bytes(n);
  }
  std::string Bytes(size_t n) {
    n = std::min(n, size_ - pos_);
    std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return s;
  }
  // Everything not read yet.
  std::string Rest() { return Bytes(size_ - pos_); }
  bool AtEnd() const { return pos_ >= size_; }

 private:
  const uint8_t* data_;  // the input
  size_t size_;          // its length
  size_t pos_ = 0;       // the next byte to read
};

// ---- the host ----

// Dialogs that answer at once, as closing them would, and keep nothing.
class QuietDialogs : public IgdDialogs {
 public:
  void ShowMessage(const std::string&) override {}
  int32_t MessageBox(const std::string&, const std::string&, int32_t) override { return 0; }
  std::string InputBox(const std::string&, const std::string&,
                       const std::string& defaultText) override {
    return defaultText;
  }
};

// An interpreter with the routine library attached, as the workbench has.
struct FuzzHost {
  FuzzHost() {
    library.SetDialogs(&dialogs);
    interpreter.SetSupportFuncs(&library);
  }
  ~FuzzHost() { interpreter.SetSupportFuncs(nullptr); }
  // The three options, from the bits of one input byte.
  void SetOptions(uint8_t bits) {
    interpreter.SetAutoCreateVariabe(bits & 1);
    interpreter.SetCompleteBooleanEval(bits & 2);
    interpreter.SetAutoNullConvert(bits & 4);
  }

  QuietDialogs dialogs;
  TgdStdFuns library;
  TgdInterpreter interpreter;
};

// Checks `script` and runs it; each report must be an ordinary one.
//
// This is where a fuzzed pass is bounded: every script is checked and run,
// each pass stopped through the interpreter's stop request after a number
// of statements or a short time, whichever comes first, so that endless
// loops and runaway recursion end in the ordinary report of a stopped run.
void CheckAndRunBounded(TgdInterpreter& interpreter, std::string_view script);

// A file of this process for table files the targets write and load
// ("tag" tells several apart); removed by the caller when done.
std::string ScratchFile(std::string_view tag);
// Writes `bytes` to `path`, whole.
void WriteFile(const std::string& path, std::string_view bytes);
// The whole content of `path`.
std::string ReadFile(const std::string& path);

}  // namespace lvfuzz
