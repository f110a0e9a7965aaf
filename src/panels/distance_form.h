#pragma once
// "Distance Calculator" (game dialog 47): the hex distance and the air
// distance between two hexes, picked by column and row, by a city or port,
// or by a sea area. It only reads the map. The Qt view is
// panels/forms/info_windows_views.h.

#include <cstdint>
#include <string>

#include "game/dialog_model.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;

namespace distance_form_texts {
inline constexpr const char* kCaption = "Distance Calculator";
inline constexpr const char* kAirDistance = "Calculate air distance";
inline constexpr const char* kNote = "The calculation of the air distance may take a while.";
inline constexpr const char* kNotCalculated = "Not calculated";
inline constexpr const char* kNeutral = "Neutral";
inline constexpr const char* kSelectCity = "Select a city or port";
inline constexpr const char* kNotFound = "City/port '%s' not found.";
}  // namespace distance_form_texts

class TDistanceForm : public TDialogModel {
 public:
  static constexpr int kDialogNumber = 47;
  static constexpr int kHelpEntry = 25;
  static constexpr const char* kNotFoundId = "distance.city_not_found";
  static constexpr const char* kCityListId = "distance.city_list";

  // FormCreate: the greatest air reach of the game's air units; the
  // results empty.
  explicit TDistanceForm(Session& session);

  std::int32_t FromColumn = 0, FromRow = 0, ToColumn = 0, ToRow = 0;
  std::string LFromCity, LFromSeaArea, LToCity, LToSeaArea;
  std::string LDistance, LAirDistance;
  bool AirDistanceChecked = false;
  bool CalculateEnabled = false;
  std::uint16_t MaxAirDistance = 0;

  // A spin edit changed: its side's names and both results emptied.
  void FromChanged(std::int32_t Column, std::int32_t Row);
  void ToChanged(std::int32_t Column, std::int32_t Row);
  void AirDistanceClick(bool Checked);
  // "From City/Port", "To City/Port": the city list, then CityChosen.
  void CityPortClick(bool From);
  // The city or port of that name taken, or "City/port '%s' not found.".
  void CityChosen(bool From, const std::string& Name);
  // "From Sea Area", "To Sea Area": the sea-area picker, then box 0.
  void SeaAreaClick(bool From);
  void SeaAreaChosen(bool From, std::int32_t SeaArea);
  void CalculateClick();
  void HelpButClick();
  void CloseButClick() { Close(); }

  // The greatest air reach of the game's air units: extended range times 3
  // under "Extended aircraft rebasing", times 2 otherwise.
  static std::uint16_t GreatestAirReach(const Session& session);
  // The air distance text between two hexes for the local major power.
  std::string AirDistanceText(TSmallPoint From, TSmallPoint To) const;

 private:
  void Set(bool From, std::int32_t Column, std::int32_t Row);
  Session& session_;
};

}  // namespace veltrana
