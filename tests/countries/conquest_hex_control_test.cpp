// Who holds a conquered country's hexes afterwards: the units in and next
// to each hex, the conquest's findings and the USSR's hold on Eastern
// Poland.

#include <gtest/gtest.h>

#include "../units/stack_fixture.h"
#include "countries/conquest_findings.h"
#include "countries/conquest_hex_control.h"
#include "countries/minor_country.h"
#include "countries/sub_country.h"

namespace veltrana::testing {
namespace conquest_hex_control_test {

using MC = TMajorCountries;

class ConquestHexControl : public StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    session().setup.legalCountries.set();
    session().setup.legalMajorCountries = 0x1FF;
    X = AddCountry<TMinorCountry>("Testland");
    X->SetControllingMajorPower(major(MC::mcFrance));
    major(MC::mcGermany)->SetRelations(major(MC::mcFrance)->ID, TRelations::crWar);
    major(MC::mcFrance)->SetRelations(major(MC::mcGermany)->ID, TRelations::crWar);
  }
  void Land(std::int16_t column, std::int16_t row, TGovernedArea* country, TGovernedArea* holder) {
    map().SetTerrain(column, row, TTerrainTypes::teClear);
    map().SetHexCountryID(column, row, country->ID);
    map().SetHexControlID(column, row, holder->ID);
  }
  void Infantry(std::int16_t column, std::int16_t row, MC power) {
    auto* unit = new TLandUnit("Inf", false, major(power)->ID, TUnitType::utInfantry, 1940);
    unit->MoveInto({TUnitPlacement::upOnMap, column, row, TTurn::tJanFeb}, false);
  }
  TConquestHexControl Conquest(bool complete) {
    return TConquestHexControl{findings, *major(MC::mcGermany), *X, complete};
  }
  TMap& map() { return *session().map; }

  TMinorCountry* X = nullptr;
  TConquestFindings findings;
};

// A French unit east of the hex decides it, unless the hexside between is
// one that no zone of control crosses or the neighbour is at sea. (Straits
// come on the map only with a coast or a lake.)
TEST_F(ConquestHexControl, NeighboursAcrossBarriersOrAtSeaNeverDecide) {
  struct Case {
    const char* name;
    bool sea;
    THexsideTerrainTypes side;
    MC expected;
  };
  using enum THexsideTerrainTypes;
  const Case cases[] = {{"open", false, hsRiver, MC::mcFrance},
                        {"coast", false, hsCoast, MC::mcGermany},
                        {"alpine", false, hsAlpine, MC::mcGermany},
                        {"lake", false, hsLake, MC::mcGermany},
                        {"sea", true, hsRiver, MC::mcGermany}};
  std::int16_t row = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Land(100, row, X, X);
    Land(101, row, X, X);  // hexside 3 of (100, row) leads here
    if (c.sea) map().SetTerrain(101, row, TTerrainTypes::teSea);
    map().SetHexsideTerrain(100, row, 3, c.side, true);
    Infantry(101, row, MC::mcFrance);
    const TMajorCountry* found = NeighboursController(session(), Conquest(false), 100, row);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->ID, major(c.expected)->ID);
    row = static_cast<std::int16_t>(row + 4);
  }
}

// An incomplete conquest: an empty hex of X with nobody next to it goes to
// M, or to the power that had conquered its home country before.
TEST_F(ConquestHexControl, AnEmptyHexWithNobodyNearGoesToTheConquerorOrToTheEarlierOne) {
  Land(100, 100, X, X);
  UpdateHexControl(session(), Conquest(false));
  EXPECT_EQ(map().GetHexControl(100, 100), major(MC::mcGermany));

  Land(100, 100, X, X);
  X->Conqueror = major(MC::mcItaly);
  EXPECT_EQ(NeighboursController(session(), Conquest(false), 100, 100), major(MC::mcItaly));
}

// While the USSR holds Eastern Poland a hex there goes to the USSR, though
// German units stand in and next to it.
TEST_F(ConquestHexControl, EasternPolandGoesToTheUSSR) {
  X = AddCountry<TMinorCountry>("Poland");
  X->SetControllingMajorPower(major(MC::mcFrance));
  TGovernedArea* east = AddCountry<TSubCountry>("Eastern Poland", X);
  countries().EasternPolandTaken = true;
  Land(100, 100, east, X);
  Land(101, 100, X, major(MC::mcGermany));
  Infantry(100, 100, MC::mcGermany);
  Infantry(101, 100, MC::mcGermany);
  UpdateHexControl(session(), Conquest(false));
  EXPECT_EQ(map().GetHexControl(100, 100), major(MC::mcUSSR));
}

}  // namespace conquest_hex_control_test
}  // namespace veltrana::testing
