/*
 * Drives the Qt shell's windows and message dialogs from inside their own event loops. A modal
 * call holds up its test until the window closes, so the code that inspects and closes the window
 * is queued first, through WhenOpen or a zero timer, and the call follows. That code copies what
 * it saw into locals of the test, which the expectations read once the call has returned.
 */
#include "qt/qt_shell.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "qt/qt_platform.h"
#include "qt/when_open.h"

namespace veltrana::qt {
namespace {

using testing::WhenOpen;

TEST(QtShell, TheSwitchFormCoversTheMainWindowAndNamesThePlayer) {
  QWidget main;
  main.setGeometry(40, 50, 896, 500);
  QtShell shell(&main);
  QString title, text;
  QRect covered;
  int buttonWidth = 0;
  WhenOpen<SwitchPlayerForm>(SwitchPlayerForm::kObjectName, [&](SwitchPlayerForm& form) {
    title = form.windowTitle();
    text = form.SwitchButton()->text();
    covered = form.geometry();
    buttonWidth = form.SwitchButton()->width();
    form.SwitchButton()->click();
  });
  shell.ShowSwitchPlayer("Switch To Ben");
  EXPECT_EQ(title, "Switch to the Other Player");
  EXPECT_EQ(text, "Switch To Ben");
  EXPECT_EQ(covered, main.geometry());
  EXPECT_EQ(buttonWidth, 200);  // a short name: the least width
}

TEST(QtShell, AnyKeyClosesTheSwitchFormAndTheButtonFitsANarrowForm) {
  QWidget main;
  // Too narrow for the button's least width of 200: the form takes the window's 150, and 150 - 30
  // leaves 120.
  main.setGeometry(0, 0, 150, 300);
  QtShell shell(&main);
  int buttonWidth = 0;
  WhenOpen<SwitchPlayerForm>(SwitchPlayerForm::kObjectName, [&](SwitchPlayerForm& form) {
    buttonWidth = form.SwitchButton()->width();
    // sendEvent delivers at once and takes no ownership, so the event can live on the stack. It
    // goes to the form itself, so the form's own key handling is tested and not the button's
    // answer to a space.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(&form, &key);
  });
  shell.ShowSwitchPlayer("Switch To Anna");
  EXPECT_EQ(buttonWidth, 120);  // the client width less 30
}

TEST(QtShell, DoneFollowsTheMainWindow) {
  QWidget main;
  QtShell shell(&main);
  shell.ShowMainFormEnableDone();
  EXPECT_TRUE(main.isVisible());
  EXPECT_TRUE(shell.DoneEnabled());
  shell.EnableDone(false);
  EXPECT_FALSE(shell.DoneEnabled());
  shell.HideMainWindow();
  EXPECT_FALSE(main.isVisible());
  // Nothing is expected of these two but that they return while the window is hidden.
  shell.Beep();
  shell.FixFlags();
}

// The file dialog's name field shows the name asked for: a plain name and a
// mask ("*.SET", as the set-up tray's Save Setup gives) alike.
TEST(QtShell, TheFileDialogShowsTheNameAskedFor) {
  QWidget main;
  QtShell shell(&main);
  for (const char* name : {"*.SET", ".SET", "Opening.GAM"}) {
    SCOPED_TRACE(name);
    // Tells the failures apart: this text stays if no dialog was ever seen, the other one means a
    // dialog without the field.
    QString shown = QStringLiteral("(no dialog)");
    std::function<void(QFileDialog&)> look = [&](QFileDialog& dialog) {
      auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      shown = edit != nullptr ? edit->text() : QStringLiteral("(no name field)");
      // Done even when the field was not found, as ChooseFile returns only once the dialog is
      // closed.
      dialog.reject();
    };
    // Whatever name the toolkit gives its dialog.
    std::function<void()> find = [&] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (dialog != nullptr && dialog->isVisible()) return look(*dialog);
      }
      // The timer holds a copy of find, but that copy still refers to this iteration's find and
      // look, which live until ChooseFile returns.
      QTimer::singleShot(0, find);
    };
    QTimer::singleShot(0, find);
    platform::Shell::FileDialogRequest request;
    request.title = "Save Setup";
    request.fileName = name;
    request.defaultExtension = "SET";
    request.filter = "Saved Setup Files|*.SET|Any file|*.*";
    request.save = true;
    EXPECT_EQ(shell.ChooseFile(request), std::nullopt);
    EXPECT_EQ(shown.toStdString(), name);
  }
}

TEST(QtMessagesDialogs, ChooseFromListAnswersTheChosenIndex) {
  QtMessages messages;
  WhenOpen<QInputDialog>("game.choose", [](QInputDialog& dialog) {
    dialog.setTextValue("Japan");
    dialog.accept();
  });
  EXPECT_EQ(messages.ChooseFromList("game.choose", "Choose", {"Germany", "Japan"}), 1);
  WhenOpen<QInputDialog>("game.choose", [](QInputDialog& dialog) { dialog.reject(); });
  // A cancelled list gives no value at all, which keeps it apart from index 0, the first item.
  EXPECT_EQ(messages.ChooseFromList("game.choose", "Choose", {"Germany", "Japan"}), std::nullopt);
}

TEST(QtMessagesDialogs, AskNumberKeepsTheRangeAndCannotBeCancelledWhenSoAsked) {
  QtMessages messages;
  platform::Messages::NumberRequest request;
  request.caption = "Roll Dice";
  request.prompt = "Weather:";
  request.low = 1;
  request.high = 10;
  request.value = 4;
  request.canCancel = false;
  int preset = 0;
  WhenOpen<QInputDialog>("dice.number", [&](QInputDialog& dialog) {
    dialog.reject();  // refused: asked again
    // Queued from inside the first callback so that it runs on a later turn and meets the second
    // asking; queued beside the first, it could act on the same dialog.
    WhenOpen<QInputDialog>("dice.number", [&](QInputDialog& again) {
      preset = again.intValue();
      again.setIntValue(15);  // beyond the range: kept within it
      again.accept();
    });
  });
  EXPECT_EQ(messages.AskNumber("dice.number", request), 10);
  EXPECT_EQ(preset, 4);
}

}  // namespace
}  // namespace veltrana::qt
