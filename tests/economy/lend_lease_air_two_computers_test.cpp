// The lend-lease air dialog on two computers of an online Global War of the
// shipped data, in the set-up's lend-lease subphase: the Commonwealth's
// player at the first computer asks for a counterpart of a United States
// aircraft while the United States' player at the second looks at that
// counterpart's lend-lease group; the record's effect redraws the second
// computer's dialog in its group view, and both games stay alike. Then a
// whole dialogue: the request granted for a United States aircraft, and
// the lent counterpart demanded back.

#include <gtest/gtest.h>

#include <memory>

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "game/lend_lease_air_form.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "setup/new_game_fixture.h"
#include "support/two_computers.h"
#include "units/air_unit.h"
#include "units/unit_table.h"

namespace veltrana::testing {
namespace lend_lease_air_two_computers_test {

using MC = TMajorCountries;

// The first counterpart on offer that the Commonwealth may ask the United
// States for (its index in the unit table), -1 when there is none.
std::int32_t UsCounterpartForTheCommonwealth(Session& s) {
  SessionScope scope(s);
  const CountryState& cs = *s.countries;
  const TMajorCountry* us = cs.Major(MC::mcUnitedStates);
  const TMajorCountry* cw = cs.Major(MC::mcCommonwealth);
  TUnitTable& units = *s.gameUnits;
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    if (units.GetDeleted(i)) continue;
    auto* plane = dynamic_cast<TAirUnit*>(units.GetItem(i));
    if (plane == nullptr || plane->FLendLeaseGroup == 0 || !plane->Legal() ||
        plane->UnitPlace() != TUnitPlacement::upLendLeasePool ||
        plane->FLendLeaseStatus != TLLStatus::llAvailable || plane->Year() > s.Game()->Year()) {
      continue;
    }
    const TGovernedArea* source = cs.AllCountries.GetItem(plane->FLendLeaseSource);
    const TGovernedArea* home = cs.AllCountries.GetItem(plane->HomeCountry());
    if (source != nullptr && home != nullptr && source->ControllingMajorPower() == us &&
        home->ControllingMajorPower() == cw) {
      return i;
    }
  }
  return -1;
}

// The dialog of the computer (opened for the Allies when the set-up has
// not opened it there), showing future units too.
std::shared_ptr<TLendLeaseAirForm> AlliedDialog(Computer& c) {
  SessionScope scope(c.session);
  if (!c.session.view.lendLeaseAirForm) {
    ShowLendLeaseAirDialog(c.session, TSides::sdAllied);
  }
  auto form = c.session.view.lendLeaseAirForm;
  if (form) form->CBoxShowFutureClick(true);
  return form;
}

std::pair<int, std::int32_t> LineOf(const TLendLeaseAirForm& form, const TUnit* unit) {
  for (int v = 1; v <= TLendLeaseAirForm::kViewerCount; ++v) {
    const auto& units = form.Units[static_cast<std::size_t>(v - 1)];
    for (std::size_t i = 0; i < units.size(); ++i) {
      if (units[i] == unit) return {v, static_cast<std::int32_t>(i)};
    }
  }
  return {0, -1};
}

// A Global War on two computers started: Anna plays the Axis and the
// Commonwealth, Ben the other Allies.
void StartGlobalWarSplitAcrossTheSides(TwoComputerGame& game) {
  game.ChooseDirectly(TScenarioType::scGlobalWar);
  Session& a = game.tc.a.session;
  const TMajorCountrySet legal = a.setup.legalMajorCountries;
  const TMajorCountrySet anna = legal & MajorSetOf(MC::mcGermany, MC::mcItaly, MC::mcJapan, MC::mcCommonwealth);
  a.players->GetItem(0)->FCountrySet = anna;
  a.players->GetItem(1)->FCountrySet = legal & static_cast<TMajorCountrySet>(~anna);
  game.Start();
  game.tc.Settle();
}

TEST(LendLeaseAirOnTwoComputers, ARequestRedrawsTheOtherComputersGroupViewAlike) {
  TwoComputerGame game;
  TwoComputers& tc = game.tc;
  StartGlobalWarSplitAcrossTheSides(game);
  for (Computer* c : {&tc.a, &tc.b}) {
    ASSERT_NE(c->session.Game(), nullptr);
    ASSERT_EQ(c->session.Game()->Phase(), TPhase::pSetup);
    ASSERT_EQ(c->session.Game()->FSetupSubPhase, static_cast<std::uint8_t>(TSetupSubPhase::suspLendLease));
  }
  const std::int32_t index = UsCounterpartForTheCommonwealth(tc.a.session);
  ASSERT_GE(index, 0) << "the shipped Global War lends United States aircraft to the Commonwealth";
  auto* onA = dynamic_cast<TAirUnit*>(tc.a.session.gameUnits->GetItem(index));
  auto* onB = dynamic_cast<TAirUnit*>(tc.b.session.gameUnits->GetItem(index));
  ASSERT_NE(onB, nullptr);
  ASSERT_EQ(onA->ID, onB->ID);

  // Ben, the lender, looks at the counterpart's group.
  const auto bens = AlliedDialog(tc.b);
  ASSERT_NE(bens, nullptr);
  int redrawn = 0;
  bens->Changed = [&redrawn] { ++redrawn; };
  {
    SessionScope scope(tc.b.session);
    const auto [viewer, line] = LineOf(*bens, onB);
    ASSERT_EQ(viewer, 2) << "a Commonwealth counterpart shows with the Commonwealth";
    bens->ClickedStackViewer(viewer, line);
    ASSERT_EQ(bens->RequestedUnit, onB);
    EXPECT_FALSE(bens->RequestVisible) << "only the requester asks";
    bens->LendLeaseGroupButtonClick();
  }
  ASSERT_TRUE(bens->LendLeaseGroupRestricted);
  const auto groupBefore = bens->Units;
  EXPECT_EQ(bens->Lines[1][static_cast<std::size_t>(LineOf(*bens, onB).second)], "Avail");

  // Anna, the requester, asks for it.
  const auto annas = AlliedDialog(tc.a);
  ASSERT_NE(annas, nullptr);
  {
    SessionScope scope(tc.a.session);
    const auto [viewer, line] = LineOf(*annas, onA);
    annas->ClickedStackViewer(viewer, line);
    ASSERT_TRUE(annas->RequestVisible);
    annas->RequestButtonClick();
  }
  EXPECT_EQ(onA->FLendLeaseStatus, TLLStatus::llRequested);
  tc.Settle();

  EXPECT_EQ(onB->FLendLeaseStatus, TLLStatus::llRequested);
  EXPECT_GT(redrawn, 0);
  // Still the group view, of the same units, the counterpart now requested.
  EXPECT_TRUE(bens->LendLeaseGroupRestricted);
  EXPECT_EQ(bens->Units, groupBefore);
  const auto [viewer, line] = LineOf(*bens, onB);
  ASSERT_EQ(viewer, 2);
  EXPECT_EQ(bens->Lines[1][static_cast<std::size_t>(line)], "Rqstd");
  EXPECT_EQ(bens->RequestedUnit, onB);
  EXPECT_EQ(TwoComputers::Digest(tc.a), TwoComputers::Digest(tc.b));

  // Anna cancels: Ben's group view shows the counterpart on offer again.
  {
    SessionScope scope(tc.a.session);
    annas->CancelReqButClick();
  }
  tc.Settle();
  EXPECT_TRUE(bens->LendLeaseGroupRestricted);
  EXPECT_EQ(bens->Lines[1][static_cast<std::size_t>(LineOf(*bens, onB).second)], "Avail");
  EXPECT_EQ(TwoComputers::Digest(tc.a), TwoComputers::Digest(tc.b));
}

// A Commonwealth counterpart on offer and a United States aircraft of its
// group that the lender can give for it now (in a force pool or the reserve
// pool): their indexes in the unit table, -1 when there is no such pair.
std::pair<std::int32_t, std::int32_t> GrantablePair(Session& s) {
  SessionScope scope(s);
  const CountryState& cs = *s.countries;
  const TMajorCountry* us = cs.Major(MC::mcUnitedStates);
  const TMajorCountry* cw = cs.Major(MC::mcCommonwealth);
  TUnitTable& units = *s.gameUnits;
  auto plane = [&units](std::int32_t i) {
    return units.GetDeleted(i) ? nullptr : dynamic_cast<TAirUnit*>(units.GetItem(i));
  };
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    const TAirUnit* c = plane(i);
    if (c == nullptr || c->FLendLeaseSource != us->ID || c->FLendLeaseGroup == 0 || !c->Legal() ||
        c->UnitPlace() != TUnitPlacement::upLendLeasePool ||
        c->FLendLeaseStatus != TLLStatus::llAvailable || c->Year() > s.Game()->Year()) {
      continue;
    }
    const TGovernedArea* home = cs.AllCountries.GetItem(c->HomeCountry());
    if (home == nullptr || home->ControllingMajorPower() != cw) continue;
    for (std::int32_t j = 0; j < units.Count(); ++j) {
      const TAirUnit* l = plane(j);
      if (l != nullptr && l->FLendLeaseSource == 0 && l->FLendLeaseGroup == c->FLendLeaseGroup &&
          l->Country() == us->ID &&
          (l->UnitPlace() == TUnitPlacement::upForcePool ||
           l->UnitPlace() == TUnitPlacement::upReserve)) {
        return {i, j};
      }
    }
  }
  return {-1, -1};
}

