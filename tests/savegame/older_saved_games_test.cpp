// Saved games of older releases: a game written in an older release's
// layout (by our own writer, told the release) restores as the same game,
// with the values that release did not keep given as the restore gives
// them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "countries/country_names.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "units/moving_stack_table.h"
#include "movement/phase_deciders.h"
#include "units/unit_locations.h"
#include "savegame/game_restore.h"
#include "savegame/saved_game.h"
#include "setup/new_game_fixture.h"
#include "support/session_fixture.h"
#include "support/shared_game_text.h"
#include "support/temp_folder.h"
#include "support/text_difference.h"
#include "support/restore_text.h"
#include "units/force_pool.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/factory_list.h"
#include "world/game_res.h"
#include "world/map.h"
#include "world/route_hex_list.h"
#include "world/site.h"
#include "world/surprise_hexes.h"

namespace veltrana::testing {
namespace older_saved_games_test {

using MC = TMajorCountries;

// A hex of the country with the id, if the map has one.
TSmallPoint HexOf(const Session& s, TCountryID id) {
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      if (s.map->GetHexCountryID(column, row) == id) {
        return {static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
      }
    }
  }
  return kNoHex;
}

class OlderSavedGames : public ::testing::Test {
 protected:
  void SetUp() override {
    SessionScope scope(first.session);
    NewSoloGame(first, shipped, TScenarioType::scGlobalWar);
    ASSERT_NE(first.session.Game(), nullptr);
    Session& s = first.session;
    TMajorCountry& germany = *s.countries->Major(MC::mcGermany);
    germany.Convoys_Lost_This_Turn = 3;
    germany.Pilots_Lost_This_Turn = 2;
    germany.OffChit_Used = true;
    germany.OffChit_HQ = 5;
    germany.OC_HQRestore = true;
    germany.OffChit_SeaArea = 7;
    const TUnitTable& units = *s.gameUnits;
    for (std::int32_t i = 0; i < units.Count() && kamikaze == nullptr; ++i) {
      TUnit* u = units.GetItem(i);
      if (u != nullptr && u->IsAirUnit()) kamikaze = u;
    }
    ASSERT_NE(kamikaze, nullptr);
    kamikaze->SetKamikaze(true);
    // A partisan standing in French Indo-China with a source country of
    // its own choosing.
    TGovernedArea* area = s.countries->Named(TNamedCountry::ncFrenchIndoChina);
    ASSERT_NE(area, nullptr);
    indoChina = area->AsSubCountry();
    const TSmallPoint hex = HexOf(s, indoChina->ID);
    ASSERT_NE(hex, kNoHex);
    const TCountryID china = s.countries->Major(MC::mcChina)->ID;
    partisan = new TLandUnit("", true, china, TUnitType::utPartisan, 1939);
    partisan->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
    partisan->SetSourceCountry(china);
  }

  // The game written as the release wrote it, restored on the second
  // computer.
  bool SaveAndRestore(const std::string& release, std::int32_t build) {
    std::string text;
    {
      SessionScope scope(first.session);
      text =
          OlderReleaseSavedGameText(first.session, release, build, "|Sunday, Jan 1, 2012 1:00 pm|");
    }
    return RestoreSavedText(second, shipped, folder, release + " build " + std::to_string(build) + ".GAM", text);
  }

  // The game written as one release wrote it, then restored as a file of
  // another release (line 1 names it) whose layout is the same: what the
  // reader makes of the values tells how it takes that release's meaning.
  bool RestoreRelabelled(const std::string& release, std::int32_t build,
                         const std::string& readAs) {
    std::string text;
    {
      SessionScope scope(first.session);
      text =
          OlderReleaseSavedGameText(first.session, release, build, "|Sunday, Jan 1, 2012 1:00 pm|");
    }
    const std::string written = release + "." + std::to_string(build) + ",";
    EXPECT_EQ(text.rfind(written, 0), 0u);
    text.replace(0, written.size() - 1, readAs);
    return RestoreSavedText(second, shipped, folder, "Relabelled.GAM", text);
  }

  ShippedProgramFolder shipped;
  Computer first;
  Computer second;
  TempFolder folder;
  TUnit* kamikaze = nullptr;
  TUnit* partisan = nullptr;
  TSubCountry* indoChina = nullptr;
};

// Each release row by row: what it lacks takes the restore's values, and
// the rest of the game is the saved one.
TEST_F(OlderSavedGames, AnOlderLayoutRestoresAsTheSameGameWithTheValuesItLacked) {
  struct Case {
    std::string release;
    std::int32_t build;
    bool lostCounts;     // the losses of the turn are kept
    bool offensiveChit;  // the offensive chit's values are kept
  };
  for (const Case& c : {Case{"4.0.0", 42, true, true}, Case{"4.0.0", 41, false, true},
                        Case{"3.0.4", 9, false, true}, Case{"2.7.5", 6, false, true},
                        Case{"2.7.5", 5, false, false}, Case{"2.7.2", 0, false, false}}) {
    SCOPED_TRACE(c.release + " build " + std::to_string(c.build));
    ASSERT_TRUE(SaveAndRestore(c.release, c.build));
    SessionScope scope(second.session);
    const TMajorCountry& germany = *second.session.countries->Major(MC::mcGermany);
    EXPECT_EQ(germany.Convoys_Lost_This_Turn, c.lostCounts ? 3 : 0);
    EXPECT_EQ(germany.Pilots_Lost_This_Turn, c.lostCounts ? 2 : 0);
    EXPECT_EQ(second.session.gameUnits->GetItem(kamikaze->ID)->Kamikaze(), c.lostCounts);
    EXPECT_EQ(germany.OffChit_Used, c.offensiveChit);
    EXPECT_EQ(germany.OffChit_HQ, c.offensiveChit ? 5 : 0);
    EXPECT_EQ(germany.OC_HQRestore, c.offensiveChit);
    EXPECT_EQ(germany.OffChit_SeaArea, c.offensiveChit ? 7 : 255);
    const TUnit* back = second.session.gameUnits->GetItem(partisan->ID);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->SourceCountry(),
              c.offensiveChit ? second.session.countries->Major(MC::mcChina)->ID : indoChina->ID);
  }
}

