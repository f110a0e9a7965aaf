// The supply sources: which cities are primary sources of whom, and which
// candidate secondary sources are withdrawn before any railway search.

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "movement/rail_supply_path.h"
#include "movement/supply_search.h"
#include "movement/supply_sources.h"
#include "movement/supply_validation.h"
#include "game/phase_obj.h"
#include "supply_fixture.h"
#include "world/site.h"

namespace veltrana {
namespace {

using namespace testing::fixture;
using MC = TMajorCountries;

// Hand-made cities and capitals at chosen hexes, each handed back as the MasterIndex of its supply
// source. A test sets up who owns and holds the hexes, switches countries on in SupplyCountries
// where the build needs it, runs one of the build or selection functions, and then asks Holds
// whether an index ended up in a country's list.
class SupplySourcesTest : public testing::SupplyWorldTest {
 protected:
  // The order matters: the city must be in FCityList before its source is made, because
  // CreateCitySupplySourcesFor finds it there and writes SSIndex through the result without a null
  // check. The index returned is read back from that same field.
  std::int32_t CitySite(std::int32_t c, std::int32_t r, TCountryID Country,
                        TCityTypes Type = TCityTypes::cyCity) {
    Own(c, r, Country);
    City(c, r, "City", Type);
    map().FCityList.Add(TSiteClass::City, c, r, nullptr);
    CreateCitySupplySourcesFor(c, r);
    return dynamic_cast<TCity*>(map().FCityList.Search(c, r))->SSIndex;
  }
  // Makes a primary source with no owner and ties it to the city through SSIndex alone, so it
  // falls to the build under test to decide whose list it joins.
  void CreateCitySupplySourcesFor(std::int32_t c, std::int32_t r) {
    auto* city = dynamic_cast<TCity*>(map().FCityList.Search(c, r));
    TSupply_Source& source =
        tables().Sources.Create(tables().Paths, "City", c, r, -1, nullptr, true);
    city->SSIndex = source.MasterIndex;
  }
  // A secondary source with no city behind it. Create is not told the node type, so it is set
  // afterwards, and the caller must put the index into the country's lists itself.
  std::int32_t Capital(std::int32_t c, std::int32_t r) {
    TSupply_Source& source =
        tables().Sources.Create(tables().Paths, "Capital", c, r, -1, nullptr, false);
    source.SourceNodeType = TNodeTypes::nodCitySecondary;
    return source.MasterIndex;
  }
  // FindSS also reports a position, which is dropped here since the tests ask about membership
  // alone.
  static bool Holds(const TSupplySourcesList& List, std::int32_t SS) {
    int at = -1;
    return List.FindSS(SS, at);
  }
};

// The USSR is switched on as well, so that Berlin's absence from its list comes from ownership and
// not from the USSR being left out of the build.
TEST_F(SupplySourcesTest, HomeCitiesArePrimaryUnlessMarkedNoControl) {
  for (MC mc : {MC::mcGermany, MC::mcUSSR}) tables().SupplyCountries[major(mc)->ID] = true;
  const std::int32_t berlin = CitySite(20, 20, Germany);
  const std::int32_t taken = CitySite(22, 20, Germany);
  // Both cities stand on German hexes, so this flag is what sets them apart. It has to be set
  // before the build reads it.
  dynamic_cast<TCity*>(map().FCityList.Search(22, 20))->NoControl = true;
  BuildPrimarySupplySources(session());
  const TSupplySourcesList& cities = major(MC::mcGermany)->PriSupCities;
  EXPECT_TRUE(Holds(cities, berlin));
  EXPECT_FALSE(Holds(cities, taken));
  EXPECT_FALSE(Holds(major(MC::mcUSSR)->PriSupCities, berlin));
}

// France is conquered by Germany but lives on in Algeria. Algiers, on Algerian land held by
// France, becomes a French primary source. Paris, on French land held by Germany, serves neither:
// France has lost the hex, and the conqueror does not gain a home city by taking it.
TEST_F(SupplySourcesTest, AConqueredPowerDrawsOnTheCitiesOfItsNewHome) {
  TMajorCountry& france = *major(MC::mcFrance);
  TMajorCountry& germany = *major(MC::mcGermany);
  for (TMajorCountry* p : {&france, &germany}) tables().SupplyCountries[p->ID] = true;
  auto* algeria = AddCountry<TMinorCountry>("Algeria");
  algeria->SetControllingMajorPower(&france);
  france.Conqueror = &germany;
  france.NewHomeCountry = algeria;
  const std::int32_t algiers = CitySite(60, 60, algeria->ID);
  // Control is set after CitySite, which calls Own on the same hex, so this line has the last word
  // on who holds it.
  map().SetHexControlID(60, 60, France);
  const std::int32_t paris = CitySite(62, 60, France);
  map().SetHexControlID(62, 60, Germany);
  BuildPrimarySupplySources(session());
  EXPECT_TRUE(Holds(france.PriSupCities, algiers));
  EXPECT_FALSE(Holds(france.PriSupCities, paris));
  EXPECT_FALSE(Holds(germany.PriSupCities, paris));
}

TEST_F(SupplySourcesTest, AChineseCityWithoutItsSymbolIsNoSource) {
  tables().SupplyCountries[major(MC::mcChina)->ID] = true;
  const std::int32_t shown = CitySite(40, 40, China);
  const std::int32_t unmarked = CitySite(42, 40, China);
  // The city's site and source stay in place and only the type on the map hex goes, so the build
  // must consult the map and not just the list of sites.
  map().SetCity(42, 40, TCityTypes::cyNone);
  BuildPrimarySupplySources(session());
  const TSupplySourcesList& cities = major(MC::mcChina)->PriSupCities;
  EXPECT_TRUE(Holds(cities, shown));
  EXPECT_FALSE(Holds(cities, unmarked));
}

// Both cities lie on China's land and differ in their holder alone: Yenan's hex passes to
// Communist China, Chungking's does not.
TEST_F(SupplySourcesTest, AChineseCityHeldByCommunistChinaIsItsOwn) {
  tables().SupplyCountries[CommunistChina] = true;
  const std::int32_t yenan = CitySite(40, 40, China);
  map().SetHexControlID(40, 40, CommunistChina);
  const std::int32_t chungking = CitySite(42, 40, China);
  BuildMinorCountrySupplySources(session());
  const TSupplySourcesList& cities =
      countries().AllCountries.GetItem(CommunistChina)->AsSubCountry()->PriSupCities;
  EXPECT_TRUE(Holds(cities, yenan));
  EXPECT_FALSE(Holds(cities, chungking));
}

// The shipped map gives China's land to Nationalist and Communist China,
// sub-countries with hexes of their own: a city there is still a Chinese
// city, China's own while China or Nationalist China holds it.
TEST_F(SupplySourcesTest, ACityInTheLandOfEitherChinaIsChinasWhileChinaHoldsIt) {
  struct Case {
    const char* name;
    TCountryID land;
    TCountryID holder;
    bool chinas;
  };
  const Case cases[] = {
      {"Nationalist land held by China", NationalistChina, China, true},
      {"Nationalist land held by Nationalist China", NationalistChina, NationalistChina, true},
      {"Nationalist land held by Communist China", NationalistChina, CommunistChina, false},
      {"Communist land held by China", CommunistChina, China, true},
  };
  for (TCountryID sub : {NationalistChina, CommunistChina}) country(sub)->HasHexes = true;
  country(NationalistChina)->AsSubCountry()->SetControllingMajorPower(major(MC::mcChina));
  tables().SupplyCountries[major(MC::mcChina)->ID] = true;
  std::vector<std::int32_t> sources;
  // Steps of two give the four cases columns 40, 42, 44 and 46. One build then serves them all,
  // with sources[i] belonging to cases[i].
  std::int32_t column = 40;
  for (const Case& c : cases) {
    sources.push_back(CitySite(column, 40, c.land));
    map().SetHexControlID(column, 40, c.holder);
    column += 2;
  }
  BuildPrimarySupplySources(session());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(Holds(major(MC::mcChina)->PriSupCities, sources[i]), cases[i].chinas)
        << cases[i].name;
  }
}

// Two conquered Polish capitals differ in one thing, a Soviet unit standing on the first. Both end
// up withdrawn, so FailedRailLand is what tells the reasons apart: set for the occupied one, clear
// for the one that did get its search.
TEST_F(SupplySourcesTest, AConqueredCapitalHoldingAnEnemyIsWithdrawnWithoutASearch) {
  TMajorCountry& germany = *major(MC::mcGermany);
  tables().SupplyCountries[germany.ID] = true;
  germany.SearchMaps = 1;
  flags().SetAllSupplyChanged();
  Own(30, 30, Poland);
  Own(34, 30, Poland);
  minor(Poland)->Conqueror = &germany;
  const std::int32_t held = Capital(30, 30);
  const std::int32_t free = Capital(34, 30);
  // Each capital goes into both lists before the call; the checks below look for the withdrawal in
  // SecSupCities.
  for (std::int32_t ss : {held, free}) {
    germany.SecSupCitiesAll.Add(ss);
    germany.SecSupCities.Add(ss);
  }
  Unit(TUnitType::utInfantry, 30, 30, USSR);
  IdentifyValidSecondary(session());
  EXPECT_TRUE(tables().Sources.GetItem(held)->FailedRailLand);
  EXPECT_FALSE(tables().Sources.GetItem(free)->FailedRailLand);
  EXPECT_FALSE(Holds(germany.SecSupCities, held));
  // The free capital searched a railway; with no primary source to reach,
  // it is withdrawn too.
  EXPECT_FALSE(Holds(germany.SecSupCities, free));
}

TEST_F(SupplySourcesTest, APhaseTakesInTheCountriesItSetsUpOrMoves) {
  // Spain: no unit, at peace, unconquered; only the phase may take it in.
  struct Case {
    const char* name;
    TPhase phase;
    TDOWSubPhase dow;
    bool toSetup;   // in Germany's minors to set up
    bool vichys;    // controlled by Vichy France
    bool settingUp; // controlled by the power setting up
    bool taken;
  };
  using enum TDOWSubPhase;
  // Rows come in contrasting groups. With Spain among Germany's minors to set up, declaring war
  // takes it in during DspSetupAttackedMinor and DspChooseAligner, but not during DspDOWMajor or
  // DspDone.
  const Case cases[] = {
      {"land movement", TPhase::pLandMovement, DspDOWMajor, true, true, true, false},
      {"set-up, its power", TPhase::pSetup, DspDOWMajor, false, false, true, true},
      {"set-up, another power", TPhase::pSetup, DspDOWMajor, false, false, false, false},
      {"war declared, minors set up", TPhase::pDeclareWar, DspSetupAttackedMinor, true, false,
       false, true},
      {"war declared, aligning", TPhase::pDeclareWar, DspChooseAligner, true, false, false, true},
      {"war declared, powers", TPhase::pDeclareWar, DspDOWMajor, true, false, false, false},
      {"war declared, done", TPhase::pDeclareWar, DspDone, true, false, false, false},
      {"partisans", TPhase::pPartisan, DspDOWMajor, true, false, false, true},
      {"partisans elsewhere", TPhase::pPartisan, DspDOWMajor, false, false, false, false},
      {"Vichy, its country", TPhase::pVichy, DspDOWMajor, false, true, false, true},
      {"Vichy, another", TPhase::pVichy, DspDOWMajor, false, false, false, false},
  };
  TMajorCountry& germany = *major(MC::mcGermany);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game().BypassPhase(c.phase);
    if (TPhaseObj* dow = game().PhaseObject(TPhase::pDeclareWar))
      dow->SetCurrentSubPhase(MC::mcGermany, static_cast<std::uint8_t>(c.dow));
    // Cleared for each row, since the same Germany serves the whole table and Spain's mark would
    // otherwise carry over.
    germany.MinorsToSetup.reset();
    germany.MinorsToSetup.set(Spain, c.toSetup);
    // Later choices override earlier ones, so the first row, with both flags set, ends with
    // whatever CurrSetupCountry answers and not with Vichy France.
    TMajorCountry* controller = nullptr;
    if (c.vichys) controller = major(MC::mcVichyFrance);
    if (c.settingUp) controller = CurrSetupCountry(session(), game());
    // The controller here must be a power that is not setting up: Germany normally, or Japan when
    // it is Germany's turn.
    if (c.phase == TPhase::pSetup && !c.settingUp)
      controller = CurrSetupCountry(session(), game()) == &germany ? major(MC::mcJapan) : &germany;
    minor(Spain)->SetControllingMajorPower(controller);
    SelectSupplyCountries(session());
    EXPECT_EQ(tables().SupplyCountries[Spain], c.taken);
    EXPECT_TRUE(tables().SupplyCountries[germany.ID]);
  }
}

