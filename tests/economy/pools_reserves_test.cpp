// The pools dialog and the reserves dialog: which pools the list offers,
// what each pool and force pool shows, the gearing limits and losses
// grids, the break-down pool's pictures, and the call-out of reserves from
// the declaration of war (to the set-up tray) and from the pools dialog (to
// the production slot of the next turn).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../units/relations_fixture.h"
#include "countries/sub_country.h"
#include "economy/pools_form.h"
#include "economy/reserves_form.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "recordlog/grl_state.h"
#include "support/game_fixture.h"
#include "support/logged_lines.h"
#include "support/scripted_platform.h"
#include "support/two_computers.h"
#include "game/dialog_manager.h"
#include "panels/unit_filter_form.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana::testing {
namespace {

using MC = TMajorCountries;
using enum TUnitType;
using namespace fixture;

const std::vector<std::string> kProductionSlots{
    "Production Jan/Feb", "Production Mar/Apr", "Production May/Jun",
    "Production Jul/Aug", "Production Sep/Oct", "Production Nov/Dec"};

class PoolsTest : public RelationsWorldTest {
 protected:
  void SetUp() override {
    RelationsWorldTest::SetUp();
    game().FLocalMajorPower = major(MC::mcGermany);
    SetPhase(TPhase::pLandMovement);
  }
  TKROVGame& game() { return *session().Game(); }
  std::unique_ptr<TPoolForm> Open() { return std::make_unique<TPoolForm>(session()); }
  static std::vector<std::string> Names(const std::vector<TUnit*>& units) {
    std::vector<std::string> names;
    for (const TUnit* u : units) names.push_back(u->GetName());
    return names;
  }
  TLandUnit* Unit(const std::string& name, TCountryID country, TUnitType type,
                  TUnitPlacement place, std::uint16_t year = 1941) {
    auto* u = new TLandUnit(name, false, country, type, year);
    u->MoveIntoPool(place, TTurn::tJanFeb);
    return u;
  }
  TLandUnit* Reserve(const std::string& name, TCountryID country) {
    TLandUnit* u = Unit(name, country, utInfantry, TUnitPlacement::upReserve);
    u->SetReserve(TLandReserve::lrReserve);
    return u;
  }
  static int Row(const std::vector<std::vector<std::string>>& grid, const std::string& first) {
    for (std::size_t i = 0; i < grid.size(); ++i) {
      if (!grid[i].empty() && grid[i][0] == first) return static_cast<int>(i);
    }
    return -1;
  }
};

// The list offers the pools that apply; the kind of an entry is its place in
// the full list, whatever was left out before it.
TEST_F(PoolsTest, TheListOffersOnlyThePoolsThatApply) {
  struct Case {
    const char* what;
    TScenarioType scenario;
    bool scrap, unlimited, interned;
    std::vector<std::string> after;  // the entries after the production slots
  };
  const Case cases[] = {
      {"Barbarossa with nothing optional", TScenarioType::scBarbarossa, false, false, false,
       {"Construction Pool", "Repair Pool", "Reserve Pool", "Conquered Pool", "Destroyed Pool",
        "Force Pools"}},
      {"Fascist Tide", TScenarioType::scFascistTide, false, false, false,
       {"Construction Pool", "Repair Pool", "Reserve Pool", "Conquered Pool", "Destroyed Pool",
        "Force Pools", "Lend Lease Pool", "Transfer Pool"}},
      {"Global War with every optional pool", TScenarioType::scGlobalWar, true, true, true,
       {"Construction Pool", "Repair Pool", "Reserve Pool", "Internment Pool", "Conquered Pool",
        "Destroyed Pool", "Scrapped Pool", "Force Pools", "Break Down Pool", "Lend Lease Pool"}},
  };
  TLandUnit* interned = Unit("Interned", Germany, utInfantry, TUnitPlacement::upInternment);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseScenario(c.scenario);
    SetOption(TOptionalRule::ScrapUnits, c.scrap);
    SetOption(TOptionalRule::UnlimitedBreakdown, c.unlimited);
    interned->MoveIntoPool(c.interned ? TUnitPlacement::upInternment : TUnitPlacement::upForcePool,
                           TTurn::tJanFeb);
    auto form = Open();
    std::vector<std::string> expected = kProductionSlots;
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    EXPECT_EQ(form->Pools, expected);
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(form->Pools.size()); ++i) {
      EXPECT_EQ(form->PoolKindToIndex(form->IndexToPoolKind(i)), i);
    }
    form->ShowReservesPool();
    EXPECT_EQ(form->Pools[static_cast<std::size_t>(form->PoolIndex)], "Reserve Pool");
    EXPECT_EQ(form->SelectedKind(), TPoolForm::kReservePool);
    EXPECT_EQ(form->Page, "Reserve");
    form->ShowForcePoolName("Germany", false);
    EXPECT_EQ(form->Pools[static_cast<std::size_t>(form->PoolIndex)], "Force Pools");
    EXPECT_EQ(form->SelectedKind(), TPoolForm::kForcePools);
    EXPECT_EQ(form->Page, "Force");
    EXPECT_TRUE(form->CountryListVisible);
  }
}

