// The trade assignment on two computers of an Internet game: each computer
// runs its production computation alike, lent build points are placed on the
// lender's factory on both without a line sent, and both hold the same game.

#include <gtest/gtest.h>

#include "two_player_stack_game.h"
#include "../units/stack_fixture.h"
#include "countries/major_country.h"
#include "countries/trade_agreement.h"
#include "economy/trade_assignment.h"
#include "support/game_fixture.h"
#include "support/two_computers.h"
#include "units/unit_table.h"
#include "world/factory_list.h"
#include "world/map.h"

namespace veltrana {
namespace trade_assignment_two_computers_test {

using namespace testing;
using MC = TMajorCountries;
using enum TResourceAction;

constexpr TSmallPoint kCapital = kLand, kWorks = kOtherLand;

// Anna (the Axis) at the first computer, Ben (the Allies) at the second;
// Germany's capital in Commonwealth hands, a German factory with two red
// factories of which one is free, and two build points lent to Italy.
void BuildGame(Computer& c, std::int32_t localPlayer) {
  SessionScope scope(c.session);
  BuildTwoPlayerStackGame(c, localPlayer, TPhase::pProduction);
  TMap& map = *c.session.map;
  TMajorCountry* germany = c.session.countries->Major(MC::mcGermany);
  TMajorCountry* cw = c.session.countries->Major(MC::mcCommonwealth);
  germany->SetCapital(kCapital);
  map.SetHexControlID(kCapital.x, kCapital.y, cw->ID);
  map.SetHexControlID(kWorks.x, kWorks.y, germany->ID);
  map.FFactoryList.FactoryAdd(kWorks.x, kWorks.y, false);
  map.FFactoryList.SetFactoryType(kWorks.x, kWorks.y, TFactoryTypes::ftRR);
  map.FFactoryList.Search(kWorks.x, kWorks.y)->UsableCount = 0;
  c.session.tradeAgreements->Add(germany, c.session.countries->Major(MC::mcItaly), 0, 0, 3,
                                 TTradeLength::tlPermanent);
}

TEST(TradeAssignmentOnTwoComputers, LentBuildPointsArePlacedAlikeWithoutALine) {
  TwoComputers net;
  net.GoOnline();
  BuildGame(net.a, 0);
  BuildGame(net.b, 1);
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  const std::size_t sentBefore = net.a.transport().sent.size() + net.b.transport().sent.size();
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    TProductionTable prod{};
    prod[static_cast<std::size_t>(MC::mcGermany)].BPProduced = 2;
    prod[static_cast<std::size_t>(MC::mcGermany)].PMultiple = 1.0;
    TTradeAssignment work(c->session, prod);
    work.Prepare();
    work.AssignTradeResources();
    work.AssignTradeBuildPoints();
  }
  net.Settle();
  EXPECT_EQ(net.a.transport().sent.size() + net.b.transport().sent.size(), sentBefore);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  int placed = 0, shortOfPoints = 0;
  const TGameResList& list = net.b.session.map->FResourceList;
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    const TGameRes* r = list.GetItem(i)->AsResource();
    if (r->ClassKind() != TSiteClass::BuildResource) continue;
    if (r->Location == kWorks) ++placed;
    if (r->FAction == raInsufficient_BPs) ++shortOfPoints;
  }
  EXPECT_EQ(placed, 2);
  EXPECT_EQ(shortOfPoints, 1);
}

}  // namespace trade_assignment_two_computers_test
}  // namespace veltrana
