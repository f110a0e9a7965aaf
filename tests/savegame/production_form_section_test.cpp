// The production dialog in a saved game: written while it is open on the
// computer that saves (never in what two computers compare), read back with
// its builds and counts, and written again alike; an older release's
// numbering of the categories reads back to the same builds; a damaged
// line is refused.

#include <gtest/gtest.h>

#include <string>

#include "economy/production_form.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "savegame/restore_game.h"
#include "savegame/saved_game.h"
#include "savegame/saved_game_sections.h"
#include "setup/new_game_fixture.h"
#include "support/temp_folder.h"
#include "support/text_difference.h"
#include "units/unit.h"

namespace veltrana::testing {
namespace production_form_section_test {

constexpr const char* kSavedAt = "|Sunday, Jan 1, 2024 1:00 pm|";

// A solitaire Barbarossa on the shipped data in its production phase, with
// Germany's dialog open and some builds made.
class ProductionFormSection : public ::testing::Test {
 protected:
  std::shared_ptr<TProductionForm> OpenWithBuilds() {
    SessionScope scope(original.session);
    NewSoloGame(original, shipped, TScenarioType::scBarbarossa);
    Session& s = original.session;
    EXPECT_NE(s.Game(), nullptr);
    if (s.Game() == nullptr) return nullptr;
    s.Game()->BypassPhase(TPhase::pProduction);
    s.Game()->FLocalMajorPower = s.countries->Major(TMajorCountries::mcGermany);
    TProductionData prod;
    prod.BPAvailable = 40;
    auto form = std::make_shared<TProductionForm>(s, prod);
    form->Show();
    // The first two categories that can be built now, and two convoy points.
    int built = 0;
    for (std::size_t i = 0; i < form->Rows.size() && built < 2; ++i) {
      const TForcePool pool = form->Rows[i].Pool;
      if (pool == TForcePool::fpConvoy || !form->CanBuild(pool)) continue;
      if (form->BuildUnit(pool, false, nullptr, false)) ++built;
    }
    EXPECT_EQ(built, 2);
    EXPECT_TRUE(form->BuildUnit(TForcePool::fpConvoy, false, nullptr, false));
    EXPECT_TRUE(form->BuildUnit(TForcePool::fpConvoy, false, nullptr, false));
    s.view.productionForm = form;
    return form;
  }
  bool Restore(const std::string& text) { return RestoreInto(restored, text); }
  bool RestoreInto(Computer& into, const std::string& text) {
    folder.AddFile("Production.GAM", text);
    shipped.Use(into);
    into.scripted.program().version = {};
    SessionScope scope(into.session);
    const bool done = RestoreGame(into.session, folder.Str() + "/Production.GAM");
    return done;
  }
  std::string SavedAgain() {
    SessionScope scope(restored.session);
    return SavedGameText(restored.session, false, kSavedAt);
  }
  ShippedProgramFolder shipped;
  TempFolder folder;
  Computer original;
  Computer restored;
};

TEST_F(ProductionFormSection, AnOpenDialogIsSavedRestoredAndSavedAgainAlike) {
  const std::shared_ptr<TProductionForm> form = OpenWithBuilds();
  ASSERT_NE(form, nullptr);
  std::string text;
  {
    SessionScope scope(original.session);
    text = SavedGameText(original.session, false, kSavedAt);
    EXPECT_NE(text.find("\n0,Production\r\n"), std::string::npos);
    EXPECT_NE(SharedSavedGameText(original.session).find("\n-1,ProductionForm\r\n"),
              std::string::npos)
        << "what the computers compare leaves it out";
  }
  ASSERT_TRUE(Restore(text));
  const std::shared_ptr<TProductionForm> back = restored.session.view.productionForm;
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->RemainingBuildPoints, form->RemainingBuildPoints);
  EXPECT_EQ(back->AvailableUnits, form->AvailableUnits);
  EXPECT_EQ(back->Built, form->Built);
  EXPECT_EQ(back->GearingBuilt, form->GearingBuilt);
  EXPECT_EQ(back->ShipHalvesBuilt, 2);
  ASSERT_EQ(back->UndoTable.Count(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const TProductionUndo& a = form->UndoTable.Item(i);
    const TProductionUndo& b = back->UndoTable.Item(i);
    EXPECT_EQ(b.UForcePool, a.UForcePool);
    EXPECT_EQ(b.UCost, a.UCost);
    ASSERT_NE(b.UUnit, nullptr);
    EXPECT_EQ(b.UUnit->ID, a.UUnit->ID);
  }
  EXPECT_EQ(back->ConvoyBuilt, back->UndoTable.Item(3).UUnit);
  // The section as written before and after the restore.
  const auto section = [](const std::string& all) {
    const std::size_t from = all.find("\n0,Production\r\n");
    return from == std::string::npos ? std::string() : all.substr(from, all.find("Setup Phase", from) - from);
  };
  const std::string again = section(SavedAgain());
  EXPECT_FALSE(again.empty());
  EXPECT_TRUE(again == section(text)) << "save, restore, save alike: "
                                      << FirstDifference(section(text), again);
}

// Older releases as a table: before 0.10.0 b4 the categories lack the
// warlord's and hold two more after the first fort's; before 0.9.8 b4 they
// lack the sub hunter's too; before 0.7.4 b4 one more value stands before
// the updating count.
TEST_F(ProductionFormSection, AnOlderReleasesNumberingReadsBackToTheSameBuilds) {
  const std::shared_ptr<TProductionForm> form = OpenWithBuilds();
  ASSERT_NE(form, nullptr);
  struct Release {
    const char* version;
    int build;
  };
  for (const Release release : {Release{"0.9.9", 1}, Release{"0.9.8", 3}, Release{"0.7.4", 3}}) {
    SCOPED_TRACE(std::string(release.version) + " b" + std::to_string(release.build));
    std::string older;
    {
      SessionScope scope(original.session);
      older = OlderReleaseSavedGameText(original.session, release.version, release.build, kSavedAt);
    }
    Computer fresh;
    ASSERT_TRUE(RestoreInto(fresh, older));
    const std::shared_ptr<TProductionForm> back = fresh.session.view.productionForm;
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->UndoTable.Count(), form->UndoTable.Count());
    for (int i = 0; i < form->UndoTable.Count(); ++i) {
      EXPECT_EQ(back->UndoTable.Item(i).UForcePool, form->UndoTable.Item(i).UForcePool) << i;
      EXPECT_EQ(back->UndoTable.Item(i).UForcePoolType, form->UndoTable.Item(i).UForcePoolType) << i;
    }
    // The convoy lies past the warlord's place, which the older file lacks.
    EXPECT_EQ(back->UndoTable.Item(3).UForcePool, TForcePool::fpConvoy);
    EXPECT_EQ(back->UndoTable.Item(3).UForcePoolType, TForcePoolType::fptConvoy);
    // Every category the file holds reads back; one it lacks gets 0.
    const TForcePoolLayout layout = ForcePoolLayout(release.version, release.build);
    for (int fp = 0; fp < kForcePoolCount; ++fp) {
      SCOPED_TRACE(fp);
      const auto i = static_cast<std::size_t>(fp);
      if (ForcePoolValuesHeld(static_cast<TForcePool>(fp), layout) == 0) {
        EXPECT_EQ(back->Built[i], 0);
        EXPECT_EQ(back->MinCost[i], 0);
        continue;
      }
      EXPECT_EQ(back->Built[i], form->Built[i]);
      EXPECT_EQ(back->AvailableUnits[i], form->AvailableUnits[i]);
      EXPECT_EQ(back->MinCost[i], form->MinCost[i]);
      EXPECT_EQ(back->MaxTime[i], form->MaxTime[i]);
    }
    EXPECT_EQ(back->UpdatingUnitCount, form->UpdatingUnitCount);
    EXPECT_EQ(back->RemainingBuildPoints, form->RemainingBuildPoints);
  }
}

TEST_F(ProductionFormSection, ADamagedBuildLineIsRefused) {
  ASSERT_NE(OpenWithBuilds(), nullptr);
  std::string text;
  {
    SessionScope scope(original.session);
    text = SavedGameText(original.session, false, kSavedAt);
  }
  // The categories end at 81.
  const std::size_t count = text.find("\r\n4\r\n", text.find("\n0,Production\r\n"));
  ASSERT_NE(count, std::string::npos);
  const std::size_t line = count + 5;
  const std::size_t pool = text.find(',', line) + 1;
  text.replace(pool, text.find(',', pool) - pool, "99");
  EXPECT_FALSE(Restore(text));
  EXPECT_EQ(restored.session.view.productionForm, nullptr);
}

}  // namespace production_form_section_test
}  // namespace veltrana::testing
