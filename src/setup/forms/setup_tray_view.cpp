#include "setup/forms/setup_tray_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "game/session.h"
#include "mapview/counter_drawing.h"
#include "mapview/forms/map_picture_cache.h"
#include "mapview/forms/qt_map_painter.h"
#include "mapview/map_key_commands.h"
#include "units/unit.h"

namespace veltrana {

namespace {

using B = TTrayControl;

struct TButtonText {
  B Control;
  const char* Text;
  const char* Name;
};

// Every button of the tray with its caption, in the model's order.
constexpr TButtonText kButtons[] = {
    {B::ButFTR, "FTR", "ButFTR"},
    {B::ButLND, "LND", "ButLND"},
    {B::ButCVP, "CVP", "ButCVP"},
    {B::ButATR, "ATR", "ButATR"},
    {B::ButNAV, "NAV", "ButNAV"},
    {B::ButReserve, "Res", "ButReserve"},
    {B::ButINF, "INF", "ButINF"},
    {B::ButARM, "ARM", "ButARM"},
    {B::ButHQ, "HQ", "ButHQ"},
    {B::ButART, "ART", "ButART"},
    {B::ButSpecial, "SPCL", "ButSpecial"},
    {B::ButCV, "CV", "ButCV"},
    {B::ButBB, "BB", "ButBB"},
    {B::ButCA, "CA", "ButCA"},
    {B::ButCL, "CL", "ButCL"},
    {B::ButSUB, "SUB", "ButSUB"},
    {B::ButTRS, "TRS", "ButTRS"},
    {B::ButLandNaval, "Show Land", "ButLandNaval"},
    {B::ButSaveSetup, "Save Setup", "ButSaveSetup"},
    {B::ButLoadSetup, "Restore Setup", "ButLoadSetup"},
    {B::ButTaskForces, "Task Forces", "ButTaskForces"},
    {B::ButSpecialRules, "Setup Rules", "ButSpecialRules"},
    {B::SetWeatherBut, "Weather", "SetWeatherBut"},
    {B::ReserveUnitsBut, "Reserve Units", "ReserveUnitsBut"},
    {B::SetupHelpBut, "Help", "SetupHelpBut"},
};

bool IsFilter(B Control) {
  return Control != B::ButReserve && (IsAirFilterButton(Control) || IsLandFilterButton(Control) ||
                                      IsNavalFilterButton(Control));
}

bool CtrlHeld() {
  return (QApplication::keyboardModifiers() & Qt::ControlModifier) != 0;
}

// A list counter, as the game stack viewer draws the units it lists.
constexpr int kCounterSide = 48;

// The unit a list line was made for.
constexpr int kUnitRole = Qt::UserRole + 1;

// A line names its unit beside the set-up text, so that the player sees
// which unit each line is before picking it. While the list holds the same
// units the lines are rewritten in place: a click rewrites the lists, and
// the double click that follows it must still find the line it began on.
void FillList(Session& session, QListWidget* list, const TTrayList& model) {
  const int lines = static_cast<int>(model.Lines.size());
  const auto unitAt = [&model](int i) {
    return reinterpret_cast<quintptr>(model.Unit(static_cast<std::int32_t>(i)));
  };
  bool sameUnits = list->count() == lines;
  for (int i = 0; sameUnits && i < lines; ++i) {
    sameUnits = list->item(i)->data(kUnitRole).value<quintptr>() == unitAt(i);
  }
  if (!sameUnits) {
    list->clear();
    for (int i = 0; i < lines; ++i) {
      auto* item = new QListWidgetItem(list);
      item->setData(kUnitRole, QVariant::fromValue(unitAt(i)));
    }
  }
  for (int i = 0; i < lines; ++i) {
    const auto line = static_cast<std::size_t>(i);
    const TUnit* unit = model.Unit(i);
    QListWidgetItem* item = list->item(i);
    QString text = QString::fromStdString(model.Lines[line]);
    if (unit != nullptr) text = QString::fromStdString(unit->ViewName()) + QStringLiteral(": ") + text;
    item->setText(text);
    if (unit != nullptr) {
      item->setIcon(UnitCounterIcon(session, *unit, kCounterSide, 4));
      item->setToolTip(QString::fromStdString(unit->ViewName()));
    }
    item->setSelected(line < model.Selected.size() && model.Selected[line]);
  }
  if (model.ItemIndex >= 0 && model.ItemIndex < list->count()) {
    list->setCurrentRow(model.ItemIndex, QItemSelectionModel::NoUpdate);
  }
}

}  // namespace

SetupTrayView::SetupTrayView(TSetupForm& model, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), model_(model) {
  setObjectName(QStringLiteral("SetupForm"));
  setWindowTitle(QStringLiteral("Set Up Units"));
  auto* layout = new QHBoxLayout(this);

  auto* left = new QVBoxLayout;
  groups_ = new QListWidget(this);
  groups_->setObjectName(QStringLiteral("LGroups"));
  center_ = new QCheckBox(QStringLiteral("Center"), this);
  center_->setObjectName(QStringLiteral("CCenter"));
  left->addWidget(groups_);
  left->addWidget(center_);
  layout->addLayout(left, 2);

  for (const TButtonText& b : kButtons) {
    auto* button = new QPushButton(QString::fromUtf8(b.Text), this);
    button->setObjectName(QString::fromLatin1(b.Name));
    button->setCheckable(IsFilter(b.Control));
    buttons_[static_cast<std::size_t>(b.Control)] = button;
  }
  const auto button = [this](B c) { return buttons_[static_cast<std::size_t>(c)]; };

  auto* airBox = new QVBoxLayout;
  auto* airButtons = new QHBoxLayout;
  for (B c : {B::ButFTR, B::ButLND, B::ButCVP, B::ButATR, B::ButNAV, B::ButReserve}) {
    airButtons->addWidget(button(c));
  }
  air_ = new QListWidget(this);
  air_->setObjectName(QStringLiteral("AirViewer"));
  air_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  air_->setDragEnabled(false);
  air_->setIconSize(QSize(kCounterSide, kCounterSide));
  airBox->addLayout(airButtons);
  airBox->addWidget(air_);
  layout->addLayout(airBox, 3);

  auto* landNavalBox = new QVBoxLayout;
  auto* landNavalButtons = new QGridLayout;
  int column = 0;
  for (B c : {B::ButINF, B::ButARM, B::ButHQ, B::ButART, B::ButSpecial}) {
    landNavalButtons->addWidget(button(c), 0, column++);
  }
  column = 0;
  for (B c : {B::ButCV, B::ButBB, B::ButCA, B::ButCL, B::ButSUB, B::ButTRS}) {
    landNavalButtons->addWidget(button(c), 1, column++);
  }
  landNaval_ = new QListWidget(this);
  landNaval_->setObjectName(QStringLiteral("LandNavalViewer"));
  landNaval_->setDragEnabled(false);
  landNaval_->setIconSize(QSize(kCounterSide, kCounterSide));
  landNavalBox->addLayout(landNavalButtons);
  landNavalBox->addWidget(landNaval_);
  landNavalBox->addWidget(button(B::ButLandNaval));
  layout->addLayout(landNavalBox, 3);

  auto* commands = new QVBoxLayout;
  for (B c : {B::ButSaveSetup, B::ButLoadSetup, B::ButSpecialRules, B::SetWeatherBut,
              B::ReserveUnitsBut, B::ButTaskForces, B::SetupHelpBut}) {
    commands->addWidget(button(c));
  }
  commands->addStretch();
  layout->addLayout(commands);

  connect(groups_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    Act([this, item] { model_.GroupsClick(groups_->row(item)); });
  });
  connect(center_, &QCheckBox::toggled, this, [this](bool on) {
    if (!refreshing_) Act([this, on] { model_.CCenterClick(on); });
  });
  connect(air_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const int line = air_->row(item);
    const bool ctrl = CtrlHeld();
    Act([this, line, ctrl] {
      TakeSelection(air_, model_.AirViewer);
      model_.AirViewerClick(line, ctrl);
    });
  });
  connect(landNaval_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const int line = landNaval_->row(item);
    const bool ctrl = CtrlHeld();
    Act([this, line, ctrl] { model_.LandNavalViewerClick(line, ctrl); });
  });
  connect(landNaval_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
    const bool ctrl = CtrlHeld();
    Act([this, ctrl] { model_.LandNavalViewerDblClick(ctrl); });
  });
  for (const TButtonText& b : kButtons) {
    const B c = b.Control;
    QPushButton* pushed = button(c);
    if (IsFilter(c)) {
      connect(pushed, &QPushButton::clicked, this,
              [this, c] { Act([this, c] { model_.FilterButtonClick(c); }); });
      continue;
    }
    std::function<void()> command;
    switch (c) {
      case B::ButReserve:
        connect(pushed, &QPushButton::pressed, this, [this] {
          const bool ctrl = CtrlHeld();
          Act([this, ctrl] {
            TakeSelection(air_, model_.AirViewer);
            model_.ButReserveMouseDown(ctrl);
          });
        });
        connect(pushed, &QPushButton::released, this, [this] { model_.ButReserveMouseUp(); });
        continue;
      case B::ButLandNaval:
        command = [this] { model_.ButLandNavalClick(); };
        break;
      case B::ButSaveSetup:
        command = [this] { model_.ButSaveSetupClick(); };
        break;
      case B::ButLoadSetup:
        command = [this] { model_.ButLoadSetupClick(); };
        break;
      case B::ButSpecialRules:
        command = [this] { model_.ButSpecialRulesClick(); };
        break;
      case B::SetWeatherBut:
        command = [this] { model_.SetWeatherButClick(); };
        break;
      case B::ReserveUnitsBut:
        command = [this] { model_.ReserveUnitsButClick(); };
        break;
      case B::SetupHelpBut:
        command = [this] { model_.SetupHelpButClick(); };
        break;
      case B::ButTaskForces:
        command = [this] { model_.ButTaskForcesClick(); };
        break;
      default:
        continue;
    }
    connect(pushed, &QPushButton::clicked, this, [this, command] { Act(command); });
  }
  setMinimumWidth(740);
  resize(model_.Width, model_.Height);
  qApp->installEventFilter(this);
}

