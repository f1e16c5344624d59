// Table files: saving and loading back, the file's JSON layout, files that
// are refused without changing the table, and saves that fail cleanly.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/exception.h"
#include "platform/table.h"
#include "table_fixture.h"

namespace {

using namespace lvtest;
using lv::EFileError;
using lv::ETableError;
namespace fs = std::filesystem;

// Saves tables into a temporary directory and loads them back, to pin down both what reaches the
// disk and what survives a failure. Each test starts with the sample rows in t and an otherwise
// empty dir, so a listing of dir shows every leftover file. The failure tests record the table or
// file, provoke the error, then check its message and compare the state again. A table needs its
// fields and index defined before LoadFromFile, because the file's field list is checked against
// them.
class TableFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so the path has to be a writable string
    // that ends in them.
    std::string pattern = (fs::temp_directory_path() / "lorvane-table-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // Set only after the directory exists; if the creation fails, the assertion leaves SetUp first
    // and TearDown never sees the unexpanded pattern.
    dir = pattern;
    MakeIdentTable(t);
    FillSample(t);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Path(const char* name) const { return (dir / name).string(); }
  static std::string Read(const std::string& path) {
    // Binary mode keeps every byte as it is, so two reads can be compared exactly. A file that
    // cannot be opened reads as empty text.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static void Write(const std::string& path, const std::string& text) {
    // The stream is a temporary that closes at the end of this statement, so the text is in the
    // file when Write returns. Opening it cuts off earlier content, which lets one path serve many
    // cases.
    std::ofstream(path, std::ios::binary) << text;
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(out.begin(), out.end());
    return out;
  }
  // Every value of every row, for comparing whole tables.
  static std::vector<std::vector<FieldValue>> Dump(const Table& tab) {
    std::vector<std::vector<FieldValue>> out;
    for (int r = 0; r < tab.RowCount(); ++r) {
      std::vector<FieldValue> row;
      for (int f = 0; f < tab.FieldCount(); ++f) row.push_back(tab.Value(r, f));
      out.push_back(row);
    }
    return out;
  }

  fs::path dir;  // a fresh directory per test
  Table t;       // the sample identifier table
};

TEST_F(TableFileTest, SaveAndLoadGiveTheSameTable) {
  // Texts that a lossy conversion or a byte-wise fold would spoil.
  t.Append({B("乙"), 3, B("兀"), B("始呶 許 € 'quoted' \"double\" back\\slash")});
  t.Append({std::string("empty"), 3, std::string("k"), std::string("")});
  // The smallest 32-bit integer, written as a subtraction because 2147483648 does not fit an int
  // and would give the expression a wider type.
  t.Append({std::string("neg"), -2147483647 - 1, std::string("k")});
  const std::string path = Path("ident.cds");
  t.SaveToFile(path);

  Table back;
  // The fields must stand before the load, which compares the file with them.
  MakeIdentTable(back);
  back.Append({std::string("old"), 1, std::string("old")});  // replaced by the load
  int notices = 0;
  back.AddObserver([&] { ++notices; });
  back.LoadFromFile(path);
  // A load counts as one change however many rows it brings.
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(Dump(back), Dump(t));
  EXPECT_EQ(back.CurrentRow(), 0);
  // Looking up a key after the load shows that the loaded rows can be searched through the index,
  // not just read one by one.
  EXPECT_EQ(back.FindFirst(B("結果")), t.FindFirst(B("結果")));
  EXPECT_EQ(Entries(), std::vector<std::string>{"ident.cds"});  // no temporary left
}

TEST_F(TableFileTest, FileIsSelfDescribingJsonInUtf8) {
  const std::string path = Path("ident.cds");
  t.SaveToFile(path);
  // Parsing first keeps the test independent of blanks and of the order of members, which JSON
  // leaves free.
  nlohmann::json doc = nlohmann::json::parse(Read(path));
  EXPECT_EQ(doc["format"], "lorvane-table");
  EXPECT_EQ(doc["version"], 1);
  EXPECT_EQ(doc["index"], "IdentAlias;IdentType");
  // Stops the test if the count is wrong, since indexing a non-const JSON array past its end would
  // fill it up with nulls.
  ASSERT_EQ(doc["fields"].size(), 4u);
  EXPECT_EQ(
      doc["fields"][0],
      nlohmann::json::parse(R"({"name":"IdentAlias","type":"string","size":80,"required":true})"));
  EXPECT_EQ(doc["fields"][1]["type"], "integer");
  EXPECT_EQ(doc["fields"][3]["required"], false);
  ASSERT_EQ(doc["rows"].size(), SampleRows().size());
  // Rows in table order, texts as UTF-8, null for no value.
  EXPECT_EQ(doc["rows"][0], nlohmann::json::parse(R"(["COUNTER",2,"COUNTER","ScriptDefine"])"));
  // "do" comes ahead of "False" because the index ignores letter case; by plain byte value the
  // capital F would come first. Its comment was never given, so it is written as null.
  EXPECT_EQ(doc["rows"][1], nlohmann::json::parse(R"(["do",0,"do",null])"));
  // The row is looked up rather than numbered, so the check holds when the sample rows change.
  int r = t.FindFirst(B("結果"));
  EXPECT_EQ(doc["rows"][r][0], "結果");
  EXPECT_EQ(doc["rows"][r][3], "內定變數，代表於整個Script執行結果或自訂函數的傳回值。");
}

TEST_F(TableFileTest, LoadedRowsTakeTheTablesIndexOrder) {
  // A file written by hand, out of order; equal keys keep the file's order.
  const std::string path = Path("hand.cds");
  // The first field's name differs in letter case from the table's, and the file's index names
  // another field that exists. Neither is an error, and the table keeps its own index.
  Write(path, R"({"format":"lorvane-table","version":1,
    "fields":[{"name":"identalias","type":"string","size":80,"required":true},
              {"name":"IdentType","type":"integer","size":0,"required":true},
              {"name":"IdentKey","type":"string","size":80,"required":true},
              {"name":"Comment","type":"string","size":500,"required":false}],
    "index":"IdentKey",
    "rows":[["b",1,"k1",null],["A",2,"k2",""],["a",2,"k3","c"],["B",0,"k4",null],["乙",0,"兀",null]]})");
  Table back;
  MakeIdentTable(back);
  back.LoadFromFile(path);
  std::vector<std::string> keys;
  for (int r = 0; r < back.RowCount(); ++r) keys.push_back(lv::cp950::ToUtf8(back.StringAt(r, 2)));
  // Sorted by alias without case, then by type: "A" and "a" both have type 2 and stay in file
  // order, k2 then k3. "B" with type 0 goes before "b" with type 1, so k4 precedes k1, and the
  // double-byte alias comes last.
  EXPECT_EQ(keys, (std::vector<std::string>{"k2", "k3", "k4", "k1", "兀"}));
  EXPECT_TRUE(back.IsNull(0, 3));  // "" is null
  // Both "b" and "B" match; the first in index order is the one with type 0.
  EXPECT_EQ(back.StringAt(back.FindFirst("B"), 2), "k4");
}

