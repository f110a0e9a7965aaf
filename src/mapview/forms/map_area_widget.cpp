/*
 * Connects one map viewport to the screen and to the user's input. Wheel and arrow keys change the
 * viewport's first column and row; the viewport answers through its events, which scroll,
 * invalidate or repaint this widget. Painting goes to PaintGameMap() with a painter that takes its
 * pictures from the program's shared cache. Presses and pointer moves are turned into hexes by the
 * viewport's geometry and told to the owner, with FHexUnderPointer remembering the last hex told.
 */
#include "mapview/forms/map_area_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include "game/session.h"
#include "mapview/forms/map_picture_cache.h"
#include "mapview/forms/qt_map_painter.h"
#include "mapview/game_map_paint.h"
#include "world/hex_grid.h"

namespace veltrana {

TMapAreaWidget::TMapAreaWidget(Session& S, QWidget* Parent) : QWidget(Parent), FSession(S) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  // The rectangle goes unused: the whole widget is moved, and Qt repaints the strip laid bare. Of
  // the other two events, update() waits for the event loop while repaint() paints before it
  // returns.
  FViewport.events.ScrollContent = [this](int Dx, int Dy, const TRect&) { scroll(Dx, Dy); };
  FViewport.events.Invalidate = [this]() { update(); };
  FViewport.events.PaintNow = [this]() { repaint(); };
  // The pictures come from the program's folder; what is missing is said in
  // the trace of the session that shows them.
  TMapPictureCache& pictures = TMapPictureCache::Program();
  pictures.SetProgramFolder(S.Program().ProgramFolder());
  pictures.SetTrace([&S](std::string_view Line) { S.Trace().Line(Line); });
}

TMapAreaWidget::~TMapAreaWidget() {
  // The cache lives on after the widget, and its trace holds a reference to the session, which
  // must not be called once that is gone.
  TMapPictureCache::Program().SetTrace({});
}

void TMapAreaWidget::paintEvent(QPaintEvent* Event) {
  QPainter painter(this);
  TQtMapPainter mapPainter(painter, TMapPictureCache::Program());
  const QRect r = Event->rect();
  if (!FSession.map) {
    // The widget is marked as painting all its pixels itself, so Qt clears nothing and the black
    // has to be drawn.
    painter.fillRect(r, Qt::black);
    return;
  }
  PaintGameMap(FSession, FViewport, mapPainter, {r.left(), r.top(), r.right() + 1, r.bottom() + 1},
               Display, Markers);
}

void TMapAreaWidget::resizeEvent(QResizeEvent*) {
  FViewport.SetClientSize(width(), height());
}

void TMapAreaWidget::wheelEvent(QWheelEvent* Event) {
  // A positive count goes back, a negative one forward, one line a step.
  const auto scroll = [this](int Steps, bool Across) {
    const TScrollCode code = Steps < 0 ? TScrollCode::LineForward : TScrollCode::LineBack;
    for (int i = 0; i < std::abs(Steps); ++i) {
      if (Across) {
        FViewport.HScroll(code);
      } else {
        FViewport.VScroll(code);
      }
    }
  };
  // The wheel scrolls up and down, across with Shift held; a wheel or a
  // touchpad that turns sideways (and the wheel with Alt, which Qt turns
  // sideways) scrolls across.
  const QPoint delta = Event->angleDelta();
  // Qt gives 120 for one notch of a common wheel, so a delta of -240 makes two steps forward.
  scroll(delta.y() / 120, (Event->modifiers() & Qt::ShiftModifier) != 0);
  scroll(delta.x() / 120, true);
}

void TMapAreaWidget::mousePressEvent(QMouseEvent* Event) {
  TSmallPoint hex;
  const QPoint at = Event->position().toPoint();
  if (FViewport.Geometry().WhichHex(at.x(), at.y(), hex) && OnHexPressed) {
    OnHexPressed(hex, Event->button());
  }
}

void TMapAreaWidget::mouseMoveEvent(QMouseEvent* Event) {
  TSmallPoint hex;
  const QPoint at = Event->position().toPoint();
  if (!FViewport.Geometry().WhichHex(at.x(), at.y(), hex)) return;
  // Only a new hex is told: the pointer moves within one hex most of the time.
  if (hex == FHexUnderPointer) return;
  // Kept even when no handler is set, so that the comparison above stays right.
  FHexUnderPointer = hex;
  if (OnHexUnderPointer) OnHexUnderPointer(hex, Event->buttons(), Event->modifiers());
}

void TMapAreaWidget::mouseReleaseEvent(QMouseEvent* Event) {
  TSmallPoint hex;
  const QPoint at = Event->position().toPoint();
  if (!FViewport.Geometry().WhichHex(at.x(), at.y(), hex)) return;
  // Set here too, so that the next move within this hex is not told once more.
  FHexUnderPointer = hex;
  if (OnHexUnderPointer) OnHexUnderPointer(hex, Event->buttons(), Event->modifiers());
}

void TMapAreaWidget::leaveEvent(QEvent* Event) {
  QWidget::leaveEvent(Event);
  // No legal hex equals -1, -1, so the first move after coming back counts as a new hex.
  FHexUnderPointer = {-1, -1};
}

void TMapAreaWidget::keyPressEvent(QKeyEvent* Event) {
  // With Ctrl the arrow keys go by the viewport's page instead of its single step. Left and Right
  // keep the first row, Up and Down the first column.
  const bool page = (Event->modifiers() & Qt::ControlModifier) != 0;
  switch (Event->key()) {
    case Qt::Key_Left:
      FViewport.SetFirstColumnRow(FViewport.DecColumn(page), FViewport.FirstRow());
      break;
    case Qt::Key_Right:
      FViewport.SetFirstColumnRow(FViewport.IncColumn(page), FViewport.FirstRow());
      break;
    case Qt::Key_Up:
      FViewport.SetFirstColumnRow(FViewport.FirstColumn(), FViewport.DecRow(page));
      break;
    case Qt::Key_Down:
      FViewport.SetFirstColumnRow(FViewport.FirstColumn(), FViewport.IncRow(page));
      break;
    default:
      // The base class ignores keys it has no use for, so that they can travel on to the parent.
      QWidget::keyPressEvent(Event);
  }
}

}  // namespace veltrana
