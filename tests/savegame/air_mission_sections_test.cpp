// The air missions' state in a saved game: the working state of the mission
// (section 32), the hexes whose combat was avoided or met by defending
// fighters (section 39), the air transport's second pass, the unit being
// reorganised and the open reorganise window come back from a restore, and
// the restored game saves as the first one did.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/air_mission_state.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "savegame/game_restore.h"
#include "savegame/saved_game.h"
#include "setup/new_game_fixture.h"
#include "support/session_fixture.h"
#include "support/temp_folder.h"
#include "support/restore_text.h"
#include "units/unit.h"
#include "ui/reorganize_form.h"
#include "units/unit_table.h"
#include "world/hex_list.h"

namespace veltrana::testing {
namespace air_mission_sections_test {

TEST(AirMissionSections, TheMissionStateAndItsHexListsComeBackFromARestore) {
  ShippedProgramFolder shipped;
  Computer first;
  Computer second;
  TempFolder folder;
  {
    SessionScope scope(first.session);
    NewSoloGame(first, shipped, TScenarioType::scGlobalWar);
  }
  SessionScope scope(first.session);
  Session& s = first.session;
  ASSERT_NE(s.Game(), nullptr);
  s.Game()->BypassPhase(TPhase::pStrategicBombardment);
  TAirMissionState& st = AirMissions(s);
  TUnit* plane = nullptr;
  TUnit* gun = nullptr;
  for (std::int32_t i = 0; i < s.gameUnits->Count() && (plane == nullptr || gun == nullptr); ++i) {
    TUnit* U = s.gameUnits->GetItem(i);
    if (U == nullptr) continue;
    if (plane == nullptr && U->IsAirUnit()) plane = U;
    if (gun == nullptr && U->IsLandUnit()) gun = U;
  }
  ASSERT_NE(plane, nullptr);
  ASSERT_NE(gun, nullptr);
  st.MissionMPs = MajorSetOf(TMajorCountries::mcGermany);
  st.TargetMPs = MajorSetOf(TMajorCountries::mcCommonwealth, TMajorCountries::mcFrance);
  st.MissionCountries.set(3);
  st.TargetHexes.Add(60, 40);
  st.MissionHexes.Add(61, 41);
  st.CAPUnits.Add(plane);
  st.MissionUnits.Add(plane);
  st.AntiAirUnits.Add(gun);
  s.avoidedCombatHexes = std::make_unique<THexList>();
  s.avoidedCombatHexes->Add(62, 42);
  s.interceptedBombingHexes = std::make_unique<THexList>();
  s.interceptedBombingHexes->Add(63, 43);
  const std::string text = SavedGameText(s, false, "|Sunday, Jan 1, 2024 1:00 pm|");

  ASSERT_TRUE(RestoreSavedText(second, shipped, folder, "Air.GAM", text));
  {
    SessionScope back(second.session);
    const TAirMissionState* restored = AirMissionsIfAny(second.session);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->TargetMPs, st.TargetMPs);
    EXPECT_TRUE(restored->MissionCountries.test(3));
    ASSERT_EQ(restored->CAPUnits.Count(), 1);
    EXPECT_EQ(restored->CAPUnits.GetItem(0)->ID, plane->ID);
    ASSERT_EQ(restored->AntiAirUnits.Count(), 1);
    EXPECT_EQ(restored->AntiAirUnits.GetItem(0)->ID, gun->ID);
    ASSERT_NE(second.session.interceptedBombingHexes, nullptr);
    EXPECT_TRUE(second.session.interceptedBombingHexes->Search(63, 43));
    ASSERT_NE(second.session.avoidedCombatHexes, nullptr);
    EXPECT_TRUE(second.session.avoidedCombatHexes->Search(62, 42));
    EXPECT_EQ(SharedSavedGameText(second.session), [&] {
      SessionScope again(first.session);
      return SharedSavedGameText(first.session);
    }());
  }
}

// An air reorganisation in its second working of the air transport's flag,
// with the reorganise window open over a transport: the flag, the unit and
// the window's saved tags come back, and the restored game saves alike.
TEST(AirMissionSections, TheReorganisationAndTheSecondPassComeBackFromARestore) {
  ShippedProgramFolder shipped;
  Computer first;
  Computer second;
  TempFolder folder;
  {
    SessionScope scope(first.session);
    NewSoloGame(first, shipped, TScenarioType::scGlobalWar);
  }
  SessionScope scope(first.session);
  Session& s = first.session;
  ASSERT_NE(s.Game(), nullptr);
  s.Game()->BypassPhase(TPhase::pAirReorganization);
  TUnit* transport = nullptr;
  for (std::int32_t i = 0; i < s.gameUnits->Count() && transport == nullptr; ++i) {
    TUnit* U = s.gameUnits->GetItem(i);
    if (U != nullptr && U->UnitType() == TUnitType::utAirTransport) transport = U;
  }
  ASSERT_NE(transport, nullptr);
  transport->MoveInto({TUnitPlacement::upOnMap, 60, 40, TTurn::tJanFeb}, false);
  s.Game()->AirTransportSecondPass = true;
  s.Game()->CurrReorgUnit = transport;
  auto form = std::make_shared<TReorganizeForm>(s, *transport);
  form->OldTags = std::vector<std::uint16_t>{3, 0, 5};
  s.view.reorganizeForm = form;
  const std::string text = SavedGameText(s, false, "|Sunday, Jan 1, 2024 1:00 pm|");

  ASSERT_TRUE(RestoreSavedText(second, shipped, folder, "Reorganize.GAM", text));
  SessionScope back(second.session);
  const TKROVGame& game = *second.session.Game();
  EXPECT_TRUE(game.AirTransportSecondPass);
  ASSERT_NE(game.CurrReorgUnit, nullptr);
  EXPECT_EQ(game.CurrReorgUnit->ID, transport->ID);
  const TReorganizeForm* restored = second.session.view.reorganizeForm.get();
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(&restored->ReorganizingUnit(), game.CurrReorgUnit);
  ASSERT_TRUE(restored->OldTags.has_value());
  EXPECT_EQ(*restored->OldTags, (std::vector<std::uint16_t>{3, 0, 5}));
  EXPECT_EQ(SharedSavedGameText(second.session), [&] {
    SessionScope again(first.session);
    return SharedSavedGameText(first.session);
  }());
}

}  // namespace air_mission_sections_test
}  // namespace veltrana::testing
