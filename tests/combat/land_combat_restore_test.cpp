// A Barbarossa game on the shipped data saved whole while two Soviet corps
// must still retreat from a hex that German armour attacked: the file is
// restored on another computer and saved again alike, and both games go on
// through the retreats and the advance to the same end.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/land_combat.h"
#include "combat/land_combat_dialog.h"
#include "game/land_combat_phase.h"
#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/supply_recompute.h"
#include "game/state_digest.h"
#include "recordlog/grl_builder.h"
#include "savegame/restore_game.h"
#include "savegame/saved_game.h"
#include "setup/new_game_fixture.h"
#include "support/temp_folder.h"
#include "support/text_difference.h"
#include "support/two_computers.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "support/shared_game_text.h"
#include "support/restore_text.h"

namespace veltrana::testing {
namespace land_combat_restore_test {

using MC = TMajorCountries;
using Sub = TLandCombatResSubPhase;

// A clear Soviet hex with no units in it nor around it, ringed by land.
TSmallPoint QuietSovietHex(Session& s) {
  const TMap& map = *s.map;
  const std::uint8_t ussr = s.countries->Major(MC::mcUSSR)->ID;
  const TUnitStackTable& grid = *UnitStacks(s).UnitStackTable;
  const auto quiet = [&](TSmallPoint h) {
    return TMap::LegalHex(h.x, h.y) && !map.SeaHex(h.x, h.y) &&
           map.GetHexCountryID(h.x, h.y) == ussr && map.GetTerrain(h.x, h.y) == TTerrainTypes::teClear &&
           grid.GetItem(h.x, h.y)->Count() == 0;
  };
  for (std::int16_t row = 20; row < 180; ++row) {
    for (std::int16_t column = 40; column < 340; ++column) {
      const TSmallPoint hex{column, row};
      bool ringed = quiet(hex);
      for (THexsideRange h = 0; ringed && h < 6; ++h) {
        ringed = quiet(TMap::AdjacentHex(column, row, h));
      }
      if (ringed) return hex;
    }
  }
  return kNoHex;
}

TLandUnit* Corps(TCountryID country, TSmallPoint hex, TUnitType type) {
  auto* unit = new TLandUnit("Corps", false, country, type, 1941);
  unit->SetCombat(3);
  unit->SetMove(4);
  unit->SetOutOfSupply(false);
  unit->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
  return unit;
}

// Germany and the USSR at war, in the Axis land combat resolution.
void AtWarInCombatResolution(Session& s) {
  TKROVGame& game = *s.Game();
  TMajorCountry& germany = *s.countries->Major(MC::mcGermany);
  TMajorCountry& ussr = *s.countries->Major(MC::mcUSSR);
  germany.SetRelations(ussr.ID, TRelations::crWar);
  ussr.SetRelations(germany.ID, TRelations::crWar);
  game.BypassPhase(TPhase::pLandCombatResolution);
  game.FPhasingSide = TSides::sdAxis;
  game.FNonPhasingSide = TSides::sdAllied;
}

// The combat's retreats are to come: its result is in, the two Soviet corps
// wait in the retreat stack, the German armour may advance.
void StageRetreats(Session& s, TSmallPoint target) {
  const TSendGRLScope quiet(s, false);
  AtWarInCombatResolution(s);
  TKROVGame& game = *s.Game();
  TMajorCountry& germany = *s.countries->Major(MC::mcGermany);
  TMajorCountry& ussr = *s.countries->Major(MC::mcUSSR);
  for (THexsideRange h : {0, 1}) {
    const TSmallPoint from = TMap::AdjacentHex(target.x, target.y, h);
    s.map->SetHexControlID(from.x, from.y, germany.ID);
    TLandUnit* armour = Corps(germany.ID, from, TUnitType::utArmor);
    s.landCombats->AddLAUnit(s, *armour, target);
    UnitStacks(s).AdvanceStack.Add(armour);
  }
  for (int i = 0; i < 2; ++i) {
    UnitStacks(s).RetreatStack.Add(Corps(ussr.ID, target, TUnitType::utInfantry));
  }
  s.map->SetHexControlID(target.x, target.y, germany.ID);
  game.CurrCombatID = 0;
  game.CombatResult.LRetreat = TLandCombatRetreat::lcrRetreat;
  game.CombatResult.LNotionalDestroyed = true;
  TPhaseLandCombatResolution& phase = *LandCombatPhase(s);
  phase.State.AttackerLeader = &germany;
  phase.State.DefenderLeader = &ussr;
  phase.SetCurrentSubPhase(MC::mcGermany, static_cast<std::uint8_t>(Sub::LCRspRetreats));
  phase.MayProcess = true;
  // Supply as the game had traced it once the units stood where they are.
  DetermineSupply(s);
}

// The game goes on to the air rebase: each retreating corps is dropped on
// the first of its hexes, and Germany is done advancing.
void PlayOn(Computer& c) {
  SessionScope scope(c.session);
  Session& s = c.session;
  // The air rebase that follows stands still: its rules are not the test's.
  s.Game()->ReplacePhaseObject(TPhase::pAirRebase, std::make_unique<TPhaseObj>(TPhase::pAirRebase));
  for (int i = 0; i < 60 && s.Game()->Phase() == TPhase::pLandCombatResolution; ++i) {
    CentralControl(s);
    TPhaseLandCombatResolution* phase = LandCombatPhase(s);
    if (phase == nullptr) continue;
    LandCombatDialogModel* dialog = phase->Dialog();
    if (dialog != nullptr && dialog->RetreatingUnit != nullptr) {
      EXPECT_TRUE(dialog->RetreatDrop(UnitStacks(s).RetreatHexes.front()));
    } else if (phase->SubPhase() == Sub::LCRspAdvanceAfterCombat && s.Game()->LocalDeciding) {
      DoneCommand(s);
    }
  }
}

TEST(LandCombatRestore, AGameSavedBetweenRetreatsComesBackAndEndsAsTheUnsavedOne) {
  ShippedProgramFolder shipped;
  TempFolder folder;
  Computer original;
  Computer restored;
  {
    SessionScope scope(original.session);
    NewSoloGame(original, shipped, TScenarioType::scBarbarossa);
  }
  ASSERT_NE(original.session.Game(), nullptr);
  std::string text;
  {
    SessionScope scope(original.session);
    const TSmallPoint target = QuietSovietHex(original.session);
    ASSERT_NE(target, kNoHex);
    StageRetreats(original.session, target);
    text = SavedGameText(original.session, false, "|Sunday, Jan 1, 2024 1:00 pm|");
  }
  ASSERT_TRUE(RestoreSavedText(restored, shipped, folder, "Retreats.GAM", text, TRestoreBy::Command));
  {
    SessionScope scope(restored.session);
    EXPECT_EQ(UnitStacks(restored.session).RetreatStack.Count(), 2);
    EXPECT_EQ(UnitStacks(restored.session).AdvanceStack.Count(), 2);
  }
  const std::string saved = SharedTextOf(original);
  const std::string again = SharedTextOf(restored);
  EXPECT_TRUE(saved == again) << FirstDifference(saved, again, "saved", "restored");

  PlayOn(original);
  PlayOn(restored);
  for (Computer* c : {&original, &restored}) {
    SCOPED_TRACE(c == &original ? "the unsaved game" : "the restored game");
    EXPECT_EQ(c->session.Game()->Phase(), TPhase::pAirRebase);
    EXPECT_EQ(UnitStacks(c->session).RetreatStack.Count(), 0);
    EXPECT_EQ(c->session.landCombats->Count(), 0);
  }
  const std::string ended = SharedTextOf(original);
  const std::string endedAgain = SharedTextOf(restored);
  EXPECT_TRUE(ended == endedAgain) << FirstDifference(ended, endedAgain, "unsaved", "restored");
}

// German armour attacks a lone Soviet corps, and the step Sub waits for
// Germany's press.
void StageWaitingStep(Session& s, TSmallPoint target, Sub Step) {
  const TSendGRLScope quiet(s, false);
  AtWarInCombatResolution(s);
  TKROVGame& game = *s.Game();
  TMajorCountry& germany = *s.countries->Major(MC::mcGermany);
  TMajorCountry& ussr = *s.countries->Major(MC::mcUSSR);
  Corps(ussr.ID, target, TUnitType::utInfantry);
  for (THexsideRange h : {0, 1}) {
    const TSmallPoint from = TMap::AdjacentHex(target.x, target.y, h);
    s.map->SetHexControlID(from.x, from.y, germany.ID);
    s.landCombats->AddLAUnit(s, *Corps(germany.ID, from, TUnitType::utArmor), target);
  }
  game.CurrCombatID = 0;
  TPhaseLandCombatResolution& phase = *LandCombatPhase(s);
  phase.State.SelectingLeader = &germany;
  phase.State.AttackerLeader = &germany;
  phase.State.DefenderLeader = &ussr;
  phase.SetCurrentSubPhase(MC::mcGermany, static_cast<std::uint8_t>(Step));
  SetDeciderMajorPower(s, &germany);
  DetermineSupply(s);
}

// A game saved while a step of the combat waits for the decider's press
// comes back with the window offering that press, and the press goes on.
TEST(LandCombatRestore, AGameSavedAtAStepWaitingForAPressOffersItAgain) {
  const struct {
    Sub step;
    std::vector<bool LandCombatDialogModel::*> shown;
  } cases[] = {
      {Sub::LCRspLandCombatSelection, {&LandCombatDialogModel::CombatChosenShown}},
      {Sub::LCRspChooseCombatType, {&LandCombatDialogModel::BlitzShown, &LandCombatDialogModel::AssaultShown}},
      {Sub::LCRspConvertShattered, {&LandCombatDialogModel::ConvertShown}},
      // Germany owes nothing: its OK - Done ends its assignment.
      {Sub::LCRspAssignLosses, {&LandCombatDialogModel::OKDoneShown, &LandCombatDialogModel::SideLabelsShown}},
  };
  ShippedProgramFolder shipped;
  TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.step));
    Computer original;
    Computer restored;
    std::string text;
    {
      SessionScope scope(original.session);
      NewSoloGame(original, shipped, TScenarioType::scBarbarossa);
      ASSERT_NE(original.session.Game(), nullptr);
      const TSmallPoint target = QuietSovietHex(original.session);
      ASSERT_NE(target, kNoHex);
      StageWaitingStep(original.session, target, c.step);
      text = SavedGameText(original.session, false, "|Sunday, Jan 1, 2024 1:00 pm|");
    }
    ASSERT_TRUE(RestoreSavedText(restored, shipped, folder, "Waiting.GAM", text, TRestoreBy::Command));
    // Offered the press again, the restored game is the game saved (the
    // side owing nothing was once marked done by its window alone).
    const std::string saved = SharedTextOf(original);
    const std::string again = SharedTextOf(restored);
    EXPECT_TRUE(saved == again) << FirstDifference(saved, again, "saved", "restored");
    SessionScope scope(restored.session);
    TPhaseLandCombatResolution* phase = LandCombatPhase(restored.session);
    ASSERT_NE(phase, nullptr);
    EXPECT_EQ(phase->SubPhase(), c.step);
    LandCombatDialogModel* dialog = phase->Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(restored.session.Game()->LocalDeciding);
    for (bool LandCombatDialogModel::*shown : c.shown) EXPECT_TRUE(dialog->*shown);
    if (c.step == Sub::LCRspAssignLosses) {
      EXPECT_EQ(dialog->AttackingUnits.Count(), 2);
      EXPECT_EQ(dialog->Prompt, "Germany is assigning losses to units.");
      EXPECT_EQ(phase->State.SelectingLeader, restored.session.countries->Major(MC::mcGermany));
      const auto before = restored.session.GRL().GRLEntryNum;
      dialog->OKDoneButClick();
      EXPECT_GT(restored.session.GRL().GRLEntryNum, before);
      EXPECT_TRUE(phase->State.AxisLossesDone);
    }
    if (c.step == Sub::LCRspChooseCombatType) {
      const auto before = restored.session.GRL().GRLEntryNum;
      dialog->CombatTypeClick(false);
      EXPECT_GT(restored.session.GRL().GRLEntryNum, before);
      EXPECT_FALSE(dialog->BlitzShown || dialog->AssaultShown);
    }
  }
}

// Whether this computer's control step has yet to take up the next
// retreating unit is its own pace, not the game: the computers' digests do
// not part over it.
TEST(LandCombatRestore, TheTakingUpOfTheNextRetreatIsNoPartOfTheSharedGame) {
  ShippedProgramFolder shipped;
  Computer computer;
  SessionScope scope(computer.session);
  NewSoloGame(computer, shipped, TScenarioType::scBarbarossa);
  Session& s = computer.session;
  ASSERT_NE(s.Game(), nullptr);
  AtWarInCombatResolution(s);
  TPhaseLandCombatResolution& phase = *LandCombatPhase(s);
  phase.SetCurrentSubPhase(MC::mcGermany, static_cast<std::uint8_t>(Sub::LCRspRetreats));
  phase.MayProcess = true;
  const std::uint64_t waiting = StateDigest(s, TDigestScope::SharedByComputers);
  phase.MayProcess = false;
  EXPECT_EQ(StateDigest(s, TDigestScope::SharedByComputers), waiting);
}

}  // namespace land_combat_restore_test
}  // namespace veltrana::testing
