/*
 * Answers calls from the rules by writing a line to the session's trace, or by returning a fixed
 * value. The functions that trace pass their name and arguments to Note, which adds the
 * "[Pending]: " mark, and leave the rest of the game's state as it was.
 * NavalInterceptionInProgress differs: it reads the game's digression state for its answer.
 */
#include "game/pending_services.h"

#include <string>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/unit.h"

namespace veltrana {

namespace {

void Note(Session& session, const std::string& text) {
  session.Trace().Line("[Pending]: " + text);
}

// Powers appear in the trace by enum number, not by name.
std::string Power(TMajorCountries MajPow) {
  return std::to_string(static_cast<int>(MajPow));
}

}  // namespace

void DetermineSupply(Session& session) {
  Note(session, "DetermineSupply");
}

void MarkSupplyChangedBothSides(Session& session) {
  Note(session, "supply changed for both sides");
}

void AutoSaveGame(Session& session, bool Override, bool PhaseChange) {
  // The two digits are Override, then PhaseChange: an override without a phase change gives
  // "AutoSaveGame 10".
  Note(session, std::string("AutoSaveGame ") + (Override ? "1" : "0") + (PhaseChange ? "1" : "0"));
}

// Leaves no trace line, so a call cannot be seen in the trace.
void EnableSaveCommand(Session& /*session*/) {}

void NewTurnPolitics(Session& session, std::uint8_t NewTurn) {
  // The turn is a one-byte number that to_string widens to int, so turn 7 is written as the digit
  // 7.
  Note(session, "NewTurnPolitics " + std::to_string(NewTurn));
}

void NewTurnEconomy(Session& session) {
  Note(session, "NewTurnEconomy");
}

// The result is 0 for either side, and no trace line is written.
TMajorCountrySet NavalCombatSideLeaders(const Session& /*session*/, TSides /*Side*/) {
  return 0;
}

void ResetResourceRouteHexGrid(Session& session) {
  Note(session, "ResetResourceRouteHexGrid");
}

void RedrawUnit(Session& session, std::uint16_t UnitID) {
  Note(session, "RedrawUnit " + std::to_string(UnitID));
}

void CancelStackMove(Session& session) {
  Note(session, "CancelStackMove");
}

void ClearSelectableInMapStacks(Session& session) {
  Note(session, "ClearSelectableInMapStacks");
}

void MergeOilPointUnitsOfSide(Session& session, TSides Side) {
  // The side is written as its index: 0 for the Axis, 1 for the Allies.
  Note(session, "MergeOilPointUnits " + std::to_string(static_cast<int>(Side)));
}

void FreeSetupTray(Session& session) {
  Note(session, "FreeSetupTray");
}

void ClearMovedUnitsStack(Session& session, TMajorCountry& MajorPower) {
  Note(session, "ClearMovedUnitsStack " + Power(MajorPower.Value));
}

void ClearSelectableUnits(Session& session) {
  Note(session, "ClearSelectableUnits");
}

// The value is -1 whatever the session holds, the number that stands for no current combat.
std::int32_t CurrNavalCombatSeaArea(const Session& /*session*/) {
  return -1;
}

void RelocateDigressionDecisionDone(Session& session, TMajorCountries MajPow) {
  Note(session, "RelocateDigressionDecisionDone " + Power(MajPow));
}

void OverrunDigressionDecisionDone(Session& session, TMajorCountries MajPow) {
  Note(session, "OverrunDigressionDecisionDone " + Power(MajPow));
}

void ReturnToBaseDigressionDecisionDone(Session& session, TMajorCountries MajPow) {
  Note(session, "ReturnToBaseDigressionDecisionDone " + Power(MajPow));
}

void NavalCombatMajorPowerDone(Session& session, TMajorCountries MajPow) {
  Note(session, "NavalCombatMajorPowerDone " + Power(MajPow));
}

void NavalInterceptionDecisionDone(Session& session, TMajorCountries MajPow) {
  Note(session, "NavalInterceptionDecisionDone " + Power(MajPow));
}

void NavalCombatAbortDecisionDone(Session& session, TMajorCountries MajPow) {
  Note(session, "NavalCombatAbortDecisionDone " + Power(MajPow));
}

void ChangeSetupSubPhase(Session& session, TMajorCountries MajPow) {
  Note(session, "ChangeSetupSubPhase " + Power(MajPow));
}

bool NavalInterceptionInProgress(const Session& session) {
  const TKROVGame* game = session.Game();
  // Both tests are needed: the digression number counts only while a digression is in progress.
  // Without a game the answer is false.
  return game != nullptr && game->DigressionInProgress &&
         game->CurrentDigression == static_cast<std::uint8_t>(TDigression::digNavalInterception);
}

}  // namespace veltrana
