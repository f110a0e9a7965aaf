// A naval counter: the ship's picture with its bands, then the range on
// its circle, the factor row, the bottom row and, at the high resolution,
// the name or the kind of an unnamed ship.

#include <string>

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "mapview/counter_drawing.h"
#include "mapview/counter_pictures.h"
#include "tables/number_text.h"
#include "units/naval_unit.h"

namespace veltrana {

namespace {

using enum TUnitType;

constexpr TColor kNavalWhite = 0xFFFFFF;
constexpr TColor kNavalBlack = 0x000000;
// Colours hold blue in the high byte and red in the low one, so 0x808000 is teal and 0x800000
// navy.
constexpr TColor kTeal = 0x808000;
constexpr TColor kSilver = 0xC0C0C0;
constexpr TColor kNavalNavy = 0x800000;
// How far in each of the five top rows of a band starts.
constexpr std::array<int, 5> kTaper{5, 3, 2, 1, 0};

// The short names of the ship types that prefix a ship's name.
std::string_view ShipShortName(TUnitType t) {
  switch (t) {
    case utCarrier:
      return "CV";
    case utLightCarrier:
      return "CVL";
    case utBattleship:
      return "BB";
    case utCruiser:
      return "CA";
    case utLightCruiser:
      return "CL";
    case utAuxiliaryCruiser:
      return "CX";
    case utASWEscort:
      return "ASWE";
    case utASWCarrier:
      return "ASWC";
    case utAmphibious:
      return "AMPH";
    case utNavalTransport:
      return "TRS";
    case utNavalSupply:
      return "NSU";
    case utLiner:
      return "LIN";
    case utConvoy:
      return "CONV";
    case utSubmarine:
      return "SUB";
    case utFrogmen:
      return "FROG";
    default:
      return "";
  }
}

// Draw sends such a submarine to the air capacity box even when its capacity is 0, where other
// submarines without capacity show their bombardment.
bool FlyingSubUnderSeawrack(const TNavalUnit& U, const Session& session) {
  return U.UnitType() == utSubmarine && U.SubmarineType() == TSubType::subtFlying &&
         OptionOn(session, TOptionalRule::Seawrack);
}

// The hull of a generic ship picture.
TColor HullColour(const TNavalUnit& U, const TUnitCanvas& Canvas) {
  const TUnitType t = U.UnitType();
  if (t == utCarrier || t == utLightCarrier || t == utASWEscort || t == utASWCarrier) return kNavalWhite;
  if (t == utLightCruiser || t == utAuxiliaryCruiser) {
    // Germany's light and auxiliary cruisers are both teal, but of Italy's only the auxiliary ones
    // are; an Italian light cruiser is silver like the rest.
    const bool german = IsMajorPowerCountry(Canvas.Countries, U.Country(), TMajorCountries::mcGermany);
    const bool italian = IsMajorPowerCountry(Canvas.Countries, U.Country(), TMajorCountries::mcItaly);
    if (german || (t == utAuxiliaryCruiser && italian)) return kTeal;
    return kSilver;
  }
  return Canvas.Colours.Generic;
}

}  // namespace

// The abbreviated name wins over the full name, and the kind of ship is used only when both are
// empty. Only an abbreviated name can fill the second line.
TShipNameLines ShipNameLines(const TNavalUnit& U) {
  TShipNameLines lines;
  const std::string name = U.Name();
  const std::string shortName(ShipShortName(U.UnitType()));
  if (!U.AbbreviatedName.empty()) {
    // A plus sign marks the line break: a carrier with "Ark+Royal" gives "CV Ark" and "Royal".
    // Without one, substr takes the whole text and the second line stays empty.
    const auto plus = U.AbbreviatedName.find('+');
    lines.First = shortName + " " + U.AbbreviatedName.substr(0, plus);
    if (plus != std::string::npos) lines.Second = U.AbbreviatedName.substr(plus + 1);
    return lines;
  }
  if (!name.empty()) {
    lines.First = shortName + " " + name;
    return lines;
  }
  // Tells Draw to use the small font instead of the name font. A type without a case below keeps
  // this flag with an empty first line.
  lines.KindText = true;
  switch (U.UnitType()) {
    case utASWEscort:
      lines.First = "ASW Escort";
      break;
    case utASWCarrier:
      lines.First = "ASW Carrier";
      break;
    case utAmphibious:
      lines.First = "Amphibious";
      break;
    case utNavalTransport:
      lines.First = "Transport";
      break;
    case utNavalSupply:
      lines.First = U.SupplyActive() ? "Floating Port" : "NSU Transport";
      break;
    case utSubmarine: {
      static constexpr std::array<const char*, 6> kSubs{"Submarine",   "Milchcow Sub",
                                                        "Supply Sub",  "Snorkel Sub",
                                                        "Walther Sub", "Flying Sub"};
      // The remainder keeps the index inside the six texts, whatever number the type has. A new
      // submarine type needs its text added here, or it would wrap round to an earlier one.
      lines.First = kSubs[static_cast<std::size_t>(U.SubmarineType()) % kSubs.size()];
      break;
    }
    default:
      break;
  }
  return lines;
}

void TNavalUnit::DrawGeneric(TUnitCanvas& Canvas, int X, int Y) const {
  if (!CounterDrawable(*this, Canvas)) return;
  TUnit::DrawGeneric(Canvas, X, Y);
  const TCounterMetrics& m = Canvas.Metrics;
  const TCounterColours& c = Canvas.Colours;
  TMapPainter& p = Canvas.Painter;
  const int s = m.CounterSize;
  // Two size modes fill a square from the counter's corner; the others leave a border of 4 pixels.
  // A counter of 96 then gets 88 pixels, the size of the part cut from the picture, so it is drawn
  // unscaled.
  TRect dest{};
  switch (m.SizeMode) {
    case 1:
      dest = {X, Y, X + 12 * m.Scale, Y + 12 * m.Scale};
      break;
    case 2:
      dest = {X, Y, X + 48, Y + 48};
      break;
    default:
      dest = {X + 4, Y + 4, X + s - 4, Y + s - 4};
      break;
  }
  const TUnitType type = UnitType();
  if (BitmapLoaded() && Canvas.High()) {
    // Cells count from 1, ten to a row, each 96 pixels square. Cell 23 becomes 22, row 2 and
    // column 2, and the part taken runs from 196 to 284 both ways, leaving out the cell's 4-pixel
    // edge.
    const int cell = BitmapCell() - 1;
    const int row = cell / 10;
    const int column = cell - 10 * row;
    p.DrawPictureStretched(UnitPicturePage(BitmapPage()),
                           {column * 96 + 4, row * 96 + 4, column * 96 + 92, row * 96 + 92}, dest,
                           {}, false);
  } else if (type == utConvoy || type == utFrogmen) {
    const TMapFont font{"Verdana", m.GenericFontSize, true, false};
    const char* text = type == utConvoy ? "CONV" : "FROG";
    if (Canvas.Legible(font.Size)) {
      const TPictureSize e = p.TextExtent(text, font);
      p.Text(X + (s - e.Width) / 2, Y + (s - e.Height) / 2, text, font, c.Generic, clNone);
    }
  } else if (const std::string picture = GenericShipPicture(type); !picture.empty()) {
    // A white counter is filled with a near white instead, so its background never has exactly the
    // colour of a white hull. The mask leaves the top byte out of the comparison.
    const TColor background = (c.Counter & 0xFFFFFF) == kNavalWhite ? 0xFDFDFD : c.Counter;
    const TPictureFills fills{{{9, 9}, background, TPictureFillKind::pfBorderBlack},
                              {{48, 48}, HullColour(*this, Canvas), TPictureFillKind::pfSurface}};
    p.DrawPictureStretched(picture, {4, 4, 92, 92}, dest, fills, m.SizeMode <= 2);
  }
  // The bands of a ship serving another country, and of Vichy France.
  const bool vichySource = IsMajorPowerCountry(Canvas.Countries, SourceCountry(), TMajorCountries::mcVichyFrance);
  const bool vichy = IsMajorPowerCountry(Canvas.Countries, Country(), TMajorCountries::mcVichyFrance);
  // A ship in its source country's service has no bands, unless that source is Vichy France.
  if (Country() == SourceCountry() && !vichySource) return;
  const TSubCountry* own = Canvas.SubCountry(Country());
  if (!own) return;
  const TColor band = own->UnitColor;
  // Rows grow with the counter but are at least one pixel high. At size 192 a row is 2 pixels, so
  // the tapered part is 10 high and the solid band below it 16.
  const int row = std::max(1, s / 96);
  for (int i = 0; i < 5; ++i) {
    p.FillRect({X + kTaper[i], Y + i * row, X + s - kTaper[i], Y + (i + 1) * row}, band);
  }
  p.FillRect({X, Y + 5 * row, X + s, Y + 5 * row + s / 12}, band);
  if (!vichy) return;
  const int bottom = Y + s;
  // The lower band mirrors the upper one: the solid part lies inside and the rows narrow towards
  // the bottom edge, the lowest starting 5 pixels in.
  p.FillRect({X, bottom - 5 * row - s / 12, X + s, bottom - 5 * row}, band);
  for (int i = 0; i < 5; ++i) {
    p.FillRect({X + kTaper[i], bottom - (i + 1) * row, X + s - kTaper[i], bottom - i * row}, band);
  }
}

void TNavalUnit::Draw(TUnitCanvas& Canvas, int X, int Y) const {
  TUnit::Draw(Canvas, X, Y);
  if (!CounterDrawable(*this, Canvas)) return;
  Session& session = GameSession();
  const TCounterMetrics& m = Canvas.Metrics;
  const TCounterColours& c = Canvas.Colours;
  TMapPainter& p = Canvas.Painter;
  const int s = m.CounterSize;
  const TMapFont font{"Verdana", Canvas.High() ? m.NavalFontHigh : m.NavalFontLow, true, false};
  // One test decides for all the text: when the factor font is too small to read, the name and
  // abbreviation are left out as well.
  if (!Canvas.Legible(font.Size)) return;
  const TUnitType type = UnitType();
  const TColor text = c.Text1;
  const int h = p.TextExtent("0", font).Height;
  const int left = X + m.NavalLeft;
  const int right = X + m.NavalRight;
  const int row = Y + m.NavalFactorRow;
  const int bottom = Y + m.NavalBottomRow;
  // The width a circled number takes, used to place its left edge so that it ends at the right
  // margin. Text 8 wide and 16 high gives the larger of 10 and 14, so 14.
  const auto side = [&](const std::string& t) {
    const TPictureSize e = p.TextExtent(t, font);
    return std::max(e.Width + 2, e.Height - 2);
  };

  // The range on its circle, top right.
  const std::string range = std::to_string(Range());
  // A unit may have no controlling major power, so the pointer is tested before its value is read.
  const bool china = ControllingMajorPower() &&
                     ControllingMajorPower()->Value == TMajorCountries::mcChina;
  DrawTextOnCircle(Canvas, right - side(range), Y + m.NavalTop, kNavalBlack, range,
                   UnitBitmap(china ? "YellowCircleChina" : "YellowCircle"), font);

  // The attack slot.
  const bool asw = type == utASWEscort || type == utASWCarrier;
  // The first match fills the slot. An ASW ship whose attack type is neither 1 nor 2 falls through
  // to the plain attack factor, as other warships do.
  if (type == utFrogmen) {
    DrawLabelBox(Canvas, left, row, 1, kTeal, kNavalWhite, std::to_string(FrogmenAttack()), font);
  } else if (type == utConvoy) {
    DrawLabelBox(Canvas, left, row, 1, kNavalWhite, kNavalBlack, std::to_string(Convoy()), font);
  } else if (asw && AttackType() == 1) {
    DrawLabelBox(Canvas, left, row, 1, 0xFF00FF, kNavalWhite, FloatToStrNoLeadingZero(CurrASW()),
                 font);
  } else if (asw && AttackType() == 2) {
    const bool japan = IsMajorPowerCountry(Canvas.Countries, Country(), TMajorCountries::mcJapan);
    DrawLabelBox(Canvas, left, row, japan ? 2 : 1, 0x0000FF, kNavalWhite,
                 FloatToStrNoLeadingZero(CurrASW()), font);
  } else {
    PlainText(Canvas, left, row, std::to_string(Attack()), font, text);
  }
  // Defence, and the move on its circle at the right edge.
  const int defense = X + m.NavalDefenseColumn;
  RightText(Canvas, defense, row, std::to_string(CurrDefense()), font, text);
  const std::string move = std::to_string(Move());
  DrawTextOnCircle(Canvas, right - side(move), row, kNavalBlack, move, UnitBitmap("OrangeCircle"),
                   font);
  if (NavalSupply() > 0) {
    const std::string supply = std::to_string(NavalSupply());
    // The box is as wide as its text and both margins, and starts that far left of the defence
    // column, so it ends there whatever the number of digits. It stands one text line above the
    // factor row.
    const int w = p.TextExtent(supply, font).Width + 2 * m.TextMarginX;
    DrawLabelBox(Canvas, defense - w, row - h, 1, SupplyActive() ? kNavalNavy : kNavalBlack,
                 kNavalWhite, supply, font);
  }
  // The bottom row.
  PlainText(Canvas, left, bottom, std::to_string(AntiAir()), font, text);
  // An ASW carrier shows the capacity box even at 0. Other ships show one of the two, so a ship
  // with capacity never shows its bombardment here.
  if (AirCapacity() == 0 && type != utASWCarrier && !FlyingSubUnderSeawrack(*this, session)) {
    const std::string bombardment = std::to_string(Bombardment());
    // A submarine with no bombardment gets the plain "0" in the defence column, like a surface
    // ship, and not an empty-looking circle.
    if (type == utSubmarine && Bombardment() > 0) {
      DrawTextOnCircle(Canvas, right - side(bombardment), bottom, kNavalWhite, bombardment,
                       UnitBitmap("RedCircle"), font);
    } else {
      RightText(Canvas, defense, bottom, bombardment, font, text);
    }
  } else {
    int capacity = AirCapacity();
    if (!FlyingSubUnderSeawrack(*this, session) &&
        !OptionOn(session, TOptionalRule::CarrierPlanes) &&
        !OptionOn(session, TOptionalRule::Seawrack)) {
      // Only the choice of colour is capped; the number printed is the full capacity. With both
      // rules off, a capacity of 9 reads "9" in the colour of 7.
      capacity = std::min(capacity, 7);
    }
    const std::string value = std::to_string(AirCapacity());
    const int w = p.TextExtent(value, font).Width + 2 * m.TextMarginX;
    DrawLabelBox(Canvas, defense - w, bottom, 1,
                 kAirClassColours[static_cast<std::size_t>(capacity) % kAirClassColours.size()], kNavalWhite,
                 value, font);
  }

  // The factors above are drawn at both resolutions; the abbreviation and the name below need the
  // high one.
  if (!Canvas.High()) return;
  const std::string abbrev = MinorAbbreviation(Canvas, *this);
  const TMapFont small{"Verdana", m.NavalSmallFont, true, false};
  if (!abbrev.empty()) {
    const TColor colour = AbbreviationColour(Canvas, *this);
    // These types have the abbreviation at the right edge, the others at their own column; both
    // stand one factor line below the range's top.
    if (asw || type == utNavalTransport || type == utNavalSupply || type == utConvoy) {
      RightText(Canvas, X + s - 2, Y + m.NavalTop + h, abbrev, small, colour);
    } else {
      PlainText(Canvas, X + m.NavalAbbrev, Y + m.NavalTop + h, abbrev, small, colour);
    }
  }
  if (type == utConvoy) return;
  const TShipNameLines lines = ShipNameLines(*this);
  const TMapFont nameFont{"Verdana",
                          Canvas.DetailedZoom ? m.NavalDetailedNameFont : m.NavalNameFont, true,
                          false};
  // The line height is measured in the font really used, so the lines below sit correctly for a
  // kind text and for a name.
  const TMapFont& f = lines.KindText ? small : nameFont;
  const int lineH = p.TextExtent("0", f).Height;
  const int centre = X + s / 2;
  // A name wider than the counter (a small counter, as the set-up tray's)
  // is cut to it and ends in a period, as a land unit's name is.
  const int room = s - 2 * m.TextMarginX - 2;
  // Room is the counter less both text margins and 2 pixels more: a counter of 96 with margins of
  // 2 leaves 90 for the name.
  const std::string first = FitName(p, lines.First, f, room);
  if (!lines.Second.empty()) {
    // Lines are placed upwards from the bottom row: the second line ends just above it and the
    // first one line higher. A single line takes the lower place, so the name stays next to the
    // bottom factors.
    CentredText(Canvas, centre, bottom - 2 * lineH, first, f, c.Name);
    CentredText(Canvas, centre, bottom - lineH, FitName(p, lines.Second, f, room), f, c.Name);
  } else {
    CentredText(Canvas, centre, bottom - lineH + (type == utFrogmen ? 2 : 0), first, f, c.Name);
  }
}

}  // namespace veltrana