// The dialog opens on this turn's production slot in the reinforcement
// phase and on the next turn's otherwise; a slot's lines give the year each
// unit arrives and a ship's cycle.
TEST_F(PoolsTest, ItOpensOnAProductionSlotWhoseLinesGiveTheYearOfArrival) {
  const auto opening = [this] {
    auto form = Open();
    return form->Pools[static_cast<std::size_t>(form->PoolIndex)];
  };
  game().BypassDate(TDate(TTurn::tNovDec, 1941));
  EXPECT_EQ(opening(), "Production Jan/Feb");
  SetPhase(TPhase::pReinforcement);
  EXPECT_EQ(opening(), "Production Nov/Dec");
  game().BypassDate(TDate(TTurn::tJanFeb, 1941));

  TLandUnit* corps = Unit("Corps", Germany, utInfantry, TUnitPlacement::upProduction);
  corps->MoveIntoPool(TUnitPlacement::upProduction, TTurn::tMarApr);
  corps->SetYearArrives(1942);
  auto* ship = new TNavalUnit("Ship", Germany, utBattleship, 1940);
  ship->MoveIntoPool(TUnitPlacement::upProduction, TTurn::tMarApr);
  ship->SetYearArrives(1943);
  ship->SetFirstCycle(true);
  auto form = Open();
  form->PoolsClick(1);
  ASSERT_EQ(form->ShownUnits().size(), 2u);
  EXPECT_TRUE(form->StackViewerPool.ShowStrings());
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < 2; ++i) {
    const bool isShip = form->ShownUnits()[i] == ship;
    lines.push_back(form->StackViewerPool.Strings[i]);
    EXPECT_EQ(lines.back(), isShip ? "1943 1st" : "1942");
  }
  EXPECT_EQ(form->SelectedUnitPic, form->ShownUnits().front());
  // Other pools show no lines.
  form->ShowReservesPool();
  EXPECT_FALSE(form->StackViewerPool.ShowStrings());
  EXPECT_TRUE(form->ShownUnits().empty());
}

