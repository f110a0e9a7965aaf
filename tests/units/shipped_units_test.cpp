// The unit data that ships with the program, loaded by the real readers on
// the shipped world as a new game loads them: every row and history reads
// without a message, every unit belongs to a country of the country files,
// and the units the rules look up by name are there.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/sub_country.h"
#include "support/session_fixture.h"
#include "units/air_unit.h"
#include "units/country_unit_list.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"
#include "units/unit_data_files.h"
#include "units/unit_stacks.h"
#include "ui/main_form.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/map_loader.h"
#include "support/test_paths.h"

namespace veltrana {
namespace {

using enum TUnitType;

// One computer with the shipped world and units, loaded once for the suite.
class ShippedUnitsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    computer_ = new testing::Computer;
    SessionScope scope(computer_->session);
    const std::string folder = std::string(VELTRANA_DATA) + "/..";
    computer_->scripted.program().programFolder = folder;
    mapLoaded_ = LoadMapCSVFiles(computer_->session, StandardMapPath(computer_->session));
    computer_->session.control.CreatingNewGame = true;
    CreateUnitStacks(computer_->session);
    unitsLoaded_ = mapLoaded_ && LoadGameUnits(computer_->session, folder);
    if (unitsLoaded_) computer_->session.gameUnits->PostProcess();
  }
  static void TearDownTestSuite() {
    {
      SessionScope scope(computer_->session);
      computer_->session.gameUnits.reset();
      computer_->session.map.reset();
    }
    delete computer_;
    computer_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(mapLoaded_);
    ASSERT_TRUE(unitsLoaded_) << FirstMessage();
  }

  static std::string FirstMessage() {
    const auto& shown = computer_->messages().Shown();
    return shown.empty() ? std::string("no message") : shown.front().text;
  }

  SessionScope scope_{computer_->session};
  Session& session() { return computer_->session; }
  TUnitTable& Units() { return *session().gameUnits; }
  TMap& Map() { return *session().map; }
  TCountryTable& Countries() { return session().countries->AllCountries; }

  TSubCountry& Country(const char* name) {
    TGovernedArea* area = Countries().FindData(name);
    EXPECT_NE(area, nullptr) << name;
    TSubCountry* sub = area == nullptr ? nullptr : area->AsSubCountry();
    EXPECT_NE(sub, nullptr) << name;
    return *sub;
  }
  std::vector<TUnit*> All() {
    std::vector<TUnit*> units;
    for (std::int32_t i = 0; i < Units().Count(); ++i) {
      if (TUnit* u = Units().GetItem(i)) units.push_back(u);
    }
    return units;
  }
  // The units of a country with that name.
  std::vector<TUnit*> Named(const char* country, const std::string& name) {
    std::vector<TUnit*> found;
    TCountryUnitList& list = CountryUnits(Country(country));
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      if (list.GetItem(i)->Name() == name) found.push_back(list.GetItem(i));
    }
    return found;
  }

  static testing::Computer* computer_;
  static bool mapLoaded_;
  static bool unitsLoaded_;
};

testing::Computer* ShippedUnitsTest::computer_ = nullptr;
bool ShippedUnitsTest::mapLoaded_ = false;
bool ShippedUnitsTest::unitsLoaded_ = false;

