// Loading the whole world from its sixteen files: a generated full-size
// fixture loads, and what it derives is checked; damaged files end the load
// with the file and line named and leave the session as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/options.h"
#include "game/session.h"
#include "game/state_digest.h"
#include "support/session_fixture.h"
#include "support/temp_folder.h"
#include "support/world_fixture.h"
#include "world/map.h"
#include "world/map_loader.h"
#include "world/named_places.h"
#include "world/sea_area.h"
#include "support/test_paths.h"

namespace veltrana {
namespace {

using enum THexsideTerrainTypes;
namespace wf = testing::world;

// Each test writes a generated world into its own folder and loads it into the fixture's session.
// A test that needs a different world builds its own WorldFixture, edits its lines and hands it to
// Load.
class MapLoaderTest : public testing::SessionTest {
 protected:
  // Holds the files Load writes. A second Load in the same test writes to the same folder again.
  testing::TempFolder folder;

  // Writes the world and loads it; the answer of the load.
  bool Load(const testing::WorldFixture& world) {
    // The path leads only to the files named after its stem; others, such as TO.CSV, are looked
    // for below the program folder. Both must therefore point into the folder the world is written
    // to.
    program().programFolder = folder.Str();
    const std::string path = world.Write(folder.Str());
    return LoadMapCSVFiles(session(), path);
  }
  // Built once, at the first call, and shared by the tests of this program. It is const because a
  // change made by one test would reach the others.
  static const testing::WorldFixture& World() {
    static const testing::WorldFixture world;
    return world;
  }
  // The session has no map before its first successful load, so call this only after Load has
  // answered true. A later load puts a new map in place: ask again instead of keeping the
  // reference.
  TMap& Map() { return *session().map; }
  // Answers an empty text when nothing was shown, so it can be streamed into any assertion on a
  // load.
  std::string LastMessage() {
    return messages().Shown().empty() ? std::string() : messages().Shown().back().text;
  }
  // Looks the name up among the places the load resolved. It asks the player nothing and gives
  // kNoHex for a name that is not there.
  TSmallPoint Place(std::string_view name) { return Map().NamedPlaces->Of(name); }
};

TEST_F(MapLoaderTest, TheWholeWorldLoads) {
  ASSERT_TRUE(Load(World())) << LastMessage();
  EXPECT_TRUE(messages().Shown().empty());
  TMap& map = Map();
  EXPECT_EQ(map.GetTerrain(0, 0), TTerrainTypes::teSea);
  // The map's calls take the column first and then the row, while a line of TER.CSV starts with
  // the row: the hex (45, 40) is the line "40,45,...".
  EXPECT_EQ(map.GetHexSeaArea(359, 0), 55);
  EXPECT_EQ(map.GetHexCountryID(45, 40), 2);
  EXPECT_EQ(map.GetHexCountry(45, 40)->Name(), "Germany");
  EXPECT_EQ(map.GetTerrain(wf::kAlpineBoundaryColumn, 40), TTerrainTypes::teMountain);
  EXPECT_EQ(map.GetLandRegion(45, 40)->Name(), "Lowlands");
  EXPECT_EQ(map.GetTheaterOfOp(45, 40)->Name(), "Europe");
  EXPECT_EQ(map.GetTheaterOfOp(300, 0)->Name(), "Pacific");
  EXPECT_TRUE(map.BurmaRoadOpen());
  // The country rules reach the new map from now on.
  EXPECT_EQ(session().countries->MapSeam, &map);
  // 255 stands for no country. The hex belongs to Germany, yet the load alone puts nobody in
  // control of it.
  EXPECT_EQ(map.HexControlID(45, 40), 255);
  // Every named place and its two extra namesakes are cities or ports.
  EXPECT_EQ(map.FCityList.Count() + map.FPortList.Count(),
            static_cast<std::int32_t>(World().Places().size()));
  EXPECT_EQ(map.FObjectiveList.Count(), 1);
  // HasHexes is derived from the terrain lines: Libya has land in this world, while Ethiopia is in
  // the country table without a single hex.
  EXPECT_TRUE(session().countries->AllCountries.GetItem(wf::kLibyaId)->HasHexes);
  EXPECT_FALSE(session().countries->AllCountries.GetItem(20)->HasHexes);  // Ethiopia

  // The whole list is compared, so a step that is left out, repeated or moved fails. The order
  // matters to the load as well: the country steps, for one, come after the hexes they work on.
  const auto captions = loadStatus().Captions();
  const std::vector<std::string> expected{"Loading Hex Terrain Data",
                                          "Loading Hexside Terrain Data",
                                          "Loading Territory Data",
                                          "Loading Sub-Country Data",
                                          "Loading Minor Country Data",
                                          "Loading Major Powers Data",
                                          "Post-Processing Country Data",
                                          "Assigning Units to Countries",
                                          "Determining Adjacent Countries",
                                          "Building Country Tables",
                                          "Loading Sea Area Data",
                                          "Loading Captured Hexes Data",
                                          "Loading Named Locations",
                                          "Loading Coastal Hexes Data",
                                          "Loading Coastal Hex Graphics",
                                          "Loading River/Lake Graphics",
                                          "Building Lists of Cities, Ports, et al"};
  EXPECT_EQ(captions, expected);
}

// Checks what single lines of HST.CSV turn into: fort flags on the proper half of each hexside, a
// ban on invasion, and a linked chain of rail hexes.
TEST_F(MapLoaderTest, HexsideLinesSetTheirSides) {
  ASSERT_TRUE(Load(World())) << LastMessage();
  const TMap& map = Map();
  const int c = wf::kFortColumn, r = wf::kFortRow;
  // A hex has its own forts on the west half of sides 0, 1 and 5 and on the east half of 2, 3 and
  // 4. The loader has to pick the L or the R flag by side; the other flag would give the fort to
  // the neighbour.
  for (THexsideRange side : {0, 1, 5}) {
    EXPECT_TRUE(map.GetHexsideTerrain(c, r, side, hsFortL)) << int{side};
    EXPECT_FALSE(map.GetHexsideTerrain(c, r, side, hsFortR)) << int{side};
  }
  for (THexsideRange side : {2, 3, 4}) {
    EXPECT_TRUE(map.GetHexsideTerrain(c, r, side, hsFortR)) << int{side};
    EXPECT_FALSE(map.GetHexsideTerrain(c, r, side, hsFortL)) << int{side};
  }
  // Side 5 is stored as side 2 of the south-west neighbour.
  const TSmallPoint sw = TMap::AdjacentHex(c, r, 5);
  // The flag keeps its letter when it is read from the other hex: a fort of the neighbour's own on
  // its side 2 would be hsFortR, so hsFortL there is still the fort of the first hex.
  EXPECT_TRUE(map.GetHexsideTerrain(sw.x, sw.y, 2, hsFortL));

  // "Co" with mask 0 and a sea area: a no-invasion record and no coast.
  const int nc = wf::kNoInvasionColumn, nr = wf::kNoInvasionRow;
  // The record bans invasion from this one sea area, and the mask 0 names no side, so none of the
  // six may get the coast flag.
  EXPECT_TRUE(Map().GetNotInvadable(nc, nr, wf::kNoInvasionSeaArea));
  for (THexsideRange side = 0; side < 6; ++side)
    EXPECT_FALSE(map.GetHexsideTerrain(nc, nr, side, hsCoast));

  // The rail line is one chain of linked rail hexes.
  const TRailHexData* first = map.GetRailHexData(wf::kRailFirstColumn, wf::kRailRow);
  ASSERT_NE(first, nullptr);
  const TRailHexData* rail = first;
  int steps = 0;
  // Entry 3 leads to the next rail hex and entry 0 back to the one before. The walk ends at the
  // hex that has no link onward.
  while (rail->RAdjacent[3] != nullptr) {
    rail = rail->RAdjacent[3];
    ++steps;
  }
  EXPECT_EQ(steps, wf::kRailLastColumn - wf::kRailFirstColumn);
  EXPECT_EQ(rail->RAdjacent[0]->RColumn, wf::kRailLastColumn - 1);
  // A chain of n links has n + 1 hexes. That the list holds no more shows that there is no rail
  // hex outside the line and none entered twice.
  EXPECT_EQ(map.FRailHexes.Count(), steps + 1);
}

// A hex whose terrain line gives both oil and mines must get oil resources only; the mines are not
// added on top.
TEST_F(MapLoaderTest, OilWinsOverMines) {
  ASSERT_TRUE(Load(World())) << LastMessage();
  const TMap& map = Map();
  const int c = wf::kOilAndMinesColumn, r = wf::kOilAndMinesRow;
  int oil = 0, plain = 0;
  // Counts by walking the resource list itself, because the totals asked for below could agree
  // while the list held a plain resource too many.
  for (std::int32_t i = 0; i < map.FResourceList.Count(); ++i) {
    const TSite* site = map.FResourceList.GetItem(i);
    if (site->Location != TSmallPoint{static_cast<std::int16_t>(c), static_cast<std::int16_t>(r)})
      continue;
    if (site->ClassKind() == TSiteClass::OilResource) ++oil;
    if (site->ClassKind() == TSiteClass::GameRes) ++plain;
  }
  EXPECT_EQ(oil, 2);
  EXPECT_EQ(plain, 0);
  // The total equals the oil count: 2 wells and 0 plain resources.
  EXPECT_EQ(map.GetResources(c, r), 2);
  EXPECT_TRUE(map.GetOil(c, r));
  EXPECT_EQ(map.GetOilProduction(c, r), 2);
}

// The resources of a hex, with their owners.
std::vector<const TGameRes*> ResourcesAt(const TMap& map, int c, int r) {
  std::vector<const TGameRes*> found;
  for (std::int32_t i = 0; i < map.FResourceList.Count(); ++i) {
    // The pointers found belong to the map's resource list. They are good only as long as that map
    // is, so fetch them again after another load.
    const TGameRes* res = map.FResourceList.GetItem(i)->AsResource();
    if (res->Location.x == c && res->Location.y == r) found.push_back(res);
  }
  return found;
}

TEST_F(MapLoaderTest, BarbarossaGivesTheFirstSovietMinesToTheUSSR) {
  // The load reads the scenario to decide on resources and sea areas, so it must be set first;
  // setting it later would change nothing already loaded.
  session().setup.scenario = TScenarioType::scBarbarossa;
  ASSERT_TRUE(Load(World())) << LastMessage();
  const auto soviet = ResourcesAt(Map(), 54, 21);
  // An assertion that stops the test: with an empty list the loop below would check nothing and
  // pass.
  ASSERT_EQ(soviet.size(), 3u);
  for (const TGameRes* res : soviet) {
    EXPECT_TRUE(res->IsUSSR());
    EXPECT_EQ(res->Owner(), session().countries->Major(TMajorCountries::mcUSSR));
  }
  // Under Barbarossa these hexes end up with no resources at all. In the Global War test below the
  // same world gives 2 at (63, 29) and 1 at (88, 39).
  EXPECT_TRUE(ResourcesAt(Map(), 63, 29).empty());
  EXPECT_TRUE(ResourcesAt(Map(), 88, 39).empty());
  EXPECT_TRUE(ResourcesAt(Map(), 84, 37).empty());
  // Only three sea areas are in play.
  std::vector<int> legal;
  // The scenario names its sea areas by the ids of the file. The third is 130, which this world
  // does not have, so two are left here; SeaAreaIdsOfTheFileAreRenumbered has it and finds it at
  // index 40.
  for (std::int32_t i = 0; i < session().seaAreas->Count(); ++i) {
    if (session().seaAreas->GetItem(i)->LegalSeaArea) legal.push_back(i);
  }
  EXPECT_EQ(legal, (std::vector<int>{4, 8}));
}

// The counterpart of the Barbarossa test on the same files: the three resources at (54, 21) are
// still there, but without an owner.
TEST_F(MapLoaderTest, OtherScenariosKeepEveryResourceUnowned) {
  session().setup.scenario = TScenarioType::scGlobalWar;
  ASSERT_TRUE(Load(World())) << LastMessage();
  EXPECT_EQ(ResourcesAt(Map(), 54, 21).size(), 3u);
  EXPECT_EQ(ResourcesAt(Map(), 63, 29).size(), 2u);
  EXPECT_EQ(ResourcesAt(Map(), 88, 39).size(), 1u);
  for (const TGameRes* res : ResourcesAt(Map(), 54, 21)) {
    EXPECT_EQ(res->Owner(), nullptr);
    EXPECT_FALSE(res->IsUSSR());
  }
  // Barbarossa leaves sea area 30 out of play; here it is in.
  EXPECT_TRUE(session().seaAreas->GetItem(30)->LegalSeaArea);
}

// Splits a line at its commas.
std::vector<std::string> Fields(const std::string& line) {
  // Starts with one empty field, so that a line always has one field more than it has commas:
  // "a,,b," gives "a", "", "b" and "", and an empty line gives one empty field.
  std::vector<std::string> fields(1);
  for (const char ch : line) {
    if (ch == ',') {
      fields.emplace_back();
    } else {
      fields.back() += ch;
    }
  }
  return fields;
}
// The reverse of Fields. The comma depends on the index and not on the text so far, so empty
// fields at the start keep their places too.
std::string Joined(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) line += (i > 0 ? "," : "") + fields[i];
  return line;
}

// The sea-area ids of the files rise with gaps, past 127; the loader gives
// each sea area its index as id everywhere, while the scenarios' fixed sets
// still name the ids of the file.
TEST_F(MapLoaderTest, SeaAreaIdsOfTheFileAreRenumbered) {
  testing::WorldFixture world;
  // Ids up to 8 stay and the rest move up by 90, which leaves a gap between 8 and 99.
  const auto fileId = [](int id) { return id <= 8 ? id : id + 90; };  // 40 -> 130, 55 -> 145
  // Rewrites the fields from `from` up to but not including `to`. The end is cut to the length of
  // the line, so 99 means through the last field. Each field in the range must hold a number,
  // since std::stoi throws on an empty one.
  const auto remap = [&](std::string& line, std::size_t from, std::size_t to) {
    std::vector<std::string> f = Fields(line);
    for (std::size_t i = from; i < std::min(to, f.size()); ++i)
      f[i] = std::to_string(fileId(std::stoi(f[i])));
    line = Joined(f);
  };
  // Written with the plain id 31 and before the loops below, which turn it into 121 along with the
  // other "Co" lines. The check for sea area 31 at the end relies on it.
  world.Lines("HST.CSV")[0] =
      std::to_string(wf::kNoInvasionRow) + "," + std::to_string(wf::kNoInvasionColumn) + ",Co,0,31";
  for (std::string& line : world.Lines("SEA.CSV")) remap(line, 0, 1);
  for (std::string& line : world.Lines("ADJ.CSV")) remap(line, 2, 99);
  for (std::string& line : world.Lines("COA.CSV")) remap(line, 3, 99);
  // Only a "Co" line carries a sea area as its fifth field, after the mask; a line without one is
  // left as it is by the cut in remap.
  for (std::string& line : world.Lines("HST.CSV")) {
    if (Fields(line)[2] == "Co") remap(line, 4, 5);
  }
  // Terrain 0 is sea, and its fifth field is the sea area. A land line such as "40,45,2,1,,2" has
  // that field empty, and std::stoi would throw on it.
  for (std::string& line : world.Lines("TER.CSV")) {
    if (Fields(line)[2] == "0") remap(line, 4, 5);
  }
  session().setup.scenario = TScenarioType::scBarbarossa;
  ASSERT_TRUE(Load(world)) << LastMessage();
  const TSeaAreaTable& seaAreas = *session().seaAreas;
  std::vector<int> legal;
  for (std::int32_t i = 0; i < seaAreas.Count(); ++i) {
    // The id must equal the place in the table, because the code looks sea areas up by index.
    EXPECT_EQ(seaAreas.GetItem(i)->ID, i);
    if (seaAreas.GetItem(i)->LegalSeaArea) legal.push_back(i);
  }
  // The scenario's set names 130, and 130 in the file is index 40 here. Matching the set against
  // the new ids would lose it.
  EXPECT_EQ(legal, (std::vector<int>{4, 8, 40}));
  EXPECT_EQ(seaAreas.GetItem(40)->Name(), TSeaAreaIDs::kNames[40]);
  // The neighbours in ADJ.CSV are ids of the file as well: 129 and 131 must arrive as 39 and 41.
  EXPECT_TRUE(seaAreas.GetItem(40)->GetAdjacent(39));
  EXPECT_TRUE(seaAreas.GetItem(40)->GetAdjacent(41));
  EXPECT_TRUE(seaAreas.GetItem(55)->GetAdjacent(0));
  // File id 145 set the bit of the sea boxes until it became 55.
  EXPECT_EQ(Map().GetHexSeaArea(359, 0), 55);
  EXPECT_FALSE(Map().GetHexSeaBox(359, 0));
  // The hex touches the sea area that the file calls 121; text, invasion record and hex list all
  // have to use 31.
  EXPECT_EQ(Map().AdjacentSeaAreasToString(199, 40), "Adj: S31");
  EXPECT_TRUE(Map().GetNotInvadable(wf::kNoInvasionColumn, wf::kNoInvasionRow, 31));
  EXPECT_TRUE(seaAreas.GetItem(31)->AdjacentHexes().SearchHex({199, 40}));
}

TEST_F(MapLoaderTest, CountriesMeetAcrossRiversButNotAcrossTheAlps) {
  ASSERT_TRUE(Load(World())) << LastMessage();
  const CountryState& countries = *session().countries;
  // Looks in the set of a for b, one way only. Where both directions matter the tests ask for the
  // pair twice, since nothing in this question makes the answer mutual.
  const auto adjacent = [&](int a, int b) {
    return countries.AllCountries.GetItem(a)->Adjacent.test(static_cast<std::size_t>(b));
  };
  // Both countries have land along the Alpine boundary, but a hexside there does not make them
  // neighbours, whichever of the two is asked.
  EXPECT_FALSE(adjacent(5, 4));  // Spain and Italy
  EXPECT_FALSE(adjacent(4, 5));
  EXPECT_TRUE(adjacent(2, 0));  // Germany and Poland, across the river
  EXPECT_TRUE(adjacent(0, 2));
  EXPECT_TRUE(adjacent(4, wf::kLibyaId));
  EXPECT_TRUE(adjacent(17, 5));  // USSR and Spain
  EXPECT_FALSE(adjacent(2, 17));
}

TEST_F(MapLoaderTest, NamedPlacesAreFoundInTheirCountries) {
  ASSERT_TRUE(Load(World())) << LastMessage();
  // The world has a second Birmingham in the United States (country 15). The named place must be
  // the British one, so the country has to settle it and not the name alone.
  const auto* uk = World().Find("Birmingham", 14);
  EXPECT_EQ(Place("Birmingham"), (TSmallPoint{static_cast<std::int16_t>(uk->column),
                                              static_cast<std::int16_t>(uk->row)}));
  const auto* libya = World().Find("Tripoli", wf::kLibyaId);
  EXPECT_EQ(Place("Tripoli"), (TSmallPoint{static_cast<std::int16_t>(libya->column),
                                           static_cast<std::int16_t>(libya->row)}));
  // A place that was not resolved would stand at kNoHex, so a legal hex for each of the names
  // shows that none was missed.
  for (const std::string_view name : TNamedPlaces::kNames) {
    EXPECT_TRUE(TMap::LegalHex(Place(name).x, Place(name).y)) << name;
  }
  EXPECT_EQ(Place("Nowhere"), kNoHex);
  EXPECT_EQ(Map().NamedPlaces->ResourceRouteGateHexes.GetItem(0), (TSmallPoint{133, 92}));

  // A player who looks up Birmingham is asked which one.
  messages().ExpectChoice("map.choose_city", 1);
  std::int32_t c = 0, r = 0;
  // The scripted answer 1 counts from zero and picks the second entry, the American city. The name
  // is typed in small letters to show that case does not matter in the search.
  ASSERT_TRUE(Map().FindCity("birmingham", c, r, false));
  EXPECT_EQ(messages().lists.back(),
            (std::vector<std::string>{"BIRMINGHAM, United Kingdom", "Birmingham, United States"}));
  const auto& request = messages().listRequests.back();
  EXPECT_EQ(request.caption, "Choose City");
  EXPECT_EQ(request.prompt, "Choose the city:");
  EXPECT_FALSE(request.canCancel);
  EXPECT_EQ(c, World().Find("Birmingham", 15)->column);
}

// Supply ports are kept in two lists for each power: one in the order of preference and one sorted
// by location. Both must hold the same ports, and sorting one must not disturb the other.
TEST_F(MapLoaderTest, SupplyPortsKeepTheirOrder) {
  ASSERT_TRUE(Load(World())) << LastMessage();
  const TNamedPlaces& places = *Map().NamedPlaces;
  // Turns a list into names through each site's hex, so that a wrong order can be read from the
  // failure message.
  const auto names = [this](const TSiteList& list) {
    std::vector<std::string> result;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      const TSmallPoint hex = list.GetItem(i)->Location;
      result.push_back(Map().GetCityPortNameProper(hex.x, hex.y));
    }
    return result;
  };
  const auto japan = static_cast<std::size_t>(TMajorCountries::mcJapan);
  EXPECT_EQ(names(*places.MajorPowerSupplyPortsInOrder[japan]),
            (std::vector<std::string>{"Ominato", "Tokyo", "Osaka", "Fukuoka"}));
  // The sorted list holds the same hexes by location.
  const TSiteList& sorted = *places.MajorPowerSupplyPorts[japan];
  ASSERT_EQ(sorted.Count(), 4);
  for (std::int32_t i = 1; i < sorted.Count(); ++i) {
    // Strictly rising, so the list is sorted by the packed location and no port is in it twice.
    EXPECT_LT(sorted.GetItem(i - 1)->Location.Packed(), sorted.GetItem(i)->Location.Packed());
  }
  for (int mc : {0, 1, 3, 6, 8}) {
    EXPECT_EQ(places.MajorPowerSupplyPortsInOrder[static_cast<std::size_t>(mc)]->Count(), 49);
  }
}

