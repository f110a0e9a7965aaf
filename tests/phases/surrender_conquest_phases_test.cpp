// The surrender phase: which powers are offered to surrender, to whom, and
// how completely; the answer carried to both computers by record 494. The
// conquest phase: its step runs on every computer and 118 lets it end.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "../units/stack_fixture.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "countries/trade_agreement.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "phases/surrender_conquest_phases.h"
#include "game/country_question.h"
#include "phases/turn_fixture.h"
#include "support/game_fixture.h"
#include "support/logged_lines.h"
#include "game/state_digest.h"
#include "support/shared_game_text.h"
#include "support/text_difference.h"
#include "support/two_computers.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_stacks.h"
#include "world/factory_list.h"
#include "world/map.h"
#include "world/named_places.h"

namespace veltrana::testing {
namespace surrender_conquest_phases_test {

using MC = TMajorCountries;

// France's home on the stack world: land hexes of France, factories with
// their printed values, rings of land around a factory hex.
struct FranceMap {
  Session& s;
  TMap& map() { return *s.map; }
  TGovernedArea* Power(MC mc) { return s.countries->Major(mc); }

  void Land(TSmallPoint hex, MC holder) {
    map().SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
    map().SetHexCountryID(hex.x, hex.y, Power(MC::mcFrance)->ID);
    map().SetHexControlID(hex.x, hex.y, Power(holder)->ID);
  }
  void Factory(TSmallPoint hex, int printed, MC holder) {
    Land(hex, holder);
    map().SetCity(hex.x, hex.y, TCityTypes::cyCity);
    for (int i = 0; i < printed; ++i) map().FFactoryList.FactoryAdd(hex.x, hex.y, false);
    map().FFactoryList.SetPrintedFactory(hex.x, hex.y, printed);
  }
  // The first Count hexes around the hex become France's land, held by the
  // holder; the others stay sea.
  void Ring(TSmallPoint hex, int count, MC holder) {
    for (THexsideRange side = 0; side < count; ++side) Land(TMap::AdjacentHex(hex.x, hex.y, side), holder);
  }
  void Infantry(TSmallPoint hex, MC owner) {
    Land(hex, MC::mcFrance);
    auto* unit = new TLandUnit("Inf", false, Power(owner)->ID, TUnitType::utInfantry, 1940);
    unit->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
  }
};

// Factory hexes far enough apart that no two are neighbours.
TSmallPoint Site(int i) { return {static_cast<std::int16_t>(100 + 4 * i), 100}; }

void AtWar(Session& s, MC a, MC b) {
  TMajorCountry* x = s.countries->Major(a);
  TMajorCountry* y = s.countries->Major(b);
  x->SetRelations(y->ID, TRelations::crWar);
  y->SetRelations(x->ID, TRelations::crWar);
}

class Surrender : public StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    UseScenario(TScenarioType::scGlobalWar);
    session().setup.legalCountries.set();
    session().setup.legalMajorCountries = kAllMajorCountries;
    AtWar(session(), MC::mcGermany, MC::mcFrance);
    AtWar(session(), MC::mcItaly, MC::mcFrance);
  }
  FranceMap france{session()};
  TMajorCountry* France() { return major(MC::mcFrance); }
};

// --- Who may surrender ------------------------------------------------------

struct OfferCase {
  const char* name;
  int german;            // factory hexes (1 each) Germany holds
  int french;            // factory hexes France holds
  int frenchRing;        // counting hexes around each French factory
  MC ringHolder;         // who holds them
  bool enemyStack;       // a German corps in France (no factory)
  bool offered;
};

class SurrenderOffer : public Surrender, public ::testing::WithParamInterface<OfferCase> {};