TEST_F(ShippedUnitsTest, LoadWithoutAMessageAndEveryUnitHasItsIdAndCountry) {
  EXPECT_TRUE(computer_->messages().Shown().empty()) << FirstMessage();
  EXPECT_TRUE(computer_->messages().Asked().empty());
  for (const std::string& line : computer_->trace().lines) ADD_FAILURE() << line;
  std::set<int> ids;
  std::map<TUnitType, int> kinds;
  for (TUnit* u : All()) {
    const int id = u->UnitIDRead();
    EXPECT_TRUE(id >= 1 && id <= 8050) << id;
    EXPECT_TRUE(ids.insert(id).second) << id;
    EXPECT_EQ(Units().GetItem(Units().UnitIDPosition(id) - 1), u) << id;
    EXPECT_FALSE(u->Name().empty()) << id;
    EXPECT_FALSE(u->AbbreviatedName.empty()) << id;
    EXPECT_NE(u->Name(), "Notional") << "the game makes its own notional unit";
    // Every counter but the plants, which have no history file, has its history.
    if (dynamic_cast<const TSyntheticOilUnit*>(u) == nullptr) {
      EXPECT_FALSE(u->History.empty()) << u->Name();
    }
    ++kinds[u->StoredUnitType()];
    // Units live in the lists of countries, not of territories.
    const TGovernedArea* area = Countries().GetItem(u->Country());
    ASSERT_NE(area, nullptr) << u->Name() << " country " << int{u->Country()};
    EXPECT_NE(area->AsSubCountry(), nullptr) << u->Name() << " of " << area->Name();
    EXPECT_GE(u->Year(), 1936) << u->Name();
    EXPECT_LE(u->Year(), 1946) << u->Name();
  }
  EXPECT_GT(ids.size(), 3000u);
  // Every kind of counter that a set-up can ask for is in the data.
  for (const TUnitType t : {utInfantry,         utCavalry,      utParatroop,  utAirLanding,
                            utMarine,           utMountain,     utSki,        utEngineer,
                            utInfantryHQ,       utArmorHQ,      utPartisanHQ, utMilitia,
                            utWarlord,          utTerritorial,  utGarrison,   utMotorized,
                            utMechanized,       utArmor,        utArtillery,  utRailwayGun,
                            utAntiTank,         utLightAntiAir, utSupply,     utCarrier,
                            utLightCarrier,     utBattleship,   utCruiser,    utLightCruiser,
                            utAuxiliaryCruiser, utASWEscort,    utASWCarrier, utAmphibious,
                            utNavalTransport,   utNavalSupply,  utLiner,      utSubmarine,
                            utFrogmen,          utFighter,      utCarrierAir, utNavalAir,
                            utLandAir,          utAirTransport, utVWeapon,    utABomb,
                            utSynthOil}) {
    EXPECT_GT(kinds[t], 0) << UnitTypeNames(t);
  }
}

// Every major power and every minor country that fields an army has units
// from the start of the war, and the major powers gain new ones each year.
TEST_F(ShippedUnitsTest, EveryPowerHasAForcePoolByYear) {
  std::map<std::string, std::map<int, int>> byYear;  // controlling power -> year -> units
  for (TUnit* u : All()) {
    const TGovernedArea* area = Countries().GetItem(u->Country());
    const TGovernedArea* parent = area->Parent() ? area->Parent() : area;
    ++byYear[parent->Name()][u->Year()];
  }
  for (const char* power :
       {"Germany", "Italy", "Japan", "China", "Commonwealth", "France", "United States", "USSR"}) {
    const std::map<int, int>& years = byYear[power];
    int early = 0;
    for (const auto& [year, count] : years) early += year <= 1939 ? count : 0;
    EXPECT_GT(early, 20) << power;
    if (std::string(power) == "China") continue;
    for (int year = 1940; year <= 1943; ++year) {
      EXPECT_GT(years.count(year), 0u) << power << " " << year;
    }
  }
  // Austria and Czechoslovakia are gone before any scenario starts; a colony
  // (a minor country that is another's) fields no army of its own.
  for (std::int32_t id = 0; id < Countries().Count(); ++id) {
    TGovernedArea* area = Countries().GetItem(static_cast<std::uint8_t>(id));
    if (area == nullptr || !area->IsExactly(TCountryClass::MinorCountry)) continue;
    if (area->Parent() != area) continue;
    if (area->Name() == "Austria" || area->Name() == "Czechoslovakia") continue;
    EXPECT_GT(CountryUnits(*area->AsSubCountry()).Count(), 0) << area->Name();
  }
}

