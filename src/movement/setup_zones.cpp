// Where the units in hand may be set up or arrive as reinforcements: the
// location of each unit's set-up group, the rules of reinforcements,
// factories and control, and off-city arrival. CanSetup is a query (it runs
// on every mouse move and on every computer): what a refusal costs, units
// postponed or a factory lost, is a step of the deciding computer of its
// own (PostponeUnitsWithoutOffCityPlace, CheckFactorySetupPlaces).

#include "movement/setup_zones.h"

#include <algorithm>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "countries/us_entry_options.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "units/unit_location_text.h"
#include "game/phase_obj.h"
#include "game/setup_groups.h"
#include "standins/phases.h"
#include "tables/sides.h"
#include "tables/text_utils.h"
#include "game/questions.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/named_places.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

using R = TMoveResult;
using L = TSetupLocationType;

bool ZoneContains(const std::vector<TSmallPoint>& List, TSmallPoint Hex) {
  return std::find(List.begin(), List.end(), Hex) != List.end();
}

bool IsCommunistChinese(const CountryState& cs, const TUnit& U) {
  return cs.Is(U.CountryObject(), TNamedCountry::ncCommunistChina);
}

// The major power whose set-up the unit belongs to: China for Communist
// Chinese units.
const TMajorCountry* SetupPowerOf(const Session& session, const TUnit& U) {
  if (IsCommunistChinese(*session.countries, U)) {
    return session.countries->Major(TMajorCountries::mcChina);
  }
  return SetupCountryNow(session);
}

// The off-city hexes of the unit's set-up group in the power's lists. Groups are numbered from 1,
// so group 1 reads slot 0. Null means that there is nothing to look up: no set-up groups, no lists
// for this power, group 0 or a group past the end. Callers treat null and an empty list alike, as
// no restriction.
const std::vector<TSmallPoint>* OffCityHexesOf(const Session& session, const TUnit& U,
                                               const TMajorCountry& Power) {
  const TSetupGroups* groups = session.setupGroups.get();
  if (groups == nullptr) return nullptr;
  const auto& lists = groups->OffCity[static_cast<std::size_t>(Power.Value)];
  const std::uint16_t group = U.SetupGroupIndex();
  if (!lists || group < 1 || group > lists->size()) return nullptr;
  return &(*lists)[group - 1u];
}

// A sea area by its name; none when the map has no such area.
std::int32_t SeaAreaNamed(const Session& session, std::string_view Name) {
  if (!session.seaAreas) return -1;
  for (std::int32_t i = 0; i < session.seaAreas->Count(); ++i) {
    const TSeaArea* area = session.seaAreas->GetItem(i);
    if (area != nullptr && area->Name() == Name) return area->ID;
  }
  return -1;
}

// Compares the ID of each area instead of using it as an index, so the order of the table does not
// matter. An ID that no area has gives null, which AtSea refuses as an illegal sea area outside
// the Guadalcanal scenario.
const TSeaArea* SeaAreaByID(const Session& session, std::int32_t ID) {
  if (!session.seaAreas) return nullptr;
  for (std::int32_t i = 0; i < session.seaAreas->Count(); ++i) {
    const TSeaArea* area = session.seaAreas->GetItem(i);
    if (area != nullptr && area->ID == ID) return area;
  }
  return nullptr;
}

// One CanSetup: the hex, what the map says of it, and the per-unit test.
class TSetupTest {
 public:
  // Session's game, map and countries are dereferenced here without a test, so CanSetup must check
  // them, and that the hex is legal, before it builds this object. The country and the controlling
  // power may still be null, and the tests below allow for that.
  TSetupTest(const TMovingStack& Stack, Session& Sess, std::int32_t Column, std::int32_t Row)
      : S(Stack),
        session(Sess),
        G(*Sess.Game()),
        map(*Sess.map),
        cs(*Sess.countries),
        Hex{static_cast<std::int16_t>(Column), static_cast<std::int16_t>(Row)},
        country(map.GetHexCountry(Column, Row)),
        controlMP(map.GetHexControlMajorCountry(Column, Row)) {}

  R Run();

 private:
  const TMovingStack& S;
  Session& session;
  const TKROVGame& G;
  TMap& map;
  const CountryState& cs;
  const TSmallPoint Hex;
  const TGovernedArea* country;
  const TMajorCountry* controlMP;
  // Set by OffCity and read by Reinforcement and Control, so OffCity has to run before them. It
  // lifts the city and port rules of reinforcements and opens Chinese hexes to Communist units. It
  // is not reset between units; outside the collecting of hexes it is set only for a stack of one.
  bool offCityPlacement = false;

  R AtSea() const;
  R Unit(const TUnit& U);
  R OffCity(const TUnit& U);
  R Location(const TUnit& U) const;
  R Reinforcement(const TUnit& U, bool& Accepted) const;
  R Factory(const TUnit& U) const;
  R Control(const TUnit& U) const;
  R Territorial(const TUnit& U) const;

