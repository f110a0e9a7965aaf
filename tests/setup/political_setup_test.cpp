// The political start of each scenario on the shipped data: the starting
// relations, the legal countries, hex control, the units' pools, ships and
// pacts; a snapshot of all of it per scenario (tests/fixtures/setup,
// written anew with VELTRANA_REGENERATE_GOLDEN set); and a failure at any
// step of the political set-up undoing the creation.
//
// The games are created once for the suite, one per scenario and rules.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/neutrality_pacts.h"
#include "countries/political_state.h"
#include "countries/trade_agreement.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "setup/new_game.h"
#include "setup/new_game_fixture.h"
#include "setup/political_setup.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/named_places.h"

namespace veltrana::testing {
namespace {

using MC = TMajorCountries;
using enum TScenarioType;
using enum TRelations;

// Keeps the program folder and the computer that uses it together for one created game. Members
// are destroyed in reverse order, so the computer goes before the folder it was pointed at.
struct TCreated {
  ShippedProgramFolder shipped;
  Computer computer;
};

// One player at this computer plays every power of the scenario.
void CreateGame(Computer& computer, TScenarioType Scenario, std::vector<TOptionalRule> Rules,
                TNewGameWatcher* Watcher = nullptr) {
  Session& s = computer.session;
  // Makes the session current only until this function returns; a caller that goes on working with
  // the game opens a scope of its own.
  SessionScope scope(s);
  // The opening comes first because the lines after it read the player and the legal powers from
  // the session. The only player, at index 0, is then given all of those powers.
  ChooseOpening(s, {0, Scenario, std::move(Rules), {{"Solo", 0}}});
  s.players->GetItem(0)->FCountrySet = s.setup.legalMajorCountries;
  s.view.localPlayerIndex = 0;
  CreateNewGame(s, Watcher);
}

// Hands out cached games by scenario and rules. Tests asking for the same pair get the same
// session, so they must only read it: a change made by one would show up in the others.
class ScenarioStartTest : public ::testing::Test {
 protected:
  // Frees the games when the suite ends rather than leaving them to the destruction of static
  // objects at program exit.
  static void TearDownTestSuite() { Games().clear(); }

  static std::map<std::string, std::unique_ptr<TCreated>>& Games() {
    static std::map<std::string, std::unique_ptr<TCreated>> games;
    return games;
  }

  // The scenario's game with the rules, made current for the test.
  Session& Game(TScenarioType Scenario, std::vector<TOptionalRule> Rules = {}) {
    // The key is the scenario's number followed by the rules' numbers in the order given: scenario
    // 3 with rules 5 and 9 gives "3,5,9". The same rules in another order make a second game.
    std::string key = std::to_string(static_cast<int>(Scenario));
    for (TOptionalRule rule : Rules) key += "," + std::to_string(static_cast<int>(rule));
    // A key not seen before gets an empty pointer here, which the next lines fill through the
    // reference. References into a std::map stay valid when other keys are added, so sessions
    // handed out earlier remain usable.
    std::unique_ptr<TCreated>& game = Games()[key];
    if (!game) {
      game = std::make_unique<TCreated>();
      // The folder must be in use before the game is created, since creation works on the shipped
      // data.
      game->shipped.Use(game->computer);
      CreateGame(game->computer, Scenario, Rules);
    }
    Session& s = game->computer.session;
    // emplace ends the scope of the game asked for before and then opens this one. After two Game
    // calls both references are good, but only the second session is current.
    scope.emplace(s);
    // The entry is stored before creation runs, so if creation throws, a later call with the same
    // key skips it and is reported here.
    EXPECT_NE(s.Game(), nullptr) << key;
    return s;
  }
  // Call Game with the same scenario and no rules first. The key has no rule part, and for a key
  // not yet in the map the entry would be an empty pointer.
  Computer& ComputerOf(TScenarioType Scenario) {
    return Games()[std::to_string(static_cast<int>(Scenario))]->computer;
  }