// The names that the set-up, the transfers of ships and the reserved names
// look up; each must name exactly one unit of its country, of the right
// kind.
TEST_F(ShippedUnitsTest, TheUnitsLookedUpByNameAreThere) {
  struct Lookup {
    const char* country;
    const char* name;
    TUnitType type;  // utNone: any ship
  };
  const std::vector<Lookup> lookups{
      // Reserved names and the leaders known by their names.
      {"France", "Béarn", utCarrier},
      {"United States", "Langley", utCarrier},
      {"Yugoslavia", "Dravek", utPartisanHQ},
      {"Yugoslavia", "Selvira", utPartisanHQ},
      {"France", "Forces Françaises Libres", utArmorHQ},
      {"United States", "CBI Command", utInfantryHQ},
      {"USSR", "Stavka", utInfantryHQ},
      // Ships the set-up lists name.
      {"USSR", "Parizhskaya Kommuna", utNone},
      {"USSR", "Krasnyi Kavkaz", utNone},
      {"USSR", "Chervona Ukraina", utLightCruiser},
      {"USSR", "Comintern", utLightCruiser},
      {"USSR", "Krasni Krym", utLightCruiser},
      {"Japan", "Oyodo", utNone},
      {"United States", "Tennessee", utNone},
      {"United States", "Nevada", utNone},
      {"Italy", "Taranto", utLightCruiser},
      {"Germany", "Giulio Germanico", utLightCruiser},
      // Ships that change hands when a scenario starts.
      {"Nationalist China", "Ping Hai", utNone},
      {"Netherlands", "Sumatra", utNone},
      {"Netherlands", "Java", utNone},
      {"Netherlands", "De Ruyter", utNone},
      {"Netherlands", "Tromp", utNone},
      {"Netherlands", "Jacob van Heemskerck", utNone},
      {"Netherlands", "De Zeven Provincien", utNone},
      {"Denmark", "Niels Juel", utNone},
      {"Denmark", "Peder Skram", utNone},
      {"Norway", "Harald Haarfagre", utNone},
      {"Norway", "Tordenskjold", utNone},
      {"Greece", "Georgios Averof", utNone},
      {"Yugoslavia", "Dalmacija", utNone},
      {"Italy", "Impero", utNone},
      {"Italy", "Conte di Cavour", utNone},
      {"Italy", "Andrea Doria", utNone},
      {"Italy", "Caio Duilio", utNone},
      {"Italy", "Giuseppe Garibaldi", utNone},
      {"Italy", "Duca degli Abruzzi", utNone},
      {"Italy", "Raimondo Montecuccoli", utNone},
      {"Italy", "Attilio Regolo", utNone},
      {"Italy", "Scipione Africano", utNone},
  };
  for (const Lookup& l : lookups) {
    const std::vector<TUnit*> found = Named(l.country, l.name);
    ASSERT_EQ(found.size(), 1u) << l.country << ": " << l.name;
    EXPECT_EQ(CountryUnits(Country(l.country)).FindNamedUnit(l.name), found.front()) << l.name;
    if (l.type != utNone) {
      EXPECT_EQ(found.front()->StoredUnitType(), l.type) << l.name;
    } else {
      const auto* ship = dynamic_cast<const TNavalUnit*>(found.front());
      ASSERT_NE(ship, nullptr) << l.name;
      EXPECT_FALSE(ship->Replacement()) << l.name;
    }
  }
  // Every name the main window reserves, but the notional unit the game
  // makes itself, is a counter of the shipped data.
  for (const std::string& name : MakeReservedNames()) {
    if (name == "Notional") continue;
    EXPECT_TRUE(std::any_of(lookups.begin(), lookups.end(),
                            [&](const Lookup& l) { return name == l.name; }))
        << name;
  }
  // The French ships that pass to Vichy France.
  for (const char* name :
       {"Strasbourg",       "Algérie",        "Marseillaise",    "Gloire",    "Gascogne",
        "Provence",         "Dunkerque",      "Richelieu",       "Jean Bart", "Colbert",
        "Dupleix",          "Foch",           "Suffren",         "Duquesne",  "Tourville",
        "La Galissonnière", "Jean de Vienne", "Georges Leygues", "Montcalm",  "Émile Bertin",
        "Primauguet"}) {
    const std::vector<TUnit*> found = Named("France", name);
    ASSERT_EQ(found.size(), 1u) << name;
    EXPECT_NE(dynamic_cast<const TNavalUnit*>(found.front()), nullptr) << name;
  }
  EXPECT_EQ(Units().Dravek(), Named("Yugoslavia", "Dravek").front());
  EXPECT_EQ(Units().Selvira(), Named("Yugoslavia", "Selvira").front());
  // A ship lost early returns under its name as a replacement.
  const std::vector<TUnit*> lexington = Named("United States", "Lexington");
  ASSERT_EQ(lexington.size(), 2u);
  EXPECT_NE(dynamic_cast<const TNavalUnit*>(lexington[0])->Replacement(),
            dynamic_cast<const TNavalUnit*>(lexington[1])->Replacement());
}

