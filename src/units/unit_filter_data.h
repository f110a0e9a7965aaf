#pragma once
// The settings that narrow the unit lists to the units a player wants to
// see: unit types, year of appearance or kind of reserve, controlling major
// power, land unit size, air unit cost, and fourteen yes/no/don't-care
// properties. An empty set and a don't-care property do not filter.
//
// One set of settings serves every unit list of this computer (the shared
// filter, the player's own view: never saved nor hashed); a game carries a
// second one of its own in its saved games.

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

#include "units/unit_type.h"

namespace veltrana {

class Session;
class TUnit;

enum class TCheckBoxState : std::uint8_t { cbUnchecked, cbChecked, cbGrayed };

// The fourteen properties, in the order of their fields.
enum class TUnitFilterFlag : std::uint8_t {
  OnMap,
  OnLand,
  Selectable,
  Sentry,
  Disrupted,
  Unsupplied,
  Scrapped,
  Transported,
  Transporting,
  Loadable,
  Note,
  SettingUp,
  Moving,
  Removed,
};
inline constexpr int kUnitFilterFlagCount = 14;
// The properties saved games carry: OnMap to Note.
inline constexpr int kSavedUnitFilterFlagCount = 11;

// The year classes: 0 to 3 the kinds of reserve, 4 "1936 or earlier",
// 5 to 13 the years 1937 to 1945, 14 "1946 or later".
inline constexpr int kYearClassCount = 15;
// The controlling country: 0 to 8 the major powers, 9 none.
inline constexpr int kNoControllerClass = 9;

struct TUnitFilterData {
  std::bitset<256> CostFilter;
  std::bitset<256> SizeFilter;
  std::bitset<kUnitTypeCount> TypeFilter;
  std::bitset<256> YearFilter;
  std::bitset<16> ControlFilter;
  std::array<TCheckBoxState, kUnitFilterFlagCount> Flags;

  TUnitFilterData() { Clear(); }
  void Clear();
  bool Empty() const;
  TCheckBoxState Flag(TUnitFilterFlag F) const { return Flags[static_cast<std::size_t>(F)]; }
  void SetFlag(TUnitFilterFlag F, TCheckBoxState S) { Flags[static_cast<std::size_t>(F)] = S; }
  friend bool operator==(const TUnitFilterData&, const TUnitFilterData&) = default;
};

// The year class of a unit: its kind of reserve, else its year.
int UnitYearClass(const TUnit& U);
// The cost class of an air unit (its cost, less 2 without Pilots); -1 for
// other units.
int UnitCostClass(const TUnit& U);

bool UnitMatchesFilterData(const TUnit& U, const TUnitFilterData& Data);

// "Type/Year/Size/Cost/Control/Other" of the active parts, "(None)" for none.
std::string UnitFilterDescription(const TUnitFilterData& Data);

// This computer's shared filter of the unit lists (made cleared when first
// asked for; it outlives the games).
TUnitFilterData& SharedUnitFilter(Session& session);
bool UnitPassesFilter(const TUnit& U);
bool UnitFilterEmpty(Session& session);

// A new game's own filter settings: cleared.
void CreateGameFilterData(Session& session);

}  // namespace veltrana