// The same world is loaded with the option off and then on. The files list the cities either way;
// the load decides whether the grid shows them.
TEST_F(MapLoaderTest, TheAdditionalChineseCitiesFollowTheOptionalRule) {
  ASSERT_TRUE(Load(World())) << LastMessage();
  const TSmallPoint chefoo = Place("Chefoo");
  const TSmallPoint yenan = Place("Yenan");
  // With the option off the hexes themselves have neither port nor city.
  EXPECT_EQ(Map().GetPort(chefoo.x, chefoo.y), TPortTypes::ptNone);
  EXPECT_EQ(Map().GetCity(yenan.x, yenan.y), TCityTypes::cyNone);
  EXPECT_NE(Map().FPortList.Search(chefoo.x, chefoo.y), nullptr);  // the list keeps its site
  // The label shrinks with the option: size 8 while the place does not count, 10 once it does.
  EXPECT_EQ(Map().Labels.GetItem(Map().GetCityPortLabel(chefoo.x, chefoo.y))->Size(), 8);

  // The option takes effect during a load, so the world is loaded again after it changes.
  SetOption(TOptionalRule::AddChineseCities, true);
  ASSERT_TRUE(Load(World())) << LastMessage();
  EXPECT_EQ(Map().GetPort(chefoo.x, chefoo.y), TPortTypes::ptMinor);
  EXPECT_EQ(Map().GetCity(yenan.x, yenan.y), TCityTypes::cyCity);
  EXPECT_EQ(Map().Labels.GetItem(Map().GetCityPortLabel(chefoo.x, chefoo.y))->Size(), 10);
}

