// "Supply Sources and Paths" over supply tables laid out by hand: the rows
// and their types (co-operation, overseas, the units supplied), the
// filters "Primary", "Active" and "OOS", a path across a sea area, the
// window opened with a unit picked up, many more sources than the grid of
// old held, and a click on a blank row.

#include <gtest/gtest.h>

#include "countries/major_country.h"
#include "movement/supply_sources_form.h"
#include "supply_fixture.h"
#include "units/moving_stack.h"
#include "units/unit_location_text.h"
#include "units/unit_stack.h"
#include "world/sea_area.h"

namespace veltrana::testing {
namespace supply_sources_form_test {

using namespace fixture;
using MC = TMajorCountries;

class SupplySourcesForm : public SupplyWorldTest {
 protected:
  void SetUp() override {
    SupplyWorldTest::SetUp();
    for (int c = 18; c < 40; ++c) Own(c, 20, Germany);
  }
  TMajorCountry& germany() { return *major(MC::mcGermany); }
  TSupply_Source& Source(const char* Name, std::int32_t Column, bool Primary, TNodeTypes Node) {
    TSupply_Source& s =
        tables().Sources.Create(tables().Paths, Name, Column, 20, -1, &germany(), Primary);
    s.SourceNodeType = Node;
    return s;
  }
  // The path Index made to end at Source over the given links.
  TSupplyConnection& Connect(std::int32_t Index, TConnectionTypes Type, bool Overseas, std::int32_t Source,
                             MC Coop = MC::mcChina) {
    TSupplyPath& path = *tables().Paths.GetItem(Index);
    path.Defined = true;
    path.CoopMP1 = Coop;
    path.Connection = tables().Connections.Count();
    return tables().Connections.Add(Type, Source, Overseas);
  }
  static void LandLink(TSupplyConnection& Conn, std::vector<std::pair<int, int>> Hexes) {
    TSupplyLink& link = Conn.Links.Add(TSupplyLinkTypes::sltBasic, {}, {}, TSupplyTypes::sptSecondary, true);
    for (auto [column, count] : Hexes) link.LandLink->push_back(TLinkHex{column, 20, count, 6});
  }
  TLandUnit* Supplied(TSupply_Source& S, int Column) {
    TLandUnit* unit = Unit(TUnitType::utInfantry, Column, 20, Germany);
    tables().AddSuppliedUnit(S, *unit, true);
    return unit;
  }
};

TEST_F(SupplySourcesForm, RowsReadTheirSourcesTypesAndFollowTheFilters) {
  TSupply_Source& berlin = Source("Berlin", 20, true, TNodeTypes::nodCityPrimary);
  TSupply_Source& kiel = Source("Kiel", 22, false, TNodeTypes::nodCitySecondary);
  TSupply_Source& idle = Source("Idle", 24, false, TNodeTypes::nodCitySecondary);
  TSupply_Source& cut = Source("Cut", 26, false, TNodeTypes::nodCitySecondary);
  germany().PriSupCities.Add(berlin.MasterIndex);
  germany().SecSupCitiesCoCo.Add(kiel.MasterIndex);
  germany().SecSupCities.Add(idle.MasterIndex);
  for (const TSupply_Source* s : {&kiel, &idle, &cut}) germany().SecSupCitiesAll.Add(s->MasterIndex);
  // Kiel supplies three units over an overseas co-operation path.
  Connect(kiel.CoopPath[0], TConnectionTypes::ptSecondaryPrimary, true, berlin.MasterIndex, MC::mcGermany);
  for (int c : {30, 31, 32}) Supplied(kiel, c);
  Connect(idle.PurePathIndex, TConnectionTypes::ptSecondaryPrimary, false, berlin.MasterIndex);
  TLandUnit* stranded = Unit(TUnitType::utInfantry, 35, 20, Germany);
  germany().OOSUnits.Add(stranded);

  TSupplySourcesForm form(session());
  form.FlagClick(MC::mcGermany);
  EXPECT_EQ(form.SourcesLab, "Supply Sources for Germany.");
  ASSERT_EQ(form.Sources.size(), 2u);
  EXPECT_EQ(form.Sources[0].Name, HexLocationText({24, 20}));
  EXPECT_EQ(form.Sources[0].Type, "2ndary");
  EXPECT_EQ(form.Sources[1].Type, "2ndary/C/S (3)");

  form.SetShowActive(true);
  ASSERT_EQ(form.Sources.size(), 1u) << "the idle city supplies nobody";
  EXPECT_EQ(form.Sources[0].Source, kiel.MasterIndex);
  form.SetShowActive(false);

  form.SetShowPrimary(true);
  ASSERT_EQ(form.Sources.size(), 3u);
  EXPECT_EQ(form.Sources[0].Type, "Primary") << "primary sources come first";
  form.SourcesGridClick(1);
  ASSERT_EQ(form.PathRows.size(), 1u);
  EXPECT_EQ(form.PathRows[0].Cost, "0");
  EXPECT_EQ(form.CenterHex, (TSmallPoint{20, 20}));
  form.SetShowPrimary(false);

  form.SetShowOutOfSupply(true);
  EXPECT_EQ(form.SuppliedUnitsLab, "Out of Supply Units (OOS)");
  ASSERT_EQ(form.Sources.size(), 1u) << "only the city without a path";
  EXPECT_EQ(form.Sources[0].Source, cut.MasterIndex);
  EXPECT_EQ(form.Sources[0].Type, "2ndary");
  EXPECT_EQ(form.SuppliedUnits, (std::vector<TUnit*>{stranded}));
}

// A unit's path: land hexes to a port, a sea area, land beyond: the first
// row's cost is its hex's weather, the sea area reads "Sea" and the land
// beyond goes on counting from the last land cost.
TEST_F(SupplySourcesForm, APathAcrossASeaAreaCountsOnAfterIt) {
  TSupply_Source& kiel = Source("Kiel", 22, false, TNodeTypes::nodCitySecondary);
  TLandUnit* unit = Unit(TUnitType::utInfantry, 36, 20, Germany);
  unit->SupplyPathIndex = kiel.PurePathIndex;
  TSupplyConnection& conn =
      Connect(kiel.PurePathIndex, TConnectionTypes::ptUnitSecondary, true, kiel.MasterIndex);
  LandLink(conn, {{36, 0}, {35, 1}, {34, 2}});
  TSupplyLink& sea = conn.Links.Add(TSupplyLinkTypes::sltOverseas, {}, {}, TSupplyTypes::sptSecondary, false);
  sea.SeaLink->push_back(1);
  LandLink(conn, {{23, 1}, {22, 2}});
  TSupplySourcesForm form(session());
  form.FlagClick(MC::mcGermany);
  form.SuppliedUnitClick(unit);
  EXPECT_EQ(form.SupplyPathLab, "Path for: " + unit->ViewName());
  std::vector<std::string> costs;
  for (const auto& row : form.PathRows) costs.push_back(row.Cost);
  ASSERT_EQ(costs.size(), 6u);
  EXPECT_NE(costs[0], "0") << "the weather of the first hex";
  EXPECT_EQ(std::vector<std::string>(costs.begin() + 1, costs.end()),
            (std::vector<std::string>{"1", "2", "Sea", "3", "4"}));
  EXPECT_EQ(form.PathRows[3].Text, session().seaAreas->GetItem(1)->Name());
  form.SupplyPathGridClick(5);
  EXPECT_EQ(form.CenterHex, (TSmallPoint{23, 20}));
}

TEST_F(SupplySourcesForm, OpenedWithAUnitPickedUpItShowsItsPowerAndCentresOnIt) {
  TLandUnit* unit = Unit(TUnitType::utInfantry, 30, 20, Germany);
  if (!session().unitStacks->MovingStack) CreateMovingStacks(session());
  session().unitStacks->MovingStack->Add(unit);
  TSupplySourcesForm form(session());
  form.FormShow();
  EXPECT_EQ(form.SupplyForMP, &germany());
  EXPECT_EQ(form.SupplyForMinor, nullptr);
  EXPECT_EQ(form.ShownUnit, unit);
  EXPECT_EQ(form.CenterHex, (TSmallPoint{30, 20}));
  EXPECT_FALSE(form.FlagVisible[static_cast<std::size_t>(MC::mcFrance)] && form.FreeFranceVisible);
  session().unitStacks->MovingStack->Clear();
}

// Far more sources than the grid's old 500 rows: none is dropped; a click
// on a blank row, or on the header, changes nothing.
TEST_F(SupplySourcesForm, EverySourceHasItsRowAndABlankRowDoesNothing) {
  TSupply_Source& berlin = Source("Berlin", 20, true, TNodeTypes::nodCityPrimary);
  for (int i = 0; i < 620; ++i) {
    TSupply_Source& s = Source("City", 21 + i % 18, false, TNodeTypes::nodCitySecondary);
    Connect(s.PurePathIndex, TConnectionTypes::ptSecondaryPrimary, false, berlin.MasterIndex);
    germany().SecSupCities.Add(s.MasterIndex);
  }
  TSupplySourcesForm form(session());
  form.FlagClick(MC::mcGermany);
  EXPECT_EQ(form.Sources.size(), 620u);
  form.SourcesGridClick(620);
  EXPECT_EQ(form.SourceGridSelection, 620);
  const TSmallPoint centre = form.CenterHex;
  for (int blank : {0, 621, -3}) {
    form.SourcesGridClick(blank);
    EXPECT_EQ(form.SourceGridSelection, 620) << blank;
    EXPECT_EQ(form.CenterHex, centre) << blank;
  }
}

}  // namespace supply_sources_form_test
}  // namespace veltrana::testing
