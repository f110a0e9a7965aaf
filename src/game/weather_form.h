#pragma once
// The weather report (TWeatherForm, "Weather Report", game dialog 10): the
// weather in force, its roll, modifier and impulse advance, and three grids
// with the chances of the next weather roll. The model; the Qt view is
// forms/weather_form_view.h. In the weather phase, closing it is the local
// major power's acknowledgement of the weather.

#include <array>
#include <string>
#include <vector>

#include "game/dialog_model.h"
#include "world/weather_types.h"

namespace veltrana {

class Session;

class TWeatherForm : public TDialogModel {
 public:
  static constexpr const char* kCaption = "Weather Report";
  static constexpr int kDialogNumber = 10;

  explicit TWeatherForm(Session& session);

  // Fills every text and grid from the weather in force.
  void FormShow();

  // "Current Weather (die roll = %s)".
  std::string RollText;
  // Each zone's name and weather name, in TWeatherZones order.
  std::array<std::string, kWeatherZoneCount> ZoneNames;
  std::array<std::string, kWeatherZoneCount> ZoneWeather;
  // "+n", or "None" for 0.
  std::string ModifierText;
  std::string ImpulseAdvanceText;

  // The chances of the next roll, row by row, the first row the headings:
  // the weather grid ("Weather Zone" and the five weather names, then a row
  // per zone), the impulse-advance grid (advance 1 to 4) and the modifier
  // grid (modifier 0 to 3); each chance "%d%%".
  using TGrid = std::vector<std::vector<std::string>>;
  TGrid WeatherGrid;
  TGrid AdvanceGrid;
  TGrid ModifierGrid;

  // OK, a key, or the close box: the form goes, and in the weather phase
  // the local major power has acknowledged the weather.
  void OKClick();
  // The Help button.
  void WeatherHelpButClick();

 private:
  Session& session_;
};

}  // namespace veltrana
