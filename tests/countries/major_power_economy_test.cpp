// The production multiple of the major powers, what they may lend each
// other, and the Japan-United States trade default: the stack world with
// every power in play, the Axis (Germany, Italy, Japan) against the Allies.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "../units/relations_fixture.h"
#include "countries/major_power_economy.h"
#include "countries/political_state.h"
#include "countries/trade_agreement.h"
#include "support/chosen_us_entry_options.h"
#include "world/named_places.h"

namespace veltrana {
namespace major_power_economy_test {

using namespace testing;

// Checks three rules of a major power's economy: the production multiple, what one power may lend
// another, and default on the Japan-United States trade agreement. The first two are tested mostly
// through tables of cases, each row holding a lambda that builds its situation and the figures
// expected. Before each row the loop calls Reset, which takes wars, options, appropriations and
// scenario back to one neutral state, so a row must set up whatever it depends on. The trade tests
// derive from this fixture and add named sea areas, convoys and an agreement table.
class MajorPowerEconomyTest : public RelationsWorldTest {
 protected:
  void SetUp() override {
    RelationsWorldTest::SetUp();
    TakeSides();
    // Reset writes through this pointer, so it has to be set before the call below.
    options = &UseChosenUSEntryOptions(session());
    Reset();
  }
  // Neither side at war (the fixture's wars are the test's to make), no
  // option chosen, no enemy attack, Global War.
  void Reset() {
    options->chosen.reset();
    Politics(session()).WarAppropriationsPassed = false;
    Politics(session()).WarAppropriationsYears = 0;
    UseScenario(TScenarioType::scGlobalWar);
    // Each pair is visited in both orders, so the relation becomes neutral on either side of it; a
    // power is skipped against itself.
    for (int a = 0; a < kMajorCountryCount; ++a) {
      for (int b = 0; b < kMajorCountryCount; ++b) {
        if (a != b) major(MC(a))->SetRelations(major(MC(b))->ID, TRelations::crNeutral);
      }
      major(MC(a))->EnemyAttack = false;
    }
  }
  // Geared up, five years of war appropriations, at war with every enemy.
  void UnitedStatesAtFullWar() {
    Choose(TUSEntryOption::useGearUp);
    Choose(TUSEntryOption::useWarAppropriations);
    Politics(session()).WarAppropriationsPassed = true;
    Politics(session()).WarAppropriationsYears = 5;
    for (MC enemy : {MC::mcGermany, MC::mcItaly, MC::mcJapan}) War(MC::mcUnitedStates, enemy);
  }
  // The option's enum value is its bit in the set. Choices add up until Reset clears them.
  void Choose(TUSEntryOption o) { options->chosen.set(static_cast<std::size_t>(o)); }
  TMajorCountry& P(MC mc) { return *major(mc); }
  ChosenUSEntryOptions* options = nullptr;
};

// Each case: the year, what is set up, the power and its multiple in eighths.
TEST_F(MajorPowerEconomyTest, ProductionMultipleAddsItsQuartersAndCapsTheUnitedStates) {
  struct Case {
    const char* name;
    std::uint16_t year;
    std::function<void()> set;
    MC power;
    // In eighths the expected values stay whole numbers: 4 is 0.5, 12 is 1.5 and 18 is 2.25, and a
    // quarter adds 2.
    int eighths;
  };
  const Case cases[] = {
      {"Germany in 1941", 1941, [] {}, MC::mcGermany, 8},
      {"a year before the table takes 1939", 1937, [] {}, MC::mcItaly, 4},
      {"1950 takes 1948", 1950, [] {}, MC::mcUSSR, 12},
      {"an enemy attack adds a quarter", 1942, [this] { this->P(MC::mcChina).EnemyAttack = true; },
       MC::mcChina, 8},
      {"the United States neutral with gear-up", 1940,
       [this] { this->Choose(TUSEntryOption::useGearUp); }, MC::mcUnitedStates, 4},
      {"the United States at every enemy, geared up, appropriated, stops at 2.25", 1943,
       [this] { UnitedStatesAtFullWar(); }, MC::mcUnitedStates, 18},
      {"the same in Day of Infamy halves to 1.125", 1943,
       [this] {
         // Reset has just chosen Global War, so the scenario is changed here, after it; the 18
         // eighths of the row before become 9.
         UseScenario(TScenarioType::scDayOfInfamy);
         UnitedStatesAtFullWar();
       },
       MC::mcUnitedStates, 9},
      {"the United States at war with Japan alone", 1942,
       [this] { this->War(MC::mcUnitedStates, MC::mcJapan); }, MC::mcUnitedStates, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset has to come before the lambda, or it would undo the case's wars and options. It leaves
    // the year alone, which is why every row names one.
    Reset();
    SetYear(c.year);
    c.set();
    EXPECT_EQ(ProductionMultiple(P(c.power)), c.eighths);
  }
}

// The home bonus counts once, for an enemy land unit in supply standing in
// the power's home; the Commonwealth's enemies are those of the United
// Kingdom's units.
TEST_F(MajorPowerEconomyTest, AnEnemyLandUnitAtHomeAddsAQuarterOnce) {
  SetYear(1941);
  War(MC::mcGermany, MC::mcCommonwealth);
  TMajorCountry& commonwealth = P(MC::mcCommonwealth);
  // The home hexes are the United Kingdom's.
  for (TSmallPoint hex : {kLand, kOtherLand}) {
    // Home is judged by the country a hex belongs to, so giving both hexes to the United Kingdom
    // puts a unit on them in the Commonwealth's home.
    session().map->SetHexCountryID(hex.x, hex.y, fixture::UnitedKingdom);
  }
  Land(fixture::UnitedKingdom);  // the reference unit, in a pool
  const int without = ProductionMultiple(commonwealth);
  TLandUnit* first = Land(fixture::Germany);
  Place(*first, kLand);
  first->SetSupplyStatus(TSupplyStatus::ussOutOfSupply);
  EXPECT_EQ(ProductionMultiple(commonwealth), without) << "out of supply";
  first->SetSupplyStatus(TSupplyStatus::ussInSupply);
  EXPECT_EQ(ProductionMultiple(commonwealth), without + 2);
  Place(*Land(fixture::Germany), kOtherLand);
  EXPECT_EQ(ProductionMultiple(commonwealth), without + 2) << "a second unit adds nothing";
  first->SetBombarding(true);
  EXPECT_EQ(ProductionMultiple(commonwealth), without + 2) << "the other still counts";
}

TEST_F(MajorPowerEconomyTest, LendingLimitsFollowSidesWarsAndTheUSEntryOptions) {
  constexpr std::int32_t kAll = kUnlimitedLending;
  struct Case {
    const char* name;
    std::function<void()> set;
    MC lender, receiver;
    std::int32_t buildPoints, resources;
  };
  // Germany alone of the Axis goes to war here. Italy and the United States stay neutral, which
  // rows sharing this lambda count on.
  const auto germanyAtWar = [this] { this->War(MC::mcGermany, MC::mcCommonwealth); };
  const Case cases[] = {
      {"nobody lends to itself", germanyAtWar, MC::mcGermany, MC::mcGermany, 0, 0},
      {"nor to the other side", germanyAtWar, MC::mcGermany, MC::mcCommonwealth, 0, 0},
      {"Italy neutral gets nothing", germanyAtWar, MC::mcGermany, MC::mcItaly, 0, 0},
      {"Axis powers at war lend freely",
       [this] {
         // Both powers need a war of their own: with Germany's alone, the row above gives Italy 0
         // and 0.
         this->War(MC::mcGermany, MC::mcCommonwealth);
         this->War(MC::mcItaly, MC::mcCommonwealth);
       },
       MC::mcItaly, MC::mcGermany, kAll, kAll},
      {"the USSR at war with Germany, the United States not, with lend-lease",
       [this] {
         // The option raises only the build points, to 5; resources stay at the 1 that the USSR
         // gets at war without either option.
         this->Choose(TUSEntryOption::useLLUSSR);
         this->War(MC::mcUSSR, MC::mcGermany);
       },
       MC::mcCommonwealth, MC::mcUSSR, 5, 1},
      {"resources to the USSR take their own option",
       [this] {
         this->Choose(TUSEntryOption::useResourcesUSSR);
         this->War(MC::mcUSSR, MC::mcGermany);
       },
       MC::mcUnitedStates, MC::mcUSSR, 0, 5},
      {"lend-lease once the United States fights Germany too",
       [this] {
         // War between the United States and Germany lifts the build points from the 5 above to no
         // limit, but not the resources, which hang on useResourcesUSSR.
         this->Choose(TUSEntryOption::useLLUSSR);
         this->War(MC::mcUSSR, MC::mcGermany);
         this->War(MC::mcUnitedStates, MC::mcGermany);
       },
       MC::mcUnitedStates, MC::mcUSSR, kAll, 1},
      {"the USSR without the option, at war", [this] { this->War(MC::mcUSSR, MC::mcGermany); },
       MC::mcCommonwealth, MC::mcUSSR, 1, 1},
      {"China without the option", [] {}, MC::mcUnitedStates, MC::mcChina, 0, 0},
      {"China with it, the lender at peace with Japan",
       [this] { this->Choose(TUSEntryOption::useLLChina); }, MC::mcUnitedStates, MC::mcChina, 5,
       0},
      {"the United States to the Commonwealth while neutral",
       [this] { this->Choose(TUSEntryOption::useLLWAllies); }, MC::mcUnitedStates,
       MC::mcCommonwealth, 5, 0},
      {"the Commonwealth to a neutral United States", germanyAtWar, MC::mcCommonwealth,
       MC::mcUnitedStates, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    c.set();
    EXPECT_EQ(BuildPointLendingLimit(P(c.lender), P(c.receiver)), c.buildPoints);
    EXPECT_EQ(ResourceLendingLimit(P(c.lender), P(c.receiver)), c.resources);
  }
}

// Gives the first five sea areas the names the trade rule looks for and points the ID table at
// them, then starts with an empty agreement table. The tests add their own agreement and convoys,
// and refer to sea areas by number, from 0 to 4.
class TradeDefaultTest : public MajorPowerEconomyTest {
 protected:
  void SetUp() override {
    MajorPowerEconomyTest::SetUp();
    // The position in this array becomes the sea area's ID, so 3 means the Hawaiian Islands.
    // Reordering the names would change which areas the tests supply.
    const char* names[] = {"Japanese Coast", "West Coast", "Mendocino", "Hawaiian Islands",
                           "Central Pacific"};
    session().seaAreaIDs = std::make_unique<TSeaAreaIDs>();
    for (std::uint8_t id = 0; id < 5; ++id) {
      session().seaAreas->GetItem(id)->SetName(names[id]);
      for (std::size_t i = 0; i < TSeaAreaIDs::kCount; ++i) {
        if (std::string(TSeaAreaIDs::kNames[i]) == names[id]) session().seaAreaIDs->ids[i] = id;
      }
    }
    session().tradeAgreements = std::make_unique<TTradeAgreementTable>();
  }
  // Convoy points of the power at sea in the sea area.
  void Convoys(std::uint8_t sea, TCountryID country, std::uint8_t points) {
    TNavalUnit* convoy = Ship(TUnitType::utConvoy, country);
    convoy->SetConvoy(points);
    stacks().SeaAreaStacks[sea]->Add(convoy);
  }
  void Trade(std::uint8_t resources) {
    session().tradeAgreements->Add(&P(MC::mcUnitedStates), &P(MC::mcJapan), resources, 0, 0,
                                   TTradeLength::tlPermanent);
  }
};

TEST_F(TradeDefaultTest, ThePowersShortOfConvoysAreNamedInTheMessage) {
  TMajorCountry& us = P(MC::mcUnitedStates);
  TMajorCountry& japan = P(MC::mcJapan);
  Trade(0);
  EXPECT_FALSE(us.DefaultingOnTrade()) << "an amount of 0 never defaults";
  EXPECT_FALSE(japan.DefaultingOnTrade());
  session().tradeAgreements->Delete(0);
  Trade(2);
  // The agreement asks for 2 convoy points in an area: 2 here and 3 in the next are both enough,
  // so neither area is named below.
  Convoys(3, fixture::UnitedStates, 2);  // Hawaiian Islands
  Convoys(4, fixture::UnitedStates, 3);  // Central Pacific
  EXPECT_EQ(DefaultingOnTradeString(us),
            us.Name() +
                " is in violation of the Japan-United States trade agreement.  It does not have "
                "enough convoys in the West Coast and Mendocino sea areas.");
  // West Coast is now supplied as well, which leaves one name and turns the message to the
  // singular.
  Convoys(1, fixture::UnitedStates, 2);
  EXPECT_EQ(DefaultingOnTradeString(us),
            us.Name() +
                " is in violation of the Japan-United States trade agreement.  It does not have "
                "enough convoys in the Mendocino sea area.");
  // Japan answers for the Japanese Coast alone; its 2 points there end its default while the
  // United States is still short in Mendocino.
  EXPECT_TRUE(japan.DefaultingOnTrade());
  Convoys(0, fixture::Japan, 2);
  EXPECT_FALSE(japan.DefaultingOnTrade());
  EXPECT_EQ(DefaultingOnTradeString(japan), "");
  EXPECT_TRUE(DefaultingOnTradeSet(P(MC::mcGermany)).none());
}

}  // namespace major_power_economy_test
}  // namespace veltrana
