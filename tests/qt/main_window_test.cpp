// The main window on the offscreen platform: its strip at the top of the
// screen, its timers driving the control step to the opening choice and the
// close, the stand-in pictures of missing files, and its picture for the docs
// (saved where VELTRANA_SCREENSHOT names, when set).

#include "qt/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <functional>

#include "game/session.h"
#include "qt/opening_choice.h"
#include "qt/qt_platform.h"
#include "qt/qt_shell.h"
#include "qt/qt_view_notifications.h"
#include "qt/tool_glyphs.h"
#include "qt/when_open.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"
#include "countries/major_country.h"
#include "game/flag_scope.h"
#include "game/krov_game.h"
#include "units/recording_procedures.h"
#include "ui/main_window_layout.h"
#include "ui/forms/player_interface_settings_form.h"
#include "ui/query_save_game.h"
#include "panels/units_in_hex.h"
#include "ui/interface_settings.h"

namespace veltrana::qt {
namespace {

using platform::TimerId;

// The program's platform with its files in a folder of the test's own.
struct QtComputer {
  testing::TempFolder folder;
  testing::ScriptedProgramInfo* program = nullptr;
  testing::ScriptedTrace* trace = nullptr;
  QtShell* shell = nullptr;
  std::unique_ptr<Session> session;

  QtComputer() {
    // The main window reads the scenarios' set-up rules when it is made.
    folder.AddFile("Scenarios/Scenario Setup Rules.txt");
    platform::Platform p = MakeQtPlatform();
    auto info = std::make_unique<testing::ScriptedProgramInfo>();
    info->programFolder = folder.Str();
    info->userFolder = folder.Str();
    program = info.get();
    p.program = std::move(info);
    auto lines = std::make_unique<testing::ScriptedTrace>();
    trace = lines.get();
    p.trace = std::move(lines);
    shell = dynamic_cast<QtShell*>(p.shell.get());
    session = std::make_unique<Session>(std::move(p));
  }
};

using testing::WhenOpen;

bool RunUntil(const std::function<bool()>& done, int limitMs = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < limitMs) QCoreApplication::processEvents();
  return done();
}

TEST(MainWindow, IsTheStripAtTheTopAndKeepsItsBounds) {
  QtComputer computer;
  SessionScope scope(*computer.session);
  TMainForm model(*computer.session);
  MainWindow window(model);
  window.show();
  // Showing starts the control step's 10 ms timer; on a busy machine its
  // first tick would come inside the events below and open the opening
  // choice. Only the window's bounds are looked at here.
  computer.session->Timers().SetEnabled(TimerId::MainKROVTimer, false);
  // The window's frame stands at the place (its title bar on the screen).
  EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(165, 0));
  EXPECT_EQ(window.size(), QSize(896, 200));
  window.resize(500, 300);
  QCoreApplication::processEvents();
  EXPECT_GE(window.width(), 896);
  EXPECT_LE(window.height(), 200);
  window.hide();
}

TEST(MainWindow, ItsFirstTickRunsTheControlStepToTheOpeningChoiceAndQuitCloses) {
  QtComputer computer;
  SessionScope scope(*computer.session);
  TMainForm model(*computer.session);
  MainWindow window(model);
  computer.shell->Attach(&window);
  int closed = 0;
  window.ProgramClosed = [&] { ++closed; };
  int choices = 0;
  std::function<void(OpeningChoiceForm&)> quit = [&](OpeningChoiceForm& form) {
    ++choices;
    EXPECT_FALSE(window.isVisible());  // hidden while no game is loaded
    form.QuitButton()->click();
  };
  WhenOpen<OpeningChoiceForm>(OpeningChoiceForm::kObjectName, quit);
  window.show();
  EXPECT_TRUE(computer.session->Timers().Enabled(TimerId::MainKROVTimer));
  ASSERT_TRUE(RunUntil([&] { return closed > 0; }));
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(choices, 1);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(computer.session->control.ProgramClosing);
  EXPECT_FALSE(computer.session->Timers().Enabled(TimerId::MainKROVTimer));
}