  bool Is(TNamedCountry N) const { return cs.Is(country, N); }
  bool IsUSA() const { return cs.Is(country, TMajorCountries::mcUnitedStates); }
  bool Europe() const { return country != nullptr && country->Europe; }
  bool Africa() const { return country != nullptr && country->Africa; }
  bool Asia() const { return country != nullptr && country->Asia; }
  bool Pacific() const { return country != nullptr && country->Pacific; }
  bool America() const { return country != nullptr && country->America; }
  bool City() const { return map.GetCity(Hex.x, Hex.y) != TCityTypes::cyNone; }
  bool Port() const { return map.GetPort(Hex.x, Hex.y) != TPortTypes::ptNone; }
  // A sea area that the map does not have counts as not adjacent. In a rule that shuts out a
  // coast, such as lEuropeNoMed, an absent sea area therefore shuts out nothing.
  bool NextTo(std::string_view SeaArea) const {
    const std::int32_t id = SeaAreaNamed(session, SeaArea);
    return id >= 0 && map.GetAdjacentToSeaArea(Hex.x, Hex.y, static_cast<std::uint8_t>(id));
  }
  // Three things must hold together: a hex of the United States, column 307 or higher, and one of
  // the two sea areas beside it. At column 306 a hex beside the Caribbean Sea is refused; at 307
  // it passes.
  bool USAEastCoast() const {
    return IsUSA() && Hex.x >= 307 && (NextTo("East Coast") || NextTo("Caribbean Sea"));
  }
  bool USAWestCoast() const { return IsUSA() && NextTo("West Coast"); }
  bool PlaceIs(std::string_view Name) const {
    const TNamedPlaces* places = map.NamedPlaces.get();
    return places != nullptr && places->Of(Name) == Hex;
  }
  const TMapStack& Target() const {
    return *UnitStacks(session).UnitStackTable->GetItem(Hex.x, Hex.y);
  }
  // Units are placed as reinforcements now (not as the opening set-up).
  bool PlacingReinforcements() const;
  // The city of Loc's name is at Hex: in Loc's country, or anywhere when
  // that country has no city of the name.
  bool NamedCity(TSmallPoint At, const TSetupLocation& Loc) const {
    if (map.GetCity(At.x, At.y) == TCityTypes::cyNone &&
        map.GetPort(At.x, At.y) == TPortTypes::ptNone) {
      return false;
    }
    // Both names are put in upper case, so a difference of case between the set-up data and the
    // map does not lose the city.
    if (UpperCase(map.GetCityPortName(At.x, At.y)) != UpperCase(Loc.CityName)) return false;
    const TCountryID in = Loc.CityCountry;
    if (in == kNoCountryID || map.GetHexCountryID(At.x, At.y) == in ||
        map.GetHexHomeCountryID(At.x, At.y) == in) {
      return true;
    }
    return map.CityMatches(Loc.CityName, in, false).empty();
  }
};

// The terrain refusals come first because they hold for any stack, then sea hexes go their own
// way. On land each unit is tested in stack order and the first refusal is the answer for the
// whole stack, so one unit that may not stand here stops the others. Empty slots are skipped, and
// a stack without units gets mvOK.
R TSetupTest::Run() {
  const TTerrainTypes terrain = map.GetTerrain(Hex.x, Hex.y);
  if (terrain == TTerrainTypes::teQattaraDepression) return R::mvQattara;
  if (map.GetWeatherTerrain(Hex.x, Hex.y) == TTerrainTypes::teLake) return R::mvSetupLakeHex;
  if (terrain == TTerrainTypes::teSea) return AtSea();
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    const TUnit* u = S.GetItem(i);
    if (u == nullptr) continue;
    if (R res = Unit(*u); res != R::mvOK) return res;
  }
  return R::mvOK;
}

R TSetupTest::AtSea() const {
  const std::uint8_t id = map.GetHexSeaArea(Hex.x, Hex.y);
  const TSeaArea* area = SeaAreaByID(session, id);
  // Guadalcanal goes without the test for a legal sea area; the unit and naval list tests below
  // still apply there.
  if (session.setup.scenario != TScenarioType::scGuadalcanal &&
      (area == nullptr || !area->LegalSeaArea)) {
    return R::mvIllegalSeaArea;
  }
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    const TUnit* u = S.GetItem(i);
    if (u != nullptr && !u->CanSetupAtSea()) return R::mvSetupSeaArea;
  }
  const TUnit* first = S.FirstMovingUnit();
  const TNavalHexRecordList* values = S.NavalHexList();
  if (first == nullptr || values == nullptr || !session.seaAreas) return R::mvSetupThisSeaArea;
  // The list holds one general box for a sea area, not each of its hexes, so the box of the area
  // and side is looked up instead of the hex asked about. All hexes of one area thus get the same
  // answer. Without a record from SetSetupNavalValues the area counts as out of reach, even for
  // units that may be set up at sea.
  const TSmallPoint box = session.seaAreas->SeaAreaHex(id, 0, first->Side());
  TNavalHexRecord record;
  std::int32_t index = -1;
  return values->Search(box.x, box.y, index, record) ? R::mvOK : R::mvSetupThisSeaArea;
}

