// A whole Axis naval combat phase fought online: Anna (the Axis) on one
// computer, Ben (the Allies) on the other, a German cruiser against a
// British one in sea area 3. The phase is entered on both computers; Anna
// alone chooses where to fight and initiates with her only cruiser; the
// master rolls the searches, both find, the type is a surface combat, the
// Axis fire misses and the British fire makes the German cruiser abort
// (Anna takes the result on her computer). The Axis cannot fight on, so the
// combat ends, the cruiser waits in the abort queue, Anna picks it there,
// sails it into port in the abort digression and presses Done, and the
// phase ends. Both computers hold the same game after every record.

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "combat/naval_aa_table.h"
#include "combat/naval_abort_queue.h"
#include "combat/naval_combat_form.h"
#include "game/naval_combat_hex.h"
#include "combat/naval_combat_results.h"
#include "combat/naval_combat_step.h"
#include "combat/naval_type_choice.h"
#include "combat/spend_surprise_form.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "movement/move_execution.h"
#include "phases/impulse_fixture.h"
#include "support/shared_game_text.h"
#include "support/text_difference.h"
#include "world/sea_area.h"

namespace veltrana::testing {
namespace naval_combat_phase_two_computers_test {

using enum TUnitType;
using enum TNavalCombatSubPhase;

constexpr TSmallPoint kAxisBox0{38, 61};
constexpr TSmallPoint kAlliedBox3{41, 60};

// The phase after is not part of this test: it only begins.
class TNextPhaseBegins : public TPhaseObj {
 public:
  TNextPhaseBegins() : TPhaseObj(TPhase::pNavalCombatD) {}
  void Initialize() override {}
};

TNavalUnit* PlaceShip(TCountryID Country, TSmallPoint At, std::uint8_t Attack) {
  auto* ship = new TNavalUnit("Ship", Country, utCruiser, 1940);
  ship->SetMove(4);
  ship->SetRange(8);
  ship->SetAttack(Attack);
  ship->MoveInto({TUnitPlacement::upOnMap, At.x, At.y, TTurn::tJanFeb}, false);
  return ship;
}

// The British surface factor whose fire at one ship is a single abort.
std::uint8_t AbortingFactor() {
  for (std::int32_t f = 1; f < 60; ++f) {
    const TNavalCombatResult cell = GetCombatTableResultMixed(f, 1, 0);
    if (cell.NCA == 1 && cell.NCD == 0 && cell.NCX == 0) return static_cast<std::uint8_t>(f);
  }
  return 0;
}

class WholeNavalCombatPhaseOnline : public ::testing::Test {
 protected:
  void SetUp() override {
    factor = AbortingFactor();
    ASSERT_GT(factor, 0);
    germanId = net.SameGame([this](Computer& c) {
      BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
      c.session.view.options.PickDice = true;
      TNavalUnit* german = PlaceShip(fixture::Germany, kAxisBox0, 0);
      // Its loss die is 10 unrolled, never above: an abort stays whole.
      german->SetDefense(10);
      PlaceShip(fixture::UnitedKingdom, kAlliedBox3, factor);
      c.session.Game()->ReplacePhaseObject(TPhase::pNavalCombatD, std::make_unique<TNextPhaseBegins>());
      return static_cast<std::uint16_t>(german->ID);
    });
    {
      SessionScope scope(net.b.session);
      masterIsB = IsMasterComputer(net.b.session);
    }
    for (Computer* c : {&net.a, &net.b}) c->transport().sent.clear();
    ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }
  Computer& master() { return masterIsB ? net.b : net.a; }
  Computer& anna() { return net.a; }
  Computer& ben() { return net.b; }

