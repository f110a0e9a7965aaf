// The collapse of Vichy France on one computer: who takes an occupied
// colony, what goes back to France without a collapser, and France coming
// back with a new home to align the minors Vichy France held.

#include <gtest/gtest.h>

#include <string>

#include "../countries/country_fixture.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "countries/vichy_collapse.h"
#include "game/krov_game.h"
#include "support/game_fixture.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana::testing {
namespace vichy_collapse_test {

using MC = TMajorCountries;

constexpr TCountryID kFrance = 13, kVichyFrance = 8;

class VichyCollapse : public GameTest {
 protected:
  void SetUp() override {
    Build(1);
    Session& s = session();
    s.seaAreas = std::make_unique<TSeaAreaTable>();
    s.map = std::make_unique<TMap>();
    s.map->Bind(s.countries.get(), s.seaAreas.get());
    s.countries->MapSeam = s.map.get();
    s.gameUnits = std::make_unique<TUnitTable>();
    CreateUnitStacks(s);
    CreateMovingStacks(s);
    s.setup.legalMajorCountries = 0x1FF;
    game().BypassPhase(TPhase::pLandMovement);
    game().VichyFranceController = major(MC::mcGermany);
    vichy()->SetControllingMajorPower(vichy());
    vichy()->SetSide(TSides::sdAxis);
    game().MetropolitanVichyFrance.set(kVichyFrance);
    Land({10, 10}, kVichyFrance, kVichyFrance);
  }
  TMajorCountry* vichy() { return major(MC::mcVichyFrance); }
  TMajorCountry* france() { return major(MC::mcFrance); }
  void Land(TSmallPoint hex, TCountryID country, TCountryID controller) {
    map().SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
    map().SetHexCountryID(hex.x, hex.y, country);
    map().SetCityPortLabel(hex.x, hex.y, -1);
    map().SetHexControlID(hex.x, hex.y, controller);
  }
  TMap& map() { return *session().map; }
  // A colony of Vichy France (a minor country of the fixture).
  TMinorCountry* Colony(TCountryID id, TSmallPoint hex) {
    auto* colony = session().countries->AllCountries.GetItem(id)->AsMinorCountry();
    colony->SetControllingMajorPower(vichy());
    colony->Conqueror = nullptr;
    Land(hex, id, id);
    return colony;
  }
  void Infantry(TCountryID power, TSmallPoint hex, int count) {
    for (int i = 0; i < count; ++i) {
      auto* unit = new TLandUnit("Inf", false, power, TUnitType::utInfantry, 1939);
      unit->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
    }
  }
};

// A colony where the collapser's side stands goes to Germany on equal
// numbers, to Italy with more than Germany, to Japan only with more than
// both.
struct TOccupiers {
  int germans, italians, japanese;
  MC expected;
};

class VichyCollapseOccupiers : public VichyCollapse, public ::testing::WithParamInterface<TOccupiers> {};

TEST_P(VichyCollapseOccupiers, TheOccupyingAxisPowerWithMostUnitsTakesAColony) {
  const TOccupiers& c = GetParam();
  const TSmallPoint hex{20, 20};
  TMinorCountry* colony = Colony(fixture::Spain, hex);
  Infantry(fixture::Germany, hex, c.germans);
  Infantry(fixture::Italy, hex, c.italians);
  Infantry(fixture::Japan, hex, c.japanese);
  CollapseVichyFrance(session(), major(MC::mcGermany));
  EXPECT_EQ(colony->Conqueror, major(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Occupiers, VichyCollapseOccupiers,
                         ::testing::Values(TOccupiers{1, 1, 0, MC::mcGermany},
                                           TOccupiers{1, 2, 0, MC::mcItaly},
                                           TOccupiers{2, 2, 2, MC::mcGermany},
                                           TOccupiers{1, 2, 3, MC::mcJapan}));

// Without a collapser a territory of Vichy France goes back to France and
// a minor country it held is aligned with France, which is in play.
TEST_F(VichyCollapse, WithoutACollapserFranceTakesItsCountriesBack) {
  TGovernedArea* corsica = session().countries->AllCountries.GetItem(fixture::Corsica);
  corsica->SetParent(vichy());
  corsica->SetControllingMajorPower(vichy());
  TMinorCountry* colony = Colony(fixture::Spain, {20, 20});
  CollapseVichyFrance(session(), nullptr);
  EXPECT_EQ(corsica->Parent(), france());
  EXPECT_EQ(corsica->ControllingMajorPower(), france());
  EXPECT_EQ(colony->ControllingMajorPower(), france());
  EXPECT_EQ(france()->GetRelations(colony->ID), TRelations::crAligned);
  EXPECT_EQ(game().VichyFranceController, nullptr);
  EXPECT_TRUE(vichy()->CompletelyConquered);
  EXPECT_FALSE(InMajorSet(session().setup.legalMajorCountries, MC::mcVichyFrance));
}

// France, out of play, comes back to align the minors Vichy France held:
// its player chooses a new home, told by the message.
TEST_F(VichyCollapse, FranceOutOfPlayReturnsWithANewHome) {
  france()->CompletelyConquered = true;
  session().setup.legalMajorCountries &= static_cast<TMajorCountrySet>(~MajorSetOf(MC::mcFrance));
  TMinorCountry* colony = Colony(fixture::Spain, {20, 20});
  messages().ExpectChoice("countries.choose", 0);
  CollapseVichyFrance(session(), major(MC::mcGermany));
  EXPECT_TRUE(InMajorSet(session().setup.legalMajorCountries, MC::mcFrance));
  EXPECT_FALSE(france()->CompletelyConquered);
  EXPECT_EQ(france()->NewHomeCountry, colony);
  EXPECT_TRUE(session().control.NewHomeChosen);
  ASSERT_FALSE(messages().Shown().empty());
  const std::string expected =
      france()->Name() + " is no longer completely conquered.  Its new home country is Spain.";
  bool shown = false;
  for (const auto& m : messages().Shown()) shown = shown || m.text == expected;
  EXPECT_TRUE(shown) << expected;
}

// With nothing to offer (the minor it aligns is conquered), France's
// answer 255 still travels and ends the wait.
TEST_F(VichyCollapse, NoHomeToOfferHangsNothing) {
  france()->CompletelyConquered = true;
  session().setup.legalMajorCountries &= static_cast<TMajorCountrySet>(~MajorSetOf(MC::mcFrance));
  TMinorCountry* colony = Colony(fixture::Spain, {20, 20});
  colony->Conqueror = major(MC::mcItaly);
  session().control.NewHomeChosen = false;
  CollapseVichyFrance(session(), major(MC::mcGermany));
  EXPECT_TRUE(session().control.NewHomeChosen);
  EXPECT_EQ(france()->NewHomeCountry, nullptr);
  EXPECT_EQ(game().VichyFranceController, nullptr);
}

}  // namespace vichy_collapse_test
}  // namespace veltrana::testing
