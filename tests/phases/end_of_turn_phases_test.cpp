// The end-of-turn phases from the production planning to the naval repair:
// the stay-at-sea scan (a ship with no base lost with its cargo alike on two
// computers; a ship on sentry that may stay moves one box down; each phase
// acts on its own side), the phases that end at once, the final
// reorganization, the scrapping of destroyed units and the naval repair.

#include <gtest/gtest.h>

#include "economy/search_and_seizure.h"
#include "game/options.h"
#include "phases/end_of_turn_phases.h"
#include "phases/impulse_fixture.h"
#include "phases/phase_sequence.h"
#include "recordlog/grl_state.h"
#include "game/central_control.h"
#include "support/small_world.h"
#include "game/unit_dialog.h"
#include "units/unit_stacks.h"
#include "world/game_res.h"
#include "world/sea_area.h"

namespace veltrana::testing {
namespace end_of_turn_phases_test {

using enum TPhase;
using enum TUnitType;

// Sea area 3 has its boxes in row 60 (Allied) and 61 (Axis).
constexpr TSmallPoint kAxisBox2{40, 61};
constexpr TSmallPoint kAlliedBox2{40, 60};

void Rule(Session& s, TOptionalRule r, bool on = true) {
  s.setup.optionalRules[static_cast<std::size_t>(r)] = on;
}

// The German carrier "Graf Zeppelin" with its plane stands alone in sea
// area 3, with no port beside it: it can return nowhere.
TEST(StayAtSeaOnTwoComputers, AShipWithNoBaseIsLostCargoFirstAlikeOnBothAndSendsNothing) {
  TwoComputers net;
  const CarrierWithPlane lost = net.SameGame([&net](Computer& c) {
    BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
    Rule(c.session, TOptionalRule::Pilots);
    return GermanCarrierWithItsPlaneAt(kAxisBox2);
  });
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  const std::size_t aSent = net.a.transport().sent.size();
  const std::size_t bSent = net.b.transport().sent.size();
  net.OnBoth([](Computer& c) {
    TKROVGame& game = *c.session.Game();
    game.BypassPhase(pProdPlanningPrelim);
    game.SetPhase(pStayAtSeaA);
  });
  // The turn goes on to the production phase, where the players build;
  // the losses are looked at before it.
  net.SettleUntil([&net] {
    return net.a.session.Game()->Phase() == TPhase::pProduction &&
           net.b.session.Game()->Phase() == TPhase::pProduction;
  });
  net.OnBoth([&](Computer& c) {
    // Both are lost, cargo first (the messages' order); the game has gone on
    // past the scrapping of destroyed units, the break-down phase ending at
    // once without Divisions.
    for (const std::int32_t id : {lost.plane, lost.ship}) {
      EXPECT_FALSE(c.session.gameUnits->GetItem(id)->OnMap) << id;
    }
    const auto& shown = c.messages().Shown();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_NE(shown[0].text.find("  There was no place to which Ju 87C, belonging to Germany, could "
                                 "return to base."),
              std::string::npos);
    EXPECT_NE(shown[1].text.find("  There was no place to which Graf Zeppelin, belonging to Germany, "
                                 "could return to base."),
              std::string::npos);
    EXPECT_EQ(c.session.countries->Major(MC::mcGermany)->Pilots_Lost_This_Turn, 1) << "the pilot died";
  });
  // Then both play on until nothing is left to apply.
  net.Settle();
  // Every computer made the losses itself: neither sent a line of them.
  for (auto [c, from] : {std::pair{&net.a, aSent}, std::pair{&net.b, bSent}}) {
    for (std::size_t i = from; i < c->transport().sent.size(); ++i) {
      const std::string& line = c->transport().sent[i];
      for (const char* kind : {"56,", "150,", "270,", "82,"}) EXPECT_NE(line.rfind(kind, 0), 0u) << line;
    }
  }
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  EXPECT_EQ(net.a.session.GRL().GRLEntryNum, net.b.session.GRL().GRLEntryNum);
}

class EndOfTurnPhases : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    // A German port on the coast of sea area 3: its ships have a base.
    GermanPortOnSeaArea(session(), kSeaArea);
  }
};

// The Axis has the initiative: the first phase moves the German cruiser on
// sentry one box down and marks the other as not staying; the second phase
// acts on the Allies only.
TEST_F(EndOfTurnPhases, TheFirstStayAtSeaPhaseActsOnTheInitiativeSideAndMovesSentriesOneBoxDown) {
  TNavalUnit* sentry = Ship(utCruiser, fixture::Germany, kAxisBox2);
  sentry->SetSection(2);
  sentry->SetSentry(true);
  TNavalUnit* free = Ship(utCruiser, fixture::Germany, kAxisBox2);
  free->SetSection(2);
  free->SetStayingAtSea(true);
  Enter(pStayAtSeaA);
  EXPECT_TRUE(sentry->OnMap) << "it has a base";
  EXPECT_TRUE(sentry->StayingAtSea());
  EXPECT_EQ(static_cast<int>(sentry->Section()), 1);
  EXPECT_FALSE(free->StayingAtSea());
  EXPECT_EQ(static_cast<int>(free->Section()), 2);
  EXPECT_EQ(Count("270"), 2);
  EXPECT_EQ(Count("82"), 1);
  // The Allied phase leaves the German ships alone.
  free->SetStayingAtSea(true);
  Enter(pStayAtSeaD);
  EXPECT_TRUE(free->StayingAtSea());
  EXPECT_EQ(Count("270"), 2);
}