TEST(LendLeaseAirOnTwoComputers, ARequestIsGrantedAndTheLentAircraftDemandedBackAlike) {
  TwoComputerGame game;
  TwoComputers& tc = game.tc;
  StartGlobalWarSplitAcrossTheSides(game);
  ASSERT_NE(tc.a.session.Game(), nullptr);
  const auto [index, givenIndex] = GrantablePair(tc.a.session);
  ASSERT_GE(index, 0) << "the United States has an aircraft to give for a Commonwealth counterpart";
  auto* onA = dynamic_cast<TAirUnit*>(tc.a.session.gameUnits->GetItem(index));
  auto* onB = dynamic_cast<TAirUnit*>(tc.b.session.gameUnits->GetItem(index));
  auto* givenOnA = dynamic_cast<TAirUnit*>(tc.a.session.gameUnits->GetItem(givenIndex));
  auto* givenOnB = dynamic_cast<TAirUnit*>(tc.b.session.gameUnits->GetItem(givenIndex));
  ASSERT_NE(onB, nullptr);
  ASSERT_NE(givenOnB, nullptr);
  ASSERT_EQ(givenOnB->ID, givenOnA->ID);

  const auto annas = AlliedDialog(tc.a);
  const auto bens = AlliedDialog(tc.b);
  ASSERT_NE(annas, nullptr);
  ASSERT_NE(bens, nullptr);
  auto click = [](Computer& c, TLendLeaseAirForm& form, const TUnit* unit) {
    SessionScope scope(c.session);
    const auto [viewer, line] = LineOf(form, unit);
    ASSERT_GT(viewer, 0) << unit->Name() << " is listed";
    form.ClickedStackViewer(viewer, line);
  };
  auto lineOf = [](const TLendLeaseAirForm& form, const TUnit* unit) {
    const auto [viewer, line] = LineOf(form, unit);
    return viewer == 0 ? std::string("(not listed)")
                       : form.Lines[static_cast<std::size_t>(viewer - 1)][static_cast<std::size_t>(line)];
  };

  // 29: Anna asks.
  click(tc.a, *annas, onA);
  ASSERT_TRUE(annas->RequestVisible);
  {
    SessionScope scope(tc.a.session);
    annas->RequestButtonClick();
  }
  tc.Settle();
  EXPECT_EQ(onB->FLendLeaseStatus, TLLStatus::llRequested);
  EXPECT_EQ(TwoComputers::Digest(tc.a), TwoComputers::Digest(tc.b));

  // 30: Ben grants it, giving his own aircraft of the group.
  click(tc.b, *bens, onB);
  EXPECT_FALSE(bens->PermitVisible) << "not before the aircraft to give is chosen";
  click(tc.b, *bens, givenOnB);
  ASSERT_EQ(bens->LostUnit, givenOnB);
  ASSERT_TRUE(bens->PermitVisible);
  EXPECT_TRUE(bens->DenyVisible);
  {
    SessionScope scope(tc.b.session);
    bens->PermitButtonClick();
  }
  tc.Settle();
  for (auto [counterpart, given] : {std::pair{onA, givenOnA}, std::pair{onB, givenOnB}}) {
    EXPECT_EQ(counterpart->FLendLeaseStatus, TLLStatus::llLeased);
    EXPECT_EQ(counterpart->UnitPlace(), TUnitPlacement::upForcePool);
    EXPECT_EQ(given->FLendLeaseStatus, TLLStatus::llLent);
    EXPECT_EQ(given->UnitPlace(), TUnitPlacement::upLendLeasePool);
  }
  EXPECT_EQ(lineOf(*annas, onA), "Force P");
  EXPECT_EQ(lineOf(*annas, givenOnA), "Lent");
  EXPECT_EQ(TwoComputers::Digest(tc.a), TwoComputers::Digest(tc.b));

  // 31: Ben demands it back: the counterpart, then the aircraft he lent.
  click(tc.b, *bens, onB);
  EXPECT_FALSE(bens->DemandVisible) << "not before the lent aircraft is chosen";
  click(tc.b, *bens, givenOnB);
  ASSERT_TRUE(bens->DemandVisible);
  {
    SessionScope scope(tc.b.session);
    bens->DemandButtonClick();
  }
  tc.Settle();
  for (auto [counterpart, given] : {std::pair{onA, givenOnA}, std::pair{onB, givenOnB}}) {
    EXPECT_EQ(counterpart->FLendLeaseStatus, TLLStatus::llAvailable);
    EXPECT_EQ(counterpart->UnitPlace(), TUnitPlacement::upLendLeasePool);
    EXPECT_EQ(given->FLendLeaseStatus, TLLStatus::llNone);
    EXPECT_EQ(given->UnitPlace(), TUnitPlacement::upForcePool);
  }
  EXPECT_EQ(lineOf(*annas, onA), "Avail");
  EXPECT_EQ(TwoComputers::Digest(tc.a), TwoComputers::Digest(tc.b));
}

}  // namespace lend_lease_air_two_computers_test
}  // namespace veltrana::testing
