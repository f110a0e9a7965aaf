// The factory destruction question: which choices the dialog offers and
// checks for a hex, and what the player's choice destroys on both computers
// of an Internet game.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../units/stack_fixture.h"
#include "countries/major_country.h"
#include "economy/destroy_factory_form.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "support/game_fixture.h"
#include "support/two_computers.h"
#include "units/land_unit.h"
#include "units/special_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/factory_list.h"
#include "world/map.h"

namespace veltrana {
namespace destroy_factory_test {

using namespace testing;
using MC = TMajorCountries;
using F = TDestroyFactoryForm;

// Anna (the Axis) at the first computer, Ben (the Allies, the Soviet Union
// acting) at the second; two undamaged blue factories in the German hex.
void BuildGame(Computer& c, std::int32_t localPlayer) {
  // The session is made current for the whole setup, since both computers live in one process and
  // each has a session of its own.
  SessionScope scope(c.session);
  BuildTwoPlayerGame(c, 2, localPlayer);
  // Player 1 is the decider on both computers, whichever of them is local, so the two games agree
  // on whose decision this is.
  c.session.Game()->FDeciderP = c.session.players->GetItem(1);
  c.session.gameUnits = std::make_unique<TUnitTable>();
  BuildStackWorld(c.session);
  c.session.Game()->BypassPhase(TPhase::pFactoryDestruction);
  c.session.Game()->SetLocalMajorPower(c.session.countries->Major(MC::mcUSSR));
  TMap& map = *c.session.map;
  // German control makes this an enemy hex for the Soviet Union, which is what lets the blue
  // factories be chosen. The same hex offers none when Italy is the local power.
  map.SetHexControlID(kLand.x, kLand.y, fixture::Germany);
  map.FFactoryList.FactoryAdd(kLand.x, kLand.y, false);
  map.FFactoryList.FactoryAdd(kLand.x, kLand.y, false);
}

// Holds two complete games that differ in their local player: 0 at net.a and 1 at net.b. Tests act
// at the second computer and then read the first to see what arrived there.
class DestroyFactory : public ::testing::Test {
 protected:
  void SetUp() override {
    net.GoOnline();
    BuildGame(net.a, 0);
    BuildGame(net.b, 1);
    // Equal digests before a test starts are what give the later comparisons meaning: a difference
    // found afterwards comes from the test's own action.
    ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }
  // The dialog of the second computer for the German hex.
  F FormAtB() {
    // The scope covers just the building of the form. Callers read the returned form after it has
    // ended.
    SessionScope scope(net.b.session);
    return F(net.b.session, kLand);
  }
  // On every computer, with its session current.
  template <class Act>
  void OnBoth(Act&& act) {
    net.OnBoth([&](Computer& c) {
      SessionScope scope(c.session);
      act(c.session);
    });
  }
  // Ben's unit in the hex asks, and OKs what the dialog checked.
  void AskAtB(TUnit& Acting) {
    // The fake runs in place of the modal dialog. By then the query has put its model into the
    // session's view, so the fake can press OK on the model itself and return 1, the result for
    // OK.
    net.b.shell().dialogFakes[F::kDialogNumber] = [this] {
      net.b.session.view.destroyFactoryForm->OKButClick();
      return 1;
    };
    {
      // The inner block ends the scope before Settle runs, so no single session is forced to be
      // current while the two computers exchange their messages.
      SessionScope scope(net.b.session);
      DestroyFactoryQuery(net.b.session, Acting, kLand.x, kLand.y);
    }
    net.Settle();
    // The acting unit's mark (it may not act again) is on both computers.
    const TUnit* atA = net.a.session.gameUnits->GetItem(Acting.ID);
    // ASSERT needs a function that returns void, and it leaves only this helper when it fails. It
    // keeps the next line from reading through a null pointer.
    ASSERT_NE(atA, nullptr);
    EXPECT_EQ(atA->Working8Bits(), 255);
    EXPECT_EQ(Acting.Working8Bits(), 255);
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }
  // A Soviet infantry in the hex on both computers; the second's.
  TUnit& SovietUnitAtB() {
    TUnit* atB = nullptr;
    OnBoth([&](Session& s) {
      // The unit is created in the same order on both computers, so that both give it the same ID.
      // AskAtB relies on this when it looks up the acting unit in the first computer's table by
      // the second's ID.
      auto* unit = new TLandUnit("Inf", false, fixture::USSR, TUnitType::utInfantry, 1941);
      unit->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
      if (&s == &net.b.session) atB = unit;
    });
    return *atB;
  }

