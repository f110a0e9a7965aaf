// A claim whose question waits when the game is saved: the restored game
// waits for the same answer, with the same power deciding alone, asks it
// at its control step, and after the answer stands where the unsaved game
// stands after the same answer.

#include <gtest/gtest.h>

#include <string>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/political_claims.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/state_digest.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_liberation_claims.h"
#include "savegame/game_restore.h"
#include "savegame/saved_game.h"
#include "setup/new_game_fixture.h"
#include "support/temp_folder.h"
#include "support/text_difference.h"
#include "support/two_computers.h"
#include "units/unit_stacks.h"
#include "support/shared_game_text.h"
#include "support/restore_text.h"

namespace veltrana::testing {
namespace pending_claim_restore_test {

using MC = TMajorCountries;

// The USSR, deciding alone in Global War, claims Bessarabia or the Finnish
// border lands; the game is saved while Germany's answer waits and restored
// on another computer. Both then answer alike.
TEST(RestoringAWaitingClaim, TheRestoredGameAsksAgainAndEndsAsTheUnsavedGame) {
  struct Case {
    bool bessarabia;
    bool allow;
  };
  ShippedProgramFolder shipped;
  TempFolder folder;
  int n = 0;
  for (const Case& c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(c.bessarabia ? "Bessarabia" : "Finnish border lands");
    const std::uint16_t kind = c.bessarabia ? TRL_ClRu::Kind : TRL_ClFi::Kind;
    const char* question =
        c.bessarabia ? "politics.claim_bessarabia" : "politics.claim_finnish_borderlands";
    Computer original;
    Computer restored;
    std::string text;
    {
      SessionScope scope(original.session);
      Session& s = original.session;
      NewSoloGame(original, shipped, TScenarioType::scGlobalWar);
      ASSERT_NE(s.Game(), nullptr);
      // The declaration-of-war phase, the USSR deciding.
      s.setup.AxisLendLeaseSetupDone = true;
      s.setup.AlliedLendLeaseSetupDone = true;
      s.Game()->BypassPhase(TPhase::pDeclareWar);
      s.Game()->NeedToDecideMajorPowers = MajorSetOf(MC::mcUSSR);
      SetDeciderGroup(s, MajorSetOf(MC::mcUSSR), s.countries->Major(MC::mcUSSR));
      if (c.bessarabia) {
        MakeGRLRecord(s, TRL_ClRu{}, TGRLTransaction::New, true);
      } else {
        MakeGRLRecord(s, TRL_ClFi{}, TGRLTransaction::New, true);
      }
      ASSERT_EQ(s.Game()->PendingClaimQuestion, kind);
      text = SavedGameText(s, false, "|Sunday, Jan 1, 2024 1:00 pm|");
    }
    ASSERT_TRUE(RestoreSavedText(restored, shipped, folder, "Claim" + std::to_string(n++) + ".GAM", text));
    {
      SessionScope scope(restored.session);
      const TKROVGame& g = *restored.session.Game();
      EXPECT_EQ(g.PendingClaimQuestion, kind);
      EXPECT_EQ(g.DeciderMPGroup(), MajorSetOf(MC::mcGermany));
      EXPECT_EQ(c.bessarabia ? g.BessarabiaClaimState : g.FinnishClaimState, 0);
    }
    const std::string saved = SharedTextOf(original);
    const std::string again = SharedTextOf(restored);
    EXPECT_TRUE(saved == again) << FirstDifference(saved, again, "saved", "restored");
    {
      SessionScope scope(original.session);
      RebuildPoolStacks(original.session);
      SortRestoredMapStacks(original.session);
    }
    EXPECT_EQ(FirstPartingPart(original, restored), "");

    for (Computer* computer : {&original, &restored}) {
      SessionScope scope(computer->session);
      computer->messages().ExpectYesNo(question, c.allow);
      ClaimQuestionControlStep(computer->session);
      EXPECT_EQ(computer->messages().PendingAnswers(), 0u);
      const TKROVGame& g = *computer->session.Game();
      EXPECT_EQ(g.PendingClaimQuestion, 0);
      EXPECT_EQ(c.bessarabia ? g.BessarabiaClaimState : g.FinnishClaimState, c.allow ? 1 : 2);
    }
    EXPECT_EQ(FirstPartingPart(original, restored), "");
  }
}

}  // namespace pending_claim_restore_test
}  // namespace veltrana::testing
