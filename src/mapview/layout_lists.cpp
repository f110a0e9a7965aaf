/*
 * Runs the two list windows for saved screen layouts and map views, and the commands that save,
 * restore, rename, reorder and drop them. Each model holds rows, size and selection and tells its
 * view, if it has one, when they change. The rows are only a picture of the names kept with the
 * map windows, so a command changes those first and then refreshes. A click reaches MouseDown,
 * which loads an entry or opens a menu, and the chosen item's name goes to Command. Changed lists
 * are kept by writing the current layout's file, which does nothing without a current layout.
 */
#include "mapview/layout_lists.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "countries/major_country.h"
#include "game/file_name_checks.h"
#include "game/krov_game.h"
#include "game/major_power_colours.h"
#include "game/questions.h"
#include "game/session.h"
#include "mapview/map_views.h"
#include "mapview/map_windows.h"
#include "mapview/screen_layouts.h"
#include "platform/files.h"
#include "platform/shell.h"
#include "tables/file_names.h"
#include "ui/form_placement.h"
#include "ui/main_form.h"
#include "units/unit_game_moment.h"

namespace veltrana {

namespace {

// Adds a slash only when the folder does not already end in one of either kind; an empty folder
// gives the bare name rather than a path from the root.
std::string ListJoin(const std::string& Folder, const std::string& Name) {
  if (Folder.empty()) return Name;
  return Folder.back() == '/' || Folder.back() == '\\' ? Folder + Name : Folder + "/" + Name;
}

// A dot anywhere in the file name counts as an extension, so "west.old" stays as it is. Dots in
// folders do not count: "v1.2/front" still becomes "v1.2/front.SLY".
std::string ListWithExtension(const std::string& Path, const char* Extension) {
  return ExtractFileName(Path).find('.') == std::string_view::npos ? Path + Extension : Path;
}

bool ListFileExists(Session& S, const std::string& Path) {
  return S.Files().Exists(platform::NativePath(Path));
}

// A file moved through the store: read, written whole under the new name,
// and only then removed under the old. False (reported with both names)
// when it could not be read or written; the old file then stays.
bool ListMoveFile(Session& S, const std::string& From, const std::string& To) {
  // Without this test, moving a file onto itself would write it and then remove it.
  if (From == To) return true;
  const std::optional<std::string> bytes = S.Files().Read(platform::NativePath(From));
  // Stands as the reason when the read fails; when the write fails, Replace has been handed the
  // same string for its own reason.
  std::string error = "it cannot be read";
  if (bytes) {
    S.Files().CreateFolders(platform::NativePath(std::string(ExtractFilePath(To))));
    if (S.Files().Replace(platform::NativePath(To), *bytes, error)) {
      S.Files().Remove(platform::NativePath(From));
      return true;
    }
  }
  ShowErrorMessage(S, layout_list_ids::kMoveFailed,
                   "The file " + From + " could not be renamed to " + To + ": " + error);
  return false;
}

TMajorCountries ListDecidingPower(Session& S) { return MapViewDecidingPower(S); }

// Each power has its own table, and the enumerator's value is the index. The table therefore
// changes with the deciding power, so it is fetched anew for each command.
TMapViewTable& ListDecidingTable(Session& S) {
  return MapViewsOf(S).Tables[static_cast<std::size_t>(ListDecidingPower(S))];
}

bool ListHasLocalPower(const Session& S) {
  const TKROVGame* game = S.Game();
  return game != nullptr && game->LocalMajorPower() != nullptr;
}

// The rows' colours: the local power's interface font (the United States'
// rows black); China's while the USSR sets up Communist China.
TColor ListRowColour(Session& S) {
  // Zero, which is black, is also the answer when there is no game or no local power.
  TKROVGame* game = S.Game();
  if (game == nullptr || game->LocalMajorPower() == nullptr) return 0;
  int index = static_cast<int>(game->LocalMajorPower()->Value);
  if (game->LocalDeciderMP() == TMajorCountries::mcUSSR && InSettingUpPhaseNow(S) &&
      S.setup.SettingUpCommunistChina) {
    index = static_cast<int>(TMajorCountries::mcChina);
  }
  if (index == static_cast<int>(TMajorCountries::mcUnitedStates)) return 0;
  return MajorPowerColours(index).Font;
}

// Builds a flat menu from pairs of name and caption. The name is what comes back from the popup
// and what Command compares, so captions can be reworded freely but names cannot.
std::vector<platform::PopupMenuItem> ListMenu(std::initializer_list<std::pair<const char*, const char*>> Items) {
  std::vector<platform::PopupMenuItem> menu;
  for (const auto& [name, caption] : Items) {
    platform::PopupMenuItem item;
    item.Name = name;
    item.Caption = caption;
    menu.push_back(item);
  }
  return menu;
}

// The file dialog of the lists and the View commands, in Folder (made when
// missing), for the screen layouts ("SLY") or the map views ("MVW"): a name
// to save under, or a file to read (with any file offered too, if asked).
std::optional<std::string> ChooseListFile(Session& S, const std::string& Folder, std::string Title,
                                          const std::string& Extension, bool Save,
                                          bool OrAnyFile = false) {
  S.Files().CreateFolders(platform::NativePath(Folder));
  platform::Shell::FileDialogRequest request;
  request.title = std::move(Title);
  request.folder = Folder;
  // Saving starts from the bare extension, ".SLY", and opening from a pattern, "*.SLY".
  request.fileName = (Save ? "." : "*.") + Extension;
  request.defaultExtension = Extension;
  // The filter is made of captions and patterns in turn. For layouts with any file allowed it
  // reads "Screen layouts|*.SLY|Any|*.*"; an extension other than SLY gets the map view filter.
  request.filter = (Extension == "SLY" ? "Screen layouts|*.SLY" : "Map views|*.MVW") +
                   std::string(OrAnyFile ? "|Any|*.*" : "");
  request.save = Save;
  return S.Shell().ChooseFile(request);
}

// Writes the current layout under the given name, whatever name the layout itself carries. The
// callers below pass either the selected row's name or the layout's own.
void WriteListedLayoutFile(Session& S, const std::string& Name) {
  TMapWindows& windows = MapWindowsOf(S);
  if (!windows.CurrentScreenLayout) return;
  SaveToSLY(S, *windows.CurrentScreenLayout, ListJoin(MapViewsFolder(S), Name + ".SLY"));
}

}  // namespace

// --- Both windows -------------------------------------------------------------

TListWindowModel::TListWindowModel(Session& S, std::string Caption, int Left, int Top)
    : Caption(std::move(Caption)), Left(Left), Top(Top), FSession(S) {
  // Estimates text size from the number of characters: "North" comes to 5 * 8 + 4 = 44 wide, or 49
  // in bold, and the height is 16 in both cases.
  Measure = [](const std::string& Text, bool Bold) {
    return TFormSize{static_cast<std::int32_t>(Text.size()) * (Bold ? 9 : 8) + 4, 16};
  };
}

// The view is handed back to the host that made it, so the host must outlive this model whenever a
// view exists.
TListWindowModel::~TListWindowModel() {
  if (View != nullptr && Host != nullptr) Host->FreeListWindowView(View);
}

void TListWindowModel::Notify() {
  if (View != nullptr) View->Changed();
}

// Moves to the place kept in the current layout, if one is recorded there, fitted to the monitors
// now present. Otherwise the window stays where it was. The rows are rebuilt before the view
// appears, so it does not open on an old list.
void TListWindowModel::Show() {
  if (const TFormPostion* place = LayoutPlace(); place != nullptr && place->Exists) {
    const TFormRect fitted =
        FitFormToScreen(GetMonitorRects(FSession), {place->Left, place->Top, Width, Height});
    Left = fitted.Left;
    Top = fitted.Top;
  }
  Visible = true;
  RefreshRows();
  if (View != nullptr) View->SetVisible(true);
}

// Only hides the window. The model, its rows and its view remain, and Show can bring them back.
void TListWindowModel::Close() {
  Visible = false;
  if (View != nullptr) View->SetVisible(false);
}

void TListWindowModel::Resized(int NewWidth) {
  if (GameBusy(FSession)) return;
  // The upper limit is raised to the lower one when it falls below it, because std::clamp needs
  // its bounds in order. With a minimum of 226 and a maximum of 200 the width is held at 226.
  const int held = std::clamp(NewWidth, MinWidth(), std::max(MinWidth(), MaxWidth()));
  if (held == Width) return;
  Width = held;
  Notify();
}

// Starts the rows afresh and returns the widest text, never less than 220. An empty name gets no
// row. The window is left at its empty size of 220 by 60, so the caller must follow with
// SizeToRows to fit it to the rows.
int TListWindowModel::BuildRows(const std::vector<std::string>& Names) {
  Rows.clear();
  Width = 220;
  Height = 60;
  RowHeight = 10;
  FontColour = ListRowColour(FSession);
  int widest = 220;
  for (const std::string& name : Names) {
    if (name.empty()) continue;
    Rows.push_back({name, false, false});
    const TFormSize size = Measure(name, false);
    RowHeight = size.Height;
    widest = std::max(widest, static_cast<int>(size.Width));
  }
  RowWidth = widest;
  return widest;
}

// Leaves a margin of 6 across and 50 down. Three rows of height 16 with a widest text of 220 give
// 226 by 98, unless MaxWidth is smaller.
void TListWindowModel::SizeToRows(int Widest, int MaxWidth) {
  Width = std::min(Widest + 6, MaxWidth);
  Height = Rows.empty() ? 60 : static_cast<int>(Rows.size()) * RowHeight + 50;
}

// --- The screen-layout list --------------------------------------------------

LayoutListModel::LayoutListModel(Session& S) : TListWindowModel(S, "S L", 2, 450) {}

// Points into the current layout itself, so the result must not be kept once that layout may have
// been replaced. Null means there is no layout, and Show then leaves the window where it is.
const TFormPostion* LayoutListModel::LayoutPlace() const {
  const TMapWindows& windows = MapWindowsOf(Owner());
  return windows.CurrentScreenLayout ? &windows.CurrentScreenLayout->ScreenLayoutsFor.ForPos : nullptr;
}

std::string LayoutListModel::HelpText() const {
  return "Screen layouts: the first row is the layout in use. Click another row to arrange the "
         "windows as that layout keeps them. Right-click (or click the first row) for the menu: "
         "save or restore a layout, add a saved one to the list, redefine the current one from "
         "the windows as they stand, rename it, move a row up or down the list, or take a row "
         "off the list (its file stays on disk).";
}

// Rebuilds the rows from the list of names. With no game, a closing game or no local power, it
// returns before touching anything, so the former rows and selection stay.
void LayoutListModel::RefreshListDisplay() {
  Session& S = Owner();
  const TKROVGame* game = S.Game();
  if (game == nullptr || S.control.ClosingGame || game->LocalMajorPower() == nullptr) return;
  TMapWindows& windows = MapWindowsOf(S);
  SelectedSL.clear();
  const std::vector<std::string> names =
      windows.ScreenLayoutNames ? *windows.ScreenLayoutNames : std::vector<std::string>{};
  const int widest = BuildRows(names);
  // Without a current layout the names are still listed, but none is marked as in use and
  // SelectedSL stays empty.
  if (names.empty() || !windows.CurrentScreenLayout) {
    Notify();
    return;
  }
  SelectedSL = windows.CurrentScreenLayout->SLName;
  // The first name stands for the layout in use. Saving and renaming keep it in front, and
  // deleting and moving leave that place alone.
  if (!Rows.empty()) Rows.front().Bold = true;
  // The limit of 1 << 20 is far beyond any real window, so the width simply follows the longest
  // name.
  SizeToRows(widest, 1 << 20);
  Notify();
}

// The first row never gets the underline, since clicking it opens the menu and loads nothing.
void LayoutListModel::MouseEnter(int Row) {
  if (Row <= 0 || Row >= static_cast<int>(Rows.size())) return;
  Rows[static_cast<std::size_t>(Row)].Underlined = true;
  Notify();
}

void LayoutListModel::MouseLeave(int Row) {
  if (Row <= 0 || Row >= static_cast<int>(Rows.size())) return;
  Rows[static_cast<std::size_t>(Row)].Underlined = false;
  Notify();
}

// Position 0 stands both for the first row and for a click outside the rows. A left click on a
// later row loads it; any other click opens a menu, which differs for the current layout and for
// another row.
void LayoutListModel::MouseDown(int Row, bool Left, int ScreenX, int ScreenY) {
  OtherPosition = 0;
  if (Row >= 0 && Row < static_cast<int>(Rows.size())) {
    OtherSL = Rows[static_cast<std::size_t>(Row)].Caption;
    OtherPosition = Row;
  }
  if (Left && OtherPosition > 0) {
    LoadPressed();
    return;
  }
  std::vector<platform::PopupMenuItem> menu;
  if (OtherPosition != 0) {
    menu = ListMenu({{"TeItem1", "Restore screen layout"},
                 {"TeItem3", "Save screen layout"},
                 {"TeItem2", "Add screen layout to list"}});
    platform::PopupMenuItem positions;
    positions.Name = "TeItem6";
    positions.Caption = "Change position";
    static constexpr const char* kOrdinals[] = {"1st", "2nd", "3rd", "4th", "5th",
                                                "6th", "7th", "8th", "9th", "10th"};
    // The names run from SLPop1 to SLPop10, and Command reads the number back from the end. All
    // ten are offered however short the list is; ChangePosition cuts the number down to the last
    // row.
    for (int n = 1; n <= 10; ++n) {
      platform::PopupMenuItem item;
      item.Name = "SLPop" + std::to_string(n);
      item.Caption = kOrdinals[n - 1];
      positions.Items.push_back(item);
    }
    menu.push_back(positions);
    for (auto& item : ListMenu({{"TeItem17", "Delete screen layout"}, {"SLHelp1", "Help"}})) {
      menu.push_back(item);
    }
  } else {
    menu = ListMenu({{"SLPopRetrieve", "Restore screen layout"},
                 {"SLPopSave", "Save screen layout"},
                 {"Includescreenlayout1", "Add screen layout to list"},
                 {"SLPopRedefine", "Redefine screen layout"},
                 {"SLPopRename", "Rename screen layout"},
                 {"SLHelp2", "Help"}});
  }
  const std::string chosen = Owner().Shell().ShowPopupMenu(menu, ScreenX, ScreenY);
  if (!chosen.empty()) Command(chosen);
}

// The flag turns away a second press that arrives while a load is still under way. The refresh
// afterwards sets SelectedSL again from the layout that is then current.
void LayoutListModel::LoadPressed() {
  if (BusyUpdating) return;
  BusyUpdating = true;
  // Cleared however the load ends.
  struct Guard {
    bool& Flag;
    ~Guard() { Flag = false; }
  } guard{BusyUpdating};
  SelectedSL = OtherSL;
  LoadFromSLY(Owner(), ListJoin(MapViewsFolder(Owner()), SelectedSL + ".SLY"));
  RefreshListDisplay();
}

// Carries out a menu item by name. The commands that work on the current layout do nothing without
// one, and this test is what lets Rename use the layout unchecked.
void LayoutListModel::Command(const std::string& Name) {
  Session& S = Owner();
  const bool current = MapWindowsOf(S).CurrentScreenLayout.has_value();
  if (Name == "SLPopRetrieve" || Name == "TeItem1") {
    ARestoreScreenLayoutExecute(S);
    RefreshListDisplay();
  } else if (Name == "SLPopSave" || Name == "TeItem3") {
    ASaveScreenLayoutExecute(S);
    RefreshListDisplay();
  } else if (Name == "Includescreenlayout1" || Name == "TeItem2") {
    Add();
  } else if (Name == "SLPopRedefine") {
    // The selected layout describes the windows as they now stand.
    if (current) WriteListedLayoutFile(S, SelectedSL);
  } else if (Name == "SLPopRename") {
    if (current) Rename();
  } else if (Name == "TeItem17") {
    if (current) Delete();
  } else if (Name.rfind("SLPop", 0) == 0 && Name.size() > 5 &&
             std::all_of(Name.begin() + 5, Name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    if (current) ChangePosition(std::stoi(Name.substr(5)));
  } else if (Name == "SLHelp1" || Name == "SLHelp2") {
    S.Shell().ShowHelpText(HelpText());
  }
}

// Must be called with a current layout present, as Command ensures. The old file is moved first,
// so a failed move leaves the list and the layout's name unchanged; then the layout is written to
// the new path under its new name.
void LayoutListModel::Rename() {
  Session& S = Owner();
  const std::string folder = MapViewsFolder(S);
  const std::optional<std::string> chosen =
      ChooseListFile(S, folder, "Rename Screen Layout " + SelectedSL, "SLY", true);
  if (!chosen) return;
  const std::string path = ListWithExtension(*chosen, ".SLY");
  if (!ValidFileNameToCreate(path, true)) return;
  const std::string old = ListJoin(folder, SelectedSL + ".SLY");
  // A layout never written has no file to move; a move that fails is
  // reported and nothing is written.
  if (ListFileExists(S, old) && !ListMoveFile(S, old, path)) return;
  const std::string name = FileNameUpToFirstPeriod(path);
  TMapWindows& windows = MapWindowsOf(S);
  if (!windows.ScreenLayoutNames) windows.ScreenLayoutNames.emplace();
  if (windows.ScreenLayoutNames->empty()) {
    windows.ScreenLayoutNames->push_back(name);
  } else {
    // The front entry is the layout in use, so it is the one that takes the new name.
    windows.ScreenLayoutNames->front() = name;
  }
  windows.CurrentScreenLayout->SLName = name;
  SaveToSLY(S, *windows.CurrentScreenLayout, path);
  RefreshListDisplay();
}

// Takes the clicked name off the list but leaves its file alone. The search begins at the second
// name, so the layout in use cannot be removed, and the size test ensures that there is a second
// name.
void LayoutListModel::Delete() {
  TMapWindows& windows = MapWindowsOf(Owner());
  if (!windows.ScreenLayoutNames || windows.ScreenLayoutNames->size() <= 1) return;
  auto& names = *windows.ScreenLayoutNames;
  const auto found = std::find(names.begin() + 1, names.end(), OtherSL);
  if (found == names.end()) return;
  names.erase(found);
  WriteListedLayoutFile(Owner(), SelectedSL);
  RefreshListDisplay();
}

void LayoutListModel::Add() {
  Session& S = Owner();
  const std::string folder = MapViewsFolder(S);
  const std::optional<std::string> chosen =
      ChooseListFile(S, folder, "Include a Saved Screen Layout on the List", "SLY", false, true);
  if (!chosen) return;
  const std::string path = ListWithExtension(*chosen, ".SLY");
  if (!ListFileExists(S, path)) return;
  const std::string name = FileNameUpToFirstPeriod(path);
  TMapWindows& windows = MapWindowsOf(S);
  // With no layout in use, the added file provides one, so that there is something to write the
  // list into.
  if (!windows.CurrentScreenLayout) windows.CurrentScreenLayout = CreateScreenLayout(S, path);
  TScreenLayoutList& record = windows.CurrentScreenLayout->ScreenLayoutsFor;
  record.CurrentSLL.push_back(name);
  // The count repeats the size of the vector and has to be set again whenever an entry is added.
  record.CurrentSLLCount = static_cast<std::int32_t>(record.CurrentSLL.size());
  if (!windows.ScreenLayoutNames) windows.ScreenLayoutNames.emplace();
  auto& names = *windows.ScreenLayoutNames;
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  // The name is still empty if there was no layout before this call. Without it the layout would
  // be written to a file called just ".SLY".
  if (SelectedSL.empty()) SelectedSL = windows.CurrentScreenLayout->SLName;
  WriteListedLayoutFile(S, SelectedSL);
  RefreshListDisplay();
}

// Moves the clicked row to position N, counted from the row after the current layout, so "1st" is
// index 1 and the front never moves. N is cut to the last row: with four rows, 10 becomes 3.
void LayoutListModel::ChangePosition(int N) {
  TMapWindows& windows = MapWindowsOf(Owner());
  if (!windows.ScreenLayoutNames || OtherPosition <= 0) return;
  auto& names = *windows.ScreenLayoutNames;
  const int last = static_cast<int>(Rows.size()) - 1;
  const int target = std::min(N, last);
  if (target == OtherPosition || target < 1 || OtherPosition >= static_cast<int>(names.size()) ||
      target >= static_cast<int>(names.size())) {
    return;
  }
  std::string moved = names[static_cast<std::size_t>(OtherPosition)];
  // The target is the index after the removal. Moving B from 1 to 3 in A B C D leaves A C D, and
  // inserting at 3 gives A C D B.
  names.erase(names.begin() + OtherPosition);
  names.insert(names.begin() + target, std::move(moved));
  WriteListedLayoutFile(Owner(), SelectedSL);
  RefreshListDisplay();
}

// --- The map-view list ---------------------------------------------------------

MapViewListModel::MapViewListModel(Session& S) : TListWindowModel(S, "M V", 2, 550) {}

// Each power has its own window place in the layout, so the list may open elsewhere when another
// power decides.
const TFormPostion* MapViewListModel::LayoutPlace() const {
  const TMapWindows& windows = MapWindowsOf(Owner());
  if (!windows.CurrentScreenLayout) return nullptr;
  return &windows.CurrentScreenLayout->MapViewsFor[static_cast<std::size_t>(ListDecidingPower(Owner()))].ForPos;
}

std::string MapViewListModel::HelpText() const {
  return "Map views: each row is a view of the map you saved. Click a row to show that view in "
         "the map window in use. Up and Down move the selected view one row, with Ctrl to the "
         "top or the bottom. Right-click for the menu: restore or save a view, redefine the "
         "selected one from the map window as it stands, rename it, or take it off the list "
         "(its file stays on disk).";
}

// Lists the deciding power's views, or nothing without a local power. The selection goes back to
// the first row unless the caller asks to keep it, as KeyDown does after moving a view.
void MapViewListModel::RefreshListDisplay(bool KeepSelectedView) {
  Session& S = Owner();
  SelectedView.clear();
  const TMapViewTable& table = ListDecidingTable(S);
  std::vector<std::string> names;
  if (ListHasLocalPower(S)) {
    for (int i = 0; i < table.Count(); ++i) names.push_back(table.GetItem(i)->MVName);
  }
  const int widest = BuildRows(names);
  if (Rows.empty()) {
    SelectedPosition = 0;
    Notify();
    return;
  }
  if (!KeepSelectedView) SelectedPosition = 0;
  // Keeps the position inside a list that may have shrunk: position 4 in a list of three rows
  // becomes 2.
  SelectedPosition = std::clamp(SelectedPosition, 0, static_cast<int>(Rows.size()) - 1);
  SelectedView = Rows[static_cast<std::size_t>(SelectedPosition)].Caption;
  Rows[static_cast<std::size_t>(SelectedPosition)].Bold = true;
  Rows[static_cast<std::size_t>(SelectedPosition)].Underlined = true;
  SizeToRows(widest, MaxWidth());
  Notify();
}

// Marks one row and clears the others. Row must already be checked against the rows, and the
// caller has to notify the view.
void MapViewListModel::Select(int Row) {
  for (TListRow& row : Rows) row.Bold = row.Underlined = false;
  SelectedPosition = Row;
  SelectedView = Rows[static_cast<std::size_t>(Row)].Caption;
  Rows[static_cast<std::size_t>(Row)].Bold = true;
  Rows[static_cast<std::size_t>(Row)].Underlined = true;
}

// Hovering is enough to select here, unlike in the layout list. It is switched off after a move by
// key until the mouse itself moves.
void MapViewListModel::MouseEnter(int Row) {
  if (!MouseEnterEnabled || Row < 0 || Row >= static_cast<int>(Rows.size())) return;
  Select(Row);
  Notify();
}

// Only the marks go; SelectedPosition and SelectedView stay, so the keys and a click outside the
// rows still act on the last view selected.
void MapViewListModel::MouseLeave(int Row) {
  if (Row < 0 || Row >= static_cast<int>(Rows.size())) return;
  Rows[static_cast<std::size_t>(Row)].Bold = Rows[static_cast<std::size_t>(Row)].Underlined = false;
  Notify();
}

void MapViewListModel::MouseMove(int Row) {
  if (Row >= 0) MouseEnterEnabled = true;
}

void MapViewListModel::MouseDown(int Row, bool Left, int ScreenX, int ScreenY) {
  Session& S = Owner();
  if (Row >= 0 && Row < static_cast<int>(Rows.size())) {
    Select(Row);
    Notify();
  }
  if (Left) {
    if (!SelectedView.empty()) ApplyMapView(S, FindMapView(S, ListDecidingTable(S), SelectedView, true));
    return;
  }
  // The view is noted before the menu opens, because hovering can change the selection meanwhile.
  // Redefine, Rename and Delete work from this copy.
  PopView = SelectedView;
  PopPosition = SelectedPosition;
  const std::string chosen = S.Shell().ShowPopupMenu(ListMenu({{"MVPopRetrieve", "Restore map view"},
                                                          {"MVPopSave", "Save map view"},
                                                          {"MVPopRedefine", "Redefine map view"},
                                                          {"MVPopRename", "Rename map view"},
                                                          {"MVPopDelete", "Delete map view"},
                                                          {"MVHelp", "Help"}}),
                                                    ScreenX, ScreenY);
  if (!chosen.empty()) Command(chosen);
}

// Moves the selected view within the table rather than moving the selection. At the top, Up asks
// for -1 and is ignored; in a list of five, Ctrl with Down goes straight to 4.
void MapViewListModel::KeyDown(TListKey Key, bool Ctrl) {
  if (Key == TListKey::Other || Rows.empty()) return;
  const int last = static_cast<int>(Rows.size()) - 1;
  int target = SelectedPosition;
  if (Key == TListKey::Up) target = Ctrl ? 0 : SelectedPosition - 1;
  if (Key == TListKey::Down) target = Ctrl ? last : SelectedPosition + 1;
  if (target < 0 || target > last || target == SelectedPosition) return;
  ListDecidingTable(Owner()).Move(SelectedPosition, target);
  SelectedPosition = target;
  // The rebuilt rows may place another view under a resting pointer. Ignoring that entry keeps the
  // selection on the view just moved, so repeated keys go on moving the same one.
  MouseEnterEnabled = false;
  RefreshListDisplay(true);
  WriteCurrentLayoutFile(Owner());
}

// Saving is followed by writing the layout file here, because ASaveMapViewExecute does not do so
// itself.
void MapViewListModel::Command(const std::string& Name) {
  Session& S = Owner();
  if (Name == "MVPopRetrieve") {
    Restore();
  } else if (Name == "MVPopSave") {
    ASaveMapViewExecute(S);
    WriteCurrentLayoutFile(S);
  } else if (Name == "MVPopRedefine") {
    Redefine();
  } else if (Name == "MVPopRename") {
    Rename();
  } else if (Name == "MVPopDelete") {
    Delete();
  } else if (Name == "MVHelp") {
    S.Shell().ShowHelpText(HelpText());
  }
}

// The restore command ends by showing this list again, and Show takes its place from the layout.
// The present corner is therefore stored first; otherwise a window the player had moved would jump
// back.
void MapViewListModel::Restore() {
  Session& S = Owner();
  TMapWindows& windows = MapWindowsOf(S);
  if (windows.CurrentScreenLayout) {
    TFormPostion& place =
        windows.CurrentScreenLayout->MapViewsFor[static_cast<std::size_t>(ListDecidingPower(S))].ForPos;
    if (place.Exists) {
      const TFormRect fitted = FitFormToScreen(GetMonitorRects(S), {Left, Top, Width, Height});
      place.Left = fitted.Left;
      place.Top = fitted.Top;
    }
  }
  ARestoreMapViewExecute(S);
  WriteCurrentLayoutFile(S);
}

// Writes the file for the view noted when the menu opened. An empty PopView means the list had
// nothing selected.
void MapViewListModel::Redefine() {
  Session& S = Owner();
  if (PopView.empty()) return;
  const TMajorCountries power = ListDecidingPower(S);
  SaveToMVW(S, FindMapView(S, ListDecidingTable(S), PopView, true), MapViewFile(S, power, PopView));
}

void MapViewListModel::Rename() {
  Session& S = Owner();
  if (PopView.empty()) return;
  const TMajorCountries power = ListDecidingPower(S);
  const std::string folder = MapViewsPowerFolder(S, power);
  const std::optional<std::string> chosen =
      ChooseListFile(S, folder, "Rename Map View " + PopView, "MVW", true);
  if (!chosen) return;
  const std::string path = ListWithExtension(*chosen, ".MVW");
  // The name is checked on its file name alone.
  if (!ValidFileNameToCreate(ExtractFileName(path), true)) return;
  TMapView* view = ListDecidingTable(S).Find(PopView);
  if (view == nullptr) return;
  // Works on a copy, so the table keeps the old name if the file cannot be written.
  TMapView renamed = *view;
  renamed.MVName = MapViewName(path);
  // The new file is written whole first; only then the old one goes.
  std::string error;
  S.Files().CreateFolders(platform::NativePath(std::string(ExtractFilePath(path))));
  if (!S.Files().Replace(platform::NativePath(path), MapViewFileLine(renamed), error)) {
    ShowErrorMessage(S, map_view_ids::kWriteFailed, "The map view file " + path + " could not be written: " + error);
    return;
  }
  const std::string old = MapViewFile(S, power, PopView);
  // When the chosen name is the same as before, the old path is the file just written and must not
  // be removed.
  if (old != path) S.Files().Remove(platform::NativePath(old));
  view->MVName = renamed.MVName;
  // Closing and showing rebuilds the rows from the table, so the new name appears.
  Close();
  Show();
  WriteCurrentLayoutFile(S);
}

// Removes the view from the table only; its file is not touched, so the view can be restored from
// it later.
void MapViewListModel::Delete() {
  Session& S = Owner();
  if (PopView.empty()) return;
  TMapViewTable& table = ListDecidingTable(S);
  table.Delete(table.IndexOf(table.Find(PopView)));
  Close();
  Show();
  WriteCurrentLayoutFile(S);
}

// --- The windows and the commands ------------------------------------------------

LayoutListModel* LayoutListOf(Session& S) { return MapWindowsOf(S).ScreenLayoutL.get(); }
// Null until the window has first been created, so callers must check.
MapViewListModel* MapViewListOf(Session& S) { return MapWindowsOf(S).MapViewL.get(); }

namespace {
// Makes the model on the first call and returns the same one afterwards. The view is made only at
// that first call, and only if there is a host; otherwise the model works without one. Host is
// stored along with the view because the destructor needs both.
template <typename Model>
Model& CreateListWindow(Session& S, std::unique_ptr<Model>& Slot) {
  if (!Slot) {
    Slot = std::make_unique<Model>(S);
    TMapWindows& windows = MapWindowsOf(S);
    if (windows.Host != nullptr) {
      Slot->Host = windows.Host;
      Slot->View = windows.Host->CreateListWindowView(*Slot);
    }
  }
  return *Slot;
}
}  // namespace

LayoutListModel& CreateLayoutList(Session& S) { return CreateListWindow(S, MapWindowsOf(S).ScreenLayoutL); }
MapViewListModel& CreateMapViewList(Session& S) { return CreateListWindow(S, MapWindowsOf(S).MapViewL); }

// Destroying the models also frees their views through the host, so this has to run while the host
// still exists.
void FreeLayoutLists(Session& S) {
  if (!S.view.mapWindows) return;
  S.view.mapWindows->ScreenLayoutL.reset();
  S.view.mapWindows->MapViewL.reset();
}

void WriteCurrentLayoutFile(Session& S) {
  TMapWindows& windows = MapWindowsOf(S);
  if (!windows.CurrentScreenLayout) return;
  WriteListedLayoutFile(S, windows.CurrentScreenLayout->SLName);
}

// Closing first makes an open window go through Show again, which rebuilds its rows and puts it at
// the place the layout holds.
void ShowScreenLayoutsExecute(Session& S) {
  if (GameBusy(S)) return;
  LayoutListModel& list = CreateLayoutList(S);
  list.Close();
  list.Show();
}

void ShowMapViewsExecute(Session& S) {
  if (GameBusy(S)) return;
  MapViewListModel& list = CreateMapViewList(S);
  list.Close();
  list.Show();
}

// Renames the current layout to the chosen name, or creates one if there is none, then puts it at
// the head of the list and saves it. Cancelling the dialog changes nothing.
void ASaveScreenLayoutExecute(Session& S) {
  if (GameBusy(S)) return;
  const std::string folder = MapViewsFolder(S);
  const std::optional<std::string> chosen =
      ChooseListFile(S, folder, "Save Current Screen Layout", "SLY", true);
  if (!chosen) return;
  const std::string path = ListWithExtension(*chosen, ".SLY");
  TMapWindows& windows = MapWindowsOf(S);
  // A layout is named by its name alone, never by its path.
  if (windows.CurrentScreenLayout) {
    windows.CurrentScreenLayout->SLName = FileNameUpToFirstPeriod(path);
  } else {
    windows.CurrentScreenLayout = CreateScreenLayout(S, path);
  }
  const std::string name = windows.CurrentScreenLayout->SLName;
  if (!windows.ScreenLayoutNames) windows.ScreenLayoutNames.emplace();
  // Listed once, and first: it is the current layout now.
  auto& names = *windows.ScreenLayoutNames;
  // Saving as B with A, B and C listed gives B, A, C. Removing every equal name before the
  // insertion is what prevents a second B.
  names.erase(std::remove(names.begin(), names.end(), name), names.end());
  names.insert(names.begin(), name);
  SaveToSLY(S, *windows.CurrentScreenLayout, path);
  ShowScreenLayoutsExecute(S);
}

// Loads the chosen file if it exists and does not refresh the list; LayoutListModel::Command does
// that when the command comes from its menu.
void ARestoreScreenLayoutExecute(Session& S) {
  if (GameBusy(S)) return;
  const std::string folder = MapViewsFolder(S);
  const std::optional<std::string> chosen =
      ChooseListFile(S, folder, "Restore Saved Screen Layout", "SLY", false);
  if (!chosen || !ListFileExists(S, *chosen)) return;
  LoadFromSLY(S, *chosen);
}

void ASaveMapViewExecute(Session& S) {
  if (GameBusy(S)) return;
  const std::string folder = MapViewsPowerFolder(S, ListDecidingPower(S));
  const std::optional<std::string> chosen =
      ChooseListFile(S, folder, "Save Current Map View", "MVW", true);
  if (!chosen) return;
  SaveToMVW(S, CreateMapView(S, *chosen), *chosen);
  ShowMapViewsExecute(S);
}

// Reads a view file into the deciding power's table and shows the list again, even when the load
// failed.
void ARestoreMapViewExecute(Session& S) {
  if (GameBusy(S)) return;
  const TMajorCountries power = ListDecidingPower(S);
  const std::string folder = MapViewsPowerFolder(S, power);
  const std::optional<std::string> chosen =
      ChooseListFile(S, folder, "Restore Saved Map View", "MVW", false);
  if (!chosen || !ListFileExists(S, *chosen)) return;
  TMapViewTable& table = ListDecidingTable(S);
  // The count tells whether the lookup added a view. A view that was already listed is not deleted
  // when its file fails to load.
  const int before = table.Count();
  TMapView& view = FindMapView(S, table, *chosen, false);
  // A damaged file leaves the table as it was: a view made for it goes.
  if (!LoadFromMVW(S, view, *chosen, true) && table.Count() > before)
    table.Delete(table.IndexOf(&view));
  ShowMapViewsExecute(S);
}

}  // namespace veltrana
