#pragma once
// Screen layouts at work on this computer's windows: acquiring a layout
// from the open windows, applying it, its file in the scenario's
// "Map Views" folder of the user's data, the default layout at hand, and the
// first arrangement of a new game's windows when the local major power is
// first set. Layouts are view state: they reach no record and no digest.
//
// Of the windows a layout describes, the main window, the dice window and
// the detailed map windows exist; the records of the others are kept as
// read or built and written back.

#include <optional>
#include <string>

#include "mapview/screen_layout.h"
#include "ui/form_placement.h"

namespace veltrana {

class Session;

// The scenario's folder of layouts and map views, in the user's data.
std::string MapViewsFolder(Session& S);
TLayoutScreen LayoutScreenOf(Session& S);

// A layout of that file's name describing the windows as they are.
TScreenLayout CreateScreenLayout(Session& S, const std::string& FileName);
void AcquireScreenLayout(Session& S, TScreenLayout& Layout, const std::string& Nam, bool AllNames);
void ApplyScreenlayout(Session& S, const TScreenLayout& Layout);

// Acquires the windows into the layout and writes its file (".SLY" added
// to a name without period; a name without folder goes to MapViewsFolder).
// False when nothing was written; the reason has been shown.
bool SaveToSLY(Session& S, TScreenLayout& Layout, const std::string& FileNam);
// Reads a layout file into a new current layout and applies it. A refused
// name or a damaged file keeps the layout in force (a damaged file is said
// with its line).
void LoadFromSLY(Session& S, const std::string& SLFileName);
// A layout made from the file becomes the current one and its name joins
// the layout names (a restored game's layout, before its places apply).
void UseScreenLayoutFile(Session& S, const std::string& FileName);
// A current layout from "First.SLY" or "New Game.SLY", built and written
// when the scenario has none.
void LoadDefaultScreenLayout(Session& S);
// Builds the default layout for the monitors, makes it current and applies
// it; nothing when "New Game.SLY" is there or the monitors are too small.
void BuildNewGameScreenLayout(Session& S);
// The default layout with a detailed map window centred on the hex.
void ApplyDefaultScreenLayout(Session& S, int Column, int Row);

// Where the land combat window of that size opens when the current layout
// keeps a place for it: that place, kept inside its monitor's work area.
// None when it keeps none (the form-placement rule places the window).
std::optional<TFormRect> LandCombatFormPlace(Session& S, int Width, int Height);

// After a control step: the first arrangement for a local major power just
// set, or its map views when a layout is current already.
void RunPendingArrangement(Session& S);
// The game is freed: its windows close and the layout is no longer current.
void EndGameScreenLayout(Session& S);

namespace layout_ids {
inline constexpr const char* kWriteFailed = "layout.write_failed";
}  // namespace layout_ids

}  // namespace veltrana