namespace {

// The key of a stroke as the map's keyboard commands take it: Esc puts the
// units in hand back, Backspace destroys them, a character is a map
// command; 0 for a key the tray's own controls keep (the arrows).
char MapCharOf(const QKeyEvent& key) {
  if (key.key() == Qt::Key_Escape) return '\x1b';
  if (key.key() == Qt::Key_Backspace) return '\b';
  const QString text = key.text();
  if (text.size() == 1 && text[0].unicode() > 32 && text[0].unicode() < 127) {
    return static_cast<char>(text[0].unicode());
  }
  return 0;
}

}  // namespace

bool SetupTrayView::eventFilter(QObject* watched, QEvent* event) {
  // The tray sees the strokes of its window before its controls and hands
  // them to the map's keyboard commands, as the main window does: the units
  // picked here are put back by Esc though the map window is not active.
  if (event->type() == QEvent::KeyPress) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget != nullptr && widget->window() == this && isVisible()) {
      const char key = MapCharOf(*static_cast<QKeyEvent*>(event));
      if (key != 0 && MapKeyPress(model_.session, key)) {
        Refresh();
        return true;
      }
    }
  }
  // The tray stays over the main window and the maps even where no window
  // manager keeps it there: a map window shown or activated after it would
  // otherwise cover it. The raise waits until that window is on screen. A
  // dialog keeps its place over the tray: the press that activated a map
  // window may have opened one (the fort's hexsides) before the raise runs.
  if ((event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) &&
      isVisible() && watched != this) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget != nullptr && widget->isWindow() && !widget->isModal() &&
        qobject_cast<QDialog*>(widget) == nullptr && widget->windowType() != Qt::ToolTip &&
        widget->windowType() != Qt::Popup) {
      QMetaObject::invokeMethod(
          this,
          [this] {
            if (!isVisible()) return;
            raise();
            if (QWidget* modal = QApplication::activeModalWidget()) modal->raise();
          },
          Qt::QueuedConnection);
    }
  }
  return QWidget::eventFilter(watched, event);
}

