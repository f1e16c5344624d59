// Numbers never allocate: this suite replaces the global allocator with a
// counting one and runs the operators, comparisons, conversions and the
// storing rule on numbers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "platform/variant_ops.h"

namespace {
long g_allocations = 0;  // operator new calls since the program started
}  // namespace

void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  ++g_allocations;
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
  return operator new(n, t);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace lv {
namespace {

TEST(VariantAlloc, NumbersNeverAllocate) {
  const Variant values[] = {Variant(int32_t{7}), Variant(int64_t{1} << 40), Variant(2.5),
                            Variant(true),       Variant::Currency(15000),  Variant::Date(3),
                            Variant::UInt16(9),  Variant::Null(),           Variant()};
  const VarOp ops[] = {VarOp::Add, VarOp::Sub, VarOp::Mul, VarOp::Div, VarOp::IntDiv, VarOp::Mod,
                       VarOp::And, VarOp::Or,  VarOp::Xor, VarOp::Shl, VarOp::Shr};
  long counted = 0;  // allocations of the calls that did not throw
  int64_t sink = 0;
  auto measure = [&](auto&& call) {
    long before = g_allocations;
    try {
      call();
    } catch (...) {
      return;  // an error builds its message; that is not a number's cost
    }
    counted += g_allocations - before;
  };
  for (const Variant& a : values) {
    for (const Variant& b : values) {
      for (VarOp op : ops)
        measure([&] { sink += static_cast<int64_t>(VarBinaryOp(op, a, b).Kind()); });
      measure([&] { sink += VarCompare(a, b); });
    }
    measure([&] { sink += VarToInt32(a); });
    measure([&] { sink += static_cast<int64_t>(VarToDouble(a)); });
    measure([&] { sink += VarStore(a).IsEmpty(); });
    measure([&] { sink += VarNegate(a).IsNull(); });
    measure([&] { sink += VarNot(a).IsNull(); });
  }
  EXPECT_EQ(counted, 0);
  EXPECT_NE(sink, 0);
}

TEST(VariantAlloc, CopyingAStringDoesNotAllocate) {
  Variant s = Variant::FromString("a text long enough not to fit any small buffer");
  long before = g_allocations;
  Variant copies[8];
  for (Variant& c : copies) c = s;
  Variant moved = std::move(copies[0]);
  EXPECT_EQ(g_allocations - before, 0);
}

// The interpreter's loop: s := s + i; i <= 1000000.
TEST(VariantAlloc, SummingLoopStaysOnTheFastPath) {
  long before = g_allocations;
  Variant s(int32_t{0});
  Variant limit(int64_t{1000000});
  for (Variant i(int32_t{1}); VarCompare(i, limit) <= 0;
       i = VarBinaryOp(VarOp::Add, i, Variant(int64_t{1})))
    s = VarStore(VarBinaryOp(VarOp::Add, s, i));
  EXPECT_EQ(g_allocations - before, 0);
  EXPECT_EQ(s.Kind(), VarKind::Double);  // 500000500000 exceeds 32 bits
  EXPECT_EQ(s.RawDouble(), 500000500000.0);
}

}  // namespace
}  // namespace lv