  // ASSERT macros need a function returning void, so a name the table lacks is recorded as a
  // failure and null goes back to the caller.
  static TGovernedArea* Country(Session& s, std::string_view Name) {
    TGovernedArea* country = s.countries->AllCountries.FindData(Name);
    EXPECT_NE(country, nullptr) << Name;
    return country;
  }
  static TMajorCountry* Major(Session& s, MC mc) { return s.countries->Major(mc); }
  // Goes from the place's name to its hex and from there to the major power controlling it, which
  // is null where no major power does.
  static TMajorCountry* HexController(Session& s, std::string_view Place) {
    const TSmallPoint hex = s.map->NamedPlaces->Of(Place);
    return s.map->GetHexControlMajorCountry(hex.x, hex.y);
  }

  // The fixture object is made anew for each test and destroyed after it, so the last scope is
  // closed before TearDownTestSuite clears the games.
  std::optional<SessionScope> scope;
};

// The snapshot's sections follow this order, so moving an entry calls for writing the snapshot
// anew. A list shorter than kScenarioCount would still compile, with the rest filled by the
// scenario of value zero.
constexpr std::array<TScenarioType, kScenarioCount> kScenarios{
    scBarbarossa,  scGuadalcanal, scFascistTide, scDayOfInfamy,    scMissedTheBus, scLebensraum,
    scWakingGiant, scBruteForce,  scDarkness,    scDeclineAndFall, scGlobalWar};

std::string Name(TScenarioType Scenario) {
  return std::string(ScenarioTable()[static_cast<std::size_t>(Scenario)].Name);
}

TEST_F(ScenarioStartTest, EveryScenarioStartsWithoutAMessage) {
  for (TScenarioType scenario : kScenarios) {
    Game(scenario);
    // Each message becomes a failure of its own, so the output gives every text and not just a
    // count.
    for (const ShownMessage& shown : ComputerOf(scenario).messages().Shown()) {
      ADD_FAILURE() << Name(scenario) << ": " << shown.text;
    }
    // The flag must be off again once creation has ended; the failure test at the end checks the
    // same after an aborted creation.
    EXPECT_FALSE(ComputerOf(scenario).session.control.DirectChange) << Name(scenario);
  }
}

// Barbarossa: the war with the Commonwealth, Italy under Germany, Crete's
// hexes to the Commonwealth and Syria's to Germany at the transfer step.
class TransferWatcher : public TNewGameWatcher {
 public:
  void Step(int) override {}
  void PoliticalStep(std::string_view name, const TPoliticalSetup& setup) override {
    // Copies the table while creation is under way, because the set-up object is only at hand
    // inside this call. If no step carried this name, transfers would stay all zero.
    if (name == "SetLegalCountries") transfers = setup.HexControlTransfer;
  }
  // Indexed by a country's ID; the value is the ID of the country its hexes go to. The entry for
  // Crete, for example, holds the Commonwealth's ID.
  std::array<TCountryID, 256> transfers{};
};

TEST_F(ScenarioStartTest, BarbarossaStartsAtWarWithTheCommonwealth) {
  // This test creates its own game instead of taking a cached one, since the watcher has to be
  // there during creation and Game passes none.
  TCreated game;
  game.shipped.Use(game.computer);
  TransferWatcher watcher;
  CreateGame(game.computer, scBarbarossa, {}, &watcher);
  Session& s = game.computer.session;
  SessionScope current(s);
  EXPECT_EQ(Major(s, MC::mcGermany)->GetRelations(Major(s, MC::mcCommonwealth)->ID), crWar);
  EXPECT_EQ(Major(s, MC::mcCommonwealth)->GetRelations(Major(s, MC::mcGermany)->ID), crWar);
  EXPECT_EQ(Major(s, MC::mcItaly)->ControllingMajorPower(), Major(s, MC::mcGermany));
  EXPECT_EQ(watcher.transfers[Country(s, "Crete")->ID], Major(s, MC::mcCommonwealth)->ID);
  EXPECT_EQ(watcher.transfers[Country(s, "Syria")->ID], Major(s, MC::mcGermany)->ID);
  EXPECT_EQ(watcher.transfers[Country(s, "Eastern Poland")->ID], Major(s, MC::mcUSSR)->ID);
  EXPECT_TRUE(Politics(s).Taken(TUSEntryAction::eaCWGermany));
}

TEST_F(ScenarioStartTest, AlbaniaAlignsWithItalyButInDeclineAndFall) {
  for (TScenarioType scenario : kScenarios) {
    Session& s = Game(scenario);
    const TCountryID albania = Country(s, "Albania")->ID;
    // Germany is expected in one of the eleven scenarios and Italy in the other ten.
    const MC aligner = scenario == scDeclineAndFall ? MC::mcGermany : MC::mcItaly;
    EXPECT_EQ(Major(s, aligner)->StoredRelation(albania), crAligned) << Name(scenario);
  }
}

TEST_F(ScenarioStartTest, FascistTideStartsAsGlobalWar) {
  Session& fascistTide = Game(scFascistTide);
  // The relations are copied out while Fascist Tide's session is current; the next Game call makes
  // Global War's session current instead.
  std::vector<TRelationsArray> relations;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    relations.push_back(Major(fascistTide, static_cast<MC>(mc))->RelationsArray());
  }
  Session& globalWar = Game(scGlobalWar);
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    EXPECT_EQ(Major(globalWar, static_cast<MC>(mc))->RelationsArray(),
              relations[static_cast<std::size_t>(mc)])
        << mc;
  }
}

