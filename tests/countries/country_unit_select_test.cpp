// Picking units for a country: which pools and countries a pick searches,
// the filters of each pick, the corps two divisions reform into, the
// territorial picks by location and a partisan's factors by year.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../units/unit_fixture.h"
#include "countries/country_unit_select.h"
#include "countries/sub_country.h"
#include "game/dice.h"
#include "game/setup_location.h"
#include "standins/rule_not_built.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"

namespace veltrana::testing {
namespace {

using enum TUnitType;
using MC = TMajorCountries;

class CountryUnitSelectTest : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    session().setup.legalMajorCountries = 0x1FF;
    session().setup.legalCountries.set();
    CreateUnitStacks(session());
  }
  TSubCountry& Sub(TCountryID id) { return *country(id)->AsSubCountry(); }
  TMajorCountry& Germany() { return *major(MC::mcGermany); }

  static void Into(TUnit& U, TUnitPlacement place) { U.MoveIntoPool(place, TTurn::tJanFeb); }
  TLandUnit* Land(TUnitType type, bool small, std::uint8_t combat,
                  TCountryID owner = fixture::Germany,
                  TUnitPlacement place = TUnitPlacement::upForcePool) {
    auto* u = new TLandUnit("", small, owner, type, 1940);
    u->SetCombat(combat);
    Into(*u, place);
    return u;
  }
  // Every unit a pick can answer, over enough draws to meet each.
  template <class Pick>
  std::set<TUnit*> Outcomes(Pick pick) {
    std::set<TUnit*> seen;
    for (int i = 0; i < 200; ++i) seen.insert(pick());
    return seen;
  }
};

TEST_F(CountryUnitSelectTest, ALandPickTakesTheTypeAndSizeFromTheForcePoolAtRandom) {
  TLandUnit* a = Land(utInfantry, false, 4);
  TLandUnit* b = Land(utInfantry, false, 3);
  Land(utInfantry, true, 1);  // a division
  Land(utArmor, false, 5);    // another type
  Land(utInfantry, false, 4, fixture::Germany, TUnitPlacement::upFutureForcePool);
  Land(utInfantry, false, 4)->SetReserve(TLandReserve::lrCBV);  // a city volunteer
  const std::string before = session().Dice().SaveState();
  EXPECT_EQ(Outcomes([&] { return PickLandUnit(session(), Germany(), utInfantry, false); }),
            (std::set<TUnit*>{a, b}));
  EXPECT_NE(session().Dice().SaveState(), before);  // the choice was drawn
  EXPECT_EQ(PickLandUnit(session(), Germany(), utMountain, false), nullptr);
  // The future force pool only when picking ahead.
  TLandUnit* later =
      Land(utMountain, false, 3, fixture::Germany, TUnitPlacement::upFutureForcePool);
  EXPECT_EQ(PickUnitAhead(session(), Germany(),
                          [](const TUnit& U) { return U.UnitType() == utMountain; }),
            later);
}

TEST_F(CountryUnitSelectTest, AMajorPowerSearchesItsForcePoolCountriesButOnlyItselfInTheSetUp) {
  Germany().SetRelations(fixture::Austria, TRelations::crForcePool);
  TLandUnit* austrian = Land(utInfantry, false, 3, fixture::Austria);
  SetPhase(TPhase::pProduction);
  EXPECT_EQ(PickLandUnit(session(), Germany(), utInfantry, false), austrian);
  SetPhase(TPhase::pSetup);
  EXPECT_EQ(PickLandUnit(session(), Germany(), utInfantry, false), nullptr);
  // A country that is not the major power's force pool is never searched.
  Germany().SetRelations(fixture::Austria, TRelations::crAligned);
  SetPhase(TPhase::pProduction);
  EXPECT_EQ(PickLandUnit(session(), Germany(), utInfantry, false), nullptr);
  // A sub-country picks among its own units.
  EXPECT_EQ(PickLandUnit(session(), Sub(fixture::Austria), utInfantry, false), austrian);
}