TEST_F(TableFileTest, BadFilesAreRefusedAndChangeNothing) {
  // A field list that fits the table, so that a case built on it fails for its own defect and not
  // for its fields.
  const std::string fields =
      R"("fields":[{"name":"IdentAlias","type":"string","size":80,"required":true},)"
      R"({"name":"IdentType","type":"integer","size":0,"required":true},)"
      R"({"name":"IdentKey","type":"string","size":80,"required":true},)"
      R"({"name":"Comment","type":"string","size":500,"required":false}])";
  // Wraps the given rows in an otherwise valid file.
  auto file = [&](const std::string& rows) {
    return R"({"format":"lorvane-table","version":1,)" + fields +
           R"(,"index":"IdentAlias;IdentType","rows":)" + rows + "}";
  };
  // Wraps the given field list with no rows and an empty index, so the fields are what gets
  // refused.
  auto withFields = [](const std::string& f) {
    return R"({"format":"lorvane-table","version":1,"fields":)" + f + R"(,"index":"","rows":[]})";
  };
  struct Case {
    std::string text;
    const char* fragment;
  };
  // Each case expects a fragment that points at the cause, so a refusal for some other reason does
  // not pass. Rows are counted from 1 in messages, so the second row is "row 2". 3000000000 is
  // above the 32-bit limit of 2147483647, 81 letters are one byte over the field's size of 80, and
  // an empty text in a required field is refused just as null is. The emoji is valid JSON but has
  // no character in code page 950.
  const Case cases[] = {
      {"", "not JSON"},
      {"not json at all", "not JSON"},
      {"[1,2]", "JSON object"},
      {R"({"format":"other-table","version":1})", "format"},
      {R"({"version":1})", "\"format\" is missing"},
      {R"({"format":"lorvane-table","version":2})", "version 2"},
      {R"({"format":"lorvane-table","version":"1"})", "version"},
      {file("{}"), "\"rows\" is not a list"},
      {R"({"format":"lorvane-table","version":1,)" + fields + R"(,"rows":[]})",
       "\"index\" is missing"},
      {R"({"format":"lorvane-table","version":1,)" + fields + R"(,"index":"Nope","rows":[]})",
       "Nope"},
      {withFields("[]"), "0 fields"},
      {withFields(R"([{"name":"IdentAlias","type":"string","size":80,"required":true},)"
                  R"({"name":"IdentType","type":"integer","size":0,"required":true},)"
                  R"({"name":"IdentKey","type":"string","size":80,"required":true},)"
                  R"({"name":"Remark","type":"string","size":500,"required":false}])"),
       "Remark"},
      {withFields(R"([{"name":"IdentAlias","type":"string","size":40,"required":true},)"
                  R"({"name":"IdentType","type":"integer","size":0,"required":true},)"
                  R"({"name":"IdentKey","type":"string","size":80,"required":true},)"
                  R"({"name":"Comment","type":"string","size":500,"required":false}])"),
       "40 bytes"},
      {withFields(R"([{"name":"IdentAlias","type":"string","size":80,"required":true},)"
                  R"({"name":"IdentType","type":"string","size":10,"required":true},)"
                  R"({"name":"IdentKey","type":"string","size":80,"required":true},)"
                  R"({"name":"Comment","type":"string","size":500,"required":false}])"),
       "IdentType"},
      {withFields(R"([{"name":"IdentAlias","type":"string","size":80,"required":true},)"
                  R"({"name":"IdentType","type":"integer","size":0,"required":true},)"
                  R"({"name":"IdentKey","type":"string","size":80,"required":false},)"
                  R"({"name":"Comment","type":"string","size":500,"required":false}])"),
       "IdentKey"},
      {withFields(R"([{"name":"IdentAlias","type":"text","size":80,"required":true},)"
                  R"(1,2,3])"),
       "unknown type"},
      {file(R"([["ok",1,"ok",null],["x",1,"x"]])"), "row 2"},
      {file(R"([["ok",1,"ok",null],"row"])"), "row 2"},
      {file(R"([["ok","1","ok",null]])"), "IdentType"},
      {file(R"([["ok",1.5,"ok",null]])"), "IdentType"},
      {file(R"([["ok",3000000000,"ok",null]])"), "out of range"},
      {file(R"([["ok",1,null,null]])"), "IdentKey"},
      {file(R"([["ok",1,"",null]])"), "IdentKey"},
      {file("[[\"" + std::string(81, 'a') + "\",1,\"ok\",null]]"), "IdentAlias"},
      {file(R"([["ok",1,"ok","😀"]])"), "U+1F600"},
      {file("[[\"ok\",1,\"ok\",\"\xFF\"]]"), "not JSON"},  // not UTF-8
      {file(R"([["ok",1,"ok",true]])"), "Comment"},
  };
  const std::string path = Path("bad.cds");
  const auto before = Dump(t);
  // A row other than 0, so that a load which resets the cursor before it fails would be noticed.
  t.SetCurrentRow(3);
  int notices = 0;
  t.AddObserver([&] { ++notices; });
  for (const Case& c : cases) {
    Write(path, c.text);
    // Stays empty when no ETableError arrives, and both message checks then fail.
    std::string m;
    try {
      t.LoadFromFile(path);
    } catch (const ETableError& e) {
      m = e.Message();
    }
    EXPECT_NE(m.find(c.fragment), std::string::npos) << c.text << "\n -> " << m;
    EXPECT_NE(m.find("bad.cds"), std::string::npos) << m;
    // Some cases have a good first row before the bad one, so this also shows that no row is taken
    // over until the whole file has been accepted.
    EXPECT_EQ(Dump(t), before) << c.text;
    EXPECT_EQ(t.CurrentRow(), 3);
  }
  // Observers hear nothing of a refused load, because nothing changed.
  EXPECT_EQ(notices, 0);
}

