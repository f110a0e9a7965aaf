// The note dialog: Anna, who here plays Germany alone, writes notes on the
// units of kLand (a German HQ and corps, an Italian corps, a Soviet corps).
// Notes are hers alone: Ben's note on the same unit stays, and no record
// is made.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "../units/stack_fixture.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "support/game_fixture.h"
#include "ui/note_dialog.h"
#include "ui/unit_menu.h"
#include "units/land_unit.h"
#include "units/unit_table.h"

namespace veltrana {
namespace note_dialog_test {

using namespace testing;
using MC = TMajorCountries;

class NoteDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildTwoPlayerGame(computer, 2, 0);
    Session& s = computer.session;
    s.gameUnits = std::make_unique<TUnitTable>();
    BuildStackWorld(s);
    s.Game()->BypassPhase(TPhase::pLandMovement);
    anna().FCountrySet = MajorSetOf(MC::mcGermany);
    hq = Corps(fixture::Germany, "HQ");
    german = Corps(fixture::Germany, "Corps");
    italian = Corps(fixture::Italy, "Italian");
    soviet = Corps(fixture::USSR, "Red");
  }
  TUnit* Corps(TCountryID country, const char* name) {
    auto* u = new TLandUnit(name, false, country, TUnitType::utInfantry, 1941);
    u->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
    return u;
  }
  TPlayer& anna() { return *computer.session.players->GetItem(0); }
  TPlayer& ben() { return *computer.session.players->GetItem(1); }
  std::string NoteOn(const TUnit* u) { return anna().GetUnitNote(static_cast<std::uint16_t>(u->ID)); }

  // The menu's Note on hq, the script playing the dialog.
  void Write(std::function<void(TNoteDialog&)> play) {
    computer.scripted.shell().noteDialogScript = std::move(play);
    RunUnitMenuCommand(computer.session, {hq, kLand, TUnitMenuOpener::Map}, "ANote");
  }

  Computer computer;
  SessionScope scope{computer.session};
  TUnit* hq = nullptr;
  TUnit* german = nullptr;
  TUnit* italian = nullptr;
  TUnit* soviet = nullptr;
};

TEST_F(NoteDialogTest, TheAttachChoiceSaysWhichUnitsOfTheHexTakeTheNote) {
  ASSERT_EQ(italian->Side(), hq->Side());
  ASSERT_NE(soviet->Side(), hq->Side());
  struct Case {
    int attach;
    bool german, italian, soviet;
  };
  for (const Case& c : {Case{TNoteDialog::atThisUnit, false, false, false},
                        Case{TNoteDialog::atControlled, true, false, false},
                        Case{TNoteDialog::atFriendly, true, true, false},
                        Case{TNoteDialog::atAll, true, true, true}}) {
    SCOPED_TRACE(TNoteDialog::kAttachItems[static_cast<std::size_t>(c.attach)]);
    for (TUnit* u : {hq, german, italian, soviet}) anna().RemoveUnitNote(static_cast<std::uint16_t>(u->ID));
    Write([&](TNoteDialog& d) {
      EXPECT_EQ(d.Caption, "Unit Note (" + hq->DisplayName() + ")");
      d.Note = "Hold";
      d.Attach = c.attach;
      d.OKButClick();
    });
    EXPECT_EQ(NoteOn(hq), "Hold");
    EXPECT_EQ(NoteOn(german), c.german ? "Hold" : "");
    EXPECT_EQ(NoteOn(italian), c.italian ? "Hold" : "");
    EXPECT_EQ(NoteOn(soviet), c.soviet ? "Hold" : "");
  }
  EXPECT_TRUE(computer.transport().sent.empty());
}

TEST_F(NoteDialogTest, OKWaitsForAChoiceAnEmptyTextRemovesAndOthersNotesStay) {
  anna().SetUnitNote(static_cast<std::uint16_t>(hq->ID), "Old");
  ben().SetUnitNote(static_cast<std::uint16_t>(hq->ID), "Ben's");
  // OK with no choice of where: nothing stored, the dialog stays open.
  Write([](TNoteDialog& d) {
    EXPECT_EQ(d.Note, "Old");
    d.Note = "New";
    EXPECT_FALSE(d.OKEnabled());
    d.OKButClick();
    EXPECT_FALSE(d.Closed);
    d.CancelButClick();
  });
  EXPECT_EQ(NoteOn(hq), "Old");
  // Cleared and attached to this unit: the note goes; Ben's stays.
  Write([](TNoteDialog& d) {
    d.ClearButClick();
    d.Attach = TNoteDialog::atThisUnit;
    d.OKButClick();
    EXPECT_EQ(d.ModResult, TNoteDialog::mrOK);
  });
  EXPECT_EQ(NoteOn(hq), "");
  EXPECT_EQ(ben().GetUnitNote(static_cast<std::uint16_t>(hq->ID)), "Ben's");
}

}  // namespace note_dialog_test
}  // namespace veltrana