// The order carries meaning. OffCity comes first because it sets the flag that later tests read,
// and Location next because it applies the rule of the unit's own group. Since the first refusal
// is returned, the order also decides which message the player sees when several rules are broken.
R TSetupTest::Unit(const TUnit& U) {
  if (R res = OffCity(U); res != R::mvOK) return res;
  if (R res = Location(U); res != R::mvOK) return res;
  const TUnitType type = U.UnitType();
  // Partisans skip these tests because their location rule asks for the opposite of Control:
  // lPartisan wants a hex held by the other side, which Control would normally refuse.
  if (type != TUnitType::utPartisan) {
    bool accepted = false;
    // An accepted carrier plane has found a carrier to load onto, so it is done here and skips the
    // control, territorial, neutral and militia tests below.
    if (R res = Reinforcement(U, accepted); res != R::mvOK || accepted) return res;
    if (R res = Factory(U); res != R::mvOK) return res;
    // After the opening set-up, units under the United States may not arrive in Northern Ireland,
    // apart from convoys and Northern Ireland's own units.
    if (G.Phase() != TPhase::pSetup && Is(TNamedCountry::ncNorthernIreland) &&
        cs.Is(U.ControllingMajorPower(), TMajorCountries::mcUnitedStates) &&
        type != TUnitType::utConvoy && !cs.Is(U.CountryObject(), TNamedCountry::ncNorthernIreland)) {
      return R::mvReinforcementUSIreland;
    }
    if (R res = Control(U); res != R::mvOK) return res;
  }
  if (!City() && !Port()) {
    if (type == TUnitType::utOilPoints) return R::mvStackingOil;
    if (type == TUnitType::utBuildPoints) return R::mvStackingBuildPoints;
  }
  if (R res = Territorial(U); res != R::mvOK) return res;
  if (U.NeutralProhibitedHex(Hex.x, Hex.y)) return R::mvNeutralMove;
  const TSetupGroups* groups = session.setupGroups.get();
  // The militia's city hexes are closed to other land units, except partisans and leaders. Air and
  // naval units are not affected, and without a list of such hexes nobody is.
  if (U.IsLandUnit() && type != TUnitType::utMilitia && type != TUnitType::utPartisan &&
      type != TUnitType::utLeader && groups != nullptr && groups->MilitiaCityHexes &&
      ZoneContains(*groups->MilitiaCityHexes, Hex)) {
    return R::mvReinforcementMilitia;
  }
  return R::mvOK;
}

R TSetupTest::OffCity(const TUnit& U) {
  const TSetupGroups* groups = session.setupGroups.get();
  const TMajorCountry* power = SetupPowerOf(session, U);
  // While the arrival check collects the off-city hexes every hex is asked
  // as an off-city placement: the city and port rules of reinforcements
  // are what those hexes stand in for.
  if (groups != nullptr && groups->CollectingOffCity) {
    offCityPlacement = true;
    return R::mvOK;
  }
  // The stack is asked for land units, not this unit: in a stack with a land unit, an air unit
  // whose group has off-city hexes is restricted as well. OffCityGroupOf repeats these conditions
  // for the stack as a whole, so a change to one belongs in the other too.
  if (groups == nullptr || power == nullptr ||
      U.UnitType() == TUnitType::utFort || S.LandUnitsInStack() == 0 ||
      !session.setup.OffCityInEffect[static_cast<std::size_t>(power->Value)]) {
    return R::mvOK;
  }
  const std::vector<TSmallPoint>* hexes = OffCityHexesOf(session, U, *power);
  if (hexes == nullptr || hexes->empty()) return R::mvOK;
  const auto& used = groups->OffCityUsed[static_cast<std::size_t>(power->Value)];
  // A hex serves only once and for a single unit. If a group has hexes A and B and A is used, one
  // unit may go to B, but two together are refused there, and A is refused to everybody.
  if (ZoneContains(*hexes, Hex) && !ZoneContains(used, Hex)) {
    if (S.Count() > 1) return R::mvReinforcementOffCity;
    offCityPlacement = true;
    return R::mvOK;
  }
  // Elsewhere the group's units may only arrive in their off-city hexes:
  // the message names one left, or (none left) the deciding computer
  // postpones the units.
  return R::mvReinforcementOffCity;
}

