// Where a command's script comes from: the FILE operand, standard input
// ("-") or the TEXT of -e, decoded to code page 950.
#pragma once

#include <optional>
#include <string>

#include "cli/commands.h"

namespace lv::cli {

// The script in code page 950, as lines split at any line break and joined
// with CR LF (the form the scanner's positions and limit refer to). On a
// usage error, an unreadable file or an unconvertible character, the
// problem is reported on `context.err` and the result is empty; the caller
// exits with kExitUsage.
std::optional<std::string> LoadScript(CommandContext& context);

// The script's bytes as they are, undecoded; `name` receives how messages
// name it (the FILE, or "-e"). Problems are reported as for LoadScript.
std::optional<std::string> ReadScriptBytes(CommandContext& context, std::string& name);

// True when the options take the script from standard input ("-" as FILE).
bool ScriptFromStandardInput(const Options& options);

}  // namespace lv::cli
