#pragma once
// The layout a new game starts with when the scenario's "New Game.SLY" is
// missing: every window placed by the number, sizes and order of the
// monitors, and each major power in the game given its scenario's list of
// map-view names. A pure function of its inputs.

#include <optional>
#include <string>
#include <vector>

#include "countries/country_types.h"
#include "mapview/screen_layout.h"
#include "platform/monitors.h"
#include "game/scenario_data.h"

namespace veltrana {

struct TDefaultLayoutInputs {
  // The main window's height (Hm) and the map windows' auto-scroll margin
  // (m: 0 or 10).
  int MainHeight = 0;
  int Margin = 0;
  // One monitor: the bounds of the monitor area. Two to four: the monitors'
  // work areas from left to right (more than four: the four leftmost).
  platform::MonitorRect MonitorArea;
  std::vector<platform::MonitorRect> Monitors;
  TScenarioType Scenario = TScenarioType::scBarbarossa;
  // The major powers that take part.
  TMajorCountrySet LegalPowers = 0;
};

struct TLayoutMessage {
  std::string Id;
  std::string Text;
  friend bool operator==(const TLayoutMessage&, const TLayoutMessage&) = default;
};

struct TDefaultLayoutResult {
  // None when the monitors are too small for any layout.
  std::optional<TScreenLayout> Layout;
  // The informative messages to show, in order.
  std::vector<TLayoutMessage> Messages;
};

// Base is a layout acquired from the open windows: the records this builder
// sets are overwritten, the rest (further detailed maps) kept.
TDefaultLayoutResult BuildNewGameScreenLayout(TScreenLayout Base,
                                              const TDefaultLayoutInputs& Inputs);

// The map-view names of a power in a scenario, in order; empty where the
// scenario gives the power none.
std::vector<std::string> DefaultMapViewNames(TScenarioType Scenario, TMajorCountries Power);

namespace layout_ids {
inline constexpr const char* kNotWide = "layout.monitor_not_wide";
inline constexpr const char* kNotTall = "layout.monitor_not_tall";
inline constexpr const char* kBothTooSmall = "layout.both_monitors_too_small";
inline constexpr const char* kAllTooSmall = "layout.all_monitors_too_small";
inline constexpr const char* kNoDetailedMap = "layout.no_detailed_map";
inline constexpr const char* kDamaged = "layout.file_damaged";
}  // namespace layout_ids

}  // namespace veltrana
