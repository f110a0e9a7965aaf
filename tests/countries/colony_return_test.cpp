// A colony that started under France, aligned with Italy, falls to the
// Commonwealth in the conquest step (run on the master, Ben's computer,
// where the Commonwealth is played). Asked "Return liberated Spain to
// France (Commonwealth)?", a Yes is France's liberation of the colony:
// record 484 travels, both computers free it alike and nobody conquers it;
// a No conquers it as any other colony. (The world's other countries are
// found conquered as well; only Spain is looked at.)

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "countries/conquest_play.h"
#include "countries/country_state.h"
#include "countries/minor_country.h"
#include "phases/impulse_fixture.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_turn.h"
#include "support/logged_lines.h"
#include "support/shared_game_text.h"
#include "support/two_computers.h"
#include "world/map.h"

namespace veltrana::testing {
namespace colony_return_test {

using MC = TMajorCountries;

// Spain stands for the colony: it started under France, Italy controls
// it (aligned), and the Commonwealth holds its capital, kOtherLand.
void ColonyTaken(Session& s) {
  CountryState& cs = *s.countries;
  TGovernedArea* colony = cs.AllCountries.GetItem(fixture::Spain);
  TMajorCountry* italy = cs.Major(MC::mcItaly);
  colony->SetControlStart(cs.Major(MC::mcFrance));
  colony->SetControllingMajorPower(italy);
  italy->SetRelations(fixture::Spain, TRelations::crAligned);
  colony->AsMinorCountry()->SetCapital(kOtherLand);
  s.map->SetHexCountryID(kOtherLand.x, kOtherLand.y, fixture::Spain);
  s.map->SetHexControlID(kOtherLand.x, kOtherLand.y, fixture::Commonwealth);
}

class ColonyReturnOnTwoComputers : public ::testing::Test {
 protected:
  void SetUp() override {
    net.SameGame([this](Computer& c) {
      BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
      ColonyTaken(c.session);
      return 0;
    });
    ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
    SessionScope scope(net.b.session);
    ASSERT_TRUE(IsMasterComputer(net.b.session));
  }
  void ConquestStep() {
    {
      SessionScope scope(net.b.session);
      ConquerFoundCountries(net.b.session, false);
      // As the conquest phase ends its search: the others recompute supply.
      const TSendGRLScope sending(net.b.session, true);
      MakeGRLRecord(net.b.session, TRL_CqDo{}, TGRLTransaction::New, true);
    }
    net.Settle();
  }
  TwoComputers net;
};

TEST_F(ColonyReturnOnTwoComputers, AYesGivesTheColonyBackToFranceOnBothComputers) {
  net.b.messages().ExpectYesNo("conquest.return_to_france", true);
  ConquestStep();
  EXPECT_EQ(net.b.messages().PendingAnswers(), 0u);
  ASSERT_FALSE(net.b.messages().questionTexts.empty());
  EXPECT_EQ(net.b.messages().questionTexts.front(), "Return liberated Spain to France (Commonwealth)?");
  net.OnBoth([](Computer& c) {
    CountryState& cs = *c.session.countries;
    TGovernedArea* colony = cs.AllCountries.GetItem(fixture::Spain);
    TMajorCountry* france = cs.Major(MC::mcFrance);
    EXPECT_EQ(colony->Conqueror, nullptr);
    EXPECT_EQ(colony->ControllingMajorPower(), france);
    EXPECT_EQ(colony->AsMinorCountry()->Liberator, france);
    // Without units of its own the colony is aligned with its liberator;
    // Italy, which held it, stands aside.
    EXPECT_EQ(france->GetRelations(fixture::Spain), TRelations::crAligned);
    EXPECT_EQ(cs.Major(MC::mcItaly)->GetRelations(fixture::Spain), TRelations::crNeutral);
    EXPECT_EQ(c.session.map->HexControlID(kOtherLand.x, kOtherLand.y), fixture::Spain);
  });
  const std::vector<std::string> fromB = SentKinds(net.b, 0);
  EXPECT_EQ(std::count(fromB.begin(), fromB.end(), "484"), 1);
  const std::vector<std::string> fromA = SentKinds(net.a, 0);
  EXPECT_EQ(std::count(fromA.begin(), fromA.end(), "484"), 0);
  // Anna, who plays no power of the liberation, is told.
  const auto& shown = net.a.messages().Shown();
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                          [](const auto& m) { return m.text == "France liberated Spain."; }));
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b))
      << FirstPartingPart(net.a, net.b);
}

TEST_F(ColonyReturnOnTwoComputers, ANoConquersTheColony) {
  net.b.messages().ExpectYesNo("conquest.return_to_france", false);
  ConquestStep();
  net.OnBoth([](Computer& c) {
    CountryState& cs = *c.session.countries;
    EXPECT_EQ(cs.AllCountries.GetItem(fixture::Spain)->Conqueror, cs.Major(MC::mcCommonwealth));
  });
  const std::vector<std::string> fromB = SentKinds(net.b, 0);
  EXPECT_EQ(std::count(fromB.begin(), fromB.end(), "484"), 0);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b))
      << FirstPartingPart(net.a, net.b);
}

}  // namespace colony_return_test
}  // namespace veltrana::testing