// The oldest layout read so far, with the values it lacked given in the
// saved game too: the restored game is the saved one, byte for byte.
TEST_F(OlderSavedGames, TheOldestLayoutReadIsTheSavedGameOnceItsLackedValuesAreGiven) {
  ASSERT_TRUE(SaveAndRestore("2.7.5", 5));
  SessionScope scope(first.session);
  for (int mp = 0; mp < kMajorCountryCount; ++mp) {
    TMajorCountry* power = first.session.countries->Major(static_cast<MC>(mp));
    if (power == nullptr) continue;
    power->Convoys_Lost_This_Turn = 0;
    power->Pilots_Lost_This_Turn = 0;
    power->OffChit_Used = false;
    power->OffChit_HQ = 0;
    power->OC_HQRestore = false;
    power->OffChit_SeaArea = 255;
  }
  kamikaze->SetKamikaze(false);
  // The partisan counts among Indo-China's units from then on, as the
  // restore counts it.
  const TUnitLocationFull at = GetUnitLocationFull(*partisan);
  partisan->RecountMinorCountry(at, TUnitLocationFull{});
  partisan->SetSourceCountry(indoChina->ID);
  partisan->RecountMinorCountry(TUnitLocationFull{}, at);
  const std::string saved = SharedSavedGameText(first.session);
  EXPECT_TRUE(SharedTextOf(second) == saved)
      << FirstDifference(saved, SharedTextOf(second), "saved", "restored");
}

// The resources' specials and one resource's route, the build counters and
// the saved oil point, as the releases from 2.2.1 b2 on kept them or not.
class OlderResourcesAndCounters : public OlderSavedGames {
 protected:
  void SetUp() override {
    OlderSavedGames::SetUp();
    SessionScope scope(first.session);
    Session& s = first.session;
    TGameResList& list = s.map->FResourceList;
    TGameRes* oil = nullptr;
    for (std::int32_t i = 0; i < list.Count() && oil == nullptr; ++i) {
      TGameRes* r = list.GetDeleted(i) ? nullptr : list.GetItem(i)->AsResource();
      if (r != nullptr && !r->IsUSSR()) oil = r;
    }
    ASSERT_NE(oil, nullptr);
    oil->FSpecial = TGameResSpecial::resOil;
    for (std::int32_t column : {10, 11}) {
      TRouteHex step;
      step.Column = column;
      step.Row = 20;
      step.LandHex = true;
      step.Convoy_MajorPower = MC::mcJapan;
      step.RouteHexNum = column - 9;
      oil->DefaultRoutePtr().Add(step);
    }
    ussrResources = Specials(s, TGameResSpecial::resUSSR);
    auto& german = s.buildCounters[static_cast<std::size_t>(MC::mcGermany)];
    german.SavedBPs = 4;
    german.BuiltConvoys = 2;
    german.BuiltFactories = 1;
    s.countries->Major(MC::mcGermany)->SavedOilPointLocation = {30, 12};
  }
  static int Specials(const Session& s, TGameResSpecial special) {
    int count = 0;
    const TGameResList& list = s.map->FResourceList;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      const TGameRes* r = list.GetDeleted(i) ? nullptr : list.GetItem(i)->AsResource();
      if (r != nullptr && r->FSpecial == special) ++count;
    }
    return count;
  }
  // The convoy powers of the route of two steps the game was given.
  static std::vector<MC> RoutePowers(const Session& s) {
    const TGameResList& list = s.map->FResourceList;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      const TGameRes* r = list.GetDeleted(i) ? nullptr : list.GetItem(i)->AsResource();
      if (r == nullptr) continue;
      const TRouteHexList& route = r->RouteOf(TValuesShown::vstDefault);
      if (route.Count() != 2 || route.GetItem(0).Column != 10) continue;
      return {route.GetItem(0).Convoy_MajorPower, route.GetItem(1).Convoy_MajorPower};
    }
    return {};
  }
  int ussrResources = 0;
};

