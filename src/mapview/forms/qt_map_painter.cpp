#include "mapview/forms/qt_map_painter.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <cmath>

#include "mapview/forms/map_picture_cache.h"

namespace veltrana {

namespace {

QColor PainterColour(TColor c) {
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

}  // namespace

TQtMapPainter::TQtMapPainter(QPainter& Painter, TMapPictureCache& Pictures)
    : FPainter(Painter), FPictures(Pictures) {}

TQtMapPainter::~TQtMapPainter() {
  FlushLines();
}

void TQtMapPainter::FlushLines() {
  if (FLines.isEmpty()) return;
  FPainter.setPen(QPen(PainterColour(FLineColor), PenWidth(FLineWidth), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  FPainter.drawLines(FLines);
  FLines.clear();
}

void TQtMapPainter::SetZoomFactor(int Factor) {
  FlushLines();
  Factor = std::max(Factor, 1);
  if (Factor != FZoom) FFonts.clear();
  FZoom = Factor;
  FScale = FZoom / 200.0;
}

qreal TQtMapPainter::PenWidth(int Width) const {
  // As on the screen of old, a line is never thinner than a pixel.
  const qreal w = Width * FScale;
  return w < 1.5 ? 0 : w;
}

void TQtMapPainter::SetOrigin(TPoint Pixels) {
  FOrigin = Pixels;
}

QPointF TQtMapPainter::Device(int X, int Y) const {
  return {FOrigin.x + X * FScale, FOrigin.y + Y * FScale};
}

QRectF TQtMapPainter::Device(const TRect& R) const {
  return QRectF(Device(R.Left, R.Top), Device(R.Right, R.Bottom));
}

void TQtMapPainter::ClipToHex(const THexPoints& Corners) {
  FlushLines();
  // Set only when something else than the hex's pictures, which come cut
  // already, is drawn: most hexes need no clip at all.
  FClip.clear();
  for (const TPoint& p : Corners) FClip << Device(p.x, p.y);
  FHexClip = true;
  FClipApplied = false;
}

void TQtMapPainter::NoClip() {
  FlushLines();
  if (FClipApplied) FPainter.setClipping(false);
  FHexClip = false;
  FClipApplied = false;
}

void TQtMapPainter::Clip() {
  FlushLines();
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
  if (const QPixmap* own = FPictures.HexPicture(Name, {}, FZoom)) {
    const QPointF at = Device(X, Y);
    FPainter.drawPixmap(QPoint(static_cast<int>(at.x()), static_cast<int>(at.y())), *own);
    return;
  }
  const TPictureSize size = FPictures.Size(Name);
  // A picture of the whole hex box comes cut to the hex already.
  const bool wholeHex = FHexClip && X == 0 && Y == 0 && size.Width == 136 && size.Height == 152;
  if (!wholeHex) Clip();
  FlushLines();
  const QPixmap& pixmap = FPictures.Scaled(Name, FZoom, wholeHex);
  const QPointF at = Device(X, Y);
  FPainter.drawPixmap(QPoint(static_cast<int>(at.x()), static_cast<int>(at.y())), pixmap);
}

void TQtMapPainter::DrawPicturePart(const std::string& Name, const TRect& Source, int X, int Y) {
  if (const QPixmap* own = FPictures.HexPicture(Name, Source, FZoom)) {
    const QPointF at = Device(X, Y);
    FPainter.drawPixmap(QPoint(static_cast<int>(at.x()), static_cast<int>(at.y())), *own);
    return;
  }
  const QPixmap& pixmap = FPictures.Scaled(Name, FZoom, false);
  Clip();
  const QRectF source(Source.Left * FScale, Source.Top * FScale,
                      (Source.Right - Source.Left) * FScale, (Source.Bottom - Source.Top) * FScale);
  FPainter.drawPixmap(QRectF(Device(X, Y), source.size()), pixmap, source);
}

void TQtMapPainter::FillRect(const TRect& R, TColor Color) {
  Clip();
  FPainter.fillRect(Device(R), PainterColour(Color));
}

void TQtMapPainter::Rectangle(const TRect& R, TColor Fill, TColor Pen, int PenWidth) {
  Clip();
  FPainter.setPen(
      QPen(PainterColour(Pen), this->PenWidth(PenWidth), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  FPainter.setBrush(PainterColour(Fill));
  FPainter.drawRect(Device(R));
}

void TQtMapPainter::Line(TPoint From, TPoint To, TColor Color, int Width) {
  if (FHexClip && !FClipApplied) Clip();
  if (!FLines.isEmpty() && (Color != FLineColor || Width != FLineWidth)) FlushLines();
  FLineColor = Color;
  FLineWidth = Width;
  FLines.append(QLineF(Device(From.x, From.y), Device(To.x, To.y)));
}

const TQtMapPainter::FontEntry& TQtMapPainter::Font(const TMapFont& F) {
  const auto key = std::make_tuple(F.Name, F.Size, F.Bold, F.Italic);
  auto it = FFonts.find(key);
  if (it == FFonts.end()) {
    QFont font(QString::fromStdString(F.Name));
    // Points at 96 pixels per inch, of logical units.
    font.setPixelSize(std::max(1, static_cast<int>(F.Size * 96 / 72 * FScale + 0.5)));
    font.setBold(F.Bold);
    font.setItalic(F.Italic);
    it = FFonts.emplace(key, FontEntry{font, QFontMetricsF(font)}).first;
  }
  return it->second;
}

void TQtMapPainter::Text(int X, int Y, std::string_view Text, const TMapFont& F, TColor Color,
                         TColor Background) {
  Clip();
  const QString text = QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
  const FontEntry& font = Font(F);
  FPainter.setFont(font.font);
  const QPointF at = Device(X, Y);
  if (Background != clNone) {
    FPainter.fillRect(
        QRectF(at, QSizeF(font.metrics.horizontalAdvance(text), font.metrics.height())),
        PainterColour(Background));
  }
  FPainter.setPen(PainterColour(Color));
  FPainter.drawText(QPointF(at.x(), at.y() + font.metrics.ascent()), text);
}

QRect TQtMapPainter::DeviceRect(const TRect& R) const {
  const QPointF a = Device(R.Left, R.Top);
  const QPointF b = Device(R.Right, R.Bottom);
  const QPoint tl(static_cast<int>(std::floor(a.x() + 0.5)), static_cast<int>(std::floor(a.y() + 0.5)));
  const QPoint br(static_cast<int>(std::floor(b.x() + 0.5)), static_cast<int>(std::floor(b.y() + 0.5)));
  return QRect(tl, QSize(std::max(br.x() - tl.x(), 1), std::max(br.y() - tl.y(), 1)));
}

void TQtMapPainter::RoundRect(const TRect& R, int Radius, TColor Fill, TColor Pen, int PenWidth) {
  Clip();
  FPainter.save();
  FPainter.setRenderHint(QPainter::Antialiasing, true);
  if (Pen == clNone) {
    FPainter.setPen(Qt::NoPen);
  } else {
    FPainter.setPen(QPen(PainterColour(Pen), std::max<qreal>(PenWidth * FScale, 1.0)));
  }
  if (Fill == clNone) {
    FPainter.setBrush(Qt::NoBrush);
  } else {
    FPainter.setBrush(PainterColour(Fill));
  }
  const qreal r = Radius * FScale / 2;
  FPainter.drawRoundedRect(Device(R), r, r);
  FPainter.restore();
}

void TQtMapPainter::DrawBrushPicture(const std::string& Name, const TRect& Dest, TColor Brush,
                                     const TPictureFills& Fills) {
  Clip();
  const QRect d = DeviceRect(Dest);
  FPainter.drawPixmap(d.topLeft(), FPictures.Brush(Name, Fills, Brush, d.size()));
}

void TQtMapPainter::DrawPictureStretched(const std::string& Name, const TRect& Source,
                                         const TRect& Dest, const TPictureFills& Fills,
                                         bool RoundCorners) {
  Clip();
  const QRect d = DeviceRect(Dest);
  FPainter.drawPixmap(d.topLeft(), FPictures.Stretched(Name, Source, Fills, d.size(), RoundCorners));
}

const TQtMapPainter::FontEntry& TQtMapPainter::Measure(const TMapFont& F) {
  const auto key = std::make_tuple(F.Name, F.Size, F.Bold, F.Italic);
  auto it = FMeasures.find(key);
  if (it == FMeasures.end()) {
    QFont font(QString::fromStdString(F.Name));
    font.setPixelSize(std::max(1, static_cast<int>(F.Size * 96 / 72.0 + 0.5)));
    font.setBold(F.Bold);
    font.setItalic(F.Italic);
    it = FMeasures.emplace(key, FontEntry{font, QFontMetricsF(font)}).first;
  }
  return it->second;
}

TPictureSize TQtMapPainter::TextExtent(std::string_view Text, const TMapFont& F) {
  const QString text = QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
  const FontEntry& font = Measure(F);
  return {static_cast<int>(std::ceil(font.metrics.horizontalAdvance(text))),
          static_cast<int>(std::ceil(font.metrics.height()))};
}

void TQtMapPainter::TextUp(int X, int Y, std::string_view Text, const TMapFont& F, TColor Color,
                           TColor Background) {
  Clip();
  const QString text = QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
  const FontEntry& font = Font(F);
  const qreal width = font.metrics.horizontalAdvance(text);
  const qreal height = font.metrics.height();
  const TPictureSize logical = TextExtent(Text, F);
  // The turned text's box: as wide as the text is high; the text's start
  // at its bottom.
  const QPointF at = Device(X, Y + logical.Width);
  FPainter.save();
  FPainter.translate(at);
  FPainter.rotate(-90);
  FPainter.setFont(font.font);
  if (Background != clNone) FPainter.fillRect(QRectF(0, 0, width, height), PainterColour(Background));
  FPainter.setPen(PainterColour(Color));
  FPainter.drawText(QPointF(0, font.metrics.ascent()), text);
  FPainter.restore();
}

void TQtMapPainter::SetPictureSource(TMapPictureSource* Source) {
  FPictures.SetSource(Source);
}

}  // namespace veltrana
