// Where units that must leave their hex may go: the nearest acceptable hexes
// of a relocation with all their ties, never the country the unit stood in,
// the air range limit, the ports in a naval unit's reach, and the filters
// the digression's return point chooses.

#include "movement/relocation_hexes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/game_subphases.h"
#include "move_search_fixture.h"
#include "movement/move_legality.h"
#include "units/air_unit.h"
#include "units/naval_unit.h"
#include "world/coast.h"
#include "world/hex_grid.h"
#include "world/site.h"

namespace veltrana {
namespace {

using namespace testing::fixture;
using enum TUnitType;
using R = TDigressionReturns;
using V = TVichySubPhase;

class RelocationTest : public testing::MoveSearchTest {
 protected:
  void Digression(TDigression Kind, R Return = R::drPeace) {
    game().DigressionInProgress = true;
    game().NotDigressing = false;
    game().CurrentDigression = static_cast<std::uint8_t>(Kind);
    game().DigRelocateReturn = static_cast<std::uint8_t>(Return);
  }
  void Vichy(V SubPhase) {
    game().BypassPhase(TPhase::pVichy);
    game().VichySubPhase = SubPhase;
  }
  // Every hex within Distance of the start is a hex of Country.
  void CountryAround(TCountryID Country, int Distance) {
    for (TSmallPoint hex : Within(kStart, Distance)) map().SetHexCountryID(hex.x, hex.y, Country);
  }
  static std::vector<TSmallPoint> Within(TSmallPoint Centre, int Distance) {
    std::vector<TSmallPoint> hexes;
    for (std::int16_t r = 0; r < kMapRows; ++r)
      for (std::int16_t c = 0; c < kMapColumns; ++c)
        if (HexDistance(Centre, {c, r}, kMapColumns, true) <= Distance) hexes.push_back({c, r});
    return hexes;
  }
  // The hexes at exactly Distance from the start, in the list's order.
  static std::vector<TSmallPoint> Ring(int Distance) {
    std::vector<TSmallPoint> ring;
    for (TSmallPoint hex : Within(kStart, Distance))
      if (HexDistance(kStart, hex, kMapColumns, true) == Distance) ring.push_back(hex);
    return ring;  // by row, then by column
  }
  const std::vector<TSmallPoint>& Found() { return RelocationHexes(session()); }
  // A German infantry that stood in the hex's country when the relocation
  // began, picked up there.
  TLandUnit* Relocating(TSmallPoint At = kStart) {
    TLandUnit* u = Mover(utInfantry, 4, At);
    u->SetStartingCountry(map().GetHexFTCCountryID(At.x, At.y));
    PickUp({u}, At);
    return u;
  }
};

TEST_F(RelocationTest, TheFiltersOfTheReturnPoints) {
  TLandUnit* german = Mover(utInfantry, 4);
  TLandUnit* french = Mover(utInfantry, 4, kStart, France);
  struct Case {
    R ret;
    V sub;
    const TUnit* unit;
    std::optional<TRelocationFilter> filter;
  };
  using F = TRelocationFilter;
  const Case cases[] = {
      {R::drPactBorder, V::vspBegin, german, F::SameSideNoPact},
      {R::drOccupy, V::vspBegin, german, F::SameController},
      {R::drUSEntry, V::vspBegin, german, F::SameController},
      {R::drConquer, V::vspBegin, german, F::OtherCountry},
      {R::drLiberation, V::vspBegin, german, F::OtherCountry},
      {R::drPeace, V::vspBegin, german, F::SameSide},
      {R::drVichy, V::vspMoveNonFrenchLandAir, german, F::Cooperating},
      {R::drVichy, V::vspMoveFrenchLandAirAxis, french, F::France},
      {R::drVichy, V::vspMoveFrenchLandAirAllied, french, F::France},
      {R::drVichy, V::vspMoveFrenchLandAirAxis, german, std::nullopt},
      {R::drVichy, V::vspMoveNonFrenchNaval, german, std::nullopt},
      {R::drOverrun, V::vspBegin, german, std::nullopt},
      {R::drPartisan, V::vspBegin, german, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ret));
    game().DigRelocateReturn = static_cast<std::uint8_t>(c.ret);
    if (c.ret == R::drVichy) {
      Vichy(c.sub);
    } else {
      game().BypassPhase(TPhase::pLandMovement);
    }
    EXPECT_EQ(RelocationDigressionFilter(session(), *c.unit), c.filter);
  }
}

}  // namespace
}  // namespace veltrana
