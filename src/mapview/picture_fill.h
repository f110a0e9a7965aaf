#pragma once
// Flood fills of a picture's pixels, for the fills a counter's picture gets
// before it is drawn: a scanline fill that walks spans, so a large region
// costs one pass over its pixels and a small stack. Pixels are compared on
// their low 24 bits (the colour), whatever their top byte holds.

#include <cstdint>

namespace veltrana {

struct TPixelBuffer {
  std::uint32_t* Pixels = nullptr;
  int Width = 0;
  int Height = 0;
  // Pixels from one row to the next.
  int Stride = 0;

  std::uint32_t& At(int X, int Y) const {
    return Pixels[static_cast<std::size_t>(Y) * static_cast<std::size_t>(Stride) +
                  static_cast<std::size_t>(X)];
  }
};

inline constexpr std::uint32_t kColourMask = 0x00FFFFFF;

// The surface of the colour at (X, Y): every pixel of that colour joined to
// it across an edge takes Colour. Nothing outside the buffer or when the
// seed has the colour already.
void FillSurface(TPixelBuffer& Buffer, int X, int Y, std::uint32_t Colour);
// The region at (X, Y) bounded by Border: every pixel joined to it that is
// not of the border's colour takes Colour. Nothing when the seed is Border.
void FillToBorder(TPixelBuffer& Buffer, int X, int Y, std::uint32_t Border, std::uint32_t Colour);
// Walking up the column X from row Y: the first row whose pixel is Black,
// else 0.
int FirstRowAbove(const TPixelBuffer& Buffer, int X, int Y, std::uint32_t Black);

}  // namespace veltrana
