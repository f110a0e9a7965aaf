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

namespace veltrana {

class Session;
class TSavedGameWriter;
class TUnitStack;
class THexList;
class TSubStartingHexList;
class TSiteList;

struct TSaveContext {
  Session& session;
  TSavedGameWriter& w;
  // Only what every computer of the game holds alike: what this computer
  // alone shows (its local major power, its players' selected hexes and
  // screen layouts) is written as none.
  bool sharedOnly = false;
};

struct TSavedGameSection {
  std::uint8_t Number;    // 1 to 73
  std::string_view Name;  // what it holds
  void (*Write)(TSaveContext& context);
};

// The 73 sections in file order.
std::span<const TSavedGameSection> SavedGameSections();

// Nested encodings (named by the tags that close them).
void WriteStack(TSavedGameWriter& w, const TUnitStack* stack);
void WriteHexList(TSavedGameWriter& w, const THexList* list);
void WriteSubStartingHexList(TSavedGameWriter& w, const TSubStartingHexList* list);
// A moving stack that does not exist.
void WriteNoMStack(TSavedGameWriter& w);
// A byte table: "-1" alone when absent, else its count and bytes, each
// followed by ",".
void WriteByteTable(TSavedGameWriter& w, const std::uint8_t* bytes, std::int32_t count,
                    bool exists);

// The sections of each part of the file (saved_game_sections_*.cpp).
std::span<const TSavedGameSection> MapAndCountrySections();      // 1 to 14
std::span<const TSavedGameSection> PhaseUnitAndSiteSections();   // 15 to 37
std::span<const TSavedGameSection> CombatAndProductionSections();  // 38 to 73

}  // namespace veltrana