// In the set-up a major power still takes only units of its pools (and
// conquered ones, whatever the pick asks): a unit already set up or not yet
// due is never picked again. Only a sub-country picking conquered units takes
// any unit there.
TEST_F(CountryUnitSelectTest, InTheSetUpAMajorPowerPicksFromItsPoolsAndASubCountryAnyUnit) {
  struct Case {
    const char* What;
    TUnitPlacement Place;
    bool Major;  // a pick of Germany finds it in the set-up
  };
  const Case cases[] = {
      {"force pool", TUnitPlacement::upForcePool, true},
      {"conquered", TUnitPlacement::upConquered, true},
      {"on the map", TUnitPlacement::upOnMap, false},
      {"future force pool", TUnitPlacement::upFutureForcePool, false},
      {"removed", TUnitPlacement::upRemoved, false},
  };
  const auto mountain = [](const TUnit& U) { return U.UnitType() == utMountain; };
  SetPhase(TPhase::pSetup);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TLandUnit* german = Land(utMountain, false, 3, fixture::Germany, c.Place);
    TLandUnit* austrian = Land(utMountain, false, 3, fixture::Austria, c.Place);
    TUnit* const expected = c.Major ? german : nullptr;
    EXPECT_EQ(PickUnit(session(), Germany(), mountain), expected);
    EXPECT_EQ(PickUnitConquered(session(), Germany(), mountain), expected);
    EXPECT_EQ(PickUnitConquered(session(), Sub(fixture::Austria), mountain), austrian);
    // Without the conquered flag a sub-country keeps to its pools.
    EXPECT_EQ(PickUnit(session(), Sub(fixture::Austria), mountain),
              c.Place == TUnitPlacement::upForcePool ? austrian : nullptr);
    german->SetUnitType(utInfantry);  // out of the next case
    austrian->SetUnitType(utInfantry);
  }
  // Picking ahead reaches the future force pool.
  TLandUnit* later =
      Land(utMountain, false, 3, fixture::Germany, TUnitPlacement::upFutureForcePool);
  EXPECT_EQ(PickUnitAhead(session(), Germany(), mountain), later);
}

TEST_F(CountryUnitSelectTest, JapaneseMilitiaOfTheSetUpComeFromFormosaUnlessAnyCountryIsAllowed) {
  auto* formosa = AddCountry<TSubCountry>("Formosa", major(MC::mcJapan));
  session().setup.legalCountries.set();
  major(MC::mcJapan)->SetRelations(formosa->ID, TRelations::crForcePool);
  TLandUnit* own = Land(utMilitia, false, 1, fixture::Japan);
  TLandUnit* island = Land(utMilitia, false, 1, formosa->ID);
  SetPhase(TPhase::pSetup);
  session().setup.JapaneseMilitiaAnyCountry = false;
  EXPECT_EQ(
      Outcomes([&] { return PickLandUnit(session(), *major(MC::mcJapan), utMilitia, false); }),
      (std::set<TUnit*>{island}));
  session().setup.JapaneseMilitiaAnyCountry = true;
  EXPECT_EQ(
      Outcomes([&] { return PickLandUnit(session(), *major(MC::mcJapan), utMilitia, false); }),
      (std::set<TUnit*>{own, island}));
}

TEST_F(CountryUnitSelectTest, ShipsByNameAndAirByCost) {
  auto* ship = new TNavalUnit("Roma", fixture::Italy, utBattleship, 1942);
  auto* spare = new TNavalUnit("Roma", fixture::Italy, utBattleship, 1943);
  spare->SetReplacement(true);
  Into(*spare, TUnitPlacement::upForcePool);
  TMajorCountry& italy = *major(MC::mcItaly);
  Into(*ship, TUnitPlacement::upForcePool);
  EXPECT_EQ(PickShipNotReplacement(session(), italy, "Roma", false), ship);
  EXPECT_EQ(PickShipNotReplacement(session(), italy, "Roma", true), nullptr);  // no light cruiser
  EXPECT_EQ(PickShipReplacement(session(), italy, "Roma"), spare);

  auto* fighter = new TAirUnit("", 1940, utFighter, fixture::Italy);
  fighter->SetCost(2);
  auto* planes = new TAirUnit("", 1940, utCarrierAir, fixture::Italy);
  planes->SetCost(3);
  Into(*fighter, TUnitPlacement::upForcePool);
  Into(*planes, TUnitPlacement::upForcePool);
  EXPECT_EQ(PickAirUnit(session(), italy, utFighter, 2, 0), fighter);
  EXPECT_EQ(PickAirUnit(session(), italy, utFighter, 3, 0), nullptr);
  EXPECT_EQ(PickAirUnit(session(), italy, utCarrierAir, 1, 0), planes);  // cost not compared
}

