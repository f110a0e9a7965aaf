// The dice form's model: the OK rule of the entry mode, the report mode,
// the roll handed back through the close box, the colours of the local
// major power and a saved position kept on the desktop.

#include "game/dice_form.h"

#include <gtest/gtest.h>

#include "game/session.h"
#include "support/game_fixture.h"

namespace veltrana {
namespace dice_form_test {

using MC = TMajorCountries;
constexpr int kNone = TDiceForm::kNoUnit;

class DiceFormTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Mode 0 is solitaire, with Germany as the local power. The form takes its colours from that
    // power, so the colour test depends on it.
    Build(0);
  }
};

TEST_F(DiceFormTest, EntryModeEnablesOKOnlyWithinTheRange) {
  TDiceForm form(session());
  // The form enters itself in the session's view when it is constructed, and its destructor takes
  // it out again.
  EXPECT_EQ(session().view.diceForm, &form);
  // The numbers are the range 1 to 10, the drawn roll 7 that fills the entry, and unit 12 with no
  // second unit.
  form.FillEntry("Attack", 1, 10, 7, 12, kNone);
  form.FormShow();
  EXPECT_EQ(form.NumberIText, "7");
  EXPECT_EQ(form.IRange, "Range: 1..10");
  EXPECT_EQ(form.Prompt, "Attack:");
  EXPECT_TRUE(form.OKEnabled);
  // Both ends of the range count as legal. The text must be a number as a whole, so "5x" is
  // refused although it begins with one.
  const struct {
    const char* text;
    bool ok;
  } cases[] = {{"0", false}, {"11", false}, {"10", true}, {"1", true},
               {"", false},  {"x", false},  {"5x", false}};
  for (const auto& c : cases) {
    form.NumberIChange(c.text);
    EXPECT_EQ(form.OKEnabled, c.ok) << c.text;
  }
  // The last case left OK disabled, so a legal number has to go in before the click.
  form.NumberIChange("3");
  form.OKClick();
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(form.Roll(), 3);
}

TEST_F(DiceFormTest, TheCloseBoxNeverHandsBackARollOutOfRange) {
  for (const char* text : {"0", "11", "", "abc"}) {
    TDiceForm form(session());
    form.FillEntry("Attack", 1, 10, 7, 12, kNone);
    form.FormShow();
    form.NumberIChange(text);
    form.CloseBoxClick();
    // Whatever was typed, the drawn 7 comes back. The close box works while OK is disabled, so
    // Roll has to guard the range itself.
    EXPECT_EQ(form.Roll(), 7) << text;
  }
  // A legal number stays the player's pick.
  TDiceForm form(session());
  form.FillEntry("Attack", 1, 10, 7, 12, kNone);
  form.NumberIChange("2");
  form.CloseBoxClick();
  EXPECT_EQ(form.Roll(), 2);
}

TEST_F(DiceFormTest, UnitsDecideThePictures) {
  TDiceForm two(session());
  two.FillEntry("Attack", 1, 10, 7, 12, 40);
  EXPECT_TRUE(two.TwoDiceVisible);
  EXPECT_FALSE(two.OneDieVisible);
  EXPECT_EQ(two.PicTwo1, 12);
  EXPECT_EQ(two.PicTwo2, 40);
  // With two units the data panel shows the first one, 12, and not 40.
  EXPECT_EQ(two.UnitDataDice, 12);

  TDiceForm one(session());
  one.FillReport("Bombing", "Roll = 6.", 30, kNone);
  one.FormShow();
  EXPECT_TRUE(one.OneDieVisible);
  EXPECT_EQ(one.PicOne, 30);
  EXPECT_EQ(one.RollInteger, "Roll = 6.");
  EXPECT_FALSE(one.NumberIVisible);
  EXPECT_TRUE(one.OKEnabled);  // at once in report mode
  EXPECT_EQ(one.Height, TDiceForm::kHeight);

  TDiceForm none(session());
  // There is no FormShow in this case: FillReport alone must already have hidden the pictures and
  // moved the buttons.
  none.FillReport("Weather", "Roll = 3.", kNone, kNone);
  EXPECT_FALSE(none.UnitDataDiceVisible);
  EXPECT_FALSE(none.OneDieVisible);
  EXPECT_FALSE(none.TwoDiceVisible);
  // Without units both the die picture and the data panel fall away, and the form gets shorter by
  // exactly their two heights.
  EXPECT_EQ(none.Height,
            TDiceForm::kHeight - TDiceForm::kOneDieHeight - TDiceForm::kUnitDataDiceHeight);
  EXPECT_EQ(none.OKTop, TDiceForm::kOneDieTop + 12);
  EXPECT_EQ(none.DiceHelpButTop, none.OKTop);
}

TEST_F(DiceFormTest, LabelsTakeTheLocalPowersColoursButTheUnitedStates) {
  TDiceForm form(session());
  form.FormShow();  // Germany
  EXPECT_EQ(form.PanelColor, 0xA9A9AA);
  EXPECT_EQ(form.FontColor, 0x000000);
  EXPECT_TRUE(form.LabelsInPowerColours);
  game().FLocalMajorPower = major(MC::mcUnitedStates);
  // The colours are read again at each showing, so a change of the local power has no effect on
  // the form before this call.
  form.FormShow();
  EXPECT_EQ(form.PanelColor, 0x5AAE3A);
  EXPECT_EQ(form.FontColor, 0xFFFFFF);
  // The panel and font colours are still set for the United States. Only the flag that applies
  // them to the labels is off.
  EXPECT_FALSE(form.LabelsInPowerColours);
}

TEST_F(DiceFormTest, ASavedPositionIsKeptOnTheDesktop) {
  session().view.mainWindowPlace = {165, 0, 896, 200};
  session().view.DesktopBounds = {0, 0, 1920, 1080};
  {
    // The braces end the form's life here, so that the check after them can see the pointer in the
    // view cleared.
    TDiceForm form(session());
    EXPECT_EQ(form.Left, 165);
    EXPECT_EQ(form.Top, 180);
    form.FormShow();  // no saved position: it stays
    EXPECT_EQ(form.Left, 165);
  }
  EXPECT_EQ(session().view.diceForm, nullptr);
  const struct {
    int left, top, wantLeft, wantTop;
  } cases[] = {
      {-50, -10, 0, 0},
      {1900, 1000, 1920 - TDiceForm::kWidth, 1080 - TDiceForm::kHeight},
      {100, 100, 100, 100},
  };
  for (const auto& c : cases) {
    // The saved place is set before the form is made and takes effect in FormShow. From 1900 the
    // form would pass the right edge at 1920, so it moves left until it just fits.
    session().view.diceFormLayoutPlace = SessionView::FormPlace{c.left, c.top, 0, 0};
    TDiceForm form(session());
    form.FormShow();
    EXPECT_EQ(form.Left, c.wantLeft) << c.left;
    EXPECT_EQ(form.Top, c.wantTop) << c.top;
  }
  // Larger than the desktop: the left and top edges win.
  session().view.DesktopBounds = {0, 0, 200, 200};
  session().view.diceFormLayoutPlace = SessionView::FormPlace{-20, -20, 0, 0};
  TDiceForm narrow(session());
  narrow.FormShow();
  // Pulling the right edge inside would give 200 less the form's width, which is below zero. The
  // limit at 0 has to be applied last to win.
  EXPECT_EQ(narrow.Left, 0);
  EXPECT_EQ(narrow.Top, 0);
}

}  // namespace dice_form_test
}  // namespace veltrana
