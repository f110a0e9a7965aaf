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
#include "world/rail_hex_table.h"
#include "world/sea_area.h"
#include "support/test_paths.h"

namespace veltrana {
namespace {

using enum THexsideTerrainTypes;

// Column first, then row: x holds the column and y the row throughout. Taking int spares the
// coordinate tables below a cast at each entry.
TSmallPoint Hex(int c, int r) {
  return {static_cast<std::int16_t>(c), static_cast<std::int16_t>(r)};
}

// One computer with the shipped world, loaded once for the whole suite.
class ShippedWorldTest : public ::testing::Test {
 protected:
  // GoogleTest calls this once, before the first fixture object of the suite is built. The order
  // matters: the computer must exist before a scope can be opened on its session, and the program
  // folder is set before the map path is asked for.
  static void SetUpTestSuite() {
    computer_ = new testing::Computer;
    SessionScope scope(computer_->session);
    // The program folder is the parent of the data directory, hence the step up with "/..".
    computer_->scripted.program().programFolder = std::string(VELTRANA_DATA) + "/..";
    // The result is only stored here. SetUp asserts it before each test, so a failed load is
    // reported by every test that runs, with the loader's own message.
    loaded_ = LoadMapCSVFiles(computer_->session, StandardMapPath(computer_->session));
  }
  // The map is released while a scope on its session is open. The inner block then closes that
  // scope before the delete, because the scope was opened on a session that the computer owns.
  static void TearDownTestSuite() {
    {
      SessionScope scope(computer_->session);
      computer_->session.map.reset();
    }
    delete computer_;
    computer_ = nullptr;
  }
  // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests below may
  // dereference the session's map without checking it themselves.
  void SetUp() override { ASSERT_TRUE(loaded_) << FirstMessage(); }

  // Gives the text of the earliest message shown, to explain a failure. The empty case is answered
  // first, since front() on an empty list is undefined.
  static std::string FirstMessage() {
    const auto& shown = computer_->messages().Shown();
    return shown.empty() ? std::string("no message") : shown.front().text;
  }

  // Built with each fixture object, so each test body runs with the session's scope open. It needs
  // computer_ to be set already, which holds because SetUpTestSuite runs before the first fixture
  // object is made.
  SessionScope scope_{computer_->session};
  Session& session() { return computer_->session; }
  TMap& Map() { return *session().map; }
  const TSeaAreaTable& SeaAreas() { return *session().seaAreas; }
  TCountryTable& Countries() { return session().countries->AllCountries; }

  // A hex without a country gives "(none)" instead of a null dereference, so a wrong hex shows up
  // as a readable mismatch and the test goes on to the next one.
  std::string CountryOf(TSmallPoint h) {
    const TGovernedArea* country = Map().GetHexCountry(h.x, h.y);
    return country == nullptr ? std::string("(none)") : country->Name();
  }
  std::string SeaAreaName(int id) { return SeaAreas().GetItem(id)->Name(); }
  // Turns the coastal record of a hex into sea area names. A hex without a record gives an empty
  // set, because the loop condition tests the pointer first. Only the first AdjacentTotal entries
  // of Adjacent are read.
  std::set<std::string> SeaAreasOf(TSmallPoint h) {
    std::set<std::string> names;
    const PCoastalData data = Map().AdjacentSeaAreaDataPtr(h.x, h.y);
    for (int i = 0; data != nullptr && i < data->AdjacentTotal; ++i)
      names.insert(SeaAreaName(data->Adjacent[static_cast<std::size_t>(i)]));
    return names;
  }
  // Goes through the table of named places, not through a search of the map. Tests that need a
  // city outside that table use FindCity instead.
  TSmallPoint Place(std::string_view name) { return Map().NamedPlaces->Of(name); }

