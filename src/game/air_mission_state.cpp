/*
 * Creates, looks up, empties and digests the one air-mission state of a session. The state is made
 * on first use by AirMissions, while the plain queries go through AirMissionsIfAny and treat a
 * missing state as nothing selected. Result lines and counters build up over a hex until
 * HexResultsShown is set; BeginHexResults then starts them afresh, so it has to run before the
 * next hex adds its own.
 */
#include "game/air_mission_state.h"

#include "game/krov_game.h"
#include "game/session.h"
#include "game/state_digest.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"

namespace veltrana {

TAirMission AirMissionOf(TPhase Phase) {
  using enum TPhase;
  switch (Phase) {
    case pStrategicBombardment:
      return TAirMission::amStrategicBombing;
    case pCarpetBombing:
      return TAirMission::amCarpetBombing;
    case pGroundStrike:
      return TAirMission::amGroundStrike;
    case pAirTransport:
      return TAirMission::amAirTransport;
    case pParadrop:
      return TAirMission::amParadrop;
    case pGroundSupport:
      return TAirMission::amGroundSupport;
    case pAirReorganization:
      return TAirMission::amAirReorganization;
    // Port attack has no case of its own and lands here, as does any phase that flies no air
    // mission. Callers must therefore know that the phase is an air-mission one before they trust
    // the answer.
    default:
      return TAirMission::amPortAttack;
  }
}

// Empties the two ground-support stacks along with the six saved ones. The switches, result lines,
// counters, TargetStack and ReachCache keep their values.
void TAirMissionState::ClearMission() {
  for (TUnitStack* s : {&CAPUnits, &MissionUnits, &EscortUnits, &DefendingInterceptors,
                        &AttackingInterceptors, &AntiAirUnits, &DefendingMissionUnits,
                        &DefendingEscortUnits}) {
    s->Clear();
  }
  TargetHexes.Clear();
  MissionHexes.Clear();
  MissionMPs = 0;
  MissionCountries.reset();
  TargetMPs = 0;
  TargetCountries.reset();
}

TAirMissionState& AirMissions(Session& session) {
  // The reference stays good for as long as the session keeps this state, since later calls return
  // the same object.
  if (!session.airMissions) session.airMissions = std::make_unique<TAirMissionState>();
  return *session.airMissions;
}

TAirMissionState* AirMissionsIfAny(Session& session) {
  return session.airMissions.get();
}

const TAirMissionState* AirMissionsIfAny(const Session& session) {
  return session.airMissions.get();
}

bool InCAPUnits(const Session& session, const TUnit& U) {
  const TAirMissionState* st = AirMissionsIfAny(session);
  return st != nullptr && st->CAPUnits.UnitInStack(&U);
}

bool AntiAirSelecting(const Session& session) {
  const TAirMissionState* st = AirMissionsIfAny(session);
  return st != nullptr && st->AntiAirSelecting;
}

bool NoNightMissions(const Session& session) {
  const TKROVGame* game = session.Game();
  // With no game there is nothing to fly, so the answer is true.
  if (game == nullptr) return true;
  const TPhase phase = game->Phase();
  return phase == TPhase::pPortAttack || phase == TPhase::pNavalAir ||
         NavalAirSupportSubphase(session);
}

void AddAirMissionResult(Session& session, std::string Line) {
  AirMissions(session).AirMissionResults.push_back(std::move(Line));
}

// The two ground-support stacks are not looked at, as the saved game has no place for them: the
// answer can be true while they still hold units.
bool TAirMissionState::Empty() const {
  return CAPUnits.Count() == 0 && MissionUnits.Count() == 0 && EscortUnits.Count() == 0 &&
         DefendingInterceptors.Count() == 0 && AttackingInterceptors.Count() == 0 &&
         AntiAirUnits.Count() == 0 && TargetHexes.Count() == 0 && MissionHexes.Count() == 0 &&
         MissionMPs == 0 && TargetMPs == 0 && MissionCountries.none() && TargetCountries.none();
}

void DigestAirMissions(TStateDigest& d, const Session& session) {
  // A state not made yet reads as an empty one: when a computer makes it
  // is no game state.
  static const TAirMissionState kEmpty;
  const TAirMissionState* st = AirMissionsIfAny(session);
  if (st == nullptr) st = &kEmpty;
  d.AddBool(st->AntiAirSelecting);
  d.AddBool(st->AntiAirDeciding);
  d.AddBool(st->AirToAirPending);
  // Both arrays have kAirMissionCount elements, so one index serves them. The order of the values
  // added is part of the digest and must be the same on all computers being compared.
  for (std::size_t i = 0; i < st->AttackPending.size(); ++i) {
    d.AddBool(st->AttackPending[i]);
    d.AddBool(st->Processing[i]);
  }
  // The count goes in before the lines, so a different number of lines shows up even when the
  // texts are blank.
  d.Add(st->AirMissionResults.size(), 4);
  for (const std::string& line : st->AirMissionResults) d.AddText(line);
  d.Add(st->AirTransportedCount, 2);
  d.Add(st->NotLandedCount, 2);
  d.Add(st->PickedUpCount, 2);
  d.Add(st->ParadroppedCount, 1);
  d.Add(static_cast<std::uint32_t>(st->DisorganizedCount), 4);
  d.AddBool(st->HexResultsShown);
  for (const TUnitStack* s : {&st->DefendingMissionUnits, &st->DefendingEscortUnits}) {
    d.Add(static_cast<std::uint32_t>(s->Count()), 4);
    for (std::int32_t i = 0; i < s->Count(); ++i) {
      const TUnit* U = s->GetItem(i);
      // An empty slot counts as -1, which the cast turns into 4294967295, so it still takes its
      // place in the order.
      d.Add(static_cast<std::uint32_t>(U != nullptr ? U->ID : -1), 4);
    }
  }
}

void BeginHexResults(Session& session) {
  TAirMissionState& st = AirMissions(session);
  // Further records of the same hex stop here and keep adding to its totals. Once the results are
  // shown, the first record gets past and lowers the flag, so the second doesn't wipe what the
  // first added.
  if (!st.HexResultsShown) return;
  st.HexResultsShown = false;
  st.AirMissionResults.clear();
  st.AirTransportedCount = 0;
  st.NotLandedCount = 0;
  st.PickedUpCount = 0;
  st.ParadroppedCount = 0;
  st.DisorganizedCount = 0;
}

}  // namespace veltrana
