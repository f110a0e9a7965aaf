// A naval air combat in sea area 3 fought online: Anna (the Axis, the
// initiating side) on one computer, Ben (the Allies) on the other. A German
// fighter and naval bomber fly over a German cruiser; a British fighter flies
// over a British cruiser with anti-aircraft guns. The round runs its air
// steps: the air-to-air combat over the combat's place, the British
// anti-aircraft fire at the German bomber, the German air attack (record
// 201) and its results. Only the master draws dice; both computers hold the
// same state whenever both have applied the same records.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "air_fliers.h"
#include "combat/air_to_air_decisions.h"
#include "combat/air_to_air_rolls.h"
#include "combat/air_to_air_step.h"
#include "combat/anti_air_combat.h"
#include "combat/naval_aa_table.h"
#include "game/naval_combat_hex.h"
#include "combat/naval_combat_results.h"
#include "combat/naval_combat_step.h"
#include "combat/naval_type_choice.h"
#include "combat/spend_surprise_form.h"
#include "game/game_subphases.h"
#include "phases/impulse_fixture.h"
#include "support/naval_combat_online.h"
#include "savegame/naval_combat_section.h"
#include "savegame/saved_game_reader.h"
#include "savegame/saved_game_writer.h"
#include "support/shared_game_text.h"
#include "units/air_role.h"
#include "world/sea_area.h"