namespace {

// Inside this inner namespace it hides the Fields further up. After the closing brace both would
// be visible and a call would be ambiguous, so callers of this one belong in here.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  for (std::size_t at = 0;;) {
    const std::size_t comma = line.find(',', at);
    // At the last field comma is npos, and the length npos - at is far too long; substr cuts it at
    // the end of the line. The field is stored before the return, so a trailing comma still gives
    // an empty last field.
    fields.push_back(line.substr(at, comma - at));
    if (comma == std::string::npos) return fields;
    at = comma + 1;
  }
}

// A comma is written only once there is text in front of it, so the first field must not be empty.
// A terrain line starts with its row number.
std::string Joined(const std::vector<std::string>& fields) {
  std::string line;
  for (const std::string& field : fields) line += (line.empty() ? "" : ",") + field;
  return line;
}

// Chefoo moved to a free hex on the coast, as a city or as a port; answers
// its new hex.
TSmallPoint ChefooOnTheCoast(testing::WorldFixture& world, bool port) {
  // Only the two terrain lines are edited. Callers must therefore use the hex returned here and
  // not the one world.Find gives.
  const testing::WorldFixture::Place& chefoo = *world.Find("Chefoo");
  constexpr int column = testing::world::kFirstLandColumn;  // the sea lies west of it
  int row = testing::world::kFirstLandRow + 1;
  // Only this column is searched, downward from the second land row, so that no other place of the
  // world is overwritten.
  const auto taken = [&world](int r) {
    for (const auto& place : world.Places()) {
      if (place.column == column && place.row == r) return true;
    }
    return false;
  };
  while (taken(row)) ++row;
  std::vector<std::string> from = Fields(world.TerrainLine(chefoo.column, chefoo.row));
  std::vector<std::string> to = Fields(world.TerrainLine(column, row));
  // Exactly one of the two fields is set, so that the loader has to add or remove the port by the
  // option and cannot just read it from the file.
  to[9] = port ? "0" : "1";  // city
  to[10] = port ? "1" : "0";  // port
  // Taken over before the old hex loses it below. The name hangs on the label, so without this
  // step the load would not find Chefoo at its new hex.
  to[13] = from[13];          // the label
  from[9] = from[10] = "0";
  // -1 stands for no label. If the old hex kept it, both hexes would carry the name.
  from[13] = "-1";
  world.TerrainLine(chefoo.column, chefoo.row) = Joined(from);
  world.TerrainLine(column, row) = Joined(to);
  return {static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
}

}  // namespace

