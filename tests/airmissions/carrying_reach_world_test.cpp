// The reach of the carrying missions on the whole world (the shipped map with
// its seeded units, as the benchmarks use it): forty German air transports
// with paratroops over Germany and a British fighter on every tenth Allied
// stack. Whether a plane reaches a hex is what the plain test gives: first
// the plane's entry into the hex's country, then the fewest steps of a
// breadth-first walk around neutral ground, within the plane's range (half of
// it when intercepting). The powers' air distance caches, warm or cold, and
// the order in which pairs were asked change no answer, nor the targets,
// mission units and patrols found at the patrol step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "airmissions/air_mission_phase.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/air_mission_state.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "units/unit_locations.h"
#include "support/session_fixture.h"
#include "support/test_paths.h"
#include "support/world_position.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit_location.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana::testing {
namespace carrying_reach_world_test {

using enum TUnitType;

constexpr std::int16_t kColumns = 360;
constexpr std::int16_t kRows = 195;

// Fewest steps from From to every hex within Depth steps, over hexes that are
// sea, of no country or not neutral for Checking; -1 where none reaches.
std::vector<std::int32_t> PlainSteps(const TMap& Map, TSmallPoint From, const TSubCountry* Checking,
                                     std::int32_t Depth) {
  std::vector<std::int32_t> steps(static_cast<std::size_t>(kColumns) * kRows, -1);
  const auto at = [](TSmallPoint H) { return static_cast<std::size_t>(H.y) * kColumns + H.x; };
  steps[at(From)] = 0;
  std::deque<TSmallPoint> queue{From};
  while (!queue.empty()) {
    const TSmallPoint hex = queue.front();
    queue.pop_front();
    if (steps[at(hex)] == Depth) continue;
    for (THexsideRange side = 0; side < 6; ++side) {
      TSmallPoint next;
      if (!TMap::AdjacentHexLegal(hex.x, hex.y, side, next) || steps[at(next)] >= 0) continue;
      if (!Map.SeaHex(next.x, next.y) && Map.GetHexCountryID(next.x, next.y) != kNoCountryID &&
          Checking != nullptr && Checking->Country_Neutral_Hex(next)) {
        continue;
      }
      steps[at(next)] = steps[at(hex)] + 1;
      queue.push_back(next);
    }
  }
  return steps;
}

class CarryingReachWorldTest : public SessionTest {
 protected:
  void SetUp() override {
    program().programFolder = std::string(VELTRANA_DATA) + "/..";
    const WorldPosition position = BuildWorldPosition(session());
    ASSERT_TRUE(position.loaded);
    Session& s = session();
    s.setup.legalCountries.set();
    TMajorCountry* germanyPower = s.countries->Major(TMajorCountries::mcGermany);
    germanyPower->SetSide(TSides::sdAxis);
    SetSidesAtWar(s);
    TKROVGame& game = *s.Game();
    game.FPhasingSide = TSides::sdAxis;
    game.FNonPhasingSide = TSides::sdAllied;
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      TMajorCountry* power = s.countries->Major(static_cast<TMajorCountries>(mc));
      if (power == nullptr) continue;
      power->SetCurrLimits({5, 5, 5, 5, 5});
      power->SetTotalLimits({5, 5, 5, 5, 5});
      power->DisPhases.reset();
      power->CAP.set();
    }
    const TCountryID germany = germanyPower->ID;
    const TCountryID britain = s.countries->Major(TMajorCountries::mcCommonwealth)->ID;
    const TMap& map = *s.map;
    std::vector<TSmallPoint> german;
    for (std::int16_t r = 0; r < kRows; ++r) {
      for (std::int16_t c = 0; c < kColumns; ++c) {
        if (map.GetTerrain(c, r) >= TTerrainTypes::teClear && map.HexControlID(c, r) == germany) {
          german.push_back({c, r});
        }
      }
    }
    ASSERT_FALSE(german.empty());
    std::vector<TSmallPoint> allied;
    UnitStacks(s).UnitStackTable->ForEachStack([&](TMapStack& S) {
      const TUnit* first = S.GetItem(0);
      if (first != nullptr && !S.AtSea() && first->Side() == TSides::sdAllied) {
        allied.push_back(first->Hex());
      }
    });
    const std::size_t stride = std::max<std::size_t>(1, german.size() / 40);
    int made = 0;
    for (std::size_t i = 0; i < german.size(); i += stride, ++made) {
      const TSmallPoint hex = german[i];
      auto* transport = new TAirUnit("Transport", 1941, utAirTransport, germany);
      transport->SetRange(static_cast<std::uint16_t>(4 + made % 4));
      transport->SetAirTransport(made % 2 == 0 ? TAirTransport::atrNormal : TAirTransport::atrLarge);
      transport->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
      transport->SetOutOfSupply(false);
      planes.push_back(transport);
      auto* para = new TLandUnit("Paratroop", true, germany, utParatroop, 1941);
      para->SetMove(4);
      para->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
      para->SetOutOfSupply(false);
    }
    for (std::size_t i = 0; i < allied.size(); i += 10) {
      const TSmallPoint hex = allied[i];
      auto* fighter = new TAirUnit("Fighter", 1941, utFighter, britain);
      fighter->SetRange(4);
      fighter->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
      fighter->SetOutOfSupply(false);
      planes.push_back(fighter);
    }
  }

