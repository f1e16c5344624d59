// Saving a table to a file and loading it back.
//
// In this file: the file format's names, reading and writing whole files,
// writing the JSON text, reading and checking it, then the two public
// operations.
//
// The file is JSON with UTF-8 texts:
//   {"format": "lorvane-table", "version": 1,
//    "fields": [{"name": .., "type": "string"|"integer", "size": N, "required": bool}, ..],
//    "index": "IdentAlias;IdentType",
//    "rows": [[value, ..], ..]}
// A value is null, an integer or a string. Saving writes a temporary file
// beside the target and renames it over the target, so the target is
// always either the old file or the whole new one. Loading reads and checks
// everything into new rows before the table is touched.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/cp950.h"
#include "platform/exception.h"
#include "platform/table.h"
#include "platform/table_impl.h"

namespace lv {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

constexpr const char* kFormatName = "lorvane-table";
// Version of the layout above; a reader refuses versions it does not know.
constexpr int kFormatVersion = 1;
// Temporary names tried before giving up (each try only collides with a
// leftover of a crashed save by the same process number).
constexpr int kMaxTempAttempts = 100;

struct TypeName {
  FieldType type;
  const char* name;
};
constexpr TypeName kTypeNames[] = {{FieldType::String, "string"}, {FieldType::Integer, "integer"}};

const char* NameOfType(FieldType t) {
  for (const TypeName& n : kTypeNames)
    if (n.type == t) return n.name;
  return "?";
}

// The text with every byte above 0x7F shown as \xNN: valid in any code page.
std::string EscapeNonAscii(std::string_view text) {
  std::string out;
  char buf[8];
  for (unsigned char c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  return out;
}

// The path (UTF-8) as code page 950 for a message; a path that does not
// convert is shown escaped.
std::string PathForMessage(const std::string& path) {
  try {
    return cp950::FromUtf8(path);
  } catch (const EEncodingError&) {
    return EscapeNonAscii(path);
  }
}

[[noreturn]] void ThrowFileError(const char* what, const std::string& path, int error) {
  throw EFileError(std::string(what) + " \"" + PathForMessage(path) +
                   "\": " + std::strerror(error));
}

// ---- whole files ----

std::string ReadWholeFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowFileError("Cannot read file", path, errno);
  std::string data;
  char buf[1 << 16];
  for (;;) {
    ssize_t got = ::read(fd, buf, sizeof buf);
    if (got < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      ::close(fd);
      ThrowFileError("Cannot read file", path, error);
    }
    if (got == 0) break;
    data.append(buf, static_cast<size_t>(got));
  }
  ::close(fd);
  return data;
}

// Writes `data` to a new file beside `path`, then renames it to `path`. On
// failure the temporary file is removed and `path` is as it was.
void WriteFileReplacing(const std::string& path, const std::string& data) {
  static std::atomic<unsigned> counter{0};
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < kMaxTempAttempts; ++attempt) {
    temp = path + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) break;
  }
  if (fd < 0) ThrowFileError("Cannot write file", path, errno);

  auto fail = [&](int error) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    ThrowFileError("Cannot write file", path, error);
  };
  size_t done = 0;
  while (done < data.size()) {
    ssize_t put = ::write(fd, data.data() + done, data.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    done += static_cast<size_t>(put);
  }
  if (::fsync(fd) != 0) fail(errno);
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) fail(errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) fail(errno);
}

// ---- writing ----

std::string IndexText(const TableData& t) {
  std::string out;
  for (int f : t.index) {
    if (!out.empty()) out += ';';
    out += t.fields[f].name;
  }
  return out;
}

