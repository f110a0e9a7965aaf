// The production computation on two computers of an Internet game: a save
// in production planning, while the decisions wait for a computation, is
// record 119 on both computers, so both compute alike and hold the same
// game (figures, decisions and flags).

#include <gtest/gtest.h>

#include "two_player_stack_game.h"
#include "../units/stack_fixture.h"
#include "countries/major_country.h"
#include "economy/production_compute.h"
#include "countries/trade_agreement.h"
#include "game/krov_game.h"
#include "savegame/saved_game.h"
#include "support/game_fixture.h"
#include "support/shared_game_text.h"
#include "support/two_computers.h"
#include "units/unit_table.h"
#include "world/factory_list.h"
#include "world/game_res.h"
#include "world/map.h"

namespace veltrana {
namespace production_compute_two_computers_test {

using namespace testing;
using MC = TMajorCountries;
using enum TResourceAction;

// Anna (the Axis) at the first computer, Ben (the Allies) at the second;
// a German factory of two red factories beside two German mines, in the
// final production planning.
void BuildGame(Computer& c, std::int32_t localPlayer) {
  SessionScope scope(c.session);
  BuildTwoPlayerStackGame(c, localPlayer, TPhase::pProdPlanningFinal);
  TMap& map = *c.session.map;
  TMajorCountry* germany = c.session.countries->Major(MC::mcGermany);
  c.session.setup.gameAreaCountries.set();
  for (TSmallPoint hex : {kLand, kOtherLand}) map.SetHexControlID(hex.x, hex.y, germany->ID);
  // The mines' way to the factory: a railway.
  for (THexsideRange side = 0; side < 6; ++side) {
    if (TMap::AdjacentHex(kLand.x, kLand.y, side) == kOtherLand) {
      map.SetHexsideTerrainSet(kLand.x, kLand.y, side, HexsideBit(THexsideTerrainTypes::hsRail));
    }
  }
  map.FFactoryList.FactoryAdd(kOtherLand.x, kOtherLand.y, false);
  map.FFactoryList.SetFactoryType(kOtherLand.x, kOtherLand.y, TFactoryTypes::ftRR);
  for (int i = 1; i <= 2; ++i) {
    map.FResourceList.AddResource(TSiteClass::GameRes, kLand.x, kLand.y, germany, i, false);
  }
  c.session.Game()->Political.NeedsProductionCompute = true;
}

TEST(ProductionComputeOnTwoComputers, ASaveInPlanningComputesOnBothComputersAlike) {
  TwoComputers net;
  BuildGame(net.a, 0);
  BuildGame(net.b, 1);
  net.GoOnline();
  for (Computer* c : {&net.a, &net.b}) c->session.GRL().OnlineGame = true;
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    SessionScope scope(net.a.session);
    RequestNamedSave(net.a.session, "Plan.GAM");
  }
  net.Settle();
  EXPECT_EQ(FirstPartingPart(net.a, net.b), "");
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    EXPECT_FALSE(NeedsProductionCompute(c->session));
    EXPECT_TRUE(ProductionComputed(c->session));
    const TGameResList& list = c->session.map->FResourceList;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      EXPECT_EQ(list.GetItem(i)->AsResource()->FAction, raProduction);
    }
    EXPECT_EQ(c->session.countries->Major(MC::mcGermany)->Prod_Data.FProducing, 2);
  }
}

}  // namespace production_compute_two_computers_test
}  // namespace veltrana
