// The production planning dialog on two computers of an Internet game: the
// records one computer makes for a default, an override, a factory chosen
// as destination, the clearing of the defaults and of the override, a
// traded resource planned by the power receiving it and a build point's
// new source leave both computers alike; so does the dialog's own
// production computation, whose figures the summary shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "two_player_stack_game.h"
#include "../units/stack_fixture.h"
#include "countries/major_country.h"
#include "economy/planning_form.h"
#include "economy/production_compute.h"
#include "economy/save_build_form.h"
#include "countries/trade_agreement.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "units/unit_location_text.h"
#include "setup/new_game_fixture.h"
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


// Anna's resources at her computer: a German well with a default and an
// override, cleared; an Italian resource received by Germany, planned to a
// factory ("Produce" by rail: Germany becomes its trade country and lists
// it); a German build point sent to Italy, moved to a new source factory.
TEST(PlanningDialogOnTwoComputers, ClearsATradedResourceAndABuildPointSourceAreAlike) {
  TwoComputers net;
  net.GoOnline();
  const auto build = [](Computer& c, std::int32_t local) {
    BuildGame(c, local);
    SessionScope scope(c.session);
    TMap& map = *c.session.map;
    TMajorCountry* germany = c.session.countries->Major(MC::mcGermany);
    TMajorCountry* italy = c.session.countries->Major(MC::mcItaly);
    germany->Prod_Data.PMultiple = 1;
    TGameResList& list = map.FResourceList;
    TGameRes* mine = list.SearchTCRR(false, TSiteClass::GameRes, kLand.x, kLand.y, nullptr, 1);
    mine->DefaultActive = true;
    mine->FDefaultAction = raIdle;
    mine->FDefaultDestination = kLand;
    mine->OverrideActive = true;
    mine->OverrideAction = raProduction;
    mine->OverrideDestination = kOtherLand;
    TGameRes* received =
        list.GetItem(list.AddResource(TSiteClass::GameRes, kLand.x, kLand.y, italy, 2, false))->AsResource();
    received->FCurrentCountry = germany;
    received->ReceivingTradeCountry = germany;
    received->FAction = raIdle;
    TGameRes* point =
        list.GetItem(list.AddResource(TSiteClass::BuildResource, kLand.x, kLand.y, germany, 3, false))
            ->AsResource();
    point->ReceivingTradeCountry = italy;
  };
  build(net.a, 0);
  build(net.b, 1);
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  SessionScope scope(net.a.session);
  Session& s = net.a.session;
  TGameResList& list = s.map->FResourceList;
  TGameRes* mine = list.SearchTCRR(false, TSiteClass::GameRes, kLand.x, kLand.y, nullptr, 1);
  TGameRes* received = list.SearchTCRR(false, TSiteClass::GameRes, kLand.x, kLand.y, nullptr, 2);
  TGameRes* point = list.SearchTCRR(false, TSiteClass::BuildResource, kLand.x, kLand.y, nullptr, 3);
  ASSERT_TRUE(mine != nullptr && received != nullptr && point != nullptr);
  auto form = std::make_unique<TProductionPlanningForm>(s);
  form->DoComputeProduction = false;
  form->FormShow();
  const auto select = [&form](const TSite* site) {
    for (std::int32_t row = 1; row <= form->RowCount(); ++row) {
      if (form->List.CurrentResources[static_cast<std::size_t>(row - 1)] == site) {
        form->ChangeSelectedRow(row, 1);
        return;
      }
    }
    FAIL() << "the site is not listed";
  };
  // "Clear Override", then "Clear Defaults".
  select(mine);
  for (TValuesShown shown : {TValuesShown::vstOverride, TValuesShown::vstDefault}) {
    form->SetValuesShown(shown);
    form->ClearOverrideButClick();
  }
  EXPECT_FALSE(mine->OverrideActive);
  EXPECT_FALSE(mine->DefaultActive);
  // "Produce" by rail for the received resource, to the German factory.
  form->SetValuesShown(TValuesShown::vstCurrent);
  select(received);
  net.a.messages().ExpectChoice("planning.factory", 1);
  form->RailShipChoicesClick(0);
  ASSERT_TRUE(form->ProcessingRadioTimer);
  form->ChangeActionDestTimerTimer();
  EXPECT_EQ(received->TradeCountry(), s.countries->Major(MC::mcGermany));
  EXPECT_NE(s.tradeAgreements->TradeResources(MC::mcGermany)
                .Search(received->ClassKind(), received->Location, 2, received->Owner()),
            nullptr);
  EXPECT_EQ(received->FDefaultAction, raProduction);
  // The build point's new source.
  select(point);
  net.a.messages().ExpectChoice("planning.bp_source", 0);
  form->ChooseBuildPointSource(*point);
  EXPECT_EQ(point->Location, kOtherLand);
  EXPECT_EQ(point->FCurrentCountry, s.countries->Major(MC::mcItaly));
  EXPECT_EQ(point->TradeCountry(), s.countries->Major(MC::mcItaly));
  net.Settle();
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    SessionScope bScope(net.b.session);
    const TGameResList& there = net.b.session.map->FResourceList;
    const TGameRes* movedThere = there.SearchUniqID(point->UniqID);
    const TGameRes* receivedThere = there.SearchUniqID(received->UniqID);
    ASSERT_NE(movedThere, nullptr);
    ASSERT_NE(receivedThere, nullptr);
    EXPECT_EQ(movedThere->FCurrentCountry, net.b.session.countries->Major(MC::mcItaly));
    EXPECT_NE(net.b.session.tradeAgreements->TradeResources(MC::mcGermany)
                  .Search(receivedThere->ClassKind(), receivedThere->Location, 2, receivedThere->Owner()),
              nullptr);
  }
}