TEST_F(TableFileTest, UnreadableFileIsAFileError) {
  const auto before = Dump(t);
  // The second path exists but is a directory. It has to be reported as a file that cannot be
  // read, not as a table with bad content.
  for (std::string path : {Path("missing.cds"), dir.string()}) {
    std::string m;
    try {
      t.LoadFromFile(path);
    } catch (const EFileError& e) {
      m = e.Message();
    }
    EXPECT_NE(m.find(path), std::string::npos) << m;
    EXPECT_EQ(Dump(t), before);
  }
}

TEST_F(TableFileTest, FailedSaveLeavesNoFileBehind) {
  // The target's folder does not exist.
  const std::string nowhere = Path("no-such-folder/ident.cds");
  std::string m;
  try {
    t.SaveToFile(nowhere);
  } catch (const EFileError& e) {
    m = e.Message();
  }
  EXPECT_NE(m.find(nowhere), std::string::npos) << m;
  EXPECT_TRUE(Entries().empty());

  // The target is a folder: the rename fails, the temporary goes.
  fs::create_directory(dir / "folder.cds");
  EXPECT_THROW(t.SaveToFile(Path("folder.cds")), EFileError);
  // The folder that stood in the way must survive the failed save.
  EXPECT_TRUE(fs::is_directory(dir / "folder.cds"));
  EXPECT_EQ(Entries(), std::vector<std::string>{"folder.cds"});
}

