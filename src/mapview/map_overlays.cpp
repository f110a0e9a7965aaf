// What a paint puts over the hexes: the labels, the weather-zone
// abbreviations, the stacks and the markers.

#include <algorithm>
#include <array>
#include <exception>
#include <string>

#include "game/krov_game.h"
#include "game/session.h"
#include "mapview/counter_drawing.h"
#include "mapview/game_map_paint.h"
#include "mapview/map_mouse.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {

namespace {

// Indexed by the low four bits of a label's colour number, so the table must keep 16 entries. As
// in every TColor here, red is the low byte: 0x0000FF is red and 0xFF0000 blue.
constexpr std::array<TColor, 16> kLabelColours{
    0x000000, 0x000080, 0x008000, 0x020080FF, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,   0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

constexpr TColor kMaroon = 0x000080;
constexpr TColor kOverlayRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kOverlayWhite = 0xFFFFFF;
constexpr TColor kOverlayOrange = 0x020080FF;
constexpr TColor kNavy = 0x800000;

// A rectangle meets another when their overlap is not empty.
bool Meets(const TRect& a, const TRect& b) {
  // Both comparisons are strict, so rectangles that only touch do not meet: columns 3 to 5 and 5
  // to 8 give 5 < 5, which is false. A rectangle whose right lies before its left meets nothing,
  // which DrawLabels has to allow for at the seam.
  return std::max(a.Left, b.Left) < std::min(a.Right, b.Right) &&
         std::max(a.Top, b.Top) < std::min(a.Bottom, b.Bottom);
}

bool InRange16(int v) {
  return v >= -32768 && v <= 32767;
}

bool Contains(const std::vector<TSmallPoint>& hexes, TSmallPoint hex) {
  return std::find(hexes.begin(), hexes.end(), hex) != hexes.end();
}

}  // namespace

// Italic is not passed on, so a slanted text is measured as an upright one.
int TGameMapPaint::TextWidth(const TMapFont& Font, const std::string& Text) const {
  return FSession.TextMeasurer().TextWidth({Font.Name, Font.Size, Font.Bold}, Text);
}

// Draws from the bottom layer up: label texts, zone abbreviations, then hex by hex the stack and
// its marker. The origin is set to client (0, 0) first because the drawing methods pass positions
// in the whole window, not within a hex box.
void TGameMapPaint::PaintOverlays(const THexRange& Range) {
  FPainter.SetOrigin({0, 0});
  DrawLabels(Range);
  DrawWeatherZones(Range);
  // The corner (-1, -1) stands for no combat hex. When the loop is skipped here, the fort,
  // overstacking and land combat markers are skipped with it, since DrawSpecial draws them all.
  if (!FDisplay.ShowHexControl && !FDisplay.ShowUnits &&
      FMarkers.CombatHex == TSmallPoint{-1, -1}) {
    return;
  }
  for (int row = Range.Top; row <= Range.Bottom; ++row) {
    // Column 0 stands in for the whole row: only the row can fall off the map, while columns
    // beyond the seam are wrapped by the two drawing methods.
    if (!FGeo.LegalHex(0, row)) continue;
    const int first = TMapViewport::PaintColumnStart(Range, row);
    const int last = TMapViewport::PaintColumnEnd(Range, row);
    for (int column = first; column <= last; ++column) {
      // The marker comes after the stack of the same hex so that it lies on top of the counters.
      DrawStack(column, row);
      DrawSpecial(column, row);
    }
  }
  FPainter.SetOrigin({0, 0});
}

// Redraws the stacks and markers of the whole view rather than of a repaint range, so it sets zoom
// and origin itself.
void TGameMapPaint::DrawUnits() {
  if (!FDisplay.ShowUnits) return;
  FPainter.SetZoomFactor(FGeo.ZoomFactor());
  FPainter.SetOrigin({0, 0});
  for (int row = FGeo.FirstRow(); row < FGeo.FirstRow() + FGeo.VisibleRows(); ++row) {
    if (!FGeo.LegalHex(0, row)) continue;
    // Starts one column left of the first, like PaintColumnStart, and runs one past the visible
    // count, so hexes cut by either edge are drawn too.
    for (int column = FGeo.FirstColumn() - 1; column <= FGeo.FirstColumn() + FGeo.VisibleColumns();
         ++column) {
      DrawStack(column, row);
      DrawSpecial(column, row);
    }
  }
}

// Gives the label's box in client pixels. The position within the hex, the column distance and the
// half-hex shift of odd rows are turned into pixels separately and then added.
TRect TGameMapPaint::LabelRect(const TMapLabel& Label) const {
  const int first = FGeo.FirstColumn();
  int left = Label.Loc.Left;
  // Takes the copy of the label nearest to the first column across the seam. With first column 355
  // a label at 2 differs by -353 and becomes 362, seven columns into the view; with first column 5
  // a label at 350 becomes -10, off to the left.
  if (left - first < -180) {
    left += 360;
  } else if (left - first > 180) {
    left -= 360;
  }
  // Offsets are kept in units of two logical ones, hence the doubling. The 68 is half the 136
  // units of a hex box, by which odd rows stand to the right.
  const int x = FGeo.AfterZoom(2 * Label.OfsX) + (left - first) * FGeo.ZoomWidth() +
                FGeo.AfterZoom((Label.Loc.Top & 1) != 0 ? 68 : 0);
  if (!InRange16(x)) return {};
  // The padding is zoomed with the text, while the 8 added after it stays 8 pixels at every zoom.
  const int pad = Label.Size() > 14 && FDisplay.ZoomLevel > 0 ? 9 : 8;
  const int right = x + FGeo.AfterZoom(Label.Width() + pad) + 8;
  if (!InRange16(right)) return {};
  const int y =
      FGeo.AfterZoom(2 * Label.OfsY) + (Label.Loc.Top - FGeo.FirstRow()) * FGeo.ZoomHeight();
  const int bottom = y + FGeo.AfterZoom(Label.Height() + pad) + 8;
  return {x, y, right, bottom};
}

void TGameMapPaint::DrawLabels(const THexRange& Range) {
  if (!FDisplay.ShowText) return;
  // Right and bottom become exclusive ends with one hex to spare, as Meets ignores edges that only
  // touch.
  const TRect r{Range.Left, Range.Top, Range.Right + 2, Range.Bottom + 2};
  const int level = FDisplay.ZoomLevel;
  const int ppi = std::max(FDisplay.PixelsPerInch, 1);
  for (std::int32_t i = 0; i < FMap.Labels.Count(); ++i) {
    if (FMap.Labels.GetDeleted(i)) continue;
    const TMapLabel& label = *FMap.Labels.GetItem(i);
    const std::string text = label.Text();
    const int size = label.Size();
    // Small labels appear only as the view comes closer: size 6 from level 5, size 10 from level
    // 1, size 13 and above at every level.
    if (text == "None" || (size < 7 && level <= 4) || (size < 13 && level == 0)) continue;
    const TRect h{label.Loc.Left - 1, label.Loc.Top, label.Loc.Right + 2, label.Loc.Bottom + 1};
    TRect wrapped{WrapColumn(h.Left), h.Top, WrapColumn(h.Right), h.Bottom};
    // A label across the seam wraps to a right end before its left, which Meets would never
    // accept, so the part after the seam is tested from column 0. For Loc columns 358 to 361, h is
    // 357 to 363, wraps to 357 to 3 and is tested as 0 to 3.
    if (wrapped.Right < wrapped.Left) wrapped.Left = 0;
    if (!Meets(h, r) && !Meets({h.Left + 360, h.Top, h.Right + 360, h.Bottom}, r) &&
        !Meets(wrapped, r)) {
      continue;
    }
    const TWeatherTypes weather = FMap.GetHexWeather(label.Loc.Left, label.Loc.Top);
    const bool bad = FDisplay.WeatherSwitch && weather != TWeatherTypes::wFine;
    const TColor colour = kLabelColours[label.Color() & 15];
    // Sizes are doubled because 200 logical units become 100 pixels at zoom factor 100. At 96
    // pixels per inch a size 12 label gets 24 logical and shows as 12 at that factor.
    TMapFont font{"Verdana", size * 192 / ppi, true, false};
    bool shadowAlways = false;
    if (size >= 13) {
      if (level > 0) {
        shadowAlways = true;
      } else {
        // At level 0 the large labels all share one size, whatever their own: 60 at 96 pixels per
        // inch, which zoom factor 25 brings down to 7.5.
        font.Size = 5760 / ppi;
      }
    } else if (colour == kBlue) {
      font.Italic = true;
    }
    // The weather rule of the shadow.
    TColor shadow = clNone;
    if (shadowAlways) {
      shadow = kOverlayWhite;
    } else if (bad) {
      // Snow and blizzard put a black shadow behind the listed colours, white among them; other
      // bad weather puts a white one behind the darker colours. Colours not listed get none. The 0
      // is black and must stay distinct from clNone.
      if (weather == TWeatherTypes::wSnow || weather == TWeatherTypes::wBlizzard) {
        if (colour == kMaroon || colour == kOverlayRed || colour == kBlue ||
            colour == kOverlayWhite || colour == kOverlayOrange) {
          shadow = 0;
        }
      } else if (colour == 0 || colour == kMaroon || colour == kOverlayRed || colour == kNavy ||
                 colour == kBlue || colour == kOverlayOrange) {
        shadow = kOverlayWhite;
      }
    }
    const TRect t = LabelRect(label);
    if (shadow != clNone) {
      // Drawn before the text so that the text covers it. The 1 is added in pixels before the
      // conversion back to logical units, so the shift aims at one screen pixel at any zoom.
      FPainter.Text(FGeo.BeforeZoom(t.Left + 1), FGeo.BeforeZoom(t.Top + 1), text, font, shadow,
                    clNone);
    }
    FPainter.Text(FGeo.BeforeZoom(t.Left), FGeo.BeforeZoom(t.Top), text, font, colour, clNone);
  }
}

void TGameMapPaint::DrawWeatherZones(const THexRange& Range) {
  if (!FDisplay.ShowWeather && !FDisplay.ShowWeatherZone) return;
  // The zone's number indexes both this table and kColours, so the two must keep the same order
  // and length.
  static constexpr std::array<const char*, 6> kNames{"AR", "NT", "MD", "NM", "SM", "ST"};
  static constexpr std::array<TColor, 6> kColours{0xC0C0C0, 0xFFFF00, 0x020080FF,
                                                  0x00FF00, 0x008080, 0x808000};
  const TMapFont font{"Verdana", std::max(FDisplay.PixelsPerInch, 1) * 10 / 96, false, false};
  for (int row = std::max(0, Range.Top); row <= std::min(Range.Bottom, 359); ++row) {
    const int first = TMapViewport::PaintColumnStart(Range, row);
    const int last = TMapViewport::PaintColumnEnd(Range, row);
    for (int c = first; c <= last; ++c) {
      const int column = WrapColumn(c);
      FGeo.SetCurrentHex(column, row);
      const TPoint p = FGeo.BeforeZoomPt(FGeo.HexStart());
      if (row >= kMapRows || !FDisplay.ShowWeatherZone) continue;
      const auto zone = static_cast<std::size_t>(FMap.GetWeatherZone(column, row));
      // A zone number beyond the six names draws nothing; this test also guards the read of
      // kColours below.
      if (zone >= kNames.size()) continue;
      const std::string text = kNames[zone];
      // Centres the text by taking half its measured width from the middle of the hex box, so the
      // font measured must be the one drawn.
      FPainter.Text(p.x + kHexWidth / 2 - TextWidth(font, text) / 2,
                    p.y + FGeo.HexHeight() / 2 + 11, text, font, 0, kColours[zone]);
    }
  }
}

// Leaves quietly when units are hidden, no stack table exists or the hex is empty. The column may
// come unwrapped, -1 for instance, and is wrapped before the table is read.
void TGameMapPaint::DrawStack(int Column, int Row) {
  if (!FDisplay.ShowUnits || !FSession.unitStacks) return;
  Column = WrapColumn(Column);
  const TUnitStackTable* grid = UnitStacks(FSession).UnitStackTable.get();
  if (!grid) return;
  const TMapStack* stack = grid->GetItem(Column, Row);
  if (!stack || stack->Count() == 0) return;
  FGeo.SetCurrentHex(Column, Row);
  const TPoint p = FGeo.BeforeZoomPt(FGeo.HexStart());
  TUnitCanvas canvas(FPainter, FSession.countries.get());
  canvas.Metrics = SetCounterDrawMetrics(4, 3, canvas.Metrics);
  canvas.ZoomFactor = FGeo.ZoomFactor();
  canvas.Resolution = FDisplay.UnitResolution;
  try {
    // The stack's corner is 21 right and 28 down from the hex box, in logical units, because
    // HexStart was converted back from pixels.
    DrawMapStack(*stack, canvas, p.x + 21, p.y + 28, DisplayTopUnit(FSession, *stack));
  } catch (const std::exception& e) {
    // One hex that cannot be drawn leaves the rest of the map whole.
    FSession.Trace().Line(std::string("[DrawStack]: ") + e.what());
  }
}

// Draws up to three independent groups in one hex: a single picture at the top, the signs of a
// land combat, and the notional mark.
void TGameMapPaint::DrawSpecial(int Column, int Row) {
  Column = WrapColumn(Column);
  const TSmallPoint hex{static_cast<std::int16_t>(Column), static_cast<std::int16_t>(Row)};
  FGeo.SetCurrentHex(Column, Row);
  const TPoint p = FGeo.BeforeZoomPt(FGeo.HexStart());
  const int full = FGeo.FullHexHeight();
  std::string top;
  // One picture at most, by rank: COMBAT, then Overstacked, then FORT. The stack itself is checked
  // only when the hex is not already listed as overstacked and such marking is on.
  if (FMarkers.CombatHex == hex) {
    top = "COMBAT";
  } else if (Contains(FMarkers.Overstacked, hex)) {
    top = "Overstacked";
  } else if (FMarkers.MarkOverstackedStacks && FSession.unitStacks &&
             UnitStacks(FSession).UnitStackTable) {
    const TMapStack* stack = UnitStacks(FSession).UnitStackTable->GetItem(Column, Row);
    if (stack && stack->Count() > 0 && stack->CheckOverStacked(nullptr)) top = "Overstacked";
  }
  if (top.empty() && FMarkers.FortHex == hex) top = "FORT";
  if (!top.empty()) {
    const std::string name = IconPicture(top);
    const TPictureSize s = FPainter.PictureSize(name);
    // Centred across the hex but only a third of the way down the free height. A picture 40 wide
    // starts at (136 - 40) / 2 + 2 = 50.
    FPainter.DrawPicture(name, p.x + (kHexWidth - s.Width) / 2 + 2,
                         p.y + (full - s.Height) / 3 + 2);
  }
  // Only the first mark for the hex is used; a second entry for the same hex would not show.
  const auto combat = std::find_if(FMarkers.LandCombats.begin(), FMarkers.LandCombats.end(),
                                   [&](const TLandCombatMark& m) { return m.Hex == hex; });
  if (combat != FMarkers.LandCombats.end()) {
    // A copy, so that the headquarters' arrow can be added without changing the mark.
    std::uint8_t sides = combat->Hexsides;
    const TMapFont letters{"Quick Type Condensed", 14, false, false};
    if (combat->HQA) FPainter.Text(p.x + 50, p.y + 74, "A", letters, kOverlayRed, 0x00FFFF);
    if (combat->HQD) {
      if (!(*combat->HQD == hex)) {
        // Arrow i stands on side (i + 3) mod 6 of the hex, so the arrow
        // that faces the headquarters is that of the side's opposite.
        const THexsideRange h = ConnectingHexsideRange(hex, *combat->HQD);
        // With h = 1 this sets bit 4; the loop below then draws "attack 1 arrow" at the fifth
        // place, (10, 0). A headquarters in the hex itself gets its letter but no arrow.
        sides = static_cast<std::uint8_t>(sides | (1u << ((h + 3) % 6)));
      }
      FPainter.Text(p.x + 70, p.y + 74, "D", letters, kOverlayRed, 0x00FFFF);
    }
    if (combat->Invasion) {
      const std::string paradrop = IconPicture("Paradrop");
      const std::string invasion = IconPicture("Invasion");
      if (combat->Paradropping) {
        const TPictureSize s = FPainter.PictureSize(paradrop);
        // The paradrop sign stands at a fifth of the free width and the invasion sign at four
        // fifths, so both fit side by side. For pictures 36 wide they start at 21 and 83.
        FPainter.DrawPicture(paradrop, p.x + (kHexWidth - s.Width) / 5 + 1,
                             p.y + ((full - s.Height) / 4) * 3 + 2);
      }
      if (combat->Invading) {
        const TPictureSize s = FPainter.PictureSize(invasion);
        FPainter.DrawPicture(invasion, p.x + ((kHexWidth - s.Width) * 4) / 5 + 3,
                             p.y + ((full - s.Height) / 4) * 3 + 2);
      }
    }
    // Places by side bit, clockwise from the right: right, lower right, lower left, left, upper
    // left, upper right. They are offsets from the hex box, and -20 reaches into the left
    // neighbour.
    static constexpr std::array<TPoint, 6> kArrowAt{TPoint{96, 46},  TPoint{66, 92}, TPoint{10, 92},
                                                    TPoint{-20, 46}, TPoint{10, 0},  TPoint{66, 0}};
    for (int i = 0; i < 6; ++i) {
      if ((sides & (1u << i)) == 0) continue;
      FPainter.DrawPicture(IconPicture("attack " + std::to_string((i + 3) % 6) + " arrow"),
                           p.x + kArrowAt[i].x, p.y + kArrowAt[i].y);
    }
  }
  if (Contains(FMarkers.NotionalHexes, hex)) {
    // Measured on the Invasion picture, so the notional mark starts at the same x as an invasion
    // sign would, only higher in the hex.
    const TPictureSize s = FPainter.PictureSize(IconPicture("Invasion"));
    FPainter.DrawPicture(IconPicture("Notional"), p.x + ((kHexWidth - s.Width) * 4) / 5 + 3,
                         p.y + (full - s.Height) / 2 + 2);
  }
}

}  // namespace veltrana
