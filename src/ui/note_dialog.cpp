/*
 * Shows and stores unit notes, which belong to the player of the local major power and are looked
 * up by the unit's ID cut to 16 bits. The dialog loads its subject's note when constructed, and OK
 * writes the text to that unit or to those units of its stack that Attach selects. SplitUnitNote
 * and MergeUnitNote carry notes from one unit ID to another without a dialog. With no local
 * player, no note is read or written.
 */
#include "ui/note_dialog.h"

#include <vector>

#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/session.h"
#include "platform/shell.h"
#include "ui/main_form.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"

namespace veltrana {

namespace {

// The player of the local major power, whose notes the dialog shows.
TPlayer* NotesOwner(Session& session) {
  const TKROVGame* game = session.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  return local != nullptr ? local->Player : nullptr;
}

}  // namespace

TNoteDialog::TNoteDialog(Session& session, TUnit& InSubject) : Subject(InSubject), session_(session) {
  Caption = "Unit Note (" + Subject.DisplayName() + ")";
  if (const TPlayer* owner = NotesOwner(session_)) {
    Note = owner->GetUnitNote(static_cast<std::uint16_t>(Subject.ID));
  }
}

void TNoteDialog::OKButClick() {
  if (!OKEnabled()) return;
  // The dialog closes with mrOK before the owner is looked up, so it also closes when there is no
  // player to keep the note.
  ModResult = mrOK;
  Closed = true;
  TPlayer* owner = NotesOwner(session_);
  if (owner == nullptr) return;
  std::vector<const TUnit*> units;
  if (Attach == atThisUnit) {
    units.push_back(&Subject);
  } else if (Subject.OnMap && session_.unitStacks && session_.unitStacks->UnitStackTable) {
    const TMapStack* stack = session_.unitStacks->UnitStackTable->GetItem(Subject.Column(), Subject.Row());
    for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
      const TUnit* u = stack->GetItem(i);
      if (u == nullptr) continue;
      const bool takes = Attach == atAll || (Attach == atFriendly && u->Side() == Subject.Side()) ||
                         (Attach == atControlled && owner->ControlsUnit(*u));
      if (takes) units.push_back(u);
    }
  } else {
    // A subject off the map, or a session without a stack table, offers no stack to search, so the
    // note goes to the subject alone.
    units.push_back(&Subject);
  }
  for (const TUnit* u : units) owner->SetUnitNote(static_cast<std::uint16_t>(u->ID), Note);
}

void TNoteDialog::CancelButClick() {
  ModResult = mrCancel;
  Closed = true;
}

void AUnitNoteExecute(Session& session, TUnit& U) {
  if (GameBusy(session)) return;
  TNoteDialog dialog(session, U);
  session.Shell().ShowNoteDialog(dialog);
}

}  // namespace veltrana

namespace veltrana {

void SplitUnitNote(Session& session, std::int32_t UnitID, std::int32_t NewUnitID) {
  TPlayer* owner = NotesOwner(session);
  if (owner == nullptr) return;
  const std::string note = owner->GetUnitNote(static_cast<std::uint16_t>(UnitID));
  if (!note.empty()) owner->SetUnitNote(static_cast<std::uint16_t>(NewUnitID), note);
}

void MergeUnitNote(Session& session, std::int32_t UnitID, std::int32_t MergedUnitID) {
  TPlayer* owner = NotesOwner(session);
  if (owner == nullptr) return;
  const auto first = static_cast<std::uint16_t>(UnitID);
  const std::string kept = owner->GetUnitNote(first);
  const std::string merged = owner->GetUnitNote(static_cast<std::uint16_t>(MergedUnitID));
  if (merged.empty()) return;
  // "guard" and "low fuel" become "guard | low fuel"; with no note kept, the merged one is taken
  // without the separator. The merged unit's own note is not erased here.
  owner->SetUnitNote(first, kept.empty() ? merged : kept + " | " + merged);
}

}  // namespace veltrana