// A militia stands for the city it is named after, in its own country: the
// Soviet militia of the first scenario find their cities this way, those of
// Siberia included.
// Every lend-lease counterpart can be granted: its group holds an aircraft
// of its lender, built, no later than the counterpart, for the lender to give
// in exchange.
TEST_F(ShippedUnitsTest, EveryLendLeaseCounterpartHasALenderAircraftToGiveForIt) {
  std::vector<TAirUnit*> planes;
  for (TUnit* u : All()) {
    auto* plane = dynamic_cast<TAirUnit*>(u);
    if (plane != nullptr && plane->UnitType() != utCarrierAir) planes.push_back(plane);
  }
  int counterparts = 0;
  std::set<int> groupsWithALender;
  for (const TAirUnit* c : planes) {
    if (c->FLendLeaseSource == 0) continue;
    ++counterparts;
    EXPECT_NE(c->FLendLeaseGroup, 0) << c->ID << " " << c->Name();
    EXPECT_EQ(c->FLendLeaseStatus, TLLStatus::llAvailable) << c->ID << " " << c->Name();
    const bool lendable = std::any_of(planes.begin(), planes.end(), [c](const TAirUnit* l) {
      return l->FLendLeaseSource == 0 && l->FLendLeaseGroup == c->FLendLeaseGroup &&
             l->Country() == c->FLendLeaseSource && !l->NotBuilt() && l->Year() <= c->Year();
    });
    EXPECT_TRUE(lendable) << c->ID << " " << c->Name() << " of " << int(c->Country())
                          << " lent by " << int(c->FLendLeaseSource);
    if (lendable) groupsWithALender.insert(c->FLendLeaseGroup);
  }
  EXPECT_GT(counterparts, 0);
  // The United States, the United Kingdom and the USSR all lend.
  std::set<std::string> lenders;
  for (const TAirUnit* l : planes) {
    if (l->FLendLeaseSource == 0 && groupsWithALender.count(l->FLendLeaseGroup) != 0) {
      lenders.insert(Countries().GetItem(l->Country())->Name());
    }
  }
  EXPECT_EQ(lenders, (std::set<std::string>{"United Kingdom", "United States", "USSR"}));
}

TEST_F(ShippedUnitsTest, MilitiaAreNamedAfterCitiesOfTheirCountries) {
  int soviet = 0, siberian = 0;
  for (TUnit* u : All()) {
    if (u->StoredUnitType() != utMilitia) continue;
    std::int32_t c = -1, r = -1;
    EXPECT_TRUE(Map().FindCityInCountry(u->Name(), u->Country(), c, r, false))
        << u->Name() << " of " << Countries().GetItem(u->Country())->Name();
    const std::string country = Countries().GetItem(u->Country())->Name();
    soviet += country == "USSR" ? 1 : 0;
    siberian += country == "Siberia" ? 1 : 0;
  }
  EXPECT_GE(soviet, 15);
  EXPECT_GE(siberian, 5);
}

// Warlords, city-based volunteers and plants stand on hexes of the map: the
// home city of a warlord or volunteer, a plant's hex on land.
TEST_F(ShippedUnitsTest, HomeCitiesAndPlantsAreOnTheMap) {
  int warlords = 0, plants = 0;
  for (TUnit* u : All()) {
    if (const auto* land = dynamic_cast<const TLandUnit*>(u);
        land != nullptr &&
        (land->StoredUnitType() == utWarlord || land->Reserve() == TLandReserve::lrCBV)) {
      ++warlords;
      EXPECT_NE(Map().GetCity(land->CityColumn(), land->CityRow()), TCityTypes::cyNone)
          << u->Name();
    }
    if (const auto* plant = dynamic_cast<const TSyntheticOilUnit*>(u)) {
      ++plants;
      const TSmallPoint h = plant->NewLocationHex;
      ASSERT_TRUE(TMap::LegalHex(h.x, h.y)) << u->Name();
      EXPECT_FALSE(Map().SeaHex(h.x, h.y)) << u->Name();
      EXPECT_GT(plant->BuildCost, 0) << u->Name();
    }
  }
  EXPECT_GT(warlords, 10);
  EXPECT_GT(plants, 5);
}

}  // namespace
}  // namespace veltrana
