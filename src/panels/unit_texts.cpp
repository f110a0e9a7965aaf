/*
 * Turns a unit or a stack into the labels and status line of a unit data panel. ShowUnitData and
 * ShowStackData are the ways in: they keep what the panel needs for a later refresh, build a
 * complete TPanelContent with DescribeUnit or DescribeStack and hand it over in one step, so an
 * exception during the building ends in a blank page. DescribeUnit picks the page from the unit's
 * type and class, and the page writers fill labels by field name through TContentWriter.
 * RefreshUnitData repeats the remembered unit, found again by its number, or the remembered stack.
 */
#include "panels/unit_texts.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <exception>

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "units/unit_location_text.h"
#include "standins/ui.h"
#include "tables/game_date.h"
#include "tables/number_text.h"
#include "panels/game_stack_viewer.h"
#include "ui/main_form.h"
#include "panels/units_in_hex.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"
#include "units/unit.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "units/unit_type.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

using enum TUnitType;

constexpr std::array<std::string_view, 4> kLandSizeNames{"Division", "Corps", "Army", "Army Group"};
constexpr std::array<std::string_view, 5> kAirTransportNames{"None", "T", "T+P", "Lrg T",
                                                             "Lrg T+P"};
constexpr std::array<std::string_view, 3> kFlyingBombNames{"None", "S", "Bm"};
// DescribeNaval indexes this table directly by the submarine type, so it needs an entry for each
// value of that type, in the same order.
constexpr std::array<std::string_view, 6> kSubmarineNames{
    "Submarine", "Milchcow Sub", "Supply Sub", "Snorkel Sub", "Harvel Sub", "Flying Sub"};
constexpr std::array<std::string_view, 12> kMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The panel's own font, and the smallest a shrinking text goes.
constexpr int kPanelFontSize = 9;
constexpr int kLeastFontSize = 2;

std::string Num(double V) {
  return FloatToStrNoLeadingZero(V);
}

// Format must take exactly one %lld argument, which the parameter type guarantees for an int
// passed in as well. Text beyond 63 characters is cut off by snprintf.
std::string Fmt(const char* Format, long long A) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, Format, A);
  return buffer;
}

std::string Whole(long long V) {
  return std::to_string(V);
}

// The oil needed, rounded to whole points.
std::string OilCostText(TCurrency Oil) {
  // Converting to double before the division keeps the fraction for llround, which takes halves
  // away from zero: a Raw of one and a half times kScale gives 2.
  return Whole(std::llround(static_cast<double>(Oil.Raw) / TCurrency::kScale));
}

// Both ends are included, and the answer depends on the order of the TUnitType enumerators, so
// inserting or moving a type can change which page or cost text a unit gets.
bool TypeBetween(TUnitType T, TUnitType Low, TUnitType High) {
  return T >= Low && T <= High;
}

bool IsCarrier(TUnitType T) {
  return T == utCarrier || T == utLightCarrier || T == utASWCarrier;
}

// The result is null when the session has no countries, so callers test it before use.
const TGovernedArea* CountryOf(const Session& session, int ID) {
  return session.countries ? session.countries->AllCountries.GetItem(ID) : nullptr;
}

std::string CountryName(const Session& session, int ID) {
  const TGovernedArea* c = CountryOf(session, ID);
  return c != nullptr ? c->Name() : std::string();
}

// The largest size, from the panel's own down to the least, at which Text
// fits Width pixels.
int FittingSize(Session& session, const std::string& Font, bool Bold, const std::string& Text,
                int Width, int Height = 0) {
  // Tries 9, 8, 7 and so on and stops at the first size that fits. The least size is returned
  // without being measured, so a text too long even for it may still overrun the width. A Height
  // of 0 means the height is not checked.
  int size = kPanelFontSize;
  platform::TextMeasurer& m = session.TextMeasurer();
  while (size > kLeastFontSize) {
    platform::TextFont f{Font, size, Bold};
    if (m.TextWidth(f, Text) <= Width && (Height == 0 || m.TextHeight(f, Text) <= Height)) break;
    --size;
  }
  return size;
}

// Measures a fixed sample, so the result depends on size and weight but not on the text of the
// label being placed.
int LineHeight(Session& session, int Size, bool Bold = false) {
  return session.TextMeasurer().TextHeight({"Verdana", Size, Bold}, "Xg");
}

// Fills the labels of one content by field name, creating each on first use. Set leaves the title
// alone and Title leaves the text alone, so both can work on one label, but each overwrites
// Visible and the last call decides it. The content must outlive the writer, which holds only a
// reference.
class TContentWriter {
 public:
  explicit TContentWriter(TPanelContent& C) : FC(C) {}
  // The returned reference stays valid while further labels are added, because std::map does not
  // move its elements. Callers use it to set the font size and the shift.
  TPanelLabel& Set(const std::string& Field, std::string Text, bool Visible = true) {
    TPanelLabel& l = FC.Labels[Field];
    l.Text = std::move(Text);
    l.Visible = Visible;
    return l;
  }
  void Title(const std::string& Field, std::string Caption, bool Visible = true) {
    TPanelLabel& l = FC.Labels[Field];
    l.Title = std::move(Caption);
    l.TitleSet = true;
    l.Visible = Visible;
  }
  void Hide(const std::string& Field) { FC.Labels[Field].Visible = false; }

 private:
  TPanelContent& FC;
};

