// The tables of the supply network: the sources a world's cities and HQs
// get, the paths a source owns, which path and connection a source offers,
// the checked accessors, and taking a unit out of the sources that hold it.

#include <gtest/gtest.h>

#include "countries/major_country.h"
#include "movement/supply_invalidation.h"
#include "setup/new_game.h"
#include "supply_fixture.h"
#include "units/unit_stack.h"
#include "world/site.h"

namespace veltrana {
namespace {

using namespace testing::fixture;
using MC = TMajorCountries;

class SupplyTablesTest : public testing::SupplyWorldTest {
 protected:
  void CitySite(std::int32_t c, std::int32_t r, const std::string& name, TCityTypes type) {
    City(c, r, name, type);
    map().FCityList.Add(TSiteClass::City, c, r, nullptr);
  }
  TCity* CityAt(std::int32_t c, std::int32_t r) {
    return dynamic_cast<TCity*>(map().FCityList.Search(c, r));
  }
};

TEST_F(SupplyTablesTest, CitiesCapitalsAndHQsGetTheirSourcesAndPaths) {
  Own(20, 20, Germany);
  Own(21, 20, Germany);
  Own(30, 20, USSR);
  CitySite(20, 20, "Berlin", TCityTypes::cyMajorCapital);
  CitySite(21, 20, "Hamburg", TCityTypes::cyCity);
  CitySite(30, 20, "Minsk", TCityTypes::cyCity);
  CreateCitySupplySources(session());
  TLandUnit* hq = Unit(TUnitType::utInfantryHQ, 30, 21, USSR);

  TSupplySources& sources = tables().Sources;
  ASSERT_EQ(sources.Count(), 5);
  EXPECT_EQ(CityAt(20, 20)->SSIndex, 0);
  EXPECT_EQ(CityAt(21, 20)->SSIndex, 2);
  EXPECT_EQ(CityAt(30, 20)->SSIndex, 3);
  EXPECT_EQ(major(MC::mcGermany)->CapitalSupplyIndex, 1);
  EXPECT_EQ(hq->HQSupplySource, 4);

  const TSupply_Source& capital = *sources.GetItem(1);
  EXPECT_FALSE(capital.PrimarySupply);
  EXPECT_EQ(capital.SourceNodeType, TNodeTypes::nodCitySecondary);
  EXPECT_EQ(capital.FName, "Berlin");
  EXPECT_TRUE(sources.GetItem(0)->PrimarySupply);
  EXPECT_TRUE(sources.GetItem(0)->AllPaths().empty());
  EXPECT_EQ(sources.GetItem(4)->SourceNodeType, TNodeTypes::nodHQSecondary);
  EXPECT_EQ(sources.GetItem(4)->UnitID, hq->ID);

  // 26 paths for each of the two sources that are not primary, and the HQ's own.
  EXPECT_EQ(tables().Paths.Count(), 26 + 1 + 26);
  struct Owner {
    const TSupply_Source* source;
    MC none;
  };
  for (const Owner& owner :
       {Owner{&capital, MC::mcChina}, Owner{sources.GetItem(4), MC::mcGermany}}) {
    const TSupply_Source::TAllPaths paths = owner.source->AllPaths();
    ASSERT_EQ(paths.size(), 26u);
    for (std::size_t i = 0; i < paths.size(); ++i) {
      SCOPED_TRACE(i);
      const TSupplyPath& path = *tables().Paths.GetItem(paths[i]);
      const TSupplyPathTypes expected = i == 0   ? TSupplyPathTypes::sptPure
                                        : i == 1 ? TSupplyPathTypes::sptMixed
                                        : i < 6  ? TSupplyPathTypes::sptCoop
                                                 : TSupplyPathTypes::sptAligned;
      EXPECT_EQ(path.SPType, expected);
      EXPECT_FALSE(path.Defined);
      EXPECT_TRUE(path.NeedsToFindPath);
      EXPECT_EQ(path.Connection, -1);
      EXPECT_EQ(path.CoopMP1, owner.none);
      EXPECT_EQ(path.CoopMP3, owner.none);
    }
  }
  EXPECT_EQ(sources.FindCapitalSupplySource({20, 20}), sources.GetItem(0));
  EXPECT_EQ(sources.FindCapitalSupplySource({25, 25}), nullptr);
}

TEST_F(SupplyTablesTest, TheBestPathAndTheConnectionForACountry) {
  TSupply_Source& source =
      tables().Sources.Create(tables().Paths, "Rome", 1, 1, -1, minor(Italy), false);
  const auto define = [this](std::int32_t index, std::int32_t connection, MC mp1 = MC::mcChina) {
    TSupplyPath& path = *tables().Paths.GetItem(index);
    path.Defined = true;
    path.Connection = connection;
    path.CoopMP1 = mp1;
  };
  std::uint8_t type = 9;
  EXPECT_EQ(source.BestPathIndex(tables(), false, type), -1);
  EXPECT_EQ(type, 0);

  define(source.MixedPathIndex, 7, MC::mcGermany);
  EXPECT_EQ(source.BestPathIndex(tables(), true, type), -1);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(source.BestPathIndex(tables(), false, type), source.MixedPathIndex);
  EXPECT_EQ(type, 4);
  EXPECT_EQ(source.FindCountryConnection(tables(), *major(MC::mcGermany)), 7);
  EXPECT_EQ(source.FindCountryConnection(tables(), *major(MC::mcJapan)), -1);

  define(source.AlignedPath[3], 8, MC::mcJapan);
  source.AlignedMinC[3] = Spain;
  EXPECT_EQ(source.BestPathIndex(tables(), false, type), source.AlignedPath[3]);
  EXPECT_EQ(type, 3);
  EXPECT_EQ(source.FindCountryConnection(tables(), *minor(Spain)), 8);
  // An aligned slot serves a power named first in its path before the mixed path.
  EXPECT_EQ(source.FindCountryConnection(tables(), *major(MC::mcJapan)), 8);

  define(source.CoopPath[1], 9, MC::mcGermany);
  EXPECT_EQ(source.BestPathIndex(tables(), true, type), source.CoopPath[1]);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(source.FindCountryConnection(tables(), *major(MC::mcGermany)), 9);

  define(source.PurePathIndex, 10);
  EXPECT_EQ(source.BestPathIndex(tables(), true, type), source.PurePathIndex);
  EXPECT_EQ(type, 1);
  // A pure path of Italy serves Italy; for Spain the aligned slot still answers.
  EXPECT_EQ(source.FindCountryConnection(tables(), *major(MC::mcItaly)), 10);
  EXPECT_EQ(source.FindCountryConnection(tables(), *minor(Spain)), 10);
}

TEST_F(SupplyTablesTest, ABadIndexIsTracedAndAnswersNothing) {
  tables().Connections.Add(TConnectionTypes::ptUnitPrimary, 0, false);
  EXPECT_EQ(tables().Connections.GetItem(-1), nullptr);
  EXPECT_EQ(tables().Connections.GetItem(1), nullptr);
  EXPECT_NE(tables().Connections.GetItem(0), nullptr);
  EXPECT_EQ(tables().Sources.GetItem(0), nullptr);
  EXPECT_EQ(tables().Paths.GetItem(-1), nullptr);
  EXPECT_EQ(tables().Connections.GetItem(0)->Links.GetItem(0), nullptr);
  TSupplySourcesList list;
  list.Add(3);
  EXPECT_EQ(list.GetItem(1), nullptr);

  EXPECT_TRUE(trace().Has("[TConnections.GetItem]: Index out of range = -1"));
  EXPECT_TRUE(trace().Has("[TConnections.GetItem]: Index out of range = 1"));
  EXPECT_TRUE(trace().Has("[TSupplySources.GetItem]: Index out of range = 0"));
  EXPECT_TRUE(trace().Has("[TSupplyPathTable.GetItem]: Index out of range = -1"));
  EXPECT_TRUE(trace().Has("[TSupplyLinkTable.GetItem]: Index out of range = 0"));
  EXPECT_TRUE(trace().Has("[TSupplySourcesList.GetItem]: Index out of range = 1"));
  // The data layer asks the player nothing.
  EXPECT_TRUE(messages().Shown().empty());
}

// A unit leaves the stacks of the sources of its side's lists: both stacks of
// a primary list's source, only the secondary stack of a valid secondary or
// tertiary source, and neither of a source in no list of its side.
TEST_F(SupplyTablesTest, AUnitLeavesTheSourcesThatHoldIt) {
  TLandUnit* unit = Unit(TUnitType::utInfantry, 20, 20, Germany);
  TSupplySources& sources = tables().Sources;
  TSubCountry& germany = *major(MC::mcGermany);
  TSupply_Source& primary = sources.Create(tables().Paths, "A", 1, 1, -1, &germany, true);
  TSupply_Source& secondary = sources.Create(tables().Paths, "B", 2, 2, -1, &germany, false);
  TSupply_Source& unlisted = sources.Create(tables().Paths, "C", 3, 3, -1, &germany, true);
  for (TSupply_Source* source : {&primary, &secondary, &unlisted}) {
    tables().AddSuppliedUnit(*source, *unit, true);
    tables().AddSuppliedUnit(*source, *unit, false);
  }
  germany.PriSupCities.Add(primary.MasterIndex);
  germany.TerSupHQsCoCo.Add(99);  // broken: skipped
  germany.SecSupCitiesCoCo.Add(secondary.MasterIndex);

  RemoveUnitFromSupplySources(*unit);

  const auto holds = [unit](TLazyUnitStack& stack) {
    return stack.Peek() != nullptr && stack.Peek()->UnitInStack(unit);
  };
  EXPECT_FALSE(holds(primary.SuppliedUnitsPrime));
  EXPECT_FALSE(holds(primary.SuppliedUnitsSecond));
  EXPECT_TRUE(holds(secondary.SuppliedUnitsPrime));
  EXPECT_FALSE(holds(secondary.SuppliedUnitsSecond));
  EXPECT_TRUE(holds(unlisted.SuppliedUnitsPrime));
  EXPECT_TRUE(holds(unlisted.SuppliedUnitsSecond));
  // The sources still holding the unit are remembered, in the order they got it.
  ASSERT_NE(tables().SourcesHolding(unit->ID), nullptr);
  EXPECT_EQ(*tables().SourcesHolding(unit->ID),
            (std::vector<std::int32_t>{secondary.MasterIndex, unlisted.MasterIndex}));
}

}  // namespace
}  // namespace veltrana
