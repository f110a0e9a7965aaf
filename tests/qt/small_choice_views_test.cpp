// The three small choices' views, each shown once offscreen through the
// dialog manager and the Qt shell's view registry, in Anna's game of every
// power.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "phases/impulse_fixture.h"
#include "qt/main_window.h"
#include "qt/qt_shell.h"
#include "qt/when_open.h"
#include "game/dialog_manager.h"
#include "ui/main_form.h"
#include "game/small_choice_forms.h"

namespace veltrana {
namespace small_choice_views_test {

using MC = TMajorCountries;
namespace fixture = testing::fixture;
using testing::WhenOpen;

// Joins the game session of the impulse fixture to real Qt views. A game dialog opened by number
// goes to the session's shell, whose entry for that number passes it on to qtShell_, so the game
// code under test runs as usual and gets its answer from a view.
class SmallChoiceViews : public testing::ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    window_ = std::make_unique<qt::MainWindow>(model_);
    qtShell_.Attach(window_.get());
    for (int n : {TPickSeaAreaForm::kDialogNumber, TSetControllingMPForm::kDialogNumber,
                  TSplitForm::kDialogNumber}) {
      // n is captured by value because the entry is called long after the loop variable has gone.
      shell().dialogFakes[n] = [this, n] { return qtShell_.ShowGameDialog(n); };
    }
  }
  void TearDown() override {
    // No event loop runs between tests, so widgets given to deleteLater would stay; they are
    // deleted here, while the window and the session still exist.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ImpulseTest::TearDown();
  }

  // The order of these members matters: they are destroyed from the last to the first, so the
  // shell goes before the window attached to it, and the window before the model it was built on.
  TMainForm model_{session()};
  std::unique_ptr<qt::MainWindow> window_;
  qt::QtShell qtShell_;
};

TEST_F(SmallChoiceViews, TheControllingMajorPowerIsChosenByItsButton) {
  major(MC::mcGermany)->CompletelyConquered = true;
  QString label;
  // Starts as true so that the expectation fails if the callback never looked.
  bool germanyShown = true;
  WhenOpen<QDialog>("SetControllingMPForm", [&](QDialog& view) {
    label = view.findChild<QLabel*>("SetControlllingLab")->text();
    germanyShown = view.findChild<QRadioButton*>("GermanyRadBut")->isVisible();
    view.findChild<QRadioButton*>("JapanRadBut")->click();
    view.findChild<QPushButton*>("OKBut")->click();
  });
  TGovernedArea& corsica = *session().countries->AllCountries.GetItem(fixture::Corsica);
  EXPECT_EQ(AskControllingMajorPower(session(), corsica, false), MC::mcJapan);
  EXPECT_EQ(label, "Choose the major power that conquers Corsica.");
  EXPECT_FALSE(germanyShown);
}

TEST_F(SmallChoiceViews, TheSplitFormsSpinEditsFollowTheModel) {
  session().view.splitForm = std::make_shared<TSplitForm>(5);
  TSplitForm& form = *session().view.splitForm;
  form.FormShow();
  int pointsAtStart = 0, pointsAfter = 0, maximum = 0;
  WhenOpen<QDialog>("SplitForm", [&](QDialog& view) {
    auto* points = view.findChild<QSpinBox*>("SPoints");
    pointsAtStart = points->value();
    maximum = points->maximum();
    // The spin box signals its change within setValue, so the points read next are already the
    // model's answer: made with 5, the form starts them at 2, and a number of 3 brings them to 1.
    view.findChild<QSpinBox*>("SNumber")->setValue(3);
    pointsAfter = points->value();
    view.findChild<QPushButton*>("OKBut")->click();
  });
  EXPECT_EQ(OpenGameDialog(session(), TSplitForm::kDialogNumber), TSplitForm::mrOK);
  EXPECT_EQ(pointsAtStart, 2);
  EXPECT_EQ(maximum, 4);
  EXPECT_EQ(pointsAfter, 1);
  EXPECT_EQ(form.SNumber, 3);
  // form refers to the object released here, so its last use has to come before.
  session().view.splitForm.reset();
}

TEST_F(SmallChoiceViews, TheSeaAreaPickerWithoutSectionsTakesADoubleClick) {
  session().view.pickSeaAreaForm = std::make_shared<TPickSeaAreaForm>(session());
  TPickSeaAreaForm& form = *session().view.pickSeaAreaForm;
  form.SetShowSection(false);
  QString title;
  bool sectionShown = true;
  WhenOpen<QDialog>("PickSeaAreaForm", [&](QDialog& view) {
    title = view.windowTitle();
    sectionShown = view.findChild<QGroupBox*>("RSection")->isVisible();
    auto* list = view.findChild<QListWidget*>("LSeaAreas");
    list->setCurrentRow(2);
    // Emitting the signal stands in for the mouse but selects nothing, so the row is made current
    // first. No OK button is pressed: the double click alone must both choose and close with mrOK.
    emit list->itemDoubleClicked(list->item(2));
  });
  EXPECT_EQ(OpenGameDialog(session(), TPickSeaAreaForm::kDialogNumber), TPickSeaAreaForm::mrOK);
  EXPECT_EQ(title, "Pick Sea Area");
  EXPECT_FALSE(sectionShown);
  EXPECT_EQ(form.SelectedName(), "Sea 2");
  session().view.pickSeaAreaForm.reset();
}

}  // namespace small_choice_views_test
}  // namespace veltrana