// A conquered minor country that nobody has aligned is controlled for the
// nearest legal power of the other side; Poland always for the
// Commonwealth.
TEST_F(ScenarioStartTest, AConqueredCountryIsControlledByItsNearestOpponent) {
  // Fascist Tide, Day of Infamy and Global War are not in this list, so nothing is checked about
  // Poland there.
  for (TScenarioType scenario : {scBarbarossa, scGuadalcanal, scMissedTheBus, scLebensraum,
                                 scWakingGiant, scBruteForce, scDarkness, scDeclineAndFall}) {
    Session& s = Game(scenario);
    EXPECT_EQ(Country(s, "Poland")->ControllingMajorPower(), Major(s, MC::mcCommonwealth))
        << Name(scenario);
  }
  Session& barbarossa = Game(scBarbarossa);
  // Barbarossa shows both cases side by side: Poland goes to the Commonwealth by the fixed rule,
  // Norway to the USSR as the nearest opponent.
  EXPECT_EQ(Country(barbarossa, "Norway")->ControllingMajorPower(), Major(barbarossa, MC::mcUSSR));
  Session& missedTheBus = Game(scMissedTheBus);
  EXPECT_EQ(Country(missedTheBus, "Denmark")->ControllingMajorPower(),
            Major(missedTheBus, MC::mcCommonwealth));
}

