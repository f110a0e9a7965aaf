// Breaking a corps down into two divisions and reforming it, on two
// computers of an Internet game: Anna (Germany) asks on the first, the
// records carry her choice (and the reform's draw) to the second, and both
// hold the same game afterwards. Then the two phases that open the stage.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../units/stack_fixture.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "economy/break_down_form.h"
#include "economy/reform_form.h"
#include "game/deciders.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/supply_flags.h"
#include "game/supply_recompute.h"
#include "game/supply_tables.h"
#include "game/phase_obj.h"
#include "support/game_fixture.h"
#include "support/logged_lines.h"
#include "support/two_computers.h"
#include "units/land_unit.h"
#include "units/broken_down_units.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana {
namespace break_down_reform_test {

using namespace testing;
using MC = TMajorCountries;
using enum TUnitType;

constexpr TSmallPoint kThirdLand{56, 21};
constexpr TSmallPoint kFourthLand{57, 21};
constexpr TUnitLocation kForcePool{TUnitPlacement::upForcePool, 0, 0, TTurn::tJanFeb};

struct DivisionWorld {
  explicit DivisionWorld(TPhase Phase, bool Unlimited = false, bool Divisions = true) {
    for (Computer* c : {&net.a, &net.b}) {
      SessionScope scope(c->session);
      BuildTwoPlayerGame(*c, 2, c == &net.a ? 0 : 1);
      Session& s = c->session;
      s.gameUnits = std::make_unique<TUnitTable>();
      BuildStackWorld(s);
      for (TSmallPoint hex : {kThirdLand, kFourthLand}) {
        s.map->SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
        s.map->SetHexCountryID(hex.x, hex.y, fixture::Germany);
      }
      s.setup.optionalRules[static_cast<std::size_t>(TOptionalRule::Divisions)] = Divisions;
      s.setup.optionalRules[static_cast<std::size_t>(TOptionalRule::UnlimitedBreakdown)] = Unlimited;
      AddNamedCountry<TSubCountry>(*s.countries, "German SS", s.countries->Major(MC::mcGermany))
          ->SetControllingMajorPower(s.countries->Major(MC::mcGermany));
      s.Game()->BypassPhase(Phase);
      s.Game()->FDeciderMPGroup = MajorSetOf(MC::mcGermany, MC::mcUSSR);
      s.Game()->FDeciderP = s.players->GetItem(0);
    }
    net.GoOnline();
  }

  TCountryID SS() const { return net.a.session.countries->Named(TNamedCountry::ncGermanSS)->ID; }

  // The same new land unit on both computers, at Place.
  std::int32_t Land(TCountryID Country, TUnitType Type, bool Division, std::uint8_t Combat,
                    std::uint8_t Move, TUnitLocation Place) {
    std::int32_t id = 0;
    for (Computer* c : {&net.a, &net.b}) {
      SessionScope scope(c->session);
      auto* unit = new TLandUnit(Division ? "Div" : "Corps", Division, Country, Type, 1941);
      unit->SetCombat(Combat);
      unit->SetMove(Move);
      unit->SetOutOfSupply(false);
      unit->MoveInto(Place, false);
      id = unit->ID;
    }
    return id;
  }
  static TUnitLocation At(TSmallPoint Hex) {
    return {TUnitPlacement::upOnMap, Hex.x, Hex.y, TTurn::tJanFeb};
  }
  static TLandUnit& U(Computer& c, std::int32_t id) {
    return static_cast<TLandUnit&>(*c.session.gameUnits->GetItem(id));
  }

  template <class Command>
  void Run(Computer& c, Command command) {
    {
      SessionScope scope(c.session);
      command(c.session);
    }
    net.Settle();
  }
  void ExpectSameGame() { EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)); }

  TwoComputers net;
};

