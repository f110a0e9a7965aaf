// The scanline fills of a picture's copy: a surface of one colour, a region
// bounded by black, and the walk up a column to the first black pixel.

#include "mapview/picture_fill.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrana {
namespace {

constexpr std::uint32_t B = 0xFF000000;  // black, with a top byte the fill ignores
constexpr std::uint32_t W = 0xFFFFFFFF;

struct Picture {
  explicit Picture(const std::vector<std::string>& Rows)
      : width(static_cast<int>(Rows[0].size())), height(static_cast<int>(Rows.size())) {
    for (const std::string& r : Rows) {
      for (char c : r) pixels.push_back(c == '#' ? B : W);
    }
  }
  TPixelBuffer Buffer() { return {pixels.data(), width, height, width}; }
  std::string Row(int y, std::uint32_t Colour) const {
    std::string out;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(y * width + x)];
      out += (p & kColourMask) == (Colour & kColourMask) ? '*' : (p & kColourMask) == 0 ? '#' : '.';
    }
    return out;
  }
  int width;
  int height;
  std::vector<std::uint32_t> pixels;
};

TEST(PictureFill, SurfaceBorderAndTheWalkUpAColumn) {
  // A ring round a hollow, and a spot apart.
  Picture p({"........",
             ".#####..",
             ".#...#..",
             ".#...#.#",
             ".#####..",
             "........"});
  TPixelBuffer b = p.Buffer();
  // The black surface: the ring, not the spot.
  FillSurface(b, 1, 1, 0x0000FF);
  EXPECT_EQ(p.Row(3, 0x0000FF), ".*...*.#");
  // Bounded by black from outside: the hollow stays white.
  Picture q({"........", ".#####..", ".#...#..", ".#####..", "........"});
  TPixelBuffer c = q.Buffer();
  FillToBorder(c, 0, 0, B, 0x00FF00);
  EXPECT_EQ(q.Row(2, 0x00FF00), "*#...#**");
  EXPECT_EQ(q.Row(0, 0x00FF00), "********");
  // Walking up from the hollow's middle meets the ring's top at row 1; a
  // column without black ends at row 0.
  EXPECT_EQ(FirstRowAbove(c, 3, 2, B), 1);
  EXPECT_EQ(FirstRowAbove(c, 7, 4, B), 0);
  // A seed outside the picture, or of the fill's own colour, does nothing.
  FillSurface(c, 9, 9, 0x00FF00);
  FillSurface(c, 0, 0, 0x00FF00);
  EXPECT_EQ(q.Row(0, 0x00FF00), "********");
}

}  // namespace
}  // namespace veltrana