// The sea areas' port lists follow the option both ways: a port it takes
// away is on none, and a port it adds (a mere city in the terrain file) is
// on the sea areas beside it.
TEST_F(MapLoaderTest, SeaAreasListTheAdditionalChinesePortsByTheOptionalRule) {
  // Answers the ids, in rising order, of the sea areas whose port list holds the hex. It walks the
  // tables themselves and does not ask the map, whose own record of coasts is compared with the
  // result below.
  const auto listing = [this](TSmallPoint hex) {
    std::vector<std::int32_t> areas;
    for (std::int32_t id = 0; id < session().seaAreas->Count(); ++id) {
      const TAdjacentPortTable& ports = session().seaAreas->GetItem(id)->AdjacentPorts();
      for (std::int32_t i = 0; i < ports.Count(); ++i) {
        if (ports.GetItem(i) == hex) areas.push_back(id);
      }
    }
    return areas;
  };
  // Each pass starts from the opposite of what it expects: a port in the file that the option
  // takes away, then a city in the file that the option makes a port.
  for (const bool option : {false, true}) {
    SCOPED_TRACE(option ? "the option on, Chefoo a city" : "the option off, Chefoo a port");
    testing::WorldFixture world;
    const TSmallPoint hex = ChefooOnTheCoast(world, !option);
    SetOption(TOptionalRule::AddChineseCities, option);
    ASSERT_TRUE(Load(world)) << LastMessage();
    ASSERT_EQ(Place("Chefoo"), hex);
    // Without a coast the empty list expected with the option off would prove nothing.
    ASSERT_TRUE(Map().CoastalHex(hex.x, hex.y));
    const std::vector<std::int32_t> areas = listing(hex);
    if (!option) {
      EXPECT_EQ(areas, std::vector<std::int32_t>{});
      continue;
    }
    EXPECT_EQ(Map().GetPort(hex.x, hex.y), TPortTypes::ptMinor);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(areas.empty());
    // Being on the port list is not enough: each sea area that lists the port must also be one the
    // hex really touches.
    for (const std::int32_t id : areas) EXPECT_TRUE(Map().GetAdjacentToSeaArea(hex.x, hex.y, id));
  }
}

