// The lookups the interpreter makes for every identifier it reads
// (FindFirst by alias, Locate by alias, kind and key) must not allocate and
// must stay fast on a large table. Allocation is counted by replacing the
// global operator new, which the sanitizer build keeps for itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "platform/table.h"
#include "table_fixture.h"

#ifndef LORVANE_SANITIZE
namespace {
size_t gAllocations = 0;  // operator new calls since the program started
}  // namespace

void* operator new(std::size_t n) {
  ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#endif

namespace {

using namespace lvtest;

class LookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeIdentTable(t);
    FillSample(t);
    for (int i = 0; i < 5000; ++i)
      t.Append({"Var" + std::to_string(i), int32_t(2), "VAR" + std::to_string(i),
                std::string("ScriptDefine")});
  }
  Table t;
};

#ifndef LORVANE_SANITIZE
TEST_F(LookupTest, LookupsDoNotAllocate) {
  const std::string aliases[] = {"var123", "VAR4999", "then", "nothing", B("則")};
  const std::vector<FieldValue> keyword{B("則"), int32_t(0), std::string("then")};
  const std::vector<FieldValue> variable{std::string("VAR77"), int32_t(2)};
  const std::vector<FieldValue> byKey{std::string("Round")};
  const size_t before = gAllocations;
  int found = 0;
  for (int i = 0; i < 1000; ++i) {
    for (const std::string& a : aliases) found += t.FindFirst(a) >= 0;
    found += t.Locate("IdentAlias;IdentType;IdentKey", keyword, {true, false});
    found += t.Locate("IdentAlias;IdentType", variable, {true, false});
    found += t.Locate("IdentKey", byKey);
  }
  EXPECT_EQ(gAllocations - before, 0u);
  EXPECT_EQ(found, 1000 * 7);
}
#endif

}  // namespace
