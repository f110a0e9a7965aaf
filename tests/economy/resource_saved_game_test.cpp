// A resource's whole plan and the traded-resource tables in a saved game:
// every view, the old destination country, the special kind and the routes
// of a new game's resource, and each power's traded resources, come back
// through a restore on another computer, which then saves the same text.

#include <gtest/gtest.h>

#include <string>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "economy/trade_agreement.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/session.h"
#include "recordlog/record_log_file.h"
#include "savegame/game_restore.h"
#include "savegame/saved_game.h"
#include "setup/new_game.h"
#include "setup/new_game_fixture.h"
#include "support/session_fixture.h"
#include "support/temp_folder.h"
#include "world/map.h"

namespace veltrana::testing {
namespace resource_saved_game_test {

using MC = TMajorCountries;
using enum TResourceAction;

void NewGlobalWar(Computer& computer, const ShippedProgramFolder& shipped) {
  shipped.Use(computer);
  SessionScope scope(computer.session);
  Session& session = computer.session;
  computer.scripted.program().version = {};
  ChooseOpening(session, {0, TScenarioType::scGlobalWar, {}, {{"Solo", 0}}});
  session.players->GetItem(0)->FCountrySet = session.setup.legalMajorCountries;
  session.view.localPlayerIndex = 0;
  FormRecordLogFileName(session);
  CreateNewGame(session);
}

void AddStep(TRouteHexList& route, std::int32_t column, std::int32_t row, bool land, MC convoy) {
  TRouteHex step;
  step.Column = column;
  step.Row = row;
  step.LandHex = land;
  step.Convoy_MajorPower = convoy;
  step.RouteHexNum = route.Count() + 1;
  route.Add(step);
}

TGameRes* FirstOil(Session& session) {
  TGameResList& list = session.map->FResourceList;
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    if (list.GetItem(i)->ClassKind() == TSiteClass::OilResource)
      return list.GetItem(i)->AsResource();
  }
  return nullptr;
}

TEST(ResourcesInASavedGame, EveryViewRouteAndTradedResourceComesBack) {
  ShippedProgramFolder shipped;
  Computer first;
  Computer second;
  TempFolder folder;
  NewGlobalWar(first, shipped);
  TSmallPoint where = kNoHex;
  std::int32_t index = 0;
  std::string savedText;
  std::string sharedText;
  {
    SessionScope scope(first.session);
    Session& s = first.session;
    ASSERT_NE(s.Game(), nullptr);
    TGameRes* oil = FirstOil(s);
    ASSERT_NE(oil, nullptr);
    where = oil->Location;
    index = oil->ResourceIndex;
    TMajorCountry* italy = s.countries->Major(MC::mcItaly);
    oil->OverrideActive = true;
    oil->OverrideAction = raSave;
    oil->OverrideDestination = TSmallPoint{10, 11};
    oil->LastTurnActive = true;
    oil->LastAction = raLost_Strat;
    oil->LastDestination = TSmallPoint{12, 13};
    oil->OldDestinationCountry = italy;
    oil->FSpecial = TGameResSpecial::resTrade;
    AddStep(oil->DefaultRoutePtr(), where.x, where.y, true, MC::mcGermany);
    AddStep(oil->DefaultRoutePtr(), 5, 6, false, MC::mcItaly);
    AddStep(oil->OverrideRoutePtr(), 7, 8, false, MC::mcJapan);
    AddStep(oil->LastRoutePtr(), 9, 10, true, MC::mcGermany);
    s.map->FResourceList.JapanUSASort = true;
    TTradeResourceTable& traded = s.tradeAgreements->TradeResources(MC::mcItaly);
    traded.Add(TSiteClass::OilResource, where, static_cast<std::uint8_t>(index), italy);
    traded.Add(TSiteClass::BuildResource, TSmallPoint{3, 4}, 0, nullptr);
    savedText = SavedGameText(s, false, "|Sunday, Jan 1, 2024 1:00 pm|");
    folder.AddFile("Resources.GAM", savedText);
    sharedText = SharedSavedGameText(s);
  }
  shipped.Use(second);
  second.scripted.program().version = {};
  SessionScope scope(second.session);
  Session& back = second.session;
  ASSERT_TRUE(GameRestoreGAM(back, folder.Str() + "/Resources.GAM"));
  const TGameRes* oil = back.map->FResourceList.SearchTCRR(false, TSiteClass::OilResource, where.x,
                                                           where.y, nullptr, index);
  ASSERT_NE(oil, nullptr);
  EXPECT_TRUE(oil->OverrideActive);
  EXPECT_EQ(oil->OverrideAction, raSave);
  EXPECT_EQ(oil->OverrideDestination, (TSmallPoint{10, 11}));
  EXPECT_TRUE(oil->LastTurnActive);
  EXPECT_EQ(oil->LastAction, raLost_Strat);
  EXPECT_EQ(oil->LastDestination, (TSmallPoint{12, 13}));
  EXPECT_EQ(oil->OldDestinationCountry, back.countries->Major(MC::mcItaly));
  EXPECT_EQ(oil->FSpecial, TGameResSpecial::resTrade);
  ASSERT_EQ(oil->RouteOf(TValuesShown::vstDefault).Count(), 2);
  const TRouteHex sea = oil->RouteOf(TValuesShown::vstDefault).GetItem(1);
  EXPECT_EQ(sea.Column, 5);
  EXPECT_FALSE(sea.LandHex);
  EXPECT_EQ(sea.Convoy_MajorPower, MC::mcItaly);
  EXPECT_EQ(sea.RouteHexNum, 2);
  EXPECT_EQ(oil->RouteOf(TValuesShown::vstOverride).Count(), 1);
  EXPECT_EQ(oil->RouteOf(TValuesShown::vstLastTurn).Count(), 1);
  EXPECT_TRUE(back.map->FResourceList.JapanUSASort);
  const TTradeResourceTable& traded = back.tradeAgreements->TradeResources(MC::mcItaly);
  ASSERT_EQ(traded.Count(), 2);
  EXPECT_NE(traded.Search(TSiteClass::OilResource, where, static_cast<std::uint8_t>(index),
                          back.countries->Major(MC::mcItaly)),
            nullptr);
  EXPECT_EQ(SharedSavedGameText(back), sharedText);
}

}  // namespace resource_saved_game_test
}  // namespace veltrana::testing
