/*
 * Turns Qt's window events into calls on the map's mouse and key handling, and carries out what
 * the rules ask of the window: place, zoom, redraws and the moving stack's picture. An event
 * filter on the map area sees that area's events first, converts them to plain structs and hands
 * them on inside a SessionScope. Zoom and margin are pushed the other way, into the map area's
 * viewport. The last rectangle asked for is kept in FWanted, because the window's frame is known
 * only some time after it is shown, and the inner size depends on it.
 */
#include "mapview/forms/detailed_map_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>

#include "game/krov_game.h"
#include "game/session.h"
#include "mapview/counter_drawing.h"
#include "mapview/forms/map_picture_cache.h"
#include "mapview/forms/move_cursor_pictures.h"
#include "mapview/forms/qt_map_painter.h"
#include "mapview/map_key_commands.h"
#include "mapview/map_mouse.h"
#include "mapview/map_windows.h"
#include "movement/move_execution.h"
#include "units/move_results.h"
#include "units/moving_stack.h"
#include "qt/window_helpers.h"
#include "panels/forms/stack_viewer_widget.h"
#include "panels/units_in_hex.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"

namespace veltrana {

namespace {

// The moving stack's picture: the top counter of the held stack, drawn as
// the map draws a stack, on a clear background.
class TStackPicture : public QWidget {
 public:
  TStackPicture(Session& S, QWidget* Parent) : QWidget(Parent), FSession(S) {
    // The picture lies above the map area, so without this it would take the mouse events meant
    // for the map below it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
  }
  void SetZoomFactor(int Factor) { FZoomFactor = Factor; }

 protected:
  void paintEvent(QPaintEvent*) override {
    const TUnitStacks* stacks = FSession.unitStacks.get();
    // A paint can come while no units are held; the widget then stays clear.
    if (stacks == nullptr || !stacks->MovingStack || stacks->MovingStack->Count() == 0) return;
    QPainter painter(this);
    TQtMapPainter mapPainter(painter, TMapPictureCache::Program());
    mapPainter.SetZoomFactor(FZoomFactor);
    // 4 is half of the 8 pixels ShowStackPicture adds to the counter's size.
    mapPainter.SetOrigin({4, 4});
    TUnitCanvas canvas(mapPainter, FSession.countries.get());
    canvas.Metrics = SetCounterDrawMetrics(4, 3, canvas.Metrics);
    DrawMapStack(*stacks->MovingStack, canvas, 0, 0);
  }

