#pragma once
// A whole world in the map data files' formats, made in code: the full
// 360 x 195 grid with nine countries in bands of land, 56 sea areas, every
// named place, resources, forts, rail and coasts. Tests change single lines
// to show how the loader meets damaged files; the benchmark loads it as is.
// No test framework here: the benchmark links it too.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veltrana::testing {

// Where the fixture puts things the tests look at.
namespace world {
// The bands of land, 20 columns each from column 20, rows 10 to 149.
inline constexpr int kFirstLandColumn = 20;
inline constexpr int kBandWidth = 20;
inline constexpr int kFirstLandRow = 10;
inline constexpr int kLastLandRow = 149;
// Country ids of the bands, west to east: United Kingdom, Germany, Poland,
// USSR, Spain, Italy, Libya, Japan, United States.
inline constexpr std::array<int, 9> kBandCountries{14, 2, 0, 17, 5, 4, 22, 6, 15};
inline constexpr int kLibyaId = 22;
inline constexpr int kCountryCount = 23;
// Germany and Poland meet across rivers, Spain and Italy only across alpine
// hexsides.
inline constexpr int kRiverBoundaryColumn = 60;    // first column of Poland
inline constexpr int kAlpineBoundaryColumn = 120;  // first column of Italy
// A hex with 2 oil wells and 3 mines.
inline constexpr int kOilAndMinesColumn = 90, kOilAndMinesRow = 50;
// A hex with a permanent fort on every side (an "F3" line with mask 63).
inline constexpr int kFortColumn = 50, kFortRow = 70;
// A hex with a no-invasion record and no coast (a "Co" line with mask 0).
inline constexpr int kNoInvasionColumn = 21, kNoInvasionRow = 10;
inline constexpr int kNoInvasionSeaArea = 3;
// A rail line along this row from Germany into Poland.
inline constexpr int kRailRow = 60, kRailFirstColumn = 40, kRailLastColumn = 78;
// Sea areas by column: sea area id = column * 56 / 360.
inline constexpr int kSeaAreaCount = 56;
}  // namespace world

class WorldFixture {
 public:
  // The whole world.
  WorldFixture();

  // The lines of one file, by its suffix ("TER.CSV", ...) or geography file
  // name ("TO.CSV", ...); tests change them before Write.
  std::vector<std::string>& Lines(std::string_view File);
  // The TER line of a hex.
  std::string& TerrainLine(int Column, int Row);

  // Writes the sixteen files under ProgramFolder/Data/Map Data/ and answers
  // the path the game passes to the loader, "\" separators and all.
  std::string Write(const std::string& ProgramFolder) const;

  // The hex the fixture gave a named place (its first, for a name placed twice).
  struct Place {
    std::string name;
    int column;
    int row;
    int country;
  };
  const std::vector<Place>& Places() const { return places_; }
  const Place* Find(std::string_view Name, int Country = -1) const;

 private:
  void BuildTerrain();
  void AddPlace(const std::string& Name, int Column, int Row, int Country, bool City, bool Port);

  std::vector<std::pair<std::string, std::vector<std::string>>> files_;
  std::vector<Place> places_;
  // What the terrain lines hold of the places: label index, city and port.
  struct HexExtras {
    int label = -1;
    int city = 0;
    int port = 0;
    bool objective = false;
    int oil = 0;
    int mines = 0;
    int factory = 0;
  };
  std::vector<HexExtras> extras_;
};

}  // namespace veltrana::testing
