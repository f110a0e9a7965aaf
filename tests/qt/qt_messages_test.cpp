#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "qt/qt_platform.h"

namespace veltrana::qt {
namespace {

// Presses `button` on the message box with object name `id` once it is open.
void PressWhenOpen(const QString& id, QMessageBox::StandardButton button, QString* seenTitle,
                   QString* seenText) {
  QTimer::singleShot(0, [=] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (box != nullptr && box->isVisible() && box->objectName() == id) {
        *seenTitle = box->windowTitle();
        *seenText = box->text();
        box->button(button)->click();
        return;
      }
    }
    PressWhenOpen(id, button, seenTitle, seenText);
  });
}

TEST(QtMessages, AnErrorMessageShowsInItsTitledBox) {
  QtMessages messages;
  QString title, text;
  PressWhenOpen("load.failed", QMessageBox::Ok, &title, &text);
  messages.Show(platform::MessageKind::Error, "load.failed", "The map could not be loaded.");
  EXPECT_EQ(title, "Error Message");
  EXPECT_EQ(text, "The map could not be loaded.");
}

TEST(QtMessages, AYesNoQuestionAnswersWhatWasPressed) {
  QtMessages messages;
  QString title, text;
  PressWhenOpen("ask.yes", QMessageBox::Yes, &title, &text);
  EXPECT_TRUE(messages.AskYesNo("ask.yes", "Proceed?"));
  PressWhenOpen("ask.no", QMessageBox::No, &title, &text);
  EXPECT_FALSE(messages.AskYesNo("ask.no", "Proceed?"));
  PressWhenOpen("ask.cancel", QMessageBox::Cancel, &title, &text);
  EXPECT_EQ(messages.AskYesNoCancel("ask.cancel", "Save first?"), platform::YesNoCancel::Cancel);
}

}  // namespace
}  // namespace veltrana::qt
