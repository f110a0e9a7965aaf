// A whole production phase on two computers: Anna (the Axis) on a, Ben (the
// Allies, the master) on b. Each power closes its production dialog (a
// scripted answer in place of the player: Germany built three convoys, the
// USSR a fort), the players' saved oil is placed in turn (record 20 after
// each player's own records), and only the master creates what was built:
// one convoy (25) raised twice (570) and put into production (413), one fort
// (25, 413). Both computers go on to the reform phase. The games are alike
// after every record.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../units/stack_fixture.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "economy/production_phase.h"
#include "economy/reform_form.h"
#include "economy/save_build_form.h"
#include "game/options.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "support/game_fixture.h"
#include "support/logged_lines.h"
#include "support/scripted_player.h"
#include "support/shared_game_text.h"
#include "support/two_computers.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_table.h"
#include "world/game_res.h"
#include "world/map.h"

namespace veltrana::testing {
namespace production_phase_two_computers_test {

using MC = TMajorCountries;

// The reform phase's own rules are not part of this test: it only begins.
class TReformBegins : public TPhaseObj {
 public:
  TReformBegins() : TPhaseObj(TPhase::pReform) {}
  void Initialize() override {}
};

// Germany's oil at kLand, saved there, with an override set this turn.
TGameRes& SavedOil(Session& s) {
  TGameResList& sites = s.map->FResourceList;
  const std::int32_t index = sites.AddResource(TSiteClass::OilResource, kLand.x, kLand.y,
                                               s.countries->Major(MC::mcGermany), 1, false);
  TGameRes& oil = *sites.GetItem(index)->AsResource();
  oil.FAction = TResourceAction::raSave;
  oil.FDestination = kLand;
  oil.OverrideActive = true;
  oil.OverrideAction = TResourceAction::raSave;
  return oil;
}

void BuildGame(Computer& c, std::int32_t local) {
  Session& s = c.session;
  SessionScope scope(s);
  BuildTwoPlayerGame(c, 2, local);
  s.gameUnits = std::make_unique<TUnitTable>();
  BuildStackWorld(s);
  s.setup.legalMajorCountries = kAllMajorCountries;
  s.map->SetHexControlID(kLand.x, kLand.y, fixture::Germany);
  SavedOil(s);
  TKROVGame& game = *s.Game();
  game.BypassDate(TDate(TTurn::tMayJun, 1942));
  game.BypassPhase(TPhase::pNavalRepair);
  game.FDeciderP = s.players->GetItem(0);
  game.ReplacePhaseObject(TPhase::pReform, std::make_unique<TReformBegins>());
  // The production dialog, as the player closes it: what the power built
  // goes with its Done.
  c.shell().dialogFakes[37] = [&s] {
    const TMajorCountry* local = s.Game()->LocalMajorPower();
    TBuildCounters& built = s.buildCounters[static_cast<std::size_t>(local->Value)];
    if (local->Value == MC::mcGermany) built.BuiltConvoys = 3;
    if (local->Value == MC::mcUSSR) built.BuiltForts = 1;
    MajorPowerDone(s);
    return 1;
  };
}

class WholeProductionPhaseOnTwoComputers : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildGame(net.a, 0);
    BuildGame(net.b, 1);
    net.GoOnline();
    for (Computer* c : {&net.a, &net.b}) c->transport().sent.clear();
  }
  static TKROVGame& Game(Computer& c) { return *c.session.Game(); }
  static std::vector<TUnit*> UnitsOfType(Computer& c, TUnitType type) {
    std::vector<TUnit*> units;
    const TUnitTable& table = *c.session.gameUnits;
    for (std::int32_t i = 0; i < table.Count(); ++i) {
      TUnit* u = table.GetItem(i);
      if (u != nullptr && u->UnitType() == type) units.push_back(u);
    }
    return units;
  }
  static std::vector<std::string> Kinds(Computer& c) {
    std::vector<std::string> kinds;
    for (const std::string& line : c.transport().sent) kinds.push_back(line.substr(0, line.find(',')));
    return kinds;
  }
  static long Count(const std::vector<std::string>& kinds, const char* kind) {
    return std::count(kinds.begin(), kinds.end(), kind);
  }
  // Both computers step until both stand in the phase with nothing left to
  // apply; the games are compared whenever neither has a line waiting.
  void RunUntil(TPhase phase, const std::string& when) {
    for (int i = 0; i < 400; ++i) {
      const bool there = Game(net.a).Phase() == phase && Game(net.b).Phase() == phase &&
                         !Game(net.a).PhaseChanging && !Game(net.b).PhaseChanging &&
                         TwoComputers::Waiting(net.a) == 0 && TwoComputers::Waiting(net.b) == 0;
      if (there) return;
      for (Computer* c : {&net.b, &net.a}) {
        TwoComputers::Step(*c);
        if (TwoComputers::Waiting(net.a) + TwoComputers::Waiting(net.b) == 0 &&
            !Game(net.a).PhaseChanging && !Game(net.b).PhaseChanging) {
          EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b))
              << when << ": step " << i << " on " << (c == &net.a ? "a" : "b") << ", "
              << FirstPartingPart(net.a, net.b) << FirstDifference(SharedTextOf(net.a), SharedTextOf(net.b), "a", "b");
        }
      }
    }
    ADD_FAILURE() << when << ": both computers never reached phase " << static_cast<int>(phase)
                  << "; a in " << static_cast<int>(Game(net.a).Phase()) << ", b in "
                  << static_cast<int>(Game(net.b).Phase());
  }
  TwoComputers net;
};

