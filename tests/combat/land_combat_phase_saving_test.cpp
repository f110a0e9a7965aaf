// A game saved while a land combat is being resolved: the result (section
// 47), the leaders and counts owed (51) and the advance stack (52) are
// written, read back into a game that holds none of them, and written again
// alike; the game holds the same state as before.

#include <gtest/gtest.h>

#include <string>

#include "game/land_combat_phase.h"
#include "game/state_digest.h"
#include "land_combat_fixture.h"
#include "savegame/restore_context.h"
#include "savegame/saved_game_reader.h"
#include "savegame/saved_game_sections.h"
#include "savegame/saved_game_writer.h"

namespace veltrana::testing {
namespace land_combat_phase_saving_test {

using MC = TMajorCountries;

class LandCombatPhaseSavingTest : public LandCombatTest {
 protected:
  TKROVGame& game() { return *session().Game(); }
  TPhaseLandCombatResolution& phase() { return *LandCombatPhase(session()); }

  const TSavedGameSection& Section(int number) {
    for (const TSavedGameSection& s : SavedGameSections()) {
      if (s.Number == number) return s;
    }
    throw std::logic_error("no such section");
  }
  std::string Write() {
    TSavedGameWriter w;
    TSaveContext c{session(), w, true};
    for (int number : {47, 50, 51, 52}) Section(number).Write(c);
    return w.Take();
  }
  void Read(const std::string& text) {
    TSavedGameReader r(text, "combat sections");
    TRestoreState state;
    // The file's unit list is the table's, position for position.
    for (std::int32_t i = 0; i < session().gameUnits->Count(); ++i) {
      state.UnitFileIndexMap.push_back(i);
    }
    TRestoreContext c{session(), r, state};
    for (int number : {47, 50, 51, 52}) Section(number).Read(c);
  }
};

TEST_F(LandCombatPhaseSavingTest, AGameSavedMidCombatComesBackAsItWas) {
  TLandUnit* armor = German(Across(0), 4, TUnitType::utArmor);
  TLandUnit* infantry = German(Across(1), 3);
  Join(armor);
  Join(infantry);
  Soviet(kTarget, 2);
  game().BypassPhase(TPhase::pLandCombatResolution);
  game().CurrCombatID = 0;
  phase().SetCurrentSubPhase(MC::mcGermany,
                             static_cast<std::uint8_t>(TLandCombatResSubPhase::LCRspAssignLosses));
  phase().State.AttackerLeader = &power(MC::mcGermany);
  phase().State.DefenderLeader = &power(MC::mcUSSR);
  game().DestroyNeeded = {1, 2};
  game().ShatterNeeded = 1;
  game().DisruptNeeded = 2;
  TLandCombatResult& r = game().CombatResult;
  r.LUnitsA = 1;
  r.LUnitsD = 2;
  r.LRetreat = TLandCombatRetreat::lcrShatter;
  r.LHalfStayUp = true;
  r.LDisruptCount = 2;
  r.LNotionalDestroyed = true;
  UnitStacks(session()).AdvanceStack.Add(infantry);
  UnitStacks(session()).AdvanceStack.Add(armor);

  const std::string written = Write();
  const std::uint64_t before = StateDigest(session());
  // A game that holds none of it.
  phase().State.AttackerLeader = phase().State.DefenderLeader = nullptr;
  game().DestroyNeeded = {0, 0};
  game().ShatterNeeded = game().DisruptNeeded = 0;
  r = TLandCombatResult{};
  UnitStacks(session()).AdvanceStack.Clear();

  Read(written);
  EXPECT_EQ(Write(), written);
  EXPECT_EQ(StateDigest(session()), before);
  EXPECT_EQ(phase().State.DefenderLeader, &power(MC::mcUSSR));
  EXPECT_EQ(game().DestroyNeeded[1], 2);
  EXPECT_EQ(UnitStacks(session()).AdvanceStack.GetItem(0), infantry);
}

}  // namespace land_combat_phase_saving_test
}  // namespace veltrana::testing
