// The surprise hexes and the anti-aircraft defence of hexes attacked from
// the air: one surprise record per hex, and the factors of the ships in a
// port, halved for a ship surprised by the bombers of the mission.

#include "world/surprise_hexes.h"

#include <gtest/gtest.h>

#include "countries/major_country.h"
#include "game/krov_game.h"
#include "units/air_unit.h"
#include "units/naval_unit.h"
#include "world/hex_control_fixture.h"

namespace veltrana {
namespace {

using namespace testing::fixture;
using MC = TMajorCountries;

constexpr TSmallPoint kPort{30, 30};

class SurpriseHexesTest : public testing::HexControlTest {};

TEST_F(SurpriseHexesTest, ASurpriseHexIsMadeOncePerHex) {
  SelectSurpriseHex(session(), kPort);
  TSurpriseHex* first = session().Game()->CurrSurpriseHex;
  ASSERT_NE(first, nullptr);
  first->SurprisePointsAvail = 3;
  SelectSurpriseHex(session(), {31, 30});
  SelectSurpriseHex(session(), kPort);
  EXPECT_EQ(session().Game()->CurrSurpriseHex, first);
  EXPECT_EQ(session().surpriseHexes->Count(), 2);
  EXPECT_EQ(session().surpriseHexes->Search(31, 30)->SurprisePointsAvail, 0);
  session().FreeGame();
  EXPECT_EQ(session().surpriseHexes, nullptr);
}

TEST_F(SurpriseHexesTest, AShipSurprisedByTheNightBombersFiresAtHalfItsFactor) {
  Land(kPort.x, kPort.y, Germany);
  auto* ship = new TNavalUnit("Tirpitz", Germany, TUnitType::utBattleship, 1941);
  ship->SetAntiAir(3);
  auto* other = new TNavalUnit("Hipper", Germany, TUnitType::utCruiser, 1940);
  other->SetAntiAir(2);
  auto* bomber = new TAirUnit("Lancaster", 1942, TUnitType::utLandAir, UnitedKingdom);
  for (TUnit* unit : std::initializer_list<TUnit*>{ship, other, bomber}) {
    unit->MoveInto({TUnitPlacement::upOnMap, kPort.x, kPort.y, TTurn::tJanFeb}, false);
  }
  bomber->SetActiveUnit(true);
  bomber->SetNightMission(true);
  minor(Germany)->SurprisedBy.set(major(MC::mcCommonwealth)->ID);
  minor(Germany)->SurprisedBy.set(UnitedKingdom);

  TAirAttackHexes& hexes = *session().airAttackHexes;
  // Outside a port attack no ship counts.
  EXPECT_EQ(hexes.Add(TAirAttackTypes::aaNight, kPort)->AAFactorsTotal, 0);
  session().Game()->BypassPhase(TPhase::pPortAttack);
  ASSERT_TRUE(bomber->Bombing());
  EXPECT_EQ(hexes.Add(TAirAttackTypes::aaNight, kPort)->AAFactorsTotal, 1.5 + 1);
  // A day raid is not the night bombers' mission: full factors.
  EXPECT_EQ(hexes.Add(TAirAttackTypes::aaDay, kPort)->AAFactorsTotal, 5);
  EXPECT_EQ(hexes.Count(), 3);
  EXPECT_TRUE(hexes.GetItem(0).AIncludeSubs);
  EXPECT_EQ(hexes.Find(kPort.x, kPort.y), &hexes.GetItemData(0));
  EXPECT_EQ(hexes.Find(1, 1), nullptr);
}

}  // namespace
}  // namespace veltrana
