#pragma once
// The set-up block of a saved game (the section tagged "Setup Phase"): the
// set-up locations and the names of their groups, and the set-up tray as
// the computer of the power placing units holds it: the window's place,
// the off-city tables, the militia cities, the set-up count of an entering
// minor, every group as the tray was built (the full set-up stacks) and the
// groups still in the tray with their units in order and their air slots.
// What the tray only shows (the group and lines selected, the filter
// buttons, the caption) is not saved: the restored tray works it out again.
//
// The tray is this computer's: the text every computer shares holds the
// block as absent.

namespace veltrana {

class Session;
struct TSaveContext;
struct TRestoreContext;

void WriteSetupPhase(TSaveContext& c);

// ReadSetupPhase (restore_sections.h) reads the block; a restore (not the
// check of a file) makes the saved tray again, hidden until
// ShowRestoredSetupTray.

// The tray in hand goes, before a restore frees the units it lists.
void ForgetSetupTray(Session& session);

// The restored game stands: a restored tray with groups left selects its
// first group and shows; one without groups is closed and Done enabled.
void ShowRestoredSetupTray(Session& session);

}  // namespace veltrana
