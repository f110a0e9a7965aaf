// The passages between a sea area and a port that the land beside them
// decides, for Germany (at war with the Commonwealth): where a ship must
// stop on entering, and which ports stay shut.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>

#include "../units/relations_fixture.h"
#include "countries/country_state.h"
#include "countries/trace_passages.h"
#include "countries/us_entry_options.h"
#include "support/chosen_us_entry_options.h"
#include "world/named_places.h"
#include "world/sea_area.h"

namespace veltrana {
namespace {

using namespace testing;

// Sea-area ids for the names the passages know.
constexpr std::uint8_t kNorthSea = 0, kBaltic = 1, kBlackSea = 2, kEastMed = 3, kWestMed = 4,
                       kCapeStVincent = 5, kBiscay = 6, kRedSea = 7, kCaribbean = 8,
                       kGulfOfPanama = 9;

// Gives Germany a map on which it holds all the named places, then lets a test hand single hexes
// to the enemy and ask the passage functions what has changed. SetUp files the sea ids by name,
// lays the places out as land and only then looks up the places the functions take. Tests alter
// control through Hold and HoldCanal, never positions, so one lookup serves a whole test. The map
// is shared by a test's cases, so each loop first undoes what the case before it did.
class SeaPassagesTest : public RelationsWorldTest {
 protected:
  void SetUp() override {
    RelationsWorldTest::SetUp();
    session().seaAreaIDs = std::make_unique<TSeaAreaIDs>();
    const std::pair<std::string_view, std::uint8_t> seas[] = {
        {"North Sea", kNorthSea},   {"Baltic Sea", kBaltic},
        {"Black Sea", kBlackSea},   {"Eastern Mediterranean Sea", kEastMed},
        {"Western Mediterranean Sea", kWestMed}, {"Cape St. Vincent", kCapeStVincent},
        {"Bay of Biscay", kBiscay}, {"Red Sea", kRedSea}, {"Caribbean Sea", kCaribbean},
        {"Gulf of Panama", kGulfOfPanama}};
    // The ids are matched by name because the order of kNames need not be that of the seas listed
    // above. A sea missing from that list keeps the id its table was created with.
    for (std::size_t i = 0; i < TSeaAreaIDs::kCount; ++i) {
      for (const auto& [name, id] : seas) {
        if (name == TSeaAreaIDs::kNames[i]) session().seaAreaIDs->ids[i] = id;
      }
    }
    map().NamedPlaces = std::make_unique<TNamedPlaces>();
    // Each place gets a hex of its own along row 20, the first at (100,20), the next at (101,20),
    // so losing one city cannot change the holder of another.
    std::int16_t column = 100;
    for (std::size_t i = 0; i < TNamedPlaces::kCount; ++i) {
      const TSmallPoint hex{column++, 20};
      map().NamedPlaces->Hexes[i] = hex;
      // Clear terrain makes the hex land, and German country and control together make the
      // starting position one in which no city is held against Germany.
      map().SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
      map().SetHexCountryID(hex.x, hex.y, fixture::Germany);
      map().SetHexControlID(hex.x, hex.y, fixture::Germany);
    }
    // Must follow the filling of both the sea ids and the named places, since the lookup draws on
    // the session. Control may change afterwards: the tests do so and still expect new answers
    // from the same places.
    places = SeaPassagePlaces(session());
    TakeSides();
  }
  TMap& map() { return *session().map; }
  TSmallPoint At(std::string_view Name) { return map().NamedPlaces->Of(Name); }
  // Only control changes hands; the hex still belongs to Germany as its country.
  void Hold(std::string_view Name, TCountryID Country) {
    const TSmallPoint hex = At(Name);
    map().SetHexControlID(hex.x, hex.y, Country);
  }
  // The first hex of a canal, land held by Country.
  void HoldCanal(const THexList& Canal, TCountryID Country) {
    // One hex is enough, as the cases expect a canal to close when a single hex of it is lost. The
    // list must not be empty. SetUp lays out only the named places, so the canal hex is made land
    // here.
    const TSmallPoint hex = Canal.GetItem(0);
    map().SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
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
  // Stopping depends on the sea entered from as well as on the holder: with Istanbul lost,
  // Panderma stops a ship from the Eastern Mediterranean but not one from the Western. The Danish
  // straits tolerate one loss, so Oslo alone does not stop the ship, while Oslo and Copenhagen
  // together do.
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
    // Gives back every city a case of this table can lose; otherwise Oslo, lost in the fourth
    // case, would still count in later ones.
    for (const char* city : {"Istanbul", "Oslo", "Copenhagen", "Gibraltar", "London"})
      Hold(city, fixture::Germany);
    c.hold();
    // Starts as the opposite of the expected answer, so a call that left it unwritten would fail.
    // The move itself is allowed in every case here: having to stop is not the same as being shut
    // out.
    bool stop = !c.stop;
    EXPECT_TRUE(
        CanMoveTwixtSeaAndPort(session(), places, germany(), c.sea, At(c.port), c.submarine, stop));
    EXPECT_EQ(stop, c.stop);
  }
}

TEST_F(SeaPassagesTest, AnEnemyPortOrAClosedCanalShutsThePort) {
  // Starts true so that the first call has to clear it.
  bool stop = true;
  EXPECT_TRUE(CanMoveTwixtSeaAndPort(session(), places, germany(), kNorthSea, At("Kiel"), false,
                                     stop));
  EXPECT_FALSE(stop);
  // The canal held by the other side.
  const TSmallPoint canal = map().NamedPlaces->KielCanalHexes.GetItem(0);
  // Kiel itself stays German; only the canal hex is lost, which separates the canal's effect from
  // that of the port's holder.
  map().SetTerrain(canal.x, canal.y, TTerrainTypes::teClear);
  map().SetHexControlID(canal.x, canal.y, fixture::UnitedKingdom);
  EXPECT_FALSE(CanMoveTwixtSeaAndPort(session(), places, germany(), kNorthSea, At("Kiel"), false,
                                      stop));
  EXPECT_TRUE(CanMoveTwixtSeaAndPort(session(), places, germany(), kBaltic, At("Kiel"), false,
                                     stop))
      << "the Baltic side of Kiel stays open";
  // An enemy-held port is shut, whatever the sea.
  Hold("Brest", fixture::UnitedKingdom);
  // Here the port's own hex is the one held by the enemy, with no strait or canal involved.
  EXPECT_FALSE(
      CanMoveTwixtSeaAndPort(session(), places, germany(), kBiscay, At("Brest"), false, stop));
}

// Germany (Axis, at war with the Commonwealth) between two sea areas, in
// either order of the two.
TEST_F(SeaPassagesTest, TwoSeaAreasAreJoinedWhileTheLandBetweenIsNotHeldAgainstTheShip) {
  struct Case {
    const char* name;
    std::function<void()> hold;
    std::uint8_t from, to;
    bool submarine;
    bool open;
  };
  const TCountryID enemy = fixture::UnitedKingdom;
  const auto gibraltar = [&] { Hold("Gibraltar", enemy); };
  // Being a submarine helps only at Gibraltar: the Turkish and Danish straits are expected to shut
  // to one as well. The last case loses five cities at once and still expects true, as none of
  // them lies on a passage between those two seas.
  const Case cases[] = {
      {"a cruiser past an enemy Gibraltar", gibraltar, kWestMed, kCapeStVincent, false, false},
      {"the same the other way", gibraltar, kCapeStVincent, kWestMed, false, false},
      {"a submarine past an enemy Gibraltar", gibraltar, kWestMed, kCapeStVincent, true, true},
      {"a cruiser past a German Gibraltar", [] {}, kWestMed, kCapeStVincent, false, true},
      {"the Turkish straits while the Axis holds Istanbul", [] {}, kEastMed, kBlackSea, false,
       true},
      {"the Turkish straits once it does not", [&] { Hold("Istanbul", enemy); }, kBlackSea,
       kEastMed, true, false},
      {"the Danish straits with one of three lost", [&] { Hold("Copenhagen", enemy); }, kBaltic,
       kNorthSea, false, true},
      {"the Danish straits with two lost",
       [&] {
         Hold("Copenhagen", enemy);
         Hold("Kiel", enemy);
       },
       kNorthSea, kBaltic, true, false},
      {"the Channel while London is enemy-held", [&] { Hold("London", enemy); }, kBiscay,
       kNorthSea, false, false},
      {"the Suez canal with a canal hex enemy-held",
       [&] { HoldCanal(map().NamedPlaces->SuezCanalHexes, enemy); }, kRedSea, kEastMed, false,
       false},
      {"two seas no land closes",
       [&] {
         for (const char* city : {"Istanbul", "Copenhagen", "Kiel", "Gibraltar", "London"})
           Hold(city, enemy);
       },
       kNorthSea, kWestMed, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Kiel is restored here too, since it is one of the three places that decide the Danish
    // straits in this table.
    for (const char* city : {"Istanbul", "Oslo", "Copenhagen", "Kiel", "Gibraltar", "London"})
      Hold(city, fixture::Germany);
    // Needed before the first case as well as between cases, because SetUp gives the canal hexes
    // no holder.
    HoldCanal(map().NamedPlaces->SuezCanalHexes, fixture::Germany);
    c.hold();
    EXPECT_EQ(CanMoveBetweenSeaAreas(session(), places, germany(), c.from, c.to, c.submarine),
              c.open);
    // The form that looks the places up itself answers alike.
    EXPECT_EQ(CanMoveBetweenSeaAreas(session(), germany(), c.from, c.to, c.submarine), c.open);
  }
}

// The Panama canal: its two ports and the passage between its two seas, for
// each side, with the canal held against the country and with the United
// States' option that closes it to the Axis.
TEST_F(SeaPassagesTest, ThePanamaCanalClosesToTheAxisByTheUnitedStatesOption) {
  ChosenUSEntryOptions& options = UseChosenUSEntryOptions(session());
  // Spain stands for a country outside both sides. The two assertions guard the last case, which
  // would prove nothing about neutrals if Spain had joined a side.
  TSubCountry* neutral = Countries().AllCountries.GetItem(fixture::Spain)->AsSubCountry();
  ASSERT_NE(neutral, nullptr);
  ASSERT_EQ(neutral->Side(), TSides::sdNone);
  struct Case {
    const char* name;
    const TSubCountry* country;
    bool closeCanal;
    TCountryID canalHolder;
    bool ports, passage;
  };
  const TSubCountry* commonwealth = major(MC::mcCommonwealth);
  // For the Axis, the option or an enemy-held hex alone shuts the ports, but the passage between
  // the seas closes only when both apply. For the Allies the option has no effect and an
  // enemy-held hex shuts ports and passage alike. The neutral may use the ports but not the
  // passage. A canal held by the United States does not count as held against Germany here.
  const Case cases[] = {
      {"the Axis, canal open", &germany(), false, fixture::UnitedStates, true, true},
      {"the Axis with the canal closed to it", &germany(), true, fixture::UnitedStates, false,
       true},
      {"the Axis, closed and a canal hex enemy-held", &germany(), true, fixture::UnitedKingdom,
       false, false},
      {"the Axis, a canal hex enemy-held but not closed", &germany(), false,
       fixture::UnitedKingdom, false, true},
      {"the Allies with the option chosen", commonwealth, true, fixture::UnitedStates, true, true},
      {"the Allies with a canal hex enemy-held", commonwealth, false, fixture::Germany, false,
       false},
      {"a country of no side", neutral, false, fixture::UnitedStates, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the choice left by the previous case. The canal needs no such reset, since each case
    // names its holder.
    options.chosen.reset();
    options.chosen.set(static_cast<std::size_t>(TUSEntryOption::useCloseCanal), c.closeCanal);
    HoldCanal(map().NamedPlaces->PanamaCanalHexes, c.canalHolder);
    // Each port is asked about from the sea at the far end of the canal, so the answer turns on
    // the canal. The second call leaves out the places, which covers the form that finds them
    // itself.
    EXPECT_EQ(CanMoveBetweenPortSeaArea(session(), places, *c.country, At("Colón"), kGulfOfPanama),
              c.ports);
    EXPECT_EQ(CanMoveBetweenPortSeaArea(session(), *c.country, At("Panama City"), kCaribbean),
              c.ports);
    // No canal lies between Colón and the Caribbean, so this holds in all seven cases, whatever
    // the holder or the option.
    EXPECT_TRUE(CanMoveBetweenPortSeaArea(session(), places, *c.country, At("Colón"), kCaribbean))
        << "Colón is shut only from its own sea";
    EXPECT_EQ(CanMoveBetweenSeaAreas(session(), places, *c.country, kGulfOfPanama, kCaribbean,
                                     false),
              c.passage);
  }
}

}  // namespace
}  // namespace veltrana
