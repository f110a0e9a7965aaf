// The small naval decisions: whether a side's submarines take part (dialog
// 26), which US naval units join a combat while the United States may only
// escort (dialog 30) and the naval replacements (dialog 4). Each is asked on
// the deciding power's computer and its answer travels as records.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "combat/commit_subs_form.h"
#include "game/naval_combat_hex.h"
#include "combat/naval_combat_step.h"
#include "combat/naval_replacements_form.h"
#include "combat/spend_surprise_form.h"
#include "combat/us_naval_combat_form.h"
#include "game/game_subphases.h"
#include "phases/impulse_fixture.h"
#include "support/chosen_us_entry_options.h"
#include "support/naval_combat_online.h"
#include "support/shared_game_text.h"
#include "support/text_difference.h"
#include "world/sea_area.h"

namespace veltrana::testing {
namespace naval_decisions_test {

using enum TUnitType;
using enum TNavalCombatSubPhase;

constexpr TSmallPoint kAxisBox0{38, 61};
constexpr TSmallPoint kAlliedBox0{38, 60};
constexpr TSmallPoint kAlliedBox3{41, 60};

TNavalUnit* PlaceShip(TUnitType Type, TCountryID Country, TSmallPoint At) {
  auto* ship = new TNavalUnit("Ship", Country, Type, 1940);
  ship->SetMove(4);
  ship->SetRange(8);
  ship->SetAttack(2);
  ship->MoveInto({TUnitPlacement::upOnMap, At.x, At.y, TTurn::tJanFeb}, false);
  return ship;
}

// --- One computer -------------------------------------------------------------------------

class NavalDecisions : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    game().BypassPhase(TPhase::pNavalCombatA);
    PlaceShip(utCruiser, fixture::Germany, kAxisBox0);
    PlaceShip(utCruiser, fixture::UnitedKingdom, kAlliedBox0);
    NavalCombats(session()).Add(std::make_unique<TNavalCombatHex>(session(), &area(), false, 0));
    game().CurrNavalCombatID = 0;
    CurrNavalCombat(session())->BuildCombatCountries(session());
  }
  TSeaArea& area() { return *session().seaAreas->GetItem(kSeaArea); }
};

// The window's answer: Yes commits; No, the title bar and a window left
// unanswered do not.
TEST_F(NavalDecisions, OnlyYesCommitsTheSubmarines) {
  struct Case {
    const char* name;
    void (TCommitSubsForm::*click)();
    bool commit;
  };
  const Case cases[] = {
      {"Yes", &TCommitSubsForm::YesClick, true},
      {"No", &TCommitSubsForm::NoClick, false},
      {"title bar", &TCommitSubsForm::CloseBox, false},
      {"unanswered", nullptr, false},
  };
  const std::string power = game().LocalMajorPower()->GetName();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell().dialogFakes[TCommitSubsForm::kDialogNumber] = [&] {
      TCommitSubsForm& form = *session().view.commitSubsForm;
      EXPECT_EQ(form.Caption, "Commit Subs (" + power + ")");
      EXPECT_EQ(form.LUnits, "Units in Sea 3:");
      EXPECT_EQ(form.LQuestion, "Commit subs in Sea 3 (" + power + ")?");
      EXPECT_EQ(form.Units.size(), 2u);
      if (c.click != nullptr) (form.*c.click)();
      return form.ModResult;
    };
    EXPECT_EQ(AskCommitSubs(session(), &area(), {}), c.commit);
    EXPECT_EQ(session().view.commitSubsForm, nullptr);
  }
}

