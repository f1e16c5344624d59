// Reading and decoding the script of a command.
#include "cli/script_source.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <istream>
#include <iterator>
#include <ostream>

#include "platform/stringlist.h"

namespace lv::cli {

namespace {

// Size of one read from a file.
constexpr size_t kReadChunk = 1 << 16;

bool ReadAll(std::istream& in, std::string& out) {
  // Stream buffer iterators take the bytes as they come, so blanks and line breaks are kept; `out`
  // loses its former content.
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The whole file; on failure false with errno telling why.
bool ReadFile(const std::string& path, std::string& out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buf[kReadChunk];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      // A signal that interrupts the read is no failure; the same read is tried again.
      if (errno == EINTR) continue;
      // close may overwrite errno, which ReadScriptBytes turns into its message, so the value is
      // saved around it.
      int e = errno;
      ::close(fd);
      errno = e;
      return false;
    }
    if (n == 0) break;
    // A read may return less than a full buffer; only a result of 0 ends the file. `out` is
    // appended to, so it should start empty.
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

}  // namespace

bool ScriptFromStandardInput(const Options& o) {
  // Inline text wins over the operand. The tokens command uses this to keep dialogs from reading
  // an input the script has already used up.
  return !o.hasInlineText && o.operands.size() == 1 && o.operands[0] == "-";
}

std::optional<std::string> ReadScriptBytes(CommandContext& context, std::string& name) {
  const Options& o = context.options;
  std::string bytes;
  // Tests the flag rather than the text, so an empty -e TEXT still counts as a script.
  if (o.hasInlineText) {
    if (!o.operands.empty()) {
      context.err << "lorvane: give either FILE or -e TEXT, not both\n";
      return std::nullopt;
    }
    name = "-e";
    bytes = o.inlineText;
  } else {
    if (o.operands.size() != 1) {
      context.err << "lorvane " << o.command << ": "
                  << (o.operands.empty() ? "missing FILE or -e TEXT" : "more than one FILE")
                  << " (see lorvane --help)\n";
      return std::nullopt;
    }
    name = o.operands[0];
    // From here `name` is set, so later messages can use it; the usage errors above leave it
    // untouched.
    if (name == "-") {
      if (!ReadAll(context.in, bytes)) {
        context.err << "lorvane: cannot read standard input\n";
        return std::nullopt;
      }
    } else {
      if (!ReadFile(name, bytes)) {
        context.err << "lorvane: cannot read " << name << ": " << std::strerror(errno) << "\n";
        return std::nullopt;
      }
    }
  }
  return bytes;
}

std::optional<std::string> LoadScript(CommandContext& context) {
  std::string name;  // how the script is named in messages
  std::optional<std::string> bytes = ReadScriptBytes(context, name);
  if (!bytes) return std::nullopt;
  DecodedScript decoded = DecodeScript(*bytes, context.options.encoding);
  if (!decoded.ok) {
    context.err << "lorvane: " << name << ": " << decoded.error << "\n";
    return std::nullopt;
  }
  // Splitting after decoding is sound because the second byte of a code page 950 character is
  // never CR or LF. Lines in decoding errors were counted before this step.
  lv::StringList lines;
  lines.SetText(decoded.text);
  return lines.Text();
}

}  // namespace lv::cli