TEST_F(MapLoaderTest, SeaAreasLearnTheirHexes) {
  ASSERT_TRUE(Load(World())) << LastMessage();
  // Sea area 2 lies west of the first band of land.
  TSeaArea& west = *session().seaAreas->GetItem(2);
  // The coast hex (20, 40) has to be known from both sides: the sea area lists it, and the map
  // names the sea area for it.
  EXPECT_GT(west.EdgeHexes().Count(), 0);
  EXPECT_TRUE(west.LandHexes().SearchHex({20, 40}));
  EXPECT_TRUE(west.AdjacentHexes().SearchHex({20, 40}));
  EXPECT_TRUE(Map().GetAdjacentToSeaArea(20, 40, 2));
  EXPECT_EQ(Map().AdjacentSeaAreasToString(20, 40), "Adj: S2");
  // A hex deep inland has none.
  EXPECT_FALSE(Map().CoastalHex(45, 40));
}

// The load fills each sea area's edge hexes at once; they stand as adding
// them one at a time, row by row, orders them (by distance, the later of
// two at one distance first).
TEST_F(MapLoaderTest, EdgeHexesStandAsAddingThemOneByOneOrdersThem) {
  // Every sea area is checked, because the order depends on how its own hexes lie.
  ASSERT_TRUE(Load(World())) << LastMessage();
  for (std::int32_t i = 0; i < session().seaAreas->Count(); ++i) {
    const TEdgeHexList& loaded = session().seaAreas->GetItem(i)->EdgeHexes();
    std::vector<TSmallPoint> byRow;
    for (std::int32_t k = 0; k < loaded.Count(); ++k) byRow.push_back(loaded.GetItem(k));
    // Brings the hexes back into the order of a walk over the map, by row and then by column. Of
    // two hexes at one distance the later added stands first, so for rows 10 and 12 the one from
    // row 12 leads, and adding them in another order would give another list.
    std::sort(byRow.begin(), byRow.end(),
              [](TSmallPoint a, TSmallPoint b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    TEdgeHexList oneByOne;
    for (const TSmallPoint hex : byRow) oneByOne.AddHex(hex);
    // Must hold before the entries are compared, because the loop reads both lists by the same
    // index.
    ASSERT_EQ(oneByOne.Count(), loaded.Count());
    for (std::int32_t k = 0; k < loaded.Count(); ++k)
      ASSERT_EQ(oneByOne.GetItem(k), loaded.GetItem(k)) << "sea area " << i << ", entry " << k;
  }
}

// The places found through the index of names are those the walk over the
// cities and ports finds, in its order, with or without a country.
TEST_F(MapLoaderTest, TheIndexOfNamesFindsWhatTheWalkFinds) {
  ASSERT_TRUE(Load(World())) << LastMessage();
  // Taken once from the loaded map and used for all the searches below. It describes this map, so
  // a new load needs a new index.
  const TMap::TCityNameIndex index = Map().CityNameIndex();
  for (const std::string name : {"Kiel", "KIEL", "Gibraltar", "Nowhere"}) {
    // 255 searches in all countries; 2 and 17 narrow the search to Germany and the USSR, where a
    // name may have no match at all. Both ways must then agree on the empty answer.
    for (const std::uint8_t country : {std::uint8_t{255}, std::uint8_t{2}, std::uint8_t{17}}) {
      EXPECT_EQ(Map().CityMatches(index, name, country), Map().CityMatches(name, country, false))
          << name << " in " << int{country};
    }
  }
  // Guards the loop above: two searches that never found anything would agree as well.
  EXPECT_FALSE(Map().CityMatches(index, "Kiel", 255).empty());
}

TEST_F(MapLoaderTest, AlternateControlReadsOneCharacterFlags) {
  ASSERT_TRUE(Load(World())) << LastMessage();
  const TAlternateControlRecord flagged = Map().AlternateControl.GetItem(62, 40);
  EXPECT_EQ(flagged.Country, 17);
  // Bit 0 stands for 1936, so 1939 is bit 3 and 1940 is bit 4: 8 + 16 = 24.
  EXPECT_EQ(flagged.Years, (1 << 3) | (1 << 4));               // 1939 and 1940
  EXPECT_EQ(Map().AlternateControl.GetItem(63, 40).Years, 0);  // "XX" and "" flag nothing
  // A hex without a line in the file answers 255, no country, instead of failing.
  EXPECT_EQ(Map().AlternateControl.GetItem(64, 40).Country, 255);
}

TEST_F(MapLoaderTest, AnAmbiguousPlaceIsTakenByItsCountryWithoutAsking) {
  testing::WorldFixture world;
  // Kiel is in Spain; a second one in Germany comes first by name.
  ASSERT_EQ(world.Find("Kiel")->country, 5);
  // A reference, so that the new line goes into the world that is written; a copy would leave the
  // file as it was.
  auto& nam = world.Lines("NAM.CSV");
  // A line of NAM.CSV has the column before the row, 45 and then 130, while the terrain line below
  // starts with the row.
  nam.push_back("0,45,130,2,14,,,,,0,8,Kiel,");
  // The hex is a German city (country 2) whose label is the line just added. Label indexes count
  // from 0, so it is size() - 1, and the line has to be added first.
  world.TerrainLine(45, 130) =
      "130,45,2,1,,2,,,False,1,0,False,0," + std::to_string(nam.size() - 1) + ",1";
  ASSERT_TRUE(Load(world)) << LastMessage();
  // The named place is expected in Germany, so the new hex wins over the Spanish one. The choice
  // is only noted in the trace, because a load must not stop to ask.
  EXPECT_EQ(Place("Kiel"), (TSmallPoint{45, 130}));
  EXPECT_TRUE(trace().Has("\"Kiel\" is found in 2 hexes; the one in Germany is taken."));
  EXPECT_TRUE(messages().Asked().empty());
}

// A damaged file: one line changed, and the message the load must show.
struct Damage {
  // Becomes the last part of the test's name, so it must be unique in the list and consist of
  // letters and digits only.
  const char* what;
  // The text that names the place of the damage: the file's name and, where one line is to blame,
  // its number counted from 1.
  const char* file;
  // Edits a world of the test's own before it is written, so the shared one stays whole.
  std::function<void(testing::WorldFixture&)> damage;
  // A part of the message is enough; it is searched for apart from the file's name.
  const char* message;
};

// Takes Load and the other helpers from MapLoaderTest and adds the damage as parameter, so each
// entry of the list runs as a test in a session of its own.
class MapDamageTest : public MapLoaderTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(MapDamageTest, EndsTheLoadNamingFileAndLine) {
  // A good world first: a failed load must leave it in place.
  ASSERT_TRUE(Load(World())) << LastMessage();
  // The addresses show that the session still has the same objects; the digest shows that the
  // failed load did not alter what is in them. Either alone would miss the other kind of change.
  const TMap* before = session().map.get();
  const CountryState* countriesBefore = session().countries.get();
  const std::uint64_t digest = StateDigest(session());

  testing::WorldFixture world;
  GetParam().damage(world);
  EXPECT_FALSE(Load(world));
  // The good load showed nothing, so this counts the failed load alone: the first error ends it,
  // and no further messages follow.
  ASSERT_EQ(messages().Shown().size(), 1u);
  const std::string text = LastMessage();
  EXPECT_NE(text.find(GetParam().file), std::string::npos) << text;
  EXPECT_NE(text.find(GetParam().message), std::string::npos) << text;
  EXPECT_EQ(session().map.get(), before);
  EXPECT_EQ(session().countries.get(), countriesBefore);
  EXPECT_EQ(StateDigest(session()), digest);
}

// TER.CSV has one line for each hex, row by row with 360 columns, so a hex stands on line row *
// 360 + column + 1: (45, 40) is 14446, and (0, 20) is 7201. With 195 rows the last line is 70200.
// The messages count columns from 1 too, so column 3 is the third field.
INSTANTIATE_TEST_SUITE_P(
    DamagedFiles, MapDamageTest,
    ::testing::Values(
        Damage{
            "RowsOutOfOrder", "Standard Map TER.CSV, line 7201",
            [](testing::WorldFixture& w) { std::swap(w.TerrainLine(0, 20), w.TerrainLine(1, 20)); },
            "The map data file is damaged.  The rows and/or columns are out of order."},
        Damage{"NotANumber", "Standard Map TER.CSV, line 14446",
               [](testing::WorldFixture& w) { w.TerrainLine(45, 40) = "40,45,x,1"; },
               "column 3 (terrain): \"x\" is not a number"},
        Damage{"TerrainFileTooShort", "Standard Map TER.CSV, line 70200",
               [](testing::WorldFixture& w) { w.Lines("TER.CSV").pop_back(); },
               "the file ends before row 194, column 359"},
        Damage{"UnknownCountry", "Standard Map TER.CSV, line 14446",
               [](testing::WorldFixture& w) {
                 // Only the sixth field, the country, is wrong; the rest of the line is good, so
                 // no other check can end the load first.
                 w.TerrainLine(45, 40) = "40,45,2,1,,99,,,False,0,0,False,0,-1,1";
               },
               "no country has the id 99"},
        Damage{"LabelPastTheEnd", "Standard Map TER.CSV, line 14446",
               [](testing::WorldFixture& w) {
                 // The country is valid here, which brings the load as far as the label index.
                 // That one can be judged only against the number of lines in NAM.CSV.
                 w.TerrainLine(45, 40) = "40,45,2,1,,2,,,False,0,0,False,0,5000,1";
               },
               "column 14 (label index): 5000 is past the last line"},
        Damage{"HexsideOffTheMap", "Standard Map HST.CSV, line 2",
               [](testing::WorldFixture& w) { w.Lines("HST.CSV")[1] = "200,40,Ri,1"; },
               "column 1 (row): 200 is out of range"},
        Damage{"CoastWithUnknownSeaArea", "Standard Map COA.CSV, line 1",
               [](testing::WorldFixture& w) { w.Lines("COA.CSV")[0] = "20,10,1,77"; },
               "no sea area has the id 77"},
        Damage{"GeographyOutOfOrder", "LR.CSV, line 2",
               [](testing::WorldFixture& w) { w.Lines("LR.CSV")[1] = "3,Steppe,2"; },
               "the id 3 stands where the id 2 belongs"},
        Damage{"NamedPlaceMissing", "Standard Map NAM.CSV",
               [](testing::WorldFixture& w) {
                 const auto* p = w.Find("Gibraltar");
                 for (std::string& line : w.Lines("NAM.CSV")) {
                   // Ends in a comma, so that row 4 does not match row 40 as well.
                   const std::string prefix =
                       "0," + std::to_string(p->column) + "," + std::to_string(p->row) + ",";
                   // rfind from position 0 matches only at the start of the line. The new line is
                   // well formed but has one letter changed, so it reads without error and the
                   // place is missed only in the search by name. No single line is to blame, hence
                   // a file without a line number in the expected text.
                   if (line.rfind(prefix, 0) == 0) line = prefix + "2,14,,,,,0,8,Gibraltor,";
                 }
               },
               "Cannot find city \"Gibraltar\"."},
        Damage{"BadCountryFile", "Standard Map CMi.CSV, line 1",
               [](testing::WorldFixture& w) { w.Lines("CMi.CSV")[0] = "12,Austria,12"; },
               "where 40 are needed"},
        Damage{"MajorPowerRowNamingNoMajorPower", "Standard Map CMa.CSV, line 2",
               [](testing::WorldFixture& w) {
                 std::string& line = w.Lines("CMa.CSV")[1];
                 // The 9 characters include both commas, which the new text puts back, so the
                 // number of fields stays the same. If the name were not in the line, replace
                 // would throw instead of damaging nothing unnoticed.
                 line.replace(line.find(",Germany,"), 9, ",Germania,");
               },
               "\"Germania\" is not one of the nine major powers"},
        Damage{"NoInvasionFromAnUnknownSeaArea", "Standard Map HST.CSV, line 1",
               [](testing::WorldFixture& w) {
                 std::string& line = w.Lines("HST.CSV")[0];
                 // Cuts off the last field, the sea area, and puts an id there that SEA.CSV does
                 // not have.
                 line = line.substr(0, line.rfind(',')) + ",77";
               },
               "may not be invaded from sea area 77, which does not exist"},
        Damage{"UnknownHexsideCode", "Standard Map HST.CSV, line 2",
               [](testing::WorldFixture& w) {
                 std::string& line = w.Lines("HST.CSV")[1];
                 // With its commas the code is matched as a whole field.
                 line.replace(line.find(",Ri,"), 4, ",Zz,");
               },
               "column 3 (hexside code): \"Zz\" is not a hexside code"},
        Damage{"TerrainLineWithAnExtraField", "Standard Map TER.CSV, line 14446",
               [](testing::WorldFixture& w) { w.TerrainLine(45, 40) += ",1"; },
               "column 16: the line has more than 15 fields"},
        Damage{"SeaLineWithAnExtraField", "Standard Map TER.CSV, line 1",
               [](testing::WorldFixture& w) { w.TerrainLine(0, 0) += ","; },
               "column 6: the line has more than 5 fields"},
        Damage{"HexsideLineWithAnExtraField", "Standard Map HST.CSV, line 2",
               [](testing::WorldFixture& w) { w.Lines("HST.CSV")[1] += ",3"; },
               "column 5: the line has more than 4 fields"},
        Damage{"NoInvasionLineWithAnExtraField", "Standard Map HST.CSV, line 1",
               [](testing::WorldFixture& w) { w.Lines("HST.CSV")[0] += ",3"; },
               "column 6: the line has more than 5 fields"},
        Damage{"AlternateControlLineWithAnExtraField", "Standard Map ALT.CSV, line 2",
               [](testing::WorldFixture& w) { w.Lines("ALT.CSV")[1] += ",X"; },
               "column 14: the line has more than 13 fields"}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.what); });

// The load first checks that its files exist. With one missing it shows a single message and
// reports no progress, because no step has begun.
TEST_F(MapLoaderTest, AMissingFileFailsItsCheckBeforeAnythingIsRead) {
  program().programFolder = folder.Str();
  // Written by hand and not through Load, which would write and read in one go and leave no moment
  // to remove a file.
  World().Write(folder.Str());
  std::filesystem::remove(folder.Path() / "Data" / "Map Data" / "Standard Map RLS.CSV");
  EXPECT_FALSE(LoadMapCSVFiles(session(), StandardMapPath(session())));
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].id, "file.not_found");
  EXPECT_TRUE(loadStatus().reports.empty());
  // This session has loaded nothing before, so after the failure it has no map at all.
  EXPECT_EQ(session().map, nullptr);
}

