// The map data that ships with the program: the country and sea-area files go
// through their loaders; the terrain and hexside files are read here directly
// and checked for soundness and for the hexes the rules fix by coordinates.

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "countries/country_data_files.h"
#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/minor_country.h"
#include "support/session_fixture.h"
#include "world/hex_grid.h"
#include "world/sea_area.h"

namespace veltrana {
namespace {

const std::string kFolder = std::string(VELTRANA_DATA) + "/Map Data/";
const std::string kStem = kFolder + "Standard Map ";

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, ',')) fields.push_back(field);
  if (!line.empty() && line.back() == ',') fields.emplace_back();
  return fields;
}

std::vector<std::vector<std::string>> ReadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  std::vector<std::vector<std::string>> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(Split(line));
  }
  return lines;
}

std::unique_ptr<CountryState> LoadShippedCountries() {
  TCountryLoad load;
  load.StartYear = 1939;
  const std::array<const char*, 4> files{"CGA", "CSu", "CMi", "CMa"};
  for (int kind = 1; kind <= 4; ++kind) {
    const std::string name = kStem + files[static_cast<std::size_t>(kind - 1)] + ".CSV";
    std::ifstream in(name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    LoadFromCSV(kind, in, name, load);
  }
  return PostProcess(load);
}

// One hex of the terrain file.
struct THex {
  int terrain = 0;
  int weather = 0;
  int seaArea = -1;
  int country = -1;
  int oil = 0, mines = 0, objective = 0, city = 0, port = 0, factory = 0, label = -1;
};

// Reads the terrain file, checking its order; fails the test on a bad line.
void LoadHexes(std::vector<THex>& hexes) {
  hexes.assign(kMapRows * kMapColumns, THex{});
  const auto lines = ReadLines(kStem + "TER.CSV");
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kMapRows * kMapColumns));
  std::size_t i = 0;
  auto number = [](const std::string& s) { return s.empty() ? 0 : std::stoi(s); };
  for (int r = 0; r < kMapRows; ++r) {
    for (int c = 0; c < kMapColumns; ++c, ++i) {
      const auto& f = lines[i];
      ASSERT_GE(f.size(), 5u) << "line " << i + 1;
      ASSERT_EQ(std::stoi(f[0]), r) << "line " << i + 1;
      ASSERT_EQ(std::stoi(f[1]), c) << "line " << i + 1;
      THex& h = hexes[i];
      h.terrain = std::stoi(f[2]);
      h.weather = std::stoi(f[3]);
      if (h.terrain == 0) {
        h.seaArea = std::stoi(f[4]);
        continue;
      }
      ASSERT_EQ(f.size(), 15u) << "line " << i + 1;
      h.country = std::stoi(f[5]);
      h.oil = number(f[6]);
      h.mines = number(f[7]);
      h.objective = number(f[8]);
      h.city = number(f[9]);
      h.port = number(f[10]);
      h.factory = number(f[12]);
      h.label = std::stoi(f[13]);
    }
  }
}

class ShippedMapTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    countries_ = LoadShippedCountries().release();
    hexes_ = new std::vector<THex>;
    LoadHexes(*hexes_);
  }
  static void TearDownTestSuite() {
    delete countries_;
    delete hexes_;
  }

  static const THex& Hex(int c, int r) {
    return (*hexes_)[static_cast<std::size_t>(r * kMapColumns + c)];
  }
  static const THex& Hex(TSmallPoint p) { return Hex(p.x, p.y); }
  static int Id(const char* name) {
    const TGovernedArea* area = countries_->AllCountries.FindData(name);
    EXPECT_NE(area, nullptr) << name;
    return area ? area->ID : -2;
  }

  static CountryState* countries_;
  static std::vector<THex>* hexes_;
};

CountryState* ShippedMapTest::countries_ = nullptr;
std::vector<THex>* ShippedMapTest::hexes_ = nullptr;

TEST_F(ShippedMapTest, CountriesCarryTheIdsTheRulesUse) {
  EXPECT_EQ(Id("Greenland"), 74);
  EXPECT_EQ(Id("Iceland"), 179);
  // Sub-countries whose foreign-troop host is their home country.
  for (int id : {60, 168, 205, 206, 213}) {
    const TGovernedArea* area = countries_->AllCountries.GetItem(id);
    ASSERT_NE(area, nullptr) << id;
    EXPECT_TRUE(area->IsExactly(TCountryClass::SubCountry)) << area->Name();
  }
  for (std::string_view name : NamedCountryNames()) {
    EXPECT_NE(countries_->AllCountries.FindData(name), nullptr) << name;
  }
}