TEST_F(WholeProductionPhaseOnTwoComputers, DialogsSavedOilAndTheMastersBuildsLeaveBothAlike) {
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    SessionScope scope(net.b.session);
    ASSERT_TRUE(IsMasterComputer(net.b.session));
    Game(net.b).SetPendingPhase(TPhase::pProduction);
  }
  RunUntil(TPhase::pReform, "production");
  ExpectComputersAlike(net, "in the reform phase");

  // Each computer opened the dialog once for each of its powers.
  EXPECT_EQ(std::count(net.a.shell().gameDialogs.begin(), net.a.shell().gameDialogs.end(), 37), 3);
  EXPECT_EQ(std::count(net.b.shell().gameDialogs.begin(), net.b.shell().gameDialogs.end(), 37), 5);

  const std::vector<std::string> fromA = Kinds(net.a);
  const std::vector<std::string> fromB = Kinds(net.b);
  // Each player's saved oil: Anna's records, then her 20; Ben's 20.
  EXPECT_EQ(Count(fromA, "20"), 1);
  EXPECT_EQ(Count(fromB, "20"), 1);
  // The builds: the master's alone.
  EXPECT_EQ(Count(fromB, "25"), 2);
  EXPECT_EQ(Count(fromB, "570"), 2);
  EXPECT_EQ(Count(fromB, "413"), 2);
  EXPECT_EQ(Count(fromA, "570") + Count(fromA, "413"), 0);

  for (Computer* c : {&net.a, &net.b}) {
    SCOPED_TRACE(c == &net.a ? "a" : "b");
    SessionScope scope(c->session);
    const std::vector<TUnit*> convoys = UnitsOfType(*c, TUnitType::utConvoy);
    ASSERT_EQ(convoys.size(), 1u);
    EXPECT_EQ(static_cast<TNavalUnit*>(convoys.front())->Convoy(), 3);
    EXPECT_TRUE(convoys.front()->InProduction);
    EXPECT_EQ(convoys.front()->ControllingMajorPower(), c->session.countries->Major(MC::mcGermany));
    const std::vector<TUnit*> forts = UnitsOfType(*c, TUnitType::utFort);
    ASSERT_EQ(forts.size(), 1u);
    EXPECT_TRUE(forts.front()->InProduction);
    // The saved oil became this turn's last-turn state on both, its override gone.
    const TGameRes* oil = c->session.map->FResourceList.SearchTCRR(
        false, TSiteClass::OilResource, kLand.x, kLand.y, nullptr, 1);
    ASSERT_NE(oil, nullptr);
    EXPECT_TRUE(oil->LastTurnActive);
    EXPECT_EQ(oil->LastDestination, kLand);
    EXPECT_FALSE(oil->OverrideActive);
    EXPECT_EQ(oil->FSpecial, TGameResSpecial::resNone);
  }
}