  TwoComputers net;
};

// Each case sets its options and wells on both computers and then builds a new form, because the
// rules are read from the state at that moment. In the third case both blue and oil are enabled,
// yet blue is checked, which shows that the factories come before the well.
TEST_F(DestroyFactory, TheButtonsShowUnderTheirRulesAndTheFirstEnabledIsChecked) {
  struct Case {
    const char* name;
    bool construction;
    bool oilRules;
    bool wells;
    F::TChoice checked;
    bool greenVisible;
    bool oilEnabled;
  };
  const Case cases[] = {
      {"no rules", false, false, false, F::dfBlue, false, false},
      {"construction", true, false, false, F::dfBlue, true, false},
      {"oil before the factories' absence", false, true, true, F::dfBlue, false, true},
  };
  for (const Case& k : cases) {
    OnBoth([&](Session& s) {
      // Both options are written in every pass, also when false, so that no case inherits a rule
      // from the one before it.
      SetOption(TOptionalRule::FactoryConstruction, k.construction);
      SetOption(TOptionalRule::OilRules, k.oilRules);
      s.map->FPermResourceList.Add(TSiteClass::GameRes, kLand.x, kLand.y, nullptr);
      s.map->FPermResourceList.SetOilWells(kLand.x, kLand.y, k.wells ? 1 : 0);
    });
    const F form = FormAtB();
    EXPECT_EQ(form.Checked(), k.checked) << k.name;
    EXPECT_TRUE(form.OKVisible()) << k.name;
    EXPECT_EQ(form.Visible(F::dfGreen), k.greenVisible) << k.name;
    // Green is never enabled here, even where the construction rule shows it, because both
    // factories in the hex are blue.
    EXPECT_FALSE(form.Enabled(F::dfGreen)) << k.name;
    EXPECT_TRUE(form.Visible(F::dfBlue)) << k.name;
    EXPECT_EQ(form.Visible(F::dfOil), k.oilRules) << k.name;
    EXPECT_EQ(form.Enabled(F::dfOil), k.oilEnabled) << k.name;
    EXPECT_FALSE(form.Visible(F::dfSynthOil)) << k.name;
    EXPECT_FALSE(form.Visible(F::dfSavedOil)) << k.name;
  }
  // With the factories gone the well is the first choice.
  OnBoth([&](Session& s) {
    for (int i = 0; i < 2; ++i) s.map->FFactoryList.SetFactoryDamaged(kLand.x, kLand.y, i, true);
  });
  // The oil rule and the single well of the last case are still in force here, so with blue
  // disabled the choice falls to oil.
  EXPECT_EQ(FormAtB().Checked(), F::dfOil);
}

TEST_F(DestroyFactory, AFriendlyHexOffersNoFactoryAndOnlyDamagedOnesLeaveNothingToCheck) {
  {
    SessionScope scope(net.b.session);
    // Only the local power changes; the hex and its two undamaged factories stay as they were. The
    // disabled buttons therefore come from whose hex it is, not from the factories' state.
    net.b.session.Game()->SetLocalMajorPower(net.b.session.countries->Major(MC::mcItaly));
  }
  F friendly = FormAtB();
  EXPECT_FALSE(friendly.Enabled(F::dfBlue));
  EXPECT_FALSE(friendly.Enabled(F::dfGreen));
  // With nothing enabled, Checked gives dfChoices, the value that means no choice, and the OK
  // button is hidden.
  EXPECT_EQ(friendly.Checked(), F::dfChoices);
  EXPECT_FALSE(friendly.OKVisible());
  // OK cannot close a dialog with nothing checked.
  friendly.OKButClick();
  EXPECT_EQ(friendly.ModResult, 2);
  EXPECT_FALSE(friendly.Closed());

  {
    SessionScope scope(net.b.session);
    // Back to the Soviet Union, so that the hex is an enemy one again and damage is the one reason
    // left for blue to be disabled.
    net.b.session.Game()->SetLocalMajorPower(net.b.session.countries->Major(MC::mcUSSR));
  }
  OnBoth([&](Session& s) {
    for (int i = 0; i < 2; ++i) s.map->FFactoryList.SetFactoryDamaged(kLand.x, kLand.y, i, true);
  });
  const F damaged = FormAtB();
  EXPECT_FALSE(damaged.Enabled(F::dfBlue));
  EXPECT_EQ(damaged.Checked(), F::dfChoices);
  EXPECT_FALSE(damaged.OKVisible());
}

TEST_F(DestroyFactory, OneActionDamagesOnlyTheFirstUndamagedBlueFactoryOnBothComputers) {
  TUnit& acting = SovietUnitAtB();
  net.Settle();
  AskAtB(acting);
  for (Computer* c : {&net.a, &net.b}) {
    const TFactoryList& factories = c->session.map->FFactoryList;
    // Factories are taken in index order: 0 is damaged by this action and 1 stays whole.
    EXPECT_TRUE(factories.GetFactoryDamaged(kLand.x, kLand.y, 0));
    EXPECT_FALSE(factories.GetFactoryDamaged(kLand.x, kLand.y, 1));
  }
  EXPECT_EQ(acting.Working8Bits(), 255);
  // The next action takes the second one.
  AskAtB(acting);
  // The unit already carries its mark, but AskAtB calls the query directly, so the same unit can
  // serve for a second action. The count of undamaged blue factories goes from 1 to 0.
  EXPECT_EQ(net.a.session.map->FFactoryList.GetFactoriesBlueUndamaged(kLand.x, kLand.y), 0);
}

// One destruction is one action: the destroyed factory and the acting
// unit's mark travel in one transaction, and the other computer takes both
// in it.
TEST_F(DestroyFactory, TheDestructionAndTheActorsMarkAreOneTransaction) {
  TUnit& acting = SovietUnitAtB();
  net.Settle();
  // The counts are taken after Settle, so that the loops below see just the lines this one action
  // adds.
  const std::size_t sentBefore = net.b.transport().sent.size();
  const std::size_t receivedBefore = net.a.session.GRL().MessageGRLsReceived.size();
  const std::int32_t transactionBefore = net.b.session.GRL().GRLTransNum;
  AskAtB(acting);
  // The kind and the transaction of each line.
  const auto kindAndTransaction = [](const std::string& line) {
    // A line starts with its kind, and its transaction is the third field. For "523,12,7,x" the
    // commas are at 3, 6 and 8, which gives "523" and one character from position 7, "7".
    const std::size_t entry = line.find(',');
    const std::size_t trans = line.find(',', entry + 1);
    const std::size_t end = line.find(',', trans + 1);
    return std::make_pair(line.substr(0, entry), line.substr(trans + 1, end - trans - 1));
  };
  std::vector<std::pair<std::string, std::string>> sent;
  for (std::size_t i = sentBefore; i < net.b.transport().sent.size(); ++i) {
    sent.push_back(kindAndTransaction(net.b.transport().sent[i]));
  }
  // Exactly two lines may go out, and the ASSERT guards the indexing below. Their order is checked
  // as well as their kinds.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].first, "523");
  EXPECT_EQ(sent[1].first, "41");
  EXPECT_EQ(sent[0].second, sent[1].second);
  // Two lines, but the counter moves by one: a second transaction would make it 2.
  EXPECT_EQ(net.b.session.GRL().GRLTransNum, transactionBefore + 1);
  std::vector<std::pair<std::string, std::string>> received;
  const auto& lines = net.a.session.GRL().MessageGRLsReceived;
  for (std::size_t i = receivedBefore; i < lines.size(); ++i) {
    // The received list can hold null entries, which are skipped before their text is read.
    if (lines[i] != nullptr) received.push_back(kindAndTransaction(lines[i]->GRL));
  }
  EXPECT_EQ(received, sent);
}

TEST_F(DestroyFactory, CancellingDestroysNothingAndLeavesTheUnitFreeToAct) {
  TUnit& acting = SovietUnitAtB();
  net.Settle();
  // The fake returns 2, the result for Cancel, without touching the model.
  net.b.shell().dialogFakes[F::kDialogNumber] = [] { return 2; };
  {
    SessionScope scope(net.b.session);
    DestroyFactoryQuery(net.b.session, acting, kLand.x, kLand.y);
  }
  net.Settle();
  EXPECT_EQ(net.a.session.map->FFactoryList.GetFactoriesBlueUndamaged(kLand.x, kLand.y), 2);
  EXPECT_NE(acting.Working8Bits(), 255);
  // This looks at everything sent since the start, so the setup must not have sent anything
  // either.
  EXPECT_TRUE(net.b.transport().sent.empty());
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

TEST_F(DestroyFactory, SynthOilDestroysEveryPlantOfTheHexOnBothComputers) {
  OnBoth([&](Session& s) {
    SetOption(TOptionalRule::FactoryConstruction, true);
    SetOption(TOptionalRule::SyntheticOilPlants, true);
    // Both factories are damaged first, so that blue is disabled and the plants become the first
    // enabled choice.
    for (int i = 0; i < 2; ++i) s.map->FFactoryList.SetFactoryDamaged(kLand.x, kLand.y, i, true);
    // Two plants are needed to show that one action destroys all of them, unlike the factories,
    // which go one at a time.
    for (int i = 0; i < 2; ++i) {
      (new TSpecialUnit(fixture::Germany, 1941, TUnitType::utSynthOil))
          ->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
    }
  });
  TUnit& acting = SovietUnitAtB();
  net.Settle();
  EXPECT_EQ(FormAtB().Checked(), F::dfSynthOil);
  AskAtB(acting);
  for (Computer* c : {&net.a, &net.b}) {
    std::int32_t plants = 0;
    const TUnitTable& units = *c->session.gameUnits;
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      const TUnit* u = units.GetItem(i);
      // Table slots may be null, and a plant counts only while it is on the map, so one that stays
      // in the table off the map passes as destroyed.
      if (u != nullptr && u->UnitType() == TUnitType::utSynthOil && u->OnMap) ++plants;
    }
    EXPECT_EQ(plants, 0);
  }
}

}  // namespace destroy_factory_test
}  // namespace veltrana