// While the United States are at war with neither Germany nor Italy a sixth
// ship cannot be chosen; an air unit does not count and cargo cannot be
// clicked but goes with its transport. The close records one 181 per unit,
// then 182, whose effect moves the combat on to surprise.
TEST_F(NavalDecisions, AtPeaceTheUnitedStatesChooseFiveShipsAndCargoFollowsItsTransport) {
  game().FNCSubPhase = static_cast<std::uint8_t>(NCspIncludeUSUnits);
  const TCountryID us = fixture::UnitedStates;
  auto form = std::make_shared<TUSNavalCombatForm>(session());
  EXPECT_EQ(form->MaxSelectable, 5);
  std::vector<TUnit*> ships;
  for (int i = 0; i < 5; ++i) ships.push_back(PlaceShip(utCruiser, us, kAlliedBox0));
  TNavalUnit* sixth = PlaceShip(utCruiser, us, kAlliedBox0);
  TAirUnit* plane = Plane(utNavalAir, us, kAlliedBox0);
  TNavalUnit* transport = PlaceShip(utNavalTransport, us, kAlliedBox0);
  TLandUnit* cargo = Infantry(us, kAlliedBox0);
  transport->SetTransType(TTransType::trtyIng1);
  transport->SetTransLink(1, cargo);
  cargo->SetTransType(TTransType::trtyBy1);
  cargo->SetTransLink(1, transport);
  ASSERT_TRUE(cargo->AboardTransport());
  form->Units = {ships[0], ships[1], ships[2], ships[3], ships[4], sixth, plane, transport, cargo};
  form->Sel.assign(form->Units.size(), false);
  for (std::int32_t row = 0; row < 7; ++row) form->StackViewerUSNCClick(row);
  EXPECT_FALSE(form->Sel[5]) << "a sixth ship";
  EXPECT_TRUE(form->Sel[6]) << "the air unit does not count";
  EXPECT_EQ(form->CountSelectedNavalUnits(), 5);
  form->StackViewerUSNCClick(8);
  EXPECT_FALSE(form->Sel[8]) << "cargo is not chosen on its own";
  form->StackViewerUSNCClick(4);  // a ship less
  form->StackViewerUSNCClick(7);  // the transport
  EXPECT_TRUE(form->Sel[7]);
  const std::vector<TUnit*> included = form->Included();
  EXPECT_EQ(included.size(), 7u);
  EXPECT_NE(std::find(included.begin(), included.end(), cargo), included.end());

  session().view.usNavalCombatForm = form;
  form->OKClick();
  USNavalCombatClosed(session());
  EXPECT_EQ(Count("181"), 7);
  ASSERT_FALSE(kinds().empty());
  EXPECT_EQ(Count("182"), 1);
  EXPECT_TRUE(cargo->USNavalCombat());
  EXPECT_FALSE(sixth->USNavalCombat());
  EXPECT_EQ(game().PendingNCSubPhase, static_cast<std::uint8_t>(NCspSurprise));
}

// A replacement whose replaced ship is in the force pool goes to the force
// pool on Yes, another to construction; No sends it to the reserve. The
// window closes only after the last pair.
TEST_F(NavalDecisions, EachReplacementGoesWhereItsAnswerSends) {
  const auto pair = [&](const char* Name, bool ReplacedInForcePool) {
    auto* replaced = new TNavalUnit(Name, fixture::UnitedKingdom, utBattleship, 1940);
    if (ReplacedInForcePool) {
      replaced->MoveInto({TUnitPlacement::upForcePool, 0, 0, TTurn::tJanFeb}, false);
    } else {
      replaced->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
    }
    auto* replacement = new TNavalUnit(Name, fixture::UnitedKingdom, utBattleship, 1940);
    replacement->SetReplacement(true);
    replacement->MoveInto({TUnitPlacement::upForcePool, 0, 0, TTurn::tJanFeb}, false);
    return std::pair<TNavalUnit*, TNavalUnit*>{replaced, replacement};
  };
  const auto [hood, hood2] = pair("Hood", true);
  const auto [nelson, nelson2] = pair("Nelson", false);
  const auto [rodney, rodney2] = pair("Rodney", false);
  TReplacementsForm form(session(), {hood2, nelson2, rodney2});
  form.FormShow();
  EXPECT_EQ(form.ReplacedUnit, hood);
  EXPECT_EQ(form.CurrentUnitLoc.rfind("Current location is ", 0), 0u);
  EXPECT_EQ(form.ReplacementUnitLoc.rfind("Arrives in ", 0), 0u);
  EXPECT_FALSE(form.CanClose());
  form.YesButClick();
  EXPECT_TRUE(hood2->InForcePool);
  EXPECT_FALSE(hood2->Replacement());
  EXPECT_EQ(form.ReplacedUnit, nelson);
  EXPECT_EQ(form.CurrentUnitLoc.rfind("Location = ", 0), 0u);
  form.YesButClick();
  EXPECT_EQ(nelson2->GetUnitLocation().UnitPlace, TUnitPlacement::upConstruction);
  EXPECT_FALSE(form.Closed());
  form.NoButClick();
  EXPECT_TRUE(rodney2->InReservePool);
  EXPECT_TRUE(form.Closed());
  EXPECT_TRUE(form.CanClose());
  EXPECT_EQ(form.ModResult, TReplacementsForm::kOtherwise) << "the last answer was No";
  EXPECT_EQ(Count("70"), 2);
  EXPECT_EQ(Count("78"), 1);
}

