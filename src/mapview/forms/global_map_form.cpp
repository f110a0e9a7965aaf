/*
 * Shows the global map's model in a tool window with a toolbar, the globe and two scroll bars, and
 * builds the legend dialog. Clicks, globe mouse events and scrolling go to Model or its
 * GlobeDisplay, and the model reaches the form through Model.View, set in the constructor and
 * cleared in the destructor. Size and place travel both ways: Qt's events report them to the
 * model, Resized and Placed take them from it, and placing_ keeps a resize from answering itself.
 * After scrolling, RedoScrollBars brings the first row, the bars and the picture back into line.
 */
#include "mapview/forms/global_map_form.h"

#include <QCursor>
#include <QDialog>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/session.h"
#include "mapview/forms/globe_widget.h"
#include "ui/forms/drag_list_box.h"
#include "standins/help.h"
#include "ui/main_window_layout.h"
#include "world/map.h"

namespace veltrana {

namespace {

// A TColor holds red in its lowest byte and blue in its third, the reverse of the usual RRGGBB
// reading: 0x336699 gives red 0x99, green 0x66, blue 0x33.
QColor GlobeQColour(TColor C) { return QColor(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF); }

// A convoy: three small ships in line, drawn in the rectangle.
void DrawConvoy(QPainter& P, const QRect& R) {
  P.setPen(Qt::black);
  // The count depends on the width: 80 pixels give five ships of 16, 37 give three of 12 with one
  // pixel left over.
  const int ships = R.width() > 50 ? 5 : 3;
  const int w = R.width() / ships;
  for (int i = 0; i < ships; ++i) {
    const int x = R.left() + i * w;
    // Ships at even places lie higher than those between them: in a rectangle at the top, 28 high,
    // at 9 and at 14.
    const int y = R.top() + (i % 2 == 0 ? R.height() / 3 : R.height() / 2);
    QPolygon hull;
    hull << QPoint(x + 1, y) << QPoint(x + w - 2, y) << QPoint(x + w - 5, y + 5) << QPoint(x + 3, y + 5);
    P.setBrush(QColor(90, 90, 90));
    P.drawPolygon(hull);
    P.drawRect(x + w / 2 - 2, y - 4, 3, 4);
  }
}

}  // namespace

// Draws the convoy button's icon on a clear 80 by 28 ground. The solo picture takes the full
// width; the convoy picture keeps to the left 37 pixels, so that the flag's box, starting at 38,
// fits beside it. A negative Flag means no box.
QPixmap ConvoyButtonPicture(const TConvoyButton& Button, TColor FlagColour) {
  QPixmap picture(80, 28);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  if (Button.SoloPicture) DrawConvoy(p, QRect(0, 0, 80, 28));
  if (Button.ConvoyPicture) DrawConvoy(p, QRect(0, 0, 37, 27));
  if (Button.Flag >= 0) {
    p.setPen(Qt::black);
    p.setBrush(GlobeQColour(FlagColour));
    p.drawRect(38, 5, 36, 18);
  }
  return picture;
}

TGlobalMapForm::TGlobalMapForm(TGlobalMapWindow& InModel, QWidget* Parent)
    : QWidget(Parent, Qt::Tool), Model(InModel) {
  setObjectName(QStringLiteral("GlobalMapForm"));
  setWindowTitle(QStringLiteral("Global Map"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* toolbar = new QWidget(this);
  toolbar->setObjectName(QStringLiteral("GlobalToolbar"));
  toolbar->setFixedHeight(TGlobalMapWindow::kToolbarHeight);
  auto* tools = new QHBoxLayout(toolbar);
  tools->setContentsMargins(2, 2, 2, 2);
  // Makes one toolbar button and adds it at the right end of the row, so the order of the calls is
  // the order on screen.
  const auto button = [&](const char* name, const char* caption, const char* hint) {
    auto* b = new QToolButton(toolbar);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromLatin1(caption));
    b->setToolTip(QString::fromLatin1(hint));
    tools->addWidget(b);
    return b;
  };
  // The place in this list is the number given to ShowPicture, and captions is matched to it by
  // the same index. A view added or moved here has to be added or moved there too.
  const std::array<std::pair<const char*, const char*>, 5> views{{
      {"ButTerrain", "Display the terrain in each hex."},
      {"ButWeather", "Display the weather in each hex."},
      {"ButControl", "Display which major power controls each hex."},
      {"ButUnits", "Display units in each hex by controlling major power."},
      {"ButProduction", "Display resources and factories for the 'convoy' country."}}};
  const std::array<const char*, 5> captions{"Terrain", "Weather", "Control", "Units", "Production"};
  for (std::size_t i = 0; i < views.size(); ++i) {
    QToolButton* b = button(views[i].first, captions[i], views[i].second);
    connect(b, &QToolButton::clicked, this, [this, i] { Model.ShowPicture(static_cast<int>(i)); });
  }
  QToolButton* zoom = button("GlobalZoomBut", "Zoom",
                             "Toggle between Single  (2 pixels per hex) and Double (4 pixels per hex) "
                             "resolution.");
  connect(zoom, &QToolButton::clicked, this, [this] { Model.ZoomClick(); });
  convoys_ = button("ButConvoys", "", "Displays menu for changing which convoys are shown.");
  convoys_->setFixedWidth(80);
  convoys_->setIconSize(QSize(80, 28));
  convoyMenu_ = new QMenu(convoys_);
  convoyMenu_->setObjectName(QStringLiteral("PopupMenuConvoys"));
  for (std::size_t tag = 0; tag < Model.ConvoyMenu.size(); ++tag) {
    QAction* item = convoyMenu_->addAction(QString::fromStdString(Model.ConvoyMenu[tag].Caption));
    item->setCheckable(true);
    // The tag is the item's index in Model.ConvoyMenu; ConvoyButtonChanged reads it back to find
    // the caption and visibility.
    item->setData(static_cast<int>(tag));
    connect(item, &QAction::triggered, this, [this, tag] { Model.ConvoyMenuClick(static_cast<int>(tag)); });
  }
  connect(convoys_, &QToolButton::clicked, this, [this] {
    // Opens the menu below the middle of the button; popup wants screen coordinates.
    convoyMenu_->popup(convoys_->mapToGlobal(QPoint(convoys_->width() / 2, convoys_->height())));
  });
  QToolButton* legend = button("ButLegend", "Legend", "Explains each color represents (depends on selected view).");
  connect(legend, &QToolButton::clicked, this, [this] { ShowGlobeLegend(Model.FSession, this); });
  QToolButton* close = button("CloseBut", "&Close", "");
  connect(close, &QToolButton::clicked, this, [this] {
    Model.Visible = false;
    hide();
  });
  QToolButton* help = button("GlobalMapHelpBut", "&Help", "");
  connect(help, &QToolButton::clicked, this,
          [this] { ShowHelpMessage(Model.FSession, "GeneralHelpTexts", 34); });
  tools->addStretch(1);
  layout->addWidget(toolbar);

  auto* area = new QWidget(this);
  area->setObjectName(QStringLiteral("AutoScrollArea"));
  layout->addWidget(area, 1);
  // The globe and its bars have no layout of their own: PlaceGlobe sets their places by hand
  // inside this area.
  globe_ = new TGlobeWidget(*Model.GlobeDisplay, area);
  hbar_ = new QScrollBar(Qt::Horizontal, area);
  vbar_ = new QScrollBar(Qt::Vertical, area);
  globe_->OnMouseDown = [this](int X, int Y, std::uint16_t Shift) { Model.GlobeMouseDown(X, Y, Shift); };
  globe_->OnMouseMove = [this](int X, int Y, std::uint16_t Shift) {
    Model.GlobeMouseMove(X, Y, Shift);
  };
  // Runs as part of the globe's own painting, so the frames are drawn anew each time and never
  // have to be erased.
  globe_->PaintOver = [this](QPainter& P) {
    if (!isVisible() || isMinimized()) return;
    P.setPen(QPen(Qt::black, 4));
    P.setBrush(Qt::NoBrush);
    for (const TRect& r : Model.FrameRects()) P.drawRect(QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)));
  };
  // Connects one bar in two ways. Arrow and page clicks are turned into step codes at once, while
  // a dragged thumb counts only when it is let go, with its final value.
  const auto scrolled = [this](QScrollBar* bar, bool horizontal) {
    connect(bar, &QScrollBar::actionTriggered, this, [this, bar, horizontal](int action) {
      TScrollCode code = TScrollCode::Other;
      switch (action) {
        case QAbstractSlider::SliderSingleStepSub: code = TScrollCode::LineBack; break;
        case QAbstractSlider::SliderSingleStepAdd: code = TScrollCode::LineForward; break;
        case QAbstractSlider::SliderPageStepSub: code = TScrollCode::PageBack; break;
        case QAbstractSlider::SliderPageStepAdd: code = TScrollCode::PageForward; break;
        // Scrolling during a drag would call RedoScrollBars, which sets the bars' values and would
        // pull the thumb from under the mouse.
        case QAbstractSlider::SliderMove: return;
        default: break;
      }
      if (code == TScrollCode::Other) return;
      if (horizontal) {
        Model.GlobeDisplay->HScroll(code, 0, globe_->width());
      } else {
        Model.GlobeDisplay->VScroll(code, 0, globe_->height(), vbar_->maximum());
      }
      // Qt sends actionTriggered before it takes over the bar's new value, so the value set here
      // replaces the step Qt had in mind.
      RedoScrollBars();
    });
    connect(bar, &QScrollBar::sliderReleased, this, [this, bar, horizontal] {
      if (horizontal) {
        Model.GlobeDisplay->HScroll(TScrollCode::ThumbPosition, bar->value(), globe_->width());
      } else {
        Model.GlobeDisplay->VScroll(TScrollCode::ThumbPosition, bar->value(), globe_->height(),
                                    vbar_->maximum());
      }
      RedoScrollBars();
    });
  };
  scrolled(hbar_, true);
  scrolled(vbar_, false);
  // Auto-scroll: on while the mouse is over the window.
  timer_ = new QTimer(this);
  // Only a starting value: enterEvent sets the interval from the options before it starts the
  // timer.
  timer_->setInterval(200);
  connect(timer_, &QTimer::timeout, this, [this] { AutoScroll(); });
  // From here on the model can call the form, so the globe, the bars and the convoy menu have to
  // be built before this line.
  Model.View = this;
  resize(Model.Width, Model.Height);
  move(Model.Left, Model.Top);
  ConvoyButtonChanged();
}