// The dialog's choice, played on Anna's computer.
template <class Play>
void OnBreakDownDialog(Computer& c, Play play) {
  c.shell().dialogFakes[TBreakDownForm::kDialogNumber] = [&c, play] {
    TBreakDownForm& form = *c.session.view.breakDownForm;
    play(form);
    return form.ModResult;
  };
}
template <class Play>
void OnReformDialog(Computer& c, Play play) {
  c.shell().dialogFakes[TReformForm::kDialogNumber] = [&c, play] {
    TReformForm& form = *c.session.view.reformForm;
    play(form);
    return form.ModResult;
  };
}

// An armour corps of 7 breaks into divisions adding up to at most 4: the
// pair (2, 2) and the pair (1, 3), never (2, 3). A cancel records nothing;
// the OK record moves the corps to the force pool and the pair onto its hex
// on both computers.
TEST(BreakDown, ACorpsOfSevenPairsTwoTwoAndOneThreeButNotTwoThree) {
  DivisionWorld w(TPhase::pBreakDown);
  const std::int32_t corps = w.Land(fixture::Germany, utArmor, false, 7, 6, DivisionWorld::At(kLand));
  const std::int32_t armor2 = w.Land(fixture::Germany, utArmor, true, 2, 6, kForcePool);
  const std::int32_t armor1 = w.Land(fixture::Germany, utArmor, true, 1, 6, kForcePool);
  const std::int32_t inf2 = w.Land(fixture::Germany, utInfantry, true, 2, 3, kForcePool);
  const std::int32_t inf3 = w.Land(fixture::Germany, utInfantry, true, 3, 3, kForcePool);
  Computer& anna = w.net.a;
  const auto ids = [](const TLandUnit* a, const TLandUnit* b) {
    return std::vector<std::int32_t>{a ? a->ID : -1, b ? b->ID : -1};
  };
  std::vector<std::vector<std::int32_t>> seen;
  bool firstPairFits = false;
  OnBreakDownDialog(anna, [&](TBreakDownForm& f) {
    const auto now = [&] { seen.push_back(ids(f.FirstDivision(), f.SecondDivision())); };
    firstPairFits = f.FirstDivision()->Combat() + f.SecondDivision()->Combat() <= 4;
    f.SecondDivChoicesClick(DivisionWorld::U(anna, inf2));
    f.FirstDivChoicesClick(DivisionWorld::U(anna, armor2));  // 2 + 2
    now();
    f.SecondDivChoicesClick(DivisionWorld::U(anna, inf3));  // 2 + 3: refused
    now();
    f.FirstDivChoicesClick(DivisionWorld::U(anna, armor1));  // pairs with the 2
    now();
    f.SecondDivChoicesClick(DivisionWorld::U(anna, inf3));  // 1 + 3
    now();
    f.FirstDivChoicesClick(DivisionWorld::U(anna, armor2));  // not with the 3: the 2 is found
    now();
    f.CancelClick();
  });
  const std::size_t before = anna.transport().sent.size();
  w.Run(anna, [&](Session& s) { ABreakDownExecute(s, DivisionWorld::U(anna, corps)); });
  EXPECT_TRUE(firstPairFits);
  EXPECT_EQ(seen, (std::vector<std::vector<std::int32_t>>{{armor2, inf2},
                                                          {armor2, inf2},
                                                          {armor1, inf2},
                                                          {armor1, inf3},
                                                          {armor2, inf2}}));
  EXPECT_EQ(anna.transport().sent.size(), before);
  EXPECT_TRUE(DivisionWorld::U(anna, corps).OnMap);

  OnBreakDownDialog(anna, [&](TBreakDownForm& f) {
    f.FirstDivChoicesClick(DivisionWorld::U(anna, armor1));
    f.SecondDivChoicesClick(DivisionWorld::U(anna, inf3));
    f.OKClick();
  });
  w.Run(anna, [&](Session& s) { ABreakDownExecute(s, DivisionWorld::U(anna, corps)); });
  EXPECT_EQ(SentKinds(anna, before), (std::vector<std::string>{"526"}));
  for (Computer* c : {&w.net.a, &w.net.b}) {
    EXPECT_TRUE(DivisionWorld::U(*c, corps).InForcePool);
    EXPECT_EQ(DivisionWorld::U(*c, armor1).Hex(), kLand);
    EXPECT_EQ(DivisionWorld::U(*c, inf3).Hex(), kLand);
    EXPECT_TRUE(DivisionWorld::U(*c, armor2).InForcePool);
    EXPECT_TRUE(DivisionWorld::U(*c, inf2).InForcePool);
  }
  // Outside the set-up nothing is noted for a saved set-up.
  EXPECT_EQ(anna.session.brokenDownUnits, nullptr);
  w.ExpectSameGame();
}

