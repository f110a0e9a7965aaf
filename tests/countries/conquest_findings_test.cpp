// Which countries a conquest step finds conquered, by whom and how
// completely, from who holds their cities, factories, capitals and ground.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../units/stack_fixture.h"
#include "countries/conquest_findings.h"
#include "countries/sub_country.h"
#include "world/named_places.h"

namespace veltrana::testing {
namespace conquest_findings_test {

using MC = TMajorCountries;

constexpr std::uint8_t V(MC mc) { return static_cast<std::uint8_t>(mc); }

class ConquestFindings : public StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    session().setup.legalCountries.set();
    session().setup.legalMajorCountries = 0x1FF;
  }

  // A land hex of the country, held by the holder.
  void Hold(std::int16_t column, std::int16_t row, TGovernedArea* country, TGovernedArea* holder) {
    map().SetTerrain(column, row, TTerrainTypes::teClear);
    map().SetHexCountryID(column, row, country->ID);
    map().SetHexControlID(column, row, holder->ID);
  }
  void City(std::int16_t column, std::int16_t row, TGovernedArea* country, TGovernedArea* holder) {
    Hold(column, row, country, holder);
    map().SetCity(column, row, TCityTypes::cyCity);
  }
  void Infantry(std::int16_t column, std::int16_t row, TCountryID country) {
    auto* unit = new TLandUnit("Inf", false, country, TUnitType::utInfantry, 1940);
    unit->MoveInto({TUnitPlacement::upOnMap, column, row, TTurn::tJanFeb}, false);
  }
  void War(MC a, TGovernedArea* b) {
    major(a)->SetRelations(b->ID, TRelations::crWar);
    if (TMajorCountry* other = b->AsMajorCountry()) other->SetRelations(major(a)->ID, TRelations::crWar);
  }
  TConquestFindings Find() {
    TConquestFindings found;
    CalculateConquered(session(), found);
    return found;
  }
  TMap& map() { return *session().map; }
};

// A territory whose two cities Germany and Italy hold one each: the
// garrison decides, then the last to take a city, then the lower value.
TEST_F(ConquestFindings, ATiedTerritoryGoesByGarrisonThenLastCaptureThenLowerValue) {
  struct Case {
    const char* name;
    bool italianGarrison;
    bool italyCapturedLast;
    MC expected;
  };
  const Case cases[] = {Case{"garrison", true, false, MC::mcItaly},
                        Case{"last capture", false, true, MC::mcItaly},
                        Case{"lower value", false, false, MC::mcGermany}};
  std::vector<TGovernedArea*> lands;
  std::int16_t row = 100;
  for (const Case& c : cases) {
    auto* land = AddCountry<TGovernedArea>(std::string("Testland ") + c.name, major(MC::mcFrance));
    City(100, row, land, major(MC::mcGermany));
    City(101, row, land, major(MC::mcItaly));
    if (c.italianGarrison) Infantry(101, row, major(MC::mcItaly)->ID);
    if (c.italyCapturedLast) land->LastCityPortCaptured = major(MC::mcItaly);
    lands.push_back(land);
    row = static_cast<std::int16_t>(row + 4);
  }
  const TConquestFindings found = Find();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const TCountryID id = lands[i]->ID;
    EXPECT_EQ(found.ConquerorOf[id], V(cases[i].expected));
    EXPECT_EQ(found.NewControllerOf[id], V(cases[i].expected));
    EXPECT_TRUE(found.ConqueredSet.test(id));
  }
}

// Without a city or port a territory falls only when all its land is held
// (to the power whose garrison stands there).
TEST_F(ConquestFindings, ATerritoryWithoutCityFallsWithAllItsLand) {
  auto* land = AddCountry<TGovernedArea>("Testland", major(MC::mcFrance));
  land->SetControllingMajorPower(major(MC::mcFrance));
  Hold(100, 100, land, major(MC::mcGermany));
  Hold(101, 100, land, major(MC::mcFrance));
  EXPECT_EQ(Find().ConquerorOf[land->ID], kNoMajorPower);
  Infantry(100, 100, major(MC::mcGermany)->ID);
  EXPECT_EQ(Find().ConquerorOf[land->ID], kNoMajorPower);
  Hold(101, 100, land, major(MC::mcGermany));
  EXPECT_EQ(Find().ConquerorOf[land->ID], V(MC::mcGermany));
}

