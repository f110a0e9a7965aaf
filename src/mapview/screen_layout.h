#pragma once
// A screen layout: for each kind of window whether it is to exist, whether
// it shows, where it stands and, for the windows that can be sized, its
// size; for every detailed map window also its view; and for the list
// windows the names they list. Layouts are this computer's alone: nothing of
// them reaches a record, a saved game's state or the digest.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "countries/country_types.h"
#include "mapview/map_settings.h"

namespace veltrana {

struct TFormPostion {
  bool Exists = false;
  bool Visible = false;
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  friend bool operator==(const TFormPostion&, const TFormPostion&) = default;
};

struct TFormSize {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  friend bool operator==(const TFormSize&, const TFormSize&) = default;
};

// The window records, one per kind of window.
struct TKROVMain {
  TFormPostion ForPos;
  friend bool operator==(const TKROVMain&, const TKROVMain&) = default;
};
struct TGlobalMap {
  TFormPostion ForPos;
  TFormSize ForSize;
  bool DoubleSize = true;
  friend bool operator==(const TGlobalMap&, const TGlobalMap&) = default;
};
struct TUnitPanel {
  TFormPostion ForPos;
  TFormSize ForSize;
  bool DynamicEnabled = false;
  friend bool operator==(const TUnitPanel&, const TUnitPanel&) = default;
};
// The set-up tray; and the two records kept in the file as a flag only.
struct TSizedWindow {
  TFormPostion ForPos;
  TFormSize ForSize;
  friend bool operator==(const TSizedWindow&, const TSizedWindow&) = default;
};
using TSetup = TSizedWindow;
using TTFD = TSizedWindow;
using TTFS = TSizedWindow;
using TChat = TSizedWindow;
// The naval review details: CheckBoxMine, CheckBoxAllied, CheckBoxAxis,
// CheckBoxSubs.
struct TNRD {
  TFormPostion ForPos;
  TFormSize ForSize;
  std::array<bool, 4> CheckBoxes{};
  friend bool operator==(const TNRD&, const TNRD&) = default;
};
struct TNRS {
  TFormPostion ForPos;
  TFormSize ForSize;
  std::array<bool, 4> CheckBoxes{};
  std::array<std::int32_t, 8> PortCols{};
  std::array<std::int32_t, 8> SACols{};
  std::int32_t NRSDisplayCount = 0;
  std::vector<std::string> NRSDisplays;
  friend bool operator==(const TNRS&, const TNRS&) = default;
};
// A window that only has a place.
struct TPlacedWindow {
  TFormPostion ForPos;
  friend bool operator==(const TPlacedWindow&, const TPlacedWindow&) = default;
};
using TLandCombatTable = TPlacedWindow;
using TDice = TPlacedWindow;
using TInteractiveTut = TPlacedWindow;
using TSequenceOfPlay = TPlacedWindow;
using TSelectableUnitsList = TPlacedWindow;
struct TScreenLayoutList {
  TFormPostion ForPos;
  std::int32_t CurrentSLLCount = 0;
  std::vector<std::string> CurrentSLL;
  friend bool operator==(const TScreenLayoutList&, const TScreenLayoutList&) = default;
};
struct TMapViewList {
  TFormPostion ForPos;
  std::int32_t CurrentMVLCount = 0;
  std::vector<std::string> CurrentMVL;
  friend bool operator==(const TMapViewList&, const TMapViewList&) = default;
};
struct TDetailedMap {
  TFormPostion ForPos;
  TFormSize ForSize;
  TMapSettings DMMapSettings;
  friend bool operator==(const TDetailedMap&, const TDetailedMap&) = default;
};

struct TScreenLayout {
  std::string SLName;
  TKROVMain MainFor;
  TGlobalMap GlobalMapFor;
  TUnitPanel UnitPanelFor;
  TSetup SetupFor;
  TNRD NRDFor;
  std::array<TNRS, kMajorCountryCount> NRSFor{};
  TTFD TFDFor;
  TTFS TFSFor;
  TLandCombatTable LandCombatResolutionFor;
  TDice DiceFor;
  TChat ChatFor;
  TInteractiveTut InterActiveTutFor;
  TSequenceOfPlay SequenceOfPlayFor;
  TScreenLayoutList ScreenLayoutsFor;
  std::array<TMapViewList, kMajorCountryCount> MapViewsFor{};
  TSelectableUnitsList SelectableUnitsFor;
  std::int32_t SLDetailedMapCount = 0;
  std::vector<TDetailedMap> SLDetailedMaps;
  friend bool operator==(const TScreenLayout&, const TScreenLayout&) = default;
};

// What the records' first values are reckoned from: the desktop that covers
// every monitor and the main window's height.
struct TLayoutScreen {
  std::int32_t DesktopLeft = 0;
  std::int32_t DesktopTop = 0;
  std::int32_t DesktopWidth = 0;
  std::int32_t DesktopHeight = 0;
  std::int32_t MainHeight = 0;
};

// The folder names of the major powers' own files, in TMajorCountries order.
inline constexpr std::array<const char*, kMajorCountryCount> kMajorPowerShortNames = {
    "Ge", "It", "Ja", "VF", "Ch", "CW", "Fr", "USA", "USSR"};

// The layout's name: the file name without folder, up to its first period.
std::string LayoutNameOf(const std::string& FileName);

// Every record with its constructor's values; no detailed map yet.
TScreenLayout NewScreenLayout(const std::string& FileName, const TLayoutScreen& Screen);

// The one detailed-map record a layout gets when no detailed map window is
// open (and a file's count of 0): at the main window's foot, as wide as the
// desktop but at least 1024, on the capital of the country setting up.
TDetailedMap DefaultDetailedMap(const TLayoutScreen& Screen, TSmallPoint Capital);

}  // namespace veltrana