// The next turn's production phase, in the same sessions, does its entry
// again: every power decides anew in its dialog and both computers go on to
// the reform phase once more.
TEST_F(WholeProductionPhaseOnTwoComputers, TheNextTurnsPhaseAsksEveryPowerAgain) {
  for (int turn = 1; turn <= 2; ++turn) {
    SCOPED_TRACE(turn);
    // The next turn's phase comes after the turn's victory check, the one
    // place the turn goes back; a change back from the reform phase would be
    // refused as a change to a phase already passed.
    if (turn > 1) {
      for (Computer* c : {&net.a, &net.b}) Game(*c).FPhase = TPhase::pVictory;
    }
    {
      SessionScope scope(net.b.session);
      Game(net.b).SetPendingPhase(TPhase::pProduction);
    }
    RunUntil(TPhase::pReform, "production");
    EXPECT_EQ(std::count(net.a.shell().gameDialogs.begin(), net.a.shell().gameDialogs.end(), 37), 3 * turn);
    EXPECT_EQ(std::count(net.b.shell().gameDialogs.begin(), net.b.shell().gameDialogs.end(), 37), 5 * turn);
  }
  ExpectComputersAlike(net, "after the second production phase");
}

// Under the saving of resources Germany leaves two build points unspent:
// at the end of the phase Anna places them in a German city through the
// save build points dialog, played by Play; its close reports her done
// (536). Ben's game takes her lines and holds the same counter of two
// points on the map.
class SavedBuildPointsOnTwoComputers : public WholeProductionPhaseOnTwoComputers {
 protected:
  void PlaceBothPoints(const std::function<void(TSaveBuildForm&)>& Play) {
    for (Computer* c : {&net.a, &net.b}) {
      SessionScope scope(c->session);
      Session& s = c->session;
      s.setup.optionalRules[static_cast<std::size_t>(TOptionalRule::SavingResources)] = true;
      s.map->SetCity(kLand.x, kLand.y, TCityTypes::cyCity);
      s.map->FCityList.Add(TSiteClass::City, kLand.x, kLand.y, s.countries->Major(MC::mcGermany));
      auto previous = c->shell().dialogFakes[37];
      c->shell().dialogFakes[37] = [&s, previous] {
        const TMajorCountry* local = s.Game()->LocalMajorPower();
        if (local->Value == MC::mcGermany) {
          s.buildCounters[static_cast<std::size_t>(local->Value)].SavedBPs = 2;
        }
        return previous();
      };
    }
    int shown = 0;
    net.a.shell().dialogFakes[TSaveBuildForm::kDialogNumber] = [this, &shown, &Play] {
      ++shown;
      TSaveBuildForm& form = *net.a.session.view.saveBuildForm;
      EXPECT_EQ(form.BuildPointsAvailable, 2);
      Play(form);
      EXPECT_EQ(form.BuildPointsAvailable, 0);
      form.OKClick();
      return form.ModResult;
    };
    ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
    {
      SessionScope scope(net.b.session);
      Game(net.b).SetPendingPhase(TPhase::pProduction);
    }
    RunUntil(TPhase::pReform, "production with saved build points");
    ExpectComputersAlike(net, "in the reform phase");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Count(Kinds(net.a), "536"), 1);
    for (Computer* c : {&net.a, &net.b}) {
      SCOPED_TRACE(c == &net.a ? "a" : "b");
      SessionScope scope(c->session);
      std::vector<TUnit*> counters = UnitsOfType(*c, TUnitType::utBuildPoints);
      std::erase_if(counters, [](const TUnit* u) { return !u->OnMap; });
      ASSERT_EQ(counters.size(), 1u);
      EXPECT_EQ(counters.front()->Points(), 2);
      EXPECT_EQ(counters.front()->Hex(), kLand);
    }
  }
};

// Two points saved: a new counter (25 and its move 340 with its 86), then
// 86 for the second point.
TEST_F(SavedBuildPointsOnTwoComputers, TwoPointsSavedLeaveBothAlike) {
  PlaceBothPoints([](TSaveBuildForm& form) {
    form.SaveClick();
    form.SaveClick();
  });
}