// The table as the file's text: one field and one row per line.
std::string ToFileText(const TableData& t) {
  std::string out = "{\n  \"format\": \"";
  out += kFormatName;
  out += "\",\n  \"version\": " + std::to_string(kFormatVersion) + ",\n  \"fields\": [\n";
  for (size_t i = 0; i < t.fields.size(); ++i) {
    const FieldDef& def = t.fields[i];
    OrderedJson f = OrderedJson::object();
    f["name"] = cp950::ToUtf8(def.name);
    f["type"] = NameOfType(def.type);
    f["size"] = def.size;
    f["required"] = def.required;
    out += "    " + f.dump() + (i + 1 < t.fields.size() ? ",\n" : "\n");
  }
  out += "  ],\n  \"index\": " + Json(cp950::ToUtf8(IndexText(t))).dump() + ",\n  \"rows\": [\n";
  for (size_t r = 0; r < t.rows.size(); ++r) {
    Json row = Json::array();
    for (size_t f = 0; f < t.fields.size(); ++f) {
      const FieldValue& v = t.rows[r][f];
      if (const int32_t* i = std::get_if<int32_t>(&v)) {
        row.push_back(*i);
      } else if (const std::string* s = std::get_if<std::string>(&v)) {
        try {
          row.push_back(cp950::ToUtf8(*s));
        } catch (const EEncodingError& e) {
          throw ETableError("Cannot save row " + std::to_string(r + 1) + ", field \"" +
                            t.fields[f].name + "\": " + e.Message());
        }
      } else {
        row.push_back(nullptr);
      }
    }
    out += "    " + row.dump() + (r + 1 < t.rows.size() ? ",\n" : "\n");
  }
  out += "  ]\n}\n";
  return out;
}

// ---- reading ----

class FileReader {
 public:
  FileReader(const TableData& table, const std::string& path) : t_(table), path_(path) {}

  // Checks the document and returns its rows, validated and in index order.
  std::vector<TableRow> Rows(const Json& doc) const {
    if (!doc.is_object()) Bad("the file does not hold a JSON object");
    const Json& format = Member(doc, "format");
    if (!format.is_string() || format.get<std::string>() != kFormatName)
      Bad(std::string("the format is not \"") + kFormatName + "\"");
    const Json& version = Member(doc, "version");
    if (!version.is_number_integer()) Bad("the version is not an integer");
    if (version.get<int64_t>() != kFormatVersion)
      Bad("version " + version.dump() + " is not supported (this program reads version " +
          std::to_string(kFormatVersion) + ")");
    CheckFields(Member(doc, "fields"));
    CheckIndex(Member(doc, "index"));
    return ReadRows(Member(doc, "rows"));
  }

  [[noreturn]] void Bad(const std::string& why) const {
    throw ETableError("Cannot load table file \"" + PathForMessage(path_) + "\": " + why);
  }

 private:
  const Json& Member(const Json& obj, const char* key) const {
    auto it = obj.find(key);
    if (it == obj.end()) Bad(std::string("\"") + key + "\" is missing");
    return *it;
  }

  std::string Text(const Json& j, const std::string& what) const {
    if (!j.is_string()) Bad(what + " is not a string");
    try {
      return cp950::FromUtf8(j.get<std::string>());
    } catch (const EEncodingError& e) {
      Bad(what + ": " + e.Message());
    }
  }

  static std::string Describe(const FieldDef& d) {
    std::string s = "\"" + d.name + "\" (" + NameOfType(d.type);
    if (d.type == FieldType::String) s += " of " + std::to_string(d.size) + " bytes";
    s += d.required ? ", required)" : ", optional)";
    return s;
  }