// Finds the location rule of the unit's set-up group and tests the hex against it. The rule says
// only where the group belongs; cities, ports and control are mostly left to the tests that follow
// in Unit. The results are specific to each kind of rule so that the player can be told what was
// missed.
R TSetupTest::Location(const TUnit& U) const {
  const TSetupGroups* groups = session.setupGroups.get();
  const std::uint16_t group = U.SetupGroupIndex();
  const TPhase phase = G.Phase();
  TSetupLocation partisan;
  partisan.LType = L::lPartisan;
  const TSetupLocation* loc = nullptr;
  // Group numbers start at 1, so group 3 reads slot 2. A unit without a valid group may go
  // anywhere as far as this test goes in the set-up and reinforcement phases; in other phases it
  // is held to the partisan rule. That rule is a local object declared above, so that loc stays
  // valid through the switch.
  if (groups != nullptr && group >= 1 && group <= groups->SetupLocationTable.size()) {
    loc = &groups->SetupLocationTable[group - 1u];
  } else if (phase != TPhase::pSetup && phase != TPhase::pReinforcement) {
    loc = &partisan;
  } else {
    return R::mvOK;
  }
  const TScenarioType sc = session.setup.scenario;
  const bool ussr = cs.Is(U.ControllingMajorPower(), TMajorCountries::mcUSSR);
  const auto need = [](bool Holds, R Else) { return Holds ? R::mvOK : Else; };
  switch (loc->LType) {
    case L::lAny:
    case L::lConstructionPool:
    case L::lRepairPool:
    case L::lProduction:
    case L::lReplacement:
    case L::lTransferPool:
      return R::mvOK;
    case L::lAnyControlledNotEnemyZOC:
      // The hex must belong to the unit's own major power; control by a partner on the same side
      // is not enough.
      return need(controlMP != nullptr && controlMP == U.ControllingMajorPower() &&
                      !U.Enemy_ZOC(Hex, true),
                  R::mvReinforcementEnemyZOC);
    case L::lAligned: {
      // A minor country or major power (a major power is a minor country
      // too) the set-up power has aligned or holds the force pool of: every
      // power holds its own force pool, so "Germany/aligned countries" is
      // Germany's home and the minor countries aligned with it.
      const TMajorCountry* power = SetupCountryNow(session);
      const TGovernedArea* home = map.GetHexHomeCountry(Hex.x, Hex.y);
      const bool northernIreland = Is(TNamedCountry::ncNorthernIreland);
      // Northern Ireland is judged by the country the hex lies in, every other hex by its home
      // country. The relation is then asked of the power that sets up, not of the one that
      // controls the unit, except for the American option below.
      const TGovernedArea* ally = northernIreland ? country : home;
      bool holds = false;
      if (power != nullptr && ally != nullptr &&
          (northernIreland || ally->IsAtLeast(TCountryClass::MinorCountry))) {
        const TRelations rel = power->GetRelations(ally->ID);
        holds = rel == TRelations::crAligned || rel == TRelations::crForcePool;
      }
      if (!holds && northernIreland &&
          cs.Is(U.ControllingMajorPower(), TMajorCountries::mcUnitedStates)) {
        holds = USEntryOptions(session).OptionTaken(TUSEntryOption::useOccupyNorthernIreland);
      }
      return need(holds, R::mvSetupAligned);
    }
    case L::lEurope: {
      bool holds = Europe() || Africa();
      // In these two scenarios Siberia is closed to Soviet units of this group, while units of
      // other powers keep the plain rule.
      if ((sc == TScenarioType::scBarbarossa || sc == TScenarioType::scFascistTide) && ussr) {
        holds = holds && !Is(TNamedCountry::ncSiberia);
      }
      return need(holds, R::mvSetupEurope);
    }
    case L::lEuropeAsia:
      return need(Europe() || Asia(), R::mvSetupEuropeAsia);
    case L::lEuropeNoMed:
      return need(Europe() && !Is(TNamedCountry::ncRumania) && !Is(TNamedCountry::ncIraq) &&
                      !NextTo("Black Sea") && !NextTo("Caspian Sea") && !NextTo("Italian Coast") &&
                      !NextTo("Western Mediterranean Sea") &&
                      !NextTo("Eastern Mediterranean Sea"),
                  R::mvSetupEuropeNoMed);
    case L::lEuropeMed:
      return need(Europe() && (NextTo("Western Mediterranean Sea") || NextTo("Italian Coast") ||
                               NextTo("Eastern Mediterranean Sea")),
                  R::mvSetupEuropeMed);
    case L::lEuropeUSAEastCoast:
      return need(Europe() || Africa() || USAEastCoast(), R::mvSetupEuropeUSAEastCoast);
    case L::lPacific:
      return need(Pacific(), R::mvSetupPacific);
    case L::lAmerica:
      return need(America(), R::mvSetupAmerica);
    case L::lPacificAmerica:
      return need(Pacific() || America(), R::mvSetupPacificAmerica);
    case L::lPacificAsia:
      return need(Pacific() || Asia(), R::mvSetupPacificAsia);
    case L::lPacificUSA:
      return need(Pacific() || IsUSA(), R::mvSetupPacificUSA);
    case L::lPacificUSAChina:
      return need(Pacific() || IsUSA() || cs.Is(country, TMajorCountries::mcChina),
                  R::mvSetupPacificUSAChina);
    case L::lPacificUSAWestCoast:
      return need(Pacific() || USAWestCoast(), R::mvSetupPacificUSAWestCoast);
    case L::lAfrica:
      return need(Africa(), R::mvSetupAfrica);
    case L::lUSAEuropePacific:
      return need(IsUSA() || Europe() || Africa() || Pacific(), R::mvSetupUSAEuropePacific);
    case L::lUSAWestCoast:
      return need(USAWestCoast(), R::mvSetupUSAWestCoast);
    case L::lUSAEastCoast:
      return need(USAEastCoast(), R::mvSetupUSAEastCoast);
    case L::lCountryCity: {
      const R refused =
          U.UnitType() == TUnitType::utPartisan ? R::mvSetupPartisan : R::mvSetupCountryCity;
      const TMajorCountry* mine = U.ControllingMajorPower();
      const TSides side = U.Side();
      // The rule takes two forms. With a list of countries, any hex of a listed country will do if
      // the unit's side holds it; without one, the unit is tied to a city.
      if (loc->CountryCount > 0) {
        const std::uint8_t id = map.GetHexCountryID(Hex.x, Hex.y);
        bool listed = false;
        for (std::size_t i = 0; i < loc->CountryCount && i < loc->CountryInfo.size(); ++i) {
          // An entry counts only when it is marked Allowed. The loop is bounded by the stored
          // count and the array's size, so a count that is too large cannot read past the end.
          listed = listed || (loc->CountryInfo[i].Allowed && loc->CountryInfo[i].Country == id);
        }
        if (!listed && IsCommunistChinese(cs, U)) {
          listed = cs.Is(country, TMajorCountries::mcChina) ||
                   Is(TNamedCountry::ncNationalistChina);
        }
        // A conquered country is held by its conqueror as well as by the
        // power that keeps its units in exile: Germany sets up in the Poland
        // it took.
        const auto heldBySide = [side](const TMajorCountry* holder) {
          return holder != nullptr && holder->Side() == side;
        };
        // The hex itself held by the unit's side counts too: Japan sets up
        // in the parts of China it holds, Germany in the Soviet land it took.
        const bool held = country != nullptr &&
                          (heldBySide(country->ControllingMajorPower()) ||
                           heldBySide(country->ConquerorOrControllingMajorCountry()) ||
                           heldBySide(controlMP));
        if (!listed || mine == nullptr || !held) return refused;
        // The room for a factory is tested only after the country and control have passed, so a
        // full city in the wrong country gives the country refusal.
        if (U.UnitType() == TUnitType::utFactory && map.NoRoomForFactory(Hex.x, Hex.y)) {
          return R::mvCityCapacityFactory;
        }
        return R::mvOK;
      }
      bool there = false;
      // Militia go by the city of the unit itself and ignore the name in the rule. If a rule has
      // neither countries nor a city name, no hex suits any other type of unit.
      if (U.UnitType() == TUnitType::utMilitia) {
        there = U.UnitCity() == Hex;
      } else if (!loc->CityName.empty()) {
        // The hex itself or, for a city-based volunteer, a neighbour.
        there = NamedCity(Hex, *loc);
        if (!there && U.UnitType() == TUnitType::utCityBasedVolunteer &&
            OptionOn(session, TOptionalRule::CityBasedVolunteers)) {
          for (THexsideRange h = 0; h < 6 && !there; ++h) {
            TSmallPoint next;
            there = TMap::AdjacentHexLegal(Hex.x, Hex.y, h, next) && NamedCity(next, *loc);
          }
        }
      }
      // Control is asked of the hex where the unit goes. For a volunteer placed beside its city
      // that is the neighbour hex, not the city.
      const bool held = controlMP != nullptr && controlMP->Side() == side;
      return need(there && held, refused);
    }
    case L::lPorts:
      return need(map.GetAdjacentToSeaArea(Hex.x, Hex.y, loc->SeaAreaID), R::mvSetupPorts);
    case L::lPartisan: {
      // Siberian and Ukrainian partisans rise in their own part of the
      // USSR; the others anywhere in their home country.
      const TGovernedArea* own = U.CountryObject();
      bool home = false;
      if (cs.Is(own, TNamedCountry::ncSiberia) || cs.Is(own, TNamedCountry::ncUkraine)) {
        home = country == own;
      } else {
        home = map.GetHexHomeCountryID(Hex.x, Hex.y) == U.HomeCountry();
      }
      const TSides other = OppositeSide(U.Side());
      const std::uint8_t zoc = map.GetHexZOCSides(Hex.x, Hex.y);
      // Clears the other side's bit and sees whether any remains. If the other side has the value
      // 1, its mask is 2: zone values 0 and 2 pass, while 1 and 3 fail because another zone of
      // control reaches the hex.
      const bool zocOfOtherOnly =
          (zoc & ~static_cast<unsigned>(1u << static_cast<unsigned>(other))) == 0;
      return need(home && controlMP != nullptr && controlMP->Side() == other && zocOfOtherOnly,
                  R::mvSetupPartisan);
    }
    case L::lCommunist:
      return need(map.ValidComChineseSetupHex(Hex.x, Hex.y), R::mvSetupCommunist);
    case L::lSpecificHex:
      return need(Hex.x == loc->SpecificColumn && Hex.y == loc->SpecificRow, R::mvSpecificHex);
    case L::lWarlordHex: {
      const bool communist = IsCommunistChinese(cs, U);
      if (communist && !map.ValidComChineseSetupHex(Hex.x, Hex.y)) return R::mvSetupCommunist;
      const TMajorCountry* power =
          communist ? cs.Major(TMajorCountries::mcChina) : SetupCountryNow(session);
      const TSmallPoint spot{static_cast<std::int16_t>(loc->SpecificColumn),
                             static_cast<std::int16_t>(loc->SpecificRow)};
      // During the opening set-up a warlord may stand up to 6 hexes from his spot, so distance 6
      // passes and 7 fails. In later phases only the spot itself will do. In both cases the hex
      // must be controlled by the power itself, not by a partner.
      const bool near = phase == TPhase::pSetup ? map.HexDistance(spot, Hex) <= 6 : spot == Hex;
      return need(power != nullptr && controlMP == power && near, R::mvWarlordHex);
    }
    case L::lEuropeNotRumania:
      return need((Europe() || Africa()) && !Is(TNamedCountry::ncRumania) &&
                      !Is(TNamedCountry::ncSouthDobruja) && !Is(TNamedCountry::ncTransylvania) &&
                      !Is(TNamedCountry::ncBessarabia),
                  R::mvSetupEuropeNotRumania);
    case L::lFascistTide:
      return need(PlaceIs("Suez") || PlaceIs("Cape Town"), R::mvFascistTide);
  }
  return R::mvOK;
}

