/*
 * Holds one phase object for each phase, remembers which phase changes were made in the current
 * impulse, and turns requests for a new phase or subphase into records. The SetPending methods
 * leave FPhase untouched: each passes its values to RecordPending, which hands a record to
 * MakeGRLRecord.
 */
#include "game/krov_game.h"

#include <algorithm>

#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_setup.h"

namespace veltrana {

TKROVGame::TKROVGame() {
  // The slot's index is the phase's ordinal, which ReplacePhaseObject relies on as well.
  for (int p = 0; p < kPhaseCount; ++p) {
    FPhaseObjects[static_cast<std::size_t>(p)] = CreatePhaseObject(static_cast<TPhase>(p));
  }
}

TKROVGame::~TKROVGame() = default;

void TKROVGame::ReplacePhaseObject(TPhase phase, std::unique_ptr<TPhaseObj> object) {
  FPhaseObjects[static_cast<std::size_t>(phase)] = std::move(object);
}

void TKROVGame::NotePhaseChangeMade(TPhase To) {
  // The list belongs to one date and impulse and is emptied only when the first change of another
  // is noted.
  if (!PhaseChangesDate.EqualsDate(FDate) || PhaseChangesImpulse != FImpulse) {
    PhaseChangesMade.clear();
    PhaseChangesDate = FDate;
    PhaseChangesImpulse = FImpulse;
  }
  // A phase entered again in the same impulse is noted once.
  if (std::find(PhaseChangesMade.begin(), PhaseChangesMade.end(), To) == PhaseChangesMade.end()) {
    PhaseChangesMade.push_back(To);
  }
}

bool TKROVGame::PhaseChangeMade(TPhase To) const {
  // Date and impulse are compared again because, until the next note, the list may still hold an
  // earlier impulse's phases.
  return PhaseChangesDate.EqualsDate(FDate) && PhaseChangesImpulse == FImpulse &&
         std::find(PhaseChangesMade.begin(), PhaseChangesMade.end(), To) != PhaseChangesMade.end();
}

// The kind tells whose subphase the value is: 0 reinforcement, 1 declaration of war, 2 air, 3
// naval combat, 4 land combat resolution, 5 Vichy.
void TKROVGame::RecordPending(bool subPhase, std::uint8_t kind, std::uint8_t value,
                              TMajorCountries majPow, TPhase phase) {
  Session& session = CurrentSession();
  session.GRL().SendGRLOn = true;
  TRL_PhDo record;
  record.NewPhase = static_cast<std::uint8_t>(phase);
  record.SubPhaseChange = subPhase;
  record.SubPhaseKind = kind;
  record.SubPhase = value;
  record.MajPow = static_cast<std::uint8_t>(majPow);
  MakeGRLRecord(session, record, TGRLTransaction::Zero, true);
}

void TKROVGame::SetPendingPhase(TPhase PhaseIn) {
  // With subPhase false this asks for a phase; the requests below pass the current FPhase instead.
  // Only the reinforcement request takes its major power from the caller.
  RecordPending(false, 2, 0, TMajorCountries::mcGermany, PhaseIn);
}
void TKROVGame::SetPendingAirSubPhase(std::uint8_t SubPhaseIn) {
  RecordPending(true, 2, SubPhaseIn, TMajorCountries::mcGermany, FPhase);
}
void TKROVGame::SetPendingDOWSubPhase(std::uint8_t SubPhaseIn) {
  RecordPending(true, 1, SubPhaseIn, TMajorCountries::mcGermany, FPhase);
}
void TKROVGame::SetPendingReinforceSubPhase(std::uint8_t SubPhaseIn, TMajorCountries MajPow) {
  RecordPending(true, 0, SubPhaseIn, MajPow, FPhase);
}
void TKROVGame::SetPendingNCSubPhase(std::uint8_t SubPhaseIn) {
  RecordPending(true, 3, SubPhaseIn, TMajorCountries::mcGermany, FPhase);
}
void TKROVGame::SetPendingLCRSubPhase(std::uint8_t SubPhaseIn) {
  RecordPending(true, 4, SubPhaseIn, TMajorCountries::mcGermany, FPhase);
}
void TKROVGame::SetPendingVichySubPhase(std::uint8_t SubPhaseIn) {
  RecordPending(true, 5, SubPhaseIn, TMajorCountries::mcGermany, FPhase);
}

}  // namespace veltrana