TEST_F(OlderResourcesAndCounters, RestoreWithTheValuesEachReleaseLacked) {
  struct Case {
    std::string release;
    std::int32_t build;
    bool special;          // specials other than the Soviet mark kept (from 2.4.4 b9)
    bool convoyPower;      // route steps' convoy powers kept (from 2.4.4 b4)
    bool counters;         // the five build counters kept (from 2.4.1 b2)
    bool oilPointHex;      // the saved oil point's hex kept (from 2.2.1 b2)
    bool savedBPs = true;  // the saved build points kept (from 1.4.5 b3)
  };
  for (const Case& c :
       {Case{"2.7.2", 0, true, true, true, true}, Case{"2.4.4", 9, true, true, true, true},
        Case{"2.4.4", 8, false, true, true, true}, Case{"2.4.4", 3, false, false, true, true},
        Case{"2.4.1", 2, false, false, true, true}, Case{"2.4.1", 1, false, false, false, true},
        Case{"2.2.8", 5, false, false, false, true}, Case{"2.2.8", 4, false, false, false, true},
        Case{"2.2.1", 2, false, false, false, true}, Case{"2.2.1", 1, false, false, false, false},
        Case{"2.0.1", 5, false, false, false, false}, Case{"1.4.5", 3, false, false, false, false},
        Case{"1.4.5", 2, false, false, false, false, false},
        Case{"1.2.2", 0, false, false, false, false, false},
        Case{"1.2.0", 5, false, false, false, false, false},
        Case{"0.99.2", 1, false, false, false, false, false}}) {
    SCOPED_TRACE(c.release + " build " + std::to_string(c.build));
    ASSERT_TRUE(SaveAndRestore(c.release, c.build));
    SessionScope scope(second.session);
    const Session& s = second.session;
    EXPECT_EQ(Specials(s, TGameResSpecial::resOil), c.special ? 1 : 0);
    EXPECT_EQ(Specials(s, TGameResSpecial::resUSSR), ussrResources);
    EXPECT_EQ(RoutePowers(s), c.convoyPower ? (std::vector<MC>{MC::mcJapan, MC::mcJapan})
                                            : (std::vector<MC>{MC::mcGermany, MC::mcGermany}));
    const auto& german = s.buildCounters[static_cast<std::size_t>(MC::mcGermany)];
    EXPECT_EQ(german.SavedBPs, c.savedBPs ? 4 : 0);
    EXPECT_EQ(german.BuiltConvoys, c.counters ? 2 : 0);
    EXPECT_EQ(german.BuiltFactories, c.counters ? 1 : 0);
    const TSmallPoint oilPoint = c.oilPointHex ? TSmallPoint{30, 12} : kNoHex;
    EXPECT_EQ(s.countries->Major(MC::mcGermany)->SavedOilPointLocation, oilPoint);
  }
}

// A game saved inside the production phase by a release before 1.4.5 b3
// warns that its saved oil points may be wrong, one before 1.2.0 b6 also
// that its build points may be.
TEST_F(OlderSavedGames, AnOlderGameSavedInProductionWarnsOfItsValues) {
  {
    SessionScope scope(first.session);
    first.session.Game()->FPhase = TPhase::pProduction;
  }
  const std::string buildPoints =
      "WARNING:  This saved game was created using a version of the program earlier than "
      "01.02.00.06.  Because it was saved during the Production  phase, it may have "
      "incorrect build point values.";
  const std::string savedOil =
      "WARNING:  This saved game was created using a version of the program earlier than "
      "01.04.05.03.  Because it was saved during the Production  phase, it may have "
      "incorrect saved oil point values.";
  struct Case {
    std::string release;
    std::int32_t build;
    std::vector<std::string> warnings;
  };
  for (const Case& c : {Case{"1.4.5", 3, {}}, Case{"1.4.5", 2, {savedOil}},
                        Case{"1.2.0", 6, {savedOil}}, Case{"1.2.0", 5, {buildPoints, savedOil}}}) {
    SCOPED_TRACE(c.release + " build " + std::to_string(c.build));
    const std::size_t before = second.messages().Shown().size();
    ASSERT_TRUE(SaveAndRestore(c.release, c.build));
    const auto& messages = second.messages().Shown();
    std::vector<std::string> warnings;
    for (std::size_t i = before; i < messages.size(); ++i) {
      if (messages[i].text.starts_with("WARNING:")) warnings.push_back(messages[i].text);
    }
    EXPECT_EQ(warnings, c.warnings);
  }
}

// The releases from 0.10.2 b2 to 0.99.2 b1, row by row: the production
// computation's flag (from 0.99.2 b1), the task forces put aside by an
// interception and their deciders (kept from 0.10.5 b1; older ones are read
// and dropped), an air attack hex's submarine decision (from 0.10.3 b3) and
// the older city flag with the line it brings (dropped before 0.10.3 b4).
TEST_F(OlderSavedGames, TheReleasesBefore0992ReadWhatTheyKept) {
  struct Case {
    std::string release;
    std::int32_t build;
    bool productionFlag;
    bool taskForces;
    bool subsDecided;
  };
  {
    SessionScope scope(first.session);
    Session& s = first.session;
    s.Game()->Political.ProductionComputed = true;
    if (!s.airAttackHexes) s.airAttackHexes = std::make_unique<TAirAttackHexes>(s);
    TAirAttackHex hex;
    hex.ALocation = s.map->PortList().GetItem(0)->Location;
    hex.SubsDecided = true;
    s.airAttackHexes->Add(hex);
    auto held = std::make_unique<TMovingStack>(true);
    for (std::int32_t i = 0; i < s.gameUnits->Count() && held->Count() == 0; ++i) {
      TUnit* u = s.gameUnits->GetItem(i);
      if (u != nullptr && u->IsNavalUnit()) held->Add(u);
    }
    ASSERT_EQ(held->Count(), 1);
    UnitStacks(s).MovingStackTable = std::make_unique<TMovingStackTable>();
    UnitStacks(s).MovingStackTable->PushRestored(std::move(held), TNavalMovementOccasions{}, 1u,
                                                 nullptr);
    dynamic_cast<TCity&>(*s.map->FCityList.GetItem(1)).NoControl = true;
  }
  for (const Case& c :
       {Case{"0.99.2", 1, true, true, true}, Case{"0.99.2", 0, false, true, true},
        Case{"0.10.5", 1, false, true, true}, Case{"0.10.5", 0, false, false, true},
        Case{"0.10.3", 4, false, false, true}, Case{"0.10.3", 3, false, false, true},
        Case{"0.10.3", 2, false, false, false}, Case{"0.10.2", 2, false, false, false}}) {
    SCOPED_TRACE(c.release + " build " + std::to_string(c.build));
    ASSERT_TRUE(SaveAndRestore(c.release, c.build));
    SessionScope scope(second.session);
    Session& s = second.session;
    EXPECT_EQ(s.Game()->Political.ProductionComputed, c.productionFlag);
    const TMovingStackTable* table = UnitStacks(s).MovingStackTable.get();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Count(), c.taskForces ? 1 : 0);
    ASSERT_NE(s.airAttackHexes, nullptr);
    ASSERT_EQ(s.airAttackHexes->Count(), 1);
    EXPECT_EQ(s.airAttackHexes->GetItemData(0).SubsDecided, c.subsDecided);
    EXPECT_TRUE(dynamic_cast<TCity&>(*s.map->FCityList.GetItem(1)).NoControl);
    EXPECT_FALSE(dynamic_cast<TCity&>(*s.map->FCityList.GetItem(0)).NoControl);
  }
}

