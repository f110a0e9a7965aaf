// The use-oil ledger in a saved game: a site's and a headquarters' entries,
// with their oil used and use flags, come back through a restore on another
// computer, which then saves the same text; no ledger stays none; an entry
// naming a resource that is no oil source is refused with the file kept.

#include <gtest/gtest.h>

#include <string>

#include "countries/major_country.h"
#include "economy/oil_ledger.h"
#include "game/player.h"
#include "game/session.h"
#include "recordlog/record_log_file.h"
#include "savegame/game_restore.h"
#include "savegame/saved_game.h"
#include "setup/new_game.h"
#include "setup/new_game_fixture.h"
#include "support/restore_text.h"
#include "support/session_fixture.h"
#include "support/temp_folder.h"
#include "units/unit.h"
#include "units/unit_table.h"
#include "world/game_res.h"
#include "world/map.h"

namespace veltrana::testing {
namespace use_oil_saved_game_test {

// Gives one player, Solo, every legal major country and makes that player the local one. The order
// matters: ChooseOpening must have filled the player list before item 0 is given its countries,
// and the countries are in place before CreateNewGame runs.
void NewGlobalWar(Computer& computer, const ShippedProgramFolder& shipped) {
  shipped.Use(computer);
  SessionScope scope(computer.session);
  Session& session = computer.session;
  computer.scripted.program().version = {};
  ChooseOpening(session, {0, TScenarioType::scGlobalWar, {}, {{"Solo", 0}}});
  session.players->GetItem(0)->FCountrySet = session.setup.legalMajorCountries;
  session.view.localPlayerIndex = 0;
  FormRecordLogFileName(session);
  CreateNewGame(session);
}

// The index of the first resource of the class, -1 for none.
std::int32_t First(Session& session, TSiteClass kind) {
  TGameResList& list = session.map->FResourceList;
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    // Deleted resources still hold a place in the list, so they are skipped without shifting the
    // count. The result is a list position, the same number a ledger entry keeps in Index.
    if (!list.GetDeleted(i) && list.GetItem(i)->ClassKind() == kind) return i;
  }
  return -1;
}

const char* kStamp = "|Sunday, Jan 1, 2024 1:00 pm|";

// GoogleTest builds a new fixture for each test, so neither test sees the other's session or
// files. Members are destroyed in reverse order, so the computer goes before the folders.
class OilLedgerSaved : public ::testing::Test {
 protected:
  ShippedProgramFolder shipped;
  TempFolder folder;
  Computer first;
};

TEST_F(OilLedgerSaved, ASitesAndAHeadquartersEntriesComeBackAndSaveAlike) {
  NewGlobalWar(first, shipped);
  std::string savedText;
  std::string sharedText;
  std::int32_t oil = -1;
  std::int32_t hq = -1;
  {
    // This scope ends with the block, before the second computer's session is restored and
    // entered. The texts and indexes are declared outside because the checks need them afterwards.
    SessionScope scope(first.session);
    Session& s = first.session;
    oil = First(s, TSiteClass::OilResource);
    ASSERT_GE(oil, 0);
    ASSERT_GT(s.gameUnits->Count(), 0);
    // The headquarters entry keeps a unit's ID in Index, where the site entry keeps a position in
    // the resource list.
    hq = s.gameUnits->GetItem(0)->ID;
    CreateOrEmptyOilLedger(s);
    TOilLedgerEntry site;
    site.Location = LedgerSite(s, oil)->Location;
    site.OilType = TOilLocationType::orResource;
    site.Index = oil;
    // Ten thousand raw units make one oil point, so 4900 is 0.49 and the 2500 below is 0.25. Two
    // different fractions show up a lost or swapped amount.
    site.OilUsed = TCurrency::FromRaw(4900);
    PhaseOilLedger(s)->Add(site);
    TOilLedgerEntry head;
    const TUnit& unit = *s.gameUnits->GetItem(0);
    head.Location = TSmallPoint{static_cast<std::int16_t>(unit.Column()), static_cast<std::int16_t>(unit.Row())};
    head.OilType = TOilLocationType::orHQ;
    head.Index = hq;
    head.OilUsed = TCurrency::FromRaw(2500);
    // The site entry leaves this flag at its default, which is true, so the two entries carry both
    // values through the save.
    head.UseOilFlag = false;
    PhaseOilLedger(s)->Add(head);
    savedText = SavedGameText(s, false, kStamp);
    sharedText = SharedSavedGameText(s);
  }
  Computer second;
  ASSERT_TRUE(RestoreSavedText(second, shipped, folder, "Oil.GAM", savedText));
  SessionScope scope(second.session);
  Session& back = second.session;
  ASSERT_NE(PhaseOilLedger(back), nullptr);
  const auto& entries = PhaseOilLedger(back)->Entries();
  // Stops the test here on a wrong count, since entries 0 and 1 are read next, in the order they
  // were added.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].OilType, TOilLocationType::orResource);
  EXPECT_EQ(entries[0].Index, oil);
  EXPECT_EQ(entries[0].OilUsed, TCurrency::FromRaw(4900));
  EXPECT_TRUE(entries[0].UseOilFlag);
  EXPECT_EQ(entries[1].OilType, TOilLocationType::orHQ);
  EXPECT_EQ(entries[1].Index, hq);
  EXPECT_EQ(entries[1].OilUsed, TCurrency::FromRaw(2500));
  EXPECT_FALSE(entries[1].UseOilFlag);
  EXPECT_EQ(SharedSavedGameText(back), sharedText);
}

TEST_F(OilLedgerSaved, NoLedgerStaysNoneAndAnEntryOfNoOilSourceIsRefused) {
  NewGlobalWar(first, shipped);
  std::string without;
  std::string bad;
  {
    SessionScope scope(first.session);
    Session& s = first.session;
    // Drops any ledger left by the set-up, so the first text is saved with none and its restore
    // must give a null ledger.
    FreeOilLedger(s);
    without = SavedGameText(s, false, kStamp);
    const std::int32_t mine = First(s, TSiteClass::GameRes);
    ASSERT_GE(mine, 0);
    CreateOrEmptyOilLedger(s);
    TOilLedgerEntry e;
    // Location and Index name the same existing resource, so what is wrong with the entry is the
    // resource's class.
    e.Location = LedgerSite(s, mine)->Location;
    e.Index = mine;
    PhaseOilLedger(s)->Add(e);
    bad = SavedGameText(s, false, kStamp);
  }
  Computer second;
  ASSERT_TRUE(RestoreSavedText(second, shipped, folder, "NoOil.GAM", without));
  EXPECT_EQ(PhaseOilLedger(second.session), nullptr);
  Computer third;
  // A fresh computer takes the bad text, so the earlier successful restore cannot affect the
  // refusal.
  EXPECT_FALSE(RestoreSavedText(third, shipped, folder, "Bad.GAM", bad, TRestoreBy::Command));
}

}  // namespace use_oil_saved_game_test
}  // namespace veltrana::testing