// The country label at the panel's size, one size smaller until it ends 4
// pixels before the name's title, moved down by half the height it lost.
void WriteCountry(Session& session, TContentWriter& W, const std::string& Field, const TUnit& U,
                  TUnitDataPage Page) {
  int countryX = 0, nameX = 0;
  const char* nameTitle = "Name:";
  for (const TUnitDataLabelPlace& p : UnitDataLayout()) {
    // Only places on the unit's own page count, since another page may have its own name title at
    // another column.
    if (p.Page != Page) continue;
    if (Field == p.Field) countryX = p.X;
    if (std::string_view(p.Title) == nameTitle && p.Row == 0) nameX = p.X;
  }
  // A place's X is where its title ends, so the title's left edge lies its own bold width before
  // that.
  const int nameLeft =
      nameX - session.TextMeasurer().TextWidth({"Verdana", kPanelFontSize, true}, nameTitle);
  const std::string text = UnitCountryText(session, U);
  // The value starts 4 pixels after its title's column. With the country column at 50, the name
  // column at 200 and a title 40 wide, nameLeft is 160 and the text may take 160 - 4 - 54 = 102
  // pixels.
  const int size = FittingSize(session, "Verdana", false, text, nameLeft - 4 - (countryX + 4));
  TPanelLabel& l = W.Set(Field, text);
  if (size != kPanelFontSize) {
    l.FontSize = size;
    // The halving is whole-number division: a line height that falls from 15 to 12 moves the label
    // down by 1.
    l.MovedDown = (LineHeight(session, kPanelFontSize) - LineHeight(session, size)) / 2;
  }
}

// A unit that is not a land unit counts as reserve 0, so the other cases are reached with a land
// unit only and may use land without a test. In case 0 the militia and territorial texts come
// before the built test, so those types show no year.
std::string YearText(const Session& session, const TUnit& U) {
  const auto* land = dynamic_cast<const TLandUnit*>(&U);
  const int reserve = land != nullptr ? static_cast<int>(land->Reserve()) : 0;
  switch (reserve) {
    case 0:
      if (U.UnitType() == utMilitia) return "War";
      if (U.UnitType() == utTerritorial) return {};
      if (U.NotBuilt()) return Fmt("%lld (NB)", U.Year());
      return Whole(U.Year());
    case 1:
      return U.IsAirUnit() ? "Air Reserve" : "Reserve";
    case 3:
      return CountryName(session, land->ReserveCountry());
    case 5:
      return "Guards Banner";
    default:
      // The reserve values without a case of their own show the name of the city at the unit's
      // city column and row, or nothing when no map is loaded.
      return session.map ? session.map->GetCityPortNameProper(land->CityColumn(), land->CityRow())
                         : std::string();
  }
}

void DescribeLeader(Session& session, TContentWriter& W, const TUnit& U) {
  WriteCountry(session, W, "LDCountryL", U, TUnitDataPage::Leader);
  W.Set("LDNameL", U.ViewName());
  W.Set("LDYearL", YearText(session, U));
  W.Set("LDTypeL", std::string(UnitTypeNames(utLeader)));
  // Every leader is a land unit; anything else shows no rank.
  const auto* leader = dynamic_cast<const TLandUnit*>(&U);
  W.Set("LDRankL", leader != nullptr ? Fmt("%lld stars", leader->LeaderStars) : std::string());
  for (int i = 1; i <= 5; ++i) {
    // The first two abilities are shown for each leader, the third and fourth when the count
    // reaches them, and the fifth only at a count of exactly 5. A count of 3 fills labels 1 to 3
    // and leaves 4 and 5 empty.
    const int abilities = leader != nullptr ? leader->LeaderAbilities : 0;
    const bool shown =
        leader != nullptr && (i <= 2 || (i < 5 ? abilities >= i : abilities == 5));
    W.Set("LDAbility" + std::to_string(i) + "L",
          shown ? Whole(leader->LeaderAbility[static_cast<std::size_t>(i - 1)]) : std::string());
  }
}

// Fields that depend on an optional rule still get their text and are only marked hidden, so the
// content holds the same labels whichever rules are in force.
void DescribeLand(Session& session, TContentWriter& W, const TLandUnit& U) {
  const TUnitType t = U.UnitType();
  WriteCountry(session, W, "LCountryL", U, TUnitDataPage::Land);
  W.Set("LNameL", U.ViewName());
  W.Set("LYearL", YearText(session, U));
  W.Set("LSizeL", t == utSupply ? std::string()
                                : std::string(LandSizeName(static_cast<std::uint8_t>(U.Size()))));
  W.Set("LEliteL", std::string(YesNo(U.Elite())));
  const std::string type(UnitTypeNames(t));
  W.Set("LTypeL", U.Heavy() ? type + " (Hvy)" : type);
  const bool artillery = OptionOn(session, TOptionalRule::Artillery);
  W.Set("LAttL", ValueWithBase(U.CurrAttack(), U.Attack()));
  W.Set("LDefL", ValueWithBase(U.CurrDefense(), U.Defense()));
  W.Set("LBmbL", ValueWithBase(U.CurrBombardment(), U.Bombardment()), artillery);
  W.Set("LMoveL", WholeWithBase(U.CurrMove(), U.Move()));
  W.Set("LAAL", WholeWithBase(U.CurrAntiAir(), U.AntiAir()), artillery);
  W.Set("LReorganizationL", WholeWithBase(U.CurrReorg(), U.Reorg()));
  W.Set("LOilL", OilCostText(U.OilNeeded()), OptionOn(session, TOptionalRule::OilRules));
  // The three headquarters types have no reorganisation cost to show, so the label is both emptied
  // and hidden for them.
  const bool hq = t == utInfantryHQ || t == utArmorHQ || t == utPartisanHQ;
  W.Set("LReorgL", hq ? std::string() : Num(U.ReorgCost()), !hq);
  W.Set("LCostTurnsL", Fmt("%lld", U.Cost()) + "/" + Whole(U.Time()));
}

