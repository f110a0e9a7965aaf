/*
 * Works out the geometry of an arrow in a square, leaving the painting to others. The setters pass
 * through SetBounds, which keeps the side at or above MinimumSide; HeadLines and Shaft only read
 * that state and count on the head fitting. Both derive from the same size and side, so they
 * should be fetched again after any setter.
 */
#include "game/arrow.h"

#include <algorithm>
#include <cmath>

namespace veltrana {

void TArrow::SetDirection(TArrowDirection Value) {
  FDirection = Value;
  SetBounds(FSide, FSide);
}

void TArrow::SetArrowheadSize(int Value) {
  FArrowheadSize = std::max(Value, 2);
  // Asking for the current side lets the square grow but not shrink: from side 40, size 30 raises
  // it to 59, and going back to size 5 leaves 59.
  SetBounds(FSide, FSide);
}

int TArrow::Diagonal() const {
  // Rounded to the nearest integer, a tie to the even one.
  return static_cast<int>(std::nearbyint(std::sqrt(2.0) * FArrowheadSize));
}

int TArrow::MinimumSide() const {
  switch (FDirection) {
    case TArrowDirection::adN:
    case TArrowDirection::adE:
    case TArrowDirection::adS:
    case TArrowDirection::adW:
      return 2 * FArrowheadSize - 1;
    default:
      return Diagonal();
  }
}

void TArrow::SetBounds(int AskedWidth, int AskedHeight) {
  FSide = std::max({AskedWidth, AskedHeight, MinimumSide()});
}

std::vector<TArrowHeadLine> TArrow::HeadLines() const {
  const int s = FArrowheadSize;
  const int W = FSide;
  const int H = FSide;
  const int D = Diagonal();
  std::vector<TArrowHeadLine> lines;
  switch (FDirection) {
    case TArrowDirection::adN:
      // Rows widen by two from the tip: with size 5 and side 40 they hold 1, 3, 5, 7 and 9 pixels,
      // starting at x 19 down to 15.
      for (int i = 0, c = 1; i < s; ++i, c += 2) lines.push_back({(W - c) / 2, i, c});
      break;
    case TArrowDirection::adS:
      for (int i = 0, c = 2 * s - 1; i < s; ++i, c -= 2) lines.push_back({(W - c) / 2, H - s + i, c});
      break;
    case TArrowDirection::adE:
    case TArrowDirection::adW: {
      const int top = (H - (2 * s - 1)) / 2;
      for (int i = 0; i < 2 * s - 1; ++i) {
        // Rows grow to the middle one and shrink again: size 5 gives 1, 2, 3, 4, 5, 4, 3, 2, 1.
        const int c = i < s ? i + 1 : 2 * s - 1 - i;
        // East rows share their left end and west rows their right end, so the tip faces outward.
        lines.push_back({FDirection == TArrowDirection::adE ? W - s : s - c, top + i, c});
      }
      break;
    }
    case TArrowDirection::adNE:
    case TArrowDirection::adNW:
      for (int i = 0, c = D; i < D; ++i, --c) {
        lines.push_back({FDirection == TArrowDirection::adNE ? W - c : 0, i, c});
      }
      break;
    case TArrowDirection::adSE:
    case TArrowDirection::adSW:
      for (int i = 0, c = 1; i < D; ++i, ++c) {
        lines.push_back({FDirection == TArrowDirection::adSE ? W - c : 0, H - D + i, c});
      }
      break;
  }
  return lines;
}

TArrowShaft TArrow::Shaft() const {
  const int s = FArrowheadSize;
  const int W = FSide;
  const int H = FSide;
  int width = s / 5;
  // An odd width can centre on a single pixel line, as the head does: size 10 gives 2, made 3, and
  // size 2 gives 0, made 1.
  if (width % 2 == 0) ++width;
  const int midX = (W - 1) / 2;
  const int midY = (H - 1) / 2;
  switch (FDirection) {
    case TArrowDirection::adN: return {midX, s, midX, H, width};
    case TArrowDirection::adS: return {midX, 0, midX, H - s, width};
    case TArrowDirection::adE: return {0, midY, W - s, midY, width};
    case TArrowDirection::adW: return {s, midY, W, midY, width};
    // The end lies one step outside the square because it is not drawn; the last pixel is the
    // corner (W - 1, 0).
    case TArrowDirection::adNE: return {W - H, H - 1, W, -1, width};
    case TArrowDirection::adSW: return {0, H - 1, H, -1, width};
    case TArrowDirection::adSE: return {W - H, 0, W, H, width};
    case TArrowDirection::adNW: return {0, 0, H, H, width};
  }
  return {};
}

}  // namespace veltrana