TEST(MainWindow, TheEndOfPhaseButtonBlinksOnItsTimer) {
  QtComputer computer;
  SessionScope scope(*computer.session);
  TMainForm model(*computer.session);
  MainWindow window(model);
  computer.shell->Attach(&window);
  computer.shell->EnableDone(true);
  EXPECT_TRUE(window.ToolButton("BDone")->isEnabled());
  const bool first = model.GoIsOn;
  ASSERT_TRUE(RunUntil([&] { return model.GoIsOn != first; }));
  computer.shell->EnableDone(false);
  EXPECT_FALSE(window.ToolButton("BDone")->isEnabled());
  EXPECT_FALSE(computer.session->Timers().Enabled(TimerId::KROVGoTimer));
}

// A new game's look through the shell: the view buttons take the view
// settings, the status bar hides and shows, and a computer that did not start
// the game can press only the end-of-phase button.
TEST(MainWindow, ANewGamesViewSettingsStatusAndToolBarShow) {
  QtComputer computer;
  SessionScope scope(*computer.session);
  TMainForm model(*computer.session);
  MainWindow window(model);
  computer.shell->Attach(&window);
  TViewSettings view;
  view.ShowRail = false;
  view.ShowControl = true;
  view.UnitResolution = TUnitResolution::urLow;
  computer.shell->UpdateViewToggles(view);
  EXPECT_FALSE(window.ToolButton("BShowRail")->isChecked());
  EXPECT_TRUE(window.ToolButton("BShowText")->isChecked());
  EXPECT_TRUE(window.ToolButton("BShowControl")->isChecked());
  EXPECT_TRUE(window.ToolButton("BUnitResolution")->isChecked());
  EXPECT_FALSE(window.ToolButton("BShowWeather")->isChecked());
  auto* status = window.findChild<QWidget*>(QStringLiteral("StatusBar"));
  ASSERT_NE(status, nullptr);
  computer.shell->ShowStatus(false);
  EXPECT_TRUE(status->isHidden());
  computer.shell->ShowStatus(true);
  EXPECT_FALSE(status->isHidden());
  computer.shell->EnableDone(true);
  computer.shell->EnableToolBar(false);
  EXPECT_TRUE(window.ToolButton("BDone")->isEnabled());
  EXPECT_FALSE(window.ToolButton("BShowRail")->isEnabled());
  EXPECT_FALSE(window.ToolButton("BChat")->isEnabled());
  computer.shell->EnableToolBar(true);
  EXPECT_TRUE(window.ToolButton("BShowRail")->isEnabled());
  computer.shell->ShowChatButton(false);
  EXPECT_TRUE(window.ToolButton("BChat")->isHidden());
}

// Only the switches of the menus show a check mark: the display switches
// and the debug switches, not the View menu's plain commands.
TEST(MainWindow, OnlyTheMenusSwitchesShowACheckMark) {
  QtComputer computer;
  SessionScope scope(*computer.session);
  TMainForm model(*computer.session);
  MainWindow window(model);
  for (const char* name : {"AShowRail", "AShowText", "AShowWeather", "AShowControl", "AShowUnits",
                           "UnitResolution", "APick_Dice"}) {
    ASSERT_NE(window.Action(name), nullptr) << name;
    EXPECT_TRUE(window.Action(name)->isCheckable()) << name;
  }
  EXPECT_TRUE(window.Action("AShowRail")->isChecked());
  for (const char* name : {"AZoomIn", "AZoomOut", "APrevious", "ANext", "AUnitsInHex",
                           "ShowScreenLayouts", "ASaveScreenLayout", "SaveMapView2", "ANewGame"}) {
    ASSERT_NE(window.Action(name), nullptr) << name;
    EXPECT_FALSE(window.Action(name)->isCheckable()) << name;
  }
}

TEST(MainWindow, AControlsHintAndAPanelClickReachTheHintBar) {
  QtComputer computer;
  SessionScope scope(*computer.session);
  TMainForm model(*computer.session);
  MainWindow window(model);
  QStatusTipEvent tip(window.Panel("StatusPhase")->statusTip());
  QCoreApplication::sendEvent(window.Panel("StatusPhase"), &tip);
  EXPECT_EQ(window.HintBar()->text(), "Current phase and subphase");
  // Without a game the click waits, as the command does.
  QMouseEvent press(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                    Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window.Panel("StatusPhase"), &press);
  EXPECT_EQ(window.HintBar()->text(), "Current phase and subphase");
}

