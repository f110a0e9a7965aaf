// The unit menu and the note dialog, shown once offscreen through the Qt
// shell: the menu's rows for a German corps, a row chosen by its action; the
// note typed, where it goes chosen, OK.

#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "../units/stack_fixture.h"
#include "game/player.h"
#include "phases/impulse_fixture.h"
#include "qt/main_window.h"
#include "qt/qt_shell.h"
#include "qt/when_open.h"
#include "ui/main_form.h"
#include "ui/note_dialog.h"
#include "ui/unit_menu.h"
#include "units/land_unit.h"

namespace veltrana {
namespace unit_menu_views_test {

namespace fixture = testing::fixture;
using testing::WhenOpen;

// Gives each test a main window on a fresh session and one German infantry corps. The shell is
// called directly here, with a menu model or a note dialog, and not through the session's dialog
// numbers.
class UnitMenuViews : public testing::ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    window_ = std::make_unique<qt::MainWindow>(model_);
    qtShell_.Attach(window_.get());
    corps_ = new TLandUnit("XIX Corps", false, fixture::Germany, TUnitType::utInfantry, 1941);
    // The corps needs a place on the map, since the menu test hands its hex to BuildUnitMenu.
    corps_->MoveInto({TUnitPlacement::upOnMap, testing::kLand.x, testing::kLand.y, TTurn::tJanFeb},
                     false);
  }
  void TearDown() override {
    // Runs the pending deleteLater calls before the base class takes down the session.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ImpulseTest::TearDown();
  }

  TMainForm model_{session()};
  std::unique_ptr<qt::MainWindow> window_;
  qt::QtShell qtShell_;
  TUnit* corps_ = nullptr;
};

TEST_F(UnitMenuViews, TheMenuShowsTheUnitsRowsAndAnswersTheOneChosen) {
  const TUnitMenuModel model =
      BuildUnitMenu(session(), {corps_, corps_->Hex(), TUnitMenuOpener::StackViewer});
  QString renameCaption;
  bool nextUnitVisible = true;
  WhenOpen<QMenu>("UnitMenu", [&](QMenu& menu) {
    renameCaption = menu.findChild<QAction*>("ARename")->text();
    nextUnitVisible = menu.findChild<QAction*>("ANextUnit")->isVisible();
    // Return triggers the active action, so the row is made active first; the menu then closes and
    // ShowPopupMenu answers with that action's name.
    menu.setActiveAction(menu.findChild<QAction*>("ANote"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&menu, &enter);
  });
  EXPECT_EQ(qtShell_.ShowPopupMenu(model.Items, 10, 10), "ANote");
  EXPECT_EQ(renameCaption, "Rename 'XIX Corps'...");
  EXPECT_FALSE(nextUnitVisible) << "opened from a stack viewer";
}

TEST_F(UnitMenuViews, TheNoteDialogTakesTheTextAndWhereItGoes) {
  TNoteDialog dialog(session(), *corps_);
  bool okAtFirst = true;
  WhenOpen<QDialog>("NoteDialog", [&](QDialog& view) {
    // Read before anything is typed or chosen, as the choice below enables the button.
    okAtFirst = view.findChild<QPushButton*>("OK")->isEnabled();
    view.findChild<QPlainTextEdit*>("NoteMemo")->setPlainText("Hold the bridge");
    // Takes the first radio button whatever its name; the note then lands with the player at index
    // 0, where the last expectation looks for it.
    view.findChildren<QRadioButton*>().front()->click();
    // A click on a disabled button does nothing, so the dialog would stay open if the choice had
    // not enabled OK.
    view.findChild<QPushButton*>("OK")->click();
  });
  qtShell_.ShowNoteDialog(dialog);
  EXPECT_FALSE(okAtFirst) << "OK waits for a choice";
  EXPECT_EQ(dialog.ModResult, TNoteDialog::mrOK);
  EXPECT_EQ(session().players->GetItem(0)->GetUnitNote(static_cast<std::uint16_t>(corps_->ID)),
            "Hold the bridge");
}

}  // namespace unit_menu_views_test
}  // namespace veltrana
