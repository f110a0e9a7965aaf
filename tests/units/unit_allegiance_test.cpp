// Who moves a unit, who commands a partisan, and the foreign troop
// commitment a unit counts towards where it stands, also when it leaves the
// game's table.

#include <memory>
#include <stdexcept>

#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "game/krov_game.h"
#include "unit_fixture.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana::testing {
namespace {

using enum TUnitType;
using MC = TMajorCountries;

// These tests ask units who moves them, who controls them and which foreign troop commitment they
// add to, after setting just the game state each answer depends on. The base set-up makes the
// major powers neutral to all, so a test that needs a war or a controller sets it itself. The
// derived fixture adds a small map and two controlled minor countries. Its tests place a unit by
// raw location, call FTCAdd or FTCDelete by hand, and read the counts back from Spain's entry for
// Austria.
class UnitAllegianceTest : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    session().setup.legalMajorCountries = 0x1FF;
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      major(static_cast<MC>(mc))->SetAllRelations(TRelations::crNeutral);
    }
  }
  // The name is left empty on purpose for the last test, where a name is all that separates two
  // Chinese HQs.
  TLandUnit* Land(TCountryID Country, TUnitType Type = utInfantry) {
    return new TLandUnit("", false, Country, Type, 1941);
  }
};

TEST_F(UnitAllegianceTest, WhoMovesAUnitInTheVichyPhaseChinaAndBarbarossa) {
  TKROVGame& game = *session().Game();
  game.VichyFranceController = major(MC::mcGermany);
  TLandUnit* french = Land(fixture::France);
  TLandUnit* vichy = Land(fixture::VichyFrance);
  TLandUnit* communist = Land(fixture::CommunistChina);
  TLandUnit* italian = Land(fixture::Italy);
  const TCountryID germany = fixture::Germany;
  // The mover depends on phase, sub-phase and unit together, so a row carries all three. The first
  // three rows keep unit and phase and change only the sub-phase, which turns the mover from
  // Germany back to France.
  struct Case {
    TPhase Phase;
    TVichySubPhase Sub;
    TLandUnit* Unit;
    TCountryID Mover;
  };
  const Case cases[] = {
      // The Vichy set-up and the moves of French units belong to Vichy
      // France's controller.
      {TPhase::pVichy, TVichySubPhase::vspSetup, french, germany},
      {TPhase::pVichy, TVichySubPhase::vspMoveFrenchNavalAllied, french, germany},
      {TPhase::pVichy, TVichySubPhase::vspControl, french, fixture::France},
      // Vichy France's own units always.
      {TPhase::pLandMovement, TVichySubPhase::vspBegin, vichy, germany},
      // Communist China uses oil as China.
      {TPhase::pUseOil, TVichySubPhase::vspBegin, communist, fixture::China},
      {TPhase::pLandMovement, TVichySubPhase::vspBegin, communist,
       communist->ControllingMajorCountry()},
      // In Barbarossa Germany moves the Italians.
      {TPhase::pLandMovement, TVichySubPhase::vspBegin, italian, germany},
  };
  // Phase and sub-phase live in the shared game, so each pass writes both and nothing carries over
  // from the row before.
  for (const Case& c : cases) {
    // The units have empty names, so the trace identifies a failing row by country and phase
    // number.
    SCOPED_TRACE(c.Unit->CountryObject()->Name() + " in phase " +
                 std::to_string(static_cast<int>(c.Phase)));
    SetPhase(c.Phase);
    game.VichySubPhase = c.Sub;
    EXPECT_EQ(c.Unit->MovingMajorCountry(), c.Mover);
  }
  // The switch comes after the loop because the Italian row expects Germany under the earlier
  // scenario. The phase is still land movement from that row, so the scenario alone changes the
  // answer to Italy.
  UseScenario(TScenarioType::scGlobalWar);
  EXPECT_EQ(italian->MovingMajorCountry(), fixture::Italy);
}

// Poland is conquered and controlled by Germany while its partisans answer to France, so the two
// questions must give different countries for the infantry.
TEST_F(UnitAllegianceTest, APartisanIsControlledByWhoeverCommandsItsCountrysPartisans) {
  TMinorCountry* poland = minor(fixture::Poland);
  poland->PartisanActive = true;
  poland->Conqueror = major(MC::mcGermany);
  poland->SetControllingMajorPower(major(MC::mcGermany));
  major(MC::mcFrance)->SetCapital({170, 38});
  TLandUnit* partisan = Land(fixture::Poland, utPartisan);
  TLandUnit* infantry = Land(fixture::Poland);
  EXPECT_EQ(partisan->ControllingMajorCountry(), fixture::France);
  EXPECT_EQ(partisan->ControllingPartisanCountry(), fixture::France);
  EXPECT_EQ(infantry->ControllingMajorCountry(), fixture::Germany);
  // This asks who commands Poland's partisans, not whether this unit is one, so ordinary infantry
  // also answers France.
  EXPECT_EQ(infantry->ControllingPartisanCountry(), fixture::France);
}

