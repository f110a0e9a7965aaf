#pragma once
// The sections of a saved game in file order, after the seven header lines,
// and the nested encodings that recur in them. The reader of saved games
// reads the same table in the same order.
//
// A section writes what the game holds. A subsystem that keeps no such
// object yet writes it as absent ("-1," and the tag), a value it keeps no
// field for as the value a new game starts with.

#include <cstdint>
#include <span>
#include <string_view>
#include <string_view>

#include "countries/country_types.h"
#include "game/phase_types.h"
#include "units/force_pool.h"
#include "world/site.h"

#include "savegame/saved_game_versions.h"

namespace veltrana {

class Session;
class TSavedGameWriter;
class TUnitStack;
class THexList;
class TSubStartingHexList;
class TSiteList;
class TMovingStack;

// Arrays by force pool as a file holds them: releases before 0.10.0 b4
// hold no value for fpWarlord and two more values right after fpFort1's;
// releases before 0.9.8 b4 also none for fpSubHunter.
struct TForcePoolLayout {
  bool Warlord = true;
  bool SubHunter = true;
  bool TwoAfterFort1 = false;
};
TForcePoolLayout ForcePoolLayout(std::string_view Release, std::int32_t Build);
TForcePoolLayout ForcePoolLayout(const Session& session);
// The values the file holds at a force pool's place: 0 for a force pool it
// lacks, 3 for fpFort1 followed by two dropped values, 1 otherwise.
int ForcePoolValuesHeld(TForcePool Pool, const TForcePoolLayout& Layout);

struct TSaveContext {
  TSaveContext(const Session& S, TSavedGameWriter& W, bool SharedOnly = false,
               std::string_view OlderRelease = {}, std::int32_t OlderBuild = 0)
      : session(S), w(W), sharedOnly(SharedOnly), olderRelease(OlderRelease),
        olderBuild(OlderBuild) {}

  const Session& session;
  TSavedGameWriter& w;
  // Only what every computer of the game holds alike: what this computer
  // alone shows (its local major power, its players' selected hexes and
  // screen layouts) is written as none.
  bool sharedOnly = false;
  // The layout of an older release to write in, for the tests of the
  // restore of older files; empty (the program's own files) takes none.
  std::string_view olderRelease;
  std::int32_t olderBuild = 0;
  // The file is written as a release before the bound wrote it.
  bool Older(TSavedBefore Bound) const {
    // The program's own layout is older than no bound: asked for every
    // value of every unit, it is answered without looking up a release.
    return !olderRelease.empty() && SavedBefore(olderRelease, olderBuild, Bound);
  }
  TForcePoolLayout ForcePools() const { return ForcePoolLayout(olderRelease, olderBuild); }
};

struct TRestoreContext;

// Each section with its writer and its reader, which reads what the writer
// wrote, strictly forward.
struct TSavedGameSection {
  std::uint8_t Number;    // 1 to 75
  std::string_view Name;  // what it holds
  void (*Write)(TSaveContext& context);
  void (*Read)(TRestoreContext& context);
};

// The 75 sections in file order.
std::span<const TSavedGameSection> SavedGameSections();

// A resource's class as the file names it ("Resource", "Oil Resource", ...),
// and back: false for a name of no class.
std::string_view SavedResourceKind(TSiteClass kind);
bool SavedResourceClass(std::string_view name, TSiteClass& kind);

// Nested encodings (named by the tags that close them).
void WriteStack(TSavedGameWriter& w, const TUnitStack* stack);
void WriteHexList(TSavedGameWriter& w, const THexList* list);
void WriteSubStartingHexList(TSavedGameWriter& w, const TSubStartingHexList* list);
// A moving stack and its movement values; "-1," and the tag when it does
// not exist.
// OlderRelease and OlderBuild name an older release to write it as.
void WriteMStack(TSavedGameWriter& w, const TMovingStack* stack, std::string_view OlderRelease = {},
                 std::int32_t OlderBuild = 0);
// The deciding group as written (header line 3, section 22): in the
// lend-lease set-up each computer's side sets up at once with a group of
// its own, which two computers do not share.
TMajorCountrySet WrittenDeciderGroup(const Session& session, bool sharedOnly);
// A byte table: "-1" alone when absent, else its count and bytes, each
// followed by ",".
void WriteByteTable(TSavedGameWriter& w, const std::uint8_t* bytes, std::int32_t count,
                    bool exists);

// The live items of a table with deleted slots: a list is compacted before
// its count is written.
template <class Table>
std::int32_t LiveCount(const Table& table) {
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < table.Count(); ++i) {
    if (!table.GetDeleted(i)) ++count;
  }
  return count;
}

// The sections of each part of the file (saved_game_sections_*.cpp).
std::span<const TSavedGameSection> MapAndCountrySections();      // 1 to 14
std::span<const TSavedGameSection> PhaseUnitAndSiteSections();   // 15 to 37
std::span<const TSavedGameSection> CombatAndProductionSections();  // 38 to 73
std::span<const TSavedGameSection> SupplySections();               // 74
std::span<const TSavedGameSection> FlightSections();               // 75

// The phase keeps the current naval combat in a saved game (elsewhere the
// save and the restore clear it).
bool KeepsNavalCombatIDInPhase(TPhase phase);

}  // namespace veltrana