// Under Unlimited breakdown the divisions are made for the choice: a German
// SS corps offers four infantry or motorized ones (SS and German), a German
// corps two; a cancel leaves none of them in play on either computer. An OK
// keeps the chosen pair, marks on the corps which division it broke into,
// and a reform of that pair brings the corps back and takes both out.
TEST(BreakDown, UnlimitedMakesTheChoicesAndSettlesThemOnClose) {
  DivisionWorld w(TPhase::pBreakDown, true);
  const std::int32_t ss = w.Land(w.SS(), utInfantry, false, 6, 3, DivisionWorld::At(kLand));
  const std::int32_t german =
      w.Land(fixture::Germany, utInfantry, false, 4, 3, DivisionWorld::At(kOtherLand));
  Computer& anna = w.net.a;
  const auto unitsInPlay = [](Computer& c) {
    int n = 0;
    for (std::int32_t i = 0; i < c.session.gameUnits->Count(); ++i) {
      const TUnit* u = c.session.gameUnits->GetItem(i);
      if (u != nullptr && u->UnitPlace() != TUnitPlacement::upRemoved) ++n;
    }
    return n;
  };
  std::size_t offered = 0;
  OnBreakDownDialog(anna, [&](TBreakDownForm& f) {
    offered = f.InfMotD().size();
    f.CancelClick();
  });
  w.Run(anna, [&](Session& s) { ABreakDownExecute(s, DivisionWorld::U(anna, german)); });
  EXPECT_EQ(offered, 2u);
  for (Computer* c : {&w.net.a, &w.net.b}) EXPECT_EQ(unitsInPlay(*c), 2);
  w.ExpectSameGame();

  std::vector<std::int32_t> choices;
  std::int32_t same = 0;
  OnBreakDownDialog(anna, [&](TBreakDownForm& f) {
    for (const TLandUnit* u : f.InfMotD()) choices.push_back(u->ID);
    same = f.FirstDivision()->ID;
    f.SecondDivChoicesClick(*f.InfMotD()[2]);  // the German motorized one
    f.OKClick();
  });
  const std::size_t before = anna.transport().sent.size();
  w.Run(anna, [&](Session& s) { ABreakDownExecute(s, DivisionWorld::U(anna, ss)); });
  ASSERT_EQ(choices.size(), 4u);
  EXPECT_EQ(SentKinds(anna, before),
            (std::vector<std::string>{"25", "25", "25", "25", "25", "526", "41", "87", "87", "87"}));
  for (Computer* c : {&w.net.a, &w.net.b}) {
    SessionScope scope(c->session);
    const TLandUnit& corps = DivisionWorld::U(*c, ss);
    EXPECT_EQ(corps.UnitPlace(), TUnitPlacement::upBrokenDown);
    EXPECT_EQ(corps.Working8Bits(), 3);
    EXPECT_EQ(DivisionWorld::U(*c, same).Hex(), kLand);
    const TLandUnit& second = DivisionWorld::U(*c, choices[2]);
    EXPECT_EQ(second.Hex(), kLand);
    EXPECT_EQ(second.UnitType(), utMotorized);
    EXPECT_EQ(second.Country(), fixture::Germany);
    EXPECT_FALSE(DivisionWorld::U(*c, choices[0]).OnMap);
  }
  w.ExpectSameGame();

  // The reform of the pair, in the reform phase.
  w.net.OnBoth([](Computer& c) { c.session.Game()->BypassPhase(TPhase::pReform); });
  std::vector<std::int32_t> listed;
  OnReformDialog(anna, [&](TReformForm& f) {
    for (const TUnit* u : f.PossibleUnits) listed.push_back(u->ID);
    f.OKClick();
  });
  w.Run(anna, [&](Session& s) { AReformExecute(s, DivisionWorld::U(anna, same)); });
  EXPECT_EQ(listed, (std::vector<std::int32_t>{ss}));
  for (Computer* c : {&w.net.a, &w.net.b}) {
    EXPECT_EQ(DivisionWorld::U(*c, ss).Hex(), kLand);
    EXPECT_EQ(DivisionWorld::U(*c, same).UnitPlace(), TUnitPlacement::upRemoved);
    EXPECT_EQ(DivisionWorld::U(*c, choices[2]).UnitPlace(), TUnitPlacement::upRemoved);
  }
  w.ExpectSameGame();
}