namespace veltrana::testing {
namespace naval_air_combat_two_computers_test {

using enum TUnitType;
using enum TNavalCombatSubPhase;

constexpr TSmallPoint kAxisBox0{38, 61};
constexpr TSmallPoint kAlliedBox3{41, 60};
constexpr std::uint8_t kBomberAirSea = 4;

TNavalUnit* PlaceShip(TUnitType Type, TCountryID Country, TSmallPoint At, std::uint8_t Attack) {
  auto* ship = new TNavalUnit("Ship", Country, Type, 1940);
  ship->SetMove(4);
  ship->SetRange(8);
  ship->SetAttack(Attack);
  ship->MoveInto({TUnitPlacement::upOnMap, At.x, At.y, TTurn::tJanFeb}, false);
  return ship;
}

// The dice total of an air-to-air roll giving the result code.
int A2ATotalFor(std::uint8_t Code) {
  const std::uint8_t column = AirToAirColumn(0, 0);
  for (int total = 2; total <= 20; ++total) {
    if (AirToAirResultsTable(column, total).Result == Code) return total;
  }
  return 0;
}

// Anti-aircraft factors that roll no die against one bomber.
std::uint8_t QuietAntiAir() {
  for (std::uint8_t aa = 1; aa < 20; ++aa) {
    const TNavalCombatResult cell = GetCombatTableResult(aa, 1, 0);
    if (cell.NCAA1 == 0) return aa;
  }
  return 0;
}

class NavalAirCombatOnline : public ::testing::Test {
 protected:
  void SetUp() override {
    antiAir = QuietAntiAir();
    ASSERT_GT(antiAir, 0);
    net.SameGame([this](Computer& c) {
      BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
      c.session.view.options.PickDice = true;
      PlaceShip(utCruiser, fixture::Germany, kAxisBox0, 4);
      TNavalUnit* british = PlaceShip(utCruiser, fixture::UnitedKingdom, kAlliedBox3, 5);
      british->SetAntiAir(antiAir);
      british->SetDefense(10);
      AirFlier(utFighter, fixture::Germany, kAxisBox0, 4);
      TAirUnit* bomber = AirFlier(utNavalAir, fixture::Germany, kAxisBox0, 1);
      bomber->SetAirSea(kBomberAirSea);
      AirFlier(utFighter, fixture::UnitedKingdom, kAlliedBox3, 4);
      TNavalCombatHex& combat = StandInAxisNavalCombat(c.session);
      combat.IncludedSections = {0x1F, 0x1F};
      combat.CombatType = TNavalCombatType::ncAir;
      combat.AttLeader = c.session.countries->Major(TMajorCountries::mcGermany);
      combat.DefLeader = c.session.countries->Major(TMajorCountries::mcCommonwealth);
      return 0;
    });
    {
      SessionScope scope(net.b.session);
      masterIsB = IsMasterComputer(net.b.session);
    }
    for (Computer* c : {&net.a, &net.b}) {
      c->shell().dialogFakes[TSpendSurpriseForm::kDialogNumber] = [c] {
        c->session.view.spendSurpriseForm->OKClick();
        return 1;
      };
    }
    ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }
  Computer& master() { return masterIsB ? net.b : net.a; }
  Computer& other() { return masterIsB ? net.a : net.b; }
  void MasterSets(TNavalCombatSubPhase Sub) {
    SessionScope scope(master().session);
    master().session.Game()->SetPendingNCSubPhase(static_cast<std::uint8_t>(Sub));
  }
  static TNavalCombatSubPhase Sub(Computer& c) {
    return static_cast<TNavalCombatSubPhase>(c.session.Game()->FNCSubPhase);
  }
  std::vector<std::string> Sent(Computer& c, const std::string& Kind) {
    std::vector<std::string> lines;
    for (const std::string& line : c.transport().sent) {
      if (line.rfind(Kind + ",", 0) == 0) lines.push_back(line);
    }
    return lines;
  }
  static bool Shown(Computer& c, const std::string& Text) {
    for (const auto& m : c.messages().Shown()) {
      if (m.text == Text) return true;
    }
    return false;
  }
  // What each computer's player does when asked: the air-to-air window's
  // buttons (ready, OK after the combat, stay), OK in the anti-aircraft
  // window shown to the bombing side, the first loss the results window
  // offers and then its OK.
  void Play(Computer& c) {
    SessionScope scope(c.session);
    Session& s = c.session;
    if (TAirToAirStep* step = s.airToAir.get()) {
      if (step->AbortStayButtons) {
        A2AStayButtonClick(s);
        return;
      }
      if (step->DecisionButtonVisible || step->Final_Mess_Shown) {
        DecisionButtonClick(s);
        return;
      }
    }
    if (TAntiAirCombat* aa = s.antiAirCombat.get(); aa != nullptr && aa->Visible) {
      if (AntiAirButtonStates(s).OK) {
        ++antiAirOKs[&c];
        AntiAirOKButClick(s);
      }
      return;
    }
    NavalCombatResultsModel* results = NavalCombatResults(s);
    if (results == nullptr || results->Closed()) return;
    if (results->ButtonsVisible && !results->OKEnabled) {
      for (std::int32_t i = 0; i < static_cast<std::int32_t>(results->Targets().size()); ++i) {
        results->Select(i);
        if (results->ButtonEnabled(TNavalResultKind::nrDestroy)) {
          results->DestroyClick();
          return;
        }
      }
    }
    if (results->OKEnabled) results->OKClick();
  }
  // Both computers step and play until the master's combat reaches Until;
  // the digests are compared whenever both have applied the same records
  // and neither has a step of its own still to take (the combat's, or the
  // air-to-air window's timer).
  void Run(TNavalCombatSubPhase Until, int Steps = 120) {
    const auto due = [](Computer& c) {
      return c.session.Game()->NavalCombatStepReady ||
             (c.session.airToAir != nullptr && c.session.airToAir->TimerOn);
    };
    const auto same = [&](const char* When, int I) {
      if (TwoComputers::Waiting(net.a) + TwoComputers::Waiting(net.b) == 0 &&
          net.a.session.GRL().GRLEntryNum == net.b.session.GRL().GRLEntryNum && !due(net.a) &&
          !due(net.b)) {
        ++compared;
        ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b))
            << When << " " << I << ": " << FirstPartingPart(net.a, net.b) << Describe(net.a)
            << Describe(net.b);
      }
    };
    const auto reached = [&] { return Sub(master()) == Until; };
    for (int i = 0; i < Steps && !reached(); ++i) {
      TwoComputers::Step(master());
      same("master stepped", i);
      if (reached()) break;
      net.Settle();
      TwoComputers::Step(other());
      same("other stepped", i);
      if (reached()) break;
      net.Settle();
      Play(net.a);
      Play(net.b);
      net.Settle();
      same("played", i);
    }
  }
  void TearDown() override {
    if (!HasFailure() || std::getenv("NAVAL_AIR_DUMP") == nullptr) return;
    for (Computer* c : {&net.a, &net.b}) {
      std::printf("=== %s\n", c == &master() ? "master" : "other");
      for (const std::string& line : c->transport().sent) std::printf("sent %s\n", line.c_str());
      for (const std::string& line : c->trace().lines) std::printf("trace %s\n", line.c_str());
      for (const auto& m : c->messages().Shown()) std::printf("shown %s\n", m.text.c_str());
    }
  }
  static std::string Describe(Computer& c) {
    const TAirToAirStep* step = c.session.airToAir.get();
    if (step == nullptr) return " [no step]";
    return " [round " + std::to_string(step->A2ACombatRound) + " sub " +
           std::to_string(static_cast<int>(step->SubSubPhase)) + " sel " +
           std::to_string(step->CurrentSelection) + " side " +
           std::to_string(static_cast<int>(step->AttackingSide)) + " combats " +
           std::to_string(step->AirCombatData.size()) + " entry " +
           std::to_string(c.session.GRL().GRLEntryNum) + "]";
  }
  static std::string Section(Session& s) {
    TSavedGameWriter w;
    WriteNavalCombatSection(s, w);
    return w.Take();
  }

