// The main window's model: its creation, where it goes and how big it is,
// its timers and idle check, and when it lets the program close or a game go.

#include "ui/main_form.h"

#include <gtest/gtest.h>

#include "game/central_control.h"
#include "game/krov_game.h"
#include "recordlog/grl_state.h"
#include "support/session_fixture.h"
#include "support/temp_folder.h"
#include "ui/query_save_game.h"

namespace veltrana {
namespace {

using platform::TimerId;

// Builds a main form on the session that the base fixture supplies. The tests drive it through the
// session's scripted timers, message boxes and shell, and read the results from the form, the
// session's control flags and the shell's counters.
class MainFormTest : public testing::SessionTest {
 protected:
  // The user folder must be set before FormCreate, which settles the options: the fresh folder
  // holds no options file, so the defaults stand. The folder is declared ahead of the form and so
  // outlives it.
  MainFormTest() {
    program().userFolder = folder.Str();
    form.FormCreate();
  }
  testing::TempFolder folder;
  TMainForm form{session()};
};

TEST_F(MainFormTest, CreationSetsTheWindowUpInItsOrder) {
  EXPECT_FALSE(timers().Enabled(TimerId::GameDataControlTimer));
  EXPECT_FALSE(timers().Enabled(TimerId::MailBlinkTimer));
  // Creation alone leaves the idle check off; it is FormShow that turns it on.
  EXPECT_FALSE(form.IdleCheck());
  EXPECT_EQ(form.Caption, "Veltrana");
  EXPECT_EQ(form.MainFormMaximumHeight, 200);
  // Nine buttons at a step of 42, so the last one starts at 8 * 42 = 336.
  EXPECT_EQ(form.FlagButtonLefts, (std::array<int, 9>{0, 42, 84, 126, 168, 210, 252, 294, 336}));
  EXPECT_EQ(form.ReservedNames.size(), 7u);
  // The literal is split because a hex escape takes every hex digit that follows: unsplit, the
  // letter a would be read as part of \xA9.
  EXPECT_EQ(form.ReservedNames[0],
            "B\xC3\xA9"
            "arn");
  EXPECT_EQ(form.ReservedNames[5], "Dravek");
  EXPECT_EQ(session().view.options.AutoscrollSpeed, 5);  // read from no file
  EXPECT_FALSE(form.DoneEnabled);
  EXPECT_FALSE(form.Mail());
  EXPECT_EQ(session().view.DesktopBounds, (SessionView::DesktopRect{0, 0, 1920, 1080}));
}

TEST_F(MainFormTest, StatusPanelsFollowTheScreensScale) {
  computer.scripted.monitors().pixelsPerInch = 144;
  TMainForm scaled(session());
  scaled.FormCreate();
  // The fixture's form was created before the density changed and serves as the measure. The
  // product is taken before the division, since 3 / 2 alone would be 1 in integers.
  EXPECT_EQ(scaled.StatusTurnWidth, form.StatusTurnWidth * 3 / 2);
  EXPECT_EQ(scaled.StatusPhaseWidth, form.StatusPhaseWidth * 3 / 2);
}

TEST_F(MainFormTest, ShowingPlacesTheStripAtTheTopOrWhereTheLayoutSays) {
  form.FormShow();
  EXPECT_EQ(form.Bounds, (TFormRect{165, 0, 896, 200}));
  EXPECT_TRUE(form.IdleCheck());
  EXPECT_EQ(form.MonitorCount, 1);

  // Only the left and top of the layout's rectangle are used: its 1200 by 300 gives way to the
  // strip's own 896 by 200. The left edge, 1930, lies on the second monitor, which begins at 1920.
  form.LayoutMainWindowRect = TFormRect{1930, 40, 1200, 300};
  computer.scripted.monitors().rects.push_back({1920, 0, 3840, 1080});
  form.FormShow();  // as after a change of the display settings
  EXPECT_EQ(form.Bounds, (TFormRect{1930, 40, 896, 200}));
  EXPECT_EQ(form.MonitorCount, 2);
}

TEST_F(MainFormTest, AResizeIsPutBackWithinTheStrip) {
  struct Case {
    int width, height, wantWidth, wantHeight;
  };
  // The width has a floor of 896 and no ceiling here, the height a ceiling of 200 and no floor. So
  // 500 by 100 becomes 896 by 100, and 895 by 201 misses each bound by one.
  for (const Case& c : {Case{500, 100, 896, 100}, Case{1200, 450, 1200, 200},
                        Case{896, 200, 896, 200}, Case{895, 201, 896, 200}}) {
    int w = c.width;
    int h = c.height;
    // FormResize corrects the proposed size in place, so w and h hold the result afterwards.
    form.FormResize(w, h);
    EXPECT_EQ(w, c.wantWidth) << c.width;
    EXPECT_EQ(h, c.wantHeight) << c.height;
  }
}

TEST_F(MainFormTest, TheFirstTickOfTheMainTimerRunsTheControlStepOnce) {
  form.FormShow();
  // The first tick fires and runs the step; the later ones return false, because the idle check no
  // longer keeps the timer going.
  EXPECT_TRUE(timers().Tick(TimerId::MainKROVTimer));
  EXPECT_EQ(shell().openingScreens, 1);  // no game: the opening screen
  EXPECT_FALSE(timers().Tick(TimerId::MainKROVTimer));
  EXPECT_FALSE(timers().Tick(TimerId::MainKROVTimer));
  EXPECT_EQ(shell().openingScreens, 1);
  EXPECT_TRUE(session().control.ProgramClosing);  // the opening screen answered quit
}

TEST_F(MainFormTest, TheIdleCheckWhileTheStepIsBusyIsOnlyMarked) {
  session().control.ControlStepBusy = true;
  SetIdleCheckOn(session());
  EXPECT_FALSE(form.IdleCheck());
  EXPECT_TRUE(session().control.IdleCheckPending);
  // Asking twice while busy still leaves one pending mark, and a single SetIdleCheckOff clears it.
  SetIdleCheckOn(session());
  EXPECT_FALSE(form.IdleCheck());
  SetIdleCheckOff(session());
  EXPECT_FALSE(session().control.IdleCheckPending);
  session().control.ControlStepBusy = false;
  SetIdleCheckOn(session());
  EXPECT_TRUE(form.IdleCheck());
}

TEST_F(MainFormTest, NoTimerRunsAStepInsideAnother) {
  // A box of the step runs a modal loop, in which the timers go on firing.
  session().control.ControlStepBusy = true;
  // Set on the form directly, since SetIdleCheckOn would only mark the check as pending while the
  // step is busy, and the timer would then not fire.
  form.SetIdleCheck(true);
  // True says that the timer fired, not that a step ran: the tick turns the idle check off and
  // leaves it pending for later.
  EXPECT_TRUE(timers().Tick(TimerId::MainKROVTimer));
  EXPECT_EQ(shell().openingScreens, 0);
  EXPECT_TRUE(session().control.IdleCheckPending);
  EXPECT_FALSE(form.IdleCheck());

  timers().SetEnabled(TimerId::GameDataControlTimer, true);
  // A null record is enough, as only its presence in the list counts and the busy step keeps it
  // from being handled.
  session().GRL().MessageGRLsReceived.push_back(nullptr);
  EXPECT_TRUE(timers().Tick(TimerId::GameDataControlTimer));
  EXPECT_EQ(shell().openingScreens, 0);
}

TEST_F(MainFormTest, TheReceivedRecordsTimerStepsOnlyWhileRecordsWait) {
  timers().SetEnabled(TimerId::GameDataControlTimer, true);
  timers().Tick(TimerId::GameDataControlTimer);
  EXPECT_EQ(shell().openingScreens, 0);
  session().GRL().MessageGRLsReceived.push_back(nullptr);
  // LastGRLDispatched is an index into the received records: with one record, 0 means that none is
  // waiting, and -1 that the record at 0 still is.
  session().GRL().LastGRLDispatched = 0;  // already moved on
  timers().Tick(TimerId::GameDataControlTimer);
  EXPECT_EQ(shell().openingScreens, 0);
  session().GRL().LastGRLDispatched = -1;
  timers().Tick(TimerId::GameDataControlTimer);
  EXPECT_EQ(shell().openingScreens, 1);
  // Dispatched but not applied yet: in online play the next step applies it.
  session().GRL().LastGRLDispatched = 0;
  // A record waiting for its decision calls for a step only in online play, so the first tick
  // below leaves the count at 1 and the second, with NetPlayActive set, raises it to 2.
  session().GRL().DecisionGRLs.push_back(nullptr);
  // A step would show the opening screen again.
  session().control.OpeningState = 0;
  session().control.ControlStepBusy = false;
  timers().SetEnabled(TimerId::GameDataControlTimer, true);
  timers().Tick(TimerId::GameDataControlTimer);
  EXPECT_EQ(shell().openingScreens, 1);
  session().GRL().NetPlayActive = true;
  timers().Tick(TimerId::GameDataControlTimer);
  EXPECT_EQ(shell().openingScreens, 2);
}

TEST_F(MainFormTest, TheEndOfPhaseButtonBlinksWhileEnabledWithBlinkOn) {
  form.EnableDone(true);
  EXPECT_TRUE(timers().Enabled(TimerId::KROVGoTimer));
  // The starting state is remembered rather than assumed; the tick must flip it and the glyph must
  // follow.
  const bool before = form.GoIsOn;
  timers().Tick(TimerId::KROVGoTimer);
  EXPECT_NE(form.GoIsOn, before);
  EXPECT_EQ(form.DoneGlyph, before ? "GoOff" : "GoOn");
  form.EnableDone(false);
  EXPECT_FALSE(timers().Enabled(TimerId::KROVGoTimer));
  // Disabling puts the lit glyph back, whichever half of the blink it stopped in.
  EXPECT_EQ(form.DoneGlyph, "GoOn");

  session().view.options.Blink = false;
  form.EnableDone(true);
  EXPECT_FALSE(timers().Enabled(TimerId::KROVGoTimer));
  EXPECT_EQ(form.DoneGlyph, "GoOn");  // steadily on
}

TEST_F(MainFormTest, TheChatButtonBlinksTheMailIn) {
  timers().SetEnabled(TimerId::MailBlinkTimer, true);
  timers().Tick(TimerId::MailBlinkTimer);
  // Mail stays true through both ticks; only ChatVisible alternates.
  EXPECT_TRUE(form.Mail());
  EXPECT_TRUE(form.ChatVisible);
  timers().Tick(TimerId::MailBlinkTimer);
  EXPECT_FALSE(form.ChatVisible);
  EXPECT_TRUE(form.Mail());
}

// Closing the program: whether a game is in hand decides.
TEST_F(MainFormTest, WithNoGameTheProgramClosesWithoutAQuestion) {
  // Turned on first, so that finding it off afterwards shows that closing stopped it.
  form.SetIdleCheck(true);
  EXPECT_TRUE(form.FormCloseQuery());
  EXPECT_TRUE(messages().Asked().empty());
  EXPECT_TRUE(session().control.ProgramClosing);
  EXPECT_FALSE(form.IdleCheck());
}

TEST_F(MainFormTest, ATutorialRefusesToCloseWithItsMessage) {
  session().CreateGame();
  session().control.TutorialActive = true;
  // A running tutorial is refused with an error box before any question about the game is asked,
  // and ProgramClosing stays false so the program carries on.
  EXPECT_FALSE(form.FormCloseQuery());
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].kind, platform::MessageKind::Error);
  EXPECT_EQ(messages().Shown()[0].text,
            "To terminate an Interactive Tutorial use that form's Terminate Button.");
  EXPECT_FALSE(session().control.ProgramClosing);
}

