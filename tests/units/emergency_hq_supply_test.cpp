// Which HQs may give emergency supply: an organised HQ of the non-phasing
// side, not yet giving it, whose home country nobody surprised, to which an
// out-of-supply unit traces supply. The question is asked on one computer,
// and its supply searches leave the game as they found it.

#include <gtest/gtest.h>

#include "../countries/country_fixture.h"
#include "../units/stack_fixture.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/supply_tables.h"
#include "support/land_combats.h"
#include "support/two_computers.h"
#include "units/land_unit.h"
#include "units/unit_filter_inputs.h"

namespace veltrana {
namespace {

using namespace testing;
using MC = TMajorCountries;

struct THQGame {
  TLandUnit* hq = nullptr;
  TLandUnit* infantry = nullptr;
};

// Germany's side, the Axis, does not move: a German HQ at kLand and an
// out-of-supply German infantry corps beside it at kOtherLand.
THQGame BuildHQGame(Computer& c) {
  SessionScope scope(c.session);
  LoadSessionCountries(c.session, CountryFixtureFolder());
  c.session.setup.legalMajorCountries = (1u << kMajorCountryCount) - 1;
  c.session.setup.legalCountries.set();
  c.session.gameUnits = std::make_unique<TUnitTable>();
  TKROVGame& game = c.session.CreateGame();
  game.BypassPhase(TPhase::pEmergencyHQSupply);
  game.FPhasingSide = TSides::sdAllied;
  game.FNonPhasingSide = TSides::sdAxis;
  c.session.control.NoGameActive = false;
  BuildStackWorld(c.session);
  TMajorCountry& germany = *c.session.countries->Major(MC::mcGermany);
  germany.SetSide(TSides::sdAxis);
  c.session.countries->Major(MC::mcCommonwealth)->SetSide(TSides::sdAllied);
  germany.SetCurrLimits({5, 5, 5, 5, 5});
  germany.Action_Choice = TMPAction::aCombined;
  THQGame g{new TLandUnit("HQ", false, fixture::Germany, TUnitType::utInfantryHQ, 1941),
            new TLandUnit("Inf", false, fixture::Germany, TUnitType::utInfantry, 1941)};
  g.hq->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
  g.infantry->MoveInto({TUnitPlacement::upOnMap, kOtherLand.x, kOtherLand.y, TTurn::tJanFeb},
                       false);
  g.infantry->SetOutOfSupply(true);
  for (TSmallPoint hex : {kLand, kOtherLand})
    c.session.map->SetHexControlID(hex.x, hex.y, fixture::Germany);
  TSupply_Source& source = *SupplyTables(c.session).Sources.GetItem(g.hq->HQSupplySource);
  source.Column = kLand.x;
  source.Row = kLand.y;
  return g;
}

bool Eligible(Computer& c, const TUnit& U) {
  SessionScope scope(c.session);
  return U.CanMoveInPhase(TAirSubPhase::AspNone);
}

TEST(EmergencyHQSupply, AnHQAUnitTracesToIsEligibleAndTheGameStaysAsItWas) {
  TwoComputers net;
  net.GoOnline();
  const THQGame a = BuildHQGame(net.a);
  BuildHQGame(net.b);
  const std::uint64_t before = TwoComputers::Digest(net.a);
  ASSERT_EQ(before, TwoComputers::Digest(net.b));
  const std::int32_t connections = SupplyTables(net.a.session).Connections.Count();

  // Asked from inside another filter's scan, whose reference unit stays.
  TUnitFilterInputs& inputs = UnitFilterInputs(net.a.session);
  inputs.FilterUnit = a.infantry;
  EXPECT_TRUE(Eligible(net.a, *a.hq));
  EXPECT_EQ(inputs.FilterUnit, a.infantry);
  inputs.FilterUnit = nullptr;
  // The infantry's path was found and taken back, with the connection that
  // held it; the other computer, which never asked, holds the same game.
  const TSupplyTables& tables = SupplyTables(net.a.session);
  EXPECT_EQ(tables.Connections.Count(), connections);
  EXPECT_EQ(tables.Paths.GetItem(a.infantry->SupplyPathIndex)->Connection, -1);
  EXPECT_EQ(TwoComputers::Digest(net.a), before);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

TEST(EmergencyHQSupply, OnlyAnOrganisedHQNotYetGivingItWhoseHomeNobodySurprised) {
  struct Case {
    const char* name;
    void (*change)(THQGame&, Session&);
  };
  const Case cases[] = {
      {"disrupted", [](THQGame& g, Session&) { g.hq->SetDisrupted(true); }},
      {"giving emergency supply already",
       [](THQGame& g, Session&) { g.hq->SetEmergencySupplyHQ(true); }},
      {"its home country surprised",
       [](THQGame&, Session& s) {
         s.countries->Major(MC::mcGermany)->SurprisedBy.set(fixture::UnitedKingdom);
       }},
      {"of the phasing side",
       [](THQGame&, Session& s) {
         s.Game()->FPhasingSide = TSides::sdAxis;
         s.Game()->FNonPhasingSide = TSides::sdAllied;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Computer computer;
    THQGame g = BuildHQGame(computer);
    SessionScope scope(computer.session);
    c.change(g, computer.session);
    EXPECT_FALSE(g.hq->CanMoveInPhase(TAirSubPhase::AspNone));
  }
}

// Without a unit that traces to it, the notional defenders of the invasions
// are tried: only an invasion that takes its notional defender in, whose
// defender is out of supply, of a country the HQ stands with. The last
// test stands the game's spare notional counter in the hex.
TEST(EmergencyHQSupply, WithoutATracerTheInvasionsAreAskedAndTheGameStaysAsItWas) {
  struct Case {
    const char* name;
    void (*change)(THQGame&, Session&);
  };
  const Case cases[] = {
      {"the infantry in supply", [](THQGame& g, Session&) { g.infantry->SetOutOfSupply(false); }},
      {"the infantry cut off",
       [](THQGame&, Session& s) {
         s.map->SetHexControlID(kLand.x, kLand.y, fixture::UnitedKingdom);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Computer computer;
    THQGame g = BuildHQGame(computer);
    SessionScope scope(computer.session);
    // The spare counter a new game makes.
    auto* notional = new TLandUnit("Notional", true, 0, TUnitType::utGarrison, 1936);
    computer.session.gameUnits->SetNotional(notional);
    c.change(g, computer.session);
    EXPECT_FALSE(g.hq->CanMoveInPhase(TAirSubPhase::AspNone)) << "no combat";
    // The notional defender of the invaded hex was found out of supply.
    computer.session.map->NotionalSupplyFailedHexes.AddHex(kOtherLand);
    TLandCombatHex& combat = DeclareLandCombat(computer.session, kOtherLand);
    const std::uint64_t before = TwoComputers::Digest(computer);
    EXPECT_FALSE(g.hq->CanMoveInPhase(TAirSubPhase::AspNone)) << "not an invasion";
    combat.Invasion = true;
    EXPECT_FALSE(g.hq->CanMoveInPhase(TAirSubPhase::AspNone)) << "the notional defender left out";
    combat.FIncludeNotional = true;
    combat.NotionalSupplied = true;
    EXPECT_FALSE(g.hq->CanMoveInPhase(TAirSubPhase::AspNone)) << "the notional defender supplied";
    combat.NotionalSupplied = false;
    // The game's spare notional counter stands in the hex for the search
    // and is given back as it was.
    EXPECT_NO_THROW(g.hq->CanMoveInPhase(TAirSubPhase::AspNone));
    EXPECT_FALSE(notional->OnMap);
    // The questions changed nothing: with the flags set by hand above taken
    // back, the game is as it was.
    combat.Invasion = false;
    combat.FIncludeNotional = false;
    EXPECT_EQ(TwoComputers::Digest(computer), before);
    combat.Invasion = true;
    combat.FIncludeNotional = true;
    // A British notional defender is none of the German HQ's business.
    g.infantry->MoveInto({TUnitPlacement::upRemoved, 0, 0, TTurn::tJanFeb}, false);
    computer.session.map->SetHexControlID(kOtherLand.x, kOtherLand.y, fixture::UnitedKingdom);
    EXPECT_FALSE(g.hq->CanMoveInPhase(TAirSubPhase::AspNone)) << "a British notional defender";
  }
}

}  // namespace
}  // namespace veltrana
