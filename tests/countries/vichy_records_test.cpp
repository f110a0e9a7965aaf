// The Vichy and liberation records' effects on one computer: the lines a
// correct peer could not send are refused and change nothing; 478 from an
// Allied power only tells of the hostility; a refused liberation (484)
// marks the country; 511 writes nothing.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "game/krov_game.h"
#include "recordlog/grl_applier.h"
#include "recordlog/grl_kind.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_conquest_vichy.h"
#include "recordlog/records_liberation_claims.h"
#include "recordlog/records_turn.h"
#include "../countries/country_fixture.h"
#include "game/state_digest.h"
#include "support/game_fixture.h"
#include "support/logged_lines.h"

namespace veltrana::testing {
namespace vichy_records_test {

using MC = TMajorCountries;

class VichyRecords : public GameTest {
 protected:
  void SetUp() override { Build(2); }
  template <class R>
  bool Receive(const R& record) {
    return UseGRL(session(), R::Kind, LineOf(record, R::Kind), false, nullptr);
  }
  std::uint64_t Shared() { return StateDigest(session(), TDigestScope::SharedByComputers); }
};

TRL_ViRo Roll(std::uint8_t group, std::uint8_t roll, std::uint16_t modifier) {
  TRL_ViRo r;
  r.Group = group;
  r.Roll = roll;
  r.Modifier = modifier;
  r.GoesVichy = true;
  return r;
}

// Each of these lines names what no correct computer sends: it is refused
// with a logged line and the game stays as it was.
TEST_F(VichyRecords, LinesNoCorrectPeerSendsAreRefused) {
  TRL_ViCC toFrance;
  toFrance.CNum = fixture::Corsica;
  toFrance.MajPow = static_cast<std::uint8_t>(MC::mcFrance);
  TRL_ViDe byJapan;
  byJapan.CNum = static_cast<std::uint8_t>(MC::mcJapan);
  TRL_ViCo noVichy;
  noVichy.MajPow = static_cast<std::uint8_t>(MC::mcGermany);
  TRL_ViDc outside;
  outside.VichySubPhase = 1;
  TRL_Libr notConquered;
  notConquered.Liberate = true;
  notConquered.Liberator = fixture::Commonwealth;
  notConquered.CNum = fixture::Poland;
  const std::vector<std::pair<std::string, std::function<bool()>>> cases{
      {"group 0", [&] { return Receive(Roll(0, 3, 0)); }},
      {"group 10", [&] { return Receive(Roll(10, 3, 0)); }},
      {"roll 11", [&] { return Receive(Roll(2, 11, 0)); }},
      {"modifier 1", [&] { return Receive(Roll(2, 3, 1)); }},
      {"France to take a country", [&] { return Receive(toFrance); }},
      {"Japan installs", [&] { return Receive(byJapan); }},
      {"entry with no Vichy France", [&] { return Receive(noVichy); }},
      {"a decision outside the phase", [&] { return Receive(outside); }},
      {"liberating a free country", [&] { return Receive(notConquered); }},
  };
  for (const auto& [name, receive] : cases) {
    SCOPED_TRACE(name);
    trace().lines.clear();
    const std::uint64_t before = Shared();
    receive();
    EXPECT_TRUE(trace().Has("refused")) << name;
    EXPECT_EQ(Shared(), before);
    EXPECT_TRUE(session().control.vichy.ConqueringPowers.empty());
  }
}

// A roll's record stores the group's control, its die and the modifier
// for the dialog.
TEST_F(VichyRecords, AGroupRollIsKept) {
  TRL_ViRo record = Roll(7, 4, 2);
  record.GoesVichy = true;
  ASSERT_TRUE(Receive(record));
  EXPECT_TRUE(game().VichyControl[7]);
  EXPECT_EQ(session().control.vichy.GroupRolls[7], 4);
  EXPECT_EQ(session().control.vichy.RollModifier, 2);
}

// An Allied power entering Vichy territory only shows whom Vichy France is
// hostile to; nothing collapses.
TEST_F(VichyRecords, AnAlliedEntryOnlyShowsTheHostility) {
  game().VichyFranceController = major(MC::mcGermany);
  game().VichyHostileTo = MajorSetOf(MC::mcCommonwealth, MC::mcUSSR);
  TRL_ViCo record;
  record.MajPow = static_cast<std::uint8_t>(MC::mcCommonwealth);
  ASSERT_TRUE(Receive(record));
  ASSERT_FALSE(messages().Shown().empty());
  EXPECT_EQ(messages().Shown().back().text, "Vichy France is now hostile towards Commonwealth and USSR.");
  EXPECT_EQ(game().VichyCollapser, nullptr);
  EXPECT_EQ(game().VichyFranceController, major(MC::mcGermany));
}

// A refused liberation marks the country and liberates nothing; the
// computers that did not decide are told.
TEST_F(VichyRecords, ARefusedLiberationMarksTheCountry) {
  auto* poland = session().countries->AllCountries.GetItem(fixture::Poland)->AsMinorCountry();
  poland->Conqueror = major(MC::mcGermany);
  TRL_Libr record;
  record.Liberate = false;
  record.Liberator = fixture::USSR;
  record.CNum = fixture::Poland;
  ASSERT_TRUE(Receive(record));
  EXPECT_TRUE(poland->LiberationDenied);
  EXPECT_EQ(poland->Conqueror, major(MC::mcGermany));
  EXPECT_EQ(poland->Liberator, nullptr);
}

// Applying 511 writes no line of its own and sends nothing.
TEST_F(VichyRecords, ThePactViolationWritesNothing) {
  const std::int32_t entries = session().GRL().GRLEntryNum;
  const std::string last = session().GRL().LastGRLLine;
  ASSERT_TRUE(Receive(TRL_NSAx{}));
  EXPECT_EQ(session().GRL().LastGRLLine, last);
  EXPECT_EQ(session().GRL().GRLEntryNum, entries);
  EXPECT_FALSE(trace().Has("has no effect yet"));
}

}  // namespace vichy_records_test
}  // namespace veltrana::testing
