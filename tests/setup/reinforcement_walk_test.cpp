// The reinforcement phase walked through every power that has units
// arriving: Germany and Italy (the side with the initiative) and then the
// USSR each get their tray in turn, place their infantry by clicks on the
// tray and a press on their city, and press End Phase; the phase then hands
// over to lending. On one computer with every power played there, and on
// two computers (Anna's Axis on one, Ben's Allies, the master, on the
// other) whose games stay alike after every line.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../phases/turn_fixture.h"
#include "../units/stack_fixture.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "movement/move_execution.h"
#include "units/move_results.h"
#include "game/phase_obj.h"
#include "savegame/saved_game.h"
#include "game/setup_groups.h"
#include "game/setup_tray.h"
#include "support/done_ended_phase.h"
#include "support/game_fixture.h"
#include "support/logged_lines.h"
#include "support/text_difference.h"
#include "support/two_computers.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana::testing {
namespace reinforcement_walk_test {

using MC = TMajorCountries;

// Each power's city and the infantry arriving there this turn.
struct Arrival {
  MC power;
  TCountryID country;
  TSmallPoint city;
  const char* name;
};

const std::vector<Arrival> kArrivals = {
    {MC::mcGermany, fixture::Germany, kLand, "Berlin Corps"},
    {MC::mcItaly, fixture::Italy, {60, 30}, "Roma Corps"},
    {MC::mcUSSR, fixture::USSR, {70, 15}, "Moskva Corps"},
};

// The turn that ends, and the one whose reinforcement phase starts.
const TDate kTurn{TTurn::tJulAug, 1941};
const TDate kNextTurn{TTurn::tSepOct, 1941};

// The stack world with a city of each arriving power, its infantry in the
// production pool for this turn, the game standing after its victory check
// with the Axis holding the initiative.
void BuildReinforcingWorld(Computer& computer) {
  Session& s = computer.session;
  s.gameUnits = std::make_unique<TUnitTable>();
  BuildStackWorld(s);
  TMap& map = *s.map;
  for (const Arrival& a : kArrivals) {
    map.SetTerrain(a.city.x, a.city.y, TTerrainTypes::teClear);
    map.SetHexCountryID(a.city.x, a.city.y, a.country);
    map.SetHexControlID(a.city.x, a.city.y, a.country);
    map.SetCity(a.city.x, a.city.y, TCityTypes::cyCity);
    map.FCityList.Add(TSiteClass::City, a.city.x, a.city.y, nullptr);
  }
  TKROVGame& game = *s.Game();
  game.BypassDate(kTurn);
  for (const Arrival& a : kArrivals) {
    auto* corps = new TLandUnit(a.name, false, a.country, TUnitType::utInfantry, 1941);
    corps->MoveToProduction(kNextTurn.Turn, kNextTurn.Year, false);
  }
  StandAfterSetup(s);
  game.BypassPhase(TPhase::pVictory);
  game.FInitiativeSide = TSides::sdAxis;
}

TLandUnit* Corps(Session& s, const Arrival& a) {
  for (std::int32_t i = 0; i < s.gameUnits->Count(); ++i) {
    auto* corps = dynamic_cast<TLandUnit*>(s.gameUnits->GetItem(i));
    if (corps != nullptr && corps->GetName() == a.name) return corps;
  }
  return nullptr;
}

// The player at a computer whose tray is shown with units in it places them
// all: each line clicked until its unit is in hand, then a press on the
// power's city. The power whose tray it was, or none.
std::optional<MC> PlaceFromTray(Computer& computer) {
  Session& s = computer.session;
  SessionScope scope(s);
  TSetupForm* tray = SetupFormOf(s);
  if (tray == nullptr || !tray->Visible || tray->LandNavalViewer.Count() == 0) return std::nullopt;
  const MC power = s.Game()->LocalMajorPower()->Value;
  const auto arrival = std::find_if(kArrivals.begin(), kArrivals.end(),
                                    [power](const Arrival& a) { return a.power == power; });
  if (arrival == kArrivals.end()) {
    ADD_FAILURE() << "a tray for power " << static_cast<int>(power);
    return power;
  }
  for (int guard = 0; guard < 8 && SetupFormOf(s) == tray && tray->LandNavalViewer.Count() > 0;
       ++guard) {
    TUnit* unit = tray->LandNavalViewer.Unit(0);
    for (int click = 0; click < 3 && !unit->OnTheMove; ++click)
      tray->LandNavalViewerClick(0, false);
    EXPECT_TRUE(unit->OnTheMove) << unit->GetName();
    TMoveKeys keys;
    keys.ShiftState = TMoveKeys::kLeftButton;
    EXPECT_TRUE(PressMoveTo(s, arrival->city.x, arrival->city.y, keys)) << unit->GetName();
  }
  return power;
}

std::string TextOf(Computer& c) {
  SessionScope scope(c.session);
  return SharedSavedGameText(c.session);
}

class ReinforcementWalk : public SessionTest {};

void ExpectEveryCorpsInItsCity(Session& s) {
  for (const Arrival& a : kArrivals) {
    const TLandUnit* corps = Corps(s, a);
    ASSERT_NE(corps, nullptr);
    EXPECT_TRUE(corps->OnMap) << a.name;
    EXPECT_EQ(corps->Hex(), a.city) << a.name;
  }
}

// Plays one computer until the game stands in lending; the powers whose
// trays were placed, in order.
std::vector<MC> PlayToLending(Computer& computer) {
  Session& s = computer.session;
  std::vector<MC> trays;
  std::vector<TPhase> entered{s.Game()->Phase()};
  for (int i = 0; i < 5000 && s.Game()->Phase() != TPhase::pLending; ++i) {
    if (const auto power = PlaceFromTray(computer)) {
      trays.push_back(*power);
      continue;
    }
    PlayStep(computer, entered);
  }
  EXPECT_EQ(s.Game()->Phase(), TPhase::pLending);
  return trays;
}

TEST_F(ReinforcementWalk, EveryPowerWithArrivalsGetsItsTrayInTurnOnOneComputer) {
  BuildSolitaireGame(computer, TScenarioType::scGlobalWar);
  BuildReinforcingWorld(computer);
  session().Game()->SetPendingPhase(TPhase::pReinforcement);
  EXPECT_EQ(PlayToLending(computer), (std::vector<MC>{MC::mcGermany, MC::mcItaly, MC::mcUSSR}));
  ExpectEveryCorpsInItsCity(session());
}

// Berlin already holds a German corps, and two arrive: the check as the tray
// opens finds room in Berlin, but the first corps placed takes the last of
// it. The check made again after that placement sends the second to the
// next turn ("There is no place for these units to arrive."), the tray
// closes, and the phase goes on to lending instead of waiting for a Done
// that the tray, still holding a unit no hex takes, refuses for good.
TEST_F(ReinforcementWalk, AUnitThatAPlacementLeavesWithoutRoomWaitsForTheNextTurn) {
  BuildSolitaireGame(computer, TScenarioType::scGlobalWar);
  BuildReinforcingWorld(computer);
  auto* standing = new TLandUnit("Standing Corps", false, fixture::Germany, TUnitType::utInfantry, 1941);
  standing->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
  auto* second = new TLandUnit("Second Corps", false, fixture::Germany, TUnitType::utInfantry, 1941);
  second->MoveToProduction(kNextTurn.Turn, kNextTurn.Year, false);
  const TUnit* first = Corps(session(), kArrivals[0]);
  ASSERT_NE(first, nullptr);
  session().Game()->SetPendingPhase(TPhase::pReinforcement);
  messages().ExpectChoices("setup.no_room", std::vector<int>{});
  bool germanPlaced = false;
  std::vector<TPhase> entered{session().Game()->Phase()};
  for (int i = 0; i < 5000 && session().Game()->Phase() != TPhase::pLending; ++i) {
    TSetupForm* tray = SetupFormOf(session());
    const bool german = tray != nullptr && tray->Visible && tray->LandNavalViewer.Count() > 0 &&
                        session().Game()->LocalMajorPower()->Value == MC::mcGermany;
    if (german && !germanPlaced) {
      ASSERT_EQ(tray->LandNavalViewer.Count(), 2) << "both corps may arrive as the tray opens";
      germanPlaced = true;
      TUnit* unit = tray->LandNavalViewer.Unit(0);
      for (int click = 0; click < 3 && !unit->OnTheMove; ++click) tray->LandNavalViewerClick(0, false);
      TMoveKeys keys;
      keys.ShiftState = TMoveKeys::kLeftButton;
      ASSERT_TRUE(PressMoveTo(session(), kLand.x, kLand.y, keys)) << unit->GetName();
      continue;
    }
    if (!german && PlaceFromTray(computer)) continue;
    PlayStep(computer, entered);
  }
  EXPECT_EQ(session().Game()->Phase(), TPhase::pLending);
  ASSERT_TRUE(germanPlaced);
  ASSERT_EQ(messages().multiListRequests.size(), 1u);
  EXPECT_EQ(messages().multiListRequests.front().caption, "There is no place for these units to arrive.");
  const TUnit* placed = first->OnMap ? first : second;
  const TUnit* waiting = first->OnMap ? second : first;
  EXPECT_EQ(placed->Hex(), kLand);
  EXPECT_FALSE(waiting->OnMap);
  EXPECT_TRUE(waiting->InProduction);
  EXPECT_EQ(waiting->ProductionTurn, TTurn::tNovDec);
}

// Italy's home is conquered, and a second Italian corps arrives this turn:
// Italy's player chooses the one that arrives, the other waits a turn.
constexpr const char* kSecondItalian = "Napoli Corps";

void ConquerItalyWithTwoCorpsArriving(Computer& computer) {
  Session& s = computer.session;
  auto* second = new TLandUnit(kSecondItalian, false, fixture::Italy, TUnitType::utInfantry, 1941);
  second->MoveToProduction(kNextTurn.Turn, kNextTurn.Year, false);
  s.countries->AllCountries.GetItem(fixture::Italy)->Conqueror = s.countries->Major(MC::mcUSSR);
}

TUnit* Named(Session& s, const std::string& name) {
  for (std::int32_t i = 0; i < s.gameUnits->Count(); ++i) {
    TUnit* unit = s.gameUnits->GetItem(i);
    if (unit != nullptr && unit->GetName() == name) return unit;
  }
  return nullptr;
}

struct ConqueredChoice {
  const char* name;
  // The line chosen, if any; the chosen corps is placed in Italy's city,
  // the other one waits for the next turn.
  std::vector<int> chosen;
};

class ConqueredHomeArrival : public SessionTest,
                             public ::testing::WithParamInterface<ConqueredChoice> {};

TEST_P(ConqueredHomeArrival, OnlyTheChosenUnitArrivesAndTheOthersWaitATurn) {
  const ConqueredChoice& c = GetParam();
  BuildSolitaireGame(computer, TScenarioType::scGlobalWar);
  BuildReinforcingWorld(computer);
  ConquerItalyWithTwoCorpsArriving(computer);
  session().Game()->SetPendingPhase(TPhase::pReinforcement);
  messages().ExpectChoice("setup.conquered_arrival", c.chosen.front());
  const std::vector<MC> trays = PlayToLending(computer);
  ASSERT_EQ(messages().listRequests.size(), 1u);
  const auto& asked = messages().listRequests.front();
  EXPECT_EQ(asked.caption, "Select one unit to arrive this turn.");
  EXPECT_EQ(asked.prompt, "Select one unit to arrive this turn.");
  EXPECT_EQ(messages().unitDialogsShown, 1) << "asked through the unit dialog";
  EXPECT_FALSE(asked.canCancel);
  std::vector<std::string> items = asked.items;
  std::sort(items.begin(), items.end());
  EXPECT_EQ(items, (std::vector<std::string>{kSecondItalian, "Roma Corps"}));
  std::vector<std::string> placedNames;
  for (int line : c.chosen) placedNames.push_back(asked.items.at(static_cast<std::size_t>(line)));
  const bool italyPlaces = !placedNames.empty();
  EXPECT_EQ(trays, italyPlaces ? (std::vector<MC>{MC::mcGermany, MC::mcItaly, MC::mcUSSR})
                               : (std::vector<MC>{MC::mcGermany, MC::mcUSSR}));
  for (const std::string& name : {std::string(kSecondItalian), std::string("Roma Corps")}) {
    SCOPED_TRACE(name);
    const TUnit* corps = Named(session(), name);
    ASSERT_NE(corps, nullptr);
    const bool placed =
        std::find(placedNames.begin(), placedNames.end(), name) != placedNames.end();
    EXPECT_EQ(corps->OnMap, placed);
    if (!placed) {
      EXPECT_EQ(corps->UnitPlace(), TUnitPlacement::upProduction);
      EXPECT_EQ(corps->ProductionTurn, TTurn::tNovDec);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ConqueredHomeArrival,
                         ::testing::Values(ConqueredChoice{"FirstListed", {0}},
                                           ConqueredChoice{"SecondListed", {1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Anna's Axis on computer a, Ben's Allies on b, the master; each computer
// builds the world, then Extra. Both play until they stand in lending (which
// here only waits for Done), the
// games compared whenever a tray's drops have reached the other computer.
struct TwoComputerWalk {
  std::vector<MC> traysA;
  std::vector<MC> traysB;
};

template <class Extra>
TwoComputerWalk WalkOnTwoComputers(TwoComputers& net, Extra&& extra) {
  TwoComputerWalk walk;
  for (int local : {0, 1}) {
    Computer& c = local == 0 ? net.a : net.b;
    SessionScope scope(c.session);
    BuildTwoPlayerGame(c, 2, local);
    BuildReinforcingWorld(c);
    extra(c);
    c.session.Game()->FDeciderP = c.session.players->GetItem(0);
    // The next phase only waits, so that both computers stand in it.
    c.session.Game()->ReplacePhaseObject(TPhase::pLending,
                                         std::make_unique<TPhaseEndedByDone>(TPhase::pLending));
  }
  net.GoOnline();
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    SessionScope scope(net.b.session);
    EXPECT_TRUE(IsMasterComputer(net.b.session));
    net.b.session.Game()->SetPendingPhase(TPhase::pReinforcement);
  }
  std::vector<TPhase> enteredA{TPhase::pVictory};
  std::vector<TPhase> enteredB{TPhase::pVictory};
  const auto inLending = [&net] {
    return net.a.session.Game()->Phase() == TPhase::pLending &&
           net.b.session.Game()->Phase() == TPhase::pLending;
  };
  for (int i = 0; i < 20000 && !inLending(); ++i) {
    for (Computer* c : {&net.b, &net.a}) {
      if (const auto power = PlaceFromTray(*c)) {
        (c == &net.a ? walk.traysA : walk.traysB).push_back(*power);
        net.Settle();
        EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b))
            << "after the tray of power " << static_cast<int>(*power)
            << FirstDifference(TextOf(net.a), TextOf(net.b), "a", "b");
        continue;
      }
      PlayStep(*c, c == &net.a ? enteredA : enteredB);
    }
  }
  net.Settle();
  EXPECT_TRUE(inLending());
  // Each subphase change is sent once: a power with nothing to place moves
  // on with one record.
  for (Computer* c : {&net.a, &net.b}) {
    std::string previous;
    for (const std::string& line : c->transport().sent) {
      if (line.rfind("12,", 0) != 0) continue;
      EXPECT_NE(LineWithoutNumbers(line), previous) << line;
      previous = LineWithoutNumbers(line);
    }
  }
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b))
      << FirstDifference(TextOf(net.a), TextOf(net.b), "a", "b");
  return walk;
}

TEST(ReinforcementWalkOnTwoComputers, EachPlayerPlacesHisPowersInTurnAndTheGamesStayAlike) {
  TwoComputers net;
  const TwoComputerWalk walk = WalkOnTwoComputers(net, [](Computer&) {});
  EXPECT_EQ(walk.traysA, (std::vector<MC>{MC::mcGermany, MC::mcItaly}));
  EXPECT_EQ(walk.traysB, std::vector<MC>{MC::mcUSSR});
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    ExpectEveryCorpsInItsCity(c->session);
  }
}

// Only Anna's computer asks which Italian corps arrives; Ben's computer
// holds the same arrival and the same delay.
TEST(ReinforcementWalkOnTwoComputers, AConqueredHomesChoiceReachesTheOtherComputer) {
  TwoComputers net;
  net.a.messages().ExpectChoice("setup.conquered_arrival", 1);
  const TwoComputerWalk walk = WalkOnTwoComputers(net, ConquerItalyWithTwoCorpsArriving);
  EXPECT_EQ(walk.traysA, (std::vector<MC>{MC::mcGermany, MC::mcItaly}));
  ASSERT_EQ(net.a.messages().listRequests.size(), 1u);
  EXPECT_TRUE(net.b.messages().listRequests.empty());
  const std::string chosen = net.a.messages().listRequests.front().items.at(1);
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    for (const std::string& name : {std::string(kSecondItalian), std::string("Roma Corps")}) {
      SCOPED_TRACE(name);
      const TUnit* corps = Named(c->session, name);
      ASSERT_NE(corps, nullptr);
      EXPECT_EQ(corps->OnMap, name == chosen);
      EXPECT_EQ(corps->ProductionTurn == TTurn::tNovDec, name != chosen);
    }
  }
}

}  // namespace reinforcement_walk_test
}  // namespace veltrana::testing
