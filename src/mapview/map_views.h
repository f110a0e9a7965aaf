#pragma once
// Map views: a named view of the map in a detailed map window (its centre
// hex, zoom, unit resolution and seven display switches), kept per major
// power in the tables of TMapViews and, one a file, in the power's folder
// under the scenario's map views folder as "<name>.MVW". View state only:
// never saved in a game, hashed or sent.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "countries/country_types.h"
#include "game/phase_types.h"
#include "mapview/map_settings.h"

namespace veltrana {

class IMapWindow;
class Session;

struct TMapView {
  std::string MVName;
  TMajorCountries MVMajorPower = TMajorCountries::mcGermany;
  // The phase it was acquired in: stored, not used when applying.
  TPhase MVPhase = static_cast<TPhase>(0);
  TMapSettings MVMapSettings;
  friend bool operator==(const TMapView&, const TMapView&) = default;
};

// The views of one major power; it owns them.
class TMapViewTable {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TMapView* GetItem(int Index) const { return FItems.at(static_cast<std::size_t>(Index)).get(); }
  // The first view of the name (exact comparison), or null.
  TMapView* Find(std::string_view Name) const;
  // Appends the view unless one of its name is held: the held one is
  // answered then, the new one dropped.
  TMapView& Add(std::unique_ptr<TMapView> View);
  void Delete(int Index);
  // The view at From moves to To, those between shifting by one; nothing
  // for an index out of the table.
  void Move(int From, int To);
  int IndexOf(const TMapView* View) const;
  void Clear() { FItems.clear(); }

 private:
  std::vector<std::unique_ptr<TMapView>> FItems;
};

// The nine tables (TMajorCountries order), for the program's life.
struct TMapViews {
  std::array<TMapViewTable, kMajorCountryCount> Tables;
  // The view "First" of the default layout, while a game lasts.
  TMapView* DefaultMapView = nullptr;
};
TMapViews& MapViewsOf(Session& S);

// The power views are made for: the local deciding power, else Germany.
TMajorCountries MapViewDecidingPower(Session& S);
// A path's file name without its folder, up to its first period.
std::string MapViewName(std::string_view FileName);
// The power's folder of views, and a view's file in it.
std::string MapViewsPowerFolder(Session& S, TMajorCountries Power);
std::string MapViewFile(Session& S, TMajorCountries Power, const std::string& Name);

// The file's one line: 14 fields separated by commas, truth values "-1" and
// "0", ended by CR LF.
std::string MapViewFileLine(const TMapView& View);
// Reads the file's first line into View. A line is taken whole or not at
// all: 14 fields, the power 0..8, a phase of TPhase, column 0..359, row
// 0..194, zoom 0..7, resolution 0..2 and integers for the switches (any
// nonzero is true). False (View as it was) for any other line.
bool ReadMapViewLine(std::string_view Text, TMapView& View);

// TMapView.Create: a view named by the file name, for the deciding power,
// in that power's table; a view of that name already held there is
// answered instead, so that every view has one table.
TMapView& CreateMapView(Session& S, const std::string& FileName);
// The table's view of the name (Short: the argument is the name, else its
// file name up to the first period); none: a new one appended to this
// table.
TMapView& FindMapView(Session& S, TMapViewTable& Table, const std::string& FullFileName, bool Short);

// What a map window shows, as a view or a layout keeps it: its centre hex,
// zoom and resolution and the display's switches.
TMapSettings MapSettingsOf(IMapWindow& W);
// The view of the selected map area (nothing without one).
void AcquireMapView(Session& S, TMapView& View, const std::string& Nam);
// The view shown in the selected map area's detailed map window (nothing
// for another window).
void ApplyMapView(Session& S, const TMapView& View);
// Acquires the view and writes its file (".MVW" added to a name without a
// period) through the file store's Replace: a failed write is reported
// with the file and keeps the old file. False when nothing was written.
bool SaveToMVW(Session& S, TMapView& View, const std::string& FileNam);
// Reads the view's file and, with Apply, applies it. A damaged file is
// reported ("The map view file … is damaged (line 1).") and changes
// nothing. False when the view was not read.
bool LoadFromMVW(Session& S, TMapView& View, const std::string& FileNam, bool Apply);
// A screen layout's views of a power: the power's table emptied and filled
// from the listed names' files, none applied (a name whose file is not
// written yet is left out quietly).
void LoadMapViews(Session& S, int MajorPower, const std::vector<std::string>& Names);

namespace map_view_ids {
inline constexpr const char* kDamaged = "mapview.damaged";
inline constexpr const char* kWriteFailed = "mapview.write_failed";
}  // namespace map_view_ids

}  // namespace veltrana
