// A whole partisan phase on two computers: Anna (Germany) on a, Ben (the
// USSR, the master) on b. Poland, conquered by Germany, has partisans that
// the USSR commands. The master rolls (its dice picked by hand), creates
// them (28) and names the USSR's countries (353, then 354); Ben places them
// from the tray on his computer, one on the German infantry's hex, ends the
// placement, the partisans overrun the infantry, and both computers go on
// to the entry phase. The games are alike after every record.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../countries/country_fixture.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "phases/partisan_phase.h"
#include "phases/turn_fixture.h"
#include "game/setup_groups.h"
#include "game/setup_tray.h"
#include "support/game_fixture.h"
#include "support/scripted_player.h"
#include "support/two_computers.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana::testing {
namespace partisan_phase_two_computers_test {

using MC = TMajorCountries;
using namespace fixture;

constexpr TSmallPoint kGermanHex{51, 30};

// The entry phase's own rules are not part of this test: it only begins.
class TEntryBegins : public TPhaseObj {
 public:
  TEntryBegins() : TPhaseObj(TPhase::pEntry) {}
  void Initialize() override {}
};

void BuildGame(Computer& c, std::int32_t local) {
  Session& s = c.session;
  SessionScope scope(s);
  BuildTwoPlayerGame(c, 2, local);
  s.seaAreas = std::make_unique<TSeaAreaTable>();
  s.map = std::make_unique<TMap>();
  s.map->Bind(s.countries.get(), s.seaAreas.get());
  s.countries->MapSeam = s.map.get();
  s.gameUnits = std::make_unique<TUnitTable>();
  CreateUnitStacks(s);
  CreateMovingStacks(s);
  s.setup.legalMajorCountries = 0x1FF;
  s.setup.optionalRules[static_cast<std::size_t>(TOptionalRule::Partisans)] = true;
  TKROVGame& game = *s.Game();
  game.BypassDate(TDate(TTurn::tMayJun, 1942));
  game.BypassPhase(TPhase::pEndOfAction);
  game.FDeciderP = s.players->GetItem(0);
  game.ReplacePhaseObject(TPhase::pEntry, std::make_unique<TEntryBegins>());
  for (std::int16_t column = 50; column < 54; ++column) {
    s.map->SetTerrain(column, 30, TTerrainTypes::teClear);
    s.map->SetHexCountryID(column, 30, Poland);
    s.map->SetCityPortLabel(column, 30, -1);
    s.map->SetHexControlID(column, 30, Germany);
  }
  auto* poland = s.countries->AllCountries.GetItem(Poland)->AsMinorCountry();
  poland->Conqueror = s.countries->Major(MC::mcGermany);
  poland->CompletelyConquered = true;
  poland->SetControllingPartisanCountry(s.countries->Major(MC::mcUSSR));
  poland->SetNeutralThisYear(false);
  poland->Partisans = 14;  // less the infantry's garrison of 1: 13
  poland->PartisanChance = 100;
  auto* infantry = new TLandUnit("", false, Germany, TUnitType::utInfantry, 1941);
  infantry->MoveInto({TUnitPlacement::upOnMap, kGermanHex.x, kGermanHex.y, TTurn::tJanFeb}, false);
}

class WholePartisanPhaseOnTwoComputers : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildGame(net.a, 0);
    BuildGame(net.b, 1);
    net.GoOnline();
    net.b.session.view.options.PickDice = true;
    for (Computer* c : {&net.a, &net.b}) c->transport().sent.clear();
  }
  static TKROVGame& Game(Computer& c) { return *c.session.Game(); }
  static TPhasePartisans& Phase(Computer& c) {
    return *static_cast<TPhasePartisans*>(Game(c).PhaseObject(TPhase::pPartisan));
  }
  static int Partisans(Computer& c) {
    int n = 0;
    const TUnitTable& units = *c.session.gameUnits;
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      const TUnit* u = units.GetItem(i);
      n += u != nullptr && u->UnitType() == TUnitType::utPartisan;
    }
    return n;
  }
  static bool InfantryOnMap(Computer& c) {
    const TMapStack* stack = c.session.unitStacks->UnitStackTable->GetItem(kGermanHex.x, kGermanHex.y);
    return stack != nullptr &&
           stack->UnitCount([](const TUnit& u) { return u.UnitType() == TUnitType::utInfantry; }) > 0;
  }
  // The received lines are applied one control step at a time; whenever
  // both computers stand still (nothing waits, no phase changing) the games
  // are compared.
  void ApplyOneByOneAndCompare(const std::string& when) {
    while (TwoComputers::Waiting(net.a) + TwoComputers::Waiting(net.b) > 0) {
      Computer& c = TwoComputers::Waiting(net.a) > 0 ? net.a : net.b;
      TwoComputers::Step(c);
      if (TwoComputers::Waiting(net.a) + TwoComputers::Waiting(net.b) == 0 &&
          !Game(net.a).PhaseChanging && !Game(net.b).PhaseChanging) {
        EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b))
            << when << ": in phase " << static_cast<int>(Game(c).Phase()) << " applied on "
            << (&c == &net.a ? "a" : "b")
            << FirstDifference(SharedTextOf(net.a), SharedTextOf(net.b), "a", "b");
      }
    }
  }
  TwoComputers net;
};

