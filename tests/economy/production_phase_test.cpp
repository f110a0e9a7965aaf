// The production phase's entry on one computer: which major powers produce,
// the saved build points spent (record 86, the topmost counter first), the
// force and reserve pools settled; and the production state of record 569.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../units/stack_fixture.h"
#include "countries/major_country.h"
#include "economy/production_phase.h"
#include "game/player.h"
#include "recordlog/grl_applier.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_units.h"
#include "support/record_lines.h"
#include "units/special_unit.h"
#include "world/factory_list.h"
#include "world/map_label.h"

namespace veltrana {
namespace production_phase_test {

using namespace testing;
using MC = TMajorCountries;

// Calls the functions of the production entry directly on one session and judges them by the
// records handed to the transport or by the state of powers and units afterwards. The fixture's
// helpers build what those functions work on, counters with their resource sites and named cities,
// and one of them reads the sent lines back into counter and points. The spending tests share one
// order: place the counters, set the power's SBPAtStart, empty the sent list, make the call, then
// compare. The sent list is emptied last so that nothing from the setup is read as the call's
// work.
class ProductionEntryTest : public StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    EveryPowerInPlayAtPeace();
    // The records made go out, so the test reads what each one took.
    session().GRL().NetPlayActive = true;
    session().GRL().SendGRLOn = true;
  }
  TMajorCountry& germany() { return *major(MC::mcGermany); }
  // A counter of saved build points in the hex, with its resource sites.
  TBuildPoints* Counter(std::uint8_t Points, TSmallPoint Hex) {
    auto* counter = new TBuildPoints(fixture::Germany, Points);
    Place(*counter, Hex);
    // ResourceList() gives a const list, so the cast is what lets the sites go into the session's
    // own list.
    auto& sites = const_cast<TGameResList&>(*session().map->ResourceList());
    for (int i = 0; i < Points; ++i) {
      // One site per point, numbered from 0, so a counter of 3 gets sites 0, 1 and 2. Each is tied
      // to its counter by the ID, which is narrowed here and so has to fit 16 bits.
      sites.AddResource(TSiteClass::BuildPointResource, Hex.x, Hex.y, &germany(), i, false,
                        static_cast<std::uint16_t>(counter->ID));
    }
    return counter;
  }
  // What each record 86 sent took from which counter, in order.
  std::vector<std::pair<std::int32_t, int>> Taken() {
    std::vector<std::pair<std::int32_t, int>> taken;
    for (const std::string& line : computer.transport().sent) {
      // Looking from position 0 matches only the start of the line, and the comma keeps out longer
      // kind numbers that also begin with 86.
      if (line.rfind("86,", 0) != 0) continue;
      auto record = ReadRecordLineAs<TRL_ChPt>(line);
      if (record == nullptr) continue;
      // An ASSERT would not compile here, because it returns without a value from a function that
      // must return a vector.
      EXPECT_FALSE(record->Oil) << "saved build points are only taken away: " << line;
      taken.emplace_back(record->UNum, record->Points);
    }
    return taken;
  }
  // A city takes three entries here: its type on the hex, a label carrying the name, and a place
  // in the city list. The militia tests name the unit "Essen" and the label "ESSEN", so the two
  // must match whatever the case.
  void NameCity(TSmallPoint Hex, const std::string& Name) {
    TMap& map = *session().map;
    map.SetCity(Hex.x, Hex.y, TCityTypes::cyCity);
    map.SetCityPortLabel(Hex.x, Hex.y,
                         map.AddLabel(new TMapLabel(Name, Hex.x, Hex.y, 0, 0, 0, 0, 0, 0, 8, 0)));
    // The list entry is Germany's in every test; who holds the hex is set apart from it with
    // SetHexControlID.
    map.FCityList.Add(TSiteClass::City, Hex.x, Hex.y, &germany());
  }
};

// The capacity of the hex of saved build points decides how many are spent,
// the topmost counter giving first and the next the rest.
struct SpendCase {
  // Also becomes the suffix of the test's name, so it must be unique and made of letters and
  // digits only.
  const char* name;
  int savedAtStart;
  bool capital;
  bool city, port;
  TFactoryTypes factories;
  std::vector<std::uint8_t> counters;      // bottom to top
  std::vector<std::pair<int, int>> taken;  // (counter index, points), in order
};

class SavedBuildPointsSpent : public ProductionEntryTest,
                              public ::testing::WithParamInterface<SpendCase> {};