  void CheckFields(const Json& fields) const {
    if (!fields.is_array()) Bad("\"fields\" is not a list");
    if (fields.size() != t_.fields.size())
      Bad("the file has " + std::to_string(fields.size()) + " fields, the table " +
          std::to_string(t_.fields.size()));
    for (size_t i = 0; i < fields.size(); ++i) {
      const Json& f = fields[i];
      const std::string which = "field " + std::to_string(i + 1);
      if (!f.is_object()) Bad(which + " is not an object");
      FieldDef d;
      d.name = Text(Member(f, "name"), which + " name");
      std::string type = Text(Member(f, "type"), which + " type");
      auto known = std::find_if(std::begin(kTypeNames), std::end(kTypeNames),
                                [&](const TypeName& n) { return type == n.name; });
      if (known == std::end(kTypeNames)) Bad(which + " has the unknown type \"" + type + "\"");
      d.type = known->type;
      const Json& size = Member(f, "size");
      if (!size.is_number_integer()) Bad(which + " size is not an integer");
      const Json& required = Member(f, "required");
      if (!required.is_boolean()) Bad(which + " \"required\" is not true or false");
      d.size = size.get<int64_t>() > INT32_MAX || size.get<int64_t>() < 0
                   ? -1
                   : static_cast<int>(size.get<int64_t>());
      d.required = required.get<bool>();
      const FieldDef& mine = t_.fields[i];
      bool same = cp950::SameText(d.name, mine.name) && d.type == mine.type &&
                  d.required == mine.required &&
                  (d.type != FieldType::String || d.size == mine.size);
      if (!same)
        Bad(which + " is " + Describe(d) + " in the file but " + Describe(mine) + " in the table");
    }
  }

  void CheckIndex(const Json& index) const {
    std::string names = Text(index, "\"index\"");
    size_t start = 0;
    while (start <= names.size()) {
      size_t end = names.find(';', start);
      if (end == std::string::npos) end = names.size();
      std::string name = names.substr(start, end - start);
      bool known = name.empty() ||
                   std::any_of(t_.fields.begin(), t_.fields.end(),
                               [&](const FieldDef& d) { return cp950::SameText(d.name, name); });
      if (!known) Bad("the index names the unknown field \"" + name + "\"");
      start = end + 1;
    }
  }

  std::vector<TableRow> ReadRows(const Json& rows) const {
    if (!rows.is_array()) Bad("\"rows\" is not a list");
    std::vector<TableRow> out;
    out.reserve(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
      const Json& row = rows[r];
      const std::string which = "row " + std::to_string(r + 1);
      if (!row.is_array() || row.size() != t_.fields.size())
        Bad(which + " is not a list of " + std::to_string(t_.fields.size()) + " values");
      TableRow values(t_.fields.size());
      for (size_t f = 0; f < row.size(); ++f) {
        const Json& v = row[f];
        const std::string field = which + ", field \"" + t_.fields[f].name + "\"";
        if (v.is_null()) continue;
        if (v.is_string()) {
          values[f] = Text(v, field);
        } else if (v.is_number_integer()) {
          int64_t i = v.is_number_unsigned() && v.get<uint64_t>() > INT64_MAX ? INT64_MAX
                                                                              : v.get<int64_t>();
          if (i < INT32_MIN || i > INT32_MAX) Bad(field + ": " + v.dump() + " is out of range");
          values[f] = static_cast<int32_t>(i);
        } else {
          Bad(field + " is neither null, an integer nor a string");
        }
      }
      try {
        t_.Validate(values, which);
      } catch (const ETableError& e) {
        Bad(e.Message());
      }
      out.push_back(std::move(values));
    }
    // The file's order is kept among rows of equal keys.
    std::stable_sort(out.begin(), out.end(), [this](const TableRow& a, const TableRow& b) {
      return t_.CompareRows(a, b) < 0;
    });
    return out;
  }

  const TableData& t_;       // the table being loaded into (not changed here)
  const std::string& path_;  // the file, for messages
};

}  // namespace

void Table::SaveToFile(const std::string& path) const {
  WriteFileReplacing(path, ToFileText(*impl_));
}

void Table::LoadFromFile(const std::string& path) {
  std::string text = ReadWholeFile(path);
  FileReader reader(*impl_, path);
  Json doc;
  try {
    doc = Json::parse(text);
  } catch (const Json::exception& e) {
    reader.Bad("it is not JSON (" + EscapeNonAscii(e.what()) + ")");
  }
  std::vector<TableRow> rows = reader.Rows(doc);
  impl_->rows = std::move(rows);
  First();
  impl_->Notify();
}

}  // namespace lv
