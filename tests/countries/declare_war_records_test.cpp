// Declarations of war carried by records 93 (on a major power) and 94 (on a
// minor country): on two computers, a German declaration on the USSR ends
// their pact and surprises the USSR, one on Spain marks Germany's minor
// declaration, and both computers agree after each record; a German
// declaration on Turkey frees the USSR to break its pact.

#include <gtest/gtest.h>

#include "countries/country_state.h"
#include "countries/neutrality_pacts.h"
#include "countries/political_state.h"
#include "support/logged_lines.h"
#include "game/scenario_data.h"
#include "phases/impulse_fixture.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_turn.h"
#include "support/two_computers.h"
#include "country_fixture.h"

namespace veltrana::testing {
namespace declare_war_records_test {

using MC = TMajorCountries;

// Puts a new table in place of the session's old one, so the German-Soviet pact is the only one
// and Count gives 1 until it ends. The table has to exist before Add is called on it.
void AddPact(Session& s) {
  s.neutralityPacts = std::make_unique<TNeutralityPactTable>();
  s.neutralityPacts->Add(s, s.countries->Major(MC::mcGermany), s.countries->Major(MC::mcUSSR),
                         1939, TTurn::tSepOct);
}

TEST(DeclarationsOfWarOnTwoComputers, OnAMajorPowerAndOnAMinorCountryEndAlike) {
  TwoComputers net;
  // The function runs for each computer and compares addresses to tell which one it has. The games
  // differ only in the last argument of BuildImpulseGame and in the local power: Germany on net.a,
  // the USSR on net.b.
  net.SameGame([&net](Computer& c) {
    BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
    AddPact(c.session);
    c.session.Game()->FLocalMajorPower =
        c.session.countries->Major(&c == &net.a ? MC::mcGermany : MC::mcUSSR);
    return 0;
  });
  // The starting point: the digests agree although the local powers differ, so a difference found
  // later comes from a record.
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    // The record is made inside net.a's session. The braces end that scope before Settle and
    // OnBoth turn to both computers.
    SessionScope scope(net.a.session);
    TRL_DOWP record;
    record.CNum = fixture::Germany;
    record.CNum2 = fixture::USSR;
    record.Drawing_A_Chit = true;
    MakeGRLRecord(net.a.session, record, TGRLTransaction::New, true);
  }
  // Must come before the checks, since the record was made on net.a alone and net.b has to receive
  // it first.
  net.Settle();
  net.OnBoth([](Computer& c) {
    const CountryState& cs = *c.session.countries;
    EXPECT_EQ(cs.Major(MC::mcGermany)->GetRelations(fixture::USSR), TRelations::crWar);
    EXPECT_EQ(cs.Major(MC::mcUSSR)->GetRelations(fixture::Germany), TRelations::crWar);
    EXPECT_EQ(c.session.neutralityPacts->Count(), 0);
    // The surprise is kept by the country attacked, as a bit at the attacker's country ID.
    EXPECT_TRUE(cs.Major(MC::mcUSSR)->SurprisedBy.test(fixture::Germany));
    EXPECT_TRUE(c.session.Game()->GermanyAttackedUSSR);
  });
  // Only the computers that did not declare hear of it.
  const auto told = [](Computer& c) {
    // Looks through all the messages shown for the exact sentence, so other messages before or
    // after it do no harm.
    for (const auto& shown : c.messages().Shown()) {
      if (shown.text == "Germany declared war on USSR.") return true;
    }
    return false;
  };
  EXPECT_FALSE(told(net.a));
  EXPECT_TRUE(told(net.b));
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));

  {
    SessionScope scope(net.a.session);
    TRL_DOWC record;
    record.CNum = fixture::Germany;
    record.CNum2 = fixture::Spain;
    MakeGRLRecord(net.a.session, record, TGRLTransaction::New, true);
  }
  net.Settle();
  net.OnBoth([](Computer& c) {
    const CountryState& cs = *c.session.countries;
    EXPECT_EQ(cs.Major(MC::mcGermany)->GetRelations(fixture::Spain), TRelations::crWar);
    // The two marks are indexed differently: this array by the major power's place in
    // TMajorCountries, the victim's SurprisedBy set by country ID. Mixing them up would read
    // another country's entry.
    EXPECT_TRUE(c.session.Game()->DeclaredWarOnMinorCountry[static_cast<std::size_t>(MC::mcGermany)]);
    EXPECT_TRUE(cs.AllCountries.GetItem(fixture::Spain)->AsMinorCountry()->SurprisedBy.test(
        fixture::Germany));
  });
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

// One computer is enough for these tests. The pact is added after Build, because it needs the two
// major powers to exist.
class DeclareWarRecords : public ImpulseTest {
 protected:
  void SetUp() override {
    Build(0);
    AddPact(session());
  }
};

