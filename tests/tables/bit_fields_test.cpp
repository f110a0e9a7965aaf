#include "tables/bit_fields.h"

#include <gtest/gtest.h>

namespace veltrana {
namespace {

static_assert(ExtractBits(0xFFFFFFFFu, 16384, 14) == 1);
static_assert(ExtractBits16(0xFFFF, 0x0006, 1) == 3);

TEST(BitFields, ExtractReadsOnlyTheField) {
  EXPECT_EQ(ExtractBits(0xFFFFFFFFu, 16384, 14), 1u);
  EXPECT_EQ(ExtractBits(0b1011'0110u, 0b0111'0000u, 4), 0b011u);
  EXPECT_EQ(ExtractBits(0x80000000u, 0x80000000u, 31), 1u);
  EXPECT_EQ(ExtractBits16(0xA5C3, 0xFF00, 8), 0xA5);
  EXPECT_EQ(ExtractBits16(0xFFFF, 0x8000, 15), 1);
}

TEST(BitFields, StoreChangesOnlyTheField) {
  std::uint32_t word = 0xFFFFFFF9u;  // bits 1 and 2 clear
  StoreBits(word, 6, 1, 3);
  EXPECT_EQ(word, 0xFFFFFFFFu);
  StoreBits(word, 6, 1, 0);
  EXPECT_EQ(word, 0xFFFFFFF9u);

  std::uint16_t half = 0x0000;
  StoreBits16(half, 0xF000, 12, 0xA);
  EXPECT_EQ(half, 0xA000);
  StoreBits16(half, 0x0F00, 8, 0x5);
  EXPECT_EQ(half, 0xA500);
  EXPECT_EQ(ExtractBits16(half, 0xF000, 12), 0xA);
}

// A value wider than its field is cut to the field instead of overwriting the
// fields beside it.
TEST(BitFields, TooWideValueNeverSpillsIntoNeighbours) {
  std::uint32_t word = 0;
  StoreBits(word, 0b0110, 1, 0b1111);  // 4 bits into a 2-bit field
  EXPECT_EQ(word, 0b0110u);
  std::uint32_t full = 0xFFFFFFFFu;
  StoreBits(full, 0x00F0, 4, 0x120);
  EXPECT_EQ(full, 0xFFFFFF0Fu);

  std::uint16_t half = 0x8001;
  StoreBits16(half, 0x0006, 1, 0xFFFF);
  EXPECT_EQ(half, 0x8007);
  std::uint16_t top = 0;
  StoreBits16(top, 0xC000, 14, 7);  // bit 16 would fall off the word
  EXPECT_EQ(top, 0xC000);
}

}  // namespace
}  // namespace veltrana
