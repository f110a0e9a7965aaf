// Sites and the orders of site lists.

#include "world/site.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "countries/country_fixture.h"
#include "countries/major_country.h"
#include "world/game_res.h"
#include "world/map_queries.h"

namespace veltrana {
namespace {

using MC = TMajorCountries;
using SS = TSiteSortType;

// Hexes' countries from a table; distances across the wrap.
struct TableMap : TMapQueries {
  // Keyed by column, then row. The areas are borrowed, so they must outlive every lookup through
  // the map.
  std::map<std::pair<int, int>, TGovernedArea*> countries;
  // Null until a fixture sets it. ResourceOrders points it at the list under test, which makes
  // that list the map's own.
  const TGameResList* resources = nullptr;

  // A hex missing from the table has no country and yields null. Looking up with find keeps the
  // query from adding entries.
  TGovernedArea* GetHexCountry(TSmallPoint Hex) const override {
    const auto at = countries.find({Hex.x, Hex.y});
    return at == countries.end() ? nullptr : at->second;
  }
  // Home country and present country are the same here, so an order reading either one gets the
  // table's answer.
  TGovernedArea* GetHexHomeCountry(TSmallPoint Hex) const override { return GetHexCountry(Hex); }
  std::uint8_t GetHexCountryID(TSmallPoint) const override { return 255; }
  TMajorCountry* GetHexControlMajorPower(TSmallPoint) const override { return nullptr; }
  std::string GetCityPortNameProper(TSmallPoint) const override { return {}; }
  TMajorCountry* LocalMajorPower() const override { return nullptr; }
  const TGameResList* ResourceList() const override { return resources; }
};

// The nine major powers, standing alone.
struct Powers {
  // Held by pointer, so the addresses handed to sites and lists stay valid while the vector grows.
  std::vector<std::unique_ptr<TMajorCountry>> all;
  Powers() {
    // Slot i holds the power whose Value is i. The index operator relies on this when it turns an
    // enum value straight into a slot.
    for (int i = 0; i < kMajorCountryCount; ++i) {
      all.push_back(std::make_unique<TMajorCountry>("MP" + std::to_string(i)));
      all.back()->Value = static_cast<MC>(i);
    }
  }
  TMajorCountry* operator[](MC mc) const { return all[static_cast<std::size_t>(mc)].get(); }
};

// The sites' columns, in list order: each test gives its sites distinct columns.
std::vector<int> Columns(const TSiteList& list) {
  std::vector<int> columns;
  // Reads by index from the front, so the result is the list's present order and not a sorted
  // copy.
  for (std::int32_t i = 0; i < list.Count(); ++i) columns.push_back(list.GetItem(i)->Location.x);
  return columns;
}

// Builds a site on the heap for AddSite; the tests do not delete it themselves. Without an owner
// SetOwner is not called at all, so the site stays as its constructor left it.
template <class T>
T* Make(int column, int row, TMajorCountry* owner = nullptr) {
  auto* site = new T(column, row);
  if (owner != nullptr) site->SetOwner(owner);
  return site;
}

TEST(SiteList, IsKeptInLocationOrderByRowThenColumn) {
  TSiteList list;
  EXPECT_EQ(list.SortType(), SS::ssLocation);
  EXPECT_EQ(list.SortLocation, kNoHex);
  EXPECT_EQ(list.ObjectType(), nullptr);
  list.Add(TSiteClass::City, 5, 3, nullptr);
  list.Add(TSiteClass::Port, 2, 3, nullptr);
  list.Add(TSiteClass::Objective, 9, 1, nullptr);
  // A column above 255 with the lowest row: it must come out whole as 300, and it leads the list
  // because the row is compared before the column.
  list.Add(TSiteClass::Site, 300, 0, nullptr);
  EXPECT_EQ(Columns(list), (std::vector<int>{300, 9, 2, 5}));

  // The cast checks that Add turned the class value City into a real TCity, since Search hands
  // back only the base type.
  auto* city = dynamic_cast<TCity*>(list.Search(5, 3));
  ASSERT_NE(city, nullptr);
  EXPECT_FALSE(city->NoControl);
  EXPECT_EQ(city->SSIndex, -1);
  // The order is 300, 9, 2, 5, so the site at column 2 has index 2. A hex without a site gives -1.
  EXPECT_EQ(list.SearchIndex(2, 3), 2);
  EXPECT_EQ(list.SearchIndex(2, 4), -1);
  // Starts out non-null so that the check below proves a failed search overwrites it with null.
  TSite* none = city;
  EXPECT_FALSE(list.Search(7, 7, none));
  EXPECT_EQ(none, nullptr);

  TObjectiveList objectives;
  EXPECT_EQ(objectives.ObjectType(), &typeid(TObjective));
}

// SetSortType compares the requested order with the current one and sorts only if they differ.
// Changing an input such as SortOwner is therefore not enough: the list must pass through another
// order before it sorts again.
TEST(SiteList, SwitchingOrdersSortsOnlyWhenTheOrderChanges) {
  Powers mp;
  TSiteList list;
  list.AddSite(Make<TSite>(1, 1, mp[MC::mcItaly]));
  list.AddSite(Make<TSite>(2, 1, mp[MC::mcGermany]));
  list.AddSite(Make<TSite>(3, 1, mp[MC::mcItaly]));

  list.SortOwner = mp[MC::mcGermany];
  list.SetSortType(SS::ssOwner);
  // Germany's site 2 moves to the front; Italy's 1 and 3 follow in location order.
  EXPECT_EQ(Columns(list), (std::vector<int>{2, 1, 3}));
  // The same order again does not sort, though its input changed.
  list.SortOwner = mp[MC::mcItaly];
  list.SetSortType(SS::ssOwner);
  EXPECT_EQ(Columns(list), (std::vector<int>{2, 1, 3}));

  // Unsorted: the order stays and new sites go to the end.
  list.SetSortType(SS::ssNone);
  EXPECT_FALSE(list.Sorted());
  // By location (0, 0) would come first, so finding it last shows that an unsorted list appends.
  list.AddSite(Make<TSite>(0, 0));
  EXPECT_EQ(Columns(list), (std::vector<int>{2, 1, 3, 0}));
  list.SetSortType(SS::ssLocation);
  EXPECT_TRUE(list.Sorted());
  EXPECT_EQ(Columns(list), (std::vector<int>{0, 1, 2, 3}));
}

TEST(SiteList, SearchFindsTheFirstSiteOfAHexInTheCurrentOrder) {
  Powers mp;
  TSiteList list;
  list.AddSite(Make<TCity>(4, 4, mp[MC::mcItaly]));
  list.AddSite(Make<TPort>(4, 4, mp[MC::mcGermany]));
  list.SetSortType(SS::ssCountry);
  EXPECT_EQ(list.Search(4, 4)->ClassKind(), TSiteClass::Port);
  // Item 0 is Germany's port. Giving it to the USSR does not move it; the new owner counts only at
  // the next real sort.
  list.GetItem(0)->SetOwner(mp[MC::mcUSSR]);
  // A detour through another order, because asking for the current one again would not sort.
  // Italy's city then ranks before the USSR's port.
  list.SetSortType(SS::ssLocation);
  list.SetSortType(SS::ssCountry);
  EXPECT_EQ(list.Search(4, 4)->ClassKind(), TSiteClass::City);
}

// The first site of each hex, as a walk through the list from its start
// finds it, in every order: sites sharing hexes, hexes off the map and
// hexes no site stands on.
TEST(SiteList, SearchAnswersAsAWalkFromTheStartInEveryOrder) {
  Powers mp;
  const std::vector<std::pair<int, int>> hexes{{4, 4}, {3, 4}, {4, 4}, {-1, -1}, {0, 7}, {4, 4},
                                               {300, 0}, {3, 4}, {-1, 2}, {9, 0}, {2, 3}};
  // One order built on location, one with no order and one built on owners, so the search must be
  // right whether or not equal hexes stand together.
  for (const SS order : {SS::ssLocation, SS::ssNone, SS::ssOwner}) {
    SCOPED_TRACE(static_cast<int>(order));
    TSiteList list;
    list.SortOwner = mp[MC::mcItaly];
    list.SetSortType(order);
    const TSiteClass kinds[] = {TSiteClass::City, TSiteClass::Port, TSiteClass::Objective};
    for (std::size_t i = 0; i < hexes.size(); ++i) {
      // Classes repeat every three sites and owners alternate. Hex (4, 4) thus gets an Italian
      // city, an Italian objective and an objective without owner, from entries 0, 2 and 5.
      list.Add(kinds[i % 3], hexes[i].first, hexes[i].second, i % 2 == 0 ? mp[MC::mcItaly] : nullptr);
    }
    // The table's rows run from -1 to 7, so -2 and 8 probe just beyond both ends.
    for (int row = -2; row <= 8; ++row) {
      // The last two columns would both become 4 if cut to 16 bits. They must find nothing, even
      // in row 4 where column 4 is occupied.
      for (const int column : {-1, 0, 2, 3, 4, 5, 9, 300, 65536 + 4, -65536 + 4}) {
        std::int32_t walked = -1;
        // Stops at the first match, which gives the expected index without using the list's own
        // search.
        for (std::int32_t i = 0; i < list.Count() && walked < 0; ++i) {
          const TSmallPoint at = list.GetItem(i)->Location;
          if (at.x == column && at.y == row) walked = i;
        }
        EXPECT_EQ(list.SearchIndex(column, row), walked) << column << "," << row;
      }
    }
  }
}

TEST(SiteList, DeleteSiteTakesOnlyTheSiteOfThatExactClass) {
  TSiteList list;
  list.Add(TSiteClass::City, 4, 4, nullptr);
  list.Add(TSiteClass::Port, 4, 4, nullptr);
  list.Add(TSiteClass::BPReceivingSite, 4, 4, nullptr);
  list.Add(TSiteClass::Port, 6, 4, nullptr);
  // A site goes before the equal ones already listed.
  EXPECT_EQ(list.Search(4, 4)->ClassKind(), TSiteClass::BPReceivingSite);
  // The port is not the first site of its hex, so deletion has to look past the BPReceivingSite
  // there. The list goes from four sites to three, with the city now at index 1.
  list.DeleteSite(TSiteClass::Port, 4, 4);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetItem(1)->ClassKind(), TSiteClass::City);
  list.DeleteSite(TSiteClass::ShippingHex, 4, 4);  // none there
  // A port stands at (6, 4) but not here: the class alone is not enough, the hex must match too.
  list.DeleteSite(TSiteClass::Port, 5, 4);
  EXPECT_EQ(list.Count(), 3);
  list.DeleteSite(TSiteClass::BPReceivingSite, 4, 4);
  EXPECT_EQ(list.GetItem(0)->ClassKind(), TSiteClass::City);
  EXPECT_EQ(Columns(list), (std::vector<int>{4, 6}));
}

TEST(SiteList, AnIndexGoesToResourcesOnly) {
  TGameResList list;
  list.Add(TSiteClass::OilResource, 1, 1, nullptr, 3);
  // The index 4 has nowhere to go, because a city is not a resource and AsResource gives null for
  // it.
  list.Add(TSiteClass::City, 2, 1, nullptr, 4);
  EXPECT_EQ(list.GetItem(0)->AsResource()->ResourceIndex, 3);
  EXPECT_EQ(list.GetItem(1)->AsResource(), nullptr);
}

// The fixture supplies the countries together with the VichyFranceCollapsed flag, on which the
// original owner depends.
class SiteOwnerTest : public testing::CountryTest {};

TEST_F(SiteOwnerTest, VichySitesGoBackToFranceOnlyAfterTheCollapse) {
  TMajorCountry* vichy = major(MC::mcVichyFrance);
  TSite site(1, 1);
  site.SetOwner(vichy);
  EXPECT_EQ(site.OriginalOwner(), vichy);
  // The original owner is set by the first SetOwner; a later change of hands leaves it alone
  // before the collapse.
  site.SetOwner(major(MC::mcGermany));
  EXPECT_EQ(site.OriginalOwner(), vichy);

  countries().VichyFranceCollapsed = true;
  site.SetOwner(major(MC::mcGermany));  // the owner it has: nothing
  EXPECT_EQ(site.OriginalOwner(), vichy);
  // A real change of owner is what triggers the correction: the site goes to Italy, while its
  // original owner turns from Vichy France into France.
  site.SetOwner(major(MC::mcItaly));
  EXPECT_EQ(site.Owner(), major(MC::mcItaly));
  EXPECT_EQ(site.OriginalOwner(), major(MC::mcFrance));

  TSite first(2, 2);
  first.SetOwner(vichy);  // a first owner Vichy France becomes France at once
  EXPECT_EQ(first.OriginalOwner(), major(MC::mcFrance));
}

// Factory hexes ordered by their distance from SortLocation, weighted by how
// far their country lies from SortCountry's part of the world.
TEST(SiteList, DistanceOrderPrefersTheOwnersUsableFactoriesNearHome) {
  Powers mp;
  TGovernedArea europe("Europe"), asia("Asia"), pacific("Pacific");
  europe.Europe = true;
  asia.Asia = true;
  pacific.Pacific = true;
  TableMap map;
  map.countries = {{{13, 10}, &europe},
                   {{11, 10}, &asia},
                   {{15, 10}, &pacific},
                   {{12, 10}, &europe},
                   {{16, 10}, &europe}};

  // The map is passed in because this order needs the country of each factory's hex, which is
  // separate from the factory's owner.
  TSiteList list(&map);
  const auto factory = [&](int column, MC owner, int usable) {
    auto* site = Make<TFactoryHex>(column, 10, mp[owner]);
    site->UsableCount = static_cast<std::uint8_t>(usable);
    list.AddSite(site);
  };
  factory(13, MC::mcGermany, 1);  // 3 hexes, Europe: 3
  factory(11, MC::mcGermany, 1);  // 1 hex, Asia: 1 + 512
  factory(15, MC::mcGermany, 2);  // 5 hexes, Pacific: 5 + 4 * 512
  factory(12, MC::mcGermany, 0);  // none usable: 32768
  factory(16, MC::mcItaly, 1);    // not the owner's
  list.SortOwner = mp[MC::mcGermany];
  list.SortCountry = &europe;
  list.SortLocation = {10, 10};
  list.SetSortType(SS::ssDistance);
  // The weights are 3, 513, 2053 and 32768. Column 12 is the nearest German factory in Europe but
  // has nothing usable, and Italy's 16 comes after all of Germany's.
  EXPECT_EQ(Columns(list), (std::vector<int>{13, 11, 15, 12, 16}));

  // Seen from Asia, the Asian factory is nearest and Europe comes next.
  list.SortCountry = &asia;
  // SortCountry changed but the order did not, so the list goes through location order to force a
  // new sort.
  list.SetSortType(SS::ssLocation);
  list.SetSortType(SS::ssDistance);
  EXPECT_EQ(Columns(list), (std::vector<int>{11, 13, 15, 12, 16}));

  // A site without a hex orders after any other.
  TFactoryHex nowhere(-1, -1), here(13, 10);
  // Both sites get the owner in SortOwner, so ownership cannot settle the comparison and the
  // missing hex does.
  nowhere.SetOwner(mp[MC::mcGermany]);
  here.SetOwner(mp[MC::mcGermany]);
  TSite* a = &nowhere;
  TSite* b = &here;
  EXPECT_EQ(list.Compare(ItemBytes(a), ItemBytes(b)), 500);
  EXPECT_EQ(list.Compare(ItemBytes(b), ItemBytes(a)), 500);
}

TEST(SiteList, FactoryOrdersPutAvailableFactoriesFirst) {
  Powers mp;
  TSiteList list;
  const auto factory = [&](int column, MC owner, int lending, int receiving) {
    auto* site = Make<TFactoryHex>(column, 0, mp[owner]);
    site->LendingAvailable = static_cast<std::uint8_t>(lending);
    site->ReceivingAvailable = static_cast<std::uint8_t>(receiving);
    list.AddSite(site);
  };
  factory(1, MC::mcItaly, 1, 1);
  factory(2, MC::mcGermany, 0, 1);
  factory(3, MC::mcGermany, 1, 0);
  factory(4, MC::mcGermany, 0, 0);
  factory(5, MC::mcGermany, 1, 1);
  list.SortOwner = mp[MC::mcGermany];
  // With this location the distance is 6 minus the column, so higher columns are nearer.
  list.SortLocation = {6, 0};
  list.SetSortType(SS::ssFactorySource);
  // Germany's lenders 5 and 3 lead, then 4 and 2 with nothing to lend, nearer first within each
  // pair. Italy's 1 can lend but is not the owner's, so it is last.
  EXPECT_EQ(Columns(list), (std::vector<int>{5, 3, 4, 2, 1}));
  list.SetSortType(SS::ssFactoryDest);
  // Now receiving counts: 5 and 2 can receive, 4 and 3 cannot. Column 2 passes 4 although it is
  // farther away.
  EXPECT_EQ(Columns(list), (std::vector<int>{5, 2, 4, 3, 1}));
}

// Resources of every class at their own columns, for the orders that rank
// resources.
class ResourceOrders : public ::testing::Test {
 protected:
  Powers mp;
  TableMap map;
  // Declared after map because it is built with the map's address; it is also destroyed before it.
  TGameResList list{&map};

