#pragma once
// The note dialog: the local player's private note on a unit, written to
// that unit or to several units of its hex at once. Notes are this
// computer's player's own: no record, no digest; the saved game keeps them
// with the player. The model; the Qt view is forms/note_dialog_view.h,
// shown through platform::Shell::ShowNoteDialog.

#include <array>
#include <cstdint>
#include <string>

namespace veltrana {

class Session;
class TUnit;

class TNoteDialog {
 public:
  enum : int { mrOK = 1, mrCancel = 2 };
  // The choices of "Attach note to", in their order; -1 none chosen.
  enum : int { atNone = -1, atThisUnit = 0, atControlled = 1, atFriendly = 2, atAll = 3 };
  static constexpr std::array<const char*, 4> kAttachItems{
      "This unit", "All controlled units in stack", "All friendly units in stack",
      "All units in stack"};

  // Reads the local player's note on the unit.
  TNoteDialog(Session& session, TUnit& Subject);

  TUnit& Subject;
  std::string Caption;
  std::string Note;
  int Attach = atNone;
  int ModResult = mrCancel;
  bool Closed = false;

  // OK waits for a choice of where the note goes.
  bool OKEnabled() const { return Attach != atNone; }
  // Stores the note on the units of the choice (an empty text removes
  // their notes) and closes; with no choice it does nothing.
  void OKButClick();
  void CancelButClick();
  void ClearButClick() { Note.clear(); }

 private:
  Session& session_;
};

// The unit menu's Note: the dialog for the unit, unless the game is busy.
void AUnitNoteExecute(Session& session, TUnit& U);

// The local player's notes as convoys split and merge: a new convoy gets a
// copy of the note of the one it split from; a merged convoy's note joins
// the note of the convoy that absorbed it (" | " between two).
void SplitUnitNote(Session& session, std::int32_t UnitID, std::int32_t NewUnitID);
void MergeUnitNote(Session& session, std::int32_t UnitID, std::int32_t MergedUnitID);

}  // namespace veltrana