TEST_F(ShippedMapTest, EveryLandHexHasACountryAndEveryCapitalStandsInItsCountry) {
  const int count = countries_->AllCountries.Count();
  for (int r = 0; r < kMapRows; ++r) {
    for (int c = 0; c < kMapColumns; ++c) {
      const THex& h = Hex(c, r);
      if (h.terrain == 0) continue;
      EXPECT_TRUE(h.country >= 0 && h.country < count) << c << "," << r;
      EXPECT_LE(h.terrain, 11) << c << "," << r;
    }
  }
  for (int id = 0; id < count; ++id) {
    const TGovernedArea* area = countries_->AllCountries.GetItem(id);
    const TMinorCountry* minor = area->AsMinorCountry();
    if (minor == nullptr) continue;
    const TSmallPoint capital = minor->OriginalCapitalField();
    const THex& h = Hex(capital);
    EXPECT_NE(h.terrain, 0) << area->Name();
    EXPECT_GE(h.city, 1) << area->Name();
    // The capital lies in the country or in one of its own parts; Vichy
    // France has no hexes of its own until France falls.
    if (area->Name() == "Vichy France") continue;
    const TGovernedArea* at = countries_->AllCountries.GetItem(h.country);
    while (at != nullptr && at != area && at->Parent() != at) at = at->Parent();
    EXPECT_EQ(at, area) << area->Name() << " has its capital in " << at->Name();
  }
}

// Hexsides: a coast lies between land and sea, and the coastal file lists the
// sea areas that a land hex touches.
TEST_F(ShippedMapTest, CoastsAgreeWithTheirNeighbours) {
  std::set<std::pair<int, int>> coastSides;  // (hex index, side) of every coast
  for (const auto& f : ReadLines(kStem + "HST.CSV")) {
    ASSERT_GE(f.size(), 4u);
    const int r = std::stoi(f[0]), c = std::stoi(f[1]), mask = std::stoi(f[3]);
    if (f[2] != "Co") continue;
    for (int side = 0; side < 6; ++side) {
      if (!(mask & (1 << side))) continue;
      TSmallPoint n;
      ASSERT_TRUE(AdjacentHexLegal(c, r, static_cast<THexsideRange>(side), n, true));
      EXPECT_NE(Hex(c, r).terrain, 0) << c << "," << r;
      EXPECT_EQ(Hex(n).terrain, 0) << c << "," << r << " side " << side;
      coastSides.insert({r * kMapColumns + c, side});
    }
  }
  std::set<int> coastal;
  for (const auto& f : ReadLines(kStem + "COA.CSV")) {
    const int c = std::stoi(f[0]), r = std::stoi(f[1]), n = std::stoi(f[2]);
    ASSERT_TRUE(n >= 1 && n <= 3);
    ASSERT_EQ(f.size(), static_cast<std::size_t>(3 + n));
    coastal.insert(r * kMapColumns + c);
  }
  for (int r = 0; r < kMapRows; ++r) {
    for (int c = 0; c < kMapColumns; ++c) {
      if (Hex(c, r).terrain == 0) continue;
      for (int side = 0; side < 6; ++side) {
        TSmallPoint n;
        if (!AdjacentHexLegal(c, r, static_cast<THexsideRange>(side), n, true)) continue;
        if (Hex(n).terrain != 0) continue;
        EXPECT_TRUE(coastSides.count({r * kMapColumns + c, side})) << c << "," << r << " " << side;
        EXPECT_TRUE(coastal.count(r * kMapColumns + c)) << c << "," << r;
      }
      if (Hex(c, r).port > 0) {
        EXPECT_TRUE(coastal.count(r * kMapColumns + c)) << c << "," << r;
      }
    }
  }
}