TEST_F(MainFormTest, ASetUpBeingRestoredRefusesSilently) {
  session().CreateGame();
  // Neither a message nor a question may appear here, and the game must survive the refused close.
  form.LoadingSetup = true;
  EXPECT_FALSE(form.FormCloseQuery());
  EXPECT_TRUE(messages().Shown().empty());
  EXPECT_TRUE(messages().Asked().empty());
  EXPECT_NE(session().Game(), nullptr);
}

TEST_F(MainFormTest, ClosingFollowsTheQuestionToLeaveTheGame) {
  session().CreateGame();
  // The answer has to be queued before the close is tried. No keeps both the game and the program;
  // Yes below frees the game and only then lets the program close.
  messages().ExpectYesNo(query_save_ids::kCannotSave, false);
  EXPECT_FALSE(form.FormCloseQuery());
  EXPECT_NE(session().Game(), nullptr);
  EXPECT_FALSE(session().control.ProgramClosing);

  messages().ExpectYesNo(query_save_ids::kCannotSave, true);
  EXPECT_TRUE(form.FormCloseQuery());
  EXPECT_EQ(session().Game(), nullptr);
  EXPECT_TRUE(session().control.NoGameActive);
  EXPECT_TRUE(session().control.ProgramClosing);
}

TEST_F(MainFormTest, LeavingTheGameGoesBackToTheOpeningScreen) {
  session().CreateGame();
  session().control.NoGameActive = false;
  // Any value but 0 will do: leaving the game must reset it to 0, from which the next main timer
  // tick shows the opening screen again.
  session().control.OpeningState = 3;
  shell().mainWindowShown = true;
  messages().ExpectYesNo(query_save_ids::kCannotSave, false);
  form.ACloseExecute();
  EXPECT_NE(session().Game(), nullptr);
  EXPECT_FALSE(form.IdleCheck());  // off until the next command
  EXPECT_TRUE(shell().mainWindowShown);

  messages().ExpectYesNo(query_save_ids::kCannotSave, true);
  form.ACloseExecute();
  EXPECT_EQ(session().Game(), nullptr);
  EXPECT_FALSE(shell().mainWindowShown);
  EXPECT_EQ(session().control.OpeningState, 0);
  EXPECT_TRUE(form.IdleCheck());
  timers().Tick(TimerId::MainKROVTimer);
  EXPECT_EQ(shell().openingScreens, 1);
}

