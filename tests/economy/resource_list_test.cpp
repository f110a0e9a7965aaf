// The resource list's rules: a hex changing hands records sixteen changes per
// resource (or makes them itself inside an effect), saved oil in the
// liberation phase, a damaged oil hex given up, the amounts of saved points
// kept as objects, the Soviet resources of Barbarossa and the scenario
// filters.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../world/hex_control_fixture.h"
#include "countries/major_country.h"
#include "world/resource_amounts.h"
#include "game/session.h"
#include "units/special_unit.h"
#include "units/unit_stacks.h"
#include "world/named_places.h"
#include "world/resource_plan.h"

namespace veltrana {
namespace resource_list_test {

using namespace testing::fixture;
using MC = TMajorCountries;
using enum TResourceAction;

// The hex most tests use; the default argument of Add places resources here unless a test names
// another.
constexpr TSmallPoint kHex{30, 40};

// Starts with one German hex and no resources. Changes of hands go through ChangeOwner, and the
// results are read from the list, the map and the session's log.
class ResourceListTest : public testing::HexControlTest {
 protected:
  void SetUp() override {
    HexControlTest::SetUp();
    Hex(kHex, Germany, Germany);
  }
  TGameResList& list() { return map().FResourceList; }
  TGameRes* Add(TSiteClass kind, TMajorCountry* owner, std::int32_t index = 0,
                TSmallPoint hex = kHex) {
    return list()
        .GetItem(list().AddResource(kind, hex.x, hex.y, owner, index, false))
        ->AsResource();
  }
  // Counts resource objects, not the points on a counter; the two can differ, as the build point
  // test shows.
  std::int32_t CountAt(TSmallPoint hex) {
    return static_cast<std::int32_t>(list().ResourcesIn(hex).size());
  }
  TMajorCountry* germany() { return major(MC::mcGermany); }
};

// The sixteen records are one of kind 573 and then five each of 571, 572 and 574: 1 + 3 x 5 = 16.
// The order is checked as well as the number.
TEST_F(ResourceListTest, AHexChangingHandsRecordsSixteenChangesForEachResource) {
  TGameRes* mine = Add(TSiteClass::GameRes, germany(), 1);
  // The default and override plans are filled in first, so that clearing them by the change of
  // owner can be seen.
  mine->DefaultActive = true;
  mine->FDefaultDestination = TSmallPoint{3, 3};
  mine->OverrideActive = true;
  const std::size_t before = logged().size();
  ChangeOwner(session(), kHex.x, kHex.y, major(MC::mcItaly));
  const std::vector<std::string> kinds = loggedKinds();
  // The log may already hold records from the setup, so only those added after the earlier size
  // are compared.
  const std::vector<std::string> made(kinds.begin() + static_cast<std::ptrdiff_t>(before),
                                      kinds.end());
  std::vector<std::string> expected = {"573"};
  for (const char* kind : {"571", "572", "574"}) expected.insert(expected.end(), 5, kind);
  EXPECT_EQ(made, expected);
  EXPECT_EQ(mine->Owner(), major(MC::mcItaly));
  EXPECT_EQ(mine->FAction, raIdle);
  EXPECT_FALSE(mine->OverrideActive);
  EXPECT_FALSE(mine->DefaultActive);
  EXPECT_EQ(mine->FDefaultDestination, kNoHex);
  // Inside a record's effect the same changes are made here, none recorded.
  const std::size_t inEffect = logged().size();
  {
    // The scope object marks that a record's effect is running until the block ends. While it
    // lives, ChangeOwner has to write the new owner itself, since recording again from inside an
    // effect would add to the log.
    TGRLEffectScope effect(session().GRL().GRLEffect);
    ChangeOwner(session(), kHex.x, kHex.y, germany());
  }
  EXPECT_EQ(logged().size(), inEffect);
  EXPECT_EQ(mine->Owner(), germany());
  EXPECT_EQ(mine->Curr_Country(), germany());
}

// Saved oil is tried against an ally of its owner, then an enemy, and then in another phase, with
// the totals per power followed along the way.
TEST_F(ResourceListTest, InTheLiberationPhaseSavedOilPassesOnlyToTheOtherSide) {
  session().Game()->BypassPhase(TPhase::pLiberation);
  TGameRes* point = Add(TSiteClass::OilPointResource, germany());
  ASSERT_EQ(list().TotalSavedOil[static_cast<std::size_t>(MC::mcGermany)], 1);
  // Italy is on Germany's side, so the point stays German even though the change of owner was
  // asked for.
  ChangeOwner(session(), kHex.x, kHex.y, major(MC::mcItaly));
  EXPECT_EQ(point->Owner(), germany());
  ChangeOwner(session(), kHex.x, kHex.y, major(MC::mcCommonwealth));
  EXPECT_EQ(point->Owner(), major(MC::mcCommonwealth));
  // The point moves from one total to the other: Germany goes from 1 to 0 and the Commonwealth
  // from 0 to 1. A change of owner that left the totals alone would count the oil for the wrong
  // power.
  EXPECT_EQ(list().TotalSavedOil[static_cast<std::size_t>(MC::mcGermany)], 0);
  EXPECT_EQ(list().TotalSavedOil[static_cast<std::size_t>(MC::mcCommonwealth)], 1);
  // Outside it, any new owner takes it.
  session().Game()->BypassPhase(TPhase::pLandMovement);
  ChangeOwner(session(), kHex.x, kHex.y, major(MC::mcFrance));
  EXPECT_EQ(point->Owner(), major(MC::mcFrance));
}

TEST_F(ResourceListTest, AHexGivenUpByEveryoneRepairsItsOilAndReturnsTheCounter) {
  auto* oil = static_cast<TOilResource*>(Add(TSiteClass::OilResource, germany(), 1));
  // Damage is kept in two places, on the resource object and on the map hex, so both are set to
  // describe one damaged well.
  oil->Damaged = true;
  map().SetOilDamaged(kHex.x, kHex.y, 1);
  auto* counter = new TDamagedOilUnit(Germany, 1940);
  // The counter carries the hex it stands for and goes to the repair pool before the hex is given
  // up, so there is a counter to send back.
  counter->NewLocationHex = kHex;
  counter->MoveToRepairPool();
  // A null owner means that nobody takes the hex. The damage mark then has to go, and the oil ends
  // with no owner.
  ChangeOwner(session(), kHex.x, kHex.y, nullptr);
  EXPECT_EQ(map().GetOilDamaged(kHex.x, kHex.y), 0);
  // Sent back to the force pool by record (a repair counter has none to
  // keep it, so it leaves play).
  const std::vector<std::string> kinds = loggedKinds();
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), "38"), kinds.end());
  EXPECT_NE(counter->UnitPlace(), TUnitPlacement::upRepair);
  EXPECT_EQ(oil->Owner(), nullptr);
}