// Without Unlimited breakdown a motorized division and its partner reform
// into a corps drawn at random on Anna's computer among those Germany can
// reform from the two; the records carry the unit drawn, so both computers
// agree, whichever it is. The pair's sentry mark passes to the corps.
TEST(Reform, TheCorpsDrawnOnOneComputerIsTheSameOnTheOther) {
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    DivisionWorld w(TPhase::pReform);
    const std::int32_t motorized =
        w.Land(fixture::Germany, utMotorized, true, 1, 4, DivisionWorld::At(kLand));
    const std::int32_t infantry =
        w.Land(fixture::Germany, utInfantry, true, 1, 3, DivisionWorld::At(kLand));
    const std::int32_t corpsA = w.Land(fixture::Germany, utInfantry, false, 3, 3, kForcePool);
    const std::int32_t corpsB = w.Land(fixture::Germany, utInfantry, false, 2, 3, kForcePool);
    w.Land(fixture::Germany, utInfantry, false, 5, 3, kForcePool);  // too strong for the pair
    w.net.OnBoth([&](Computer& c) { DivisionWorld::U(c, infantry).SetSentry(true); });
    Computer& anna = w.net.a;
    {
      SessionScope scope(anna.session);
      for (int i = 0; i < round; ++i) anna.session.Dice().GetRndRange(0, 1);
    }
    std::vector<std::int32_t> listed;
    OnReformDialog(anna, [&](TReformForm& f) {
      for (const TUnit* u : f.PossibleUnits) listed.push_back(u->ID);
      EXPECT_TRUE(f.ShownSentry);
      f.OKClick();
    });
    const std::size_t before = anna.transport().sent.size();
    w.Run(anna, [&](Session& s) { AReformExecute(s, DivisionWorld::U(anna, motorized)); });
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::int32_t>{corpsA, corpsB}));
    // The undo data cleared, the corps placed and on sentry, the pair to the pool.
    EXPECT_EQ(SentKinds(anna, before), (std::vector<std::string>{"583", "38", "269", "38", "38"}));
    const bool aOnMap = DivisionWorld::U(anna, corpsA).OnMap;
    for (Computer* c : {&w.net.a, &w.net.b}) {
      const TLandUnit& reformed = DivisionWorld::U(*c, aOnMap ? corpsA : corpsB);
      EXPECT_EQ(reformed.Hex(), kLand);
      EXPECT_TRUE(reformed.Sentry());
      EXPECT_TRUE(DivisionWorld::U(*c, aOnMap ? corpsB : corpsA).InForcePool);
      EXPECT_TRUE(DivisionWorld::U(*c, motorized).InForcePool);
      EXPECT_TRUE(DivisionWorld::U(*c, infantry).InForcePool);
    }
    w.ExpectSameGame();
  }
}

