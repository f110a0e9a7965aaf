#include "qt/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>
#include <tuple>
#include <utility>

#include "game/krov_game.h"
#include "game/session.h"
#include "phases/action_limits_form.h"
#include "tables/diagnostics.h"
#include "ui/window_locks.h"
#include "ui/forms/player_interface_settings_form.h"
#include "ui/questions.h"
#include "ui/unit_cycling.h"

namespace veltrana::qt {

namespace {

using platform::TimerId;

constexpr const char* kFlagButtonNames[9] = {"BGermany",     "BItaly",        "BJapan",
                                             "BVichyFrance", "BChina",        "BCommonwealth",
                                             "BFrance",      "BUnitedStates", "BUSSR"};
constexpr const char* kFlagLetters[9] = {"GE", "IT", "JA", "VF", "CH", "CW", "FR", "US", "SU"};
constexpr QRgb kFlagColours[9] = {0xff5a5a5a, 0xff2e7d32, 0xffd8d8d8, 0xff6d8fbf, 0xffc0392b,
                                  0xffc9a227, 0xff2c5aa0, 0xff3b6e3b, 0xffa31515};

QImage FlagPicture(int i) {
  QImage image(TMainForm::kFlagWidth, TMainForm::kFlagHeight, QImage::Format_RGB32);
  image.fill(QColor::fromRgb(kFlagColours[i]));
  QPainter p(&image);
  p.setPen(QColor(255, 255, 255));
  if (qGray(kFlagColours[i]) > 160) p.setPen(QColor(0, 0, 0));
  QFont font = p.font();
  font.setPixelSize(12);
  font.setBold(true);
  p.setFont(font);
  p.drawText(image.rect(), Qt::AlignCenter, QString::fromLatin1(kFlagLetters[i]));
  p.setPen(QColor(40, 40, 40));
  p.drawRect(0, 0, image.width() - 1, image.height() - 1);
  return image;
}

QLabel* Panel(QWidget* parent, const char* name, int width) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setFixedWidth(width);
  label->setFixedHeight(22);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace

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

MainWindow::MainWindow(TMainForm& model, QWidget* parent) : QMainWindow(parent), model_(model) {
  setObjectName(QStringLiteral("MainForm"));
  model_.FormCreate();
  setWindowTitle(QString::fromStdString(model_.Caption));
  // The timers reach the rules through the model; what a step throws is
  // reported here instead of ending the program from inside the event loop.
  platform::Timers& timers = model_.session().Timers();
  timers.SetCallback(TimerId::MainKROVTimer,
                     [this] { Guarded([this] { model_.MainKROVTimerTimer(); }); });
  timers.SetCallback(TimerId::GameDataControlTimer,
                     [this] { Guarded([this] { model_.GameDataControlTimerTimer(); }); });
  timers.SetCallback(TimerId::GameDataTimer,
                     [this] { Guarded([this] { model_.GameDataTimerTimer(); }); });

  BuildMenus();
  BuildToolBar();
  LoadGlyphs();
  setMinimumWidth(TMainForm::kWidth);
  setMaximumHeight(model_.MainFormMaximumHeight);
  model_.Changed = [this] { Refresh(); };
  if (model_.session().view.options.MainFormOnTop) setWindowFlag(Qt::WindowStaysOnTopHint, true);
  Refresh();

  // A change of the screens places the window again as at its showing.
  auto replace = [this] {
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

MainWindow::~MainWindow() {
  model_.Changed = nullptr;
  platform::Timers& timers = model_.session().Timers();
  for (int i = 0; i < platform::kTimerCount; ++i) {
    timers.SetEnabled(static_cast<TimerId>(i), false);
    timers.SetCallback(static_cast<TimerId>(i), nullptr);
  }
}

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

void MainWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  QAction* close = file->addAction(QStringLiteral("&Close"));
  close->setObjectName(QStringLiteral("AClose"));
  connect(close, &QAction::triggered, this,
          [this] { Guarded([this] { model_.ACloseExecute(); }); });
  file->addSeparator();
  QAction* exit = file->addAction(QStringLiteral("E&xit"));
  exit->setObjectName(QStringLiteral("AExit"));
  connect(exit, &QAction::triggered, this, &QWidget::close);

  QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
  QAction* settings = options->addAction(QStringLiteral("Player Interface Settings"));
  settings->setObjectName(QStringLiteral("AInterfaceSettings"));
  connect(settings, &QAction::triggered, this, [this] {
    if (!model_.AInterfaceSettingsExecute()) return;
    ui::PlayerInterfaceSettingsForm form(model_.session(), this);
    form.exec();
  });
  QMenu* phase = menuBar()->addMenu(QStringLiteral("&Phase"));
  activities_ = phase->addAction(QStringLiteral("Activities"));
  activities_->setObjectName(QStringLiteral("AActivities"));
  activities_->setEnabled(false);
  connect(activities_, &QAction::triggered, this,
          [this] { Guarded([this] { ShowActivities(model_.session()); }); });
}

void MainWindow::BuildToolBar() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(2, 2, 2, 2);
  column->setSpacing(3);

  auto* bar = new QWidget(central);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  auto* flags = new QWidget(bar);
  flags->setFixedSize(9 * TMainForm::kFlagWidth, TMainForm::kFlagHeight);
  for (int i = 0; i < 9; ++i) {
    auto* button = new QToolButton(flags);
    button->setObjectName(QString::fromLatin1(kFlagButtonNames[i]));
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setIconSize(QSize(TMainForm::kFlagWidth, TMainForm::kFlagHeight));
    button->setIcon(QIcon(QPixmap::fromImage(FlagPicture(i))));
    button->setGeometry(model_.FlagButtonLefts[static_cast<std::size_t>(i)], 0,
                        TMainForm::kFlagWidth, TMainForm::kFlagHeight);
    flags_[static_cast<std::size_t>(i)] = button;
  }
  row->addWidget(flags);
  row->addSpacing(8);
  for (const TToolGlyph& g : TMainForm::ToolGlyphs()) {
    const std::string name = g.Button;
    if (name.rfind('B', 0) != 0) continue;  // the bitmaps that are not buttons
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromStdString(name));
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFixedSize(30, 30);
    button->setIconSize(QSize(24, 24));
    row->addWidget(button);
    tools_[name] = button;
  }
  // Previous and Next Selectable Unit.
  for (const auto& [name, direction, arrow] :
       {std::tuple{"BPrevious", TCycleDirection::cdPrevious, Qt::LeftArrow},
        std::tuple{"BNext", TCycleDirection::cdNext, Qt::RightArrow}}) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    button->setFixedSize(30, 30);
    connect(button, &QToolButton::clicked, this, [this, direction] {
      Guarded([this, direction] { APreviousNextExecute(model_.session(), direction); });
    });
    row->addWidget(button);
    tools_[name] = button;
  }
  row->addStretch(1);
  chat_ = new QToolButton(bar);
  chat_->setObjectName(QStringLiteral("BChat"));
  chat_->setAutoRaise(true);
  chat_->setFixedSize(30, 30);
  chat_->setIconSize(QSize(24, 24));
  tools_["BChat"] = chat_;
  row->addWidget(chat_);
  done_ = new QToolButton(bar);
  done_->setObjectName(QStringLiteral("BDone"));
  done_->setText(QStringLiteral("End Phase"));
  done_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  done_->setFixedHeight(30);
  done_->setIconSize(QSize(24, 24));
  tools_["BDone"] = done_;
  row->addWidget(done_);
  column->addWidget(bar);