  TAirMissionPhase& AtPatrolStep(TPhase Phase) {
    TKROVGame& game = *session().Game();
    game.BypassPhase(Phase);
    game.FPhasingSide = TSides::sdAxis;
    game.FNonPhasingSide = TSides::sdAllied;
    game.FAirSubPhase = static_cast<std::uint8_t>(TAirSubPhase::AspCAP);
    return dynamic_cast<TAirMissionPhase&>(*game.PhaseObject(Phase));
  }

  // What the patrol step found, hex by hex and unit by unit in its order.
  std::string PatrolStep(TAirMissionPhase& Phase) {
    AirMissions(session()).ClearMission();
    const bool acts = Phase.WhoMustAct(session());
    const TAirMissionState& st = AirMissions(session());
    std::ostringstream out;
    out << "acts " << acts << " deciders " << session().Game()->NeedToDecideMajorPowers
        << "\ntargets";
    for (std::int32_t i = 0; i < st.TargetHexes.Count(); ++i) {
      out << ' ' << st.TargetHexes.GetItem(i).x << ',' << st.TargetHexes.GetItem(i).y;
    }
    out << "\nmission";
    for (std::int32_t i = 0; i < st.MissionUnits.Count(); ++i) out << ' ' << st.MissionUnits.GetItem(i)->ID;
    out << "\npatrols";
    for (std::int32_t i = 0; i < st.CAPUnits.Count(); ++i) out << ' ' << st.CAPUnits.GetItem(i)->ID;
    return out.str();
  }

  const TSubCountry* Checking(const TUnit& U) {
    const TGovernedArea* home = session().countries->AllCountries.GetItem(U.HomeCountryCommonwealth());
    return home != nullptr ? home->AsSubCountry() : nullptr;
  }

  // The plain test: entry into the hex's country, then the walk.
  bool PlainReach(const TUnit& U, TSmallPoint Hex, const std::vector<std::int32_t>& Steps,
                  bool Intercepting) {
    TMovingStack alone(false);
    alone.PickUpPoint = GetUnitLocationFull(U);
    alone.Add(const_cast<TUnit*>(&U));
    const bool enters = alone.CanMoveMinorUnit(Hex.x, Hex.y);
    alone.Clear();
    if (!enters) return false;
    const TSubCountry* checking = Checking(U);
    const auto neutral = [&](TSmallPoint H) {
      return checking != nullptr && checking->Country_Neutral_Hex(H);
    };
    if (neutral(U.Hex()) || neutral(Hex)) return false;
    std::int32_t range = dynamic_cast<const TAirUnit&>(U).ExtendedRange();
    if (Intercepting) range = (range + 1) / 2;
    const std::int32_t steps = Steps[static_cast<std::size_t>(Hex.y) * kColumns + Hex.x];
    return steps >= 0 && steps <= range;
  }

  // Every plane against every land hex within its range and two more, and a
  // spread of far hexes; the phase's answers against the plain ones.
  void ExpectPlainReaches(TAirMissionPhase& Phase) {
    const TMap& map = *session().map;
    std::int32_t compared = 0;
    std::int32_t reached = 0;
    std::int32_t differences = 0;
    for (const TAirUnit* U : planes) {
      const std::int32_t range = U->ExtendedRange();
      const std::vector<std::int32_t> steps = PlainSteps(map, U->Hex(), Checking(*U), range + 1);
      std::vector<TSmallPoint> hexes;
      for (std::int32_t dr = -(range + 2); dr <= range + 2; ++dr) {
        const std::int32_t row = U->Row() + dr;
        if (row < 0 || row >= kRows) continue;
        for (std::int32_t dc = -(range + 3); dc <= range + 3; ++dc) {
          const std::int16_t column = static_cast<std::int16_t>((U->Column() + dc + kColumns) % kColumns);
          hexes.push_back({column, static_cast<std::int16_t>(row)});
        }
      }
      for (std::int32_t far = U->ID % 97; far < kColumns * kRows; far += 997) {
        hexes.push_back({static_cast<std::int16_t>(far % kColumns), static_cast<std::int16_t>(far / kColumns)});
      }
      for (const TSmallPoint hex : hexes) {
        if (map.SeaHex(hex.x, hex.y)) continue;
        for (const bool intercepting : {false, true}) {
          const bool plain = PlainReach(*U, hex, steps, intercepting);
          const bool answered = Phase.CanReachTarget(session(), *U, hex, intercepting);
          ++compared;
          reached += plain ? 1 : 0;
          if (plain != answered && ++differences <= 5) {
            ADD_FAILURE() << "unit " << U->ID << " at " << U->Column() << ',' << U->Row() << " to "
                          << hex.x << ',' << hex.y << (intercepting ? " intercepting" : "")
                          << ": plain " << plain << ", answered " << answered;
          }
        }
      }
    }
    EXPECT_EQ(differences, 0) << "of " << compared;
    // The cases hold both answers in number.
    EXPECT_GT(reached, 1000);
    EXPECT_GT(compared - reached, 1000);
  }

