#pragma once
// "Sequence of Play": where the game stands in a turn's sequence. A column
// of the turn's nine main steps, and right of it the chain of panels that
// leads from the current step down to the current phase and subphase, with
// the acting power's flag right of the current row. A click on a row shows
// that step's help. The model only reads the game; the main window's
// "Sequence Of Play" command opens and closes it and every phase shown
// redetermines it. The Qt view is panels/forms/seq_of_play_view.h.

#include <cstdint>
#include <string>
#include <vector>

#include "countries/flag_picture.h"
#include "game/phase_types.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

class Session;

enum class TSOPPanel : std::uint8_t {
  Main,
  NewGame,
  NewTurn,
  NewImpulse,
  Naval,
  Air,
  Land,
  ImpulseEnd,
  TurnEnd,
  NavalMovement,
  NavalCombat,
  LandMoves,
  LandCombat,
  ResolveLandCombat,
  AirMissions,
  AirToAir,
  AntiAircraft,
  Peace,
  Vichy,
};
inline constexpr int kSOPPanelCount = 19;

// A help text: its group and slot in the help content (group 1 the
// general texts, group 2 the phases' texts at the phase's ordinal + 1).
struct TSOPHelp {
  int Group = 0;
  int Slot = 0;
  friend bool operator==(const TSOPHelp&, const TSOPHelp&) = default;
};

// A panel shown right of row ParentRow of Parent (the main panel has none).
struct TSOPShown {
  TSOPPanel Panel = TSOPPanel::Main;
  TSOPPanel Parent = TSOPPanel::Main;
  int ParentRow = 0;
  friend bool operator==(const TSOPShown&, const TSOPShown&) = default;
};

class TSeqOfPlayForm {
 public:
  static constexpr const char* kCaption = "Sequence of Play";
  static constexpr int kRowHeight = 16;
  static constexpr int kGeneralHelp = 80;

  explicit TSeqOfPlayForm(Session& session);

  // The captions of a panel's rows (the air missions' as last filled).
  const std::vector<std::string>& Items(TSOPPanel Panel) const;

  // Rebuilds the display for the game as it stands; nothing without a game
  // that has a local major power and a deciding player.
  void RedetermineDisplay();

  // The panels shown, the main panel first, each after its parent.
  std::vector<TSOPShown> Shown{{TSOPPanel::Main, TSOPPanel::Main, 0}};
  bool IsShown(TSOPPanel Panel) const;
  // The row the flag stands right of: it keeps its place where the game
  // names none.
  TSOPPanel FlagPanel = TSOPPanel::Main;
  int FlagRow = 0;
  TFlagPicture Flag;
  // In the set-up: France sets up while Vichy France is in the game.
  bool FreeFranceFlag = false;
  // The mission kind of the air-missions panel (1 to 8), 0 when none.
  int MissionKind = 0;
  // Bumped by each redetermination (the view redraws).
  int Generation = 0;

  // The help of a press on Row of Panel; of a click on the background.
  TSOPHelp RowHelp(TSOPPanel Panel, int Row) const;
  TSOPHelp BackgroundHelp() const;
  // Shows it in the help window.
  void RowClick(TSOPPanel Panel, int Row);
  void BackgroundClick();
  void HelpButClick();

  // The air subphases a mission kind lists, in order.
  static std::vector<TAirSubPhase> MissionSubPhases(int Kind);
  static const char* AirSubPhaseCaption(TAirSubPhase Sub);

 private:
  void Show(TSOPPanel Panel, TSOPPanel Parent, int ParentRow);
  void PutFlag(TSOPPanel Panel, int Row);
  // Fills and shows the air missions of Kind right of Parent's row; false
  // when the current air subphase is not among them (only the main panel
  // stays).
  bool AirMissions(int Kind, TSOPPanel Parent, int ParentRow);
  void NavalCombat(TSOPPanel Parent, int ParentRow);
  void ShowHelp(TSOPHelp Help);

  Session& session_;
  std::vector<std::string> airMissionItems_;
};

}  // namespace veltrana