// The first matching state wins: a replacement is marked Rpl even when it is not built either. A
// built ship with a replacement unit shows both years, as in 1938 (R 1941).
std::string NavalYear(const TNavalUnit& U) {
  if (U.Replacement()) return Fmt("%lld (Rpl)", U.Year());
  if (U.NotBuilt()) return Fmt("%lld (NB)", U.Year());
  if (const TUnit* r = U.ReplacementUnit()) {
    return Whole(U.Year()) + " (R " + Whole(r->Year()) + ")";
  }
  return Whole(U.Year());
}

// Writes the cost title and value together, since the state of the ship decides both. With costs 3
// and 4 and a time of 5, a ship in need of repair reads 3+4/2, one in construction 3+4/5, and any
// other ship with two costs 3+4/5+5.
void NavalCostTime(Session& session, TContentWriter& W, const TNavalUnit& U, TUnitDataOwner Owner) {
  const TUnitType t = U.UnitType();
  const std::string c = Whole(U.Cost()), c2 = Whole(U.Cost2()), time = Whole(U.Time());
  const bool carrierPlanes = OptionOn(session, TOptionalRule::CarrierPlanes);
  const bool twoCosts = TypeBetween(t, utCarrier, utLiner) || t == utSubmarine || t == utFrogmen;
  std::string title = twoCosts ? "Costs/Turns:" : "Cost/Turns:";
  std::string text;
  // This branch comes before the general repair branch, so a carrier under the carrier plane rule
  // does not get the extra cost point added there.
  if (IsCarrier(t) && carrierPlanes) {
    title = "Costs/Turns:";
    if (U.NeedsRepair) {
      text = " " + c + "+" + c2 + "/2";
    } else if (U.InConstruction) {
      text = " " + c + "+" + c2 + "/" + time;
    } else {
      text = " " + c + "+" + c2 + "/" + time + "+" + time;
    }
  } else if (U.NeedsRepair) {
    int cost = U.Cost();
    const TKROVGame* game = session.Game();
    const TMajorCountry* decider = game != nullptr ? game->LocalMajorPower() : nullptr;
    // The extra point applies only on the production panel, for a gift ship, while the local major
    // power is the United States. Other panels show the plain cost.
    if (U.IsGiftSCS() && Owner == TUnitDataOwner::Production && decider != nullptr &&
        decider->Value == TMajorCountries::mcUnitedStates) {
      ++cost;
    }
    text = " " + Whole(cost) + "+" + c2 + "/2";
  } else if (U.InConstruction) {
    text = " " + c + "+" + c2 + "/" + time;
  } else if (twoCosts) {
    text = " " + c + "+" + c2 + "/" + time + "+" + time;
  } else {
    // A single cost equal to the time is written once: cost 2 and time 2 read 2, while cost 2 and
    // time 3 read 2/3.
    text = U.Cost() == U.Time() ? c : c + "/" + time;
  }
  W.Title("NCTTitleL", title);
  W.Set("NCostTimeL", text);
}

// Bombardment is hidden for carriers and convoys, air capacity shows for carriers only and the
// convoy value for convoys only. Owner is passed on for the cost text and changes nothing else
// here.
void DescribeNaval(Session& session, TContentWriter& W, const TNavalUnit& U, TUnitDataOwner Owner) {
  const TUnitType t = U.UnitType();
  WriteCountry(session, W, "NCountryL", U, TUnitDataPage::Naval);
  W.Set("NNameL", U.ViewName());
  W.Set("NYearL", NavalYear(U));
  if (t == utFrogmen) {
    W.Set("NAttL", ValueWithBase(U.CurrFrogmenAttack(), U.FrogmenAttack()) + " (Frogmen)");
  } else {
    W.Set("NAttL", ValueWithBase(U.CurrAttack(), U.Attack()));
  }
  W.Set("NTypeL", t == utSubmarine
                      ? std::string(kSubmarineNames[static_cast<std::size_t>(U.SubmarineType())])
                      : std::string(UnitTypeNames(t)));
  W.Set("NDefL", WholeWithBase(U.CurrDefense(), U.Defense()));
  W.Set("NAAL", ValueWithBase(U.CurrAntiAir(), U.AntiAir()));
  W.Set("NASWL", ValueWithBase(U.CurrASW(), U.ASW()));
  W.Set("NBombL", WholeWithBase(U.BombardmentLocation(), U.Bombardment()),
        !IsCarrier(t) && t != utConvoy);
  W.Set("NAirCapL", WholeWithBase(U.CurrAirCapacity(), U.AirCapacity()), IsCarrier(t));
  W.Set("NConvoyL", Whole(U.Convoy()), t == utConvoy);
  W.Set("NRangeL", WholeWithBase(U.CurrRange(), U.MovementRange()));
  W.Set("NReorgL", Num(U.ReorgCost()));
  W.Set("NOilL", OilCostText(U.OilNeeded()));
  // A current move above 200 reads as U, and the base value is then left out.
  W.Set("NMoveL", U.CurrMove() > 200 ? "U" : WholeWithBase(U.CurrMove(), U.Move()));
  NavalCostTime(session, W, U, Owner);
  if (U.Sunk()) {
    W.Title("NSunkTitleL", "Sunk:");
    W.Set("NSunkL", " " + SunkDateText(U.SunkYear(), U.SunkMonth(), U.SunkDay(),
                                       session.Clock().ShortDateMonthFirst()));
  } else {
    W.Title("NSunkTitleL", "");
    W.Set("NSunkL", "");
  }
  // Without carrier planes as units, a carrier's air factors come from its printed capacity: 6
  // gives a tactical value of 3 and a strategic value of 1.5. Naval supply units use the same pair
  // of labels for their port value, and other types clear them.
  if (IsCarrier(t) && !OptionOn(session, TOptionalRule::CarrierPlanes)) {
    W.Title("NTactTitleL", "Tactical:");
    W.Set("NTactL", " " + FloatToStr(U.AirCapacity() / 2.0));
    W.Title("NStratTitleL", "Strategic:");
    W.Set("NStratL", " " + FloatToStr(U.AirCapacity() / 4.0));
  } else if (t == utNavalSupply) {
    W.Title("NTactTitleL", "Upgraded minor port");
    W.Set("NTactL", " " + Whole(U.NavalSupply()));
    W.Title("NStratTitleL", "");
    W.Set("NStratL", "");
  } else {
    for (const char* f : {"NTactTitleL", "NStratTitleL"}) W.Title(f, "");
    W.Set("NTactL", "");
    W.Set("NStratL", "");
  }
}

