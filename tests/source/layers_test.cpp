// The layering of the source folders, checked on the sources themselves:
// platform ← runtime ← engine ← cli, workbench (the command line and the
// workbench stand side by side), and Qt only in the workbench. Every
// #include of every source file is read and resolved to the folder it
// names, the way the compiler finds it; each broken rule fails naming the
// file, the line and the include.
//
// In this file: the rules, reading the includes, the scan of a tree, the
// tests (the project itself, and a small tree that breaks each rule once).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// ---- the rules ----

// The files of one top folder and the top folders they must not include.
struct LayerRule {
  std::string_view folder;                  // the folder the rule holds for
  std::vector<std::string_view> forbidden;  // folders its files must not include
};

const std::vector<LayerRule>& LayerRules() {
  static const std::vector<LayerRule> rules = {
      {"platform", {"runtime", "engine", "cli", "workbench"}},
      {"runtime", {"engine", "cli", "workbench"}},
      {"engine", {"cli", "workbench"}},
      {"cli", {"workbench"}},
      {"workbench", {"cli"}},
  };
  return rules;
}

// Where Qt headers may be included, as prefixes of the project-relative
// path: the workbench, its tests and the benchmarks built with it.
constexpr std::array<std::string_view, 3> kQtPlaces = {"workbench/", "tests/workbench/",
                                                       "bench/bench_workbench_"};

// The files read as sources.
constexpr std::array<std::string_view, 4> kSourceExtensions = {".h", ".hpp", ".cpp", ".cc"};

// ---- reading the includes ----

struct Include {
  bool angled;       // written <...> rather than "..."
  std::string path;  // as written between the delimiters
  std::string Written() const { return angled ? "<" + path + ">" : "\"" + path + "\""; }
};

// The include a line holds, if any. A commented-out include ("// #include")
// is no include.
std::optional<Include> ParseInclude(const std::string& line) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::smatch m;
  if (!std::regex_search(line, m, kInclude)) return std::nullopt;
  return Include{m[1] == "<", m[2]};
}

// Qt's headers: <QString>, <QtWidgets/QWidget>, <QtCore> and the like.
bool IsQtHeader(const Include& inc) {
  return inc.angled && inc.path.size() >= 2 && inc.path[0] == 'Q' &&
         std::isalpha(static_cast<unsigned char>(inc.path[1]));
}

// The top folder of the project that an include names; "" for a header from
// outside the project. A quoted include is looked for next to the file
// first, then (both forms) from the project root, which is the include
// directory of every target. A header found nowhere (say, one generated in
// the build tree) is taken by the first folder of its path as written.
std::string IncludedFolder(const fs::path& root, const fs::path& file, const Include& inc) {
  std::vector<fs::path> candidates;
  if (!inc.angled) candidates.push_back(file.parent_path() / inc.path);
  candidates.push_back(root / inc.path);
  for (const fs::path& candidate : candidates) {
    std::error_code ec;
    if (!fs::is_regular_file(candidate, ec)) continue;
    const fs::path rel = fs::weakly_canonical(candidate).lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") return "";
    return rel.begin()->string();
  }
  const fs::path written = fs::path(inc.path).lexically_normal();
  return written.has_parent_path() ? written.begin()->string() : "";
}

// ---- the scan ----

struct Scan {
  std::map<std::string, int> files;     // sources read, by top folder
  std::vector<std::string> violations;  // "FILE:LINE: #include X: why", sorted
};

void CheckFile(const fs::path& root, const fs::path& file, Scan& scan) {
  const std::string rel = file.lexically_relative(root).generic_string();
  const std::string folder = fs::path(rel).begin()->string();
  ++scan.files[folder];
  const auto rule = std::find_if(LayerRules().begin(), LayerRules().end(),
                                 [&](const LayerRule& r) { return r.folder == folder; });
  const bool qtAllowed =
      std::any_of(kQtPlaces.begin(), kQtPlaces.end(),
                  [&](std::string_view place) { return rel.starts_with(place); });
  std::ifstream in(file);
  std::string line;
  for (int row = 1; std::getline(in, line); ++row) {
    const std::optional<Include> inc = ParseInclude(line);
    if (!inc) continue;
    const std::string where = rel + ":" + std::to_string(row) + ": #include " + inc->Written();
    if (IsQtHeader(*inc) && !qtAllowed)
      scan.violations.push_back(where + ": Qt headers belong to the workbench");
    if (rule == LayerRules().end()) continue;
    const std::string target = IncludedFolder(root, file, *inc);
    if (std::find(rule->forbidden.begin(), rule->forbidden.end(), target) != rule->forbidden.end())
      scan.violations.push_back(where + ": " + folder + "/ must not include " + target + "/");
  }
}

