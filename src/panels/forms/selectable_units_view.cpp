/*
 * Puts a model's list of units on screen as a column of counters inside a small tool window. The
 * rows widget paints straight from the model and passes mouse presses and moves to it, while the
 * outer view handles placement, resizing and the header buttons. The model reports back through
 * two callbacks, Changed and Destroyed. Both widgets look at the same model pointer, so clearing
 * it once turns each of their handlers into a no-op.
 */
#include "panels/forms/selectable_units_view.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "game/session.h"
#include "mapview/counter_drawing.h"
#include "mapview/forms/map_picture_cache.h"
#include "mapview/forms/qt_map_painter.h"
#include "panels/selectable_units.h"
#include "qt/window_helpers.h"
#include "units/unit.h"

namespace veltrana {

namespace {

using SelectableForm = TSelectableUnitsForm;

// The lowest byte is red, the reverse of QRgb order: 0x0000FF gives pure red and 0xFF0000 pure
// blue.
QColor SelectableListColour(std::uint32_t c) {
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The list: one row per unit, each row its counter.
class SelectableRowsWidget : public QWidget {
 public:
  SelectableRowsWidget(Session& S, TSelectableUnitsForm*& Model, QWidget* Parent)
      : QWidget(Parent), FSession(S), FModel(Model) {
    setObjectName(QStringLiteral("GoDragList"));
    setToolTip(QString::fromLatin1(SelectableForm::kListHint));
    // Without tracking, Qt sends move events only while a button is held, and MoveOverItem would
    // miss plain hovering.
    setMouseTracking(true);
    setFixedWidth(107);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (FModel == nullptr) return;
    painter.fillRect(rect(), SelectableListColour(FModel->ListColour));
    TQtMapPainter mapPainter(painter, TMapPictureCache::Program());
    mapPainter.SetZoomFactor(200);
    for (int row = 0; row < FModel->ItemCount; ++row) {
      const QRect r(0, row * SelectableForm::kRowHeight, width(), SelectableForm::kRowHeight);
      if (row == FModel->ItemIndex) {
        painter.fillRect(r, Qt::white);
        painter.setPen(QPen(Qt::black, 1));
        // A one-pixel outline drawn on r itself would spill one pixel past the right and bottom
        // edges.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
      }
      const TUnit* U = FModel->RowUnit(row);
      // A row without a unit keeps its background and its place, so later rows do not shift.
      if (U == nullptr) continue;
      TUnitCanvas canvas(mapPainter, FSession.countries.get());
      canvas.Metrics = SetCounterDrawMetrics(1, 5, canvas.Metrics);
      canvas.NewImage = true;
      try {
        // One bad unit must not stop the list from painting.
        DrawUnitCounter(*U, canvas, r.left() + SelectableForm::kCounterOffset,
                        r.top() + SelectableForm::kCounterOffset);
      } catch (...) {
      }
    }
  }
  // Maps a height to a row, or -1 when no item is there. Negative heights need their own test,
  // since integer division rounds towards zero and would turn -5 into row 0.
  int RowAt(QPoint At) const {
    if (FModel == nullptr || At.y() < 0) return -1;
    const int row = At.y() / SelectableForm::kRowHeight;
    return row < FModel->ItemCount ? row : -1;
  }
  void mousePressEvent(QMouseEvent* Event) override {
    if (FModel == nullptr) return;
    const QPoint at = Event->position().toPoint();
    // The model gets x relative to the whole window, whereas the row comes from this widget's own
    // coordinates, which already include scrolling.
    const QPoint inWindow = mapTo(window(), at);
    const QPoint global = Event->globalPosition().toPoint();
    FModel->MouseDown(RowAt(at), inWindow.x(), Event->button() == Qt::RightButton,
                      {global.x(), global.y()});
    // Still valid if the press ended the model: the view is then deleted later from the event
    // loop, not inside this call.
    update();
  }
  // Qt sends this in place of the second press, so a double click gives one MouseDown and one
  // Click.
  void mouseDoubleClickEvent(QMouseEvent*) override {
    if (FModel != nullptr) FModel->Click();
  }
  void mouseMoveEvent(QMouseEvent* Event) override {
    if (FModel != nullptr) FModel->MoveOverItem(RowAt(Event->position().toPoint()));
  }

 private:
  Session& FSession;
  // A reference to the view's own pointer, not a copy, so it reads null as soon as the view drops
  // the model.
  TSelectableUnitsForm*& FModel;
};

}  // namespace

SelectableUnitsView::SelectableUnitsView(Session& S, TSelectableUnitsForm& Model, QWidget* Parent)
    : QWidget(Parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint),
      FSession(S),
      FModel(&Model) {
  setObjectName(QStringLiteral("SelectableUnitsForm"));
  setToolTip(QString::fromLatin1(SelectableForm::kHint));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* header = new QWidget(this);
  header->setObjectName(QStringLiteral("Header"));
  header->setFixedHeight(21);
  auto* headerLayout = new QHBoxLayout(header);
  headerLayout->setContentsMargins(0, 0, 0, 0);
  headerLayout->setSpacing(0);
  auto* select = new QPushButton(QStringLiteral("Select"), header);
  select->setFixedWidth(71);
  auto* help = new QPushButton(QStringLiteral("Help"), header);
  help->setFixedWidth(36);
  headerLayout->addWidget(select);
  headerLayout->addWidget(help);
  headerLayout->addStretch(1);
  layout->addWidget(header);
  FScroll = new QScrollArea(this);
  FScroll->setObjectName(QStringLiteral("ScrollAdapterSelectableUnits"));
  FScroll->setFrameShape(QFrame::NoFrame);
  FScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Must receive the member FModel, not the Model parameter, as the rows widget keeps a reference
  // to that pointer.
  FRows = new SelectableRowsWidget(S, FModel, FScroll);
  FScroll->setWidget(FRows);
  layout->addWidget(FScroll, 1);
  for (QPushButton* b : {select, help}) {
    connect(b, &QPushButton::clicked, this, [this] {
      if (FModel != nullptr) FModel->HeaderClick();
    });
  }
  FModel->Changed = [this] { Refresh(); };
  // The pointer is cleared first, so events arriving before the deferred deletion find no model.
  FModel->Destroyed = [this] {
    FModel = nullptr;
    hide();
    deleteLater();
  };
  Refresh();
}

// If the view goes first, the callbacks are removed because they capture this and would otherwise
// call into a dead object.
SelectableUnitsView::~SelectableUnitsView() {
  if (FModel != nullptr) {
    FModel->Changed = nullptr;
    FModel->Destroyed = nullptr;
  }
}

void SelectableUnitsView::Refresh() {
  if (FModel == nullptr) return;
  // Placing the frame can trigger resizeEvent; the flag keeps that from being written back to the
  // model as a resize by the player.
  FRefreshing = true;
  setWindowTitle(QString::fromLatin1(SelectableForm::kCaption));
  // At least one row high, so an empty list still has an area to paint.
  FRows->setFixedHeight(std::max(1, FModel->ItemCount) * SelectableForm::kRowHeight);
  if (FModel->Visible) {
    qt::PlaceFrame(*this, FModel->Left, FModel->Top, FModel->Width, FModel->Height);
    // Hidden and shown again: a refresh brings the window to the front.
    hide();
    show();
  } else if (isVisible()) {
    hide();
  }
  FRows->update();
  FRefreshing = false;
}

void SelectableUnitsView::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  if (FModel == nullptr || FRefreshing) return;
  // Only the height goes back to the model; the width is left alone.
  FModel->Height = Event->size().height();
  FModel->FormResize();
}

void SelectableUnitsView::leaveEvent(QEvent*) {
  if (FModel != nullptr) FModel->MouseLeave();
}

}  // namespace veltrana
