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
#include "support/restore_text.h"
#include "support/session_fixture.h"
#include "support/temp_folder.h"
#include "support/text_difference.h"
#include "ui/reorganize_form.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/hex_list.h"

namespace veltrana::testing {
namespace air_mission_sections_test {

// A Global War game on the first computer, moved to the given phase, with a
// second computer ready to restore what the first one saves.
struct GlobalWarSave {
  ShippedProgramFolder shipped;
  Computer first;
  Computer second;
  TempFolder folder;

  explicit GlobalWarSave(TPhase phase) {
    SessionScope scope(first.session);
    NewSoloGame(first, shipped, TScenarioType::scGlobalWar);
    if (first.session.Game() != nullptr) first.session.Game()->BypassPhase(phase);
  }

  // Saves the first computer's game and restores it on the second one.
  bool SaveAndRestore(const char* name) {
    std::string text;
    {
      SessionScope scope(first.session);
      text = SavedGameText(first.session, false, "|Sunday, Jan 1, 2024 1:00 pm|");
    }
    return RestoreSavedText(second, shipped, folder, name, text);
  }

  // The restored game saves as the first one does.
  void ExpectSavedAlike() {
    const std::string before = [&] {
      SessionScope scope(first.session);
      return SharedSavedGameText(first.session);
    }();
    SessionScope scope(second.session);
    const std::string again = SharedSavedGameText(second.session);
    EXPECT_TRUE(again == before) << FirstDifference(before, again, "saved", "restored and saved");
  }
};

TEST(AirMissionSections, TheMissionStateAndItsHexListsComeBackFromARestore) {
  GlobalWarSave game(TPhase::pStrategicBombardment);
  Computer& second = game.second;
  Session& s = game.first.session;
  ASSERT_NE(s.Game(), nullptr);
  SessionScope scope(s);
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

  ASSERT_TRUE(game.SaveAndRestore("Air.GAM"));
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
  }
  game.ExpectSavedAlike();
}

// An air reorganisation in its second working of the air transport's flag,
// with the reorganise window open over a transport: the flag, the unit and
// the window's saved tags come back, and the restored game saves alike.
TEST(AirMissionSections, TheReorganisationAndTheSecondPassComeBackFromARestore) {
  GlobalWarSave saved(TPhase::pAirReorganization);
  Computer& second = saved.second;
  Session& s = saved.first.session;
  ASSERT_NE(s.Game(), nullptr);
  SessionScope scope(s);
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

  ASSERT_TRUE(saved.SaveAndRestore("Reorganize.GAM"));
  {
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
  }
  saved.ExpectSavedAlike();
}

// What a game holds beyond the mission's own section comes back and saves
// as it was: the three combat stacks no rule fills, with units in them (a
// file holding them was refused before), and a ground support flight of the
// non-phasing side (its candidates and their escorts) in a phase whose end
// has cleaned up (lost by a save while that side flew). Each on its own, so
// that every one shows.
TEST(AirMissionSections, TheCombatStacksAndTheDefendingFlightComeBackFromARestore) {
  enum class Held {
    KeptCombatStack0,
    KeptCombatStack1,
    KeptCombatStack2,
    DefendingFlight,
    CleanedUp
  };
  for (const Held held : {Held::KeptCombatStack0, Held::KeptCombatStack1, Held::KeptCombatStack2,
                          Held::DefendingFlight, Held::CleanedUp}) {
    SCOPED_TRACE(static_cast<int>(held));
    GlobalWarSave game(TPhase::pGroundSupport);
    Computer& second = game.second;
    Session& s = game.first.session;
    ASSERT_NE(s.Game(), nullptr);
    SessionScope scope(s);
    std::vector<TUnit*> planes;
    for (std::int32_t i = 0; i < s.gameUnits->Count() && planes.size() < 3; ++i) {
      TUnit* U = s.gameUnits->GetItem(i);
      if (U != nullptr && U->IsAirUnit()) planes.push_back(U);
    }
    ASSERT_EQ(planes.size(), 3u);
    TUnitStacks& stacks = *s.unitStacks;
    switch (held) {
      case Held::KeptCombatStack0:
      case Held::KeptCombatStack1:
      case Held::KeptCombatStack2: {
        auto& kept = stacks.KeptCombatStacks[static_cast<std::size_t>(held)];
        kept = std::make_unique<TUnitStack>();
        kept->Add(planes[1]);
        kept->Add(planes[0]);
        break;
      }
      case Held::DefendingFlight:
        AirMissions(s).DefendingMissionUnits.Add(planes[2]);
        AirMissions(s).DefendingMissionUnits.Add(planes[0]);
        AirMissions(s).DefendingEscortUnits.Add(planes[1]);
        break;
      case Held::CleanedUp:
        AirMissions(s).PhaseEndCleanedUp = true;
        break;
    }

    ASSERT_TRUE(game.SaveAndRestore("Flight.GAM"));
    {
      SessionScope back(second.session);
      const TUnitStacks& restored = *second.session.unitStacks;
      const auto ids = [](const TUnitStack* stack) {
        std::vector<std::int32_t> out;
        for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i)
          out.push_back(stack->GetItem(i)->ID);
        return out;
      };
      for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(ids(restored.KeptCombatStacks[i].get()), ids(stacks.KeptCombatStacks[i].get()))
            << i;
      }
      const TAirMissionState* flight = AirMissionsIfAny(second.session);
      if (held == Held::DefendingFlight || held == Held::CleanedUp) {
        ASSERT_NE(flight, nullptr);
        EXPECT_EQ(ids(&flight->DefendingMissionUnits), ids(&AirMissions(s).DefendingMissionUnits));
        EXPECT_EQ(ids(&flight->DefendingEscortUnits), ids(&AirMissions(s).DefendingEscortUnits));
        EXPECT_EQ(flight->PhaseEndCleanedUp, held == Held::CleanedUp);
      }
    }
    game.ExpectSavedAlike();
  }
}

}  // namespace air_mission_sections_test
}  // namespace veltrana::testing
