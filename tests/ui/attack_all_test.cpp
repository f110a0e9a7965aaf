// Attack with all units, on two computers of an Internet game. The Axis
// declares its land attacks on kOtherLand, held by a Commonwealth corps.
// West of it (kLand, its hexside 0) stand two German corps and a German HQ;
// on a later hexside stand a Japanese corps, which cooperates with no German
// unit, and an Italian corps; a German corps stands in a sea hex next to it. Each case checks the
// attackers gathered, in their order, and that both computers hold the same game after it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../units/stack_fixture.h"
#include "game/land_combat.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "units/unit_locations.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_dice_resources.h"
#include "support/game_fixture.h"
#include "support/logged_lines.h"
#include "support/two_computers.h"
#include "ui/attack_all.h"
#include "ui/undo_commands.h"
#include "ui/unit_menu.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {
namespace attack_all_test {

using namespace testing;
using MC = TMajorCountries;

constexpr std::uint8_t kInternetMode = 2;

// The neighbour of kOtherLand across its hexside 2: another land hex of
// Germany's.
TSmallPoint LaterNeighbour() {
  return TMap::AdjacentHex(kOtherLand.x, kOtherLand.y, 2);
}

void BuildGame(Computer& c, std::int32_t localPlayer) {
  SessionScope scope(c.session);
  BuildTwoPlayerGame(c, kInternetMode, localPlayer);
  Session& s = c.session;
  s.gameUnits = std::make_unique<TUnitTable>();
  BuildStackWorld(s);
  const TSmallPoint later = LaterNeighbour();
  s.map->SetTerrain(later.x, later.y, TTerrainTypes::teClear);
  s.map->SetHexCountryID(later.x, later.y, fixture::Germany);
  for (TSmallPoint hex : {kLand, later}) s.map->SetHexControlID(hex.x, hex.y, fixture::Germany);
  s.map->SetHexControlID(kOtherLand.x, kOtherLand.y, fixture::Commonwealth);
  CountryState& countries = *s.countries;
  TMajorCountry* commonwealth = countries.Major(MC::mcCommonwealth);
  commonwealth->SetSide(TSides::sdAllied);
  for (MC mc : {MC::mcGermany, MC::mcItaly, MC::mcJapan}) {
    TMajorCountry* axis = countries.Major(mc);
    axis->SetSide(TSides::sdAxis);
    axis->SetRelations(commonwealth->ID, TRelations::crWar);
    commonwealth->SetRelations(axis->ID, TRelations::crWar);
    TLimits total = axis->TotalLimits();
    total.LandAttacks = 2;
    axis->SetTotalLimits(total);
    TLimits left = axis->CurrLimits();
    left.LandAttacks = 2;
    axis->SetCurrLimits(left);
  }
  TKROVGame& game = *s.Game();
  game.FPhasingSide = TSides::sdAxis;
  game.FNonPhasingSide = TSides::sdAllied;
  game.FInitiativeSide = TSides::sdAxis;
  game.BypassPhase(TPhase::pLandCombatDeclaration);
  game.NeedToDecideMajorPowers = MajorSetOf(MC::mcGermany, MC::mcItaly, MC::mcJapan);
}

struct AttackAllWorld {
  AttackAllWorld() {
    BuildGame(net.a, 0);
    BuildGame(net.b, 1);
    net.b.session.Game()->FDeciderP = net.b.session.players->GetItem(0);
    net.GoOnline();
    germans = {Unit(fixture::Germany, kLand), Unit(fixture::Germany, kLand)};
    hq = Unit(fixture::Germany, kLand, TUnitType::utInfantryHQ);
    japanese = Unit(fixture::Japan, LaterNeighbour());
    italian = Unit(fixture::Italy, LaterNeighbour());
    defender = Unit(fixture::Commonwealth, kOtherLand);
    // A corps in the sea hex across hexside 4, which no attack comes from.
    atSea = Unit(fixture::Germany, TMap::AdjacentHex(kOtherLand.x, kOtherLand.y, 4));
  }

  // The same new unit on both computers.
  std::int32_t Unit(TCountryID country, TSmallPoint hex, TUnitType type = TUnitType::utInfantry) {
    std::int32_t id = 0;
    for (Computer* c : {&net.a, &net.b}) {
      SessionScope scope(c->session);
      auto* unit = new TLandUnit("Corps", false, country, type, 1941);
      unit->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
      unit->SetMove(4);
      unit->SetCombat(3);
      unit->SetOutOfSupply(false);
      id = unit->ID;
    }
    return id;
  }

