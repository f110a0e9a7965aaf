/*
 * Runs two dialogs through ShowPseudoModal, the second opened while the first still waits, and
 * checks that each call returns the number stored on the button pressed in its own dialog. While
 * the upper one waits the lower is disabled; at the end it is enabled again and the session's list
 * of pseudo-modal forms is empty.
 */
#include "qt/qt_form.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "game/session.h"
#include "qt/qt_platform.h"
#include "ui/pseudo_modal.h"

namespace veltrana::qt {
namespace {

// The dialog must already have a layout, since the button is added through it.
QPushButton* AddButton(QDialog& dialog, const char* name, int result) {
  auto* button = new QPushButton(QString::fromUtf8(name), &dialog);
  button->setObjectName(QString::fromUtf8(name));
  // No click handler is connected here; this property alone ties the button to its result.
  button->setProperty(kModalResultProperty, result);
  dialog.layout()->addWidget(button);
  return button;
}

TEST(QtForm, APseudoModalDialogReturnsTheResultOfTheButtonPressed) {
  Session session(MakeQtPlatform());
  SessionScope scope(session);

  QDialog lower;
  new QVBoxLayout(&lower);
  QDialog upper;
  new QVBoxLayout(&upper);
  AddButton(lower, "LowerOK", 1);
  AddButton(upper, "UpperOK", 1);
  QPushButton* cancel = AddButton(upper, "UpperCancel", 2);

  bool lowerDisabledMeanwhile = false;
  int upperResult = 0;
  QTimer::singleShot(0, [&] {
    // The lower form is on top: show the upper one over it.
    QTimer::singleShot(0, [&] {
      lowerDisabledMeanwhile = !lower.isEnabled();
      cancel->click();
    });
    // Blocks until the queued click on UpperCancel ends it with 2; only then does LowerOK end the
    // outer call with 1.
    upperResult = ShowPseudoModal(&QtForm::Of(&upper));
    lower.findChild<QPushButton*>("LowerOK")->click();
  });
  EXPECT_EQ(ShowPseudoModal(&QtForm::Of(&lower)), 1);
  EXPECT_EQ(upperResult, 2);
  EXPECT_TRUE(lowerDisabledMeanwhile);
  EXPECT_TRUE(lower.isEnabled());
  EXPECT_TRUE(session.view.pseudoModalForms.empty());
}

}  // namespace
}  // namespace veltrana::qt
