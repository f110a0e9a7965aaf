// A game saved in its declaration-of-war phase with declarations made: the
// declarations (section 16), the phase's flags (17) and the United States'
// attempt flags (30) come back through a restore, saved again they are the
// same lines and the restored phase agrees with the one saved.

#include <gtest/gtest.h>

#include <string>

#include "countries/country_state.h"
#include "countries/political_state.h"
#include "game/krov_game.h"
#include "game/declare_war_phase.h"
#include "savegame/restore_game.h"
#include "savegame/saved_game.h"
#include "setup/new_game_fixture.h"
#include "support/temp_folder.h"
#include "support/restore_text.h"
#include "game/state_digest.h"

namespace veltrana::testing {
namespace declarations_saved_test {

using MC = TMajorCountries;

constexpr const char* kStamp = "|Sunday, Jan 1, 2024 1:00 pm|";

// The declarations' line and the phase flags' line after it.
std::string Sections(const std::string& text) {
  const std::size_t at = text.find(",War Declarations\r\n");
  if (at == std::string::npos) return {};
  const std::size_t from = text.rfind('\n', at);
  const std::size_t flagsEnd = text.find('\n', at + 21);
  return text.substr(from + 1, flagsEnd - from);
}

std::uint64_t PhaseDigest(Session& s) {
  TStateDigest digest;
  DeclareWarPhase(s)->Digest(digest);
  const TPoliticalState& p = s.Game()->Political;
  for (bool flag : {p.USDOWBothGermanyItaly, p.USDOWTriedGermanyItaly, p.USDOWTriedJapan}) {
    digest.AddBool(flag);
  }
  return digest.Value();
}

TEST(DeclarationsInASavedGame, AreSavedRestoredAndSavedAlike) {
  ShippedProgramFolder shipped;
  TempFolder folder;
  Computer original;
  Computer restored;
  std::string text;
  std::uint64_t digest = 0;
  {
    SessionScope scope(original.session);
    NewSoloGame(original, shipped, TScenarioType::scGlobalWar);
    Session& s = original.session;
    ASSERT_NE(s.Game(), nullptr);
    s.Game()->BypassPhase(TPhase::pDeclareWar);
    // Germany decides here, as a restore makes it.
    s.Game()->FLocalMajorPower = s.countries->Major(MC::mcGermany);
    TPhaseDOW& phase = *DeclareWarPhase(s);
    const auto id = [&s](MC mc) { return static_cast<std::uint8_t>(s.countries->Major(mc)->ID); };
    const auto spain = static_cast<std::uint8_t>(s.countries->AllCountries.Find("Spain"));
    TWarDeclaration onUSSR;
    onUSSR.ByC = id(MC::mcGermany);
    onUSSR.OnC = id(MC::mcUSSR);
    onUSSR.AutomaticDOW = true;
    onUSSR.USE_Chit_Draw = true;
    TWarDeclaration onSpain;
    onSpain.ByC = id(MC::mcItaly);
    onSpain.OnC = spain;
    phase.WarDeclarations = {onUSSR, onSpain};
    phase.Flags[TPhaseDOW::GeItDOWUSSR] = true;
    phase.Flags[TPhaseDOW::USDOWFailedThisTurn] = true;
    TPoliticalState& p = s.Game()->Political;
    p.USDOWTriedGermanyItaly = true;
    p.USDOWBothGermanyItaly = true;
    text = SavedGameText(s, false, kStamp);
    const std::string line = std::to_string(onUSSR.ByC) + "," + std::to_string(onUSSR.OnC) +
                             ",-1,-1,0," + std::to_string(onSpain.ByC) + "," +
                             std::to_string(spain) + ",0,0,0,War Declarations\r\n";
    EXPECT_NE(text.find("\n2\r\n" + line), std::string::npos) << "the declarations' lines";
    digest = PhaseDigest(s);
  }
  ASSERT_TRUE(RestoreSavedText(restored, shipped, folder, "Declarations.GAM", text, TRestoreBy::Command));
  SessionScope scope(restored.session);
  const TPhaseDOW& phase = *DeclareWarPhase(restored.session);
  ASSERT_EQ(phase.WarDeclarations.size(), 2u);
  EXPECT_TRUE(phase.WarDeclarations[0].AutomaticDOW);
  EXPECT_FALSE(phase.WarDeclarations[1].USE_Chit_Draw);
  EXPECT_TRUE(phase.Flags[TPhaseDOW::GeItDOWUSSR]);
  EXPECT_TRUE(phase.Flags[TPhaseDOW::USDOWFailedThisTurn]);
  EXPECT_TRUE(restored.session.Game()->Political.USDOWBothGermanyItaly);
  // Saved again, the declarations and the flags of both sections are the
  // same lines; the phase agrees with the one saved.
  const std::string again = SavedGameText(restored.session, false, kStamp);
  EXPECT_EQ(Sections(again), Sections(text));
  EXPECT_EQ(PhaseDigest(restored.session), digest);
}

}  // namespace declarations_saved_test
}  // namespace veltrana::testing