// A click on the zoom slider's track steps one level towards the click; it
// does not jump to the end.
TEST(MainWindow, AClickOnTheZoomTrackStepsOneLevel) {
  QtComputer computer;
  SessionScope scope(*computer.session);
  TMainForm model(*computer.session);
  MainWindow window(model);
  auto* zoom = window.findChild<QSlider*>(QStringLiteral("BZoom"));
  ASSERT_NE(zoom, nullptr);
  zoom->setEnabled(true);
  ASSERT_EQ(zoom->value(), 3);
  auto click = [&](int x) {
    const QPointF at(x, zoom->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, zoom->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(zoom, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, zoom->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(zoom, &release);
    return zoom->value();
  };
  EXPECT_EQ(click(zoom->width() - 3), 4);
  EXPECT_EQ(click(zoom->width() - 3), 5);
  EXPECT_EQ(click(3), 4);
}

// With no bitmap files the buttons show the program's own painted pictures,
// never a tile of letters, and the cycling buttons say what they do.
TEST(MainWindow, MissingPicturesGetPaintedOnesAndATraceLineEach) {
  QtComputer computer;
  SessionScope scope(*computer.session);
  TMainForm model(*computer.session);
  MainWindow window(model);
  int missing = 0;
  for (const std::string& line : computer.trace->lines) {
    missing += line.find("Can't open") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(missing, static_cast<int>(TMainForm::ToolGlyphs().size()));
  const auto picture = [&](const char* button) {
    return window.ToolButton(button)->icon().pixmap(QSize(24, 24)).toImage().convertToFormat(
        QImage::Format_ARGB32);
  };
  for (const TToolGlyph& g : TMainForm::ToolGlyphs()) {
    SCOPED_TRACE(g.Button);
    EXPECT_FALSE(PaintedToolGlyph(g.Button, 24, 24).isNull());
  }
  for (const char* button : {"BShowRail", "BDone", "BPrevious", "BNext"}) {
    SCOPED_TRACE(button);
    const QImage shown = picture(button);
    ASSERT_FALSE(shown.isNull());
    EXPECT_NE(shown, PlaceholderGlyph(button, 24, 24).convertToFormat(QImage::Format_ARGB32));
  }
  EXPECT_EQ(picture("BDone"), PaintedToolGlyph("GoOn", 24, 24));
  EXPECT_NE(PaintedToolGlyph("GoOn", 24, 24), PaintedToolGlyph("GoOff", 24, 24));
  EXPECT_EQ(picture("BNext"), PaintedToolGlyph("BNext", 24, 24));
  EXPECT_NE(picture("BPrevious"), picture("BNext"));
  EXPECT_EQ(window.ToolButton("BPrevious")->toolTip(), QStringLiteral("Previous Selectable Unit"));
  EXPECT_EQ(window.ToolButton("BNext")->toolTip(), QStringLiteral("Next Selectable Unit"));
  EXPECT_FALSE(window.ToolButton("BDone")->toolTip().isEmpty());
  EXPECT_EQ(window.FlagButton(3)->geometry(), QRect(126, 0, 42, 28));
}

// The picture of the docs is the window as a player first sees it in a game:
// the opening choice's New Game, the start form's solitaire Barbarossa with
// the first choices of each panel and one player, and the program's own
// steps up to the set-up, with nothing set by hand.
// New Game, a solitaire Barbarossa for one player, until its main window
// shows.
void StartSolitaireBarbarossa(QtComputer& computer, MainWindow& window) {
  std::filesystem::create_directory_symlink(std::filesystem::path(VELTRANA_DATA),
                                            computer.folder.Path() / "Data");
  computer.shell->Attach(&window);
  WhenOpen<OpeningChoiceForm>(OpeningChoiceForm::kObjectName,
                              [](OpeningChoiceForm& form) { form.NewGameButton()->click(); });
  WhenOpen<QDialog>(QStringLiteral("StartForm"), [](QDialog& form) {
    const auto click = [&form](const char* name) {
      form.findChild<QPushButton*>(QString::fromLatin1(name))->click();
    };
    click("ModeOK");
    click("ScenarioOK");
    click("OptionalRulesOK");
    form.findChild<QPlainTextEdit*>(QStringLiteral("PlayerNamesMemo"))
        ->setPlainText(QStringLiteral("Ann"));
    click("NamesOK");
  });
  window.show();
  ASSERT_TRUE(RunUntil(
      [&] { return computer.session->Game() != nullptr && window.isVisible(); }, 60000));
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

TEST(MainWindow, APictureOfTheWindowForTheDocs) {
  QtComputer computer;
  SessionScope scope(*computer.session);
  TMainForm model(*computer.session);
  MainWindow window(model);
  StartSolitaireBarbarossa(computer, window);
  // Still, and the blinking end-of-phase button drawn lit, so that every run
  // draws the same picture.
  for (int timer = 0; timer < platform::kTimerCount; ++timer) {
    computer.session->Timers().SetEnabled(static_cast<TimerId>(timer), false);
  }
  model.GoIsOn = model.DoneEnabled;
  window.Refresh();
  EXPECT_EQ(model.StatusTurn, "May/Jun 1941");
  const QImage picture = window.Picture();
  EXPECT_EQ(picture.size(), QSize(896, 200));
  if (const QByteArray path = qgetenv("VELTRANA_SCREENSHOT"); !path.isEmpty()) {
    EXPECT_TRUE(picture.save(QString::fromLocal8Bit(path)));
  }
  window.hide();
}

// In a running game the main window's US entry commands open their
// dialogs through the dialog seam: the options dialog shows and stays; the
// actions dialog is modal and returns when its OK is pressed.
TEST(MainWindow, TheUSEntryCommandsOpenTheirDialogs) {
  QtComputer computer;
  SessionScope scope(*computer.session);
  TMainForm model(*computer.session);
  MainWindow window(model);
  StartSolitaireBarbarossa(computer, window);
  const auto shown = [](const char* name) -> QWidget* {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->isVisible() && widget->objectName() == QLatin1String(name)) return widget;
    }
    return nullptr;
  };
  window.Execute("AUSEntryOptions");
  QWidget* options = shown("USEntryOptionsForm");
  ASSERT_NE(options, nullptr);
  if (const QByteArray path = qgetenv("VELTRANA_US_ENTRY_SCREENSHOT"); !path.isEmpty()) {
    EXPECT_TRUE(options->grab().save(QString::fromLocal8Bit(path)));
  }
  bool actionsSeen = false;
  WhenOpen<QDialog>(QStringLiteral("USEntryActionForm"), [&](QDialog& form) {
    actionsSeen = true;
    form.findChild<QPushButton*>(QStringLiteral("OKBut"))->click();
  });
  window.Execute("AUSEntryActions");
  EXPECT_TRUE(actionsSeen);
  options->findChild<QPushButton*>(QStringLiteral("OKBut"))->click();
  EXPECT_TRUE(RunUntil([&] { return shown("USEntryOptionsForm") == nullptr; }));
  window.hide();
}

// A land move's activity shows on the strip as the record uses it, not only
// at the next phase: the effect tells the views, which tell the main window.
TEST(MainWindow, TheActivityPanelFollowsALimitAsItIsUsed) {
  QtComputer computer;
  SessionScope scope(*computer.session);
  TMainForm model(*computer.session);
  MainWindow window(model);
  StartSolitaireBarbarossa(computer, window);
  Session& session = *computer.session;
  for (int timer = 0; timer < platform::kTimerCount; ++timer) {
    session.Timers().SetEnabled(static_cast<TimerId>(timer), false);
  }
  auto* views = dynamic_cast<QtViewNotifications*>(&session.Views());
  ASSERT_NE(views, nullptr);
  views->AttachSession(&session);
  TKROVGame& game = *session.Game();
  TMajorCountry* local = game.LocalMajorPower();
  ASSERT_NE(local, nullptr);
  game.FPhase = TPhase::pLandMovement;
  game.FPhasingSide = local->Side();
  game.LocalDeciding = true;
  local->SetTotalLimits({3, 1, 1, 6, 3});
  local->SetCurrLimits({3, 1, 1, 6, 3});
  window.ShowPhase(false);
  EXPECT_EQ(window.Panel("StatusActivitiesPanel")->text(), QStringLiteral("Land: 6"));
  RecordActivityLimit(session, false, local->Value, 0, 1, 3);
  EXPECT_EQ(window.Panel("StatusActivitiesPanel")->text(), QStringLiteral("Land: 5"));
  RecordActivityLimit(session, true, local->Value, 0, 1, 3);
  EXPECT_EQ(window.Panel("StatusActivitiesPanel")->text(), QStringLiteral("Land: 6"));
  views->AttachSession(nullptr);
  window.hide();
}

// A game left for a new one takes with it what showed its hexes: the
// Units-in-Hex window hides, and the emptied status panels show their
// captions in their plain look until the pointer comes over the new map.
TEST(MainWindow, LeavingForANewGameHidesUnitsInHexAndEmptiesTheStatusPanels) {
  QtComputer computer;
  SessionScope scope(*computer.session);
  TMainForm model(*computer.session);
  MainWindow window(model);
  StartSolitaireBarbarossa(computer, window);
  Session& session = *computer.session;
  ShowHexStatus(session, model, 45, 54);
  window.Execute("AUnitsInHex");
  QCoreApplication::processEvents();
  auto* unitsInHex = window.findChild<QWidget*>(QStringLiteral("UnitsInHexForm"));
  ASSERT_NE(unitsInHex, nullptr);
  EXPECT_TRUE(unitsInHex->isVisible());
  ASSERT_TRUE(window.Panel("TOPanel")->text().startsWith(QStringLiteral("TO: ")));
  ASSERT_FALSE(window.Panel("LRPanel")->styleSheet().isEmpty());

  {
    const TFlagScope leaving(session.control.LeavingForNewGame, true);
    ASSERT_TRUE(QuerySaveGame(session, true));
  }
  // The map windows' host, which this test does not make, empties the
  // panels as the game goes.
  model.Status = TStatusPanels{};
  model.StatusChanged();
  QCoreApplication::processEvents();
  EXPECT_FALSE(unitsInHex->isVisible());
  EXPECT_FALSE(UnitsInHexShowing(session));
  EXPECT_EQ(window.Panel("TOPanel")->text(), QStringLiteral("Theater of Operations"));
  EXPECT_EQ(window.Panel("AOPanel")->text(), QStringLiteral("Area of Operations"));
  EXPECT_EQ(window.Panel("LRPanel")->text(), QStringLiteral("Land Region"));
  EXPECT_TRUE(window.Panel("AOPanel")->styleSheet().isEmpty());
  EXPECT_TRUE(window.Panel("LRPanel")->styleSheet().isEmpty());
  window.hide();
}

TEST(MainWindow, TheSettingsFormWritesMainformOnTopOff) {
  QtComputer computer;
  SessionScope scope(*computer.session);
  computer.folder.AddFile("veltrana.INI", "[Interface Options]\r\nMainform on Top=1\r\n");
  TMainForm model(*computer.session);
  MainWindow window(model);
  computer.shell->Attach(&window);
  EXPECT_TRUE(computer.session->view.options.MainFormOnTop);
  ui::PlayerInterfaceSettingsForm form(model, &window);
  EXPECT_FALSE(form.Box("CUsePrimaryMonitor")->isEnabled());  // one screen offscreen
  form.Box("CBlink")->setChecked(false);
  form.OkButton()->click();
  EXPECT_FALSE(computer.session->view.options.Blink);
  EXPECT_FALSE(computer.session->view.options.MainFormOnTop);
  EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

}  // namespace
}  // namespace veltrana::qt

namespace veltrana::qt {
namespace {

// Draws the settings form where VELTRANA_SETTINGS_PICTURE names, when set.
TEST(MainWindow, TheSettingsFormShowsTheOptionsByGroup) {
  QtComputer computer;
  SessionScope scope(*computer.session);
  TMainForm model(*computer.session);
  ui::PlayerInterfaceSettingsForm form(model, nullptr);
  form.show();
  EXPECT_TRUE(form.Box("CBlink")->isChecked());
  EXPECT_EQ(form.MonitorCount()->text(), "Number of Monitors: 1");
  EXPECT_TRUE(form.MonitorRow(0)->isVisibleTo(&form));
  EXPECT_FALSE(form.MonitorRow(1)->isVisibleTo(&form));
  if (const QByteArray path = qgetenv("VELTRANA_SETTINGS_PICTURE"); !path.isEmpty()) {
    form.grab().save(QString::fromLocal8Bit(path));
  }
  form.CancelButton()->click();
}

}  // namespace
}  // namespace veltrana::qt
