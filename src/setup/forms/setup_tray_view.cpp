#include "setup/forms/setup_tray_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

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
  const char* Hint;
};

// Every button of the tray with its caption and hint, in the model's order.
constexpr TButtonText kButtons[] = {
    {B::ButFTR, "FTR", "ButFTR", "Press to view fighters"},
    {B::ButLND, "LND", "ButLND", "Press to view land bombers"},
    {B::ButCVP, "CVP", "ButCVP", "Press to view carrier based air units"},
    {B::ButATR, "ATR", "ButATR", "Press to view air transports"},
    {B::ButNAV, "NAV", "ButNAV", "Press to view naval air bombers"},
    {B::ButReserve, "Res", "ButReserve",
     "Click to place selected unit in reserve.  Ctrl click to bring back units."},
    {B::ButINF, "INF", "ButINF", "Press to view infantry"},
    {B::ButARM, "ARM", "ButARM", "Press to view armor and mechanized infantry"},
    {B::ButHQ, "HQ", "ButHQ", "Press to view headquarters"},
    {B::ButART, "ART", "ButART", "Press to view artillery, anti-tank, and anti-aircraft"},
    {B::ButSpecial, "SPCL", "ButSpecial",
     "Press to view special land units (e.g., oil points, forts)"},
    {B::ButCV, "CV", "ButCV", "Press to view carriers (normal, light, and ASW)"},
    {B::ButBB, "BB", "ButBB", "Press to view battleships"},
    {B::ButCA, "CA", "ButCA", "Press to view heavy cruisers"},
    {B::ButCL, "CL", "ButCL", "Press to view light and auxiliary cruisers, plus ASW escorts"},
    {B::ButSUB, "SUB", "ButSUB", "Press to view submarines"},
    {B::ButTRS, "TRS", "ButTRS", "Press to view naval transports"},
    {B::ButLandNaval, "Show Land", "ButLandNaval",
     "Click to toggle between viewing land and naval units"},
    {B::ButSaveSetup, "Save Setup", "ButSaveSetup", "Click to save the current setup."},
    {B::ButLoadSetup, "Restore Setup", "ButLoadSetup", "Click to bring up list of saved setups."},
    {B::ButTaskForces, "Task Forces", "ButTaskForces",
     "Click to bring up form for creating task forces."},
    {B::ButSpecialRules, "Setup Rules", "ButSpecialRules",
     "Click to see list of special setup rules for this scenario."},
    {B::SetWeatherBut, "Set Weather", "SetWeatherBut", ""},
    {B::ReserveUnitsBut, "Reserve Units", "ReserveUnitsBut", "Click to display the Reserve Pool."},
    {B::SetupHelpBut, "&Help", "SetupHelpBut", ""},
};

// The tray's size: never narrower than 740 nor higher than 215 (as the
// model keeps it). The columns beside the two lists take 488 pixels of the
// width in all (margins and spacing included); the lists take the rest.
constexpr int kTrayMinWidth = 740;
constexpr int kTrayMaxHeight = 215;
constexpr int kMargin = 4;
constexpr int kSpacing = 4;
constexpr int kGroupsWidth = 146;
constexpr int kSetsWidth = 226;
constexpr int kCommandsWidth = 96;
static_assert(2 * kMargin + 3 * kSpacing + kGroupsWidth + kSetsWidth + kCommandsWidth == 488);
constexpr int kButtonHeight = 24;
constexpr int kFilterWidth = 34;

bool IsFilter(B Control) {
  return Control != B::ButReserve && (IsAirFilterButton(Control) || IsLandFilterButton(Control) ||
                                      IsNavalFilterButton(Control));
}

bool CtrlHeld() {
  return (QApplication::keyboardModifiers() & Qt::ControlModifier) != 0;
}

// A list cell, as the tray's string stack viewers draw their units: a
// 48-pixel counter with a 16-pixel caption line under it, 2 pixels apart.
constexpr int kCounterSide = 48;
constexpr int kCellWidth = kCounterSide + 2;
constexpr int kCellHeight = kCounterSide + 16;

// The unit a list line was made for.
constexpr int kUnitRole = Qt::UserRole + 1;