// In the return-to-base phases a file before 2.0.1 b5 holds no set of the
// powers whose units at sea all stand sentry: the restore works it out
// again from the units, as the phase does.
TEST_F(OlderSavedGames, TheReturnToBaseSetOfAnOlderFileIsWorkedOutAgain) {
  TMajorCountrySet worked{};
  {
    SessionScope scope(first.session);
    TKROVGame& game = *first.session.Game();
    game.FPhase = TPhase::pReturnToBaseA;
    const auto all = static_cast<TMajorCountrySet>((1u << kMajorCountryCount) - 1);
    game.NeedToDecideMajorPowers = all;
    // What the phase works out for this game, then a set it could not give.
    FindUnitsToReturnToBase(first.session);
    worked = game.RTBAllSentryMPs;
    ASSERT_NE(worked, all) << "the fixture must tell the saved set from the worked-out one";
    game.NeedToDecideMajorPowers = all;
    game.RTBAllSentryMPs = all;
  }
  for (const auto& [build, expected] :
       {std::pair<std::int32_t, bool>{5, true}, std::pair<std::int32_t, bool>{4, false}}) {
    SCOPED_TRACE(build);
    ASSERT_TRUE(SaveAndRestore("2.0.1", build));
    SessionScope scope(second.session);
    const TKROVGame& game = *second.session.Game();
    ASSERT_EQ(game.FPhase, TPhase::pReturnToBaseA);
    EXPECT_EQ(game.RTBAllSentryMPs, expected ? first.session.Game()->RTBAllSentryMPs : worked);
  }
}

// A territory whose controller was completely conquered keeps the nil
// conqueror the game gave it when a file of this release is restored (the
// game goes on as it was saved); a file of an older release gives it the
// controller's conqueror, as the restore rules say.
TEST_F(OlderSavedGames, ATerritoryOfAConqueredPowerKeepsItsConquerorInAFileOfThisRelease) {
  TGovernedArea* territory = nullptr;
  {
    SessionScope scope(first.session);
    Session& s = first.session;
    TMajorCountry& italy = *s.countries->Major(MC::mcItaly);
    const TCountryTable& all = s.countries->AllCountries;
    for (int id = 0; id < all.Count() && territory == nullptr; ++id) {
      TGovernedArea* area = all.GetItem(id);
      if (area != nullptr && area->IsExactly(TCountryClass::Territory) &&
          area->ControllingMajorPower() == &italy && area->Conqueror == nullptr)
        territory = area;
    }
    ASSERT_NE(territory, nullptr) << "no territory Italy controls";
    italy.Conqueror = s.countries->Major(MC::mcCommonwealth);
    italy.CompletelyConquered = true;
  }
  const auto conquerorRestored = [&] {
    SessionScope scope(second.session);
    const TGovernedArea* area = second.session.countries->AllCountries.GetItem(territory->ID);
    return area != nullptr && area->Conqueror != nullptr ? area->Conqueror->ID : -1;
  };
  std::string own;
  {
    SessionScope scope(first.session);
    own = SavedGameText(first.session, false, "|Sunday, Jan 1, 2024 1:00 pm|");
  }
  ASSERT_TRUE(RestoreSavedText(second, shipped, folder, "Own.GAM", own));
  EXPECT_EQ(conquerorRestored(), -1);
  ASSERT_TRUE(SaveAndRestore("3.0.4", 0));
  EXPECT_EQ(conquerorRestored(), first.session.countries->Major(MC::mcCommonwealth)->ID);
}

// Before 1.2.2 a ship in port kept in the naval movement phase the
// movement it had used: the restore lets it move there again, unless it is
// disorganised or has no movement left, and in no other phase.
TEST_F(OlderSavedGames, AShipInPortOfAnOlderFileMayMoveAgainInTheNavalMovementPhase) {
  struct Case {
    const char* what;
    std::string release;
    TPhase phase;
    bool disrupted;
    int used;
    bool freed;
  };
  const Case cases[] = {
      {"1.2.1, naval movement", "1.2.1", TPhase::pNavalMovement, false, 2, true},
      {"1.2.2, naval movement", "1.2.2", TPhase::pNavalMovement, false, 2, false},
      {"disorganised", "1.2.1", TPhase::pNavalMovement, true, 2, false},
      {"no movement left", "1.2.1", TPhase::pNavalMovement, false, 4, false},
      {"land movement", "1.2.1", TPhase::pLandMovement, false, 2, false},
  };
  std::int32_t shipID = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      SessionScope scope(first.session);
      Session& s = first.session;
      if (shipID < 0) {
        auto* ship = new TNavalUnit("Ship", s.countries->Major(MC::mcGermany)->ID,
                                    TUnitType::utCruiser, 1940);
        ship->SetMove(4);
        ship->SetRange(8);
        const TSmallPoint port = s.map->PortList().GetItem(0)->Location;
        ship->MoveInto({TUnitPlacement::upOnMap, port.x, port.y, TTurn::tJanFeb}, false);
        ASSERT_TRUE(ship->OnLand());
        shipID = ship->ID;
      }
      TUnit& ship = *s.gameUnits->GetItem(shipID);
      s.Game()->FPhase = c.phase;
      ship.SetDisrupted(c.disrupted);
      ship.SetMPUsed(static_cast<std::uint8_t>(c.used));
      ship.SetMovedInImpulse(true);
    }
    ASSERT_TRUE(SaveAndRestore(c.release, 0));
    SessionScope scope(second.session);
    const TUnit& back = *second.session.gameUnits->GetItem(shipID);
    EXPECT_EQ(back.MPUsed(), c.freed ? 0 : c.used);
    EXPECT_EQ(back.MovedInImpulse(), !c.freed);
  }
}