// Phases with nothing to do end as they start: without the oil rules, with
// nothing destroyed, and search and seizure in Internet play.
TEST_F(EndOfTurnPhases, PhasesWithNothingToDoEndAtOnce) {
  for (TPhase p : {pUseOil, pScrapDestroyed, pNavalRepair, pIntelligence, pUkraine}) {
    Enter(p);
    EXPECT_TRUE(game().PhaseChanging || game().Phase() != p) << static_cast<int>(p);
    EXPECT_EQ(static_cast<int>(game().PendingPhase), static_cast<int>(SuccessorPhase(session(), p)))
        << static_cast<int>(p);
  }
}

// With every power completely conquered nobody uses oil: no dialog opens.
TEST_F(EndOfTurnPhases, UseOilWithEveryPowerConqueredEndsWithoutItsDialog) {
  Rule(session(), TOptionalRule::OilRules);
  for (int mc = 0; mc < kMajorCountryCount; ++mc) major(static_cast<MC>(mc))->CompletelyConquered = true;
  Enter(pUseOil);
  EXPECT_EQ(game().PendingPhase, pFinalReorganization);
  EXPECT_TRUE(standIns().calls.empty());
}

// Germany is at war with the Commonwealth and neutral to the United
// States: an American resource traded to the Commonwealth whose route
// crosses sea area 3 is one a German warship there might search, unless an
// American warship escorts it.
TEST_F(EndOfTurnPhases, SearchAndSeizureListsTradedResourcesUnderAnUnescortedWarship) {
  session().GRL().GameMode = 2;
  EXPECT_NO_THROW(Enter(pSearchAndSeizure)) << "nobody searches online";
  EXPECT_FALSE(game().LocalDeciding);
  EXPECT_EQ(SearchAndSeizureList(session()), nullptr);
  session().GRL().GameMode = 0;

  TGameResList& list = session().map->FResourceList;
  TGameRes* r = list.GetItem(list.AddResource(TSiteClass::GameRes, 44, 57,
                                              major(MC::mcUnitedStates), 1, false))
                    ->AsResource();
  r->FSpecial = TGameResSpecial::resTrade;
  r->ReceivingTradeCountry = major(MC::mcCommonwealth);
  for (TSmallPoint hex : {TSmallPoint{44, 57}, kAlliedBox2, kLand}) {
    r->RoutePtr().Add(TRouteHex{hex.x, hex.y, hex != kAlliedBox2, MC::mcCommonwealth, {}, 0});
  }
  Enter(pSearchAndSeizure);
  EXPECT_EQ(game().PendingPhase, pScrapDestroyed) << "no German warship at sea there";
  ASSERT_NE(SearchAndSeizureList(session()), nullptr);
  EXPECT_EQ(SearchAndSeizureList(session())->Count(), 0);

  TNavalUnit* raider = Ship(utCruiser, fixture::Germany, kAxisBox2);
  game().PendingPhase = pNone;
  Enter(pSearchAndSeizure);
  const TSASRecordList& sas = *SearchAndSeizureList(session());
  ASSERT_EQ(sas.Count(), 1);
  const TSearchAndSeizureRec& rec = sas.GetItem(0);
  EXPECT_EQ(rec.SAID, kSeaArea);
  EXPECT_EQ(rec.ConvoyOwner, static_cast<std::uint8_t>(MC::mcUnitedStates));
  EXPECT_EQ(rec.Recipient, static_cast<std::uint8_t>(MC::mcCommonwealth));
  EXPECT_EQ(rec.NonOil, 1);
  EXPECT_EQ(rec.Oil + rec.BuildPts, 0);
  EXPECT_EQ(rec.Interceptors, MajorSetOf(MC::mcGermany));
  EXPECT_EQ(game().NeedToDecideMajorPowers, MajorSetOf(MC::mcGermany));
  EXPECT_NE(game().PendingPhase, pScrapDestroyed) << "Germany decides";

  // A German ship returning to base searches nothing; an American warship
  // beside the raider escorts the convoys.
  for (const bool escorted : {false, true}) {
    raider->SetReturningToBase(!escorted);
    TNavalUnit* escort = escorted ? Ship(utCruiser, fixture::UnitedStates, kAlliedBox2) : nullptr;
    game().PendingPhase = pNone;
    Enter(pSearchAndSeizure);
    EXPECT_EQ(SearchAndSeizureList(session())->Count(), 0) << escorted;
    EXPECT_EQ(game().PendingPhase, pScrapDestroyed) << escorted;
    (void)escort;
  }
  r->ReceivingTradeCountry = major(MC::mcFrance);
  game().PendingPhase = pNone;
  EXPECT_NO_THROW(Enter(pSearchAndSeizure)) << "nobody is at war with France";
  EXPECT_EQ(game().PendingPhase, pScrapDestroyed);
}

