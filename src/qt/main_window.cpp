/*
 * Builds the main window's strip of menus, tool buttons, flags and text panels by hand-set
 * positions and keeps it in step with a TMainForm model. Menu items, tool buttons and shortcuts
 * mostly reach Execute, which runs the command under Guarded, then takes the new command states
 * and repaints. The model reports back through its Changed callback, which calls Refresh to copy
 * its text, colours and switches into the widgets; the flag buttons are redrawn separately by
 * FixFlags. Panels, tools and menu actions are found by name in maps, so the widgets must be built
 * before the first Refresh.
 */
#include "qt/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusTipEvent>
#include <QToolButton>
#include <exception>
#include <utility>

#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_state.h"
#include "mapview/map_mouse.h"
#include "net/forms/net_views.h"
#include "pbem/forms/pbem_views.h"
#include "qt/tool_glyphs.h"
#include "savegame/setup_rules_file.h"
#include "tables/diagnostics.h"
#include "ui/end_phase.h"
#include "panels/forms/record_log_monitor_view.h"
#include "panels/forms/seq_of_play_view.h"
#include "panels/forms/unit_data_view.h"
#include "panels/forms/selectable_units_view.h"
#include "panels/forms/units_in_hex_view.h"
#include "panels/game_stack_viewer.h"
#include "panels/selectable_units.h"
#include "panels/units_in_hex.h"
#include "ui/forms/player_interface_settings_form.h"
#include "ui/main_window_layout.h"
#include "ui/phase_display.h"
#include "game/questions.h"
#include "ui/window_locks.h"
#include "qt/window_helpers.h"

namespace veltrana::qt {

namespace {

using platform::TimerId;

// The button names, power names, letters and colours share one order. A button's place i picks its
// name and tip and is the number handed to FlagClick, while FlagPicture indexes the letters and
// colours by the picture's Power value. Reordering one table alone would put a flag under the
// wrong tip or letters.
constexpr const char* kFlagButtonNames[9] = {"BGermany",     "BItaly",        "BJapan",
                                             "BVichyFrance", "BChina",        "BCommonwealth",
                                             "BFrance",      "BUnitedStates", "BUSSR"};
constexpr const char* kFlagPowerNames[9] = {"Germany",      "Italy",         "Japan",
                                            "Vichy France", "China",         "Commonwealth",
                                            "France",       "United States", "USSR"};
constexpr const char* kFlagLetters[9] = {"GE", "IT", "JA", "VF", "CH", "CW", "FR", "US", "SU"};
// Written as alpha, red, green, blue, with alpha ff for fully opaque.
constexpr QRgb kFlagColours[9] = {0xff5a5a5a, 0xff2e7d32, 0xffd8d8d8, 0xff6d8fbf, 0xffc0392b,
                                  0xffc9a227, 0xff2c5aa0, 0xff3b6e3b, 0xffa31515};
// Replaces the power's own colour whenever a picture's Owner is foFreeFrance; the letters change
// to FF on the same test.
constexpr QRgb kFreeFrenchColour = 0xff1f3f8f;

// The tool bar's first row: the display switches and the cycling buttons,
// each with the action it runs.
constexpr std::pair<const char*, const char*> kToolRow[] = {
    {"BShowRail", "AShowRail"},       {"BShowText", "AShowText"},
    {"BShowWeatherZones", "AShowWeatherZones"}, {"BShowUnits", "AShowUnits"},
    {"BUnitResolution", "UnitResolution"},      {"BShowWeather", "AShowWeather"},
    {"BShowControl", "AShowControl"},           {"BPrevious", "APrevious"},
    {"BNext", "ANext"}};

// A flag picture as its form draws it: the smaller not-mine pictures and
// the disabled ones greyed.
QImage FlagPicture(const TFlagButton& flag) {
  // The image has an alpha channel and starts out clear, so the button shows through around a
  // small flag, which covers just 30 by 20 pixels of it.
  QImage glyph(TMainForm::kFlagWidth, TMainForm::kFlagHeight, QImage::Format_ARGB32);
  glyph.fill(Qt::transparent);
  const int i = static_cast<int>(flag.Picture.Power);
  const bool small = flag.Picture.Form == TFlagForm::ffNotMineFlag ||
                     flag.Picture.Form == TFlagForm::ffDisNotMineFlag;
  // ffDisNotMineFlag counts as both small and disabled, so it passes both tests and comes out as a
  // small grey flag.
  const bool disabled = flag.Picture.Form == TFlagForm::ffDisabledFlag ||
                        flag.Picture.Form == TFlagForm::ffDisNotMineFlag;
  const QRect area = small ? QRect(flag.X, flag.Y, 30, 20)
                           : QRect(0, 0, TMainForm::kFlagWidth, TMainForm::kFlagHeight);
  QRgb colour = flag.Picture.Owner == TFlagOwner::foFreeFrance ? kFreeFrenchColour
                                                               : kFlagColours[i];
  if (disabled) {
    // Mixes one part of the flag's brightness with two parts of light grey 200, which leaves
    // disabled flags between 133 and 218. Germany's 0x5a is 90, so (90 + 400) / 3 gives 163.
    const int g = (qGray(colour) + 2 * 200) / 3;
    colour = qRgb(g, g, g);
  }
  QPainter p(&glyph);
  p.fillRect(area, QColor::fromRgb(colour));
  // Black letters go on light flags and white on dark ones. The test uses the colour after
  // greying: Germany enabled has brightness 90 and gets white letters, but greyed to 163 it passes
  // 160 and gets black ones.
  p.setPen(qGray(colour) > 160 ? QColor(0, 0, 0) : QColor(255, 255, 255));
  QFont font = p.font();
  font.setPixelSize(small ? 9 : 12);
  font.setBold(true);
  p.setFont(font);
  const char* letters = flag.Picture.Owner == TFlagOwner::foFreeFrance ? "FF" : kFlagLetters[i];
  p.drawText(area, Qt::AlignCenter, QString::fromLatin1(letters));
  p.setPen(QColor(40, 40, 40));
  // A one-pixel outline drawn by drawRect reaches one pixel past the rectangle's width and height,
  // so the rectangle is shrunk by one to keep the right and bottom edges inside the flag.
  p.drawRect(area.adjusted(0, 0, -1, -1));
  return glyph;
}

// Each arg call fills the lowest numbered marker still left, so the order of the calls matters:
// the three background parts first, then the three text parts.
QString Styled(const TPanelColours& colours) {
  return QStringLiteral("background-color: rgb(%1,%2,%3); color: rgb(%4,%5,%6);")
      .arg(colours.Back.R)
      .arg(colours.Back.G)
      .arg(colours.Back.B)
      .arg(colours.Text.R)
      .arg(colours.Text.G)
      .arg(colours.Text.B);
}

// FitPanelText: the largest font from 8 points down (never below 2) at
// which the text fits the panel.
void FitPanelText(QLabel* panel, const std::string& text) {
  // Unchanged text returns at once, which spares the measuring on each Refresh. The font is
  // therefore chosen only when the text changes, which suits panels whose width is fixed when they
  // are built.
  const QString value = QString::fromStdString(text);
  if (panel->text() == value) return;
  QFont font = panel->font();
  for (int size = 8; size >= 2; --size) {
    font.setPointSize(size);
    // Four pixels of the width are kept free for the frame and a little air. Size 2 is accepted
    // even if the text is still too wide, so the loop leaves the font at the last size tried and
    // the label cuts off the rest.
    if (QFontMetrics(font).horizontalAdvance(value) < panel->width() - 4 || size == 2) break;
  }
  panel->setFont(font);
  panel->setText(value);
}

}  // namespace

// Draws a grey tile bearing up to three capitals of the name, so that "MailFull" shows MF. A name
// without capitals gives its first two characters, and an empty name leaves the tile blank.
QImage PlaceholderGlyph(const std::string& name, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(220, 220, 220));
  QPainter p(&image);
  p.setPen(QColor(120, 120, 120));
  p.drawRect(0, 0, width - 1, height - 1);
  QString letters;
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') letters += QChar::fromLatin1(c);
  }
  if (letters.isEmpty() && !name.empty()) letters = QString::fromStdString(name.substr(0, 2));
  QFont font = p.font();
  font.setPixelSize(9);
  p.setFont(font);
  p.setPen(QColor(60, 60, 60));
  p.drawText(image.rect(), Qt::AlignCenter, letters.left(3));
  return image;
}