// Every release down to the oldest read (0.0.12 b1), row by row: what each
// lacked takes the restore's value, the rest of the game is the saved one.
TEST_F(OlderSavedGames, TheOldestReleasesRestoreWithTheValuesTheyLacked) {
  TMajorCountry* germany = nullptr;
  {
    SessionScope scope(first.session);
    Session& s = first.session;
    TKROVGame& game = *s.Game();
    germany = s.countries->Major(MC::mcGermany);
    auto kept = std::make_unique<TMovingStack>(true);
    kept->TotalMilitiaUnits = 2;
    kept->TotalNavalUnits = 3;
    kept->LoadedOnArrivalInSeaArea = true;
    UnitStacks(s).SavedMovingStack = std::move(kept);
    game.Political.USSRJapanPeaceSettled = true;
    game.SpainGibraltarGiven = true;
    game.DigCollapseVichySavedMP = s.countries->Major(MC::mcItaly);
    germany->SavedAnOilPoint = true;
    germany->DisPhases.set(static_cast<std::size_t>(TPhase::pProduction));
  }
  struct Case {
    std::string release;
    std::int32_t build;
    bool militia;      // the moving stack's militia count (from 0.0.12 b10)
    bool loaded;       // its loading on arrival (from 0.2.0 b2)
    bool disPhases;    // a power's disallowed phases (from 0.1.0 b2)
    bool peace;        // the mutual-peace state (from 0.5.3 b3)
    bool oilPoint;     // a power's saved oil point flag (from 0.5.3 b4)
    bool gibraltar;    // the alignment rule's flag (from 0.8.3 b2)
    bool vichyRecord;  // the Vichy collapse's return point (from 0.10.2 b2)
  };
  for (const Case& c : {Case{"0.10.2", 2, true, true, true, true, true, true, true},
                        Case{"0.10.2", 1, true, true, true, true, true, true, false},
                        Case{"0.8.3", 2, true, true, true, true, true, true, false},
                        Case{"0.8.3", 1, true, true, true, true, true, false, false},
                        Case{"0.5.3", 4, true, true, true, true, true, false, false},
                        Case{"0.5.3", 3, true, true, true, true, false, false, false},
                        Case{"0.5.3", 2, true, true, true, false, false, false, false},
                        Case{"0.2.0", 2, true, true, true, false, false, false, false},
                        Case{"0.1.0", 2, true, false, true, false, false, false, false},
                        Case{"0.1.0", 1, true, false, false, false, false, false, false},
                        Case{"0.0.12", 10, true, false, false, false, false, false, false},
                        Case{"0.0.12", 1, false, false, false, false, false, false, false}}) {
    SCOPED_TRACE(c.release + " build " + std::to_string(c.build));
    ASSERT_TRUE(SaveAndRestore(c.release, c.build));
    SessionScope scope(second.session);
    Session& s = second.session;
    const TKROVGame& game = *s.Game();
    const TMovingStack* kept = UnitStacks(s).SavedMovingStack.get();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->TotalMilitiaUnits, c.militia ? 2 : 0);
    EXPECT_EQ(kept->TotalNavalUnits, 3);
    EXPECT_EQ(kept->LoadedOnArrivalInSeaArea, c.loaded);
    const TMajorCountry& restored = *s.countries->Major(MC::mcGermany);
    EXPECT_EQ(restored.DisPhases.any(), c.disPhases);
    EXPECT_EQ(restored.SavedAnOilPoint, c.oilPoint);
    EXPECT_EQ(game.Political.USSRJapanPeaceSettled, c.peace);
    EXPECT_EQ(game.SpainGibraltarGiven, c.gibraltar);
    EXPECT_EQ(game.DigCollapseVichySavedMP,
              s.countries->Major(c.vichyRecord ? MC::mcItaly : MC::mcGermany));
    // The units are the saved ones.
    EXPECT_EQ(s.gameUnits->Count(), first.session.gameUnits->Count());
  }
}

