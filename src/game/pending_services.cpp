#include "game/pending_services.h"

#include <string>

#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session.h"

namespace veltrana {

namespace {

void Note(Session& session, const std::string& text) {
  session.Trace().Line("[Pending]: " + text);
}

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
  Note(session, std::string("AutoSaveGame ") + (Override ? "1" : "0") + (PhaseChange ? "1" : "0"));
}

void EnableSaveCommand(Session& /*session*/) {}

void ResetResourceRouteHexGrid(Session& session) {
  Note(session, "ResetResourceRouteHexGrid");
}

void ClearSelectableUnits(Session& session) {
  Note(session, "ClearSelectableUnits");
}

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
  return game != nullptr && game->DigressionInProgress &&
         game->CurrentDigression == static_cast<std::uint8_t>(TDigression::digNavalInterception);
}

}  // namespace veltrana
