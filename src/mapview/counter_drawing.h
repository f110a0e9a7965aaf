#pragma once
// Drawing a unit's counter, and the top counter of a map stack, through the
// map painter: the counter metrics of the kinds of drawing (map, list,
// panel), the colours a counter takes from its country, and the four
// drawing procedures that the counters of every kind share. What is drawn
// where is decided here; the painter only paints.

#include <array>
#include <string>
#include <string_view>

#include "countries/country_names.h"
#include "countries/country_types.h"
#include "mapview/map_painter.h"
#include "platform/view_settings.h"

namespace veltrana {

struct CountryState;
class TMapStack;
class TSubCountry;
class TUnit;

// Sizes and offsets of a counter's elements, in the units of the canvas that
// receives it; font sizes in points at 96 pixels per inch. The 48, 60 and 72
// sets are the 96 set scaled, with the font sizes set by hand so that every
// text drawn stays readable at the set's own size.
struct TCounterMetrics {
  int CounterSize = 96;
  // 1 list and panel counters (size by Scale in eighths of 96: 4, 5, 6),
  // 2 small counters, 3 and 4 large counters (4 for the map).
  int SizeMode = 4;
  int Scale = 8;
  // The unit count above a map stack.
  int CountFontSize = 16;
  int LineWidth = 1;
  // Status circles: their side and where each box's circle stands.
  int StatusSize = 14;
  std::array<TPoint, 8> StatusOffsets{};
  // The margins of a label box's text.
  int TextMarginX = 4;
  int TextMarginY = 2;

  // Land counters.
  int SymbolTopHigh = 27;
  int SymbolTopLow = 22;
  int SymbolOffset = 20;
  int MotorizedOffset = 20;
  int SupplyOffset = 26;
  // The wheels and the symbol letters, from the symbol's top-left.
  int WheelLine = 27;
  int WheelOffset1 = 9;
  int WheelOffset2 = 38;
  TPoint LetterOffset1{22, 4};
  TPoint LetterOffset2{34, 4};
  int SymbolLetterFontSize = 12;
  int SmallFontSize = 8;
  TPoint SizeMark{48, 11};
  TPoint ReserveLetter{76, 10};
  int ReserveFontSize = 9;
  int FactorLineHigh = 64;
  int FactorLineLow = 60;
  int FactorCentre = 50;
  int FactorFontHigh = 16;
  int FactorFontLow = 20;
  int NameOffset = 18;
  int HQNameOffset = 18;
  // The unit picture as a size mode draws it.
  int PictureSize = 88;

  // Air counters.
  int AirLeft = 5;
  int AirRight = 92;
  int AirUpper = 3;
  int AirBottom = 93;
  int AirFontHigh = 13;
  int AirFontLow = 16;
  int AirNameLarge = 8;
  int AirNameSmall = 7;
  int MoveFontSize = 14;

  // Naval counters.
  int NavalFontHigh = 13;
  int NavalFontLow = 16;
  int NavalFactorRow = 34;
  int NavalBottomRow = 76;
  int NavalLeft = 5;
  int NavalDefenseColumn = 66;
  int NavalRight = 92;
  int NavalTop = 3;
  int NavalAbbrev = 70;
  int NavalNameFont = 8;
  int NavalDetailedNameFont = 9;
  int NavalSmallFont = 7;
  int GenericFontSize = 14;

  // Special counters.
  int CaptionCentre = 48;
  int CaptionLine = 68;
  int FortCaptionLine = 72;
  int CaptionFontLarge = 11;
  int CaptionFontSmall = 9;
};

// CounterDrawMode 1 list and panel counters (size by CounterScale: 4 gives
// 48, 5 gives 60, else 72), 2 small counters (48), 3 and 4 large counters
// (96, 4 for the map). Any other mode keeps Current.
TCounterMetrics SetCounterDrawMetrics(int CounterDrawMode, int CounterScale,
                                      const TCounterMetrics& Current);

// The counter colours of the unit being drawn, set by TUnit::DrawGeneric
// and read by the drawing of the unit's kind.
struct TCounterColours {
  TCountryID ColourCountry = kNoCountryID;
  // The colour country stands in for the unit's own (a territorial, a
  // partisan, a ship of another source country).
  bool Substituted = false;
  TColor Counter = 0xC0C0C0;
  TColor Icon = 0;
  // What the program's own two-colour pictures (aircraft, ships, special
  // counters) are painted in: the icon colour, unless it would vanish on
  // the counter, as it does for countries whose data gives both alike.
  TColor Generic = 0;
  TColor Text1 = 0;
  TColor Text2 = 0;
  TColor Text3 = 0;
  TColor LandFore = 0;
  TColor LandBack = 0xFFFFFF;
  bool OutlineElite = false;
  // Of the source country: a lent aircraft shows its lender's colours.
  TColor SourceCounter = 0xC0C0C0;
  TColor SourceIcon = 0;
  TColor SourceText1 = 0;
  // A ship's name.
  TColor Name = 0;
};

// Where a counter is drawn: the painter, the countries that colour it, the
// metrics of the drawing under way and what the window asks.
class TUnitCanvas {
 public:
  TUnitCanvas(TMapPainter& InPainter, const CountryState* InCountries)
      : Painter(InPainter), Countries(InCountries) {}

  TMapPainter& Painter;
  const CountryState* Countries = nullptr;
  TCounterMetrics Metrics;
  // Device pixels for 200 units of the canvas: a text that would come out
  // smaller than can be read is left out.
  int ZoomFactor = 200;
  TUnitResolution Resolution = TUnitResolution::urHigh;
  // The map's switches for drawing units and their status circles.
  bool DrawUnits = true;
  bool StatusCircles = true;
  // Drawing a new picture of a counter (no shadow under it).
  bool NewImage = false;
  // A detailed map window at its closest zoom: ship names a size larger.
  bool DetailedZoom = false;
  TCounterColours Colours;

