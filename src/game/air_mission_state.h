#pragma once
// What the eight air-mission phases share: the unit stacks and hex lists of
// the mission being flown, the powers and countries on either side, the
// switches of the subphases, the result lines of the hex being resolved and
// its counters. One per game (Session::airMissions), made when the first
// air-mission phase starts or a saved game holds it, gone with the game.
// The stacks, lists and sets are saved (section 32); the rest lives only
// within one phase and is reset by it.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "countries/country_types.h"
#include "game/phase_types.h"
#include "units/unit_stack.h"
#include "world/hex_list.h"

namespace veltrana {

class Session;
class TStateDigest;

// The members, in the order of their phases: an index into the per-member
// switches.
enum class TAirMission : std::uint8_t {
  amPortAttack,
  amStrategicBombing,
  amCarpetBombing,
  amGroundStrike,
  amAirTransport,
  amParadrop,
  amGroundSupport,
  amAirReorganization,
};
inline constexpr int kAirMissionCount = 8;
// The member of an air-mission phase (IsAirMissionPhase).
TAirMission AirMissionOf(TPhase Phase);

struct TAirMissionState {
  // The mission's stacks (saved in this order, with two more of the game).
  TUnitStack CAPUnits;
  TUnitStack MissionUnits;
  TUnitStack EscortUnits;
  TUnitStack DefendingInterceptors;
  TUnitStack AttackingInterceptors;
  TUnitStack AntiAirUnits;
  // Ground support's own: the non-phasing side's support candidates and the
  // fighters that may escort them (made and emptied by that phase; the
  // saved game has no place for them).
  TUnitStack DefendingMissionUnits;
  TUnitStack DefendingEscortUnits;
  THexList TargetHexes;
  THexList MissionHexes;
  TMajorCountrySet MissionMPs = 0;
  TCountrySet MissionCountries;
  TMajorCountrySet TargetMPs = 0;
  TCountrySet TargetCountries;

  // The defender is choosing anti-aircraft units; the anti-aircraft step
  // waits for its deciders; air-to-air combat has participants.
  bool AntiAirSelecting = false;
  bool AntiAirDeciding = false;
  bool AirToAirPending = false;
  // Per member: a hex may be started (set by the closing record of the
  // last one), and a hex is being resolved.
  std::array<bool, kAirMissionCount> AttackPending{};
  std::array<bool, kAirMissionCount> Processing{};

  // The result lines of the hex being resolved, shown by the air attack
  // results dialog.
  std::vector<std::string> AirMissionResults;
  // The counters of the hex being resolved.
  std::uint16_t AirTransportedCount = 0;
  std::uint16_t NotLandedCount = 0;
  std::uint16_t PickedUpCount = 0;
  std::uint8_t ParadroppedCount = 0;
  std::int32_t DisorganizedCount = 0;
  // The last hex's results have been shown: the next record of a hex starts
  // its results and counters afresh, on every computer alike.
  bool HexResultsShown = false;
  // The phase's end has cleaned up (record 164 and the rest): the ends of
  // the digressions it waits for, and the control steps meanwhile, finish
  // it without doing so again.
  bool PhaseEndCleanedUp = false;
  // The phase's end serves the naval abort queue: only the end of the
  // abort digression finishes the phase.
  bool PhaseEndWaitsForAbortQueue = false;
  // The units of the target hex, copied by the master when it starts a
  // bombing or ground-strike hex; freed by the hex's closing record there.
  std::unique_ptr<TUnitStack> TargetStack;

  // The reach test's answers within one subphase entry, by unit, hex and
  // halving: this computer's working memory, never saved or compared.
  std::unordered_map<std::uint64_t, bool> ReachCache;

  bool Pending(TAirMission M) const { return AttackPending[static_cast<std::size_t>(M)]; }
  void SetPending(TAirMission M, bool Value) {
    AttackPending[static_cast<std::size_t>(M)] = Value;
  }
  bool IsProcessing(TAirMission M) const { return Processing[static_cast<std::size_t>(M)]; }
  void SetProcessing(TAirMission M, bool Value) {
    Processing[static_cast<std::size_t>(M)] = Value;
  }
  // Empties the six stacks and two lists, and the four sets.
  void ClearMission();
  // The stacks, lists and sets are all empty (a saved game writes them as
  // absent).
  bool Empty() const;
};

// The game's state, made when missing.
TAirMissionState& AirMissions(Session& session);
// Null while no air-mission phase has started in this game.
TAirMissionState* AirMissionsIfAny(Session& session);
const TAirMissionState* AirMissionsIfAny(const Session& session);

// The unit is one of the candidates for combat air patrol of the subphase.
bool InCAPUnits(const Session& session, const TUnit& U);
// Night missions are not flown in the current phase: port attack, naval
// air and a naval combat's air support.
bool NoNightMissions(const Session& session);
// The defender is choosing its anti-aircraft units.
bool AntiAirSelecting(const Session& session);

// Adds what the saved game does not hold: the switches and counters.
void DigestAirMissions(TStateDigest& d, const Session& session);

// A record of a hex's resolution starts the hex's results and counters
// afresh when the last hex's were shown.
void BeginHexResults(Session& session);
// The hex's result line, appended for the results dialog.
void AddAirMissionResult(Session& session, std::string Line);

}  // namespace veltrana