// --- Two computers ------------------------------------------------------------------------

class NavalDecisionsOnline : public ::testing::Test {
 protected:
  void SetUp() override {
    net.SameGame([this](Computer& c) {
      BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
      PlaceShip(utCruiser, fixture::Germany, kAxisBox0);
      PlaceShip(utSubmarine, fixture::Germany, kAxisBox0);
      PlaceShip(utCruiser, fixture::UnitedKingdom, kAlliedBox3);
      PlaceShip(utSubmarine, fixture::UnitedKingdom, kAlliedBox3);
      StandInAxisNavalCombat(c.session);
      return 0;
    });
    SessionScope scope(net.b.session);
    masterIsB = IsMasterComputer(net.b.session);
  }
  Computer& master() { return masterIsB ? net.b : net.a; }
  std::vector<std::string> Sent(Computer& c, const std::string& Kind) {
    std::vector<std::string> lines;
    for (const std::string& line : c.transport().sent) {
      if (line.rfind(Kind + ",", 0) == 0) lines.push_back(line);
    }
    return lines;
  }
  // Compares the two games once the computer a step behind (the lower naval
  // combat subphase) has caught up: the computers step in turns, so one may
  // not yet have applied what the other just did.
  void ExpectAlike(const char* When) {
    net.Settle();
    for (int i = 0; i < 8 && TwoComputers::Digest(net.a) != TwoComputers::Digest(net.b); ++i) {
      Computer& behind =
          net.a.session.Game()->FNCSubPhase < net.b.session.Game()->FNCSubPhase ? net.a : net.b;
      TwoComputers::Step(behind);
      net.Settle();
    }
    ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b))
        << When << FirstDifference(SharedTextOf(net.a), SharedTextOf(net.b), "a", "b");
  }

  TwoComputers net;
  bool masterIsB = true;
};

// Each side's leader answers on its own computer: Anna commits, Ben closes
// the window (No). One 180 from each computer; once both came every
// computer moves on to the search alike.
TEST_F(NavalDecisionsOnline, EachLeaderAnswersOnItsOwnComputerAndBothMoveOnToTheSearch) {
  net.a.shell().dialogFakes[TCommitSubsForm::kDialogNumber] = [&] {
    net.a.session.view.commitSubsForm->YesClick();
    return TCommitSubsForm::kYes;
  };
  net.b.shell().dialogFakes[TCommitSubsForm::kDialogNumber] = [&] {
    net.b.session.view.commitSubsForm->CloseBox();
    return TCommitSubsForm::kNo;
  };
  {
    SessionScope scope(master().session);
    master().session.Game()->SetPendingNCSubPhase(static_cast<std::uint8_t>(NCspCommitSubs));
  }
  for (int i = 0; i < 10 && (Sent(net.a, "180").empty() || Sent(net.b, "180").empty()); ++i) {
    TwoComputers::Step(net.a);
    net.Settle();
    TwoComputers::Step(net.b);
    net.Settle();
  }
  ExpectAlike("both answers");
  ASSERT_EQ(Sent(net.a, "180").size(), 1u);
  ASSERT_EQ(Sent(net.b, "180").size(), 1u);
  EXPECT_EQ(Sent(net.a, "180")[0].back(), '1') << "the Axis commit";
  EXPECT_EQ(Sent(net.b, "180")[0].back(), '0') << "the Allies closed the window";
  for (int i = 0; i < 4; ++i) {
    for (Computer* c : {&net.a, &net.b}) TwoComputers::Step(*c);
    net.Settle();
  }
  ExpectAlike("the search");
  EXPECT_EQ(Sent(master(), "183").size(), 1u) << "both answers let the master search once";
}

// The US choice made on Ben's computer reaches Anna's: the same unit is
// included on both.
TEST_F(NavalDecisionsOnline, TheUSChoiceTravelsAsOneTransaction) {
  net.OnBoth([](Computer& c) {
    c.session.Game()->FNCSubPhase = static_cast<std::uint8_t>(NCspIncludeUSUnits);
    PlaceShip(utCruiser, fixture::UnitedStates, kAlliedBox0);
    return 0;
  });
  ExpectAlike("the US cruiser placed");
  {
    Session& s = net.b.session;
    SessionScope scope(s);
    auto form = std::make_shared<TUSNavalCombatForm>(s);
    const std::int32_t last = s.gameUnits->Count() - 1;
    form->Units = {s.gameUnits->GetItem(last)};
    form->Sel = {false};
    form->StackViewerUSNCClick(0);
    s.view.usNavalCombatForm = form;
    form->OKClick();
    USNavalCombatClosed(s);
  }
  net.Settle();
  EXPECT_EQ(Sent(net.b, "181").size(), 1u);
  EXPECT_EQ(Sent(net.b, "182").size(), 1u);
  net.OnBoth([](Computer& c) {
    EXPECT_TRUE(c.session.gameUnits->GetItem(c.session.gameUnits->Count() - 1)->USNavalCombat());
  });
}

