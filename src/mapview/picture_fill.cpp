#include "mapview/picture_fill.h"

#include <algorithm>
#include <vector>

namespace veltrana {

namespace {

// The span fill: Inside tells a pixel that belongs to the region and has not
// been filled yet.
template <class Inside>
void SpanFill(TPixelBuffer& B, int X, int Y, std::uint32_t Colour, Inside inside) {
  if (X < 0 || Y < 0 || X >= B.Width || Y >= B.Height || !inside(B.At(X, Y))) return;
  struct Seed {
    int x, y;
  };
  std::vector<Seed> stack{{X, Y}};
  while (!stack.empty()) {
    const Seed s = stack.back();
    stack.pop_back();
    if (!inside(B.At(s.x, s.y))) continue;
    int left = s.x;
    while (left > 0 && inside(B.At(left - 1, s.y))) --left;
    int right = s.x;
    while (right + 1 < B.Width && inside(B.At(right + 1, s.y))) ++right;
    for (int x = left; x <= right; ++x) B.At(x, s.y) = Colour;
    // One seed for each run of region pixels in the rows above and below.
    for (int dy : {-1, 1}) {
      const int y = s.y + dy;
      if (y < 0 || y >= B.Height) continue;
      bool inRun = false;
      for (int x = left; x <= right; ++x) {
        const bool in = inside(B.At(x, y));
        if (in && !inRun) stack.push_back({x, y});
        inRun = in;
      }
    }
  }
}

}  // namespace

void FillSurface(TPixelBuffer& Buffer, int X, int Y, std::uint32_t Colour) {
  if (X < 0 || Y < 0 || X >= Buffer.Width || Y >= Buffer.Height) return;
  const std::uint32_t target = Buffer.At(X, Y) & kColourMask;
  if (target == (Colour & kColourMask)) return;
  SpanFill(Buffer, X, Y, Colour,
           [target](std::uint32_t p) { return (p & kColourMask) == target; });
}

void FillToBorder(TPixelBuffer& Buffer, int X, int Y, std::uint32_t Border, std::uint32_t Colour) {
  const std::uint32_t border = Border & kColourMask;
  const std::uint32_t colour = Colour & kColourMask;
  // A pixel already of the new colour counts as filled: the fill never
  // comes back to it.
  SpanFill(Buffer, X, Y, Colour, [border, colour](std::uint32_t p) {
    const std::uint32_t c = p & kColourMask;
    return c != border && c != colour;
  });
}

int FirstRowAbove(const TPixelBuffer& Buffer, int X, int Y, std::uint32_t Black) {
  if (X < 0 || X >= Buffer.Width) return 0;
  for (int y = std::min(Y, Buffer.Height - 1); y >= 0; --y) {
    if ((Buffer.At(X, y) & kColourMask) == (Black & kColourMask)) return y;
  }
  return 0;
}

}  // namespace veltrana
