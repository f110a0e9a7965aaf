/*
 * Fills the status panels for a hex and applies the zoom and display switches to the selected map
 * window. ShowHexStatus reads the map, lets StatusFactRes build the text for plants, resources,
 * factories and port, writes the form's Status and then tells the form. SetZoomLevel and
 * ToggleDisplaySwitch change the session's view settings, which hold the current values, and pass
 * them to the form and the selected window; both leave the settings alone until ViewTogglesSet is
 * true. The autoscroll functions compute from the speed alone.
 */
#include "ui/main_window_layout.h"

#include <algorithm>
#include <array>
#include <vector>

#include "countries/governed_area.h"
#include "game/session.h"
#include "game/weather.h"
#include "mapview/map_area_table.h"
#include "mapview/map_display.h"
#include "mapview/map_window.h"
#include "mapview/map_windows.h"
#include "units/unit_location_text.h"
#include "ui/main_form.h"
#include "units/map_stack.h"
#include "units/unit.h"
#include "units/unit_type.h"
#include "world/geography.h"
#include "world/map.h"
#include "world/map_types.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

// TerrainName indexes this table with the enum's numeric value, so the order must match
// TTerrainTypes and a new terrain needs its name at the same position.
constexpr std::array<std::string_view, 12> kTerrainNames{
    "Sea",    "Lake",   "Clear",           "Forest", "Jungle", "Mountain",
    "Swamp",  "Desert", "Desert Mountain", "Tundra", "Ice",    "Qattara Depression"};

// "(1D/2C)": the non-zero counts with their letters, or nothing.
std::string Counts(std::initializer_list<std::pair<std::int32_t, char>> parts) {
  // {2, 'D'}, {0, 'C'}, {1, 'L'} gives "(2D/1L)". The slash is added only when something is
  // already written, so a skipped zero leaves no stray one, and all zeros give an empty text
  // without brackets.
  std::string inner;
  for (const auto& [count, letter] : parts) {
    if (count == 0) continue;
    if (!inner.empty()) inner += '/';
    inner += std::to_string(count) + letter;
  }
  return inner.empty() ? inner : "(" + inner + ")";
}

// Colours of the panels as red, green, blue (the platform gives them with
// red in the lowest byte).
constexpr TPanelColours kSeaGroupColours{{0xC0, 0xDC, 0xC0}, {0, 0, 0}};
constexpr TPanelColours kSeaAreaColours{{0x00, 0x00, 0x80}, {255, 255, 255}};
constexpr TPanelColours kAreaOfOpColours{{0x80, 0x40, 0x00}, {255, 255, 255}};
constexpr TPanelColours kLandRegionColours{{0xF0, 0xD0, 0x40}, {0, 0, 0}};

template <class T>
std::string NameOf(const T* named) {
  // A null pointer gives an empty name, so a panel then shows just its prefix, such as "TO: ".
  return named == nullptr ? std::string() : named->Name();
}

}  // namespace

std::string_view TerrainName(TTerrainTypes Terrain) {
  const auto i = static_cast<std::size_t>(Terrain);
  // A value past the table gives an empty name instead of reading beyond its end.
  return i < kTerrainNames.size() ? kTerrainNames[i] : std::string_view{};
}

