// The set-up tray's window shows its model: the groups, both unit lists and
// the buttons the model keeps visible and enabled; it passes clicks back and
// keeps the tray's width and height within the model's bounds.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include "../../units/stack_fixture.h"
#include "game/krov_game.h"
#include "setup/forms/setup_tray_view.h"
#include "game/setup_groups.h"
#include "game/setup_tray.h"
#include "support/game_fixture.h"
#include "support/session_fixture.h"
#include "units/naval_unit.h"
#include "units/unit_table.h"
#include "setup/new_game_fixture.h"
#include "support/scripted_player.h"
#include "support/two_computers.h"
#include "units/unit.h"

namespace veltrana::testing {
namespace {

// A mouse event of the left button on a list, as the window system gives it.
void Mouse(QListWidget* list, QEvent::Type type, QPoint at) {
  QWidget* viewport = list->viewport();
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(at), viewport->mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                    Qt::NoModifier);
  QApplication::sendEvent(viewport, &event);
}

TEST(SetupTrayView, TheWindowShowsTheTrayAndPassesItsClicksOn) {
  Computer computer;
  SessionScope scope{computer.session};
  TSetupForm model{computer.session};
  model.Groups = {"Germany or Austria", "Warsaw"};
  model.GroupsItemIndex = 1;
  model.AirViewer.Lines = {"F3 2/3", "Ready"};
  model.AirViewer.Selected = {false, true};
  model.LandNavalViewer.Lines = {"Ready"};
  model.Control(TTrayControl::ButSaveSetup).Visible = false;
  model.Control(TTrayControl::ButCV).Enabled = false;
  model.Control(TTrayControl::ButINF).Down = true;
  model.LandNavalCaption = "No Naval";
  model.Visible = true;

  SetupTrayView view{model};
  view.Show();
  EXPECT_TRUE(view.isVisible());
  EXPECT_TRUE(view.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  auto* groups = view.findChild<QListWidget*>(QStringLiteral("Groups"));
  ASSERT_NE(groups, nullptr);
  ASSERT_EQ(groups->count(), 2);
  EXPECT_EQ(groups->currentRow(), 1);
  auto* air = view.findChild<QListWidget*>(QStringLiteral("AirViewer"));
  ASSERT_EQ(air->count(), 2);
  EXPECT_EQ(air->item(0)->text().toStdString(), "F3 2/3");
  EXPECT_TRUE(air->item(1)->isSelected());
  EXPECT_EQ(view.findChild<QListWidget*>(QStringLiteral("LandNavalViewer"))->count(), 1);
  EXPECT_TRUE(view.findChild<QPushButton*>(QStringLiteral("ButSaveSetup"))->isHidden());
  EXPECT_FALSE(view.findChild<QPushButton*>(QStringLiteral("ButCV"))->isEnabled());
  EXPECT_TRUE(view.findChild<QPushButton*>(QStringLiteral("ButINF"))->isChecked());
  EXPECT_EQ(view.findChild<QPushButton*>(QStringLiteral("ButLandNaval"))->text().toStdString(),
            "No Naval");

  view.findChild<QPushButton*>(QStringLiteral("ButTaskForces"))->click();
  ASSERT_FALSE(computer.messages().Shown().empty());
  EXPECT_EQ(computer.messages().Shown().back().text, "This feature has not been coded yet.");

  // Narrower than the tray allows: back to its width; closing only hides.
  view.resize(600, 300);
  QApplication::processEvents();
  EXPECT_EQ(model.Width, 740);
  EXPECT_LE(model.Height, 215);
  EXPECT_LE(view.height(), 215);
  view.close();
  EXPECT_FALSE(model.Visible);
}

// The lists are rows of counters that take the tray's width less 488
// pixels: at the tray's least width a few units show side by side, and a
// player who widens the tray sees more of them at once; the height stays.
TEST(SetupTrayView, TheListsShowTheirUnitsSideBySideAndWidenWithTheTray) {
  Computer computer;
  SessionScope scope{computer.session};
  TSetupForm model{computer.session};
  model.Groups = {"Germany"};
  model.LandNavalViewer.Lines.assign(40, "");
  model.LandNavalViewer.Selected.assign(40, false);
  model.Visible = true;

  SetupTrayView view{model};
  view.Show();
  QApplication::processEvents();
  auto* air = view.findChild<QListWidget*>(QStringLiteral("AirViewer"));
  auto* list = view.findChild<QListWidget*>(QStringLiteral("LandNavalViewer"));
  ASSERT_EQ(list->count(), 40);
  // Whole 50 x 64 cells, counter and caption.
  const auto shown = [list] {
    int n = 0;
    for (int i = 0; i < list->count(); ++i) {
      n += list->viewport()->rect().contains(list->visualItemRect(list->item(i)));
    }
    return n;
  };
  for (const int width : {740, 1200}) {
    SCOPED_TRACE(width);
    view.resize(width, 215);
    QApplication::processEvents();
    EXPECT_EQ(model.Width, width);
    EXPECT_LE(view.height(), 215);
    EXPECT_EQ(list->width(), width - 488);
    EXPECT_EQ(air->width(), width - 488);
    EXPECT_GE(list->viewport()->height(), 64);
    const QRect first = list->visualItemRect(list->item(0));
    const QRect second = list->visualItemRect(list->item(1));
    EXPECT_EQ(second.top(), first.top());
    EXPECT_EQ(second.left() - first.left(), 50);
    EXPECT_EQ(shown(), (width - 488 - 2 * list->frameWidth()) / 50);
  }
}

// A click on a ship's line rewrites the lists; the double click that
// follows it still reaches the tray, which takes the whole naval list in
// hand, and its release gives no further click that would put the first
// ship back. Esc pressed in the tray, the window the player clicked last,
// puts them all back.
TEST(SetupTrayView, ADoubleClickTakesTheShipsInHandAndEscPutsThemBack) {
  Computer computer;
  SessionScope scope{computer.session};
  Session& s = computer.session;
  BuildTwoPlayerGame(computer, 0);
  s.gameUnits = std::make_unique<TUnitTable>();
  BuildStackWorld(s);
  s.Game()->BypassPhase(TPhase::pSetup);
  SetupGroups(s).SetupForm = std::make_unique<TSetupForm>(s);
  TSetupForm& model = *SetupFormOf(s);
  auto group = std::make_unique<TSetupStack>(TSetupLocation{}, 1);
  std::vector<TUnit*> ships;
  for (const char* name : {"1st Transport", "2nd Transport", "3rd Transport"}) {
    auto* ship = new TNavalUnit(name, fixture::Germany, TUnitType::utNavalTransport, 1940);
    ship->MoveInto(TUnitLocation{TUnitPlacement::upSetup, 0, 0, TTurn::tJanFeb}, false);
    ship->SetSetupGroupIndex(1);
    ship->SetSetupStatus(4);
    group->TUnitStack::Add(ship);
    ships.push_back(ship);
  }
  SetupGroups(s).SetupStackTable.push_back(std::move(group));
  model.Groups = {"Baltic Sea"};
  model.SelectLocationGroup();
  ASSERT_EQ(model.LandNavalViewer.Count(), 3);
  model.Visible = true;

  SetupTrayView view{model};
  view.Show();
  auto* list = view.findChild<QListWidget*>(QStringLiteral("LandNavalViewer"));
  ASSERT_EQ(list->count(), 3);
  const QPoint first = list->visualItemRect(list->item(0)).center();
  Mouse(list, QEvent::MouseButtonPress, first);
  Mouse(list, QEvent::MouseButtonRelease, first);
  ASSERT_EQ(ships[0]->SetupStatus(), 5);
  Mouse(list, QEvent::MouseButtonDblClick, first);
  Mouse(list, QEvent::MouseButtonRelease, first);
  for (const TUnit* ship : ships) {
    SCOPED_TRACE(ship->ViewName());
    EXPECT_EQ(ship->SetupStatus(), 5);
    EXPECT_TRUE(ship->OnTheMove);
  }
  ASSERT_EQ(list->count(), 3);
  EXPECT_TRUE(list->item(0)->text().endsWith(QStringLiteral("In Stack")));

  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
  QApplication::sendEvent(list, &esc);
  for (const TUnit* ship : ships) {
    SCOPED_TRACE(ship->ViewName());
    EXPECT_EQ(ship->SetupStatus(), 4);
    EXPECT_FALSE(ship->OnTheMove);
  }
  EXPECT_TRUE(list->item(0)->text().endsWith(QStringLiteral("Ready")));
  SetupGroups(s).SetupStackTable.clear();
}


// A new Barbarossa's Soviet tray, its land bombers shown (LND): the
// player clicks the first L4, whose group has one slot left for two of
// them, and answers Yes while the question waits (the window system's
// events go on meanwhile). The other L4 goes to the force pool; the L5s and
// L6s still to choose stay in the air row, its cells laid out from its left
// edge, every unit the model lists shown by a line of the window.
TEST(SetupTrayView, TheLastSlotsYesKeepsTheOtherAirKindsInSight) {
  TwoComputerGame game;
  TwoComputers& tc = game.tc;
  SetupTrayHost host{nullptr};
  AttachSetupTrayHost(tc.b.session, &host);
  game.ChooseOnForm(TScenarioType::scBarbarossa);
  game.Start();
  ASSERT_TRUE(StepBothUntil(tc, [&] { return ShownTrayOf(tc.b) != nullptr; }));
  SessionScope scope{tc.b.session};
  TSetupForm* model = ShownTrayOf(tc.b);
  auto* view = dynamic_cast<SetupTrayView*>(model->View.get());
  ASSERT_NE(view, nullptr);
  auto* air = view->findChild<QListWidget*>(QStringLiteral("AirViewer"));
  tc.b.messages().player = [](std::string_view id,
                              std::string_view) -> std::optional<platform::YesNoCancel> {
    if (id != "setup.last_air_slot") return std::nullopt;
    QApplication::processEvents();
    return platform::YesNoCancel::Yes;
  };
  model->GroupsClick(0);
  view->findChild<QPushButton*>(QStringLiteral("ButLND"))->click();
  QApplication::processEvents();
  int at = -1;
  for (int i = 0; i < air->count() && at < 0; ++i) {
    if (air->item(i)->text().startsWith(QStringLiteral("L4 1/"))) at = i;
  }
  ASSERT_GE(at, 0) << "the group has a last L4 slot";
  const int before = air->count();
  const QPoint p = air->visualItemRect(air->item(at)).center();
  Mouse(air, QEvent::MouseButtonPress, p);
  Mouse(air, QEvent::MouseButtonRelease, p);
  QApplication::processEvents();

  ASSERT_EQ(air->count(), before - 1) << "the other L4 went to the force pool";
  ASSERT_EQ(model->AirViewer.Count(), air->count());
  int kindsShown = 0;
  for (int i = 0; i < air->count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(air->item(i)->data(Qt::UserRole + 1).value<quintptr>(),
              reinterpret_cast<quintptr>(model->AirViewer.Unit(i)));
    EXPECT_EQ(air->item(i)->text().toStdString(), model->AirViewer.Lines[static_cast<std::size_t>(i)]);
    kindsShown += air->item(i)->text().startsWith(QStringLiteral("L5")) ? 1 : 0;
  }
  EXPECT_GT(kindsShown, 0);
  const int scrolled = air->horizontalScrollBar()->value();
  for (int i = 0; i < air->count(); ++i) {
    EXPECT_EQ(air->visualItemRect(air->item(i)).left() + scrolled, 50 * i) << "cell " << i;
  }
  EXPECT_TRUE(air->viewport()->rect().intersects(air->visualItemRect(air->item(0))) ||
              air->viewport()->rect().intersects(air->visualItemRect(air->item(at))));
}

}  // namespace
}  // namespace veltrana::testing
