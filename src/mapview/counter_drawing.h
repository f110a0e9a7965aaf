#pragma once
// Drawing a unit's counter, and the top counter of a map stack, through the
// map painter; the counter metrics for the kinds of drawing (map, list,
// panel).

#include "mapview/map_painter.h"

namespace veltrana {

struct CountryState;
class TMapStack;
class TUnit;

// Sizes and offsets of a counter's elements, in the units of the canvas that
// receives it. The 60, 72 and 96 sets are the 48 set scaled by 1.25, 1.5 and
// 2, a few values set by hand.
struct TCounterMetrics {
  int CounterSize = 96;
  // The unit count above a map stack (used x 96 div pixels per inch).
  int CountFontSize = 16;
  int LineWidth = 2;
  // The largest offset, near the far edge of the counter.
  int FarOffset = 94;
  // The line of the unit's name, from the top.
  int NameOffset = 86;
  // The top of the unit-type symbol, and its size.
  int SymbolTop = 27;
  int SymbolWidth = 56;
  int SymbolHeight = 36;
  // The inset of the texts from the counter's edge.
  int Inset = 1;
  int TypeFontSize = 9;
  int NameFontSize = 9;
};

// CounterDrawMode 1 list and panel counters (size by Scale: 4 gives 48, 5
// gives 60, else 72), 2 small counters (48), 3 and 4 large counters (96, 4
// for the map). Any other mode keeps Current.
TCounterMetrics SetCounterDrawMetrics(int CounterDrawMode, int CounterScale,
                                      const TCounterMetrics& Current);

// Where a counter is drawn: the painter, the countries that colour it, and
// the metrics of the drawing under way.
class TUnitCanvas {
 public:
  TUnitCanvas(TMapPainter& InPainter, const CountryState* InCountries)
      : Painter(InPainter), Countries(InCountries) {}

  TMapPainter& Painter;
  const CountryState* Countries = nullptr;
  TCounterMetrics Metrics;
};

// The counter of U with its top-left at (X, Y).
void DrawUnitCounter(const TUnit& U, TUnitCanvas& Canvas, int X, int Y);

// The stack's first unit that is not the notional unit, and, with two or
// more such units, their number above the counter in a white box.
void DrawMapStack(const TMapStack& Stack, TUnitCanvas& Canvas, int X, int Y);

}  // namespace veltrana
