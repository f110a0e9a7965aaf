// A land counter: the face (the common counter, the unit-type symbol in its
// colours, the size mark and the reserve letter), then the factors, the
// name along the left edge and a minor country's abbreviation along the
// right edge.

#include <cstdio>
#include <string>
#include <typeinfo>

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "mapview/counter_drawing.h"
#include "mapview/counter_pictures.h"
#include "units/land_unit.h"
#include "units/reserved_unit_names.h"
#include "world/map.h"

namespace veltrana {

namespace {

using enum TUnitType;

// Colour values keep red in the low byte, so pure red is 0x0000FF and 0xFFF0E0 is a pale blue
// rather than a cream.
constexpr TColor kLandWhite = 0xFFFFFF;
constexpr TColor kLandBlack = 0x000000;
constexpr TColor kRed = 0x0000FF;

bool IsMotorizedSymbol(TUnitType t) {
  return t == utMotorizedEngineer || t == utMotorized || t == utMotorizedArtillery ||
         t == utRocket || t == utMotorizedAntiTank || t == utMotorizedLightAntiAir ||
         t == utMotorizedHeavyAntiAir;
}

// Tests a span of the enum, so the order of the enumerators matters: a type inserted between these
// two becomes artillery here. Draw then gives it the bombardment box in place of combat factors.
bool IsArtilleryType(TUnitType t) {
  return InRange(t, utArtillery, utSelfPropelled);
}

// The types whose symbol has a heavy variant.
bool HasHeavySymbol(TUnitType t) {
  return t == utInfantry || t == utMotorized || t == utMilitia || t == utArmor;
}

bool Named(const TUnitCanvas& Canvas, TCountryID ID, TNamedCountry nc) {
  return IsNamedCountry(Canvas.Countries, ID, nc);
}

bool IsMajorCountry(const TUnitCanvas& Canvas, TCountryID ID) {
  const TSubCountry* sub = Canvas.SubCountry(ID);
  return sub && sub->AsMajorCountry();
}

// Recognised by the counter's name alone, so a change to that name or to the constant drops the
// special colours chosen in DrawGeneric and the elite exception in DrawLandSymbol.
bool SpecialHQ(const TLandUnit& U) {
  return U.Name() == kAmericanHQInChina;
}

bool Drawable(const TUnit& U, const TUnitCanvas& Canvas) {
  return CounterDrawable(U, Canvas) && U.UnitType() != utNone;
}

}  // namespace

// Paints the face in layers: the base counter, the symbol, then at high detail the size mark and
// reserve letter. An object of a class derived from TLandUnit gets the base part only, because the
// typeid test compares the exact dynamic type.
void TLandUnit::DrawGeneric(TUnitCanvas& Canvas, int X, int Y) const {
  if (!Drawable(*this, Canvas)) return;
  TUnit::DrawGeneric(Canvas, X, Y);
  if (typeid(*this) != typeid(TLandUnit)) return;
  const TCounterMetrics& m = Canvas.Metrics;
  const TCounterColours& c = Canvas.Colours;
  const int top = Y + (Canvas.High() ? m.SymbolTopHigh : m.SymbolTopLow);
  TColor fore = c.LandFore;
  TColor back = c.LandBack;
  const TSubCountry* ownCountry = Canvas.SubCountry(Country());
  // The first matching case decides the symbol's colours. When the country it needs cannot be
  // found, the general land colours set above stay in force.
  if (SpecialHQ(*this)) {
    if (const TMajorCountry* us =
            Canvas.Countries ? Canvas.Countries->Major(TMajorCountries::mcUnitedStates) : nullptr) {
      fore = us->LandIconFColor;
      back = us->UnitColor;
    }
  } else if (Named(Canvas, Country(), TNamedCountry::ncUnitedKingdom) &&
             Named(Canvas, SourceCountry(), TNamedCountry::ncPoland)) {
    if (const TSubCountry* poland = Canvas.SubCountry(SourceCountry())) {
      fore = poland->LandIconFColor;
      back = poland->LandIconBColor;
    }
  } else if (Reserve() == TLandReserve::lrCBV) {
    // A city-based volunteer takes the colours of whoever governs its city's hex. The unit's own
    // country stands in only when there is no map or the hex has no country; a governing area that
    // is not a sub-country leaves the general colours.
    const TGovernedArea* cityCountry =
        GameSession().map ? GameSession().map->GetHexCountry(CityColumn(), CityRow()) : nullptr;
    const TSubCountry* owner = cityCountry ? cityCountry->AsSubCountry() : ownCountry;
    if (owner) {
      fore = owner->LandIconFColor;
      back = owner->LandIconBColor;
    }
    // A symbol in the counter's own colour would vanish, so it turns black, or white on a black
    // counter. With both at 0x000000 the symbol becomes 0xFFFFFF. The mask limits the comparison
    // to the 24 colour bits.
    if ((fore & 0xFFFFFF) == (c.Counter & 0xFFFFFF)) {
      fore = (c.Counter & 0xFFFFFF) == kLandBlack ? kLandWhite : kLandBlack;
    }
  }
  const TUnitType type = UnitType();
  const int offset = IsMotorizedSymbol(type) ? m.MotorizedOffset
                     : type == utSupply      ? m.SupplyOffset
                                             : m.SymbolOffset;
  // The background goes before the foreground here, and both have the same type, so exchanging
  // them would compile and silently invert the symbol.
  DrawLandSymbol(Canvas, X + offset, back, fore, top);
  if (!Canvas.High()) return;
  // Black is left for ordinary units of major countries. Elite units are tested first, so an elite
  // unit of a minor country does not get Text2.
  TColor text = kLandBlack;
  if (Elite()) {
    text = c.OutlineElite ? kLandBlack : kLandWhite;
  } else if (!IsMajorCountry(Canvas, Country())) {
    text = c.Text2;
  }
  if (type != utSupply) {
    // Indexed directly by Size(), which must therefore run from 0 to 3 in this order: 0 gives XX
    // and 3 gives XXXXX. A new size needs a new mark here.
    static constexpr const char* kMarks[] = {"XX", "XXX", "XXXX", "XXXXX"};
    const TMapFont small{"Verdana", m.SmallFontSize, true, false};
    CentredText(Canvas, X + m.SizeMark.x, Y + m.SizeMark.y,
                kMarks[static_cast<std::size_t>(Size())], small, text);
  }
  const TLandReserve reserve = Reserve();
  const char* letter = reserve == TLandReserve::lrCBV ? "V"
                       : reserve == TLandReserve::lrReserve || reserve == TLandReserve::lrWar ||
                               reserve == TLandReserve::lrBanner
                           ? "R"
                           : nullptr;
  if (letter) {
    const TMapFont font{"Verdana", m.ReserveFontSize, true, false};
    PlainText(Canvas, X + m.ReserveLetter.x, Y + m.ReserveLetter.y, letter, font, text);
  }
}

// Settles the two colours by a run of overrides and then paints by type. The later tests win, so
// their order matters: a small artillery unit of a major country first gets Text3 as background
// and then loses it to the artillery colour.
void TLandUnit::DrawLandSymbol(TUnitCanvas& DCanvas, int X, TColor BackColor, TColor ForeColor,
                               int Y) const {
  const TCounterMetrics& m = DCanvas.Metrics;
  const TCounterColours& c = DCanvas.Colours;
  const TCountryID country = Country();
  const bool communist = Named(DCanvas, country, TNamedCountry::ncCommunistChina);
  const bool unitedKingdom = Named(DCanvas, country, TNamedCountry::ncUnitedKingdom);
  const bool commonwealthMember = DCanvas.Countries &&
                                  DCanvas.Countries->CommonwealthMembers.test(country) &&
                                  !unitedKingdom;
  bool frame = false;
  // Elite units get a white background. If the land foreground is white too, the symbol would not
  // show, so it takes the land background colour instead and a frame in the foreground colour is
  // drawn round it at the end.
  if (!commonwealthMember && Elite() && !SpecialHQ(*this) && !communist) {
    BackColor = kLandWhite;
    ForeColor = c.LandFore;
    if ((ForeColor & 0xFFFFFF) == kLandWhite) {
      ForeColor = c.LandBack;
      frame = true;
    }
  }
  const TUnitType type = UnitType();
  if (Small() && (IsMajorCountry(DCanvas, country) || unitedKingdom)) BackColor = c.Text3;
  if (Small() && Named(DCanvas, country, TNamedCountry::ncGermanSS)) BackColor = kRed;
  // Another test on enum order, wider than IsArtilleryType since it runs on to utSupply. It
  // replaces the background even for elite units, while the foreground chosen above stays.
  if (InRange(type, utArtillery, utSupply)) BackColor = communist ? 0xDBB346 : 0xFFF0E0;
  if (type == utMarine || type == utMarineEngineer || type == utArmoredMarine) BackColor = 0xC0FFC0;
  if (type == utParatroop || type == utAirLanding || type == utAirCav ||
      type == utArmoredParatroop) {
    BackColor = 0xFFF0E0;
  }
  TMapPainter& p = DCanvas.Painter;
  const auto symbol = [&](const std::string& picture, TColor fore, TColor back) {
    DrawSymbolPicture(DCanvas, X, Y, 0, true, fore, back, picture);
  };
  const auto letter = [&](const char* text, TColor colour, TPoint at) {
    const TMapFont font{"Verdana", m.SymbolLetterFontSize, true, false};
    PlainText(DCanvas, X + at.x, Y + at.y, text, font, colour);
  };
  // The heavy picture is asked for only where the type has one; for other types Heavy() is
  // ignored.
  const std::string picture = SymbolPicture(type, HasHeavySymbol(type) && Heavy());
  switch (type) {
    case utPartisanHQ:
      symbol(picture, kRed, BackColor);
      letter("P", kRed, m.LetterOffset2);
      break;
    case utMilitia:
      symbol(picture, ForeColor, BackColor);
      letter("M", Elite() && c.OutlineElite ? kLandBlack : ForeColor, m.LetterOffset1);
      break;
    case utPartisan:
      symbol(picture, ForeColor, BackColor);
      letter("P", c.Text3, m.LetterOffset1);
      break;
    case utWarlord:
      symbol(picture, ForeColor, BackColor);
      letter("W", kLandWhite, m.LetterOffset1);
      break;
    case utTerritorial:
      symbol(picture, ForeColor, BackColor);
      letter("T", c.Text3, m.LetterOffset1);
      break;
    case utSupply:
      // Supply ignores the colours worked out above: the symbol is white and black, and the
      // overlay is then laid over it in the counter's colour.
      symbol(picture, kLandWhite, kLandBlack);
      DrawSymbolPicture(DCanvas, X, Y, 0, false, c.Counter, c.Counter,
                        UnitBitmap("Supply Overlay"));
      break;
    case utCityBasedVolunteer:
      break;
    default:
      if (IsMotorizedSymbol(type)) {
        // The wheels are painted before the symbol, so the symbol lies on top where they meet. In
        // the framed case ForeColor has become the land background, so the wheels take white to
        // match the frame.
        const TColor wheel = frame ? kLandWhite : ForeColor;
        for (int at : {m.WheelOffset1, m.WheelOffset2}) {
          DrawSymbolPicture(DCanvas, X + at, Y + m.WheelLine, 0, true, c.Counter, wheel,
                            UnitBitmap("Wheel"));
        }
      }
      symbol(picture, ForeColor, BackColor);
      break;
  }
  if (frame) {
    const TPictureSize size = p.PictureSize(picture);
    // Follows the scaling of the picture so that the frame fits it. For a picture 40 wide, mode 2
    // gives 20, mode 1 with Scale 6 gives 40 * 6 / 8 = 30, and other modes give 40. Multiplying
    // first keeps the integer division from losing more than the last fraction.
    const int w = m.SizeMode == 2   ? size.Width / 2
                  : m.SizeMode == 1 ? size.Width * m.Scale / 8
                                    : size.Width;
    const int h = m.SizeMode == 2   ? size.Height / 2
                  : m.SizeMode == 1 ? size.Height * m.Scale / 8
                                    : size.Height;
    const TColor f = c.LandFore;
    p.Line({X, Y}, {X + w, Y}, f, 1);
    p.Line({X + w, Y}, {X + w, Y + h}, f, 1);
    p.Line({X + w, Y + h}, {X, Y + h}, f, 1);
    p.Line({X, Y + h}, {X, Y}, f, 1);
  }
}

// Adds the texts over the base drawing. Names appear only at high detail, while factors appear at
// both levels unless their font is too small to read.
void TLandUnit::Draw(TUnitCanvas& Canvas, int X, int Y) const {
  TUnit::Draw(Canvas, X, Y);
  if (!Drawable(*this, Canvas)) return;
  const TCounterMetrics& m = Canvas.Metrics;
  const TCounterColours& c = Canvas.Colours;
  const TMapFont factorFont{"Verdana", Canvas.High() ? m.FactorFontHigh : m.FactorFontLow, true,
                            false};
  const TColor factor = Elite() ? kLandWhite : c.Text1;
  const int line = Y + (Canvas.High() ? m.FactorLineHigh : m.FactorLineLow);
  const int s = m.CounterSize;
  const TUnitType type = UnitType();
  if (Canvas.High()) {
    const TMapFont small{"Verdana", m.SmallFontSize, true, false};
    const TColor nameColour = Elite() ? (c.OutlineElite ? kLandBlack : kLandWhite) : c.Text1;
    const std::string name = AbbreviatedName.empty() ? Name() : AbbreviatedName;
    // Measures the name as fitted to the side less 6. Since it runs along the edge, its height is
    // what it takes up across the counter, so that is subtracted from the offset.
    const TPictureSize e = Canvas.Painter.TextExtent(
        FitName(Canvas.Painter, name, small, s - 6), small);
    const int left = IsHQType(type) ? X + m.HQNameOffset - e.Height - 2
                                    : X + m.NameOffset - e.Height - 2;
    // A name that leaves more than 24 free is held to the height of the picture; a longer one gets
    // the whole side. On a side of 80, a name 50 long leaves 30 and stays beside the picture,
    // while one of 60 leaves 20 and does not.
    const bool onPicture = s - e.Width > 24;
    EdgeName(Canvas, left, onPicture ? Y + (s - m.PictureSize) / 2 : Y,
             onPicture ? m.PictureSize : s, name, small, nameColour, c.Counter);
    const std::string abbrev = MinorAbbreviation(Canvas, *this);
    if (!abbrev.empty() && type != utLeader) {
      // The name's height serves for the abbreviation as well, because both use the same small
      // font.
      const int right = X + s - e.Height - 5 + (m.SizeMode <= 2 ? 2 : 0);
      EdgeName(Canvas, right, Y, s, abbrev, small, AbbreviationColour(Canvas, *this), c.Counter);
    }
  }
  if (!Canvas.Legible(factorFont.Size)) return;
  TMapPainter& p = Canvas.Painter;
  // Centres a boxed number, a dash and the movement factor as one group. With a number 14 by 16,
  // the box is max(16, 14) = 16 wide; a dash of 5 and a movement of 8 make 29, so the group starts
  // 14 left of the centre.
  const auto boxed = [&](int value, const std::string& box) {
    const std::string number = std::to_string(value);
    const std::string move = std::to_string(Move());
    const TPictureSize en = p.TextExtent(number, factorFont);
    const int side = std::max(en.Width + 2, en.Height - 2);
    const int dash = p.TextExtent("-", factorFont).Width;
    const int width = side + dash + p.TextExtent(move, factorFont).Width;
    int x = X + m.FactorCentre - width / 2;
    DrawTextOnBox(Canvas, x, line, c.Counter, kLandBlack, kLandWhite, number, box, factorFont);
    x += side;
    p.Text(x, line, "-", factorFont, kLandWhite, clNone);
    p.Text(x + dash, line, move, factorFont, factor, clNone);
  };
  // Tested before the anti-tank value, so a unit in the artillery range shows its bombardment even
  // if it has an anti-tank value too.
  if (IsArtilleryType(type)) {
    boxed(Bombardment(), UnitBitmap("Box Bombardment"));
    return;
  }
  if (AntiTank() != TLandAntiTank::latNone) {
    const bool japan =
        Canvas.Countries && IsMajorCountry(Canvas, Country()) &&
        Canvas.SubCountry(Country()) == Canvas.Countries->Major(TMajorCountries::mcJapan);
    // The defensive box is chosen first, so Japan's own box is used only for the other anti-tank
    // kind.
    const char* box = AntiTank() == TLandAntiTank::latDef ? "Box AntiTank"
                      : japan                             ? "Box AntiTank Japan"
                                                          : "Box AntiTank AttDef";
    boxed(Combat(), UnitBitmap(box));
    return;
  }
  // Headquarters show their reorganisation value in brackets, as in 4(2)3, and other units read
  // like 6-4. The formatting is bounded by the buffer, so longer text is cut off.
  char text[24];
  if (IsHQType(type)) {
    std::snprintf(text, sizeof text, "%d(%d)%d", Combat(), Reorg(), Move());
  } else {
    std::snprintf(text, sizeof text, "%d-%d", Combat(), Move());
  }
  const int x = X + m.FactorCentre - p.TextExtent(text, factorFont).Width / 2;
  TColor outline = clNone;
  if (Elite() && c.OutlineElite) {
    outline = kLandBlack;
  } else if (!Elite() && Named(Canvas, Country(), TNamedCountry::ncGermanSS)) {
    outline = kLandWhite;
  }
  if (outline != clNone) {
    // The outline is the same text painted one pixel off in four directions. The real text must
    // come last, or the copies would cover it.
    for (TPoint d : {TPoint{-1, 0}, TPoint{0, -1}, TPoint{1, 0}, TPoint{0, 1}}) {
      p.Text(x + d.x, line + d.y, text, factorFont, outline, clNone);
    }
  }
  p.Text(x, line, text, factorFont, factor, clNone);
}

}  // namespace veltrana
