// The foreign troop commitment check that ends the movement phases and the
// land combat resolution: which units are in breach, how they are lost, and
// that every computer does it on its own without a line sent.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "countries/minor_country.h"
#include "game/krov_game.h"
#include "phases/foreign_troop_check.h"
#include "recordlog/grl_state.h"
#include "support/game_fixture.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana::testing {
namespace {

using MC = TMajorCountries;

// Country ids of the game's country fixture.
constexpr TCountryID kSpain = 5, kAustria = 12;

// Spain, Italy's, commits troops in Austria, Germany's: two Austrian hexes.
class ForeignTroopCheck : public GameTest {
 protected:
  static constexpr TSmallPoint kVienna{150, 40};
  static constexpr TSmallPoint kLinz{152, 40};

  void SetUp() override {
    Build(2);
    session().GRL().NetPlayActive = true;
    session().GRL().SendGRLOn = true;
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      major(static_cast<MC>(mc))->SetAllRelations(TRelations::crNeutral);
    }
    spain().SetControllingMajorPower(major(MC::mcItaly));
    session().countries->AllCountries.GetItem(kAustria)->AsMinorCountry()->SetControllingMajorPower(
        major(MC::mcGermany));
    session().gameUnits = std::make_unique<TUnitTable>();
    session().map = std::make_unique<TMap>();
    session().map->Bind(session().countries.get(), nullptr);
    for (TSmallPoint hex : {kVienna, kLinz}) {
      session().map->SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
      session().map->SetHexCountryID(hex.x, hex.y, kAustria);
    }
    CreateUnitStacks(session());
    CreateMovingStacks(session());
  }

  TMinorCountry& spain() {
    return *session().countries->AllCountries.GetItem(kSpain)->AsMinorCountry();
  }

  // A Spanish unit in the hex that started the phase in Spain.
  template <class U>
  U* Spanish(U* unit, TSmallPoint hex, TCountryID startedIn = kSpain) {
    unit->OnMap = true;
    unit->SetUnitPlace(TUnitPlacement::upOnMap);
    unit->SetColumn(static_cast<std::uint16_t>(hex.x));
    unit->SetRow(static_cast<std::uint16_t>(hex.y));
    unit->SetStartingCountry(startedIn);
    UnitStacks(session()).UnitStackTable->Add(unit);
    return unit;
  }
  TLandUnit* Corps(TSmallPoint hex, TCountryID startedIn = kSpain) {
    return Spanish(new TLandUnit("Corps", false, kSpain, TUnitType::utInfantry, 1940), hex,
                   startedIn);
  }
  bool Destroyed(const TUnit* unit) {
    return UnitStacks(session()).DestroyedStack->UnitInStack(unit);
  }
};

TEST_F(ForeignTroopCheck, UnitsOverTheLimitInTheFirstBreachsHexAreLostWithTheirPilots) {
  session().setup.optionalRules[static_cast<std::size_t>(TOptionalRule::Pilots)] = true;
  TLandUnit* first = Corps(kVienna);
  TLandUnit* second = Corps(kVienna);
  TAirUnit* fighter = Spanish(new TAirUnit("Fighter", 1940, TUnitType::utLandAir, kSpain), kVienna);
  TLandUnit* hq =
      Spanish(new TLandUnit("HQ", false, kSpain, TUnitType::utInfantryHQ, 1940), kVienna);
  // Started the phase in Austria: not moved in, not in breach.
  TLandUnit* stayed = Corps(kVienna, kAustria);
  // Over the limit too, but in another hex than the first breach.
  TLandUnit* elsewhere = Corps(kLinz);
  spain().SetCommitmentTotal(kAustria, 5);
  spain().SetCommitmentMax(kAustria, 1);

  CheckFTCCompliance(session());

  for (const TUnit* lost : {static_cast<const TUnit*>(first), static_cast<const TUnit*>(second),
                            static_cast<const TUnit*>(fighter)}) {
    EXPECT_TRUE(Destroyed(lost)) << lost->ViewName();
  }
  for (const TUnit* kept : {static_cast<const TUnit*>(hq), static_cast<const TUnit*>(stayed),
                            static_cast<const TUnit*>(elsewhere)}) {
    EXPECT_FALSE(Destroyed(kept)) << kept->ViewName();
    EXPECT_TRUE(kept->OnMap) << kept->ViewName();
  }
  EXPECT_FALSE(game().FTCCompliance);
  // The fighter's pilot is lost with it (record 150).
  EXPECT_EQ(major(MC::mcItaly)->Pilots_Lost_This_Turn, 1);
  int told = 0;
  for (const auto& shown : messages().Shown()) {
    if (shown.text.find(
            ", belonging to Spain, was destroyed because it exceeded the limit on Foreign Troop "
            "Commitments.") != std::string::npos) {
      ++told;
    }
  }
  EXPECT_EQ(told, 3);
  // Every computer loses them alike on its own: nothing travels.
  EXPECT_TRUE(computer.transport().sent.empty());
}

TEST_F(ForeignTroopCheck, WithinTheLimitOrWithoutTheRuleNothingIsLost) {
  struct Case {
    const char* name;
    std::uint8_t total;
    std::uint8_t max;
    bool pilots;
  };
  const Case cases[] = {
      {"at the limit", 2, 2, false},
      {"within it", 1, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session().setup.optionalRules[static_cast<std::size_t>(TOptionalRule::Pilots)] = c.pilots;
    TLandUnit* corps = Corps(kVienna);
    spain().SetCommitmentTotal(kAustria, c.total);
    spain().SetCommitmentMax(kAustria, c.max);
    game().FTCCompliance = false;
    CheckFTCCompliance(session());
    EXPECT_FALSE(Destroyed(corps));
    EXPECT_TRUE(game().FTCCompliance);
  }
  EXPECT_TRUE(messages().Shown().empty());
}

}  // namespace
}  // namespace veltrana::testing