void SetupTrayView::Act(const std::function<void()>& command) {
  if (refreshing_) return;
  // A refused rule leaves the tray as it was; the program reports it.
  command();
  Refresh();
}

void SetupTrayView::TakeSelection(QListWidget* list, TTrayList& model) {
  model.Selected.assign(model.Lines.size(), false);
  for (int i = 0; i < list->count() && static_cast<std::size_t>(i) < model.Selected.size(); ++i) {
    model.Selected[static_cast<std::size_t>(i)] = list->item(i)->isSelected();
  }
}

void SetupTrayView::Show() {
  Refresh();
  move(model_.Left, model_.Top);
  show();
  raise();
}

void SetupTrayView::Hide() {
  hide();
}

void SetupTrayView::Refresh() {
  refreshing_ = true;
  setWindowTitle(QString::fromStdString(model_.Caption.empty() ? "Set Up Units" : model_.Caption));
  groups_->clear();
  for (const std::string& line : model_.Groups) groups_->addItem(QString::fromStdString(line));
  if (model_.GroupsItemIndex >= 0 && model_.GroupsItemIndex < groups_->count()) {
    groups_->setCurrentRow(model_.GroupsItemIndex);
  }
  center_->setChecked(model_.CCenterChecked);
  FillList(model_.session, air_, model_.AirViewer);
  FillList(model_.session, landNaval_, model_.LandNavalViewer);
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    QPushButton* button = buttons_[i];
    if (button == nullptr) continue;
    const TTrayControlState& state = model_.Controls[i];
    button->setVisible(state.Visible);
    button->setEnabled(state.Enabled);
    if (button->isCheckable()) button->setChecked(state.Down);
  }
  QPushButton* toggle = buttons_[static_cast<std::size_t>(B::ButLandNaval)];
  toggle->setText(QString::fromStdString(model_.LandNavalCaption));
  toggle->setStyleSheet(model_.LandNavalColour == 32768 ? QStringLiteral("color: green")
                                                        : QStringLiteral("color: maroon"));
  if (!model_.Visible && isVisible()) hide();
  refreshing_ = false;
}

void SetupTrayView::closeEvent(QCloseEvent* event) {
  model_.FormClose();
  event->accept();
}

void SetupTrayView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (refreshing_) return;
  const int width = event->size().width();
  const int height = event->size().height();
  model_.FormResize(width, height);
  if (model_.Width != width || model_.Height != height) resize(model_.Width, model_.Height);
}

std::unique_ptr<TSetupTrayView> SetupTrayHost::CreateView(TSetupForm& Form) {
  // Without a parent: the tray belongs to its model, which the session owns.
  (void)parent_;
  return std::make_unique<SetupTrayView>(Form, nullptr);
}

}  // namespace veltrana
