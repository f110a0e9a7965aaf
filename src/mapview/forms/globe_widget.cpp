/*
 * Puts a TGlobeDisplay on the screen and hands mouse events back to its owner. The model calls the
 * view methods when a hex or the whole picture changes, and these convert the pixels into
 * display_. A paint first renews display_ if the convoy overlay is due, then copies the pieces
 * that the model's PaintRect names, and last runs PaintOver. The model holds a plain pointer to
 * the widget, set in the constructor and taken back in the destructor.
 */
#include "mapview/forms/globe_widget.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "game/session.h"
#include "mapview/forms/map_picture_cache.h"
#include "mapview/forms/qt_map_painter.h"
#include "mapview/map_mouse.h"

namespace veltrana {

// Of the buttons only the left one leaves a bit, so a press of another button alone arrives as the
// bare key state.
std::uint16_t GlobeShiftOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons) {
  std::uint16_t shift = 0;
  if (Modifiers & Qt::ShiftModifier) shift |= mouse_shift::ssShift;
  if (Modifiers & Qt::AltModifier) shift |= mouse_shift::ssAlt;
  if (Modifiers & Qt::ControlModifier) shift |= mouse_shift::ssCtrl;
  if (Buttons & Qt::LeftButton) shift |= mouse_shift::ssLeft;
  return shift;
}

// The rectangle is cut on all four sides, so a hex may hang over an edge: X = -3 with Width = 8
// copies columns 0 to 4. Display must have 32-bit pixels and the picture's size, since its lines
// are written without a check.
void CopyGlobePixels(const TGlobePicture& Picture, QImage& Display, int X, int Y, int Width, int Height) {
  const int x1 = std::max(0, X);
  const int x2 = std::min(kGlobePictureWidth, X + Width);
  const int y2 = std::min(kGlobePictureHeight, Y + Height);
  if (x2 <= x1) return;
  for (int y = std::max(0, Y); y < y2; ++y) {
    const std::uint8_t* from =
        Picture.Pixels.data() + static_cast<std::size_t>(y) * TGlobePicture::BytesPerLine + static_cast<std::size_t>(x1) * 3;
    auto* to = reinterpret_cast<QRgb*>(Display.scanLine(y)) + x1;
    for (int x = x1; x < x2; ++x, from += 3) *to++ = qRgb(from[0], from[1], from[2]);
  }
}

QImage NewGlobeDisplayPicture() { return QImage(kGlobePictureWidth, kGlobePictureHeight, QImage::Format_RGB32); }

TGlobeWidget::TGlobeWidget(TGlobeDisplay& InModel, QWidget* Parent)
    : QWidget(Parent), Model(InModel), display_(NewGlobeDisplayPicture()) {
  setObjectName(QStringLiteral("GlobalMapCanvas"));
  setToolTip(QStringLiteral("Click to center the linked map window on the clicked area"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking Qt sends moves only while a button is held, and OnMouseMove would miss the
  // free pointer.
  setMouseTracking(true);
  // The overlay's family, or the map's label font where it is missing.
  if (!QFontDatabase::hasFamily(QString::fromStdString(Model.OverlayFont))) {
    Model.OverlayFont = Model.FSession.view.mapLabelFontName;
  }
  Model.View = this;
  // A new QImage holds undefined pixels until this first copy.
  CopyCurrentPicture();
}

TGlobeWidget::~TGlobeWidget() {
  // Another view may have taken the model over since, and its pointer must stay.
  if (Model.View == this) Model.View = nullptr;
}

void TGlobeWidget::CopyCurrentPicture() {
  CopyGlobePixels(Model.CurrentMap(), display_, 0, 0, kGlobePictureWidth, kGlobePictureHeight);
}

void TGlobeWidget::CopyHex(int Column, int Row) {
  const int P = Model.PixelsPerHex;
  const TPoint at = Model.HexToPixel(Column, Row);
  const TGlobePicture& picture = Model.CurrentMap();
  CopyGlobePixels(picture, display_, at.x, at.y, P, P);
  // In an odd row the hex of the last column goes on at the picture's left edge, so half a hex is
  // copied there too: 3 pixel columns when PixelsPerHex is 6.
  if ((Row & 1) != 0 && Column == kMapColumns - 1) CopyGlobePixels(picture, display_, 0, at.y, P / 2, P);
}

void TGlobeWidget::UpdateDisplayPicture() {
  if (!Model.NeedsConvoyUpdate) return;
  // The overlay is painted into display_ itself, so the bare picture comes first; otherwise the
  // marks of the last overlay would stay under the new ones.
  CopyCurrentPicture();
  QPainter painter(&display_);
  TQtMapPainter mapPainter(painter, TMapPictureCache::Program());
  Model.UpdateConvoyMap(mapPainter);
}

void TGlobeWidget::ScrollPixels(int Dx, int Dy) {
  scroll(Dx, Dy);
  // The scroll also shifts what PaintOver has drawn, so the whole widget is painted again.
  update();
}

void TGlobeWidget::paintEvent(QPaintEvent* Event) {
  if (!Model.FSession.map) return;
  UpdateDisplayPicture();
  QPainter painter(this);
  const QRect r = Event->rect();
  // QRect's right and bottom are the last pixels inside, while the model takes the first ones
  // outside: 0 to 99 becomes 0 to 100.
  for (const TGlobeCopy& c : Model.PaintRect({r.left(), r.top(), r.right() + 1, r.bottom() + 1})) {
    const QRect dest(c.Dest.Left, c.Dest.Top, c.Dest.Right - c.Dest.Left, c.Dest.Bottom - c.Dest.Top);
    painter.drawImage(dest, display_, QRect(c.SourceX, c.SourceY, dest.width(), dest.height()));
  }
  if (PaintOver) PaintOver(painter);
}

void TGlobeWidget::mousePressEvent(QMouseEvent* Event) {
  if (OnMouseDown) {
    const QPoint p = Event->position().toPoint();
    OnMouseDown(p.x(), p.y(), GlobeShiftOf(Event->modifiers(), Event->buttons()));
  }
}

void TGlobeWidget::mouseMoveEvent(QMouseEvent* Event) {
  if (OnMouseMove) {
    const QPoint p = Event->position().toPoint();
    OnMouseMove(p.x(), p.y(), GlobeShiftOf(Event->modifiers(), Event->buttons()));
  }
}

}  // namespace veltrana