TGlobalMapForm::~TGlobalMapForm() {
  // The model may by now point to another view, which must not be cleared.
  if (Model.View == this) Model.View = nullptr;
}

void TGlobalMapForm::SetVisible(bool Value) { setVisible(Value); }

void TGlobalMapForm::Resized() {
  // While resizeEvent is inside Model.Resize, a call back to here must do nothing; resizeEvent
  // itself fits the window and places the globe afterwards.
  if (placing_) return;
  if (width() != Model.Width || height() != Model.Height) resize(Model.Width, Model.Height);
  PlaceGlobe();
}

// The margin is kept on all four sides, and the bars take their thickness off the right and
// bottom. An area of 500 by 300 with margin 10 and bars of 16 gives a globe of 464 by 264, the
// vertical bar at x 474 and the horizontal one at y 274. A tiny area gives size 0.
void TGlobalMapForm::PlaceGlobe() {
  QWidget* area = globe_->parentWidget();
  const int A = Model.Margin();
  const int bar = hbar_->sizeHint().height();
  const int w = std::max(0, area->width() - 2 * A - bar);
  const int h = std::max(0, area->height() - 2 * A - bar);
  globe_->setGeometry(A, A, w, h);
  hbar_->setGeometry(A, A + h, w, bar);
  vbar_->setGeometry(A + w, A, bar, h);
  RedoScrollBars();
}