// FormCreate comes first because the title, the flag positions and the maximum height are read
// from the model further down. The model must outlive the window, as the destructor still reaches
// through it; main declares it before the window for that order.
MainWindow::MainWindow(TMainForm& model, QWidget* parent) : QMainWindow(parent), model_(model) {
  setObjectName(QStringLiteral("MainForm"));
  model_.FormCreate();
  // The scenarios' set-up rules are read once, as the program's window is made.
  LoadScenarioSetupRules(model_.session());
  setWindowTitle(QString::fromStdString(model_.Caption));
  // The timers reach the rules through the model; what a step throws is
  // reported here instead of ending the program from inside the event loop.
  // After every step the commands take the states the rules give them.
  platform::Timers& timers = model_.session().Timers();
  timers.SetCallback(TimerId::MainKROVTimer, [this] {
    Guarded([this] { model_.MainKROVTimerTimer(); });
    UpdateActions();
  });
  timers.SetCallback(TimerId::GameDataControlTimer, [this] {
    Guarded([this] { model_.GameDataControlTimerTimer(); });
    UpdateActions();
  });
  timers.SetCallback(TimerId::GameDataTimer,
                     [this] { Guarded([this] { model_.GameDataTimerTimer(); }); });

  // The client area in the strip's own places: the menu bar at the top
  // left and the unit data panel at the top right, its full height beside
  // it, the rest of the strip below the menu bar.
  frames_ = new FrameWatcher(this);
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("Client"));
  // The children have fixed positions and no layout, so the minimum size has to hold them: 20
  // pixels of menu bar plus the strip's 162 make 182.
  client_->setMinimumSize(848, 182);
  setCentralWidget(client_);
  menus_ = new QMenuBar(client_);
  menus_->setObjectName(QStringLiteral("TeMenuBarMain"));
  // Keeps the menu bar a plain widget inside the client area. On platforms with a system-wide menu
  // bar Qt would otherwise move it there and leave a gap at the top left.
  menus_->setNativeMenuBar(false);
  menus_->setGeometry(0, 0, 406, 20);
  // BuildStrip must come before LoadGlyphs, which puts icons on the buttons held in tools_, and
  // both before the Refresh below, which uses the panels and buttons without checking that they
  // exist.
  BuildMenus();
  BuildStrip();
  LoadGlyphs();
  setMinimumWidth(TMainForm::kWidth);
  setMaximumHeight(model_.MainFormMaximumHeight);
  // Set only once the widgets exist, since a change reported earlier would make Refresh use panels
  // not yet built. The Refresh call below then picks up whatever the model set in the meantime.
  model_.Changed = [this] { Refresh(); };
  // Changing a window flag hides a window that is already showing, so this is done before the
  // first show.
  if (model_.session().view.options.MainFormOnTop) setWindowFlag(Qt::WindowStaysOnTopHint, true);
  Refresh();

  // A change of the screens places the window again as at its showing.
  auto replace = [this] {
    // A hidden window is left alone, because showEvent runs the same two steps when it next
    // appears.
    if (isVisible()) {
      model_.FormShow();
      PlaceFromModel();
    }
  };
  connect(qApp, &QGuiApplication::screenAdded, this, replace);
  connect(qApp, &QGuiApplication::screenRemoved, this, replace);
  connect(qApp, &QGuiApplication::primaryScreenChanged, this, replace);
  for (QScreen* screen : QGuiApplication::screens()) {
    connect(screen, &QScreen::geometryChanged, this, replace);
  }
}