// A point saved and collected again (86 down: the counter left without
// points leaves the game), then both saved in a new counter.
TEST_F(SavedBuildPointsOnTwoComputers, APointCollectedAndSavedAgainLeavesBothAlike) {
  PlaceBothPoints([](TSaveBuildForm& form) {
    form.SaveClick();
    EXPECT_TRUE(form.CollectEnabled);
    form.CollectClick();
    EXPECT_EQ(form.BuildPointsAvailable, 2);
    EXPECT_FALSE(form.CollectEnabled);
    form.SaveClick();
    form.SaveClick();
  });
}

// Under Unlimited breakdown Germany's broken-down pool holds an infantry
// corps (tag 2: its infantry division) and two armour corps (tag 1: the
// motorized one) with the divisions of one infantry and one armour corps.
// Before the production dialog Anna must reform: the dialog (no Cancel)
// lists the two corps that can come back now, shows the divisions of the one
// she points at, and a close without OK still reforms what it shows; it comes
// again while a corps can be reformed. Each reform is three records 38 made
// on her computer: both computers hold the same game.
class ProductionReformsTheBrokenDownPool : public WholeProductionPhaseOnTwoComputers {
 protected:
  void SetUp() override {
    BuildGame(net.a, 0);
    BuildGame(net.b, 1);
    for (Computer* c : {&net.a, &net.b}) {
      SessionScope scope(c->session);
      Session& s = c->session;
      s.setup.optionalRules[static_cast<std::size_t>(TOptionalRule::Divisions)] = true;
      s.setup.optionalRules[static_cast<std::size_t>(TOptionalRule::UnlimitedBreakdown)] = true;
      infantryCorps = Pooled(TUnitType::utInfantry, false, 4, 3, 2);
      armorCorps = Pooled(TUnitType::utArmor, false, 7, 6, 1);
      otherArmorCorps = Pooled(TUnitType::utArmor, false, 7, 6, 1);
      divisions = {Pooled(TUnitType::utInfantry, true, 1, 3, 0), Pooled(TUnitType::utInfantry, true, 1, 3, 0),
                   Pooled(TUnitType::utArmor, true, 2, 6, 0), Pooled(TUnitType::utMotorized, true, 2, 4, 0),
                   // Not the armour corps' own: its infantry division was not chosen.
                   Pooled(TUnitType::utInfantry, true, 2, 3, 0)};
    }
    net.GoOnline();
    for (Computer* c : {&net.a, &net.b}) c->transport().sent.clear();
  }
  static std::int32_t Pooled(TUnitType Type, bool Division, std::uint8_t Combat, std::uint8_t Move,
                             std::uint8_t Tag) {
    auto* unit = new TLandUnit(Division ? "Div" : "Corps", Division, fixture::Germany, Type, 1941);
    unit->SetCombat(Combat);
    unit->SetMove(Move);
    unit->SetWorking8Bits(Tag);
    unit->MoveInto({TUnitPlacement::upBrokenDown, 0, 0, TTurn::tJanFeb}, false);
    return unit->ID;
  }
  static TUnit& U(Computer& c, std::int32_t id) { return *c.session.gameUnits->GetItem(id); }

  std::int32_t infantryCorps = 0, armorCorps = 0, otherArmorCorps = 0;
  std::vector<std::int32_t> divisions;
};