TEST_F(DeclareWarRecords, GermanyOnTurkeyFreesTheUSSRToBreakItsPact) {
  TMinorCountry* turkey = AddNamedCountry<TMinorCountry>(*session().countries, "Turkey");
  session().setup.legalCountries.set(turkey->ID);
  TRL_DOWC record;
  record.CNum = fixture::Germany;
  record.CNum2 = turkey->ID;
  MakeGRLRecord(session(), record, TGRLTransaction::New, true);
  // The USSR comes first, so this is the USSR's side of the pact with Germany. The lookup may give
  // null, which is why it is checked before ForceBreak is read.
  const TNeutralityPactCountry* ussr = session().neutralityPacts->FindPactCountry(
      major(MC::mcUSSR), major(MC::mcGermany));
  ASSERT_NE(ussr, nullptr);
  EXPECT_TRUE(ussr->ForceBreak());
}

TEST_F(DeclareWarRecords, ALineNamingTheDeclarerAsItsTargetChangesNothing) {
  TRL_DOWP record;
  record.CNum = fixture::Germany;
  record.CNum2 = fixture::Germany;
  MakeGRLRecord(session(), record, TGRLTransaction::New, true);
  // The pact is still counted and Germany's mark for minor countries is still unset, so the record
  // has passed without any of the effects a real declaration has.
  EXPECT_EQ(session().neutralityPacts->Count(), 1);
  EXPECT_FALSE(game().DeclaredWarOnMinorCountry[static_cast<std::size_t>(MC::mcGermany)]);
}

// The chit goes into the record as Drawing_A_Chit; the action is the expected outcome, whether
// record 379 appears in the log.
struct ChitCase {
  const char* name;
  MC by;
  TCountryID on;
  bool chit;
  bool action;
};

class DeclarationChits : public DeclareWarRecords, public ::testing::WithParamInterface<ChitCase> {};

// Japan's declaration on the United States is an entry action (record 379)
// with or without a chit; Germany's only when it draws one.
TEST_P(DeclarationChits, DecideTheEntryAction) {
  TRL_DOWP record;
  record.CNum = major(GetParam().by)->ID;
  record.CNum2 = GetParam().on;
  record.Flag = true;
  record.Drawing_A_Chit = GetParam().chit;
  MakeGRLRecord(session(), record, TGRLTransaction::New, true);
  // Stays true once a line of type 379 is found, wherever it stands in the log. The comma belongs
  // to the prefix, so that a longer number beginning with 379 does not match.
  bool written = false;
  for (const std::string& line : LoggedLinesWithoutNumbers(session())) {
    written = written || line.rfind("379,", 0) == 0;
  }
  EXPECT_EQ(written, GetParam().action);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeclarationChits,
    ::testing::Values(
        ChitCase{"JapanWithoutAChit", MC::mcJapan, fixture::UnitedStates, false, true},
        ChitCase{"GermanyWithoutAChit", MC::mcGermany, fixture::UnitedStates, false, false},
        ChitCase{"GermanyWithAChit", MC::mcGermany, fixture::UnitedStates, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// In Day of Infamy Japan's declaration on the United States brings
// Germany's and Italy's, and halves the American and Commonwealth limits,
// rounding up.
TEST_F(DeclareWarRecords, InDayOfInfamyJapanOnTheUnitedStatesBringsTheAxisAndHalvesTheLimits) {
  session().setup.scenario = TScenarioType::scDayOfInfamy;
  auto& limits = session().setup.ActivityLimitTable;
  // The row mixes odd and even limits with 1 and 0 to show the rounding, (n + 1) / 2 in whole
  // numbers: 3 gives 2, 4 gives 2, 5 gives 3, 1 stays 1, 0 stays 0, 2 gives 1, 7 gives 4 and 9
  // gives 5.
  limits[static_cast<std::size_t>(MC::mcUnitedStates)] = {3, 4, 5, 1, 0, 2, 7, 9};
  // A limit of 1 stays 1, as (1 + 1) / 2 is 1: rounding up keeps the last one, where rounding down
  // would leave 0.
  limits[static_cast<std::size_t>(MC::mcCommonwealth)] = {1, 1, 1, 1, 1, 1, 1, 1};
  // Japan's row is there for comparison. Its limits must not be halved, and a 3 would show it by
  // turning into 2.
  limits[static_cast<std::size_t>(MC::mcJapan)] = {3, 3, 3, 3, 3, 3, 3, 3};
  TRL_DOWP record;
  record.CNum = fixture::Japan;
  record.CNum2 = fixture::UnitedStates;
  record.Flag = true;
  MakeGRLRecord(session(), record, TGRLTransaction::New, true);
  for (MC axis : {MC::mcJapan, MC::mcGermany, MC::mcItaly}) {
    EXPECT_EQ(major(axis)->GetRelations(fixture::UnitedStates), TRelations::crWar)
        << static_cast<int>(axis);
  }
  using Row = std::array<std::uint8_t, 8>;
  EXPECT_EQ(limits[static_cast<std::size_t>(MC::mcUnitedStates)], (Row{2, 2, 3, 1, 0, 1, 4, 5}));
  EXPECT_EQ(limits[static_cast<std::size_t>(MC::mcCommonwealth)], (Row{1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(limits[static_cast<std::size_t>(MC::mcJapan)], (Row{3, 3, 3, 3, 3, 3, 3, 3}));
}

}  // namespace declare_war_records_test
}  // namespace veltrana::testing