// Anna saves a German build point by rail: "Where To" opens the save build
// points dialog in its choose-a-hex mode, which offers the two German
// cities a route reaches; she saves it in the other one. The records carry
// the saving and the hex to Ben's computer.
TEST(PlanningDialogOnTwoComputers, ABuildPointSavedInAHexChosenInTheSaveBuildPointsDialogIsAlike) {
  TwoComputers net;
  net.GoOnline();
  const auto build = [](Computer& c, std::int32_t local) {
    BuildGame(c, local);
    SessionScope scope(c.session);
    Session& s = c.session;
    s.setup.optionalRules[static_cast<std::size_t>(TOptionalRule::SavingResources)] = true;
    TMap& map = *s.map;
    TMajorCountry* germany = s.countries->Major(MC::mcGermany);
    germany->AllowHexUse = MajorSetOf(MC::mcGermany);
    s.setup.gameAreaCountries.set();
    for (TSmallPoint hex : {kLand, kOtherLand}) {
      map.SetCity(hex.x, hex.y, TCityTypes::cyCity);
      map.FCityList.Add(TSiteClass::City, hex.x, hex.y, germany);
    }
    for (THexsideRange side = 0; side < 6; ++side) {
      if (TMap::AdjacentHex(kLand.x, kLand.y, side) == kOtherLand) {
        map.SetHexsideTerrainSet(kLand.x, kLand.y, side, HexsideBit(THexsideTerrainTypes::hsRail));
      }
    }
    TGameResList& list = map.FResourceList;
    TGameRes* point =
        list.GetItem(list.AddResource(TSiteClass::BuildResource, kLand.x, kLand.y, germany, 3, false))
            ->AsResource();
    point->FAction = raSave;
    point->FDestination = kLand;
    point->FTradeCountry = germany;
  };
  build(net.a, 0);
  build(net.b, 1);
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  SessionScope scope(net.a.session);
  Session& s = net.a.session;
  TGameRes* point = s.map->FResourceList.SearchTCRR(false, TSiteClass::BuildResource, kLand.x, kLand.y,
                                                   nullptr, 3);
  ASSERT_NE(point, nullptr);
  auto form = std::make_unique<TProductionPlanningForm>(s);
  form->DoComputeProduction = false;
  form->FormShow();
  std::int32_t row = 0;
  for (std::int32_t r = 1; r <= form->RowCount(); ++r) {
    if (form->List.CurrentResources[static_cast<std::size_t>(r - 1)] == point) row = r;
  }
  ASSERT_NE(row, 0) << "the build point is not listed";
  form->ChangeSelectedRow(row, 1);
  std::vector<std::string> offered;
  net.a.shell().dialogFakes[TSaveBuildForm::kDialogNumber] = [&s, &offered] {
    TSaveBuildForm& hexes = *s.view.saveBuildForm;
    EXPECT_TRUE(hexes.ChoosingHex());
    hexes.FormShow();
    for (TSmallPoint hex : hexes.PossibleHexes) offered.push_back(HexLocationText(hex));
    for (int r = 1; r < hexes.RowCount(); ++r) {
      if (hexes.PossibleHexes[static_cast<std::size_t>(r - 1)] == kOtherLand) hexes.SelectRow(r);
    }
    hexes.SaveClick();
    return hexes.ModResult;
  };
  const std::size_t before = net.a.transport().sent.size();
  form->RailShipChoicesClick(2);
  ASSERT_TRUE(form->ProcessingRadioTimer);
  form->ChangeActionDestTimerTimer();
  std::sort(offered.begin(), offered.end());
  EXPECT_EQ(offered, (std::vector<std::string>{HexLocationText(kLand), HexLocationText(kOtherLand)}));
  EXPECT_GT(net.a.transport().sent.size(), before);
  // Made on the computed values without a default: the default saves it there.
  EXPECT_TRUE(point->DefaultActive);
  EXPECT_EQ(point->FDefaultAction, raSave);
  EXPECT_EQ(point->FDefaultDestination, kOtherLand);
  EXPECT_TRUE(form->RecomputeEnabled);
  net.Settle();
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  SessionScope bScope(net.b.session);
  const TGameRes* there = net.b.session.map->FResourceList.SearchUniqID(point->UniqID);
  ASSERT_NE(there, nullptr);
  EXPECT_EQ(there->FDefaultDestination, kOtherLand);
}