TEST_F(ShippedMapTest, HexesTheRulesFixByCoordinates) {
  struct TFixed {
    int c, r;
    const char* country;  // nullptr: any land
  };
  const TFixed land[] = {
      {36, 46, "Germany"},  {37, 46, "Germany"},  {35, 47, "Germany"},  {36, 47, "Germany"},
      {60, 82, "Egypt"},    {61, 82, "Egypt"},    {60, 83, "Egypt"},    {61, 83, "Egypt"},
      {308, 105, "Panama"}, {308, 106, "Panama"}, {309, 106, "Panama"}, {33, 55, "France"},
      {34, 55, "France"},   {34, 56, "France"},   {33, 57, "France"},   {139, 74, nullptr},
      {139, 75, nullptr},   {140, 75, nullptr},   {141, 75, nullptr},   {133, 92, nullptr},
      {134, 93, nullptr},   {131, 88, nullptr},   {131, 89, nullptr},   {132, 90, nullptr},
      {132, 91, nullptr},   {136, 91, nullptr},   {136, 92, nullptr},   {135, 92, nullptr},
      {130, 89, nullptr},   {124, 90, "Burma"},
  };
  for (const TFixed& f : land) {
    EXPECT_NE(Hex(f.c, f.r).terrain, 0) << f.c << "," << f.r;
    if (f.country) {
      EXPECT_EQ(Hex(f.c, f.r).country, Id(f.country)) << f.c << "," << f.r;
    }
  }
  const int siberia = Id("Siberia");
  for (auto [c, r] : std::vector<std::pair<int, int>>{{79, 35},
                                                      {80, 45},
                                                      {85, 43},
                                                      {90, 42},
                                                      {87, 45},
                                                      {94, 38},
                                                      {77, 58},
                                                      {101, 43},
                                                      {99, 50},
                                                      {101, 53}}) {
    EXPECT_EQ(Hex(c, r).country, siberia) << c << "," << r;
    EXPECT_GT(Hex(c, r).factory, 0) << c << "," << r;
  }
  for (auto [c, r] : std::vector<std::pair<int, int>>{{74, 60}, {78, 68}, {77, 68}}) {
    EXPECT_EQ(Hex(c, r).country, siberia) << c << "," << r;
    EXPECT_GT(Hex(c, r).oil, 0) << c << "," << r;
  }
  for (auto [c, r] : std::vector<std::pair<int, int>>{
           {145, 52}, {88, 39}, {84, 37}, {63, 29}, {149, 81}, {143, 73}, {148, 77}}) {
    EXPECT_GT(Hex(c, r).mines, 0) << c << "," << r;
  }
  // Only the second of the two northern Soviet resource hexes holds one.
  EXPECT_EQ(Hex(54, 21).mines + Hex(54, 21).oil, 0);
  for (auto [c, r] : std::vector<std::pair<int, int>>{
           {48, 37}, {52, 37}, {61, 43}, {46, 50}, {57, 52}, {42, 57}, {45, 58}, {52, 61}}) {
    EXPECT_EQ(Hex(c, r).objective, 1) << c << "," << r;
  }
  for (auto [c, r] :
       std::vector<std::pair<int, int>>{{39, 52}, {35, 55}, {34, 52}, {43, 57}, {39, 50}}) {
    EXPECT_GT(Hex(c, r).factory, 0) << c << "," << r;
  }
}

// The Burma road runs over the hexsides the rules list, from land to land.
TEST_F(ShippedMapTest, BurmaRoadHexsides) {
  std::set<std::pair<int, int>> road;
  for (const auto& f : ReadLines(kStem + "HST.CSV")) {
    if (f[2] != "BR") continue;
    const int r = std::stoi(f[0]), c = std::stoi(f[1]), mask = std::stoi(f[3]);
    for (int side = 0; side < 6; ++side) {
      if (mask & (1 << side)) road.insert({r * kMapColumns + c, side});
    }
  }
  const std::vector<std::array<int, 3>> expected = {
      {124, 89, 2}, {126, 88, 0}, {127, 88, 0}, {128, 88, 0}, {129, 88, 0},
      {130, 88, 0}, {131, 88, 0}, {132, 88, 0}, {133, 88, 0}, {133, 88, 2},
      {134, 87, 0}, {135, 87, 0}, {136, 87, 0}, {136, 87, 2}, {138, 86, 0},
      {138, 86, 2}, {139, 85, 0}, {140, 85, 0}, {141, 85, 0}, {142, 85, 0}};
  for (const auto& [c, r, side] : expected) {
    EXPECT_TRUE(road.count({r * kMapColumns + c, side})) << c << "," << r << " " << side;
    TSmallPoint n = AdjacentHex(c, r, static_cast<THexsideRange>(side));
    EXPECT_NE(Hex(c, r).terrain, 0);
    EXPECT_NE(Hex(n).terrain, 0) << n.x << "," << n.y;
  }
  EXPECT_EQ(road.size(), expected.size());
}

