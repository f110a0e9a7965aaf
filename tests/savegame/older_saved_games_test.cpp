// Saved games of older releases: a game written in an older release's
// layout (by our own writer, told the release) restores as the same game,
// with the values that release did not keep given as the restore gives
// them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "countries/country_names.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "savegame/game_restore.h"
#include "savegame/saved_game.h"
#include "setup/new_game_fixture.h"
#include "standins/rule_not_built.h"
#include "support/session_fixture.h"
#include "support/shared_game_text.h"
#include "support/temp_folder.h"
#include "support/text_difference.h"
#include "units/land_unit.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana::testing {
namespace older_saved_games_test {

using MC = TMajorCountries;

// A hex of the country with the id, if the map has one.
TSmallPoint HexOf(const Session& s, TCountryID id) {
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      if (s.map->GetHexCountryID(column, row) == id) {
        return {static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
      }
    }
  }
  return kNoHex;
}

class OlderSavedGames : public ::testing::Test {
 protected:
  void SetUp() override {
    SessionScope scope(first.session);
    NewSoloGame(first, shipped, TScenarioType::scGlobalWar);
    ASSERT_NE(first.session.Game(), nullptr);
    Session& s = first.session;
    TMajorCountry& germany = *s.countries->Major(MC::mcGermany);
    germany.Convoys_Lost_This_Turn = 3;
    germany.Pilots_Lost_This_Turn = 2;
    germany.OffChit_Used = true;
    germany.OffChit_HQ = 5;
    germany.OC_HQRestore = true;
    germany.OffChit_SeaArea = 7;
    const TUnitTable& units = *s.gameUnits;
    for (std::int32_t i = 0; i < units.Count() && kamikaze == nullptr; ++i) {
      TUnit* u = units.GetItem(i);
      if (u != nullptr && u->IsAirUnit()) kamikaze = u;
    }
    ASSERT_NE(kamikaze, nullptr);
    kamikaze->SetKamikaze(true);
    // A partisan standing in French Indo-China with a source country of
    // its own choosing.
    TGovernedArea* area = s.countries->Named(TNamedCountry::ncFrenchIndoChina);
    ASSERT_NE(area, nullptr);
    indoChina = area->AsSubCountry();
    const TSmallPoint hex = HexOf(s, indoChina->ID);
    ASSERT_NE(hex, kNoHex);
    const TCountryID china = s.countries->Major(MC::mcChina)->ID;
    partisan = new TLandUnit("", true, china, TUnitType::utPartisan, 1939);
    partisan->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
    partisan->SetSourceCountry(china);
  }

  // The game written as the release wrote it, restored on the second
  // computer.
  bool SaveAndRestore(const std::string& release, std::int32_t build) {
    std::string text;
    {
      SessionScope scope(first.session);
      text = OlderReleaseSavedGameText(first.session, release, build,
                                       "|Sunday, Jan 1, 2012 1:00 pm|");
    }
    const std::string name = release + " build " + std::to_string(build) + ".GAM";
    folder.AddFile(name, text);
    shipped.Use(second);
    second.scripted.program().version = {};
    SessionScope scope(second.session);
    return GameRestoreGAM(second.session, folder.Str() + "/" + name);
  }

  ShippedProgramFolder shipped;
  Computer first;
  Computer second;
  TempFolder folder;
  TUnit* kamikaze = nullptr;
  TUnit* partisan = nullptr;
  TSubCountry* indoChina = nullptr;
};

// Each release row by row: what it lacks takes the restore's values, and
// the rest of the game is the saved one.
TEST_F(OlderSavedGames, AnOlderLayoutRestoresAsTheSameGameWithTheValuesItLacked) {
  struct Case {
    std::string release;
    std::int32_t build;
    bool lostCounts;   // the losses of the turn are kept
    bool offensiveChit;  // the offensive chit's values are kept
  };
  for (const Case& c : {Case{"4.0.0", 42, true, true}, Case{"4.0.0", 41, false, true},
                        Case{"3.0.4", 9, false, true}, Case{"2.7.5", 6, false, true},
                        Case{"2.7.5", 5, false, false}, Case{"2.7.2", 0, false, false}}) {
    SCOPED_TRACE(c.release + " build " + std::to_string(c.build));
    ASSERT_TRUE(SaveAndRestore(c.release, c.build));
    SessionScope scope(second.session);
    const TMajorCountry& germany = *second.session.countries->Major(MC::mcGermany);
    EXPECT_EQ(germany.Convoys_Lost_This_Turn, c.lostCounts ? 3 : 0);
    EXPECT_EQ(germany.Pilots_Lost_This_Turn, c.lostCounts ? 2 : 0);
    EXPECT_EQ(second.session.gameUnits->GetItem(kamikaze->ID)->Kamikaze(), c.lostCounts);
    EXPECT_EQ(germany.OffChit_Used, c.offensiveChit);
    EXPECT_EQ(germany.OffChit_HQ, c.offensiveChit ? 5 : 0);
    EXPECT_EQ(germany.OC_HQRestore, c.offensiveChit);
    EXPECT_EQ(germany.OffChit_SeaArea, c.offensiveChit ? 7 : 255);
    const TUnit* back = second.session.gameUnits->GetItem(partisan->ID);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->SourceCountry(),
              c.offensiveChit ? second.session.countries->Major(MC::mcChina)->ID : indoChina->ID);
  }
}

// The oldest layout read so far, with the values it lacked given in the
// saved game too: the restored game is the saved one, byte for byte.
TEST_F(OlderSavedGames, TheOldestLayoutReadIsTheSavedGameOnceItsLackedValuesAreGiven) {
  ASSERT_TRUE(SaveAndRestore("2.7.5", 5));
  SessionScope scope(first.session);
  for (int mp = 0; mp < kMajorCountryCount; ++mp) {
    TMajorCountry* power = first.session.countries->Major(static_cast<MC>(mp));
    if (power == nullptr) continue;
    power->Convoys_Lost_This_Turn = 0;
    power->Pilots_Lost_This_Turn = 0;
    power->OffChit_Used = false;
    power->OffChit_HQ = 0;
    power->OC_HQRestore = false;
    power->OffChit_SeaArea = 255;
  }
  kamikaze->SetKamikaze(false);
  partisan->SetSourceCountry(indoChina->ID);
  const std::string saved = SharedSavedGameText(first.session);
  EXPECT_TRUE(SharedTextOf(second) == saved)
      << FirstDifference(saved, SharedTextOf(second), "saved", "restored");
}

// A release older than the layouts read so far is refused by name, the game
// in hand untouched.
TEST_F(OlderSavedGames, ALayoutNotReadYetIsRefused) {
  EXPECT_THROW(SaveAndRestore("2.7.1", 9), ERuleNotBuilt);
}

}  // namespace older_saved_games_test
}  // namespace veltrana::testing
