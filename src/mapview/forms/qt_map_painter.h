#pragma once
// The map painter of the program: QPainter on a widget or an image, with the
// pictures of the program's picture cache, scaled once per zoom factor. The
// logical units are mapped to pixels here, so QPainter draws untransformed.

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QLineF>
#include <QPolygonF>
#include <QVector>
#include <map>
#include <tuple>

#include "mapview/map_painter.h"

namespace veltrana {

class TMapPictureCache;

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

 private:
  struct FontEntry {
    QFont font;
    QFontMetricsF metrics;
  };
  // Cuts what follows to the hex, when one is set.
  void Clip();
  // Lines of one pen in a row are gathered and drawn in one call; anything
  // else drawn, or a change of the clip, draws them first.
  void FlushLines();
  QPointF Device(int X, int Y) const;
  QRectF Device(const TRect& R) const;
  qreal PenWidth(int Width) const;
  const FontEntry& Font(const TMapFont& F);

  QPainter& FPainter;
  TMapPictureCache& FPictures;
  int FZoom = 100;
  double FScale = 0.5;
  TPoint FOrigin{};
  bool FHexClip = false;
  bool FClipApplied = false;
  QPolygonF FClip;
  QVector<QLineF> FLines;
  TColor FLineColor = 0;
  int FLineWidth = 0;
  // By font, for this painter's zoom factor.
  std::map<std::tuple<std::string, int, bool, bool>, FontEntry> FFonts;
};

}  // namespace veltrana
