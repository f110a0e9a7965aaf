// A territory Vichy France held, returned by the power that liberated it
// (record 575) while France is completely conquered: France comes back into
// play with the territory as its new home, its relations taken from the
// returning power's, alike on both computers; the record is made on the
// keeper's computer only.

#include <gtest/gtest.h>

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/minor_country.h"
#include "phases/impulse_fixture.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_dice_resources.h"
#include "support/two_computers.h"
#include "world/map.h"

namespace veltrana::testing {
namespace territory_return_test {

using MC = TMajorCountries;

// Spain stands for a French colony: it started under France and Vichy
// France holds it; its capital is kOtherLand. France is out of play.
void FranceFallen(Session& s) {
  CountryState& cs = *s.countries;
  TMajorCountry* france = cs.Major(MC::mcFrance);
  TGovernedArea* colony = cs.AllCountries.GetItem(fixture::Spain);
  colony->SetControlStart(france);
  colony->SetControllingMajorPower(cs.Major(MC::mcVichyFrance));
  colony->AsMinorCountry()->SetCapital(kOtherLand);
  s.map->SetCity(kOtherLand.x, kOtherLand.y, TCityTypes::cyMinorCapital);
  france->CompletelyConquered = true;
  s.setup.legalMajorCountries &= static_cast<TMajorCountrySet>(~MajorSetOf(MC::mcFrance));
  france->SetRelations(fixture::Germany, TRelations::crNeutral);
  france->SetRelations(fixture::Japan, TRelations::crNeutral);
}

TRL_RtHx Returned(TCountryID Liberator) {
  TRL_RtHx record;
  record.CNum = fixture::Spain;
  record.C_er = fixture::Commonwealth;
  record.C_ed = Liberator;
  record.Returned = true;
  return record;
}

TEST(TerritoryReturnOnTwoComputers, FranceComesBackWithTheReturnedColonyAsItsHome) {
  TwoComputers net;
  net.SameGame([&net](Computer& c) {
    BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
    FranceFallen(c.session);
    return 0;
  });
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    // The Commonwealth's player (Ben) answered the question.
    SessionScope scope(net.b.session);
    MakeGRLRecord(net.b.session, Returned(fixture::UnitedStates), TGRLTransaction::New, false);
  }
  net.Settle();
  net.OnBoth([](Computer& c) {
    CountryState& cs = *c.session.countries;
    TMajorCountry* france = cs.Major(MC::mcFrance);
    EXPECT_FALSE(france->CompletelyConquered);
    EXPECT_TRUE(InMajorSet(c.session.setup.legalMajorCountries, MC::mcFrance));
    EXPECT_EQ(france->NewHomeCountry, cs.AllCountries.GetItem(fixture::Spain));
    EXPECT_EQ(cs.AllCountries.GetItem(fixture::Spain)->ControllingMajorPower(), france);
    EXPECT_EQ(france->GetRelations(fixture::Spain), TRelations::crAligned);
    EXPECT_EQ(france->GetRelations(france->ID), TRelations::crForcePool);
    // The Commonwealth's war and peace: Germany at war, Japan neutral.
    EXPECT_EQ(france->GetRelations(fixture::Germany), TRelations::crWar);
    EXPECT_EQ(france->GetRelations(fixture::Japan), TRelations::crNeutral);
    EXPECT_EQ(c.session.map->GetCity(kOtherLand.x, kOtherLand.y), TCityTypes::cyMajorCapital);
    ASSERT_FALSE(c.messages().Shown().empty());
    EXPECT_EQ(c.messages().Shown().back().text,
              "France is no longer completely conquered.  Its new home country is Spain.");
  });
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

// France in play takes the colony back and nothing else changes: no home,
// no message.
TEST(TerritoryReturnOnTwoComputers, FranceInPlayOnlyTakesTheColonyBack) {
  TwoComputers net;
  net.SameGame([&net](Computer& c) {
    BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
    FranceFallen(c.session);
    c.session.countries->Major(MC::mcFrance)->CompletelyConquered = false;
    c.session.setup.legalMajorCountries |= MajorSetOf(MC::mcFrance);
    return 0;
  });
  {
    SessionScope scope(net.b.session);
    MakeGRLRecord(net.b.session, Returned(fixture::UnitedStates), TGRLTransaction::New, false);
  }
  net.Settle();
  net.OnBoth([](Computer& c) {
    CountryState& cs = *c.session.countries;
    TMajorCountry* france = cs.Major(MC::mcFrance);
    EXPECT_EQ(france->NewHomeCountry, nullptr);
    EXPECT_EQ(cs.AllCountries.GetItem(fixture::Spain)->ControllingMajorPower(), france);
    EXPECT_EQ(france->GetRelations(fixture::Germany), TRelations::crNeutral);
    EXPECT_TRUE(c.messages().Shown().empty());
  });
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

}  // namespace territory_return_test
}  // namespace veltrana::testing