// The callbacks cleared here hold this window's pointer, while the model and the session live on
// after it in main. Left in place, a later change, timer tick or newly made form would call into a
// destroyed window. Qt deletes the child widgets only after this body has run.
MainWindow::~MainWindow() {
  model_.Changed = nullptr;
  if (TUnitPanels* panels = FindUnitPanels(model_.session())) {
    panels->UnitsInHexFormCreated = nullptr;
    panels->SelectableUnitsFormCreated = nullptr;
    panels->SelectableUnitsForm.reset();
  }
  platform::Timers& timers = model_.session().Timers();
  // Goes through the whole range of timers, stopping each before dropping its callback, so that
  // none is left running with nothing to call.
  for (int i = 0; i < platform::kTimerCount; ++i) {
    timers.SetEnabled(static_cast<TimerId>(i), false);
    timers.SetCallback(static_cast<TimerId>(i), nullptr);
  }
}

// Runs a step and turns a std::exception into a trace line and a message to the player. The rest
// of the step is lost, with no undoing of what it had done, but the caller goes on after the call,
// so callers put the work that must follow, such as UpdateActions, outside the step. Exceptions of
// other types pass through.
void MainWindow::Guarded(const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception& error) {
    ReportIntegerError(error);
    Session& session = model_.session();
    session.Trace().Line(std::string("[CentralControl]: ") + error.what());
    ShowErrorMessage(session, "main.step_failed", error.what());
  }
}

// For each menu the whole action table is walked and the actions naming that menu are taken, so
// items appear in table order. Each QAction is stored in qactions_ under its action's name, which
// is how UpdateActions later finds it.
void MainWindow::BuildMenus() {
  for (const TActionTable::TMenu& m : actions_.Menus()) {
    QMenu* menu = menus_->addMenu(QString::fromStdString(m.Caption));
    menu->setObjectName(QString::fromStdString("Menu" + m.Name));
    // The Debug menu may be hidden in the table and still show when the player's option asks for
    // it; UpdateActions applies that option again later.
    menu->menuAction()->setVisible(m.Visible || (m.Name == "Debug" && model_.session().view.options.ShowDebugMenu));
    // The states are set before the player sees them.
    connect(menu, &QMenu::aboutToShow, this, [this] { UpdateActions(); });
    for (const TAction& a : actions_.Actions()) {
      if (a.Menu != m.Name) continue;
      if (a.SeparatorBefore) menu->addSeparator();
      QAction* action = menu->addAction(QString::fromStdString(a.Caption));
      action->setObjectName(QString::fromStdString(a.Name));
      if (!a.Shortcut.empty()) {
        action->setShortcut(QKeySequence(QString::fromStdString(a.Shortcut)));
        // A shortcut works from the map windows too.
        action->setShortcutContext(Qt::ApplicationShortcut);
      }
      action->setCheckable(a.Checkable);
      // The name is copied so that the handlers below own their text instead of referring to the
      // loop's table entry.
      const std::string name = a.Name;
      connect(action, &QAction::triggered, this, [this, name] { Execute(name); });
      qactions_[a.Name] = action;
      // A command on no visible item keeps its key (a hidden action's own
      // shortcut never fires): PBEM - Standing Orders' Ctrl+Y.
      if (!a.Visible && !a.Shortcut.empty()) {
        // Made for hidden actions only. If a visible action held the same key as well, Qt would
        // find the key ambiguous and activate neither of them.
        auto* key = new QShortcut(QKeySequence(QString::fromStdString(a.Shortcut)), this);
        key->setContext(Qt::ApplicationShortcut);
        connect(key, &QShortcut::activated, this, [this, name] {
          // This shortcut is an object apart from the action and does not follow its enabled
          // state, so the state is tested when the key is pressed.
          if (actions_.Action(name).Enabled) Execute(name);
        });
      }
    }
    // The network test monitor, on no menu of its own, goes on the Debug
    // menu.
    if (m.Name == "Debug") {
      QAction* action = menu->addAction(
          QString::fromStdString(actions_.Action("ANetPlayTest").Caption));
      action->setObjectName(QStringLiteral("ANetPlayTest"));
      connect(action, &QAction::triggered, this, [this] { Execute("ANetPlayTest"); });
      // Registered like the others, so that UpdateActions also sets this item's enabled state and
      // visibility.
      qactions_["ANetPlayTest"] = action;
    }
  }
  UpdateActions();
}

