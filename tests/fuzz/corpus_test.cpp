// Every file of the fuzz targets' seed corpora (tests/fuzz/corpus/TARGET/)
// and every minimised input that once made a target fail
// (tests/fuzz/regressions/TARGET/) goes through the target as an ordinary
// test, so what the fuzzers found stays fixed without libFuzzer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz_support.h"

namespace {

namespace fs = std::filesystem;

struct TargetEntry {
  const char* name;  // the folder of its corpora
  lvfuzz::FuzzTarget run;
};
const TargetEntry kTargets[] = {
    {"script", lvfuzz::FuzzScript}, {"vocabulary", lvfuzz::FuzzVocabulary},
    {"tokens", lvfuzz::FuzzTokens}, {"routines", lvfuzz::FuzzRoutines},
    {"table", lvfuzz::FuzzTable},
};

// The files of one corpus folder, in name order ("" when it is missing).
std::vector<fs::path> FilesOf(const fs::path& dir) {
  std::vector<fs::path> files;
  if (!fs::is_directory(dir)) return files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

void PrintTo(const TargetEntry& target, std::ostream* os) {
  *os << target.name;
}

class CorpusTest : public ::testing::TestWithParam<TargetEntry> {};

TEST_P(CorpusTest, EveryInputPasses) {
  const TargetEntry& target = GetParam();
  const fs::path root = fs::path(LORVANE_SOURCE_DIR) / "tests" / "fuzz";
  size_t seeds = 0;
  for (const char* kind : {"corpus", "regressions"}) {
    for (const fs::path& file : FilesOf(root / kind / target.name)) {
      SCOPED_TRACE(file.string());
      const std::string bytes = lvfuzz::ReadFile(file.string());
      target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      if (std::string(kind) == "corpus") ++seeds;
    }
  }
  EXPECT_GT(seeds, 0u) << "no seed corpus for " << target.name;
}

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusTest, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<TargetEntry>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