// A list of the tray: one row of counters, each captioned with its set-up
// text, scrolled sideways; a wider tray shows more of them at once.
QListWidget* MakeStrip(QWidget* parent, const QString& name, const QString& hint) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  list->setToolTip(hint);
  list->setViewMode(QListView::IconMode);
  list->setFlow(QListView::LeftToRight);
  list->setWrapping(false);
  list->setMovement(QListView::Static);
  list->setResizeMode(QListView::Adjust);
  list->setDragEnabled(false);
  list->setUniformItemSizes(true);
  list->setWordWrap(false);
  list->setIconSize(QSize(kCounterSide, kCounterSide));
  list->setGridSize(QSize(kCellWidth, kCellHeight));
  list->setSpacing(0);
  list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->horizontalScrollBar()->setSingleStep(kCellWidth);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(11);
  list->setFont(font);
  const int frame = 2 * list->frameWidth();
  const int bar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
  list->setMinimumSize(kCellWidth + frame, kCellHeight + frame + bar);
  list->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
  return list;
}

// A line is the unit's counter captioned with its set-up text; the unit's
// name is its hint. The lines are always rewritten in place, the list only
// growing or shrinking at its end: a click rewrites the lists from within
// the list's own press (a question may even wait for the player there), and
// a list emptied and filled again under it lost its layout (the air row
// showed nothing after the last slot's Yes). The double click that follows
// a click must still find the line it began on.
void FillList(Session& session, QListWidget* list, const TTrayList& model) {
  const int lines = static_cast<int>(model.Lines.size());
  const auto unitAt = [&model](int i) {
    return reinterpret_cast<quintptr>(model.Unit(static_cast<std::int32_t>(i)));
  };
  const bool resized = list->count() != lines;
  while (list->count() > lines) delete list->takeItem(list->count() - 1);
  while (list->count() < lines) new QListWidgetItem(list);
  for (int i = 0; i < lines; ++i) list->item(i)->setData(kUnitRole, QVariant::fromValue(unitAt(i)));
  for (int i = 0; i < lines; ++i) {
    const auto line = static_cast<std::size_t>(i);
    const TUnit* unit = model.Unit(i);
    QListWidgetItem* item = list->item(i);
    item->setText(QString::fromStdString(model.Lines[line]));
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    if (unit != nullptr) {
      item->setIcon(UnitCounterIcon(session, *unit, kCounterSide, 4));
      item->setToolTip(QString::fromStdString(unit->ViewName()));
    }
    item->setSelected(line < model.Selected.size() && model.Selected[line]);
  }
  if (model.ItemIndex >= 0 && model.ItemIndex < list->count()) {
    list->setCurrentRow(model.ItemIndex, QItemSelectionModel::NoUpdate);
  }
  if (resized) {
    // The row is laid out again now, its cells from the left edge, and
    // the current line (or the first) brought into sight.
    list->doItemsLayout();
    if (list->count() > 0) {
      const int shown = model.ItemIndex >= 0 && model.ItemIndex < list->count() ? model.ItemIndex : 0;
      list->scrollToItem(list->item(shown));
    }
  }
}

}  // namespace

