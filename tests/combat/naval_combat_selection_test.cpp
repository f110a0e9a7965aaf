// The choice of where to fight in a naval combat phase, online: Anna (the
// Axis) on one computer chooses in the Axis naval combat phase, Ben (the
// Allies) on the other waits. The selection window shows only on Anna's
// computer; its decisions travel as records and both computers hold the
// same state after each.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "combat/naval_combat_form.h"
#include "game/naval_combat_hex.h"
#include "combat/naval_combat_step.h"
#include "game/game_subphases.h"
#include "phases/impulse_fixture.h"
#include "support/naval_combat_online.h"
#include "recordlog/records_setup.h"
#include "support/shared_game_text.h"
#include "support/text_difference.h"
#include "world/sea_area.h"

namespace veltrana::testing {
namespace naval_combat_selection_test {

using enum TUnitType;
using enum TNavalCombatSubPhase;

constexpr TSmallPoint kAxisBox0{38, 61};
constexpr TSmallPoint kAlliedBox3{41, 60};

TNavalUnit* PlaceShip(TUnitType Type, TCountryID Country, TSmallPoint At) {
  auto* ship = new TNavalUnit("Ship", Country, Type, 1940);
  ship->SetMove(4);
  ship->SetRange(8);
  ship->SetAttack(4);
  ship->MoveInto({TUnitPlacement::upOnMap, At.x, At.y, TTurn::tJanFeb}, false);
  return ship;
}

class NavalCombatSelection : public ::testing::Test {
 protected:
  void SetUp() override {
    net.SameGame([this](Computer& c) {
      BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
      PlaceShip(utCruiser, fixture::Germany, kAxisBox0);
      PlaceShip(utCruiser, fixture::UnitedKingdom, kAlliedBox3);
      StandInAxisNavalCombat(c.session, /*Current=*/false);
      return 0;
    });
    SessionScope scope(net.b.session);
    masterIsB = IsMasterComputer(net.b.session);
  }
  Computer& master() { return masterIsB ? net.b : net.a; }
  Computer& anna() { return net.a; }
  Computer& ben() { return net.b; }
  // The master starts the choice of sea area; both computers step until
  // nothing waits, the digests compared whenever both are settled.
  void StartChoice() {
    {
      SessionScope scope(master().session);
      master().session.Game()->SetPendingNCSubPhase(static_cast<std::uint8_t>(NCspChooseSeaArea));
    }
    Run();
  }
  // Each computer applies a new subphase at its own next step: the digests
  // are compared once both stand in the same subphase with nothing waiting.
  // Stops once the combat has started.
  void Run(int Steps = 12) {
    for (int i = 0; i < Steps; ++i) {
      TwoComputers::Step(net.a);
      net.Settle();
      TwoComputers::Step(net.b);
      net.Settle();
      const TKROVGame& a = *net.a.session.Game();
      const TKROVGame& b = *net.b.session.Game();
      if (a.FNCSubPhase == b.FNCSubPhase && a.Phase() == b.Phase() && !a.NavalCombatStepReady &&
          !b.NavalCombatStepReady) {
        ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b))
            << "after step " << i
            << FirstDifference(SharedTextOf(net.a), SharedTextOf(net.b), "a", "b");
      }
      if (a.FNCSubPhase != 0 && b.FNCSubPhase != 0) return;
    }
  }
  std::vector<std::string> Sent(Computer& c, const std::string& Kind) {
    std::vector<std::string> lines;
    for (const std::string& line : c.transport().sent) {
      if (line.rfind(Kind + ",", 0) == 0) lines.push_back(line);
    }
    return lines;
  }
  std::int32_t Shown(Computer& c, int Number) {
    const std::vector<int>& shown = c.shell().gameDialogs;
    return static_cast<std::int32_t>(std::count(shown.begin(), shown.end(), Number));
  }

  TwoComputers net;
  bool masterIsB = true;
};

// Yes to the only candidate: record 8 from Anna's computer makes the combat
// current and marks the cruiser on both, then the air support subphase.
TEST_F(NavalCombatSelection, TheOnlyInitiatorConfirmedStartsTheCombatOnBothComputers) {
  TNavalCombatForm* seen = nullptr;
  TNavalCombatForm::TRow row;
  anna().shell().dialogFakes[TNavalCombatForm::kDialogNumber] = [&] {
    TNavalCombatForm& form = *anna().session.view.navalCombatForm;
    seen = &form;
    row = form.Rows.at(0);
    EXPECT_EQ(form.Caption, "Naval Combat In Sea 3 (Axis)");
    EXPECT_EQ(form.PromptLab, "Axis is deciding in which sea area(s) to initiate combat.");
    EXPECT_EQ(form.SelectedCombatIndex, 1);
    EXPECT_TRUE(form.YesVisible);
    EXPECT_EQ(form.AxisUnits.size(), 1u);
    EXPECT_EQ(form.AlliedUnits.size(), 1u);
    anna().messages().ExpectQuestion("naval_combat.only_initiator", platform::YesNoCancel::Yes);
    form.YesButClick();
    return 0;
  };
  StartChoice();
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(row.SeaArea, "Sea 3");
  EXPECT_EQ(row.Decider, anna().session.countries->Major(MC::mcGermany)->Name());
  EXPECT_EQ(Shown(anna(), TNavalCombatForm::kDialogNumber), 1);
  EXPECT_EQ(Shown(ben(), TNavalCombatForm::kDialogNumber), 0) << "the Allies do not choose";
  ASSERT_EQ(Sent(anna(), "8").size(), 1u);
  EXPECT_TRUE(Sent(ben(), "8").empty());
  net.OnBoth([](Computer& c) {
    EXPECT_EQ(c.session.Game()->CurrNavalCombatID, 0);
    EXPECT_NE(c.session.Game()->FNCSubPhase, static_cast<std::uint8_t>(NCspChooseSeaArea));
  });
}

