// Installing the build folder into a temporary DESTDIR, as `make install
// DESTDIR=D` does (prefix /usr/local): the programs, the desktop files, the
// manual pages and the examples land where a desktop and man look for them,
// the desktop entry validates, the installed lorvane runs every installed
// example, and the uninstall step takes away all it installed.
//
// In order: the fixture (one install per test program), the files, the
// desktop entry, the examples, uninstalling.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cli_process.h"

namespace {

namespace fs = std::filesystem;
using lvclitest::Lorvane;
using lvclitest::OnPath;
using lvclitest::Outcome;
using lvclitest::ReadFile;
using lvclitest::RunProgram;

// The prefix of `make install`.
constexpr const char* kPrefix = "/usr/local";

class Installed : public Lorvane {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/lorvane_install_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    destdir_ = tmpl;
    fs::create_directory(destdir_ / "streams");
    installed_ = Install(destdir_);
  }
  static void TearDownTestSuite() { fs::remove_all(destdir_); }

  void SetUp() override {
    Lorvane::SetUp();
    ASSERT_EQ(installed_.status, 0) << installed_.out << installed_.err;
  }

  // Installs the build folder under `destdir`.
  static Outcome Install(const fs::path& destdir) {
    return RunProgram(LORVANE_CMAKE, {"--install", LORVANE_BUILD_DIR, "--prefix", kPrefix},
                      destdir_ / "streams", "", {"DESTDIR=" + destdir.string()});
  }
  // A path below the installed prefix.
  static fs::path Under(const std::string& relative) {
    return destdir_ / fs::path(kPrefix).relative_path() / relative;
  }
  // The installed example scripts.
  static std::vector<fs::path> Examples() {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(Under("share/lorvane/examples")))
      out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
  }

  static fs::path destdir_;   // the DESTDIR of the install
  static Outcome installed_;  // what the install printed and returned
};

fs::path Installed::destdir_;
Outcome Installed::installed_;

// ---- the files ----

TEST_F(Installed, FilesWhereTheDesktopAndManLookForThem) {
  const struct {
    const char* path;
    bool executable;
    const char* holds;  // a text the file holds ("" for the programs)
  } files[] = {
      {"bin/lorvane", true, ""},
      {"bin/lorvane-workbench", true, ""},
      {"share/applications/lorvane-workbench.desktop", false, "Exec=lorvane-workbench %F"},
      {"share/mime/packages/lorvane.xml", false, "<glob pattern=\"*.lvs\"/>"},
      {"share/icons/hicolor/scalable/apps/lorvane.svg", false, "<svg"},
      // Made from --help: the commands and options are there, set for roff.
      {"share/man/man1/lorvane.1", false, "lorvane run [options] FILE | \\-e TEXT"},
      {"share/man/man1/lorvane.1", false, "\\-\\-encoding auto|utf8|cp950"},
      {"share/man/man1/lorvane-workbench.1", false, ".TH LORVANE\\-WORKBENCH 1"},
      {"share/lorvane/examples/sample.zh.lvs", false, "定義函數  連加到N_1(N:整數):整數;"},
      {"share/doc/lorvane/copyright", false, "Copyright"},
  };
  for (const auto& f : files) {
    const fs::path p = Under(f.path);
    ASSERT_TRUE(fs::is_regular_file(p)) << p;
    const bool executable =
        (fs::status(p).permissions() & fs::perms::others_exec) != fs::perms::none;
    EXPECT_EQ(executable, f.executable) << p;
    if (*f.holds) {
      EXPECT_NE(ReadFile(p).find(f.holds), std::string::npos) << p << " lacks " << f.holds;
    }
  }
  for (const char* page : {"lorvane.1", "lorvane-workbench.1"})
    for (const char* placeholder : {"@HELP@", "@VERSION@"})
      EXPECT_EQ(ReadFile(Under("share/man/man1/") / page).find(placeholder), std::string::npos)
          << page;
}

// ---- the desktop entry ----

TEST_F(Installed, DesktopEntryValidatesAndOpensScripts) {
  const std::string entry = ReadFile(Under("share/applications/lorvane-workbench.desktop"));
  for (const char* line :
       {"Name=", "Name[zh_TW]=", "Icon=lorvane\n", "Terminal=false\n",
        "Categories=Development;IDE;\n", "MimeType=text/x-lorvane;text/plain;\n"})
    EXPECT_NE(entry.find(line), std::string::npos) << line;
  EXPECT_NE(ReadFile(Under("share/mime/packages/lorvane.xml")).find("type=\"text/x-lorvane\""),
            std::string::npos);

  if (!OnPath("desktop-file-validate"))
    GTEST_SKIP() << "desktop-file-validate is not installed (it comes with desktop-file-utils, "
                    "which scripts/install-deps installs)";
  Outcome v = RunProgram("desktop-file-validate",
                         {Under("share/applications/lorvane-workbench.desktop").string()}, dir_);
  EXPECT_EQ(v.status, 0) << v.out << v.err;
  EXPECT_EQ(v.out + v.err, "");
}

// ---- the examples ----

TEST_F(Installed, InstalledLorvaneRunsEveryExampleInBothLanguages) {
  const std::vector<fs::path> examples = Examples();
  std::set<std::string> english, chinese;
  for (const fs::path& e : examples) {
    const std::string name = e.filename().string();
    if (name.ends_with(".en.lvs")) english.insert(name.substr(0, name.size() - 7));
    if (name.ends_with(".zh.lvs")) chinese.insert(name.substr(0, name.size() - 7));
  }
  EXPECT_GE(english.size(), 5u);
  EXPECT_EQ(english, chinese);
  EXPECT_EQ(english.size() + chinese.size(), examples.size());

  for (const fs::path& e : examples) {
    // Standard input is empty: a dialog gets its default answer.
    Outcome o = RunProgram(Under("bin/lorvane").string(), {"run", e.string()}, dir_);
    EXPECT_EQ(o.status, 0) << e << "\n" << o.err;
    EXPECT_EQ(o.err, "") << e;
    EXPECT_NE(o.out, "\n") << e << " leaves result empty";
  }
}

// ---- uninstalling ----

TEST_F(Installed, UninstallRemovesWhatInstallWrote) {
  const fs::path own = dir_ / "destdir";
  ASSERT_EQ(Install(own).status, 0);
  ASSERT_TRUE(fs::exists(own / "usr/local/bin/lorvane"));
  fs::create_directories(own / "usr/local/bin");
  lvclitest::WriteFile(own / "usr/local/bin/other-program", "");  // not Lorvane's: it stays

  Outcome u = RunProgram(LORVANE_SOURCE_DIR "/scripts/uninstall",
                         {LORVANE_BUILD_DIR, kPrefix, own.string()}, dir_);
  ASSERT_EQ(u.status, 0) << u.out << u.err;
  std::vector<std::string> left;
  for (const auto& e : fs::recursive_directory_iterator(own))
    if (!e.is_directory()) left.push_back(e.path().lexically_relative(own).string());
  EXPECT_EQ(left, std::vector<std::string>{"usr/local/bin/other-program"});
  EXPECT_FALSE(fs::exists(own / "usr/local/share/lorvane"));
}

}  // namespace