TEST_F(ProductionReformsTheBrokenDownPool, EachPowerReformsBeforeItProducesOnBothComputers) {
  struct TShown {
    std::vector<std::int32_t> listed;
    std::int32_t first = 0, second = 0;
    bool cancelVisible = true;
  };
  std::vector<TShown> shown;
  Session& anna = net.a.session;
  net.a.shell().dialogFakes[TReformForm::kDialogNumber] = [&] {
    TReformForm& f = *anna.view.reformForm;
    TShown seen;
    for (const TUnit* u : f.PossibleUnits) seen.listed.push_back(u->ID);
    seen.cancelVisible = f.CancelVisible;
    if (shown.empty()) {
      // Pointing at the armour corps shows its own divisions; Cancel does nothing.
      f.PossibleUnitsClick(U(net.a, armorCorps));
      f.CancelClick();
    } else {
      f.OKClick();
    }
    seen.first = f.FirstDiv != nullptr ? f.FirstDiv->ID : -1;
    seen.second = f.SecondDiv != nullptr ? f.SecondDiv->ID : -1;
    shown.push_back(seen);
    return f.ModResult;
  };
  {
    SessionScope scope(net.b.session);
    Game(net.b).SetPendingPhase(TPhase::pProduction);
  }
  RunUntil(TPhase::pReform, "production");
  ExpectComputersAlike(net, "in the reform phase");

  ASSERT_EQ(shown.size(), 2u);
  // In the pool's order; the two infantry divisions are alike.
  std::sort(shown[0].listed.begin(), shown[0].listed.end());
  std::sort(shown[1].listed.begin(), shown[1].listed.end());
  if (shown[1].first > shown[1].second) std::swap(shown[1].first, shown[1].second);
  EXPECT_EQ(shown[0].listed, (std::vector<std::int32_t>{infantryCorps, armorCorps, otherArmorCorps}));
  EXPECT_FALSE(shown[0].cancelVisible);
  EXPECT_EQ(std::vector<std::int32_t>({shown[0].first, shown[0].second}),
            std::vector<std::int32_t>({divisions[2], divisions[3]}));
  EXPECT_EQ(shown[1].listed, (std::vector<std::int32_t>{infantryCorps}));
  EXPECT_EQ(std::vector<std::int32_t>({shown[1].first, shown[1].second}),
            std::vector<std::int32_t>({divisions[0], divisions[1]}));
  // Both reforms came before Germany's production dialog; Ben reformed nothing.
  const std::vector<int>& dialogs = net.a.shell().gameDialogs;
  const auto firstProduction = std::find(dialogs.begin(), dialogs.end(), 37);
  EXPECT_EQ(std::count(dialogs.begin(), firstProduction, TReformForm::kDialogNumber), 2);
  EXPECT_EQ(std::count(net.b.shell().gameDialogs.begin(), net.b.shell().gameDialogs.end(),
                       TReformForm::kDialogNumber),
            0);
  EXPECT_EQ(Count(Kinds(net.a), "38"), 6);

  for (Computer* c : {&net.a, &net.b}) {
    SCOPED_TRACE(c == &net.a ? "a" : "b");
    EXPECT_TRUE(U(*c, infantryCorps).InForcePool);
    EXPECT_TRUE(U(*c, armorCorps).InForcePool);
    EXPECT_EQ(U(*c, otherArmorCorps).UnitPlace(), TUnitPlacement::upBrokenDown);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(U(*c, divisions[i]).UnitPlace(), TUnitPlacement::upRemoved);
    EXPECT_EQ(U(*c, divisions[4]).UnitPlace(), TUnitPlacement::upBrokenDown);
  }
}

// The power that reforms decides again before each showing: a local power
// changed while a reform dialog showed is set back to it, and its
// production follows on both computers alike.
TEST_F(ProductionReformsTheBrokenDownPool, TheReformingPowerDecidesAgainBeforeEachShowing) {
  std::vector<MC> localAtShowing;
  Session& anna = net.a.session;
  net.a.shell().dialogFakes[TReformForm::kDialogNumber] = [&] {
    TKROVGame& game = *anna.Game();
    localAtShowing.push_back(game.LocalMajorPower()->Value);
    if (localAtShowing.size() == 1) ChangeLocalMajorPower(anna, anna.countries->Major(MC::mcItaly));
    TReformForm& f = *anna.view.reformForm;
    f.OKClick();
    return f.ModResult;
  };
  {
    SessionScope scope(net.b.session);
    Game(net.b).SetPendingPhase(TPhase::pProduction);
  }
  RunUntil(TPhase::pReform, "production");
  EXPECT_EQ(localAtShowing, (std::vector<MC>{MC::mcGermany, MC::mcGermany}));
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_TRUE(U(*c, infantryCorps).InForcePool);
    EXPECT_NE(U(*c, armorCorps).InForcePool, U(*c, otherArmorCorps).InForcePool);
  }
}

}  // namespace production_phase_two_computers_test
}  // namespace veltrana::testing
