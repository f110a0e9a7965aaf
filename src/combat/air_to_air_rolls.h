#pragma once
// The rolls of an air-to-air round: what a roll gives (the weakening shift,
// the pilot's fate), the master's roll on a side's request, the result on
// every computer, the choice of the unit hit and what happens to it.

#include <cstdint>
#include <string>

#include "combat/air_combat_data.h"
#include "countries/country_types.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;
class TUnit;
struct TRL_ACDi;

// --- What a roll gives --------------------------------------------------------------------
// One step weaker: AX, DX, AA, DA, "-", AC, DC; DC stays DC.
std::uint8_t WeakerA2AResult(std::uint8_t Code);
// The roll is one step weaker: by day a twin-engined front fighter's side
// (ATwin / DTwin), at night a side without a night fighter.
bool A2ARollWeakened(bool AttackerRolls, bool Night, bool ATwin, bool DTwin, bool ANight,
                     bool DNight);

// Where a destroyed unit's pilot comes down.
struct TA2APilotPlace {
  bool AtSea = false;
  // At sea: a ship of the side fired upon (not carried) in the sea area.
  bool OwnShip = false;
  // At sea: a port of the sea area held by a power not of the rolling side.
  bool FriendlyPort = false;
  // Over land: the hex has a controlling major power, of this side.
  bool Controlled = false;
  TSides ControllerSide = TSides::sdNone;
};
TA2APilotPlace A2APilotPlaceOf(const Session& session, TSmallPoint Hex, TSides TargetSide,
                               TSides RollingSide);
// PS, PF or PX. PF over land no power controls counts as unfriendly.
bool A2APilotSurvives(std::uint8_t PilotCode, const TA2APilotPlace& Place, TSides RollingSide);

struct TA2ARollInput {
  double RollerValue = 0;
  double OpponentValue = 0;
  int Bonus = 0;
  bool NoAttack = false;
  int Total = 0;
  bool Weakened = false;
  bool Pilots = false;
  TA2APilotPlace Place;
  TSides RollingSide = TSides::sdNone;
};
struct TA2ARollOutcome {
  TA2AResult Result;
  bool PilotSurvives = true;
  std::uint8_t Displayed = 8;
};
TA2ARollOutcome ResolveA2ARoll(const TA2ARollInput& In);
// "AX" .. "DC", "None", "No Att."; a lost pilot with "Pilots" adds " PX".
std::string ResultCodeText(std::uint8_t Displayed, bool Pilots, bool PilotSurvives);

// --- The flow -------------------------------------------------------------------------------
// A side's request (138), on the master by the step's timer.
void SendRollRequest(Session& session, bool First);
// The master's roll for the request 138 marked, outside any effect: 139 or 140.
void RollForOneSide(Session& session);
// The local player's click on a unit that the result may hit.
bool ChooseAffectedUnit(Session& session, TUnit* U, bool FromFighterStack);
void LeadPFPictureClick(Session& session);
void LeadPBPictureClick(Session& session);
void LeadNFPictureClick(Session& session);
void LeadNBPictureClick(Session& session);
void ABombersClick(Session& session);
void DBombersClick(Session& session);
void PostProcessIdentifiedAffectedUnit(Session& session, bool EndDig);

// --- Effects of the roll records ------------------------------------------------------------
struct TA2ARoll;
struct TRL_ACIU;
void ApplyRollRequest(Session& session, const TRL_ACDi& record);
void AirCombatResult(Session& session, TSides SideRolled, const TA2ARoll& Rolled);
void IdentifiedAffectedUnit(Session& session, const TRL_ACIU& record);
void DestroyedInA2ACombat(Session& session, std::uint16_t UNum, bool FromFighter, bool PilotKilled);
void AbortOneAirUnit(Session& session, std::uint16_t UNum, bool FromFighter);
void ClearedThroughA2A(Session& session);
void PilotLives(Session& session, std::uint16_t UNum);
void NoCarrierToLandOn(Session& session, std::uint16_t UNum);

}  // namespace veltrana
