// Declaring a land attack: the tried attack (576) that every computer checks
// against the land attacks left, the units joining the attack (561) and
// leaving it again (562). Two German corps and an Italian one stand in kLand;
// a Commonwealth corps holds kOtherLand next to it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../units/stack_fixture.h"
#include "game/land_combat.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "movement/move_execution.h"
#include "units/moving_stack.h"
#include "units/unit_locations.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_try_moves.h"
#include "support/game_fixture.h"
#include "support/logged_lines.h"
#include "support/two_computers.h"
#include "units/change_control_table.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana {
namespace land_attack_test {

using namespace testing;
using MC = TMajorCountries;

constexpr std::uint8_t kInternetMode = 2;

TUnitLocation At(TSmallPoint hex) {
  return {TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb};
}

// The hex as a line writes it: row, then column.
std::string HexText(TSmallPoint hex) { return std::to_string(hex.y) + "," + std::to_string(hex.x); }

void SetLandAttacks(Session& session, MC Power, std::uint8_t Left) {
  TMajorCountry* major = session.countries->Major(Power);
  TLimits limits = major->CurrLimits();
  limits.LandAttacks = Left;
  major->SetCurrLimits(limits);
}

std::uint8_t LandAttacks(Session& session, MC Power) {
  return session.countries->Major(Power)->CurrLimits().LandAttacks;
}

// The game of one computer: the Axis phasing in the land combat declaration
// phase, Germany and Italy at war with the Commonwealth.
void BuildAttackGame(Computer& c, std::int32_t localPlayer) {
  SessionScope scope(c.session);
  BuildTwoPlayerGame(c, kInternetMode, localPlayer);
  Session& s = c.session;
  s.gameUnits = std::make_unique<TUnitTable>();
  BuildStackWorld(s);
  s.map->SetHexControlID(kLand.x, kLand.y, fixture::Germany);
  s.map->SetHexControlID(kOtherLand.x, kOtherLand.y, fixture::Commonwealth);
  CountryState& countries = *s.countries;
  for (MC mc : {MC::mcGermany, MC::mcItaly}) {
    countries.Major(mc)->SetSide(TSides::sdAxis);
    countries.Major(mc)->SetRelations(countries.Major(MC::mcCommonwealth)->ID, TRelations::crWar);
    countries.Major(MC::mcCommonwealth)->SetRelations(countries.Major(mc)->ID, TRelations::crWar);
  }
  countries.Major(MC::mcCommonwealth)->SetSide(TSides::sdAllied);
  TKROVGame& game = *s.Game();
  game.FPhasingSide = TSides::sdAxis;
  game.FNonPhasingSide = TSides::sdAllied;
  game.FInitiativeSide = TSides::sdAxis;
  game.BypassPhase(TPhase::pLandCombatDeclaration);
  // The deciders the phase's start leaves: a phase without any would end.
  game.NeedToDecideMajorPowers = MajorSetOf(MC::mcGermany, MC::mcItaly);
  for (MC mc : {MC::mcGermany, MC::mcItaly}) {
    TLimits total = countries.Major(mc)->TotalLimits();
    total.LandAttacks = 2;
    countries.Major(mc)->SetTotalLimits(total);
  }
  SetLandAttacks(s, MC::mcGermany, 2);
  SetLandAttacks(s, MC::mcItaly, 0);
}

// Two computers of one Internet game holding the same units.
struct AttackWorld {
  AttackWorld() {
    BuildAttackGame(net.a, 0);
    BuildAttackGame(net.b, 1);
    net.b.session.Game()->FDeciderP = net.b.session.players->GetItem(0);
    net.GoOnline();
    german = {Corps(fixture::Germany, kLand), Corps(fixture::Germany, kLand)};
    italian = Corps(fixture::Italy, kLand);
    artillery = Corps(fixture::Germany, kLand, TUnitType::utArtillery);
    defender = Corps(fixture::Commonwealth, kOtherLand);
  }

