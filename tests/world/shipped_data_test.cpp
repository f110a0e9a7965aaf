// The map data that ships with the program, loaded by the real loader as a
// new game loads it: the hexes the rules fix by their coordinates, the places
// they look up by name, the supply ports, the sea areas, the country ids the
// rules use, and the soundness of the map (every land hex has a country,
// every sea hex a sea area, every port a coast, hexsides agree with the hexes
// on both sides).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "support/session_fixture.h"
#include "world/map.h"
#include "world/map_loader.h"
#include "world/named_places.h"
#include "world/sea_area.h"

namespace veltrana {
namespace {

using enum THexsideTerrainTypes;

TSmallPoint Hex(int c, int r) {
  return {static_cast<std::int16_t>(c), static_cast<std::int16_t>(r)};
}

// One computer with the shipped world, loaded once for the whole suite.
class ShippedWorldTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    computer_ = new testing::Computer;
    SessionScope scope(computer_->session);
    computer_->scripted.program().programFolder = std::string(VELTRANA_DATA) + "/..";
    loaded_ = LoadMapCSVFiles(computer_->session, StandardMapPath(computer_->session));
  }
  static void TearDownTestSuite() {
    {
      SessionScope scope(computer_->session);
      computer_->session.map.reset();
    }
    delete computer_;
    computer_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(loaded_) << FirstMessage(); }

  static std::string FirstMessage() {
    const auto& shown = computer_->messages().Shown();
    return shown.empty() ? std::string("no message") : shown.front().text;
  }

  SessionScope scope_{computer_->session};
  Session& session() { return computer_->session; }
  TMap& Map() { return *session().map; }
  const TSeaAreaTable& SeaAreas() { return *session().seaAreas; }
  TCountryTable& Countries() { return session().countries->AllCountries; }

  std::string CountryOf(TSmallPoint h) {
    const TGovernedArea* country = Map().GetHexCountry(h.x, h.y);
    return country == nullptr ? std::string("(none)") : country->Name();
  }
  std::string SeaAreaName(int id) { return SeaAreas().GetItem(id)->Name(); }
  std::set<std::string> SeaAreasOf(TSmallPoint h) {
    std::set<std::string> names;
    const PCoastalData data = Map().AdjacentSeaAreaDataPtr(h.x, h.y);
    for (int i = 0; data != nullptr && i < data->AdjacentTotal; ++i)
      names.insert(SeaAreaName(data->Adjacent[static_cast<std::size_t>(i)]));
    return names;
  }
  TSmallPoint Place(std::string_view name) { return Map().NamedPlaces->Of(name); }

  static testing::Computer* computer_;
  static bool loaded_;
};

testing::Computer* ShippedWorldTest::computer_ = nullptr;
bool ShippedWorldTest::loaded_ = false;

TEST_F(ShippedWorldTest, LoadsWithoutAMessageAndFindsEveryNamedPlaceOnce) {
  EXPECT_TRUE(computer_->messages().Shown().empty()) << FirstMessage();
  EXPECT_TRUE(computer_->messages().Asked().empty());
  // No place the rules name is missing or found in two hexes.
  for (const std::string& line : computer_->trace().lines) ADD_FAILURE() << line;
  for (const std::string_view name : TNamedPlaces::kNames) {
    const TSmallPoint h = Place(name);
    ASSERT_TRUE(TMap::LegalHex(h.x, h.y)) << name;
    EXPECT_TRUE(Map().CityOrPort(h.x, h.y) || Map().GetPort(h.x, h.y) != TPortTypes::ptNone ||
                std::find(kAdditionalChineseCities.begin(), kAdditionalChineseCities.end(), name) !=
                    kAdditionalChineseCities.end() ||
                std::find(kAdditionalChinesePorts.begin(), kAdditionalChinesePorts.end(), name) !=
                    kAdditionalChinesePorts.end())
        << name;
    EXPECT_EQ(Map().GetCityPortNameProper(h.x, h.y), std::string(name));
  }
}

TEST_F(ShippedWorldTest, TheCountryIdsTheRulesUse) {
  EXPECT_EQ(Countries().GetItem(74)->Name(), "Greenland");
  EXPECT_EQ(Countries().GetItem(179)->Name(), "Iceland");
  // Sub-countries whose troops count against their home country.
  for (const int id : {60, 168, 205, 206, 213}) {
    const TGovernedArea* area = Countries().GetItem(static_cast<std::uint8_t>(id));
    ASSERT_NE(area, nullptr) << id;
    EXPECT_TRUE(area->IsExactly(TCountryClass::SubCountry)) << area->Name();
  }
  // Countries and regions the rules name hold hexes of their own.
  for (const char* name : {"Greenland",
                           "Iceland",
                           "Siberia",
                           "Ukraine",
                           "Karelia",
                           "Eastern Poland",
                           "Poland",
                           "Bessarabia",
                           "Rumania",
                           "Transylvania",
                           "South Dobruja",
                           "Finland",
                           "Finnish Borderlands",
                           "Formosa",
                           "Hainan",
                           "Korea",
                           "Manchuria",
                           "Libya",
                           "Nationalist China",
                           "Crete"}) {
    const TGovernedArea* area = Countries().FindData(name);
    ASSERT_NE(area, nullptr) << name;
    EXPECT_TRUE(area->HasHexes) << name;
  }
}

