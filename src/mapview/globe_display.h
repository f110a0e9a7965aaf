#pragma once
// TGlobeDisplay: one view of the world's pictures (globe_pictures.h) at 2 or
// 4 pixels per hex, and the convoy overlay drawn over the picture shown. The
// global map window owns one, the production planning dialog another. What
// it shows is this computer's view: never saved, hashed or sent. The Qt
// widget (forms/globe_widget.*) copies the pictures and paints the overlay
// the model emits through a TMapPainter.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mapview/globe_pictures.h"
#include "mapview/map_painter.h"
#include "mapview/map_viewport.h"
#include "tables/small_point.h"
#include "world/game_res.h"

namespace veltrana {

class Session;

// What a sea area shows of the viewpoint's units.
struct TSeaAreaFigures {
  int ConvoyPoints = 0;
  int Defence = 0;
  int Submarines = 0;
  int Carriers = 0;
  int UnusedConvoyPoints = 0;
};
// The label of a sea area: "3U", "%s/%s/%s/%s" ... or empty.
std::string SeaAreaLabel(const TSeaAreaFigures& F, bool ShowUnusedConvoys);

// One copy of the display picture into the control: the client rectangle
// Dest from the picture's pixel (SourceX, SourceY).
struct TGlobeCopy {
  TRect Dest;
  int SourceX = 0;
  int SourceY = 0;
  friend bool operator==(const TGlobeCopy&, const TGlobeCopy&) = default;
};

// What the Qt widget does for the model.
class TGlobeDisplayView {
 public:
  virtual ~TGlobeDisplayView() = default;
  virtual bool Visible() const = 0;
  // The whole control is painted again (the display picture rebuilt when
  // NeedsConvoyUpdate or the copy is stale).
  virtual void InvalidateDisplay() = 0;
  // The display picture copies the hex's square of the current picture.
  virtual void CopyHex(int Column, int Row) = 0;
  // The display picture becomes a copy of the current picture.
  virtual void CopyCurrentPicture() = 0;
  // The shown pixels move by (Dx, Dy) and the uncovered strip is painted.
  virtual void ScrollPixels(int Dx, int Dy) = 0;
};

class TGlobeDisplay : public TGlobePictureObserver {
 public:
  TGlobeDisplay(Session& S, TGlobePictures& Pictures);
  ~TGlobeDisplay() override;
  TGlobeDisplay(const TGlobeDisplay&) = delete;
  TGlobeDisplay& operator=(const TGlobeDisplay&) = delete;

  Session& FSession;
  TGlobePictures& Pictures;
  TGlobeDisplayView* View = nullptr;

  int PixelsPerHex = 4;
  int CurrentMapID = gmTerrain;
  int VisibleColumns = 0;
  int VisibleRows = 0;
  int FirstColumn = 0;
  int FirstRow = 0;
  TPoint LastPt{};
  bool NeedsConvoyUpdate = false;
  // The resource of viewpoint 11, its major power and route shown.
  TGameRes* ConvoyResource = nullptr;
  int ResourceMP = 0;
  TValuesShown ValuesShown = TValuesShown::vstCurrent;
  // The overlay's font family; the view puts the map's label font here
  // when the family is missing.
  std::string OverlayFont = "Quick Type Condensed";
  int OverlayFontSize = 8;
  // The owner window hears of a changed viewpoint (its convoy menu and
  // button follow).
  std::function<void()> ViewpointChanged;

  int ConvoyCountry() const { return FConvoyCountry; }
  bool ShowUnusedConvoys() const { return FShowUnusedConvoys; }
  const TGlobePicture& CurrentMap() const {
    return Pictures.Maps[static_cast<std::size_t>(CurrentMapID)];
  }

  TPoint HexToPixel(int C, int R) const { return GlobeHexToPixel(C, R, PixelsPerHex); }
  TSmallPoint WhichHex(int X, int Y) const;
  // PaintRect: the copies that fill the client rectangle R (one, or two
  // where the world wraps east to west).
  std::vector<TGlobeCopy> PaintRect(const TRect& R);

  // The scroll bars: answer the pixels the shown area moved (0: none).
  int HScroll(TScrollCode Code, int Position, int WidthPixels);
  int VScroll(TScrollCode Code, int Position, int HeightPixels, int ScrollMax);
  void CenterGlobalMapOnHex(TSmallPoint Hex);

  void SetConvoyCountry(int Value);
  void SetShowUnusedConvoys(bool Value);
  void SetCurrentMap(int MapID);
  void RedrawConvoyMap();
  void RedrawConvoyMap(int MajorPower);
  void RedrawConvoyMap(TGameRes* Res, int MP, TValuesShown ValShown);
  // The overlay of the sea areas, in the display picture's pixels.
  void UpdateConvoyMap(TMapPainter& Painter);
  // The figures of one sea area for the viewpoint.
  TSeaAreaFigures Figures(int SeaAreaID) const;

  void GlobeHexChanged(int MapID, int Column, int Row, bool RedrawMap) override;
  void GlobeRebuilt() override;
  void ConvoysChanged(int MajorPower) override { RedrawConvoyMap(MajorPower); }

 private:
  void Invalidate();
  int FConvoyCountry = kViewpointNone;
  bool FShowUnusedConvoys = false;
};

}  // namespace veltrana
