// The end of a naval combat round and of a combat, the stay-or-abort step
// and the type decision, on one computer: German ships in sea area 3's Axis
// boxes, British ones in the Allied boxes, the Axis initiating.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/naval_abort_queue.h"
#include "game/naval_combat_hex.h"
#include "combat/naval_combat_step.h"
#include "combat/naval_type_choice.h"
#include "countries/major_power_sets.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "phases/impulse_fixture.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_naval_combat.h"
#include "recordlog/records_try_moves.h"
#include "recordlog/records_turn.h"
#include "standins/rule_not_built.h"
#include "world/sea_area.h"

namespace veltrana::testing {
namespace naval_combat_rounds_test {

using enum TUnitType;
using enum TNavalCombatSubPhase;
using enum TNavalUnitDamage;

constexpr TSmallPoint AxisBox(int Section) { return {static_cast<std::int16_t>(38 + Section), 61}; }
constexpr TSmallPoint AlliedBox(int Section) {
  return {static_cast<std::int16_t>(38 + Section), 60};
}

class NavalCombatRounds : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    game().BypassPhase(TPhase::pNavalCombatA);
    if (TPhaseObj* object = game().PhaseObject(TPhase::pNavalCombatA)) object->Initialized = true;
    NavalCombats(session()).Add(std::make_unique<TNavalCombatHex>(session(), &area(), false, 0));
    game().CurrNavalCombatID = 0;
    combat().IncludedSections = {0x1F, 0x1F};
    NavalCombatSteps(session()).NavalCombatUnderWay = true;
  }
  TSeaArea& area() { return *session().seaAreas->GetItem(kSeaArea); }
  TNavalCombatHex& combat() { return *CurrNavalCombat(session()); }
  TNavalUnit* German(TUnitType Type, int Section = 0) {
    return Ship(Type, fixture::Germany, AxisBox(Section));
  }
  TNavalUnit* British(TUnitType Type, int Section = 0) {
    return Ship(Type, fixture::UnitedKingdom, AlliedBox(Section));
  }
  void At(TNavalCombatSubPhase Sub) {
    game().FNCSubPhase = static_cast<std::uint8_t>(Sub);
    game().NavalCombatStepReady = true;
  }
  std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (const auto& m : messages().Shown()) texts.push_back(m.text);
    return texts;
  }
  static bool Has(const std::vector<std::string>& Texts, const std::string& Text) {
    return std::find(Texts.begin(), Texts.end(), Text) != Texts.end();
  }
};

TEST_F(NavalCombatRounds, TheRoundsEndSettlesEveryShipsResult) {
  TNavalUnit* halfAborted = German(utCruiser);
  TNavalUnit* aborted = German(utBattleship);
  TNavalUnit* inPort = Ship(utNavalTransport, fixture::Germany, kLand);
  TLandUnit* cargo = Infantry(fixture::Germany, kLand);
  inPort->SetTransType(TTransType::trtyIng1);
  inPort->SetTransLink(1, cargo);
  cargo->SetTransType(TTransType::trtyBy1);
  cargo->SetTransLink(1, inPort);
  British(utCruiser);
  halfAborted->SetNavalCombatResult(nudHalfAbort);
  aborted->SetNavalCombatResult(nudAbort);
  inPort->SetNavalCombatResult(nudDamage);
  combat().CombatType = TNavalCombatType::ncSurface;
  At(NCspEndRound);

  NavalCombatStep(session());

  EXPECT_EQ(halfAborted->NavalCombatResult(), nudNone);
  EXPECT_TRUE(aborted->Aborting());
  EXPECT_TRUE(aborted->ForcedAbort());
  EXPECT_EQ(aborted->NavalCombatResult(), nudAbort) << "kept for the abort";
  EXPECT_EQ(Count("212"), 1);
  // The damaged ship in port goes to repair, its cargo to next turn.
  EXPECT_EQ(Count("211"), 1);
  EXPECT_EQ(inPort->UnitPlace(), TUnitPlacement::upRepair);
  EXPECT_TRUE(inPort->Damaged());
  EXPECT_FALSE(cargo->OnMap);
  EXPECT_FALSE(cargo->AboardTransport());
  EXPECT_FALSE(cargo->Disrupted());
  EXPECT_TRUE(Has(Shown(), "Inf will arrive next turn as a reinforcement for " +
                               major(MC::mcGermany)->GetName() + "."));
  // The aborting ship waits in the queue; the next round is numbered.
  ASSERT_EQ(game().AbortingUnits.NavalAbortQueue.size(), 1u);
  EXPECT_EQ(aborted->QueueNumber(), 1);
  EXPECT_EQ(combat().CombatRound, 2);
  EXPECT_EQ(combat().CombatType, TNavalCombatType::ncNone);
  EXPECT_EQ(game().PendingNCSubPhase, static_cast<std::uint8_t>(NCspAbortA))
      << "no carrier plane is in the air";
}

