// The note dialog's view shown once on the offscreen platform: it shows the
// note, keeps OK disabled until a choice of where the note goes, and hands
// the text and the choice to the model.

#include "ui/forms/note_dialog_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <memory>

#include "../../units/stack_fixture.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "support/game_fixture.h"
#include "ui/note_dialog.h"
#include "units/land_unit.h"
#include "units/unit_table.h"

namespace veltrana {
namespace note_dialog_view_test {

using namespace testing;

TEST(NoteDialogView, ShowsTheNoteAndStoresItWhereTheChoiceSays) {
  Computer computer;
  SessionScope scope(computer.session);
  BuildTwoPlayerGame(computer, 2, 0);
  Session& s = computer.session;
  s.gameUnits = std::make_unique<TUnitTable>();
  BuildStackWorld(s);
  auto* corps = new TLandUnit("Corps", false, fixture::Germany, TUnitType::utInfantry, 1941);
  corps->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
  TPlayer& anna = *s.players->GetItem(0);
  anna.SetUnitNote(static_cast<std::uint16_t>(corps->ID), "Old");

  TNoteDialog model(s, *corps);
  QTimer::singleShot(0, [&model] {
    QDialog* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* d = qobject_cast<NoteDialogView*>(w)) shown = d;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->windowTitle().toStdString(), model.Caption);
    auto* memo = shown->findChild<QPlainTextEdit*>("NoteMemo");
    EXPECT_EQ(memo->toPlainText(), "Old");
    auto* ok = shown->findChild<QPushButton*>("OK");
    EXPECT_FALSE(ok->isEnabled());
    memo->setPlainText("Dig in");
    shown->findChildren<QRadioButton*>().front()->click();
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
  });
  ExecNoteDialog(model, nullptr);
  EXPECT_EQ(model.ModResult, TNoteDialog::mrOK);
  EXPECT_EQ(anna.GetUnitNote(static_cast<std::uint16_t>(corps->ID)), "Dig in");
}

}  // namespace note_dialog_view_test
}  // namespace veltrana
