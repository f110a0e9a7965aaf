// Tracing supply or oil through a sea area of the stack world for Germany
// (Axis, at war with the Commonwealth): enemy warships close the area unless
// something opposes them; under limited overseas supply the trace needs a
// transport to carry it.

#include <gtest/gtest.h>

#include <vector>

#include "../units/relations_fixture.h"
#include "countries/sub_country.h"
#include "game/options.h"

namespace veltrana {
namespace sea_trace_test {

using namespace testing;

struct TShipAt {
  TUnitType type;
  TCountryID country;
};

class SeaTraceTest : public RelationsWorldTest {
 protected:
  void SetUp() override {
    RelationsWorldTest::SetUp();
    TakeSides();
  }
  void TearDown() override {
    SetOption(TOptionalRule::LimitedOverseasSupply, false);
    RelationsWorldTest::TearDown();
  }
  // Empties the sea area and puts the ships in it.
  void Fill(const std::vector<TShipAt>& Ships) {
    for (TUnit* u : placed) {
      UnitStacks(session()).SeaAreaStack(kSeaArea)->DeleteUnit(u);
    }
    placed.clear();
    for (const TShipAt& s : Ships) {
      TNavalUnit* ship = Ship(s.type, s.country);
      Place(*ship, kSea);
      placed.push_back(ship);
    }
  }
  bool Trace(const TAllowConvoyTraceFunc& ConvoyTrace = {}) {
    return major(MC::mcGermany)->CanTraceThroughSeaArea(kSeaArea, ConvoyTrace);
  }
  std::vector<TUnit*> placed;
};

constexpr TCountryID kBritish = fixture::UnitedKingdom, kGerman = fixture::Germany,
                     kItalian = fixture::Italy, kAmerican = fixture::UnitedStates;

TEST_F(SeaTraceTest, EnemyWarshipsCloseTheAreaUnlessOpposed) {
  using enum TUnitType;
  struct Case {
    const char* name;
    bool limited;
    std::vector<TShipAt> ships;
    bool traced;
  };
  const Case cases[] = {
      {"an empty area", false, {}, true},
      {"a British cruiser", false, {{utCruiser, kBritish}}, false},
      {"a British cruiser met by a German one", false,
       {{utCruiser, kBritish}, {utCruiser, kGerman}}, true},
      {"a British cruiser that a German submarine does not oppose", false,
       {{utCruiser, kBritish}, {utSubmarine, kGerman}}, false},
      {"a British convoy, no warship", false, {{utConvoy, kBritish}}, true},
      {"a British submarine, no warship", false, {{utSubmarine, kBritish}}, true},
      {"limited: an empty area", true, {}, false},
      {"limited: a German convoy", true, {{utConvoy, kGerman}}, true},
      {"limited: a German transport beside a British cruiser", true,
       {{utNavalTransport, kGerman}, {utCruiser, kBritish}}, true},
      {"limited: a German cruiser, no transport", true, {{utCruiser, kGerman}}, false},
      {"limited: an American convoy", true, {{utConvoy, kAmerican}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetOption(TOptionalRule::LimitedOverseasSupply, c.limited);
    Fill(c.ships);
    EXPECT_EQ(Trace(), c.traced);
  }
}

// Under limited overseas supply the convoy-trace permission says whose
// transports, besides the power's own, may carry the trace.
TEST_F(SeaTraceTest, TheConvoyPermissionChoosesWhoseTransportsCarryTheTrace) {
  SetOption(TOptionalRule::LimitedOverseasSupply, true);
  const auto none = [](TMajorCountries) { return false; };
  const auto italy = [](TMajorCountries P) { return P == TMajorCountries::mcItaly; };
  Fill({{TUnitType::utConvoy, kGerman}});
  EXPECT_TRUE(Trace(none)) << "the power's own convoys always carry it";
  Fill({{TUnitType::utConvoy, kItalian}});
  EXPECT_FALSE(Trace(none));
  // Allowed, an ally's convoy carries the trace while its power is at war
  // with a major power.
  TMajorCountry* italian = major(MC::mcItaly);
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const TMajorCountry* other = major(static_cast<MC>(mc));
    if (other != nullptr && other != italian) italian->SetRelations(other->ID, TRelations::crNeutral);
  }
  EXPECT_FALSE(Trace(italy));
  italian->SetRelations(major(MC::mcCommonwealth)->ID, TRelations::crWar);
  EXPECT_TRUE(Trace(italy));
  EXPECT_TRUE(Trace());
}

}  // namespace sea_trace_test
}  // namespace veltrana
