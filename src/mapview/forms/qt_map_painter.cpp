#include "mapview/forms/qt_map_painter.h"

#include <QFontMetrics>
#include <QPainterPath>

#include "mapview/forms/map_picture_cache.h"

namespace veltrana {

namespace {

QColor Colour(TColor c) {
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

}  // namespace

TQtMapPainter::TQtMapPainter(QPainter& Painter, TMapPictureCache& Pictures)
    : FPainter(Painter), FPictures(Pictures) {}

void TQtMapPainter::SetZoomFactor(int Factor) {
  FZoom = std::max(Factor, 1);
  FScale = FZoom / 200.0;
  FTransformSet = false;
}

void TQtMapPainter::SetOrigin(TPoint Pixels) {
  FOrigin = Pixels;
  FTransformSet = false;
}

QPointF TQtMapPainter::Device(int X, int Y) const {
  return {FOrigin.x + X * FScale, FOrigin.y + Y * FScale};
}

void TQtMapPainter::ClipToHex(const THexPoints& Corners) {
  // Set lazily: most hexes show only their pictures, which are cut already.
  FClip.clear();
  for (const TPoint& p : Corners) FClip << QPointF(p.x, p.y);
  FHexClip = true;
  FClipApplied = false;
}

void TQtMapPainter::NoClip() {
  if (FClipApplied) FPainter.setClipping(false);
  FHexClip = false;
  FClipApplied = false;
}

void TQtMapPainter::Logical() {
  if (!FTransformSet) {
    FPainter.setTransform(QTransform(FScale, 0, 0, FScale, FOrigin.x, FOrigin.y));
    FTransformSet = true;
  }
  if (FHexClip && !FClipApplied) {
    QPainterPath path;
    path.addPolygon(FClip);
    path.closeSubpath();
    FPainter.setClipPath(path);
    FClipApplied = true;
  }
}

TPictureSize TQtMapPainter::PictureSize(const std::string& Name) {
  return FPictures.Size(Name);
}

bool TQtMapPainter::HasPictureFile(const std::string& Name) {
  return FPictures.HasFile(Name);
}

void TQtMapPainter::DrawPicture(const std::string& Name, int X, int Y) {
  const TPictureSize size = FPictures.Size(Name);
  // A picture of the whole hex box comes cut to the hex already.
  const bool wholeHex = FHexClip && X == 0 && Y == 0 && size.Width == 136 && size.Height == 152;
  if (!wholeHex && FHexClip) Logical();
  const QPixmap& pixmap = FPictures.Scaled(Name, FZoom, wholeHex);
  FPainter.resetTransform();
  FTransformSet = false;
  const QPointF at = Device(X, Y);
  FPainter.drawPixmap(QPoint(static_cast<int>(at.x()), static_cast<int>(at.y())), pixmap);
}

void TQtMapPainter::DrawPicturePart(const std::string& Name, const TRect& Source, int X, int Y) {
  const QPixmap& pixmap = FPictures.Scaled(Name, FZoom, false);
  if (FHexClip) Logical();
  FPainter.resetTransform();
  FTransformSet = false;
  const QPointF at = Device(X, Y);
  const QRectF source(Source.Left * FScale, Source.Top * FScale,
                      (Source.Right - Source.Left) * FScale, (Source.Bottom - Source.Top) * FScale);
  FPainter.drawPixmap(QRectF(at, source.size()), pixmap, source);
}

void TQtMapPainter::FillRect(const TRect& R, TColor Color) {
  Logical();
  FPainter.fillRect(QRectF(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top), Colour(Color));
}

void TQtMapPainter::Rectangle(const TRect& R, TColor Fill, TColor Pen, int PenWidth) {
  Logical();
  FPainter.setPen(QPen(Colour(Pen), PenWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  FPainter.setBrush(Colour(Fill));
  FPainter.drawRect(QRectF(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top));
}

void TQtMapPainter::Line(TPoint From, TPoint To, TColor Color, int Width) {
  Logical();
  FPainter.setPen(QPen(Colour(Color), Width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  FPainter.drawLine(QPointF(From.x, From.y), QPointF(To.x, To.y));
}

const QFont& TQtMapPainter::Font(const TMapFont& F) {
  const auto key = std::make_tuple(F.Name, F.Size, F.Bold, F.Italic);
  auto it = FFonts.find(key);
  if (it == FFonts.end()) {
    QFont font(QString::fromStdString(F.Name));
    // Points at 96 pixels per inch, in logical units.
    font.setPixelSize(std::max(1, F.Size * 96 / 72));
    font.setBold(F.Bold);
    font.setItalic(F.Italic);
    it = FFonts.emplace(key, font).first;
  }
  return it->second;
}

void TQtMapPainter::Text(int X, int Y, std::string_view Text, const TMapFont& F, TColor Color,
                         TColor Background) {
  Logical();
  const QString text = QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
  FPainter.setFont(Font(F));
  const QFontMetrics metrics(FPainter.font());
  const QRectF box(X, Y, metrics.horizontalAdvance(text), metrics.height());
  if (Background != clNone) FPainter.fillRect(box, Colour(Background));
  FPainter.setPen(Colour(Color));
  FPainter.drawText(QPointF(X, Y + metrics.ascent()), text);
}

}  // namespace veltrana