// No to the only candidate initiates nothing and keeps the window; "No
// Combat" then declines the combat with one 590, the list empties on both
// computers and the window closes with Anna's Done.
TEST_F(NavalCombatSelection, NoToTheOnlyInitiatorKeepsTheWindowAndNoCombatDeclines) {
  anna().shell().dialogFakes[TNavalCombatForm::kDialogNumber] = [&] {
    TNavalCombatForm& form = *anna().session.view.navalCombatForm;
    anna().messages().ExpectQuestion("naval_combat.only_initiator", platform::YesNoCancel::No);
    form.YesButClick();
    EXPECT_FALSE(form.Closed());
    EXPECT_TRUE(Sent(anna(), "8").empty());
    form.NoButClick();
    EXPECT_TRUE(form.Closed()) << "nothing is left to choose";
    return 0;
  };
  StartChoice();
  EXPECT_EQ(Sent(anna(), "590").size(), 1u);
  EXPECT_TRUE(Sent(ben(), "590").empty());
  EXPECT_FALSE(Sent(anna(), "14").empty());
  EXPECT_TRUE(Sent(anna(), "8").empty());
  net.OnBoth([](Computer& c) { EXPECT_EQ(NavalCombats(c.session).Count(), 0); });
}

// A combat whose selecting side has no leader is dropped by one 590 from
// the Axis team leader's computer; the combats left are reset alike on
// both computers as the choice starts, whatever a computer held before.
TEST_F(NavalCombatSelection, ALeaderlessCombatGoesWithOne590AndTheRestAreResetAlike) {
  net.OnBoth([](Computer& c) {
    NavalCombats(c.session).Add(
        std::make_unique<TNavalCombatHex>(c.session, c.session.seaAreas->GetItem(kSeaArea + 1), false, 0));
  });
  {
    // Only Anna's computer still holds an old combat's state.
    TNavalCombatHex& old = *NavalCombats(anna().session).GetItem(0);
    old.AFound = true;
    old.CombatRound = 3;
  }
  // Looked at while Anna's window is open: Ben has applied what she sent.
  std::vector<std::string> rows;
  anna().shell().dialogFakes[TNavalCombatForm::kDialogNumber] = [&] {
    for (const auto& r : anna().session.view.navalCombatForm->Rows) rows.push_back(r.SeaArea);
    net.Settle();
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b))
        << FirstDifference(SharedTextOf(net.a), SharedTextOf(net.b), "a", "b");
    net.OnBoth([](Computer& c) {
      ASSERT_EQ(NavalCombats(c.session).Count(), 1);
      const TNavalCombatHex& left = *NavalCombats(c.session).GetItem(0);
      EXPECT_EQ(left.NCHSeaArea->ID, kSeaArea);
      EXPECT_FALSE(left.AFound);
      EXPECT_EQ(left.CombatRound, 1);
    });
    return 0;
  };
  StartChoice();
  ASSERT_EQ(Sent(anna(), "590").size(), 1u);
  EXPECT_TRUE(Sent(ben(), "590").empty());
  EXPECT_EQ(rows, std::vector<std::string>{"Sea 3"}) << "the grid shows what is left";
}

// The section filter of the viewers: "4" shows section 4, "0" section 0.
TEST_F(NavalCombatSelection, TheSectionFilterShowsOneSection) {
  Session& s = anna().session;
  SessionScope scope(s);
  s.Game()->FNavalCombatSelectingSide = TSides::sdAxis;
  TNavalCombatForm form(s);
  ASSERT_TRUE(form.FormShow());
  struct Case {
    int item;
    std::size_t axis;
    std::size_t allied;
  };
  for (const Case& c : {Case{0, 1, 1}, Case{1, 0, 0}, Case{2, 0, 1}, Case{5, 1, 0}}) {
    SCOPED_TRACE(c.item);
    form.GSeaSectionClick(c.item);
    EXPECT_EQ(form.AxisUnits.size(), c.axis);
    EXPECT_EQ(form.AlliedUnits.size(), c.allied);
  }
}

}  // namespace naval_combat_selection_test
}  // namespace veltrana::testing