TEST_F(NavalCombatRounds, AKamikazeIsLostAtTheRoundsEnd) {
  Option(TOptionalRule::Kamikazes, true);
  British(utCruiser);
  German(utCruiser);
  TAirUnit* kamikaze = Plane(utNavalAir, fixture::Germany, AxisBox(0));
  kamikaze->SetKamikaze(true);
  At(NCspEndRound);
  NavalCombatStep(session());
  EXPECT_EQ(Count("39"), 1);
  EXPECT_TRUE(kamikaze->Destroyed());
  EXPECT_EQ(major(MC::mcGermany)->Pilots_Lost_This_Turn, 1);
  EXPECT_FALSE(area().SeaStack()->UnitInStack(kamikaze));
}

TEST_F(NavalCombatRounds, ATieForTheAbortQuestionGoesToTheFirstMajorPower) {
  TMajorCountry* france = major(MC::mcFrance);
  france->SetRelations(major(MC::mcGermany)->ID, TRelations::crWar);
  major(MC::mcGermany)->SetRelations(france->ID, TRelations::crWar);
  German(utCruiser);
  Ship(utCruiser, fixture::France, AlliedBox(0));
  British(utCruiser);
  At(NCspAbortD);
  // The question is closed from the title bar: that is Abort.
  MC asked = MC::mcGermany;
  shell().dialogFakes[28] = [&] {
    asked = FirstMajorCountryIn(session(), game().DeciderMPGroup())->Value;
    EXPECT_TRUE(NavalCombatSteps(session()).AbortDecisionAsked);
    session().view.navalCombatChoice->CloseBox();
    return 7;
  };
  NavalCombatStep(session());
  EXPECT_EQ(asked, MC::mcCommonwealth);
  EXPECT_EQ(Count("213"), 1);
  EXPECT_EQ(Count("214"), 2) << "the French and British cruisers abort";
  EXPECT_TRUE(NavalCombatSteps(session()).NonInitiatingSideAbortDecided);
  EXPECT_EQ(game().PendingNCSubPhase, static_cast<std::uint8_t>(NCspNextRound));
}

// With the Allies gone, the stay-or-abort step ends the combat: the
// message, this computer's acknowledgement, and the combat's end queues the
// aborting ships, the initiating side's first, each group a number: the
// round's end queues those already aborting, then the damaged ship made to
// abort follows. The queue is then served: the German cruiser's group
// is first, and the window offers it alone.
TEST_F(NavalCombatRounds, WithNobodyToContinueTheCombatEndsAndItsAbortingShipsQueue) {
  TNavalUnit* german = German(utCruiser);
  TNavalUnit* british = British(utCruiser);
  TNavalUnit* damaged = German(utLightCruiser);
  damaged->SetDamaged(true);
  german->SetAborting(true);
  british->SetAborting(true);
  At(NCspAbortA);
  std::vector<TUnit*> offered;
  messages().navalAbortQueueScript = [&offered](TNavalAbortQueueSelForm& form) {
    offered = form.Current;
    form.MoveToSelected({0});
    form.OKClick();
  };
  NavalCombatStep(session());
  EXPECT_EQ(offered, std::vector<TUnit*>{german});
  EXPECT_EQ(Count("106"), 1);
  EXPECT_TRUE(Has(Shown(), "Allied side does not have units to continue the naval combat in "
                           "Sea 3."));
  EXPECT_EQ(Count("196"), 1);
  EXPECT_EQ(Count("590"), 1);
  EXPECT_EQ(NavalCombats(session()).Count(), 0);
  EXPECT_EQ(game().CurrNavalCombatID, -1);
  EXPECT_TRUE(damaged->Aborting()) << "a damaged ship at sea is made to abort";
  EXPECT_EQ(german->QueueNumber(), 1);
  EXPECT_EQ(british->QueueNumber(), 2);
  EXPECT_EQ(damaged->QueueNumber(), 3);
  EXPECT_EQ(game().AbortingUnits.NavalAbortQueue.size(), 2u) << "the chosen cruiser left it";
  EXPECT_TRUE(stacks().NavalAbortMoveUnits.UnitInStack(german)) << "it makes its abort move";
  EXPECT_EQ(game().CurrentDigression, static_cast<std::uint8_t>(TDigression::digNavalCombatAbort));
}

TEST_F(NavalCombatRounds, AStormStartsTheTypeDecisionAtTheSubmarines) {
  German(utCruiser);
  British(utCruiser);
  combat().AFound = true;
  combat().WinningSide = TSides::sdAxis;
  combat().LosingSide = TSides::sdAllied;
  session().weather[static_cast<std::size_t>(area().WeatherZone)] = TWeatherTypes::wStorm;
  At(NCspIncludeSeaBoxes);
  NavalCombatStep(session());
  EXPECT_EQ(combat().CombatTypeDecisionPoint, 3);
  EXPECT_EQ(Count("189"), 1) << "the British in one section are included unasked";
}