 private:
  Session& FSession;
  // Holds only until the form's constructor calls SetZoomLevel, which sets the map and this
  // picture to one factor.
  int FZoomFactor = 125;
};

// Turns a Qt key code into a map key. An empty result makes Key try the press as a character
// instead.
std::optional<TMapKey> MapKeyOf(int Key) {
  switch (Key) {
    case Qt::Key_PageUp:
      return TMapKey::PageUp;
    case Qt::Key_PageDown:
      return TMapKey::PageDown;
    case Qt::Key_End:
      return TMapKey::End;
    case Qt::Key_Home:
      return TMapKey::Home;
    case Qt::Key_Left:
      return TMapKey::Left;
    case Qt::Key_Right:
      return TMapKey::Right;
    case Qt::Key_Up:
      return TMapKey::Up;
    case Qt::Key_Down:
      return TMapKey::Down;
    case Qt::Key_Insert:
      return TMapKey::Insert;
    case Qt::Key_Delete:
      return TMapKey::Delete;
    case Qt::Key_Control:
      return TMapKey::Control;
    case Qt::Key_Alt:
      return TMapKey::Alt;
    default:
      return std::nullopt;
  }
}

// The keys and buttons of a mouse event as the map's mouse handling reads them.
TShiftState MouseShiftOf(const QMouseEvent& Event) {
  // The buttons are those held down at the event, not just the one that caused it, so a move with
  // the left button held carries ssLeft.
  TShiftState shift;
  const Qt::KeyboardModifiers m = Event.modifiers();
  const Qt::MouseButtons b = Event.buttons();
  if (m & Qt::ShiftModifier) shift.Include(TShiftStateElement::ssShift);
  if (m & Qt::AltModifier) shift.Include(TShiftStateElement::ssAlt);
  if (m & Qt::ControlModifier) shift.Include(TShiftStateElement::ssCtrl);
  if (b & Qt::LeftButton) shift.Include(TShiftStateElement::ssLeft);
  if (b & Qt::RightButton) shift.Include(TShiftStateElement::ssRight);
  if (b & Qt::MiddleButton) shift.Include(TShiftStateElement::ssMiddle);
  return shift;
}

TKeyShift ShiftOf(Qt::KeyboardModifiers M) {
  // TKeyShift is filled by position: control, alt, shift. A change of its field order has to be
  // followed here.
  return {(M & Qt::ControlModifier) != 0, (M & Qt::AltModifier) != 0,
          (M & Qt::ShiftModifier) != 0};
}

}  // namespace

// The picture has to exist before SetZoomLevel runs, since that passes the factor on to it.
// PlaceMapArea is called directly at the end because Qt holds back the resize event of a window
// that is not yet visible.
TDetailedMapForm::TDetailedMapForm(Session& S)
    : QWidget(nullptr, Qt::Window), FSession(S), FMapArea(new TMapAreaWidget(S, this)) {
  setObjectName(QStringLiteral("DetailedMapForm"));
  setWindowTitle(QStringLiteral("Detailed Map"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  FMapArea->installEventFilter(this);
  // Without tracking Qt reports moves only while a button is held, and the hex under a hovering
  // pointer would go unnoticed.
  FMapArea->setMouseTracking(true);
  FPicture = new TStackPicture(S, FMapArea);
  FPicture->hide();
  // The Units-in-Hex window and the main window's unit data panel follow
  // the hex under the pointer.
  FMapArea->OnHexUnderPointer = [this](TSmallPoint Hex, Qt::MouseButtons Buttons,
                                       Qt::KeyboardModifiers Keys) {
    ShowHexStatusUnits(FSession, Hex.x, Hex.y, MouseShiftOf(Buttons, Keys));
  };
  FMargin = AutoscrollCurrSize(S);
  SetZoomLevel(4);
  resize(1024, 600);
  PlaceMapArea(FMargin);
}

TDetailedMapForm::~TDetailedMapForm() = default;

std::string TDetailedMapForm::Caption() const {
  return windowTitle().toStdString();
}

void TDetailedMapForm::SetCaption(const std::string& Value) {
  setWindowTitle(QString::fromStdString(Value));
}

// A layout's places and sizes are the whole window's, its frame included.
TFormRect TDetailedMapForm::Bounds() const {
  const QRect g = frameGeometry();
  return {g.left(), g.top(), g.width(), g.height()};
}

// The rectangle is kept after use, so SetVisible and the first framed event can apply it again. It
// may be called before the window is shown.
void TDetailedMapForm::SetBounds(const TFormRect& Value) {
  FWanted = Value;
  ApplyWantedBounds();
}

void TDetailedMapForm::ApplyWantedBounds() {
  if (!FWanted) return;
  // The frame is known once the window is shown; until then it counts as none.
  const QSize frame = frameGeometry().size() - geometry().size();
  // Qt's move takes the frame's corner but resize takes the inner size, so the frame comes off the
  // size alone. Wanted 800 by 600 with a frame adding 8 and 31 gives an inner 792 by 569. A frame
  // larger than the wanted size gives 0, not a negative size.
  move(FWanted->Left, FWanted->Top);
  resize(std::max(0, FWanted->Width - frame.width()), std::max(0, FWanted->Height - frame.height()));
  PlaceMapArea(FMargin);
}

void TDetailedMapForm::SetVisible(bool Value) {
  setVisible(Value);
  // Shown, the window's frame is known: its place counts it.
  if (Value) ApplyWantedBounds();
}

void TDetailedMapForm::Focus() {
  activateWindow();
  // The keyboard goes to the map area, where the event filter picks up the keys.
  FMapArea->setFocus();
}

// Leaves Margin free on all four sides: a 1024 by 600 window with margin 10 gets an area of 1004
// by 580. The margin is stored so that resizeEvent can lay out again with it, and the viewport
// must be told the new size each time.
void TDetailedMapForm::PlaceMapArea(int Margin) {
  FMargin = Margin;
  FMapArea->setGeometry(Margin, Margin, std::max(0, width() - 2 * Margin),
                        std::max(0, height() - 2 * Margin));
  FMapArea->Viewport().SetClientSize(FMapArea->width(), FMapArea->height());
}

void TDetailedMapForm::SetZoomLevel(int Value) {
  // Clamping keeps the index within the eight levels used here: 9 becomes 7 and -1 becomes 0. The
  // form, the display, the viewport and the overlay each hold the zoom, so they have to change
  // together or the picture would not match the map's scale.
  Value = std::clamp(Value, 0, 7);
  FZoomLevel = Value;
  FMapArea->Display.ZoomLevel = Value;
  FMapArea->Viewport().SetZoomFactor(kZoomFactors[Value]);
  // The cast holds because the constructor puts nothing but a TStackPicture in FPicture; the class
  // is local to this file, so the header knows it as a QWidget.
  static_cast<TStackPicture*>(FPicture)->SetZoomFactor(kZoomFactors[Value]);
  FMapArea->update();
}

QRect TDetailedMapForm::HexRect(int Column, int Row) {
  const TRect r = FMapArea->Viewport().HexRect(Column, Row);
  // A QRect made from two points includes both corners, while the viewport's right and bottom are
  // taken as one past the end. Left 10 and Right 50 thus give pixels 10 to 49, 40 wide.
  return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
}

void TDetailedMapForm::InvalidateHex(int Column, int Row) {
  // update only queues the painting, and Qt may merge several requests into one. PaintStackNow
  // uses repaint instead, which has drawn the hex before it returns.
  FMapArea->update(HexRect(Column, Row));
}

void TDetailedMapForm::PaintStackNow(int Column, int Row) {
  FMapArea->repaint(HexRect(Column, Row));
}

TPoint TDetailedMapForm::ScreenToClient(TPoint Screen) const {
  // The result counts from the map area's corner, so the margin is already taken off.
  // ClientContains differs: it tests the window's whole inner area, margin included, and is false
  // for a hidden window.
  const QPoint p = FMapArea->mapFromGlobal(QPoint(Screen.x, Screen.y));
  return {p.x(), p.y()};
}

bool TDetailedMapForm::ClientContains(TPoint Screen) const {
  return isVisible() && rect().contains(mapFromGlobal(QPoint(Screen.x, Screen.y)));
}

void TDetailedMapForm::ShowStackPicture(std::optional<TPoint> At) {
  if (!At) {
    FPicture->hide();
    return;
  }
  // At is the picture's centre in map area pixels, and the size is worked out from the current
  // zoom at each call. If the zoomed counter is 96 pixels, s is 104, and At 300, 200 puts the
  // corner at 248, 148.
  const int counter = FMapArea->Viewport().Geometry().AfterZoom(96);
  const int s = counter + 8;
  FPicture->setGeometry(At->x - s / 2, At->y - s / 2, s, s);
  FPicture->show();
  FPicture->raise();
  FPicture->update();
}

void TDetailedMapForm::closeEvent(QCloseEvent* Event) {
  // Closed by its close button it is only hidden and stays listed.
  Event->ignore();
  hide();
}

void TDetailedMapForm::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  PlaceMapArea(FMargin);
  PlaceAgainOnceFramed();
}

void TDetailedMapForm::moveEvent(QMoveEvent* Event) {
  QWidget::moveEvent(Event);
  PlaceAgainOnceFramed();
}

void TDetailedMapForm::PlaceAgainOnceFramed() {
  // Move and resize events serve as the moments to look for the frame. FFramed is set before the
  // bounds are applied, because applying them can raise the same events again. Being done once, it
  // does not undo the user's later moves.
  if (FFramed || qt::OwnFrameMargins(*this).isNull()) return;
  FFramed = true;
  ApplyWantedBounds();
}

// Makes this the map area the table works on. The moving stack is shown only while a game exists
// and its LocalDeciding is set; without a table nothing happens.
void TDetailedMapForm::Select() {
  if (TMapAreaTable* table = MapAreaTableOf(FSession)) {
    table->SetSelectedMapArea(this);
    const TKROVGame* game = FSession.Game();
    table->SetShowMovingStack(game != nullptr && game->LocalDeciding);
  }
}

void TDetailedMapForm::enterEvent(QEnterEvent* Event) {
  QWidget::enterEvent(Event);
  Select();
  FMapArea->setFocus();
}

// Returns true only for a press the map's commands took; a release is passed on but always gives
// false. Named keys go to MapKeyDown and never reach the character path below.
bool TDetailedMapForm::Key(QKeyEvent* Event, bool Down) {
  const SessionScope scope(FSession);
  const std::optional<TMapKey> key = MapKeyOf(Event->key());
  if (!Down) {
    if (key) MapKeyUp(FSession, *key, ShiftOf(Event->modifiers()));
    return false;
  }
  if (key) return MapKeyDown(FSession, *key, ShiftOf(Event->modifiers()));
  const QString text = Event->text();
  // Backspace and Escape are set by key code; other keys count only if they give one ASCII
  // character. A function key with no text, or a letter such as é (233), leaves c at 0 and is not
  // passed on.
  char c = 0;
  if (Event->key() == Qt::Key_Backspace) {
    c = '\b';
  } else if (Event->key() == Qt::Key_Escape) {
    c = '\x1b';
  } else if (text.size() == 1 && text[0].unicode() < 128) {
    c = static_cast<char>(text[0].unicode());
  }
  if (c == 0) return false;
  return MapKeyPress(FSession, c);
}

// Returning true keeps an event from the map area: that happens for keys the commands took and for
// all mouse presses. Moves, leaving and painting go on to the area's own handling after the work
// done here.
bool TDetailedMapForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FMapArea) {
    if (Event->type() == QEvent::KeyPress) {
      if (Key(static_cast<QKeyEvent*>(Event), true)) return true;
    } else if (Event->type() == QEvent::KeyRelease) {
      Key(static_cast<QKeyEvent*>(Event), false);
    } else if (Event->type() == QEvent::Enter) {
      Select();
    } else if (Event->type() == QEvent::Leave) {
      const SessionScope scope(FSession);
      // Forgotten so that a return to the very same spot is passed on as a move again.
      FLastMouseMove.reset();
      MapMouseLeave(FSession);
    } else if (Event->type() == QEvent::MouseButtonPress ||
               Event->type() == QEvent::MouseButtonDblClick) {
      MousePressed(*static_cast<QMouseEvent*>(Event),
                   Event->type() == QEvent::MouseButtonDblClick);
      return true;
    } else if (Event->type() == QEvent::MouseMove) {
      // The units in hand follow the mouse.
      if (TMapAreaTable* table = MapAreaTableOf(FSession); table && table->ShowMovingStack()) {
        table->DrawMovingStack(false, true);
      }
      MouseMoved(*static_cast<QMouseEvent*>(Event));
    } else if (Event->type() == QEvent::Paint) {
      if (TMapAreaTable* table = MapAreaTableOf(FSession)) {
        // The filter runs before the area paints itself, so the marker is up to date for this very
        // painting.
        FMapArea->Markers.CombatHex = table->CombatHex();
      }
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

TMapMouseArgs TDetailedMapForm::MouseArgsOf(const QMouseEvent& Event) {
  const QPoint at = Event.position().toPoint();
  TMapMouseArgs args;
  // Off every hex's drawing the last hex found stays, as the control keeps it.
  args.Illegal = !FMapArea->Viewport().Geometry().WhichHex(at.x(), at.y(), FMouseHex);
  args.IllegalHS = args.Illegal;
  args.Hex = FMouseHex;
  // The hex is looked up with the zoomed pixel position, but X and Y are handed on with the zoom
  // taken out.
  const TPoint drawing = FMapArea->Viewport().Geometry().BeforeZoomPt({at.x(), at.y()});
  args.X = drawing.x;
  args.Y = drawing.y;
  args.Shift = MouseShiftOf(Event).Bits();
  return args;
}

void TDetailedMapForm::MousePressed(const QMouseEvent& Event, bool Double) {
  const SessionScope scope(FSession);
  // Select comes before MapMouseDown, so the table already points to this window when the press is
  // handled.
  Select();
  TMapMouseArgs args = MouseArgsOf(Event);
  // A double click is not among the modifiers and buttons that MouseShiftOf reads, so its bit is
  // added here.
  if (Double) args.Shift = static_cast<std::uint16_t>(args.Shift | mouse_shift::ssDouble);
  FLastMouseMove.reset();
  MapMouseDown(FSession, args);
}

void TDetailedMapForm::MouseMoved(const QMouseEvent& Event) {
  const SessionScope scope(FSession);
  const TMapMouseArgs args = MouseArgsOf(Event);
  const QPoint at = Event.position().toPoint();
  // A move to the same place with the same keys shows nothing new.
  if (FLastMouseMove && FLastMouseMove->first == at && FLastMouseMove->second == args.Shift) return;
  FLastMouseMove = std::pair(at, args.Shift);
  MapMouseMove(FSession, args);
}

void TDetailedMapForm::UpdateCursor() {
  // Set on the map area alone, so the margin around it keeps the window's own cursor.
  FMapArea->setCursor(MapAreaCursor(Cursor));
}

void TDetailedMapForm::keyPressEvent(QKeyEvent* Event) {
  if (!Key(Event, true)) QWidget::keyPressEvent(Event);
}

void TDetailedMapForm::keyReleaseEvent(QKeyEvent* Event) {
  Key(Event, false);
  QWidget::keyReleaseEvent(Event);
}

}  // namespace veltrana