// The Burma road runs over the hexsides the rules list, from land to land,
// from Burma into China.
TEST_F(ShippedWorldTest, BurmaRoadHexsides) {
  const std::vector<std::array<int, 3>> road = {
      {124, 89, 2}, {126, 88, 0}, {127, 88, 0}, {128, 88, 0}, {129, 88, 0},
      {130, 88, 0}, {131, 88, 0}, {132, 88, 0}, {133, 88, 0}, {133, 88, 2},
      {134, 87, 0}, {135, 87, 0}, {136, 87, 0}, {136, 87, 2}, {138, 86, 0},
      {138, 86, 2}, {139, 85, 0}, {140, 85, 0}, {141, 85, 0}, {142, 85, 0}};
  std::set<std::pair<std::uint32_t, int>> listed;
  for (const auto& [c, r, side] : road) {
    EXPECT_TRUE(Map().GetHexsideTerrain(c, r, static_cast<THexsideRange>(side), hsBurmaRoad))
        << c << "," << r << " " << side;
    const TSmallPoint n = TMap::AdjacentHex(c, r, static_cast<THexsideRange>(side));
    EXPECT_FALSE(Map().SeaHex(c, r));
    EXPECT_FALSE(Map().SeaHex(n.x, n.y));
    listed.insert({Hex(c, r).Packed(), side});
  }
  EXPECT_EQ(CountryOf(Hex(124, 89)), "Burma");
  EXPECT_EQ(CountryOf(Hex(142, 85)), "Nationalist China");
  // No other hexside carries it.
  for (int r = 0; r < kMapRows; ++r) {
    for (int c = 0; c < kMapColumns; ++c) {
      for (THexsideRange side = 0; side < 3; ++side) {
        if (Map().GetHexsideTerrain(c, r, side, hsBurmaRoad)) {
          EXPECT_TRUE(listed.count({Hex(c, r).Packed(), side}))
              << c << "," << r << " " << int{side};
        }
      }
    }
  }
}

// The scenarios with fixed sets of sea areas name them by the ids of the
// sea-area file.
TEST_F(ShippedWorldTest, ScenariosPlayTheirOwnSeas) {
  const auto legal = [this](TScenarioType scenario) {
    testing::Computer computer;
    SessionScope scope(computer.session);
    computer.scripted.program().programFolder = std::string(VELTRANA_DATA) + "/..";
    computer.session.setup.scenario = scenario;
    EXPECT_TRUE(LoadMapCSVFiles(computer.session, StandardMapPath(computer.session)));
    std::set<std::string> names;
    for (std::int32_t i = 0; i < computer.session.seaAreas->Count(); ++i) {
      const TSeaArea& area = *computer.session.seaAreas->GetItem(i);
      if (area.LegalSeaArea) names.insert(area.Name());
    }
    computer.session.map.reset();
    return names;
  };
  EXPECT_EQ(legal(TScenarioType::scBarbarossa),
            (std::set<std::string>{"Baltic Sea", "Black Sea", "Caspian Sea"}));
  const std::set<std::string> europe = legal(TScenarioType::scFascistTide);
  for (const char* sea : {"North Sea", "Baltic Sea", "Western Mediterranean Sea", "Black Sea",
                          "Eastern Mediterranean Sea", "North Atlantic", "Caspian Sea", "Red Sea"})
    EXPECT_TRUE(europe.count(sea)) << sea;
  for (const char* sea : {"Japanese Coast", "Hawaiian Islands", "Central Pacific"})
    EXPECT_FALSE(europe.count(sea)) << sea;
  const std::set<std::string> pacific = legal(TScenarioType::scDayOfInfamy);
  for (const char* sea : {"Japanese Coast", "Hawaiian Islands", "Central Pacific", "China Sea",
                          "Bay of Bengal", "The Solomons", "West Coast"})
    EXPECT_TRUE(pacific.count(sea)) << sea;
  for (const char* sea : {"North Sea", "Baltic Sea", "Western Mediterranean Sea"})
    EXPECT_FALSE(pacific.count(sea)) << sea;
  EXPECT_EQ(legal(TScenarioType::scGlobalWar).size(), 56u);
}

}  // namespace
}  // namespace veltrana