// Labels: each city and port has one, and the geography files count their ids
// up from 1 as the region readers expect.
TEST_F(ShippedMapTest, LabelsAndGeographyFiles) {
  const auto labels = ReadLines(kStem + "NAM.CSV");
  for (int r = 0; r < kMapRows; ++r) {
    for (int c = 0; c < kMapColumns; ++c) {
      const THex& h = Hex(c, r);
      if (h.terrain == 0 || (h.city == 0 && h.port == 0)) continue;
      ASSERT_GE(h.label, 0) << c << "," << r;
      ASSERT_LT(h.label, static_cast<int>(labels.size()));
      const auto& l = labels[static_cast<std::size_t>(h.label)];
      ASSERT_EQ(l.size(), 13u);
      EXPECT_EQ(std::stoi(l[1]), c);
      EXPECT_EQ(std::stoi(l[2]), r);
    }
  }
  for (const char* file : {"TO.CSV", "AO.CSV", "LR.CSV", "SAG.CSV"}) {
    const auto lines = ReadLines(kFolder + file);
    ASSERT_FALSE(lines.empty()) << file;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      ASSERT_EQ(lines[i].size(), 3u) << file;
      EXPECT_EQ(std::stoi(lines[i][0]), static_cast<int>(i + 1)) << file;
    }
  }
}

class ShippedSeaAreaTest : public testing::SessionTest {};

TEST_F(ShippedSeaAreaTest, SeaAreasLoadWithTheirNamesAndSymmetricAdjacency) {
  std::vector<THex> hexes;
  LoadHexes(hexes);
  auto Hex = [&](auto... p) -> const THex& {
    const TSmallPoint h{static_cast<std::int16_t>(p)...};
    return hexes[static_cast<std::size_t>(h.y * kMapColumns + h.x)];
  };
  ASSERT_TRUE(LoadSeaAreas(session(), kStem));
  const TSeaAreaTable& table = *session().seaAreas;
  ASSERT_EQ(table.Count(), 56);
  std::map<int, const TSeaArea*> byId;
  for (int i = 0; i < table.Count(); ++i) byId[table.GetItem(i)->ID] = table.GetItem(i);
  for (int i = 0; i < table.Count(); ++i) {
    const TSeaArea& area = *table.GetItem(i);
    // The Caspian is the one sea without a way out.
    EXPECT_EQ(area.AdjacentSeaAreas().Count() == 0, area.Name() == "Caspian Sea") << area.Name();
    for (int k = 0; k < area.AdjacentSeaAreas().Count(); ++k) {
      const int other = area.AdjacentSeaAreas().GetItem(k);
      ASSERT_TRUE(byId.count(other)) << area.Name() << " names " << other;
      EXPECT_TRUE(byId[other]->GetAdjacent(area.ID)) << area.Name() << " / " << byId[other]->Name();
    }
    // Centre, name and boxes are sea hexes of the area itself.
    std::vector<TSmallPoint> hexes{area.CenterHex(), area.SeaBoxes().NameLoc()};
    for (int s = 0; s < 5; ++s) {
      hexes.push_back(area.SeaBoxes().Box(TSides::sdAllied, s));
      hexes.push_back(area.SeaBoxes().Box(TSides::sdAxis, s));
    }
    for (TSmallPoint p : hexes) {
      ASSERT_TRUE(p.x >= 0 && p.x < kMapColumns && p.y >= 0 && p.y < kMapRows) << area.Name();
      EXPECT_EQ(Hex(p.x, p.y).terrain, 0) << area.Name() << " " << p.x << "," << p.y;
      EXPECT_EQ(Hex(p.x, p.y).seaArea, area.ID) << area.Name() << " " << p.x << "," << p.y;
    }
  }
  // Sea areas that the scenario rules name by id.
  EXPECT_EQ(byId.at(4)->Name(), "Baltic Sea");
  EXPECT_EQ(byId.at(8)->Name(), "Black Sea");
  EXPECT_EQ(byId.at(130)->Name(), "Caspian Sea");
  for (int r = 0; r < kMapRows; ++r) {
    for (int c = 0; c < kMapColumns; ++c) {
      if (Hex(c, r).terrain == 0) {
        EXPECT_TRUE(byId.count(Hex(c, r).seaArea)) << c << "," << r;
      }
    }
  }
}

}  // namespace
}  // namespace veltrana
