// Where units that must leave their hex may go: the nearest acceptable hexes
// of a relocation with all their ties, never the country the unit stood in
// nor one its units may not enter, the air range limit, the ports in a naval
// unit's reach, and the filters the digression's return point chooses.

#include "movement/relocation_hexes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "countries/minor_country.h"
#include "game/game_subphases.h"
#include "move_search_fixture.h"
#include "movement/move_legality.h"
#include "units/air_unit.h"
#include "units/naval_unit.h"
#include "world/hex_grid.h"

namespace veltrana {
namespace relocation_hexes_test {

using namespace testing::fixture;
using enum TUnitType;
using R = TDigressionReturns;
using V = TVichySubPhase;

class RelocationTest : public testing::MoveSearchTest {
 protected:
  void Digression(TDigression Kind, R Return = R::drPeace) {
    game().DigressionInProgress = true;
    game().NotDigressing = false;
    game().CurrentDigression = static_cast<std::uint8_t>(Kind);
    game().DigRelocateReturn = static_cast<std::uint8_t>(Return);
  }
  void Vichy(V SubPhase) {
    game().BypassPhase(TPhase::pVichy);
    game().VichySubPhase = SubPhase;
  }
  // Every hex within Distance of the start is a hex of Country.
  void CountryAround(TCountryID Country, int Distance) {
    for (TSmallPoint hex : Within(kStart, Distance)) map().SetHexCountryID(hex.x, hex.y, Country);
  }
  static std::vector<TSmallPoint> Within(TSmallPoint Centre, int Distance) {
    std::vector<TSmallPoint> hexes;
    for (std::int16_t r = 0; r < kMapRows; ++r)
      for (std::int16_t c = 0; c < kMapColumns; ++c)
        if (HexDistance(Centre, {c, r}, kMapColumns, true) <= Distance) hexes.push_back({c, r});
    return hexes;
  }
  // The hexes at exactly Distance from the start, in the list's order.
  static std::vector<TSmallPoint> Ring(int Distance) {
    std::vector<TSmallPoint> ring;
    for (TSmallPoint hex : Within(kStart, Distance))
      if (HexDistance(kStart, hex, kMapColumns, true) == Distance) ring.push_back(hex);
    return ring;  // by row, then by column
  }
  const std::vector<TSmallPoint>& Found() { return RelocationHexes(session()); }
  // An infantry (German unless told) that stood in the hex's country when
  // the relocation began, picked up there.
  TLandUnit* Relocating(TCountryID Country = Germany, TSmallPoint At = kStart) {
    TLandUnit* u = Mover(utInfantry, 4, At, Country);
    u->SetStartingCountry(map().GetHexFTCCountryID(At.x, At.y));
    PickUp({u}, At);
    return u;
  }
  // Spain and a new minor country, Hungary, aligned with Germany; Spain's
  // units may serve in Germany, in Hungary only within a commitment.
  TMinorCountry* SpainAndHungaryWithGermany() {
    TMinorCountry* hungary = AddCountry<TMinorCountry>("Hungary");
    session().setup.legalCountries.set();
    TMajorCountry* germany = major(TMajorCountries::mcGermany);
    for (TMinorCountry* m : {minor(Spain), hungary}) {
      germany->SetRelations(m->ID, TRelations::crAligned);
      m->SetControllingMajorPower(germany);
    }
    minor(Spain)->SetCommitmentMax(Germany, 10);
    return hungary;
  }
};

TEST_F(RelocationTest, EveryTieAtTheLeastDistanceAndNeverTheCountryLeft) {
  // The unit stands in Spain, two hexes deep all round, in German hands.
  CountryAround(Spain, 2);
  Relocating();
  Digression(TDigression::digRelocate);
  moving().SetStackValues(false, false);
  EXPECT_EQ(Found(), Ring(3)) << "all eighteen hexes of the first German ring";

  // A hex of the ring that cannot be entered leaves the other ties.
  const TSmallPoint sea = Ring(3)[4];
  Sea(sea);
  moving().SetStackValues(false, false);
  std::vector<TSmallPoint> expected = Ring(3);
  expected.erase(expected.begin() + 4);
  EXPECT_EQ(Found(), expected);

  // With only Spain within reach of the ring's own country, nothing is
  // nearer than it: a Spanish hex next to the unit is never offered.
  for (TSmallPoint hex : Ring(3)) map().SetHexCountryID(hex.x, hex.y, Spain);
  moving().SetStackValues(false, false);
  EXPECT_EQ(Found(), Ring(4));
}

// The Finnish Borderlands and Bessarabia are passed through, never chosen.
TEST_F(RelocationTest, ClaimedBorderlandsAreSearchedThroughButNotTaken) {
  for (const char* name : {"Bessarabia", "Finnish Borderlands"}) {
    SCOPED_TRACE(name);
    const TCountryID claimed = AddCountry<TMinorCountry>(name)->ID;
    CountryAround(Spain, 1);
    for (TSmallPoint hex : Ring(2)) map().SetHexCountryID(hex.x, hex.y, claimed);
    for (TSmallPoint hex : Ring(3)) map().SetHexCountryID(hex.x, hex.y, Germany);
    moving().Clear();
    Relocating();
    Digression(TDigression::digRelocate);
    moving().SetStackValues(false, false);
    EXPECT_EQ(Found(), Ring(3));
  }
}

TEST_F(RelocationTest, TheFilterOfTheReturnPointDecides) {
  CountryAround(Spain, 1);
  // One hex of the second ring is held by Italy: of the Axis, not Germany.
  const TSmallPoint italian = Ring(2)[0];
  map().SetHexControlID(italian.x, italian.y, Italy);
  Relocating();
  Digression(TDigression::digRelocate, R::drOccupy);
  moving().SetStackValues(false, false);
  std::vector<TSmallPoint> german = Ring(2);
  german.erase(german.begin());
  EXPECT_EQ(Found(), german) << "only Germany's own hexes after an occupation";
  Digression(TDigression::digRelocate, R::drPeace);
  moving().SetStackValues(false, false);
  EXPECT_EQ(Found(), Ring(2)) << "any hex of the side after a peace";
}

// The country-entry rules hold a forced move like any other: a minor
// country's units enter a friendly country only within their commitment and
// leave their home only while enough stay.
TEST_F(RelocationTest, NeverIntoACountryTheUnitMayNotEnter) {
  TMinorCountry* hungary = SpainAndHungaryWithGermany();
  // A Spanish corps in Poland, one hex deep; Hungary holds the next ring,
  // Germany what lies beyond.
  CountryAround(Poland, 1);
  for (TSmallPoint hex : Ring(2)) Own(hex.x, hex.y, hungary->ID);
  Relocating(Spain);
  Digression(TDigression::digRelocate);
  struct Case {
    const char* what;
    std::uint8_t max, total;
    int ring;
  };
  const Case cases[] = {
      {"no commitment in Hungary: the German ring beyond it", 0, 0, 3},
      {"room for one more Spanish unit in Hungary", 1, 0, 2},
      {"the commitment used up by the Spanish units there", 1, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    minor(Spain)->SetCommitmentMax(hungary->ID, c.max);
    minor(Spain)->SetCommitmentTotal(hungary->ID, c.total);
    moving().SetStackValues(false, false);
    EXPECT_EQ(Found(), Ring(c.ring));
  }
}

TEST_F(RelocationTest, AMinorCountrysUnitLeavesHomeOnlyWhileEnoughStay) {
  SpainAndHungaryWithGermany();
  CountryAround(Spain, 1);
  Relocating(Spain);
  Digression(TDigression::digRelocate);
  TMinorCountry& spain = *minor(Spain);
  // 2 x 1 + 2 = 4 is below 4 + 1: no hex outside Spain, and none in it.
  spain.UnitsOnMap = 4;
  spain.UnitsInCountry = 1;
  moving().SetStackValues(false, false);
  EXPECT_TRUE(Found().empty());
  bool disrupt = false;
  const TUnitLocationFull out = MapLocationFull(Ring(2)[0]);
  const TMoveResult res = moving().CanMoveTo(out, disrupt, false, {});
  EXPECT_EQ(res, TMoveResult::mvNoRelocateHex);
  EXPECT_EQ(MoveResultMessage(res, MoveMessageFactsFor(session(), moving(), out, res)),
            "There is no valid hex to which the unit(s) can be relocated.");
  spain.UnitsInCountry = 2;
  moving().SetStackValues(false, false);
  EXPECT_EQ(Found(), Ring(2));
}

TEST_F(RelocationTest, TheFiltersOfTheReturnPoints) {
  TLandUnit* german = Mover(utInfantry, 4);
  TLandUnit* french = Mover(utInfantry, 4, kStart, France);
  struct Case {
    R ret;
    V sub;
    const TUnit* unit;
    std::optional<TRelocationFilter> filter;
  };
  using F = TRelocationFilter;
  const Case cases[] = {
      {R::drPactBorder, V::vspBegin, german, F::SameSideNoPact},
      {R::drOccupy, V::vspBegin, german, F::SameController},
      {R::drUSEntry, V::vspBegin, german, F::SameController},
      {R::drConquer, V::vspBegin, german, F::OtherCountry},
      {R::drLiberation, V::vspBegin, german, F::OtherCountry},
      {R::drPeace, V::vspBegin, german, F::SameSide},
      {R::drVichy, V::vspMoveNonFrenchLandAir, german, F::Cooperating},
      {R::drVichy, V::vspMoveFrenchLandAirAxis, french, F::France},
      {R::drVichy, V::vspMoveFrenchLandAirAllied, french, F::France},
      {R::drVichy, V::vspMoveFrenchLandAirAxis, german, std::nullopt},
      {R::drVichy, V::vspMoveNonFrenchNaval, german, std::nullopt},
      {R::drOverrun, V::vspBegin, german, std::nullopt},
      {R::drPartisan, V::vspBegin, german, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ret));
    game().DigRelocateReturn = static_cast<std::uint8_t>(c.ret);
    if (c.ret == R::drVichy) {
      Vichy(c.sub);
    } else {
      game().BypassPhase(TPhase::pLandMovement);
    }
    EXPECT_EQ(RelocationDigressionFilter(session(), *c.unit), c.filter);
  }
}

TEST_F(RelocationTest, ThePlayerIsToldTheNearestHexWhenPointingFarther) {
  CountryAround(Spain, 1);
  Relocating();
  Digression(TDigression::digRelocate);
  moving().SetStackValues(false, false);
  ASSERT_EQ(Found(), Ring(2));
  bool disrupt = false;
  const TSmallPoint far = Ring(3)[0];
  const TMoveResult res = moving().CanMoveTo(MapLocationFull(far), disrupt, false, {});
  EXPECT_EQ(res, TMoveResult::mvNotClosest);
  const TMoveMessageFacts facts = MoveMessageFactsFor(session(), moving(), MapLocationFull(far), res);
  const TSmallPoint first = Ring(2)[0];
  EXPECT_EQ(MoveResultMessage(res, facts), "[" + std::to_string(first.y) + ", " +
                                                std::to_string(first.x) +
                                                "] is the closest legal hex for the unit to move to");
}

TEST_F(RelocationTest, AWalkOverTheWholeMapKeepsItsOwnStack) {
  // Land everywhere, held by France: a land unit moved off with French
  // ships looks at every hex of the map, with no best distance to stop it.
  for (std::int16_t r = 0; r < kMapRows; ++r)
    for (std::int16_t c = 0; c < kMapColumns; ++c) Own(c, r, France);
  Vichy(V::vspMoveFrenchNavalAxis);
  Digression(TDigression::digOverrun);
  TLandUnit* u = Mover(utInfantry, 4, kStart, France);
  PickUp({u});
  moving().SetStackValues(false, false);
  EXPECT_EQ(Found().size(), static_cast<std::size_t>(kMapColumns) * kMapRows);
  EXPECT_TRUE(std::is_sorted(Found().begin(), Found().end(), [](TSmallPoint a, TSmallPoint b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  }));
}

TEST_F(RelocationTest, AnAirUnitAtSeaHasItsRangeLessWhatItsSectionCost) {
  // French land all round; a French fighter of range 4 returning to base
  // from section 2 (a cost of 3) of the North Sea, whose one edge hex is the
  // start: one hex of range is left.
  for (TSmallPoint hex : Within(kStart, 3)) Own(hex.x, hex.y, France);
  const TSmallPoint edge = kStart;
  session().seaAreas->GetItem(0)->EdgeHexes().AddHex(edge);
  Vichy(V::vspMoveFrenchAtSea);
  Digression(TDigression::digReturnToBase);
  auto* plane = new TAirUnit("Plane", 1941, utFighter, France);
  plane->SetRange(4);
  plane->AtSea = true;
  plane->SetSection(2);
  TMovingStack& s = moving();
  s.PickUpPoint = MapLocationFull(kStart);
  s.PickUpPoint.AtSea = true;
  s.PickUpPoint.SeaAreaID = 0;
  s.Add(plane);
  s.SetStackValues(false, false);
  // The edge hex is land here: the nearest French hex is it, at distance 0.
  EXPECT_EQ(Found(), std::vector<TSmallPoint>{edge});
  Sea(edge);
  s.SetStackValues(false, false);
  EXPECT_EQ(Found(), Ring(1));
  plane->SetSection(3);  // a cost of 6: nothing is in range
  s.SetStackValues(false, false);
  EXPECT_TRUE(Found().empty());
}

// --- Naval units ---------------------------------------------------------------------

class NavalRelocationTest : public RelocationTest {
 protected:
  // Ports on the coast of sea area 0 (North Sea) and 1 (Baltic Sea), which
  // are adjacent; the Bay of Biscay (2) lies beyond the Baltic.
  void SetUp() override {
    RelocationTest::SetUp();
    TSeaAreaTable& seas = *session().seaAreas;
    seas.GetItem(0)->SetAdjacent(1, true, seas);
    seas.GetItem(1)->SetAdjacent(2, true, seas);
    for (std::int16_t r = 0; r < kMapRows; ++r)
      for (std::int16_t c = 0; c < kMapColumns; ++c)
        if (map().GetHexCountryID(c, r) == Germany) map().SetHexControlID(c, r, France);
  }
  void Port(TSmallPoint Hex, std::uint8_t SeaArea) {
    testing::CoastalPort(session(), Hex, SeaArea);
  }
  // Two ports on the North Sea, one on the Baltic, one on the Bay of Biscay.
  void EveryPort() {
    Port(kHome, 0);
    Port(kNear, 0);
    Port(kBaltic, 1);
    Port(kBiscay, 2);
  }
  TNavalUnit* Ship(TSmallPoint At, std::uint16_t Range = 4, TCountryID Country = France) {
    auto* ship = new TNavalUnit("Ship", Country, utCruiser, 1941);
    ship->SetRange(Range);
    ship->MoveInto({TUnitPlacement::upOnMap, At.x, At.y, TTurn::tJanFeb}, false);
    return ship;
  }
  static constexpr TSmallPoint kHome{20, 20};
  static constexpr TSmallPoint kNear{30, 20};
  static constexpr TSmallPoint kBaltic{20, 28};
  static constexpr TSmallPoint kBiscay{35, 28};
};

TEST_F(NavalRelocationTest, FromAPortItsSeaAreasAreOneStepAndTheirPortsTwo) {
  EveryPort();
  Vichy(V::vspMoveFrenchNavalAxis);
  Digression(TDigression::digOverrun);
  PickUp({Ship(kHome)}, kHome);
  moving().SetStackValues(false, false);
  // The home port, reached again at two steps, ties with its neighbour; the
  // Baltic port at three is farther.
  EXPECT_EQ(Found(), (std::vector<TSmallPoint>{kHome, kNear}));
}

TEST_F(NavalRelocationTest, ARelocationTakesEveryPortInTenTimesTheRange) {
  EveryPort();
  Digression(TDigression::digRelocate);
  TNavalUnit* ship = Ship(kHome, 0);
  PickUp({ship}, kHome);
  moving().SetStackValues(false, false);
  EXPECT_TRUE(Found().empty()) << "no range: not even the sea areas beside the port";
  ship->SetRange(1);
  moving().SetStackValues(false, false);
  EXPECT_EQ(Found(), (std::vector<TSmallPoint>{kHome, kNear, kBaltic, kBiscay}));
}

TEST_F(NavalRelocationTest, AShipAtSeaReturnsToTheNearestPortsWithinItsRange) {
  Port(kHome, 0);
  Port(kNear, 0);
  Port(kBaltic, 1);
  Vichy(V::vspMoveFrenchAtSea);
  Digression(TDigression::digReturnToBase);
  TNavalUnit* ship = Ship(kHome, 1);
  TMovingStack& s = moving();
  s.Add(ship);
  s.PickUpPoint.AtSea = true;
  s.PickUpPoint.OnMap = true;
  s.PickUpPoint.SeaAreaID = 1;
  s.SetStackValues(false, false);
  EXPECT_EQ(Found(), std::vector<TSmallPoint>{kBaltic});
  // Without the Baltic port the North Sea's are two steps away: beyond a
  // range of one, within a range of two.
  map().SetHexControlID(kBaltic.x, kBaltic.y, Germany);
  s.SetStackValues(false, false);
  EXPECT_TRUE(Found().empty());
  ship->SetRange(2);
  s.SetStackValues(false, false);
  EXPECT_EQ(Found(), (std::vector<TSmallPoint>{kHome, kNear}));
}

TEST_F(NavalRelocationTest, AFrenchShipWithAPortIsNotLost) {
  Port(kHome, 0);
  Port(kNear, 0);
  Vichy(V::vspMoveFrenchNavalAxis);
  Digression(TDigression::digOverrun);
  PickUp({Ship(kHome)}, kHome);
  moving().SetStackValues(false, false);
  ASSERT_FALSE(Found().empty());
  EXPECT_TRUE(moving().NavalHexList()->Empty()) << "its naval values are not what it needs";
  EXPECT_FALSE(moving().OverrunUnitHasNowhereToGo());
  // A port held by another power is no destination: then it has none.
  map().SetHexControlID(kHome.x, kHome.y, Germany);
  map().SetHexControlID(kNear.x, kNear.y, Germany);
  moving().SetStackValues(false, false);
  EXPECT_TRUE(Found().empty());
  EXPECT_TRUE(moving().OverrunUnitHasNowhereToGo());
}

TEST_F(NavalRelocationTest, AMinorCountrysShipEntersAPortOnlyWithinItsCommitment) {
  TMinorCountry* hungary = SpainAndHungaryWithGermany();
  Own(kNear.x, kNear.y, Spain);
  Own(kBaltic.x, kBaltic.y, hungary->ID);
  Port(kHome, 0);  // held by France: not Spain's side
  Port(kNear, 0);
  Port(kBaltic, 1);
  Digression(TDigression::digRelocate);
  PickUp({Ship(kHome, 1, Spain)}, kHome);
  moving().SetStackValues(false, false);
  EXPECT_EQ(Found(), std::vector<TSmallPoint>{kNear});
  minor(Spain)->SetCommitmentMax(hungary->ID, 1);
  moving().SetStackValues(false, false);
  EXPECT_EQ(Found(), (std::vector<TSmallPoint>{kNear, kBaltic}));
}

}  // namespace relocation_hexes_test
}  // namespace veltrana