void TGlobalMapForm::RedoScrollBars() {
  const QSignalBlocker h(hbar_), v(vbar_);
  hbar_->setRange(0, 359);
  // The horizontal thumb goes back to the middle after each scroll; it does not show where the
  // globe stands.
  hbar_->setValue(180);
  const int P = Model.GlobeDisplay->PixelsPerHex;
  // The highest first row is the one that still fills the globe's height. At 399 pixels and 2 per
  // hex, 200 rows fit, so the range ends at kMapRows - 200; if the whole map fits, it ends at 0.
  vbar_->setRange(0, std::max(0, kMapRows - (globe_->height() + 1) / P));
  TGlobeDisplay& g = *Model.GlobeDisplay;
  // A taller window or a smaller scale shows more rows and lowers the maximum, so an earlier first
  // row may now lie past it.
  g.FirstRow = std::clamp(g.FirstRow, 0, vbar_->maximum());
  vbar_->setValue(g.FirstRow);
  globe_->update();
}

void TGlobalMapForm::ConvoyButtonChanged() {
  const TConvoyButton& b = Model.ConvoyButton;
  // White stands in when the button has no flag or when the map, its countries or that country
  // cannot be found.
  TColor flag = 0xFFFFFF;
  if (b.Flag >= 0 && Model.FSession.map && Model.FSession.map->Countries() != nullptr) {
    if (const TMajorCountry* m = Model.FSession.map->Countries()->Major(static_cast<TMajorCountries>(b.Flag))) {
      flag = m->UnitColor;
    }
  }
  // A caption and a picture exclude each other: with any caption the icon is emptied and the style
  // shows text only.
  convoys_->setIcon(b.Caption.empty() ? QIcon(ConvoyButtonPicture(b, flag)) : QIcon());
  convoys_->setText(QString::fromStdString(b.Caption));
  convoys_->setToolButtonStyle(b.Caption.empty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
  const int v = Model.GlobeDisplay->ConvoyCountry();
  for (QAction* item : convoyMenu_->actions()) {
    const int tag = item->data().toInt();
    // With no viewpoint chosen the item with tag 11 is ticked; otherwise the tag equals the
    // country's number. setChecked does not raise triggered, so ticking here never comes back as a
    // menu click.
    item->setChecked(tag == (v == kViewpointNone ? 11 : v));
    const TConvoyMenuItem& shown = Model.ConvoyMenu[static_cast<std::size_t>(tag)];
    item->setText(QString::fromStdString(shown.Caption));
    item->setVisible(shown.Visible);
  }
}

void TGlobalMapForm::Placed() {
  resize(Model.Width, Model.Height);
  move(Model.Left, Model.Top);
}

void TGlobalMapForm::moveEvent(QMoveEvent* Event) {
  QWidget::moveEvent(Event);
  // x and y give the frame's corner, the same point that move sets, so a stored place can be
  // restored without drifting by the frame's size.
  Model.Left = x();
  Model.Top = y();
}

void TGlobalMapForm::enterEvent(QEnterEvent* Event) {
  QWidget::enterEvent(Event);
  if (isMinimized()) return;
  // Read at each entry, so a changed speed option takes effect the next time the mouse comes in.
  timer_->setInterval(AutoscrollIntervalFor(Model.FSession.view.options.AutoscrollSpeed));
  timer_->start();
}

void TGlobalMapForm::leaveEvent(QEvent* Event) {
  QWidget::leaveEvent(Event);
  timer_->stop();
  Model.MouseLeft();
}

void TGlobalMapForm::AutoScroll() {
  // The pointer is asked for at each tick, because a mouse resting near an edge sends no events.
  const QPoint at = mapFromGlobal(QCursor::pos());
  const QRect globe(globe_->mapTo(this, QPoint(0, 0)), globe_->size());
  // Right and bottom are one past the globe's last pixel; QRect's own right() would give one less.
  const TRect rect{globe.left(), globe.top(), globe.left() + globe.width(), globe.top() + globe.height()};
  if (Model.AutoScrollTick(at.x(), at.y(), width(), height(), rect)) RedoScrollBars();
}

// The frames are painted by PaintOver, so showing or removing them both come down to repainting
// the globe, and the argument is not needed.
void TGlobalMapForm::DrawFrame(bool) { globe_->update(); }

void TGlobalMapForm::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  // The model is told the new size first and may settle on a smaller one. If it is smaller in
  // either direction, the window is resized to the model's size, and the globe is placed last.
  placing_ = true;
  Model.Resize(Event->size().width(), Event->size().height());
  placing_ = false;
  if (Model.Width < width() || Model.Height < height()) resize(Model.Width, Model.Height);
  PlaceGlobe();
}

