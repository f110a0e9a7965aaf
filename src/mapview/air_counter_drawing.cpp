// An air counter: the aircraft's picture and its lend-lease bands, then the
// factors in the four corners, the range at the bottom, the carrier class or
// the V-weapon's move in the middle and, at the high resolution, the name
// lines and a minor country's abbreviation.

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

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
#include "units/air_unit.h"
#include "units/unit_game_moment.h"

namespace veltrana {

namespace {

using enum TUnitType;

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kBlack = 0x000000;
// The low three bytes are blue, green and red from high to low: 00, 80 and FF here, so full red
// with half green gives the orange. The other colour numbers below read the same way.
constexpr TColor kOrange = 0x020080FF;

// Splits at any run of white space, so double, leading and trailing blanks yield no empty words.
// Empty text gives an empty list, which callers must check before taking the first word.
std::vector<std::string> Words(const std::string& Text) {
  std::istringstream in(Text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Joins the half-open range From to To with single blanks. To is clipped to the list and a From
// past the end gives an empty string, so callers can ask for two words of a one-word name.
std::string Join(const std::vector<std::string>& Words, std::size_t From, std::size_t To) {
  std::string out;
  for (std::size_t i = From; i < To && i < Words.size(); ++i) {
    if (!out.empty()) out += ' ';
    out += Words[i];
  }
  return out;
}

// The generic picture of an aircraft without its own.
std::string GenericPicture(const TAirUnit& U, const CountryState* Countries) {
  // Indexed by the numeric value of TMajorCountries, so the order must follow that enumeration,
  // and a new power there needs its entry here.
  static constexpr std::array<std::string_view, 9> kPowers{
      "Germany",      "Italy",  "Japan",         "Vichy France", "China",
      "Commonwealth", "France", "United States", "USSR"};
  const TGovernedArea* home = Countries ? Countries->AllCountries.GetItem(U.HomeCountry()) : nullptr;
  const TMajorCountry* major = nullptr;
  if (home) {
    major = home->AsMajorCountry();
    // A Commonwealth member takes the shared Commonwealth pictures, whatever AsMajorCountry gave
    // for it.
    if (Countries->CommonwealthMembers.test(home->ID)) {
      major = Countries->Major(TMajorCountries::mcCommonwealth);
    }
  }
  // Without a major country the power falls back to entry 0, Germany, so power is never empty. The
  // minor's own name is kept apart and used only in the cases below that ask for it.
  const std::string power(kPowers[major ? static_cast<std::size_t>(major->Value) : 0]);
  const std::string minor = home && !major ? home->Name() : std::string();
  const int cost = U.BaseCost();
  // Only the cost 2 fighter and the cost 2 or 3 land bomber look for a picture under a minor's
  // name. A minor's cost 2 fighter asks for its own name with "Fighter 2", while its cost 3
  // fighter asks for "Germany" with "Fighter".
  switch (U.UnitType()) {
    case utFighter:
      if (cost == 2) return GenericAirPicture(major ? power : minor, "Fighter 2");
      return GenericAirPicture(power, "Fighter");
    case utCarrierAir:
      return GenericAirPicture(power, "Carrier");
    case utNavalAir:
      return GenericAirPicture(power, cost == 2 ? "Naval 2" : cost == 3 ? "Naval 3" : "Naval");
    case utLandAir:
      if (cost == 2 || cost == 3) {
        return GenericAirPicture(major ? power : minor, cost == 2 ? "Land 2" : "Land 3");
      }
      return GenericAirPicture(power, "Land");
    case utAirTransport:
      return GenericAirPicture(power, cost == 3 ? "Transport 3" : "Transport");
    case utVWeapon:
      return GenericAirPicture(power, "V-Weapon");
    case utABomb:
      return GenericAirPicture(power, "A-Bomb");
    default:
      // An empty name tells DrawGeneric to draw no picture.
      return {};
  }
}

std::string Decimal(double Value) {
  return FloatToStrNoLeadingZero(Value);
}

}  // namespace

// Fills up to four lines for Draw. An abbreviated name is split at its plus signs and wins over
// all else; otherwise the full name is cut up by rules that depend on the country and the unit
// type.
TAirNameLines AirNameLines(const TAirUnit& U, const CountryState* Countries) {
  TAirNameLines lines;
  if (!U.AbbreviatedName.empty()) {
    std::vector<std::string> parts;
    std::string rest = U.AbbreviatedName;
    // Splits at most three times, so the fourth part keeps any further plus signs: "A+B+C+D+E"
    // gives "A", "B", "C" and "D+E".
    for (std::size_t at; parts.size() < 3 && (at = rest.find('+')) != std::string::npos;) {
      parts.push_back(rest.substr(0, at));
      rest = rest.substr(at + 1);
    }
    parts.push_back(rest);
    // Pads a name with fewer than three plus signs with empty lines, so the four indexes below
    // exist.
    parts.resize(4);
    return {parts[0], parts[1], parts[2], parts[3]};
  }
  const std::string name = U.Name();
  if (U.IsTempCarrierPlane()) {
    lines.Main = name;
    return lines;
  }
  const TCountryID country = U.Country();
  // These countries, and units lent by Germany, have names whose first two words form the
  // designation, which is split differently from the one-word designations handled further down.
  const bool german = IsMajorPowerCountry(Countries, country, TMajorCountries::mcGermany) ||
                      IsNamedCountry(Countries, country, TNamedCountry::ncFinland) ||
                      IsNamedCountry(Countries, country, TNamedCountry::ncRumania) ||
                      IsNamedCountry(Countries, country, TNamedCountry::ncCzechoslovakia) ||
                      (U.FLendLeaseSource != 0 &&
                       IsMajorPowerCountry(Countries, U.FLendLeaseSource, TMajorCountries::mcGermany));
  const std::vector<std::string> words = Words(name);
  if (german && U.UnitType() != utVWeapon) {
    const std::string designation = Join(words, 0, 2);
    lines.Third = Join(words, 2, words.size());
    // The split falls one character before the dash, to keep the variant letter with its number:
    // "Bf 109E-4" has its dash at 7 and gives "Bf 109" and "E-4". A dash at 0 is excluded because
    // dash - 1 would wrap round.
    const auto dash = designation.find('-');
    if (dash == std::string::npos || dash == 0) {
      lines.Main = designation;
    } else {
      lines.Main = designation.substr(0, dash - 1);
      lines.Second = designation.substr(dash - 1);
    }
    return lines;
  }
  lines.Main = words.empty() ? std::string() : words[0];
  std::string rest = Join(words, 1, words.size());
  // Drops everything from the first parenthesis on; splitting into words again then removes the
  // blank left before it.
  if (const auto paren = rest.find('('); paren != std::string::npos) rest = rest.substr(0, paren);
  const std::vector<std::string> restWords = Words(rest);
  // A land bomber outside the Commonwealth spreads a longer name over two lines: "B-17G Flying
  // Fortress" gives Main "B-17G", Third "Flying" and Fourth "Fortress". Without country data the
  // unit counts as outside the Commonwealth.
  if (U.UnitType() == utLandAir && !(Countries && Countries->CommonwealthMembers.test(country)) &&
      restWords.size() > 1) {
    lines.Third = restWords[0];
    lines.Fourth = Join(restWords, 1, restWords.size());
  } else {
    lines.Third = Join(restWords, 0, restWords.size());
  }
  return lines;
}

void TAirUnit::DrawGeneric(TUnitCanvas& Canvas, int X, int Y) const {
  if (!CounterDrawable(*this, Canvas)) return;
  TUnit::DrawGeneric(Canvas, X, Y);
  const TCounterMetrics& m = Canvas.Metrics;
  TRect dest{};
  // Two modes fill a square from the counter's corner; the default leaves a margin of 4 pixels on
  // each side.
  switch (m.SizeMode) {
    case 1:
      dest = {X, Y, X + 12 * m.Scale, Y + 12 * m.Scale};
      break;
    case 2:
      dest = {X, Y, X + 48, Y + 48};
      break;
    default:
      dest = {X + 4, Y + 4, X + m.CounterSize - 4, Y + m.CounterSize - 4};
      break;
  }
  const TUnitType type = UnitType();
  // The unit's own picture is used at the high resolution only, except for V-weapons and A-bombs,
  // which show it at every size. The rest fall through to the generic picture.
  if (BitmapLoaded() && (Canvas.High() || type == utVWeapon || type == utABomb)) {
    // Cells are numbered from 1, ten to a row, each 96 pixels square: cell 25 becomes 24 and
    // starts at x 384, y 192. The source rectangle leaves out 4 pixels on each side of the cell.
    const int cell = BitmapCell() - 1;
    const int cx = (cell % 10) * 96;
    const int cy = (cell / 10) * 96;
    Canvas.Painter.DrawPictureStretched(UnitPicturePage(BitmapPage()),
                                        {cx + 4, cy + 4, cx + 92, cy + 92}, dest, {}, false);
  } else if (const std::string picture = GenericPicture(*this, Canvas.Countries);
             !picture.empty()) {
    Canvas.Painter.DrawBrushPicture(picture, dest, Canvas.Colours.Generic, {});
  }
  // Lend-lease bands, just above the lower factors.
  const bool vichy = Canvas.Countries && IsMajorPowerCountry(Canvas.Countries, Country(),
                                                 TMajorCountries::mcVichyFrance);
  if (FLendLeaseSource == 0 && !vichy) return;
  // A Vichy unit takes the colour of its own country, even when it also has a lend-lease source.
  const TSubCountry* lender = Canvas.SubCountry(vichy ? Country() : FLendLeaseSource);
  if (!lender) return;
  const TMapFont font{"Verdana", Canvas.High() ? m.AirFontHigh : m.AirFontLow, true, false};
  // Must match the font and the lower row in Draw, or the band would no longer sit right above the
  // factors.
  const int lower = Y + m.AirBottom - Canvas.Painter.TextExtent("0", font).Height;
  // A counter of 96 pixels gets a band of 6; one of 24 would get 1, so the minimum of 2 applies.
  const int band = std::max(2, m.CounterSize / 16);
  Canvas.Painter.FillRect({X, lower - band, X + m.CounterSize - 1, lower}, lender->UnitColor);
  // Vichy units are also filled from the band down to the counter's bottom edge, under the lower
  // factors.
  if (vichy) {
    Canvas.Painter.FillRect({X, lower, X + m.CounterSize - 1, Y + m.CounterSize - 1},
                            lender->UnitColor);
  }
}

void TAirUnit::Draw(TUnitCanvas& Canvas, int X, int Y) const {
  TUnit::Draw(Canvas, X, Y);
  if (!CounterDrawable(*this, Canvas)) return;
  Session& session = GameSession();
  const TCounterMetrics& m = Canvas.Metrics;
  const TCounterColours& c = Canvas.Colours;
  TMapPainter& p = Canvas.Painter;
  const CountryState* countries = Canvas.Countries;
  const TSubCountry* own = Canvas.SubCountry(Country());
  const TColor text = own ? own->TextColor1 : c.Text1;
  const TMapFont font{"Verdana", Canvas.High() ? m.AirFontHigh : m.AirFontLow, true, false};
  const int h = p.TextExtent("0", font).Height;
  const int upper = Y + m.AirUpper;
  const int lower = Y + m.AirBottom - h;
  const int left = X + m.AirLeft;
  const int right = X + m.AirRight + (Canvas.High() ? 0 : 2);
  const TUnitType type = UnitType();
  const bool japan = IsMajorPowerCountry(countries, Country(), TMajorCountries::mcJapan);
  const bool nationalistChina = IsNamedCountry(countries, Country(), TNamedCountry::ncNationalistChina);
  const TColor boxFill = c.SourceCounter;
  const bool temp = IsTempCarrierPlane();

  // Upper left, air-to-air.
  std::string airAir;
  // Parentheses for a unit that may not attack take precedence over the star for one that may not
  // intercept. The fighter-bomber loss of one point applies only to the plain number and stops at
  // 0.
  if (NoAttack()) {
    airAir = "(" + std::to_string(AirAir()) + ")";
  } else if (NoIntercept()) {
    airAir = "*";
  } else {
    int value = AirAir();
    if (type == utFighter && Role() == TAirRole::rBomber &&
        OptionOn(session, TOptionalRule::FighterBombers)) {
      value = std::max(value - 1, 0);
    }
    airAir = std::to_string(value);
  }
  // Night wins over twin engine for both the box and the colour of the number when a unit has
  // both.
  if (Night() || TwinEngine()) {
    DrawTextOnBox(Canvas, left, upper, boxFill, kBlack, Night() ? kWhite : kOrange, airAir,
                  UnitBitmap(Night() ? "Box Night" : "Box Twin Engine"), font);
  } else {
    PlainText(Canvas, left, upper, airAir, font, text);
  }

  // Upper right, air-to-sea.
  const std::string airSea = AirSea() == 0 ? "*" : std::to_string(AirSea());
  // The box is placed by its left edge, so its side is worked out first to make it end at the
  // right margin. A number 20 wide and 18 high gives a side of 22.
  const auto rightBox = [&](const std::string& box, TColor colour) {
    if (!Canvas.Legible(font.Size)) return;
    const TPictureSize e = p.TextExtent(airSea, font);
    const int side = std::max(e.Width + 2, e.Height - 2);
    DrawTextOnBox(Canvas, right - side, upper, boxFill, kBlack, colour, airSea, UnitBitmap(box),
                  font);
  };
  // A flying boat keeps its own box whatever its air-to-sea type, so the type shows in the
  // number's colour instead: magenta for 1, red for 2, white otherwise.
  if (FlyingBoat()) {
    rightBox("Box Flying Boat", AirSeaType() == 1   ? 0xFF00FF
                                : AirSeaType() == 2 ? 0x0000FF
                                                    : kWhite);
  } else if (AirSeaType() == 1) {
    rightBox("Box Anti Sub", kWhite);
  } else if (AirSeaType() == 2) {
    rightBox(japan ? "Box Air Sea Japan" : "Box Air Sea", kWhite);
  } else {
    RightText(Canvas, right, upper, airSea, font, text);
  }

  // Middle: a V-weapon's move, or the carrier class.
  if (type == utVWeapon && Move() > 0) {
    const TMapFont move{"Verdana", m.MoveFontSize, true, false};
    CentredText(Canvas, X + m.CounterSize / 2, Y + (m.CounterSize - p.TextExtent("0", move).Height) / 2,
                "0-" + std::to_string(Move()), move, text);
  } else if (OptionOn(session, TOptionalRule::CarrierPlanes) && AClass() > 0) {
    // The class picks one of seven colours by remainder, which keeps the index in range: class 7
    // uses entry 0.
    const std::string cls = std::to_string(AClass());
    const int w = p.TextExtent(cls, font).Width + 2 * m.TextMarginX;
    DrawLabelBox(Canvas, X + (m.CounterSize - w) / 2, upper, 1,
                 kAirClassColours[static_cast<std::size_t>(AClass()) % 7], kWhite,
                 cls, font);
  }

  // Lower right, strategic; lower left, tactical.
  const bool halved = temp || NightMission();
  std::string strategic;
  if (Strategic() == 0) {
    // The temporary carrier plane is tested first, so its strategic factor is quartered even on a
    // night mission: 6 shows 1.5, against 3 for a night mission alone. The tactical factor is
    // halved just once when both apply.
    strategic = "*";
  } else if (temp) {
    strategic = Decimal(Strategic() / 4.0);
  } else if (NightMission()) {
    strategic = Decimal(Strategic() / 2.0);
  } else {
    strategic = std::to_string(Strategic());
  }
  RightText(Canvas, right, lower, strategic, font, text);
  const std::string tactical = Tactical() == 0 ? "*"
                               : halved        ? Decimal(Tactical() / 2.0)
                                               : std::to_string(Tactical());
  if (TankBuster()) {
    const TPictureSize e = p.TextExtent(tactical, font);
    const int side = std::max(e.Width + 2, e.Height - 2);
    // Measured up from the bottom of the text row, so the box keeps its lower edge there whatever
    // its side.
    DrawTextOnBox(Canvas, left, lower + h - side, boxFill, kBlack, kWhite, tactical,
                  UnitBitmap(japan ? "Box Tank Buster Japan" : "Box Tank Buster"), font);
  } else {
    PlainText(Canvas, left, lower, tactical, font, text);
  }

  // Lower middle, the range.
  if (Name() != "A-Bomb") {
    int range = Range();
    const TPhase phase = PhaseNow(session);
    const bool atSea = AtSea;
    // A fighter in the bomber role has its range halved, rounding up, so 7 becomes 4. The full
    // range stays at sea and in the naval air and return to base phases named here.
    if (type == utFighter && Role() == TAirRole::rBomber && !atSea &&
        phase != TPhase::pNavalAir && phase != TPhase::pReturnToBaseA &&
        phase != TPhase::pReturnToBaseD && !NavalAirSupportSubphase(session)) {
      range = (range + 1) / 2;
    }
    const std::string value = std::to_string(range);
    const bool bomberRole = Role() == TAirRole::rBomber;
    std::string box = nationalistChina ? "Box Range China" : "Box Range";
    TColor colour = kBlack;
    int drop = 0;
    int shift = 0;
    // The order decides when several apply. An extended transport keeps the transport box at the
    // high resolution but gets the extended box, one text row lower, at the others.
    if (Kamikaze() && bomberRole) {
      box = "Box Tank Buster Japan";
      colour = kWhite;
    } else if ((type == utFighter || type == utCarrierAir) && bomberRole) {
      box = "Box Bomber";
      colour = kWhite;
    } else if (Canvas.High() && type == utAirTransport) {
      box = "Box Transport";
      if (Large()) shift = 8;
    } else if (Extended()) {
      box = nationalistChina ? "Box Extended China" : "Box Extended";
      drop = h;
    } else if (type == utAirTransport) {
      box = "Box Transport";
    }
    const int length = static_cast<int>(value.size());
    // The box widens with the digits: with h at 12, a range of "10" gives 15, or 13 in size mode
    // 2.
    const int w = h - 1 + (m.SizeMode == 2 ? length : 2 * length);
    const bool middle = type == utFighter || !Canvas.High();
    // Other aircraft at the high resolution have the range 4 pixels left of the strategic factor,
    // so this depends on the text drawn there above.
    const int x = middle ? X + (m.CounterSize - w) / 2 : right - p.TextExtent(strategic, font).Width - 4 - w;
    DrawTextOnScaledPicture(Canvas, x - shift, Y + m.AirBottom + drop + shift,
                            colour == kWhite ? kBlack : kWhite, colour, value, UnitBitmap(box), font);
  }

  if (!Canvas.High()) return;
  // The name lines.
  const TAirNameLines lines = AirNameLines(*this, countries);
  const TMapFont large{"Verdana", temp ? m.AirNameSmall : m.AirNameLarge, true, false};
  const TMapFont small{"Verdana", m.AirNameSmall, true, false};
  // These types have the main name level with the upper factors; the others have it one row lower.
  const bool top = type == utFighter || type == utVWeapon || type == utABomb || temp;
  const int mainY = top ? upper : upper + h;
  CentredText(Canvas, X + m.CounterSize / 2, mainY, lines.Main, large, text);
  const bool wideFighter = type == utFighter && (Night() || TwinEngine() || AirAir() >= 10);
  RightText(Canvas, right + (wideFighter ? 4 : 0), upper + h, lines.Second, small, text);
  const int smallH = p.TextExtent("0", small).Height;
  // The block ends at the lower factors, so a fourth line pushes the third up: with lower at 70
  // and a line height of 8, a single line starts at 62, two at 54 and 62.
  const int thirdY = lower - smallH - (lines.Fourth.empty() ? 0 : smallH);
  if (type == utNavalAir) {
    RightText(Canvas, right, thirdY, lines.Third, small, text);
    RightText(Canvas, right, thirdY + smallH, lines.Fourth, small, text);
  } else {
    PlainText(Canvas, left, thirdY, lines.Third, small, text);
    PlainText(Canvas, left, thirdY + smallH, lines.Fourth, small, text);
  }
  if (temp) {
    const char* role = Role() == TAirRole::rBomber    ? "Bomber"
                       : Role() == TAirRole::rFighter ? "Fighter"
                                                      : "Undecided";
    PlainText(Canvas, left, upper + h, role, small, text);
  }
  const std::string abbrev = MinorAbbreviation(Canvas, *this);
  if (!abbrev.empty()) {
    const TColor colour = AbbreviationColour(Canvas, *this);
    if (type == utFighter) {
      RightText(Canvas, right, Y + m.CounterSize / 2, abbrev, large, colour);
    } else if (type == utNavalAir) {
      PlainText(Canvas, left, Y + m.CounterSize / 2, abbrev, large, colour);
    } else {
      PlainText(Canvas, left, lower - 2 * smallH, abbrev, large, colour);
    }
  }
}

}  // namespace veltrana
