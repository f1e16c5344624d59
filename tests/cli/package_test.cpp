// The Debian package of the build folder, made by cpack as `make package`
// makes it: its name and version, the dependencies on Qt (computed) and on
// what the programs load by name (listed), and its files under /usr with
// the manual pages and the changelog compressed. Skipped where dpkg-deb is
// missing (not a Debian system).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_process.h"

namespace {

namespace fs = std::filesystem;
using lvclitest::Lorvane;
using lvclitest::OnPath;
using lvclitest::Outcome;
using lvclitest::RunProgram;

using Package = Lorvane;

TEST_F(Package, CPackMakesTheDebianPackage) {
  if (!OnPath("dpkg-deb")) GTEST_SKIP() << "dpkg-deb is not installed: no Debian package to check";
  const fs::path out = dir_ / "package";
  Outcome made = RunProgram(
      LORVANE_CPACK,
      {"-G", "DEB", "--config", LORVANE_BUILD_DIR "/CPackConfig.cmake", "-B", out.string()}, dir_);
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  std::vector<fs::path> debs;
  for (const auto& e : fs::directory_iterator(out))
    if (e.path().extension() == ".deb") debs.push_back(e.path());
  ASSERT_EQ(debs.size(), 1u) << made.out;
  const std::string file = debs[0].string();
  EXPECT_EQ(debs[0].filename().string().rfind("lorvane_0.5_", 0), 0u) << file;

  const struct {
    const char* field;
    const char* holds;
  } fields[] = {
      {"Package", "lorvane"},
      {"Version", "0.5"},
      {"Maintainer", "<"},
      {"Depends", "libqt6widgets6"},
      {"Depends", "qt6-qpa-plugins"},
      {"Depends", "libqt6svg6"},
      {"Depends", "fonts-arphic-uming"},
  };
  for (const auto& f : fields) {
    Outcome o = RunProgram("dpkg-deb", {"-f", file, f.field}, dir_);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find(f.holds), std::string::npos) << f.field << ": " << o.out;
  }

  Outcome list = RunProgram("dpkg-deb", {"-c", file}, dir_);
  ASSERT_EQ(list.status, 0) << list.err;
  for (const char* path : {
           " ./usr/bin/lorvane\n",
           " ./usr/bin/lorvane-workbench\n",
           " ./usr/share/applications/lorvane-workbench.desktop\n",
           " ./usr/share/mime/packages/lorvane.xml\n",
           " ./usr/share/icons/hicolor/scalable/apps/lorvane.svg\n",
           " ./usr/share/man/man1/lorvane.1.gz\n",
           " ./usr/share/man/man1/lorvane-workbench.1.gz\n",
           " ./usr/share/doc/lorvane/copyright\n",
           " ./usr/share/doc/lorvane/changelog.gz\n",
           " ./usr/share/lorvane/examples/sample.zh.lvs\n",
       })
    EXPECT_NE(list.out.find(path), std::string::npos) << path;
  EXPECT_EQ(list.out.find("/usr/local/"), std::string::npos);
}

}  // namespace
