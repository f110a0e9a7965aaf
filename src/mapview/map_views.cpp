/*
 * Captures what the selected map window shows as a named view, keeps such views in per-power
 * tables and writes or reads them as one-line files. Saving runs from the window through
 * MapSettingsOf and AcquireMapView to MapViewFileLine; loading runs back through ReadMapViewLine
 * and, when asked, ApplyMapView. The tables sit in the session's TMapWindows and own their views,
 * so a pointer or reference handed out here lasts only until that view is deleted or its table
 * cleared. Capturing and applying do nothing without a selected map area.
 */
#include "mapview/map_views.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "countries/major_country.h"
#include "game/file_name_checks.h"
#include "game/krov_game.h"
#include "game/questions.h"
#include "game/session.h"
#include "mapview/map_windows.h"
#include "mapview/screen_layouts.h"
#include "platform/file_store.h"
#include "platform/files.h"
#include "tables/file_names.h"

namespace veltrana {

namespace {

// The name, power, phase, two centre coordinates, zoom and resolution make seven, the switches
// seven more. MapViewFileLine and ReadMapViewLine must agree on count and order, or files already
// written are refused.
constexpr std::size_t kMapViewFields = 14;

// The whole field must be one decimal integer: "-1" gives -1, while "12x", " 12", "+12" and a
// number too large for an int give nothing.
std::optional<int> FieldInt(std::string_view Field) {
  if (Field.empty()) return std::nullopt;
  int value = 0;
  const char* end = Field.data() + Field.size();
  const auto [at, error] = std::from_chars(Field.data(), end, value);
  if (error != std::errc() || at != end) return std::nullopt;
  return value;
}

// A separator is put in only when the folder lacks one: "Views" and "Views/" both give
// "Views/First.MVW" for "First.MVW".
std::string JoinViewPath(const std::string& Folder, const std::string& Name) {
  if (Folder.empty()) return Name;
  return Folder.back() == '/' || Folder.back() == '\\' ? Folder + Name : Folder + "/" + Name;
}

}  // namespace

// The pointer is to the view itself, not to its slot, so it stays good when the vector grows or
// Move reorders it.
TMapView* TMapViewTable::Find(std::string_view Name) const {
  for (const auto& view : FItems) {
    if (view->MVName == Name) return view.get();
  }
  return nullptr;
}

TMapView& TMapViewTable::Add(std::unique_ptr<TMapView> View) {
  // The view passed in is destroyed on this return, so callers must go on with the returned
  // reference and not with a pointer kept from before the call.
  if (TMapView* held = Find(View->MVName)) return *held;
  FItems.push_back(std::move(View));
  return *FItems.back();
}

void TMapViewTable::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return;
  FItems.erase(FItems.begin() + Index);
}

// To is the view's index after the move. With A B C D, Move(0, 2) first leaves B C D and then
// inserts at 2, giving B C A D.
void TMapViewTable::Move(int From, int To) {
  if (From < 0 || From >= Count() || To < 0 || To >= Count() || From == To) return;
  std::unique_ptr<TMapView> view = std::move(FItems[static_cast<std::size_t>(From)]);
  FItems.erase(FItems.begin() + From);
  FItems.insert(FItems.begin() + To, std::move(view));
}

// Compares addresses, not contents, so an equal copy of a held view is not found and gives -1.
int TMapViewTable::IndexOf(const TMapView* View) const {
  for (int i = 0; i < Count(); ++i) {
    if (FItems[static_cast<std::size_t>(i)].get() == View) return i;
  }
  return -1;
}

TMapViews& MapViewsOf(Session& S) { return MapWindowsOf(S).MapViews; }

TMajorCountries MapViewDecidingPower(Session& S) {
  // Without a game or a local major power there is no decider to ask, so both are tested before
  // LocalDeciderMP is called.
  TKROVGame* game = S.Game();
  return game != nullptr && game->LocalMajorPower() != nullptr ? game->LocalDeciderMP()
                                                              : TMajorCountries::mcGermany;
}

