#pragma once
// What the map tells the player while the mouse moves over it: the text of
// the hint line, its colour and the cursor. Everything here is pure: the
// map's mouse handling gathers the facts of one mouse position
// (StatusInputsFor, map_mouse.cpp) and these functions turn them into words.
// Refusals keep the texts of MoveResultMessage; the combat totals are
// CombatPreview's.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "countries/unit_colors.h"
#include "countries/vichy_types.h"
#include "game/game_subphases.h"
#include "units/move_results.h"
#include "game/phase_types.h"

namespace veltrana {

// The hint line's colours (blue in the high byte).
inline constexpr TColor kStatusGrey = 0x808080;
inline constexpr TColor kStatusPink = 0xA779CC;
inline constexpr TColor kStatusBlue = 0xB27200;
inline constexpr TColor kStatusGreen = 0x739E00;

// The colour of the hint line for the map area's cursor.
TColor StatusColor(int Cursor);

// "%g": at most 15 significant digits, no trailing zeros, no point for a
// whole number, the locale's decimal separator.
std::string FormatG(double Value, char DecimalSeparator = '.');

// The attack, defence and air totals of one position (CombatPreview).
struct TCombatFactors {
  bool Combat = false;
  double A = 0, X = 0, D = 0, Y = 0;
  // The combat's shore support, which limits a shore bombardment.
  double AShoreSupport = 0, DShoreSupport = 0;
  std::uint8_t Bonus = 0;
};

// The facts of one mouse position with units in hand.
struct TStatusInputs {
  TMoveResult Res = TMoveResult::mvOK;
  // The refusal's message (MoveResultMessage), for the refused answers.
  std::string RefusalText;
  // The shift state after the "Move Ctrl Key" swap; only Ctrl is read.
  bool CtrlHeld = false;
  char DecimalSeparator = '.';

  // The game.
  TPhase Phase = TPhase::pLandMovement;
  TAirSubPhase AirSubPhase = TAirSubPhase::AspNone;
  TVichySubPhase VichySubPhase = TVichySubPhase::vspBegin;
  bool DigressionInProgress = false;
  TDigression CurrentDigression = TDigression::digRelocate;
  bool AdvanceSubphase = false;
  bool RetreatSubphase = false;
  bool NavalStackMovingPossible = false;
  bool NavalAirSupportSubphase = false;
  bool NavalCombatAbortDigress = false;
  bool SectionRangePhase = false;
  // pDeclareWar in a set-up subphase; pVichy with Vichy France setting up.
  bool DOWSetupSubphase = false;
  bool VichySetup = false;

  // The location under the mouse is at sea.
  bool LocationAtSea = false;

  // The moving stack.
  bool OnPickUpPoint = false;
  bool CantCancelMove = false;
  bool SingleMove = false;
  bool FirstUnitAir = false;
  bool FirstUnitLand = false;
  bool HoldsAirUnit = false;
  bool HoldsBomber = false;
  bool CanUseBackspace = false;
  bool CanUseEsc = false;
  // The lowest and highest CurrMove of the moving units.
  std::uint8_t LowCurrMove = 255;
  std::uint8_t HighCurrMove = 0;
  // The land hex record of the hex: MP and HighMP.
  std::uint8_t LandMP = 0;
  std::uint8_t LandHighMP = 0;
  // The naval hex record of the location.
  std::uint8_t DirectMP = 0, AvoidMP = 0;
  std::uint16_t DirectRange = 0, AvoidRange = 0;
  // The rail move: its cost and the hexes it crosses.
  std::int32_t RailCost = 0;
  std::int32_t RailHexes = 0;

  // The combat totals; Y and Bonus summed over the moving units with the
  // bombardment factors when no air unit is held, else with the bombers'
  // air factors.
  TCombatFactors Factors;
  // LandCombatOddsText of the hex for an attack and a defence.
  std::function<std::string(double, double)> Odds;

  // The air range suffix.
  struct TAirRange {
    bool IsAirFlight = false;
    bool RecordFound = false;
    std::uint8_t RecordMP = 0, RecordAvoidMP = 0;
    bool StackAtSea = false;
    // The air hex list exists and holds records; its first record's hex.
    bool ListNotEmpty = false;
    std::int32_t FirstX = 0, FirstY = 0;
    // AirDistanceFromTo from the pick-up hex, and what the range adds.
    std::int32_t Distance = 0;
    bool StartedAtSea = false;
    bool DigressionReturnToBase = false;
    bool WasAboardTransport = false;
    bool WasOnCarrier = false;
    std::uint8_t PickUpSection = 0;
    std::int32_t RebaseRange = 0;
  } Air;
};

// MoveStatusText: the text for the answer; CancelText tells "Cancel move".
std::string MoveStatusText(const TStatusInputs& In, bool& CancelText);
// The Backspace and Esc hints of a non-empty text.
std::string KeyHintText(const TStatusInputs& In, bool CancelText);
// The air range suffix (empty when IsAirFlight does not hold).
std::string AirRangeText(const TStatusInputs& In);
// "%d" or "%d-%d" of the movement points.
std::string LandMoveMPText(std::uint8_t MP, std::uint8_t HighMP);
std::string MovingStackMoveText(std::uint8_t Low, std::uint8_t High);
// "1 rail move (1 hex)", "2 rail moves (5 hexes)".
std::string RailMoveText(std::int32_t Cost, std::int32_t Hexes);

// "Attack odds: %g:%g = %s" for an unresolved combat under the mouse.
std::string AttackOddsText(double A, double D, const std::string& Odds, char DecimalSeparator);

// The whole feedback of one position.
struct TStatusFeedback {
  std::string Text;
  TColor Colour = kStatusGrey;
  int Cursor = 0;
};
TStatusFeedback StatusFeedback(const TStatusInputs& In, int Cursor);

}  // namespace veltrana