TEST_F(MapLoaderTest, FileNamesComeFromTheStemOfThePath) {
  program().programFolder = "/game";
  // The folder's name has a dot in it on purpose: only the ending of the last part may be cut off,
  // which leaves the stem "Standard Map " with its space.
  const auto names = MapFileNames(session(), "/game/Data.Old/Map Data/Standard Map .CSV");
  EXPECT_EQ(names[0], "/game/Data.Old/Map Data/Standard Map TER.CSV");
  EXPECT_EQ(names[6], "/game/Data.Old/Map Data/Standard Map CMa.CSV");
  // This file does not belong to one map: its name comes from the program folder and takes nothing
  // from the stem.
  EXPECT_EQ(names[12], "/game\\Data\\Map Data\\TO.CSV");
  // A path without an ending is used whole, and the file's own part follows directly.
  EXPECT_EQ(MapFileNames(session(), "/game/World")[1], "/game/WorldHST.CSV");
}

TEST_F(MapLoaderTest, TheDigestSeesTheMap) {
  ASSERT_TRUE(Load(World())) << LastMessage();
  const std::uint64_t loaded = StateDigest(session());
  Map().SetHexControlID(45, 40, 2);
  const std::uint64_t controlled = StateDigest(session());
  EXPECT_NE(controlled, loaded);
  Map().SetHexsideTerrain(45, 40, 0, hsTempFortL, true);
  // Compared with the digest after the first change, so that the fort alone must account for the
  // difference.
  EXPECT_NE(StateDigest(session()), controlled);
}

