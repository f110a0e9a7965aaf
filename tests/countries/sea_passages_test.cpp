// The passages between a sea area and a port that the land beside them
// decides, for Germany (at war with the Commonwealth): where a ship must
// stop on entering, and which ports stay shut.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>

#include "../units/relations_fixture.h"
#include "countries/trace_passages.h"
#include "world/named_places.h"
#include "world/sea_area.h"

namespace veltrana {
namespace {

using namespace testing;

// Sea-area ids for the names the passages know.
constexpr std::uint8_t kNorthSea = 0, kBaltic = 1, kBlackSea = 2, kEastMed = 3, kWestMed = 4,
                       kCapeStVincent = 5, kBiscay = 6;

class SeaPassagesTest : public RelationsWorldTest {
 protected:
  void SetUp() override {
    RelationsWorldTest::SetUp();
    session().seaAreaIDs = std::make_unique<TSeaAreaIDs>();
    const std::pair<std::string_view, std::uint8_t> seas[] = {
        {"North Sea", kNorthSea},   {"Baltic Sea", kBaltic},
        {"Black Sea", kBlackSea},   {"Eastern Mediterranean Sea", kEastMed},
        {"Western Mediterranean Sea", kWestMed}, {"Cape St. Vincent", kCapeStVincent},
        {"Bay of Biscay", kBiscay}};
    for (std::size_t i = 0; i < TSeaAreaIDs::kCount; ++i) {
      for (const auto& [name, id] : seas) {
        if (name == TSeaAreaIDs::kNames[i]) session().seaAreaIDs->ids[i] = id;
      }
    }
    map().NamedPlaces = std::make_unique<TNamedPlaces>();
    std::int16_t column = 100;
    for (std::size_t i = 0; i < TNamedPlaces::kCount; ++i) {
      const TSmallPoint hex{column++, 20};
      map().NamedPlaces->Hexes[i] = hex;
      map().SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
      map().SetHexCountryID(hex.x, hex.y, fixture::Germany);
      map().SetHexControlID(hex.x, hex.y, fixture::Germany);
    }
    places = SeaPassagePlaces(session());
  }
  TMap& map() { return *session().map; }
  TSmallPoint At(std::string_view Name) { return map().NamedPlaces->Of(Name); }
  void Hold(std::string_view Name, TCountryID Country) {
    const TSmallPoint hex = At(Name);
    map().SetHexControlID(hex.x, hex.y, Country);
  }
  TMajorCountry& germany() { return *major(MC::mcGermany); }
  TSeaPassagePlaces places;
};

TEST_F(SeaPassagesTest, AShipStopsInAPortBesideStraitsHeldAgainstIt) {
  struct Case {
    const char* name;
    std::function<void()> hold;
    const char* port;
    std::uint8_t sea;
    bool submarine;
    bool stop;
  };
  const TCountryID enemy = fixture::UnitedKingdom;
  const Case cases[] = {
      {"Panderma while the Axis holds Istanbul", [] {}, "Panderma", kBlackSea, false, false},
      {"Panderma once it does not", [&] { Hold("Istanbul", enemy); }, "Panderma", kEastMed,
       false, true},
      {"Panderma from another sea", [&] { Hold("Istanbul", enemy); }, "Panderma", kWestMed,
       false, false},
      {"Frederikshavn with one Danish strait lost", [&] { Hold("Oslo", enemy); },
       "Frederikshavn", kBaltic, false, false},
      {"Kristiansand with two lost",
       [&] {
         Hold("Oslo", enemy);
         Hold("Copenhagen", enemy);
       },
       "Kristiansand", kNorthSea, false, true},
      {"Tangier past an enemy Gibraltar", [&] { Hold("Gibraltar", enemy); }, "Tangier",
       kCapeStVincent, false, true},
      {"a submarine into Tangier", [&] { Hold("Gibraltar", enemy); }, "Tangier", kWestMed, true,
       false},
      {"Plymouth while London is enemy-held", [&] { Hold("London", enemy); }, "Plymouth",
       kBiscay, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* city : {"Istanbul", "Oslo", "Copenhagen", "Gibraltar", "London"})
      Hold(city, fixture::Germany);
    c.hold();
    bool stop = !c.stop;
    EXPECT_TRUE(
        CanMoveTwixtSeaAndPort(session(), places, germany(), c.sea, At(c.port), c.submarine, stop));
    EXPECT_EQ(stop, c.stop);
  }
}

TEST_F(SeaPassagesTest, AnEnemyPortOrAClosedCanalShutsThePort) {
  bool stop = true;
  EXPECT_TRUE(CanMoveTwixtSeaAndPort(session(), places, germany(), kNorthSea, At("Kiel"), false,
                                     stop));
  EXPECT_FALSE(stop);
  // The canal held by the other side.
  const TSmallPoint canal = map().NamedPlaces->KielCanalHexes.GetItem(0);
  map().SetTerrain(canal.x, canal.y, TTerrainTypes::teClear);
  map().SetHexControlID(canal.x, canal.y, fixture::UnitedKingdom);
  EXPECT_FALSE(CanMoveTwixtSeaAndPort(session(), places, germany(), kNorthSea, At("Kiel"), false,
                                      stop));
  EXPECT_TRUE(CanMoveTwixtSeaAndPort(session(), places, germany(), kBaltic, At("Kiel"), false,
                                     stop))
      << "the Baltic side of Kiel stays open";
  // An enemy-held port is shut, whatever the sea.
  Hold("Brest", fixture::UnitedKingdom);
  EXPECT_FALSE(
      CanMoveTwixtSeaAndPort(session(), places, germany(), kBiscay, At("Brest"), false, stop));
}

}  // namespace
}  // namespace veltrana