// Barbarossa's border lands take part with the country they belong to in
// June 1941, and every land hex of each goes to its holder: East Prussia and
// Memel to Germany, the Soviet gains of 1939 and 1940 to the USSR; the lands
// Hungary and Bulgaria took stay as neutral as their new owners.
TEST_F(ScenarioStartTest, BarbarossasBorderLandsTakePartUnderTheirHolders) {
  Session& s = Game(scBarbarossa);
  // The owner is the country expected as the land's parent, the holder the major power expected to
  // control its land hexes, with null for none. The two can differ: Eastern Poland belongs to
  // Poland but is held by the USSR.
  struct THeld {
    const char* land;
    const char* owner;
    TMajorCountry* holder;
  };
  const THeld held[] = {
      {"East Prussia", "Germany", Major(s, MC::mcGermany)},
      {"Memel", "Germany", Major(s, MC::mcGermany)},
      {"Eastern Poland", "Poland", Major(s, MC::mcUSSR)},
      {"Bessarabia", "USSR", Major(s, MC::mcUSSR)},
      {"Finnish Borderlands", "USSR", Major(s, MC::mcUSSR)},
      {"Transylvania", "Hungary", nullptr},
      {"South Dobruja", "Bulgaria", nullptr},
  };
  for (const THeld& h : held) {
    SCOPED_TRACE(h.land);
    TGovernedArea* land = Country(s, h.land);
    EXPECT_TRUE(s.setup.legalCountries.test(land->ID));
    EXPECT_EQ(land->Parent(), Country(s, h.owner));
    int hexes = 0;
    for (std::int32_t row = 0; row < kMapRows; ++row) {
      for (std::int32_t column = 0; column < kMapColumns; ++column) {
        // The whole map is searched for the land's hexes; those of other countries and sea hexes
        // are passed over.
        if (s.map->GetHexCountry(column, row) != land ||
            s.map->GetTerrain(column, row) == TTerrainTypes::teSea) {
          continue;
        }
        ++hexes;
        EXPECT_EQ(s.map->GetHexControlMajorCountry(column, row), h.holder)
            << "[" << column << ", " << row << "]";
      }
    }
    // Without this check a land for which no hex was found would pass, as nothing would have been
    // compared.
    EXPECT_GT(hexes, 0);
  }
}

TEST_F(ScenarioStartTest, SiberiaJoinsTheSovietForcePoolOnlyWithSiberians) {
  Session& without = Game(scBarbarossa);
  EXPECT_NE(Major(without, MC::mcUSSR)->StoredRelation(Country(without, "Siberia")->ID),
            crForcePool);
  // The added rule gives another key, so this is a second game and the first one stays as it was.
  Session& with = Game(scBarbarossa, {TOptionalRule::Siberians});
  EXPECT_EQ(Major(with, MC::mcUSSR)->StoredRelation(Country(with, "Siberia")->ID), crForcePool);
}

TEST_F(ScenarioStartTest, BarbarossaHasItsLegalActiveAndExtraCountries) {
  Session& s = Game(scBarbarossa);
  const GameSetup& setup = s.setup;
  // Legal and active are separate sets: these two countries are in the first and not in the
  // second.
  for (const char* name : {"Yugoslavia", "Bulgaria"}) {
    const TCountryID id = Country(s, name)->ID;
    EXPECT_TRUE(setup.legalCountries.test(id)) << name;
    EXPECT_FALSE(setup.activeCountries.test(id)) << name;
  }
  // The reverse case: countries that are not legal yet belong to both the extra countries and the
  // game area.
  for (const char* name : {"Albania", "Italy", "Greece"}) {
    const TCountryID id = Country(s, name)->ID;
    EXPECT_FALSE(setup.legalCountries.test(id)) << name;
    EXPECT_TRUE(setup.extraCountries.test(id)) << name;
    EXPECT_TRUE(setup.gameAreaCountries.test(id)) << name;
  }
  for (const char* name : {"Germany", "USSR", "Rumania", "Siberia", "German SS"}) {
    EXPECT_TRUE(setup.legalCountries.test(Country(s, name)->ID)) << name;
  }
  // The Commonwealth's own entry is not legal, although the power itself takes part and is at war
  // with Germany in this scenario.
  EXPECT_FALSE(setup.legalCountries.test(Country(s, "Commonwealth")->ID));
}