// The shipped world loaded twice, the second load replacing the first, and
// once more in a session of its own: the maps and every list they derive
// come out the same, byte for byte.
TEST_F(MapLoaderTest, TheShippedWorldLoadsTheSameEveryTime) {
  // The program folder is the one that contains the data folder, hence one step up.
  program().programFolder = std::string(VELTRANA_DATA) + "/..";
  ASSERT_TRUE(LoadMapCSVFiles(session(), StandardMapPath(session()))) << LastMessage();
  // WorldDigest covers the map with the lists derived from it, StateDigest the state of the
  // session. Both are kept so that the second load can be compared in each.
  const std::uint64_t first = WorldDigest(session());
  const std::uint64_t firstState = StateDigest(session());
  ASSERT_TRUE(LoadMapCSVFiles(session(), StandardMapPath(session()))) << LastMessage();
  // A list that was added to instead of built anew, or an order that hung on leftovers of the
  // first load, would change this value.
  EXPECT_EQ(WorldDigest(session()), first);
  EXPECT_EQ(StateDigest(session()), firstState);

  testing::Computer other;
  {
    // Opened before anything is loaded into the second session, and closed with the block, before
    // the first session is used again below.
    SessionScope scope(other.session);
    other.scripted.program().programFolder = std::string(VELTRANA_DATA) + "/..";
    ASSERT_TRUE(LoadMapCSVFiles(other.session, StandardMapPath(other.session)));
    EXPECT_EQ(WorldDigest(other.session), first);
    // The map is let go while the scope of its session is still open, and not later when `other`
    // itself ends.
    other.session.map.reset();
  }
  // The digest sees the lists, not only the grid.
  Map().FCityList.Delete(0);
  // One city fewer in the list must change the digest; otherwise the equal values above would say
  // nothing about the lists.
  EXPECT_NE(WorldDigest(session()), first);
}

}  // namespace
}  // namespace veltrana