// The list passes the unit lists' shared filter: set by the filter dialog
// (a type here), named by the label, cleared by "Clear Filter" and when the
// dialog is made again.
TEST_F(PoolsTest, TheListPassesTheSharedUnitFilter) {
  TLandUnit* corps = Unit("Corps", Germany, utInfantry, TUnitPlacement::upProduction);
  corps->MoveIntoPool(TUnitPlacement::upProduction, TTurn::tMarApr);
  auto* ship = new TNavalUnit("Ship", Germany, utBattleship, 1940);
  ship->MoveIntoPool(TUnitPlacement::upProduction, TTurn::tMarApr);
  computer.shell().dialogFakes[TUnitFilterDialog::kDialogNumber] = [this] {
    TUnitFilterDialog& d = *session().view.unitFilterDialog;
    d.BAllClick(TUnitFilterDialog::tNaval);
    d.OKClick();
    return d.ModResult;
  };
  auto form = Open();
  form->PoolsClick(1);
  EXPECT_EQ(form->FilterLabel, "(None)");
  ASSERT_EQ(form->ShownUnits().size(), 2u);
  form->BSetFilterClick();
  EXPECT_EQ(form->FilterLabel, "Type");
  EXPECT_EQ(form->ShownUnits(), (std::vector<TUnit*>{ship}));
  form->BClearFilterClick();
  EXPECT_EQ(form->FilterLabel, "(None)");
  EXPECT_EQ(form->ShownUnits().size(), 2u);
  form->BSetFilterClick();
  form.reset();
  form = Open();
  form->PoolsClick(1);
  EXPECT_EQ(form->ShownUnits().size(), 2u);
}

