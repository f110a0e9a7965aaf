// The counters a country makes on demand: a factory unit through record 27,
// of the kind its flags ask for (a plain one of the Commonwealth or of China
// belongs to the United Kingdom or to Nationalist China), and the counter
// that repairs a damaged oil well.

#include "countries/country_unit_picks.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "countries/major_country.h"
#include "country_fixture.h"
#include "game/krov_game.h"
#include "units/recording_procedures.h"
#include "support/two_computers.h"
#include "units/special_unit.h"
#include "units/unit_table.h"

namespace veltrana::testing {
namespace {

using MC = TMajorCountries;

class CountryUnitPicksTest : public CountryTest {
 protected:
  void SetUp() override {
    CountryTest::SetUp();
    session().gameUnits = std::make_unique<TUnitTable>();
    session().CreateGame().BypassDate(TDate(TTurn::tJulAug, 1943));
  }
};

TEST_F(CountryUnitPicksTest, RecordTwentySevenMakesTheFactoryItsFlagsAskFor) {
  struct Case {
    TCountryID country;
    bool moving, permanent, damaged;
    const std::type_info& kind;
    TCountryID owner;
  };
  const Case cases[] = {
      {fixture::Germany, false, false, false, typeid(TFactoryUnit), fixture::Germany},
      {fixture::Commonwealth, false, true, false, typeid(TFactoryUnit), fixture::UnitedKingdom},
      {fixture::China, false, false, false, typeid(TFactoryUnit), fixture::NationalistChina},
      // Moving and damaged factories stay the country's own.
      {fixture::Commonwealth, true, true, false, typeid(TMovingFactoryUnit), fixture::Commonwealth},
      {fixture::China, false, true, true, typeid(TDamagedFactoryUnit), fixture::China},
      {fixture::Germany, true, false, true, typeid(TMovingFactoryUnit), fixture::Germany},
  };
  std::uint8_t index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(index));
    auto* unit = dynamic_cast<TFactoryUnit*>(
        CreateFactoryUnit(session(), c.country, c.moving, c.permanent, c.damaged, index));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(typeid(*unit), c.kind);
    EXPECT_EQ(unit->Country(), c.owner);
    EXPECT_EQ(unit->FactIndex, index);
    EXPECT_EQ(unit->Permanent(), c.permanent);
    EXPECT_EQ(unit->Year(), 1943);
    ++index;
  }
  // A record naming a territory makes nothing.
  EXPECT_EQ(CreateFactoryUnit(session(), fixture::AOI, false, false, false, 0), nullptr);
}

TEST_F(CountryUnitPicksTest, AnOilRepairCounterIsAlwaysANewOne) {
  TDamagedOilUnit* first = PickOil(*major(MC::mcItaly));
  TDamagedOilUnit* second = PickOil(*major(MC::mcItaly));
  EXPECT_NE(first, second);
  EXPECT_EQ(first->Country(), fixture::Italy);
  EXPECT_EQ(first->Year(), 1943);
  EXPECT_EQ(session().gameUnits->Count(), 2);
}

TEST(CountryUnitPicksOnTwoComputers, ANewFactoryUnitIsMadeOnBoth) {
  TwoComputers net;
  net.GoOnline();
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    LoadSessionCountries(c->session, CountryFixtureFolder());
    c->session.gameUnits = std::make_unique<TUnitTable>();
    c->session.control.NoGameActive = false;
    c->session.CreateGame();
  }
  {
    SessionScope scope(net.a.session);
    ASSERT_NE(CreateFactoryUnit(net.a.session, fixture::Commonwealth, false, true, false, 1),
              nullptr);
  }
  ASSERT_EQ(TwoComputers::Waiting(net.b), 1);
  TwoComputers::Step(net.b);
  ASSERT_EQ(net.b.session.gameUnits->Count(), 1);
  EXPECT_EQ(net.b.session.gameUnits->GetItem(0)->Country(), fixture::UnitedKingdom);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

}  // namespace
}  // namespace veltrana::testing