  // Static, because GoogleTest builds a new fixture object for each test while the loaded world
  // has to outlive them all. A test that changed this world would change it for the tests after
  // it, so they only read from it.
  static testing::Computer* computer_;
  static bool loaded_;
};

testing::Computer* ShippedWorldTest::computer_ = nullptr;
bool ShippedWorldTest::loaded_ = false;

// The messages and the trace belong to the shared computer and are not cleared between tests.
// Whatever an earlier test in the same run left there would count here as well.
TEST_F(ShippedWorldTest, LoadsWithoutAMessageAndFindsEveryNamedPlaceOnce) {
  EXPECT_TRUE(computer_->messages().Shown().empty()) << FirstMessage();
  // Asked holds questions, kept apart from the messages shown; the load must raise neither.
  EXPECT_TRUE(computer_->messages().Asked().empty());
  // No place the rules name is missing or found in two hexes.
  for (const std::string& line : computer_->trace().lines) ADD_FAILURE() << line;
  for (const std::string_view name : TNamedPlaces::kNames) {
    const TSmallPoint h = Place(name);
    // Fatal, unlike the checks after it: the map lookups below take h as a position, so a place
    // that was not found must stop the test first.
    ASSERT_TRUE(TMap::LegalHex(h.x, h.y)) << name;
    // A named place must be a city or a port on the map. The names in the two lists of additional
    // Chinese places are excused from this, but not from the legal position above or the name
    // check below.
    EXPECT_TRUE(Map().CityOrPort(h.x, h.y) || Map().GetPort(h.x, h.y) != TPortTypes::ptNone ||
                std::find(kAdditionalChineseCities.begin(), kAdditionalChineseCities.end(), name) !=
                    kAdditionalChineseCities.end() ||
                std::find(kAdditionalChinesePorts.begin(), kAdditionalChinesePorts.end(), name) !=
                    kAdditionalChinesePorts.end())
        << name;
    // Closes the circle from name to hex and back to name. It also catches two names placed on one
    // hex: the hex gives back a single name, so at least one of the two would fail.
    EXPECT_EQ(Map().GetCityPortNameProper(h.x, h.y), std::string(name));
  }
}

// Each named place in the country that held it in 1939.
TEST_F(ShippedWorldTest, NamedPlacesLieInTheirCountries) {
  // The keys are views of string literals, which live as long as the program, so nothing dangles.
  // A place listed twice would silently keep just one of its rows, so check for an existing row
  // before adding one.
  const std::map<std::string_view, std::string_view> expected{
      {"Aden", "Aden"},
      {"Amsterdam", "Netherlands"},
      {"Archangel", "USSR"},
      {"Athens", "Greece"},
      {"Baghdad", "Iraq"},
      {"Belfast", "Northern Ireland"},
      {"Belgrade", "Yugoslavia"},
      {"Berbera", "British Somaliland"},
      {"Berlin", "Germany"},
      {"Birmingham", "United Kingdom"},
      {"Brest", "France"},
      {"Calcutta", "India"},
      {"Canberra", "Australia"},
      {"Cape Town", "South Africa"},
      {"Chengchow", "Nationalist China"},
      {"Chungking", "Nationalist China"},
      {"Copenhagen", "Denmark"},
      {"Colombo", "Ceylon"},
      {"Colón", "Panama"},
      {"Dakar", "Senegal"},
      {"Delhi", "India"},
      {"Diégo Suarez", "Madagascar"},
      {"Dnepropetrovsk", "Ukraine"},
      {"Dutch Harbor", "Aleutian Islands"},
      {"Frederikshavn", "Denmark"},
      {"Guam", "Guam"},
      {"Honolulu", "Hawaii"},
      {"Istanbul", "Turkey"},
      {"Kalinin", "USSR"},
      {"Kharkov", "Ukraine"},
      {"Kiel", "Germany"},
      {"Kiev", "Ukraine"},
      {"Kristiansand", "Norway"},
      {"Lanchow", "Nationalist China"},
      {"Leningrad", "USSR"},
      {"Libreville", "Gabon"},
      {"London", "United Kingdom"},
      {"Manila", "Philippines"},
      {"Marseilles", "Vichy France"},
      {"Minsk", "USSR"},
      {"Moscow", "USSR"},
      {"Munich", "Germany"},
      {"Murmansk", "USSR"},
      {"Noumea", "New Caledonia"},
      {"Oslo", "Norway"},
      {"Pago Pago", "American Samoa"},
      {"Panama City", "Panama"},
      {"Panderma", "Turkey"},
      {"Paris", "France"},
      {"Plymouth", "United Kingdom"},
      {"Pretoria", "South Africa"},
      {"Rabaul", "Territory of New Guinea"},
      {"Riyadh", "Saudi Arabia"},
      {"Rome", "Italy"},
      {"Sian", "Nationalist China"},
      {"Singapore", "Malaya"},
      {"Stalingrad", "USSR"},
      {"Stalino", "Ukraine"},
      {"Suez", "Egypt"},
      {"Taihoku", "Formosa"},
      {"Teheran", "Persia"},
      {"Tula", "USSR"},
      {"Tokyo", "Japan"},
      {"Tripoli", "Libya"},
      {"Vichy", "Vichy France"},
      {"Vitebsk", "USSR"},
      {"Vladivostok", "Siberia"},
      {"Wellington", "New Zealand"},
      {"Canton", "Nationalist China"},
      {"Shanghai", "Nationalist China"},
      {"Tientsin", "Nationalist China"},
      {"Hanoi", "French Indo-China"},
      {"Pusan", "Korea"},
      {"Rangoon", "Burma"},
      {"Bombay", "India"},
      {"Ominato", "Japan"},
      {"Osaka", "Japan"},
      {"Fukuoka", "Japan"},
      {"Norfolk", "United States"},
      {"San Diego", "United States"},
      {"New Orleans", "United States"},
      {"Vancouver", "Canada"},
      {"Québec", "Canada"},
      {"Moosonee", "Canada"},
      {"Puerto San José", "Guatemala"},
      {"Liverpool", "United Kingdom"},
      {"Boma", "Belgian Congo"},
      {"Adelaide", "Australia"},
      {"Brisbane", "Australia"},
      {"Hobart", "Australia"},
      {"Christchurch", "New Zealand"},
      {"Königsberg", "East Prussia"},
      {"La Spezia", "Italy"},
      {"Trieste", "Italy"},
      {"Constanta", "Rumania"},
      {"Bordeaux", "France"},
      {"Stettin", "Germany"},
      {"Lisbon", "Portugal"},
      {"Cádiz", "Spain"},
      {"Taranto", "Italy"},
      {"Salonica", "Greece"},
      {"Bergen", "Norway"},
      {"Trondheim", "Norway"},
      {"Narvik", "Norway"},
      {"Petsamo", "Finland"},
      {"Helsinki", "Finland"},
      {"Hankø", "Finland"},
      {"Gothenburg", "Sweden"},
      {"Stockholm", "Sweden"},
      {"Tallinn", "Estonia"},
      {"Riga", "Latvia"},
      {"Odessa", "Ukraine"},
      {"Rostov", "USSR"},
      {"Batum", "USSR"},
      {"Baku", "USSR"},
      {"Beirut", "Syria"},
      {"Basra", "Iraq"},
      {"Bandar Shapur", "Persia"},
  };
  // Uses EXPECT, so one run reports every misplaced city and not just the first.
  for (const auto& [place, country] : expected) {
    EXPECT_EQ(CountryOf(Place(place)), country) << place;
  }
  // The Soviet east: the cities of the Urals and beyond are Siberia's.
  for (const std::string_view place :
       {"Perm", "Sverdlovsk", "Kirov", "Kuybyshev", "Ufa", "Chelyabinsk", "Magnitogorsk", "Tyumen",
        "Astrakhan", "Omsk", "Akmolinsk", "Karaganda", "Krasnovodsk"}) {
    // Siberia is a country of its own in the data, apart from the USSR. Rostov is expected in the
    // USSR above, while Astrakhan is expected in Siberia here.
    EXPECT_EQ(CountryOf(Place(place)), "Siberia") << place;
  }
  // Yenan is the seat of the Communists.
  for (const std::string_view place : kAdditionalChineseCities) {
    // One loop serves both Chinese countries: Yenan is the single exception, and every other name
    // in the list must give Nationalist China.
    EXPECT_EQ(CountryOf(Place(place)), place == "Yenan" ? "Communist China" : "Nationalist China")
        << place;
  }
  for (const std::string_view place : kAdditionalChinesePorts)
    EXPECT_EQ(CountryOf(Place(place)), "Nationalist China") << place;
}

// The set-up trays look these cities up by name, most of them in a country.
TEST_F(ShippedWorldTest, TheSetUpCitiesAreFound) {
  // The second name is the country the search is limited to, which need not be the country of the
  // hex itself. Honolulu is sought in the United States here, though the test above expects its
  // hex to belong to Hawaii.
  const std::vector<std::pair<const char*, const char*>> cities{{"Honolulu", "United States"},
                                                                {"Halifax", "Canada"},
                                                                {"Los Angeles", "United States"},
                                                                {"Mombasa", "Kenya"},
                                                                {"Washington", "United States"},
                                                                {"Ulan-Bator", "Mongolia"},
                                                                {"Calcutta", "India"},
                                                                {"Hanoi", "French Indo-China"},
                                                                {"Manila", "Philippines"}};
  for (const auto& [city, country] : cities) {
    const TGovernedArea* area = Countries().FindData(country);
    // Fatal, since the next lookup reads the ID through this pointer.
    ASSERT_NE(area, nullptr) << country;
    std::int32_t c = -1, r = -1;
    // The city must be found both within its country and by a search without one. Only the return
    // values are checked; c and r merely receive the position, and the second call reuses them.
    EXPECT_TRUE(Map().FindCityInCountry(city, area->ID, c, r, false)) << city;
    EXPECT_TRUE(Map().FindCity(city, c, r, false)) << city;
  }
  // The lookups above must work silently, without putting a question to the player.
  EXPECT_TRUE(computer_->messages().Asked().empty());
}

TEST_F(ShippedWorldTest, SupplyPortsArePortsInTheOrderOfTheRules) {
  const TNamedPlaces& places = *Map().NamedPlaces;
  // Turns a list of sites into names in the order of the list, and on the way checks that each
  // site is a port on a coastal hex. Every call of ordered below therefore checks the sites too,
  // even where only the size is compared.
  const auto names = [this](const TSiteList& list) {
    std::vector<std::string> result;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      const TSmallPoint h = list.GetItem(i)->Location;
      EXPECT_NE(Map().GetPort(h.x, h.y), TPortTypes::ptNone) << Map().GetCityPortNameProper(h);
      EXPECT_TRUE(Map().CoastalHex(h.x, h.y)) << Map().GetCityPortNameProper(h);
      result.push_back(Map().GetCityPortNameProper(h.x, h.y));
    }
    return result;
  };
  // The array of lists is indexed by the numeric value of the power, so its layout has to follow
  // the order of the TMajorCountries enum.
  const auto ordered = [&](TMajorCountries mc) {
    return names(*places.MajorPowerSupplyPortsInOrder[static_cast<std::size_t>(mc)]);
  };
  // Comparing vectors checks the order as well as the contents: the same four ports in another
  // sequence would fail.
  EXPECT_EQ(ordered(TMajorCountries::mcJapan),
            (std::vector<std::string>{"Ominato", "Tokyo", "Osaka", "Fukuoka"}));
  EXPECT_EQ(ordered(TMajorCountries::mcChina),
            (std::vector<std::string>{"Canton", "Shanghai", "Tientsin", "Hanoi", "Vladivostok",
                                      "Pusan", "Rangoon", "Calcutta", "Bombay"}));
  EXPECT_EQ(ordered(TMajorCountries::mcUnitedStates),
            (std::vector<std::string>{"Norfolk", "San Diego", "New Orleans", "Vancouver", "Québec",
                                      "Moosonee", "Belfast", "Puerto San José"}));
  // For these five powers only the length of the list is fixed here, 49 ports each. The order is
  // not compared, but ordered still checks each entry as a coastal port.
  for (const TMajorCountries mc :
       {TMajorCountries::mcGermany, TMajorCountries::mcItaly, TMajorCountries::mcVichyFrance,
        TMajorCountries::mcFrance, TMajorCountries::mcUSSR}) {
    EXPECT_EQ(ordered(mc).size(), 49u);
  }
  EXPECT_EQ(ordered(TMajorCountries::mcCommonwealth).size(), 18u);
}

TEST_F(ShippedWorldTest, TheCountryIdsTheRulesUse) {
  // These ids are written as plain numbers in the rules, so the countries must keep their places
  // in the table. Inserting a row ahead of them would shift the meaning of each number.
  EXPECT_EQ(Countries().GetItem(74)->Name(), "Greenland");
  EXPECT_EQ(Countries().GetItem(179)->Name(), "Iceland");
  // Sub-countries whose troops count against their home country.
  for (const int id : {60, 168, 205, 206, 213}) {
    const TGovernedArea* area = Countries().GetItem(static_cast<std::uint8_t>(id));
    // Fatal, because both the class check and its failure message go through the pointer.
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
    // Finding the name is not enough: an area can be in the table and yet own no hex. Poland and
    // Eastern Poland, for instance, are separate entries and each needs land.
    EXPECT_TRUE(area->HasHexes) << name;
  }
}

// The hexes the rules give by column and row.
TEST_F(ShippedWorldTest, HexesTheRulesFixByCoordinates) {
  const TNamedPlaces& places = *Map().NamedPlaces;
  // One expected hex. A null country means that this table does not check the owner.
  struct TFixed {
    int c, r;
    const char* country;
  };
  // Compares a list of the rules with a table, regardless of order. Equal counts together with
  // every table hex being found prove that both hold the same hexes, as long as the table repeats
  // none. The fatal count check leaves only this lambda, so the later lists are still examined.
  const auto check = [&](const THexList& list, const std::vector<TFixed>& hexes) {
    ASSERT_EQ(list.Count(), static_cast<std::int32_t>(hexes.size()));
    for (const TFixed& f : hexes) {
      // The list must contain the hex, and the hex must be land. The owner is compared only where
      // the table names one.
      EXPECT_TRUE(list.SearchHex(Hex(f.c, f.r))) << f.c << "," << f.r;
      EXPECT_FALSE(Map().SeaHex(f.c, f.r)) << f.c << "," << f.r;
      if (f.country != nullptr) {
        EXPECT_EQ(CountryOf(Hex(f.c, f.r)), f.country) << f.c << "," << f.r;
      }
    }
  };
  // The canals join the seas beside their ports.
  check(places.KielCanalHexes,
        {{36, 46, "Germany"}, {37, 46, "Germany"}, {35, 47, "Germany"}, {36, 47, "Germany"}});
  check(places.SuezCanalHexes,
        {{60, 82, "Egypt"}, {61, 82, "Egypt"}, {60, 83, "Egypt"}, {61, 83, "Egypt"}});
  check(places.PanamaCanalHexes,
        {{308, 105, "Canal Zone"}, {308, 106, "Canal Zone"}, {309, 106, "Canal Zone"}});
  // The owners are left out here because the loop further down checks them for both gate hexes.
  check(places.ResourceRouteGateHexes, {{133, 92, nullptr}, {134, 93, nullptr}});
  check(places.ResourceRouteBarredHexes, {{131, 88, nullptr},
                                          {131, 89, nullptr},
                                          {132, 90, nullptr},
                                          {132, 91, nullptr},
                                          {136, 91, nullptr},
                                          {136, 92, nullptr},
                                          {135, 92, nullptr}});
  // The gate hexes stand on the border of Indochina and China.
  for (const TSmallPoint h : {Hex(133, 92), Hex(134, 93)}) {
    EXPECT_EQ(CountryOf(h), "French Indo-China");
    // Looks at all six neighbours and is satisfied by a single one in Nationalist China. A
    // neighbour without a country yields "(none)" and simply does not count.
    bool border = false;
    for (THexsideRange side = 0; side < 6; ++side) {
      // AdjacentHex gives no sign when a neighbour is off the map. That does no harm here, as
      // these two hexes lie well inside it.
      const TSmallPoint n = TMap::AdjacentHex(h.x, h.y, side);
      border = border || CountryOf(n) == "Nationalist China";
    }
    EXPECT_TRUE(border) << h.x << "," << h.y;
  }
  // Siberia's sites in play in Fascist Tide, each a city with a factory.
  check(places.FascistTideSiberiaHexes, {{79, 35, "Siberia"},
                                         {80, 45, "Siberia"},
                                         {85, 43, "Siberia"},
                                         {90, 42, "Siberia"},
                                         {87, 45, "Siberia"},
                                         {94, 38, "Siberia"},
                                         {77, 58, "Siberia"},
                                         {101, 43, "Siberia"},
                                         {99, 50, "Siberia"},
                                         {101, 53, "Siberia"}});
  // Walks the list of the rules itself, whose contents the call above has just compared with the
  // table. Each site needs both a city and a factory, since either one alone would not do.
  for (std::int32_t i = 0; i < places.FascistTideSiberiaHexes.Count(); ++i) {
    const TSmallPoint h = places.FascistTideSiberiaHexes.GetItem(i);
    EXPECT_NE(Map().GetCity(h.x, h.y), TCityTypes::cyNone) << h.x << "," << h.y;
    EXPECT_TRUE(Map().GetFactoryHex(h.x, h.y)) << h.x << "," << h.y;
  }
  // Siberian oil in play in Fascist Tide.
  for (const TSmallPoint h : {Hex(74, 60), Hex(78, 68), Hex(77, 68)}) {
    EXPECT_EQ(CountryOf(h), "Siberia") << h.x << "," << h.y;
    EXPECT_TRUE(Map().GetOil(h.x, h.y)) << h.x << "," << h.y;
  }
  // Resources: the Soviet one of Day of Infamy, the two that Barbarossa
  // leaves out (the hexes of Perm and Sverdlovsk), the northern Soviet one
  // of Barbarossa, and the three of the USSR-Japan peace.
  for (const TSmallPoint h : {Hex(145, 52), Hex(88, 39), Hex(84, 37), Hex(63, 29), Hex(149, 81),
                              Hex(143, 73), Hex(148, 77)}) {
    // Only the presence of resources is checked, not the amount.
    EXPECT_GT(Map().GetResources(h.x, h.y), 0) << h.x << "," << h.y;
  }
  EXPECT_EQ(CountryOf(Hex(145, 52)), "Siberia");
  // Ties the two names to the coordinates used in the resource loop above. If either city moved on
  // the map, the bare coordinates would no longer stand for it.
  EXPECT_EQ(Place("Perm"), Hex(84, 37));
  EXPECT_EQ(Place("Sverdlovsk"), Hex(88, 39));
  for (const TSmallPoint h : {Hex(149, 81), Hex(143, 73), Hex(148, 77)})
    EXPECT_EQ(CountryOf(h), "Nationalist China") << h.x << "," << h.y;
  // Only one of the two northern Soviet resource hexes holds any.
  EXPECT_EQ(Map().GetResources(54, 21), 0);
  EXPECT_EQ(CountryOf(Hex(63, 29)), "Karelia");
  // The corner of the Soviet Far East that a peace may cede.
  EXPECT_EQ(CountryOf(Hex(155, 46)), "Siberia");
  // The eight objectives of Barbarossa, objective cities all.
  const std::vector<std::pair<TSmallPoint, const char*>> objectives{
      {Hex(48, 37), "Helsinki"}, {Hex(52, 37), "Leningrad"}, {Hex(61, 43), "Moscow"},
      {Hex(46, 50), "Warsaw"},   {Hex(57, 52), "Kiev"},      {Hex(42, 57), "Vienna"},
      {Hex(45, 58), "Budapest"}, {Hex(52, 61), "Bucharest"}};
  // Starts from the coordinates and asks for the name, the reverse of a lookup by name. It
  // therefore also covers cities that are missing from the table of named places.
  for (const auto& [h, name] : objectives) {
    EXPECT_TRUE(Map().GetObjective(h.x, h.y)) << name;
    EXPECT_NE(Map().GetCity(h.x, h.y), TCityTypes::cyNone) << name;
    EXPECT_EQ(Map().GetCityPortNameProper(h.x, h.y), name);
  }
  // The German factories that take neutral trade in Barbarossa.
  for (const TSmallPoint h : {Hex(39, 52), Hex(35, 55), Hex(34, 52), Hex(43, 57), Hex(39, 50)}) {
    EXPECT_TRUE(Map().GetFactoryHex(h.x, h.y)) << h.x << "," << h.y;
    // The country must be under some major power; which one is not fixed here.
    EXPECT_NE(Map().GetHexCountry(h.x, h.y)->ControllingMajorPower(), nullptr);
  }
  // The Maginot line's forts, which most scenarios take away.
  for (const TSmallPoint h : {Hex(33, 55), Hex(34, 55), Hex(34, 56), Hex(33, 57)}) {
    EXPECT_EQ(CountryOf(h), "France") << h.x << "," << h.y;
    // The fort may be recorded as either the left or the right kind, on whichever hexside of the
    // hex, so one of the two is enough. The fortresses below must show both kinds.
    EXPECT_TRUE(Map().AnyHexsideTerrain(h.x, h.y, hsFortL) ||
                Map().AnyHexsideTerrain(h.x, h.y, hsFortR))
        << h.x << "," << h.y;
  }
  for (const char* fortress : {"Singapore", "Sevastopol"}) {
    const TSmallPoint h = Place(fortress);
    EXPECT_TRUE(Map().AnyHexsideTerrain(h.x, h.y, hsFortL)) << fortress;
    EXPECT_TRUE(Map().AnyHexsideTerrain(h.x, h.y, hsFortR)) << fortress;
  }
  // China's hexes that Japan holds in 1941, and the one it does not.
  for (const TSmallPoint h : {Hex(139, 74), Hex(139, 75), Hex(140, 75), Hex(141, 75)})
    EXPECT_EQ(CountryOf(h), "Nationalist China") << h.x << "," << h.y;
  // Where new map windows look when there is no capital.
  EXPECT_FALSE(Map().SeaHex(35, 56));
  // Lend-lease to China arrives at Kunming; Chinese units set up at Lashio.
  EXPECT_EQ(CountryOf(Hex(130, 89)), "Nationalist China");
  EXPECT_EQ(CountryOf(Hex(124, 90)), "Burma");
}

// The Burma road runs over the hexsides the rules list, from land to land,
// from Burma into China.
TEST_F(ShippedWorldTest, BurmaRoadHexsides) {
  // Each entry is column, row and side, and names one hexside from one of its two hexes. Use sides
  // 0 to 2 only: the scan of the map below reads just these, so an entry with side 3 to 5 would
  // never be matched there.
  const std::vector<std::array<int, 3>> road = {
      {124, 89, 2}, {126, 88, 0}, {127, 88, 0}, {128, 88, 0}, {129, 88, 0},
      {130, 88, 0}, {131, 88, 0}, {132, 88, 0}, {133, 88, 0}, {133, 88, 2},
      {134, 87, 0}, {135, 87, 0}, {136, 87, 0}, {136, 87, 2}, {138, 86, 0},
      {138, 86, 2}, {139, 85, 0}, {140, 85, 0}, {141, 85, 0}, {142, 85, 0}};
  // Keyed by the packed hex together with the side, because a hex can carry the road on more than
  // one side: 133,88 is listed with side 0 and with side 2.
  std::set<std::pair<std::uint32_t, int>> listed;
  for (const auto& [c, r, side] : road) {
    EXPECT_TRUE(Map().GetHexsideTerrain(c, r, static_cast<THexsideRange>(side), hsBurmaRoad))
        << c << "," << r << " " << side;
    // The hex across the side must be land too, so that the road never runs along or into the sea.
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

// Land held at the start of a year's scenarios by another country than its
// own: the alternate-control file.
TEST_F(ShippedWorldTest, CapturedHexesByYear) {
  // Builds the expected mask with one bit per year, bit 0 for 1936. For 1938 to 1945 it sets bits
  // 2 to 9, which makes 1020; for 1940 alone it sets bit 4, which makes 16. A year before 1936
  // would give a negative shift, so none may be passed.
  const auto years = [](int first, int last) {
    TAlternateYears set = 0;
    for (int year = first; year <= last; ++year)
      set = static_cast<TAlternateYears>(set | (1u << (year - 1936)));
    return set;
  };
  // A city, the country that holds it by the alternate-control file, and the first and last year
  // of that, both included. Without a holder the years are not read and stand at 0.
  struct TCase {
    const char* city;
    const char* holder;  // nullptr: none
    int first, last;
  };
  const TCase cases[] = {
      {"Peking", "Japan", 1938, 1945},    {"Shanghai", "Japan", 1938, 1945},
      {"Hankow", "Japan", 1939, 1945},    {"Canton", "Japan", 1939, 1945},
      {"Chengchow", nullptr, 0, 0},       {"Chungking", nullptr, 0, 0},
      {"Prague", "Germany", 1939, 1944},  {"Warsaw", "Germany", 1940, 1944},
      {"Oslo", "Germany", 1940, 1944},    {"Athens", "Germany", 1941, 1944},
      {"Kiev", "Germany", 1941, 1943},    {"Minsk", "Germany", 1941, 1943},
      {"Moscow", nullptr, 0, 0},          {"Leningrad", nullptr, 0, 0},
      {"Tallinn", "USSR", 1940, 1940},    {"Tirana", "Italy", 1939, 1943},
      {"Singapore", "Japan", 1942, 1945}, {"Rangoon", "Japan", 1942, 1945},
      {"Manila", "Japan", 1942, 1945},    {"London", nullptr, 0, 0},
      {"Paris", nullptr, 0, 0},           {"Berlin", nullptr, 0, 0},
  };
  for (const TCase& k : cases) {
    std::int32_t c = -1, r = -1;
    // Fatal, because the record is fetched at the position this search fills in.
    ASSERT_TRUE(Map().FindCity(k.city, c, r, false)) << k.city;
    const TAlternateControlRecord record = Map().AlternateControl.GetItem(c, r);
    if (k.holder == nullptr) {
      // A Country of 255 marks a hex with no alternate holder. The continue then keeps the null
      // holder away from the lookup by name below.
      EXPECT_EQ(record.Country, 255) << k.city;
      continue;
    }
    EXPECT_EQ(record.Country, Countries().FindData(k.holder)->ID) << k.city;
    // The whole mask is compared, so a year too many fails just as a missing one does.
    EXPECT_EQ(record.Years, years(k.first, k.last)) << k.city;
  }
}

// The trunk railways join the powers' capitals across each continent, and
// keep off the Burma road, whose hexsides cannot also hold rail.
TEST_F(ShippedWorldTest, RailwaysJoinTheCapitals) {
  // Uses EXPECT because the fatal ASSERT macros need a function returning void, and this lambda
  // returns a hex.
  const auto city = [this](const char* name) {
    std::int32_t c = -1, r = -1;
    EXPECT_TRUE(Map().FindCity(name, c, r, false)) << name;
    return Hex(c, r);
  };
  // Collects every hex that can be reached by rail from a city, as packed positions. It is a
  // depth-first search with its own stack, so a long line cannot exhaust the call stack.
  const auto reached = [&](const char* from) {
    std::set<std::uint32_t> seen;
    const TSmallPoint start = city(from);
    // Null if the city has no rail. The null still goes on the stack, is reported by the check
    // below, and is dropped by the loop, which leaves an empty set.
    std::vector<const TRailHexData*> todo{Map().GetRailHexData(start.x, start.y)};
    EXPECT_NE(todo.back(), nullptr) << from;
    while (!todo.empty()) {
      const TRailHexData* hex = todo.back();
      todo.pop_back();
      // Skips null links and hexes already visited. The insert both tests and marks: its second
      // value is false for a hex seen before, which is what ends the search on a network with
      // loops.
      if (hex == nullptr || !seen.insert(Hex(hex->RColumn, hex->RRow).Packed()).second) continue;
      // Pushes all links unfiltered, even null ones or the hex just left, since the test on
      // popping sorts them out.
      for (const TRailHexData* next : hex->RAdjacent) todo.push_back(next);
    }
    return seen;
  };
  const auto joins = [&](const std::set<std::uint32_t>& network, const char* place) {
    return network.count(city(place).Packed()) != 0;
  };
  // Searched once and used for both lists below, the cities that must be on the network and those
  // that must not.
  const std::set<std::uint32_t> eurasia = reached("Berlin");
  for (const char* place :
       {"Paris", "Rome", "Madrid", "Lisbon", "Moscow", "Leningrad", "Kiev", "Istanbul", "Baku",
        "Sverdlovsk", "Tashkent", "Vladivostok", "Pusan", "Tientsin", "Shanghai", "Canton"}) {
    EXPECT_TRUE(joins(eurasia, place)) << place;
  }
  // Seas and gaps of 1939 part the networks.
  for (const char* place : {"London", "Stockholm", "Calcutta", "Hanoi", "Singapore", "Tokyo"})
    EXPECT_FALSE(joins(eurasia, place)) << place;
  const std::set<std::uint32_t> america = reached("Norfolk");
  for (const char* place :
       {"San Diego", "New Orleans", "Vancouver", "Québec", "Moosonee", "Halifax", "Mexico City"}) {
    EXPECT_TRUE(joins(america, place)) << place;
  }
  const std::vector<std::pair<const char*, const char*>> lines{
      {"London", "Glasgow"},        {"Stockholm", "Narvik"},   {"Delhi", "Bombay"},
      {"Tokyo", "Osaka"},           {"Rangoon", "Lashio"},     {"Hanoi", "Kunming"},
      {"Bangkok", "Singapore"},     {"Cape Town", "Pretoria"}, {"Sydney", "Perth"},
      {"Buenos Aires", "Santiago"}, {"Cairo", "Haifa"}};
  // Runs a new search for each pair, as these lines belong to different networks. Only the link
  // from the first city to the second is tested.
  for (const auto& [from, to] : lines) EXPECT_TRUE(joins(reached(from), to)) << from << " " << to;
  for (int r = 0; r < kMapRows; ++r) {
    for (int c = 0; c < kMapColumns; ++c) {
      for (THexsideRange side = 0; side < 3; ++side) {
        // Fetches all terrain of the hexside as one bit mask, so the road and the rail can be
        // tested on the same value.
        const THexsideTerrainSet set = Map().GetHexsideTerrainSet(c, r, side);
        if ((set & HexsideBit(hsBurmaRoad)) != 0) {
          EXPECT_EQ(set & HexsideBit(hsRail), 0) << c << "," << r;
        }
      }
    }
  }
}

// Islands stay islands where the water between is wider than a strait;
// the Danish straits join their shores by straits hexsides.
TEST_F(ShippedWorldTest, IslandsStandApart) {
  const auto city = [this](const char* name) {
    std::int32_t c = -1, r = -1;
    EXPECT_TRUE(Map().FindCity(name, c, r, false)) << name;
    return Hex(c, r);
  };
  // Searches outward from the first city over land hexes and returns true on reaching the second.
  // An empty stack means that the whole connected land has been walked without finding it. Only
  // sea hexes block the way: the terrain of the hexsides is not consulted, so a strait, river or
  // lake hexside between two land hexes can be crossed.
  const auto overLand = [&](const char* from, const char* to) {
    const TSmallPoint start = city(from), goal = city(to);
    std::set<std::uint32_t> seen{start.Packed()};
    std::vector<TSmallPoint> todo{start};
    while (!todo.empty()) {
      const TSmallPoint h = todo.back();
      todo.pop_back();
      if (h == goal) return true;
      for (THexsideRange side = 0; side < 6; ++side) {
        TSmallPoint n;
        // AdjacentHexLegal fills n and returns false at the edge of the map. It has to come first,
        // so that SeaHex is not asked about a position outside.
        if (!TMap::AdjacentHexLegal(h.x, h.y, side, n) || Map().SeaHex(n.x, n.y)) continue;
        // Hexes are marked when pushed, so none enters the stack twice. The start was marked when
        // the set was made.
        if (seen.insert(n.Packed()).second) todo.push_back(n);
      }
    }
    return false;
  };
  for (const auto& [a, b] :
       std::vector<std::pair<const char*, const char*>>{{"London", "Paris"},
                                                        {"London", "Dublin"},
                                                        {"Valletta", "Palermo"},
                                                        {"Palermo", "Cagliari"},
                                                        {"Tokyo", "Seoul"},
                                                        {"Taihoku", "Amoy"},
                                                        {"Colombo", "Madras"},
                                                        {"Rhodes", "Izmir"},
                                                        {"Port of Spain", "Caracas"},
                                                        {"Heraklion", "Athens"},
                                                        {"Havana", "Miami"},
                                                        {"Reykjavik", "Glasgow"},
                                                        {"Batavia", "Singapore"},
                                                        {"Hobart", "Melbourne"},
                                                        {"Christchurch", "Wellington"}}) {
    EXPECT_FALSE(overLand(a, b)) << a << " " << b;
  }
  // The counterpart to the pairs above: a search that never found anything would pass all of
  // those, but fail here.
  EXPECT_TRUE(overLand("Paris", "Vladivostok"));
  EXPECT_TRUE(overLand("Cape Town", "Cairo"));
  EXPECT_TRUE(overLand("Halifax", "Buenos Aires"));
  // Counts the straits hexsides in columns and rows 30 to 49, the area around Denmark. Reading
  // only sides 0 to 2 keeps a hexside from being counted a second time from the hex across it.
  int straits = 0;
  for (int r = 30; r < 50; ++r) {
    for (int c = 30; c < 50; ++c) {
      for (THexsideRange side = 0; side < 3; ++side)
        straits += Map().GetHexsideTerrain(c, r, side, hsStraits) ? 1 : 0;
    }
  }
  EXPECT_EQ(straits, 3);
}

TEST_F(ShippedWorldTest, TheFiftySixSeaAreas) {
  // Fatal, because the tally of sea hexes below has exactly 56 slots and is indexed by the
  // position in this table.
  ASSERT_EQ(SeaAreas().Count(), 56);
  // A copy of the expected names, to be crossed off one by one. Since erase returns 1 only while a
  // name is still there, an unknown or repeated name fails at once, and one that no area bears is
  // left over for the final check that the set is empty.
  std::set<std::string> names(TSeaAreaIDs::kNames.begin(), TSeaAreaIDs::kNames.end());
  std::vector<int> seaHexes(56, 0);
  for (int r = 0; r < kMapRows; ++r) {
    for (int c = 0; c < kMapColumns; ++c) {
      // Tallies the hexes of each area, so that an area without a single sea hex is noticed below.
      if (Map().SeaHex(c, r)) ++seaHexes[Map().GetHexSeaArea(c, r)];
    }
  }
  for (int i = 0; i < SeaAreas().Count(); ++i) {
    TSeaArea& area = *SeaAreas().GetItem(i);
    // The id must equal the position in the table, because hexes and neighbour lists refer to an
    // area by this number.
    EXPECT_EQ(area.ID, i);
    EXPECT_EQ(names.erase(area.Name()), 1u) << area.Name();
    EXPECT_GT(seaHexes[static_cast<std::size_t>(i)], 0) << area.Name();
    EXPECT_FALSE(area.ShortName.empty());
    EXPECT_FALSE(area.GMapName.empty());
    EXPECT_GT(area.SeaAreaGroup, 0) << area.Name();
    // The Caspian is the one sea without a way out.
    EXPECT_EQ(area.AdjacentSeaAreas().Count() == 0, area.Name() == "Caspian Sea") << area.Name();
    for (int k = 0; k < area.AdjacentSeaAreas().Count(); ++k) {
      const std::uint8_t other = area.AdjacentSeaAreas().GetItem(k);
      // Adjacency must be mutual. The neighbour is asked in turn, so a link entered for only one
      // of the two areas fails.
      EXPECT_TRUE(SeaAreas().GetItem(other)->GetAdjacent(area.ID))
          << area.Name() << " / " << SeaAreaName(other);
    }
    // The centre, the name and the ten boxes lie on sea hexes of the area.
    std::vector<TSmallPoint> hexes{area.CenterHex(), area.SeaBoxes().NameLoc()};
    // Five boxes for each side, numbered 0 to 4. With the centre and the name that makes twelve
    // hexes per area.
    for (int box = 0; box < 5; ++box) {
      hexes.push_back(area.SeaBoxes().Box(TSides::sdAllied, box));
      hexes.push_back(area.SeaBoxes().Box(TSides::sdAxis, box));
    }
    for (const TSmallPoint h : hexes) {
      ASSERT_TRUE(TMap::LegalHex(h.x, h.y)) << area.Name();
      EXPECT_TRUE(Map().SeaHex(h.x, h.y)) << area.Name() << " " << h.x << "," << h.y;
      // Being at sea is not enough; the hex must belong to this very area, or its boxes would be
      // drawn in a neighbouring one.
      EXPECT_EQ(Map().GetHexSeaArea(h.x, h.y), i) << area.Name() << " " << h.x << "," << h.y;
    }
  }
  EXPECT_TRUE(names.empty());
  // The passages that the rules open and close.
  const auto adjacent = [this](const char* a, const char* b) {
    // Asks in one direction only. The reverse is already covered by the mutual check in the loop
    // above.
    return SeaAreas().FindData(a)->GetAdjacent(static_cast<std::uint8_t>(SeaAreas().FindSAID(b)));
  };
  for (const auto& [a, b] : std::vector<std::pair<const char*, const char*>>{
           {"Eastern Mediterranean Sea", "Red Sea"},
           {"Eastern Mediterranean Sea", "Black Sea"},
           {"Baltic Sea", "North Sea"},
           {"Western Mediterranean Sea", "Cape St. Vincent"},
           {"North Sea", "Bay of Biscay"},
           {"Gulf of Panama", "Caribbean Sea"},
           {"Western Mediterranean Sea", "Italian Coast"},
           {"Italian Coast", "Eastern Mediterranean Sea"},
           {"Japanese Coast", "Sea of Japan"},
           {"Persian Gulf", "Arabian Sea"}}) {
    EXPECT_TRUE(adjacent(a, b)) << a << " / " << b;
  }
  // Pairs that must stay apart, so that a table joining everything to everything would not pass.
  EXPECT_FALSE(adjacent("Baltic Sea", "Black Sea"));
  EXPECT_FALSE(adjacent("Red Sea", "Caribbean Sea"));
  // The ports of the passages touch the seas on both sides.
  const std::vector<std::pair<const char*, std::set<std::string>>> ports{
      {"Kiel", {"Baltic Sea", "North Sea"}},
      {"Suez", {"Red Sea", "Eastern Mediterranean Sea"}},
      {"Panama City", {"Gulf of Panama", "Caribbean Sea"}},
      {"Colón", {"Gulf of Panama", "Caribbean Sea"}},
      {"Panderma", {"Eastern Mediterranean Sea", "Black Sea"}},
      {"Istanbul", {"Eastern Mediterranean Sea", "Black Sea"}},
      {"Frederikshavn", {"Baltic Sea", "North Sea"}},
      {"Kristiansand", {"North Sea"}},
      {"Copenhagen", {"Baltic Sea"}},
      {"Gibraltar", {"Western Mediterranean Sea", "Cape St. Vincent"}},
      {"Tangier", {"Western Mediterranean Sea", "Cape St. Vincent"}},
      {"Brest", {"Bay of Biscay"}},
      {"Plymouth", {"North Sea", "Bay of Biscay"}},
      {"Leningrad", {"Baltic Sea"}},
      {"Vladivostok", {"Sea of Japan"}},
      {"Astrakhan", {"Caspian Sea"}},
      {"Baku", {"Caspian Sea"}},
      {"Krasnovodsk", {"Caspian Sea"}},
      {"Basra", {"Persian Gulf"}},
      {"Tokyo", {"Japanese Coast"}},
      {"Honolulu", {"Hawaiian Islands"}},
      {"Moosonee", {"Hudson Bay"}},
      {"Sevastopol", {"Black Sea"}},
      {"Archangel", {"Faeroes Gap"}},
  };
  // Each sea in the table must be touched, but further ones are allowed: a port that also reaches
  // another sea does not fail. The name is resolved through Place, so the port has to be among the
  // named places.
  for (const auto& [port, seas] : ports) {
    const TSmallPoint h = Place(port);
    EXPECT_NE(Map().GetPort(h.x, h.y), TPortTypes::ptNone) << port;
    const std::set<std::string> touched = SeaAreasOf(h);
    for (const std::string& sea : seas) EXPECT_TRUE(touched.count(sea)) << port << " " << sea;
  }
  // Murmansk stays open in winter, Archangel freezes.
  EXPECT_FALSE(Map().GetIcedIn(Place("Murmansk").x, Place("Murmansk").y));
  EXPECT_TRUE(Map().GetIcedIn(Place("Archangel").x, Place("Archangel").y));
  // The Suez hex serves the Red Sea only, as far as its sea areas' lists go.
  const TSmallPoint suez = Place("Suez");
  // Two sources are deliberately kept different here. The coastal record of the Suez hex lists
  // both seas, as the table above requires, while the Eastern Mediterranean's own list of adjacent
  // hexes must leave it out. Do not derive one from the other.
  EXPECT_FALSE(SeaAreas().FindData("Eastern Mediterranean Sea")->AdjacentHexes().SearchHex(suez));
}

// The scenarios with fixed sets of sea areas name them by the ids of the
// sea-area file.
TEST_F(ShippedWorldTest, ScenariosPlayTheirOwnSeas) {
  // Loads the world afresh for one scenario and returns the names of its legal sea areas. A
  // computer of its own keeps the shared world of the suite untouched. The scope is declared after
  // the computer and is therefore destroyed before it.
  const auto legal = [](TScenarioType scenario) {
    testing::Computer computer;
    SessionScope scope(computer.session);
    computer.scripted.program().programFolder = std::string(VELTRANA_DATA) + "/..";
    // Must be set before the load, as the legal areas are read straight after it and nothing is
    // recalculated in between.
    computer.session.setup.scenario = scenario;
    EXPECT_TRUE(LoadMapCSVFiles(computer.session, StandardMapPath(computer.session)));
    std::set<std::string> names;
    for (std::int32_t i = 0; i < computer.session.seaAreas->Count(); ++i) {
      const TSeaArea& area = *computer.session.seaAreas->GetItem(i);
      if (area.LegalSeaArea) names.insert(area.Name());
    }
    // Releases the map while the scope is still open, as the teardown of the suite does.
    computer.session.map.reset();
    return names;
  };
  // The whole set is compared, so one extra sea would fail. The next two scenarios are only
  // sampled, with some seas that must be in play and some that must not.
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
  // With all 56 areas legal, none is left out of the global game.
  EXPECT_EQ(legal(TScenarioType::scGlobalWar).size(), 56u);
}

// Every land hex has a country and a land region, every sea hex a sea area;
// a coast lies exactly between land and sea, and the coastal record of a hex
// lists the sea areas it touches; rivers, lakes and roads join land hexes.
TEST_F(ShippedWorldTest, TheMapIsSound) {
  // Terrain that makes sense only between two land hexes. A hexside with even one of these bits
  // must not touch the sea on either side.
  const THexsideTerrainSet landSides = HexsideBit(hsRiver) | HexsideBit(hsLake) |
                                       HexsideBit(hsAlpine) | HexsideBit(hsRail) |
                                       HexsideBit(hsRoad) | HexsideBit(hsBurmaRoad);
  int land = 0;
  for (int r = 0; r < kMapRows; ++r) {
    for (int c = 0; c < kMapColumns; ++c) {
      const bool sea = Map().SeaHex(c, r);
      if (sea) {
        // The table has 56 areas, ids 0 to 55, so a larger number would point past its end.
        EXPECT_LT(Map().GetHexSeaArea(c, r), 56) << c << "," << r;
      } else {
        ++land;
        const TGovernedArea* country = Map().GetHexCountry(c, r);
        // Fatal, as the next line reads through the pointer.
        ASSERT_NE(country, nullptr) << c << "," << r;
        EXPECT_TRUE(country->HasHexes);
        // A hex that is wholly lake belongs to a country but is excused from having a land region.
        if (Map().GetTerrain(c, r) != TTerrainTypes::teLake) {
          EXPECT_GT(Map().GetLandRegionID(c, r), 0) << c << "," << r;
        }
      }
      // The sea areas of the neighbouring sea hexes, gathered from the map itself to be held
      // against the stored coastal record further down.
      std::set<std::uint8_t> touched;
      // All six sides are read here, not three, so each hexside inside the map is checked from
      // both of its hexes, and a terrain entry that differs between them can be caught.
      for (THexsideRange side = 0; side < 6; ++side) {
        TSmallPoint n;
        if (!TMap::AdjacentHexLegal(c, r, side, n)) continue;
        const bool otherSea = Map().SeaHex(n.x, n.y);
        const THexsideTerrainSet set = Map().GetHexsideTerrainSet(c, r, side);
        // Water along a hexside between two shores is a strait.
        const bool straits = (set & HexsideBit(hsStraits)) != 0;
        // The comparison binds tighter than the or, so a coast is expected where exactly one hex
        // is sea, or where there is a strait. Land beside sea needs the coast bit, sea beside sea
        // must not have it, and land beside land has it only with a strait.
        EXPECT_EQ((set & HexsideBit(hsCoast)) != 0, sea != otherSea || straits)
            << c << "," << r << " side " << int{side};
        if (straits) {
          EXPECT_FALSE(sea || otherSea) << c << "," << r;
        }
        if ((set & landSides) != 0) {
          EXPECT_FALSE(sea || otherSea) << c << "," << r;
        }
        // Filled for land hexes only, since a sea hex has no coastal record to compare.
        if (!sea && otherSea) touched.insert(Map().GetHexSeaArea(n.x, n.y));
      }
      // Sea hexes leave here, after their hexsides have been checked; what follows concerns the
      // coastal record of land hexes.
      if (sea) continue;
      const PCoastalData data = Map().AdjacentSeaAreaDataPtr(c, r);
      // No sea beside the hex, so nothing can be compared. An ordinary inland hex needs no record,
      // but a port does, with at least one sea area in it.
      if (touched.empty()) {
        if (Map().GetPort(c, r) != TPortTypes::ptNone) {
          // A port on a sound or a river mouth reaches its sea without a
          // sea hex beside it.
          ASSERT_NE(data, nullptr) << "port " << c << "," << r;
          EXPECT_GT(data->AdjacentTotal, 0) << c << "," << r;
        }
        continue;
      }
      ASSERT_NE(data, nullptr) << c << "," << r;
      std::set<std::uint8_t> listed;
      for (int i = 0; i < data->AdjacentTotal; ++i)
        listed.insert(data->Adjacent[static_cast<std::size_t>(i)]);
      for (const std::uint8_t id : touched) {
        // The record must contain the areas touched, and may list more. A hex that touches four or
        // more different areas is not compared.
        if (touched.size() <= 3) {
          EXPECT_TRUE(listed.count(id)) << c << "," << r;
        }
      }
    }
  }
  // A lower bound on the land, because a map that was nearly all sea would pass the checks above
  // with little to examine.
  EXPECT_GT(land, 15000);
  // Every port is a coastal hex, every capital of a country of its own a
  // city; a colony without a city governs from a hex of its own land.
  for (std::int32_t i = 0; i < Map().FPortList.Count(); ++i) {
    const TSmallPoint h = Map().FPortList.GetItem(i)->Location;
    EXPECT_TRUE(Map().CoastalHex(h.x, h.y)) << Map().GetCityPortNameProper(h);
  }
  for (std::int32_t id = 0; id < Countries().Count(); ++id) {
    // An id without a country gives null, and a country that is not a minor one gives a null
    // minor. Both are passed over by the test two lines down.
    const TGovernedArea* area = Countries().GetItem(static_cast<std::uint8_t>(id));
    const TMinorCountry* minor = area == nullptr ? nullptr : area->AsMinorCountry();
    if (minor == nullptr || area->Name() == "Vichy France") continue;
    const TSmallPoint capital = minor->OriginalCapitalField();
    // A country that is its own parent counts as independent and falls through to the city check.
    // One with another parent and no city at its capital needs that capital on its own land, and
    // only if it has any hexes.
    if (area->Parent() != area && Map().GetCity(capital.x, capital.y) == TCityTypes::cyNone) {
      if (area->HasHexes) {
        EXPECT_EQ(Map().GetHexCountry(capital.x, capital.y), area) << area->Name();
      }
      continue;
    }
    // Reached by independent countries, and by dependent ones that do have a city, for which it
    // holds already.
    EXPECT_NE(Map().GetCity(capital.x, capital.y), TCityTypes::cyNone) << area->Name();
  }
  // The geography files name a region, an area of operations and a theatre
  // for every land hex.
  EXPECT_GT(Map().TheatersOfOperations.Count(), 1);
  EXPECT_NE(Map().GetTheaterOfOp(Place("Berlin").x, Place("Berlin").y), nullptr);
}

}  // namespace
}  // namespace veltrana
