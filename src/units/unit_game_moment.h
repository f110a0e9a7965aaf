#pragma once
// The moment of the game as the unit rules read it: phase, air subphase,
// year, digression and the naval combat subphases. Without a game the phase
// reads pSetup and the year is the scenario's start year.

#include <cstdint>
#include <initializer_list>

#include "game/game_subphases.h"
#include "phases/phase_types.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

TPhase PhaseNow();
// Units are being set up: the set-up and partisan phases and Vichy France's
// set-up. The set-up subphases of reinforcement and of declaring war belong
// to their phase objects, which are not made yet; they read as no set-up.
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