  void SetUp() override { map.resources = &list; }

  // UniqID is the column, to tell resources apart that share a hex.
  template <class T>
  T* Add(int column, int row = 0) {
    auto* resource = new T(column, row);
    resource->UniqID = column;
    // Resources wait here so that a test can finish setting their fields before the list compares
    // them.
    added.push_back(resource);
    return resource;
  }
  // Adds the resources built so far, in the order built.
  void Commit() {
    for (TGameRes* resource : added) list.AddSite(resource);
    added.clear();
  }
  // Passing through ssNone guarantees a sort even when the order asked for is the current one. It
  // does not restore the order of adding, so each sort starts from the result of the previous one.
  std::vector<int> SortedBy(SS order) {
    list.SetSortType(SS::ssNone);
    list.SetSortType(order);
    std::vector<int> ids;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      ids.push_back(list.GetItem(i)->AsResource()->UniqID);
    }
    return ids;
  }

 private:
  std::vector<TGameRes*> added;
};

TEST_F(ResourceOrders, ResourceTypeUniqueIdAndSaveOrders) {
  Add<TBuildPointResource>(6, 1);
  Add<TBuildResource>(5, 2);
  Add<TOilPointResource>(4, 3);
  Add<TSynthOilResource>(3, 4);
  Add<TGameRes>(1, 5);
  Add<TOilResource>(2, 6);
  Commit();
  const auto byType = SortedBy(SS::ssResourceType);
  EXPECT_EQ(byType[0], 1);
  // Positions 1 and 2 hold the two oil resources, 2 and 3, whose mutual order is left open.
  EXPECT_EQ(std::vector<int>(byType.begin() + 3, byType.end()), (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(SortedBy(SS::ssUniqID), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  // Each resource has its own row, from 1 for id 6 to 6 for id 2, and the save order follows the
  // rows whatever the class.
  EXPECT_EQ(SortedBy(SS::ssSave), (std::vector<int>{6, 5, 4, 3, 1, 2}));
}

TEST_F(ResourceOrders, SaveOrderInTheMapsListRanksBuildResourcesByTheirCountry) {
  Add<TGameRes>(1)->ResourceIndex = 2;
  Add<TOilPointResource>(2)->ResourceIndex = 1;
  auto* build = Add<TBuildResource>(3);
  build->FCurrentCountry = mp[MC::mcJapan];
  auto* other = Add<TBuildResource>(4);
  other->FCurrentCountry = mp[MC::mcGermany];
  Add<TGameRes>(5)->ResourceIndex = 1;
  Commit();
  // Puts all resources on one hex so that location ties and the later criteria decide. Writing
  // Location does not sort; SortedBy does that afterwards.
  for (std::int32_t i = 0; i < list.Count(); ++i) list.GetItem(i)->Location = {7, 7};
  // The build resources lead, Germany's 4 before Japan's 3. Then 2 and 5 with index 1 come before
  // 1 with index 2.
  EXPECT_EQ(SortedBy(SS::ssSave), (std::vector<int>{4, 3, 2, 5, 1}));
}

TEST_F(ResourceOrders, LocationOrderOfTheMapsListUsesTypesAndIndexesWhenAsked) {
  auto* oil = Add<TOilResource>(1, 4);
  oil->ResourceIndex = 2;
  Add<TGameRes>(2, 4)->ResourceIndex = 1;
  Add<TBuildPointResource>(3, 4)->ResourceIndex = 9;
  Add<TOilResource>(4, 4)->ResourceIndex = 3;
  Commit();
  for (std::int32_t i = 0; i < list.Count(); ++i) list.GetItem(i)->Location = {7, 4};
  list.UseResourceIndexes = true;
  // Types count first, so 3 leads despite its index of 9. The index only orders within a type, as
  // with the oil resources 1 and 4 at indexes 2 and 3.
  EXPECT_EQ(SortedBy(SS::ssLocation), (std::vector<int>{3, 2, 1, 4}));
  list.IgnoreResourceTypes = true;
  // With types ignored only the indexes remain: 1, 2, 3, 9.
  EXPECT_EQ(SortedBy(SS::ssLocation), (std::vector<int>{2, 1, 4, 3}));

  // The search key counts as a resource of the class it stands for.
  list.IgnoreResourceTypes = false;
  TGameRes key(7, 4);
  key.ResourceIndex = 2;
  // RSearch marks which object is the key, and RSearchType gives the class to compare it as. Once
  // RSearch is null the key is a plain resource with index 2, and none is listed.
  list.RSearch = &key;
  list.RSearchType = TSiteClass::OilResource;
  std::int32_t index;
  ASSERT_TRUE(list.SearchFirst(&key, index));
  EXPECT_EQ(list.GetItem(index), oil);
  list.RSearch = nullptr;
  EXPECT_FALSE(list.SearchFirst(&key, index));
}

TEST_F(ResourceOrders, CountryOrders) {
  TMinorCountry spain("Spain"), sweden("Sweden");
  TGovernedArea territory("Territory");
  map.countries = {{{1, 0}, &territory}, {{2, 0}, &spain}, {{3, 0}, &spain}, {{4, 0}, &sweden}};
  auto* a = Add<TGameRes>(1);
  a->FCurrentCountry = mp[MC::mcItaly];
  a->Source_Country = &sweden;
  auto* b = Add<TGameRes>(2);
  b->FCurrentCountry = mp[MC::mcGermany];
  b->DefaultFactory = new TFactoryHex(0, 0);
  // A new owner receives the resource; Germany receives these.
  auto* c = Add<TOilResource>(3);
  c->SetOwner(mp[MC::mcUSSR]);
  c->FCurrentCountry = mp[MC::mcGermany];
  auto* d = Add<TGameRes>(4);
  d->SetOwner(mp[MC::mcJapan]);
  d->FCurrentCountry = mp[MC::mcGermany];
  Commit();

  // Current country, default factory first, type rank 1, owner, location.
  EXPECT_EQ(SortedBy(SS::ssAvailableCountry), (std::vector<int>{2, 4, 3, 1}));
  // This order goes by owner, not current country: Japan's 4 and the USSR's 3 come before 1 and 2,
  // which have no owner.
  EXPECT_EQ(SortedBy(SS::ssCountry), (std::vector<int>{4, 3, 1, 2}));
  list.SortCountry = mp[MC::mcItaly];
  // Only 1 has Italy as its current country, so it leads; Germany's three follow by location.
  EXPECT_EQ(SortedBy(SS::ssDestinationCountry), (std::vector<int>{1, 2, 3, 4}));
  // From Sweden first, then sites in countries, nearest first.
  list.SortCountry = &sweden;
  list.SortLocation = {4, 0};
  // Resource 1 lies in the territory, yet its Source_Country puts it first. The others follow at
  // distances 0, 1 and 2 from column 4.
  EXPECT_EQ(SortedBy(SS::ssSourceCountry), (std::vector<int>{1, 4, 3, 2}));
  // The test owns this factory and must keep it until the sorting is done, since the orders look
  // at DefaultFactory.
  delete b->DefaultFactory;
}

// A resource that keeps its old destination when saved.
class TKeepingRes : public TGameRes {
 public:
  using TGameRes::TGameRes;
  bool SaveOldDestination() const override { return true; }
};

TEST_F(ResourceOrders, TradeOrders) {
  TMinorCountry sweden("Sweden"), spain("Spain");
  TMajorCountry* germany = mp[MC::mcGermany];
  auto* lost = Add<TOilResource>(1);
  lost->FCurrentCountry = germany;
  // Lost production outweighs everything else: 1 is Germany's and nearest to the sort location,
  // yet it comes last in all three orders.
  lost->ProductionLost = true;
  auto* routed = Add<TGameRes>(2);
  routed->FCurrentCountry = germany;
  routed->FTradeCountry = &spain;
  auto* last = Add<TGameRes>(3);
  last->FCurrentCountry = germany;
  last->LastCountry = &spain;
  auto* active = Add<TBuildResource>(4);
  active->DefaultActive = true;
  auto* plain = Add<TGameRes>(5);
  plain->FCurrentCountry = germany;
  auto* keepA = Add<TKeepingRes>(6);
  keepA->LastCountry = &sweden;
  auto* keepB = Add<TKeepingRes>(7);
  // Neither keeping resource has a current country, so both fall behind Germany's. 7 beats the
  // nearer 6 because its last country is Spain, the destination sorted for.
  keepB->LastCountry = &spain;
  Commit();
  list.SortCountry = germany;
  list.SortDestCountry = &spain;
  list.SortLocation = {0, 0};

  // A trade country matching the destination puts 2 first, and the default-active 4 comes next.
  // Germany's remaining 3 and 5 follow by distance.
  EXPECT_EQ(SortedBy(SS::ssTradeResourceDefault), (std::vector<int>{2, 4, 3, 5, 7, 6, 1}));
  // LastCountry now takes the place of the trade country, so 3 and 2 swap while the rest stay put.
  EXPECT_EQ(SortedBy(SS::ssTradeResourceLast), (std::vector<int>{3, 4, 2, 5, 7, 6, 1}));
  // A plain resource keeps its old destination when saved, as 6 and 7 do.
  EXPECT_EQ(SortedBy(SS::ssTradeResource), (std::vector<int>{3, 2, 5, 4, 7, 6, 1}));
}

}  // namespace
}  // namespace veltrana
