// Record 362: a country joins the game on both computers alike, aligned
// with the chosen power, and a record no peer could send changes nothing
// (the conquest it may carry is tested with the conquest in play).

#include <gtest/gtest.h>

#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "countries/small_country_game.h"
#include "game/krov_game.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_end_of_turn.h"
#include "support/two_computers.h"

namespace veltrana {
void ApplyLegC(Session& session, const TRL_LegC& record);
}

namespace veltrana::testing {
namespace legal_country_record_test {

using namespace fixture;
using MC = TMajorCountries;

bool BuildGame(Computer& c) {
  Session& s = c.session;
  SmallCountryGame(s, TDate(TTurn::tMayJun, 1941), TPhase::pLandMovement);
  s.setup.legalCountries.reset(Spain);
  s.setup.activeCountries.reset(Spain);
  return true;
}

TRL_LegC AddSpain(bool Align) {
  TRL_LegC record;
  record.MajPow = static_cast<std::uint8_t>(MC::mcGermany);
  record.Value = Align;
  record.CNum = Spain;
  return record;
}

TEST(LegalCountryRecord, SpainJoinsAlignedWithGermanyOnBothComputers) {
  TwoComputers net;
  net.SameGame(BuildGame);
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    SessionScope scope(net.a.session);
    MakeGRLRecord(net.a.session, AddSpain(true), TGRLTransaction::New, false);
  }
  net.Settle();
  net.OnBoth([](Computer& c) {
    EXPECT_TRUE(c.session.setup.legalCountries.test(Spain));
    EXPECT_TRUE(c.session.setup.activeCountries.test(Spain));
    EXPECT_EQ(c.session.countries->AllCountries.GetItem(Spain)->ControllingMajorPower(),
              c.session.countries->Major(MC::mcGermany));
  });
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

TEST(LegalCountryRecord, ARecordNoPeerCouldSendChangesNothing) {
  Computer c;
  SessionScope scope(c.session);
  BuildGame(c);
  // A power or country out of range changes nothing.
  TRL_LegC bad = AddSpain(true);
  bad.MajPow = 9;
  ApplyLegC(c.session, bad);
  bad = AddSpain(true);
  bad.CNum = 250;
  ApplyLegC(c.session, bad);
  EXPECT_FALSE(c.session.setup.legalCountries.test(Spain));
  EXPECT_TRUE(c.trace().Has("LegC names no country the power could take"));
}

}  // namespace legal_country_record_test
}  // namespace veltrana::testing
