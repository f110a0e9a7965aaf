/*
 * Builds a synthetic world as text lines in memory, one list per CSV file, and writes them to disk
 * on request. The constructor fills the country and geography lists from constants, derives the
 * sea areas, and lays out the named places and resources in a per-hex table. Terrain building then
 * turns that table into lines, so it has to run last. Callers may edit the lines between
 * construction and writing. Sea and land are computed from column and row alone, so the terrain,
 * coast and sea area lines agree with each other.
 */
#include "support/world_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

#include "tables/text_utils.h"
#include "world/named_places.h"
#include "world/sea_area.h"

namespace veltrana::testing {

namespace {

// Hexes are numbered row by row: hex (c, r) is entry r * 360 + c, both in extras_ and among the
// TER lines, so (62, 40) is entry 14462.
constexpr int kColumns = 360;
constexpr int kRows = 195;

// The country files: those of the country tests, with Libya added.
const std::vector<std::string> kTerritories{
    "19,Eritrea,4,4,205,115,0,1,0,0,0,1,", "7,Eastern Poland,0,,175,36,1,0,0,0,0,,",
    "1,AOI,4,4,203,118,0,1,0,0,0,0,",      "16,Corsica,13,13,150,55,1,0,0,0,0,1,",
    "22,Libya,4,4,145,80,0,1,0,0,0,1,",
};
// Adjacent string literals join into one record, and only the comma after a closing quote ends it.
// Dropping such a comma would silently merge two countries into one line.
const std::vector<std::string> kSubCountries{
    "21,Nationalist China,9,9,280,90,0,0,1,0,0,0,,,x,,NC,r,9,clRed,$00FF00,255,clBlack,clWhite,"
    "$FFFFFF,0,False,TRUE,0,0,0,False,0,True,0,0",
    "3,Australia,11,11,330,150,0,0,0,1,0,6,,,x,,AS,r,11,clRed,$00FF00,255,clBlack,clWhite,$FFFFFF,"
    "0,False,TRUE,0,0,0,False,2,False,0,0",
    "18,Spanish Nationalists,5,,119,62,1,0,0,0,0,0,,,x,,SN,r,,$000080,clNavy,1,2,3,4,clYellow,"
    "False,TRUE,0,0,0,False,0,False,0,0",
    "14,United Kingdom,11,11,30,50,1,0,0,0,0,9,,,x,,UK,r,11,clRed,$00FF00,255,clBlack,clWhite,"
    "$FFFFFF,0,False,TRUE,0,0,0,False,0,False,0,0",
    "10,Communist China,9,9,270,80,0,0,1,0,0,1,,,x,,CC,r,9,clRed,$00FF00,255,clBlack,clWhite,"
    "$FFFFFF,0,False,TRUE,0,0,0,True,0,False,0,0",
};
// Flags and numbers are spelled in several ways here (False, false, 0, -1; 0.5 and 1e0). Making
// them uniform would narrow what a load of these lines exercises.
const std::vector<std::string> kMinorCountries{
    "12,Austria,12,,160,40,1,0,0,0,0,2,,,x,,AU,r,,clRed,$00FF00,255,clBlack,clWhite,$FFFFFF,0,"
    "False,TRUE,0,1,2,False,0,False,0.5,0,161,41,1,1940",
    "20,Ethiopia,20,,200,120,0,1,0,0,0,3,4,,x,,ET,r,,clRed,$00FF00,255,clBlack,clWhite,$FFFFFF,0,"
    "False,TRUE,0,0,0,-1,0,false,2,1,201,121,false,1941",
    "0,Poland,0,,70,50,1,0,0,0,0,5,,,x,,PO,r,,clRed,$00FF00,255,clBlack,clWhite,$FFFFFF,0,False,"
    "TRUE,0,3,40,0,0,0,0.25,2,71,51,True,0",
    "5,Spain,5,,110,60,1,0,0,0,0,4,,,x,,SP,r,,clRed,$00FF00,255,clBlack,clWhite,$FFFFFF,0,False,"
    "TRUE,0,0,0,False,0,False,1e0,0,111,61,False,1940",
};
// Together the four country lists use each id from 0 to 22 once, which is what kCountryCount = 23
// counts. A new country needs a free id and a higher count.
const std::vector<std::string> kMajorPowers{
    "17,USSR,17,17,90,67,1,0,0,0,0,17,,,x,,USSR,r,17,clRed,$00FF00,255,clBlack,clWhite,$FFFFFF,0,"
    "False,TRUE,0,0,0,False,5,False,1.5,0,91,77,True,0",
    "2,Germany,2,2,50,52,1,0,0,0,0,2,,,x,,GE,r,2,clRed,$00FF00,255,clBlack,clWhite,$FFFFFF,0,"
    "False,TRUE,0,0,0,False,5,False,1.5,0,51,62,True,0",
    "13,France,13,13,113,63,1,0,0,0,0,13,,,x,,FR,r,13,clRed,$00FF00,255,clBlack,clWhite,$FFFFFF,0,"
    "False,TRUE,0,0,0,False,5,False,1.5,0,104,73,True,0",
    "9,China,9,9,109,59,1,0,0,0,0,9,,,x,,CH,r,9,clRed,$00FF00,255,clBlack,clWhite,$FFFFFF,0,False,"
    "TRUE,0,0,0,False,5,False,1.5,0,109,69,True,0",
    "4,Italy,4,4,130,54,1,0,0,0,0,4,,,x,,IT,r,4,clRed,$00FF00,255,clBlack,clWhite,$FFFFFF,0,False,"
    "TRUE,0,0,0,False,5,False,1.5,0,131,64,True,0",
    "15,United States,15,15,190,65,1,0,0,0,0,15,,,x,,US,r,15,clRed,$00FF00,255,clBlack,clWhite,"
    "$FFFFFF,0,False,TRUE,0,0,0,False,5,False,1.5,0,191,75,True,0",
    "6,Japan,6,6,170,56,1,0,0,0,0,6,,,x,,JA,r,6,clRed,$00FF00,255,clBlack,clWhite,$FFFFFF,0,False,"
    "TRUE,0,0,0,False,5,False,1.5,0,171,66,True,0",
    "11,Commonwealth,11,11,111,61,1,0,0,0,0,11,,,x,,CW,r,11,clRed,$00FF00,255,clBlack,clWhite,"
    "$FFFFFF,0,False,TRUE,0,0,0,False,5,False,1.5,0,111,71,True,0",
    "8,Vichy France,8,8,108,58,1,0,0,0,0,8,,,x,,VF,r,8,clRed,$00FF00,255,clBlack,clWhite,$FFFFFF,0,"
    "False,TRUE,0,0,0,False,5,False,1.5,0,108,68,True,0",
};

// The named places that are ports (the supply ports and the additional
// Chinese ports); the others are cities.
const std::set<std::string_view> kPorts{
    "Stettin",       "Kiel",        "Königsberg",  "Danzig",     "Constanta",    "Brest",
    "Bordeaux",      "La Spezia",   "Trieste",     "Athens",     "Marseilles",   "Gibraltar",
    "Lisbon",        "Cádiz",       "Taranto",     "Salonica",   "Istanbul",     "Kristiansand",
    "Oslo",          "Bergen",      "Trondheim",   "Narvik",     "Petsamo",      "Helsinki",
    "Hankø",         "Gothenburg",  "Stockholm",   "Murmansk",   "Archangel",    "Leningrad",
    "Tallinn",       "Riga",        "Odessa",      "Sevastopol", "Rostov",       "Batum",
    "Astrakhan",     "Baku",        "Krasnovodsk", "Beirut",     "Suez",         "Basra",
    "Bandar Shapur", "Vladivostok", "Tientsin",    "Pusan",      "Shanghai",     "Canton",
    "Hanoi",         "Ominato",     "Tokyo",       "Osaka",      "Fukuoka",      "Rangoon",
    "Calcutta",      "Bombay",      "Liverpool",   "Plymouth",   "Cape Town",    "Boma",
    "Adelaide",      "Brisbane",    "Hobart",      "Wellington", "Christchurch", "Vancouver",
    "Québec",        "Moosonee",    "Norfolk",     "San Diego",  "New Orleans",  "Puerto San José",
    "Belfast",       "Chefoo",      "Haichow",     "Wenchow",    "Amoy",         "Swatow",
    "Pakhoi"};

// Meant for land columns only: 59 gives band 1 and 60 gives band 2. Columns 16 to 19 would also
// give 0, because division truncates, and 200 would give 9, past the end of kBandCountries; so
// test with LandHex first.
int BandOf(int Column) {
  return (Column - world::kFirstLandColumn) / world::kBandWidth;
}

// The column limit is exclusive and the row limit inclusive: land is columns 20 to 199 and rows 10
// to 149.
bool LandHex(int Column, int Row) {
  return Column >= world::kFirstLandColumn &&
         Column < world::kFirstLandColumn + world::kBandWidth * 9 && Row >= world::kFirstLandRow &&
         Row <= world::kLastLandRow;
}

// Integer division makes bands of six or seven columns: columns 0 to 6 are area 0, column 7 (392 /
// 360) starts area 1, and column 359 is area 55.
int SeaAreaOf(int Column) {
  return Column * world::kSeaAreaCount / kColumns;
}

// The neighbour across a side, the column wrapped; row -1 or 195 off the map.
void Neighbour(int c, int r, int side, int& nc, int& nr) {
  // Odd rows lie half a hex further east, so the diagonal sides need a column step that depends on
  // the row's parity. Sides run from 0 (west) through 1 and 2 (row above), 3 (east), to 4 and 5
  // (row below).
  const int odd = r & 1;
  static constexpr int dc[2][6] = {{-1, -1, 0, 1, 0, -1}, {-1, 0, 1, 1, 1, 0}};
  static constexpr int dr[6] = {0, -1, -1, 0, 1, 1};
  // Adding kColumns before the remainder turns column -1 into 359; % alone would keep it negative.
  nc = (c + dc[odd][side] + kColumns) % kColumns;
  nr = r + dr[side];
}

}  // namespace

WorldFixture::WorldFixture() : extras_(static_cast<std::size_t>(kColumns) * kRows) {
  // Registers every file name before any lines are added, since Lines throws for a name that is
  // not in this list.
  for (const char* file :
       {"TER.CSV", "HST.CSV", "NAM.CSV", "CGA.CSV", "CSu.CSV", "CMi.CSV", "CMa.CSV", "SEA.CSV",
        "ADJ.CSV", "ALT.CSV", "COA.CSV", "RLS.CSV", "TO.CSV", "AO.CSV", "LR.CSV", "SAG.CSV"}) {
    files_.push_back({file, {}});
  }
  Lines("CGA.CSV") = kTerritories;
  Lines("CSu.CSV") = kSubCountries;
  Lines("CMi.CSV") = kMinorCountries;
  Lines("CMa.CSV") = kMajorPowers;
  Lines("TO.CSV") = {"1,Europe,EU", "2,Pacific,PA"};
  Lines("AO.CSV") = {"1,Western Europe,1", "2,Eastern Europe,1"};
  Lines("LR.CSV") = {"1,Lowlands,1", "2,Steppe,2"};
  Lines("SAG.CSV") = {"1,Atlantic,1", "2,Pacific,2"};

  // The 56 sea areas, each a band of columns, in the order of the ids the
  // rules know them by.
  for (std::size_t i = 0; i < TSeaAreaIDs::kCount; ++i) {
    const std::string name = TSeaAreaIDs::kNames[i];
    // The + 1 puts the column inside the area's own band despite the rounding down: for area 1,
    // 360 / 56 is 6, which still belongs to area 0, while 7 belongs to area 1. Row 170 lies below
    // all land.
    const int column = static_cast<int>(i) * kColumns / world::kSeaAreaCount + 1;
    Lines("SEA.CSV").push_back(std::to_string(i) + "," + name + ",S" + std::to_string(i) + "," +
                               name + ",1," + std::to_string(column) + ",170,,170," +
                               std::to_string(column) + std::string(21, ',') +
                               (i < 28 ? "1" : "2"));
    // The areas form a ring, each next to the one before and after it, with the lower id written
    // first: area 0 gets 1 and 55. Adding kCount before subtracting 1 keeps the unsigned value
    // from wrapping below zero.
    const int east = static_cast<int>((i + 1) % TSeaAreaIDs::kCount);
    const int west = static_cast<int>((i + TSeaAreaIDs::kCount - 1) % TSeaAreaIDs::kCount);
    Lines("ADJ.CSV").push_back(name + ",2," + std::to_string(std::min(east, west)) + "," +
                               std::to_string(std::max(east, west)));
  }

  // Every named place; Japan's four ports where its ports are, Birmingham
  // and Tripoli also in a second country.
  std::array<int, 9> slots{};
  // Fills a band five places to a row, three hexes apart, from row 100 down. The eighth place (k =
  // 7) gets column offset 8 and row 103. A band takes at most 85 places, as the next one would
  // fall on row 151, past the last land row.
  const auto place = [&](const std::string& name, int band) {
    const int k = slots[static_cast<std::size_t>(band)]++;
    const int column = world::kFirstLandColumn + band * world::kBandWidth + 2 + 3 * (k % 5);
    const int row = 100 + 3 * (k / 5);
    const bool port = kPorts.count(name) != 0;
    AddPlace(name, column, row, world::kBandCountries[static_cast<std::size_t>(band)], !port, port);
  };
  // Places are dealt out to the nine bands in turn, except for those that need a certain country.
  // The band is an index into kBandCountries, not a country id: band 7 is Japan, whose id is 6.
  for (std::size_t i = 0; i < TNamedPlaces::kCount; ++i) {
    const std::string name(TNamedPlaces::kNames[i]);
    int band = static_cast<int>(i % 9);
    if (name == "Ominato" || name == "Tokyo" || name == "Osaka" || name == "Fukuoka") band = 7;
    if (name == "Birmingham") band = 0;
    if (name == "Tripoli") band = 6;
    place(name, band);
  }
  // The second copies come after the loop so that Find without a country still answers the first
  // ones, in the United Kingdom and Libya.
  place("Birmingham", 8);
  place("Tripoli", 5);

  // Resources: oil and mines in one hex, the Soviet mines of Barbarossa.
  const auto at = [this](int c, int r) -> HexExtras& {
    return extras_[static_cast<std::size_t>(r) * kColumns + static_cast<std::size_t>(c)];
  };
  // All of these hexes lie above row 100, where the places begin, so no resource shares a hex with
  // a named place.
  at(world::kOilAndMinesColumn, world::kOilAndMinesRow).oil = 2;
  at(world::kOilAndMinesColumn, world::kOilAndMinesRow).mines = 3;
  at(54, 21).mines = 3;
  at(63, 29).mines = 2;
  at(88, 39).oil = 1;
  at(84, 37).mines = 1;
  // Berlin must have been placed by now: Find answers null for an unknown name, and the result is
  // dereferenced at once.
  const Place& berlin = *Find("Berlin");
  at(berlin.column, berlin.row).factory = 4;  // ftRB
  at(berlin.column, berlin.row).objective = true;

  // Copies extras_ into text, so a later change to extras_ would reach no file.
  BuildTerrain();
}

std::vector<std::string>& WorldFixture::Lines(std::string_view File) {
  for (auto& [name, lines] : files_) {
    if (name == File) return lines;
  }
  throw std::invalid_argument("no map file " + std::string(File));
}

// Relies on one line per hex in row order. A test that inserts or erases a TER line shifts every
// hex after it.
std::string& WorldFixture::TerrainLine(int Column, int Row) {
  return Lines(
      "TER.CSV")[static_cast<std::size_t>(Row) * kColumns + static_cast<std::size_t>(Column)];
}

// A negative Country matches any country, and the earliest place wins. The pointer refers into
// places_, which grows only during construction.
const WorldFixture::Place* WorldFixture::Find(std::string_view Name, int Country) const {
  for (const Place& p : places_) {
    if (p.name == Name && (Country < 0 || p.country == Country)) return &p;
  }
  return nullptr;
}

void WorldFixture::AddPlace(const std::string& Name, int Column, int Row, int Country, bool City,
                            bool Port) {
  HexExtras& extras =
      extras_[static_cast<std::size_t>(Row) * kColumns + static_cast<std::size_t>(Column)];
  // The label is the index of the NAM line pushed below, so it must be read before that push.
  extras.label = static_cast<int>(Lines("NAM.CSV").size());
  extras.city = City ? 1 : 0;
  extras.port = Port ? 1 : 0;
  // Some labels print their names in capitals, as capitals do on the map.
  const std::string text = places_.size() % 3 == 0 ? UpperCase(Name) : Name;
  // NAM, COA and ALT lines put the column first, while TER and HST lines put the row first.
  Lines("NAM.CSV").push_back("0," + std::to_string(Column) + "," + std::to_string(Row) +
                             ",2,14,,,,,0,8," + text + ",");
  // Keeps the name as given, so Find matches it even where the label is in capitals.
  places_.push_back({Name, Column, Row, Country});
}

void WorldFixture::BuildTerrain() {
  std::vector<std::string>& ter = Lines("TER.CSV");
  ter.reserve(static_cast<std::size_t>(kColumns) * kRows);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      std::string line = std::to_string(r) + "," + std::to_string(c) + ",";
      // A sea hex has a short line of five fields: row 0, column 7 gives "0,7,0,1,1".
      if (!LandHex(c, r)) {
        line += "0,1," + std::to_string(SeaAreaOf(c));
        ter.push_back(std::move(line));
        continue;
      }
      const HexExtras& x =
          extras_[static_cast<std::size_t>(r) * kColumns + static_cast<std::size_t>(c)];
      const int band = BandOf(c);
      // Clear land, forest in every third row, mountains along the Alps.
      const int terrain = c == world::kAlpineBoundaryColumn ? 5 : (r % 3 == 0 ? 3 : 2);
      // Zero oil or mines become empty fields, while a hex without a label writes -1. The oil and
      // mines hex (90, 50) gives "50,90,2,1,,17,2,3,False,0,0,False,0,-1,1".
      line += std::to_string(terrain) + "," + std::to_string(band < 4 ? 1 : 2) + ",," +
              std::to_string(world::kBandCountries[static_cast<std::size_t>(band)]) + "," +
              (x.oil > 0 ? std::to_string(x.oil) : "") + "," +
              (x.mines > 0 ? std::to_string(x.mines) : "") + "," +
              (x.objective ? "True" : "False") + "," + std::to_string(x.city) + "," +
              std::to_string(x.port) + ",False," + std::to_string(x.factory) + "," +
              std::to_string(x.label) + "," + (band < 4 ? "1" : "2");
      ter.push_back(std::move(line));
    }
  }

  std::vector<std::string>& hst = Lines("HST.CSV");
  // Bit s of the mask stands for side s as Neighbour numbers them, so 8 is the east side and 63 is
  // all six.
  const auto side = [&hst](int c, int r, const char* code, int mask) {
    hst.push_back(std::to_string(r) + "," + std::to_string(c) + "," + code + "," +
                  std::to_string(mask));
  };
  // Written by hand because it has a fifth field, the sea area, which the helper does not add.
  hst.push_back(std::to_string(world::kNoInvasionRow) + "," +
                std::to_string(world::kNoInvasionColumn) + ",Co,0," +
                std::to_string(world::kNoInvasionSeaArea));
  for (int r = world::kFirstLandRow; r <= world::kLastLandRow; ++r) {
    // The western sides of the boundary column: always side 0, and on even
    // rows sides 1 and 5 too, whose neighbours lie in the column before.
    const int mask = (r & 1) ? 1 : (1 | 2 | 32);
    // The boundary is recorded from its eastern hexes alone; the hexes in columns 59 and 119 get
    // no line for it.
    side(world::kRiverBoundaryColumn, r, "Ri", mask);
    side(world::kAlpineBoundaryColumn, r, "Al", mask);
    if (r == world::kRailRow) {
      // Each hex carries the rail across its east side, so the loop stops before the last column:
      // hex 77 already links to 78.
      for (int c = world::kRailFirstColumn; c < world::kRailLastColumn; ++c) side(c, r, "Ra", 8);
    }
    if (r == world::kFortRow) side(world::kFortColumn, r, "F3", 63);
  }

  std::vector<std::string>& coa = Lines("COA.CSV");
  for (int c = 0; c < kColumns; ++c) {
    for (int r = 0; r < kRows; ++r) {
      if (!LandHex(c, r)) continue;
      std::vector<int> seas;
      for (int s = 0; s < 6; ++s) {
        int nc, nr;
        Neighbour(c, r, s, nc, nr);
        if (nr < 0 || nr >= kRows || LandHex(nc, nr)) continue;
        const int sea = SeaAreaOf(nc);
        // Each sea area is listed once, in the order the sides meet it, and at most three are
        // kept. Hex (20, 10) touches areas 2 and 3, giving "20,10,2,2,3".
        if (std::find(seas.begin(), seas.end(), sea) == seas.end() && seas.size() < 3)
          seas.push_back(sea);
      }
      // Inland hexes get no COA line at all, rather than one with a count of zero.
      if (seas.empty()) continue;
      std::string line =
          std::to_string(c) + "," + std::to_string(r) + "," + std::to_string(seas.size());
      for (const int sea : seas) line += "," + std::to_string(sea);
      coa.push_back(std::move(line));
    }
  }

  // 1939 and 1940 flagged; then a field too long to flag anything.
  const auto alternate = [](int c, int r, const std::array<const char*, 10>& years) {
    // Empty years still take their comma, which keeps the later fields in position: the first line
    // becomes "62,40,,,,X,X,,,,,,17".
    std::string line = std::to_string(c) + "," + std::to_string(r);
    for (const char* year : years) line += std::string(",") + year;
    return line + ",17";
  };
  Lines("ALT.CSV") = {alternate(62, 40, {"", "", "", "X", "X", "", "", "", "", ""}),
                      alternate(63, 40, {"", "", "", "XX", "", "", "", "", "", ""})};
}

std::string WorldFixture::Write(const std::string& ProgramFolder) const {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(ProgramFolder) / "Data" / "Map Data";
  fs::create_directories(folder);
  for (const auto& [name, lines] : files_) {
    // These four files are written under their bare names; the others get the map's name in front,
    // as in "Standard Map TER.CSV".
    const bool geography =
        name == "TO.CSV" || name == "AO.CSV" || name == "LR.CSV" || name == "SAG.CSV";
    std::string contents;
    for (const std::string& line : lines) {
      contents += line;
      contents += "\r\n";
    }
    // Binary mode keeps the "\r\n" endings as they are; text mode on Windows would write "\r\r\n".
    std::ofstream out(folder / ((geography ? "" : "Standard Map ") + name), std::ios::binary);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  }
  // No file of this name is written: the gap before ".CSV" is where the written names have their
  // own part, such as TER.
  return ProgramFolder + "\\Data\\Map Data\\Standard Map .CSV";
}

}  // namespace veltrana::testing
