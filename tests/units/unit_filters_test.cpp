// The unit filters over a fixture of units of every kind: a table per group
// of filters, the filters with inputs of their own, the mended route filters,
// and a sweep of every filter and relation that must leave the game as it
// was.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "countries/minor_country.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "game/state_digest.h"
#include "relations_fixture.h"
#include "standins/rule_not_built.h"
#include "support/chosen_us_entry_options.h"
#include "units/air_unit.h"
#include "units/special_unit.h"
#include "units/unit_filter.h"
#include "units/unit_filter_inputs.h"
#include "units/unit_filters_air.h"
#include "units/unit_filters_allegiance.h"
#include "units/unit_filters_naval.h"
#include "units/unit_filters_relations.h"
#include "units/unit_filters_selection.h"
#include "units/unit_filters_special.h"
#include "units/unit_filters_state.h"
#include "units/unit_filters_types.h"
#include "world/route_hex_list.h"

namespace veltrana::testing {
namespace {

using enum TUnitType;
using namespace fixture;
using namespace ufilter;

// Pairs a filter with its spelled name. A bare TUnitFilter cannot say which function it is, so the
// name is carried along for the message of a failing row. Both the expectation tables and the big
// sweep at the end are built from it.
struct NamedFilter {
  // Points at a string literal wherever this file builds a NamedFilter, so nothing has to free it.
  const char* name;
  TUnitFilter filter;
};

// Holds one world with thirty units that the tests below share by key: sixteen land units, three
// air units, seven ships and four markers. The tables compare whole sets of keys, so a unit added
// here must also be entered in each table row whose filter passes it, or those rows fail.
class UnitFiltersTest : public RelationsWorldTest {
 protected:
  // The base set-up has to run first, since the lines after it already use the session and its
  // map. Terrain and country of the third hex follow, then the units, and last the placement,
  // which looks the units up by key.
  void SetUp() override {
    RelationsWorldTest::SetUp();
    session().map->SetTerrain(kEast.x, kEast.y, TTerrainTypes::teClear);
    // This country is what the test on foreign corps turns on. The Soviet army is placed in this
    // hex further down, and the same army is then judged once for Poland and once for Spain.
    session().map->SetHexCountryID(kEast.x, kEast.y, EasternPoland);
    Add("inf", Land(Germany));
    // Apart from the small flag this is the same German unit as inf. The flag moves it from the
    // corps and armies to the divisions, and it makes div the one small infantry unit in the
    // fixture, which the size test depends on.
    Add("div", Land(Germany))->SetSmall(true);
    Add("supply", Land(Germany, utSupply));
    Add("leader", Land(Germany, utLeader));
    Add("hq", Land(Germany, utArmorHQ));
    Add("armor", Land(Germany, utArmor));
    Add("art", Land(Germany, utArtillery));
    Add("italian", Land(Italy));
    Add("partisan", Land(Poland, utPartisan));
    Add("brit", Land(UnitedKingdom));
    Add("terr", Land(UnitedKingdom, utTerritorial));
    Add("aussie", Land(Australia, utMarine));
    Add("american", Land(UnitedStates));
    Add("soviet", Land(USSR));
    Add("communist", Land(CommunistChina));
    Add("nationalist", Land(NationalistChina));
    // The air units are made active by the tests that need them in flight. Until then they count
    // as on the ground, even though they have no place on the map.
    Add("fighter", new TAirUnit("Fighter", 1941, utFighter, Germany));
    Add("bomber", new TAirUnit("Bomber", 1941, utLandAir, Germany));
    Add("carrierAir", new TAirUnit("CV Air", 1941, utCarrierAir, Japan));
    Add("cruiser", Ship(utCruiser, UnitedStates));
    Add("battleship", Ship(utBattleship, UnitedKingdom));
    Add("carrier", Ship(utCarrier, Japan));
    Add("sub", Ship(utSubmarine, Germany));
    Add("convoy", Ship(utConvoy, UnitedKingdom))->SetConvoy(1);
    Add("transport", Ship(utNavalTransport, Germany));
    Add("asw", Ship(utASWEscort, UnitedStates));
    // These four are the markers, and the tables expect the same four keys from both IsMarkerType
    // and IsSpecialUnit. They take constructor arguments of their own, so they do not go through
    // Land or Ship.
    Add("oil", new TOilPoints(Germany, 2));
    Add("bp", new TBuildPoints(Germany, 2));
    Add("fort", new TFortUnit(Germany, utFort));
    Add("synth", new TSyntheticOilUnit(Germany, 21, 54, 1941));
    // The German infantry and the British unit go on the two neighbouring land hexes, so that the
    // zone of control test has an enemy pair with one hexside between them.
    Place(*units_["inf"], kLand);
    Place(*units_["brit"], kOtherLand);
    Place(*units_["soviet"], kEast);
    // With the three units above these make seven placed units, and the IsOnMap row expects
    // exactly those seven. Carrier, transport and asw stay off the map, so placing one of them
    // here changes that row.
    for (const char* atSea : {"cruiser", "sub", "convoy", "battleship"}) {
      Place(*units_[atSea], kSea);
    }
  }
  // Returns the pointer with its own type instead of TUnit, so that a setter can be chained on the
  // new unit, as SetUp does with SetSmall and SetConvoy.
  template <class T>
  T* Add(const std::string& key, T* unit) {
    // A key used twice replaces the earlier pointer without notice, and the first unit then drops
    // out of every table and of the sweep. Keys must therefore be unique. The map serves for
    // look-up and deletes nothing.
    units_[key] = unit;
    return unit;
  }
  // Looks up with at, so a mistyped key throws std::out_of_range and fails the test. The index
  // operator would quietly insert a null pointer, which would then be dereferenced here.
  TUnit& U(const std::string& key) { return *units_.at(key); }
  // A filter is called with nothing but the unit, so whatever else it needs, such as a country, a
  // side or a reference unit, is put here beforehand. A value stays in force for the later calls
  // of the same test until it is written again.
  TUnitFilterInputs& in() { return UnitFilterInputs(session()); }
  // The keys of the units the filter passes.
  std::set<std::string> Passing(const TUnitFilter& filter) {
    std::set<std::string> keys;
    for (const auto& [key, unit] : units_) {
      if (filter(*unit)) keys.insert(key);
    }
    return keys;
  }
  // Asks for equality of the sets, so both a missing and a surplus unit fail the row. If
  // IsDivision also passed hq, the result would be art, div, hq and supply against the expected
  // art, div and supply. EXPECT is used, not ASSERT, so the remaining rows still run after a
  // failure.
  void ExpectTable(std::initializer_list<std::pair<NamedFilter, std::set<std::string>>> rows) {
    for (const auto& [filter, keys] : rows) {
      // All rows share the one expectation below, so its line number cannot tell them apart. The
      // trace adds the name of the filter to the failure message.
      SCOPED_TRACE(filter.name);
      EXPECT_EQ(Passing(filter.filter), keys);
    }
  }

