// Error classes of the platform layer.
//
// Every error the system raises is an lv::Exception carrying one message in
// code page 950 bytes. The subclasses name where an error comes from (the
// value library, conversions, lists, tables, formatting, files); callers that
// only report errors catch lv::Exception.
#pragma once

#include <exception>
#include <string>

namespace lv {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  // The message as code page 950 bytes.
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;  // what went wrong, code page 950
};

// The value library: invalid operations, conversions between kinds, overflow.
class EVariantError : public Exception {
  using Exception::Exception;
};
// Text that does not read as a number ("'%s' is not a valid integer value").
class EConvertError : public Exception {
  using Exception::Exception;
};
// Integer division by zero ("Division by zero").
class EDivByZero : public Exception {
  using Exception::Exception;
};
// Floating point faults ("Invalid floating point operation", ...).
class EMathError : public Exception {
  using Exception::Exception;
};
// String list index errors ("List index out of bounds (%d)").
class EStringListError : public Exception {
  using Exception::Exception;
};
// In-memory table errors: bad field, bad value, bad filter, bad file.
class ETableError : public Exception {
  using Exception::Exception;
};
// The format routine ("Format '%s' invalid or incompatible with argument").
class EFormatError : public Exception {
  using Exception::Exception;
};
// Text that code page 950 cannot hold, or bytes that are not valid text.
class EEncodingError : public Exception {
  using Exception::Exception;
};
// Files that cannot be read or written.
class EFileError : public Exception {
  using Exception::Exception;
};
// A text that would grow past the bound on the size of one text
// (kMaxTextBytes, platform/variant.h).
class ETextTooLong : public Exception {
  using Exception::Exception;
};

}  // namespace lv