TEST_F(ScenarioStartTest, DayOfInfamyLeavesWesternAfricaAndIraqOut) {
  Session& s = Game(scDayOfInfamy);
  for (const char* name : {"Egypt", "Iraq", "Libya", "Morocco", "Anglo-Egyptian Sudan"}) {
    EXPECT_FALSE(s.setup.legalCountries.test(Country(s, name)->ID)) << name;
  }
  for (const char* name : {"Kenya", "Tanganyika", "Madagascar", "Burma", "Australia"}) {
    EXPECT_TRUE(s.setup.legalCountries.test(Country(s, name)->ID)) << name;
  }
  for (const char* name : {"United Kingdom", "Netherlands"}) {
    EXPECT_TRUE(s.setup.activeCountries.test(Country(s, name)->ID)) << name;
  }
}

// Without China in the game neither Chinese part is legal; a part the
// continents brought in stays active.
TEST_F(ScenarioStartTest, NoChinaNoChineseParts) {
  for (TScenarioType scenario : {scBarbarossa, scGuadalcanal, scFascistTide}) {
    Session& s = Game(scenario);
    for (const char* name : {"China", "Nationalist China", "Communist China"}) {
      EXPECT_FALSE(s.setup.legalCountries.test(Country(s, name)->ID)) << Name(scenario) << name;
    }
  }
  Session& guadalcanal = Game(scGuadalcanal);
  // The loop above found Nationalist China not legal in this same game, so a country can be active
  // without being legal.
  EXPECT_TRUE(
      guadalcanal.setup.activeCountries.test(Country(guadalcanal, "Nationalist China")->ID));
  Session& dayOfInfamy = Game(scDayOfInfamy);
  EXPECT_TRUE(dayOfInfamy.setup.legalCountries.test(Country(dayOfInfamy, "Communist China")->ID));
}

TEST_F(ScenarioStartTest, CommunistChinaStartsWithTwoCitiesOrSeven) {
  Session& two = Game(scGlobalWar);
  EXPECT_EQ(Politics(two).CommunistChineseCityCount, 2);
  // Lanchow is Communist in the game with two cities while Yenan is not; with seven cities Yenan
  // is Communist as well.
  const TSmallPoint lanchow = two.map->NamedPlaces->Of("Lanchow");
  EXPECT_EQ(two.map->GetHexControl(lanchow.x, lanchow.y), Country(two, "Communist China"));
  const TSmallPoint yenan = two.map->NamedPlaces->Of("Yenan");
  EXPECT_NE(two.map->GetHexControl(yenan.x, yenan.y), Country(two, "Communist China"));
  Session& seven = Game(scGlobalWar, {TOptionalRule::AddChineseCities});
  EXPECT_EQ(Politics(seven).CommunistChineseCityCount, 7);
  // The coordinates were looked up on the first game's map. They hold here because both games use
  // the same shipped map.
  EXPECT_EQ(seven.map->GetHexControl(yenan.x, yenan.y), Country(seven, "Communist China"));
}

// The zone Vichy France governs lies south of the demarcation line: there
// Vichy France holds the hexes when it takes part, France when it does not.
TEST_F(ScenarioStartTest, FranceIsGermanWhereVichyFranceTakesPart) {
  Session& vichy = Game(scMissedTheBus);
  EXPECT_EQ(HexController(vichy, "Paris"), Major(vichy, MC::mcGermany));
  EXPECT_EQ(HexController(vichy, "Vichy"), Major(vichy, MC::mcVichyFrance));
  EXPECT_EQ(HexController(vichy, "Marseilles"), Major(vichy, MC::mcVichyFrance));
  // Where Vichy France takes part, France remains a power of its own and changes its name.
  EXPECT_EQ(Major(vichy, MC::mcFrance)->Name(), "Free France");
  Session& globalWar = Game(scGlobalWar);
  EXPECT_EQ(HexController(globalWar, "Paris"), Major(globalWar, MC::mcFrance));
  EXPECT_EQ(HexController(globalWar, "Vichy"), Major(globalWar, MC::mcFrance));
}