TEST_F(MainFormTest, ASavableGameIsOfferedToBeSavedInThreeLines) {
  session().CreateGame();
  session().view.saveCommandEnabled = true;
  session().view.savedFileName = "/games/Barbarossa.GAM";
  messages().ExpectQuestion(query_save_ids::kSaveFirst, platform::YesNoCancel::Cancel);
  // False means that the caller must not go on: Cancel keeps the game.
  EXPECT_FALSE(QuerySaveGame(session(), false));
  ASSERT_EQ(messages().questionLines.size(), 1u);
  EXPECT_EQ(messages().questionLines[0],
            (std::array<std::string, 3>{
                "Save the current game?",
                "WARNING: If you answer yes, the current game will overwrite the file:",
                "/games/Barbarossa.GAM"}));

  // For the unnamed file the question names the file itself and has no overwrite warning, so its
  // third line is empty. Answering No still returns true, and the game is gone.
  session().view.savedFileName = UnnamedFile(session());
  messages().ExpectQuestion(query_save_ids::kSaveFirst, platform::YesNoCancel::No);
  EXPECT_TRUE(QuerySaveGame(session(), false));
  EXPECT_EQ(
      messages().questionLines[1],
      (std::array<std::string, 3>{"Save the current game as:", UnnamedFile(session()) + "?", ""}));
  EXPECT_EQ(session().Game(), nullptr);
  EXPECT_EQ(shell().mainCaption, "Veltrana") << "the game left, its file is no longer named";

  // A new game, never saved, is offered to be saved under the unnamed file:
  // the player is not warned that "(No Name)" will be overwritten.
  session().CreateGame();
  session().view.saveCommandEnabled = true;
  session().view.savedFileName = "(No Name)";
  messages().ExpectQuestion(query_save_ids::kSaveFirst, platform::YesNoCancel::Cancel);
  EXPECT_FALSE(QuerySaveGame(session(), false));
  // The questions add up over the whole test, so this third one is found at index 2.
  ASSERT_EQ(messages().questionLines.size(), 3u);
  EXPECT_EQ(messages().questionLines[2][0], "Save the current game as:");
}

TEST_F(MainFormTest, AMissingPictureIsTracedByItsFile) {
  // The bare name gains its folder and the .BMP extension in GameBitmapFileName, and the trace
  // must show that full file.
  form.GlyphMissing(form.GameBitmapFileName("OnButton"));
  EXPECT_TRUE(trace().Has("Can't open"));
  EXPECT_TRUE(trace().Has("Icon Bitmaps/OnButton.BMP"));
}

}  // namespace
}  // namespace veltrana

namespace veltrana {
namespace {

TEST_F(MainFormTest, TheSettingsCommandWaitsForAGameThatIsNotBusy) {
  EXPECT_FALSE(form.AInterfaceSettingsExecute());
  session().CreateGame();
  EXPECT_TRUE(form.AInterfaceSettingsExecute());
  // A game in hand is not enough: while one is being restored the command is refused again.
  session().control.RestoringGame = true;
  EXPECT_FALSE(form.AInterfaceSettingsExecute());
}

}  // namespace
}  // namespace veltrana
