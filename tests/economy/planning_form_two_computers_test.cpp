// The production planning dialog's choices on two computers of an Internet
// game: the records one computer makes for a default, an override and a
// factory chosen as destination leave both computers alike.

#include <gtest/gtest.h>

#include <memory>

#include "two_player_stack_game.h"
#include "../units/stack_fixture.h"
#include "countries/major_country.h"
#include "economy/planning_form.h"
#include "support/game_fixture.h"
#include "support/two_computers.h"
#include "world/factory_list.h"
#include "world/map.h"

namespace veltrana {
namespace planning_form_two_computers_test {

using namespace testing;
using MC = TMajorCountries;
using enum TResourceAction;

void BuildGame(Computer& c, std::int32_t localPlayer) {
  SessionScope scope(c.session);
  BuildTwoPlayerStackGame(c, localPlayer, TPhase::pProdPlanningPrelim);
  TMap& map = *c.session.map;
  TMajorCountry* germany = c.session.countries->Major(MC::mcGermany);
  for (TSmallPoint hex : {kLand, kOtherLand}) map.SetHexControlID(hex.x, hex.y, germany->ID);
  map.FFactoryList.Add(TSiteClass::FactoryHex, kOtherLand.x, kOtherLand.y, germany);
  map.FFactoryList.Search(kOtherLand.x, kOtherLand.y)->RedFact = 1;
  TGameResList& list = map.FResourceList;
  TGameRes* mine = list.GetItem(list.AddResource(TSiteClass::GameRes, kLand.x, kLand.y, germany, 1, false))
                       ->AsResource();
  mine->FAction = raProduction;
  mine->FDestination = kLand;
}

TEST(PlanningDialogOnTwoComputers, DefaultsOverridesAndAFactoryDestinationAreAlike) {
  TwoComputers net;
  net.GoOnline();
  BuildGame(net.a, 0);
  BuildGame(net.b, 1);
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  SessionScope scope(net.a.session);
  auto form = std::make_unique<TProductionPlanningForm>(net.a.session);
  form->DoComputeProduction = false;
  form->FormShow();
  ASSERT_GE(form->RowCount(), 1);
  form->ChangeSelectedRow(1, 1);
  const std::size_t before = net.a.transport().sent.size();
  // "Idle" in place: a default, then an override.
  for (int i = 0; i < 2; ++i) {
    form->SetValuesShown(TValuesShown::vstCurrent);
    form->InSituChoicesClick(2);
    form->ChangeActionDestTimerTimer();
  }
  // "Where To" the factory: the override's factory and destination.
  net.a.messages().ExpectChoice("planning.factory", 1);
  form->RailShipChoicesClick(2);
  form->ChangeActionDestTimerTimer();
  EXPECT_EQ(net.a.transport().sent.size() - before, 7u);
  const TGameRes* mine = net.a.session.map->FResourceList.GetItem(0)->AsResource();
  EXPECT_EQ(mine->OverrideDestination, kOtherLand);
  EXPECT_EQ(mine->OverrideAction, raProduction);
  net.Settle();
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

}  // namespace planning_form_two_computers_test
}  // namespace veltrana
