// A game saved in the production phase and restored: saved inside the phase
// (its entry work made: the pools settled, the production computed, the
// saved build points spent), the restored phase goes on from its deciders
// without making the entry work again and saves again as it was saved;
// saved while the phase was being entered, the entry work is made.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/production_phase.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "savegame/game_restore.h"
#include "savegame/saved_game.h"
#include "setup/new_game_fixture.h"
#include "support/session_fixture.h"
#include "support/shared_game_text.h"
#include "support/temp_folder.h"
#include "support/text_difference.h"

namespace veltrana::testing {
namespace production_restore_test {

constexpr const char* kSavedAt = "|Sunday, Jan 1, 2024 1:00 pm|";

const TPhaseProduction* ProductionOf(Session& session) {
  return dynamic_cast<const TPhaseProduction*>(session.Game()->PhaseObject(TPhase::pProduction));
}

TEST(ProductionRestore, ThePhaseGoesOnFromItsDecidersOrIsEnteredAgain) {
  ShippedProgramFolder shipped;
  Computer first;
  TempFolder folder;
  TMajorCountrySet deciders = 0;
  {
    SessionScope scope(first.session);
    NewSoloGame(first, shipped, TScenarioType::scBarbarossa);
    ASSERT_NE(first.session.Game(), nullptr);
    TKROVGame& game = *first.session.Game();
    game.BypassPhase(TPhase::pProduction);
    auto* production = dynamic_cast<TPhaseProduction*>(game.PhaseObject(TPhase::pProduction));
    ASSERT_NE(production, nullptr);
    production->Initialize();
    ASSERT_TRUE(production->InitializedProd);
    deciders = game.NeedToDecideMajorPowers;
    ASSERT_NE(deciders, 0);
  }
  std::string text;
  {
    SessionScope scope(first.session);
    text = SavedGameText(first.session, false, kSavedAt);
  }
  // Header line 7: "0,0" saved inside the phase, "0,0,-1" while entering it.
  for (const char* line7 : {"0,0", "0,0,-1"}) {
    SCOPED_TRACE(line7);
    std::string file = text;
    std::size_t at = 0;
    for (int line = 1; line < 7; ++line) at = file.find("\r\n", at) + 2;
    file.replace(at, file.find("\r\n", at) - at, line7);
    folder.AddFile("Production.GAM", file);
    Computer c;
    shipped.Use(c);
    c.scripted.program().version = {};
    SessionScope scope(c.session);
    ASSERT_TRUE(GameRestoreGAM(c.session, folder.Str() + "/Production.GAM"));
    const TPhaseProduction* phase = ProductionOf(c.session);
    ASSERT_NE(phase, nullptr);
    EXPECT_TRUE(phase->InitializedProd);
    EXPECT_TRUE(phase->InitializingProd);
    EXPECT_FALSE(phase->PhaseTerminated);
    EXPECT_EQ(c.session.Game()->NeedToDecideMajorPowers, deciders);
    if (std::string(line7) == "0,0") {
      const std::string saved = SharedTextOf(first);
      const std::string again = SharedTextOf(c);
      EXPECT_TRUE(saved == again) << FirstDifference(saved, again, "saved", "restored");
    }
  }
}

}  // namespace production_restore_test
}  // namespace veltrana::testing