TEST_F(SupplySourcesTest, ACountryLeavingSupplyKeepsNothingOfItsLastBuild) {
  // Spain, taken in while its power sets it up, is left out once the set-up
  // is over: what its last build made goes with it, as a game restored
  // then, never having built it, holds none of it.
  game().BypassPhase(TPhase::pSetup);
  minor(Spain)->SetControllingMajorPower(CurrSetupCountry(session(), game()));
  SelectSupplyCountries(session());
  ASSERT_TRUE(tables().SupplyCountries[Spain]);
  const std::int32_t city = CitySite(20, 20, Spain);
  // Four kinds of leftovers are planted by hand: a list entry, a nonzero sea area status, port
  // flags and a traceable sea area. The port flags are false already, so only the vector becoming
  // empty shows that they were dropped.
  minor(Spain)->PriSupCities.AddNonDup(city);
  minor(Spain)->SeaAreasPureSP[3][0].Status = 7;
  tables().CountryPortFlags[Spain].assign(4, false);
  tables().SeaTraceable[Spain].set(3);
  // Both grounds for taking Spain in are removed, the phase and the controller, before the
  // selection runs again.
  game().BypassPhase(TPhase::pLandMovement);
  minor(Spain)->SetControllingMajorPower(nullptr);
  SelectSupplyCountries(session());
  ASSERT_FALSE(tables().SupplyCountries[Spain]);
  EXPECT_TRUE(minor(Spain)->PriSupCities.Empty());
  EXPECT_EQ(minor(Spain)->SeaAreasPureSP[3][0].Status, 0);
  EXPECT_TRUE(tables().CountryPortFlags[Spain].empty());
  EXPECT_TRUE(tables().SeaTraceable[Spain].none());
  // A country that stays in keeps its lists for its next build to clear.
  EXPECT_TRUE(tables().SupplyCountries[major(MC::mcGermany)->ID]);
}