std::string StatusFactRes(const Session& session, std::int32_t Column, std::int32_t Row) {
  const TMap* map = session.map.get();
  // Valid columns are 0 to 359 and rows 0 to 194; the test precedes every lookup in the map.
  if (map == nullptr || Column < 0 || Column >= 360 || Row < 0 || Row >= 195) return {};
  std::vector<std::string> parts;
  // Synthetic oil plants standing in the hex.
  if (const TMapStack* stack = TMap::MapStack(Column, Row); stack != nullptr) {
    std::int32_t synth = 0;
    for (std::int32_t i = 0; i < stack->Count(); ++i) {
      const TUnit* u = stack->GetItem(i);
      if (u != nullptr && u->UnitType() == TUnitType::utSynthOil) ++synth;
    }
    if (synth > 0) {
      const std::int32_t lost = map->FResourceList.OilResourcesSynthLost(Column, Row);
      parts.push_back("Synth: " + std::to_string(synth) + Counts({{lost, 'L'}}));
    }
  }
  if (const std::uint8_t resources = map->GetResources(Column, Row); resources > 0) {
    // The same resource count is labelled either oil or plain resources, and only oil carries
    // damage and loss: 4 with 2 damaged and none lost reads "Oil: 4(2D)".
    if (map->GetOil(Column, Row)) {
      const std::int32_t damaged = map->GetOilDamaged(Column, Row);
      const std::int32_t lost = map->FResourceList.OilResourcesLost(Column, Row);
      parts.push_back("Oil: " + std::to_string(resources) + Counts({{damaged, 'D'}, {lost, 'L'}}));
    } else {
      parts.push_back("Res: " + std::to_string(resources));
    }
  }
  const TFactoryList& factories = map->FFactoryList;
  if (const std::int32_t count = factories.GetFactoryCount(Column, Row); count > 0) {
    // Damaged factories are found by subtraction among the controlled ones: 5 controlled with 3 of
    // them undamaged gives 2, shown as "2D".
    const std::int32_t damaged = factories.GetFactoryControlledCount(Column, Row) -
                                 factories.GetFactoryControlledAndUndamagedCount(Column, Row);
    const std::int32_t captured = factories.GetFactoryCapturedCount(Column, Row);
    const std::int32_t lost = factories.GetFactoryProductionLost(Column, Row);
    parts.push_back("Fact: " + std::to_string(count) +
                    Counts({{damaged, 'D'}, {captured, 'C'}, {lost, 'L'}}));
  }
  if (const TPortTypes port = map->GetPort(Column, Row); port != TPortTypes::ptNone) {
    // Whatever is neither ptNone nor ptMinor reads as a major port.
    std::string text = port == TPortTypes::ptMinor ? "Minor port" : "Major port";
    if (map->GetIcedIn(Column, Row)) text += " (iced-in)";
    parts.push_back(text);
  }
  std::string joined;
  for (const std::string& part : parts) {
    if (!joined.empty()) joined += '/';
    joined += part;
  }
  return joined;
}

std::uint16_t AutoscrollIntervalFor(std::uint8_t Speed) {
  // Holding the speed at 9 keeps the result between 1 and 271: speed 0 gives 271, speed 5 gives
  // 121, and 9 or more gives 1.
  const int held = std::min<int>(Speed, 9);
  return static_cast<std::uint16_t>(271 - 30 * held);
}

int AutoscrollBorderFor(std::uint8_t Speed) {
  return Speed == 1 ? 0 : 10;
}

void ShowHexStatus(const Session& session, TMainForm& Form, std::int32_t Column, std::int32_t Row,
                   [[maybe_unused]] TShiftState Shift) {
  TMap* map = session.map.get();
  if (map == nullptr) return;
  TStatusPanels& s = Form.Status;
  s.Adjacent = map->AdjacentSeaAreasToString(Column, Row);
  const TGovernedArea* control = map->GetHexControl(Column, Row);
  // Only a controlling area that is a minor country is named; any other controller, or none, reads
  // "None".
  s.Control = control != nullptr && control->AsMinorCountry() != nullptr ? control->Name() : "None";
  s.FactRes = StatusFactRes(session, Column, Row);
  s.HexName = HexLocationText(TSmallPoint{static_cast<std::int16_t>(Column),
                                          static_cast<std::int16_t>(Row)});
  s.Terrain = std::string(TerrainName(map->GetTerrain(Column, Row)));
  s.Weather = WeatherName(map->GetHexWeather(Column, Row));
  s.WeatherZone = WeatherZoneName(map->GetWeatherZone(Column, Row));
  s.TheaterOfOperations = "TO: " + NameOf(map->GetTheaterOfOp(Column, Row));
  // Sea and land hexes share the same two panels, so each branch must set both texts and both
  // colours, or the previous hex's would remain.
  if (map->SeaHex(Column, Row)) {
    s.AreaOfOperations = "SAG: " + NameOf(map->GetSeaAreaGroup(Column, Row));
    s.AreaOfOperationsColours = kSeaGroupColours;
    // The id is checked against the list's count before use; without a list or a matching entry
    // the panel shows "SA: " alone.
    const std::uint8_t id = map->GetHexSeaArea(Column, Row);
    const TSeaArea* area = session.seaAreas && id < session.seaAreas->Count()
                               ? session.seaAreas->GetItem(id)
                               : nullptr;
    s.LandRegion = "SA: " + NameOf(area);
    s.LandRegionColours = kSeaAreaColours;
  } else {
    s.AreaOfOperations = "AO: " + NameOf(map->GetAreaOfOp(Column, Row));
    s.AreaOfOperationsColours = kAreaOfOpColours;
    s.LandRegion = "LR: " + NameOf(map->GetLandRegion(Column, Row));
    s.LandRegionColours = kLandRegionColours;
  }
  // The hover windows (flyout, naval review details), the Units-in-Hex
  // window and the unit data panel follow the hex here, as Shift asks.
  Form.StatusChanged();
}

