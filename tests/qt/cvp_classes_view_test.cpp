// The classes of a carrier air unit, shown once offscreen from the unit
// menu through the dialog manager and the Qt shell's view registry: the
// grid's cells in their class colours, and a key closes the form.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>

#include "phases/impulse_fixture.h"
#include "qt/main_window.h"
#include "qt/qt_shell.h"
#include "qt/when_open.h"
#include "panels/cvp_classes_form.h"
#include "ui/main_form.h"
#include "ui/unit_menu.h"
#include "units/air_unit.h"

namespace veltrana {
namespace cvp_classes_view_test {

namespace fixture = testing::fixture;
using testing::WhenOpen;

// Joins the impulse fixture to a real Qt main window and shell, so a dialog asked for by number
// opens as a widget.
class CVPClassesViews : public testing::ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    window_ = std::make_unique<qt::MainWindow>(model_);
    qtShell_.Attach(window_.get());
    // The scripted shell passes this one dialog number on to the Qt shell, whose result goes back
    // to the caller.
    shell().dialogFakes[TCVPClassesForm::kDialogNumber] = [this] {
      return qtShell_.ShowGameDialog(TCVPClassesForm::kDialogNumber);
    };
  }
  void TearDown() override {
    // Widgets released with deleteLater wait for an event loop; they are flushed here, before the
    // base class takes the session down.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ImpulseTest::TearDown();
  }

  // The window refers to the model, so the model is declared first and destroyed last.
  TMainForm model_{session()};
  std::unique_ptr<qt::MainWindow> window_;
  qt::QtShell qtShell_;
};

TEST_F(CVPClassesViews, TheMenusCommandShowsTheClassesInTheirColours) {
  auto* plane = new TAirUnit("Kaga Air", 1940, TUnitType::utCarrierAir, fixture::Japan);
  plane->SetClass1(1);
  // One change: class 1 until 1942, then class 3. The first period therefore ends in 1941, and the
  // second row shows "3".
  plane->SetClassChanges(1);
  plane->SetClassYear2(1942);
  plane->SetClassClass2(3);
  QString title, name, period, secondClass;
  QColor firstFill;
  bool shown = false;
  // Set up before the command runs, because the dialog opens and closes inside it; texts and
  // colour are copied out, as the view is gone by the checks.
  WhenOpen<QDialog>("CVPClassesForm", [&](QDialog& view) {
    shown = true;
    title = view.windowTitle();
    name = view.findChild<QLabel*>("LName")->text();
    auto* grid = view.findChild<QTableWidget*>("ClassesGrid");
    period = grid->item(0, 1)->text();
    secondClass = grid->item(1, 2)->text();
    firstFill = grid->item(1, 1)->background().color();
    // The key goes straight to the dialog and is what closes it; no button is clicked.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(&view, &key);
  });
  RunUnitMenuCommand(session(), {plane, plane->Hex(), TUnitMenuOpener::StackViewer}, "ACVPClasses");
  EXPECT_TRUE(shown);
  EXPECT_EQ(title, "Classes of a Carrier Air Unit");
  EXPECT_EQ(name, "Kaga Air");
  EXPECT_EQ(period, "1936-1941");
  EXPECT_EQ(secondClass, "3");
  EXPECT_EQ(firstFill, QColor(96, 176, 255));
  EXPECT_EQ(session().view.cvpClassesForm, nullptr);
}

}  // namespace cvp_classes_view_test
}  // namespace veltrana
