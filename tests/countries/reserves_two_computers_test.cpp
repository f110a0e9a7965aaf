// Calling up reserves on two computers: the computer whose player calls
// them moves each reserve that is due with a record of its own, and the
// other computer, applying the same lines, ends in the same state.

#include <gtest/gtest.h>

#include "../countries/declaration_phase_game.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/state_digest.h"
#include "support/two_computers.h"
#include "units/land_unit.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/map_label.h"

namespace veltrana {
namespace {

using namespace testing;
using MC = TMajorCountries;

void BuildReservesGame(Computer& c) {
  SessionScope scope(c.session);
  BuildDeclarationPhaseGame(c.session, TScenarioType::scGlobalWar, TDate(TTurn::tJanFeb, 1941));
  TMap& map = *c.session.map;
  map.SetHexControlID(kLand.x, kLand.y, fixture::Germany);
  map.SetCity(kLand.x, kLand.y, TCityTypes::cyCity);
  map.SetCityPortLabel(
      kLand.x, kLand.y,
      map.AddLabel(new TMapLabel("ESSEN", kLand.x, kLand.y, 0, 0, 0, 0, 0, 0, 8, 0)));
  map.FCityList.Add(TSiteClass::City, kLand.x, kLand.y, nullptr);
  // A reserve, a militia of a held city, and one of a year to come.
  const struct {
    const char* name;
    TUnitType type;
    TLandReserve kind;
    std::uint16_t year;
  } units[] = {
      {"Reserve", TUnitType::utInfantry, TLandReserve::lrReserve, 1939},
      {"Essen", TUnitType::utMilitia, TLandReserve::lrNone, 1940},
      {"Essen", TUnitType::utMilitia, TLandReserve::lrNone, 1943},
  };
  for (const auto& u : units) {
    auto* unit = new TLandUnit(u.name, false, fixture::Germany, u.type, u.year);
    unit->SetReserve(u.kind);
    unit->MoveIntoPool(TUnitPlacement::upFutureForcePool, TTurn::tJanFeb);
  }
}

std::int32_t InForcePool(Computer& c) {
  std::int32_t count = 0;
  const TUnitTable& units = *c.session.gameUnits;
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    if (units.GetItem(i) != nullptr && units.GetItem(i)->InForcePool) ++count;
  }
  return count;
}

TEST(ReservesOnTwoComputers, TheCalledUpReservesReachTheOtherComputerAsRecords) {
  TwoComputers net;
  net.GoOnline();
  BuildReservesGame(net.a);
  BuildReservesGame(net.b);
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    SessionScope scope(net.a.session);
    net.a.session.countries->Major(MC::mcGermany)->MoveReservesFromFutureForcePool();
  }
  EXPECT_EQ(InForcePool(net.a), 2);
  while (TwoComputers::Waiting(net.a) + TwoComputers::Waiting(net.b) > 0) {
    if (TwoComputers::Waiting(net.b) > 0) TwoComputers::Step(net.b);
    if (TwoComputers::Waiting(net.a) > 0) TwoComputers::Step(net.a);
  }
  EXPECT_EQ(InForcePool(net.b), 2);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

}  // namespace
}  // namespace veltrana