// True in two situations: the unit placing step of the reinforcement phase, and the step of the
// war declaration phase in which an attacked minor country is set up. Elsewhere Reinforcement asks
// for nothing, so the opening set-up is free of its city and port rules.
bool TSetupTest::PlacingReinforcements() const {
  const TMajorCountry* local = G.LocalMajorPower();
  if (G.Phase() == TPhase::pReinforcement) {
    // Only while the local deciding major power places its units.
    return ReinforceSubPhaseNow(session) == TReinforceSubPhase::RspPlaceUnits;
  }
  if (G.Phase() != TPhase::pDeclareWar || local == nullptr) return false;
  const TPhaseObj* dow = G.PhaseObject(TPhase::pDeclareWar);
  return dow != nullptr && static_cast<TDOWSubPhase>(dow->CurrentSubPhase(local->Value)) ==
                               TDOWSubPhase::DspSetupAttackedMinor;
}

R TSetupTest::Reinforcement(const TUnit& U, bool& Accepted) const {
  if (offCityPlacement || !PlacingReinforcements()) return R::mvOK;
  const TUnitType type = U.UnitType();
  // A carrier plane in a port is looked at before the city rule, because a port without a city
  // would refuse it as an air unit. If no unit in the hex can take it, it falls through and needs
  // a city like other air units.
  if (U.IsCarrierPlane() && Port()) {
    const TMapStack& target = Target();
    for (std::int32_t i = 0; i < target.Count(); ++i) {
      const TUnit* carrier = target.GetItem(i);
      if (carrier != nullptr && U.CanLoadOnto(G.Phase(), AirSubPhaseNow(session), carrier)) {
        Accepted = true;
        return R::mvOK;
      }
    }
  }
  if (type == TUnitType::utTerritorial) {
    return City() || Port() ? R::mvOK : R::mvReinforcementCityPort;
  }
  // Militia are left out here because their location rule can already tie them to their own city.
  if ((U.IsLandUnit() || U.IsAirUnit()) && type != TUnitType::utMilitia && !City()) {
    return R::mvReinforcementCity;
  }
  if (U.IsNavalUnit() && !Port()) return R::mvReinforcementPort;
  return R::mvOK;
}