TEST_F(WholePartisanPhaseOnTwoComputers, RollsPlacementAndOverrunLeaveBothComputersAlike) {
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    SessionScope scope(net.b.session);
    ASSERT_TRUE(IsMasterComputer(net.b.session));
  }
  // The master: 1 against 100, partisans; 1 against 13, two units; the
  // trial's factors, then each unit's.
  for (int roll : {1, 1, 1, 1, 1}) net.b.messages().ExpectNumber("dice.number", roll);
  {
    SessionScope scope(net.b.session);
    Game(net.b).SetPendingPhase(TPhase::pPartisan);
  }
  TwoComputers::Step(net.b);
  EXPECT_EQ(net.b.messages().PendingAnswers(), 0u);
  ApplyOneByOneAndCompare("the rolls");
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_EQ(Game(*c).Phase(), TPhase::pPartisan);
    EXPECT_EQ(Partisans(*c), 2);
    EXPECT_TRUE(c->session.countries->Major(MC::mcUSSR)->MinorsToSetup.test(Poland));
    EXPECT_EQ(Phase(*c).TerminateFlag, TPhasePartisans::kPlacing);
  }
  std::vector<std::string> kinds;
  for (const std::string& line : net.b.transport().sent) kinds.push_back(line.substr(0, line.find(',')));
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "28"), 2);
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "353"), 1);
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "354"), 1);
  for (const std::string& line : net.a.transport().sent) {
    EXPECT_EQ(line.find("28,"), std::string::npos) << "Anna's computer rolls nothing: " << line;
  }

  // Ben places both from his tray, the first on the infantry's hex.
  ASSERT_NE(ShownTrayOf(net.b), nullptr);
  EXPECT_EQ(ShownTrayOf(net.a), nullptr);
  ScriptedSetupPlayer ben(7);
  const auto placed = ben.PlaceTray(
      net, net.b, 2, [](Session&, const TUnit&) { return std::vector<TSmallPoint>{kGermanHex, {52, 30}}; });
  ASSERT_EQ(placed.placed.size(), 2u) << (placed.unplaced.empty() ? "" : placed.unplaced.front().text);
  ApplyOneByOneAndCompare("the placement");

  // Ben ends it: the partisans overrun the infantry everywhere, and the
  // master goes on to the entry phase.
  {
    SessionScope scope(net.b.session);
    DoneCommand(net.b.session);
  }
  // Ben's computer takes its next control step before the games are
  // compared: the overrun goes on there as on Anna's.
  TwoComputers::Step(net.b);
  for (int i = 0; i < 200; ++i) {
    const bool there = Game(net.a).Phase() == TPhase::pEntry && Game(net.b).Phase() == TPhase::pEntry &&
                       !Game(net.a).PhaseChanging && !Game(net.b).PhaseChanging &&
                       TwoComputers::Waiting(net.a) == 0 && TwoComputers::Waiting(net.b) == 0;
    if (there) break;
    ApplyOneByOneAndCompare("the end of the placement");
    TwoComputers::Step(net.b);
    TwoComputers::Step(net.a);
  }
  ExpectComputersAlike(net, "in the entry phase");
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_EQ(Game(*c).Phase(), TPhase::pEntry);
    EXPECT_FALSE(InfantryOnMap(*c));
    EXPECT_EQ(Phase(*c).TerminateFlag, TPhasePartisans::kDone);
    EXPECT_FALSE(c->session.countries->Major(MC::mcUSSR)->MinorsToSetup.any());
  }
}

}  // namespace partisan_phase_two_computers_test
}  // namespace veltrana::testing