  auto* status = new QWidget(central);
  status->setObjectName(QStringLiteral("StatusBar"));
  status_ = status;
  auto* statusRow = new QHBoxLayout(status);
  statusRow->setContentsMargins(0, 0, 0, 0);
  statusRow->setSpacing(2);
  statusTurn_ = Panel(status, "StatusTurn", model_.StatusTurnWidth);
  statusImpulse_ = Panel(status, "StatusImpulse", model_.StatusImpulseWidth);
  statusPhase_ = Panel(status, "StatusPhase", model_.StatusPhaseWidth);
  statusRow->addWidget(statusTurn_);
  statusRow->addWidget(statusImpulse_);
  statusRow->addWidget(statusPhase_);
  statusRow->addStretch(1);
  column->addWidget(status);

  hintBar_ = new QLabel(central);
  hintBar_->setObjectName(QStringLiteral("HintBarMain"));
  hintBar_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  hintBar_->setMinimumHeight(22);
  column->addWidget(hintBar_);
  column->addStretch(1);
  setCentralWidget(central);
}

void MainWindow::LoadGlyphs() {
  for (const TToolGlyph& g : TMainForm::ToolGlyphs()) {
    const std::string file = model_.GameBitmapFileName(g.File);
    QImage image;
    if (!QFileInfo::exists(QString::fromStdString(file)) ||
        !image.load(QString::fromStdString(file))) {
      model_.GlyphMissing(file);
      image = PlaceholderGlyph(g.File, 24, 24);
    }
    glyphs_[g.Button] = image;
    auto tool = tools_.find(g.Button);
    if (tool != tools_.end()) tool->second->setIcon(QIcon(QPixmap::fromImage(image)));
  }
}

