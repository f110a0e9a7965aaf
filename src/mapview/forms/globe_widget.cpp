#include "mapview/forms/globe_widget.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cstring>

#include "game/session.h"
#include "mapview/forms/map_picture_cache.h"
#include "mapview/forms/qt_map_painter.h"
#include "mapview/map_mouse.h"

namespace veltrana {

std::uint16_t GlobeShiftOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons) {
  std::uint16_t shift = 0;
  if (Modifiers & Qt::ShiftModifier) shift |= mouse_shift::ssShift;
  if (Modifiers & Qt::AltModifier) shift |= mouse_shift::ssAlt;
  if (Modifiers & Qt::ControlModifier) shift |= mouse_shift::ssCtrl;
  if (Buttons & Qt::LeftButton) shift |= mouse_shift::ssLeft;
  return shift;
}

TGlobeWidget::TGlobeWidget(TGlobeDisplay& InModel, QWidget* Parent)
    : QWidget(Parent), Model(InModel),
      display_(kGlobePictureWidth, kGlobePictureHeight, QImage::Format_RGB888) {
  setObjectName(QStringLiteral("GlobalMapCanvas"));
  setToolTip(QStringLiteral("Click to center the linked map window on the clicked area"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  // The overlay's family, or the map's label font where it is missing.
  if (!QFontDatabase::hasFamily(QString::fromStdString(Model.OverlayFont))) {
    Model.OverlayFont = Model.FSession.view.mapLabelFontName;
  }
  Model.View = this;
  CopyCurrentPicture();
}

TGlobeWidget::~TGlobeWidget() {
  if (Model.View == this) Model.View = nullptr;
}

void TGlobeWidget::CopyCurrentPicture() {
  const TGlobePicture& picture = Model.CurrentMap();
  for (int y = 0; y < kGlobePictureHeight; ++y) {
    std::memcpy(display_.scanLine(y), picture.Pixels.data() + static_cast<std::size_t>(y) * TGlobePicture::BytesPerLine,
                TGlobePicture::BytesPerLine);
  }
}

void TGlobeWidget::CopyHex(int Column, int Row) {
  const int P = Model.PixelsPerHex;
  const TPoint at = Model.HexToPixel(Column, Row);
  const TGlobePicture& picture = Model.CurrentMap();
  const auto copy = [&](int X, int Width) {
    for (int y = at.y; y < at.y + P && y < kGlobePictureHeight; ++y) {
      const int x2 = std::min(X + Width, kGlobePictureWidth);
      if (x2 <= X) continue;
      std::memcpy(display_.scanLine(y) + X * 3,
                  picture.Pixels.data() + static_cast<std::size_t>(y) * TGlobePicture::BytesPerLine + X * 3,
                  static_cast<std::size_t>(x2 - X) * 3);
    }
  };
  copy(at.x, P);
  if ((Row & 1) != 0 && Column == kMapColumns - 1) copy(0, P / 2);
}

void TGlobeWidget::UpdateDisplayPicture() {
  if (!Model.NeedsConvoyUpdate) return;
  CopyCurrentPicture();
  QPainter painter(&display_);
  TQtMapPainter mapPainter(painter, TMapPictureCache::Program());
  Model.UpdateConvoyMap(mapPainter);
}

void TGlobeWidget::ScrollPixels(int Dx, int Dy) {
  scroll(Dx, Dy);
  update();
}

void TGlobeWidget::paintEvent(QPaintEvent* Event) {
  if (!Model.FSession.map) return;
  UpdateDisplayPicture();
  QPainter painter(this);
  const QRect r = Event->rect();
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
