#pragma once
// A small world for the land and rail movement searches: German land from
// column 10 to 40 and row 10 to 30 (until a test turns hexes into sea), the
// USSR at war with Germany, a game in the land movement phase and the
// session's moving stack.

#include <vector>

#include "countries/major_country.h"
#include "game/state_digest.h"
#include "units/moving_stack.h"
#include "units/unit_location_text.h"
#include "supply_fixture.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana::testing {

class MoveSearchTest : public SupplyWorldTest {
 protected:
  static constexpr TSmallPoint kStart{20, 20};

  void SetUp() override {
    SupplyWorldTest::SetUp();
    CreateMovingStacks(session());
    for (std::int32_t c = 10; c <= 40; ++c)
      for (std::int32_t r = 10; r <= 30; ++r) Own(c, r, fixture::Germany);
    TMajorCountry* germany = major(TMajorCountries::mcGermany);
    TMajorCountry* ussr = major(TMajorCountries::mcUSSR);
    germany->SetRelations(ussr->ID, TRelations::crWar);
    ussr->SetRelations(germany->ID, TRelations::crWar);
    game().FPhasingSide = TSides::sdAxis;
    game().FNonPhasingSide = TSides::sdAllied;
  }

  TMovingStack& moving() { return *UnitStacks(session()).MovingStack; }
  static TSmallPoint Next(TSmallPoint Hex, THexsideRange Side) {
    return TMap::AdjacentHex(Hex.x, Hex.y, Side);
  }
  // The hexes from Hex on across Side, Count of them after Hex.
  static std::vector<TSmallPoint> Line(TSmallPoint Hex, THexsideRange Side, int Count) {
    std::vector<TSmallPoint> line{Hex};
    for (int i = 0; i < Count; ++i) line.push_back(Next(line.back(), Side));
    return line;
  }
  void Sea(TSmallPoint Hex) { map().SetTerrain(Hex.x, Hex.y, TTerrainTypes::teSea); }
  // Only the hexes given stay land.
  void OnlyLand(const std::vector<TSmallPoint>& Keep) {
    for (std::int32_t c = 10; c <= 40; ++c)
      for (std::int32_t r = 10; r <= 30; ++r) {
        bool keep = false;
        for (TSmallPoint k : Keep) keep = keep || (k.x == c && k.y == r);
        if (!keep) Sea({static_cast<std::int16_t>(c), static_cast<std::int16_t>(r)});
      }
  }
  TLandUnit* Mover(TUnitType Type, std::uint8_t Move, TSmallPoint At = kStart,
                   TCountryID Country = fixture::Germany) {
    TLandUnit* u = Unit(Type, At.x, At.y, Country);
    u->SetMove(Move);
    return u;
  }
  // The stack picks the units up at their hex.
  void PickUp(const std::vector<TUnit*>& Units, TSmallPoint At = kStart) {
    TMovingStack& s = moving();
    s.PickUpPoint = MapLocationFull(At);
    for (TUnit* u : Units) s.Add(u);
  }
  const TLandHexRecord* Record(TSmallPoint Hex) {
    std::int32_t index;
    TLandHexRecord* r = nullptr;
    moving().LandHexList()->SearchForData(Hex.x, Hex.y, index, r);
    return r;
  }
};

}  // namespace veltrana::testing