// Follows the saved points on a counter and the resource objects for them as both grow and shrink.
// For oil each point has its own object; for build points one object stands for the counter.
TEST_F(ResourceListTest, SavedPointsAreObjectsTheirCountersPointsFollow) {
  session().Game()->BypassPhase(TPhase::pLandMovement);
  auto* oilUnit = new TOilPoints(Germany, 2);
  oilUnit->MoveInto({TUnitPlacement::upOnMap, kHex.x, kHex.y, TTurn::tJanFeb}, false);
  const auto id = static_cast<std::uint16_t>(oilUnit->ID);
  // The number given is the new total, not an addition: 2 and then 5 leaves five objects, not
  // seven. The unit's identity ties the objects to their counter, whose points become 5 as well.
  ChangeResourceAmt(session(), TSiteClass::OilPointResource, kHex.x, kHex.y, 2, germany(), id);
  ChangeResourceAmt(session(), TSiteClass::OilPointResource, kHex.x, kHex.y, 5, germany(), id);
  std::vector<std::int32_t> indices;
  for (const TGameRes* r : list().ResourcesIn(kHex)) indices.push_back(r->ResourceIndex);
  // The indices are sorted because only the set matters: 0 to 4, without gaps or repeats.
  std::sort(indices.begin(), indices.end());
  EXPECT_EQ(indices, (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(oilUnit->Points(), 5);
  // Lowering the total from 5 to 2 has to remove three objects, and the counter and Germany's
  // saved oil total must come down with them.
  ChangeResourceAmt(session(), TSiteClass::OilPointResource, kHex.x, kHex.y, 2, germany(), id);
  EXPECT_EQ(CountAt(kHex), 2);
  EXPECT_EQ(oilUnit->Points(), 2);
  EXPECT_EQ(list().TotalSavedOil[static_cast<std::size_t>(MC::mcGermany)], 2);

  // A build point off a counter of three leaves the object while points stay.
  constexpr TSmallPoint kOther{31, 40};
  Hex(kOther, Germany, Germany);
  auto* bpUnit = new TBuildPoints(Germany, 3);
  bpUnit->MoveInto({TUnitPlacement::upOnMap, kOther.x, kOther.y, TTurn::tJanFeb}, false);
  const auto bpId = static_cast<std::uint16_t>(bpUnit->ID);
  // One object is added for a counter of three points, in a second hex so that the oil above
  // doesn't enter the count.
  list().AddResource(TSiteClass::BuildPointResource, kOther.x, kOther.y, germany(), 0, false, bpId);
  const std::int32_t objects = CountAt(kOther);
  // Each call takes one point: 3 becomes 2 and the object stays. The two calls further down bring
  // it to 0, and then the object goes and the counter is removed from play.
  DeleteResource(session(), TSiteClass::BuildPointResource, kOther.x, kOther.y, germany(), bpId);
  EXPECT_EQ(bpUnit->Points(), 2);
  EXPECT_EQ(CountAt(kOther), objects);
  DeleteResource(session(), TSiteClass::BuildPointResource, kOther.x, kOther.y, germany(), bpId);
  DeleteResource(session(), TSiteClass::BuildPointResource, kOther.x, kOther.y, germany(), bpId);
  EXPECT_EQ(bpUnit->Points(), 0);
  EXPECT_EQ(CountAt(kOther), objects - 1);
  EXPECT_EQ(bpUnit->UnitPlace(), TUnitPlacement::upRemoved);
}

TEST_F(ResourceListTest, BarbarossaAddsFiveSovietResourcesOnceAtAnOpenPort) {
  map().NamedPlaces = std::make_unique<TNamedPlaces>();
  constexpr TSmallPoint kArchangel{80, 20};
  constexpr TSmallPoint kMurmansk{70, 15};
  // Finds a place's position in the name table by its exact spelling. An unknown name gives
  // kCount, so the names used here must be in the table before the result serves as an index.
  const auto at = [](std::string_view name) {
    for (std::size_t i = 0; i < TNamedPlaces::kCount; ++i) {
      if (TNamedPlaces::kNames[i] == name) return i;
    }
    return TNamedPlaces::kCount;
  };
  map().NamedPlaces->Hexes[at("Archangel")] = kArchangel;
  map().NamedPlaces->Hexes[at("Murmansk")] = kMurmansk;
  Hex(kArchangel, USSR, USSR);
  Hex(kMurmansk, USSR, USSR);
  // Ice closes Archangel, so the resources have to go to Murmansk instead.
  map().SetIcedIn(kArchangel.x, kArchangel.y, true);
  AddBarbarossaResources(session());
  // The second call must add nothing: the port has five resources and not ten. The
  // BarbarossaResourcesAdded flag on the list is what holds it back.
  AddBarbarossaResources(session());
  EXPECT_EQ(CountAt(kArchangel), 0);
  const std::vector<TGameRes*> soviet = list().ResourcesIn(kMurmansk);
  ASSERT_EQ(soviet.size(), 5u);
  for (const TGameRes* r : soviet) {
    EXPECT_TRUE(r->IsUSSR());
    EXPECT_EQ(r->Owner(), major(MC::mcUSSR));
  }
  // A new game's turn may add them again, at Archangel once it is open.
  list().BarbarossaResourcesAdded = false;
  map().SetIcedIn(kArchangel.x, kArchangel.y, false);
  AddBarbarossaResources(session());
  EXPECT_EQ(CountAt(kArchangel), 5);
}

// Checks which Siberian resources and sites count as in play under this scenario. Siberia has to
// be a legal country first, since without that everything in it is out.
TEST_F(ResourceListTest, FascistTideKeepsOnlyTheListedSiberianOil) {
  map().NamedPlaces = std::make_unique<TNamedPlaces>();
  auto* siberia = AddCountry<TMinorCountry>("Siberia");
  session().setup.legalCountries.set(siberia->ID);
  UseScenario(TScenarioType::scFascistTide);
  struct Case {
    TSmallPoint hex;
    TSiteClass kind;
    bool inPlay;
  };
  // Both the hex and the kind decide: at 75,60 the oil is out while the non-oil resource is in.
  // Kind alone settles nothing, as the non-oil resource at 113,60 is out.
  const Case cases[] = {
      {{74, 60}, TSiteClass::OilResource, true},      {{75, 60}, TSiteClass::OilResource, false},
      {{75, 60}, TSiteClass::GameRes, true},          {{113, 60}, TSiteClass::GameRes, false},
      {{77, 68}, TSiteClass::OilPointResource, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hex.x) + "," + std::to_string(c.hex.y));
    Hex(c.hex, siberia->ID, USSR);
    EXPECT_EQ(ResourceInScenario(session(), *Add(c.kind, nullptr, 0, c.hex)), c.inPlay);
  }
  // Outside its scenario's countries a resource is not in play.
  session().setup.legalCountries.reset(siberia->ID);
  EXPECT_FALSE(ResourceInScenario(session(), *Add(TSiteClass::OilResource, nullptr, 0, {74, 60})));
  // Sites: a Siberian hex only at the ten listed ones.
  session().setup.legalCountries.set(siberia->ID);
  // The two sites lie one row apart in the same country and under the same control, so only the
  // list of hexes can separate them.
  TSite listed(79, 35);
  TSite other(79, 36);
  Hex({79, 35}, siberia->ID, USSR);
  Hex({79, 36}, siberia->ID, USSR);
  EXPECT_TRUE(SiteInScenario(session(), &listed));
  EXPECT_FALSE(SiteInScenario(session(), &other));
  // A null site is a permitted argument and counts as not in play.
  EXPECT_FALSE(SiteInScenario(session(), nullptr));
}

}  // namespace resource_list_test
}  // namespace veltrana