TEST_F(ScenarioStartTest, BarbarossasItaliansCountAsGerman) {
  Session& s = Game(scBarbarossa);
  const TCountryID italy = Major(s, MC::mcItaly)->ID;
  // Counts the units that pass the filter and are in the pool. If none did, the loop would prove
  // nothing, so the total must be above zero.
  int inPool = 0;
  for (std::int32_t i = 0; i < s.gameUnits->Count(); ++i) {
    // A slot of the unit table can be empty, which is why this and the other loops over gameUnits
    // test for null.
    const TUnit* unit = s.gameUnits->GetItem(i);
    // Divisions are not legal without the optional rule.
    if (unit == nullptr || unit->Country() != italy || unit->UnitType() != TUnitType::utInfantry ||
        unit->Small() || unit->Year() > 1941) {
      continue;
    }
    // The filter matched units whose country is still Italy, so they are in the force pool without
    // having changed country.
    EXPECT_TRUE(unit->InForcePool) << unit->Name();
    inPool += unit->InForcePool;
  }
  EXPECT_GT(inPool, 0);
}

// Light cruisers are not legal without Keelrun: Germany gets the Impero of
// Italy in Decline and Fall, the Taranto only with the rule.
TEST_F(ScenarioStartTest, AShipThatIsNotLegalStaysWhereItWas) {
  for (bool keelrun : {false, true}) {
    Session& s =
        keelrun ? Game(scDeclineAndFall, {TOptionalRule::Keelrun}) : Game(scDeclineAndFall);
    const TCountryID italy = Major(s, MC::mcItaly)->ID;
    const TCountryID germany = Major(s, MC::mcGermany)->ID;
    // Finds the first naval unit with the name, or null. The naval test keeps a unit of another
    // kind with the same name from being taken for the ship.
    const auto ship = [&](const char* name) -> const TUnit* {
      for (std::int32_t i = 0; i < s.gameUnits->Count(); ++i) {
        const TUnit* unit = s.gameUnits->GetItem(i);
        if (unit != nullptr && unit->Name() == name && unit->IsNavalUnit()) return unit;
      }
      return nullptr;
    };
    // ASSERT ends the test here if the ship is absent, before the pointer is used below.
    ASSERT_NE(ship("Taranto"), nullptr);
    EXPECT_EQ(ship("Impero")->Country(), germany) << keelrun;
    EXPECT_TRUE(ship("Impero")->InForcePool) << keelrun;
    // Without the rule the Taranto stays Italian and outside the force pool; with it the ship is
    // German and in the pool. The Impero is German in both passes.
    EXPECT_EQ(ship("Taranto")->Country(), keelrun ? germany : italy) << keelrun;
    EXPECT_EQ(ship("Taranto")->InForcePool, keelrun) << keelrun;
  }
}

// --- The snapshot

std::string Ranges(const TCountrySet& set) {
  std::string text;
  for (int id = 0; id < 256; ++id) {
    if (!set.test(static_cast<std::size_t>(id))) continue;
    // Starts a run at this ID and stretches it while the next ID is also in the set. The bound is
    // tested first, so no ID above 255 is looked up.
    int last = id;
    while (last + 1 < 256 && set.test(static_cast<std::size_t>(last + 1))) ++last;
    if (!text.empty()) text += ",";
    text += std::to_string(id) + (last > id ? "-" + std::to_string(last) : "");
    // Jumps to the end of the run; the loop's own step then goes to the ID after it, which is
    // known not to be in the set.
    id = last;
  }
  return text.empty() ? "none" : text;
}