// A reform in the reform phase traces supply on no computer alone: the
// reforming computer once traced it at once and parted from the others
// (their supply paths and the statuses it recorded). A change both
// computers noted stays pending on both until a trace they run alike.
TEST(Reform, TracesSupplyOnNoComputerAlone) {
  struct TSteps : TSupplyStepRecorder {
    std::vector<int> ran;
    void StepRan(int Step) override { ran.push_back(Step); }
  };
  TSteps steps[2];
  DivisionWorld w(TPhase::pReform);
  const std::int32_t motorized = w.Land(fixture::Germany, utMotorized, true, 1, 4, DivisionWorld::At(kLand));
  w.Land(fixture::Germany, utInfantry, true, 1, 3, DivisionWorld::At(kLand));
  const std::int32_t corps = w.Land(fixture::Germany, utInfantry, false, 3, 3, kForcePool);
  w.net.OnBoth([&](Computer& c) {
    TSupplyTables& tables = SupplyTables(c.session);
    tables.Flags.SupplyInitialized = true;
    tables.Flags.SupplyDetermined = true;
    tables.Flags.Note(&TSupplyFlags::HQEntered, TSides::sdAxis);
    tables.StepRecorder = &steps[&c == &w.net.b ? 1 : 0];
  });
  Computer& anna = w.net.a;
  OnReformDialog(anna, [](TReformForm& f) { f.OKClick(); });
  w.Run(anna, [&](Session& s) { AReformExecute(s, DivisionWorld::U(anna, motorized)); });
  w.net.OnBoth([&](Computer& c) {
    EXPECT_EQ(DivisionWorld::U(c, corps).Hex(), kLand);
    EXPECT_FALSE(SupplyTables(c.session).Flags.SupplyUpToDate()) << "the noted change still pending";
    SupplyTables(c.session).StepRecorder = nullptr;
  });
  EXPECT_EQ(steps[0].ran, steps[1].ran);
  w.ExpectSameGame();
}

// In the set-up a break-down and a reform are noted in this computer's list
// of broken-down units; a reform with a noted motorized break-down of the
// kind takes that note back.
TEST(Reform, TheSetupNotesBreakDownsAndReforms) {
  DivisionWorld w(TPhase::pSetup);
  Computer& anna = w.net.a;
  const std::int32_t corps = w.Land(fixture::Germany, utInfantry, false, 3, 3, DivisionWorld::At(kLand));
  const std::int32_t motorized = w.Land(fixture::Germany, utMotorized, true, 1, 4, kForcePool);
  w.Land(fixture::Germany, utInfantry, true, 1, 3, kForcePool);
  OnBreakDownDialog(anna, [&](TBreakDownForm& f) {
    f.SecondDivChoicesClick(DivisionWorld::U(anna, motorized));
    f.OKClick();
  });
  w.Run(anna, [&](Session& s) { ABreakDownExecute(s, DivisionWorld::U(anna, corps)); });
  ASSERT_NE(anna.session.brokenDownUnits, nullptr);
  ASSERT_EQ(anna.session.brokenDownUnits->Count(), 1);
  const TBrokenDownUnitRecord noted = anna.session.brokenDownUnits->GetItemData(0);
  EXPECT_EQ(noted.Country, fixture::Germany);
  EXPECT_EQ(noted.UnitType, utInfantry);
  EXPECT_TRUE(noted.German);
  EXPECT_TRUE(noted.Motorized);
  EXPECT_FALSE(noted.Reformed);
  OnReformDialog(anna, [](TReformForm& f) { f.OKClick(); });
  w.Run(anna, [&](Session& s) { AReformExecute(s, DivisionWorld::U(anna, motorized)); });
  EXPECT_EQ(DivisionWorld::U(anna, corps).Hex(), kLand);
  EXPECT_EQ(anna.session.brokenDownUnits->Count(), 0);
  w.ExpectSameGame();
}

