// A paradrop flown by the scripted player, in a game played on two computers
// from its set-up with divisions: Anna's computer (the originator) holds the
// Axis, Ben's the Allies. In its set-up the power puts its air transport and
// a paratroop division in one hex near the other side's land; it takes a
// combined action each time it is asked while at war, and in the paradrop
// phase the plane loads the paratroop from its unit menu, flies it to an
// enemy hex in reach and drops it there. The games are compared at every
// still point, saved and restored on the way, and the records travel from
// the computer that made them to the other.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "countries/country_table.h"
#include "countries/major_country.h"
#include "countries/major_power_names.h"
#include "game/krov_game.h"
#include "phases/action_form.h"
#include "game/phase_types.h"
#include "setup/new_game_fixture.h"
#include "units/air_unit.h"
#include "units/unit.h"
#include "world/hex_list.h"
#include "world/map.h"
#include "support/focused_play.h"
#include "support/restore_both.h"
#include "support/scripted_player.h"
#include "support/turn_actions.h"
#include "support/turn_player.h"
#include "support/two_computers.h"

namespace veltrana::testing {
namespace paradrop_two_computers_test {

struct TDrop {
  const char* name;
  TScenarioType scenario;
  TMajorCountries power;
  std::uint32_t seed;
};

void PrintTo(const TDrop& drop, std::ostream* out) { *out << drop.name; }

// The lines of a kind a computer sent, by their leading kind number.
int SentOfKind(Computer& c, int kind) {
  const std::string lead = std::to_string(kind) + ",";
  return static_cast<int>(std::count_if(c.transport().sent.begin(), c.transport().sent.end(),
                                        [&](const std::string& line) { return line.rfind(lead, 0) == 0; }));
}

// A transport that may drop paratroops, or a paratroop.
bool DropTransport(const TUnit& u) {
  const auto* plane = dynamic_cast<const TAirUnit*>(&u);
  return plane != nullptr &&
         (plane->AirTransport() == TAirTransport::atrNormal || plane->AirTransport() == TAirTransport::atrLarge);
}
bool Paratroop(const TUnit& u) { return u.UnitType() == TUnitType::utParatroop; }

// The land hexes within Reach steps of the land the other side controls,
// nearer first.
std::vector<TSmallPoint> NearTheOtherSide(Session& s, TSides side, int reach) {
  const TSides other = side == TSides::sdAxis ? TSides::sdAllied : TSides::sdAxis;
  std::vector<int> steps(static_cast<std::size_t>(kMapRows) * kMapColumns, -1);
  std::vector<TSmallPoint> queue;
  for (std::int16_t row = 0; row < kMapRows; ++row) {
    for (std::int16_t column = 0; column < kMapColumns; ++column) {
      if (!s.map->SeaHex(column, row) && s.map->GetHexControlSide(column, row) == other) {
        steps[static_cast<std::size_t>(row) * kMapColumns + column] = 0;
        queue.push_back({column, row});
      }
    }
  }
  std::vector<TSmallPoint> near;
  for (std::size_t next = 0; next < queue.size(); ++next) {
    const TSmallPoint at = queue[next];
    const int here = steps[static_cast<std::size_t>(at.y) * kMapColumns + at.x];
    if (here > 0 && !s.map->SeaHex(at.x, at.y) && s.map->GetHexControlSide(at.x, at.y) == side) near.push_back(at);
    if (here >= reach) continue;
    for (THexsideRange hexside = 0; hexside < 6; ++hexside) {
      TSmallPoint beside;
      if (!TMap::AdjacentHexLegal(at.x, at.y, hexside, beside)) continue;
      int& seen = steps[static_cast<std::size_t>(beside.y) * kMapColumns + beside.x];
      if (seen >= 0) continue;
      seen = here + 1;
      queue.push_back(beside);
    }
  }
  return near;
}

class ParadropOnTwoComputers : public ::testing::TestWithParam<TDrop> {};

// The paratroop is loaded, flown and dropped; the play stops at the second
// still point after the paradrop phase in which a loaded plane flew. Both
// players save and restore with the paratroop under its plane, and again
// once it has dropped; both computers hold the same game, every plane on
// the ground and the paratroop out of its plane.
TEST_P(ParadropOnTwoComputers, APlaneDropsItsParatroopAlike) {
  const TDrop drop = GetParam();
  SCOPED_TRACE(std::string(drop.name) + ", player seed " + std::to_string(drop.seed));
  FocusedPlay play(drop.seed);
  TwoComputers& tc = play.tc;
  ScriptedTurnPlayer& player = play.player;
  play.Start(drop.scenario, {TOptionalRule::Divisions},
             [](Computer& c) { ScriptedAirPlayer::AcknowledgeAirAttacks(c); });
  // In the power's set-up its paradrop transports and paratroops go to one
  // hex where the set-up rules let them: that of one of them already on
  // the map, else the nearest to the land the other side holds.
  std::vector<TSmallPoint> nearTheOtherSide;
  player.SetupPlayer().first = [&](Session& s, const TUnit& u) {
    std::vector<TSmallPoint> hexes;
    const TMajorCountry* power = u.ControllingMajorPower();
    if (power == nullptr || power->Value != drop.power || (!DropTransport(u) && !Paratroop(u))) return hexes;
    s.unitStacks->UnitStackTable->ProcessEachUnit([&](TUnit& other) {
      if (other.OnMap && other.ControllingMajorPower() == power &&
          (DropTransport(u) ? Paratroop(other) : DropTransport(other))) {
        hexes.push_back(other.Hex());
      }
    });
    if (nearTheOtherSide.empty()) nearTheOtherSide = NearTheOtherSide(s, u.Side(), 6);
    hexes.insert(hexes.end(), nearTheOtherSide.begin(), nearTheOtherSide.end());
    return hexes;
  };
  ASSERT_EQ(play.SetUpFor(drop.power), "");
  player.fliesMissions = true;
  player.air.missions = {TPhase::pParadrop};
  const auto dropped = [&] { return play.FlewIn(TPhase::pParadrop); };
  bool restoredUnder = false;
  bool restoredDropped = false;
  const std::string over = "the paradrop is over";
  player.atStillPoint = [&](TwoComputers& both, const std::string& still) -> std::string {
    const TKROVGame& g = *both.a.session.Game();
    const bool after = dropped() && g.Phase() > TPhase::pParadrop;
    if (after && restoredDropped) return over;
    if (!BothMaySave(both) || g.Phase() < TPhase::pWeather || (!after && (dropped() || restoredUnder))) return {};
    (after ? restoredDropped : restoredUnder) = true;
    return play.SaveAndRestore(both, after ? "Dropped" : "Under", still);
  };
  const int turn = static_cast<int>(tc.a.session.Game()->Turn());
  const auto reached = player.Play(tc, (turn + 1) % 6, TPhase::pInitiative);
  play.PrintAirPlay(reached);
  EXPECT_EQ(reached.refusal, over);
  EXPECT_EQ(play.changedByRestore, "");
  EXPECT_TRUE(restoredUnder) << "not restored with the paratroop under its plane";
  EXPECT_TRUE(restoredDropped) << "not restored after the drop";
  ASSERT_TRUE(dropped()) << "no loaded transport flew in the paradrop phase";
  // The drop was made on the deciding computer and travelled: one record
  // for each unit dropped, one closing the hex.
  EXPECT_GE(SentOfKind(tc.a, 297) + SentOfKind(tc.b, 297), 1) << "no unit paradropped";
  EXPECT_GE(SentOfKind(tc.a, 299) + SentOfKind(tc.b, 299), 1) << "no paradrop closed";
  EXPECT_EQ(tc.a.session.GRL().GRLEntryNum, tc.b.session.GRL().GRLEntryNum);
  EXPECT_EQ(TwoComputers::Digest(tc.a), TwoComputers::Digest(tc.b));
  EXPECT_EQ(UnitPlaces(tc.a, AirOrLandUnit), UnitPlaces(tc.b, AirOrLandUnit));
  SessionScope scope(tc.a.session);
  for (std::int32_t id = 0; id < tc.a.session.gameUnits->Count(); ++id) {
    const TUnit* u = tc.a.session.gameUnits->GetItem(id);
    if (u == nullptr || !u->OnMap) continue;
    if (u->IsAirUnit()) {
      EXPECT_FALSE(u->Flying()) << u->GetName();
    }
    if (u->IsLandUnit()) {
      EXPECT_FALSE(u->AboardTransport() && u->TransportedByWhom()->IsAirUnit()) << u->GetName();
    }
  }
}

using enum TMajorCountries;

INSTANTIATE_TEST_SUITE_P(
    Scenarios, ParadropOnTwoComputers,
    ::testing::Values(TDrop{"DarknessCommonwealth", TScenarioType::scDarkness, mcCommonwealth, 1008}),
    [](const ::testing::TestParamInfo<TDrop>& info) { return std::string(info.param.name); });

}  // namespace paradrop_two_computers_test
}  // namespace veltrana::testing
