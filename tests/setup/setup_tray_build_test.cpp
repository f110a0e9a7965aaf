// What the tray holds as reinforcements arrive, on the shipped world.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/setup_groups.h"
#include "setup/setup_tray_build.h"
#include "units/naval_unit.h"
#include "shipped_setup_fixture.h"
#include "world/map.h"
#include "world/named_places.h"

namespace veltrana::testing {
namespace {

using MC = TMajorCountries;

class TrayBuildTest : public ShippedSetupTest {
 protected:
  // The Commonwealth reinforcing in the scenario's first reinforcement phase.
  bool Reinforcing(TScenarioType scenario) {
    if (!LoadScenario(scenario)) return false;
    game().BypassPhase(TPhase::pReinforcement);
    game().FLocalMajorPower = &Power(MC::mcCommonwealth);
    Groups().Clear();
    return true;
  }
  TKROVGame& game() { return *session().Game(); }
  // A unit of the country, of the type, arriving now.
  TUnit* Arriving(const char* country, TUnitType type) {
    const TCountryUnitList& units =
        session().countries->AllCountries.FindData(country)->AsSubCountry()->CUnits();
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      TUnit* unit = units.GetItem(i);
      if (unit == nullptr || unit->UnitType() != type || unit->BeenRemoved ||
          unit->ControllingMajorPower() != &Power(MC::mcCommonwealth)) {
        continue;
      }
      unit->MoveToProduction(game().Date().Turn, game().Date().Year, false);
      return unit;
    }
    ADD_FAILURE() << "no unit of " << country;
    return nullptr;
  }
  void AxisHolds(const char* place) {
    const TSmallPoint hex = session().map->NamedPlaces->Of(place);
    ASSERT_NE(hex, kNoHex) << place;
    session().map->SetHexControlID(hex.x, hex.y,
                                   session().countries->AllCountries.FindData("Germany")->ID);
  }
};

// In Fascist Tide the Pacific Commonwealth comes round the Cape or through
// Suez: anywhere while either is open, a turn late once both are the Axis',
// and never a militia.
TEST_F(TrayBuildTest, FascistTideAustraliansArriveAnywhereUntilSuezAndTheCapeAreLost) {
  ASSERT_TRUE(Reinforcing(TScenarioType::scFascistTide));
  TUnit* first = Arriving("Australia", TUnitType::utInfantry);
  ASSERT_NE(first, nullptr);
  ArriveUnit(session(), *first, false);
  ASSERT_EQ(Groups().SetupStackTable.size(), 1u);
  EXPECT_EQ(Groups().SetupGroupCaptions.at(0), "Anywhere");
  EXPECT_TRUE(Groups().SetupStackTable[0]->UnitInStack(first));

  AxisHolds("Suez");
  Groups().Clear();
  ArriveUnit(session(), *first, false);
  EXPECT_EQ(Groups().SetupStackTable.size(), 1u) << "the Cape is still open";

  AxisHolds("Cape Town");
  Groups().Clear();
  messages().ClearShown();
  ArriveUnit(session(), *first, false);
  EXPECT_TRUE(Groups().SetupStackTable.empty());
  ASSERT_FALSE(messages().Shown().empty());
  EXPECT_EQ(messages().Shown().back().text,
            first->GetName() + " will arrive next turn as a reinforcement for Commonwealth.");
  EXPECT_EQ(first->UnitPlace(), TUnitPlacement::upProduction);
  EXPECT_NE(first->GetUnitLocation().ProdTurn, game().Date().Turn);
}

// A convoy has no name of its own: the message names it as the map does.
TEST_F(TrayBuildTest, FascistTidePacificConvoyHeldBackIsNamedInTheMessage) {
  ASSERT_TRUE(Reinforcing(TScenarioType::scFascistTide));
  AxisHolds("Suez");
  AxisHolds("Cape Town");
  const TCountryID australia = session().countries->AllCountries.FindData("Australia")->ID;
  auto* convoy = new TNavalUnit("", australia, TUnitType::utConvoy, 1940);
  convoy->SetConvoy(2);
  convoy->MoveToProduction(game().Date().Turn, game().Date().Year, false);
  Groups().ConvoyPointSplit[static_cast<std::size_t>(MC::mcCommonwealth)] = true;
  messages().ClearShown();
  ArriveUnit(session(), *convoy, false);
  ASSERT_FALSE(messages().Shown().empty());
  ASSERT_FALSE(convoy->ViewName().empty());
  EXPECT_EQ(messages().Shown().back().text,
            convoy->ViewName() + " will arrive next turn as a reinforcement for Commonwealth.");
  EXPECT_EQ(convoy->UnitPlace(), TUnitPlacement::upProduction);
}

// Of a power's convoys arriving in one build, one point comes apart into an
// aligned group of its own; the rest of that convoy and every later convoy
// arrive whole in the ordinary group. (The split's records take effect.)
TEST_F(TrayBuildTest, OnePointOfTheFirstConvoyArrivesAlignedAndTheRestWhole) {
  ASSERT_TRUE(Reinforcing(TScenarioType::scFascistTide));
  const TCountryID uk = session().countries->AllCountries.FindData("United Kingdom")->ID;
  const auto convoy = [&](std::uint8_t points) {
    auto* made = new TNavalUnit("Convoy", uk, TUnitType::utConvoy, 1940);
    made->SetConvoy(points);
    made->MoveToProduction(game().Date().Turn, game().Date().Year, false);
    return made;
  };
  TNavalUnit* first = convoy(3);
  TNavalUnit* second = convoy(2);
  BuildSetupTray(session());
  std::int32_t alignedPoints = 0;
  std::int32_t otherPoints = 0;
  std::int32_t alignedGroups = 0;
  for (std::size_t g = 0; g < Groups().SetupStackTable.size(); ++g) {
    const TSetupStack& group = *Groups().SetupStackTable[g];
    const bool aligned =
        Groups().SetupLocationTable.at(g).LType == TSetupLocationType::lAligned;
    alignedGroups += aligned;
    for (std::int32_t i = 0; i < group.Count(); ++i) {
      const auto* convoy = dynamic_cast<const TNavalUnit*>(group.GetItem(i));
      if (convoy == nullptr || convoy->UnitType() != TUnitType::utConvoy) continue;
      (aligned ? alignedPoints : otherPoints) += convoy->Convoy();
    }
  }
  EXPECT_EQ(alignedGroups, 1);
  EXPECT_EQ(alignedPoints, 1);
  EXPECT_EQ(otherPoints, 2 + 2);
  // Whichever the build takes first gives up the point; the other is whole.
  EXPECT_TRUE((first->Convoy() == 2 && second->Convoy() == 2) ||
              (first->Convoy() == 3 && second->Convoy() == 1))
      << first->Convoy() << " and " << second->Convoy();
}

}  // namespace
}  // namespace veltrana::testing
