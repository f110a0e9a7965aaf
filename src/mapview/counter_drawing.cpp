#include "mapview/counter_drawing.h"

#include <string>

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/sub_country.h"
#include "units/map_stack.h"
#include "units/special_unit.h"
#include "units/unit.h"
#include "units/unit_type.h"

namespace veltrana {

namespace {

TCounterMetrics Metrics48() {
  TCounterMetrics m;
  m.CounterSize = 48;
  m.CountFontSize = 8;
  m.LineWidth = 1;
  m.FarOffset = 47;
  m.NameOffset = 43;
  m.SymbolTop = 13;
  m.SymbolWidth = 28;
  m.SymbolHeight = 18;
  m.Inset = 1;
  m.TypeFontSize = 5;
  m.NameFontSize = 5;
  return m;
}

TCounterMetrics Scaled(int Size, double K, int CountFont, int Line, int Far, int Name, int Top,
                       int Inset) {
  const TCounterMetrics base = Metrics48();
  const auto s = [K](int v) { return static_cast<int>(v * K + 0.5); };
  TCounterMetrics m;
  m.CounterSize = Size;
  m.CountFontSize = CountFont;
  m.LineWidth = Line;
  m.FarOffset = Far;
  m.NameOffset = Name;
  m.SymbolTop = Top;
  m.SymbolWidth = s(base.SymbolWidth);
  m.SymbolHeight = s(base.SymbolHeight);
  m.Inset = Inset;
  m.TypeFontSize = s(base.TypeFontSize);
  m.NameFontSize = s(base.NameFontSize);
  return m;
}

TColor CounterColour(const TUnitCanvas& Canvas, const TUnit& U, TColor TUnitColors::*Field,
                     TColor Default) {
  if (!Canvas.Countries) return Default;
  const TGovernedArea* country = Canvas.Countries->AllCountries.GetItem(U.Country());
  const TSubCountry* sub = country ? country->AsSubCountry() : nullptr;
  return sub ? sub->UnitColors().*Field : Default;
}

}  // namespace

TCounterMetrics SetCounterDrawMetrics(int CounterDrawMode, int CounterScale,
                                      const TCounterMetrics& Current) {
  switch (CounterDrawMode) {
    case 1:
      if (CounterScale == 4) return Metrics48();
      if (CounterScale == 5) return Scaled(60, 1.25, 10, 1, 59, 54, 16, 1);
      return Scaled(72, 1.5, 12, 2, 70, 52, 20, 2);
    case 2:
      return Metrics48();
    case 3:
    case 4:
      return Scaled(96, 2.0, 16, 2, 94, 86, 27, 1);
    default:
      return Current;
  }
}

void DrawUnitCounter(const TUnit& U, TUnitCanvas& Canvas, int X, int Y) {
  const TCounterMetrics& m = Canvas.Metrics;
  TMapPainter& p = Canvas.Painter;
  const int size = m.CounterSize;
  const TColor fill = CounterColour(Canvas, U, &TUnitColors::UnitColor, 0xC0C0C0);
  const TColor text = CounterColour(Canvas, U, &TUnitColors::TextColor1, 0);
  p.Rectangle({X, Y, X + size, Y + size}, fill, 0, m.LineWidth);
  const TUnitType type = U.UnitType();
  const TMapFont typeFont{"Verdana", m.TypeFontSize, true, false};
  const TMapFont nameFont{"Verdana", m.NameFontSize, false, false};
  p.Text(X + m.Inset + m.LineWidth, Y + m.Inset, UnitTypeShortNames(type), typeFont, text, clNone);
  // The unit-type symbol: a box for land units, a bar for ships, a cross for
  // aircraft, in the country's icon colours.
  const TColor iconFore = CounterColour(Canvas, U, &TUnitColors::LandIconFColor, 0);
  const TColor iconBack = CounterColour(Canvas, U, &TUnitColors::LandIconBColor, 0xFFFFFF);
  const int left = X + (size - m.SymbolWidth) / 2;
  const int top = Y + m.SymbolTop;
  const int right = left + m.SymbolWidth;
  const int bottom = top + m.SymbolHeight;
  if (IsLandType(type)) {
    p.Rectangle({left, top, right, bottom}, iconBack, iconFore, m.LineWidth);
    p.Line({left, top}, {right, bottom}, iconFore, m.LineWidth);
    p.Line({left, bottom}, {right, top}, iconFore, m.LineWidth);
  } else if (IsNavalType(type)) {
    const int mid = (top + bottom) / 2;
    p.Line({left, mid}, {right, mid}, iconFore, m.SymbolHeight / 3);
  } else if (IsAirType(type)) {
    const int mid = (top + bottom) / 2;
    p.Line({left, mid}, {right, mid}, iconFore, m.LineWidth * 2);
    p.Line({(left + right) / 2, top}, {(left + right) / 2, bottom}, iconFore, m.LineWidth * 2);
  }
  std::string caption = U.AbbreviatedName;
  if (const auto* special = dynamic_cast<const TSpecialUnit*>(&U)) {
    caption = special->CounterFace().Caption;
  }
  if (caption.empty()) caption = std::string(UnitTypeNames(type));
  p.Text(X + m.Inset + m.LineWidth, Y + m.NameOffset - 2 * m.NameFontSize, caption, nameFont, text,
         clNone);
}

void DrawMapStack(const TMapStack& Stack, TUnitCanvas& Canvas, int X, int Y) {
  const TUnit* top = nullptr;
  int shown = 0;
  for (std::int32_t i = 0; i < Stack.Count(); ++i) {
    const TUnit* u = Stack.GetItem(i);
    if (!u || u->NotionalUnit()) continue;
    if (!top) top = u;
    ++shown;
  }
  if (!top) return;
  top->Draw(Canvas, X, Y);
  if (shown < 2) return;
  // The count centred above the counter in a white box.
  const std::string count = std::to_string(shown);
  const TMapFont font{"Verdana", Canvas.Metrics.CountFontSize, true, false};
  const int width = static_cast<int>(count.size()) * font.Size * 2 / 3 + 8;
  const int height = font.Size * 3 / 2;
  const int left = X + (Canvas.Metrics.CounterSize - width) / 2;
  const int topY = Y - height;
  Canvas.Painter.Rectangle({left, topY + 2, left + width, topY + height - 2}, 0xFFFFFF, 0, 1);
  Canvas.Painter.Text(left + 4, topY, count, font, 0, clNone);
}

}  // namespace veltrana
