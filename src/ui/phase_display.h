#pragma once
// What the main window says of the game's position: the phase caption and
// its colour, the activity limits left and the chosen action. Pure reads of
// the game; the main window's model copies them into its panels.

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/main_form.h"

namespace veltrana {

class Session;

using TRGB = TPanelRGB;

struct TPhaseCaption {
  std::string Text;
  TRGB Colour;
  // The map windows go to the sea area of the current naval combat.
  bool CentreOnNavalCombat = false;
  friend bool operator==(const TPhaseCaption&, const TPhaseCaption&) = default;
};

// The caption of the phase panel: the phase, subphase, digression or combat
// in progress, in the colour of its kind.
TPhaseCaption PhaseCaption(const Session& session);

// The display name of a digression kind (TDigression's ordinal).
std::string_view DigressionName(std::uint8_t Digression);

struct TActivitiesText {
  // The limits still left ("Land/Att: 3/2"), "None Needed", or empty.
  std::string Activities;
  // The chosen action's name, empty when the panel shows nothing.
  std::string ChosenAction;
  friend bool operator==(const TActivitiesText&, const TActivitiesText&) = default;
};

// The activity panels: shown only to the phasing side's local major power
// deciding here, from the port-attack phase to air reorganization.
TActivitiesText ActivitiesText(const Session& session);

// ShowPhase: the phase, impulse and activity panels of the main window.
// Nothing while the game is being closed or none is loaded.
void ShowPhase(Session& session, TMainForm& Form, bool CenterOnNext);
// ShowActivities: the activity panels only.
void ShowActivitiesPanels(const Session& session, TMainForm& Form);

}  // namespace veltrana