TEST_F(TableFileTest, SaveReplacesTheWholeFileOrNothing) {
  const std::string path = Path("ident.cds");
  t.SaveToFile(path);
  // Kept as raw bytes, to prove below that a failed save leaves the earlier file exactly as it
  // was.
  const std::string saved = Read(path);

  // A row that cannot become UTF-8 stops the save before the file is touched.
  Table bad;
  MakeIdentTable(bad);
  // Append accepts the byte 0xFF, which is no character in code page 950; the error comes only
  // when the save converts the text.
  bad.Append({std::string("ok"), 1, std::string("ok"), std::string("\xFF")});
  std::string m;
  try {
    bad.SaveToFile(path);
  } catch (const ETableError& e) {
    m = e.Message();
  }
  // The message names the offending byte in hexadecimal.
  EXPECT_NE(m.find("FF"), std::string::npos) << m;
  EXPECT_EQ(Read(path), saved);
  EXPECT_EQ(Entries(), std::vector<std::string>{"ident.cds"});

  // A smaller table over a bigger file leaves nothing of the old one.
  Table small;
  MakeIdentTable(small);
  small.Append({std::string("only"), 1, std::string("only")});
  small.SaveToFile(path);
  Table back;
  MakeIdentTable(back);
  back.LoadFromFile(path);
  // Rows left over from the larger table would make the dumps differ or the file unreadable.
  EXPECT_EQ(Dump(back), Dump(small));
}

TEST_F(TableFileTest, TokenTableRoundTrip) {
  Table tokens;
  MakeTokenTable(tokens);
  const struct {
    const char* alias;
    int kind;
    const char* key;
  } rows[] = {{"+", 9, "+"},          {"OR", 9, "OR"},       {"或", 9, "OR"},     {"<>", 7, "<>"},
              {"begin", 12, "BEGIN"}, {"開始", 12, "BEGIN"}, {"結束", 13, "END"}, {"//", 14, "//"}};
  // Two aliases may share a key, as the two spellings of OR do, because the index covers the alias
  // alone.
  for (const auto& r : rows) tokens.Append({B(r.alias), int32_t(r.kind), B(r.key)});
  const std::string path = Path("tokens.cds");
  tokens.SaveToFile(path);
  Table back;
  MakeTokenTable(back);
  back.LoadFromFile(path);
  EXPECT_EQ(Dump(back), Dump(tokens));
  // An identifier table file does not load into a token table.
  t.SaveToFile(Path("ident.cds"));
  // The saved file has four fields and this table has three, so it is refused.
  EXPECT_THROW(back.LoadFromFile(Path("ident.cds")), ETableError);
  // The refused load must leave the token rows in place.
  EXPECT_EQ(Dump(back), Dump(tokens));
}

}  // namespace