SetupTrayView::SetupTrayView(TSetupForm& model, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), model_(model) {
  setObjectName(QStringLiteral("SetupForm"));
  setWindowTitle(QStringLiteral("Set Up Units"));
  setToolTip(QStringLiteral("Place these units on the map"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  layout->setSpacing(kSpacing);

  auto* left = new QVBoxLayout;
  left->setSpacing(2);
  auto* heading = new QLabel(QStringLiteral("Set Up Areas"), this);
  heading->setObjectName(QStringLiteral("LGroups"));
  groups_ = new QListWidget(this);
  groups_->setObjectName(QStringLiteral("Groups"));
  groups_->setToolTip(QStringLiteral("List of setup locations"));
  groups_->setMinimumHeight(0);
  center_ = new QCheckBox(QStringLiteral("Center on setup area"), this);
  center_->setObjectName(QStringLiteral("CCenter"));
  left->addWidget(heading);
  left->addWidget(groups_, 1);
  left->addWidget(center_);
  auto* leftColumn = new QWidget(this);
  leftColumn->setLayout(left);
  left->setContentsMargins(0, 0, 0, 0);
  leftColumn->setFixedWidth(kGroupsWidth);
  layout->addWidget(leftColumn);

  for (const TButtonText& b : kButtons) {
    auto* button = new QPushButton(QString::fromUtf8(b.Text), this);
    button->setObjectName(QString::fromLatin1(b.Name));
    button->setCheckable(IsFilter(b.Control));
    if (b.Hint[0] != '\0') button->setToolTip(QString::fromUtf8(b.Hint));
    button->setFixedHeight(kButtonHeight);
    buttons_[static_cast<std::size_t>(b.Control)] = button;
  }
  const auto button = [this](B c) { return buttons_[static_cast<std::size_t>(c)]; };

  // The two lists take all the width the other columns leave them.
  auto* lists = new QVBoxLayout;
  lists->setSpacing(kSpacing);
  air_ = MakeStrip(this, QStringLiteral("AirViewer"),
                   QStringLiteral("Air units remaining to be set up for current setup location"));
  air_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  landNaval_ = MakeStrip(
      this, QStringLiteral("LandNavalViewer"),
      QStringLiteral("Naval or Land units remaining to be setup for current setup location"));
  lists->addWidget(air_);
  lists->addWidget(landNaval_);
  layout->addLayout(lists, 1);

  auto* sets = new QVBoxLayout;
  sets->setSpacing(2);
  const auto box = [this, &button, sets](B control, const char* caption,
                                         std::initializer_list<B> members) {
    auto* group = new QGroupBox(QString::fromUtf8(caption), this);
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    for (B c : members) {
      button(c)->setFixedWidth(kFilterWidth);
      row->addWidget(button(c));
    }
    row->addStretch();
    boxes_[static_cast<std::size_t>(control) - static_cast<std::size_t>(B::AirSubsetsBox)] = group;
    sets->addWidget(group);
  };
  box(B::AirSubsetsBox, "Air Sets",
      {B::ButFTR, B::ButLND, B::ButCVP, B::ButATR, B::ButNAV, B::ButReserve});
  box(B::LandSubsetsBox, "Land Sets", {B::ButINF, B::ButARM, B::ButHQ, B::ButART, B::ButSpecial});
  box(B::NavalSubsetsBox, "Naval Sets",
      {B::ButCV, B::ButBB, B::ButCA, B::ButCL, B::ButSUB, B::ButTRS});
  sets->addWidget(button(B::ButLandNaval));
  sets->addStretch();
  auto* setsColumn = new QWidget(this);
  sets->setContentsMargins(0, 0, 0, 0);
  setsColumn->setLayout(sets);
  setsColumn->setFixedWidth(kSetsWidth);
  layout->addWidget(setsColumn);

  auto* commands = new QVBoxLayout;
  commands->setSpacing(2);
  for (B c : {B::ButSaveSetup, B::ButLoadSetup, B::ButSpecialRules, B::SetWeatherBut,
              B::ReserveUnitsBut, B::ButTaskForces, B::SetupHelpBut}) {
    commands->addWidget(button(c));
  }
  commands->addStretch();
  auto* commandsColumn = new QWidget(this);
  commands->setContentsMargins(0, 0, 0, 0);
  commandsColumn->setLayout(commands);
  commandsColumn->setFixedWidth(kCommandsWidth);
  layout->addWidget(commandsColumn);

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
  // Wider shows more units; the height stays the tray's own.
  setMinimumWidth(kTrayMinWidth);
  setMaximumHeight(kTrayMaxHeight);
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
  if ((event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) && isVisible() &&
      watched != this) {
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
  // The tray's height is the window's, title bar and all: at the bottom of
  // the screen its frame must end there. The frame is known once the window
  // manager has framed the window.
  KeepOnScreen();
  QMetaObject::invokeMethod(
      this, [this] { KeepOnScreen(); }, Qt::QueuedConnection);
}

void SetupTrayView::KeepOnScreen() {
  const QScreen* screen = this->screen();
  if (screen == nullptr || !isVisible()) return;
  // Until the window manager has told this window its frame, the frame of
  // another framed window of the program stands for it.
  QMargins margins(
      geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
      frameGeometry().right() - geometry().right(), frameGeometry().bottom() - geometry().bottom());
  if (margins.isNull()) {
    for (const QWidget* other : QApplication::topLevelWidgets()) {
      if (other == this || !other->isVisible()) continue;
      const QRect f = other->frameGeometry();
      const QRect g = other->geometry();
      if (f == g) continue;
      margins = QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                         f.bottom() - g.bottom());
      break;
    }
  }
  const QRect area = screen->availableGeometry();
  const int frameTop = geometry().top() - margins.top();
  const int frameBottom = geometry().bottom() + margins.bottom();
  int top = frameTop;
  if (frameBottom > area.bottom()) top -= frameBottom - area.bottom();
  top = std::max(top, area.top());
  if (top != frameTop) move(geometry().left() - margins.left(), top);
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
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    const auto control = static_cast<std::size_t>(B::AirSubsetsBox) + i;
    boxes_[i]->setVisible(model_.Controls[control].Visible);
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