// Spain, Italy's, stands in Austria, Germany's: a commitment of one minor
// country in another of the same side that it does not cooperate with.
class CommitmentTest : public UnitAllegianceTest {
 protected:
  // Both hexes belong to Austria and differ in terrain, so a unit that counts in the first and not
  // in the second is refused for the sea alone.
  static constexpr TSmallPoint kAustrianHex{150, 40};
  static constexpr TSmallPoint kSeaHex{151, 40};

  void SetUp() override {
    UnitAllegianceTest::SetUp();
    UseScenario(TScenarioType::scGlobalWar);
    minor(fixture::Austria)->SetControllingMajorPower(major(MC::mcGermany));
    minor(fixture::Spain)->SetControllingMajorPower(major(MC::mcItaly));
    session().map = std::make_unique<TMap>();
    session().map->Bind(session().countries.get(), nullptr);
    session().map->SetTerrain(kAustrianHex.x, kAustrianHex.y, TTerrainTypes::teClear);
    session().map->SetHexCountryID(kAustrianHex.x, kAustrianHex.y, fixture::Austria);
    session().map->SetTerrain(kSeaHex.x, kSeaHex.y, TTerrainTypes::teSea);
    session().map->SetHexCountryID(kSeaHex.x, kSeaHex.y, fixture::Austria);
  }
  // Sets place, column and row without counting any commitment. The tests rely on that: one
  // PutOnMap followed by one FTCAdd must read 1, not 2.
  static void PutOnMap(TUnit& U, TSmallPoint Hex) {
    U.MoveIntoPool(TUnitPlacement::upOnMap, TTurn::tJanFeb);
    U.SetColumn(static_cast<std::uint16_t>(Hex.x));
    U.SetRow(static_cast<std::uint16_t>(Hex.y));
  }
  // The count is directional: Spain is the country that commits, Austria the host.
  std::uint8_t Total() { return minor(fixture::Spain)->GetCommitmentTotal(fixture::Austria); }
  std::uint8_t Max() { return minor(fixture::Spain)->GetCommitmentMax(fixture::Austria); }
};

TEST_F(CommitmentTest, AUnitCountsTowardsTheTotalAndAnHQRaisesTheMaximum) {
  TLandUnit* corps = Land(fixture::Spain);
  PutOnMap(*corps, kAustrianHex);
  EXPECT_TRUE(corps->FTCNeeded(fixture::Austria));
  corps->FTCAdd(corps->GetUnitLocation());
  EXPECT_EQ(Total(), 1);
  corps->FTCDelete(corps->GetUnitLocation());
  // The second delete has nothing left to take. The total is an unsigned byte, so a plain
  // decrement from 0 would wrap to 255.
  corps->FTCDelete(corps->GetUnitLocation());
  EXPECT_EQ(Total(), 0);  // never below nothing

  TLandUnit* hq = Land(fixture::Spain, utInfantryHQ);
  // The HQ's reorganisation value is what it adds to the maximum: 2 here gives a maximum of 2,
  // while the total stays 0 because the HQ is not itself counted as a committed unit.
  hq->SetReorg(2);
  PutOnMap(*hq, kAustrianHex);
  hq->FTCAdd(hq->GetUnitLocation());
  EXPECT_EQ(Max(), 2);
  EXPECT_EQ(Total(), 0);
}

TEST_F(CommitmentTest, CooperatingMajorPowersSeaHexesAndSpecialUnitsCountNothing) {
  // Austria is at home in Germany; a major power commits no troops in a
  // minor country.
  EXPECT_FALSE(Land(fixture::Germany)->FTCNeeded(fixture::Austria));
  EXPECT_FALSE(Land(fixture::Italy)->FTCNeeded(fixture::Spain));
  // At war with the host's controller there is nothing to commit.
  major(MC::mcGermany)->SetRelations(fixture::Spain, TRelations::crWar);
  EXPECT_FALSE(Land(fixture::Spain)->FTCNeeded(fixture::Austria));
  // Peace is restored so that the zero total below comes from unit type, terrain and place, not
  // from the war.
  major(MC::mcGermany)->SetRelations(fixture::Spain, TRelations::crNeutral);

  TLandUnit* leader = Land(fixture::Spain, utLeader);
  TLandUnit* corps = Land(fixture::Spain);
  // FTCAdd judges the location it is handed, so these units need not stand on the map. The leader
  // gets the valid land hex, which leaves its type as the only reason to be refused.
  leader->FTCAdd({TUnitPlacement::upOnMap, kAustrianHex.x, kAustrianHex.y, TTurn::tJanFeb});
  corps->FTCAdd({TUnitPlacement::upOnMap, kSeaHex.x, kSeaHex.y, TTurn::tJanFeb});
  corps->FTCAdd({TUnitPlacement::upForcePool, 0, 0, TTurn::tJanFeb});
  EXPECT_EQ(Total(), 0);
  // A unit on the move counts where its stack was picked up.
  CreateMovingStacks(session());
  TUnitLocationFull& pickUp = UnitStacks(session()).MovingStack->PickUpPoint;
  pickUp.UnitPlace = TUnitPlacement::upOnMap;
  pickUp.Column = kAustrianHex.x;
  pickUp.Row = kAustrianHex.y;
  // The location passed has column and row 0, so the Austrian hex can only come from the pick-up
  // point. The same corps now counts, which shows that the earlier zeros were not due to the unit.
  corps->FTCAdd({TUnitPlacement::upMoving, 0, 0, TTurn::tJanFeb});
  EXPECT_EQ(Total(), 1);
}