// Makes a sunken label and records it in panels_ under its name, the key Refresh writes through.
// The position is relative to the parent, which also owns the label.
QLabel* MainWindow::AddPanel(QWidget* parent, const char* name, int x, int y, int width,
                             int height) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setGeometry(x, y, width, height);
  label->setAlignment(Qt::AlignCenter);
  panels_[name] = label;
  return label;
}

// Makes a tool button and records it in tools_, where LoadGlyphs and Refresh find it. With an
// empty action no click handler is connected and the caller adds its own, as BNetPlayStatus does.
QToolButton* MainWindow::AddButton(QWidget* parent, const std::string& name,
                                   const std::string& action, int x, int y, int width,
                                   int height) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromStdString(name));
  button->setAutoRaise(true);
  button->setGeometry(x, y, width, height);
  // Leaves two pixels on each side: a 28 pixel button shows a 24 pixel icon, the size LoadGlyphs
  // asks for when it has to paint one.
  button->setIconSize(QSize(width - 4, height - 4));
  if (!action.empty()) {
    connect(button, &QToolButton::clicked, this, [this, action] { Execute(action); });
  }
  if (action == "APrevious" || action == "ANext") {
    // A right-click toggles the hex's units the Units-in-Hex window shows.
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    // The outer handler copies the action name because it runs long after this method has
    // returned. The inner one may refer to it, since Guarded runs it at once.
    connect(button, &QToolButton::customContextMenuRequested, this, [this, action] {
      Guarded([&] { UnitsInHexPreviousNextRightClick(model_.session(), action == "ANext"); });
      UpdateActions();
    });
  }
  tools_[name] = button;
  return button;
}