// "Scrap Units" off: every destroyed unit goes to the force pool, the
// phase ends and the destroyed stack is empty.
TEST_F(EndOfTurnPhases, ScrapWithoutTheRuleSendsTheDestroyedToTheForcePool) {
  TNavalUnit* ship = Ship(utCruiser, fixture::Germany, kAxisBox2);
  TLandUnit* corps = Infantry(fixture::Germany, kLand);
  ship->MoveToDestroyStack("", false, false);
  corps->MoveToDestroyStack("", false, false);
  ASSERT_EQ(UnitStacks(session()).DestroyedStack->Count(), 2);
  Enter(pScrapDestroyed);
  EXPECT_EQ(UnitStacks(session()).DestroyedStack->Count(), 0);
  EXPECT_EQ(ship->UnitPlace(), TUnitPlacement::upForcePool);
  EXPECT_EQ(corps->UnitPlace(), TUnitPlacement::upForcePool);
  EXPECT_EQ(game().PendingPhase, pProduction);
}

// Online every computer enters the phase and moves the destroyed units
// itself: the moves are logged but never sent, as a copy arriving from a
// computer that is behind would undo what the unit's power built since.
TEST_F(EndOfTurnPhases, OnlineTheDestroyedGoToTheForcePoolUnsent) {
  TNavalUnit* ship = Ship(utCruiser, fixture::Germany, kAxisBox2);
  TLandUnit* corps = Infantry(fixture::Germany, kLand);
  ship->MoveToDestroyStack("", false, false);
  corps->MoveToDestroyStack("", false, false);
  TGRLState& grl = session().GRL();
  grl.NetPlayActive = true;
  grl.SendGRLOn = true;
  grl.GameMode = 2;
  const std::size_t sent = computer.transport().sent.size();
  Enter(pScrapDestroyed);
  EXPECT_EQ(ship->UnitPlace(), TUnitPlacement::upForcePool);
  EXPECT_EQ(corps->UnitPlace(), TUnitPlacement::upForcePool);
  EXPECT_EQ(Count("38"), 2);
  for (std::size_t i = sent; i < computer.transport().sent.size(); ++i) {
    EXPECT_NE(computer.transport().sent[i].rfind("38,", 0), 0u) << computer.transport().sent[i];
  }
  EXPECT_TRUE(grl.SendGRLOn) << "sending is on again after the phase's start";
}

// A disrupted unit that needs no oil is reorganised; a unit's NoAdjacentZOC
// is cleared.
TEST_F(EndOfTurnPhases, FinalReorganizationReorganisesAndClearsTheTurnsFlags) {
  TLandUnit* corps = Infantry(fixture::Germany, kLand);
  corps->SetDisrupted(true);
  corps->SetNoAdjacentZOC(true);
  TNavalUnit* ship = Ship(utCruiser, fixture::Germany, kAxisBox2);
  ship->SetStayingAtSea(true);
  Enter(pFinalReorganization);
  EXPECT_FALSE(corps->Disrupted());
  EXPECT_FALSE(corps->NoAdjacentZOC());
  EXPECT_FALSE(ship->StayingAtSea());
  CentralControl(session());
  EXPECT_EQ(game().PendingPhase, pBreakDown);
}

// Guadalcanal: the power owning a ship of the repair pool is asked once;
// its choice (record 414, production two turns ahead) comes before its
// Done (record 14).
TEST_F(EndOfTurnPhases, NavalRepairAsksOnceAndRecordsTheChoiceBeforeTheDone) {
  session().setup.scenario = TScenarioType::scGuadalcanal;
  TNavalUnit* ship = Ship(utCruiser, fixture::Germany, kAxisBox2);
  ship->MoveIntoPool(TUnitPlacement::upRepair, TTurn::tJanFeb);
  int asked = 0;
  messages().unitDialogScript = [&](TUnitDlg& form) {
    ++asked;
    EXPECT_EQ(form.Dialog.Caption, "Repair Naval Unit");
    ASSERT_EQ(form.Units.size(), 1u);
    form.StackViewerClick(0);
    form.OKButClick();
  };
  Enter(pNavalRepair);
  for (int i = 0; i < 5; ++i) CentralControl(session());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(ship->UnitPlace(), TUnitPlacement::upProduction);
  const std::vector<std::string> all = kinds();
  const auto repaired = std::find(all.begin(), all.end(), "414");
  ASSERT_NE(repaired, all.end());
  EXPECT_NE(std::find(repaired, all.end(), "14"), all.end()) << "the Done after the choice";
  // The game went on: the reform phase, production's place here, ended at
  // once without Divisions.
  EXPECT_NE(game().Phase(), pNavalRepair);
  EXPECT_NE(game().Phase(), pReform);
}

}  // namespace end_of_turn_phases_test
}  // namespace veltrana::testing