TEST_F(CommitmentTest, LeavingTheGamesTableTakesTheUnitOutOfTheCounts) {
  TLandUnit* corps = Land(fixture::Spain);
  TLandUnit* other = Land(fixture::Spain);
  PutOnMap(*corps, kAustrianHex);
  PutOnMap(*other, kAustrianHex);
  corps->FTCAdd(corps->GetUnitLocation());
  other->FTCAdd(other->GetUnitLocation());
  const std::int32_t count = units().Count();

  // Two corps are counted, so the total falls from 2 to 1. The deleted unit keeps its slot: the
  // table's count is unchanged and its ID still finds it.
  units().Delete(corps->ID);
  EXPECT_EQ(Total(), 1);
  EXPECT_EQ(units().Count(), count);
  EXPECT_EQ(units().GetItem(corps->ID), corps);
  // A game being torn down keeps its counts as they stand.
  session().control.FreeingGame = true;
  units().Delete(other->ID);
  EXPECT_EQ(Total(), 1);
}

TEST_F(CommitmentTest, AUnitEnteringTiesTheHQsThatMovedIntoTheHostToItsUndo) {
  // A host at home in itself, held by Germany.
  auto* host = AddCountry<TMinorCountry>("Testland");
  host->SetControllingMajorPower(major(MC::mcGermany));
  const TSmallPoint hex{152, 40};
  session().map->SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
  session().map->SetHexCountryID(hex.x, hex.y, host->ID);
  // Makes an HQ in the host hex that has used 2 movement points and whose undo record says where
  // it stood before.
  const auto hqWithUndo = [&](TUnitLocation before) {
    TLandUnit* hq = Land(fixture::Spain, utInfantryHQ);
    PutOnMap(*hq, hex);
    hq->SetMPUsed(2);
    hq->UndoData = std::make_unique<TUndoData>(static_cast<std::uint16_t>(hq->ID));
    hq->UndoData->UUL = before;
    return hq;
  };
  TLandUnit* movedIn = hqWithUndo({TUnitPlacement::upForcePool, 0, 0, TTurn::tJanFeb});
  // This HQ was already in the host before its move, and the next has no undo record, so neither
  // may be tied to the corps.
  hqWithUndo({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb});
  TLandUnit* noUndo = Land(fixture::Spain, utInfantryHQ);
  PutOnMap(*noUndo, hex);
  TLandUnit* corps = Land(fixture::Spain);
  PutOnMap(*corps, hex);
  ASSERT_TRUE(corps->FTCNeeded(host->ID));
  // The corps needs an undo record of its own, since the list of affected HQs hangs from it.
  corps->UndoData = std::make_unique<TUndoData>(static_cast<std::uint16_t>(corps->ID));
  corps->FTCAdd(corps->GetUnitLocation());
  ASSERT_NE(corps->UndoData->UAffected, nullptr);
  ASSERT_EQ(corps->UndoData->UAffected->Count(), 1);
  EXPECT_EQ(corps->UndoData->UAffected->GetItem(0).AID, movedIn->ID);
  // The entry keeps the HQ's ID with the movement points it had used, 2.
  EXPECT_EQ(corps->UndoData->UAffected->GetItem(0).AMPUsed, 2);
  // Leaving ties nothing.
  corps->UndoData->UAffected.reset();
  corps->FTCDelete(corps->GetUnitLocation());
  EXPECT_EQ(corps->UndoData->UAffected, nullptr);
}

TEST_F(CommitmentTest, TheAmericanHQInChinaCommitsAmericanTroops) {
  auto* hq = new TLandUnit("CBI Command", false, fixture::China, utInfantryHQ, 1941);
  EXPECT_EQ(hq->CommittingCountry(), major(MC::mcUnitedStates));
  // Same country, type and year as the HQ above, without the name, and the United States is no
  // longer the committing country.
  EXPECT_NE(Land(fixture::China, utInfantryHQ)->CommittingCountry(), major(MC::mcUnitedStates));
}

}  // namespace
}  // namespace veltrana::testing