// The strip as the form lays it out, less the menu bar's 20 pixels above
// the tool bar.
void MainWindow::BuildStrip() {
  auto* central = new QWidget(client_);
  central->setObjectName(QStringLiteral("Strip"));
  central->setGeometry(0, 20, 848, 162);
  // Nine buttons at 28 pixels each end at 252, just short of the zoom label at 262. Another button
  // in kToolRow would run into the label.
  int x = 0;
  for (const auto& [button, action] : kToolRow) {
    QToolButton* b = AddButton(central, button, action, x, 0, 28, 28);
    const std::string name = button;
    // The display switches stay down to show their setting. A click flips the button by itself,
    // but the Refresh at the end of Execute sets it again from the model, so a refused command
    // does not leave it wrong.
    b->setCheckable(name != "BPrevious" && name != "BNext");
    if (name == "BPrevious") b->setToolTip(QStringLiteral("Previous Selectable Unit"));
    if (name == "BNext") b->setToolTip(QStringLiteral("Next Selectable Unit"));
    x += 28;
  }
  auto* zoomLabel = new QLabel(QStringLiteral("Zoom"), central);
  zoomLabel->setObjectName(QStringLiteral("LZoom"));
  zoomLabel->setGeometry(262, 2, 40, 24);
  zoom_ = new QSlider(Qt::Horizontal, central);
  zoom_->setObjectName(QStringLiteral("BZoom"));
  zoom_->setGeometry(303, 2, 100, 24);
  // Range and value are set before valueChanged is connected, so this first position does not
  // reach SetZoomLevel. The range is also the limit that the zoom commands in Execute test
  // against.
  zoom_->setRange(1, 8);
  zoom_->setValue(3);
  // A click on the track steps the zoom one level towards the click.
  zoom_->setSingleStep(1);
  zoom_->setPageStep(1);
  zoom_->setToolTip(QStringLiteral("Shows current zoom level and enables changing same"));
  // Fires for changes made in code as well as by the player. The zoom commands in Execute rely on
  // that, while Refresh blocks the signal.
  connect(zoom_, &QSlider::valueChanged, this,
          [this](int level) { Guarded([&] { SetZoomLevel(model_.session(), model_, level); }); });

  auto* flags = new QWidget(central);
  flags->setObjectName(QStringLiteral("Flags"));
  flags->setGeometry(0, 28, 9 * TMainForm::kFlagWidth, TMainForm::kFlagHeight);
  for (int i = 0; i < 9; ++i) {
    auto* button = new QToolButton(flags);
    button->setObjectName(QString::fromLatin1(kFlagButtonNames[i]));
    button->setToolTip(QStringLiteral("Switches to ") + QString::fromLatin1(kFlagPowerNames[i]));
    button->setAutoRaise(true);
    button->setIconSize(QSize(TMainForm::kFlagWidth, TMainForm::kFlagHeight));
    button->setGeometry(model_.FlagButtonLefts[static_cast<std::size_t>(i)], 0,
                        TMainForm::kFlagWidth, TMainForm::kFlagHeight);
    // Flags start hidden and stay so until FixFlags shows those the rules call for.
    button->setVisible(false);
    connect(button, &QToolButton::clicked, this,
            [this, i] { Guarded([&] { FlagClick(model_.session(), i); }); });
    flags_[static_cast<std::size_t>(i)] = button;
  }
  done_ = AddButton(central, "BDone", "ADoneCountry", 379, 28, 28, 28);
  done_->setToolTip(
      QStringLiteral("End the current phase or subphase for the current major power"));

  // The unit data panel follows the pointer on the maps and in the
  // Units-in-Hex window, which the toggle makes on first use.
  TUnitPanels& unitPanels = UnitPanelsOf(model_.session());
  (new UnitDataView(unitPanels.UniversalUnitData, client_))
      ->setGeometry(406, 0, 440, 102);
  // The views are made when the session's panels report a new form, with this window as their Qt
  // parent. The destructor clears both callbacks.
  unitPanels.UnitsInHexFormCreated = [this](TUnitsInHexForm& form) {
    new UnitsInHexView(model_.session(), form, this);
  };
  unitPanels.SelectableUnitsFormCreated = [this](TSelectableUnitsForm& form) {
    new SelectableUnitsView(model_.session(), form, this);
  };
  // Refresh hides this widget and all it holds when the model's StatusVisible is false. The panels
  // placed on central in the same rows, such as StatusTurn and StatusPhase, stay visible; being
  // made later, they also lie on top of it.
  status_ = new QWidget(central);
  status_->setObjectName(QStringLiteral("StatusBar"));
  status_->setGeometry(0, 58, 848, 64);
  AddPanel(status_, "StatusWeatherPanel", 0, 0, 50);
  AddPanel(status_, "StatusWeatherZonePanel", 50, 0, 82);
  AddPanel(status_, "StatusActivitiesPanel", 210, 0, 120)
      ->setToolTip(QStringLiteral("Activity limits for the current major power."));
  // Positions here count from status_, so y 24 is 58 + 24 = 82 in the strip and 102 in the client
  // area, exactly where the unit data panel above it ends.
  AddPanel(status_, "StatusAdjacentPanel", 406, 24, 440);
  AddPanel(status_, "StatusControlPanel", 0, 44, 96);
  AddPanel(status_, "StatusTerrainPanel", 96, 44, 114);
  AddPanel(status_, "StatusFactResPanel", 210, 44, 196);
  // In an Internet game the play-status button opens the record log
  // monitor, made once and shown again afterwards.
  QToolButton* playStatus = AddButton(status_, "BNetPlayStatus", "", 132, 0, 26, 24);
  playStatus->setVisible(false);
  connect(playStatus, &QToolButton::clicked, this, [this] {
    // The game mode is tested again at the click, so the handler does not depend on Refresh having
    // hidden the button in time.
    if (model_.session().GRL().GameMode != 2) return;
    auto* monitor = findChild<RecordLogMonitorView*>(QString(), Qt::FindDirectChildrenOnly);
    if (monitor == nullptr) monitor = new RecordLogMonitorView(model_.session(), this);
    monitor->show();
    monitor->raise();
  });
  chat_ = AddButton(status_, "BChat", "AChatWindow", 158, 0, 26, 24);
  // The "PBEM" button opens the play-by-e-mail panel in a game by e-mail.
  pbem_ = AddButton(status_, "BPBEM", "AStandingOrders", 132, 0, 26, 24);
  pbem_->setText(QStringLiteral("PBEM"));
  pbem_->setToolTip(QStringLiteral("Display PBEM Standing Orders"));
  pbem_->setVisible(false);
  AddButton(status_, "BShowMoves", "AShowMoves", 184, 0, 26, 24)->setVisible(false);
  AddPanel(central, "ChosenActionPan", 330, 58, 40)
      ->setToolTip(QStringLiteral("Action type chosen by the current major power."));
  AddPanel(central, "FlagImagePanel", 370, 58, 36, 24)
      ->setToolTip(QStringLiteral("Flag indicates the local/current major power"));
  AddPanel(central, "StatusTurn", 0, 82, 84);
  AddPanel(central, "StatusImpulse", 84, 82, 66)
      ->setToolTip(QStringLiteral("Phasing side and current impulse #."));
  AddPanel(central, "StatusPhase", 150, 82, 256)
      ->setToolTip(QStringLiteral("Current phase and subphase"));
  AddPanel(central, "StatusHexNamePanel", 406, 102, 440);
  hintBar_ = AddPanel(central, "HintBarMain", 0, 122, 796);
  hintBar_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  hintBar_->setToolTip(QStringLiteral("Prompt and warning messages."));
  waiting_ = new QLabel(QStringLiteral("Waiting"), central);
  waiting_->setObjectName(QStringLiteral("LWaiting"));
  waiting_->setGeometry(796, 122, 50, 20);
  waiting_->setStyleSheet(QStringLiteral("color: green;"));
  waiting_->setVisible(false);
  waiting_->setToolTip(QStringLiteral("Shows \"Waiting\" if waiting for a remote player."));
  AddPanel(central, "TOPanel", 0, 142, 250)->setText(QStringLiteral("Theater of Operations"));
  AddPanel(central, "AOPanel", 250, 142, 250)->setText(QStringLiteral("Area of Operations"));
  AddPanel(central, "LRPanel", 500, 142, 346)->setText(QStringLiteral("Land Region"));
  // The unit data panel lies over the strip's free top right corner.
  client_->findChild<UnitDataView*>()->raise();
  // A control's hint is its status tip, which the hint bar shows.
  for (QWidget* w : central->findChildren<QWidget*>()) {
    // Runs after the strip is filled, because a tool tip set later would not be copied. The search
    // goes through all levels, so the buttons and panels inside the flag row and status_ are
    // included.
    if (!w->toolTip().isEmpty()) w->setStatusTip(w->toolTip());
  }
  for (const char* name : {"StatusPhase", "StatusActivitiesPanel", "ChosenActionPan",
                           "StatusTerrainPanel", "StatusFactResPanel", "StatusWeatherPanel",
                           "StatusControlPanel", "StatusWeatherZonePanel"}) {
    // Labels have no click signal, so eventFilter watches these for the mouse. It tells them apart
    // by object name, which AddPanel sets to the same text as the key in panels_.
    panels_[name]->installEventFilter(this);
  }
}

