// What a restore makes of the destroyed units' stack and of a naval combat
// phase without a combat, on every computer that reads the file alike.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "countries/major_country.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "savegame/saved_game.h"
#include "setup/new_game_fixture.h"
#include "support/restore_text.h"
#include "support/session_fixture.h"
#include "support/temp_folder.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana::testing {
namespace restore_destroyed_and_naval_test {

using MC = TMajorCountries;

struct Restoring {
  ShippedProgramFolder shipped;
  TempFolder folder;
  Computer first;
  Computer second;

  template <class Stage>
  void SaveAndRestore(Stage&& stage) {
    std::string text;
    {
      SessionScope scope(first.session);
      NewSoloGame(first, shipped, TScenarioType::scGlobalWar);
      ASSERT_NE(first.session.Game(), nullptr);
      stage(first.session);
      text = SavedGameText(first.session, false, "|Sunday, Jan 1, 2024 1:00 pm|");
    }
    ASSERT_TRUE(RestoreSavedText(second, shipped, folder, "Restored.GAM", text));
  }
};

// A counter of one use left in the destroyed units' stack leaves the game
// (the removed pool) as it is read; any other unit stays there as saved.
TEST(RestoreDestroyedUnits, CountersOfOneUseGoToTheRemovedPoolTheRestStays) {
  const struct {
    TUnitType type;
    bool removed;
  } cases[] = {
      {TUnitType::utPartisan, true},  {TUnitType::utConvoy, true},
      {TUnitType::utFactory, true},   {TUnitType::utFort, true},
      {TUnitType::utOilPoints, true}, {TUnitType::utBuildPoints, true},
      {TUnitType::utInfantry, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Restoring r;
    std::int32_t id = -1;
    r.SaveAndRestore([&](Session& s) {
      const TCountryID germany = s.countries->Major(MC::mcGermany)->ID;
      TUnit* unit = nullptr;
      switch (c.type) {
        case TUnitType::utConvoy:
          unit = new TNavalUnit("", germany, c.type, 1939);
          break;
        case TUnitType::utFactory:
          unit = new TFactoryUnit(germany, 1, 1939, false);
          break;
        case TUnitType::utFort:
          unit = new TFortUnit(germany, c.type);
          break;
        case TUnitType::utOilPoints:
          unit = new TOilPoints(germany, 2);
          break;
        case TUnitType::utBuildPoints:
          unit = new TBuildPoints(germany, 2);
          break;
        default:
          unit = new TLandUnit("Counter", false, germany, c.type, 1939);
          break;
      }
      unit->MoveInto({TUnitPlacement::upForcePool, 0, 0, TTurn::tJanFeb}, false);
      if (!UnitStacks(s).DestroyedStack)
        UnitStacks(s).DestroyedStack = std::make_unique<TUnitStack>();
      UnitStacks(s).DestroyedStack->Add(unit);
      id = unit->ID;
    });
    SessionScope scope(r.second.session);
    const TUnit* unit = r.second.session.gameUnits->GetItem(id);
    ASSERT_NE(unit, nullptr);
    const TUnitStack* destroyed = UnitStacks(r.second.session).DestroyedStack.get();
    ASSERT_NE(destroyed, nullptr);
    EXPECT_EQ(destroyed->UnitInStack(unit), !c.removed);
    EXPECT_EQ(unit->UnitPlace(),
              c.removed ? TUnitPlacement::upRemoved : TUnitPlacement::upForcePool);
  }
}

// A naval combat phase saved without a current combat is choosing its sea
// area, whatever subphase the file names; a phase that keeps no combat
// drops the one named.
TEST(RestoreNavalCombatPhase, WithoutACombatTheSeaAreaIsChosenAgain) {
  using enum TNavalCombatSubPhase;
  const struct {
    TPhase phase;
    std::int32_t id;
    TNavalCombatSubPhase saved;
    std::int32_t idRestored;
    TNavalCombatSubPhase restored;
  } cases[] = {
      {TPhase::pNavalCombatD, -1, NCspSearch, -1, NCspChooseSeaArea},
      {TPhase::pNavalCombatA, -1, NCspSearch, -1, NCspChooseSeaArea},
      {TPhase::pNavalCombatD, 0, NCspSearch, 0, NCspSearch},
      {TPhase::pWeather, 0, NCspSearch, -1, NCspSearch},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.phase)) + " " + std::to_string(c.id));
    Restoring r;
    r.SaveAndRestore([&](Session& s) {
      s.Game()->BypassPhase(c.phase);
      s.Game()->FNCSubPhase = static_cast<std::uint8_t>(c.saved);
      s.Game()->CurrNavalCombatID = c.id;
    });
    SessionScope scope(r.second.session);
    const TKROVGame& game = *r.second.session.Game();
    EXPECT_EQ(game.CurrNavalCombatID, c.idRestored);
    EXPECT_EQ(game.FNCSubPhase, static_cast<std::uint8_t>(c.restored));
  }
}

}  // namespace restore_destroyed_and_naval_test
}  // namespace veltrana::testing
