#include "mapview/screen_layouts.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "combat/land_combat_dialog.h"
#include "game/land_combat_phase.h"
#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "mapview/default_screen_layout.h"
#include "mapview/global_map_window.h"
#include "mapview/layout_lists.h"
#include "mapview/map_windows.h"
#include "mapview/sly_file.h"
#include "game/setup_tray.h"
#include "platform/files.h"
#include "mapview/map_views.h"
#include "tables/file_names.h"
#include "game/file_name_checks.h"
#include "ui/form_placement.h"
#include "ui/main_form.h"
#include "ui/program_version.h"
#include "game/questions.h"

namespace veltrana {

namespace {

std::string Join(const std::string& Folder, const std::string& Name) {
  if (Folder.empty()) return Name;
  return Folder.back() == '/' || Folder.back() == '\\' ? Folder + Name : Folder + "/" + Name;
}

// The deciding power's index: the local major power's, else Germany's.
int DecidingPower(const Session& S) {
  const TKROVGame* game = S.Game();
  return game != nullptr && game->LocalMajorPower() != nullptr
             ? static_cast<int>(game->LocalMajorPower()->Value)
             : 0;
}

TSmallPoint SetupCountryCapital(Session& S) {
  const TKROVGame* game = S.Game();
  if (game == nullptr) return {0, 0};
  const TMajorCountry* country = CurrSetupCountry(S, *game);
  return country != nullptr ? country->Capital() : TSmallPoint{0, 0};
}

void SetCurrentLayout(Session& S, TScreenLayout Layout) {
  TMapWindows& windows = MapWindowsOf(S);
  windows.CurrentScreenLayout = std::move(Layout);
  // The dice window takes its place from the current layout when shown.
  const TFormPostion& dice = windows.CurrentScreenLayout->DiceFor.ForPos;
  if (dice.Exists) {
    S.view.diceFormLayoutPlace = SessionView::FormPlace{dice.Left, dice.Top, 0, 0};
  } else {
    S.view.diceFormLayoutPlace.reset();
  }
}

TFormRect Fit(Session& S, TFormRect Bounds) {
  return FitFormToScreen(GetMonitorRects(S), Bounds);
}

void AddLayoutName(Session& S, const std::string& Name) {
  TMapWindows& windows = MapWindowsOf(S);
  if (!windows.ScreenLayoutNames) windows.ScreenLayoutNames.emplace();
  auto& names = *windows.ScreenLayoutNames;
  if (std::find(names.begin(), names.end(), Name) == names.end()) names.push_back(Name);
}

// A map view list's names, as many as its count says.
std::vector<std::string> ListedViews(const TMapViewList& List) {
  std::vector<std::string> names = List.CurrentMVL;
  if (static_cast<std::int32_t>(names.size()) > List.CurrentMVLCount) {
    names.resize(static_cast<std::size_t>(std::max(List.CurrentMVLCount, 0)));
  }
  return names;
}

// The map-view list window of one power as the layout describes it, with
// its views loaded (none applied).
void RefreshMapViewsList(Session& S, const TScreenLayout& Layout, int MP) {
  const TMapViewList& list = Layout.MapViewsFor[static_cast<std::size_t>(MP)];
  MapViewListModel* window = MapViewListOf(S);
  if (!list.ForPos.Exists) {
    if (window != nullptr) window->Close();
    return;
  }
  const std::vector<std::string> names = ListedViews(list);
  if (!names.empty()) LoadMapViews(S, MP, names);
  if (MapWindowsOf(S).Host == nullptr) return;
  if (window == nullptr) window = &CreateMapViewList(S);
  window->Close();
  window->Left = list.ForPos.Left;
  window->Top = list.ForPos.Top;
  if (list.ForPos.Visible) {
    window->Show();
  } else {
    window->RefreshListDisplay(false);
  }
}

// The screen-layout list window as the layout describes it: the names it
// lists become the layout names.
void ApplyLayoutList(Session& S, const std::string& Name, const TScreenLayoutList& Record) {
  LayoutListModel* window = LayoutListOf(S);
  if (!Record.ForPos.Exists) {
    if (window != nullptr) window->Close();
    return;
  }
  if (window == nullptr) window = &CreateLayoutList(S);
  window->Close();
  window->Left = Record.ForPos.Left;
  window->Top = Record.ForPos.Top;
  std::vector<std::string> names = Record.CurrentSLL;
  names.resize(std::min(names.size(), static_cast<std::size_t>(std::max(Record.CurrentSLLCount, 0))));
  // The layout applied is listed first (a file written while no list
  // window existed lists no name).
  if (!Name.empty() && (names.empty() || names.front() != Name)) {
    names.erase(std::remove(names.begin(), names.end(), Name), names.end());
    names.insert(names.begin(), Name);
  }
  MapWindowsOf(S).ScreenLayoutNames = std::move(names);
  if (Record.ForPos.Visible) window->Show();
}

// One detailed map window placed and shown as its record says.
void ApplyDetailedMap(Session& S, IMapWindow& W, const TDetailedMap& D) {
  TMapWindows& windows = MapWindowsOf(S);
  if (windows.MapAreaTable) windows.MapAreaTable->SetSelectedMapArea(&W);
  W.SetVisible(false);
  W.SetBounds(Fit(S, {D.ForPos.Left, D.ForPos.Top, D.ForSize.Width, D.ForSize.Height}));
  W.PlaceMapArea(AutoscrollCurrSize(S));
  const TMapSettings& m = D.DMMapSettings;
  TViewSettings& view = S.view.viewSettings;
  view.ShowRail = m.MSRailLines;
  view.ShowText = m.MSText;
  view.ShowWeatherZones = m.MSWeatherZones;
  view.ShowUnits = m.MSUnits;
  view.UnitResolution = m.MSResolution;
  view.ShowWeather = m.MSWeather;
  view.ShowControl = m.MSHexControl;
  view.ZoomLevel = m.MSZoom;
  view.ShowMoves = m.MSMoves;
  TMapDisplay& display = W.Display();
  display.ShowRailLines = m.MSRailLines;
  display.ShowText = m.MSText;
  display.ShowWeatherZone = m.MSWeatherZones;
  display.ShowUnits = m.MSUnits;
  W.UResolution = m.MSResolution;
  display.ShowWeather = m.MSWeather;
  display.ShowHexControl = m.MSHexControl;
  display.WeatherSwitch = m.MSWeather;
  W.SetZoomLevel(m.MSZoom);
  W.ShowMoves = m.MSMoves;
  W.Viewport().CenterOnHex(m.MSCenterHex.x, m.MSCenterHex.y);
  W.EnableButtons();
  W.SetVisible(true);
  W.Focus();
  W.Invalidate();
}

// The land combat window's model while the window exists.
LandCombatDialogModel* LandCombatWindow(const Session& S) {
  const TPhaseLandCombatResolution* phase = LandCombatPhase(S);
  LandCombatDialogModel* dialog = phase != nullptr ? phase->Dialog() : nullptr;
  return dialog != nullptr && !dialog->Closed() ? dialog : nullptr;
}

// Layout files are looked up where SaveToSLY writes them.
bool LayoutFileExists(Session& S, const std::string& Path) {
  return S.Files().Exists(platform::NativePath(Path));
}

std::string VersionText() {
  return ProgramVersionText(true, true, false);
}

// The global map's record: made when absent, hidden, placed and zoomed as
// the record says, shown when it is visible; with no record an open window
// is hidden.
void ApplyGlobalMap(Session& S, const TGlobalMap& Record) {
  TGlobalMapWindow* window = GlobalMapOf(S);
  if (!Record.ForPos.Exists) {
    if (window != nullptr && window->Visible) ToggleGlobalMap(S);
    return;
  }
  if (window == nullptr) window = &CreateGlobalMap(S);
  if (window->Visible) ToggleGlobalMap(S);
  window->TakeLayoutPlace(Record);
  if (!Record.ForPos.Visible) return;
  // Shown, the window takes the current layout's place: this record's
  // stands.
  ToggleGlobalMap(S);
  window->TakeLayoutPlace(Record);
}

}  // namespace

std::string MapViewsFolder(Session& S) {
  return Join(S.Program().UserFolder(),
              "Scenarios/" + std::string(S.setup.currentScenario.Name) + "/Map Views");
}

TLayoutScreen LayoutScreenOf(Session& S) {
  const SessionView::DesktopRect& d = S.view.DesktopBounds;
  TLayoutScreen screen;
  screen.DesktopLeft = d.Left;
  screen.DesktopTop = d.Top;
  screen.DesktopWidth = d.Right - d.Left;
  screen.DesktopHeight = d.Bottom - d.Top;
  const TMapWindows& windows = MapWindowsOf(S);
  screen.MainHeight = windows.Host != nullptr ? windows.Host->MainWindowBounds().Height
                                              : S.view.mainWindowPlace.Height;
  return screen;
}

TScreenLayout CreateScreenLayout(Session& S, const std::string& FileName) {
  EnsureDesktopBounds(S);
  TScreenLayout layout = NewScreenLayout(FileName, LayoutScreenOf(S));
  AcquireScreenLayout(S, layout, layout.SLName, false);
  return layout;
}

void AcquireScreenLayout(Session& S, TScreenLayout& L, const std::string& Nam, bool AllNames) {
  TMapWindows& windows = MapWindowsOf(S);
  const TLayoutScreen screen = LayoutScreenOf(S);
  L.SLName = Nam;
  L.MainFor.ForPos.Exists = L.MainFor.ForPos.Visible = true;
  if (windows.Host != nullptr) {
    const TFormRect main = windows.Host->MainWindowBounds();
    L.MainFor.ForPos.Left = main.Left;
    L.MainFor.ForPos.Top = main.Top;
  }
  L.SetupFor.ForPos.Exists = true;
  // The global map, when its window exists.
  if (const TGlobalMapWindow* globe = GlobalMapOf(S)) {
    L.GlobalMapFor.ForPos = {true, globe->Visible, globe->Left, globe->Top};
    L.GlobalMapFor.ForSize = {globe->Width, globe->Height};
    L.GlobalMapFor.DoubleSize = globe->DoubleSize();
  } else {
    L.GlobalMapFor.ForPos.Exists = false;
  }
  // The dice window exists only while a roll is shown.
  if (S.view.diceForm != nullptr) {
    L.DiceFor.ForPos.Exists = L.DiceFor.ForPos.Visible = true;
  } else {
    L.DiceFor.ForPos.Exists = false;
  }
  // The land combat window, once shown.
  const LandCombatDialogModel* landCombat = LandCombatWindow(S);
  TFormPostion& landCombatPlace = L.LandCombatResolutionFor.ForPos;
  if (landCombat != nullptr && landCombat->WindowPlace) {
    landCombatPlace = {true, landCombat->Visible, landCombat->WindowPlace->Left,
                       landCombat->WindowPlace->Top};
  } else {
    landCombatPlace.Exists = false;
  }
  // The list windows, when they exist: their places and the names they list.
  if (const LayoutListModel* list = windows.ScreenLayoutL.get()) {
    TScreenLayoutList& record = L.ScreenLayoutsFor;
    record.ForPos = {true, list->Visible, list->Left, list->Top};
    record.CurrentSLL = {Nam};
    if (AllNames && windows.ScreenLayoutNames) {
      for (const std::string& name : *windows.ScreenLayoutNames) {
        if (name != Nam) record.CurrentSLL.push_back(name);
      }
    }
    record.CurrentSLLCount = static_cast<std::int32_t>(record.CurrentSLL.size());
  }
  if (const MapViewListModel* list = windows.MapViewL.get()) {
    const TMajorCountries MP = MapViewDecidingPower(S);
    TMapViewList& record = L.MapViewsFor[static_cast<std::size_t>(MP)];
    record.ForPos = {true, list->Visible, list->Left, list->Top};
    const TMapViewTable& table = windows.MapViews.Tables[static_cast<std::size_t>(MP)];
    record.CurrentMVL.clear();
    for (int i = 0; i < table.Count(); ++i) record.CurrentMVL.push_back(table.GetItem(i)->MVName);
    record.CurrentMVLCount = static_cast<std::int32_t>(record.CurrentMVL.size());
  }
  L.SLDetailedMaps.clear();
  if (windows.DetailedMapForms.empty()) {
    L.SLDetailedMaps.push_back(DefaultDetailedMap(screen, SetupCountryCapital(S)));
    L.SLDetailedMapCount = 1;
    return;
  }
  L.SLDetailedMapCount = static_cast<std::int32_t>(windows.DetailedMapForms.size());
  for (IMapWindow* W : windows.DetailedMapForms) {
    TDetailedMap D;
    const TFormRect b = W->Bounds();
    D.ForPos = {true, W->Visible(), b.Left, b.Top};
    D.ForSize = {b.Width, b.Height};
    D.DMMapSettings = MapSettingsOf(*W);
    L.SLDetailedMaps.push_back(D);
  }
}

void ApplyScreenlayout(Session& S, const TScreenLayout& L) {
  TMapWindows& windows = MapWindowsOf(S);
  if (windows.Host == nullptr) return;
  const int MP = DecidingPower(S);
  // The main window: always at the top edge.
  const TFormRect main = windows.Host->MainWindowBounds();
  const TFormRect placed = Fit(S, {L.MainFor.ForPos.Left, 0, main.Width, main.Height});
  windows.Host->PlaceMainWindow(placed.Left, placed.Top);
  ApplyGlobalMap(S, L.GlobalMapFor);
  // The land combat window, during its phase, goes to its record's place.
  const TFormPostion& landCombatPlace = L.LandCombatResolutionFor.ForPos;
  const TKROVGame* game = S.Game();
  if (LandCombatDialogModel* landCombat = LandCombatWindow(S);
      landCombat != nullptr && landCombatPlace.Exists && game != nullptr &&
      game->Phase() == TPhase::pLandCombatResolution) {
    const TFormRect now = landCombat->WindowPlace.value_or(TFormRect{});
    landCombat->PlaceGiven =
        Fit(S, {landCombatPlace.Left, landCombatPlace.Top, now.Width, now.Height});
    landCombat->ShowChanges();
  }
  ApplyLayoutList(S, L.SLName, L.ScreenLayoutsFor);
  RefreshMapViewsList(S, L, MP);
  // The detailed maps.
  const int count = static_cast<int>(
      std::min<std::size_t>(static_cast<std::size_t>(std::max(L.SLDetailedMapCount, 0)),
                            L.SLDetailedMaps.size()));
  TruncateDetailedMaps(S, count);
  for (int i = 0; i < count; ++i) {
    IMapWindow* W = i < static_cast<int>(windows.DetailedMapForms.size())
                        ? windows.DetailedMapForms[static_cast<std::size_t>(i)]
                        : ANewMapWindowExecute(S);
    if (W == nullptr) break;
    ApplyDetailedMap(S, *W, L.SLDetailedMaps[static_cast<std::size_t>(i)]);
  }
}

bool SaveToSLY(Session& S, TScreenLayout& L, const std::string& FileNam) {
  std::string path = FileNam;
  if (ExtractFileName(path).find('.') == std::string_view::npos) path += ".SLY";
  if (ExtractFilePath(path).empty()) path = Join(MapViewsFolder(S), path);
  AcquireScreenLayout(S, L, LayoutNameOf(path), true);
  if (!ValidFileNameToCreate(path, true)) return false;
  S.Files().CreateFolders(platform::NativePath(std::string(ExtractFilePath(path))));
  std::string error;
  if (!S.Files().Replace(platform::NativePath(path), WriteSLY(L, VersionText()), error)) {
    ShowErrorMessage(S, layout_ids::kWriteFailed,
                     "The screen layout file " + path + " could not be written: " + error);
    return false;
  }
  return true;
}

void LoadFromSLY(Session& S, const std::string& SLFileName) {
  // Read into a layout of its own: a refused name or a damaged file leaves
  // the layout in force as it was.
  // The file is read where it was written: the session's file store.
  if (!ValidFileNameToOpen(S.Files(), SLFileName, true)) return;
  const std::optional<std::string> text = S.Files().Read(platform::NativePath(SLFileName));
  if (!text) {
    ShowErrorMessage(S, layout_ids::kDamaged,
                     "The screen layout file " + SLFileName + " is damaged (line 1).");
    return;
  }
  TScreenLayout layout = CreateScreenLayout(S, SLFileName);
  const TSLYReadResult read = ReadSLY(*text, layout, LayoutScreenOf(S), SetupCountryCapital(S));
  if (!read.Ok) {
    ShowErrorMessage(S, layout_ids::kDamaged,
                     "The screen layout file " + SLFileName + " is damaged (line " +
                         std::to_string(read.FailedLine) + ").");
    return;
  }
  if (read.NoDetailedMap) {
    ShowInformativeMessage(S, layout_ids::kNoDetailedMap, "[LoadFromSLY]:  Detailed map left = 0.");
  }
  SetCurrentLayout(S, std::move(layout));
  ApplyScreenlayout(S, *MapWindowsOf(S).CurrentScreenLayout);
}

void BuildNewGameScreenLayout(Session& S) {
  const std::string folder = MapViewsFolder(S);
  S.Files().CreateFolders(platform::NativePath(folder));
  const std::string path = Join(folder, "New Game.SLY");
  if (LayoutFileExists(S, path)) return;
  EnsureDesktopBounds(S);
  TMapWindows& windows = MapWindowsOf(S);
  TDefaultLayoutInputs in;
  in.MainHeight = LayoutScreenOf(S).MainHeight;
  in.Margin = AutoscrollCurrSize(S);
  const SessionView::DesktopRect& d = S.view.DesktopBounds;
  in.MonitorArea = {d.Left, d.Top, d.Right, d.Bottom};
  in.Monitors = OrderMonitorRects(S.Monitors().Rects());
  if (in.Monitors.empty()) {
    std::vector<platform::MonitorRect> all = S.Monitors().Rects();
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.Left < b.Left; });
    if (all.size() > 4) all.resize(4);
    in.Monitors = all;
  }
  in.Scenario = S.setup.scenario;
  in.LegalPowers = S.setup.legalMajorCountries;
  TDefaultLayoutResult result = BuildNewGameScreenLayout(CreateScreenLayout(S, "New Game"), in);
  for (const TLayoutMessage& m : result.Messages) ShowInformativeMessage(S, m.Id, m.Text);
  if (!result.Layout) return;
  SetCurrentLayout(S, std::move(*result.Layout));
  ApplyScreenlayout(S, *windows.CurrentScreenLayout);
}

