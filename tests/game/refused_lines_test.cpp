// Lines a correct peer could not send are refused on every computer alike,
// with a trace line, and change nothing: a start of a new game in a game in
// progress, and the internment of a carrier that cannot be interned.

#include <gtest/gtest.h>

#include <string>

#include "countries/political_state.h"
#include "countries/us_entry.h"
#include "countries/us_entry_option_rules.h"
#include "countries/us_entry_options.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_applier.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_setup.h"
#include "recordlog/records_us_entry.h"
#include "setup/new_game_fixture.h"
#include "support/game_fixture.h"

namespace veltrana::testing {
namespace refused_lines_test {

class RefusedLines : public GameTest {};

// The line of a record of the kind, as its writer writes it.
template <class R>
std::string Line(R record) {
  record.MsgID = R::Kind;
  record.EntryNum = 8;
  return GRLKinds().Find(R::Kind)->Write(record);
}

// Record 9 starts a game only where none is in progress, or where the game
// made after record 2 waits for its start.
TEST_F(RefusedLines, ANewGameIsStartedOnlyWhereNoneIsInProgress) {
  Build(2);
  // The receiving computer of an online game.
  session().GRL().LocalPlayerIsOriginator = false;
  for (const bool awaiting : {false, true}) {
    SCOPED_TRACE(awaiting);
    session().control.AwaitingGameStart = awaiting;
    trace().lines.clear();
    const TKROVGame* before = session().Game();
    const TPhase phase = before->Phase();
    UseGRL(session(), TRL_InGa::Kind, "9,7,0", false);
    EXPECT_EQ(session().Game(), before);
    EXPECT_EQ(session().Game()->Phase(), phase);
    EXPECT_EQ(trace().Has("InGa comes in a game in progress; refused"), !awaiting);
    EXPECT_FALSE(session().control.AwaitingGameStart);
  }
}

// The Béarn still in the set-up, off the map, cannot be interned: the
// choice of the option and the option's own record are refused, counting
// no pick and choosing nothing, on the United States' computer too.
TEST(RefusedUSEntryLines, TheInternmentOfACarrierOffTheMapIsRefused) {
  ShippedProgramFolder shipped;
  Computer computer;
  SessionScope scope(computer.session);
  NewSoloGame(computer, shipped, TScenarioType::scGlobalWar);
  Session& s = computer.session;
  ASSERT_NE(s.Game(), nullptr);
  ASSERT_NE(USEntry(s), nullptr);
  s.Game()->BypassPhase(TPhase::pUSEntry);
  const auto option = TUSEntryOption::useInternFrenchCV;
  const std::string choice = "370,7,1,0," + std::to_string(static_cast<int>(option)) + "," +
                             std::to_string(static_cast<int>(USEntryOptionData(option).Target));
  const struct {
    TGRLKindId kind;
    std::string line;
    const char* code;
  } cases[] = {
      {TRL_EOCh::Kind, choice, "EOCh"},
      {TRL_EO4a::Kind, Line(TRL_EO4a{}), "EO4a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    computer.trace().lines.clear();
    const auto chitsG = s.Game()->EntryChitsG;
    const auto chitsJ = s.Game()->EntryChitsJ;
    UseGRL(s, c.kind, c.line, false);
    EXPECT_TRUE(computer.trace().Has(std::string(c.code) +
                                     " interns a carrier that cannot be interned; refused"));
    EXPECT_EQ(s.Game()->EntryChitsG, chitsG);
    EXPECT_EQ(s.Game()->EntryChitsJ, chitsJ);
    EXPECT_EQ(s.Game()->Political.OptionsChosen & USEntryOptionBit(option), 0u);
    EXPECT_EQ(s.Game()->Political.OptionsChosenThisTurn & USEntryOptionBit(option), 0u);
  }
}

}  // namespace refused_lines_test
}  // namespace veltrana::testing