// More than half of the printed factories held counts; a French factory
// whose every land neighbour Germany holds counts as held, one with no land
// around it (an island) does not; a home without factories surrenders to
// an enemy stack on it.
TEST_P(SurrenderOffer, AHomeMostlyInEnemyHandsIsOfferedToSurrender) {
  const OfferCase& c = GetParam();
  int i = 0;
  for (int n = 0; n < c.german; ++n) france.Factory(Site(i++), 1, MC::mcGermany);
  for (int n = 0; n < c.french; ++n) {
    france.Factory(Site(i), 1, MC::mcFrance);
    france.Ring(Site(i++), c.frenchRing, c.ringHolder);
  }
  if (c.enemyStack) france.Infantry({100, 110}, MC::mcGermany);
  EXPECT_EQ(MayOfferSurrender(session(), *France()), c.offered);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SurrenderOffer,
    ::testing::Values(OfferCase{"ThreeOfFiveHeld", 3, 2, 6, MC::mcFrance, false, true},
                      OfferCase{"TwoOfFiveHeld", 2, 3, 6, MC::mcFrance, false, false},
                      OfferCase{"SurroundedFactoriesCountAsHeld", 2, 3, 6, MC::mcGermany, false, true},
                      OfferCase{"IslandFactoriesStayFrench", 2, 3, 0, MC::mcGermany, false, false},
                      OfferCase{"NoFactoryAnEnemyStack", 0, 0, 0, MC::mcFrance, true, true},
                      OfferCase{"NoFactoryNoEnemy", 0, 0, 0, MC::mcFrance, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- To whom ----------------------------------------------------------------

struct ConquerorCase {
  const char* name;
  bool italyHoldsOne;   // Italy holds a 1-factory hex itself (6)
  int germanRing;       // German hexes around a French 1-factory hex (1 each)
  bool ringBroken;      // one more hex around it is French
  int italianCorps;     // Italian corps standing in France
  int germanCorps;
  MC expected;
};

class SurrenderConquerorOf : public Surrender, public ::testing::WithParamInterface<ConquerorCase> {};

TEST_P(SurrenderConquerorOf, TheEnemyHoldingMostFactoryValueTakesThePower) {
  const ConquerorCase& c = GetParam();
  if (c.italyHoldsOne) france.Factory(Site(0), 1, MC::mcItaly);
  if (c.germanRing > 0) {
    france.Factory(Site(1), 1, MC::mcFrance);
    france.Ring(Site(1), c.germanRing, MC::mcGermany);
    if (c.ringBroken) france.Land(TMap::AdjacentHex(Site(1).x, Site(1).y, 5), MC::mcFrance);
  }
  for (int n = 0; n < c.italianCorps; ++n) france.Infantry({static_cast<std::int16_t>(100 + n), 110}, MC::mcItaly);
  for (int n = 0; n < c.germanCorps; ++n) france.Infantry({static_cast<std::int16_t>(110 + n), 110}, MC::mcGermany);
  const TMajorCountry* conqueror = SurrenderConqueror(session(), *France());
  ASSERT_NE(conqueror, nullptr);
  EXPECT_EQ(conqueror->Value, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SurrenderConquerorOf,
    ::testing::Values(
        // 6 for Italy's own factory against 5 for Germany's five hexes.
        ConquerorCase{"ADirectHoldingWeighsSixTimes", true, 5, false, 0, 0, MC::mcItaly},
        // 6 against 6: the first power in order.
        ConquerorCase{"ATieGoesToTheFirstPower", true, 6, false, 0, 0, MC::mcGermany},
        // A French hex beside the factory: Germany's ring counts nothing,
        // nothing counts by factories, and the corps decide.
        ConquerorCase{"ABrokenRingLeavesItToTheCorps", false, 5, true, 2, 1, MC::mcItaly},
        ConquerorCase{"NothingCountsGermany", false, 0, false, 0, 0, MC::mcGermany}),
    [](const auto& info) { return std::string(info.param.name); });

// --- How completely ---------------------------------------------------------

// A minor country aligned with (or in the force pool of) the surrendering
// power keeps the surrender incomplete; a Commonwealth member is held out
// by the Commonwealth's minors.
TEST_F(Surrender, AnAlignedMinorKeepsTheSurrenderIncomplete) {
  EXPECT_EQ(HoldsOutAfterSurrender(session(), *France()), nullptr);
  France()->SetRelations(fixture::Spain, TRelations::crForcePool);
  EXPECT_EQ(HoldsOutAfterSurrender(session(), *France()), country(fixture::Spain));
  France()->SetRelations(fixture::Spain, TRelations::crNeutral);
  TGovernedArea* australia = country(fixture::Australia);
  EXPECT_EQ(HoldsOutAfterSurrender(session(), *australia), nullptr);
  major(MC::mcCommonwealth)->SetRelations(fixture::Spain, TRelations::crAligned);
  EXPECT_EQ(HoldsOutAfterSurrender(session(), *australia), country(fixture::Spain));
  EXPECT_EQ(HoldsOutAfterSurrender(session(), *France()), nullptr);
}

// Barbarossa and Guadalcanal offer nothing, whatever the map shows.
TEST_F(Surrender, TwoScenariosOfferNoSurrender) {
  for (int i = 0; i < 3; ++i) france.Factory(Site(i), 1, MC::mcGermany);
  for (const auto scenario : {TScenarioType::scGlobalWar, TScenarioType::scBarbarossa,
                              TScenarioType::scGuadalcanal}) {
    SCOPED_TRACE(static_cast<int>(scenario));
    UseScenario(scenario);
    SetPhase(TPhase::pSurrender);
    auto* phase = static_cast<TPhaseSurrender*>(session().Game()->PhaseObject(TPhase::pSurrender));
    ASSERT_NE(phase, nullptr);
    phase->Initialize();
    EXPECT_EQ(phase->SurrenderedSet.test(France()->ID), scenario == TScenarioType::scGlobalWar);
  }
}

// --- On two computers -------------------------------------------------------

// Where the two computers part: the first part of the digest, and the first
// line of the saved game where they differ.
std::string PartedDigests(TwoComputers& net) {
  const std::string part = FirstPartingPart(net.a, net.b);
  if (part.empty()) return "";
  return part + "; " + FirstDifference(SharedTextOf(net.a), SharedTextOf(net.b), "Anna", "Ben");
}

// Ben's computer (the master) enters the conquest phase and both computers
// play until each has left it (at most 100 steps each); the phases each
// entered. With EveryStep, the two are compared whenever no line waits.
struct ConquestPhasePlay {
  std::vector<TPhase> enteredA{TPhase::pSetup};
  std::vector<TPhase> enteredB{TPhase::pSetup};
  static bool Left(const std::vector<TPhase>& entered) {
    return entered.size() >= 2 && entered[1] == TPhase::pConquest && entered.back() != TPhase::pConquest;
  }
  bool LeftA() const { return Left(enteredA); }
  bool LeftB() const { return Left(enteredB); }
};

ConquestPhasePlay PlayConquestPhase(TwoComputers& net, bool EveryStep) {
  ConquestPhasePlay play;
  {
    SessionScope scope(net.b.session);
    EXPECT_TRUE(IsMasterComputer(net.b.session));
    net.b.session.Game()->SetPendingPhase(TPhase::pConquest);
  }
  for (int i = 0; i < 100 && !(play.LeftA() && play.LeftB()); ++i) {
    if (!play.LeftB()) PlayStep(net.b, play.enteredB);
    if (!play.LeftA()) PlayStep(net.a, play.enteredA);
    if (EveryStep && TwoComputers::Waiting(net.a) + TwoComputers::Waiting(net.b) == 0) {
      EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b))
          << "step " << i << ": " << PartedDigests(net);
      if (::testing::Test::HasFailure()) break;
    }
  }
  net.Settle();
  return play;
}

struct AnswerCase {
  const char* name;
  bool yes;
  bool spainAligned;
  const char* message;  // shown on both computers
  // An American corps, neutral to Germany, stands in a French hex that the
  // incomplete conquest hands over: it must relocate, both computers wait
  // for the relocation and Ben's Done ends it.
  bool americanCorps = false;
};

class SurrenderOnTwoComputers : public ::testing::TestWithParam<AnswerCase> {};

// Germany holds both of France's factory hexes. Ben, at the master, plays
// France: his computer asks "Surrender France to Germany?" and sends the
// answer (494); both computers carry it out alike (Yes: France conquered,
// completely unless Spain stands with it) and move on to the victory phase
// and, on the game's last turn, to its end.
TEST_P(SurrenderOnTwoComputers, TheAnswerTravelsAndBothComputersMoveOn) {
  const AnswerCase& c = GetParam();
  TwoComputers net;
  for (int local : {0, 1}) {
    Computer& k = local == 0 ? net.a : net.b;
    SessionScope scope(k.session);
    BuildTwoPlayerGame(k, 2, local);
    StandAfterSetup(k.session);
    k.session.Game()->BypassDate(k.session.Game()->EndDate());
    k.session.Game()->FDeciderP = k.session.players->GetItem(0);
    k.session.gameUnits = std::make_unique<TUnitTable>();
    BuildStackWorld(k.session);
    AtWar(k.session, MC::mcGermany, MC::mcFrance);
    FranceMap france{k.session};
    france.Factory(Site(0), 1, MC::mcGermany);
    france.Factory(Site(1), 2, MC::mcGermany);
    if (c.spainAligned) {
      k.session.countries->Major(MC::mcFrance)->SetRelations(fixture::Spain, TRelations::crAligned);
    }
    if (c.americanCorps) france.Infantry(Site(3), MC::mcUnitedStates);
  }
  net.GoOnline();
  // As the program's control timer does, a computer that waits applies the
  // lines it has received.
  for (Computer* k : {&net.a, &net.b}) {
    k->events().AddPump([k] {
      if (TwoComputers::Waiting(*k) <= 0) return false;
      TwoComputers::Step(*k);
      return true;
    });
  }
  // A player whose power decides in a digression gives his Done (the corps
  // stays where it stands), whichever computer waits meanwhile.
  const auto playersDone = [&net] {
    for (Computer* k : {&net.a, &net.b}) {
      SessionScope scope(k->session);
      const TKROVGame* game = k->session.Game();
      if (game != nullptr && game->DigressionInProgress && game->LocalDeciding &&
          TwoComputers::Waiting(*k) == 0) {
        MajorPowerDone(k->session);
        return true;
      }
    }
    return false;
  };
  net.a.events().AddPump(playersDone);
  net.b.events().AddPump(playersDone);
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << PartedDigests(net);
  net.b.messages().ExpectYesNo("surrender.ask", c.yes);
  // France, not completely conquered, takes the first new home offered.
  if (c.spainAligned) net.b.messages().ExpectChoice(country_question_ids::kChooseCountry, 0);
  {
    SessionScope scope(net.b.session);
    ASSERT_TRUE(IsMasterComputer(net.b.session));
    net.b.session.Game()->SetPendingPhase(TPhase::pSurrender);
  }
  std::vector<TPhase> enteredA{TPhase::pSetup};
  std::vector<TPhase> enteredB{TPhase::pSetup};
  // The game's last turn: both computers come to rest at its end.
  const auto reached = [](const std::vector<TPhase>& entered) {
    return std::find(entered.begin(), entered.end(), TPhase::pGameEnd) != entered.end();
  };
  for (int i = 0; i < 2000 && !(reached(enteredA) && reached(enteredB)); ++i) {
    PlayStep(net.b, enteredB);
    PlayStep(net.a, enteredA);
    if (TwoComputers::Waiting(net.a) + TwoComputers::Waiting(net.b) == 0) {
      ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b))
          << "step " << i << ": " << PartedDigests(net);
    }
  }
  net.Settle();
  const std::vector<TPhase> expected{TPhase::pSetup, TPhase::pSurrender, TPhase::pVictory,
                                     TPhase::pGameEnd};
  EXPECT_EQ(enteredA, expected) << Ordinals(enteredA);
  EXPECT_EQ(enteredB, expected) << Ordinals(enteredB);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << PartedDigests(net);
  EXPECT_EQ(net.b.messages().Asked().front(), "surrender.ask");
  EXPECT_TRUE(net.a.messages().Asked().empty());
  const std::vector<std::string> fromB = SentKinds(net.b, 0);
  const std::vector<std::string> fromA = SentKinds(net.a, 0);
  EXPECT_EQ(std::count(fromB.begin(), fromB.end(), "494"), 1);
  EXPECT_EQ(std::count(fromA.begin(), fromA.end(), "494"), 0);
  net.OnBoth([&](Computer& k) {
    const TMajorCountry* france = k.session.countries->Major(MC::mcFrance);
    EXPECT_EQ(france->Conqueror, c.yes ? k.session.countries->Major(MC::mcGermany) : nullptr);
    EXPECT_EQ(france->CompletelyConquered, c.yes && !c.spainAligned);
    const auto& shown = k.messages().Shown();
    const bool told = std::any_of(shown.begin(), shown.end(),
                                  [&](const ShownMessage& m) { return m.text == c.message; });
    EXPECT_EQ(told, c.yes);
    if (c.americanCorps) {
      const TUnit* corps = k.session.gameUnits->GetItem(0);
      EXPECT_TRUE(corps->OnMap);
      EXPECT_EQ(k.session.unitStacks->RelocateStack.Count(), 0);
      EXPECT_FALSE(k.session.Game()->DigressionInProgress);
    }
  });
  if (c.americanCorps) {
    EXPECT_EQ(std::count(fromB.begin(), fromB.end(), "588"), 1) << "the relocation starts on the master";
    EXPECT_EQ(std::count(fromA.begin(), fromA.end(), "588"), 0);
    EXPECT_EQ(std::count(fromB.begin(), fromB.end(), "65"), 1) << "Ben's Done ends it";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SurrenderOnTwoComputers,
    ::testing::Values(
        AnswerCase{"No", false, false, ""},
        AnswerCase{"Yes", true, false, "France surrendered to Germany and is completely conquered."},
        AnswerCase{"YesWithSpainAligned", true, true,
                   "France surrendered to Germany (France is incompletely conquered).", false},
        // France's fall also gives the United States an entry action, which
        // the master writes inside its run of the conquest: the relocation
        // must give back the same deciders on both computers.
        AnswerCase{"YesAndAnAmericanCorpsRelocates", true, true,
                   "France surrendered to Germany (France is incompletely conquered).", true}),
    [](const auto& info) { return std::string(info.param.name); });


// Japan's home, two cities and a factory, all held by the United States at war with it,
// and a Japanese cruiser at sea. Ben's computer, the master, enters the
// conquest phase and finds Japan completely conquered; the ship waits for
// a new owner of Japan's side, so 553 names Germany and Anna's computer
// opens the new-owner dialog there (its lines travel); 118 ends the phase.
// The two computers are alike at every still point (the conquest runs
// inside the master's first step, the other stepping within its waits)
// and at the end: the ship's waiting mark is cleared by the 374 on both.
// A German fighter stranded in an American hex goes to the rebase stack
// through its line (the search is the master's alone); one in a Japanese
// hex the United States hold is overrun there: it gets away to the rebase
// stack, or, disrupted, it is destroyed; either way the other computer
// takes the master's lines and both hold the same stacks and units. With
// a fighter to rebase, both wait for the rebasing.
enum class FighterAt { kNowhere, kStranded, kOverrun, kOverrunDisrupted };

struct FighterCase {
  const char* name;
  FighterAt at;
  int rebasing;     // the units on the rebase stack at the end
  bool destroyed;   // the fighter is off the map
};

class ConquestPhaseOnTwoComputers : public ::testing::TestWithParam<FighterCase> {};

TEST_P(ConquestPhaseOnTwoComputers, AMajorPowerFallsAndItsShipsNewOwnerIsChosenOnTheAxisComputer) {
  const FighterCase& param = GetParam();
  const bool stranded = param.rebasing > 0;
  TwoComputers net;
  for (int local : {0, 1}) {
    Computer& k = local == 0 ? net.a : net.b;
    SessionScope scope(k.session);
    BuildTwoPlayerGame(k, 2, local);
    StandAfterSetup(k.session);
    k.session.Game()->FDeciderP = k.session.players->GetItem(0);
    k.session.gameUnits = std::make_unique<TUnitTable>();
    BuildStackWorld(k.session);
    AtWar(k.session, MC::mcUnitedStates, MC::mcJapan);
    TMap& map = *k.session.map;
    const TCountryID japan = k.session.countries->Major(MC::mcJapan)->ID;
    const TCountryID us = k.session.countries->Major(MC::mcUnitedStates)->ID;
    for (std::int16_t column : {100, 101, 102}) {
      map.SetTerrain(column, 100, TTerrainTypes::teClear);
      map.SetHexCountryID(column, 100, japan);
      map.SetHexControlID(column, 100, us);
      if (column != 101) map.SetCity(column, 100, TCityTypes::cyCity);
    }
    map.FFactoryList.FactoryAdd(100, 100, false);
    map.FFactoryList.SetPrintedFactory(100, 100, 1);
    map.SetFactoryHex(100, 100, true);
    auto* ship = new TNavalUnit("Ship", japan, TUnitType::utCruiser, 1940);
    ship->MoveInto({TUnitPlacement::upOnMap, kSea.x, kSea.y, TTurn::tJanFeb}, false);
    if (param.at != FighterAt::kNowhere) {
      auto* fighter = new TAirUnit("Plane", 1940, TUnitType::utFighter,
                                   k.session.countries->Major(MC::mcGermany)->ID);
      std::int16_t column = 101;
      if (param.at == FighterAt::kStranded) {
        column = 110;
        map.SetTerrain(column, 100, TTerrainTypes::teClear);
        map.SetHexCountryID(column, 100, us);
        map.SetHexControlID(column, 100, us);
      }
      fighter->SetRange(4);
      fighter->MoveInto({TUnitPlacement::upOnMap, column, 100, TTurn::tJanFeb}, false);
      if (param.at == FighterAt::kOverrunDisrupted) fighter->SetDisrupted(true);
    }
  }
  net.GoOnline();
  int shownOnA = 0;
  int shownOnB = 0;
  net.a.shell().dialogFakes[33] = [&] {
    ++shownOnA;
    return 1;
  };
  net.b.shell().dialogFakes[33] = [&] {
    ++shownOnB;
    return 1;
  };
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << PartedDigests(net);
  const ConquestPhasePlay play = PlayConquestPhase(net, true);
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(play.LeftA(), !stranded) << Ordinals(play.enteredA);
  EXPECT_EQ(play.LeftB(), !stranded) << Ordinals(play.enteredB);
  EXPECT_EQ(shownOnA, 1);
  EXPECT_EQ(shownOnB, 0);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << PartedDigests(net);
  net.OnBoth([&param](Computer& k) {
    const TMajorCountry* japan = k.session.countries->Major(MC::mcJapan);
    EXPECT_TRUE(japan->CompletelyConquered);
    EXPECT_EQ(japan->Conqueror, k.session.countries->Major(MC::mcUnitedStates));
    const TUnit* ship = k.session.gameUnits->GetItem(0);
    const TMajorCountry* owner = ship->ControllingMajorPower();
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->Side(), TSides::sdAxis);
    EXPECT_EQ(ship->Working8Bits(), 0) << "the wait for its new owner is over";
    EXPECT_EQ(k.session.unitStacks->RebaseStack.Count(), param.rebasing);
    if (param.at != FighterAt::kNowhere) {
      const TUnit* fighter = k.session.gameUnits->GetItem(1);
      EXPECT_EQ(fighter->OnMap, !param.destroyed);
    }
  });
  const std::vector<std::string> fromA = SentKinds(net.a, 0);
  const std::vector<std::string> fromB = SentKinds(net.b, 0);
  for (const char* kind : {"117", "553", "118"}) {
    EXPECT_EQ(std::count(fromB.begin(), fromB.end(), kind) > 0, true) << kind;
    EXPECT_EQ(std::count(fromA.begin(), fromA.end(), kind), 0) << kind;
  }
  EXPECT_EQ(std::count(fromB.begin(), fromB.end(), "553"), 1);
  EXPECT_GE(std::count(fromA.begin(), fromA.end(), "84"), 1);
  EXPECT_EQ(std::count(fromA.begin(), fromA.end(), "374"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConquestPhaseOnTwoComputers,
    ::testing::Values(FighterCase{"Plain", FighterAt::kNowhere, 0, false},
                      FighterCase{"Stranded", FighterAt::kStranded, 1, false},
                      FighterCase{"OverrunGetsAway", FighterAt::kOverrun, 1, false},
                      FighterCase{"OverrunDisrupted", FighterAt::kOverrunDisrupted, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A minor country the small files lack, bound to its name.
TMinorCountry* AddMinor(CountryState& cs, const char* name, TNamedCountry named) {
  auto added = std::make_unique<TMinorCountry>(name);
  TMinorCountry* minor = added.get();
  minor->ID = static_cast<TCountryID>(cs.AllCountries.Count());
  cs.AllCountries.Adopt(std::move(added));
  minor->LinkParent(minor);
  cs.NamedIDs[static_cast<std::size_t>(named)] = minor->ID;
  return minor;
}

// Italy's fall ends Turkey's trade with Germany. The master finds the fall
// in its search of the map; the other computer only takes in its lines, and
// must end the agreement alike. The two stand alike whenever no line waits.
TEST(ConquestPhaseTradeOnTwoComputers, ItalysFallEndsTurkeysTradeOnBothComputers) {
  TwoComputers net;
  for (int local : {0, 1}) {
    Computer& k = local == 0 ? net.a : net.b;
    SessionScope scope(k.session);
    BuildTwoPlayerGame(k, 2, local);
    StandAfterSetup(k.session);
    k.session.Game()->FDeciderP = k.session.players->GetItem(0);
    k.session.gameUnits = std::make_unique<TUnitTable>();
    BuildStackWorld(k.session);
    AtWar(k.session, MC::mcUnitedStates, MC::mcItaly);
    CountryState& cs = *k.session.countries;
    if (!k.session.tradeAgreements) k.session.tradeAgreements = std::make_unique<TTradeAgreementTable>();
    TMinorCountry* turkey = AddMinor(cs, "Turkey", TNamedCountry::ncTurkey);
    k.session.tradeAgreements->Add(turkey, cs.Major(MC::mcGermany), 1, 0, 0, TTradeLength::tlPermanent);
    TMap& map = *k.session.map;
    const TCountryID italy = cs.Major(MC::mcItaly)->ID;
    const TCountryID us = cs.Major(MC::mcUnitedStates)->ID;
    for (std::int16_t column : {100, 101, 102}) {
      map.SetTerrain(column, 100, TTerrainTypes::teClear);
      map.SetHexCountryID(column, 100, italy);
      map.SetHexControlID(column, 100, us);
      if (column != 101) map.SetCity(column, 100, TCityTypes::cyCity);
    }
    map.FFactoryList.FactoryAdd(100, 100, false);
    map.FFactoryList.SetPrintedFactory(100, 100, 1);
    map.SetFactoryHex(100, 100, true);
    // Italy falls to the Allies holding Rome and Tripoli, with a garrison
    // larger than its own.
    map.NamedPlaces = std::make_unique<TNamedPlaces>();
    for (std::size_t i = 0; i < TNamedPlaces::kCount; ++i) {
      if (TNamedPlaces::kNames[i] == "Rome") map.NamedPlaces->Hexes[i] = {100, 100};
      if (TNamedPlaces::kNames[i] == "Tripoli") map.NamedPlaces->Hexes[i] = {102, 100};
    }
    auto* infantry = new TLandUnit("Inf", false, us, TUnitType::utInfantry, 1940);
    infantry->MoveInto({TUnitPlacement::upOnMap, 101, 100, TTurn::tJanFeb}, false);
  }
  net.GoOnline();
  net.a.shell().dialogFakes[33] = [] { return 1; };
  net.b.shell().dialogFakes[33] = [] { return 1; };
  // Italy, offered to surrender after its fall, fights on.
  for (Computer* k : {&net.a, &net.b}) {
    k->messages().player = [](std::string_view id, std::string_view) -> std::optional<platform::YesNoCancel> {
      if (id == "surrender.ask") return platform::YesNoCancel::No;
      return std::nullopt;
    };
  }
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << PartedDigests(net);
  const ConquestPhasePlay play = PlayConquestPhase(net, true);
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(play.LeftA() && play.LeftB()) << Ordinals(play.enteredA) << " / " << Ordinals(play.enteredB);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << PartedDigests(net);
  net.OnBoth([](Computer& k) {
    const CountryState& cs = *k.session.countries;
    EXPECT_NE(cs.Major(MC::mcItaly)->Conqueror, nullptr) << "Italy fell";
    // Ethiopia, which Italy had conquered (it has no hex here), is freed by
    // Italy's fall on both computers.
    EXPECT_EQ(cs.AllCountries.GetItem(20)->Conqueror, nullptr) << "Ethiopia";
    EXPECT_LT(k.session.tradeAgreements->FindTA(cs.NamedMinor(TNamedCountry::ncTurkey), cs.Major(MC::mcGermany)), 0)
        << "Turkey still trades with Germany";
  });
}

// Syria, which started under France and is held for Italy, falls to the
// Commonwealth in the master's search, and Ben gives it back to France
// (484). Anna's computer made the conquest's trade check when it took in
// the 117 (Iraq's oil to Syria's conqueror, Syria's own trade gone); the
// master makes it too, so the two stand alike, Iraq trading with France
// again once Syria is back.
TEST(ConquestPhaseTradeOnTwoComputers, AColonyGivenBackToFranceChecksTheTradeOnBothComputers) {
  TwoComputers net;
  for (int local : {0, 1}) {
    Computer& k = local == 0 ? net.a : net.b;
    SessionScope scope(k.session);
    BuildTwoPlayerGame(k, 2, local);
    StandAfterSetup(k.session);
    k.session.Game()->FDeciderP = k.session.players->GetItem(0);
    k.session.gameUnits = std::make_unique<TUnitTable>();
    BuildStackWorld(k.session);
    CountryState& cs = *k.session.countries;
    if (!k.session.tradeAgreements) k.session.tradeAgreements = std::make_unique<TTradeAgreementTable>();
    TMajorCountry* france = cs.Major(MC::mcFrance);
    TMajorCountry* italy = cs.Major(MC::mcItaly);
    TMajorCountry* cw = cs.Major(MC::mcCommonwealth);
    TMinorCountry* syria = AddMinor(cs, "Syria", TNamedCountry::ncSyria);
    TMinorCountry* iraq = AddMinor(cs, "Iraq", TNamedCountry::ncIraq);
    for (const TMinorCountry* added : {syria, iraq}) k.session.setup.legalCountries.set(added->ID);
    syria->HasHexes = true;
    syria->SetControlStart(france);
    syria->SetControllingMajorPower(italy);
    italy->SetRelations(syria->ID, TRelations::crAligned);
    cw->SetRelations(syria->ID, TRelations::crWar);
    AtWar(k.session, MC::mcCommonwealth, MC::mcItaly);
    const TSmallPoint damascus{110, 100};
    syria->SetCapital(damascus);
    TMap& map = *k.session.map;
    map.SetTerrain(damascus.x, damascus.y, TTerrainTypes::teClear);
    map.SetHexCountryID(damascus.x, damascus.y, syria->ID);
    map.SetHexControlID(damascus.x, damascus.y, cw->ID);
    map.SetCity(damascus.x, damascus.y, TCityTypes::cyMinorCapital);
    k.session.tradeAgreements->Add(iraq, france, 1, 0, 0, TTradeLength::tlPermanent);
    k.session.tradeAgreements->Add(syria, france, 1, 0, 0, TTradeLength::tlPermanent);
  }
  net.GoOnline();
  net.a.shell().dialogFakes[33] = [] { return 1; };
  net.b.shell().dialogFakes[33] = [] { return 1; };
  for (Computer* k : {&net.a, &net.b}) {
    k->messages().player = [](std::string_view id, std::string_view) -> std::optional<platform::YesNoCancel> {
      if (id == "conquest.return_to_france") return platform::YesNoCancel::Yes;
      if (id == "surrender.ask") return platform::YesNoCancel::No;
      return std::nullopt;
    };
  }
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << PartedDigests(net);
  const ConquestPhasePlay play = PlayConquestPhase(net, true);
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(play.LeftA() && play.LeftB()) << Ordinals(play.enteredA) << " / " << Ordinals(play.enteredB);
  const auto& asked = net.b.messages().Asked();
  EXPECT_NE(std::find(asked.begin(), asked.end(), "conquest.return_to_france"), asked.end());
  EXPECT_TRUE(net.a.messages().Asked().empty());
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << PartedDigests(net);
  net.OnBoth([](Computer& k) {
    const CountryState& cs = *k.session.countries;
    const TMinorCountry* syria = cs.NamedMinor(TNamedCountry::ncSyria);
    EXPECT_EQ(syria->Conqueror, nullptr) << "Syria went back to France unconquered";
    EXPECT_EQ(syria->ControllingMajorPower(), cs.Major(MC::mcFrance));
    EXPECT_GE(k.session.tradeAgreements->FindTA(cs.NamedMinor(TNamedCountry::ncIraq), cs.Major(MC::mcFrance)), 0)
        << "Iraq trades with France again";
  });
}

}  // namespace surrender_conquest_phases_test
}  // namespace veltrana::testing