void TGlobalMapForm::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  Model.Visible = true;
  PlaceGlobe();
}

void TGlobalMapForm::hideEvent(QHideEvent* Event) {
  QWidget::hideEvent(Event);
  // Minimizing also hides the window, but the model goes on counting it as visible.
  if (!isMinimized()) Model.Visible = false;
}

// Each wheel event moves one line, however far the wheel turned: up and down the rows, or sideways
// with Shift held.
void TGlobalMapForm::wheelEvent(QWheelEvent* Event) {
  const bool up = Event->angleDelta().y() > 0;
  const bool shift = Event->modifiers() & Qt::ShiftModifier;
  if (shift) {
    Model.GlobeDisplay->HScroll(up ? TScrollCode::LineBack : TScrollCode::LineForward, 0, globe_->width());
  } else {
    Model.GlobeDisplay->VScroll(up ? TScrollCode::LineBack : TScrollCode::LineForward, 0, globe_->height(),
                                vbar_->maximum());
  }
  RedoScrollBars();
}

namespace {

// Draws an item's colour boxes and its text on white.
class TLegendDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    const QRect r = Option.rect;
    P->fillRect(r, Qt::white);
    const int h = r.height();
    const QVariantList colours = Index.data(Qt::UserRole).toList();
    // x moves on with each box, so the text starts after the last one. In a row 20 high the boxes
    // are 16 wide and 18 apart: two of them stand at 4 and 22, and the text begins at 44.
    int x = r.left() + 4;
    for (const QVariant& c : colours) {
      const auto colour = static_cast<TColor>(c.toUInt());
      const QRect box(x, r.top() + 2, h - 4, h - 4);
      P->setPen(Qt::black);
      // Only the lower 24 bits count as colour here. White gets just the black outline, as the
      // row's ground is white already.
      if ((colour & 0xFFFFFF) == 0xFFFFFF) {
        P->setBrush(Qt::NoBrush);
      } else {
        P->setBrush(GlobeQColour(colour));
      }
      P->drawRect(box);
      x += h - 4 + 2;
    }
    P->setPen(Qt::black);
    P->drawText(QRect(x + 4, r.top(), r.right() - x, h), Qt::AlignVCenter, Index.data().toString());
  }
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    // The height of at least 20 also sets the boxes' size, since paint derives them from the row.
    return QStyledItemDelegate::sizeHint(Option, Index).expandedTo(QSize(180, 20));
  }
};

}  // namespace