  std::vector<TAirUnit*> planes;
};

// The air transport's patrol step gives the same whatever the caches hold,
// and each reach its plane is asked is the plain one.
TEST_F(CarryingReachWorldTest, AirTransportReachesAreThePlainOnesWhateverTheCachesHold) {
  TAirMissionPhase& phase = AtPatrolStep(TPhase::pAirTransport);
  session().map->ClearAirDistances();
  const std::string cold = PatrolStep(phase);
  EXPECT_NE(cold.find("targets "), std::string::npos) << "some hex is a target";
  EXPECT_EQ(PatrolStep(phase), cold) << "with the caches the first run left";
  // The caches filled in another order, by the paradrop's step and by
  // distances asked shuffled with smaller maxima.
  session().map->ClearAirDistances();
  PatrolStep(AtPatrolStep(TPhase::pParadrop));
  std::mt19937 random(68);
  std::vector<TAirUnit*> shuffled = planes;
  std::shuffle(shuffled.begin(), shuffled.end(), random);
  for (const TAirUnit* U : shuffled) {
    for (std::int32_t dr = -3; dr <= 3; ++dr) {
      const TSmallPoint to{static_cast<std::int16_t>((U->Column() + 2 * dr + kColumns) % kColumns),
                           static_cast<std::int16_t>(std::clamp(U->Row() + dr, 0, kRows - 1))};
      session().map->AirDistance(TPhase::pAirTransport, U, U->Hex(), to,
                                 const_cast<TSubCountry*>(Checking(*U)),
                                 static_cast<std::uint16_t>(random() % 4), false, true);
    }
  }
  TAirMissionPhase& again = AtPatrolStep(TPhase::pAirTransport);
  EXPECT_EQ(PatrolStep(again), cold) << "with caches filled in another order";
  ExpectPlainReaches(again);
}

// The air distance between land hexes is the plain walk's, or the maximum
// plus one beyond it, for every maximum asked in any order.
TEST_F(CarryingReachWorldTest, LandAirDistancesAreThePlainWalksForEveryMaximum) {
  const TMap& map = *session().map;
  TMajorCountry* germany = session().countries->Major(TMajorCountries::mcGermany);
  std::mt19937 random(1941);
  std::int32_t differences = 0;
  std::int32_t within = 0;
  for (std::size_t p = 0; p < planes.size(); p += 3) {
    const TSmallPoint from = planes[p]->Hex();
    const std::vector<std::int32_t> steps = PlainSteps(map, from, germany, 12);
    for (int ask = 0; ask < 200; ++ask) {
      const TSmallPoint to{static_cast<std::int16_t>((from.x + static_cast<int>(random() % 25) - 12 + kColumns) % kColumns),
                           static_cast<std::int16_t>(std::clamp(from.y + static_cast<int>(random() % 25) - 12, 0, kRows - 1))};
      if (map.SeaHex(to.x, to.y) || to == from) continue;
      const std::uint16_t maximum = static_cast<std::uint16_t>(random() % 12);
      const std::int32_t walked = germany->Country_Neutral_Hex(to)
                                      ? -1
                                      : steps[static_cast<std::size_t>(to.y) * kColumns + to.x];
      const std::uint16_t plain = walked >= 0 && walked <= maximum
                                      ? static_cast<std::uint16_t>(walked)
                                      : static_cast<std::uint16_t>(maximum + 1);
      const std::uint16_t answered =
          map.AirDistance(TPhase::pAirTransport, nullptr, from, to, germany, maximum, false, true);
      within += plain <= maximum ? 1 : 0;
      if (plain != answered && ++differences <= 5) {
        ADD_FAILURE() << from.x << ',' << from.y << " to " << to.x << ',' << to.y << " within "
                      << maximum << ": plain " << plain << ", answered " << answered;
      }
    }
  }
  EXPECT_EQ(differences, 0);
  EXPECT_GT(within, 100);
}

}  // namespace carrying_reach_world_test
}  // namespace veltrana::testing
