#pragma once
// The part of the hex grid that a map control shows: its first column and
// row, its zoom, its scroll bars and the hexes a repaint touches. Plain C++;
// the Qt widget only passes paint, mouse, key and scroll events to it and
// moves its pixels when it asks.

#include <functional>

#include "mapview/map_painter.h"
#include "world/hex_area_geometry.h"

namespace veltrana {

// The eight zoom factors of the map windows' zoom levels 0..7.
inline constexpr int kZoomFactors[8] = {25, 50, 75, 100, 125, 150, 175, 200};

enum class TScrollCode { LineBack, LineForward, PageBack, PageForward, ThumbPosition, Other };

class TMapViewport {
 public:
  // What the control tells its owner. Each may be left empty.
  struct Events {
    std::function<void()> OnWMScrollBefore;
    std::function<void()> OnScrollBegin;
    std::function<void()> OnScrollEnd;
    std::function<void()> OnWMScrollAfter;
    std::function<void()> OnChangeHexSize;
    // The window's pixels move by (Dx, Dy); Uncovered is the strip that must
    // be painted again.
    std::function<void(int Dx, int Dy, const TRect& Uncovered)> ScrollContent;
    // Paint the pending regions now (a first column or row set in code).
    std::function<void()> PaintNow;
    // The whole window must be painted again.
    std::function<void()> Invalidate;
  };

  // A map window's control: wrap, the widest border 23, zoom factor 100.
  TMapViewport();

  Events events;

  THexAreaGeometry& Geometry() { return FGeo; }
  const THexAreaGeometry& Geometry() const { return FGeo; }

  void SetClientSize(int Width, int Height);
  int ClientWidth() const { return FClientWidth; }
  int ClientHeight() const { return FClientHeight; }

  int HexSize() const { return FHexSize; }
  void SetHexSize(int Value);
  int ZoomFactor() const { return FGeo.ZoomFactor(); }
  // Clamped to MinZoomFactor..MaxZoomFactor; the hex in the middle of the
  // view stays there.
  void SetZoomFactor(int Value);
  int MinZoomFactor() const { return FMinZoom; }
  int MaxZoomFactor() const { return FMaxZoom; }
  void SetMinZoomFactor(int Value);
  void SetMaxZoomFactor(int Value);
  int MaxBorderSize() const { return FMaxBorderSize; }
  void SetMaxBorderSize(int Value);
  int ZoomMaxBorder2() const { return FZoomMaxBorder2; }
  bool WrapAround() const { return FGeo.WrapAround(); }
  void SetWrapAround(bool Value);

  // With wrap the first column is always 0..359, so that every visibility
  // test reads columns the same way on both sides of the seam.
  int FirstColumn() const { return FGeo.FirstColumn(); }
  int FirstRow() const { return FGeo.FirstRow(); }
  // Both scroll through the scroll bars' handling, the shorter way across the
  // seam.
  void SetFirstColumn(int Value);
  void SetFirstRow(int Value);
  // Each step paints at once.
  void SetFirstColumnRow(int Column, int Row);
  int VisibleColumns() const { return FGeo.VisibleColumns(); }
  int VisibleRows() const { return FGeo.VisibleRows(); }
  int LastColumn() const { return FGeo.LastColumn(); }
  int LastRow() const { return FGeo.LastRow(); }

  // Scroll bars: ranges from 0 and thumb positions.
  int HorzRangeMax() const { return FHorzMax; }
  int HorzThumb() const { return FHorzThumb; }
  int VertRangeMax() const { return FVertMax; }
  int VertThumb() const { return FVertThumb; }
  void AdjustScrollBars();
  // The scroll bars' messages.
  void HScroll(TScrollCode Code, int Position = 0);
  void VScroll(TScrollCode Code, int Position = 0);
  // By whole columns and rows through the thumbs.
  void Scroll(int X, int Y);

  void CenterOnHex(int Column, int Row);
  void MakeVisible(int Column, int Row);
  // The client pixels a hex's drawing covers: its box and the counters
  // reaching past it.
  TRect HexRect(int Column, int Row);
  // The hex lies within the visible columns and rows (across the seam too).
  bool ShowsHex(int Column, int Row) const;
  // The keyboard steps: the new first column or row, not applied.
  int DecColumn(bool ByPage) const;
  int IncColumn(bool ByPage) const;
  int DecRow(bool ByPage) const;
  int IncRow(bool ByPage) const;

  // The hexes a repaint of the client rectangle touches, and the columns of
  // one of its rows (unwrapped; one column beyond the left edge).
  THexRange PaintRange(const TRect& Pixels) const;
  static int PaintColumnStart(const THexRange& Range, int Row);
  static int PaintColumnEnd(const THexRange& Range, int Row);

 private:
  void CalcVisibleHexes();
  void CentreHorzThumb();
  void ApplyHorzStep(int Step);
  void ApplyVertStep(int Step);

  THexAreaGeometry FGeo;
  int FHexSize = 76;
  int FMinZoom = 25;
  int FMaxZoom = 200;
  int FMaxBorderSize = 23;
  int FZoomMaxBorder2 = 0;
  int FClientWidth = 0;
  int FClientHeight = 0;
  int FHorzMax = 0;
  int FHorzThumb = 0;
  int FVertMax = 0;
  int FVertThumb = 0;
  bool FSettingHScroll = false;
  bool FUpdatingColumnRow = false;
};

}  // namespace veltrana