// Cuts at the first period, not the last: "Views/Fall.North.MVW" gives "Fall". A name without a
// period is kept whole.
std::string MapViewName(std::string_view FileName) {
  std::string_view name = ExtractFileName(FileName);
  return std::string(name.substr(0, name.find('.')));
}

// Power indexes the short names directly, with no range check here; LoadMapViews tests its number
// before it calls down to this.
std::string MapViewsPowerFolder(Session& S, TMajorCountries Power) {
  return JoinViewPath(MapViewsFolder(S), kMajorPowerShortNames[static_cast<std::size_t>(Power)]);
}

std::string MapViewFile(Session& S, TMajorCountries Power, const std::string& Name) {
  return JoinViewPath(MapViewsPowerFolder(S, Power), Name + ".MVW");
}

std::string MapViewFileLine(const TMapView& View) {
  const TMapSettings& m = View.MVMapSettings;
  // Enumerations are written as their numbers, so reordering one changes what existing files mean.
  // A view "First" of power 0 and phase 0, centred on 35, 56 at zoom 4, begins
  // "First,0,0,35,56,4,".
  const auto truth = [](bool Value) { return Value ? std::string("-1") : std::string("0"); };
  return View.MVName + "," + std::to_string(static_cast<int>(View.MVMajorPower)) + "," +
         std::to_string(static_cast<int>(View.MVPhase)) + "," + std::to_string(m.MSCenterHex.x) + "," +
         std::to_string(m.MSCenterHex.y) + "," + std::to_string(static_cast<int>(m.MSZoom)) + "," +
         std::to_string(static_cast<int>(m.MSResolution)) + "," + truth(m.MSHexControl) + "," + truth(m.MSText) +
         "," + truth(m.MSUnits) + "," + truth(m.MSMoves) + "," + truth(m.MSRailLines) + "," + truth(m.MSWeather) +
         "," + truth(m.MSWeatherZones) + "\r\n";
}

bool ReadMapViewLine(std::string_view Text, TMapView& View) {
  // With no line end the whole text is the line; anything after the first line is ignored.
  std::string_view line = Text.substr(0, Text.find_first_of("\r\n"));
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t comma = line.find(',');
    // The last field has no comma after it, and substr then takes the rest. A trailing comma
    // therefore leaves an empty field, which FieldInt refuses.
    fields.push_back(line.substr(0, comma));
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  if (fields.size() != kMapViewFields || fields[0].empty()) return false;
  std::array<int, kMapViewFields> n{};
  for (std::size_t i = 1; i < kMapViewFields; ++i) {
    const std::optional<int> value = FieldInt(fields[i]);
    if (!value) return false;
    n[i] = *value;
  }
  const auto within = [](int Value, int Low, int High) { return Value >= Low && Value <= High; };
  // The ranges are tested before the casts below, so no number is cut to 16 bits or turned into an
  // enumeration value out of range. Column 359 passes and 360 fails.
  if (!within(n[1], 0, kMajorCountryCount - 1) || !within(n[2], 0, static_cast<int>(TPhase::pNone)) ||
      !within(n[3], 0, 359) || !within(n[4], 0, 194) || !within(n[5], 0, 7) || !within(n[6], 0, 2)) {
    return false;
  }
  TMapView read;
  read.MVName = std::string(fields[0]);
  read.MVMajorPower = static_cast<TMajorCountries>(n[1]);
  read.MVPhase = static_cast<TPhase>(n[2]);
  TMapSettings& m = read.MVMapSettings;
  m.MSCenterHex = {static_cast<std::int16_t>(n[3]), static_cast<std::int16_t>(n[4])};
  m.MSZoom = static_cast<TZoomRange>(n[5]);
  m.MSResolution = static_cast<TUnitResolution>(n[6]);
  m.MSHexControl = n[7] != 0;
  m.MSText = n[8] != 0;
  m.MSUnits = n[9] != 0;
  m.MSMoves = n[10] != 0;
  m.MSRailLines = n[11] != 0;
  m.MSWeather = n[12] != 0;
  m.MSWeatherZones = n[13] != 0;
  View = read;
  return true;
}