R TSetupTest::Factory(const TUnit& U) const {
  if (U.UnitType() != TUnitType::utFactory) return R::mvOK;
  if (!City()) return R::mvFactoryNeedsCity;
  const TMajorCountry* owner = U.ControllingMajorPower();
  const TGovernedArea* home = owner;
  // A conquered power with a new home country builds there, so the new home replaces the power in
  // the comparison below.
  if (owner != nullptr && owner->Conquered() && owner->NewHomeCountry != nullptr) {
    home = owner->NewHomeCountry;
  }
  const TGovernedArea* hexHome = map.GetHexHomeCountryCommonwealth(Hex.x, Hex.y);
  if (home == nullptr || hexHome != home) return R::mvNoHomeCity;
  if (map.NoRoomForFactory(Hex.x, Hex.y)) return R::mvCityCapacityFactory;
  // Counts the factories of the whole stack in hand, so two carried together are refused even in a
  // city with room for both.
  if (S.Factories() > 1) return R::mvOneFactoryOnly;
  // While the United Kingdom is unconquered, Commonwealth factories must go there. Once it is
  // conquered, the home test above is the only one that limits them to a country.
  if (cs.Is(owner, TMajorCountries::mcCommonwealth)) {
    const TGovernedArea* uk = cs.Named(TNamedCountry::ncUnitedKingdom);
    if (uk != nullptr && !uk->Conquered() && map.GetHexHomeCountry(Hex.x, Hex.y) != uk) {
      return R::mvNoHomeCity;
    }
  }
  return R::mvOK;
}