TEST_P(SavedBuildPointsSpent, UpToTheHexsCapacityTopmostCounterFirst) {
  const SpendCase& c = GetParam();
  TMap& map = *session().map;
  // Without the capital case the capital is put on another hex, so kLand cannot count as one by
  // chance.
  germany().SetCapital(c.capital ? kLand : kOtherLand);
  map.SetHexControlID(kLand.x, kLand.y, fixture::Germany);
  if (c.city) map.SetCity(kLand.x, kLand.y, TCityTypes::cyCity);
  if (c.port) map.SetPort(kLand.x, kLand.y, TPortTypes::ptMinor);
  // ftN stands for no factory, and then the hex gets no entry in the factory list at all.
  if (c.factories != TFactoryTypes::ftN) {
    map.FFactoryList.Add(TSiteClass::FactoryHex, kLand.x, kLand.y, &germany());
    map.FFactoryList.SetFactoryType(kLand.x, kLand.y, c.factories);
  }
  std::vector<TBuildPoints*> counters;
  for (std::uint8_t points : c.counters) counters.push_back(Counter(points, kLand));
  germany().Prod_Data.SBPAtStart = c.savedAtStart;
  computer.transport().sent.clear();

  SpendSavedBuildPoints(session(), MajorSetOf(MC::mcGermany));

  // IDs exist only once the counters are made, so the table holds indices and they are turned into
  // IDs here. The comparison is of ordered lists: the right amounts taken in the wrong order fail.
  std::vector<std::pair<std::int32_t, int>> expected;
  for (const auto& [index, points] : c.taken) {
    expected.emplace_back(counters[static_cast<std::size_t>(index)]->ID, points);
  }
  EXPECT_EQ(Taken(), expected);
}

// With city, port and ftRB the hex spends 4 of the 9 saved: the upper counter of 5 gives all 4 and
// the lower one is not touched. Without the port it spends 3 of 6: the upper counter gives its 1
// and the next gives 2 of its 5. At the capital all 7 go, as 4 and then 3. The first case has a
// counter at the capital, yet SBPAtStart of 0 keeps it whole.
INSTANTIATE_TEST_SUITE_P(
    Hexes, SavedBuildPointsSpent,
    ::testing::Values(
        SpendCase{"NoSavedPointsNoneSpent", 0, true, true, false, TFactoryTypes::ftN, {3}, {}},
        SpendCase{"AtTheCapitalAll", 7, true, false, false, TFactoryTypes::ftN, {3, 4},
                  {{1, 4}, {0, 3}}},
        SpendCase{"CityPortTwoFactoriesAtMostFour", 9, false, true, true, TFactoryTypes::ftRB,
                  {3, 5}, {{1, 4}}},
        SpendCase{"TheNextCounterGivesTheRest", 6, false, true, false, TFactoryTypes::ftRB,
                  {5, 1}, {{1, 1}, {0, 2}}},
        SpendCase{"NothingToTakeThemNoneSpent", 4, false, false, false, TFactoryTypes::ftN, {4},
                  {}}),
    [](const ::testing::TestParamInfo<SpendCase>& info) { return std::string(info.param.name); });

TEST_F(ProductionEntryTest, APowerOutsideTheSetSpendsNothing) {
  germany().SetCapital(kLand);
  Counter(3, kLand);
  germany().Prod_Data.SBPAtStart = 3;
  computer.transport().sent.clear();
  // The set names only Italy while the points are Germany's, so not one record 86 may go out.
  SpendSavedBuildPoints(session(), MajorSetOf(MC::mcItaly));
  EXPECT_TRUE(Taken().empty());
}

TEST_F(ProductionEntryTest, WhoProduces) {
  // Being constexpr, it can be read inside the lambda below without a capture.
  constexpr TMajorCountrySet everyone = kAllMajorCountries;
  const auto without = [](std::initializer_list<MC> out) {
    TMajorCountrySet set = everyone;
    // The complement is widened to int, hence the cast back to the set's type before the bit is
    // cleared.
    for (MC mc : out) set &= static_cast<TMajorCountrySet>(~MajorSetOf(mc));
    return set;
  };
  struct Case {
    const char* name;
    TScenarioType scenario;
    bool japanAtWarWithUSSR;
    bool italyConquered;
    TMajorCountrySet expected;
  };
  const std::vector<Case> cases{
      {"Global War: every power", TScenarioType::scGlobalWar, false, false, everyone},
      {"a completely conquered power never", TScenarioType::scGlobalWar, false, true,
       without({MC::mcItaly})},
      {"Day of Infamy: never France, the USSR only at war with Japan",
       TScenarioType::scDayOfInfamy, false, false, without({MC::mcFrance, MC::mcUSSR})},
      {"Day of Infamy with Japan at war with the USSR", TScenarioType::scDayOfInfamy, true, false,
       without({MC::mcFrance})},
  };
  // One player commands every power, so the cases differ only by scenario, war and conquest.
  TPlayer everybody("Everybody", false, false);
  for (int mc = 0; mc < kMajorCountryCount; ++mc) major(static_cast<MC>(mc))->Player = &everybody;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session().setup.scenario = c.scenario;
    TMajorCountry& japan = *major(MC::mcJapan);
    TMajorCountry& ussr = *major(MC::mcUSSR);
    // The cases run on one session, so each sets both the relation and Italy's conquest outright;
    // otherwise Italy, conquered in the second case, would still be missing in the third.
    const TRelations relation = c.japanAtWarWithUSSR ? TRelations::crWar : TRelations::crNeutral;
    japan.SetRelations(ussr.ID, relation);
    ussr.SetRelations(japan.ID, relation);
    major(MC::mcItaly)->CompletelyConquered = c.italyConquered;
    EXPECT_EQ(ProductionDeciders(session()), c.expected);
  }
  // A power no player commands does not decide.
  major(MC::mcVichyFrance)->Player = nullptr;
  EXPECT_FALSE(InMajorSet(ProductionDeciders(session()), MC::mcVichyFrance));
  // The player is local to this test, so the powers must let go of it before it is destroyed.
  for (int mc = 0; mc < kMajorCountryCount; ++mc) major(static_cast<MC>(mc))->Player = nullptr;
}