TMapView& CreateMapView(Session& S, const std::string& FileName) {
  auto view = std::make_unique<TMapView>();
  view->MVMajorPower = MapViewDecidingPower(S);
  view->MVName = MapViewName(FileName);
  // The table is chosen while the pointer still holds the view, since the power is read through
  // it; after the move below it is null.
  TMapViewTable& table = MapViewsOf(S).Tables[static_cast<std::size_t>(view->MVMajorPower)];
  return table.Add(std::move(view));
}

TMapView& FindMapView(Session& S, TMapViewTable& Table, const std::string& FullFileName, bool Short) {
  const std::string name = Short ? FullFileName : MapViewName(FullFileName);
  if (TMapView* held = Table.Find(name)) return *held;
  auto view = std::make_unique<TMapView>();
  view->MVMajorPower = MapViewDecidingPower(S);
  view->MVName = name;
  return Table.Add(std::move(view));
}

TMapSettings MapSettingsOf(IMapWindow& W) {
  const TMapViewport& v = W.Viewport();
  const int first = v.FirstColumn();
  const int last = v.LastColumn();
  // A view wraps around the 360 columns only when its last column comes
  // before its first; one column wide, it is centred on that column.
  const int column = first <= last ? (first + last) / 2 : ((first + last + 360) / 2) % 360;
  TMapSettings m;
  m.MSCenterHex = {static_cast<std::int16_t>(column),
                   static_cast<std::int16_t>((v.FirstRow() + v.LastRow()) / 2)};
  // Resolution and the moves switch belong to the window, the other switches to its display.
  // ApplyMapView writes them back to the same places, so a new setting has to be added to both
  // functions.
  m.MSZoom = static_cast<TZoomRange>(W.ZoomLevel());
  m.MSResolution = W.UResolution;
  const TMapDisplay& display = W.Display();
  m.MSHexControl = display.ShowHexControl;
  m.MSText = display.ShowText;
  m.MSUnits = display.ShowUnits;
  m.MSMoves = W.ShowMoves;
  m.MSRailLines = display.ShowRailLines;
  m.MSWeather = display.ShowWeather;
  m.MSWeatherZones = display.ShowWeatherZone;
  return m;
}

void AcquireMapView(Session& S, TMapView& View, const std::string& Nam) {
  const TMapAreaTable* table = MapAreaTableOf(S);
  IMapWindow* W = table != nullptr ? table->SelectedMapArea() : nullptr;
  // Returning here leaves the view wholly as it was, its name included.
  if (W == nullptr) return;
  View.MVName = Nam;
  View.MVMajorPower = MapViewDecidingPower(S);
  const TKROVGame* game = S.Game();
  View.MVPhase = game != nullptr ? game->Phase() : static_cast<TPhase>(0);
  View.MVMapSettings = MapSettingsOf(*W);
}