bool MainWindow::event(QEvent* event) {
  // A status tip rises from the widget under the pointer to this window. Qt also sends an empty
  // one when the pointer leaves a widget with a tip, and that is passed to the model too.
  // Returning true keeps the event from QMainWindow's own handling.
  if (event->type() == QEvent::StatusTip) {
    const std::string tip = static_cast<QStatusTipEvent*>(event)->tip().toStdString();
    Guarded([&] { model_.ApplicationHint(tip); });
    return true;
  }
  return QMainWindow::event(event);
}

// Acts on the release of the left button over one of the panels registered in BuildStrip and
// consumes that event; other events pass on to the base class.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    const std::string panel = watched->objectName().toStdString();
    // The command states are brought up to date first, because the test below and StatusPanelClick
    // both work from actions_.
    UpdateActions();
    // The phase panel runs the sequence-of-play command, the view's own.
    if (panel == "StatusPhase") {
      // Execute does its own guarding, updating and repainting, so this branch can return without
      // the calls further down.
      if (actions_.Action("ASequenceOfPlay").Enabled) Execute("ASequenceOfPlay");
      return true;
    }
    Guarded([&] { StatusPanelClick(model_.session(), model_, actions_, panel); });
    UpdateActions();
    Refresh();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

// Tries three sources in turn: the bitmap file, a painted glyph for that button, and last a
// lettered tile. A file that exists but cannot be read is treated like a missing one and reported
// to the model too. BuildStrip must have filled tools_ by now.
void MainWindow::LoadGlyphs() {
  for (const TToolGlyph& g : TMainForm::ToolGlyphs()) {
    const std::string file = model_.GameBitmapFileName(g.File);
    QImage image;
    if (!QFileInfo::exists(QString::fromStdString(file)) ||
        !image.load(QString::fromStdString(file))) {
      model_.GlyphMissing(file);
      image = PaintedToolGlyph(g.Button, 24, 24);
      if (image.isNull()) image = PlaceholderGlyph(g.File, 24, 24);
    }
    // Kept even when no button has this name, since Refresh fetches changing pictures such as the
    // mail and end-of-phase ones through Glyph.
    glyphs_[g.Button] = image;
    auto tool = tools_.find(g.Button);
    if (tool != tools_.end()) tool->second->setIcon(QIcon(QPixmap::fromImage(image)));
  }
  for (const char* name : {"BPrevious", "BNext"}) {
    tools_[name]->setIcon(QIcon(QPixmap::fromImage(PaintedToolGlyph(name, 24, 24))));
  }
}

// An unknown name gives a null image, which makes an empty icon, so callers need no test of their
// own.
QImage MainWindow::Glyph(const std::string& name) const {
  auto found = glyphs_.find(name);
  return found != glyphs_.end() ? found->second : QImage();
}

// Looks up with find because operator[] would add a null entry for an unknown name, and Refresh
// walks tools_ using each button without a test.
QToolButton* MainWindow::ToolButton(const std::string& name) const {
  auto found = tools_.find(name);
  return found != tools_.end() ? found->second : nullptr;
}

QLabel* MainWindow::Panel(const std::string& name) const {
  auto found = panels_.find(name);
  return found != panels_.end() ? found->second : nullptr;
}

QAction* MainWindow::Action(const std::string& name) const {
  auto found = qactions_.find(name);
  return found != qactions_.end() ? found->second : nullptr;
}

// The rules first set the states in actions_, and these are then copied to the Qt actions. Refresh
// reads the same table for the cycling buttons, so this should run before it.
void MainWindow::UpdateActions() {
  ActionManagerUpdate(model_.session(), model_, actions_);
  // The Debug menu follows the player's "Show Debug Menu" setting.
  if (auto* debug = menus_->findChild<QMenu*>(QStringLiteral("MenuDebug"))) {
    debug->menuAction()->setVisible(model_.session().view.options.ShowDebugMenu);
  }
  // Comes after ActionManagerUpdate so that the model's DoneEnabled has the last word, and the
  // command agrees with the button Refresh enables from the same value.
  actions_.Action("ADoneCountry").Enabled = model_.DoneEnabled;
  for (const TAction& a : actions_.Actions()) {
    QAction* action = Action(a.Name);
    // An action on none of the menus has no QAction, but its state in the table still counts for
    // buttons and shortcuts.
    if (action == nullptr) continue;
    action->setEnabled(a.Enabled);
    action->setVisible(a.Visible || (a.Name == "ANetPlayTest" && model_.session().view.options.ShowDebugMenu));
    if (action->isCheckable()) {
      // Execute hangs on triggered, which setChecked does not emit; the blocker keeps the other
      // signals quiet as well.
      const QSignalBlocker quiet(action);
      action->setChecked(a.Checked);
    }
  }
}

// Looks for a direct child of type View, so there is one window per type, and asking again brings
// the existing one to the front. View needs a constructor taking the session and a parent.
template <class View>
void MainWindow::OpenWindow() {
  // Made once, with the main window as owner; shown without being modal.
  View* view = findChild<View*>(QString(), Qt::FindDirectChildrenOnly);
  if (view == nullptr) view = new View(model_.session(), this);
  view->show();
  view->raise();
  view->activateWindow();
}

