#pragma once
// The set-up phase of a new game: the lend-lease of air units (the Allied
// and then the Axis side), the major powers one after the other in the
// scenario's set-up order (China twice: its nationalist and then its
// communist forces, the latter decided by the USSR), the partisans, then
// the first reinforcement phase. The phase has no phase object: the control
// step calls ProcessSetupPhase, and the applier calls ChangeSetupSubPhase
// for record 14 (a major power is done).
//
// The set-up state lives in the session's GameSetup; the subphase and the
// position in the set-up order in the game object.

#include <cstdint>

#include "countries/country_types.h"

namespace veltrana {

class Session;

enum class TSetupSubPhase : std::uint8_t { suspLendLease, suspMajorPowers, suspPartisans };

// The game decision dialog of the set-up's scrap dialog.
inline constexpr int kScrapDialogNumber = 3;

// The phase is the set-up and its partisan subphase.
bool IsSetupPartisansSubPhase(const Session& session);

// Starts the set-up of a new game; the game object exists in pSetup and the
// set-up order is the scenario's.
void InitializeSetupPhase(Session& session);

// The per-tick step of the set-up phase.
void ProcessSetupPhase(Session& session);

// Record 14 in the set-up: MajPow is done (every computer applies it).
void ChangeSetupSubPhase(Session& session, TMajorCountries MajPow);

// The internal steps, open for the tests.
void SetSetupSubPhase(Session& session, TSetupSubPhase SubPhase);
void NextSetupCountry(Session& session);
void NextPartisanSetupCountry(Session& session);
void EndSetupPhase(Session& session);
// A power's set-up is over (on every computer alike): its factory counters
// on the map become the map's factories, and its placed factory and fort
// counters leave the game.
void DeleteAllUnits(Session& session);
void DrawStartingEntryChits(Session& session);

}  // namespace veltrana