TEST_F(CountryUnitSelectTest, TwoDivisionsReformIntoACorpsOfThePartnersTypeElseInfantry) {
  auto* mot = Land(utMotorized, true, 1, fixture::Germany, TUnitPlacement::upOnMap);
  auto* armor = Land(utArmor, true, 2, fixture::Germany, TUnitPlacement::upOnMap);
  // Limit 2 x 2 + 2 x 1 - 1 = 5.
  TLandUnit* fits = Land(utArmor, false, 5);
  Land(utArmor, false, 6);                                                       // too strong
  Land(utArmor, true, 2);                                                        // a division
  Land(utArmor, false, 4, fixture::Germany, TUnitPlacement::upFutureForcePool);  // not yet
  TLandUnit* infantry = Land(utInfantry, false, 3);
  auto stack = ReformStack(Germany(), *mot, *armor);
  ASSERT_EQ(stack->Count(), 1);
  EXPECT_EQ(stack->GetItem(0), fits);
  EXPECT_EQ(PickReformUnit(session(), Germany(), mot, armor), fits);
  EXPECT_EQ(PickReformUnit(session(), Germany(), mot, nullptr), nullptr);
  // No corps of the partner's type: infantry corps instead.
  fits->MoveIntoPool(TUnitPlacement::upOnMap, TTurn::tJanFeb);
  stack = ReformStack(Germany(), *mot, *armor);
  ASSERT_EQ(stack->Count(), 1);
  EXPECT_EQ(stack->GetItem(0), infantry);
  SetOption(TOptionalRule::UnlimitedBreakdown, true);
  EXPECT_EQ(ReformStack(Germany(), *mot, *armor)->Count(), 0);
}

// An SS division reforms into an SS corps only; two divisions without
// combat factors into a corps without any.
TEST_F(CountryUnitSelectTest, GermanSSDivisionsReformFromTheSSPool) {
  auto* ss = AddCountry<TSubCountry>("German SS", major(MC::mcGermany));
  session().setup.legalCountries.set();
  auto* ssMot = Land(utMotorized, true, 1, ss->ID, TUnitPlacement::upOnMap);
  auto* armor = Land(utArmor, true, 1, fixture::Germany, TUnitPlacement::upOnMap);
  TLandUnit* german = Land(utArmor, false, 3);
  TLandUnit* ssCorps = Land(utArmor, false, 3, ss->ID);
  auto stack = ReformStack(Germany(), *ssMot, *armor);
  ASSERT_EQ(stack->Count(), 1);
  EXPECT_EQ(stack->GetItem(0), ssCorps);
  stack = ReformStack(Germany(), *armor, *armor);
  ASSERT_EQ(stack->Count(), 1);
  EXPECT_EQ(stack->GetItem(0), german);
  // Limit 2 x 0 + 2 x 0 - 1, kept at 0.
  auto* weak = Land(utArmor, true, 0, fixture::Germany, TUnitPlacement::upOnMap);
  TLandUnit* none = Land(utArmor, false, 0);
  stack = ReformStack(Germany(), *weak, *weak);
  ASSERT_EQ(stack->Count(), 1);
  EXPECT_EQ(stack->GetItem(0), none);
}