bool SetZoomLevel(Session& session, TMainForm& Form, int Level) {
  if (!Form.ViewTogglesSet) return false;
  // Level counts from 1 and the stored zoom from 0, so a slider at 4 matches a stored 3. Level
  // must be at least 1, since 0 would be stored as 255.
  if (Level == session.view.viewSettings.ZoomLevel + 1) return false;
  TMapAreaTable* table = MapAreaTableOf(session);
  // This test stands before the first write, so a false result leaves both the settings and the
  // slider unchanged.
  if (table == nullptr) return false;
  session.view.viewSettings.ZoomLevel = static_cast<std::uint8_t>(Level - 1);
  // The setting is already stored here, so the zoom counts as changed even when no detailed window
  // is selected to show it.
  if (IMapWindow* selected = table->SelectedMapArea();
      selected != nullptr && selected->IsDetailedMapWindow()) {
    selected->SetZoomLevel(Level - 1);
  }
  Form.ZoomLevel = Level;
  return true;
}

}  // namespace veltrana

namespace veltrana {

bool ToggleDisplaySwitch(Session& session, TMainForm& Form, std::string_view Action) {
  TViewSettings& v = session.view.viewSettings;
  bool* flag = Action == "AShowRail"           ? &v.ShowRail
               : Action == "AShowText"         ? &v.ShowText
               : Action == "AShowWeather"      ? &v.ShowWeather
               : Action == "AShowWeatherZones" ? &v.ShowWeatherZones
               : Action == "AShowControl"      ? &v.ShowControl
               : Action == "AShowUnits"        ? &v.ShowUnits
               : Action == "AShowMoves"        ? &v.ShowMoves
                                               : nullptr;
  if (flag == nullptr && Action != "UnitResolution") return false;
  // True means that the action is known, not that a switch was flipped.
  if (!Form.ViewTogglesSet) return true;
  if (flag != nullptr) {
    *flag = !*flag;
  } else {
    v.UnitResolution = v.UnitResolution == TUnitResolution::urHigh ? TUnitResolution::urMedium
                                                                   : TUnitResolution::urHigh;
  }
  Form.ViewToggles = v;
  TMapAreaTable* table = MapAreaTableOf(session);
  IMapWindow* selected = table != nullptr ? table->SelectedMapArea() : nullptr;
  if (selected != nullptr) {
    // The window gets this whole group of switches, not just the flipped one, so it also catches
    // up on changes made while another window was selected.
    TMapDisplay& d = selected->Display();
    d.ShowRailLines = v.ShowRail;
    d.ShowText = v.ShowText;
    d.ShowWeather = v.ShowWeather;
    d.WeatherSwitch = v.ShowWeather;
    d.ShowWeatherZone = v.ShowWeatherZones;
    d.ShowHexControl = v.ShowControl;
    d.ShowUnits = v.ShowUnits;
    d.UnitResolution = v.UnitResolution;
    selected->Invalidate();
  }
  Form.StatusChanged();
  return true;
}

}  // namespace veltrana