// Which corps of the broken-down pool can be reformed from the pool: the
// infantry or motorized division its break-down chose (its tag) must lie
// there, another unit than its own-type division; a German SS corps that
// chose a German division takes a German one; an untagged corps never.
TEST(Reform, TheBrokenDownPoolGivesBackACorpsOnlyWithTheDivisionsItChose) {
  constexpr TUnitLocation kPool{TUnitPlacement::upBrokenDown, 0, 0, TTurn::tJanFeb};
  struct Case {
    const char* what;
    bool ss;
    std::uint8_t tag;
    std::vector<std::pair<bool, TUnitType>> divisions;  // (German, type); infantry 1/3, motorized 1/4
    bool found;
  };
  const std::vector<Case> cases = {
      {"infantry chosen and there", false, 2, {{true, utInfantry}, {true, utInfantry}}, true},
      {"one infantry division serves once", false, 2, {{true, utInfantry}}, false},
      {"motorized chosen, only infantry", false, 1, {{true, utInfantry}, {true, utInfantry}}, false},
      {"motorized chosen and there", false, 1, {{true, utInfantry}, {true, utMotorized}}, true},
      {"no tag", false, 0, {{true, utInfantry}, {true, utMotorized}}, false},
      {"SS with a German motorized", true, 3, {{false, utInfantry}, {true, utMotorized}}, true},
      {"SS with its own motorized, German chosen", true, 3, {{false, utInfantry}, {false, utMotorized}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DivisionWorld w(TPhase::pProduction, true);
    const TCountryID corpsCountry = c.ss ? w.SS() : fixture::Germany;
    const std::int32_t corps = w.Land(corpsCountry, utInfantry, false, 4, 3, kPool);
    w.net.OnBoth([&](Computer& pc) { DivisionWorld::U(pc, corps).SetWorking8Bits(c.tag); });
    for (const auto& [german, type] : c.divisions) {
      w.Land(german ? fixture::Germany : w.SS(), type, true, 1, type == utMotorized ? 4 : 3, kPool);
    }
    // The own-type division is the corps' country's.
    if (c.ss) w.Land(w.SS(), utInfantry, true, 1, 3, kPool);
    Session& s = w.net.a.session;
    SessionScope scope(s);
    const std::int32_t before = s.gameUnits->Count();
    const TReformableCorps found = FindReformableCorps(s, *s.countries->Major(MC::mcGermany));
    EXPECT_EQ(found.Corps != nullptr, c.found);
    if (found.Corps != nullptr) {
      EXPECT_EQ(found.Corps->ID, corps);
      EXPECT_NE(found.Divisions.Same, found.Divisions.Other);
    }
    // Nothing is made to compare with, and the USSR has nothing to reform.
    EXPECT_EQ(s.gameUnits->Count(), before);
    EXPECT_EQ(FindReformableCorps(s, *s.countries->Major(MC::mcUSSR)).Corps, nullptr);
  }
}

// The phases: without Divisions both end at once; Vichy France never
// decides; Done is enabled on every computer in the reform phase, on the
// deciding one only in the break-down phase.
class BreakDownReformPhases : public ::testing::Test {
 protected:
  static void Enter(DivisionWorld& w, TPhase Phase) {
    w.net.OnBoth([Phase](Computer& c) {
      SessionScope scope(c.session);
      TPhaseObj& phase = *c.session.Game()->PhaseObject(Phase);
      phase.Initialize();
      phase.Initialized = true;
    });
  }
  // The master takes the pending phase, and both go on.
  static void Advance(DivisionWorld& w) {
    for (int i = 0; i < 3; ++i) {
      TwoComputers::Step(w.net.a);
      w.net.Settle();
    }
  }
  // A corps that may break down and a pair that may reform, of Germany and
  // of Vichy France; answers Vichy France's corps and motorized division.
  static std::pair<std::int32_t, std::int32_t> Units(DivisionWorld& w) {
    std::pair<std::int32_t, std::int32_t> vichy;
    for (TCountryID country : {fixture::Germany, fixture::VichyFrance}) {
      const bool german = country == fixture::Germany;
      const std::int32_t corps =
          w.Land(country, utInfantry, false, 4, 3, DivisionWorld::At(german ? kLand : kThirdLand));
      const TUnitLocation pair = DivisionWorld::At(german ? kOtherLand : kFourthLand);
      const std::int32_t motorized = w.Land(country, utMotorized, true, 1, 4, pair);
      w.Land(country, utInfantry, true, 1, 3, pair);
      w.Land(country, utInfantry, true, 1, 3, kForcePool);
      w.Land(country, utMotorized, true, 1, 4, kForcePool);
      w.Land(country, utInfantry, false, 2, 3, kForcePool);
      if (!german) vichy = {corps, motorized};
    }
    return vichy;
  }
};

TEST_F(BreakDownReformPhases, WithoutDivisionsBothEndAtOnce) {
  for (const TPhase phase : {TPhase::pBreakDown, TPhase::pReform}) {
    SCOPED_TRACE(static_cast<int>(phase));
    DivisionWorld w(phase, false, false);
    Units(w);
    Enter(w, phase);
    Advance(w);
    for (Computer* c : {&w.net.a, &w.net.b}) EXPECT_NE(c->session.Game()->Phase(), phase);
  }
}

TEST_F(BreakDownReformPhases, VichyNeverDecidesAndDoneIsEnabledAsThePhaseSays) {
  struct Case {
    TPhase phase;
    bool benMayEnd;
  };
  for (const Case& c : {Case{TPhase::pBreakDown, false}, Case{TPhase::pReform, true}}) {
    SCOPED_TRACE(static_cast<int>(c.phase));
    DivisionWorld w(c.phase);
    const auto [vichyCorps, vichyMotorized] = Units(w);
    {
      // Vichy France's units could act.
      SessionScope scope(w.net.a.session);
      EXPECT_TRUE(c.phase == TPhase::pBreakDown
                      ? DivisionWorld::U(w.net.a, vichyCorps).CanBreakDown()
                      : DivisionWorld::U(w.net.a, vichyMotorized).CanReform());
    }
    Enter(w, c.phase);
    for (Computer* computer : {&w.net.a, &w.net.b}) {
      EXPECT_EQ(computer->session.Game()->NeedToDecideMajorPowers, MajorSetOf(MC::mcGermany));
    }
    EXPECT_TRUE(w.net.a.session.view.doneEnabled);
    EXPECT_EQ(w.net.b.session.view.doneEnabled, c.benMayEnd);
    w.ExpectSameGame();
    // Anna's Done ends it on both.
    w.Run(w.net.a, [](Session& s) { MajorPowerDone(s); });
    Advance(w);
    for (Computer* computer : {&w.net.a, &w.net.b}) {
      EXPECT_NE(computer->session.Game()->Phase(), c.phase);
    }
  }
}

// The first power of the group decides first: its player becomes the
// deciding one on both computers, whoever decided before the phase.
TEST_F(BreakDownReformPhases, TheFirstPowersPlayerDecidesOnEveryComputer) {
  for (const TPhase phase : {TPhase::pBreakDown, TPhase::pReform}) {
    SCOPED_TRACE(static_cast<int>(phase));
    DivisionWorld w(phase);
    Units(w);
    for (Computer* c : {&w.net.a, &w.net.b}) c->session.Game()->FDeciderP = c->session.players->GetItem(1);
    Enter(w, phase);
    for (Computer* c : {&w.net.a, &w.net.b}) {
      const TKROVGame& game = *c->session.Game();
      EXPECT_EQ(game.DeciderP(), c->session.players->GetItem(0));
      EXPECT_EQ(game.FDeciderMP, MC::mcGermany);
    }
    EXPECT_TRUE(w.net.a.session.Game()->LocalDeciding);
    EXPECT_FALSE(w.net.b.session.Game()->LocalDeciding);
    w.ExpectSameGame();
  }
}

}  // namespace break_down_reform_test
}  // namespace veltrana
