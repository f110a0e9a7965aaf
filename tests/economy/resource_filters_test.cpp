// The planning dialog's resource list filters over a small fixture: what
// "No Filter" and "Resources" list, the resources no power controls, traded
// resources sent and received, whom a resource belongs to, the Netherlands
// East Indies, saved oil lost to bombing or damaged, and the convoy filters
// of a sea area.

#include "economy/resource_filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../world/hex_control_fixture.h"
#include "countries/major_country.h"
#include "world/factory_list.h"
#include "world/game_res.h"

namespace veltrana {
namespace resource_filters_test {

using namespace testing::fixture;
using MC = TMajorCountries;
using enum TResourceAction;
using enum TResFilter;

// The three hexes share row 40. The factory gets a hex of its own beside the German one, so a
// listed factory can't be mistaken for a resource.
constexpr TSmallPoint kGerman{30, 40};
constexpr TSmallPoint kFactory{31, 40};
constexpr TSmallPoint kItalian{33, 40};

// Two German hexes and one Italian hex, with a German factory but no resources. Each test adds its
// own, so the counts it expects are made up of its own additions plus this one factory.
class ResourceListFilters : public testing::HexControlTest {
 protected:
  void SetUp() override {
    HexControlTest::SetUp();
    Hex(kGerman, Germany, Germany);
    Hex(kFactory, Germany, Germany);
    Hex(kItalian, Italy, Italy);
    map().FFactoryList.Add(TSiteClass::FactoryHex, kFactory.x, kFactory.y, germany());
    // The entry is looked up by hex and written through at once, so the Add above has to come
    // first.
    map().FFactoryList.Search(kFactory.x, kFactory.y)->RedFact = 1;
  }
  // AddResource gives back a position in the list, which GetItem turns into the object the test
  // goes on to edit. The index tells resources of the same kind in one hex apart, so a second one
  // there is passed 2.
  TGameRes* Add(TSiteClass kind, TMajorCountry* owner, TSmallPoint hex, std::int32_t index = 1) {
    TGameResList& list = map().FResourceList;
    return list.GetItem(list.AddResource(kind, hex.x, hex.y, owner, index, false))->AsResource();
  }
  // Builds a new model for each call, so no filter or viewer carries over from an earlier one. The
  // filter is set first because the list is read straight after Change_MPower, which has to build
  // it with that filter. The returned vector is a copy and outlives the model; its pointers still
  // lead to the map's own sites.
  std::vector<const TSite*> Listed(TResFilter filter, const TMajorCountry* mp) {
    TResourceListModel model(session());
    model.FilterIndex = filter;
    model.Change_MPower(mp);
    return model.CurrentResources;
  }
  static bool Has(const std::vector<const TSite*>& list, const TSite* site) {
    return std::find(list.begin(), list.end(), site) != list.end();
  }
  // Asks the filter about a single site without building a list, so a refused case points at the
  // rule and not at the model.
  bool Test(const TSite* site, TResFilter filter, const TMajorCountry* mp) {
    return ResourceFilterTest(session(), site, mp, filter, 0);
  }
  TMajorCountry* germany() { return major(MC::mcGermany); }
};

// Two German resources give two entries under rfAll and, with the factory, three under rfNone. The
// Italian one appears in neither count, which shows that both filters still look at the viewer.
TEST_F(ResourceListFilters, NoFilterAddsTheFactoriesToWhatResourcesLists) {
  Add(TSiteClass::GameRes, germany(), kGerman);
  Add(TSiteClass::OilResource, germany(), kGerman);
  Add(TSiteClass::GameRes, major(MC::mcItaly), kItalian);
  std::vector<const TSite*> none = Listed(rfNone, germany());
  const std::vector<const TSite*> all = Listed(rfAll, germany());
  EXPECT_EQ(all.size(), 2u);
  ASSERT_EQ(none.size(), 3u);
  EXPECT_EQ(none.back()->ClassKind(), TSiteClass::FactoryHex);
  // With the factory taken off the end, the two lists must be equal as vectors, so the order of
  // the resources has to match as well as their number.
  none.pop_back();
  EXPECT_EQ(none, all);
}

// The viewer is a null power here. Both resources have no owner and share one Spanish hex, so the
// trade field is the only difference that can separate them.
TEST_F(ResourceListFilters, WithNoPowerViewedOnlyUntradedUnheldResourcesAreListed) {
  Hex({35, 40}, Spain, Spain);
  TGameRes* free = Add(TSiteClass::GameRes, nullptr, {35, 40});
  TGameRes* traded = Add(TSiteClass::GameRes, nullptr, {35, 40}, 2);
  // A receiving country alone is enough to drop the resource; no sender or trade marking is set.
  traded->ReceivingTradeCountry = germany();
  const std::vector<const TSite*> listed = Listed(rfNone, nullptr);
  EXPECT_TRUE(Has(listed, free));
  EXPECT_FALSE(Has(listed, traded));
  EXPECT_EQ(listed.size(), 1u);  // no factory hexes
}

// Sets up one resource for each situation and asks the filters from several viewers. The fields
// are written directly, so each case rests on exactly the state shown and not on what the setters
// would add.
TEST_F(ResourceListFilters, TheFilterTableOverSentReceivedAndBelongingResources) {
  // Italy's mine that Germany sends on to Japan: sent, not Germany's.
  TGameRes* sent = Add(TSiteClass::GameRes, major(MC::mcItaly), kItalian);
  sent->FSpecial = TGameResSpecial::resTrade;
  sent->SendingTradeCountry = germany();
  sent->ReceivingTradeCountry = major(MC::mcJapan);
  sent->Source_Country = germany();
  // A Soviet mine in a hex Communist China holds counts for China.
  Hex({36, 40}, USSR, CommunistChina);
  // The owner stays the USSR while China controls the hex. The idle filter then takes the resource
  // for China and refuses it for the USSR, so for this pair the holder of the hex outweighs the
  // owner.
  TGameRes* soviet = Add(TSiteClass::GameRes, major(MC::mcUSSR), {36, 40});
  soviet->FAction = raIdle;
  // Oil lost to bombing and oil damaged.
  auto* bombed = static_cast<TOilResource*>(Add(TSiteClass::OilResource, germany(), kGerman, 1));
  bombed->FAction = raLost_Strat;
  // Both oil resources are German and lie in the same hex, so index 2 keeps this one apart from
  // the bombed one.
  auto* damaged = static_cast<TOilResource*>(Add(TSiteClass::OilResource, germany(), kGerman, 2));
  damaged->FAction = raLost_Dam;
  damaged->Damaged = true;
  TGameRes* received = Add(TSiteClass::BuildResource, major(MC::mcItaly), kItalian);
  received->FSpecial = TGameResSpecial::resTrade;
  // Italy owns it and Germany receives it, the reverse of the sent case, where Germany passes on
  // an Italian resource.
  received->ReceivingTradeCountry = germany();
  struct Case {
    const char* what;
    const TSite* site;
    TResFilter filter;
    MC viewer;
    bool accepted;
  };
  // Most sites come up twice, once accepted and once refused, so a filter that took everything or
  // nothing would fail. The bombed oil, for example, passes rfOilLostSB and fails rfOilDamaged,
  // and the damaged oil does the opposite.
  const Case cases[] = {
      {"sent under Trade Sent", sent, rfNonOilSent, MC::mcGermany, true},
      {"sent not Controlled", sent, rfNonOilControlled, MC::mcGermany, false},
      {"sent Controlled by its own", sent, rfNonOilControlled, MC::mcItaly, true},
      {"Soviet idle belongs to China", soviet, rfNonOilIdle, MC::mcChina, true},
      {"not to the USSR", soviet, rfNonOilIdle, MC::mcUSSR, false},
      {"bombed Lost to SB", bombed, rfOilLostSB, MC::mcGermany, true},
      {"bombed not Damaged", bombed, rfOilDamaged, MC::mcGermany, false},
      {"damaged Damaged", damaged, rfOilDamaged, MC::mcGermany, true},
      {"damaged not Lost to SB", damaged, rfOilLostSB, MC::mcGermany, false},
      {"received build points", received, rfBuildRcvd, MC::mcGermany, true},
      {"no path received lists nothing", received, rfBuildNoPathRcvd, MC::mcGermany, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Test(c.site, c.filter, major(c.viewer)), c.accepted);
  }
  // The same answers are checked through the model, so the list it builds and the single-site test
  // have to agree.
  EXPECT_TRUE(Has(Listed(rfNonOilSent, germany()), sent));
  EXPECT_FALSE(Has(Listed(rfNonOilControlled, germany()), sent));
  EXPECT_TRUE(Listed(rfBuildNoPathRcvd, germany()).empty());
}

TEST_F(ResourceListFilters, AnIndiesResourceIsTheCommonwealthsOnlyAsItsTradePartner) {
  auto* indies = AddCountry<TMinorCountry>("Netherlands East Indies");
  // The new country is also marked legal for the session, apart from being created.
  session().setup.legalCountries.set(indies->ID);
  indies->SetControllingMajorPower(major(MC::mcCommonwealth));
  Hex({40, 40}, indies->ID, indies->ID);
  TGameRes* oil = Add(TSiteClass::OilResource, nullptr, {40, 40});
  oil->Source_Country = indies;
  // Control of the minor by the Commonwealth is not enough to list its oil. Once the Commonwealth
  // is also the sending country, the same resource appears.
  EXPECT_FALSE(Has(Listed(rfNone, major(MC::mcCommonwealth)), oil));
  oil->SendingTradeCountry = major(MC::mcCommonwealth);
  EXPECT_TRUE(Has(Listed(rfNone, major(MC::mcCommonwealth)), oil));
  // The same two conditions are now met by the United States, controller and sender, and the oil
  // is still left out. The rule therefore can't be widened to whichever power controls the Indies.
  indies->SetControllingMajorPower(major(MC::mcUnitedStates));
  oil->SendingTradeCountry = major(MC::mcUnitedStates);
  EXPECT_FALSE(Has(Listed(rfNone, major(MC::mcUnitedStates)), oil));
}

TEST_F(ResourceListFilters, AnAxisSeaAreaClickListsAxisRoutesAcrossItForAnyViewer) {
  // Column 32 is the one step of the route below that is not land, so placing it in sea area 2 is
  // what makes the route cross that area.
  map().SetHexSeaArea(32, 40, 2);
  // Gives a resource the path 30, 32, 33 along row 40. Both sides get the same steps, so the
  // filter has to tell them apart by power and not by path.
  const auto route = [](TGameRes& res) {
    for (const std::int32_t column : {30, 32, 33}) {
      TRouteHex step;
      step.Column = column;
      step.Row = 40;
      step.LandHex = column != 32;
      res.RoutePtr().Add(step);
    }
  };
  TGameRes* axis = Add(TSiteClass::GameRes, germany(), kGerman);
  route(*axis);
  axis->FAction = raProduction;
  Hex({34, 40}, UnitedKingdom, UnitedKingdom);
  TGameRes* allied = Add(TSiteClass::GameRes, major(MC::mcCommonwealth), {34, 40});
  route(*allied);
  // This resource is German too but has no route, so being on the Axis side is not enough to be
  // listed.
  Add(TSiteClass::GameRes, germany(), kGerman, 2);  // stays home
  TResourceListModel model(session());
  // The viewer is the United States, yet the German route is listed and the Commonwealth one is
  // not: the side comes from the filter, not from the viewer.
  model.SeaAreaClick(2, rfConvoyAxis, major(MC::mcUnitedStates));
  // The click sets a filter that matches none of the numbered choices, which the model shows as
  // -1.
  EXPECT_EQ(model.FilterChoice, -1);
  EXPECT_EQ(model.CurrentResources, std::vector<const TSite*>{axis});
  // No route crosses area 1, so the second click must replace the earlier result with an empty
  // list.
  model.SeaAreaClick(1, rfConvoyAxis, major(MC::mcUnitedStates));
  EXPECT_TRUE(model.CurrentResources.empty());
}

TEST_F(ResourceListFilters, LabelsAndChoicesSelectTheirFilters) {
  TResourceListModel model(session());
  struct Case {
    TFilterLabelGroup group;
    const char* caption;
    TResFilter filter;
    std::int32_t choice;
  };
  // The same caption means different filters in different groups: "Controlled:" gives rfFact under
  // factories and rfOilSaved under saved oil. Of these rows only rfFact also has a numbered
  // choice, 6; the others leave -1.
  const Case cases[] = {
      {TFilterLabelGroup::flgOil, "Trade Sent:", rfOilSent, -1},
      {TFilterLabelGroup::flgNonOil, "Trade Sent:", rfNonOilSent, -1},
      {TFilterLabelGroup::flgFactories, "Controlled:", rfFact, 6},
      {TFilterLabelGroup::flgSavedOil, "Controlled:", rfOilSaved, -1},
      {TFilterLabelGroup::flgTotal, "Lost To Strat. Bomb.:", rfFactLostSB, -1},
      {TFilterLabelGroup::flgHeading, "Mealtide:", rfBuildPointsStart, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    // Going back to choice 0 before each row keeps the filter left by the previous label from
    // passing as this one's result.
    model.FilterChoicesClick(0, germany());
    EXPECT_TRUE(model.LabelClick(c.group, c.caption, germany()));
    EXPECT_EQ(model.FilterIndex, c.filter);
    EXPECT_EQ(model.FilterChoice, c.choice);
  }
  // A caption with no filter behind it is reported as not handled.
  EXPECT_FALSE(model.LabelClick(TFilterLabelGroup::flgHeading, "Convoys", germany()));
  model.FilterChoicesClick(9, germany());
  EXPECT_EQ(model.FilterIndex, rfOverseas);
}

}  // namespace resource_filters_test
}  // namespace veltrana
