#pragma once
// The moment of the game as the unit rules read it: phase, air subphase,
// year, digression and the naval combat subphases. Without a game the phase
// reads pSetup and the year is the scenario's start year.

#include <cstdint>
#include <initializer_list>

#include "game/game_subphases.h"
#include "game/phase_types.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

class Session;

// Each reads the game of the session given; the forms without a session read
// the current one, for the stacks, which do not lead to their session yet.
TPhase PhaseNow(const Session& session);
bool InSettingUpPhaseNow(const Session& session);
// The reinforcement subphase of the local major power; RspWait outside the
// reinforcement phase or without a local major power.
TReinforceSubPhase ReinforceSubPhaseNow(const Session& session);
// The declaration-of-war subphase of the local major power; DspWait without
// one or without the phase object.
TDOWSubPhase DOWSubPhaseNow(const Session& session);
TAirSubPhase AirSubPhaseNow(const Session& session);
int GameYearNow(const Session& session);
bool DigressionIs(const Session& session, TDigression D);
bool NavalInterceptionDigression(const Session& session);
bool NavalCombatSubPhaseIn(const Session& session, std::initializer_list<TNavalCombatSubPhase> Set);
bool NavalAirSupportSubphase(const Session& session);

TPhase PhaseNow();
// Units are being set up: the set-up and partisan phases, the local major
// power placing or removing its reinforcements, and Vichy France's set-up.
// The set-up subphases of declaring war belong to their phase object, which
// is not made yet; they read as no set-up.
bool InSettingUpPhaseNow();
TAirSubPhase AirSubPhaseNow();
int GameYearNow();
// The digression D is in progress.
bool DigressionIs(TDigression D);
bool NavalInterceptionDigression();
// A naval combat phase (or a naval interception) is in one of these
// subphases.
bool NavalCombatSubPhaseIn(std::initializer_list<TNavalCombatSubPhase> Set);
bool NavalAirSupportSubphase();

}  // namespace veltrana
