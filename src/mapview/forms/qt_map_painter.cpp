/*
 * Turns drawing calls in the map's logical units into QPainter calls in device pixels, at a scale
 * of zoom factor / 200. Scaled pictures, text extents and finished runs of lines come from the
 * shared TMapPictureCache, while pens and fonts are kept by the painter object itself. Lines are
 * not drawn at once but gathered in FRun, and the other drawing methods flush them first so that
 * the order on the device stays that of the calls. The clip to a hex is likewise put off until
 * something needs it. UnitCounterIcon uses the same painter to draw a single counter into an icon.
 */
#include "mapview/forms/qt_map_painter.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <utility>

#include "game/session.h"
#include "mapview/counter_drawing.h"
#include "mapview/forms/map_picture_cache.h"

namespace veltrana {

namespace {

// The lowest byte is red: 0x0000FF gives (255, 0, 0) and 0xFF0000 gives blue.
QColor PainterColour(TColor c) {
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

}  // namespace

TQtMapPainter::TQtMapPainter(QPainter& Painter, TMapPictureCache& Pictures)
    : FPainter(Painter), FPictures(Pictures) {
  const QPaintDevice* device = Painter.device();
  const QPaintEngine* engine = Painter.paintEngine();
  // Tells whether ready-made pictures may stand in for drawing on this device. It is worked out
  // once, from the painter's state at this moment, so a clip, transform, opacity or render hint of
  // the caller's has to be set before the painter is handed over. The hex clip set later by Clip
  // doesn't change it.
  FPlainDevice = device != nullptr && engine != nullptr &&
                 engine->type() == QPaintEngine::Raster && device->devicePixelRatioF() == 1.0 &&
                 !Painter.testRenderHint(QPainter::Antialiasing) &&
                 Painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
                 Painter.opacity() == 1.0 && Painter.worldTransform().isIdentity() &&
                 !Painter.hasClipping();
  if (device != nullptr) FDeviceSize = QSize(device->width(), device->height());
}

TQtMapPainter::~TQtMapPainter() {
  // Lines still waiting would be lost otherwise. The QPainter must therefore still be active when
  // this object goes.
  FlushLines();
}

// Matches on the logical width, although the pen holds the device width; that is why SetZoomFactor
// empties the list. Use the returned reference at once, since a later call may clear the list.
const QPen& TQtMapPainter::LinePen(TColor Color, int Width) {
  // The map draws with a handful of pens: each is made once a paint, and the
  // painter sees the same pen again at once.
  for (const PenEntry& e : FPens) {
    if (e.colour == Color && e.width == Width) return e.pen;
  }
  if (FPens.size() > 64) FPens.clear();
  FPens.push_back({Color, Width, QPen(PainterColour(Color), PenWidth(Width), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin)});
  return FPens.back().pen;
}

void TQtMapPainter::FlushLines() {
  if (FRun.empty()) return;
  // DrawRunPicture returns false only before it has drawn anything, so falling back to plain lines
  // can't draw the run twice.
  if (!FShortcuts || !DrawRunPicture()) DrawRunLines(FPainter, QPointF(0, 0));
  FRun.clear();
}

// Joins only neighbouring lines of the same pen into one drawLines call. Sorting the whole run by
// pen would save more calls but change which line lies on top where they cross. Red, red, black,
// red makes three calls.
void TQtMapPainter::DrawRunLines(QPainter& Painter, QPointF Shift) {
  for (std::size_t i = 0; i < FRun.size();) {
    const RunLine& first = FRun[i];
    FLines.clear();
    std::size_t j = i;
    for (; j < FRun.size() && FRun[j].colour == first.colour && FRun[j].width == first.width; ++j) {
      FLines.append(FRun[j].line.translated(Shift));
    }
    Painter.setPen(LinePen(first.colour, first.width));
    Painter.drawLines(FLines);
    i = j;
  }
}

bool TQtMapPainter::DrawRunPicture() {
  // A pen change costs the painter far more than a picture of a few
  // hundred pixels; runs of one or two pens are drawn as lines.
  int pens = 1;
  // Counts changes between neighbours, not different pens: red, black, red counts as three, just
  // as DrawRunLines would set the pen three times.
  for (std::size_t i = 1; i < FRun.size(); ++i) {
    if (FRun[i].colour != FRun[i - 1].colour || FRun[i].width != FRun[i - 1].width) ++pens;
  }
  // Under the hex's clip the picture is cut as its lines would be.
  if (pens < 3 || !FPlainDevice) return false;
  qreal left = FRun[0].line.x1();
  qreal top = FRun[0].line.y1();
  qreal right = left;
  qreal bottom = top;
  qreal widest = 0;
  for (const RunLine& l : FRun) {
    left = std::min({left, l.line.x1(), l.line.x2()});
    right = std::max({right, l.line.x1(), l.line.x2()});
    top = std::min({top, l.line.y1(), l.line.y2()});
    bottom = std::max({bottom, l.line.y1(), l.line.y2()});
    widest = std::max(widest, PenWidth(l.width));
  }
  // Room for the widest pen and its corners, in whole pixels, so that the
  // picture's pixels fall on the device's.
  const int margin = static_cast<int>(std::ceil(widest)) + 2;
  const int x0 = static_cast<int>(std::floor(left)) - margin;
  const int y0 = static_cast<int>(std::floor(top)) - margin;
  const int x1 = static_cast<int>(std::ceil(right)) + margin;
  const int y1 = static_cast<int>(std::ceil(bottom)) + margin;
  // Only a run wholly inside the device: the device's edge cuts lines as a
  // picture's edge would not.
  if (x0 < 0 || y0 < 0 || x1 > FDeviceSize.width() || y1 > FDeviceSize.height()) return false;
  // The key: the pens and the ends in eighths of a pixel from the corner,
  // exact at every zoom factor of the map.
  FRunKey.clear();
  // The key holds logical pen widths, which give other device widths at another zoom, so the zoom
  // must be part of it. The ends are taken from the run's corner, which lets the same run
  // elsewhere on the map share one picture.
  FRunKey.push_back(FZoom);
  // With x0 = 8, an end at 10.125 gives 17 and is exact. An end at 10.1 gives 16.8, which a whole
  // number can't hold; the run is then drawn as lines rather than kept under a key that could fit
  // a slightly different run.
  const auto eighths = [&](qreal v, int origin) {
    const qreal e = (v - origin) * 8;
    const auto i = static_cast<std::int32_t>(e);
    return std::pair{i, static_cast<qreal>(i) == e};
  };
  for (const RunLine& l : FRun) {
    FRunKey.push_back(static_cast<std::int32_t>(l.colour));
    FRunKey.push_back(l.width);
    for (const auto& [v, origin] : {std::pair{l.line.x1(), x0}, std::pair{l.line.y1(), y0},
                                    std::pair{l.line.x2(), x0}, std::pair{l.line.y2(), y0}}) {
      const auto [e, exact] = eighths(v, origin);
      if (!exact) return false;
      FRunKey.push_back(e);
    }
  }
  const QImage* picture = FPictures.LineRun(FRunKey);
  if (picture == nullptr) {
    QImage image(x1 - x0, y1 - y0, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    DrawRunLines(p, QPointF(-x0, -y0));
    // The painter has to let go of the image before it is moved into the cache.
    p.end();
    picture = &FPictures.KeepLineRun(FRunKey, std::move(image));
  }
  FPainter.drawImage(QPoint(x0, y0), *picture);
  return true;
}

void TQtMapPainter::SetZoomFactor(int Factor) {
  // Waiting lines have device ends but logical widths, so they must be drawn before the scale
  // changes.
  FlushLines();
  Factor = std::max(Factor, 1);
  if (Factor != FZoom) {
    FFonts.clear();
    FPens.clear();
  }
  FZoom = Factor;
  // Factor 200 is one pixel to a logical unit, 100 is half a pixel.
  FScale = FZoom / 200.0;
}

// Qt draws a pen of width 0 one pixel wide whatever the scale. At zoom 100 a width of 2 comes to
// 1.0 and becomes 0, while a width of 3 comes to 1.5 and is kept.
qreal TQtMapPainter::PenWidth(int Width) const {
  // As on the screen of old, a line is never thinner than a pixel.
  const qreal w = Width * FScale;
  return w < 1.5 ? 0 : w;
}

// Needs no flush: the lines in FRun were already turned into device points with the origin of
// their time.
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
  // The corners become device points here, so the hex's origin and the zoom must be set before
  // this call.
  for (const TPoint& p : Corners) FClip << Device(p.x, p.y);
  FHexClip = true;
  FClipApplied = false;
}

void TQtMapPainter::NoClip() {
  // Flushed while the clip is still on, so the hex's last lines are cut like the rest.
  FlushLines();
  if (FClipApplied) FPainter.setClipping(false);
  FHexClip = false;
  FClipApplied = false;
}

// Drawing methods call this even where no hex clip is wanted, because it also sends out the
// waiting lines before them. The clip path is set once for a hex, on the first call that needs it.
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

// Tries the source's own picture for the hex first, which comes already cut, and then the cache's
// picture, in bands where the device allows copying and as one pixmap otherwise.
void TQtMapPainter::DrawPicture(const std::string& Name, int X, int Y) {
  if (const QPixmap* own = FPictures.HexPicture(Name, {}, FZoom)) {
    FlushLines();
    const QPointF at = Device(X, Y);
    FPainter.drawPixmap(QPoint(static_cast<int>(at.x()), static_cast<int>(at.y())), *own);
    return;
  }
  const TPictureSize size = FPictures.Size(Name);
  // A picture of the whole hex box comes cut to the hex already.
  const bool wholeHex = FHexClip && X == 0 && Y == 0 && size.Width == 136 && size.Height == 152;
  if (!wholeHex) Clip();
  // Clip is passed over for a whole hex, so the flush it would have done is made here.
  FlushLines();
  const QPointF at = Device(X, Y);
  const QPoint corner(static_cast<int>(at.x()), static_cast<int>(at.y()));
  if (wholeHex && FShortcuts && FPlainDevice) {
    // Most of a hex is copied; only its pointed ends are blended.
    const TMapPictureCache::HexBands& bands = FPictures.Bands(Name, FZoom);
    if (!bands.top.isNull()) FPainter.drawImage(corner, bands.top);
    if (!bands.middle.isNull()) FPainter.drawImage(corner + QPoint(0, bands.middleY), bands.middle);
    if (!bands.bottom.isNull()) FPainter.drawImage(corner + QPoint(0, bands.bottomY), bands.bottom);
    return;
  }
  FPainter.drawPixmap(corner, FPictures.Scaled(Name, FZoom, wholeHex));
}

void TQtMapPainter::DrawPicturePart(const std::string& Name, const TRect& Source, int X, int Y) {
  if (const QPixmap* own = FPictures.HexPicture(Name, Source, FZoom)) {
    FlushLines();
    const QPointF at = Device(X, Y);
    FPainter.drawPixmap(QPoint(static_cast<int>(at.x()), static_cast<int>(at.y())), *own);
    return;
  }
  const QPixmap& pixmap = FPictures.Scaled(Name, FZoom, false);
  Clip();
  // The pixmap is the whole picture at the current zoom, so the part is scaled by the same factor:
  // a cell starting at 136 begins at pixel 68 at zoom 100.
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
  // The parameter hides the method of the same name, hence this->. The pen runs along the middle
  // of the edge, so half of its width falls outside R.
  FPainter.setPen(
      QPen(PainterColour(Pen), this->PenWidth(PenWidth), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  FPainter.setBrush(PainterColour(Fill));
  FPainter.drawRect(Device(R));
}

void TQtMapPainter::Line(TPoint From, TPoint To, TColor Color, int Width) {
  // Clip flushes, so it has to come before the line joins the run, and only while the clip isn't
  // set yet; calling it for every line would break the run into single lines.
  if (FHexClip && !FClipApplied) Clip();
  FRun.push_back({QLineF(Device(From.x, From.y), Device(To.x, To.y)), Color, Width});
}

// The zoom isn't part of the key, though the pixel size depends on it; this holds because
// SetZoomFactor empties FFonts.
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
  // Y is the top of the text, but drawText wants the baseline, so the ascent is added.
  FPainter.drawText(QPointF(at.x(), at.y() + font.metrics.ascent()), text);
}

// Rounds the edges, not the size, so rectangles that share a logical edge meet without a gap. With
// the origin at 0 and zoom 50, 0..10 becomes 0..3 and 10..20 becomes 3..5: widths of 3 and 2. A
// side is at least one pixel, so a tiny rectangle never asks the cache for an empty picture.
QRect TQtMapPainter::DeviceRect(const TRect& R) const {
  const QPointF a = Device(R.Left, R.Top);
  const QPointF b = Device(R.Right, R.Bottom);
  const QPoint tl(static_cast<int>(std::floor(a.x() + 0.5)), static_cast<int>(std::floor(a.y() + 0.5)));
  const QPoint br(static_cast<int>(std::floor(b.x() + 0.5)), static_cast<int>(std::floor(b.y() + 0.5)));
  return QRect(tl, QSize(std::max(br.x() - tl.x(), 1), std::max(br.y() - tl.y(), 1)));
}

void TQtMapPainter::RoundRect(const TRect& R, int Radius, TColor Fill, TColor Pen, int PenWidth) {
  Clip();
  // Smoothing is meant for this shape alone; restore brings back the hint, pen and brush, and
  // FPlainDevice relies on the hint staying as it was found.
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
  // Radius is halved as well as scaled: 20 at zoom 200 gives corners of 10 pixels.
  const qreal r = Radius * FScale / 2;
  FPainter.drawRoundedRect(Device(R), r, r);
  FPainter.restore();
}

void TQtMapPainter::DrawBrushPicture(const std::string& Name, const TRect& Dest, TColor Brush,
                                     const TPictureFills& Fills) {
  Clip();
  const QRect d = DeviceRect(Dest);
  // The cache gives the picture at exactly this device size, so it is drawn without further
  // scaling.
  FPainter.drawPixmap(d.topLeft(), FPictures.Brush(Name, Fills, Brush, d.size()));
}

void TQtMapPainter::DrawPictureStretched(const std::string& Name, const TRect& Source,
                                         const TRect& Dest, const TPictureFills& Fills,
                                         bool RoundCorners) {
  Clip();
  const QRect d = DeviceRect(Dest);
  FPainter.drawPixmap(d.topLeft(), FPictures.Stretched(Name, Source, Fills, d.size(), RoundCorners));
}

// The same as Font but without the zoom: size 9 is 12 pixels here whatever the factor, so the
// measures are in logical units and outlive a change of zoom.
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

// The result is in logical units, rounded up to whole ones, so a layout built on it is the same at
// every zoom.
TPictureSize TQtMapPainter::TextExtent(std::string_view Text, const TMapFont& F) {
  // Counters measure the same few texts over and over: each is measured once.
  return FPictures.TextExtent(Text, F, [&] {
    const QString text = QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
    const FontEntry& font = Measure(F);
    return TPictureSize{static_cast<int>(std::ceil(font.metrics.horizontalAdvance(text))),
                        static_cast<int>(std::ceil(font.metrics.height()))};
  });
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
  // The source is kept in the shared cache, not in this painter, and the destructor doesn't take
  // it back.
  FPictures.SetSource(Source);
}

}  // namespace veltrana

namespace veltrana {

QIcon UnitCounterIcon(Session& session, const TUnit& U, int side, int counterSize) {
  QPixmap picture(side, side);
  picture.fill(Qt::transparent);
  {
    // The order of these declarations matters: on leaving the block mapPainter goes before painter
    // and can still flush its lines, and painter ends before the icon takes the picture.
    QPainter painter(&picture);
    TQtMapPainter mapPainter(painter, TMapPictureCache::Program());
    // At this factor logical units are pixels, so the counter is drawn at its own size from the
    // picture's corner.
    mapPainter.SetZoomFactor(200);
    TUnitCanvas canvas(mapPainter, session.countries.get());
    canvas.Metrics = SetCounterDrawMetrics(1, counterSize, canvas.Metrics);
    canvas.NewImage = true;
    DrawUnitCounter(U, canvas, 0, 0);
  }
  return QIcon(picture);
}

}  // namespace veltrana