  bool High() const { return Resolution == TUnitResolution::urHigh; }
  // A text in a font of this size can be read once drawn.
  bool Legible(int FontSize) const;
  // The country with the id, as a sub-country; null when none.
  const TSubCountry* SubCountry(TCountryID ID) const;
};

// The least height, in device pixels, of a text drawn on a counter.
inline constexpr int kMinCounterTextPixels = 7;

// Whether a kind's own layers are drawn: the map draws units and a game
// exists that is neither quitting nor without a phase.
bool CounterDrawable(const TUnit& U, const TUnitCanvas& Canvas);
// Whether ID is the named country, or the country of the major power.
bool IsNamedCountry(const CountryState* Countries, TCountryID ID, TNamedCountry nc);
bool IsMajorPowerCountry(const CountryState* Countries, TCountryID ID, TMajorCountries mc);
// The air-class colours of the drawing settings, by class or capacity.
inline constexpr std::array<TColor, 10> kAirClassColours{
    0xFF00FF, 0x02FFB060, 0x020080FF, 0x008000, 0x800000, 0x0000FF, 0x800080, 0x808000,
    0x404040, 0x808080};

// Draws the counter of U with its top-left at (X, Y): TUnit::Draw.
void DrawUnitCounter(const TUnit& U, TUnitCanvas& Canvas, int X, int Y);

// The stack's first unit that is not the notional unit, and, with two or
// more such units, their number above the counter in a white box.
// Top, when given and not the notional unit, is the counter shown instead
// (the top of the player's own order of the stack on this computer).
void DrawMapStack(const TMapStack& Stack, TUnitCanvas& Canvas, int X, int Y,
                  const TUnit* Top = nullptr);

// --- The shared procedures. Each leaves out a text too small to be read.
// A box framed in black (pen PenWidth) filled with FillColor round Text.
void DrawLabelBox(TUnitCanvas& Canvas, int X, int Y, int PenWidth, TColor FillColor,
                  TColor TextColor, std::string_view Text, const TMapFont& Font);
// Text centred on a circle picture stretched to a square of side the larger
// of the text's width + 2 and its height - 2, top-left (X, Y).
void DrawTextOnCircle(TUnitCanvas& Canvas, int X, int Y, TColor TextColor, std::string_view Text,
                      const std::string& Picture, const TMapFont& Font);
// A factor box: the square of DrawTextOnCircle filled with FillColor, the
// two-colour Picture stretched over it in BoxColor, the text centred.
void DrawTextOnBox(TUnitCanvas& Canvas, int X, int Y, TColor FillColor, TColor BoxColor,
                   TColor TextColor, std::string_view Text, const std::string& Picture,
                   const TMapFont& Font);
// The two-colour Picture stretched to a width by the text's length, its
// bottom edge on Y, in FillColor; the text centred in the square of that
// width ending at Y.
void DrawTextOnScaledPicture(TUnitCanvas& Canvas, int X, int Y, TColor FillColor,
                             TColor TextColor, std::string_view Text, const std::string& Picture,
                             const TMapFont& Font);
// A two-colour symbol picture by the counter size mode: with Size above 0
// the black surface above its centre goes to BackColor first and it fills a
// square; with Fill and Size 0 its rectangle is filled with FillColor first.
// The picture's black then takes BackColor.
void DrawSymbolPicture(TUnitCanvas& Canvas, int X, int Y, int Size, bool Fill, TColor FillColor,
                       TColor BackColor, const std::string& Picture);

// Text centred on (X, Y) left to right, top at Y; nothing when unreadable.
void CentredText(TUnitCanvas& Canvas, int X, int Y, std::string_view Text, const TMapFont& Font,
                 TColor Colour);
// Text with its right edge at X.
void RightText(TUnitCanvas& Canvas, int X, int Y, std::string_view Text, const TMapFont& Font,
               TColor Colour);
// Text with its top-left at (X, Y).
void PlainText(TUnitCanvas& Canvas, int X, int Y, std::string_view Text, const TMapFont& Font,
               TColor Colour);
// A name along the counter's left or right edge, reading upwards: cut to
// fit S - 6 ("." at the end of a cut name), its box's left edge at Left,
// centred on Height units from Top.
void EdgeName(TUnitCanvas& Canvas, int Left, int Top, int Height, std::string Text,
              const TMapFont& Font, TColor Colour, TColor Background);
// The text a name along an edge shows: Text, or cut to fit Width with "."
// at its end.
std::string FitName(TMapPainter& Painter, std::string Text, const TMapFont& Font, int Width);

// The colour of a minor country's abbreviation: white for New Zealand, the
// symbol fore colour for India, the symbol back colour for the other
// Commonwealth members, Text1 otherwise.
TColor AbbreviationColour(const TUnitCanvas& Canvas, const TUnit& U);
// The abbreviation of the unit's country when it is a minor country's.
std::string MinorAbbreviation(const TUnitCanvas& Canvas, const TUnit& U);

// The name lines of an aircraft at the high resolution: the main line, the
// line beside it, and the third and fourth lines above the lower factors.
struct TAirNameLines {
  std::string Main, Second, Third, Fourth;
};
class TAirUnit;
TAirNameLines AirNameLines(const TAirUnit& U, const CountryState* Countries);

// The name of a ship on its counter, on one or two lines; or, for a ship
// without a name, the text of its kind (in the small font).
struct TShipNameLines {
  std::string First, Second;
  bool KindText = false;
};
class TNavalUnit;
TShipNameLines ShipNameLines(const TNavalUnit& U);

}  // namespace veltrana
