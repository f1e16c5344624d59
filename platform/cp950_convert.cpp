// Conversions between code page 950 and UTF-8 / UTF-16.
//
// In this file: the per-thread cache of iconv descriptors, the conversion
// step over iconv, the UTF-8 / UTF-16 decoders that name a failing
// character, the error messages, then the six public conversions.
//
// Code page 950 goes through glibc's iconv "CP950"; UTF-8 <-> UTF-16 is done
// here directly. Nothing is dropped or replaced: the first character that
// cannot be converted, or the first invalid byte sequence, ends the
// conversion with an EEncodingError that names it. Pure ASCII input, by far
// the most common case in scripts, is copied without calling iconv.
#include <errno.h>
#include <iconv.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/cp950.h"
#include "platform/exception.h"

namespace lv::cp950 {

namespace {

// ---- descriptors ----

enum Direction { kUtf8ToCp950, kCp950ToUtf8, kUtf16ToCp950, kCp950ToUtf16, kDirectionCount };

// char16_t holds UTF-16 units in the machine's byte order.
constexpr const char* kUtf16Name =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

struct DirectionInfo {
  const char* from;  // iconv name of the source encoding
  const char* to;    // iconv name of the target encoding
};

constexpr DirectionInfo kDirections[kDirectionCount] = {
    {"UTF-8", "CP950"},
    {"CP950", "UTF-8"},
    {kUtf16Name, "CP950"},
    {"CP950", kUtf16Name},
};

const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

// Opening a descriptor costs far more than a conversion, so each thread
// keeps the ones it has opened until it ends. A descriptor carries
// conversion state, hence one set per thread.
class DescriptorCache {
 public:
  DescriptorCache() {
    for (iconv_t& cd : cds_) cd = kNoDescriptor;
  }
  ~DescriptorCache() {
    for (iconv_t cd : cds_)
      if (cd != kNoDescriptor) iconv_close(cd);
  }
  DescriptorCache(const DescriptorCache&) = delete;
  DescriptorCache& operator=(const DescriptorCache&) = delete;

  iconv_t Get(Direction d) {
    iconv_t& cd = cds_[d];
    if (cd == kNoDescriptor) {
      cd = iconv_open(kDirections[d].to, kDirections[d].from);
      if (cd == kNoDescriptor)
        throw EEncodingError(std::string("Conversion from ") + kDirections[d].from + " to " +
                             kDirections[d].to + " is not available: " + std::strerror(errno));
    }
    return cd;
  }