QListWidget* NewGlobeLegendList(Session& S, QWidget* Parent) {
  // A read-only drag list box: it shows, takes no selection and no focus.
  auto* list = new ui::DragListBox(Parent);
  list->setObjectName(QStringLiteral("Legend"));
  list->setItemDelegate(new TLegendDelegate(list));
  for (const TGlobeLegendItem& item : GlobeLegendItems(S)) {
    auto* line = new QListWidgetItem(QString::fromStdString(item.Text), list);
    QVariantList colours;
    // Stored as unsigned because the delegate reads each colour back with toUInt.
    for (TColor c : item.Colours) colours << QVariant::fromValue(static_cast<unsigned>(c));
    line->setData(Qt::UserRole, colours);
    // Enabled but not selectable, so the line is drawn normally yet cannot be picked.
    line->setFlags(Qt::ItemIsEnabled);
  }
  list->SetReadOnly(true);
  return list;
}

void ShowGlobeLegend(Session& S, QWidget* Parent) {
  // The dialog lives on the stack and owns its widgets, so they go when it closes. exec returns
  // only then, which keeps S valid for the help button's reference; Help leaves the legend open.
  QDialog dialog(Parent);
  dialog.setObjectName(QStringLiteral("GlobeLegendForm"));
  dialog.setWindowTitle(QStringLiteral("Globe Map Legend"));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QStringLiteral("Legend"), &dialog));
  layout->addWidget(NewGlobeLegendList(S, &dialog));
  auto* buttons = new QHBoxLayout;
  auto* close = new QPushButton(QStringLiteral("&Close"), &dialog);
  auto* help = new QPushButton(QStringLiteral("&Help"), &dialog);
  QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(help, &QPushButton::clicked, &dialog, [&S] { ShowHelpMessage(S, "GeneralHelpTexts", 35); });
  buttons->addWidget(close);
  buttons->addWidget(help);
  layout->addLayout(buttons);
  dialog.exec();
}

}  // namespace veltrana