// A value stored in an older meaning: the same stored number restores
// otherwise in a file of the release that meant it so.
TEST_F(OlderSavedGames, OlderMeaningsOfStoredValuesAreTakenAsTheirReleaseMeantThem) {
  {
    SessionScope scope(first.session);
    first.session.Game()->SetupOrderIndex = 3;
  }
  // The set-up order position: 0.9.6 b6 to 0.9.7 b1 stored it one higher.
  ASSERT_TRUE(RestoreRelabelled("0.9.7", 2, "0.9.7.1"));
  EXPECT_EQ(second.session.Game()->SetupOrderIndex, 2);
  ASSERT_TRUE(RestoreRelabelled("0.9.7", 2, "0.9.7.2"));
  EXPECT_EQ(second.session.Game()->SetupOrderIndex, 3);
  ASSERT_TRUE(SaveAndRestore("0.9.6", 5));
  EXPECT_EQ(second.session.Game()->SetupOrderIndex, 3);
  ASSERT_TRUE(SaveAndRestore("0.9.7", 1));
  EXPECT_EQ(second.session.Game()->SetupOrderIndex, 3);

  // The phases: before 0.7.0 b1 those after pBreakDown were numbered 3
  // lower, so a stored 46 is pNavalRepair while 45 stays pBreakDown.
  struct Case {
    TPhase saved;
    TPhase restored;
  };
  for (const Case& c : {Case{TPhase::pProdPlanningFinal, TPhase::pNavalRepair},
                        Case{TPhase::pBreakDown, TPhase::pBreakDown}}) {
    SCOPED_TRACE(static_cast<int>(c.saved));
    {
      SessionScope scope(first.session);
      first.session.Game()->FPhase = c.saved;
    }
    ASSERT_TRUE(RestoreRelabelled("0.7.0", 1, "0.7.0.0"));
    EXPECT_EQ(second.session.Game()->FPhase, c.restored);
  }
}

// A factory counter of 1.2.0: build 4 kept neither its index nor its
// damage, build 5 its damage only, build 6 both.
TEST_F(OlderSavedGames, AFactoryCounterOf120KeepsWhatItsBuildKept) {
  std::int32_t id = -1;
  {
    SessionScope scope(first.session);
    auto* factory =
        new TDamagedFactoryUnit(first.session.countries->Major(MC::mcGermany)->ID, 2, 1939, true);
    factory->SetName("Essen/2");
    id = factory->ID;
  }
  struct Case {
    std::int32_t build;
    std::int32_t index;
    bool damaged;
  };
  for (const Case& c : {Case{4, 0, false}, Case{5, 0, true}, Case{6, 2, true}}) {
    SCOPED_TRACE(c.build);
    ASSERT_TRUE(SaveAndRestore("1.2.0", c.build));
    SessionScope scope(second.session);
    const TUnit* back = second.session.gameUnits->GetItem(id);
    const auto* factory = dynamic_cast<const TFactoryUnit*>(back);
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->FactIndex, c.index);
    EXPECT_EQ(dynamic_cast<const TDamagedFactoryUnit*>(back) != nullptr, c.damaged);
    EXPECT_TRUE(factory->Permanent());
  }
}

// The string that ends a line: before 0.8.2 b5 the rest of the line, bars
// and commas included; to 0.8.3 between backslashes; then between bars.
TEST_F(OlderSavedGames, ALineEndingStringIsReadAsItsReleaseEnclosedIt) {
  const std::string note = "Hold, at all | costs";
  {
    SessionScope scope(first.session);
    first.session.players->GetItem(0)->FUnitNotes.Set(5, note);
  }
  struct Case {
    std::string release;
    std::int32_t build;
    std::string restored;
  };
  for (const Case& c :
       {Case{"0.8.2", 4, note}, Case{"0.8.2", 5, note}, Case{"0.8.3", 0, "Hold, at all   costs"}}) {
    SCOPED_TRACE(c.release + " build " + std::to_string(c.build));
    ASSERT_TRUE(SaveAndRestore(c.release, c.build));
    SessionScope scope(second.session);
    const auto& notes = second.session.players->GetItem(0)->FUnitNotes.Items();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes.begin()->second, c.restored);
  }
}

// The packed words of older releases: before 0.8.0 b1 Data5 held the
// arrival in years from now, the role and the zone-of-control flag lower;
// before 0.8.1 the moved-in-impulse flag stood in Data3; before 0.9.7 b4
// there was no moved-in-turn flag (a unit counts as moved).
TEST_F(OlderSavedGames, OlderPackedWordsRestoreTheUnitsValues) {
  std::int32_t id = -1;
  std::uint16_t arrives = 0;
  {
    SessionScope scope(first.session);
    Session& s = first.session;
    auto* corps = new TLandUnit("Packed", false, s.countries->Major(MC::mcGermany)->ID,
                                TUnitType::utInfantry, 1940);
    arrives = static_cast<std::uint16_t>(s.Game()->FDate.Year + 3);
    corps->SetYearArrives(arrives);
    corps->SetRole(TAirRole::rFighter);
    corps->SetNoAdjacentZOC(true);
    corps->SetMovedInImpulse(true);
    corps->SetMovedInTurn(false);
    corps->MoveInto({TUnitPlacement::upForcePool, 0, 0, TTurn::tJanFeb}, false);
    id = corps->ID;
  }
  struct Case {
    std::string release;
    std::int32_t build;
    bool movedInTurn;
  };
  for (const Case& c : {Case{"0.9.7", 4, false}, Case{"0.9.7", 3, true}, Case{"0.8.1", 0, true},
                        Case{"0.8.0", 9, true}, Case{"0.7.4", 9, true}}) {
    SCOPED_TRACE(c.release + " build " + std::to_string(c.build));
    ASSERT_TRUE(SaveAndRestore(c.release, c.build));
    SessionScope scope(second.session);
    const TUnit& back = *second.session.gameUnits->GetItem(id);
    EXPECT_EQ(back.YearArrives(), arrives);
    EXPECT_EQ(back.Role(), TAirRole::rFighter);
    EXPECT_TRUE(back.NoAdjacentZOC());
    EXPECT_TRUE(back.MovedThisImpulse());
    EXPECT_EQ((back.GetData(7) & TUnit::kMovedInTurn.Mask()) != 0, c.movedInTurn);
    EXPECT_EQ(back.UnitPlace(), TUnitPlacement::upForcePool);
  }
}

