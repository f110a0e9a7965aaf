#pragma once
// Digressions: a phase is interrupted so that some major powers decide
// something outside its own sequence (relocating units, rebasing overrun
// units, returning air units to base, naval interception, moving aborting
// ships, fixing overstacked hexes, the collapse of Vichy France), and then
// play returns to a fixed point of the phase.
//
// Every start is one road: StartDigression on the master (any computer for a
// naval combat abort and for drAirReturnToBaseAA) records 588, whose effect
// (ExecuteStartDigression) starts the kind on every computer. The kinds with
// deciders take record 14 in their decision-done step and end by their done
// record (65 relocate, 66 overrun, 67 return to base, 68 naval
// interception), whose effect ends the digression and returns.

#include <string_view>

#include "countries/country_types.h"
#include "game/game_subphases.h"

namespace veltrana {

class Session;
class TMajorCountry;
struct TRL_SDig;
struct TRL_RLDo;
struct TRL_ORDo;
struct TRL_RBDo;

// Records 588 for the kind and return point (only on the master, except for
// a naval combat abort and drAirReturnToBaseAA) and applies it.
void StartDigression(Session& session, TDigression Kind, TDigressionReturns Return);

// The fix-overstacking digression (kind digFixOverstacking, return
// drOccupy): the master starts it, other computers follow its 588. A
// phase's Terminate that finds an overstacked hex calls it and waits; the
// digression calls the Terminate again once a computer's hexes are fixed.
void StartOverstackingDigression(Session& session);

// Record 588's effect on every computer.
void ExecuteStartDigression(Session& session, TDigression Kind, TDigressionReturns Return);

// The start procedures of the kinds (through record 588).
void StartRelocateDigression(Session& session, TDigressionReturns Return);
void StartOverrunDigression(Session& session, TDigressionReturns Return);
void StartReturnToBaseDigression(Session& session, TDigressionReturns Return);
void StartNavalCombatAbortDigression(Session& session);
void StartFixOverstackingDigression(Session& session);
void StartCollapseVichyDigression(Session& session);

// Record 14 of a major power during a digression of the kind.
void RelocateDigressionDecisionDone(Session& session, TMajorCountries MajPow);
void OverrunDigressionDecisionDone(Session& session, TMajorCountries MajPow);
void ReturnToBaseDigressionDecisionDone(Session& session, TMajorCountries MajPow);
// The owner of the aborting ships moved them and pressed Done: the abort
// goes on with the ships still at sea, or ends.
void NavalCombatAbortDecisionDone(Session& session, TMajorCountries MajPow);

// The ends (records 65, 66 and 67, on every computer).
void EndRelocateDigression(Session& session);
void EndOverrunDigression(Session& session);
void EndReturnToBaseDigression(Session& session);
// No aborting unit is left to move (also called by the naval combat).
void EndNavalCombatAbortDigression(Session& session);
// The overstacked hexes of this computer's player are fixed (the
// overstacked-correction dialog closed with nothing left to fix).
void EndFixOverstackingDigression(Session& session);

// Back to the interrupted phase at the return point.
void ReturnFromDigression(Session& session, TDigressionReturns Return);

// The game is played over the Internet (game mode 2).
bool InternetGame(const Session& session);

// The deciding major power a digression keeps to give back at its end:
// this computer's local major power in a game of one computer; online the
// first power of the deciding group, which every computer holds alike.
TMajorCountry* DecidingMajorPowerAlike(Session& session);
// The units the local player may act with are found again.
void RecomputeSelectableUnits(Session& session);

// Every write of the digression flag sets both game fields.
void SetDigressionInProgress(Session& session, bool InProgress);

// A wait on a flag that a digression or another computer sets: the shared
// wait of the rules (WaitUntilSet with the session), handling the pending
// messages and the received lines until the flag is set. A wait that can
// never end (only the scripted loop of tests can know it) names the flag.
void WaitForDigressionFlag(Session& session, const bool& Flag, std::string_view Name);

// Starts a relocation digression and waits until it has returned
// (DigressionReturned).
void RelocateAndWait(Session& session, TDigressionReturns Return);

// Record effects.
void ApplySDig(Session& session, const TRL_SDig& record);
void ApplyRLDo(Session& session, const TRL_RLDo& record);
void ApplyORDo(Session& session, const TRL_ORDo& record);
void ApplyRBDo(Session& session, const TRL_RBDo& record);

}  // namespace veltrana
