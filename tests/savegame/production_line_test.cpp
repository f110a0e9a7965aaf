// Line P, the production figures of each major power: a computed game's
// figures come back from a restore and save again alike; older releases'
// lines leave their missing figures out at the places they stood.

#include <gtest/gtest.h>

#include <string>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "economy/production_compute.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "savegame/production_line.h"
#include "savegame/restore_game.h"
#include "savegame/saved_game.h"
#include "setup/new_game_fixture.h"
#include "support/temp_folder.h"

namespace veltrana::testing {
namespace production_line_test {

using MC = TMajorCountries;
constexpr const char* kTime = "|Sunday, Jan 1, 2024 1:00 pm|";

// A solitaire Barbarossa on the shipped data, its production computed in
// the final planning phase.
TEST(ProductionLine, ComputedFiguresRoundTripThroughARestore) {
  ShippedProgramFolder shipped;
  TempFolder folder;
  Computer original, restored;
  std::string text;
  TProductionData germany;
  {
    SessionScope scope(original.session);
    NewSoloGame(original, shipped, TScenarioType::scBarbarossa);
    ASSERT_NE(original.session.Game(), nullptr);
    original.session.Game()->BypassPhase(TPhase::pProdPlanningFinal);
    std::string failure;
    ASSERT_TRUE(ProductionCompute(original.session, &failure)) << failure;
    TMajorCountry* g = original.session.countries->Major(MC::mcGermany);
    germany = g->Prod_Data;
    EXPECT_GT(germany.FControlled, 0);
    EXPECT_GT(germany.BPProduced, 0);
    EXPECT_GT(germany.PMultiple, 0);
    g->ProductionPhaseSBPAtStart = 4;
    original.session.Game()->Political.NeedsProductionCompute = true;
    text = SavedGameText(original.session, false, kTime);
  }
  // Restores the text on a computer and answers its game saved again.
  const auto restoreAndSave = [&](Computer& c, const std::string& name, const std::string& saved) {
    folder.AddFile(name, saved);
    shipped.Use(c);
    c.scripted.program().version = {};
    SessionScope scope(c.session);
    EXPECT_TRUE(RestoreGame(c.session, folder.Str() + "/" + name));
    return SavedGameText(c.session, false, kTime);
  };
  const std::string once = restoreAndSave(restored, "Production.GAM", text);
  {
    SessionScope scope(restored.session);
    const TMajorCountry* g = restored.session.countries->Major(MC::mcGermany);
    TProductionData read = g->Prod_Data;
    // The figures the line does not keep.
    read.SBPAtStart = germany.SBPAtStart;
    read.BPSaved = germany.BPSaved;
    EXPECT_EQ(read, germany);
    EXPECT_EQ(g->ProductionPhaseSBPAtStart, 4);
    EXPECT_TRUE(restored.session.Game()->Political.NeedsProductionCompute);
    EXPECT_TRUE(restored.session.Game()->Political.ProductionComputed);
  }
  // Saved again and restored once more, every power's line reads alike.
  Computer third;
  restoreAndSave(third, "Again.GAM", once);
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    SCOPED_TRACE(mc);
    const TMajorCountry* a = restored.session.countries->Major(static_cast<MC>(mc));
    const TMajorCountry* b = third.session.countries->Major(static_cast<MC>(mc));
    ASSERT_TRUE(a != nullptr && b != nullptr);
    EXPECT_EQ(a->Prod_Data, b->Prod_Data);
    EXPECT_EQ(a->ProductionPhaseSBPAtStart, b->ProductionPhaseSBPAtStart);
    EXPECT_EQ(a->UsableSavedBuildPoints, b->UsableSavedBuildPoints);
  }
}

// Which figures each release kept, and where: the lost-to-EZOC figure
// (from 0.9.8) is the 15th before the multiple; the Mealtide points (from
// 0.5.2 b7) and the two saved build point figures (from 1.2.0 b6) come
// after it.
TEST(ProductionLine, OlderReleasesKeptFewerFiguresInTheirPlaces) {
  struct Case {
    const char* release;
    bool before098, before052b7, before120b6;
    std::size_t before, after;
    int fifteenth;  // the 15th figure before the multiple
    int second;     // the 2nd after it
  };
  TProductionData d;
  int phase = 0, usable = 0;
  d.RLostEZOC = 1;
  d.ORNoPath = 2;
  d.PPMealtide = 3;
  phase = 4;
  d.RProducing = 5;
  const TProductionLineFigures figures{d, phase, usable};
  for (const Case& c : {Case{"current", false, false, false, 27, 8, 1, 4},
                        Case{"before 1.2.0 b6", false, false, true, 27, 6, 1, 3},
                        Case{"before 0.9.8", true, false, true, 26, 6, 2, 3},
                        Case{"before 0.5.2 b7", true, true, true, 26, 5, 2, 5}}) {
    SCOPED_TRACE(c.release);
    const TProductionLineLayout layout =
        ProductionLineLayout(c.before098, c.before052b7, c.before120b6);
    const auto before = layout.BeforeMultiple(figures);
    const auto after = layout.AfterMultiple(figures);
    EXPECT_EQ(before.size(), c.before);
    EXPECT_EQ(after.size(), c.after);
    EXPECT_EQ(*before[14], c.fifteenth);
    EXPECT_EQ(*after[1], c.second);
  }
}

}  // namespace production_line_test
}  // namespace veltrana::testing