// The common entry for commands by name. ExecuteCommand is asked first, and the names below are
// tried only if it returns false; a name that neither knows does nothing.
void MainWindow::Execute(const std::string& name) {
  Session& session = model_.session();
  Guarded([&] {
    // The returns in here leave only the lambda, so the update and repaint at the end still
    // happen.
    if (ExecuteCommand(session, model_, actions_, name)) return;
    // The commands of the view's own windows.
    if (name == "AExit") {
      close();
    } else if (name == "AInterfaceSettings") {
      if (!model_.AInterfaceSettingsExecute()) return;
      ui::PlayerInterfaceSettingsForm form(model_, this);
      form.exec();
    } else if (name == "AChatWindow") {
      OpenWindow<net::ChatView>();
    } else if (name == "ASequenceOfPlay") {
      // Open, it goes; closed (its close box deletes it), a new one shows.
      if (auto* view = findChild<SeqOfPlayView*>(QString(), Qt::FindDirectChildrenOnly)) {
        delete view;
      } else {
        view = new SeqOfPlayView(session, this);
        view->setAttribute(Qt::WA_DeleteOnClose);
        view->show();
      }
    } else if (name == "ARecordLogMonitor") {
      OpenWindow<net::ControlsView>();
    } else if (name == "ANetPlayTest") {
      OpenWindow<net::MonitorView>();
    } else if (name == "AStandingOrders" || name == "APBEMTest") {
      // The test form is refused while the game is busy; the standing orders are not.
      if (name == "APBEMTest" && GameBusy(session)) return;
      const bool test = name == "APBEMTest";
      const QString form = test ? QStringLiteral("TestPBEMForm") : QStringLiteral("PBEMForm");
      // Both forms are of the same class, so the type alone would not tell them apart and the
      // search goes by object name.
      auto* view = findChild<pbem::PBEMView*>(form, Qt::FindDirectChildrenOnly);
      if (view == nullptr) view = new pbem::PBEMView(session, this, test);
      view->show();
      view->raise();
      view->activateWindow();
    } else if (name == "AZoomIn" || name == "AZoomOut") {
      if (GameBusy(session) || !zoom_->isEnabled()) return;
      const int level = zoom_->value() + (name == "AZoomIn" ? 1 : -1);
      // Moving the slider is the whole command, as its valueChanged handler calls SetZoomLevel. At
      // level 8 zooming in asks for 9, which is past the maximum and is ignored.
      if (level >= zoom_->minimum() && level <= zoom_->maximum()) zoom_->setValue(level);
    }
  });
  // Outside the guarded step, so the commands and panels also match the model after a step that
  // threw.
  UpdateActions();
  Refresh();
}

void MainWindow::ShowPhase(bool CenterOnNext) {
  // The namespace is spelled out because this method has the same name and would hide the free
  // function. The model is brought up to date first, since the final Refresh shows what it holds.
  veltrana::ShowPhase(model_.session(), model_, CenterOnNext);
  if (auto* view = findChild<SeqOfPlayView*>(QString(), Qt::FindDirectChildrenOnly)) view->Redetermine();
  FixFlags();
  Refresh();
}

// Updates just the two activity panels, without the cost of a full Refresh.
void MainWindow::ShowActivities() {
  ShowActivitiesPanels(model_.session(), model_);
  FitPanelText(panels_["StatusActivitiesPanel"], model_.StatusActivities);
  FitPanelText(panels_["ChosenActionPan"], model_.ChosenAction);
}