// Equal values are written once, so 4 and 4 read 4, while 4 and 8 read 4/8.
std::string SlashPair(std::int32_t A, std::int32_t B) {
  return A == B ? Whole(A) : Whole(A) + "/" + Whole(B);
}

// Most fields show the current value with the printed one in parentheses when they differ. The
// printed values are first brought to the unit's present role, so that the role alone does not
// count as a difference.
void DescribeAir(Session& session, TContentWriter& W, const TAirUnit& U) {
  const TUnitType t = U.UnitType();
  const bool fighterBomber = t == utFighter && U.Role() == TAirRole::rBomber;
  // A fighter in the bomber role has its printed attack and defense lowered by 1, but not below 0.
  // With a printed attack of 5, a current 4 shows as plain 4, and a current 3 as 3 (4).
  const double roleCut = fighterBomber ? 1 : 0;
  WriteCountry(session, W, "ACountryL", U, TUnitDataPage::Air);
  W.Set("ANameL", U.ViewName());
  W.Set("AYearL", U.NotBuilt() ? Fmt("%lld (NB)", U.Year()) : Whole(U.Year()));
  // The order matters for a plane with both marks: No Attack hides the interception text.
  if (U.NoAttack()) {
    W.Set("AAttackL", "No Attack");
  } else if (U.NoIntercept()) {
    W.Set("AAttackL", "Cannot intercept");
  } else {
    W.Set("AAttackL", ValueWithBase(U.CurrAttack(), std::max(U.Attack() - roleCut, 0.0)));
  }
  W.Set("ADefenseL", ValueWithBase(U.CurrDefense(), std::max(U.Defense() - roleCut, 0.0)));
  W.Set("ATypeL", U.Kamikaze()    ? std::string("Kamikaze")
                  : fighterBomber ? std::string("Ftr-Bomber")
                                  : std::string(UnitTypeNames(t)));
  W.Set("ANavalL", ValueWithBase(U.CurrAirSea(), U.AirSea()));
  // A temporary carrier plane is compared with half its printed tactical values and a quarter of
  // its strategic one, the same shares DescribeNaval derives from a carrier's capacity.
  const bool temp = U.IsTempCarrierPlane();
  const double tac = temp ? U.Tactical() / 2.0 : U.Tactical();
  const double tacArm = temp ? U.TacticalArmor() / 2.0 : U.TacticalArmor();
  const auto pairOf = [](double A, double B) { return A == B ? Num(A) : Num(A) + "/" + Num(B); };
  std::string tacText = pairOf(U.CurrTactical(), U.CurrTacticalArmor());
  // Both pairs are written out as soon as one factor differs: current 3 and 2 against a base of 4
  // and 2 give 3/2 (4/2).
  if (U.CurrTactical() != tac || U.CurrTacticalArmor() != tacArm) {
    tacText += " (" + pairOf(tac, tacArm) + ")";
  }
  W.Set("ATacL", tacText);
  W.Set("AStrL", ValueWithBase(U.CurrStrategic(), temp ? U.Strategic() / 4.0 : U.Strategic()));
  std::int32_t range = U.CurrRange(), extended = U.CurrExtendedRange();
  std::int32_t baseRange = U.Range(), baseExtended = U.ExtendedRange();
  const TKROVGame* game = session.Game();
  const TPhase phase = game != nullptr ? game->Phase() : TPhase::pNone;
  // A fighter-bomber flies at half range except at sea or in the naval air and return to base
  // phases. With no game the phase is pNone, so the halving applies.
  if (fighterBomber && !U.AtSea && phase != TPhase::pNavalAir && phase != TPhase::pReturnToBaseA &&
      phase != TPhase::pReturnToBaseD) {
    // Halves are rounded up, so 9 becomes 5 and 8 becomes 4. The base values are halved before the
    // comparison below, so a current 9 and a base 10 both become 5 and no base is shown.
    for (std::int32_t* v : {&range, &extended, &baseRange, &baseExtended}) *v = (*v + 1) / 2;
  }
  std::string rangeText = SlashPair(range, extended);
  if (range != baseRange || extended != baseExtended) {
    rangeText += " (" + SlashPair(baseRange, baseExtended) + ")";
  }
  W.Set("ARangeL", rangeText);
  W.Set("AASWL", ValueWithBase(U.CurrASW(), U.ASW()));
  W.Set("AReorgL", Num(U.ReorgCost()));
  W.Set("AOilL", OilCostText(U.OilNeeded()));
  W.Set("ATransL", std::string(AirTransportName(static_cast<std::uint8_t>(U.AirTransport()))));
  // A temporary plane hides the cost title and value. Carrier air units without the carrier plane
  // rule keep the pair visible but empty, and flying weapons of type utVWeapon add their move as a
  // third number.
  if (temp) {
    W.Title("ACMTitleL", "", false);
    W.Hide("AClassMoveL");
  } else if (t == utVWeapon) {
    W.Title("ACMTitleL", "Cost/Turns/Move:");
    W.Set("AClassMoveL", " " + Whole(U.Cost()) + "/" + Whole(U.Time()) + "/" + Whole(U.Move()));
  } else if (t != utCarrierAir || OptionOn(session, TOptionalRule::CarrierPlanes)) {
    W.Title("ACMTitleL", "Cost/Turns:");
    W.Set("AClassMoveL", " " + Whole(U.Cost()) + "/" + Whole(U.Time()));
  } else {
    W.Title("ACMTitleL", "");
    W.Set("AClassMoveL", "");
  }
  std::string special;
  // Night and twin engine together have a short form of their own, so this test must come before
  // the two single ones.
  if (U.Night() && U.TwinEngine()) {
    special = "Tw Night";
  } else if (U.Night()) {
    special = "Night";
  } else if (U.TwinEngine()) {
    special += "Twin-E";
  }
  if (U.FlyingBoat()) special += "F-Boat";
  if (U.FlyingBomb() != TFlyingBomb::afbombNone) {
    special += FlyingBombName(static_cast<std::uint8_t>(U.FlyingBomb()));
  }
  // None appears only when no earlier test has added a text.
  W.Set("ASpecialL", special.empty() ? "None" : special);
}

