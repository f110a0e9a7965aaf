// The country a unit's entry gives a hex to, and sets of powers as text.

#include <gtest/gtest.h>

#include "countries/major_country.h"
#include "countries/unit_hex_controller.h"
#include "units/relations_fixture.h"
#include "world/map.h"

namespace veltrana::testing {
namespace {

using MC = TMajorCountries;
using namespace fixture;

using HexControllerTest = RelationsWorldTest;

// Both hexes are made Chinese, so the city on kOtherLand is all that sets them apart: it goes to
// Communist China, the plain hex to China.
TEST_F(HexControllerTest, CommunistChinaTakesCitiesItselfAndTheRestForChina) {
  for (TSmallPoint hex : {kLand, kOtherLand}) session().map->SetHexCountryID(hex.x, hex.y, China);
  session().map->SetCity(kOtherLand.x, kOtherLand.y, TCityTypes::cyCity);
  TLandUnit* communist = Infantry(CommunistChina);
  EXPECT_EQ(HexControllerForUnit(*communist, kLand), major(MC::mcChina));
  EXPECT_EQ(HexControllerForUnit(*communist, kOtherLand), country(CommunistChina));
}

// The unit moves under Germany in this scenario, so a Polish hex goes to Germany and not to Italy.
// Both calls give Germany, first as the hex's own country and then as the power that moves the
// unit.
TEST_F(HexControllerTest, InBarbarossaAnItalianUnitTakesHexesForGermany) {
  UseScenario(TScenarioType::scBarbarossa);
  TLandUnit* italian = Infantry(Italy);
  EXPECT_EQ(italian->MovingMajorPower(), major(MC::mcGermany));
  // The German hex stays Germany's own.
  EXPECT_EQ(HexControllerForUnit(*italian, kLand), country(Germany));
  session().map->SetHexCountryID(kLand.x, kLand.y, Poland);
  EXPECT_EQ(HexControllerForUnit(*italian, kLand), country(Germany));
}

TEST_F(HexControllerTest, ASetOfPowersReadsAsASentence) {
  // A power's enumerator value is its bit position in the set. The names are joined by "and"
  // without commas, and an empty set gives an empty text.
  const auto bit = [](MC mc) { return static_cast<TMajorCountrySet>(1u << static_cast<int>(mc)); };
  EXPECT_EQ(MajorPowerSetText(bit(MC::mcGermany) | bit(MC::mcItaly) | bit(MC::mcJapan)),
            "Germany and Italy and Japan");
  EXPECT_EQ(MajorPowerSetText(0), "");
}

}  // namespace
}  // namespace veltrana::testing
