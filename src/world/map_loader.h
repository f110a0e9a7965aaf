#pragma once
// Building the world from the map data files: the twelve files of the map
// (terrain, hexsides, names, the four country files, sea areas and their
// adjacency, alternate control, coasts, river and lake hexes) and the four
// geography files, each read once, then everything derived from the grid.

#include <array>
#include <string>
#include <string_view>

namespace veltrana {

class Session;

// The twelve map files: the path up to its last "." followed by these.
inline constexpr std::array<std::string_view, 12> kMapFileSuffixes{
    "TER.CSV", "HST.CSV", "NAM.CSV", "CGA.CSV", "CSu.CSV", "CMi.CSV",
    "CMa.CSV", "SEA.CSV", "ADJ.CSV", "ALT.CSV", "COA.CSV", "RLS.CSV"};
// The four geography files, always in the program's map data folder.
inline constexpr std::array<std::string_view, 4> kGeographyFiles{"TO.CSV", "AO.CSV", "LR.CSV",
                                                                 "SAG.CSV"};

// The path the game loads: ProgramFolder + "\Data\Map Data\Standard Map .CSV".
std::string StandardMapPath(Session& session);

// The sixteen file names for a path, in the order they are checked.
std::array<std::string, 16> MapFileNames(Session& session, std::string_view Path);

// Loads the world into the session: the map, its countries and its sea
// areas. All or nothing: on a missing or damaged file the player is told the
// file and line at fault, the session keeps what it had, and the answer is
// false.
bool LoadMapCSVFiles(Session& session, std::string_view Path);

// Stable ids of the messages the load shows (the file-name checks have their
// own).
namespace map_load_ids {
inline constexpr std::string_view kDamaged = "map.load.damaged";
}  // namespace map_load_ids

}  // namespace veltrana