R TSetupTest::Control(const TUnit& U) const {
  const TGovernedArea* control = map.GetHexControl(Hex.x, Hex.y);
  const TGovernedArea* own = U.CountryObject();
  const TSides side = U.Side();
  // A major power's own units: its own country's, and those of a country
  // of its without hexes (the German SS), whose home is the power itself.
  const auto powersOwn = [own] {
    if (own == nullptr || own->AsMajorCountry() != nullptr) return true;
    const TMinorCountry* home = own->HasHexes ? nullptr : own->HomeCountry();
    return home != nullptr && home->AsMajorCountry() != nullptr;
  };
  // Control by the right side is not enough for units of a minor country: they must also cooperate
  // with the country that controls the hex. A power's own units skip that second question. When
  // this fails, the list of exceptions below gets the last word.
  bool held = controlMP != nullptr && control != nullptr && controlMP->Side() == side &&
              (powersOwn() || U.CooperatesWithCountry(control->ID));
  if (!held) {
    const TScenarioType sc = session.setup.scenario;
    const bool nationalist = cs.Is(own, TNamedCountry::ncNationalistChina);
    const bool communist = IsCommunistChinese(cs, U);
    const bool chineseHex = cs.Is(country, TMajorCountries::mcChina) ||
                            Is(TNamedCountry::ncNationalistChina) ||
                            Is(TNamedCountry::ncCommunistChina);
    // Filled only in the Setup phase, since the exception for Vichy French units depends on
    // Germany being the power that sets up.
    const TMajorCountry* settingUp = G.Phase() == TPhase::pSetup ? SetupCountryNow(session) : nullptr;
    held =
        (nationalist && cs.Is(control, TNamedCountry::ncCommunistChina)) ||
        (cs.Is(own, TMajorCountries::mcVichyFrance) &&
         cs.Is(settingUp, TMajorCountries::mcGermany)) ||
        (U.UnitType() == TUnitType::utTerritorial &&
         map.GetHexHomeCountryOrTerritoryID(Hex.x, Hex.y) == U.HomeCountryOrTerritory()) ||
        (nationalist && Is(TNamedCountry::ncBurma) &&
         cs.Is(controlMP, TMajorCountries::mcCommonwealth) &&
         (sc == TScenarioType::scWakingGiant || sc == TScenarioType::scBruteForce ||
          sc == TScenarioType::scDarkness)) ||
        (sc == TScenarioType::scDarkness &&
         cs.Is(U.ControllingMajorPower(), TMajorCountries::mcUnitedStates) &&
         cs.Is(country, TMajorCountries::mcChina)) ||
        (communist && offCityPlacement && chineseHex) ||
        // The Communists set up around their cities in hexes China holds
        // too, as their set-up hexes say; without this only the cities
        // themselves would take them and their list could not be placed.
        (communist && G.Phase() == TPhase::pSetup && map.ValidComChineseSetupHex(Hex.x, Hex.y));
    if (!held) return R::mvSetupControl;
  }
  // Control of a hex does not prove that it is empty of the enemy, so the units there are checked
  // as well. Hexes allowed by an exception and controlled by the other side, or by nobody, do not
  // get this check.
  if (controlMP != nullptr && controlMP->Side() == side && S.EnemyStack(Target())) {
    return R::mvSetupEnemyUnit;
  }
  return R::mvOK;
}

