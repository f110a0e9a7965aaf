#pragma once
// What one restore keeps while it reads a saved game top to bottom: the
// reader on the file, the game being built (a session of its own until the
// whole file has read) and the values read early that later steps apply.

#include <array>
#include <map>
#include <cstdint>
#include <memory>
#include <string_view>
#include <string>
#include <vector>

#include "countries/country_types.h"
#include "units/moving_stack.h"
#include "units/moving_stack_table.h"

namespace veltrana {

class Session;
class TSavedGameReader;
class TMajorCountry;
class TUnit;
struct TKeptSupply;

struct TRestoreState {
  std::string FileName;
  // The read that only checks the file, in a session of its own: it shows
  // nothing.
  bool Checking = false;
  // Header line 5.
  std::int32_t RandomNum = 0;
  std::int32_t EntryNum = 0;
  std::int32_t TransNum = 0;
  // Header line 7: the game was saved while a phase change was pending.
  bool PhaseChanging = false;
  // The screen layout file the windows take once the game has read.
  std::string LayoutFile;
  // Vichy when section 8 made it Vichy France's capital: its supply source
  // is made after the HQs', as in the game that made it.
  TSmallPoint VichyCapital = kNoHex;
  // For each position of the file's unit list, the unit made for it
  // (UnitFileIndexMap); -1 for a position that made none.
  std::vector<std::int32_t> UnitFileIndexMap;
  // Per major power the position of its offensive HQ in the unit list.
  std::array<std::int32_t, kMajorCountryCount> OffensiveHQ{};
  // Section 22: the saved deciding group, local major power and air subphase.
  TMajorCountrySet SavedDeciderGroup = 0;
  TMajorCountry* SavedLocalMajorPower = nullptr;
  std::uint8_t SavedAirSubPhase = 0;
  // Files before 0.7.0 b5: per unit made, the file position of its
  // carrier (8191 none).
  std::map<std::int32_t, std::int32_t> OlderCarriers;
  // The highest abort queue number of the naval units read.
  std::int32_t HighestQueueNumber = 0;
  // The task forces of section 63, the top first, and their occasions,
  // until sections 64 and 65 let their table be rebuilt.
  std::vector<std::unique_ptr<TMovingStack>> TaskForces;
  std::vector<TNavalMovementOccasions> Occasions;
  // Section 74: the supply paths the game kept, put back before the first
  // recompute; none for a file without them.
  std::shared_ptr<TKeptSupply> KeptSupply;
};

struct TRestoreContext {
  Session& session;
  TSavedGameReader& r;
  TRestoreState& state;
};

// The unit made for a position of the file's unit list (-1 none); a
// position past the list, or one that made no unit, is refused.
TUnit* RestoredUnit(TRestoreContext& c, std::int64_t Position, std::string_view What);

}  // namespace veltrana
