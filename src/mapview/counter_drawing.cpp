// The counter every unit shares: the metrics of the kinds of drawing, the
// colours a counter takes from its country, the face with its frame and
// shadow, the status circles, and the four shared drawing procedures.

#include "mapview/counter_drawing.h"

#include <algorithm>
#include <string>

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "mapview/counter_pictures.h"
#include "units/map_stack.h"
#include "units/special_unit.h"
#include "units/unit.h"
#include "units/unit_type.h"

namespace veltrana {

namespace {

using enum TUnitType;

constexpr TColor kFaceWhite = 0xFFFFFF;
constexpr TColor kFaceBlack = 0x000000;
constexpr TColor kGreen = 0x00FF00;
// Red is the lowest byte: here red is F0, green E4 and blue 42.
constexpr TColor kYellow = 0x42E4F0;
// Carries a bit above the three colour bytes; comparisons of colours mask with 0xFFFFFF so that
// such bits don't count.
constexpr TColor kFaceOrange = 0x20080FF;

// The font sizes of a set, by hand: each stays readable at the set's size.
struct TFontSet {
  // The sets below are filled by position and every member is an int, so a new size must go into
  // the same place in all four, or the sizes after it shift without an error.
  int Count, FactorHigh, FactorLow, Small, Reserve, Letter, AirHigh, AirLow, AirNameLarge,
      AirNameSmall, Move, NavalHigh, NavalLow, NavalName, NavalDetailed, NavalSmall, Generic,
      CaptionLarge, CaptionSmall;
};
// Not plain scaling: Small is 9 in the 96 set, and half of it would be 4.5, yet this set uses 6.
constexpr TFontSet kFonts48{8, 9, 10, 6, 6, 6, 7, 8, 6, 6, 8, 7, 8, 6, 6, 6, 8, 7, 6};
constexpr TFontSet kFonts60{10, 11, 12, 6, 7, 7, 8, 10, 6, 6, 9, 8, 10, 6, 7, 6, 9, 8, 7};
constexpr TFontSet kFonts72{12, 12, 15, 7, 7, 9, 10, 12, 7, 6, 10, 10, 12, 7, 8, 6, 10, 9, 7};
constexpr TFontSet kFonts96{16, 16, 20, 9, 10, 12, 13, 16, 9, 8, 14, 13, 16, 9, 10, 8, 14, 11, 9};

// The 96 set: the defaults of TCounterMetrics with its status circles
// straddling the top edge, seven units apart.
TCounterMetrics Metrics96() {
  TCounterMetrics m;
  // Lefts run from 4 to 81 in steps of 11. With circles of 14, a top of -7 puts half of each above
  // the counter's edge.
  for (int i = 0; i < 8; ++i) m.StatusOffsets[static_cast<std::size_t>(i)] = {4 + 11 * i, -7};
  return m;
}

// Builds a set from the 96 one: lengths are scaled by Size, while fonts come from the table F. It
// starts as a copy, so a length not named below keeps its 96 value.
TCounterMetrics ScaledSet(int Size, int Mode, int Scale, int LineWidth, const TFontSet& F) {
  const TCounterMetrics b = Metrics96();
  // Adding 48 rounds a positive length to the nearest whole: for Size 48, 5 becomes 288 / 96 = 3.
  const auto s = [Size](int v) { return (v * Size + 48) / 96; };
  const auto sp = [&](TPoint p) { return TPoint{s(p.x), s(p.y)}; };
  TCounterMetrics m = b;
  m.CounterSize = Size;
  m.SizeMode = Mode;
  m.Scale = Scale;
  m.LineWidth = LineWidth;
  // Circles of 7 at offsets halved in the list and small sizes.
  const bool small = Mode == 1 || Mode == 2;
  m.StatusSize = small ? 7 : 14;
  // Halved whatever the Size, so the 48, 60 and 72 sets share the same circle places; -7 / 2 drops
  // to -3.
  for (int i = 0; i < 8; ++i) {
    const TPoint p = b.StatusOffsets[static_cast<std::size_t>(i)];
    m.StatusOffsets[static_cast<std::size_t>(i)] = small ? TPoint{p.x / 2, p.y / 2} : p;
  }
  m.TextMarginX = std::max(1, s(b.TextMarginX));
  m.TextMarginY = std::max(1, s(b.TextMarginY));
  // Each pointer is scaled once, in place, from its 96 value; naming a field twice would shrink it
  // twice.
  for (int* v : {&m.SymbolTopHigh, &m.SymbolTopLow, &m.SymbolOffset, &m.MotorizedOffset,
                 &m.SupplyOffset, &m.WheelLine, &m.WheelOffset1, &m.WheelOffset2,
                 &m.FactorLineHigh, &m.FactorLineLow, &m.FactorCentre, &m.NameOffset,
                 &m.HQNameOffset, &m.PictureSize, &m.AirLeft, &m.AirRight, &m.AirUpper,
                 &m.AirBottom, &m.NavalFactorRow, &m.NavalBottomRow, &m.NavalLeft,
                 &m.NavalDefenseColumn, &m.NavalRight, &m.NavalTop, &m.NavalAbbrev,
                 &m.CaptionCentre, &m.CaptionLine, &m.FortCaptionLine}) {
    *v = s(*v);
  }
  m.LetterOffset1 = sp(b.LetterOffset1);
  m.LetterOffset2 = sp(b.LetterOffset2);
  m.SizeMark = sp(b.SizeMark);
  m.ReserveLetter = sp(b.ReserveLetter);
  m.CountFontSize = F.Count;
  m.FactorFontHigh = F.FactorHigh;
  m.FactorFontLow = F.FactorLow;
  m.SmallFontSize = F.Small;
  m.ReserveFontSize = F.Reserve;
  m.SymbolLetterFontSize = F.Letter;
  m.AirFontHigh = F.AirHigh;
  m.AirFontLow = F.AirLow;
  m.AirNameLarge = F.AirNameLarge;
  m.AirNameSmall = F.AirNameSmall;
  m.MoveFontSize = F.Move;
  m.NavalFontHigh = F.NavalHigh;
  m.NavalFontLow = F.NavalLow;
  m.NavalNameFont = F.NavalName;
  m.NavalDetailedNameFont = F.NavalDetailed;
  m.NavalSmallFont = F.NavalSmall;
  m.GenericFontSize = F.Generic;
  m.CaptionFontLarge = F.CaptionLarge;
  m.CaptionFontSmall = F.CaptionSmall;
  return m;
}

// The status circles' squares: a darker shade of each box's colours, so that
// a circle stands out on a counter of any colour.
constexpr TColor Darker(TColor c) {
  // Halves each colour byte by itself, so no bit spills into the next, and drops everything above
  // the three bytes: 0xFFFFFF becomes 0x7F7F7F.
  return ((c & 0xFF) / 2) | ((((c >> 8) & 0xFF) / 2) << 8) | ((((c >> 16) & 0xFF) / 2) << 16);
}
// One row for each status box and one column for each value from 1 to 7, both shifted down by one
// when read. TUnit::DrawGeneric treats values above 7 as 7.
constexpr std::array<std::array<TColor, 7>, 8> kStatusColours{{
    {Darker(0xC0C0C0), Darker(0xFFFFFF), Darker(0x808080), Darker(0x00FF00), Darker(0xE98256),
     Darker(0xA779CC), Darker(0x739E00)},
    {Darker(0x009FE6), 0, 0, 0, 0, 0, 0},
    {Darker(0x739E00), Darker(0x42E4F0), Darker(0x005ED5), Darker(0xA779CC), Darker(0x00FF00), 0,
     0},
    {Darker(0x005ED5), Darker(0x00FF00), 0, Darker(0xB27200), Darker(0x42E4F0), Darker(0xA779CC),
     Darker(0x739E00)},
    {Darker(0x009FE6), 0, 0, 0, 0, 0, 0},
    {Darker(0x005ED5), Darker(0xE98256), Darker(0xB27200), Darker(0x42E4F0), 0, 0, 0},
    {0, Darker(0x808080), Darker(0x739E00), Darker(0x008000), 0, 0, 0},
    {Darker(0x739E00), Darker(0x00FF00), Darker(0x005ED5), 0, 0, 0, 0},
}};

TCountryID IdOf(const TGovernedArea* Area) {
  return Area ? Area->ID : kNoCountryID;
}

bool Is(const CountryState* Countries, TCountryID ID, TNamedCountry nc) {
  return IsNamedCountry(Countries, ID, nc);
}

bool IsMajor(const CountryState* Countries, TCountryID ID, TMajorCountries mc) {
  return IsMajorPowerCountry(Countries, ID, mc);
}

// The country whose colours the counter takes, and whether it stands in for
// the unit's own.
TCountryID ColourCountry(const TUnit& U, const CountryState* Countries, bool& Substituted) {
  // Becomes true only on the paths where CounterColoursOf must still take the land symbol and
  // third text colours from the unit's own country. The China and France cases leave it false, so
  // there the other country supplies those too.
  Substituted = false;
  const TCountryID own = U.Country();
  if (!Countries) return own;
  const TGovernedArea* area = Countries->AllCountries.GetItem(own);
  const TUnitType type = U.UnitType();
  if (type == utTerritorial) {
    const TCountryID controller = U.ControllingTerritorialCountry();
    const TMinorCountry* minor = area ? area->AsMinorCountry() : nullptr;
    // A territorial unit of a minor country that isn't also a major one and has no ControlStart
    // doesn't take its controller's colours; the later cases are then tried.
    const bool minorWithoutStart = minor && !minor->AsMajorCountry() && !area->ControlStart();
    if (controller != kNoCountryID && !minorWithoutStart) {
      Substituted = true;
      return controller;
    }
  }
  if (type == utPartisan) {
    const TCountryID controller = U.ControllingPartisanCountry();
    if (controller != kNoCountryID && !Is(Countries, own, TNamedCountry::ncCommunistChina)) {
      Substituted = true;
      return controller;
    }
  }
  if (Is(Countries, own, TNamedCountry::ncNationalistChina)) {
    return IdOf(Countries->Major(TMajorCountries::mcChina));
  }
  // Returns ahead of the naval and air cases, so neither can change these colours.
  if (Is(Countries, own, TNamedCountry::ncGermanSS)) return own;
  if (U.IsNavalUnit() && U.SourceCountry() != own) {
    Substituted = true;
    return U.SourceCountry();
  }
  if ((U.IsNavalUnit() || U.IsAirUnit()) && IsMajor(Countries, own, TMajorCountries::mcVichyFrance)) {
    return IdOf(Countries->Major(TMajorCountries::mcFrance));
  }
  return own;
}

// Order matters here: the source colours start as copies of the counter's, and Generic is chosen
// against the final counter colour.
TCounterColours CounterColoursOf(const TUnit& U, const TUnitCanvas& Canvas) {
  TCounterColours c;
  const CountryState* countries = Canvas.Countries;
  c.ColourCountry = ColourCountry(U, countries, c.Substituted);
  const TSubCountry* colour = Canvas.SubCountry(c.ColourCountry);
  const TSubCountry* own = Canvas.SubCountry(U.Country());
  if (colour) {
    c.Counter = colour->UnitColor;
    c.Icon = colour->IconColor;
    c.Text1 = colour->TextColor1;
    c.Text2 = colour->TextColor2;
    c.OutlineElite = colour->OutlineElite;
  }
  // A counter in borrowed colours still shows its own country's land symbol colours, if that
  // country is found.
  const TSubCountry* symbol = c.Substituted && own ? own : colour;
  if (symbol) {
    c.LandFore = symbol->LandIconFColor;
    c.LandBack = symbol->LandIconBColor;
    c.Text3 = symbol->TextColor3;
  }
  if (Is(countries, U.Country(), TNamedCountry::ncCommunistChina)) {
    if (const TMajorCountry* japan = countries->Major(TMajorCountries::mcJapan)) {
      c.LandBack = japan->UnitColor;
    }
    c.Text3 = U.UnitType() == utPartisan ? kFaceWhite : 0xA09BEE;
  }
  // The source colours match the counter's unless an air unit's source is another, major country
  // whose controller is a major power on the same side as the power controlling the colour
  // country.
  c.SourceCounter = c.Counter;
  c.SourceIcon = c.Icon;
  c.SourceText1 = c.Text1;
  if (U.Country() != U.SourceCountry() && U.IsAirUnit() && countries) {
    const TCountryID controller = U.ControllingSourceCountry();
    const TGovernedArea* controllerArea = countries->AllCountries.GetItem(controller);
    const TGovernedArea* colourArea = countries->AllCountries.GetItem(c.ColourCountry);
    const TGovernedArea* source = countries->AllCountries.GetItem(U.SourceCountry());
    const TMajorCountry* controllerMajor = controllerArea ? controllerArea->AsMajorCountry() : nullptr;
    const TMajorCountry* colourMajor =
        colourArea ? colourArea->ControllingMajorPower() : nullptr;
    const TSubCountry* sourceSub = source ? source->AsSubCountry() : nullptr;
    if (controllerMajor && colourMajor && controllerMajor->Side() == colourMajor->Side() &&
        source && source->AsMajorCountry() && sourceSub) {
      c.SourceCounter = sourceSub->UnitColor;
      c.SourceIcon = sourceSub->IconColor;
      c.SourceText1 = sourceSub->TextColor1;
    }
  }
  // Falls back until it differs from the counter: icon colour, then first text colour, then white
  // on black or black on anything else. The top byte is left out of the test.
  c.Generic = c.Icon;
  if ((c.Generic & 0xFFFFFF) == (c.Counter & 0xFFFFFF)) c.Generic = c.Text1;
  if ((c.Generic & 0xFFFFFF) == (c.Counter & 0xFFFFFF)) {
    c.Generic = (c.Counter & 0xFFFFFF) == 0 ? kFaceWhite : 0;
  }
  c.Name = c.Text1;
  if (U.IsNavalUnit() && U.Country() != U.SourceCountry() && own) c.Name = own->TextColor1;
  return c;
}

}  // namespace

TCounterMetrics SetCounterDrawMetrics(int CounterDrawMode, int CounterScale,
                                      const TCounterMetrics& Current) {
  // Mode 1 takes the 72 set for every scale but 4 and 5. Modes 3 and 4 share the 96 measures and
  // differ only in SizeMode; any other mode hands back the current set.
  switch (CounterDrawMode) {
    case 1:
      if (CounterScale == 4) return ScaledSet(48, 1, 4, 1, kFonts48);
      if (CounterScale == 5) return ScaledSet(60, 1, 5, 1, kFonts60);
      return ScaledSet(72, 1, 6, 2, kFonts72);
    case 2:
      return ScaledSet(48, 2, 4, 1, kFonts48);
    case 3:
    case 4:
      return ScaledSet(96, CounterDrawMode, 8, 2, kFonts96);
    default:
      return Current;
  }
}

// Compares by multiplication to avoid rounding. A ZoomFactor of 200 is one pixel to a unit, so
// size 6 is 8 pixels high there and 4 at a factor of 100.
bool TUnitCanvas::Legible(int FontSize) const {
  // A font of Size points is Size x 4 / 3 units high.
  return FontSize * 4 * ZoomFactor >= kMinCounterTextPixels * 3 * 200;
}

const TSubCountry* TUnitCanvas::SubCountry(TCountryID ID) const {
  if (!Countries || ID == kNoCountryID) return nullptr;
  const TGovernedArea* area = Countries->AllCountries.GetItem(ID);
  return area ? area->AsSubCountry() : nullptr;
}

// kNoCountryID is refused first, so that a unit without a country can't match a name whose ID is
// unset.
bool IsNamedCountry(const CountryState* Countries, TCountryID ID, TNamedCountry nc) {
  return Countries && ID != kNoCountryID && Countries->NamedIDs[static_cast<std::size_t>(nc)] == ID;
}

bool IsMajorPowerCountry(const CountryState* Countries, TCountryID ID, TMajorCountries mc) {
  return Countries && ID != kNoCountryID && IdOf(Countries->Major(mc)) == ID;
}

bool CounterDrawable(const TUnit& U, const TUnitCanvas& Canvas) {
  const TKROVGame* game = U.GameSession().Game();
  return Canvas.DrawUnits && game && game->Phase() != TPhase::pQuit &&
         game->Phase() != TPhase::pNone;
}

void TUnit::Draw(TUnitCanvas& Canvas, int X, int Y) const {
  const TKROVGame* game = GameSession().Game();
  if (!game) return;
  const TPhase phase = game->Phase();
  if (phase == TPhase::pQuit || phase == TPhase::pNone || UnitType() == utNone) return;
  DrawGeneric(Canvas, X, Y);
}

void TUnit::DrawGeneric(TUnitCanvas& Canvas, int X, int Y) const {
  if (!Canvas.DrawUnits) return;
  // Set before anything is drawn and left in the canvas, so code that draws on top of the face,
  // such as TSpecialUnit::DrawGeneric, uses this unit's colours.
  Canvas.Colours = CounterColoursOf(*this, Canvas);
  const TCounterMetrics& m = Canvas.Metrics;
  TMapPainter& p = Canvas.Painter;
  const int s = m.CounterSize;
  // Green for a selectable unit wins over yellow for a cleared one. A white counter gets an orange
  // frame, as the default white one wouldn't show.
  TColor frame = kFaceWhite;
  if (Selectable()) {
    frame = kGreen;
  } else if (SelectableCleared()) {
    frame = kYellow;
  } else if ((Canvas.Colours.Counter & 0xFFFFFF) == kFaceWhite) {
    frame = kFaceOrange;
  }
  // The shadow goes down before the face, which then covers all of it but about 5 units at the
  // right and bottom.
  if (m.SizeMode >= 3 && !Canvas.NewImage) {
    p.RoundRect({X, Y, X + s + 5, Y + s + 5}, s / 6, kFaceBlack, clNone, 0);
  }
  p.RoundRect({X - 1, Y - 1, X + s, Y + s}, s / 6, Canvas.Colours.Counter, frame,
              s < 49 ? 2 : 1);
  if (!OnMap || !Canvas.StatusCircles) return;
  for (int box = 1; box <= 8; ++box) {
    // Reset for each box, so that one box's colours can't carry over to the next when GetStatus
    // leaves them alone.
    TColor circle = kFaceWhite;
    TColor text = kFaceBlack;
    std::string caption;
    const int value = GetStatus(box, circle, text, caption);
    if (value <= 0) continue;
    const TPoint at = m.StatusOffsets[static_cast<std::size_t>(box - 1)];
    const TRect r{X + at.x, Y + at.y, X + at.x + m.StatusSize, Y + at.y + m.StatusSize};
    p.FillRect(r, kStatusColours[static_cast<std::size_t>(box - 1)]
                                [static_cast<std::size_t>(std::min(value, 7) - 1)]);
    // Rounded by its full width, so it shows as a circle on the darker square drawn just before.
    p.RoundRect(r, m.StatusSize, circle, clNone, 0);
  }
}

void DrawUnitCounter(const TUnit& U, TUnitCanvas& Canvas, int X, int Y) {
  U.Draw(Canvas, X, Y);
}

void DrawMapStack(const TMapStack& Stack, TUnitCanvas& Canvas, int X, int Y, const TUnit* Top) {
  const TUnit* top = nullptr;
  int shown = 0;
  for (std::int32_t i = 0; i < Stack.Count(); ++i) {
    const TUnit* u = Stack.GetItem(i);
    // Notional units are neither drawn nor counted, so a stack of them alone draws nothing.
    if (!u || u->NotionalUnit()) continue;
    // The first real unit stands until Top turns up; a Top that isn't in the stack has no effect.
    if (!top || u == Top) top = u;
    ++shown;
  }
  if (!top) return;
  top->Draw(Canvas, X, Y);
  if (shown < 2) return;
  // The count centred above the counter in a white box.
  const std::string count = std::to_string(shown);
  const TMapFont font{"Verdana", Canvas.Metrics.CountFontSize, true, false};
  const TPictureSize extent = Canvas.Painter.TextExtent(count, font);
  const int width = extent.Width + 8;
  // Half the spare width goes on each side: on a counter of 96, a count 16 wide gets a box of 24
  // starting at X + 36, with the text 4 further in.
  const int left = X + (Canvas.Metrics.CounterSize - width) / 2;
  const int topY = Y - extent.Height - 2;
  Canvas.Painter.Rectangle({left, topY + 1, left + width, topY + extent.Height + 1}, kFaceWhite, 0, 1);
  Canvas.Painter.Text(left + 4, topY, count, font, 0, clNone);
}

// --- The shared procedures -------------------------------------------------------------

void PlainText(TUnitCanvas& Canvas, int X, int Y, std::string_view Text, const TMapFont& Font,
               TColor Colour) {
  // Text too small to read at this zoom is left out altogether, here and in the procedures below.
  if (Text.empty() || !Canvas.Legible(Font.Size)) return;
  Canvas.Painter.Text(X, Y, Text, Font, Colour, clNone);
}

// X is the middle of the text and Y its top; RightText takes X as the right edge instead.
void CentredText(TUnitCanvas& Canvas, int X, int Y, std::string_view Text, const TMapFont& Font,
                 TColor Colour) {
  if (Text.empty() || !Canvas.Legible(Font.Size)) return;
  const TPictureSize e = Canvas.Painter.TextExtent(Text, Font);
  Canvas.Painter.Text(X - e.Width / 2, Y, Text, Font, Colour, clNone);
}

void RightText(TUnitCanvas& Canvas, int X, int Y, std::string_view Text, const TMapFont& Font,
               TColor Colour) {
  if (Text.empty() || !Canvas.Legible(Font.Size)) return;
  const TPictureSize e = Canvas.Painter.TextExtent(Text, Font);
  Canvas.Painter.Text(X - e.Width, Y, Text, Font, Colour, clNone);
}

void DrawLabelBox(TUnitCanvas& Canvas, int X, int Y, int PenWidth, TColor FillColor,
                  TColor TextColor, std::string_view Text, const TMapFont& Font) {
  if (!Canvas.Legible(Font.Size)) return;
  const TCounterMetrics& m = Canvas.Metrics;
  const TPictureSize e = Canvas.Painter.TextExtent(Text, Font);
  // The margins widen the box but trim its height: text 20 by 12 with margins 2 and 1 gets a box
  // 24 by 10.
  Canvas.Painter.Rectangle(
      {X, Y + m.TextMarginY, X + e.Width + 2 * m.TextMarginX, Y + e.Height - m.TextMarginY},
      FillColor, kFaceBlack, PenWidth);
  Canvas.Painter.Text(X + m.TextMarginX, Y, Text, Font, TextColor, clNone);
}

namespace {
// The square of a text on a circle or a box: the larger of the text's width
// + 2 and its height - 2.
int SquareSide(TPictureSize e) {
  return std::max(e.Width + 2, e.Height - 2);
}
void CentreInSquare(TUnitCanvas& Canvas, int X, int Y, int Side, TPictureSize e,
                    std::string_view Text, const TMapFont& Font, TColor Colour) {
  // A tall text can be higher than its square: 14 in a side of 12 starts 1 above Y.
  Canvas.Painter.Text(X + (Side - e.Width) / 2, Y + (Side - e.Height) / 2, Text, Font, Colour,
                      clNone);
}
}  // namespace

void DrawTextOnCircle(TUnitCanvas& Canvas, int X, int Y, TColor TextColor, std::string_view Text,
                      const std::string& Picture, const TMapFont& Font) {
  if (!Canvas.Legible(Font.Size)) return;
  const TPictureSize e = Canvas.Painter.TextExtent(Text, Font);
  const int side = SquareSide(e);
  const TPictureSize size = Canvas.Painter.PictureSize(Picture);
  Canvas.Painter.DrawPictureStretched(Picture, {0, 0, size.Width, size.Height},
                                      {X, Y, X + side, Y + side}, {}, false);
  CentreInSquare(Canvas, X, Y, side, e, Text, Font, TextColor);
}

void DrawTextOnBox(TUnitCanvas& Canvas, int X, int Y, TColor FillColor, TColor BoxColor,
                   TColor TextColor, std::string_view Text, const std::string& Picture,
                   const TMapFont& Font) {
  if (!Canvas.Legible(Font.Size)) return;
  const TPictureSize e = Canvas.Painter.TextExtent(Text, Font);
  const int side = SquareSide(e);
  const TRect square{X, Y, X + side, Y + side};
  Canvas.Painter.FillRect(square, FillColor);
  Canvas.Painter.DrawBrushPicture(Picture, square, BoxColor, {});
  CentreInSquare(Canvas, X, Y, side, e, Text, Font, TextColor);
}

void DrawTextOnScaledPicture(TUnitCanvas& Canvas, int X, int Y, TColor FillColor,
                             TColor TextColor, std::string_view Text, const std::string& Picture,
                             const TMapFont& Font) {
  if (!Canvas.Legible(Font.Size)) return;
  const TPictureSize e = Canvas.Painter.TextExtent(Text, Font);
  const int length = static_cast<int>(Text.size());
  // The width grows with the number of characters: a height of 13 and two characters give 14 in
  // size mode 2 and 16 otherwise.
  const int w = e.Height - 1 + (Canvas.Metrics.SizeMode == 2 ? length : 2 * length);
  const TPictureSize size = Canvas.Painter.PictureSize(Picture);
  // Keeps the picture's proportions; a picture with no width gives a square instead of a division
  // by zero.
  const int h = size.Width > 0 ? w * size.Height / size.Width : w;
  Canvas.Painter.DrawBrushPicture(Picture, {X, Y - h, X + w, Y}, FillColor, {});
  // Y is the bottom edge of the picture. The text is centred in a square of side w standing on it,
  // not in the picture's own height h.
  Canvas.Painter.Text(X + (w - e.Width) / 2, Y - w + (w - e.Height) / 2, Text, Font, TextColor,
                      clNone);
}

// Size 0 keeps the picture's own proportions, on a filled rectangle if Fill is set. Above 0 the
// picture is stretched to a fixed square and a fill of the background colour starts from its
// middle.
void DrawSymbolPicture(TUnitCanvas& Canvas, int X, int Y, int Size, bool Fill, TColor FillColor,
                       TColor BackColor, const std::string& Picture) {
  const TCounterMetrics& m = Canvas.Metrics;
  TMapPainter& p = Canvas.Painter;
  const TPictureSize size = p.PictureSize(Picture);
  // White would be taken for the picture's own white.
  const TColor back = (BackColor & 0xFFFFFF) == kFaceWhite ? 0xFDFDFD : BackColor;
  TPictureFills fills;
  if (Size > 0) {
    fills.push_back({{size.Width / 2, size.Height / 2}, back, TPictureFillKind::pfSurfaceAbove});
  }
  TRect r{X, Y, X, Y};
  switch (m.SizeMode) {
    case 1:
      // 12 times the scale is the full counter: 48, 60 or 72 for scales 4, 5 and 6.
      r.Right += Size != 0 ? 12 * m.Scale : size.Width * m.Scale / 8;
      r.Bottom += Size != 0 ? 12 * m.Scale : size.Height * m.Scale / 8;
      break;
    case 2:
      r.Right += Size != 0 ? 48 : size.Width / 2;
      r.Bottom += Size != 0 ? 48 : size.Height / 2;
      break;
    default:
      // Unstretched below a size of 1.
      r.Right += Size >= 1 ? 96 : size.Width;
      r.Bottom += Size >= 1 ? 96 : size.Height;
      break;
  }
  if (Fill && Size == 0) p.FillRect(r, FillColor);
  p.DrawBrushPicture(Picture, r, BackColor, fills);
}

std::string FitName(TMapPainter& Painter, std::string Text, const TMapFont& Font, int Width) {
  if (Painter.TextExtent(Text, Font).Width <= Width) return Text;
  while (!Text.empty() && Painter.TextExtent(Text, Font).Width > Width) Text.pop_back();
  // One more character goes to make room for the dot: if "Yama" is the longest part of a name that
  // fits, the result is "Yam.".
  if (!Text.empty()) Text.pop_back();
  return Text + ".";
}

void EdgeName(TUnitCanvas& Canvas, int Left, int Top, int Height, std::string Text,
              const TMapFont& Font, TColor Colour, TColor Background) {
  if (Text.empty() || !Canvas.Legible(Font.Size)) return;
  Text = FitName(Canvas.Painter, std::move(Text), Font, Canvas.Metrics.CounterSize - 6);
  const TPictureSize e = Canvas.Painter.TextExtent(Text, Font);
  Canvas.Painter.TextUp(Left, Top + (Height - e.Width) / 2, Text, Font, Colour, Background);
}

std::string MinorAbbreviation(const TUnitCanvas& Canvas, const TUnit& U) {
  const TSubCountry* own = Canvas.SubCountry(U.Country());
  if (!own || own->AsMajorCountry()) return {};
  return own->Abbrev;
}

// Reads the colours that TUnit::DrawGeneric left in the canvas, so it must run after it. New
// Zealand and India are tested first, as the Commonwealth test could otherwise decide for them.
TColor AbbreviationColour(const TUnitCanvas& Canvas, const TUnit& U) {
  const CountryState* countries = Canvas.Countries;
  const TCountryID id = U.Country();
  if (Is(countries, id, TNamedCountry::ncNewZealand)) return kFaceWhite;
  if (Is(countries, id, TNamedCountry::ncIndia)) return Canvas.Colours.LandFore;
  if (countries && countries->CommonwealthMembers.test(id)) return Canvas.Colours.LandBack;
  return Canvas.Colours.Text1;
}

void TSpecialUnit::DrawGeneric(TUnitCanvas& Canvas, int X, int Y) const {
  const TKROVGame* game = GameSession().Game();
  // The base drawing may return early without this method knowing, so DrawUnits is tested here
  // too; otherwise the picture and caption would appear without a face.
  if (!Canvas.DrawUnits || (game && game->Phase() == TPhase::pQuit)) return;
  TUnit::DrawGeneric(Canvas, X, Y);
  const TSpecialCounterFace face = CounterFace();
  if (face.Picture == TSpecialPicture::spNone) return;
  const TCounterMetrics& m = Canvas.Metrics;
  const std::string picture = SpecialPicture(face.Picture, face.PictureMajor);
  const TPictureSize size = Canvas.Painter.PictureSize(picture);
  TRect dest{};
  switch (m.SizeMode) {
    case 1:
      dest = {X, Y, X + size.Width * m.Scale / 8, Y + size.Height * m.Scale / 8};
      break;
    case 2:
      dest = {X, Y, X + size.Width / 2, Y + size.Height / 2};
      break;
    case 3:
    case 4:
      dest = {X + 4, Y + 4, X + size.Width - 4, Y + size.Height - 4};
      break;
    default:
      return;
  }
  // Generic is chosen to differ from the counter's colour, so the picture shows on any country's
  // counter.
  Canvas.Painter.DrawBrushPicture(picture, dest, Canvas.Colours.Generic, {});
  const TMapFont font{"Verdana", face.SmallCaption ? m.CaptionFontSmall : m.CaptionFontLarge, false,
                      false};
  CentredText(Canvas, X + m.CaptionCentre, Y + (face.FortCaptionLine ? m.FortCaptionLine : m.CaptionLine),
              face.Caption, font, Canvas.Colours.Text1);
}

}  // namespace veltrana