// A country's force pool: its own units, those of the countries whose force
// pool it holds, and the territorials of those whose territorials it
// controls; the future additions without militia on demand.
TEST_F(PoolsTest, AForcePoolCountsTerritorialsUnderTheirController) {
  // Spain's force pool is Italy's, its territorials are Germany's.
  auto* spain = dynamic_cast<TSubCountry*>(country(Spain));
  ASSERT_NE(spain, nullptr);
  spain->SetForcePoolMP(major(MC::mcItaly));
  spain->SetControllingMajorPower(major(MC::mcGermany));
  ASSERT_EQ(spain->ControllingTerritorialCountry(), major(MC::mcGermany));
  Unit("Spanish Inf", Spain, utInfantry, TUnitPlacement::upForcePool);
  Unit("Spanish Terr", Spain, utTerritorial, TUnitPlacement::upForcePool);
  Unit("German Inf", Germany, utInfantry, TUnitPlacement::upForcePool);
  Unit("German 1942", Germany, utArmor, TUnitPlacement::upFutureForcePool, 1942);
  Unit("German 1943", Germany, utArmor, TUnitPlacement::upFutureForcePool, 1943);
  Unit("German Militia", Germany, utMilitia, TUnitPlacement::upFutureForcePool, 1942);

  auto form = Open();
  const auto pool = [&](const std::string& name, bool all, bool next) {
    form->ShowForcePoolName(name, all);
    form->CShowBuildAheadClick(all, next);
    std::vector<std::string> names = Names(form->ShownUnits());
    std::sort(names.begin(), names.end());
    return names;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(pool("Germany", false, false), (V{"German Inf", "Spanish Terr"}));
  EXPECT_EQ(pool("Italy", false, false), (V{"Spanish Inf"}));
  EXPECT_EQ(pool("Germany", true, false), (V{"German 1942", "German 1943"}));
  EXPECT_EQ(pool("Germany", false, true), (V{"German 1942"}));
  // The production dialog's build-ahead button: the local power's future.
  form->ShowForcePool(true);
  EXPECT_EQ(form->LCountries[static_cast<std::size_t>(form->CountryIndex)], "Germany");
  EXPECT_TRUE(form->CShowBuildAhead);
}

// The gearing limits of the force pool's major power: the stored number
// plus one (forts plus three), "Unlimited" for 255, only the types the
// rules and the power have.
TEST_F(PoolsTest, GearingLimitsReadTheStoredValuePlusOneOrUnlimited) {
  SetOption(TOptionalRule::Fortifications, true);
  SetOption(TOptionalRule::VWeapons, true);
  Unit("German Inf", Germany, utInfantry, TUnitPlacement::upForcePool);
  Unit("Italian Inf", Italy, utInfantry, TUnitPlacement::upForcePool);
  TMajorCountry& germany = *major(MC::mcGermany);
  germany.Gearing[static_cast<std::size_t>(TGearingType::gtInfantry)] = 0;
  germany.Gearing[static_cast<std::size_t>(TGearingType::gtArmor)] = 255;
  germany.Gearing[static_cast<std::size_t>(TGearingType::gtAir)] = 4;
  germany.Gearing[static_cast<std::size_t>(TGearingType::gtFort)] = 0;
  auto form = Open();
  form->ShowForcePoolName("Germany", false);
  ASSERT_TRUE(form->GearingLimitsVisible);
  const auto& g = form->GearingLimits;
  EXPECT_EQ(g[0], (std::vector<std::string>{"Type", "Jan/Feb"}));
  EXPECT_EQ(g[static_cast<std::size_t>(Row(g, "Infantry"))][1], "1");
  EXPECT_EQ(g[static_cast<std::size_t>(Row(g, "Armor"))][1], "Unlimited");
  EXPECT_EQ(g[static_cast<std::size_t>(Row(g, "Air"))][1], "5");
  EXPECT_EQ(g[static_cast<std::size_t>(Row(g, "Fort"))][1], "3");
  EXPECT_NE(Row(g, "V-Weapon"), -1);
  for (const char* absent : {"Artillery", "Supply", "Frogmen", "A-Bomb", "Pilot", "None"}) {
    EXPECT_EQ(Row(g, absent), -1) << absent;
  }
  EXPECT_EQ(form->GearingLimitsHeight, static_cast<int>(g.size()) * 17 + 4);
  // V-weapons are Germany's alone.
  form->ShowForcePoolName("Italy", false);
  EXPECT_EQ(Row(form->GearingLimits, "V-Weapon"), -1);
  // Another pool hides the grid.
  form->ShowReservesPool();
  EXPECT_FALSE(form->GearingLimitsVisible);
}

// The empty name stands for the local major power (the one setting up in
// the set-up); a name not in the list selects no country and shows an empty
// force pool rather than another country's.
TEST_F(PoolsTest, SetForcePoolFindsTheNamedCountryOrNone) {
  Unit("German Inf", Germany, utInfantry, TUnitPlacement::upForcePool);
  auto form = Open();
  form->ShowForcePoolName("", false);
  EXPECT_EQ(form->LCountries[static_cast<std::size_t>(form->CountryIndex)], "Germany");
  EXPECT_EQ(form->ShownUnits().size(), 1u);
  form->ShowForcePoolName("Atlantis", false);
  EXPECT_EQ(form->CountryIndex, -1);
  EXPECT_TRUE(form->ShownUnits().empty());
  EXPECT_FALSE(form->GearingLimitsVisible);
}

// Pointing at a corps of the break-down pool under Unlimited breakdown shows
// the divisions it would give, as pictures: no unit is made, no record
// written.
TEST_F(PoolsTest, PointingAtTheBreakDownPoolMakesNothing) {
  SetOption(TOptionalRule::UnlimitedBreakdown, true);
  TLandUnit* corps = Unit("Panzer", Germany, utArmor, TUnitPlacement::upBrokenDown);
  corps->SetCombat(7);
  corps->SetMove(6);
  auto form = Open();
  form->PoolsClick(form->PoolKindToIndex(TPoolForm::kBreakDownPool));
  ASSERT_EQ(form->ShownUnits().size(), 1u);
  const std::int32_t unitsBefore = units().Count();
  const auto entriesBefore = session().GRL().GRLEntryNum;
  struct Case {
    std::uint8_t mark;
    std::optional<TDivisionPicture> second;
  };
  const Case cases[] = {
      {0, std::nullopt},
      {1, TDivisionPicture{Germany, utMotorized, 2, 4}},
      {2, TDivisionPicture{Germany, utInfantry, 2, 3}},
      {3, std::nullopt},  // a German corps offers no third
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mark));
    corps->SetWorking8Bits(c.mark);
    form->StackViewerMoveOverUnit(0);
    EXPECT_EQ(form->Division1Pic, (TDivisionPicture{Germany, utArmor, 2, 6}));
    EXPECT_EQ(form->Division2Pic, c.second);
    EXPECT_EQ(form->SelectedUnitPic, corps);
  }
  EXPECT_EQ(units().Count(), unitsBefore);
  EXPECT_EQ(session().GRL().GRLEntryNum, entriesBefore);
  // Without the rule, or in another pool, no pictures.
  form->ShowReservesPool();
  form->StackViewerMoveOverUnit(-1);
  EXPECT_FALSE(form->Division1Pic.has_value());
}

