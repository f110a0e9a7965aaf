// A change of control on two computers: record 273 gives a German city with
// a factory and its militia to the USSR; the other computer applies the same
// line and both end alike, the militia gone to the future force pool and
// the factory's counter made on both.

#include <gtest/gtest.h>

#include "../countries/country_fixture.h"
#include "../units/stack_fixture.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/state_digest.h"
#include "support/two_computers.h"
#include "units/land_unit.h"
#include "units/recording_procedures.h"
#include "world/map.h"

namespace veltrana {
namespace {

using namespace testing;
using MC = TMajorCountries;

// Builds the same position on one computer. Both sides of the test go through here, because any
// difference in setup would show up in the digests. The returned militia lets the caller look at
// the unit directly.
TLandUnit* BuildGame(Computer& c) {
  SessionScope scope(c.session);
  LoadSessionCountries(c.session, CountryFixtureFolder());
  c.session.setup.legalCountries.set();
  c.session.setup.legalMajorCountries = 0x1FF;
  c.session.setup.scenario = TScenarioType::scGlobalWar;
  c.session.gameUnits = std::make_unique<TUnitTable>();
  c.session.CreateGame().BypassPhase(TPhase::pLandMovement);
  c.session.control.NoGameActive = false;
  BuildStackWorld(c.session);
  CountryState& countries = *c.session.countries;
  // The two countries stand on opposite sides, so the city falls to an enemy rather than passing
  // within a side.
  countries.Major(MC::mcGermany)->SetSide(TSides::sdAxis);
  countries.Major(MC::mcUSSR)->SetSide(TSides::sdAllied);
  TMap& map = *c.session.map;
  // The hex starts German, matching the old controller named in the record; a change to the same
  // controller would do nothing.
  map.SetHexControlID(kLand.x, kLand.y, fixture::Germany);
  map.SetCity(kLand.x, kLand.y, TCityTypes::cyCity);
  map.SetCityPortLabel(
      kLand.x, kLand.y,
      map.AddLabel(new TMapLabel("ESSEN", kLand.x, kLand.y, 0, 0, 0, 0, 0, 0, 8, 0)));
  map.FCityList.Add(TSiteClass::City, kLand.x, kLand.y, countries.Major(MC::mcGermany));
  map.FFactoryList.Add(TSiteClass::FactoryHex, kLand.x, kLand.y, countries.Major(MC::mcGermany));
  // The type is set by hex coordinates, so the factory has to be in the list first.
  map.FFactoryList.SetFactoryType(kLand.x, kLand.y, TFactoryTypes::ftB);
  auto* militia = new TLandUnit("Essen", false, fixture::Germany, TUnitType::utMilitia, 1939);
  militia->MoveIntoPool(TUnitPlacement::upForcePool, TTurn::tJanFeb);
  return militia;
}

TEST(HexControlOnTwoComputers, ACityWithAFactoryAndItsMilitiaChangesHandsAlike) {
  TwoComputers net;
  net.GoOnline();
  TLandUnit* militia = BuildGame(net.a);
  BuildGame(net.b);
  // If the digests differed here already, the comparison at the end would say nothing about the
  // record.
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    SessionScope scope(net.a.session);
    RecordHexControlChange(net.a.session, kLand, fixture::Germany, fixture::USSR);
  }
  // Applying a line may leave new ones waiting on either computer, so the loop ends only when both
  // queues are empty.
  while (TwoComputers::Waiting(net.a) + TwoComputers::Waiting(net.b) > 0) {
    if (TwoComputers::Waiting(net.b) > 0) TwoComputers::Step(net.b);
    if (TwoComputers::Waiting(net.a) > 0) TwoComputers::Step(net.a);
  }
  // Equal digests would also result if neither computer changed anything, so the outcome is
  // checked directly: the new controller on b, and the militia on a, where the pointer came from.
  EXPECT_EQ(net.b.session.map->HexControlID(kLand.x, kLand.y), fixture::USSR);
  EXPECT_TRUE(militia->InFutureForcePool);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

}  // namespace
}  // namespace veltrana
