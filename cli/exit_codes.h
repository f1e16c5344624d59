// The exit statuses of the lorvane tool.
#pragma once

namespace lv::cli {

constexpr int kExitOk = 0;             // the command did what was asked
constexpr int kExitScriptFailed = 1;   // the script failed: run, check or scan error
constexpr int kExitUsage = 2;          // bad command line, unreadable or unconvertible input
constexpr int kExitInterrupted = 130;  // run or check stopped by Ctrl-C (128 + SIGINT)

}  // namespace lv::cli