// "Call Out Reserves" shows on the reserve pool, out of the set-up, while
// the local power is at war with a major power and has reserves, and not
// while the reserves dialog is open.
TEST_F(PoolsTest, CallOutShowsOnlyWhenReservesMayBeCalledOut) {
  Reserve("Reserve", Germany);
  auto form = Open();
  form->ShowReservesPool();
  EXPECT_TRUE(form->CallOutVisible);
  form->PoolsClick(0);
  EXPECT_FALSE(form->CallOutVisible) << "another pool";
  form->ShowReservesPool();
  session().view.reservesFormOpen = true;
  form->ShowReservesPool();
  EXPECT_FALSE(form->CallOutVisible) << "the reserves dialog is open";
  session().view.reservesFormOpen = false;
  SetPhase(TPhase::pSetup);
  form->ShowReservesPool();
  EXPECT_FALSE(form->CallOutVisible) << "in the set-up";
  SetPhase(TPhase::pLandMovement);
  game().FLocalMajorPower = major(MC::mcJapan);
  form->ShowReservesPool();
  EXPECT_FALSE(form->CallOutVisible) << "a power at peace";
}

// The losses grid and the reserve page's grid list the powers that have a
// player; without Pilots the label reads "Convoy Losses:".
TEST_F(PoolsTest, TheGridsListThePlayedPowers) {
  TPlayer anna("Anna", false, false);
  major(MC::mcGermany)->Player = &anna;
  major(MC::mcGermany)->Convoys_Lost_This_Turn = 2;
  major(MC::mcGermany)->Pilots_Lost_This_Turn = 1;
  major(MC::mcGermany)->AvailablePilots = 5;
  major(MC::mcGermany)->Offensives = 3;
  using G = std::vector<std::vector<std::string>>;
  {
    auto form = Open();
    EXPECT_EQ(form->OtherLossesLabel, "Convoy Losses:");
    EXPECT_EQ(form->OtherLossesGrid, (G{{"Major Power", "Convoys"}, {"Germany", "0 /2"}}));
    EXPECT_FALSE(form->PilotOffensiveGridVisible);
    form->PoolsClick(form->PoolKindToIndex(TPoolForm::kDestroyedPool));
    EXPECT_TRUE(form->LossesVisible);
  }
  SetOption(TOptionalRule::Pilots, true);
  SetOption(TOptionalRule::Offensive, true);
  auto form = Open();
  EXPECT_EQ(form->OtherLossesLabel, "Convoy/Pilot Losses:");
  EXPECT_EQ(form->OtherLossesGrid, (G{{"Major Power", "Con/Pil"}, {"Germany", "2 / 1"}}));
  EXPECT_EQ(form->PilotOffensiveGrid, (G{{"", "Pilots", "Offensives"}, {"Germany", "5", "3"}}));
  major(MC::mcGermany)->Player = nullptr;
}

class ReservesTest : public PoolsTest {
 protected:
  std::unique_ptr<TReservesForm> Reserves() { return std::make_unique<TReservesForm>(session()); }
};