// Turns a game's start into text with a line for each subject or power, so a difference points to
// what has changed. Changing the format or an order here makes the kept snapshot differ and calls
// for writing it anew.
std::string Snapshot(Session& s) {
  std::ostringstream out;
  const CountryState& cs = *s.countries;
  const TCountryTable& all = cs.AllCountries;
  // The map sorts by holder's name, so the line does not depend on the order in which the hexes
  // are visited.
  std::map<std::string, int> control;
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      if (s.map->GetTerrain(column, row) == TTerrainTypes::teSea) continue;
      const TGovernedArea* holder = s.map->GetHexControl(column, row);
      // A land hex that nobody controls is counted under "(none)", so the counts add up to all
      // land hexes.
      ++control[holder != nullptr ? holder->Name() : std::string("(none)")];
    }
  }
  out << "hex control:";
  for (const auto& [holder, count] : control) out << " " << holder << "=" << count;
  out << "\n";
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const TMajorCountry& power = *cs.Major(static_cast<MC>(mc));
    out << power.Name() << ":";
    for (int id = 0; id < all.Count(); ++id) {
      const TRelations relation = power.StoredRelation(static_cast<TCountryID>(id));
      // Neutral is left out as the ordinary case, and so is the power's entry for itself. What
      // remains is short: " 12W" means war with the country of ID 12.
      if (relation == crNeutral || id == power.ID) continue;
      // Indexed by the relation's numeric value, so the letters must keep the order of TRelations.
      // N is not printed, since neutral was skipped above, but it holds its place so that A and F
      // line up.
      static constexpr const char* kLetters[] = {"W", "N", "A", "F"};
      out << " " << id << kLetters[static_cast<int>(relation)];
    }
    out << "\n";
  }
  out << "conquered:";
  for (int id = 0; id < all.Count(); ++id) {
    const TGovernedArea* c = all.GetItem(id);
    if (c->Conqueror == nullptr) continue;
    // Only a minor country can be marked "!" for complete conquest; for others the pointer is null
    // and the conqueror's name stands alone.
    const TMinorCountry* minor = c->AsMinorCountry();
    out << " " << c->Name() << "/" << c->Conqueror->Name()
        << (minor != nullptr && minor->CompletelyConquered ? "!" : "");
  }
  out << "\nlegal: " << Ranges(s.setup.legalCountries)
      << "\nactive: " << Ranges(s.setup.activeCountries)
      << "\narea: " << Ranges(s.setup.gameAreaCountries)
      << "\nextra: " << Ranges(s.setup.extraCountries) << "\n";
  // Counts the units by placement and prints bare numbers in enum order. A placement added in the
  // middle would shift the figures after it.
  std::array<int, kUnitPlacementCount> pools{};
  for (std::int32_t i = 0; i < s.gameUnits->Count(); ++i) {
    if (const TUnit* unit = s.gameUnits->GetItem(i)) {
      ++pools[static_cast<std::size_t>(unit->UnitPlace())];
    }
  }
  out << "pools:";
  for (int count : pools) out << " " << count;
  out << "\npacts:";
  for (std::int32_t i = 0; i < s.neutralityPacts->Count(); ++i) {
    const TNeutralityPact& pact = *s.neutralityPacts->GetItem(i);
    out << " " << pact.Country1->PactCountry->Name() << "-" << pact.Country2->PactCountry->Name()
        << " " << pact.Start.AsString();
  }
  out << "\ntrade:";
  for (std::int32_t i = 0; i < s.tradeAgreements->Count(); ++i) {
    // Deleted agreements keep their slot in the list and have to be passed over.
    if (s.tradeAgreements->GetDeleted(i)) continue;
    const TTradeAgreement& a = *s.tradeAgreements->GetItem(i);
    // int{} makes the amounts print as numbers even where their type is character-sized, and the
    // braces reject a narrowing conversion.
    out << " " << a.CountrySource->Name() << ">" << a.CountryDest->Name() << " "
        << int{a.TradeResources()} << "/" << int{a.MinOilResources()} << "/"
        << int{a.TradeBuildPoints()};
  }
  out << "\nentry actions:";
  for (int a = 0; a < kUSEntryActionCount; ++a) {
    if (Politics(s).Taken(static_cast<TUSEntryAction>(a))) out << " " << a;
  }
  out << "\noptions: " << Politics(s).OptionsChosen << "\n";
  return out.str();
}