// Takes whatever has no page of its own, so it asks for each class by dynamic_cast and fills only
// what the unit has. The arrival label shows only while the unit is in production.
void DescribeSpecial(Session& session, TContentWriter& W, const TUnit& U) {
  WriteCountry(session, W, "SPCountryL", U, TUnitDataPage::Special);
  W.Set("SPNameL", U.ViewName());
  W.Set("SPYearL", Whole(U.Year()));
  W.Set("SPTypeL", std::string(UnitTypeNames(U.UnitType())));
  W.Title("SPCTTitleL", "Cost/Turns:");
  if (U.UnitPlace() == TUnitPlacement::upProduction) {
    W.Set("SPArrival", std::string(TurnName(U.ProductionTurn)) + " " + Whole(U.YearArrives()));
  } else {
    W.Set("SPArrival", "", false);
  }
  const auto* factory = dynamic_cast<const TFactoryUnit*>(&U);
  const bool moving = dynamic_cast<const TMovingFactoryUnit*>(&U) != nullptr;
  const auto* located = dynamic_cast<const TLocationUnit*>(&U);
  // A moving factory and an oil repair unit always name their destination, while a plain factory
  // does so only when the new hex differs from the one it stands in.
  const bool destination =
      located != nullptr && (moving || U.UnitType() == utOilRepair ||
                             (factory != nullptr && !(located->NewLocationHex == U.Hex())));
  if (destination) {
    W.Set("SPDestination", LocationFullText(MapLocationFull(located->NewLocationHex)));
  } else {
    W.Set("SPDestination", "", false);
  }
  // Repair has a fixed text here and is tested first, so it also wins over the points text.
  if (U.NeedsRepair) {
    W.Set("SPCostTurnsL", " 4/2");
  } else if (dynamic_cast<const TSavedPoints*>(&U) != nullptr) {
    // Replaces the cost title set above, because saved points show a number of points instead of
    // cost and turns.
    W.Title("SPCTTitleL", "Points: ");
    W.Set("SPCostTurnsL", Whole(U.Points()));
  } else {
    W.Set("SPCostTurnsL", " " + Whole(U.Cost()) + "/" + Whole(U.Time()));
  }
}

// The unit's status texts in their colours, one size smaller until they
// fit the page's width less 8 joined by ", ".
void DescribeStatus(Session& session, TPanelContent& C, const TUnit& U) {
  std::string joined;
  // Empty boxes are skipped, so the status list may be shorter than eight. The joined string
  // serves only for measuring, while each text goes into the content with its own colour.
  for (int box = 1; box <= 8; ++box) {
    TColor circle = 0, colour = 0;
    std::string text;
    U.GetStatus(box, circle, colour, text);
    if (text.empty()) continue;
    C.Status.push_back({text, static_cast<std::uint32_t>(colour)});
    joined += (joined.empty() ? "" : ", ") + text;
  }
  // FittingSize accepts a width equal to its limit, so passing 410 - 9 = 401 means the line must
  // stay under 402, the page width less 8.
  C.StatusFontSize = FittingSize(session, "Verdana", false, joined, TUnitData::kWidth - 9);
}