TEST_F(NavalCombatRounds, SectionsTravelAsOneNumber) {
  At(NCspIncludeSeaBoxes);
  TRL_NCPB record;
  record.Side = 1;
  record.IncludedTypes = 9;
  MakeGRLRecord(session(), record, TGRLTransaction::New, false);
  EXPECT_EQ(combat().IncludedSections[1], 0x09) << "sections 0 and 3";
  EXPECT_EQ(game().PendingNCSubPhase, static_cast<std::uint8_t>(NCspIncludeUSUnits));
  // A number no five sections make is refused and changes nothing.
  record.IncludedTypes = 40;
  MakeGRLRecord(session(), record, TGRLTransaction::New, false);
  EXPECT_EQ(combat().IncludedSections[1], 0x09);
}

TEST_F(NavalCombatRounds, ARecordForNoCombatIsRefused) {
  NavalCombats(session()).Clear();
  game().CurrNavalCombatID = -1;
  TRL_NCSR search;
  search.InitRoll = 3;
  search.NonInitRoll = 4;
  MakeGRLRecord(session(), search, TGRLTransaction::New, true);
  TRL_NCDe drop;
  drop.NavalCombatIndex = 0;
  MakeGRLRecord(session(), drop, TGRLTransaction::New, true);
  EXPECT_EQ(NavalCombats(session()).Count(), 0);
  EXPECT_TRUE(messages().Shown().empty());
}

// Only aborting ships left and no combat: the step never touches a
// missing combat; it serves the queue first.
TEST_F(NavalCombatRounds, WithOnlyTheAbortQueueLeftTheStepServesItAndTouchesNoCombat) {
  NavalCombats(session()).Clear();
  game().CurrNavalCombatID = -1;
  TNavalUnit* german = German(utCruiser);
  german->FQueueNumber = 1;
  game().AbortingUnits.NavalAbortQueue.push_back(static_cast<std::uint16_t>(german->ID));
  At(NCspSearch);
  NavalCombatStep(session());
  EXPECT_EQ(messages().navalAbortQueueShown, 1);
  EXPECT_TRUE(game().AbortingUnits.NavalAbortQueue.empty());
  EXPECT_EQ(game().CurrNavalCombatID, -1);
}

// A transport still naming a counter that left play (here one in the removed
// pool) as its cargo: the window offers the transport with its cargo on the
// map only, so the group recorded names no unit off the map; a record naming
// one anyway is refused and leaves the chosen group as it was.
TEST_F(NavalCombatRounds, CargoOffTheMapNeitherShowsNorJoinsTheAbortGroup) {
  TNavalUnit* transport = German(utNavalTransport);
  TLandUnit* aboard = Infantry(fixture::Germany, AxisBox(0));
  TLandUnit* gone = Infantry(fixture::Germany, kLand);
  gone->MoveToRemovedPool();
  transport->SetTransType(TTransType::trtyIng2);
  transport->SetTransLink(1, gone);
  transport->SetTransLink(2, aboard);
  for (TLandUnit* cargo : {gone, aboard}) {
    cargo->SetTransType(TTransType::trtyBy1);
    cargo->SetTransLink(1, transport);
  }
  transport->FQueueNumber = 1;
  game().AbortingUnits.NavalAbortQueue.push_back(static_cast<std::uint16_t>(transport->ID));
  std::vector<TUnit*> offered;
  std::vector<TUnit*> chosen;
  messages().navalAbortQueueScript = [&](TNavalAbortQueueSelForm& form) {
    offered = form.Current;
    form.MoveToSelected({0});
    chosen = form.Chosen;
    form.OKClick();
  };
  ProcessNavalAbortQueue(session(), 2);
  EXPECT_EQ(offered, (std::vector<TUnit*>{transport, aboard}));
  EXPECT_EQ(chosen, (std::vector<TUnit*>{transport, aboard}));
  EXPECT_EQ(Count("106"), 2);
  EXPECT_TRUE(stacks().NavalAbortMoveUnits.UnitInStack(transport)) << "it makes its abort move";
  EXPECT_FALSE(stacks().NavalAbortMoveUnits.UnitInStack(gone));

  TUnitStack& group = stacks().NavalAbortMovingStack;
  group.TUnitStack::Clear();
  group.Add(transport);
  TRL_UAQS stray;
  stray.Clear = true;
  stray.UNum = static_cast<std::uint16_t>(gone->ID);
  MakeGRLRecord(session(), stray, TGRLTransaction::New, false);
  EXPECT_EQ(group.Count(), 1);
  EXPECT_TRUE(group.UnitInStack(transport));
}

}  // namespace naval_combat_rounds_test
}  // namespace veltrana::testing