  std::vector<std::string> Sent(Computer& c, const std::string& Kind) {
    std::vector<std::string> lines;
    for (const std::string& line : c.transport().sent) {
      if (line.rfind(Kind + ",", 0) == 0) lines.push_back(line);
    }
    return lines;
  }
  static std::int32_t Applied(Computer& c) { return c.session.GRL().LastGRLApplied; }
  // Both computers stand still: nothing waits, neither has its step of a
  // subphase (or of the results window's timer) still to take, no phase or
  // subphase is changing.
  bool BothSettled() {
    for (Computer* c : {&net.a, &net.b}) {
      const TKROVGame& game = *c->session.Game();
      const NavalCombatResultsModel* results = NavalCombatResults(c->session);
      if (TwoComputers::Waiting(*c) > 0 || game.NavalCombatStepReady || game.SubPhaseChanging ||
          game.PhaseChanging || (results != nullptr && !results->Closed() && results->TimerOn)) {
        return false;
      }
    }
    return true;
  }
  // The games are compared whenever both stand still; every record each
  // computer applies is followed by such a comparison.
  void ExpectSame(const std::string& When) {
    if (!BothSettled()) return;
    const std::int32_t applied = std::min(Applied(net.a), Applied(net.b));
    ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b))
        << When << ", " << applied << " records applied: " << FirstPartingPart(net.a, net.b) << "\n"
        << FirstDifference(SharedTextOf(net.a), SharedTextOf(net.b), "Anna", "Ben");
    comparedAt.push_back(applied);
  }
  void DumpSent() {
    for (Computer* c : {&net.a, &net.b}) {
      for (const std::string& line : c->transport().sent) {
        std::cerr << (c == &net.a ? "Anna sent: " : "Ben sent: ") << line << "\n";
      }
    }
  }
  // Both computers run until they stand still: received lines first, then
  // a computer with its step of a subphase (or of the results window's
  // timer) still to take. The games are compared after every step.
  void Quiesce(const std::string& When) {
    for (int i = 0; i < 40; ++i) {
      Computer* next = nullptr;
      for (Computer* c : {&net.b, &net.a}) {
        if (next == nullptr && TwoComputers::Waiting(*c) > 0) next = c;
      }
      for (Computer* c : {&net.b, &net.a}) {
        const TKROVGame& game = *c->session.Game();
        const NavalCombatResultsModel* results = NavalCombatResults(c->session);
        if (next == nullptr && (game.NavalCombatStepReady ||
                                (results != nullptr && !results->Closed() && results->TimerOn))) {
          next = c;
        }
      }
      if (next == nullptr) return;
      TwoComputers::Step(*next);
      ExpectSame(When);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }

  TwoComputers net;
  bool masterIsB = true;
  std::uint8_t factor = 0;
  std::uint16_t germanId = 0;
  std::vector<std::int32_t> comparedAt;
};

TEST_F(WholeNavalCombatPhaseOnline, FromTheChoiceOfSeaAreaToThePhasesEndBothHoldTheSameGame) {
  // Anna's window: the only candidate initiates.
  int selections = 0;
  anna().shell().dialogFakes[TNavalCombatForm::kDialogNumber] = [&] {
    ++selections;
    TNavalCombatForm& form = *anna().session.view.navalCombatForm;
    EXPECT_EQ(form.Rows.size(), 1u);
    anna().messages().ExpectQuestion("naval_combat.only_initiator", platform::YesNoCancel::Yes);
    form.YesButClick();
    return 0;
  };
  ben().shell().dialogFakes[TNavalCombatForm::kDialogNumber] = [] {
    ADD_FAILURE() << "the Allies do not choose in the Axis phase";
    return 0;
  };
  std::map<const Computer*, std::vector<TNavalCombatChoice>> asked;
  for (Computer* c : {&net.a, &net.b}) {
    c->shell().dialogFakes[TSpendSurpriseForm::kDialogNumber] = [c] {
      c->session.view.spendSurpriseForm->OKClick();
      return 1;
    };
    c->shell().dialogFakes[TNavalCombatIncludeTypeForm::kDialogNumber] = [c, &asked] {
      TNavalCombatIncludeTypeForm& form = *c->session.view.navalCombatChoice;
      asked[c].push_back(form.NavalCombatChoice());
      if (form.NavalCombatChoice() == TNavalCombatChoice::nccAbort) {
        form.YesButClick();  // Fight
        return TNavalCombatIncludeTypeForm::kYes;
      }
      form.OKButClick();
      return TNavalCombatIncludeTypeForm::kOK;
    };
  }
  // The master's search dice: both sides find.
  master().messages().ExpectNumber("dice.number", 1);
  master().messages().ExpectNumber("dice.number", 1);
  std::vector<std::uint16_t> offered;
  anna().messages().navalAbortQueueScript = [&offered](TNavalAbortQueueSelForm& form) {
    for (const TUnit* u : form.Current) offered.push_back(static_cast<std::uint16_t>(u->ID));
    form.MoveToSelected({0});
    form.OKClick();
  };

  // Each player at the table: the hit side takes its result, everyone
  // presses OK - Done once it is enabled; in the abort digression Anna
  // sails her cruiser into port and presses Done.
  std::map<const Computer*, int> oks;
  bool sailed = false;
  const auto play = [&](Computer& c) {
    SessionScope scope(c.session);
    TKROVGame& game = *c.session.Game();
    if (&c == &anna() && game.DigressionInProgress &&
        game.CurrentDigression == static_cast<std::uint8_t>(TDigression::digNavalCombatAbort)) {
      const TUnit* german = c.session.gameUnits->GetItem(germanId);
      if (!sailed && german->OnTheMove) {
        sailed = true;
        MoveTo(c.session, {kLand.x, kLand.y});
        return;
      }
      if (sailed && c.shell().doneEnabled) MajorPowerDone(c.session);
      return;
    }
    NavalCombatResultsModel* results = NavalCombatResults(c.session);
    if (results == nullptr || results->Closed()) return;
    if (results->ButtonsVisible && !results->OKEnabled) {
      for (std::int32_t i = 0; i < static_cast<std::int32_t>(results->Targets().size()); ++i) {
        results->Select(i);
        if (results->ButtonEnabled(TNavalResultKind::nrAbort)) {
          results->AbortClick();
          return;
        }
      }
    }
    if (results->OKEnabled) {
      ++oks[&c];
      results->OKClick();
    }
  };

  net.OnBoth([](Computer& c) {
    TKROVGame& game = *c.session.Game();
    game.BypassPhase(TPhase::pNavalMovement);
    game.SetPhase(TPhase::pNavalCombatA);
  });
  Quiesce("entering the phase");
  for (int i = 0; i < 200 && !HasFatalFailure(); ++i) {
    const bool inPhase = anna().session.Game()->Phase() == TPhase::pNavalCombatA ||
                         ben().session.Game()->Phase() == TPhase::pNavalCombatA;
    if (!inPhase) break;
    for (Computer* c : {&master(), masterIsB ? &net.a : &net.b}) {
      TwoComputers::Step(*c);
      ExpectSame("a step");
      Quiesce("running");
      if (HasFatalFailure()) break;
      play(*c);
      ExpectSame("a player's act");
      Quiesce("running");
      if (HasFatalFailure()) break;
    }
  }
  if (HasFatalFailure()) DumpSent();
  ASSERT_FALSE(HasFatalFailure());
  net.Settle();
  ExpectSame("at the end");
  if (HasFatalFailure()) DumpSent();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));

  EXPECT_EQ(selections, 1);
  ASSERT_EQ(Sent(anna(), "8").size(), 1u) << "Anna's initiation";
  EXPECT_TRUE(Sent(ben(), "8").empty());
  EXPECT_EQ(Sent(master(), "183").size(), 1u) << "one search, the master's";
  EXPECT_EQ(Sent(master(), "190").size(), 1u) << "the master's surprise";
  EXPECT_EQ(Sent(master(), "204").size(), 2u) << "each side fires once";
  EXPECT_EQ(Sent(anna(), "207").size() + Sent(anna(), "206").size() + Sent(anna(), "205").size(),
            1u)
      << "Anna takes the abort";
  EXPECT_EQ(offered, std::vector<std::uint16_t>{germanId});
  EXPECT_EQ(ben().messages().navalAbortQueueShown, 0);
  EXPECT_EQ(Sent(anna(), "106").size(), 1u);
  EXPECT_TRUE(Sent(ben(), "106").empty());
  EXPECT_TRUE(sailed);
  EXPECT_EQ(oks[&anna()], 2);
  EXPECT_EQ(oks[&ben()], 2);
  net.OnBoth([this](Computer& c) {
    TKROVGame& game = *c.session.Game();
    EXPECT_EQ(game.Phase(), TPhase::pNavalCombatD);
    EXPECT_FALSE(game.DigressionInProgress);
    EXPECT_EQ(NavalCombats(c.session).Count(), 0);
    EXPECT_TRUE(game.AbortingUnits.NavalAbortQueue.empty());
    const TUnit* german = c.session.gameUnits->GetItem(germanId);
    EXPECT_FALSE(german->AtSea) << "in port";
    EXPECT_EQ(german->Column(), kLand.x);
  });
  EXPECT_GT(comparedAt.size(), 10u);
}