QImage MainWindow::Glyph(const std::string& name) const {
  auto found = glyphs_.find(name);
  return found != glyphs_.end() ? found->second : QImage();
}

QToolButton* MainWindow::ToolButton(const std::string& name) const {
  auto found = tools_.find(name);
  return found != tools_.end() ? found->second : nullptr;
}

void MainWindow::Refresh() {
  statusTurn_->setText(QString::fromStdString(model_.StatusTurn));
  statusImpulse_->setText(QString::fromStdString(model_.StatusImpulse));
  statusPhase_->setText(QString::fromStdString(model_.StatusPhase));
  hintBar_->setText(QString::fromStdString(model_.HelpText));
  done_->setEnabled(model_.DoneEnabled);
  done_->setIcon(QIcon(QPixmap::fromImage(Glyph(model_.GoIsOn ? "GoOn" : "GoOff"))));
  chat_->setIcon(QIcon(QPixmap::fromImage(Glyph(model_.Mail() ? "MailFull" : "MailEmpty"))));
  chat_->setVisible(model_.ChatVisible);
  activities_->setEnabled(model_.ActivitiesEnabled);
  status_->setVisible(model_.StatusVisible);
  // The view buttons show the view settings; setting them runs no handler.
  const TViewSettings& view = model_.ViewToggles;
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
    if (button != done_) button->setEnabled(model_.ToolBarEveryControl);
  }
}

void MainWindow::FixFlags() {
  const TKROVGame* game = model_.session().Game();
  for (int i = 0; i < 9; ++i) {
    const bool deciding = game != nullptr && (game->FDeciderMPGroup & (1u << i)) != 0;
    flags_[static_cast<std::size_t>(i)]->setChecked(deciding);
  }
}

QImage MainWindow::Picture() {
  return grab().toImage();
}

void MainWindow::PlaceFromModel() {
  placing_ = true;
  setGeometry(model_.Bounds.Left, model_.Bounds.Top, model_.Bounds.Width, model_.Bounds.Height);
  placing_ = false;
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  model_.FormShow();
  PlaceFromModel();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  int w = width();
  int h = height();
  model_.FormResize(w, h);
  if (!placing_ && (w != width() || h != height())) resize(w, h);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  bool allowed = false;
  Guarded([&] { allowed = model_.FormCloseQuery(); });
  if (!allowed) {
    event->ignore();
    return;
  }
  event->accept();
  if (ProgramClosed) ProgramClosed();
}

void MainWindow::enterEvent(QEnterEvent* event) {
  QMainWindow::enterEvent(event);
  if (isVisible()) activateWindow();
}

}  // namespace veltrana::qt
