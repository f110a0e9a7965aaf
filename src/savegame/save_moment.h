#pragma once
// Whether the game may be saved now: the moments of play a saved game can
// hold. What the rule looks at is gathered into TSaveMoment, so that the
// rule itself is one function of plain values.

#include "game/game_subphases.h"
#include "game/phase_types.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

class Session;

struct TSaveMoment {
  bool GameStateSettled = true;
  bool GameLoaded = false;
  bool ClosingGame = false;
  bool RestoringGame = false;
  bool StackMoving = false;
  bool PickHQFormExists = false;
  bool DigressionInProgress = false;
  TPhase Phase = TPhase::pNone;
  // Read in the land combat resolution phase only.
  TLandCombatResSubPhase LandCombatSubPhase{};
  bool NavalCombatResultsFormExists = false;
  bool OnlineGame = false;
  bool SpendSurpriseFormVisible = false;
  // Read in the air-mission and naval combat phases only.
  TAirSubPhase AirSubPhase = TAirSubPhase::AspNone;
  TNavalCombatSubPhase NavalCombatSubPhase{};
  // Read in the set-up only.
  bool SettingUpPartisans = false;
  bool LendLeaseAirFormExists = false;
  bool ScrapFormExists = false;
};

// The moment of play as the session stands.
TSaveMoment SaveMomentOf(const Session& session);
// The rule: false in any of the moments a saved game cannot hold.
bool CanSaveAt(const TSaveMoment& Moment);

}  // namespace veltrana
