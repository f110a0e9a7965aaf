// A resource's whole plan and the traded-resource tables in a saved game:
// every view, the old destination country, the special kind and the routes
// of a new game's resource, each power's traded resources, and the trade
// agreements' sending factories and receiving sites in their order with the
// last lender and receiver, come back through a restore on another
// computer, which then saves the same text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/trade_agreement.h"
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
#include "support/restore_text.h"
#include "world/factory_list.h"
#include "world/map.h"

namespace veltrana::testing {
namespace resource_saved_game_test {

using MC = TMajorCountries;
using enum TResourceAction;

// Fills the caller's session with a new one-player global war. The scope opened here ends on
// return, so the test opens its own before it touches the same session again.
void NewGlobalWar(Computer& computer, const ShippedProgramFolder& shipped) {
  shipped.Use(computer);
  SessionScope scope(computer.session);
  Session& session = computer.session;
  computer.scripted.program().version = {};
  ChooseOpening(session, {0, TScenarioType::scGlobalWar, {}, {{"Solo", 0}}});
  // The one player takes the whole set of legal powers. This comes after the opening is chosen,
  // which is given that player, and before the game is created.
  session.players->GetItem(0)->FCountrySet = session.setup.legalMajorCountries;
  session.view.localPlayerIndex = 0;
  FormRecordLogFileName(session);
  CreateNewGame(session);
}

// Numbers a step from the route's length before it is added, so the first gets 1 and the second 2.
// Found routes count down to 0 instead; here the number is only a value to be recognised after the
// restore.
void AddStep(TRouteHexList& route, std::int32_t column, std::int32_t row, bool land, MC convoy) {
  TRouteHex step;
  step.Column = column;
  step.Row = row;
  step.LandHex = land;
  step.Convoy_MajorPower = convoy;
  step.RouteHexNum = route.Count() + 1;
  route.Add(step);
}

// Returns the first oil resource in list order, still owned by the map's list, or null when there
// is none.
TGameRes* FirstOil(Session& session) {
  TGameResList& list = session.map->FResourceList;
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    if (list.GetItem(i)->ClassKind() == TSiteClass::OilResource)
      return list.GetItem(i)->AsResource();
  }
  return nullptr;
}

// The first computer's game is changed and saved inside its own block. Only plain values leave
// that block (hexes, an index, texts), because pointers into the first session mean nothing in the
// second; each expected country or site is looked up anew in the restored session.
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
  std::vector<TSmallPoint> sourceHexes;
  std::vector<TSmallPoint> destHexes;
  {
    SessionScope scope(first.session);
    Session& s = first.session;
    ASSERT_NE(s.Game(), nullptr);
    TGameRes* oil = FirstOil(s);
    ASSERT_NE(oil, nullptr);
    where = oil->Location;
    index = oil->ResourceIndex;
    TMajorCountry* italy = s.countries->Major(MC::mcItaly);
    // The override and last-turn views get different actions and hexes, so a restore that swapped
    // the two views would fail the checks.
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
    // One entry names a country and the other has none, so both forms go through the save.
    traded.Add(TSiteClass::OilResource, where, static_cast<std::uint8_t>(index), italy);
    traded.Add(TSiteClass::BuildResource, TSmallPoint{3, 4}, 0, nullptr);
    // The lists stand in the order the route finder left them, which is
    // not the order of their locations.
    TTradeAgreementTable& trade = *s.tradeAgreements;
    // Both of the first two factories are added below, in the order 1, 0, so fewer than two would
    // read past the list.
    const TFactoryList& factories = s.map->FFactoryList;
    ASSERT_GE(factories.Count(), 2);
    // The sort type is ssNone while sites are added and is named only afterwards. The expected
    // hexes are noted in the order of adding, which the list must still have after the restore.
    trade.FactorySource.KeepOrderAs(TSiteSortType::ssNone);
    for (std::int32_t i : {1, 0}) {
      sourceHexes.push_back(factories.GetItem(i)->Location);
      trade.FactorySource.AddSite(factories.GetItem(i));
    }
    trade.FactorySource.KeepOrderAs(TSiteSortType::ssFactorySource);
    trade.FactoryDest.KeepOrderAs(TSiteSortType::ssNone);
    // A city without factories stands for itself.
    std::vector<TSite*> cities;
    for (std::int32_t i = 0; i < s.map->FCityList.Count() && cities.size() < 2; ++i) {
      TSite* city = s.map->FCityList.GetItem(i);
      // Lists are compared by hex below, so a city sharing its hex with a factory could not be
      // told from it.
      if (factories.Search(city->Location.x, city->Location.y) == nullptr) cities.push_back(city);
    }
    ASSERT_EQ(cities.size(), 2u);
    // The later city comes first and a factory stands between the two, so neither map order nor
    // grouping by kind would give this sequence.
    for (TSite* site : {cities[1], s.map->FFactoryList.GetItem(0), cities[0]}) {
      destHexes.push_back(site->Location);
      trade.FactoryDest.AddSite(site);
    }
    trade.FactoryDest.SortOwner = italy;
    trade.FactoryDest.SortLocation = italy->Capital();
    trade.FactoryDest.KeepOrderAs(TSiteSortType::ssFactoryDest);
    // Lender and receiver are different powers, so an exchange of the two would show.
    trade.LastSource = s.countries->Major(MC::mcGermany);
    trade.LastDest = italy;
    // Both texts are taken after the last change, so they describe the same state: the first is
    // restored, the second is kept for the comparison at the end.
    savedText = SavedGameText(s, false, "|Sunday, Jan 1, 2024 1:00 pm|");
    sharedText = SharedSavedGameText(s);
  }
  // Everything below reads the restored session, so a failed restore ends the test here.
  ASSERT_TRUE(RestoreSavedText(second, shipped, folder, "Resources.GAM", savedText));
  SessionScope scope(second.session);
  Session& back = second.session;
  // The resource is found again by kind, hex and index.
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
  // The second step is the one at sea under Italy. It was added when the route held one step,
  // hence number 2.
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
  const TTradeAgreementTable& trade = *back.tradeAgreements;
  // Sites of two sessions are different objects, so the lists are compared by location and order.
  const auto hexes = [](const TFactoryList& list) {
    std::vector<TSmallPoint> found;
    for (std::int32_t i = 0; i < list.Count(); ++i) found.push_back(list.GetItem(i)->Location);
    return found;
  };
  EXPECT_EQ(hexes(trade.FactorySource), sourceHexes);
  EXPECT_EQ(hexes(trade.FactoryDest), destHexes);
  EXPECT_EQ(trade.FactoryDest.SortType(), TSiteSortType::ssFactoryDest);
  EXPECT_EQ(trade.FactoryDest.SortOwner, back.countries->Major(MC::mcItaly));
  // Factory 1 was added first, so it stands at 0. Comparing pointers matters because copies of the
  // sites would pass the check by hex.
  EXPECT_EQ(trade.FactorySource.GetItem(0), back.map->FFactoryList.GetItem(1))
      << "the lists name the map's own sites";
  EXPECT_EQ(trade.LastSource, back.countries->Major(MC::mcGermany));
  EXPECT_EQ(trade.LastDest, back.countries->Major(MC::mcItaly));
  // Catches differences in whatever else the shared text holds, beyond the values checked one by
  // one above.
  EXPECT_EQ(SharedSavedGameText(back), sharedText);
}

}  // namespace resource_saved_game_test
}  // namespace veltrana::testing