// A militia whose city is not found is told of and stays; the pass goes on
// to the next unit, whose city has fallen to another power.
TEST_F(ProductionEntryTest, AMilitiaWhoseCityIsNotFoundSkipsOnlyThatUnit) {
  NameCity(kLand, "ESSEN");
  // France holds the hex though the city list still names Germany, which makes the city a fallen
  // one.
  session().map->SetHexControlID(kLand.x, kLand.y, fixture::France);
  auto* lost = new TLandUnit("Atlantis", false, fixture::Germany, TUnitType::utMilitia, 1939);
  auto* fallen = new TLandUnit("Essen", false, fixture::Germany, TUnitType::utMilitia, 1939);
  // The unit without a city goes in first, so the other one's move to the reserve shows that the
  // pass did not stop at it.
  for (TLandUnit* unit : {lost, fallen}) unit->MoveIntoPool(TUnitPlacement::upForcePool, TTurn::tJanFeb);

  SettleForceAndReservePools(session());

  EXPECT_TRUE(lost->InForcePool);
  EXPECT_TRUE(fallen->InReservePool);
  // Has to be an ASSERT, since front() on an empty list is undefined.
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_NE(messages().Shown().front().text.find(
                " Unable to locate city for the reinforcement unit: Atlantis"),
            std::string::npos);
}

// The reserve pool gives a militia back once its power holds its city again.
TEST_F(ProductionEntryTest, AMilitiaComesBackWhenItsCityIsHeldAgain) {
  NameCity(kLand, "ESSEN");
  // The opposite of the test before: the same city, but held by the militia's own power, so the
  // unit moves from the reserve to the force pool.
  session().map->SetHexControlID(kLand.x, kLand.y, fixture::Germany);
  germany().SetRelations(fixture::France, TRelations::crWar);
  auto* militia = new TLandUnit("Essen", false, fixture::Germany, TUnitType::utMilitia, 1939);
  militia->SetReserve(TLandReserve::lrReserve);
  militia->MoveIntoPool(TUnitPlacement::upReserve, TTurn::tJanFeb);

  SettleForceAndReservePools(session());

  EXPECT_TRUE(militia->InForcePool);
}

TEST_F(ProductionEntryTest, TheProductionStateRecordSetsThePowersProductionAndRefusesNoPower) {
  const auto apply = [this](std::uint8_t MajPow, std::uint16_t Production) {
    TRL_PrSt record;
    record.MsgID = TRL_PrSt::Kind;
    record.MajPow = MajPow;
    record.Production = Production;
    // The record is written out by its own kind and then applied, so the test covers the written
    // form as well as the effect.
    return UseGRL(session(), TRL_PrSt::Kind, GRLKinds().Find(TRL_PrSt::Kind)->Write(record), true);
  };
  apply(static_cast<std::uint8_t>(MC::mcItaly), 23);
  EXPECT_EQ(major(MC::mcItaly)->Production, 23);
  // Read beforehand because the test only needs Japan's value to stay as it was, whatever the
  // fixture gave it.
  const std::uint16_t japan = major(MC::mcJapan)->Production;
  // 9 names no major power: the record must change nothing here and leave a line in the trace
  // instead.
  apply(9, 40);
  EXPECT_EQ(major(MC::mcJapan)->Production, japan);
  EXPECT_TRUE(trace().Has("PrSt names no major power 9"));
}

}  // namespace production_phase_test
}  // namespace veltrana