void UseScreenLayoutFile(Session& S, const std::string& FileName) {
  SetCurrentLayout(S, CreateScreenLayout(S, FileName));
  AddLayoutName(S, MapWindowsOf(S).CurrentScreenLayout->SLName);
}

void LoadDefaultScreenLayout(Session& S) {
  TMapWindows& windows = MapWindowsOf(S);
  if (windows.CurrentScreenLayout) return;
  const TKROVGame* game = S.Game();
  const bool settingUp = game != nullptr && game->Phase() == TPhase::pSetup;
  const std::string folder = MapViewsFolder(S);
  const std::string path = Join(folder, std::string(settingUp ? "New Game" : "First") + ".SLY");
  if (LayoutFileExists(S, path)) {
    SetCurrentLayout(S, CreateScreenLayout(S, path));
    LoadFromSLY(S, path);
    if (windows.CurrentScreenLayout) AddLayoutName(S, windows.CurrentScreenLayout->SLName);
    return;
  }
  const std::string newGame = Join(folder, "New Game.SLY");
  SetCurrentLayout(S, CreateScreenLayout(S, newGame));
  AddLayoutName(S, windows.CurrentScreenLayout->SLName);
  if (LayoutFileExists(S, newGame)) return;
  BuildNewGameScreenLayout(S);
  SaveToSLY(S, *windows.CurrentScreenLayout, newGame);
}