// The damaged game known by its header: restored from its file, its ship
// carries its two units again.
TEST_F(OlderSavedGames, TheKnownDamagedGameRestoresWithItsShipLoaded) {
  {
    SessionScope scope(first.session);
    Session& s = first.session;
    while (s.gameUnits->Count() <= 2959) {
      new TLandUnit("Filler", false, s.countries->Major(MC::mcGermany)->ID, TUnitType::utInfantry,
                    1940);
    }
    s.GRL().RandomNum = 1933293139;
    s.GRL().GRLEntryNum = 2643276;
  }
  ASSERT_TRUE(SaveAndRestore("4.0.0", 42));
  SessionScope scope(second.session);
  const TUnitTable& units = *second.session.gameUnits;
  EXPECT_EQ(units.GetItem(2959)->GetTransLink(1), units.GetItem(701));
  EXPECT_EQ(units.GetItem(2959)->GetTransLink(2), units.GetItem(727));
  EXPECT_EQ(units.GetItem(701)->TransportedByWhom(), units.GetItem(2959));
  EXPECT_EQ(units.GetItem(727)->TransportedByWhom(), units.GetItem(2959));
}

// Before 0.7.0 b5 a unit kept the position of its carrier where the
// transport type now stands, and a carrier's type followed from its links:
// a ship carrying two units and one carrying one restore as they were.
TEST_F(OlderSavedGames, TransportTypesOfAnOlderFileFollowFromTheCarriersAndLinks) {
  std::int32_t pair = -1, single = -1, unitA = -1, unitB = -1, unitC = -1;
  {
    SessionScope scope(first.session);
    const TCountryID germany = first.session.countries->Major(MC::mcGermany)->ID;
    const auto place = [](TUnit& u) {
      u.MoveInto({TUnitPlacement::upForcePool, 0, 0, TTurn::tJanFeb}, false);
    };
    const auto link = [](TUnit& u, TTransType type, const TUnit* a, const TUnit* b) {
      u.SetTransType(type);
      u.SetTransLinkID(1, a == nullptr ? kNoUnitID : static_cast<std::uint16_t>(a->ID));
      u.SetTransLinkID(2, b == nullptr ? kNoUnitID : static_cast<std::uint16_t>(b->ID));
    };
    auto* big = new TNavalUnit("Big", germany, TUnitType::utNavalTransport, 1940);
    auto* small = new TNavalUnit("Small", germany, TUnitType::utNavalTransport, 1940);
    auto* a = new TLandUnit("A", false, germany, TUnitType::utInfantry, 1940);
    auto* b = new TLandUnit("B", false, germany, TUnitType::utInfantry, 1940);
    auto* c = new TLandUnit("C", false, germany, TUnitType::utInfantry, 1940);
    for (TUnit* u : std::initializer_list<TUnit*>{big, small, a, b, c}) place(*u);
    link(*big, TTransType::trtyIng2, a, b);
    link(*small, TTransType::trtyIng1, c, nullptr);
    for (TUnit* cargo : {static_cast<TUnit*>(a), static_cast<TUnit*>(b)})
      link(*cargo, TTransType::trtyBy1, big, nullptr);
    link(*c, TTransType::trtyBy1, small, nullptr);
    pair = big->ID;
    single = small->ID;
    unitA = a->ID;
    unitB = b->ID;
    unitC = c->ID;
  }
  for (const auto& [release, build] : {std::pair<std::string, std::int32_t>{"0.7.0", 5},
                                       std::pair<std::string, std::int32_t>{"0.7.0", 4},
                                       std::pair<std::string, std::int32_t>{"0.0.12", 1}}) {
    SCOPED_TRACE(release + " build " + std::to_string(build));
    const std::size_t before = second.messages().Shown().size();
    ASSERT_TRUE(SaveAndRestore(release, build));
    SessionScope scope(second.session);
    const TUnitTable& units = *second.session.gameUnits;
    EXPECT_EQ(units.GetItem(pair)->TransType(), TTransType::trtyIng2);
    EXPECT_EQ(units.GetItem(pair)->GetTransLink(1), units.GetItem(unitA));
    EXPECT_EQ(units.GetItem(pair)->GetTransLink(2), units.GetItem(unitB));
    EXPECT_EQ(units.GetItem(single)->TransType(), TTransType::trtyIng1);
    for (const auto& [cargo, ship] :
         {std::pair{unitA, pair}, std::pair{unitB, pair}, std::pair{unitC, single}}) {
      EXPECT_EQ(units.GetItem(cargo)->TransType(), TTransType::trtyBy1);
      EXPECT_EQ(units.GetItem(cargo)->TransportedByWhom(), units.GetItem(ship));
    }
    // Nothing to repair.
    std::string damaged;
    for (std::size_t i = before; i < second.messages().Shown().size(); ++i) {
      const std::string& text = second.messages().Shown()[i].text;
      if (text.starts_with("Warning, game damaged")) damaged += text + "|";
    }
    EXPECT_EQ(damaged, "");
  }
}

