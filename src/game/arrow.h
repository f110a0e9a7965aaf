#pragma once
// A solid arrow pointing one of eight ways inside a square (TArrow): its
// bounds and the lines its head and shaft are painted with, for any
// painter. The dice window points with it from one die to the other.

#include <cstdint>
#include <vector>

#include "countries/unit_colors.h"

namespace veltrana {

enum class TArrowDirection : std::uint8_t { adN, adNE, adE, adSE, adS, adSW, adW, adNW };

// One horizontal line of the head: Count pixels from (X, Y).
struct TArrowHeadLine {
  int X = 0;
  int Y = 0;
  int Count = 0;
  friend bool operator==(const TArrowHeadLine&, const TArrowHeadLine&) = default;
};

// The shaft: one line of pen width Width from From to To (To itself not
// drawn).
struct TArrowShaft {
  int FromX = 0, FromY = 0, ToX = 0, ToY = 0;
  int Width = 1;
  friend bool operator==(const TArrowShaft&, const TArrowShaft&) = default;
};

class TArrow {
 public:
  TColor Color = 0x000000;

  TArrowDirection Direction() const { return FDirection; }
  void SetDirection(TArrowDirection Value);
  int ArrowheadSize() const { return FArrowheadSize; }
  // Sizes below 2 become 2.
  void SetArrowheadSize(int Value);
  int Width() const { return FSide; }
  int Height() const { return FSide; }
  // The control stays a square no smaller than its direction needs: the
  // side is the largest of the asked width, the asked height and that
  // least size.
  void SetBounds(int AskedWidth, int AskedHeight);
  // The least side: 2s - 1 straight, s times the square root of 2 rounded
  // (ties to even) on a diagonal.
  int MinimumSide() const;

  std::vector<TArrowHeadLine> HeadLines() const;
  TArrowShaft Shaft() const;

 private:
  int Diagonal() const;
  TArrowDirection FDirection = TArrowDirection::adN;
  int FArrowheadSize = 5;
  int FSide = 40;
};

}  // namespace veltrana