void ApplyDefaultScreenLayout(Session& S, int Column, int Row) {
  TMapWindows& windows = MapWindowsOf(S);
  if (windows.Host == nullptr) return;
  S.view.viewSettings.ShowControl = false;
  CreateLayoutList(S).Close();
  if (!windows.ScreenLayoutNames) windows.ScreenLayoutNames.emplace();
  CreateMapViewList(S);
  LoadDefaultScreenLayout(S);
  // The layout showed or hid the global map as its record says; only a
  // window not made yet is made (and shown) here, never one toggled off.
  if (GlobalMapOf(S) == nullptr) ToggleGlobalMap(S);
  // The globe starts on the column of the first map window's centre.
  if (TGlobalMapWindow* globe = GlobalMapOf(S)) {
    globe->GlobeDisplay->FirstColumn = (Column - ((globe->Width / 2) - 1) / 2 + 360) % 360;
  }
  if (!windows.CurrentScreenLayout || windows.CurrentScreenLayout->SLDetailedMaps.empty()) return;
  // The layout opened its first window already; it is the one placed and
  // centred here (a second one over it would only hide it).
  IMapWindow* W = windows.DetailedMapForms.empty() ? ANewMapWindowExecute(S)
                                                   : windows.DetailedMapForms.front();
  if (W == nullptr) return;
  const TDetailedMap& D = windows.CurrentScreenLayout->SLDetailedMaps.front();
  W->SetVisible(false);
  W->SetBounds({D.ForPos.Left, D.ForPos.Top, D.ForSize.Width, D.ForSize.Height});
  if (windows.MapAreaTable) windows.MapAreaTable->SetSelectedMapArea(W);
  W->PlaceMapArea(AutoscrollCurrSize(S));
  W->SetVisible(true);
  W->Viewport().CenterOnHex(Column, Row);
  W->Invalidate();
  if (LayoutListModel* list = LayoutListOf(S)) list->Show();
  if (MapViewListModel* list = MapViewListOf(S)) list->Show();
  W->Focus();
}