// A new Barbarossa game on both computers, standing in the first planning
// phase: Anna opens her dialog, which computes production on a copy of the
// game; she presses "Recompute", and closing with a choice made since
// computes once more. Neither computer's game changed, and the summary
// showed what the computation gives when every computer runs it, convoys
// too.
TEST(PlanningDialogOnTwoComputers, TheDialogsComputationChangesNoGameAndShowsItsFigures) {
  TwoComputerGame game;
  game.ChooseDirectly(TScenarioType::scBarbarossa);
  game.Start();
  TwoComputers& net = game.tc;
  net.Settle();
  net.OnBoth([](Computer& c) { c.session.Game()->BypassPhase(TPhase::pProdPlanningPrelim); });
  const std::uint64_t before = TwoComputers::Digest(net.a);
  ASSERT_EQ(before, TwoComputers::Digest(net.b));
  std::string controlled;
  std::vector<std::string> shown;
  MC viewed = MC::mcGermany;
  {
    SessionScope scope(net.a.session);
    auto form = std::make_unique<TProductionPlanningForm>(net.a.session);
    ASSERT_TRUE(form->DoComputeProduction);
    form->FormShow();
    ASSERT_TRUE(form->Computed.has_value());
    ASSERT_NE(form->ResProdMajorPower, nullptr);
    const auto value = [&form](const std::string& name) {
      for (const TSummaryValue& v : form->Summary) {
        if (v.Name == name) return v.Text;
      }
      return std::string("missing");
    };
    viewed = form->ResProdMajorPower->Value;
    controlled = value("FactoriesControlledVal");
    for (const TSummaryValue& v : form->Summary) shown.push_back(v.Text);
    EXPECT_NE(controlled, "0");
    EXPECT_NE(controlled, "##");
    form->RecomputeButClick();
    EXPECT_EQ(value("FactoriesControlledVal"), controlled);
    // A choice made since: closing computes once more, on a copy too.
    form->EnableRecompute();
    const std::int32_t runs = form->ComputationsRun;
    form->Computed.reset();
    EXPECT_TRUE(form->CloseQuery());
    EXPECT_EQ(form->ComputationsRun, runs + 1);
    EXPECT_TRUE(form->Computed.has_value());
    EXPECT_FALSE(form->RecomputeEnabled);
    EXPECT_EQ(value("FactoriesControlledVal"), controlled);
    EXPECT_TRUE(form->CloseQuery());
    EXPECT_EQ(form->ComputationsRun, runs + 1) << "nothing chosen since";
    form->Close();
    form->Destroy();
  }
  net.Settle();
  EXPECT_EQ(TwoComputers::Digest(net.a), before) << "the dialog changed the game";
  EXPECT_EQ(TwoComputers::Digest(net.b), before);
  // The same computation run by every computer: the figures shown.
  net.OnBoth([](Computer& c) { ASSERT_TRUE(ProductionCompute(c.session)); });
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  const TProductionData& d = net.a.session.countries->Major(viewed)->Prod_Data;
  EXPECT_EQ(controlled, std::to_string(d.FControlled));
  // A dialog that does not compute shows the game's own figures: the same.
  SessionScope scope(net.a.session);
  TProductionPlanningForm again(net.a.session);
  again.DoComputeProduction = false;
  again.FormShow();
  again.FlagClick(static_cast<int>(viewed));
  ASSERT_FALSE(again.Computed.has_value());
  std::vector<std::string> fromGame;
  for (const TSummaryValue& v : again.Summary) fromGame.push_back(v.Text);
  EXPECT_EQ(shown, fromGame);
}

}  // namespace planning_form_two_computers_test
}  // namespace veltrana