TEST_F(CountryUnitSelectTest, TerritorialsComeFromControlledCountriesThatFitTheLocation) {
  // Austria's territorial controller is Germany (its controlling major power).
  country(fixture::Austria)->SetControllingMajorPower(&Germany());
  TLandUnit* territorial = Land(utTerritorial, false, 2, fixture::Austria);
  TSetupLocation loc;
  loc.LType = TSetupLocationType::lEurope;
  EXPECT_EQ(PickTerritorialUnit(session(), Germany(), loc), territorial);
  loc.LType = TSetupLocationType::lAfrica;
  EXPECT_EQ(PickTerritorialUnit(session(), Germany(), loc), nullptr);
  loc.LType = TSetupLocationType::lCountryCity;
  loc.CountryCount = 1;
  loc.CountryInfo = {{fixture::Austria, true, true}};
  EXPECT_EQ(PickTerritorialUnit(session(), Germany(), loc), territorial);
  loc.CountryInfo = {{fixture::Poland, true, true}};
  EXPECT_EQ(PickTerritorialUnit(session(), Germany(), loc), nullptr);
  EXPECT_TRUE(messages().Shown().empty());
  loc.LType = TSetupLocationType::lPacific;
  EXPECT_EQ(PickTerritorialUnit(session(), Germany(), loc), nullptr);
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].text, "Illegal territorial setup area.");
}

TEST_F(CountryUnitSelectTest, APartisansFactorsFollowTheYearsRows) {
  struct Case {
    std::uint16_t Year;
    std::set<std::pair<int, int>> Possible;
  };
  const Case cases[] = {
      {1935, {{0, 1}}},
      {1938, {{0, 1}, {0, 2}, {0, 3}}},
      {1943,
       {{0, 1},
        {0, 2},
        {0, 3},
        {1, 1},
        {1, 2},
        {1, 3},
        {2, 1},
        {2, 2},
        {2, 3},
        {3, 2},
        {3, 3},
        {4, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Year);
    SetYear(c.Year);
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < 400; ++i) {
      std::uint8_t combat = 9, move = 9;
      PickPartisanValues(session(), combat, move);
      seen.insert({combat, move});
    }
    EXPECT_EQ(seen, c.Possible);
  }
}

// Each roll typed in by hand: the year bounds the roll, the row gives the
// factors.
TEST_F(CountryUnitSelectTest, APartisansFactorsByTheRollTypedIn) {
  session().view.options.PickDice = true;
  struct Case {
    std::uint16_t Year;
    std::int32_t Roll;
    std::uint8_t Combat, Move;
  };
  const Case cases[] = {
      // 1938: rolls 0 to 4, combat 0 and move 1 to 3.
      {1938, 0, 0, 1}, {1938, 1, 0, 2}, {1938, 2, 0, 2}, {1938, 3, 0, 3}, {1938, 4, 0, 3},
      // From 1943 on every row.
      {1943, 5, 1, 1}, {1943, 6, 1, 2}, {1943, 7, 1, 2}, {1943, 8, 1, 3}, {1943, 9, 2, 1},
      {1943, 10, 2, 2}, {1943, 11, 2, 3}, {1943, 12, 3, 2}, {1943, 13, 3, 3}, {1943, 14, 4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Year) + " roll " + std::to_string(c.Roll));
    SetYear(c.Year);
    messages().numberRequests.clear();
    messages().ExpectNumber("dice.number", c.Roll);
    std::uint8_t combat = 9, move = 9;
    PickPartisanValues(session(), combat, move);
    EXPECT_EQ(combat, c.Combat);
    EXPECT_EQ(move, c.Move);
    ASSERT_EQ(messages().numberRequests.size(), 1u);
    EXPECT_EQ(messages().numberRequests[0].prompt, "Pick Partisan Unit:");
    EXPECT_EQ(messages().numberRequests[0].low, 0);
    EXPECT_EQ(messages().numberRequests[0].high, c.Year == 1938 ? 4 : 14);
  }
  // 1938 refuses a roll of 5: the entry is asked for again.
  SetYear(1938);
  messages().ExpectNumber("dice.number", 5);
  messages().ExpectNumber("dice.number", 4);
  std::uint8_t combat = 9, move = 9;
  PickPartisanValues(session(), combat, move);
  EXPECT_EQ(combat, 0);
  EXPECT_EQ(move, 3);
}

}  // namespace
}  // namespace veltrana::testing