// Before 0.9.8 b4 the factory counters could fall out of step with the
// sites: a site held by an enemy of the power controlling its home country
// gives that power a counter in its reserve for each of its undamaged
// factories but the red ones.
TEST_F(OlderSavedGames, AnOlderFileGivesTheHomePowerCountersOfItsFactoriesHeldByTheEnemy) {
  TSmallPoint hex = kNoHex;
  int expected = 0;
  {
    SessionScope scope(first.session);
    Session& s = first.session;
    TFactoryList& list = s.map->FFactoryList;
    for (std::int32_t i = 0; i < list.Count() && hex == kNoHex; ++i) {
      auto* site = list.GetDeleted(i) ? nullptr : dynamic_cast<TFactoryHex*>(list.GetItem(i));
      if (site == nullptr || site->BlueFact == 0 || site->RedDamaged != 0 ||
          site->BlueDamaged != 0) {
        continue;
      }
      const TGovernedArea* area =
          s.map->GetHexHomeCountryCommonwealth(site->Location.x, site->Location.y);
      TMajorCountry* controller = area == nullptr ? nullptr : area->ControllingMajorPower();
      if (controller == nullptr || controller->Side() != TSides::sdAllied) continue;
      site->SetOwner(s.countries->Major(MC::mcGermany));
      hex = site->Location;
      for (std::int32_t k = 0; k < site->TotalFact(); ++k) {
        if (list.GetFactorySingleType(hex.x, hex.y, k) != TSingleFactoryTypes::ftRed) ++expected;
      }
    }
    ASSERT_NE(hex, kNoHex);
  }
  const auto reserveCounters = [&] {
    int count = 0;
    const TUnitTable& units = *second.session.gameUnits;
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      const auto* f = dynamic_cast<const TFactoryUnit*>(units.GetItem(i));
      if (f != nullptr && f->InReservePool && f->NewLocationHex == hex) ++count;
    }
    return count;
  };
  ASSERT_TRUE(SaveAndRestore("0.9.8", 4));
  const int kept = reserveCounters();
  ASSERT_TRUE(SaveAndRestore("0.9.8", 3));
  EXPECT_EQ(reserveCounters(), kept + expected);
}

// The units built this turn by force pool: releases before 0.10.0 b4 held
// no warlords and two more values after the first forts, those before
// 0.9.8 b4 no submarine hunters either; what a release lacked is 0.
TEST_F(OlderSavedGames, TheUnitsBuiltOfAnOlderFileFollowItsForcePools) {
  const auto at = [](TForcePool pool) { return static_cast<std::size_t>(pool); };
  {
    SessionScope scope(first.session);
    auto& built = first.session.countries->Major(MC::mcGermany)->BuiltThisTurn;
    built[at(TForcePool::fpWarlord)] = 5;
    built[at(TForcePool::fpSubHunter)] = 4;
    built[at(TForcePool::fpFort1)] = 2;
    built[at(TForcePool::fpOffensive)] = 3;
  }
  struct Case {
    std::string release;
    std::int32_t build;
    int warlords;
    int hunters;
  };
  for (const Case& c : {Case{"0.10.0", 4, 5, 4}, Case{"0.10.0", 3, 0, 4}, Case{"0.9.8", 3, 0, 0}}) {
    SCOPED_TRACE(c.release + " build " + std::to_string(c.build));
    ASSERT_TRUE(SaveAndRestore(c.release, c.build));
    SessionScope scope(second.session);
    const auto& built = second.session.countries->Major(MC::mcGermany)->BuiltThisTurn;
    EXPECT_EQ(built[at(TForcePool::fpWarlord)], c.warlords);
    EXPECT_EQ(built[at(TForcePool::fpSubHunter)], c.hunters);
    EXPECT_EQ(built[at(TForcePool::fpFort1)], 2);
    EXPECT_EQ(built[at(TForcePool::fpOffensive)], 3);
  }
}

// Before 0.8.1 the units left to be destroyed were put in the destroyed
// pool when the game was read; a convoy, a counter of one use, leaves the
// game in every file.
TEST_F(OlderSavedGames, UnitsLeftToBeDestroyedInAnOlderFileGoToTheDestroyedPool) {
  std::int32_t corpsID = -1, convoyID = -1;
  {
    SessionScope scope(first.session);
    Session& s = first.session;
    const TCountryID germany = s.countries->Major(MC::mcGermany)->ID;
    auto* corps = new TLandUnit("Doomed", false, germany, TUnitType::utInfantry, 1940);
    auto* convoy = new TNavalUnit("", germany, TUnitType::utConvoy, 1936);
    for (TUnit* u : std::initializer_list<TUnit*>{corps, convoy}) {
      u->MoveInto({TUnitPlacement::upForcePool, 0, 0, TTurn::tJanFeb}, false);
    }
    UnitStacks(s).DestroyedStack = std::make_unique<TUnitStack>();
    UnitStacks(s).DestroyedStack->Add(corps);
    UnitStacks(s).DestroyedStack->Add(convoy);
    corpsID = corps->ID;
    convoyID = convoy->ID;
  }
  for (const auto& [build, older] :
       {std::pair<std::int32_t, bool>{0, false}, std::pair<std::int32_t, bool>{9, true}}) {
    const std::string release = older ? "0.8.0" : "0.8.1";
    SCOPED_TRACE(release);
    ASSERT_TRUE(SaveAndRestore(release, build));
    SessionScope scope(second.session);
    const TUnitStack* destroyed = UnitStacks(second.session).DestroyedStack.get();
    ASSERT_NE(destroyed, nullptr);
    const TUnit* corps = second.session.gameUnits->GetItem(corpsID);
    EXPECT_TRUE(destroyed->UnitInStack(corps));
    EXPECT_EQ(corps->UnitPlace(),
              older ? TUnitPlacement::upDestroyed : TUnitPlacement::upForcePool);
    const TUnit* convoy = second.session.gameUnits->GetItem(convoyID);
    EXPECT_FALSE(destroyed->UnitInStack(convoy));
    EXPECT_EQ(convoy->UnitPlace(), TUnitPlacement::upRemoved);
  }
}

}  // namespace older_saved_games_test
}  // namespace veltrana::testing