std::optional<TFormRect> LandCombatFormPlace(Session& S, int Width, int Height) {
  const TMapWindows& windows = MapWindowsOf(S);
  if (!windows.CurrentScreenLayout) return std::nullopt;
  const TFormPostion& stored = windows.CurrentScreenLayout->LandCombatResolutionFor.ForPos;
  if (!stored.Exists) return std::nullopt;
  return Fit(S, {stored.Left, stored.Top, Width, Height});
}

void RunPendingArrangement(Session& S) {
  if (!S.view.localMajorPowerSet) return;
  S.view.localMajorPowerSet = false;
  TMapWindows& windows = MapWindowsOf(S);
  const TKROVGame* game = S.Game();
  if (windows.Host == nullptr || game == nullptr || game->LocalMajorPower() == nullptr) return;
  if (!windows.CurrentScreenLayout) {
    // The first map window opens on the capital, or, when the tray of the
    // power setting up is already shown, on the group it shows (it had no
    // map to move when it opened).
    TSmallPoint centre = game->LocalMajorPower()->Capital();
    if (const TSmallPoint group = SetupTrayCentre(S); group != kNoHex) centre = group;
    ApplyDefaultScreenLayout(S, centre.x, centre.y);
  }
  if (windows.CurrentScreenLayout) {
    RefreshMapViewsList(S, *windows.CurrentScreenLayout, DecidingPower(S));
  }
}

void EndGameScreenLayout(Session& S) {
  if (!S.view.mapWindows) return;
  FreeMapAreaTable(S);
  TMapWindows& windows = *S.view.mapWindows;
  FreeLayoutLists(S);
  windows.CurrentScreenLayout.reset();
  windows.ScreenLayoutNames.reset();
  windows.HexUnderCursor = {-1, -1};
  // The player's own orders of stacks belong to the game left.
  windows.Mouse.DisplayOrder.clear();
  S.view.localMajorPowerSet = false;
  S.view.diceFormLayoutPlace.reset();
  // The status panels showed a hex of the game left: the next game starts
  // with them empty.
  if (TMainForm* form = windows.Host != nullptr ? windows.Host->MainForm() : nullptr) {
    form->Status = TStatusPanels{};
    form->StatusChanged();
  }
}

}  // namespace veltrana
