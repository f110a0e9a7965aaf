/*
 * Runs the dice result window over its model and checks that an entry outside the range disables
 * OK, and that closing the window leaves the drawn roll in place.
 */
#include "game/forms/dice_form_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "game/dice_form.h"
#include "support/session_fixture.h"

namespace veltrana {
namespace {

TEST(DiceFormView, TheFieldDrivesOKAndTheCloseBoxKeepsTheDrawnRoll) {
  testing::Computer computer;
  SessionScope scope(computer.session);
  TDiceForm model(computer.session);
  model.FillEntry("Attack", 1, 10, 7, 12, TDiceForm::kNoUnit);
  DiceFormView view(model);
  EXPECT_EQ(view.windowTitle(), "Results of Dice Roll");
  auto* ok = view.findChild<QPushButton*>("OK");
  auto* field = view.findChild<QLineEdit*>("NumberI");
  EXPECT_EQ(field->text(), "7");
  EXPECT_TRUE(ok->isEnabled());
  EXPECT_EQ(view.findChild<QLabel*>("IRange")->text(), "Range: 1..10");
  // Queued before Execute, because the timer fires only once events are processed there.
  QTimer::singleShot(0, &view, [&view, field, ok] {
    field->setText("11");
    // QLineEdit emits textEdited for user edits only, not for setText, so the signal is sent by
    // hand.
    emit field->textEdited("11");
    EXPECT_FALSE(ok->isEnabled());
    view.close();  // the close box
  });
  view.Execute();
  EXPECT_EQ(model.Roll(), 7);
}

}  // namespace
}  // namespace veltrana