// The United States, at peace, may escort a British convoy under attack:
// the combat's own step asks on Ben's computer alone which US ships join
// (the escort test reads the Allied sections of the combat). His 181 and
// 182 reach Anna's computer, 182 moves both on to surprise, and the games
// are the same after each record.
TEST_F(NavalDecisionsOnline, TheUSEscortIsAskedInItsStepAndBothMoveOnAlikeAfter182) {
  std::uint16_t usId = 0;
  net.OnBoth([&usId](Computer& c) {
    UseChosenUSEntryOptions(c.session).chosen.set(
        static_cast<std::size_t>(TUSEntryOption::useArmMerchantmen));
    PlaceShip(utConvoy, fixture::UnitedKingdom, kAlliedBox0);
    usId = static_cast<std::uint16_t>(PlaceShip(utCruiser, fixture::UnitedStates, kAlliedBox0)->ID);
    CurrNavalCombat(c.session)->IncludedSections = {0x1F, 0x1F};
    return 0;
  });
  ExpectAlike("the convoy and its escort placed");
  for (Computer* c : {&net.a, &net.b}) {
    c->shell().dialogFakes[TSpendSurpriseForm::kDialogNumber] = [c] {
      c->session.view.spendSurpriseForm->OKClick();
      return 1;
    };
  }
  std::vector<std::size_t> offered;
  net.b.shell().dialogFakes[TUSNavalCombatForm::kDialogNumber] = [&] {
    TUSNavalCombatForm& form = *net.b.session.view.usNavalCombatForm;
    offered.push_back(form.Units.size());
    EXPECT_EQ(form.MaxSelectable, 5);
    form.StackViewerUSNCClick(0);
    form.OKClick();
    return 1;
  };
  net.a.shell().dialogFakes[TUSNavalCombatForm::kDialogNumber] = [] {
    ADD_FAILURE() << "the United States are Ben's";
    return 1;
  };
  {
    SessionScope scope(master().session);
    master().session.Game()->SetPendingNCSubPhase(static_cast<std::uint8_t>(NCspIncludeUSUnits));
  }
  const auto settled = [this] {
    for (Computer* c : {&net.a, &net.b}) {
      const TKROVGame& game = *c->session.Game();
      if (TwoComputers::Waiting(*c) > 0 || game.NavalCombatStepReady || game.SubPhaseChanging) {
        return false;
      }
    }
    return true;
  };
  const auto reached = [](Computer& c) {
    return c.session.Game()->FNCSubPhase >= static_cast<std::uint8_t>(NCspSurprise);
  };
  int compared = 0;
  for (int i = 0; i < 12 && !(reached(net.a) && reached(net.b) && settled()); ++i) {
    for (Computer* c : {&net.a, &net.b}) {
      TwoComputers::Step(*c);
      // The other computer applies what came, one control step at a time.
      while (TwoComputers::Waiting(net.a) + TwoComputers::Waiting(net.b) > 0) {
        TwoComputers::Step(TwoComputers::Waiting(net.a) > 0 ? net.a : net.b);
        if (settled()) {
          ++compared;
          ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b))
              << "step " << i << FirstDifference(SharedTextOf(net.a), SharedTextOf(net.b), "a", "b");
        }
      }
    }
  }
  ASSERT_TRUE(reached(net.a) && reached(net.b));
  ExpectAlike("at surprise");
  EXPECT_GT(compared, 0);
  EXPECT_EQ(offered, std::vector<std::size_t>{1}) << "the US cruiser, asked once";
  EXPECT_EQ(Sent(net.b, "181").size(), 1u);
  EXPECT_EQ(Sent(net.b, "182").size(), 1u);
  EXPECT_TRUE(Sent(net.a, "181").empty());
  EXPECT_TRUE(Sent(net.a, "182").empty());
  net.OnBoth([usId](Computer& c) { EXPECT_TRUE(c.session.gameUnits->GetItem(usId)->USNavalCombat()); });
}

}  // namespace naval_decisions_test
}  // namespace veltrana::testing