// A sent record 12 that changes the phase, not a subphase.
bool IsPhaseChange(const std::string& Line) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  for (std::size_t comma; (comma = Line.find(',', from)) != std::string::npos; from = comma + 1) {
    fields.push_back(Line.substr(from, comma - from));
  }
  fields.push_back(Line.substr(from));
  return fields.size() > 5 && fields[5] == "0";
}

// Anna declines the only combat: her window closes with the list empty and
// her power is done. Whatever order the two computers take their steps and
// each other's lines in (the order names who steps, in turn: "a" Anna, "b"
// Ben), the phase ends once (one record 12 to the next phase, from one
// computer), both enter the next phase and hold the same game, and neither
// refuses a line.
class LastCombatDeclined : public WholeNavalCombatPhaseOnline,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(LastCombatDeclined, EndsThePhaseOnceAndAlike) {
  int declined = 0;
  anna().shell().dialogFakes[TNavalCombatForm::kDialogNumber] = [&] {
    TNavalCombatForm& form = *anna().session.view.navalCombatForm;
    form.GridClick(1);
    form.NoButClick();
    ++declined;
    return 0;
  };
  ben().shell().dialogFakes[TNavalCombatForm::kDialogNumber] = [] {
    ADD_FAILURE() << "the Allies do not choose in the Axis phase";
    return 0;
  };
  // A damaged German ship at sea beside the cruiser: the phase's end turns
  // it back towards port.
  std::int32_t damagedId = -1;
  net.OnBoth([&damagedId](Computer&) {
    TNavalUnit* damaged = PlaceShip(fixture::Germany, kAxisBox0, 0);
    damaged->SetDamaged(true);
    damagedId = damaged->ID;
  });
  net.OnBoth([](Computer& c) {
    TKROVGame& game = *c.session.Game();
    game.BypassPhase(TPhase::pNavalMovement);
    game.SetPhase(TPhase::pNavalCombatA);
  });
  const std::string order = GetParam();
  for (std::size_t i = 0; i < 40 * order.size(); ++i) {
    TwoComputers::Step(order[i % order.size()] == 'a' ? anna() : ben());
  }
  net.Settle();
  EXPECT_EQ(declined, 1);
  int phaseChanges = 0;
  for (Computer* c : {&net.a, &net.b}) {
    SCOPED_TRACE(c == &net.a ? "Anna" : "Ben");
    EXPECT_EQ(c->session.Game()->Phase(), TPhase::pNavalCombatD);
    EXPECT_FALSE(c->session.Game()->PhaseChanging);
    EXPECT_EQ(NavalCombats(c->session).Count(), 0);
    EXPECT_TRUE(c->session.gameUnits->GetItem(damagedId)->Aborting());
    EXPECT_FALSE(c->trace().Has("refused")) << c->trace().lines.back();
    for (const std::string& line : Sent(*c, "12")) phaseChanges += IsPhaseChange(line) ? 1 : 0;
  }
  EXPECT_EQ(phaseChanges, 1);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b))
      << FirstDifference(SharedTextOf(net.a), SharedTextOf(net.b), "Anna", "Ben");
  // Her Done ended the choice: her computer carries no turn to decide into
  // the next phase, where a Done pressed for her power would end a part it
  // does not play there.
  EXPECT_FALSE(anna().session.Game()->LocalDeciding);
}

INSTANTIATE_TEST_SUITE_P(StepOrders, LastCombatDeclined,
                         ::testing::Values("ab", "ba", "abbb", "bbba", "aaab", "baaa"));

}  // namespace naval_combat_phase_two_computers_test
}  // namespace veltrana::testing