TEST_F(ScenarioStartTest, EachScenarioStartsAsItsSnapshotSays) {
  std::string snapshot;
  for (TScenarioType scenario : kScenarios) {
    // Game makes the scenario's session current before its snapshot is taken. The heading with the
    // name separates the sections.
    snapshot += "== " + Name(scenario) + "\n" + Snapshot(Game(scenario));
  }
  const auto path = std::filesystem::path(VELTRANA_FIXTURES) / "setup" / "political_start.txt";
  // The variable only has to exist; its value is not looked at. After rewriting, the test still
  // reads the file back and compares it.
  if (std::getenv("VELTRANA_REGENERATE_GOLDEN") != nullptr) {
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is opened for reading. Binary mode keeps the line ends alike on all platforms.
    std::ofstream(path, std::ios::binary) << snapshot;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  std::stringstream kept;
  kept << in.rdbuf();
  std::istringstream expected(kept.str());
  std::istringstream actual(snapshot);
  std::string want;
  std::string got;
  // Compares line by line and stops at the first difference, since one changed line can push all
  // later ones out of step. The number shown is the line in the snapshot file.
  for (int line = 1; std::getline(expected, want); ++line) {
    ASSERT_TRUE(std::getline(actual, got)) << "line " << line << " missing: " << want;
    ASSERT_EQ(got, want) << "line " << line;
  }
  // Catches lines left over: if the file has 10 lines and the new text 12, the loop passes and
  // this reports the 11th.
  EXPECT_FALSE(std::getline(actual, got)) << "more than the snapshot holds: " << got;
}

// --- Failures

class FailingStep : public TNewGameWatcher {
 public:
  explicit FailingStep(std::string_view failAt) : failAt_(failAt) {}
  void Step(int) override {}
  void PoliticalStep(std::string_view name, const TPoliticalSetup&) override {
    // Throws a plain runtime_error; the test expects ECreateNewGame, so creation has to catch this
    // one and report it as its own kind.
    if (name == failAt_) throw std::runtime_error("failed on purpose");
  }

 private:
  // Only a view of the name, so the text must outlive the watcher.
  std::string_view failAt_;
};

// A failure at any step of the political set-up undoes the creation,
// clears the direct-change flag, puts sending back and says so once.
TEST(PoliticalSetupFailure, AFailureAtAnyStepUndoesTheCreation) {
  // The names come from the set-up's own list, so a step added there is tried here as well.
  for (std::string_view step : PoliticalSetupSteps()) {
    // A fresh game for each step, because creation is made to fail in it and nothing may carry
    // over from the step before.
    TCreated game;
    game.shipped.Use(game.computer);
    Session& s = game.computer.session;
    // Turned on beforehand, so that the check below can tell whether sending was put back after
    // the failure.
    s.GRL().SendGRLOn = true;
    FailingStep failing(step);
    // This also proves that the step is announced under its listed name; otherwise nothing would
    // throw and the game would be created.
    EXPECT_THROW(CreateGame(game.computer, scLebensraum, {}, &failing), ECreateNewGame) << step;
    EXPECT_EQ(s.Game(), nullptr) << step;
    EXPECT_EQ(s.countries, nullptr) << step;
    EXPECT_EQ(s.neutralityPacts, nullptr) << step;
    EXPECT_FALSE(s.control.DirectChange) << step;
    EXPECT_FALSE(s.control.CreatingNewGame) << step;
    EXPECT_TRUE(s.GRL().SendGRLOn) << step;
    // Two checks together: one message carries the failure's ID, and there is no other message
    // beside it.
    int reported = 0;
    for (const ShownMessage& shown : game.computer.messages().Shown()) {
      reported += shown.id == new_game_ids::kCreateFailed;
    }
    EXPECT_EQ(reported, 1) << step;
    EXPECT_EQ(game.computer.messages().Shown().size(), 1u) << step;
  }
}

}  // namespace
}  // namespace veltrana::testing
