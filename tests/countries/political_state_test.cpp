// The political state's rules that stand alone: the marker a roll of a
// year's draw gives, the political flags a start date implies, the Pacific
// fleet at Honolulu and the chance of a US declaration of war on given pool
// totals.

#include <gtest/gtest.h>

#include "countries/political_state.h"
#include "game/krov_game.h"
#include "support/chosen_us_entry_options.h"
#include "units/relations_fixture.h"
#include "world/named_places.h"

namespace veltrana::testing {
namespace {

using MC = TMajorCountries;

TEST(EntryMarkers, EachYearsMixGivesItsValues) {
  struct Case {
    std::uint16_t year;
    std::int32_t roll;
    std::uint8_t marker;
  };
  for (const Case& c : std::vector<Case>{{1939, 0, 0},
                                         {1939, 49, 0},
                                         {1939, 959, 1},
                                         {1939, 960, 2},
                                         {1939, 3017, 5},
                                         {1940, 365, 5},
                                         {1941, 914, 5},
                                         {1941, 915, 6},
                                         {1942, 4897, 5},
                                         {1942, 4898, 6},
                                         {1943, 0, 1},
                                         {1945, 6113, 6},
                                         {1944, 5812, 5}}) {
    EXPECT_EQ(EntryMarkerForRoll(c.year, c.roll), c.marker) << c.year << " roll " << c.roll;
  }
  EXPECT_EQ(EntryChitHighRoll(1939), 3017);
  EXPECT_EQ(EntryChitHighRoll(1942), 5097);
  EXPECT_EQ(EntryChitHighRoll(1944), 6113);
  EXPECT_EQ(EntryChitRollRange(1940), " (0..365)");
  // No roll of 1943 gives a 0, none of 1939 or 1940 a 6.
  for (std::int32_t roll = 0; roll <= EntryChitHighRoll(1943); ++roll) {
    ASSERT_NE(EntryMarkerForRoll(1943, roll), 0) << roll;
  }
  for (std::uint16_t year : {1939, 1940}) {
    for (std::int32_t roll = 0; roll <= EntryChitHighRoll(year); ++roll) {
      ASSERT_NE(EntryMarkerForRoll(year, roll), 6) << year << " " << roll;
    }
  }
}

class PoliticalStateTest : public RelationsWorldTest {
 protected:
  void SetUp() override {
    RelationsWorldTest::SetUp();
    TakeSides();
    session().map->NamedPlaces = std::make_unique<TNamedPlaces>();
    for (std::size_t i = 0; i < TNamedPlaces::kCount; ++i) {
      if (TNamedPlaces::kNames[i] == "Honolulu") session().map->NamedPlaces->Hexes[i] = kLand;
    }
    session().map->SetHexControlID(kLand.x, kLand.y, fixture::UnitedStates);
  }
  // US ships at Honolulu: the carriers named, and surface ships of a type.
  void Fleet(std::initializer_list<const char*> Carriers, int Surface,
             TUnitType Type = TUnitType::utBattleship) {
    for (const char* name : Carriers) {
      Place(*new TNavalUnit(name, fixture::UnitedStates, TUnitType::utCarrier, 1940), kLand);
    }
    for (int i = 0; i < Surface; ++i) {
      Place(*new TNavalUnit("Ship", fixture::UnitedStates, Type, 1940), kLand);
    }
  }
};

TEST_F(PoliticalStateTest, ThePacificFleetNeedsTwoCarriersButTheLangleyAndEightShips) {
  Fleet({"Lexington", "Langley"}, 8);
  EXPECT_FALSE(USPacificFleetAtHonolulu(session()));
  Fleet({"Saratoga"}, 0);
  EXPECT_TRUE(USPacificFleetAtHonolulu(session()));
}

// Ships of cost 1 (cruisers) do not count.
TEST_F(PoliticalStateTest, SevenCapitalShipsAreNoFleetNorAreCruisers) {
  Fleet({"Lexington", "Saratoga"}, 7);
  Fleet({}, 4, TUnitType::utCruiser);
  EXPECT_FALSE(USPacificFleetAtHonolulu(session()));
  Fleet({}, 1);
  EXPECT_TRUE(USPacificFleetAtHonolulu(session()));
}

// The chance of a US declaration of war on Germany: the table's value by
// the entry and tension totals, the modifiers, the limits.
TEST_F(PoliticalStateTest, TheDeclarationChanceReadsTheTableAndItsModifiers) {
  ChosenUSEntryOptions& options = UseChosenUSEntryOptions(session());
  struct Case {
    std::int32_t entry;
    std::int32_t tension;
    bool appropriations;
    std::int32_t chance;
    std::int32_t modifier;
  };
  for (const Case& c : std::vector<Case>{
           {24, 60, true, -1, 0},  // below the table
           {61, 5, true, -1, 0},
           {61, 6, true, 0, 0},    // the table's 0
           {61, 6, false, 0, -3},  // never below 0
           {35, 24, true, 2, 0},   // row 3, column 3
           {60, 51, true, 4, 0},   // row 7, column 6
           {61, 55, true, 8, 0},
       }) {
    options.chosen.set(static_cast<std::size_t>(TUSEntryOption::useWarAppropriations),
                       c.appropriations);
    EXPECT_EQ(USDeclarationChance(session(), MC::mcGermany, c.entry, c.tension), c.chance)
        << c.entry << "/" << c.tension;
    EXPECT_EQ(Politics(session()).USDOWModifier, c.modifier) << c.entry << "/" << c.tension;
  }
  // At war already, with the United Kingdom conquered: +1 and +2.
  War(MC::mcUnitedStates, MC::mcItaly);
  country(fixture::UnitedKingdom)->Conqueror = major(MC::mcGermany);
  EXPECT_EQ(USDeclarationChance(session(), MC::mcGermany, 61, 6), 3);
  EXPECT_EQ(Politics(session()).USDOWModifier, 3);
}

// Against Japan the fleet counts only once relocated to Pearl Harbor.
TEST_F(PoliticalStateTest, JapanNeedsTheRelocatedFleet) {
  ChosenUSEntryOptions& options = UseChosenUSEntryOptions(session());
  options.chosen.set(static_cast<std::size_t>(TUSEntryOption::useWarAppropriations));
  EXPECT_EQ(USDeclarationChance(session(), MC::mcJapan, 35, 24), 0);  // 2 - 2
  Fleet({"Lexington", "Saratoga"}, 8);
  EXPECT_EQ(USDeclarationChance(session(), MC::mcJapan, 35, 24), 0);
  options.chosen.set(static_cast<std::size_t>(TUSEntryOption::useRelocate));
  EXPECT_EQ(USDeclarationChance(session(), MC::mcJapan, 35, 24), 2);
}

// The flags a scenario's start date implies.
TEST_F(PoliticalStateTest, TheStartDateSetsThePoliticalFlags) {
  struct Case {
    std::uint16_t year;
    TTurn turn;
    bool germanyUSSR;
    bool germanyYugoslavia;
    bool claims1940;
    bool appropriations;
    std::uint8_t years;
  };
  for (const Case& c : std::vector<Case>{
           {1939, TTurn::tSepOct, false, false, false, false, 0},
           {1941, TTurn::tMayJun, false, true, true, false, 0},
           {1941, TTurn::tJulAug, true, true, true, false, 0},
           {1941, TTurn::tNovDec, true, true, true, true, 0},
           {1944, TTurn::tMayJun, true, true, true, true, 2},
       }) {
    session().setup.currentScenario.StartYear = c.year;
    session().setup.currentScenario.StartTurn = c.turn;
    InitializePolitics(session());
    const TKROVGame& game = *session().Game();
    const std::string when =
        std::to_string(c.year) + "/" + std::to_string(static_cast<int>(c.turn));
    EXPECT_EQ(game.GermanyAttackedUSSR, c.germanyUSSR) << when;
    EXPECT_EQ(game.GermanyAttackedYugoslavia, c.germanyYugoslavia) << when;
    EXPECT_EQ(game.FinnishClaimState, c.claims1940 ? 2 : 0) << when;
    EXPECT_EQ(game.BessarabiaClaimState, c.claims1940 ? 1 : 0) << when;
    EXPECT_EQ(countries().BalticStatesTaken, c.claims1940) << when;
    EXPECT_EQ(Politics(session()).FinlandPeaceEnforced, c.claims1940) << when;
    EXPECT_EQ(Politics(session()).WarAppropriationsPassed, c.appropriations) << when;
    EXPECT_EQ(Politics(session()).WarAppropriationsYears, c.years) << when;
    EXPECT_EQ(Politics(session()).WarAppropriationsTurn, TTurn::tNovDec) << when;
  }
}

}  // namespace
}  // namespace veltrana::testing