R TSetupTest::Territorial(const TUnit& U) const {
  if (U.UnitType() != TUnitType::utTerritorial) return R::mvOK;
  const TGovernedArea* where = map.GetHexHomeCountryOrTerritory(Hex.x, Hex.y);
  // Units of AOI may use any area whose parent is AOI, as well as AOI itself. Other territorials
  // need exactly their own home country or territory, and a hex without either refuses them all.
  if (cs.Is(U.CountryObject(), TNamedCountry::ncAOI)) {
    const TGovernedArea* aoi = cs.Named(TNamedCountry::ncAOI);
    const bool group = where != nullptr && (where == aoi || where->Parent() == aoi);
    return group ? R::mvOK : R::mvSetupTerritorial;
  }
  return where != nullptr && where->ID == U.HomeCountryOrTerritory() ? R::mvOK
                                                                     : R::mvSetupTerritorial;
}

// The group that restricts the stack to off-city hexes, and the power
// whose off-city lists hold them; false when no unit is so restricted.
bool OffCityGroupOf(const Session& session, const TMovingStack& Stack, const TUnit*& Unit,
                    const TMajorCountry*& Power) {
  const TSetupGroups* groups = session.setupGroups.get();
  if (groups == nullptr || groups->CollectingOffCity || session.countries == nullptr ||
      Stack.LandUnitsInStack() == 0) {
    return false;
  }
  // The first restricted unit in stack order speaks for the whole stack. Unit and Power are
  // written only when the result is true, so callers must not read them otherwise.
  for (std::int32_t i = 0; i < Stack.Count(); ++i) {
    const TUnit* u = Stack.GetItem(i);
    if (u == nullptr || u->UnitType() == TUnitType::utFort) continue;
    const TMajorCountry* power = SetupPowerOf(session, *u);
    if (power == nullptr || !session.setup.OffCityInEffect[static_cast<std::size_t>(power->Value)])
      continue;
    const std::vector<TSmallPoint>* hexes = OffCityHexesOf(session, *u, *power);
    if (hexes != nullptr && !hexes->empty()) {
      Unit = u;
      Power = power;
      return true;
    }
  }
  return false;
}

}  // namespace

// A missing part of the session and a hex off the map give the same control refusal. These checks
// must stay ahead of the test object, whose constructor asks the map about the hex and
// dereferences the session's parts.
TMoveResult TMovingStack::CanSetup(std::int32_t Column, std::int32_t Row) const {
  Session& session = CurrentSession();
  if (session.Game() == nullptr || session.map == nullptr || session.countries == nullptr ||
      session.unitStacks == nullptr || !TMap::LegalHex(Column, Row)) {
    return TMoveResult::mvSetupControl;
  }
  TSetupTest test(*this, session, Column, Row);
  return test.Run();
}

// Gives the first hex in the group's list that is not yet used. kNoHex has two meanings here, that
// no unit is restricted or that no hex is left, so use OffCityPlacesLeft to tell them apart.
TSmallPoint OffCityExampleHex(const Session& session, const TMovingStack& Stack) {
  const TUnit* unit = nullptr;
  const TMajorCountry* power = nullptr;
  if (!OffCityGroupOf(session, Stack, unit, power)) return kNoHex;
  const auto& used = session.setupGroups->OffCityUsed[static_cast<std::size_t>(power->Value)];
  // The list can be dereferenced because OffCityGroupOf returned true only after finding it
  // present and not empty.
  for (TSmallPoint hex : *OffCityHexesOf(session, *unit, *power)) {
    if (!ZoneContains(used, hex)) return hex;
  }
  return kNoHex;
}

bool OffCityPlacesLeft(const Session& session, const TMovingStack& Stack) {
  const TUnit* unit = nullptr;
  const TMajorCountry* power = nullptr;
  // A stack without restricted units always has places left in this sense, so the callers do not
  // postpone it.
  if (!OffCityGroupOf(session, Stack, unit, power)) return true;
  return !(OffCityExampleHex(session, Stack) == kNoHex);
}

// Returns true only when units were postponed. The whole stack goes, not just the restricted unit
// that ran out of hexes, and the message is shown once, before the units leave.
bool PostponeUnitsWithoutOffCityPlace(Session& session, TMovingStack& Stack) {
  if (OffCityPlacesLeft(session, Stack)) return false;
  ShowInformativeMessage(session, "OffCityNoPlace",
                         "There is no place available for the units remaining to be set up.  "
                         "They will try to arrive next turn.");
  // The units leave the stack as they go, so a second call finds none.
  while (Stack.Count() > 0) {
    // Taken from the end, so that the remaining units keep their places. Each unit leaves the
    // stack before it moves to the next turn; an empty slot is removed too, otherwise the loop
    // would not end.
    TUnit* unit = Stack.GetItem(Stack.Count() - 1);
    Stack.DeleteUnitObject(unit);
    if (unit != nullptr) unit->MoveToNextTurn();
  }
  return true;
}

}  // namespace veltrana
