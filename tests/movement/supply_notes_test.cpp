// The supply notes mark what a change on the map spoils and raise the change
// flags of the sides concerned; they search nothing.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "countries/major_country.h"
#include "game/options.h"
#include "movement/supply_invalidation.h"
#include "game/supply_notes.h"
#include "supply_fixture.h"
#include "units/naval_unit.h"
#include "units/unit_stack.h"
#include "world/site.h"

namespace veltrana {
namespace {

using namespace testing::fixture;
using MC = TMajorCountries;
constexpr TSides kAxis = TSides::sdAxis;
constexpr TSides kAllied = TSides::sdAllied;

class SupplyNotesTest : public testing::SupplyWorldTest {
 protected:
  void SetUp() override {
    SupplyWorldTest::SetUp();
    flags().ClearSupplyChanged();
  }
  void Control(TSmallPoint Hex, TCountryID New) {
    NoteHexControlSupplyChange(session(), Hex, New, map().HexControlID(Hex.x, Hex.y));
    map().SetHexControlID(Hex.x, Hex.y, New);
  }
};

TEST_F(SupplyNotesTest, AHexChangingSidesChangesBothSidesLandNetworks) {
  Own(20, 20, Germany);
  Control({20, 20}, USSR);
  EXPECT_TRUE(flags().LandPathsLost[kAxis]);
  EXPECT_FALSE(flags().LandPathsGained[kAxis]);
  EXPECT_TRUE(flags().LandPathsGained[kAllied]);
  EXPECT_FALSE(flags().LandPathsLost[kAllied]);
  EXPECT_TRUE(flags().LandNetChanged[kAxis]);
  EXPECT_TRUE(flags().LandNetChanged[kAllied]);
  EXPECT_FALSE(flags().SideSupplyValid[kAxis]);
  EXPECT_FALSE(flags().SideSupplyValid[kAllied]);
  // A plain hex is no city source.
  EXPECT_FALSE(flags().CitySourceLost[kAxis] || flags().CitySourceGained[kAllied]);

  // From or to nobody only the other end is noted.
  flags().ClearSupplyChanged();
  Own(22, 20, Germany);
  map().SetHexControlID(22, 20, kNoCountryID);
  Control({22, 20}, Germany);
  EXPECT_TRUE(flags().LandPathsGained[kAxis]);
  EXPECT_TRUE(flags().SideSupplyValid[kAllied]);
  EXPECT_FALSE(flags().LandNetChanged[kAllied]);
  // No change, no note.
  flags().ClearSupplyChanged();
  NoteHexControlSupplyChange(session(), {22, 20}, Germany, Germany);
  EXPECT_TRUE(flags().SupplyUpToDate());
}

TEST_F(SupplyNotesTest, CitiesAndCapitalsOfTheSidesOwnCountries) {
  Own(20, 20, Germany);
  City(20, 20, "Berlin", TCityTypes::cyMajorCapital);
  map().FCityList.Add(TSiteClass::City, 20, 20, nullptr);
  CreateCitySupplySources(session());
  TSupply_Source& capital = *tables().Sources.GetItem(major(MC::mcGermany)->CapitalSupplyIndex);
  TSupplyPath& pure = *tables().Paths.GetItem(capital.PurePathIndex);
  pure.Defined = true;
  pure.NeedsToFindPath = false;
  pure.Connection = 3;

  Control({20, 20}, USSR);
  EXPECT_TRUE(flags().CitySourceLost[kAxis]);
  EXPECT_TRUE(flags().CapitalLost[kAxis]);
  EXPECT_FALSE(flags().CitySourceGained[kAllied]);
  EXPECT_FALSE(pure.Defined);
  EXPECT_TRUE(pure.NeedsToFindPath);
  EXPECT_EQ(pure.Connection, -1);

  struct Case {
    TPhase phase;
    bool regained;
  };
  for (const Case& c : {Case{TPhase::pMinorSupport, false}, Case{TPhase::pLandMovement, false},
                        Case{TPhase::pConquest, true}, Case{TPhase::pLiberation, true}}) {
    SCOPED_TRACE(static_cast<int>(c.phase));
    game().BypassPhase(c.phase);
    map().SetHexControlID(20, 20, USSR);
    flags().ClearSupplyChanged();
    Control({20, 20}, Germany);
    EXPECT_TRUE(flags().CitySourceGained[kAxis]);
    EXPECT_EQ(flags().CapitalRegained[kAxis], c.regained);
  }

  // A city of a conquered country is no source of its conqueror's side.
  Own(30, 20, Poland);
  City(30, 20, "Warsaw");
  minor(Poland)->Conqueror = major(MC::mcGermany);
  flags().ClearSupplyChanged();
  Control({30, 20}, USSR);
  Control({30, 20}, Germany);
  for (TSides side : {kAxis, kAllied}) {
    EXPECT_FALSE(flags().CitySourceGained[side]);
    EXPECT_FALSE(flags().CitySourceLost[side]);
  }
}

// A corps's zone of control reaches into an enemy-held neighbour that holds
// no unit: entering cuts the enemy's land paths there, leaving restores them.
// A division exerts none, and its neighbours are not looked at.
TEST_F(SupplyNotesTest, AZoneOfControlComingAndGoingChangesTheEnemysPaths) {
  major(MC::mcGermany)->SetRelations(USSR, TRelations::crWar);
  major(MC::mcUSSR)->SetRelations(Germany, TRelations::crWar);
  Own(20, 20, Germany);
  Own(21, 20, Germany);
  Own(22, 20, USSR);
  struct Case {
    const char* name;
    bool small;
    bool noted;
  };
  for (const Case& c : {Case{"corps", false, true}, Case{"division", true, false}}) {
    SCOPED_TRACE(c.name);
    TLandUnit* unit = Unit(TUnitType::utInfantry, 20, 20, Germany);
    unit->SetSmall(c.small);
    flags().ClearSupplyChanged();
    unit->MoveInto({TUnitPlacement::upOnMap, 21, 20, TTurn::tJanFeb}, false);
    EXPECT_EQ(flags().LandPathsLost[kAllied], c.noted);
    EXPECT_EQ(flags().LandNetChanged[kAllied], c.noted);
    EXPECT_FALSE(flags().LandPathsGained[kAllied]);
    EXPECT_TRUE(PathOf(*unit).NeedsToFindPath);
    flags().ClearSupplyChanged();
    unit->MoveInto({TUnitPlacement::upOnMap, 20, 20, TTurn::tJanFeb}, false);
    EXPECT_EQ(flags().LandPathsGained[kAllied], c.noted);
    EXPECT_FALSE(flags().LandPathsLost[kAllied]);
    unit->MoveInto({TUnitPlacement::upOnMap, 5, 5, TTurn::tJanFeb}, false);
  }
}

// In land combat both sides take their losses off the map at once, each on
// its own computer, so the two computers remove them in opposite orders: a
// German corps lost in its hex beside the Soviet hex it attacked, whose corps
// is lost too, notes the same changes whichever goes first.
TEST_F(SupplyNotesTest, LandCombatLossesNoteAlikeWhicheverSideGoesFirst) {
  major(MC::mcGermany)->SetRelations(USSR, TRelations::crWar);
  major(MC::mcUSSR)->SetRelations(Germany, TRelations::crWar);
  Own(20, 20, Germany);
  Own(21, 20, USSR);
  game().BypassPhase(TPhase::pLandCombatResolution);
  TLandUnit* german = Unit(TUnitType::utInfantry, 20, 20, Germany);
  TLandUnit* soviet = Unit(TUnitType::utInfantry, 21, 20, USSR);
  using Noted = std::array<bool, 6>;
  std::vector<Noted> orders;
  for (const bool germanFirst : {true, false}) {
    flags().ClearSupplyChanged();
    for (TLandUnit* lost : germanFirst ? std::array{german, soviet} : std::array{soviet, german})
      lost->MoveInto({TUnitPlacement::upDestroyed, 0, 0, TTurn::tJanFeb}, false);
    orders.push_back({flags().LandPathsLost[kAxis], flags().LandPathsLost[kAllied],
                      flags().LandPathsGained[kAxis], flags().LandPathsGained[kAllied],
                      flags().LandNetChanged[kAxis], flags().LandNetChanged[kAllied]});
    flags().SupplyInitialized = false;
    german->MoveInto({TUnitPlacement::upOnMap, 20, 20, TTurn::tJanFeb}, false);
    soviet->MoveInto({TUnitPlacement::upOnMap, 21, 20, TTurn::tJanFeb}, false);
    flags().SupplyInitialized = true;
  }
  EXPECT_EQ(orders[0], orders[1]);
  // Each side's hex is left empty beside the other's: both sides lose and
  // gain paths.
  EXPECT_EQ(orders[0], (Noted{true, true, true, true, true, true}));
}

TEST_F(SupplyNotesTest, AUnitAtSeaIsInSupplyAndOnlyLosesItsPath) {
  Own(20, 20, Germany);
  TLandUnit* unit = Unit(TUnitType::utInfantry, 20, 20, Germany);
  TSupplyPath& path = PathOf(*unit);
  path.Defined = true;
  ASSERT_EQ(unit->SupplyStatus(), TSupplyStatus::ussOutOfSupply);
  NoteUnitEntersHexSupply(*unit, {5, 5});
  EXPECT_EQ(unit->SupplyStatus(), TSupplyStatus::ussInSupply);
  EXPECT_FALSE(path.Defined);
  EXPECT_FALSE(path.NeedsToFindPath);
  EXPECT_TRUE(flags().UnitPathsValid);
}

// An HQ leaving its hex spoils the paths of the units it supplied and of its
// own source; the units leave the sources that held them.
TEST_F(SupplyNotesTest, AnHQLeavingSpoilsWhatItSupplied) {
  Own(20, 20, Germany);
  Own(40, 40, Germany);
  TLandUnit* hq = Unit(TUnitType::utInfantryHQ, 20, 20, Germany);
  TLandUnit* unit = Unit(TUnitType::utInfantry, 40, 40, Germany);
  TSupply_Source& source = *tables().Sources.GetItem(hq->HQSupplySource);
  tables().AddSuppliedUnit(source, *unit, false);
  major(MC::mcGermany)->SecSupHQs.Add(source.MasterIndex);
  PathOf(*unit).Defined = true;
  tables().Paths.GetItem(source.PurePathIndex)->Defined = true;
  tables().Paths.GetItem(source.PurePathIndex)->Connection = 2;

  hq->MoveInto({TUnitPlacement::upOnMap, 40, 40, TTurn::tJanFeb}, false);

  EXPECT_TRUE(flags().HQPathLost[kAxis]);
  EXPECT_TRUE(flags().HQEntered[kAxis]);
  EXPECT_FALSE(flags().UnitPathsValid);
  EXPECT_FALSE(PathOf(*unit).Defined);
  EXPECT_TRUE(PathOf(*unit).NeedsToFindPath);
  EXPECT_FALSE(source.SuppliedUnitsSecond.Peek()->UnitInStack(unit));
  EXPECT_EQ(tables().Paths.GetItem(source.PurePathIndex)->Connection, -1);
  EXPECT_TRUE(PathOf(*hq).NeedsToFindPath);
}

TEST_F(SupplyNotesTest, AMovedStackMarksItsUnitsPathsAndNeverSetsThemValid) {
  Own(20, 20, Germany);
  TLandUnit* fort = Unit(TUnitType::utFort, 20, 20, Germany);
  TLandUnit* infantry = Unit(TUnitType::utInfantry, 20, 20, Germany);
  TUnitStack forts;
  forts.Add(fort);
  for (bool valid : {true, false}) {
    flags().UnitPathsValid = valid;
    NoteStackMoveSupplyChange(session(), forts);
    EXPECT_EQ(flags().UnitPathsValid, valid);
  }
  EXPECT_FALSE(PathOf(*fort).NeedsToFindPath);

  TUnitStack moved;
  moved.Add(fort);
  moved.Add(infantry);
  flags().UnitPathsValid = true;
  NoteStackMoveSupplyChange(session(), moved);
  EXPECT_FALSE(flags().UnitPathsValid);
  EXPECT_TRUE(PathOf(*infantry).NeedsToFindPath);

  // Land units stay as they are while aircraft strike the ground.
  PathOf(*infantry).NeedsToFindPath = false;
  flags().UnitPathsValid = true;
  game().BypassPhase(TPhase::pGroundStrike);
  NoteStackMoveSupplyChange(session(), moved);
  EXPECT_TRUE(flags().UnitPathsValid);
  EXPECT_FALSE(PathOf(*infantry).NeedsToFindPath);
}

TEST_F(SupplyNotesTest, OnlyTheShipsThatCountChangeTracingAtSea) {
  auto* convoy = new TNavalUnit("Convoy", Germany, TUnitType::utConvoy, 1941);
  auto* cruiser = new TNavalUnit("Cruiser", Germany, TUnitType::utCruiser, 1941);
  struct Case {
    TUnit* unit;
    bool convoyRule;
  };
  for (const Case& c : {Case{convoy, false}, Case{cruiser, true}}) {
    SetOption(TOptionalRule::LimitedOverseasSupply, c.convoyRule);
    flags().ClearSupplyChanged();
    NoteEnterSeaTraceSupplyChange(*c.unit, 1);
    NoteLeaveSeaTraceSupplyChange(*c.unit, 1);
    EXPECT_TRUE(flags().SupplyUpToDate());
    EXPECT_FALSE(flags().SeaNetChanged.Either());
    EXPECT_EQ(c.unit->SupplyStatus(), TSupplyStatus::ussInSupply);
  }
}

TEST_F(SupplyNotesTest, NothingIsNotedBeforeSupplyIsSetUp) {
  Own(20, 20, Germany);
  TLandUnit* unit = Unit(TUnitType::utInfantry, 20, 20, Germany);
  flags().SupplyInitialized = false;
  Control({20, 20}, USSR);
  NoteUnitLeavesHexSupply(*unit, {20, 20});
  EXPECT_TRUE(flags().SupplyUpToDate());
  EXPECT_FALSE(flags().LandNetChanged.Either());
}

}  // namespace
}  // namespace veltrana