void PlaceSmall(TPanelContent& C) {
  C.Small = true;
}

}  // namespace

// A size beyond the table gives an empty text instead of reading past its end, and the next two
// functions do the same for their tables.
std::string_view LandSizeName(std::uint8_t Size) {
  return Size < kLandSizeNames.size() ? kLandSizeNames[Size] : std::string_view();
}
std::string_view AirTransportName(std::uint8_t Transport) {
  return Transport < kAirTransportNames.size() ? kAirTransportNames[Transport] : std::string_view();
}
std::string_view FlyingBombName(std::uint8_t Bomb) {
  return Bomb < kFlyingBombNames.size() ? kFlyingBombNames[Bomb] : std::string_view();
}
std::string_view YesNo(bool Value) {
  return Value ? "Yes" : "No";
}

// The base is added on any difference, higher or lower: 3 against 4 reads 3 (4), and 4 against 4
// reads 4.
std::string ValueWithBase(double Current, double Base) {
  std::string text = Num(Current);
  if (Base != Current) text += " (" + FloatToStr(Base) + ")";
  return text;
}

std::string WholeWithBase(std::int32_t Current, std::int32_t Base) {
  std::string text = Num(Current);
  if (Base != Current) text += " (" + Whole(Base) + ")";
  return text;
}

// Equal ends are written once. The value 255 reads as U for movement only, so a move span of 4 to
// 255 gives 4-U, while the same span of ranges gives 4-255.
std::string RangeText(std::int32_t Min, std::int32_t Max, bool Movement) {
  const auto one = [Movement](std::int32_t V) {
    return Movement && V == 255 ? std::string("U") : Whole(V);
  };
  return Min == Max ? one(Min) : one(Min) + "-" + one(Max);
}

// A search of -1 stands for no value, and the modifier is then dropped too. A search of 3 with a
// modifier of -1 reads 3(-1R).
std::string SearchText(std::int32_t Search, std::int32_t Modifier) {
  if (Search == -1) return "-";
  std::string text = Whole(Search);
  if (Modifier != 0) text += "(" + IntToSignedStr(Modifier) + "R)";
  return text;
}

// The note after the name appears only when the unit's country is not its source country. Captured
// covers a source controlled by the other side, but also one that is not found or has no
// controlling major power.
std::string UnitCountryText(const Session& session, const TUnit& U) {
  const std::string name = CountryName(session, U.Country());
  if (U.Country() == U.SourceCountry()) return name;
  const TGovernedArea* source = CountryOf(session, U.SourceCountry());
  const TMajorCountry* controller = source != nullptr ? source->ControllingMajorPower() : nullptr;
  if (controller != nullptr && controller->Side() == U.Side()) {
    // A controller exists only if source does, so source needs no second test here. Lend Leased
    // takes both an aircraft type and a source that is itself a major country; otherwise it reads
    // Conquered.
    if (TypeBetween(U.UnitType(), utFighter, utABomb) && source->AsMajorCountry() != nullptr) {
      return name + " (Lend Leased)";
    }
    return name + " (Conquered)";
  }
  return name + " (Captured)";
}

// A month outside 1 to 12 leaves its place empty. Day 7 of month 3 reads Mar 7, a comma and the
// year with the month first, and 7 Mar and the year otherwise.
std::string SunkDateText(int Year, int Month, int Day, bool MonthFirst) {
  const std::string month = Month >= 1 && Month <= 12
                                ? std::string(kMonthNames[static_cast<std::size_t>(Month - 1)])
                                : std::string();
  return MonthFirst ? month + " " + Whole(Day) + ", " + Whole(Year)
                    : Whole(Day) + " " + month + " " + Whole(Year);
}

// The leader test comes first because leaders are land units as well and would otherwise land on
// the land page. An air unit object whose type lies outside utFighter to utABomb goes to the
// special page. Exceptions pass through to the caller.
TPanelContent DescribeUnit(Session& session, const TUnit& U, TUnitDataOwner Owner) {
  TPanelContent c;
  TContentWriter w(c);
  if (U.UnitType() == utLeader) {
    c.Page = TUnitDataPage::Leader;
    DescribeLeader(session, w, U);
  } else if (const auto* land = dynamic_cast<const TLandUnit*>(&U)) {
    c.Page = TUnitDataPage::Land;
    DescribeLand(session, w, *land);
  } else if (const auto* ship = dynamic_cast<const TNavalUnit*>(&U)) {
    c.Page = TUnitDataPage::Naval;
    DescribeNaval(session, w, *ship, Owner);
  } else if (const auto* plane = dynamic_cast<const TAirUnit*>(&U);
             plane != nullptr && TypeBetween(U.UnitType(), utFighter, utABomb)) {
    c.Page = TUnitDataPage::Air;
    DescribeAir(session, w, *plane);
  } else {
    c.Page = TUnitDataPage::Special;
    DescribeSpecial(session, w, U);
  }
  DescribeStatus(session, c, U);
  return c;
}

