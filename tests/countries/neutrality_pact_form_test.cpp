// The neutrality pact dialogs: the entry-phase steps (how many markers,
// picking the pact, drawing each marker with its offence/defence question
// into record 367, the optional move, closing), the grid as this computer
// may see it, the markers of a pact and the move dialog with one pact; and
// the open dialog in a saved game, saved, restored and saved alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "countries/neutrality_pact_form.h"
#include "countries/neutrality_pacts.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "savegame/restore_game.h"
#include "savegame/saved_game.h"
#include "setup/new_game_fixture.h"
#include "support/temp_folder.h"
#include "support/restore_text.h"
#include "game/country_question.h"
#include "game/dialog_manager.h"
#include "world/hex_control_fixture.h"

namespace veltrana::testing {
namespace neutrality_pact_form_test {

using namespace fixture;
using MC = TMajorCountries;

class PactFormTest : public HexControlTest {
 protected:
  // Anna, at index 0, is the local player and commands Germany and Japan; Boris commands the USSR.
  // The players get their country sets before they are linked to the major powers. The entry phase
  // and LocalDeciding together bring the form up in entry mode, with Germany deciding unless a
  // test changes it.
  void SetUp() override {
    HexControlTest::SetUp();
    session().neutralityPacts = std::make_unique<TNeutralityPactTable>();
    pacts().Add(session(), major(MC::mcGermany), major(MC::mcUSSR), 1939, TTurn::tSepOct);
    CreatePlayerTable(session());
    for (const char* name : {"Anna", "Boris"}) session().players->Add(new TPlayer(name, false, false));
    session().players->GetItem(0)->FCountrySet = MajorSetOf(MC::mcGermany, MC::mcJapan);
    session().players->GetItem(1)->FCountrySet = MajorSetOf(MC::mcUSSR);
    session().view.localPlayerIndex = 0;
    countries().LinkPlayersToMPs(session().players.get());
    game().BypassPhase(TPhase::pEntry);
    game().LocalDeciding = true;
    Local(MC::mcGermany);
  }
  TKROVGame& game() { return *session().Game(); }
  TNeutralityPactTable& pacts() { return *session().neutralityPacts; }
  void Local(MC mc) { game().FLocalMajorPower = major(mc); }
  // Counts the logged records of one kind, so a test can tell that a step was logged exactly as
  // often as it should be.
  int Logged(const std::string& kind) {
    const auto kinds = loggedKinds();
    return static_cast<int>(std::count(kinds.begin(), kinds.end(), kind));
  }
  // The form is held in session().view.pactForm. A test that wants a fresh one after changing the
  // pacts resets that pointer before calling this again.
  std::shared_ptr<TNeutralityPactForm> Shown() {
    auto form = EnsureNeutralityPactForm(session());
    form->FormShow();
    return form;
  }
};

TEST_F(PactFormTest, GermanyWithOnePactDrawsTwoMarkersForItWithoutPicking) {
  // The fake takes one answer off the front for each question, so exactly two questions may be
  // asked: a third would read an empty vector.
  std::vector<int> answers{1, 2};  // Offense, then Defense
  std::vector<std::string> questions;
  shell().dialogFakes[TPactODForm::kDialogNumber] = [&] {
    // The question text is copied while the dialog is open, from the form the session holds at
    // that moment.
    questions.push_back(session().view.pactODForm->LText);
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  };
  auto form = Shown();
  EXPECT_TRUE(form->EntryMode);
  EXPECT_EQ(form->TotalChits, 2);
  EXPECT_EQ(form->Stage(), 2) << "one pact: no picking";
  // Pacts has one entry per marker, holding the index of its pact in the table. With a single pact
  // both entries are filled in as 0 and stage 1, the picking, is passed over.
  EXPECT_EQ(form->Pacts, (std::vector<int>{0, 0}));
  EXPECT_FALSE(form->CloseEnabled);
  // Each click draws one marker, asks where it goes and logs one record 367. After the second, the
  // form moves to stage 3 and may be closed.
  form->BOffDefClick();
  form->BOffDefClick();
  EXPECT_EQ(Logged("367"), 2);
  EXPECT_EQ(form->Stage(), 3);
  EXPECT_TRUE(form->CloseEnabled);
  ASSERT_EQ(questions.size(), 2u);
  // rfind with position 0 tests for a prefix only. The value of the marker is left open, as the
  // test does not fix what is drawn.
  EXPECT_EQ(questions[0].rfind("The value of the marker is ", 0), 0u);
  EXPECT_NE(questions[0].find(".  Apply it to:"), std::string::npos);
  const TNeutralityPactCountry& germany = *pacts().GetItem(0)->Country1;
  EXPECT_EQ(germany.OEntry.Count(), 1);
  EXPECT_EQ(germany.DEntry.Count(), 1);
}

TEST_F(PactFormTest, JapanThatMayNotPickStartsAtTheMoveAndAPickNamesThePact) {
  pacts().Add(session(), major(MC::mcJapan), major(MC::mcUSSR), 1941, TTurn::tMarApr);
  Local(MC::mcJapan);
  pacts().JapanCanPick = false;
  // Japan has a pact, but with JapanCanPick false there is nothing to pick or draw, so the form
  // opens at stage 3, the move.
  EXPECT_EQ(Shown()->Stage(), 3);
  session().view.pactForm.reset();
  // Germany with two pacts picks the pact of each marker.
  pacts().Add(session(), major(MC::mcGermany), major(MC::mcFrance), 1939, TTurn::tSepOct);
  Local(MC::mcGermany);
  auto form = Shown();
  ASSERT_EQ(form->Stage(), 1);
  EXPECT_EQ(form->OffDefCaption, "2. Choose Offensive/Defensive (2)");
  // Each click asks for one country, and both questions get the same answer, so the two markers
  // must name the same pact. The stage changes to 2 once the second marker has its pact.
  for (int i = 0; i < 2; ++i) {
    messages().ExpectChoice(country_question_ids::kChooseCountry, 0);
    form->BPickClick();
  }
  EXPECT_EQ(form->Stage(), 2);
  ASSERT_EQ(form->Pacts.size(), 2u);
  EXPECT_EQ(form->Pacts[0], form->Pacts[1]);
  EXPECT_EQ(form->PickCaption, "1. Pick Entry Markers (2)");
}

TEST_F(PactFormTest, TheGridShowsWhatThisComputerMayKnow) {
  TNeutralityPact& pact = *pacts().GetItem(0);
  pact.Country2->OEntry.Add(3);
  pact.Country2->DEntry.Add(2);
  // With LocalDeciding off the form only shows the pacts, and game mode 2 is online play, where
  // the other player's secrets are kept back.
  game().LocalDeciding = false;
  session().GRL().GameMode = 2;
  auto form = Shown();
  EXPECT_FALSE(form->EntryMode);
  EXPECT_TRUE(form->NewReconfirmVisible);
  EXPECT_EQ(form->Grid.Cell(0, 2), " Off Gar");
  EXPECT_EQ(form->Grid.Cell(1, 0), "Germany");
  EXPECT_EQ(form->Grid.Cell(1, 5), "USSR");
  // Anna does not command the USSR: its offence and breaking are hidden.
  EXPECT_EQ(form->Grid.Cell(1, 7), "1 M");
  EXPECT_EQ(form->Grid.Cell(1, 9), "?");
  EXPECT_NE(form->Grid.Cell(1, 2).find("(0 M)"), std::string::npos);
  EXPECT_NE(form->Grid.Cell(1, 4), "?");
  EXPECT_TRUE(form->MarkersEnabled);
  const TPactMarkersForm markers(session(), pact);
  // The Soviet offensive marker has the value 3, but Anna sees just an "X" and a count of 1. The
  // defensive marker is open to her, so its value 2 is listed and totalled.
  EXPECT_EQ(markers.Lists[2], (std::vector<std::string>{"X"}));
  EXPECT_EQ(markers.Totals[2], "Count: 1");
  EXPECT_EQ(markers.Lists[3], (std::vector<std::string>{"2"}));
  EXPECT_EQ(markers.Totals[3], "Total: 2");
  // A pact without markers leaves "Markers" disabled.
  pact.Country2->OEntry.Delete(0);
  pact.Country2->DEntry.Delete(0);
  session().view.pactForm.reset();
  EXPECT_FALSE(Shown()->MarkersEnabled);
}

TEST_F(PactFormTest, WithOnePactTheMoveDialogHidesTheOtherPactAndMovesOnce) {
  TNeutralityPact& pact = *pacts().GetItem(0);
  pact.Country1->OEntry.Add(4);
  TPactMarkerMoveForm move(session());
  move.FormShow();
  EXPECT_FALSE(move.Grid2Visible);
  // Moving a marker to another pact needs a second pact, so only the move between the offensive
  // and defensive pools of this one is offered.
  EXPECT_FALSE(move.MoveOEnabled);
  EXPECT_TRUE(move.MoveODEnabled);
  EXPECT_EQ(move.OffList1, (std::vector<std::string>{"4"}));
  move.MoveMarker(0, 0);
  EXPECT_EQ(Logged("368"), 1);
  EXPECT_TRUE(pact.Country1->OEntry.Items().empty());
  EXPECT_EQ(pact.Country1->DEntry.Items(), (std::vector<std::uint8_t>{4}));
  // The marker of 4 now lies in the defensive pool, but the form has already made its move, so
  // this call logs nothing.
  move.MoveMarker(1, 0);
  EXPECT_EQ(Logged("368"), 1) << "one move per opening";
}

TEST_F(PactFormTest, ClosingInTheEntryPhaseEndsTheLocalPowersPart) {
  shell().dialogFakes[TPactODForm::kDialogNumber] = [] { return 2; };
  // The fake plays the user while the dialog is open: two draws, as closing is not enabled before
  // both markers are placed, and then the close. It finds the form through the session, which must
  // hold it by then and lets go of it afterwards.
  shell().dialogFakes[TNeutralityPactForm::kDialogNumber] = [this] {
    auto form = session().view.pactForm;
    form->BOffDefClick();
    form->BOffDefClick();
    form->BCloseClick();
    return 1;
  };
  game().PactDialogFinished = true;
  OpenGameDialog(session(), TNeutralityPactForm::kDialogNumber);
  EXPECT_TRUE(game().PactDialogFinished);
  EXPECT_EQ(session().view.pactForm, nullptr);
  EXPECT_EQ(Logged("367"), 2);
}

// The dialog open on the deciding computer is saved with its stage,
// markers and pacts, restored, and saved again alike; what the computers
// compare leaves it out.
TEST(PactWindowSection, AnOpenPactDialogIsSavedRestoredAndSavedAlike) {
  ShippedProgramFolder shipped;
  TempFolder folder;
  Computer original;
  Computer restored;
  std::string text;
  {
    // The original session is the current one only inside this block; the restored session gets
    // its own scope further down.
    SessionScope scope(original.session);
    NewSoloGame(original, shipped, TScenarioType::scGlobalWar);
    ASSERT_NE(original.session.Game(), nullptr);
    ASSERT_NE(original.session.neutralityPacts, nullptr);
    ASSERT_GE(original.session.neutralityPacts->Count(), 1);
    auto form = EnsureNeutralityPactForm(original.session);
    // The state is set by hand, halfway through the drawing: two markers, both for pact 0, with
    // one still to draw. That way the stage and the markers left cannot be mistaken for a fresh
    // form's.
    form->TotalChits = 2;
    form->Pacts = {0, 0};
    form->SetStage(2);
    form->SetChitsLeft(1);
    form->ChitsDrawn = true;
    text = SavedGameText(original.session, false, "|Sunday, Jan 1, 2024 1:00 pm|");
    EXPECT_NE(text.find("\n0,NPForm\r\n1,2,2,-1\r\n0,0,Pacts\r\n"), std::string::npos);
    // The text the computers compare writes -1 where a closed dialog stands, so an open dialog on
    // one computer does not make the two differ.
    EXPECT_NE(SharedSavedGameText(original.session).find("\n-1,NPactForm\r\n"), std::string::npos);
  }
  ASSERT_TRUE(RestoreSavedText(restored, shipped, folder, "Pacts.GAM", text, TRestoreBy::Command));
  SessionScope scope(restored.session);
  ASSERT_NE(restored.session.view.pactForm, nullptr);
  EXPECT_EQ(restored.session.view.pactForm->Stage(), 2);
  EXPECT_EQ(restored.session.view.pactForm->ChitsLeft(), 1);
  const std::string again = SavedGameText(restored.session, false, "|Sunday, Jan 1, 2024 1:00 pm|");
  EXPECT_NE(again.find("\n0,NPForm\r\n1,2,2,-1\r\n0,0,Pacts\r\n"), std::string::npos);
  // A marker naming a pact the table lacks is refused.
  std::string bad = text;
  const std::size_t at = bad.find("\r\n0,0,Pacts\r\n");
  ASSERT_NE(at, std::string::npos);
  // The 13 characters replaced are the whole search text, line ends included. The second marker
  // now names pact 99, which is not in the table, and the restore must fail as a whole.
  bad.replace(at, 13, "\r\n0,99,Pacts\r\n");
  Computer third;
  EXPECT_FALSE(RestoreSavedText(third, shipped, folder, "Bad.GAM", bad, TRestoreBy::Command));
}

}  // namespace neutrality_pact_form_test
}  // namespace veltrana::testing
