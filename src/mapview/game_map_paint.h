#pragma once
// Drawing the game on a map control: one paint of a map window, hex by hex
// and hexside by hexside, then the labels, the weather zones, the stacks and
// the markers. Drawing only reads the game: it builds no record and changes
// nothing that a saved game holds.

#include <cstdint>
#include <string>

#include "mapview/map_display.h"
#include "mapview/map_painter.h"
#include "mapview/map_viewport.h"
#include "world/coast.h"
#include "world/map_label.h"
#include "world/map_types.h"

namespace veltrana {

class Session;
class TMap;

// Picture names: the file under the program's folder, without extension.
std::string TerrainPicture(const std::string& Name);
std::string IconPicture(const std::string& Name);
std::string AlpinePicture(const std::string& Name);

class TGameMapPaint {
 public:
  TGameMapPaint(Session& S, TMapViewport& View, TMapPainter& Painter, const TMapDisplay& Display,
                const TMapMarkers& Markers);

  // Everything the client rectangle (pixels) touches, in the map's layers.
  void Paint(const TRect& Update);

  // --- The steps of a paint, each for the hex made current.
  void PaintHexes(const THexRange& Range);
  void DrawHex(int Column, int Row);
  void DrawBorder(int Column, int Row, int AColumn, int ARow, int Side, TPoint StartPt,
                  TPoint EndPt);
  void PaintOverlays(const THexRange& Range);
  void DrawLabels(const THexRange& Range);
  // The label's device rectangle; empty outside 16-bit coordinates.
  TRect LabelRect(const TMapLabel& Label) const;
  void DrawWeatherZones(const THexRange& Range);
  void DrawStack(int Column, int Row);
  void DrawSpecial(int Column, int Row);
  // The stacks and markers of every hex in view, one column beyond each
  // edge so that counters straddling an edge are whole.
  void DrawUnits();

  // --- Decorations of the current hex.
  TPoint ClockPoint(int N) const;
  void DrawAlpine();
  void DrawForts();
  void DrawStraits();
  void DrawSeaBox();
  void DrawSeaAreaSpurs(int Mode, int Side);
  void DrawRailSide(int Side, TPoint J, THexsideTerrainSet S, TSmallPoint N);
  void DrawRailTies(TPoint J, TPoint E, TColor BedColor, int BedWidth, int StripeWidth);
  void DrawIcons();

  // --- The shared tests of sea-area borders.
  bool SeaBorder(TSmallPoint A, TSmallPoint B) const;
  bool CoastBorder(TSmallPoint A, TSmallPoint B) const;

 private:
  void DrawFactory(TPoint Clock);
  void DrawBorderSpur(int Side, int D, TPoint StartPt, TPoint EndPt);
  bool InnerBorder(int Column, int Row, int AColumn, int ARow) const;
  bool SeaHex(TSmallPoint H) const;
  TCoastalData SeaAreaList(TSmallPoint H) const;
  void DrawCentred(const std::string& Name, TPoint At);
  void ClipCurrentHex();
  int TextWidth(const TMapFont& Font, const std::string& Text) const;

  Session& FSession;
  TMap& FMap;
  TMapViewport& FView;
  THexAreaGeometry& FGeo;
  TMapPainter& FPainter;
  const TMapDisplay& FDisplay;
  const TMapMarkers& FMarkers;
  int FColumn = 0;
  int FRow = 0;
  // The hex shows the picture of a coastal page, or a river picture.
  bool FCoastalPage = false;
  bool FRiverLakePicture = false;
};

// One paint of a map window.
void PaintGameMap(Session& S, TMapViewport& View, TMapPainter& Painter, const TRect& Update,
                  const TMapDisplay& Display, const TMapMarkers& Markers);

}  // namespace veltrana