namespace {

// The two sides' texts, the local side's first.
std::string TwoSides(const std::string& Local, const std::string& Other) {
  return Local + "/" + Other;
}

struct TSummaryTexts {
  std::map<std::string, std::string> Values;
};

// Keys are the panel's field names. The same set is filled whatever the values, which lets
// DescribeStack look up each field of one side in the texts of the other.
TSummaryTexts SummaryOf(const TStackValues& V) {
  TSummaryTexts t;
  auto& m = t.Values;
  m["SLAttL"] = Num(V.LAtt);
  m["SLDefL"] = Num(V.LDef);
  m["SLBmbL"] = Num(V.LBmb);
  m["SAAttL"] = Num(V.AAtt);
  m["SADefL"] = Num(V.ADef);
  m["SANavL"] = Num(V.ANav);
  m["SATacL"] = Num(V.ATac);
  m["SAStrL"] = Num(V.AStr);
  m["SNAttL"] = Num(V.NAtt);
  m["SNAAL"] = Num(V.NAA);
  m["SNASWL"] = Num(V.NASW);
  m["SLRrgL"] = Whole(V.LRrg);
  m["SLAAL"] = Whole(V.LAA);
  m["SNDefL"] = Whole(V.NDef);
  m["SNACpL"] = Whole(V.NACp);
  m["SNBmbL"] = Whole(V.NBmb);
  // A span nobody contributed to reads as the empty one.
  const auto span = [](std::int32_t Min, std::int32_t Max, bool Movement) {
    // A minimum of 9 with a maximum of 0 marks such a span and reads 0, not 9-0.
    return Min > Max ? RangeText(0, 0, Movement) : RangeText(Min, Max, Movement);
  };
  m["SLMovL"] = span(V.LMovMin, V.LMovMax, true);
  m["SARngL"] = span(V.ARngMin, V.ARngMax, false);
  m["SNMovL"] = span(V.NMovMin, V.NMovMax, true);
  m["SNRngL"] = span(V.NRngMin, V.NRngMax, false);
  m["SATrsL"] = std::string(YesNo(V.ATRs));
  m["SNTrsL"] = std::string(YesNo(V.NTrs));
  return t;
}

// The land bombardment and anti-aircraft totals show only under the
// optional rule "Artillery", as the land page's rows do.
bool SummaryFieldShown(const Session& session, const std::string& Field) {
  return (Field != "SLBmbL" && Field != "SLAAL") || OptionOn(session, TOptionalRule::Artillery);
}

// Sections are shown in reverse of their index: index 1 reads Section 4 and index 4 reads Section
// 1. An index of 0 or a stack on land gives no section. The side named is the one still allowed.
std::string FilterLabel(bool AtSea, const TStackTextContext& X) {
  const std::string section =
      AtSea && X.SectionIndex > 0 ? " [Section " + Whole(5 - X.SectionIndex) + "]" : std::string();
  const std::string side = !X.AlliedAllowed ? "Axis" : !X.AxisAllowed ? "Allied" : "";
  return " Filter: " + section + (!section.empty() && !side.empty() ? " " : "") + side + " ";
}

// Gives 0 whenever something needed is absent: a first unit, a position at sea, the sea areas or a
// valid area number. The area is that of the first unit and stands for the whole stack.
std::int32_t SearchModifierOf(const Session& session, const TUnit* First, TSides Side) {
  if (First == nullptr || !First->AtSea || !session.seaAreas) return 0;
  const std::uint8_t id = First->SeaArea();
  if (id >= session.seaAreas->Count()) return 0;
  const TUnitStack* moving =
      session.unitStacks ? session.unitStacks->CurrentMovingStack() : nullptr;
  return session.seaAreas->GetItem(id)->SASearchRollModifier(Side, moving, true);
}

}  // namespace