// Reads every source below `project`, leaving out hidden folders and build
// trees (a folder holding a CMakeCache.txt: its generated sources are not
// the project's).
Scan ScanTree(const fs::path& project) {
  const fs::path root = fs::canonical(project);
  Scan scan;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const fs::path& path = it->path();
    if (it->is_directory()) {
      if (path.filename().string().starts_with('.') || fs::exists(path / "CMakeCache.txt"))
        it.disable_recursion_pending();
      continue;
    }
    const std::string ext = path.extension().string();
    if (it.depth() == 0 || !it->is_regular_file() ||
        std::find(kSourceExtensions.begin(), kSourceExtensions.end(), ext) ==
            kSourceExtensions.end())
      continue;
    CheckFile(root, path, scan);
  }
  std::sort(scan.violations.begin(), scan.violations.end());
  return scan;
}

// ---- the tests ----

TEST(Layers, EveryIncludeOfTheProjectKeepsToItsLayer) {
  Scan scan = ScanTree(LORVANE_SOURCE_DIR);
  // A wrong root would find nothing to break a rule.
  for (const LayerRule& rule : LayerRules())
    EXPECT_GT(scan.files[std::string(rule.folder)], 0) << "no sources read in " << rule.folder;
  for (const std::string& v : scan.violations) ADD_FAILURE() << v;
}

// A project tree in a fresh temporary folder, removed afterwards.
class TempTree {
 public:
  TempTree() {
    std::string name = (fs::temp_directory_path() / "lorvane-layers-XXXXXX").string();
    if (mkdtemp(name.data()) != nullptr) root_ = name;
  }
  ~TempTree() {
    std::error_code ec;
    if (!root_.empty()) fs::remove_all(root_, ec);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const fs::path& Root() const { return root_; }
  void Write(const std::string& rel, const std::string& text) const {
    fs::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel) << text;
  }

 private:
  fs::path root_;  // the folder; empty when it could not be made
};

// Each rule broken once, next to includes that keep to the rules, so that a
// check that passes everything (or fails everything) shows.
TEST(Layers, TheCheckNamesEachBrokenRuleAndOnlyThose) {
  struct File {
    const char* path;
    const char* text;
  };
  const std::vector<File> files = {
      {"platform/base.h", "#include <string>\n#include \"base_impl.h\"\n"},
      {"platform/base_impl.h", ""},
      {"platform/up.cpp", "#include \"platform/base.h\"\n#include \"runtime/lib.h\"\n"},
      {"runtime/lib.h", "#include \"platform/base.h\"\n  #  include \"../engine/core.h\"\n"},
      {"engine/core.h",
       "#include <runtime/lib.h>\n// #include \"cli/app.h\"\n#include \"cli/app.h\"\n"},
      {"engine/made.h", "#include \"workbench/generated.h\"\n#include \"generated.h\"\n"},
      {"cli/app.h",
       "#include \"engine/core.h\"\n#include \"workbench/win.h\"\n#include <QString>\n"},
      {"workbench/win.h", "#include <QtWidgets/QWidget>\n#include \"engine/core.h\"\n"},
      {"tests/workbench/win_test.cpp", "#include <QTest>\n#include \"cli/app.h\"\n"},
      {"tests/engine/core_test.cpp", "#include <QString>\n#include \"workbench/win.h\"\n"},
      {"bench/bench_workbench_win.cpp", "#include <QApplication>\n"},
      {"bench/bench_core.cpp", "#include <QtCore>\n"},
      {"build-x/CMakeCache.txt", ""},
      {"build-x/win_autogen.cpp", "#include <QObject>\n#include \"cli/app.h\"\n"},
      {".hidden/x.h", "#include <QObject>\n"},
  };
  TempTree tree;
  ASSERT_FALSE(tree.Root().empty());
  for (const File& f : files) tree.Write(f.path, f.text);

  const std::vector<std::string> expected = {
      "bench/bench_core.cpp:1: #include <QtCore>: Qt headers belong to the workbench",
      "cli/app.h:2: #include \"workbench/win.h\": cli/ must not include workbench/",
      "cli/app.h:3: #include <QString>: Qt headers belong to the workbench",
      "engine/core.h:3: #include \"cli/app.h\": engine/ must not include cli/",
      "engine/made.h:1: #include \"workbench/generated.h\": engine/ must not include workbench/",
      "platform/up.cpp:2: #include \"runtime/lib.h\": platform/ must not include runtime/",
      "runtime/lib.h:2: #include \"../engine/core.h\": runtime/ must not include engine/",
      "tests/engine/core_test.cpp:1: #include <QString>: Qt headers belong to the workbench",
  };
  EXPECT_EQ(ScanTree(tree.Root()).violations, expected);
}

}  // namespace