  // The same new unit on both computers.
  std::uint16_t Corps(TCountryID country, TSmallPoint hex,
                      TUnitType type = TUnitType::utInfantry) {
    std::uint16_t id = 0;
    for (Computer* c : {&net.a, &net.b}) {
      SessionScope scope(c->session);
      auto* unit = new TLandUnit("Corps", false, country, type, 1941);
      unit->MoveInto(At(hex), false);
      unit->SetMove(4);
      unit->SetOutOfSupply(false);
      id = static_cast<std::uint16_t>(unit->ID);
    }
    return id;
  }

  TUnit& On(Computer& c, std::uint16_t id) { return *c.session.gameUnits->GetItem(id); }
  TMovingStack& Moving() { return *UnitStacks(net.a.session).MovingStack; }

  // The first computer's player picks the units up in kLand and drops them
  // on kOtherLand.
  void Declare(const std::vector<std::uint16_t>& ids) {
    SessionScope scope(net.a.session);
    Moving().PickUpPoint = GetUnitLocationFull(On(net.a, ids[0]));
    for (std::uint16_t id : ids) On(net.a, id).MoveToMovingStack(false);
    MoveTo(net.a.session, {kOtherLand.x, kOtherLand.y});
  }

  // The first computer makes the record as its player would; the second one
  // receives it.
  template <class Record>
  void Make(Record record, bool forced = false) {
    {
      SessionScope scope(net.a.session);
      MakeGRLRecord(net.a.session, record, TGRLTransaction::New, forced);
    }
    net.Settle();
  }

  // The first computer's player tries the unit's attack on kOtherLand.
  void Try(std::uint16_t id) {
    TRL_TLA tried;
    tried.Player = 1;
    tried.Hex = kOtherLand;
    tried.UnitCount = 1;
    tried.Units = {{id, 0, 0}};
    Make(tried);
  }

  static TLandCombatHex* Combat(Computer& c) { return c.session.landCombats->FindCombat(kOtherLand); }
  static std::vector<std::int32_t> Attackers(Computer& c) {
    std::vector<std::int32_t> ids;
    if (const TLandCombatHex* combat = Combat(c)) {
      for (std::int32_t i = 0; i < combat->CombatHexUnits.Count(); ++i) {
        ids.push_back(combat->CombatHexUnits.GetItem(i)->ID);
      }
    }
    return ids;
  }
  // Both computers hold the same attack, and the same game besides.
  void ExpectAlike() {
    EXPECT_EQ(Attackers(net.a), Attackers(net.b));
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }

  TwoComputers net;
  std::vector<std::uint16_t> german;
  std::uint16_t italian = 0;
  std::uint16_t artillery = 0;
  std::uint16_t defender = 0;
};

class LandAttackTest : public ::testing::Test {
 protected:
  AttackWorld w;
};

// --- Declaring ------------------------------------------------------------------------------

TEST_F(LandAttackTest, ADeclaredAttackIsTriedThenJoinedAlikeOnBothComputers) {
  ASSERT_EQ(TwoComputers::Digest(w.net.a), TwoComputers::Digest(w.net.b));
  const std::size_t sentBefore = w.net.a.transport().sent.size();
  w.Declare(w.german);
  // The units went back to their hex; the stack is done with.
  EXPECT_EQ(w.Moving().Count(), 0);
  EXPECT_FALSE(w.Moving().StackMoving());
  EXPECT_TRUE(w.net.a.session.control.TryMoveSucceeded);
  // The undo saves and the try travel; the joining is each computer's own.
  EXPECT_EQ(SentKinds(w.net.a, sentBefore), (std::vector<std::string>{"584", "584", "576"}));
  // One transaction, the attack's entry after the undo saves'.
  const auto& sent = w.net.a.transport().sent;
  ASSERT_EQ(sent.size(), sentBefore + 3);
  const auto field = [](const std::string& line, int n) {
    std::size_t at = 0;
    for (int i = 0; i < n; ++i) at = line.find(',', at) + 1;
    return std::stoi(line.substr(at, line.find(',', at) - at));
  };
  for (std::size_t i = sentBefore; i < sent.size(); ++i) {
    EXPECT_EQ(field(sent[i], 2), field(sent[sentBefore], 2));
    EXPECT_EQ(field(sent[i], 1), field(sent[sentBefore], 1) + static_cast<int>(i - sentBefore));
  }
  const std::string units = "|2," + std::to_string(w.german[0]) + ",0,0," +
                            std::to_string(w.german[1]) + ",0,0|";
  EXPECT_EQ(LineWithoutNumbers(LineOf(w.net.a.session.GRL().Record<TRL_TLA>(), 576)),
            "576,0,1," + HexText(kOtherLand) + ",2," + units);

  w.net.Settle();
  for (Computer* c : {&w.net.a, &w.net.b}) {
    EXPECT_EQ(LineWithoutNumbers(LineOf(c->session.GRL().Record<TRL_LAAd>(), 561)),
              "561,0," + HexText(kOtherLand) + ",2," + units);
    EXPECT_EQ(AttackWorld::Attackers(*c),
              (std::vector<std::int32_t>{w.german[0], w.german[1]}));
    // One land attack for the major power, however many of its units join.
    EXPECT_EQ(LandAttacks(c->session, MC::mcGermany), 1);
    for (std::uint16_t id : w.german) {
      EXPECT_TRUE(w.On(*c, id).ActiveUnit());
      EXPECT_EQ(GetUnitLocation(w.On(*c, id)).Column, kLand.x);
    }
  }
  w.ExpectAlike();
}

TEST_F(LandAttackTest, AnAttackRefusedByTheLimitsShowsWhyAndJoinsNothing) {
  // Another player used Germany's last land attack meanwhile.
  for (Computer* c : {&w.net.a, &w.net.b}) SetLandAttacks(c->session, MC::mcGermany, 0);
  w.Declare({w.german[0]});
  {
    SessionScope scope(w.net.a.session);
    ASSERT_FALSE(w.net.a.messages().Shown().empty());
    EXPECT_EQ(w.net.a.messages().Shown().back().text,
              "Another player has already used too many land attack activities.");
    EXPECT_TRUE(w.Moving().Moving());
    EXPECT_FALSE(w.Moving().StackMoving());
  }
  w.net.Settle();
  for (Computer* c : {&w.net.a, &w.net.b}) {
    EXPECT_FALSE(c->session.control.TryMoveSucceeded);
    EXPECT_EQ(AttackWorld::Combat(*c), nullptr);
    EXPECT_EQ(GetUnitLocation(w.On(*c, w.german[0])).Column, kLand.x);
  }
  w.ExpectAlike();
}

// A major power out of land attacks may still add units to an attack its
// units make already; a power with none left may not start its own share.
TEST(LandAttackLimits, ATriedAttackCountsTheUnitsAlreadyInTheHexsCombat) {
  struct Case {
    const char* name;
    bool germanAttacksFirst;  // a German unit joins while Germany has attacks
    bool italianTries;        // the try names the Italian unit, else a German one
    TPhase phase;
    bool stands;
  };
  for (const Case& c : {
           Case{"Germany out, no combat", false, false, TPhase::pLandCombatDeclaration, false},
           Case{"Germany out, Germans attack", true, false, TPhase::pLandCombatDeclaration, true},
           Case{"Italy out, only Germans attack", true, true, TPhase::pLandCombatDeclaration,
                false},
           Case{"outside the declaration phase", false, false, TPhase::pParadrop, true},
       }) {
    SCOPED_TRACE(c.name);
    AttackWorld w;
    if (c.germanAttacksFirst) w.Declare({w.german[0]});
    w.net.Settle();
    for (Computer* computer : {&w.net.a, &w.net.b}) {
      SetLandAttacks(computer->session, MC::mcGermany, 0);
      computer->session.Game()->BypassPhase(c.phase);
    }
    const std::uint16_t trying = c.italianTries ? w.italian : w.german[1];
    w.Try(trying);
    for (Computer* computer : {&w.net.a, &w.net.b}) {
      EXPECT_EQ(computer->session.control.TryMoveSucceeded, c.stands);
      const std::vector<std::int32_t> attackers = AttackWorld::Attackers(*computer);
      EXPECT_EQ(std::count(attackers.begin(), attackers.end(), trying), c.stands ? 1 : 0);
    }
    w.ExpectAlike();
  }
}

// Communist China attacks on its own count: with none left, its unit joins
// only an attack that Communist Chinese units already make, whatever the
// rest of China has left.
TEST_F(LandAttackTest, CommunistChinaCountsItsOwnLandAttacks) {
  const std::uint16_t nationalist = w.Corps(fixture::NationalistChina, kLand);
  const std::uint16_t communists[] = {w.Corps(fixture::CommunistChina, kLand),
                                      w.Corps(fixture::CommunistChina, kLand)};
  for (Computer* c : {&w.net.a, &w.net.b}) SetLandAttacks(c->session, MC::mcChina, 5);
  const auto join = [&](std::uint16_t id) {
    TRL_LAAd added;
    added.Hex = kOtherLand;
    added.Count = 1;
    added.Units = {{id, 0, 0}};
    w.Make(added);
  };
  const auto tryAttack = [&](std::uint16_t id) {
    for (Computer* c : {&w.net.a, &w.net.b}) c->session.Game()->CommunistChinaCurrLimits.LandAttacks = 0;
    w.Try(id);
    return w.net.a.session.control.TryMoveSucceeded && w.net.b.session.control.TryMoveSucceeded;
  };
  join(nationalist);
  EXPECT_FALSE(tryAttack(communists[0])) << "a Nationalist attack only";
  join(communists[1]);
  EXPECT_TRUE(tryAttack(communists[0]));
  w.ExpectAlike();
}

// --- Joining and leaving ----------------------------------------------------------------------

TEST_F(LandAttackTest, UndoingTheAttackTakesTheUnitOutAndGivesTheLimitBack) {
  w.Declare({w.german[0]});
  w.net.Settle();
  ASSERT_EQ(LandAttacks(w.net.b.session, MC::mcGermany), 1);
  // The undo of the unit's declaration, as the declaring player makes it.
  TRL_LADl left;
  left.UNum = w.german[0];
  w.Make(left, true);
  for (Computer* c : {&w.net.a, &w.net.b}) {
    EXPECT_EQ(AttackWorld::Combat(*c), nullptr);
    EXPECT_FALSE(w.On(*c, w.german[0]).ActiveUnit());
    EXPECT_EQ(LandAttacks(c->session, MC::mcGermany), 2);
  }
  w.ExpectAlike();
}

// A paradrop's units join the attack on the hex, spending the major power's
// land attack once on every computer though the record travels; artillery
// joining in ground support bombards.
TEST_F(LandAttackTest, UnitsJoinAlikeOnBothComputersAndArtilleryBombardsInGroundSupport) {
  struct Case {
    TPhase phase;
    std::uint16_t unit;
    bool bombards;
    std::uint8_t attacksLeft;
  };
  for (const Case& c : {Case{TPhase::pParadrop, w.german[0], false, 1},
                        Case{TPhase::pGroundSupport, w.artillery, true, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.phase));
    for (Computer* computer : {&w.net.a, &w.net.b}) computer->session.Game()->BypassPhase(c.phase);
    TRL_LAAd added;
    added.Hex = kOtherLand;
    added.Count = 1;
    added.Units = {{c.unit, 0, 0}};
    w.Make(added);
    for (Computer* computer : {&w.net.a, &w.net.b}) {
      EXPECT_EQ(w.On(*computer, c.unit).Bombarding(), c.bombards);
      const std::vector<std::int32_t> attackers = AttackWorld::Attackers(*computer);
      EXPECT_EQ(std::count(attackers.begin(), attackers.end(), c.unit), 1);
      EXPECT_EQ(LandAttacks(computer->session, MC::mcGermany), c.attacksLeft);
    }
    w.ExpectAlike();
  }
}

TEST_F(LandAttackTest, ALineNamingNoLandUnitJoinsNobody) {
  TRL_LAAd added;
  added.Hex = kOtherLand;
  added.Count = 2;
  added.Units = {{w.german[0], 0, 0}, {9999, 0, 0}};
  w.Make(added);
  for (Computer* c : {&w.net.a, &w.net.b}) {
    EXPECT_EQ(AttackWorld::Combat(*c), nullptr);
    EXPECT_EQ(LandAttacks(c->session, MC::mcGermany), 2);
  }
}

// A sea invader keeps its place in the attack unless the invasion is taken
// back with it; the last attacker leaving for want of supply cancels the
// combat with a word to the players.
TEST_F(LandAttackTest, LeavingAnAttackKeepsInvadersAndTellsOfACombatCancelledBySupply) {
  w.Declare({w.german[0]});
  w.net.Settle();
  for (Computer* c : {&w.net.a, &w.net.b}) w.On(*c, w.german[0]).SetSeaInvading(true);
  TRL_LADl left;
  left.UNum = w.german[0];
  left.OutOfSupply = true;
  w.Make(left, true);
  for (Computer* c : {&w.net.a, &w.net.b}) {
    EXPECT_EQ(AttackWorld::Attackers(*c), std::vector<std::int32_t>{w.german[0]});
  }

  for (Computer* c : {&w.net.a, &w.net.b}) w.On(*c, w.german[0]).SetSeaInvading(false);
  w.Make(left, true);
  for (Computer* c : {&w.net.a, &w.net.b}) {
    EXPECT_EQ(AttackWorld::Combat(*c), nullptr);
    ASSERT_FALSE(c->messages().Shown().empty());
    const std::string& text = c->messages().Shown().back().text;
    EXPECT_TRUE(text.starts_with("The land combat in ")) << text;
    EXPECT_TRUE(text.ends_with(" was cancelled because all of the attacking units are out of "
                               "supply."))
        << text;
  }
  w.ExpectAlike();
}

// Taking the invasion back with the last attacker ends the invasion of the
// hex: a unit dropped without the movement to enter the hex is disorganised,
// and each invader claims the hex again by its combat factors.
TEST_F(LandAttackTest, TakingBackTheLastInvaderEndsTheInvasionAndClaimsTheHexAgain) {
  const std::uint16_t dropped = w.Corps(fixture::Germany, kOtherLand, TUnitType::utParatroop);
  for (Computer* c : {&w.net.a, &w.net.b}) {
    c->session.Game()->BypassPhase(TPhase::pParadrop);
    TUnit& unit = w.On(*c, dropped);
    unit.SetInvading(true);
    unit.SetParadropping(true);
    unit.SetMove(0);
  }
  TRL_LAAd added;
  added.Hex = kOtherLand;
  added.Count = 1;
  added.Units = {{dropped, 0, 0}};
  w.Make(added);
  ASSERT_NE(AttackWorld::Combat(w.net.b), nullptr);
  TRL_LADl left;
  left.UNum = dropped;
  left.DeleteInvading = true;
  w.Make(left, true);
  for (Computer* c : {&w.net.a, &w.net.b}) {
    const TUnit& unit = w.On(*c, dropped);
    EXPECT_EQ(AttackWorld::Combat(*c), nullptr);
    EXPECT_FALSE(unit.Invading());
    EXPECT_FALSE(unit.Paradropping());
    EXPECT_TRUE(unit.Disrupted());
    EXPECT_NE(c->session.hexControlChanges->Find(kOtherLand.x, kOtherLand.y), nullptr);
    EXPECT_TRUE(c->messages().Shown().empty());
  }
  w.ExpectAlike();
}

}  // namespace land_attack_test
}  // namespace veltrana