  // Belongs to the Soviet army. SetUp gives the hex clear terrain and its country, and the sweep
  // asks about it as well.
  static constexpr TSmallPoint kEast{60, 30};
  // An ordered map, so the units are visited by key in the same order on each run. This matters in
  // the sweep, where one call can leave inputs behind for the next.
  std::map<std::string, TUnit*> units_;
};

// Builds the name and the function from one token, so the two cannot drift apart in a table.
// F(IsHQ) becomes a NamedFilter with the text "IsHQ" and the function ufilter::IsHQ. It works only
// for names that live in ufilter.
#define F(name)          \
  NamedFilter {          \
#name, ufilter::name \
  }

// These filters are asked without setting any input first, so the answers come from the units as
// SetUp left them.
TEST_F(UnitFiltersTest, TypeAndClass) {
  // The rows can be checked against each other. The sixteen land units split into three divisions
  // and thirteen corps or armies with none left over, and the combat types are the same sixteen
  // without supply and leader. The surface ships are the seven naval units without the submarine,
  // while the warships also leave out carrier, convoy and transport.
  ExpectTable({
      {F(IsLandUnitType),
       {"inf", "div", "supply", "leader", "hq", "armor", "art", "italian", "partisan", "brit",
        "terr", "aussie", "american", "soviet", "communist", "nationalist"}},
      {F(IsLandCombatType),
       {"inf", "div", "hq", "armor", "art", "italian", "partisan", "brit", "terr", "aussie",
        "american", "soviet", "communist", "nationalist"}},
      // Artillery and supply count as divisions, leaders, HQs, partisans and
      // territorials as larger units.
      {F(IsDivision), {"art", "div", "supply"}},
      {F(IsCorpsOrArmy),
       {"american", "armor", "aussie", "brit", "communist", "hq", "inf", "italian", "leader",
        "nationalist", "partisan", "soviet", "terr"}},
      {F(IsAirUnitType), {"fighter", "bomber", "carrierAir"}},
      {F(IsBomberAir), {"bomber"}},
      {F(IsNavalUnit), {"cruiser", "battleship", "carrier", "sub", "convoy", "transport", "asw"}},
      {F(IsWarshipType), {"cruiser", "battleship", "asw"}},
      {F(IsSurfaceShip), {"cruiser", "battleship", "carrier", "convoy", "transport", "asw"}},
      {F(IsASWShipOrConvoy), {"convoy", "asw"}},
      {F(IsMarkerType), {"oil", "bp", "fort", "synth"}},
      {F(IsSpecialUnit), {"oil", "bp", "fort", "synth"}},
      {F(IsOilPoints), {"oil"}},
      {F(IsFort), {"fort"}},
      {F(IsArmorHQOrTank), {"hq", "armor"}},
      {F(IsHQ), {"hq"}},
  });
}

// Covers the filters that sort by side, home or power. No war is declared here, so the rows also
// record who is at war when the fixture starts.
TEST_F(UnitFiltersTest, SideAndCountry) {
  // The row for submarines of a major power expects the German one because of this value. It must
  // be set before the table, since the filters run inside ExpectTable.
  in().FilterCountry = major(MC::mcGermany)->ID;
  // Picks the side for IsLandOfFilterSide. With the Allied side chosen, the row holds the eight
  // land units of that side, and the German and Italian ones drop out.
  in().FilterSide = TSides::sdAllied;
  // Side and war are separate questions. The American, Soviet, Chinese and Polish partisan units
  // belong to the Allied side but are missing from the Allied belligerents. Likewise the two
  // Japanese units are missing from the Axis belligerents. The American cruiser and escort still
  // count as Western Allied surface ships, so that filter does not ask for war.
  ExpectTable({
      {F(IsAxisBelligerent),
       {"inf", "div", "supply", "leader", "hq", "armor", "art", "italian", "fighter", "bomber",
        "sub", "transport", "oil", "bp", "fort", "synth"}},
      // The United States is at war with nobody.
      {F(IsAlliedBelligerent), {"brit", "terr", "aussie", "battleship", "convoy"}},
      {F(IsCommonwealthHome), {"brit", "terr", "aussie", "battleship", "convoy"}},
      {F(IsLandOfFilterSide),
       {"american", "aussie", "brit", "communist", "nationalist", "partisan", "soviet", "terr"}},
      {F(IsSubmarineOfMajorPower), {"sub"}},
      {F(IsWesternAlliedSurfaceShip), {"cruiser", "battleship", "convoy", "asw"}},
      {F(IsCommunistChinese), {"communist"}},
      {F(IsJapanese), {"carrierAir", "carrier"}},
  });
}

// Each state is given to one unit and the other units are left alone, so a row with a single key
// shows that the filter follows the state and not the kind of unit.
TEST_F(UnitFiltersTest, StateAndPlacement) {
  U("div").SetDisrupted(true);
  // One flag moves the fighter between two rows. It becomes the only flying plane and leaves the
  // grounded ones, where bomber and carrierAir remain.
  U("fighter").SetActiveUnit(true);
  // Supply is checked on these two units alone, after the table. What the other units would answer
  // is left open, so IsInSupply has no row of its own.
  U("art").SetOutOfSupply(true);
  U("inf").SetOutOfSupply(false);
  // The synthetic oil unit is expected to be working although it is absent from the IsOnMap row.
  // Being on the map is therefore no condition for that filter.
  ExpectTable({
      {F(IsOnMap), {"inf", "brit", "soviet", "cruiser", "sub", "convoy", "battleship"}},
      {F(IsDisrupted), {"div"}},
      {F(IsFlyingAir), {"fighter"}},
      {F(IsAirUnitOnGround), {"bomber", "carrierAir"}},
      {F(IsWorkingSynthOil), {"synth"}},
  });
  EXPECT_FALSE(IsInSupply(U("art")));
  EXPECT_TRUE(IsInSupply(U("inf")));
}

// The size input is sixteen bits wide, but only its low byte decides. 0x0100 has a low byte of 0
// and asks for normal units, while 0x0101 has a low byte of 1 and asks for small ones. A filter
// that tested the whole value against zero would get the 0x0100 case wrong.
TEST_F(UnitFiltersTest, SizeIsReadFromTheLowByteOfTheInput) {
  // Narrows the question to the eight units that Land made without an explicit type. One of them
  // is div, and the other seven form the list for normal size, so together the two answers account
  // for all infantry.
  in().FilterUnitType = utInfantry;
  const struct {
    std::uint16_t small;
    std::set<std::string> passing;
  } cases[] = {
      {0x0001, {"div"}},
      {0x0000, {"inf", "italian", "brit", "american", "soviet", "communist", "nationalist"}},
      // The high byte does not count.
      {0x0100, {"inf", "italian", "brit", "american", "soviet", "communist", "nationalist"}},
      {0x0101, {"div"}},
  };
  for (const auto& c : cases) {
    // The value is printed as a decimal number, so a failure in the 0x0100 case is reported with
    // 256 and one in the 0x0101 case with 257.
    SCOPED_TRACE(c.small);
    in().FilterSmall = c.small;
    EXPECT_EQ(Passing(ufilter::IsOfFilterTypeAndSize), c.passing);
  }
}

// The answer depends on the country that asks as much as on the unit. The Soviet army keeps its
// hex and its war throughout, and only FilterCountry changes, so the different results for Poland
// and Spain come from that input alone.
TEST_F(UnitFiltersTest, ASovietArmyInEasternPolandIsNoForeignCorpsForPoland) {
  // The Soviet unit is no Allied belligerent in the fixture as it starts, as the table of sides
  // shows. The war is declared first so that the refusal for Poland is not simply that of a
  // country at peace.
  War(MC::mcUSSR, MC::mcGermany);
  in().FilterCountry = Poland;
  EXPECT_FALSE(IsForeignAlliedCorps(U("soviet")));
  // The control for the line above. Poland does count the British unit as foreign, so the filter
  // is not just refusing everybody for this country.
  EXPECT_TRUE(IsForeignAlliedCorps(U("brit")));
  // Same army, same hex, another country asking. Spain has no tie to the hex where the army
  // stands, and the army counts as foreign.
  in().FilterCountry = Spain;
  EXPECT_TRUE(IsForeignAlliedCorps(U("soviet")));
  // A unit of the country's own home is not foreign.
  in().FilterCountry = U("brit").HomeCountry();
  EXPECT_FALSE(IsForeignAlliedCorps(U("brit")));
}

// Some filters overwrite an input while they answer, even when the answer is false. A caller that
// needs its FilterUnit or FilterMajorPower after such a call has to set it again, and a reordering
// of calls can change what later filters see.
TEST_F(UnitFiltersTest, FiltersThatWriteTheirInputs) {
  // Starts from a different unit, so that finding the cruiser here afterwards can only be the work
  // of the filter.
  in().FilterUnit = &U("inf");
  EXPECT_FALSE(IsAlliedConvoyUnderAttack(U("cruiser")));
  EXPECT_EQ(in().FilterUnit, &U("cruiser"));
  // Cleared for the same reason. The filter then fills in the major power behind the British unit,
  // which is the Commonwealth, although that unit is no oil at all and the answer is false.
  in().FilterMajorPower = nullptr;
  EXPECT_FALSE(IsRepairableOilOfMajorPower(U("brit")));
  EXPECT_EQ(in().FilterMajorPower, major(MC::mcCommonwealth));
}

// Each refusal is preceded by a passing check on the same unit, with a single change in between.
// This ties the refusal to that change and not to some other condition the unit fails.
TEST_F(UnitFiltersTest, GroundEnemiesAndZonesOfControlAcrossOpenHexsides) {
  // The British unit is the reference for both halves of the test. It stands on the hex next to
  // the German infantry and is at war with Germany from the start.
  in().FilterUnit = &U("brit");
  EXPECT_TRUE(IsGroundEnemyOfRef(U("inf")));
  // A flying plane and a bombarding ship are no ground enemies.
  EXPECT_TRUE(IsGroundEnemyOfRef(U("fighter")));
  // The fighter passed as a ground enemy while it was inactive. Making it active puts it in the
  // air, and the same question is now answered with no.
  U("fighter").SetActiveUnit(true);
  EXPECT_FALSE(IsGroundEnemyOfRef(U("fighter")));
  Place(U("art"), kLand);
  EXPECT_TRUE(IsGroundEnemyOfRef(U("art")));
  // The artillery keeps its hex and its owner, and only the bombarding flag is new, so the flag
  // alone takes it off the list of ground enemies.
  U("art").SetBombarding(true);
  EXPECT_FALSE(IsGroundEnemyOfRef(U("art")));

  // The unit stands on kLand and the reference on kOtherLand, so the hexside between these two
  // hexes is the one that has to be open.
  TUnit& german = U("inf");
  EXPECT_TRUE(IsEnemyZOCAcrossOpenHexside(german));
  // The hexside holds a set of terrain bits, and HexsideBit turns one terrain into its bit. With
  // the alpine bit set the zone no longer reaches across.
  session().map->SetHexsideTerrainSet(kLand.x, kLand.y, TowardsOtherLand(),
                                      HexsideBit(THexsideTerrainTypes::hsAlpine));
  EXPECT_FALSE(IsEnemyZOCAcrossOpenHexside(german));
  // An empty set opens the hexside again. The check that follows has to pass before the weather is
  // changed, or the last refusal could still be owed to the alpine hexside.
  session().map->SetHexsideTerrainSet(kLand.x, kLand.y, TowardsOtherLand(), 0);
  EXPECT_TRUE(IsEnemyZOCAcrossOpenHexside(german));
  // Weather is kept by zone and not by hex, so the zone of the German unit's hex is looked up
  // first and serves as the index. The storm covers the whole zone.
  session().weather[static_cast<std::size_t>(session().map->GetWeatherZone(kLand.x, kLand.y))] =
      TWeatherTypes::wStorm;
  EXPECT_FALSE(IsEnemyZOCAcrossOpenHexside(german));
}

// Before any war, the American cruiser becomes a target for Germany only when three things meet:
// the option is chosen, the sea area is the East Coast, and the ship is in section 0. The test
// starts without the option, adds it, and then breaks the other two conditions one at a time.
TEST_F(UnitFiltersTest, EastCoastEscortsMakeUSShipsTargetsOnTheEastCoastOnly) {
  // Puts option answers under the control of the test. The reference is kept because the option is
  // switched on later, between two checks of the same ship.
  ChosenUSEntryOptions& options = UseChosenUSEntryOptions(session());
  session().seaAreaIDs = std::make_unique<TSeaAreaIDs>();
  // Names and ids run in parallel, so the index of a name is also the slot of its id. Searching by
  // name keeps the test independent of the order of the list. The ids 1 and 2 are the test's own
  // choice and need only match the values given to FilterSeaArea below.
  for (std::size_t i = 0; i < TSeaAreaIDs::kCount; ++i) {
    const std::string name = TSeaAreaIDs::kNames[i];
    if (name == "East Coast") session().seaAreaIDs->ids[i] = 1;
    if (name == "North Atlantic") session().seaAreaIDs->ids[i] = 2;
  }
  TUnit& cruiser = U("cruiser");
  cruiser.SetSection(0);
  in().FilterMajorPower = major(MC::mcGermany);
  in().FilterOtherMajorPower = major(MC::mcUnitedStates);
  in().FilterSeaArea = 1;
  EXPECT_FALSE(IsNavalTargetOfFilterMajorPower(cruiser));
  // The enum value serves as the position of the bit. Nothing else changes between the refusal
  // above and the acceptance below.
  options.chosen.set(static_cast<std::size_t>(TUSEntryOption::useEastCoastEscorts));
  EXPECT_TRUE(IsNavalTargetOfFilterMajorPower(cruiser));
  in().FilterSeaArea = 2;
  EXPECT_FALSE(IsNavalTargetOfFilterMajorPower(cruiser));
  // Only in section 0, and never a convoy or transport.
  in().FilterSeaArea = 1;
  // The sea area was put back to 1 just before, so the section is the only condition that is now
  // broken.
  cruiser.SetSection(1);
  EXPECT_FALSE(IsNavalTargetOfFilterMajorPower(cruiser));
  // At war, any fighting ship is a target.
  in().FilterMajorPower = major(MC::mcCommonwealth);
  // No war between the Commonwealth and Japan exists yet, so the Japanese carrier is no target.
  // The next line declares it and the same question is answered with yes, although the carrier was
  // never placed and FilterOtherMajorPower still names the United States.
  EXPECT_FALSE(IsNavalTargetOfFilterMajorPower(U("carrier")));
  War(MC::mcCommonwealth, MC::mcJapan);
  EXPECT_TRUE(IsNavalTargetOfFilterMajorPower(U("carrier")));
}

// The route runs from land over one sea hex to land again. Both the submarine and the convoy stand
// on that middle hex.
TEST_F(UnitFiltersTest, TheRouteFiltersCountTheUnitAtSeaOnTheRoute) {
  TRouteHexList route;
  // The third value of a route hex is true for the two land hexes and false for the sea hex
  // between them.
  route.Add(TRouteHex{kLand.x, kLand.y, true});
  route.Add(TRouteHex{kSea.x, kSea.y, false});
  route.Add(TRouteHex{kOtherLand.x, kOtherLand.y, true});
  in().FilterCountry = major(MC::mcGermany)->ID;
  // A missing route is valid input and means that no unit is on it. The filter must answer false
  // here without following the null pointer.
  in().FilterRoute = nullptr;
  EXPECT_FALSE(IsSubmarineOfMajorPowerOnRoute(U("sub")));
  in().FilterRoute = &route;
  EXPECT_TRUE(IsSubmarineOfMajorPowerOnRoute(U("sub")));
  // FilterCountry still names Germany while the convoy is British. The convoy filter therefore
  // goes by the route and the kind of ship and not by the owner, unlike the submarine filter,
  // which is asked about a power.
  EXPECT_TRUE(IsConvoyOnFilterRoute(U("convoy")));
  EXPECT_FALSE(IsConvoyOnFilterRoute(U("sub")));
  // A submarine in port is not on the route.
  EXPECT_FALSE(IsSubmarineOfMajorPowerOnRoute(U("transport")));
}

// Compares a plane and a submarine in the same sea area. Bad weather takes out the plane and
// leaves the submarine, which only drops out once it is returning to base.
TEST_F(UnitFiltersTest, NavalCombatNeedsShipsOrPlanesAtSeaInFairWeather) {
  TUnit& fighter = U("fighter");
  // The fighter needs both steps to resemble a plane on a naval mission: it is made active and put
  // in the sea hex, where SetUp had left it grounded and off the map.
  fighter.SetActiveUnit(true);
  Place(fighter, kSea);
  EXPECT_TRUE(CanTakePartInNavalCombat(fighter));
  EXPECT_TRUE(CanTakePartInNavalCombat(U("sub")));
  // The zone comes from the sea area and not from a hex, since a sea area carries its own weather
  // zone. A blizzard set in any other zone would leave the fighter able to fight.
  session().weather[static_cast<std::size_t>(session().seaAreas->GetItem(kSeaArea)->WeatherZone)] =
      TWeatherTypes::wBlizzard;
  EXPECT_FALSE(CanTakePartInNavalCombat(fighter));
  EXPECT_TRUE(CanTakePartInNavalCombat(U("sub")));
  // The submarine passed just above. Now the phase is naval movement and the ship is marked as
  // returning to base, and with both in place it no longer takes part.
  SetPhase(TPhase::pNavalMovement);
  U("sub").SetReturningToBase(true);
  EXPECT_FALSE(CanTakePartInNavalCombat(U("sub")));
  EXPECT_FALSE(CanTakePartInNavalCombat(U("inf")));
}

TEST_F(UnitFiltersTest, TheUnitWindowsShowTheirSectionAndSides) {
  TUnit& cruiser = U("cruiser");
  cruiser.SetSection(2);
  // A section of -1 stands for no restriction, so the cruiser in section 2 is shown. Zero could
  // not serve for this, because 0 is a real section.
  in().UnitsInHexSection = -1;
  EXPECT_TRUE(IsShownInUnitsInHexWindow(cruiser));
  in().UnitsInHexSection = 3;
  EXPECT_FALSE(IsShownInUnitsInHexWindow(cruiser));
  // A unit on land shows whatever the section.
  EXPECT_TRUE(IsShownInUnitsInHexWindow(U("inf")));
  // The side is compared only while this check is on. The German infantry was shown a moment ago
  // and disappears now, because the Axis flag is false and asks for the other side, to which the
  // British unit belongs.
  in().UnitsInHexSideCheck = true;
  in().UnitsInHexAxis = false;
  EXPECT_FALSE(IsShownInUnitsInHexWindow(U("inf")));
  EXPECT_TRUE(IsShownInUnitsInHexWindow(U("brit")));
  in().NavalCombatSection = 2;
  EXPECT_TRUE(IsShownInNavalCombatSection(cruiser));
  // Here 0 means section 0 and nothing wider, so the cruiser in section 2 is left out.
  in().NavalCombatSection = 0;
  EXPECT_FALSE(IsShownInNavalCombatSection(cruiser));
  // Move and range sets hold the values 0 to 15.
  in().FilterMoveSet = static_cast<std::uint16_t>(1u << cruiser.Move());
  // The expectation is worked out from the ship's own move, so the test holds for any value: a
  // move up to 15 must be found in the set, and a higher one must not.
  EXPECT_EQ(IsShipWithMoveInFilterSet(cruiser), cruiser.Move() <= 15);
  EXPECT_FALSE(IsShipWithMoveInFilterSet(U("inf")));
}

// Filters and relations are questions, and asking them must not alter the game or use up dice
// rolls. The test calls them for the thirty units, ignores the answers, and compares the state
// before and after.
TEST_F(UnitFiltersTest, SweepingEveryFilterAndRelationChangesNothing) {
  // The list is kept by hand, and nothing here notices a filter that is left out. A new filter is
  // swept only once it has a line of its own, where the text and the function should name the same
  // filter.
  const NamedFilter filters[] = {
      {"IsAirUnitType", ufilter::IsAirUnitType},
      {"IsAirNotCarried", ufilter::IsAirNotCarried},
      {"IsEngineerOrHQ", ufilter::IsEngineerOrHQ},
      {"IsArmor", ufilter::IsArmor},
      {"IsArmorHQOrTank", ufilter::IsArmorHQOrTank},
      {"IsArmorHQOrMotorizedUp", ufilter::IsArmorHQOrMotorizedUp},
      {"IsArtilleryType", ufilter::IsArtilleryType},
      {"IsASWShip", ufilter::IsASWShip},
      {"IsBattleship", ufilter::IsBattleship},
      {"IsBomberAir", ufilter::IsBomberAir},
      {"IsArmoredNotInvading", ufilter::IsArmoredNotInvading},
      {"IsBuildPoints", ufilter::IsBuildPoints},
      {"IsLandOrAirNotAboard", ufilter::IsLandOrAirNotAboard},
      {"IsCarrierAir", ufilter::IsCarrierAir},
      {"IsCarrierAirUpToFilterClass", ufilter::IsCarrierAirUpToFilterClass},
      {"IsCarrierType", ufilter::IsCarrierType},
      {"IsConvoy", ufilter::IsConvoy},
      {"IsASWShipOrConvoy", ufilter::IsASWShipOrConvoy},
      {"IsCorpsOrArmy", ufilter::IsCorpsOrArmy},
      {"IsCruiser", ufilter::IsCruiser},
      {"IsLightCruiser", ufilter::IsLightCruiser},
      {"IsAuxiliaryCruiser", ufilter::IsAuxiliaryCruiser},
      {"IsASWEscort", ufilter::IsASWEscort},
      {"IsDivision", ufilter::IsDivision},
      {"IsEngineerType", ufilter::IsEngineerType},
      {"IsFactory", ufilter::IsFactory},
      {"IsFighter", ufilter::IsFighter},
      {"IsFlyingBoat", ufilter::IsFlyingBoat},
      {"IsFort", ufilter::IsFort},
      {"IsFrogmen", ufilter::IsFrogmen},
      {"IsUndisruptedLandOrAir", ufilter::IsUndisruptedLandOrAir},
      {"IsHQ", ufilter::IsHQ},
      {"IsLandCombatType", ufilter::IsLandCombatType},
      {"IsLandAirOrFactory", ufilter::IsLandAirOrFactory},
      {"IsLandOrAirType", ufilter::IsLandOrAirType},
      {"IsUndisruptedLandOrAirType", ufilter::IsUndisruptedLandOrAirType},
      {"IsLandUnitType", ufilter::IsLandUnitType},
      {"IsNonPartisanLand", ufilter::IsNonPartisanLand},
      {"IsMarkerType", ufilter::IsMarkerType},
      {"IsMilitia", ufilter::IsMilitia},
      {"IsTransportShipType", ufilter::IsTransportShipType},
      {"IsNavalUnit", ufilter::IsNavalUnit},
      {"IsShipNotAboard", ufilter::IsShipNotAboard},
      {"IsSurfaceShip", ufilter::IsSurfaceShip},
      {"IsAirNotAboardNotFlyingBoat", ufilter::IsAirNotAboardNotFlyingBoat},
      {"IsLandCombatNotAboardNotArtillery", ufilter::IsLandCombatNotAboardNotArtillery},
      {"IsLandBasedAir", ufilter::IsLandBasedAir},
      {"IsNotSki", ufilter::IsNotSki},
      {"IsNotSubmarine", ufilter::IsNotSubmarine},
      {"IsNotTerritorial", ufilter::IsNotTerritorial},
      {"IsLandNotTerritorial", ufilter::IsLandNotTerritorial},
      {"IsOilPoints", ufilter::IsOilPoints},
      {"IsDamagedOil", ufilter::IsDamagedOil},
      {"IsPartisan", ufilter::IsPartisan},
      {"IsPilot", ufilter::IsPilot},
      {"IsRailwayGun", ufilter::IsRailwayGun},
      {"IsSpecialUnit", ufilter::IsSpecialUnit},
      {"IsAirNotAboard", ufilter::IsAirNotAboard},
      {"IsNonBoatAirNotAboard", ufilter::IsNonBoatAirNotAboard},
      {"IsLandNotAboardNotSupply", ufilter::IsLandNotAboardNotSupply},
      {"IsLandNotAboardNotInvading", ufilter::IsLandNotAboardNotInvading},
      {"IsShipUnloaded", ufilter::IsShipUnloaded},
      {"IsShipNotConvoy", ufilter::IsShipNotConvoy},
      {"IsSubmarine", ufilter::IsSubmarine},
      {"IsSupplyUnit", ufilter::IsSupplyUnit},
      {"IsWarshipType", ufilter::IsWarshipType},
      {"IsSurfaceNavalType", ufilter::IsSurfaceNavalType},
      {"IsShipTypeNotConvoy", ufilter::IsShipTypeNotConvoy},
      {"IsSynthOil", ufilter::IsSynthOil},
      {"IsTerritorial", ufilter::IsTerritorial},
      {"IsNonConvoyShipType", ufilter::IsNonConvoyShipType},
      {"IsAlliedBelligerent", ufilter::IsAlliedBelligerent},
      {"IsAxisBelligerent", ufilter::IsAxisBelligerent},
      {"IsAirOfFilterSide", ufilter::IsAirOfFilterSide},
      {"IsAllied", ufilter::IsAllied},
      {"IsAlliedLandOrLandBasedAir", ufilter::IsAlliedLandOrLandBasedAir},
      {"IsAxisLand", ufilter::IsAxisLand},
      {"IsAxisLandNotVichy", ufilter::IsAxisLandNotVichy},
      {"IsBuildPointsOfMajorPower", ufilter::IsBuildPointsOfMajorPower},
      {"IsLandOrAirOfFilterSide", ufilter::IsLandOrAirOfFilterSide},
      {"IsCommonwealthHome", ufilter::IsCommonwealthHome},
      {"IsCommonwealthNonHQ", ufilter::IsCommonwealthNonHQ},
      {"IsCommonwealthLand", ufilter::IsCommonwealthLand},
      {"IsCommunistChinese", ufilter::IsCommunistChinese},
      {"IsOfMajorPower", ufilter::IsOfMajorPower},
      {"IsNormalOfFilterMajorPower", ufilter::IsNormalOfFilterMajorPower},
      {"IsSmallOfFilterMajorPower", ufilter::IsSmallOfFilterMajorPower},
      {"IsOfCountry", ufilter::IsOfCountry},
      {"IsFrenchOrUS", ufilter::IsFrenchOrUS},
      {"IsGerman", ufilter::IsGerman},
      {"IsUndisruptedLandOrAirOfFilterSide", ufilter::IsUndisruptedLandOrAirOfFilterSide},
      {"IsHQOfMajorPower", ufilter::IsHQOfMajorPower},
      {"IsOfHomeCountry", ufilter::IsOfHomeCountry},
      {"IsNonHQOfHomeCountry", ufilter::IsNonHQOfHomeCountry},
      {"IsNonHQLandOfHomeCountry", ufilter::IsNonHQLandOfHomeCountry},
      {"IsJapanese", ufilter::IsJapanese},
      {"IsOtherCountryCombatUnit", ufilter::IsOtherCountryCombatUnit},
      {"IsLandOfMajorPower", ufilter::IsLandOfMajorPower},
      {"IsSuppliedLandOfMajorPower", ufilter::IsSuppliedLandOfMajorPower},
      {"IsLandOfFilterSide", ufilter::IsLandOfFilterSide},
      {"IsCounterOfMajorPower", ufilter::IsCounterOfMajorPower},
      {"IsOfMajorPowerOrTerritorial", ufilter::IsOfMajorPowerOrTerritorial},
      {"IsNonSubOfMajorPower", ufilter::IsNonSubOfMajorPower},
      {"IsPooledNonSubOfMajorPower", ufilter::IsPooledNonSubOfMajorPower},
      {"IsMovedByFilterCountry", ufilter::IsMovedByFilterCountry},
      {"IsNationalistChinese", ufilter::IsNationalistChinese},
      {"IsShipOfFilterSide", ufilter::IsShipOfFilterSide},
      {"IsNonPhasing", ufilter::IsNonPhasing},
      {"IsNotOfFilterSide", ufilter::IsNotOfFilterSide},
      {"IsLandNotOfFilterSide", ufilter::IsLandNotOfFilterSide},
      {"IsNotVichy", ufilter::IsNotVichy},
      {"IsNotUnderVichyController", ufilter::IsNotUnderVichyController},
      {"IsOilPointsOfCountry", ufilter::IsOilPointsOfCountry},
      {"IsNotOfMajorPower", ufilter::IsNotOfMajorPower},
      {"IsLandNotOfMajorPower", ufilter::IsLandNotOfMajorPower},
      {"IsOtherPowerLandNotPartisanOrFrench", ufilter::IsOtherPowerLandNotPartisanOrFrench},
      {"IsLiveOtherPowerLand", ufilter::IsLiveOtherPowerLand},
      {"IsPartisanOfFilterSide", ufilter::IsPartisanOfFilterSide},
      {"IsReturningToBaseOfMajorPower", ufilter::IsReturningToBaseOfMajorPower},
      {"IsWarshipOrSubOfFilterMajorPower", ufilter::IsWarshipOrSubOfFilterMajorPower},
      {"IsOfFilterSide", ufilter::IsOfFilterSide},
      {"IsFromSourceCountry", ufilter::IsFromSourceCountry},
      {"IsSpecialOfFilterSide", ufilter::IsSpecialOfFilterSide},
      {"IsGroundUnitOfFilterSide", ufilter::IsGroundUnitOfFilterSide},
      {"IsLandOfFilterSideOnGround", ufilter::IsLandOfFilterSideOnGround},
      {"IsNonFrenchLandOfFilterSide", ufilter::IsNonFrenchLandOfFilterSide},
      {"IsAlliedSubmarine", ufilter::IsAlliedSubmarine},
      {"IsAxisSubmarine", ufilter::IsAxisSubmarine},
      {"IsSubmarineOfMajorPower", ufilter::IsSubmarineOfMajorPower},
      {"IsAlliedSurfaceNaval", ufilter::IsAlliedSurfaceNaval},
      {"IsAxisSurfaceNaval", ufilter::IsAxisSurfaceNaval},
      {"IsSurfaceNavalOfMajorPower", ufilter::IsSurfaceNavalOfMajorPower},
      {"IsWesternAlliedSubmarine", ufilter::IsWesternAlliedSubmarine},
      {"IsPooledWesternAlliedSubmarine", ufilter::IsPooledWesternAlliedSubmarine},
      {"IsWesternAlliedSurfaceShip", ufilter::IsWesternAlliedSurfaceShip},
      {"IsPooledWesternAlliedSurfaceShip", ufilter::IsPooledWesternAlliedSurfaceShip},
      {"IsVichyLand", ufilter::IsVichyLand},
      {"IsAlliedNotHostileToVichy", ufilter::IsAlliedNotHostileToVichy},
      {"IsAborting", ufilter::IsAborting},
      {"IsReserveAirWithPilots", ufilter::IsReserveAirWithPilots},
      {"IsAirNotFlying", ufilter::IsAirNotFlying},
      {"IsGroundedLandBasedAir", ufilter::IsGroundedLandBasedAir},
      {"IsAirNotOnCarrier", ufilter::IsAirNotOnCarrier},
      {"IsBombarding", ufilter::IsBombarding},
      {"IsPoolCarrierAirUpToFilterClass", ufilter::IsPoolCarrierAirUpToFilterClass},
      {"IsCarrierAirAboard", ufilter::IsCarrierAirAboard},
      {"IsCombatEngineer", ufilter::IsCombatEngineer},
      {"IsConquered", ufilter::IsConquered},
      {"IsFactoryInRepair", ufilter::IsFactoryInRepair},
      {"IsToBeDestroyed", ufilter::IsToBeDestroyed},
      {"IsDisrupted", ufilter::IsDisrupted},
      {"IsFlyingAir", ufilter::IsFlyingAir},
      {"IsGroundedFlyingBoat", ufilter::IsGroundedFlyingBoat},
      {"IsInFilterForcePool", ufilter::IsInFilterForcePool},
      {"IsPoolShipNotReplacement", ufilter::IsPoolShipNotReplacement},
      {"IsForceExtended", ufilter::IsForceExtended},
      {"IsMovedHQ", ufilter::IsMovedHQ},
      {"IsInForcePool", ufilter::IsInForcePool},
      {"IsPoolAirOfFilterType", ufilter::IsPoolAirOfFilterType},
      {"IsPoolAirOfFilterTypeUpToClass", ufilter::IsPoolAirOfFilterTypeUpToClass},
      {"IsPoolArtillery", ufilter::IsPoolArtillery},
      {"IsPoolASWShip", ufilter::IsPoolASWShip},
      {"IsPoolEngineer", ufilter::IsPoolEngineer},
      {"IsInFilterForcePoolNow", ufilter::IsInFilterForcePoolNow},
      {"IsPoolOfFilterType", ufilter::IsPoolOfFilterType},
      {"IsPoolOfFilterTypeFromSourceCountry", ufilter::IsPoolOfFilterTypeFromSourceCountry},
      {"IsPoolOfFilterTypeAndSizeNotCBV", ufilter::IsPoolOfFilterTypeAndSizeNotCBV},
      {"IsInProduction", ufilter::IsInProduction},
      {"IsPilotInProductionOfFilterMajorPower", ufilter::IsPilotInProductionOfFilterMajorPower},
      {"IsInProductionOrReserve", ufilter::IsInProductionOrReserve},
      {"IsNewAirOfFilterMajorPower", ufilter::IsNewAirOfFilterMajorPower},
      {"IsInReservePool", ufilter::IsInReservePool},
      {"IsInSupply", ufilter::IsInSupply},
      {"IsInvading", ufilter::IsInvading},
      {"IsInvadingBySea", ufilter::IsInvadingBySea},
      {"IsInvadingNow", ufilter::IsInvadingNow},
      {"IsLandNotInvadingOrNotional", ufilter::IsLandNotInvadingOrNotional},
      {"IsUnsurprisedLand", ufilter::IsUnsurprisedLand},
      {"IsAboardCarrier", ufilter::IsAboardCarrier},
      {"IsUndisrupted", ufilter::IsUndisrupted},
      {"IsNotInMovingStack", ufilter::IsNotInMovingStack},
      {"IsNotRemoved", ufilter::IsNotRemoved},
      {"IsNotRemovedNotTerritorial", ufilter::IsNotRemovedNotTerritorial},
      {"IsLandMoverNotTerritorial", ufilter::IsLandMoverNotTerritorial},
      {"IsNotAboard", ufilter::IsNotAboard},
      {"IsOnMap", ufilter::IsOnMap},
      {"HasUndoOnMap", ufilter::HasUndoOnMap},
      {"IsParadropping", ufilter::IsParadropping},
      {"IsReserveMilitia", ufilter::IsReserveMilitia},
      {"IsReturningToBase", ufilter::IsReturningToBase},
      {"IsInFilterSection", ufilter::IsInFilterSection},
      {"IsActiveUnit", ufilter::IsActiveUnit},
      {"IsGroundedAirNotBoat", ufilter::IsGroundedAirNotBoat},
      {"IsAirUnitOnGround", ufilter::IsAirUnitOnGround},
      {"IsDivisionNotAboard", ufilter::IsDivisionNotAboard},
      {"IsSupplied", ufilter::IsSupplied},
      {"IsWorkingSynthOil", ufilter::IsWorkingSynthOil},
      {"IsAboard", ufilter::IsAboard},
      {"IsShipInProduction", ufilter::IsShipInProduction},
      {"IsForeignAlliedCorps", ufilter::IsForeignAlliedCorps},
      {"IsConqueredOfFilterTypeNotBanner", ufilter::IsConqueredOfFilterTypeNotBanner},
      {"IsConqueredOfFilterTypeAndSizeNotCBV", ufilter::IsConqueredOfFilterTypeAndSizeNotCBV},
      {"IsSetupSwapPlaneForRef", ufilter::IsSetupSwapPlaneForRef},
      {"IsFreeFrenchLeaderHQ", ufilter::IsFreeFrenchLeaderHQ},
      {"IsEngineerOfFilterMajorPowerSide", ufilter::IsEngineerOfFilterMajorPowerSide},
      {"IsFrenchCarrierAbroad", ufilter::IsFrenchCarrierAbroad},
      {"IsInFilterCountryHexOfVichyOrFrance", ufilter::IsInFilterCountryHexOfVichyOrFrance},
      {"IsHQOfMajorPowerInPort", ufilter::IsHQOfMajorPowerInPort},
      {"IsNamedHQ", ufilter::IsNamedHQ},
      {"IsRepairFactoryOfMajorPower", ufilter::IsRepairFactoryOfMajorPower},
      {"IsRepairableFactoryOfMajorPower", ufilter::IsRepairableFactoryOfMajorPower},
      {"IsDamagedOilOfMajorPower", ufilter::IsDamagedOilOfMajorPower},
      {"IsRepairableOilOfMajorPower", ufilter::IsRepairableOilOfMajorPower},
      {"IsJapaneseNextToMarshalls", ufilter::IsJapaneseNextToMarshalls},
      {"IsGermanPactBreakingUnit", ufilter::IsGermanPactBreakingUnit},
      {"IsSovietPactBreakingUnit", ufilter::IsSovietPactBreakingUnit},
      {"IsDamagedOilInFilterHex", ufilter::IsDamagedOilInFilterHex},
      {"CanReformWithRef", ufilter::CanReformWithRef},
      {"IsOfFilterSetupAirType", ufilter::IsOfFilterSetupAirType},
      {"IsOfFilterType", ufilter::IsOfFilterType},
      {"IsOfFilterTypeAndSize", ufilter::IsOfFilterTypeAndSize},
      {"IsOfFilterVichyGroup", ufilter::IsOfFilterVichyGroup},
      {"IsFrenchUnitOfVichyGroup", ufilter::IsFrenchUnitOfVichyGroup},
      {"CanBeParadroppedFilter", ufilter::CanBeParadroppedFilter},
      {"CanBreakDownFilter", ufilter::CanBreakDownFilter},
      {"CanLandAttackFilterHex", ufilter::CanLandAttackFilterHex},
      {"CanHQLandAttackFilterHex", ufilter::CanHQLandAttackFilterHex},
      {"CanNonHQLandAttackFilterHex", ufilter::CanNonHQLandAttackFilterHex},
      {"CanRefLoadOnto", ufilter::CanRefLoadOnto},
      {"CanRefLoadOntoOtherCarrier", ufilter::CanRefLoadOntoOtherCarrier},
      {"CanShatterFilter", ufilter::CanShatterFilter},
      {"CanTraceSupplyToRef", ufilter::CanTraceSupplyToRef},
      {"CannotSetupAtSea", ufilter::CannotSetupAtSea},
      {"IsLandOrAirCooperatingWithRef", ufilter::IsLandOrAirCooperatingWithRef},
      {"IsLandOrAirEnemyOfRef", ufilter::IsLandOrAirEnemyOfRef},
      {"CanRefLoadOntoCarrier", ufilter::CanRefLoadOntoCarrier},
      {"CanRefLoadOntoCarrierInReach", ufilter::CanRefLoadOntoCarrierInReach},
      {"CanRefLoadOntoOtherCarrierInReach", ufilter::CanRefLoadOntoOtherCarrierInReach},
      {"CanRefLoadOntoCarrierInSection", ufilter::CanRefLoadOntoCarrierInSection},
      {"CanRefLoadOntoOtherCarrierInSection", ufilter::CanRefLoadOntoOtherCarrierInSection},
      {"IsEnemyArmorOfRef", ufilter::IsEnemyArmorOfRef},
      {"IsDisruptedGroundEnemyOfRef", ufilter::IsDisruptedGroundEnemyOfRef},
      {"IsEnemyUndisruptedLandOrAirOfRef", ufilter::IsEnemyUndisruptedLandOrAirOfRef},
      {"IsEnemyZOCAcrossOpenHexside", ufilter::IsEnemyZOCAcrossOpenHexside},
      {"IsEnemyGroundLandNotSupply", ufilter::IsEnemyGroundLandNotSupply},
      {"IsEnemyOfFilterCountryNotPartisan", ufilter::IsEnemyOfFilterCountryNotPartisan},
      {"IsEnemyLandInSupplyOfRef", ufilter::IsEnemyLandInSupplyOfRef},
      {"IsEnemyOfFilterStack", ufilter::IsEnemyOfFilterStack},
      {"IsEnemyWarshipOfRef", ufilter::IsEnemyWarshipOfRef},
      {"IsGroundEnemyOfRef", ufilter::IsGroundEnemyOfRef},
      {"IsEnemyOfRef", ufilter::IsEnemyOfRef},
      {"IsGroundEnemyOfFilterCountry", ufilter::IsGroundEnemyOfFilterCountry},
      {"IsEnemyZOCUnitOfRef", ufilter::IsEnemyZOCUnitOfRef},
      {"ExertsZOCIntoFilterHex", ufilter::ExertsZOCIntoFilterHex},
      {"IsFriendlyDisruptedCooperating", ufilter::IsFriendlyDisruptedCooperating},
      {"IsFriendlyDisruptedNonHQ", ufilter::IsFriendlyDisruptedNonHQ},
      {"IsFriendlyLandNotSupply", ufilter::IsFriendlyLandNotSupply},
      {"IsFriendlyLand", ufilter::IsFriendlyLand},
      {"IsFriendlyInvading", ufilter::IsFriendlyInvading},
      {"IsFriendlyLandMover", ufilter::IsFriendlyLandMover},
      {"IsFriendOfRef", ufilter::IsFriendOfRef},
      {"IsUndisruptedLandOrAirCooperatingWithRef",
       ufilter::IsUndisruptedLandOrAirCooperatingWithRef},
      {"IsUndisruptedLandOrAirEnemyOfRef", ufilter::IsUndisruptedLandOrAirEnemyOfRef},
      {"IsAtWarEnemyOfFilterCountry", ufilter::IsAtWarEnemyOfFilterCountry},
      {"CanLoadOntoRefInFilterPhase", ufilter::CanLoadOntoRefInFilterPhase},
      {"CanLoadOntoRef", ufilter::CanLoadOntoRef},
      {"IsNeutralToFilterHex", ufilter::IsNeutralToFilterHex},
      {"IsNeutralToRef", ufilter::IsNeutralToRef},
      {"IsCooperatingPartisan", ufilter::IsCooperatingPartisan},
      {"IsShatterableLand", ufilter::IsShatterableLand},
      {"IsCooperatingSupplyUnit", ufilter::IsCooperatingSupplyUnit},
      {"IsUsableSupplyUnit", ufilter::IsUsableSupplyUnit},
      {"IsSurprisedByFilterCountry", ufilter::IsSurprisedByFilterCountry},
      {"IsUndisruptedSurprised", ufilter::IsUndisruptedSurprised},
      {"IsCooperatingSynthOil", ufilter::IsCooperatingSynthOil},
      {"IsEnemySynthOil", ufilter::IsEnemySynthOil},
      {"CooperatesWithRefOrMarker", ufilter::CooperatesWithRefOrMarker},
      {"IsNotCooperatingWithRef", ufilter::IsNotCooperatingWithRef},
      {"IsFlyingNonCooperatingAir", ufilter::IsFlyingNonCooperatingAir},
      {"IsFlyingNonCooperatingAirOfFilterSide", ufilter::IsFlyingNonCooperatingAirOfFilterSide},
      {"IsGroundNonCooperatingOfFilterSide", ufilter::IsGroundNonCooperatingOfFilterSide},
      {"IsNonCooperatingOfFilterSide", ufilter::IsNonCooperatingOfFilterSide},
      {"IsSameSideAsRef", ufilter::IsSameSideAsRef},
      {"IsNonCooperatingFriend", ufilter::IsNonCooperatingFriend},
      {"HasZOCFilter", ufilter::HasZOCFilter},
      {"IsDayBomber", ufilter::IsDayBomber},
      {"IsFlyingBomber", ufilter::IsFlyingBomber},
      {"IsFlyingDayBomber", ufilter::IsFlyingDayBomber},
      {"IsFlyingDayBomberOfFilterSide", ufilter::IsFlyingDayBomberOfFilterSide},
      {"IsFlyingNightBomber", ufilter::IsFlyingNightBomber},
      {"IsFlyingNightBomberOfFilterSide", ufilter::IsFlyingNightBomberOfFilterSide},
      {"IsFlyingBomberOfFilterSide", ufilter::IsFlyingBomberOfFilterSide},
      {"IsNightBomber", ufilter::IsNightBomber},
      {"IsDayMission", ufilter::IsDayMission},
      {"IsCarrierAirRebasingFree", ufilter::IsCarrierAirRebasingFree},
      {"IsEnemyFlyingBomberOfRef", ufilter::IsEnemyFlyingBomberOfRef},
      {"IsEnemyFlyingDayAirOfRef", ufilter::IsEnemyFlyingDayAirOfRef},
      {"IsEnemyFlyingNightAirOfRef", ufilter::IsEnemyFlyingNightAirOfRef},
      {"IsEnemyFlyingAirOfRef", ufilter::IsEnemyFlyingAirOfRef},
      {"IsDayFighter", ufilter::IsDayFighter},
      {"IsFlyingFighter", ufilter::IsFlyingFighter},
      {"IsNightFighter", ufilter::IsNightFighter},
      {"IsFriendlyFlyingBomber", ufilter::IsFriendlyFlyingBomber},
      {"IsFriendlyFlyingDayBomber", ufilter::IsFriendlyFlyingDayBomber},
      {"IsFriendlyFlyingNightBomber", ufilter::IsFriendlyFlyingNightBomber},
      {"IsFriendlyFlyingFighter", ufilter::IsFriendlyFlyingFighter},
      {"IsNightMission", ufilter::IsNightMission},
      {"IsActiveAir", ufilter::IsActiveAir},
      {"IsActiveEnemyAirOfRef", ufilter::IsActiveEnemyAirOfRef},
      {"IsActiveEnemyAirOverLandSameMission", ufilter::IsActiveEnemyAirOverLandSameMission},
      {"IsOhkaCarrier", ufilter::IsOhkaCarrier},
      {"CanFightInNavalAirCombatFilter", ufilter::CanFightInNavalAirCombatFilter},
      {"IsAlliedNavalAirFighter", ufilter::IsAlliedNavalAirFighter},
      {"IsAxisNavalAirFighter", ufilter::IsAxisNavalAirFighter},
      {"IsNavalAirFighterOfMajorPower", ufilter::IsNavalAirFighterOfMajorPower},
      {"IsNavalAirFighterOfMajorPowerOnRoute", ufilter::IsNavalAirFighterOfMajorPowerOnRoute},
      {"IsCarrierWithAir", ufilter::IsCarrierWithAir},
      {"IsDisruptedNavalOfMajorPower", ufilter::IsDisruptedNavalOfMajorPower},
      {"IsConvoyOfMajorPower", ufilter::IsConvoyOfMajorPower},
      {"IsConvoyFromSourceCountry", ufilter::IsConvoyFromSourceCountry},
      {"IsMergeableConvoy", ufilter::IsMergeableConvoy},
      {"IsDamagedOrAbortingNonInitiator", ufilter::IsDamagedOrAbortingNonInitiator},
      {"IsDamagedOrAbortingInitiator", ufilter::IsDamagedOrAbortingInitiator},
      {"IsDamagedOrAbortingShip", ufilter::IsDamagedOrAbortingShip},
      {"IsEnemyNavalCombatUnitOfRef", ufilter::IsEnemyNavalCombatUnitOfRef},
      {"IsSearchableEnemyOfRef", ufilter::IsSearchableEnemyOfRef},
      {"IsShipOfOtherMajorPower", ufilter::IsShipOfOtherMajorPower},
      {"IsFriendlyUnmovedSearcher", ufilter::IsFriendlyUnmovedSearcher},
      {"IsConvoyOnFilterRoute", ufilter::IsConvoyOnFilterRoute},
      {"IsShipOfMajorPower", ufilter::IsShipOfMajorPower},
      {"IsSurfaceShipOfMajorPower", ufilter::IsSurfaceShipOfMajorPower},
      {"IsPooledSurfaceShipOfMajorPower", ufilter::IsPooledSurfaceShipOfMajorPower},
      {"IsSubOfMajorPower", ufilter::IsSubOfMajorPower},
      {"IsPooledSubOfMajorPower", ufilter::IsPooledSubOfMajorPower},
      {"IsConvoyInNavalCombatOfFilterSide", ufilter::IsConvoyInNavalCombatOfFilterSide},
      {"IsIncludedInNavalCombatOfFilterSide", ufilter::IsIncludedInNavalCombatOfFilterSide},
      {"IsInCurrentNavalCombat", ufilter::IsInCurrentNavalCombat},
      {"IsNavalCombatUnitInFilterSection", ufilter::IsNavalCombatUnitInFilterSection},
      {"IsNavalCombatUnitOfFilterSide", ufilter::IsNavalCombatUnitOfFilterSide},
      {"IsNavalCombatTargetOfRef", ufilter::IsNavalCombatTargetOfRef},
      {"IsNavalCombatOpponentOfRef", ufilter::IsNavalCombatOpponentOfRef},
      {"IsShipOrCargoInNavalCombatOfFilterSide", ufilter::IsShipOrCargoInNavalCombatOfFilterSide},
      {"IsSurfaceOrCargoInNavalCombatOfFilterSide",
       ufilter::IsSurfaceOrCargoInNavalCombatOfFilterSide},
      {"IsFlyingAirOrPlaneCarrier", ufilter::IsFlyingAirOrPlaneCarrier},
      {"IsNavalAirInCombatOfFilterSide", ufilter::IsNavalAirInCombatOfFilterSide},
      {"IsBomberInNavalCombatOfFilterSide", ufilter::IsBomberInNavalCombatOfFilterSide},
      {"IsSubInNavalCombatOfFilterSide", ufilter::IsSubInNavalCombatOfFilterSide},
      {"CanTakePartInNavalCombat", ufilter::CanTakePartInNavalCombat},
      {"IsNavalCombatTargetOfNonSubRef", ufilter::IsNavalCombatTargetOfNonSubRef},
      {"IsShipOrCarrierCargo", ufilter::IsShipOrCarrierCargo},
      {"IsSurfaceOfFilterSideWithEnemy", ufilter::IsSurfaceOfFilterSideWithEnemy},
      {"IsShipOfFilterSideWithEnemy", ufilter::IsShipOfFilterSideWithEnemy},
      {"IsSearcher", ufilter::IsSearcher},
      {"IsSurpriseLoserTarget", ufilter::IsSurpriseLoserTarget},
      {"IsSurpriseWinnerTarget", ufilter::IsSurpriseWinnerTarget},
      {"IsShipInPort", ufilter::IsShipInPort},
      {"IsCooperatingShipInPort", ufilter::IsCooperatingShipInPort},
      {"IsEnemyShipInPort", ufilter::IsEnemyShipInPort},
      {"IsNavalReplacement", ufilter::IsNavalReplacement},
      {"IsNavalTargetOfFilterMajorPower", ufilter::IsNavalTargetOfFilterMajorPower},
      {"IsOnSurpriseWinningSide", ufilter::IsOnSurpriseWinningSide},
      {"IsSurpriseWinnerInCombat", ufilter::IsSurpriseWinnerInCombat},
      {"IsOnSurpriseLosingSide", ufilter::IsOnSurpriseLosingSide},
      {"IsSurpriseLoserInCombat", ufilter::IsSurpriseLoserInCombat},
      {"IsSubmarineOfMajorPowerOnRoute", ufilter::IsSubmarineOfMajorPowerOnRoute},
      {"IsSubEnemyOfFilterStack", ufilter::IsSubEnemyOfFilterStack},
      {"IsConvoyOnRouteOfCountrySide", ufilter::IsConvoyOnRouteOfCountrySide},
      {"IsUSWarship", ufilter::IsUSWarship},
      {"IsUSCapitalShip", ufilter::IsUSCapitalShip},
      {"IsUSFleetCarrierNotLangley", ufilter::IsUSFleetCarrierNotLangley},
      {"IsUSCapitalWarship", ufilter::IsUSCapitalWarship},
      {"IsAlliedConvoyUnderAttack", ufilter::IsAlliedConvoyUnderAttack},
      {"IsPermittedUSEscort", ufilter::IsPermittedUSEscort},
      {"IsPermittedUSEscortOrCargo", ufilter::IsPermittedUSEscortOrCargo},
      {"IsShownInUnitsInHexWindow", ufilter::IsShownInUnitsInHexWindow},
      {"IsNamed", ufilter::IsNamed},
      {"IsShownInNavalCombatSection", ufilter::IsShownInNavalCombatSection},
      {"IsShipWithMoveInFilterSet", ufilter::IsShipWithMoveInFilterSet},
      {"IsShipWithRangeInFilterSet", ufilter::IsShipWithRangeInFilterSet},
      {"IsSelectableAir", ufilter::IsSelectableAir},
      {"IsSelectableAirInSection", ufilter::IsSelectableAirInSection},
      {"IsSelectableBattleship", ufilter::IsSelectableBattleship},
      {"IsSelectableBattleshipInSection", ufilter::IsSelectableBattleshipInSection},
      {"IsSelectableCarrier", ufilter::IsSelectableCarrier},
      {"IsSelectableCarrierInSection", ufilter::IsSelectableCarrierInSection},
      {"IsSelectableConvoy", ufilter::IsSelectableConvoy},
      {"IsSelectableConvoyInSection", ufilter::IsSelectableConvoyInSection},
      {"IsSelectableCruiser", ufilter::IsSelectableCruiser},
      {"IsSelectableLightCruiser", ufilter::IsSelectableLightCruiser},
      {"IsSelectableAuxCruiser", ufilter::IsSelectableAuxCruiser},
      {"IsSelectableCruiserInSection", ufilter::IsSelectableCruiserInSection},
      {"IsSelectableLightCruiserInSection", ufilter::IsSelectableLightCruiserInSection},
      {"IsSelectableAuxCruiserInSection", ufilter::IsSelectableAuxCruiserInSection},
      {"IsSelectableFrogmen", ufilter::IsSelectableFrogmen},
      {"IsSelectableFrogmenInSection", ufilter::IsSelectableFrogmenInSection},
      {"IsSelectableLand", ufilter::IsSelectableLand},
      {"IsSelectableLandInSection", ufilter::IsSelectableLandInSection},
      {"IsSelectableTransportShip", ufilter::IsSelectableTransportShip},
      {"IsSelectableTransportShipInSection", ufilter::IsSelectableTransportShipInSection},
      {"IsSelectableInSection", ufilter::IsSelectableInSection},
      {"IsSelectableSpecial", ufilter::IsSelectableSpecial},
      {"IsSelectableSpecialInSection", ufilter::IsSelectableSpecialInSection},
      {"IsSelectableSubmarine", ufilter::IsSelectableSubmarine},
      {"IsSelectableSubmarineInSection", ufilter::IsSelectableSubmarineInSection},
      {"IsSelectable", ufilter::IsSelectable},
      {"IsNamedShip", ufilter::IsNamedShip},
      {"IsNamedNonReplacementShip", ufilter::IsNamedNonReplacementShip},
      {"IsNamedNonReplacementShipOfFilterType", ufilter::IsNamedNonReplacementShipOfFilterType},
      {"IsNamedReplacementShip", ufilter::IsNamedReplacementShip},
  };
  ChosenUSEntryOptions& options = UseChosenUSEntryOptions(session());
  // Chooses all options at once, so that filters which ask about an option take the branch for a
  // chosen one.
  options.chosen.set();
  // Taken after the options are installed, since a change to the game made between here and the
  // end would count against the filters. The inputs below are written after this point, so the
  // test can pass only if the digest leaves them out.
  const std::uint64_t digest = StateDigest(session());
  // The dice are saved separately. A filter that rolled would show up here even if it left the
  // rest of the game untouched.
  const std::string dice = session().Dice().SaveState();
  // Gives the filters a reference unit, country, power and hex to work with. They are not set
  // again during the sweep, so a filter that writes its inputs can change what the later ones are
  // asked. That does no harm here, because no answer is checked.
  in().FilterUnit = &U("brit");
  in().FilterCountry = Germany;
  in().FilterMajorPower = major(MC::mcGermany);
  in().FilterHex = kLand;
  // Counts calls that returned, whether with yes or no. A call that threw is not counted.
  int answered = 0;
  for (const NamedFilter& f : filters) {
    for (const auto& [key, unit] : units_) {
      // The try block surrounds a single call, so a filter that runs into a rule that is not built
      // costs only that one unit. Any other exception is not caught here and fails the test.
      try {
        f.filter(*unit);
        ++answered;
      } catch (const ERuleNotBuilt&) {
      }
    }
  }
  // Goes through the pairs in both directions and also pairs each unit with itself, which makes
  // 900 pairs for thirty units. Relations are asked from one unit about another, so both
  // directions are needed.
  for (const auto& [key, unit] : units_) {
    for (const auto& [otherKey, other] : units_) {
      SCOPED_TRACE(key + " with " + otherKey);
      // One try block holds all ten questions, so the first that throws skips the rest for this
      // pair. A question added at the end is reached only by pairs for which none of the earlier
      // ones threw.
      try {
        unit->Cooperates(*other);
        unit->CooperatesWithCountry(other->Country());
        unit->EnemyUnit(*other);
        unit->EnemyLandUnit(*other);
        unit->EnemyNavalCombatUnit(*other);
        unit->FriendlyLandUnit(*other);
        unit->NeutralUnit(*other);
        unit->Surprised_By(*other);
        unit->Unit_Neutral_Country(other->Country());
        unit->EnemyCountry(other->Country());
      } catch (const ERuleNotBuilt&) {
      }
    }
    // These questions concern a hex and not a second unit, so they are asked once for each unit
    // outside the inner loop. The two hexes used for enemy and friendly ground are those of the
    // British and the German infantry.
    try {
      unit->EnemyHex(kOtherLand.x, kOtherLand.y);
      unit->FriendlyHex(kLand.x, kLand.y);
      unit->Enemy_ZOC(kOtherLand, true);
      unit->InEnemyZOC();
      unit->NeutralHex(kLand);
      unit->CooperatesWithLocation(kLand);
      unit->NeutralProhibitedHex(kEast.x, kEast.y);
    } catch (const ERuleNotBuilt&) {
    }
  }
  // Guards against an empty success. If every filter call had thrown, the state would be unchanged
  // as well, and the two comparisons below would prove nothing.
  EXPECT_GT(answered, 0);
  // Compared once, after both sweeps. A difference therefore says that some call changed the game
  // but not which one, and narrowing the list of filters is a way to find it.
  EXPECT_EQ(StateDigest(session()), digest);
  EXPECT_EQ(session().Dice().SaveState(), dice);
}

}  // namespace
}  // namespace veltrana::testing