// Builds the summary page in one of two forms: both sides next to each other in small labels, or a
// single set of totals. An empty stack has no first unit and so counts as not at sea, which hides
// the search label.
TPanelContent DescribeStack(Session& session, const TUnitStack& Stack, const TStackTextContext& X) {
  TPanelContent c;
  c.Page = TUnitDataPage::Summary;
  TContentWriter w(c);
  const TUnit* first = Stack.Count() > 0 ? Stack.GetItem(0) : nullptr;
  const bool atSea = first != nullptr && first->AtSea;
  const auto passes = [&X](TSides Side) {
    return [&X, Side](const TUnit& U) { return U.Side() == Side && (!X.Filter || X.Filter(U)); };
  };
  // The two-sided form needs a map stack, both sides allowed, and on each side at least one unit
  // that passes the owner's filter. An empty filter passes every unit.
  const bool twoSides = Stack.IsMapStack() && X.Owner != TUnitDataOwner::SelectUnits &&
                        X.Owner != TUnitDataOwner::SurpriseSpending &&
                        Stack.HasUnit(passes(TSides::sdAxis)) &&
                        Stack.HasUnit(passes(TSides::sdAllied)) && X.AlliedAllowed && X.AxisAllowed;
  // The label appears only if the owner wants one and something is really restricted: a section at
  // sea or a side left out.
  const bool filtered = X.Filtered && Stack.Count() > 0 &&
                        ((atSea && X.SectionIndex > 0) || !X.AlliedAllowed || !X.AxisAllowed);
  w.Set("SFilterL", filtered ? FilterLabel(atSea, X) : std::string(), filtered);
  const int countryLeft = 210 + 4;
  if (twoSides) {
    PlaceSmall(c);
    const TKROVGame* game = session.Game();
    const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
    // With no game or no local major power, the Allied values come first.
    const TSides mine =
        local == nullptr || local->Side() == TSides::sdAllied ? TSides::sdAllied : TSides::sdAxis;
    const TSides other = mine == TSides::sdAllied ? TSides::sdAxis : TSides::sdAllied;
    const TStackValues a = Stack.Values(X.Filter, mine, true);
    const TStackValues b = Stack.Values(X.Filter, other, true);
    const TSummaryTexts ta = SummaryOf(a), tb = SummaryOf(b);
    for (const auto& [field, text] : ta.Values) {
      w.Set(field, TwoSides(text, tb.Values.at(field)), SummaryFieldShown(session, field));
    }
    const std::string countries = a.SCountries + " / " + b.SCountries;
    // The room for the names is 410 - 214 - 4 = 192 pixels.
    const int size =
        FittingSize(session, "Verdana", true, countries, TUnitData::kWidth - countryLeft - 4);
    TPanelLabel& l = w.Set("SCountryL", countries);
    l.FontSize = size;
    // The shift is the whole height lost plus 2, so it is 2 even at full size: a fall from 15 to
    // 12 gives 5. The one-sided form below sets size and shift only when the text had to shrink.
    l.MovedDown = LineHeight(session, kPanelFontSize, true) - LineHeight(session, size, true) + 2;
    if (atSea) {
      w.Set("SNSearchL", TwoSides(SearchText(a.NSearch, SearchModifierOf(session, first, mine)),
                                  SearchText(b.NSearch, SearchModifierOf(session, first, other))));
    } else {
      w.Set("SNSearchL", "0", false);
    }
    return c;
  }
  const TStackValues v = Stack.Values(X.Filter, TSides::sdNone, true);
  for (const auto& [field, text] : SummaryOf(v).Values) {
    w.Set(field, text, SummaryFieldShown(session, field));
  }
  const int size =
      FittingSize(session, "Verdana", true, v.SCountries, TUnitData::kWidth - countryLeft - 4);
  TPanelLabel& l = w.Set("SCountryL", v.SCountries);
  if (size != kPanelFontSize) {
    l.FontSize = size;
    l.MovedDown = LineHeight(session, kPanelFontSize, true) - LineHeight(session, size, true) + 2;
  }
  // One side has to be picked for the search modifier: the Axis when it is allowed and has a unit
  // in the stack, otherwise the Allies.
  const TSides searchSide =
      X.AxisAllowed && Stack.HasUnitSide(TSides::sdAxis) ? TSides::sdAxis : TSides::sdAllied;
  if (atSea) {
    w.Set("SNSearchL", SearchText(v.NSearch, SearchModifierOf(session, first, searchSide)));
  } else {
    w.Set("SNSearchL", "0", false);
  }
  return c;
}

// Without countries the panel is left as it is. A null unit blanks it and drops what it
// remembered, so a later refresh does nothing.
void ShowUnitData(Session& session, TUnitData& Panel, const TUnit* U) {
  if (!session.countries) return;
  if (U == nullptr) {
    Panel.Forget();
    Panel.ShowBlank();
    return;
  }
  Panel.ViewingStack = false;
  Panel.ViewingUnit = true;
  // The number is kept instead of the pointer, so a refresh can find out whether the unit still
  // exists. It is stored before the texts are built, so after a failure the next refresh tries the
  // same unit again.
  Panel.OldUnitID = U->ID;
  Panel.OldStack = nullptr;
  Panel.SetShowGeneric(false);
  TPanelContent content;
  try {
    content = DescribeUnit(session, *U, Panel.Owner());
  } catch (const std::exception& e) {
    session.Trace().Line(std::string("[ShowUnitData]: ") + e.what());
    Panel.ShowBlank();
    return;
  }
  Panel.Show(std::move(content));
}

void ShowStackData(Session& session, TUnitData& Panel, const TUnitStack* Stack) {
  if (Stack == nullptr) {
    Panel.Forget();
    Panel.ShowBlank();
    return;
  }
  Panel.SetShowGeneric(false);
  // The context is fetched outside the try block, so an exception from it reaches the caller. One
  // from DescribeStack is logged, and the panel then forgets its subject and goes blank.
  const TStackTextContext context = StackTextContextFor(session, Panel);
  TPanelContent content;
  try {
    content = DescribeStack(session, *Stack, context);
  } catch (const std::exception& e) {
    session.Trace().Line(std::string("[ShowStackData]: ") + e.what());
    Panel.Forget();
    Panel.ShowBlank();
    return;
  }
  // Only the summary of both sides is shown again on a refresh; after a
  // one-side summary nothing is, not the unit shown before it.
  Panel.Forget();
  if (content.Small) {
    Panel.ViewingStack = true;
    // Only the pointer is kept, so the stack must live until the panel forgets it or is shown
    // something else.
    Panel.OldStack = Stack;
  }
  Panel.Show(std::move(content));
}

void RefreshMainUnitData(Session& session) {
  if (TUnitPanels* panels = FindUnitPanels(session)) {
    RefreshUnitData(session, panels->UniversalUnitData);
  }
}

void RefreshUnitData(Session& session, TUnitData& Panel) {
  // While the game is busy nothing is redrawn, and the panel keeps both its content and what it
  // remembers.
  if (GameBusy(session)) return;
  if (Panel.ViewingStack && Panel.OldStack != nullptr) {
    const TUnitStack* stack = Panel.OldStack;
    ShowStackData(session, Panel, stack);
  } else if (Panel.ViewingUnit) {
    // A unit no longer in the table gives null, and ShowUnitData then blanks the panel and forgets
    // the number.
    const TUnit* unit = session.gameUnits ? session.gameUnits->GetItem(Panel.OldUnitID) : nullptr;
    ShowUnitData(session, Panel, unit);
  }
}

}  // namespace veltrana