// The list: the local power's land units that are reserves it may call out
// now, whose home country takes part in the game; all selected.
TEST_F(ReservesTest, TheListHoldsTheLocalPowersReservesOfCountriesInTheGame) {
  TLandUnit* german = Reserve("German", Germany);
  Reserve("Italian", Italy);
  TLandUnit* spanish = Reserve("Spanish", Spain);
  country(Spain)->SetControllingMajorPower(major(MC::mcGermany));
  ASSERT_EQ(spanish->ControllingMajorCountry(), major(MC::mcGermany)->ID);
  ASSERT_EQ(spanish->HomeCountry(), Spain);
  Unit("Not a reserve", Germany, utInfantry, TUnitPlacement::upReserve);
  session().setup.legalCountries.reset(Spain);

  auto form = Reserves();
  EXPECT_EQ(form->Units(), (std::vector<TUnit*>{german}));
  EXPECT_TRUE(form->IsSelected(0));
  EXPECT_FALSE(form->SelectAllEnabled);
  EXPECT_TRUE(form->SelectNoneEnabled);
  EXPECT_EQ(form->StackViewerRes.Strings, (std::vector<std::string>{"German"}));
  EXPECT_TRUE(session().view.reservesFormOpen);
  form->FormDestroy();
  EXPECT_FALSE(session().view.reservesFormOpen);
}

// "Select None" then "OK" calls nothing out; an empty list has both
// selection buttons off and its OK changes nothing.
TEST_F(ReservesTest, SelectNoneThenOKCallsNothingOut) {
  {
    auto empty = Reserves();
    EXPECT_TRUE(empty->Units().empty());
    EXPECT_FALSE(empty->SelectAllEnabled);
    EXPECT_FALSE(empty->SelectNoneEnabled);
    const auto before = session().GRL().GRLEntryNum;
    empty->OKClick();
    EXPECT_EQ(session().GRL().GRLEntryNum, before);
  }
  TLandUnit* a = Reserve("A", Germany);
  TLandUnit* b = Reserve("B", Germany);
  auto form = Reserves();
  ASSERT_EQ(form->Units().size(), 2u);
  form->BSelectNoneClick();
  EXPECT_TRUE(form->SelectAllEnabled);
  EXPECT_FALSE(form->SelectNoneEnabled);
  const auto before = session().GRL().GRLEntryNum;
  form->OKClick();
  EXPECT_TRUE(form->Closed());
  EXPECT_EQ(session().GRL().GRLEntryNum, before);
  EXPECT_EQ(a->UnitPlace(), TUnitPlacement::upReserve);
  EXPECT_EQ(b->UnitPlace(), TUnitPlacement::upReserve);
}

// From the declaration of war the selected units go to the set-up tray;
// from the pools dialog to the production slot of the next turn, which the
// pools dialog then shows. Unselected units stay.
TEST_F(ReservesTest, TheCallOutGoesToTheTrayOrToNextTurnsProduction) {
  TLandUnit* a = Reserve("A", Germany);
  TLandUnit* b = Reserve("B", Germany);
  {
    auto form = Reserves();
    form->SelectUnit(1, false);
    form->OKClick();
    const TUnit* stayed = form->Units()[1];
    const TUnit* went = form->Units()[0];
    EXPECT_EQ(stayed->UnitPlace(), TUnitPlacement::upReserve);
    EXPECT_TRUE(went->InSetupTray);
  }
  TLandUnit* left = a->UnitPlace() == TUnitPlacement::upReserve ? a : b;
  auto pools = Open();
  pools->ShowReservesPool();
  EXPECT_EQ(pools->ShownUnits(), (std::vector<TUnit*>{left}));
  {
    auto form = Reserves();
    form->OKClick();
  }
  EXPECT_EQ(left->UnitPlace(), TUnitPlacement::upProduction);
  EXPECT_EQ(left->ProductionTurn, TTurn::tMarApr);
  pools->ShowReservesPool();
  EXPECT_TRUE(pools->ShownUnits().empty());
  pools->PoolsClick(pools->PoolKindToIndex(1));
  EXPECT_EQ(pools->ShownUnits(), (std::vector<TUnit*>{left}));
}


