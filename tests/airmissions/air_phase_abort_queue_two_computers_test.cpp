// The end of an air-mission phase with ships still waiting in the naval
// abort queue, on two computers: Anna (the Axis) owns a damaged German
// cruiser at sea, queued to abort; Ben's computer is the master. The phase's
// end serves the queue (Anna alone picks the group, record 106), she moves
// it in the abort digression and presses Done, and the end of that
// digression finishes the phase: one phase-end record 164 in all, both
// computers alike after every record.

#include <gtest/gtest.h>

#include <string>

#include "airmissions/air_missions_on_two_computers.h"
#include "combat/naval_abort_queue.h"
#include "game/krov_game.h"
#include "movement/move_execution.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_stacks.h"

namespace veltrana::testing {
namespace air_phase_abort_queue_two_computers_test {

constexpr TSmallPoint kSeaBox{38, 61};

// The records of Kind the computer sent while Phase was current: up to its
// first subphase record (12) of another phase.
int CountSent(Computer& c, const std::string& Kind, TPhase Phase) {
  const std::string phaseField = ",0,0," + std::to_string(static_cast<int>(Phase)) + ",";
  int n = 0;
  for (const std::string& line : c.transport().sent) {
    if (line.rfind("12,", 0) == 0 && line.find(phaseField) == std::string::npos) break;
    n += line.rfind(Kind + ",", 0) == 0 ? 1 : 0;
  }
  return n;
}

// A mission with one hex to resolve at its attack step, built alike on both.
struct TMissionCase {
  const char* Name;
  TPhase Phase;
  void (*Build)(Session&);
};

// A German bomber over a British-held hex with a British infantry.
void Bombing(Session& s) {
  s.map->SetHexControlID(kOtherLand.x, kOtherLand.y, fixture::UnitedKingdom);
  auto* bomber = new TAirUnit("Bomber", 1941, TUnitType::utLandAir, fixture::Germany);
  bomber->SetRange(4);
  bomber->SetStrategic(25);
  bomber->MoveInto({TUnitPlacement::upOnMap, kOtherLand.x, kOtherLand.y, TTurn::tJanFeb}, false);
  bomber->SetActiveUnit(true);
  bomber->SetOutOfSupply(false);
  auto* infantry = new TLandUnit("Land", true, fixture::UnitedKingdom, TUnitType::utInfantry, 1941);
  infantry->SetMove(4);
  infantry->SetCombat(3);
  infantry->MoveInto({TUnitPlacement::upOnMap, kOtherLand.x, kOtherLand.y, TTurn::tJanFeb},
                     false);
}

// A German transport carrying a paratroop that lands.
void Transport(Session&) {
  auto* plane = new TAirUnit("Transport", 1941, TUnitType::utAirTransport, fixture::Germany);
  plane->SetRange(4);
  plane->SetAirTransport(TAirTransport::atrNormal);
  plane->MoveInto({TUnitPlacement::upOnMap, kOtherLand.x, kOtherLand.y, TTurn::tJanFeb}, false);
  plane->SetActiveUnit(true);
  plane->SetOutOfSupply(false);
  auto* para = new TLandUnit("Carried", true, fixture::Germany, TUnitType::utParatroop, 1941);
  para->SetMove(4);
  para->MoveInto({TUnitPlacement::upOnMap, kOtherLand.x, kOtherLand.y, TTurn::tJanFeb}, false);
  plane->LoadUnit(*para, true);
  para->SetLanding(true);
}

class AbortQueueAtAnAirPhasesEnd : public AirMissionsOnTwoComputers,
                                   public ::testing::WithParamInterface<TMissionCase> {};

TEST_P(AbortQueueAtAnAirPhasesEnd, TheQueueIsServedAndThePhaseEndsOnceAlikeOnBoth) {
  const TPhase phase = GetParam().Phase;
  std::uint16_t cruiserId = 0;
  Start(phase, [&cruiserId](Session& s) {
    GetParam().Build(s);
    auto* cruiser = new TNavalUnit("Cruiser", fixture::Germany, TUnitType::utCruiser, 1940);
    cruiser->SetMove(4);
    cruiser->SetRange(8);
    cruiser->MoveInto({TUnitPlacement::upOnMap, kSeaBox.x, kSeaBox.y, TTurn::tJanFeb}, false);
    cruiser->SetDamaged(true);
    cruiserId = static_cast<std::uint16_t>(cruiser->ID);
  });
  if (phase == TPhase::pAirTransport) net.a.messages().ExpectYesNo("airtransport.land", true);
  int offeredCruiser = 0;
  net.a.messages().navalAbortQueueScript = [&](TNavalAbortQueueSelForm& form) {
    for (const TUnit* u : form.Current) offeredCruiser += u->ID == cruiserId ? 1 : 0;
    form.MoveToSelected({0});
    form.OKClick();
  };
  // In the abort digression Anna sails the picked-up cruiser to a port of
  // hers before her Done.
  bool sailed = false;
  RunUntilLeft(phase, [&](Computer& c, TAirSubPhase) {
    Session& s = c.session;
    if (&c != &net.a || sailed || !s.Game()->DigressionInProgress) return false;
    if (!s.gameUnits->GetItem(cruiserId)->OnTheMove) return false;
    sailed = true;
    MoveTo(s, {kLand.x, kLand.y});
    return true;
  });
  EXPECT_TRUE(sailed);

  EXPECT_EQ(offeredCruiser, 1) << "Anna picks the cruiser's group once";
  EXPECT_EQ(net.b.messages().navalAbortQueueShown, 0) << "Ben owns nothing in the queue";
  EXPECT_EQ(CountSent(net.a, "106", phase), 1);
  EXPECT_EQ(CountSent(net.b, "106", phase), 0);
  EXPECT_EQ(CountSent(net.a, "164", phase) + CountSent(net.b, "164", phase), 1)
      << "the phase-end record is made once, by the master";
  net.OnBoth([&](Computer& c) {
    TKROVGame& game = *c.session.Game();
    EXPECT_NE(game.Phase(), phase);
    EXPECT_FALSE(game.DigressionInProgress);
    EXPECT_TRUE(game.AbortingUnits.NavalAbortQueue.empty());
    const TUnit* cruiser = c.session.gameUnits->GetItem(cruiserId);
    ASSERT_NE(cruiser, nullptr);
    EXPECT_TRUE(cruiser->NeedsRepair) << "in port the damaged cruiser goes to repair";
    EXPECT_EQ(UnitStacks(c.session).NavalAbortMoveUnits.Count(), 0);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Missions, AbortQueueAtAnAirPhasesEnd,
    ::testing::Values(TMissionCase{"StrategicBombing", TPhase::pStrategicBombardment, Bombing},
                      TMissionCase{"AirTransport", TPhase::pAirTransport, Transport}),
    [](const ::testing::TestParamInfo<TMissionCase>& info) { return info.param.Name; });

}  // namespace air_phase_abort_queue_two_computers_test
}  // namespace veltrana::testing