  // The first computer's player attacks kOtherLand with all units.
  void AttackAll(bool NoHQ) {
    {
      SessionScope scope(net.a.session);
      veltrana::AttackAll(net.a.session, kOtherLand, NoHQ);
    }
    net.Settle();
  }

  static std::vector<std::int32_t> Attackers(Computer& c) {
    std::vector<std::int32_t> ids;
    if (const TLandCombatHex* combat = c.session.landCombats->FindCombat(kOtherLand)) {
      for (std::int32_t i = 0; i < combat->CombatHexUnits.Count(); ++i) {
        ids.push_back(combat->CombatHexUnits.GetItem(i)->ID);
      }
    }
    return ids;
  }

  // Both computers hold the attack Expected, and the same game besides.
  void ExpectAttackers(const std::vector<std::int32_t>& Expected) {
    for (Computer* c : {&net.a, &net.b}) EXPECT_EQ(Attackers(*c), Expected);
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }

  TwoComputers net;
  std::vector<std::int32_t> germans;
  std::int32_t hq = 0;
  std::int32_t japanese = 0;
  std::int32_t italian = 0;
  std::int32_t defender = 0;
  std::int32_t atSea = 0;
};

TEST(AttackAll, GathersTheCooperatingUnitsHexsideByHexsideWithOrWithoutHQs) {
  struct Case {
    const char* name;
    bool noHQ;
    bool hqJoins;
  };
  for (const Case& c : {Case{"with HQs", false, true}, Case{"without HQs", true, false}}) {
    SCOPED_TRACE(c.name);
    AttackAllWorld w;
    ASSERT_EQ(ConnectingHexsideRange(kOtherLand, kLand), 0);
    {
      SessionScope scope(w.net.a.session);
      ASSERT_TRUE(w.net.a.session.gameUnits->GetItem(w.atSea)->CanLandAttackHex(kOtherLand));
    }
    const std::size_t sentBefore = w.net.a.transport().sent.size();
    w.AttackAll(c.noHQ);
    // The Japanese corps would not fight beside the Germans gathered first.
    std::vector<std::int32_t> expected = w.germans;
    if (c.hqJoins) expected.push_back(w.hq);
    expected.push_back(w.italian);
    w.ExpectAttackers(expected);
    // One attack: an undo save per unit, then the tried attack.
    std::vector<std::string> kinds(expected.size(), "584");
    kinds.push_back("576");
    EXPECT_EQ(SentKinds(w.net.a, sentBefore), kinds);
    // The attack stack is done with; the units stand where they stood.
    EXPECT_EQ(GetUnitLocation(*w.net.a.session.gameUnits->GetItem(w.hq)).Column, kLand.x);
    EXPECT_EQ(UnitStacks(w.net.a.session).MovingStack->Count(), 0);
  }
}

// The attack gathered is taken back with Undo All of the German player: each
// German unit leaves the attack (each computer makes record 562 from the
// 582 it applies) and Germany's land attack comes back, alike on both
// computers; the Italian corps, not Germany's to move, stays in it.
TEST(AttackAll, UndoAllTakesTheLocalPowersUnitsOutOfTheAttackOnBoth) {
  AttackAllWorld w;
  w.AttackAll(false);
  ASSERT_EQ(AttackAllWorld::Attackers(w.net.b).size(), 4u);
  // Each line is applied on the other computer as it arrives: the records
  // each computer makes in an effect are numbered alike.
  auto& sink = w.net.a.transport().sink;
  sink = [&w, deliver = sink](const std::string& line) {
    deliver(line);
    TwoComputers::Step(w.net.b);
  };
  const std::size_t sentBefore = w.net.a.transport().sent.size();
  {
    SessionScope scope(w.net.a.session);
    AUndoAllExecute(w.net.a.session);
  }
  EXPECT_EQ(SentKinds(w.net.a, sentBefore),
            (std::vector<std::string>{"43", "582", "582", "582", "43"}));
  w.net.Settle();
  for (Computer* c : {&w.net.a, &w.net.b}) {
    EXPECT_EQ(c->session.countries->Major(MC::mcGermany)->CurrLimits().LandAttacks, 2);
    EXPECT_EQ(c->session.countries->Major(MC::mcItaly)->CurrLimits().LandAttacks, 1);
  }
  w.ExpectAttackers({w.italian});
}

// A combat already declared in the hex: only units that cooperate with its
// attackers join. The Japanese corps attacks first, so no German or Italian
// unit may join it, and nothing is recorded.
TEST(AttackAll, JoinsAnExistingCombatOnlyWithUnitsThatCooperateWithItsAttackers) {
  AttackAllWorld w;
  {
    SessionScope scope(w.net.a.session);
    TRL_LAAd added;
    added.Hex = kOtherLand;
    added.Count = 1;
    added.Units = {{static_cast<std::uint16_t>(w.japanese), 0, 0}};
    MakeGRLRecord(w.net.a.session, added, TGRLTransaction::New, false);
  }
  w.net.Settle();
  const std::size_t sentBefore = w.net.a.transport().sent.size();
  w.AttackAll(false);
  EXPECT_EQ(w.net.a.transport().sent.size(), sentBefore);
  w.ExpectAttackers({w.japanese});
}

// Cancel Attack from the unit menu: opened on the attacked hex, or on an
// attacker elsewhere, every unit leaves the attack by record 562, from the
// last to the first; both computers drop the combat.
// The defending side is not offered the command: nothing is sent.
TEST(CancelAttack, EveryAttackerLeavesTheCombatOnBothComputers) {
  struct Case {
    const char* name;
    bool onAttacker;  // else on the defender in the attacked hex
  };
  for (const Case& c : {Case{"on the attacked hex", false}, Case{"on an attacker", true}}) {
    SCOPED_TRACE(c.name);
    AttackAllWorld w;
    w.AttackAll(false);
    const std::vector<std::int32_t> attackers = AttackAllWorld::Attackers(w.net.a);
    ASSERT_EQ(attackers.size(), 4u);
    // Ben, on the defending side, is not offered it.
    {
      SessionScope scope(w.net.b.session);
      TUnit& defender = *w.net.b.session.gameUnits->GetItem(w.defender);
      const std::size_t sent = w.net.b.transport().sent.size();
      RunUnitMenuCommand(w.net.b.session, {&defender, kOtherLand, TUnitMenuOpener::Map},
                         "ACancelAttack");
      EXPECT_EQ(w.net.b.transport().sent.size(), sent);
    }
    const std::size_t sent = w.net.a.transport().sent.size();
    {
      SessionScope scope(w.net.a.session);
      TUnit& unit = *w.net.a.session.gameUnits->GetItem(c.onAttacker ? w.germans[0] : w.defender);
      RunUnitMenuCommand(w.net.a.session, {&unit, unit.Hex(), TUnitMenuOpener::Map},
                         "ACancelAttack");
    }
    w.net.Settle();
    std::vector<std::string> left = SentKinds(w.net.a, sent);
    std::erase_if(left, [](const std::string& kind) { return kind != "562"; });
    EXPECT_EQ(left, (std::vector<std::string>(4, "562")));
    EXPECT_EQ(w.net.a.session.GRL().Record<TRL_LADl>().UNum, attackers.front());
    for (Computer* computer : {&w.net.a, &w.net.b}) {
      EXPECT_EQ(computer->session.landCombats->FindCombat(kOtherLand), nullptr);
    }
    w.ExpectAttackers({});
  }
}

// No unit next to the hex may attack it: nothing happens.
TEST(AttackAll, WithNoUnitAbleToAttackNothingIsRecorded) {
  AttackAllWorld w;
  for (Computer* c : {&w.net.a, &w.net.b}) {
    for (MC mc : {MC::mcGermany, MC::mcItaly, MC::mcJapan}) {
      TMajorCountry* axis = c->session.countries->Major(mc);
      TLimits left = axis->CurrLimits();
      left.LandAttacks = 0;
      axis->SetCurrLimits(left);
    }
  }
  const std::size_t sentBefore = w.net.a.transport().sent.size();
  w.AttackAll(false);
  EXPECT_EQ(w.net.a.transport().sent.size(), sentBefore);
  w.ExpectAttackers({});
}

}  // namespace attack_all_test
}  // namespace veltrana