TEST_F(SupplySourcesTest, TheRailSearchScopeOfEachPower) {
  Own(60, 60, Germany);
  Own(61, 60, Japan);
  // Moves Japan's land from Europe to Asia, so column 61 can stand for Asia while German column 60
  // stands for Europe.
  country(Japan)->Europe = false;
  country(Japan)->Asia = true;
  // Spain stands in for Iraq, where the Commonwealth's railways run short.
  Own(62, 60, Spain);
  countries().NamedIDs[static_cast<std::size_t>(TNamedCountry::ncIraq)] = Spain;
  struct Case {
    const char* name;
    MC power;
    TCountryID at;
    bool hqs;  // the power has primary HQs
    bool worth;
    std::int32_t range;
  };
  const Case cases[] = {
      {"Germany in Europe", MC::mcGermany, Germany, false, true, 400},
      {"Japan at home", MC::mcJapan, Japan, false, true, 60},
      {"Japan abroad", MC::mcJapan, Germany, false, false, 60},
      {"Japan abroad with HQs", MC::mcJapan, Germany, true, true, 60},
      {"China in Europe", MC::mcChina, Germany, false, false, 80},
      {"China in Asia", MC::mcChina, Japan, false, true, 80},
      {"the Commonwealth anywhere", MC::mcCommonwealth, Japan, false, true, 40},
      {"the Commonwealth in Iraq", MC::mcCommonwealth, Spain, false, true, 20},
      {"the United States outside America", MC::mcUnitedStates, Germany, false, false, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMajorCountry& power = *major(c.power);
    power.SearchMaps = 1 | 2 | 4;
    // Powers recur in the table, so an HQ added for one row must not reach the next. "Japan
    // abroad" differs from the row after it by this list alone.
    power.PriSupHQsTurn.Clear();
    if (c.hqs) power.PriSupHQsTurn.Add(0);
    const TSmallPoint hex{static_cast<std::int16_t>(c.at == Germany ? 60 : c.at == Japan ? 61 : 62),
                          60};
    EXPECT_EQ(RailSearchScope(session(), c.power, hex, true), c.worth);
    // The range is left behind by the RailSearchScope call above, so it must be read after it. It
    // is set even when the answer is no: Japan abroad gives false and still 60.
    EXPECT_EQ(tables().Search().RailSearchRange, c.range);
  }
  // A region the power's searches never enter is not searched.
  major(MC::mcGermany)->SearchMaps = 8;
  EXPECT_FALSE(RailSearchScope(session(), MC::mcGermany, {60, 60}, true));
  EXPECT_TRUE(RailSearchScope(session(), MC::mcGermany, {60, 60}, false));
}

TEST_F(SupplySourcesTest, AConnectionServesASourceItEndsAtOrItsOwnersPrimaries) {
  Own(20, 20, Germany);
  TSubCountry& germany = *major(MC::mcGermany);
  TSubCountry& italy = *major(MC::mcItaly);
  // Every source sits on the same hex, so position cannot explain an answer; owner and index must.
  const auto source = [&](TSubCountry& Owner, bool Primary) -> TSupply_Source& {
    return tables().Sources.Create(tables().Paths, "S", 20, 20, -1, &Owner, Primary);
  };
  TSupply_Source& s1 = source(germany, false);
  TSupply_Source& s2 = source(germany, false);
  TSupply_Source& berlin = source(germany, true);
  TSupply_Source& rome = source(italy, true);
  // Gives a path a connection ending at End and naming Primary as its primary source. The
  // connection is added first, so Count() - 1 is its index.
  const auto define = [&](std::int32_t Path, std::int32_t End, std::int32_t Primary) {
    TSupplyConnection& conn =
        tables().Connections.Add(TConnectionTypes::ptSecondaryPrimary, End, false);
    conn.PriSupplySource = Primary;
    TSupplyPath& path = *tables().Paths.GetItem(Path);
    path.Defined = true;
    path.Connection = tables().Connections.Count() - 1;
  };
  EXPECT_FALSE(ConnectionServesSource(session(), s1, s2));
  // The mixed path counts by its end only.
  define(s1.MixedPathIndex, rome.MasterIndex, berlin.MasterIndex);
  EXPECT_FALSE(ConnectionServesSource(session(), s1, s2));
  EXPECT_TRUE(ConnectionServesSource(session(), s1, rome));
  // A coop path to a primary of s2's owner serves s2.
  define(s1.CoopPath[0], rome.MasterIndex, berlin.MasterIndex);
  EXPECT_TRUE(ConnectionServesSource(session(), s1, s2));
  // Past the first undefined coop slot nothing is looked at.
  TSupply_Source& s3 = source(germany, false);
  // Slot 1 is filled while slot 0 stays undefined, so the connection that served s2 for s1 is not
  // reached here.
  define(s3.CoopPath[1], rome.MasterIndex, berlin.MasterIndex);
  EXPECT_FALSE(ConnectionServesSource(session(), s3, s2));
  // Rome is Italian, so the pure path serves s2 by ending at it, and the gap in the coop slots
  // does not matter.
  define(s3.PurePathIndex, s2.MasterIndex, rome.MasterIndex);
  EXPECT_TRUE(ConnectionServesSource(session(), s3, s2));
}

}  // namespace
}  // namespace veltrana