 private:
  iconv_t cds_[kDirectionCount];  // open descriptor per direction, or kNoDescriptor
};

thread_local DescriptorCache tlDescriptors;

// ---- the conversion step ----

struct Outcome {
  bool ok;        // everything converted
  size_t failAt;  // byte offset in the input where conversion stopped
  int error;      // errno of the failure (EILSEQ, EINVAL, ...)
};

// Converts `len` bytes at `in` into `out` (replaced), starting with room for
// `guess` bytes and growing as needed.
Outcome Run(Direction d, const char* in, size_t len, std::string& out, size_t guess) {
  iconv_t cd = tlDescriptors.Get(d);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
  out.resize(guess < 16 ? 16 : guess);
  char* inPtr = const_cast<char*>(in);
  size_t inLeft = len;
  size_t used = 0;
  for (;;) {
    char* outPtr = out.data() + used;
    size_t outLeft = out.size() - used;
    size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    used = static_cast<size_t>(outPtr - out.data());
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    int error = errno;
    out.resize(used);
    return {false, static_cast<size_t>(inPtr - in), error};
  }
  out.resize(used);
  return {true, 0, 0};
}

// ASCII text in the other width, unit by unit (an ASCII character has the
// same value in code page 950 and UTF-16), checked and copied in one pass.
// Scripts' texts are short and nearly always ASCII.
template <class To, class From>
bool CopyAscii(std::basic_string_view<From> s, std::basic_string<To>& out) {
  out.resize(s.size());
  To* d = out.data();
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<std::make_unsigned_t<From>>(s[i]);
    if (c >= 0x80) return false;
    d[i] = static_cast<To>(c);
  }
  return true;
}

// ---- decoding, for the conversions done here and for naming failures ----

inline bool IsHighSurrogate(char32_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
inline bool IsLowSurrogate(char32_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

// Decodes the UTF-8 character at `i`: true with its code point and length,
// false (with `len` = the bytes of the broken sequence, at least 1) when the
// bytes there are not a valid UTF-8 character.
bool DecodeUtf8(std::string_view s, size_t i, char32_t& cp, size_t& len) {
  const auto* b = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  const unsigned char c = b[i];
  len = 1;
  if (c < 0x80) {
    cp = c;
    return true;
  }
  // Sequence length, smallest code point of that length, payload of the
  // first byte. C0, C1 and F5..FF never start a valid sequence.
  size_t need;
  char32_t min;
  if (c >= 0xC2 && c <= 0xDF) {
    need = 2;
    min = 0x80;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    need = 3;
    min = 0x800;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    need = 4;
    min = 0x10000;
    cp = c & 0x07;
  } else {
    return false;
  }
  while (len < need && i + len < n && (b[i + len] & 0xC0) == 0x80) {
    cp = (cp << 6) | (b[i + len] & 0x3F);
    ++len;
  }
  if (len < need) return false;
  return cp >= min && cp <= 0x10FFFF && !IsHighSurrogate(cp) && !IsLowSurrogate(cp);
}

// Decodes the UTF-16 character at unit `i`; false for a lone surrogate.
bool DecodeUtf16(std::u16string_view s, size_t i, char32_t& cp, size_t& len) {
  char32_t u = s[i];
  len = 1;
  cp = u;
  if (IsLowSurrogate(u)) return false;
  if (!IsHighSurrogate(u)) return true;
  if (i + 1 >= s.size() || !IsLowSurrogate(s[i + 1])) return false;
  cp = 0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00);
  len = 2;
  return true;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}

// ---- messages ----

// "U+00E9", "U+1F600": at least four hex digits.
std::string CodePointName(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

// The bytes as hex pairs separated by blanks: "A4 20".
std::string HexBytes(std::string_view bytes) {
  std::string out;
  char buf[4];
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    std::snprintf(buf, sizeof buf, "%02X", c);
    out += buf;
  }
  return out;
}

[[noreturn]] void ThrowUnconvertible(char32_t cp, size_t charIndex) {
  throw EEncodingError("Character " + CodePointName(cp) + " (character " +
                       std::to_string(charIndex) + ") cannot be converted to code page 950");
}

[[noreturn]] void ThrowOther(int error) {
  throw EEncodingError(std::string("Text conversion failed: ") + std::strerror(error));
}

[[noreturn]] void ThrowBadUtf8(std::string_view s, size_t at, size_t len) {
  throw EEncodingError("Invalid UTF-8 byte sequence " + HexBytes(s.substr(at, len)) + " at byte " +
                       std::to_string(at + 1));
}

[[noreturn]] void ThrowBadUtf16(std::u16string_view s, size_t at) {
  throw EEncodingError("Invalid UTF-16 text: lone surrogate " + CodePointName(s[at]) + " at unit " +
                       std::to_string(at + 1));
}

// The bytes at `at` did not convert: a lead byte with its follower, or one
// byte, is what is named.
[[noreturn]] void ThrowBadCp950(std::string_view s, size_t at, int error) {
  if (error != EILSEQ && error != EINVAL) ThrowOther(error);
  size_t len = (IsLeadByte(static_cast<unsigned char>(s[at])) && at + 1 < s.size()) ? 2 : 1;
  throw EEncodingError("Invalid code page 950 byte sequence " + HexBytes(s.substr(at, len)) +
                       " at byte " + std::to_string(at + 1));
}

// 1-based index of the character that starts at byte `at` of valid UTF-8.
size_t Utf8CharIndex(std::string_view s, size_t at) {
  size_t count = 1;
  for (size_t i = 0; i < at; ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++count;
  return count;
}

// 1-based index of the character that starts at unit `at` of valid UTF-16.
size_t Utf16CharIndex(std::u16string_view s, size_t at) {
  size_t count = 1;
  for (size_t i = 0; i < at; ++i)
    if (!IsLowSurrogate(s[i])) ++count;
  return count;
}

}  // namespace

bool WidenAscii(std::string_view s, std::u16string& out) {
  return CopyAscii(s, out);
}

bool NarrowAscii(std::u16string_view s, std::string& out) {
  return CopyAscii(s, out);
}

std::string FromUtf8(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  std::string out;
  Outcome r = Run(kUtf8ToCp950, utf8.data(), utf8.size(), out, utf8.size());
  if (r.ok) return out;
  if (r.error != EILSEQ && r.error != EINVAL) ThrowOther(r.error);
  char32_t cp;
  size_t len;
  if (!DecodeUtf8(utf8, r.failAt, cp, len)) ThrowBadUtf8(utf8, r.failAt, len);
  ThrowUnconvertible(cp, Utf8CharIndex(utf8, r.failAt));
}

std::string ToUtf8(std::string_view cp950) {
  if (IsAscii(cp950)) return std::string(cp950);
  std::string out;
  Outcome r = Run(kCp950ToUtf8, cp950.data(), cp950.size(), out, cp950.size() * 3 / 2 + 1);
  if (!r.ok) ThrowBadCp950(cp950, r.failAt, r.error);
  return out;
}

std::u16string ToUtf16(std::string_view cp950) {
  std::u16string out;
  if (CopyAscii(cp950, out)) return out;
  std::string bytes;
  Outcome r = Run(kCp950ToUtf16, cp950.data(), cp950.size(), bytes, cp950.size() * 2);
  if (!r.ok) ThrowBadCp950(cp950, r.failAt, r.error);
  out.assign(bytes.size() / 2, u'\0');
  std::memcpy(out.data(), bytes.data(), out.size() * 2);
  return out;
}

std::string FromUtf16(std::u16string_view wide) {
  std::string out;
  if (CopyAscii(wide, out)) return out;
  Outcome r = Run(kUtf16ToCp950, reinterpret_cast<const char*>(wide.data()), wide.size() * 2, out,
                  wide.size() * 2);
  if (r.ok) return out;
  if (r.error != EILSEQ && r.error != EINVAL) ThrowOther(r.error);
  size_t unit = r.failAt / 2;
  char32_t cp;
  size_t len;
  if (!DecodeUtf16(wide, unit, cp, len)) ThrowBadUtf16(wide, unit);
  ThrowUnconvertible(cp, Utf16CharIndex(wide, unit));
}

std::string Utf16ToUtf8(std::u16string_view wide) {
  std::string out;
  out.reserve(wide.size());
  for (size_t i = 0; i < wide.size();) {
    char32_t cp;
    size_t len;
    if (!DecodeUtf16(wide, i, cp, len)) ThrowBadUtf16(wide, i);
    AppendUtf8(out, cp);
    i += len;
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp;
    size_t len;
    if (!DecodeUtf8(utf8, i, cp, len)) ThrowBadUtf8(utf8, i, len);
    AppendUtf16(out, cp);
    i += len;
  }
  return out;
}

}  // namespace lv::cp950