// The openers leave their wishes: the main window's "Pools" opens on the
// slot of the next turn with the local power's country chosen, "Reserve
// Units" on the reserve pool, and a named force pool afterwards on that
// force pool, not on the reserve pool.
TEST_F(PoolsTest, EachOpenerShowsThePoolItAsksFor) {
  Unit("German Inf", Germany, utInfantry, TUnitPlacement::upForcePool);
  Unit("Italian Inf", Italy, utInfantry, TUnitPlacement::upForcePool);
  std::vector<std::string> shown;
  shell().dialogFakes[TPoolForm::kDialogNumber] = [this, &shown] {
    TPoolForm& form = *session().view.poolForm;
    EXPECT_TRUE(session().view.poolFormOpen);
    shown.push_back(form.Pools[static_cast<std::size_t>(form.PoolIndex)] + " " +
                    form.LCountries[static_cast<std::size_t>(form.CountryIndex)]);
    return 1;
  };
  APoolsExecute(session());
  ShowReservePoolForm(session());
  ShowPoolForm(session(), "Italy", false);
  ShowLocalForcePool(session(), true);
  EXPECT_EQ(shown, (std::vector<std::string>{"Production Mar/Apr Germany", "Reserve Pool Germany",
                                             "Force Pools Italy", "Force Pools Germany"}));
  EXPECT_FALSE(session().view.poolForm);
  EXPECT_FALSE(session().view.poolFormOpen);
}

// Anna calls a reserve out from the pools dialog: one record 413 takes it
// to the production slot of the next turn on both computers alike.
TEST(PoolsCallOutTwoComputers, ACallOutLandsInNextTurnsSlotOnBothComputers) {
  TwoComputers net;
  std::int32_t id = 0;
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    BuildTwoPlayerGame(*c, 2, c == &net.a ? 0 : 1);
    Session& s = c->session;
    s.gameUnits = std::make_unique<TUnitTable>();
    BuildStackWorld(s);
    s.Game()->BypassPhase(TPhase::pLandMovement);
    s.Game()->FDeciderMPGroup = MajorSetOf(MC::mcGermany, MC::mcUSSR);
    s.Game()->FDeciderP = s.players->GetItem(0);
    for (const char* name : {"First", "Second"}) {
      auto* u = new TLandUnit(name, false, Germany, utInfantry, 1941);
      u->SetReserve(TLandReserve::lrReserve);
      u->MoveIntoPool(TUnitPlacement::upReserve, TTurn::tJanFeb);
      id = u->ID;
    }
  }
  net.GoOnline();
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  Computer& anna = net.a;
  anna.shell().dialogFakes[TPoolForm::kDialogNumber] = [&anna] {
    TPoolForm& form = *anna.session.view.poolForm;
    form.ShowReservesPool();
    form.CallOutClick();
    // The pool shown again has lost the unit called out.
    EXPECT_EQ(form.ShownUnits().size(), 1u);
    return 1;
  };
  anna.shell().dialogFakes[TReservesForm::kDialogNumber] = [&anna, id] {
    TReservesForm& form = *anna.session.view.reservesForm;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(form.Units().size()); ++i) {
      form.SelectUnit(i, form.Units()[static_cast<std::size_t>(i)]->ID == id);
    }
    form.OKClick();
    return form.ModResult;
  };
  const std::size_t sentBefore = anna.transport().sent.size();
  {
    SessionScope scope(anna.session);
    APoolsExecute(anna.session);
  }
  net.Settle();
  EXPECT_EQ(SentKinds(anna, sentBefore), (std::vector<std::string>{"413"}));
  net.OnBoth([id](Computer& c) {
    Session& s = c.session;
    const TUnit* u = s.gameUnits->GetItem(id);
    EXPECT_EQ(u->UnitPlace(), TUnitPlacement::upProduction);
    EXPECT_EQ(static_cast<int>(u->ProductionTurn), (static_cast<int>(s.Game()->Turn()) + 1) % 6);
    EXPECT_EQ(s.unitStacks->ReservePoolStack->Count(), 1);
  });
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

}  // namespace
}  // namespace veltrana::testing