void ApplyMapView(Session& S, const TMapView& View) {
  const TMapAreaTable* table = MapAreaTableOf(S);
  IMapWindow* W = table != nullptr ? table->SelectedMapArea() : nullptr;
  if (W == nullptr || !W->IsDetailedMapWindow()) return;
  W->SetCaption(View.MVName);
  const TMapSettings& m = View.MVMapSettings;
  // The session's view settings and the window's display each hold their own copy of the switches,
  // so every setting is written to both to keep them in step.
  TViewSettings& view = S.view.viewSettings;
  view.ShowRail = m.MSRailLines;
  view.ShowText = m.MSText;
  view.ShowWeatherZones = m.MSWeatherZones;
  view.ShowUnits = m.MSUnits;
  view.UnitResolution = m.MSResolution;
  view.ShowWeather = m.MSWeather;
  view.ShowControl = m.MSHexControl;
  W->SetZoomLevel(m.MSZoom);
  // Read back from the window, so the session records the level the window really took.
  view.ZoomLevel = static_cast<std::uint8_t>(W->ZoomLevel());
  view.ShowMoves = m.MSMoves;
  TMapDisplay& display = W->Display();
  display.ShowRailLines = m.MSRailLines;
  display.ShowText = m.MSText;
  display.ShowWeatherZone = m.MSWeatherZones;
  display.ShowUnits = m.MSUnits;
  W->UResolution = m.MSResolution;
  display.ShowWeather = m.MSWeather;
  // The file has one weather value, which sets both weather members of the display.
  display.WeatherSwitch = m.MSWeather;
  display.ShowHexControl = m.MSHexControl;
  W->ShowMoves = m.MSMoves;
  W->Viewport().CenterOnHex(m.MSCenterHex.x, m.MSCenterHex.y);
  W->EnableButtons();
  // Asked for last, so that the repaint shows all the changes made above.
  W->Invalidate();
}

bool SaveToMVW(Session& S, TMapView& View, const std::string& FileNam) {
  std::string path = FileNam;
  // Only the file name is searched, so a period in a folder does not count: "Set.1/First" still
  // becomes "Set.1/First.MVW".
  if (ExtractFileName(path).find('.') == std::string_view::npos) path += ".MVW";
  // The view takes the window's state before the path is checked, so it has changed even when the
  // function then answers false.
  AcquireMapView(S, View, MapViewName(path));
  if (!ValidFileNameToCreate(path, true)) return false;
  S.Files().CreateFolders(platform::NativePath(std::string(ExtractFilePath(path))));
  std::string error;
  if (!S.Files().Replace(platform::NativePath(path), MapViewFileLine(View), error)) {
    ShowErrorMessage(S, map_view_ids::kWriteFailed, "The map view file " + path + " could not be written: " + error);
    return false;
  }
  return true;
}

bool LoadFromMVW(Session& S, TMapView& View, const std::string& FileNam, bool Apply) {
  if (!ValidFileNameToOpen(S.Files(), FileNam, true)) return false;
  const std::optional<std::string> text = S.Files().Read(platform::NativePath(FileNam));
  if (!text || !ReadMapViewLine(*text, View)) {
    ShowErrorMessage(S, map_view_ids::kDamaged, "The map view file " + FileNam + " is damaged (line 1).");
    return false;
  }
  if (Apply) ApplyMapView(S, View);
  return true;
}

void LoadMapViews(Session& S, int MajorPower, const std::vector<std::string>& Names) {
  if (MajorPower < 0 || MajorPower >= kMajorCountryCount) return;
  const auto power = static_cast<TMajorCountries>(MajorPower);
  TMapViews& views = MapViewsOf(S);
  TMapViewTable& table = views.Tables[static_cast<std::size_t>(MajorPower)];
  for (int i = 0; i < table.Count(); ++i) {
    // DefaultMapView does not own its view. It must be dropped before Clear destroys that view, or
    // it would dangle.
    if (table.GetItem(i) == views.DefaultMapView) views.DefaultMapView = nullptr;
  }
  table.Clear();
  // A listed view whose file is not written yet is left out quietly; a
  // damaged one is left out and reported.
  for (const std::string& name : Names) {
    const std::string path = MapViewFile(S, power, name);
    if (!FileNameOpensQuietly(S.Files(), path, true)) continue;
    TMapView read;
    read.MVName = name;
    read.MVMajorPower = power;
    // Add keeps the first view of a name, so two files holding the same name leave one view in the
    // table.
    if (LoadFromMVW(S, read, path, false)) table.Add(std::make_unique<TMapView>(read));
  }
}

}  // namespace veltrana
