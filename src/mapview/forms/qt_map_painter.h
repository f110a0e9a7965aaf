#pragma once
// The map painter of the program: QPainter on a widget or an image, with the
// pictures of the program's picture cache, scaled once per zoom factor. The
// logical units are mapped to pixels here, so QPainter draws untransformed.

#include <QFont>
#include <QFontMetricsF>
#include <QIcon>
#include <QPainter>
#include <QLineF>
#include <QPolygonF>
#include <QVector>
#include <map>
#include <vector>
#include <cstdint>
#include <tuple>

#include "mapview/map_painter.h"

namespace veltrana {

class TMapPictureCache;
class TUnit;
class Session;

// A unit's counter as a list line's picture: a square of `side` pixels,
// drawn at the counter size `counterSize` of the stack viewers.
QIcon UnitCounterIcon(Session& session, const TUnit& U, int side, int counterSize);

class TQtMapPainter : public TMapPainter {
 public:
  TQtMapPainter(QPainter& Painter, TMapPictureCache& Pictures);
  // Draws the lines still gathered.
  ~TQtMapPainter() override;
  TQtMapPainter(const TQtMapPainter&) = delete;
  TQtMapPainter& operator=(const TQtMapPainter&) = delete;

  void SetZoomFactor(int Factor) override;
  void SetOrigin(TPoint Pixels) override;
  void ClipToHex(const THexPoints& Corners) override;
  void NoClip() override;
  TPictureSize PictureSize(const std::string& Name) override;
  bool HasPictureFile(const std::string& Name) override;
  void DrawPicture(const std::string& Name, int X, int Y) override;
  void DrawPicturePart(const std::string& Name, const TRect& Source, int X, int Y) override;
  void FillRect(const TRect& R, TColor Color) override;
  void Rectangle(const TRect& R, TColor Fill, TColor Pen, int PenWidth) override;
  void Line(TPoint From, TPoint To, TColor Color, int Width) override;
  void Text(int X, int Y, std::string_view Text, const TMapFont& Font, TColor Color,
            TColor Background) override;
  void RoundRect(const TRect& R, int Radius, TColor Fill, TColor Pen, int PenWidth) override;
  void DrawBrushPicture(const std::string& Name, const TRect& Dest, TColor Brush,
                        const TPictureFills& Fills) override;
  void DrawPictureStretched(const std::string& Name, const TRect& Source, const TRect& Dest,
                            const TPictureFills& Fills, bool RoundCorners) override;
  void TextUp(int X, int Y, std::string_view Text, const TMapFont& Font, TColor Color,
              TColor Background) override;
  TPictureSize TextExtent(std::string_view Text, const TMapFont& Font) override;
  void SetPictureSource(TMapPictureSource* Source) override;

  // Off: every run of lines is drawn line by line and every hex picture
  // blended whole, the pixels the shortcuts (a run's picture drawn once, a
  // hex's opaque rows copied) are checked against.
  void SetShortcuts(bool On) { FShortcuts = On; }

 private:
  struct FontEntry {
    QFont font;
    QFontMetricsF metrics;
  };
  // Cuts what follows to the hex, when one is set.
  void Clip();
  // Lines in a row are gathered; anything else drawn, or a change of the
  // clip, draws them first: those of one pen in a row in one call, or a run
  // of many pens (a railway's bed, stripes and ties) as the one picture the
  // cache keeps of it, drawn once.
  void FlushLines();
  // The run's lines, moved by Shift, a call for each pen in a row.
  void DrawRunLines(QPainter& Painter, QPointF Shift);
  bool DrawRunPicture();
  const QPen& LinePen(TColor Color, int Width);
  QPointF Device(int X, int Y) const;
  QRectF Device(const TRect& R) const;
  qreal PenWidth(int Width) const;
  const FontEntry& Font(const TMapFont& F);
  // The font at one device pixel a logical unit, for measuring.
  const FontEntry& Measure(const TMapFont& F);
  // The device rectangle of a logical one, to whole pixels.
  QRect DeviceRect(const TRect& R) const;

  QPainter& FPainter;
  TMapPictureCache& FPictures;
  int FZoom = 100;
  double FScale = 0.5;
  TPoint FOrigin{};
  bool FHexClip = false;
  bool FClipApplied = false;
  QPolygonF FClip;
  struct RunLine {
    QLineF line;
    TColor colour;
    int width;
  };
  std::vector<RunLine> FRun;
  struct PenEntry {
    TColor colour;
    int width;
    QPen pen;
  };
  // Of this painter's zoom factor.
  std::vector<PenEntry> FPens;
  QVector<QLineF> FLines;
  std::vector<std::int32_t> FRunKey;
  bool FShortcuts = true;
  // Whether a run's picture lands on the device pixel for pixel as its lines
  // would: a raster device at one pixel a pixel, untransformed, no
  // antialiasing, opaque and unclipped by the caller.
  bool FPlainDevice = false;
  QSize FDeviceSize;
  // By font, for this painter's zoom factor.
  std::map<std::tuple<std::string, int, bool, bool>, FontEntry> FFonts;
  std::map<std::tuple<std::string, int, bool, bool>, FontEntry> FMeasures;
};

}  // namespace veltrana
