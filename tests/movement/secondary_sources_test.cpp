// The secondary sources joined by rail to a primary source: whose lists and
// slots a railway found fills, the American headquarters in China, and what a
// failed search's list still saves of partners', aligned and conquered
// countries' primary sources. The search itself is scripted here.

#include <gtest/gtest.h>

#include <functional>

#include "countries/major_country.h"
#include "movement/supply_search.h"
#include "movement/supply_sources.h"
#include "supply_fixture.h"
#include "units/reserved_unit_names.h"

namespace veltrana {
namespace {

using namespace testing::fixture;
using MC = TMajorCountries;

// The railway search as a test scripts it: the connection it answers, -1 for
// none.
struct TScriptedRail {
  static inline std::int32_t Connection = -1;
  static inline bool KeptOld = false;
  static inline int Calls = 0;
  // Fills the search list as the search would leave it; unset, the list
  // stays as it was.
  static inline std::function<void()> Leaves;
  static bool Search(Session&, TGovernedArea&, const TSupplyNode&, std::int32_t, bool& Kept,
                     std::int32_t& ConnOut) {
    ++Calls;
    if (Leaves) Leaves();
    Kept = KeptOld && Connection >= 0;
    ConnOut = Kept ? -1 : Connection;
    return Connection >= 0;
  }
};

class SecondarySourcesTest : public testing::SupplyWorldTest {
 protected:
  void SetUp() override {
    SupplyWorldTest::SetUp();
    TScriptedRail::Connection = -1;
    TScriptedRail::KeptOld = false;
    TScriptedRail::Calls = 0;
    TScriptedRail::Leaves = nullptr;
    SetRailSearchForTests(&TScriptedRail::Search);
    for (MC a : {MC::mcGermany, MC::mcItaly})
      for (MC b : {MC::mcUSSR, MC::mcCommonwealth, MC::mcUnitedStates}) War(a, b);
    for (TCountryID id : {Germany, Italy, Commonwealth, UnitedStates, Poland, Spain})
      tables().SupplyCountries[id] = true;
    for (int mc = 0; mc < kMajorCountryCount; ++mc) major(static_cast<MC>(mc))->SearchMaps = 1;
    minor(Poland)->Conqueror = major(MC::mcGermany);
    flags().SetAllSupplyChanged();
    for (std::int32_t c = 28; c <= 40; ++c) Own(c, 30, Poland);
  }
  void TearDown() override {
    TScriptedRail::Leaves = nullptr;
    SetRailSearchForTests(nullptr);
    SupplyWorldTest::TearDown();
  }
  void War(MC A, MC B) {
    major(A)->SetRelations(major(B)->ID, TRelations::crWar);
    major(B)->SetRelations(major(A)->ID, TRelations::crWar);
  }
  TSupply_Source& Source(std::int32_t SS) { return *tables().Sources.GetItem(SS); }
  TSupplyPath& Path(std::int32_t Index) { return *tables().Paths.GetItem(Index); }
  // A conquered capital of Poland, a candidate of Germany's.
  std::int32_t PolishCapital(std::int32_t c, std::int32_t r) {
    TSupply_Source& s = tables().Sources.Create(tables().Paths, "Warsaw", c, r, -1,
                                                minor(Poland)->AsSubCountry(), false);
    s.SourceNodeType = TNodeTypes::nodCitySecondary;
    major(MC::mcGermany)->SecSupCitiesAll.Add(s.MasterIndex);
    return s.MasterIndex;
  }
  // A primary city of the country in the hex, in the list given.
  std::int32_t PrimaryCity(std::int32_t c, std::int32_t r, TCountryID Owner,
                           TSupplySourcesList TSubCountry::*List = &TSubCountry::PriSupCities) {
    TSubCountry& owner = *country(Owner)->AsSubCountry();
    TSupply_Source& s = tables().Sources.Create(tables().Paths, "City", c, r, -1, &owner, true);
    (owner.*List).Add(s.MasterIndex);
    return s.MasterIndex;
  }
  std::int32_t RailTo(std::int32_t SS) {
    tables().Connections.Add(TConnectionTypes::ptSecondaryPrimary, SS, false);
    return tables().Connections.Count() - 1;
  }
  static bool Holds(const TSupplySourcesList& List, std::int32_t SS) {
    int at = -1;
    return List.FindSS(SS, at);
  }
};

TEST_F(SecondarySourcesTest, ARailwayToTheOwnPrimaryDefinesThePurePathAndSharesIt) {
  TMajorCountry& germany = *major(MC::mcGermany);
  const std::int32_t warsaw = PolishCapital(30, 30);
  const std::int32_t berlin = PrimaryCity(34, 30, Germany);
  const std::int32_t rail = RailTo(berlin);
  TScriptedRail::Connection = rail;
  IdentifyValidSecondary(session());
  EXPECT_EQ(TScriptedRail::Calls, 1);
  EXPECT_TRUE(Holds(germany.SecSupCities, warsaw));
  const TSupplyPath& pure = Path(Source(warsaw).PurePathIndex);
  EXPECT_TRUE(pure.Defined);
  EXPECT_FALSE(pure.FindPath);
  EXPECT_EQ(pure.Connection, rail);
  EXPECT_TRUE(Holds(Source(berlin).SuppliedSupplySources1, warsaw));
  // Italy, cooperating with Germany, and conquered Poland share it; no coop
  // slot is needed beside the pure path.
  EXPECT_TRUE(Holds(major(MC::mcItaly)->SecSupCitiesCoCo, warsaw));
  EXPECT_TRUE(Holds(minor(Poland)->SecSupCitiesCoCo, warsaw));
  EXPECT_FALSE(Path(Source(warsaw).CoopPath[0]).Defined);

  // Found no more: withdrawn from the lists and every path undefined.
  TScriptedRail::Connection = -1;
  IdentifyValidSecondary(session());
  EXPECT_FALSE(Holds(germany.SecSupCities, warsaw));
  EXPECT_FALSE(Holds(major(MC::mcItaly)->SecSupCitiesCoCo, warsaw));
  EXPECT_FALSE(Path(Source(warsaw).PurePathIndex).Defined);
}

TEST_F(SecondarySourcesTest, ARailwayToAPartnersPrimaryTakesOneCoopSlot) {
  const std::int32_t warsaw = PolishCapital(30, 30);
  const std::int32_t rome = PrimaryCity(34, 30, Italy);
  major(MC::mcItaly)->SetRelations(Spain, TRelations::crAligned);
  TScriptedRail::Connection = RailTo(rome);
  IdentifyValidSecondary(session());
  EXPECT_TRUE(Holds(minor(Spain)->SecSupCitiesCoCo, warsaw));
  EXPECT_TRUE(Holds(major(MC::mcGermany)->SecSupCities, warsaw));
  EXPECT_TRUE(Holds(major(MC::mcItaly)->SecSupCities, warsaw));
  const TSupply_Source& s = Source(warsaw);
  EXPECT_FALSE(Path(s.PurePathIndex).Defined);
  const TSupplyPath& slot = Path(s.CoopPath[0]);
  EXPECT_TRUE(slot.Defined);
  EXPECT_EQ(slot.Connection, TScriptedRail::Connection);
  EXPECT_EQ(slot.CoopMP1, MC::mcItaly);
  EXPECT_EQ(slot.CoopMP2, MC::mcGermany);
  EXPECT_EQ(s.Coops[0], static_cast<std::uint8_t>(MC::mcItaly));
  // Found again in the next build, which starts with emptied lists: the slot
  // naming both powers stands, no second one is taken, and Italy's aligned
  // country lists the capital again as the first build had it.
  Path(s.CoopPath[0]).FindPath = true;
  ClearSupplySourceLists(*minor(Spain)->AsSubCountry());
  TScriptedRail::Connection = RailTo(rome);
  IdentifyValidSecondary(session());
  EXPECT_TRUE(Holds(minor(Spain)->SecSupCitiesCoCo, warsaw));
  EXPECT_FALSE(Path(s.CoopPath[0]).FindPath);
  EXPECT_NE(Path(s.CoopPath[0]).Connection, TScriptedRail::Connection);
  EXPECT_FALSE(Path(s.CoopPath[1]).Defined);
}

TEST_F(SecondarySourcesTest, AKeptPathLendsItsConnection) {
  const std::int32_t warsaw = PolishCapital(30, 30);
  const std::int32_t berlin = PrimaryCity(34, 30, Germany);
  const std::int32_t rail = RailTo(berlin);
  TSupplyPath& pure = Path(Source(warsaw).PurePathIndex);
  pure.Defined = true;
  pure.Connection = rail;
  TScriptedRail::Connection = rail;
  TScriptedRail::KeptOld = true;
  IdentifyValidSecondary(session());
  EXPECT_TRUE(Holds(Source(berlin).SuppliedSupplySources1, warsaw));
  EXPECT_EQ(pure.Connection, rail);
}

TEST_F(SecondarySourcesTest, TheAmericanHQInChinaServesTheUnitedStatesAndItsPartners) {
  Own(50, 50, UnitedStates);
  Own(52, 50, UnitedStates);
  TMajorCountry& us = *major(MC::mcUnitedStates);
  // The United States search their own continent only.
  us.America = true;
  TMajorCountry& commonwealth = *major(MC::mcCommonwealth);
  ASSERT_TRUE(us.CooperatesWith(commonwealth.ID));
  const auto hq = [&](const char* Name) {
    auto* unit = new TLandUnit(Name, false, UnitedStates, TUnitType::utInfantryHQ, 1941);
    flags().SupplyInitialized = false;
    unit->MoveInto({TUnitPlacement::upOnMap, 50, 50, TTurn::tJanFeb}, false);
    flags().SupplyInitialized = true;
    TSupply_Source& source = *HQSource(*unit);
    source.Column = 50;
    source.Row = 50;
    us.SecSupHQsAll.Add(source.MasterIndex);
    return source.MasterIndex;
  };
  const std::int32_t special = hq(kAmericanHQInChina);
  const std::int32_t plain = hq("Sixth Army");
  TScriptedRail::Connection = RailTo(PrimaryCity(52, 50, UnitedStates));
  IdentifyValidSecondary(session());
  for (std::int32_t ss : {special, plain}) EXPECT_TRUE(Holds(us.SecSupHQs, ss));
  EXPECT_TRUE(Holds(commonwealth.SecSupHQs, special));
  EXPECT_FALSE(Holds(commonwealth.SecSupHQs, plain));
  TScriptedRail::Connection = -1;
  IdentifyValidSecondary(session());
  EXPECT_FALSE(Holds(us.SecSupHQs, special));
  EXPECT_FALSE(Holds(commonwealth.SecSupHQs, special));
}

TEST_F(SecondarySourcesTest, OnlyHQsOfCountriesThePowerIsAlignedWithSearch) {
  TMajorCountry& germany = *major(MC::mcGermany);
  Own(50, 50, Germany);
  std::vector<std::int32_t> hqs;
  for (TCountryID id : {Germany, Spain}) {
    auto* unit = new TLandUnit("HQ", false, id, TUnitType::utInfantryHQ, 1941);
    flags().SupplyInitialized = false;
    unit->MoveInto({TUnitPlacement::upOnMap, 50, 50, TTurn::tJanFeb}, false);
    flags().SupplyInitialized = true;
    TSupply_Source& source = *HQSource(*unit);
    source.Column = 50;
    source.Row = 50;
    germany.SecSupHQsAll.Add(source.MasterIndex);
  }
  IdentifyValidSecondary(session());
  EXPECT_EQ(TScriptedRail::Calls, 1);
  germany.SetRelations(Spain, TRelations::crAligned);
  IdentifyValidSecondary(session());
  EXPECT_EQ(TScriptedRail::Calls, 3);
}

// A failed search's list, made by hand: a line of nodes east of the capital.
class SaveRailToCoAlTest : public SecondarySourcesTest {
 protected:
  TSmallPoint East(TSmallPoint Hex) { return TMap::AdjacentHex(Hex.x, Hex.y, 3); }
  // Appends a node one hexside east of the last; Bad: a bad hex.
  TSmallPoint Next(bool Bad = false) {
    THexSearchList& hsl = tables().Search().HSL;
    const TSearchHex& last = *hsl.GetItem(hsl.Count() - 1);
    const TSmallPoint hex = East(last.Hex());
    hsl.Add(TSearchHex(map(), hex.x, hex.y, Bad ? -2 : 3, hsl.Count() - 1, Bad ? 1000 : 0, true));
    return hex;
  }
  std::vector<TLinkHex> LinkOf(std::int32_t Connection) {
    return *tables().Connections.GetItem(Connection)->Links.GetItem(0)->LandLink;
  }
};

TEST_F(SaveRailToCoAlTest, PartnersAlignedAndConqueredSourcesOnTheWayBecomePaths) {
  TMajorCountry& germany = *major(MC::mcGermany);
  TMajorCountry& italy = *major(MC::mcItaly);
  germany.SetRelations(Spain, TRelations::crAligned);
  const std::int32_t warsaw = PolishCapital(30, 30);
  tables().Search().Begin({30, 30});
  const TSmallPoint rome = Next();
  Own(rome.x, rome.y, Italy);
  City(rome.x, rome.y, "Rome");
  const std::int32_t romeSS = PrimaryCity(rome.x, rome.y, Italy);
  const TSmallPoint madrid = Next();
  Own(madrid.x, madrid.y, Spain);
  City(madrid.x, madrid.y, "Madrid");
  const std::int32_t madridSS = PrimaryCity(madrid.x, madrid.y, Spain);
  const TSmallPoint lodz = Next();
  City(lodz.x, lodz.y, "Lodz");
  const std::int32_t lodzSS =
      PrimaryCity(lodz.x, lodz.y, Poland, &TSubCountry::PriSupHomeCities);
  // Never entered: its Italian city counts for nothing.
  const TSmallPoint bad = Next(true);
  Own(bad.x, bad.y, Italy);
  City(bad.x, bad.y, "Naples");
  PrimaryCity(bad.x, bad.y, Italy);
  const std::int32_t before = tables().Connections.Count();

  SaveRailToCoAl(session(), germany, Source(warsaw));

  ASSERT_EQ(tables().Connections.Count(), before + 3);
  const TSupply_Source& s = Source(warsaw);
  struct Saved {
    const char* name;
    std::int32_t found;
    std::size_t hexes;
  };
  const Saved saved[] = {{"Rome, coop", romeSS, 2}, {"Madrid, aligned", madridSS, 3},
                         {"Lodz, conquered", lodzSS, 4}};
  for (std::int32_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(saved[k].name);
    const TSupplyConnection& conn = *tables().Connections.GetItem(before + k);
    EXPECT_EQ(conn.ConnectionType, TConnectionTypes::ptSecondaryPrimary);
    EXPECT_EQ(conn.EndSupplySource, saved[k].found);
    EXPECT_EQ(conn.PriSupplySource, saved[k].found);
    EXPECT_EQ(conn.Links.GetItem(0)->LinkType, TSupplyLinkTypes::sltRail);
    const std::vector<TLinkHex> link = LinkOf(before + k);
    ASSERT_EQ(link.size(), saved[k].hexes);
    EXPECT_EQ(link.front().Column, 30);
    EXPECT_EQ(link.front().HexSide, 6);
  }
  // Rome: a coop slot naming Italy then Germany, shared by both.
  const TSupplyPath& coop = Path(s.CoopPath[0]);
  EXPECT_TRUE(coop.Defined);
  EXPECT_EQ(coop.Connection, before);
  EXPECT_EQ(coop.CoopMP1, MC::mcItaly);
  EXPECT_EQ(coop.CoopMP2, MC::mcGermany);
  EXPECT_EQ(s.Coops[0], static_cast<std::uint8_t>(MC::mcGermany));
  EXPECT_TRUE(Holds(Source(romeSS).SuppliedSupplySources1, warsaw));
  EXPECT_TRUE(Holds(germany.SecSupCitiesCoCo, warsaw));
  EXPECT_TRUE(Holds(italy.SecSupCitiesCoCo, warsaw));
  // Madrid and Lodz: aligned slots naming their countries.
  EXPECT_TRUE(Path(s.AlignedPath[0]).Defined);
  EXPECT_EQ(Path(s.AlignedPath[0]).Connection, before + 1);
  EXPECT_EQ(s.AlignedMinC[0], Spain);
  EXPECT_TRUE(Holds(minor(Spain)->SecSupCitiesCoCo, warsaw));
  EXPECT_EQ(Path(s.AlignedPath[1]).Connection, before + 2);
  EXPECT_EQ(s.AlignedMinC[1], Poland);
  EXPECT_TRUE(Holds(minor(Poland)->SecSupHomeCities, warsaw));
  EXPECT_FALSE(Path(s.PurePathIndex).Defined);
}

TEST_F(SaveRailToCoAlTest, AMixedSearchFillsTheMixedPath) {
  const std::int32_t warsaw = PolishCapital(30, 30);
  tables().Search().Begin({30, 30});
  const TSmallPoint rome = Next();
  Own(rome.x, rome.y, Italy);
  City(rome.x, rome.y, "Rome");
  PrimaryCity(rome.x, rome.y, Italy);
  tables().Search().RailPathMixed = true;
  SaveRailToCoAl(session(), *major(MC::mcGermany), Source(warsaw));
  tables().Search().RailPathMixed = false;
  const TSupplyPath& mixed = Path(Source(warsaw).MixedPathIndex);
  EXPECT_TRUE(mixed.Defined);
  EXPECT_EQ(mixed.CoopMP1, MC::mcItaly);
  EXPECT_EQ(mixed.CoopMP2, MC::mcGermany);
  EXPECT_FALSE(Path(Source(warsaw).CoopPath[0]).Defined);
}

// Warsaw's railway is found by a search whose list passes Rome; a German HQ
// in a region Germany's searches may not enter is never searched, so it
// fails with no list of its own and saves no path to Rome.
TEST_F(SaveRailToCoAlTest, AnHQOutOfTheSearchMapsSavesNothingFromTheSearchBeforeIt) {
  TMajorCountry& germany = *major(MC::mcGermany);
  const std::int32_t warsaw = PolishCapital(30, 30);
  TScriptedRail::Connection = RailTo(PrimaryCity(20, 20, Germany));
  const TSmallPoint rome = East({30, 30});
  Own(rome.x, rome.y, Italy);
  City(rome.x, rome.y, "Rome");
  const std::int32_t romeSS = PrimaryCity(rome.x, rome.y, Italy);
  TScriptedRail::Leaves = [&] {
    tables().Search().Begin({30, 30});
    Next();
  };
  TGovernedArea& australia = *country(Australia);
  australia.Europe = australia.Africa = australia.Asia = australia.America = false;
  australia.Pacific = true;
  Own(70, 70, Australia);
  TSupply_Source& hq = *HQSource(*Unit(TUnitType::utInfantryHQ, 70, 70, Germany));
  hq.Column = 70;
  hq.Row = 70;
  germany.SecSupHQsAll.Add(hq.MasterIndex);
  const std::int32_t connections = tables().Connections.Count();

  IdentifyValidSecondary(session());

  EXPECT_EQ(TScriptedRail::Calls, 1);
  EXPECT_TRUE(Holds(germany.SecSupCities, warsaw));
  EXPECT_FALSE(Holds(germany.SecSupHQs, hq.MasterIndex));
  EXPECT_EQ(tables().Connections.Count(), connections);
  for (std::int32_t slot : hq.CoopPath) EXPECT_FALSE(Path(slot).Defined);
  EXPECT_FALSE(Holds(germany.SecSupHQsCoCo, hq.MasterIndex));
  EXPECT_FALSE(Holds(major(MC::mcItaly)->SecSupHQsCoCo, hq.MasterIndex));
  EXPECT_FALSE(Holds(Source(romeSS).SuppliedSupplySources1, hq.MasterIndex));
}

TEST_F(SecondarySourcesTest, CopyRailToAlignedCoopGivesEachThirdPartnerASlot) {
  // The Commonwealth, France and the United States all cooperate; a French
  // source joined to a Commonwealth primary is shared with the United States.
  War(MC::mcFrance, MC::mcGermany);
  for (TCountryID id : {France}) tables().SupplyCountries[id] = true;
  TMajorCountry& commonwealth = *major(MC::mcCommonwealth);
  TMajorCountry& france = *major(MC::mcFrance);
  TMajorCountry& us = *major(MC::mcUnitedStates);
  ASSERT_TRUE(us.CooperatesWith(france.ID));
  ASSERT_TRUE(us.CooperatesWith(commonwealth.ID));
  TSupply_Source& s =
      tables().Sources.Create(tables().Paths, "Paris", 60, 60, -1, &france, false);
  const std::int32_t rail = RailTo(PrimaryCity(62, 60, Commonwealth));
  CopyRailToAlignedCoop(session(), commonwealth, france, s, rail, false);
  EXPECT_TRUE(Holds(us.SecSupCitiesCoCo, s.MasterIndex));
  const TSupplyPath& slot = Path(s.CoopPath[0]);
  EXPECT_TRUE(slot.Defined);
  EXPECT_EQ(slot.CoopMP1, MC::mcCommonwealth);
  EXPECT_EQ(slot.CoopMP2, MC::mcFrance);
  EXPECT_EQ(slot.CoopMP3, MC::mcUnitedStates);
  EXPECT_EQ(s.Coops[0], static_cast<std::uint8_t>(MC::mcCommonwealth));
  // Again: the slot naming all three stands.
  CopyRailToAlignedCoop(session(), commonwealth, france, s, rail, false);
  EXPECT_FALSE(Path(s.CoopPath[1]).Defined);
}

}  // namespace
}  // namespace veltrana