  TwoComputers net;
  bool masterIsB = true;
  std::uint8_t antiAir = 0;
  int compared = 0;
  std::map<const Computer*, int> antiAirOKs;
};

TEST_F(NavalAirCombatOnline, TheAirStepsOfARoundRunAlikeOnBothComputers) {
  // The air-to-air rolls: the British defender misses, the German fighter
  // destroys the British fighter.
  master().messages().ExpectNumber("dice.number", A2ATotalFor(4));
  master().messages().ExpectNumber("dice.number", A2ATotalFor(0));
  MasterSets(NCspAirAir);
  Run(NCspAntiAirD);
  ASSERT_EQ(Sub(master()), NCspAntiAirD) << "the air-to-air combat hands on to the anti-aircraft fire";
  EXPECT_EQ(master().messages().PendingAnswers(), 0u);
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    EXPECT_EQ(c->session.airToAir, nullptr) << "the air-to-air step is over";
    int britishFighters = 0;
    for (std::int32_t i = 0; i < c->session.gameUnits->Count(); ++i) {
      const TUnit* u = c->session.gameUnits->GetItem(i);
      if (u != nullptr && u->UnitType() == utFighter && u->Side() == TSides::sdAllied &&
          !u->Destroyed()) {
        ++britishFighters;
      }
    }
    EXPECT_EQ(britishFighters, 0) << "shot down over the sea area";
  }
  // Only the master rolled: the other computer sent no roll result.
  EXPECT_TRUE(Sent(other(), "149").empty());
  EXPECT_TRUE(Sent(other(), "150").empty());
  ASSERT_FALSE(Sent(master(), "127").empty());
  EXPECT_EQ(Sent(master(), "127")[0].substr(Sent(master(), "127")[0].size() - 2), ",1")
      << "surprise is offered before the air-to-air combat's first round";

  // A save between the steps comes back whole: the combats' section read
  // back writes the same text and the digest is unchanged.
  {
    Computer& c = master();
    SessionScope scope(c.session);
    const std::uint64_t before = TwoComputers::Digest(c);
    const std::string first = Section(c.session);
    NavalCombats(c.session).Clear();
    TSavedGameReader r(first, "naval combats");
    ReadNavalCombatSection(r, c.session);
    EXPECT_EQ(Section(c.session), first);
    EXPECT_EQ(TwoComputers::Digest(c), before);
  }

  // The British cruiser fires at the German bomber (no die at its factors),
  // Anna takes the no losses with OK, the Axis has no target for its guns,
  // the German bomber attacks, Ben loses the cruiser and both acknowledge.
  Run(NCspEndRound);
  ASSERT_EQ(Sub(master()), NCspEndRound);
  EXPECT_EQ(antiAirOKs[&net.a], 1) << "the German side took its losses";
  EXPECT_EQ(antiAirOKs[&net.b], 0);
  const std::vector<std::string> query = Sent(master(), "127");
  ASSERT_EQ(query.size(), 2u) << "the air-to-air combat's and the anti-aircraft fire's";
  EXPECT_EQ(query[1].substr(query[1].size() - 2), ",0");
  EXPECT_TRUE(Shown(net.a, "There are no Allied bombers."));
  const std::vector<std::string> fire = Sent(master(), "201");
  ASSERT_EQ(fire.size(), 1u);
  const TNavalCombatResult cell = GetCombatTableResultClamped(kBomberAirSea, 1, 0);
  EXPECT_NE(fire[0].find(",0," + std::to_string(kBomberAirSea) + ",1," + std::to_string(cell.NCX) +
                         "," + std::to_string(cell.NCD) + "," + std::to_string(cell.NCA)),
            std::string::npos)
      << fire[0];
  EXPECT_TRUE(Sent(other(), "201").empty());
  EXPECT_EQ(Sent(net.a, "196").size(), 1u);
  EXPECT_EQ(Sent(net.b, "196").size(), 1u);
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_EQ(c->session.antiAirCombat, nullptr);
    EXPECT_TRUE(c->session.Game()->AntiAirDamageDoneAxis);
  }
  EXPECT_GT(compared, 0);
}

}  // namespace naval_air_combat_two_computers_test
}  // namespace veltrana::testing