// Italy falls on three of its four tests, and only to an Allied power at
// war with it: here France, though the Commonwealth holds Rome.
TEST_F(ConquestFindings, ItalyFallsOnThreeOfItsTestsToAnAlliedPowerAtWarWithIt) {
  TMajorCountry* italy = major(MC::mcItaly);
  map().NamedPlaces = std::make_unique<TNamedPlaces>();
  const auto place = [&](std::string_view name, TSmallPoint hex) {
    for (std::size_t i = 0; i < TNamedPlaces::kCount; ++i) {
      if (TNamedPlaces::kNames[i] == name) map().NamedPlaces->Hexes[i] = hex;
    }
  };
  place("Rome", {100, 100});
  place("Tripoli", {101, 100});
  italy->SetCapital({100, 100});
  War(MC::mcFrance, italy);
  City(100, 100, italy, major(MC::mcCommonwealth));  // Rome: the capital
  City(101, 100, italy, major(MC::mcFrance));        // Tripoli
  Hold(102, 100, italy, major(MC::mcFrance));
  Infantry(102, 100, major(MC::mcFrance)->ID);
  {
    const TConquestFindings found = Find();
    EXPECT_EQ(found.ConquerorOf[italy->ID], V(MC::mcFrance));
  }
  // Without the garrison two tests hold: not conquered.
  TMapStack* stack = UnitStacks(session()).UnitStackTable->GetItem(102, 100);
  stack->GetItem(0)->MoveIntoPool(TUnitPlacement::upForcePool, TTurn::tJanFeb);
  EXPECT_EQ(Find().ConquerorOf[italy->ID], kNoMajorPower);
}

// The Commonwealth falls only with all six members, to the power that took
// most of those falling now.
TEST_F(ConquestFindings, TheCommonwealthFallsOnlyWithAllSixMembers) {
  TGovernedArea* commonwealth = major(MC::mcCommonwealth);
  for (const char* name : {"Canada", "India", "South Africa", "New Zealand"}) {
    AddCountry<TSubCountry>(name, commonwealth)->Conqueror = major(MC::mcJapan);
  }
  TGovernedArea* uk = country(fixture::UnitedKingdom);
  TGovernedArea* australia = country(fixture::Australia);
  City(100, 100, uk, major(MC::mcGermany));
  uk->HasHexes = true;
  EXPECT_EQ(Find().ConquerorOf[commonwealth->ID], kNoMajorPower);  // Australia stands
  australia->Conqueror = major(MC::mcJapan);
  const TConquestFindings found = Find();
  EXPECT_EQ(found.ConquerorOf[uk->ID], V(MC::mcGermany));
  EXPECT_EQ(found.ConquerorOf[commonwealth->ID], V(MC::mcGermany));
}

// A minor country aligned with a major power keeps it from falling
// completely; without it, the power is completely conquered.
TEST_F(ConquestFindings, AnAlignedMinorKeepsAPowerFromCompleteConquest) {
  TMajorCountry* france = major(MC::mcFrance);
  france->SetCapital({100, 100});
  War(MC::mcGermany, france);
  City(100, 100, france, major(MC::mcGermany));
  major(MC::mcFrance)->SetRelations(fixture::Spain, TRelations::crAligned);
  {
    const TConquestFindings found = Find();
    EXPECT_EQ(found.ConquerorOf[france->ID], V(MC::mcGermany));
    EXPECT_FALSE(found.ConqueredSet.test(france->ID));
  }
  major(MC::mcFrance)->SetRelations(fixture::Spain, TRelations::crNeutral);
  const TConquestFindings found = Find();
  EXPECT_TRUE(found.ConqueredSet.test(france->ID));
  EXPECT_NE(found.CompletelyConqueredMPs & (1u << V(MC::mcFrance)), 0u);
}

// A liberated country whose capital the other side takes again is
// reconquered; the minor countries standing by it become neutral, with the
// news.
TEST_F(ConquestFindings, AReconqueredCountrysMinorsBecomeNeutral) {
  TMinorCountry* poland = minor(fixture::Poland);
  poland->Liberator = major(MC::mcFrance);
  poland->SetControllingMajorPower(major(MC::mcFrance));
  poland->SetCapital({100, 100});
  City(100, 100, poland, major(MC::mcGermany));
  auto* danzig = AddCountry<TMinorCountry>("Danzig", poland);
  major(MC::mcFrance)->SetRelations(danzig->ID, TRelations::crAligned);
  const TConquestFindings found = Find();
  EXPECT_TRUE(poland->Reconquered);
  EXPECT_EQ(poland->Conqueror, major(MC::mcGermany));
  EXPECT_TRUE(found.ConqueredSet.test(poland->ID));
  EXPECT_EQ(major(MC::mcFrance)->GetRelations(danzig->ID), TRelations::crNeutral);
  EXPECT_EQ(messages().Shown().back().text,
            "Because Poland has been reconquered, Danzig has become neutral to all major powers.");
}

}  // namespace conquest_findings_test
}  // namespace veltrana::testing