// Copies the model into the widgets. It runs whenever the model reports a change, so it must not
// set off commands itself: the slider and the check buttons are written with their signals
// blocked.
void MainWindow::Refresh() {
  // The game is tested first, so PlayByEMail is asked only when one is loaded.
  pbem_->setVisible(model_.session().Game() != nullptr && PlayByEMail(model_.session()));
  panels_["StatusTurn"]->setText(QString::fromStdString(model_.StatusTurn));
  panels_["StatusImpulse"]->setText(QString::fromStdString(model_.StatusImpulse));
  QLabel* phase = panels_["StatusPhase"];
  const TPanelRGB c = model_.StatusPhaseColour;
  phase->setStyleSheet(QStringLiteral("color: rgb(%1,%2,%3);").arg(c.R).arg(c.G).arg(c.B));
  FitPanelText(phase, model_.StatusPhase);
  FitPanelText(panels_["StatusActivitiesPanel"], model_.StatusActivities);
  FitPanelText(panels_["ChosenActionPan"], model_.ChosenAction);
  const TStatusPanels& s = model_.Status;
  FitPanelText(panels_["StatusAdjacentPanel"], s.Adjacent);
  FitPanelText(panels_["StatusControlPanel"], s.Control);
  FitPanelText(panels_["StatusFactResPanel"], s.FactRes);
  FitPanelText(panels_["StatusHexNamePanel"], s.HexName);
  panels_["StatusTerrainPanel"]->setText(QString::fromStdString(s.Terrain));
  panels_["StatusWeatherPanel"]->setText(QString::fromStdString(s.Weather));
  panels_["StatusWeatherZonePanel"]->setText(QString::fromStdString(s.WeatherZone));
  panels_["TOPanel"]->setText(QString::fromStdString(s.TheaterOfOperations));
  panels_["AOPanel"]->setText(QString::fromStdString(s.AreaOfOperations));
  panels_["LRPanel"]->setText(QString::fromStdString(s.LandRegion));
  // Without colours (a new game, no hex pointed at yet) the panels take
  // their plain look again.
  panels_["AOPanel"]->setStyleSheet(
      s.AreaOfOperationsColours ? Styled(*s.AreaOfOperationsColours) : QString());
  panels_["LRPanel"]->setStyleSheet(s.LandRegionColours ? Styled(*s.LandRegionColours) : QString());
  // The hint bar takes the colour the map's mouse gave the hint ($00BBGGRR).
  const TColor hint = MapMouseStateOf(model_.session()).HelpTextColor;
  // Red sits in the lowest byte, the reverse of a QRgb. The value 0xFF8000 gives red 0, green 128
  // and blue 255.
  hintBar_->setStyleSheet(QStringLiteral("color: rgb(%1,%2,%3);")
                              .arg(hint & 0xFF).arg((hint >> 8) & 0xFF).arg((hint >> 16) & 0xFF));
  hintBar_->setText(QString::fromStdString(model_.ShownHint()));
  done_->setEnabled(model_.DoneEnabled);
  done_->setIcon(QIcon(QPixmap::fromImage(Glyph(model_.DoneGlyph))));
  chat_->setIcon(QIcon(QPixmap::fromImage(Glyph(model_.Mail() ? "MailFull" : "MailEmpty"))));
  chat_->setVisible(model_.ChatVisible);
  tools_["BNetPlayStatus"]->setIcon(QIcon(QPixmap::fromImage(Glyph("MailEmpty"))));
  tools_["BNetPlayStatus"]->setVisible(model_.session().Game() != nullptr &&
                                       model_.session().GRL().GameMode == 2);
  status_->setVisible(model_.StatusVisible);
  waiting_->setVisible(model_.Flags.Waiting);
  {
    // Without the blocker this would emit valueChanged and call SetZoomLevel from inside a
    // repaint. The blocker ends with the braces, so the slider answers the player again straight
    // after.
    const QSignalBlocker quiet(zoom_);
    zoom_->setValue(model_.ZoomLevel);
  }
  // The view buttons show the view settings; setting them runs no handler.
  const TViewSettings& view = model_.ViewToggles;
  // Down means the switch is on, except for unit resolution, where down means a setting other than
  // urHigh.
  const std::pair<const char*, bool> downs[] = {
      {"BShowRail", view.ShowRail},
      {"BShowText", view.ShowText},
      {"BShowWeatherZones", view.ShowWeatherZones},
      {"BShowUnits", view.ShowUnits},
      {"BUnitResolution", view.UnitResolution != TUnitResolution::urHigh},
      {"BShowWeather", view.ShowWeather},
      {"BShowControl", view.ShowControl},
  };
  for (const auto& [name, down] : downs) {
    if (QToolButton* button = ToolButton(name)) {
      const QSignalBlocker quiet(button);
      button->setChecked(down);
    }
  }
  // Until the game is under way on this computer only the end-of-phase
  // button can be pressed.
  for (const auto& [name, button] : tools_) {
    // The end-of-phase button is left out because it already took DoneEnabled above. The loop
    // after this one must stay behind it, as it narrows the two cycling buttons that are enabled
    // here.
    if (button != done_) button->setEnabled(model_.ToolBarEveryControl);
  }
  // The cycling buttons follow their actions.
  for (const char* name : {"APrevious", "ANext"}) {
    const bool enabled = model_.ToolBarEveryControl && actions_.Action(name).Enabled;
    // The name is turned into a std::string because comparing two char pointers would compare
    // addresses, not text.
    tools_[name == std::string("APrevious") ? "BPrevious" : "BNext"]->setEnabled(enabled);
  }
}

// Asks the rules for the flag states, keeps them in the model and shows them. Refresh does not
// touch the flag buttons, so a change of flags appears only through here. A hidden flag keeps its
// old icon, which is redrawn when it shows again.
void MainWindow::FixFlags() {
  model_.Flags = veltrana::FixFlags(model_.session());
  for (int i = 0; i < 9; ++i) {
    const TFlagButton& flag = model_.Flags.Buttons[static_cast<std::size_t>(i)];
    QToolButton* button = flags_[static_cast<std::size_t>(i)];
    button->setVisible(flag.Visible);
    if (flag.Visible) button->setIcon(QIcon(QPixmap::fromImage(FlagPicture(flag))));
  }
  waiting_->setVisible(model_.Flags.Waiting);
}

QImage MainWindow::Picture() {
  return grab().toImage();
}

QMargins MainWindow::FrameMargins() const {
  return frames_->Of(*this);
}

void MainWindow::PlaceFromModel() {
  // While this is set, resizeEvent still tells the model the new size but does not resize in
  // answer, which would disturb the placement under way.
  placing_ = true;
  PlaceFrame(*this, model_.Bounds.Left, model_.Bounds.Top, model_.Bounds.Width, model_.Bounds.Height);
  placing_ = false;
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // FormShow must run before the placing, which reads the model's Bounds.
  model_.FormShow();
  PlaceFromModel();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  int w = width();
  int h = height();
  // The model may change w and h to the size it wants. Resizing to them brings another
  // resizeEvent, and this settles once FormResize leaves the size as it is.
  model_.FormResize(w, h);
  if (!placing_ && (w != width() || h != height())) resize(w, h);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Starts as false so that a FormCloseQuery that throws keeps the window open.
  bool allowed = false;
  Guarded([&] { allowed = model_.FormCloseQuery(); });
  if (!allowed) {
    event->ignore();
    return;
  }
  event->accept();
  // Accepting the event only closes the window. The program ends through this callback, which main
  // sets to quit, because quitting on the last closed window is turned off there.
  if (ProgramClosed) ProgramClosed();
}

void MainWindow::enterEvent(QEnterEvent* event) {
  QMainWindow::enterEvent(event);
  // Moving the pointer onto the window activates it, with no click needed.
  if (isVisible()) activateWindow();
}

}  // namespace veltrana::qt
