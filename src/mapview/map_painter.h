#pragma once
// What the map drawing emits: pictures by name, lines, fills and texts, in
// the logical units of a hex shown at zoom factor 200, relative to an origin
// in the control's client pixels. The program paints them with QPainter
// (mapview/forms); the tests record them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "countries/unit_colors.h"
#include "world/hex_area_geometry.h"

namespace veltrana {

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

struct TPictureSize {
  int Width = 0;
  int Height = 0;
};

struct TMapFont {
  std::string Name = "Verdana";
  // Points at 96 pixels per inch, of the logical units the text is drawn in.
  int Size = 10;
  bool Bold = false;
  bool Italic = false;
};

// A fill of a picture's copy made before the copy is drawn, in the
// picture's own pixels: pfSurface recolours the surface of the colour found
// at At (its pixels of that colour joined to At), pfBorderBlack the region
// at At bounded by black, pfSurfaceAbove the black surface met first when
// walking up the column of At in the picture itself (At when it is black).
enum class TPictureFillKind : std::uint8_t { pfSurface, pfBorderBlack, pfSurfaceAbove };
struct TPictureFill {
  TPoint At{};
  TColor Colour = 0;
  TPictureFillKind Kind = TPictureFillKind::pfSurface;
  friend bool operator==(const TPictureFill&, const TPictureFill&) = default;
};
using TPictureFills = std::vector<TPictureFill>;

class TMapPictureSource;

class TMapPainter {
 public:
  virtual ~TMapPainter() = default;

  // Device pixels for 200 logical units; set before a paint draws.
  virtual void SetZoomFactor(int Factor) = 0;
  // Where logical (0, 0) lies in client pixels: the box of the hex drawn now.
  virtual void SetOrigin(TPoint Pixels) = 0;
  // What follows is cut to the hex of these corners (logical, relative to
  // the origin) until NoClip.
  virtual void ClipToHex(const THexPoints& Corners) = 0;
  virtual void NoClip() = 0;

  // Pictures are named by their file under the program's folder, without
  // extension ("\BitMaps\Icon Bitmaps\CITY"). Sizes are logical.
  virtual TPictureSize PictureSize(const std::string& Name) = 0;
  // A picture whose file is there; a picture the program draws for itself
  // when the file is missing does not count.
  virtual bool HasPictureFile(const std::string& Name) = 0;
  virtual void DrawPicture(const std::string& Name, int X, int Y) = 0;
  // The part Source of a picture with its top-left at (X, Y).
  virtual void DrawPicturePart(const std::string& Name, const TRect& Source, int X, int Y) = 0;

  virtual void FillRect(const TRect& R, TColor Color) = 0;
  // Filled with Fill, framed by a pen of Pen colour and PenWidth.
  virtual void Rectangle(const TRect& R, TColor Fill, TColor Pen, int PenWidth) = 0;
  // A solid line with flat ends.
  virtual void Line(TPoint From, TPoint To, TColor Color, int Width) = 0;
  // Text with its top-left at (X, Y); Background clNone leaves it clear.
  virtual void Text(int X, int Y, std::string_view Text, const TMapFont& Font, TColor Color,
                    TColor Background) = 0;

  // --- Counters.
  // Corners rounded with Radius; Fill or Pen clNone draws no fill or frame.
  virtual void RoundRect(const TRect& R, int Radius, TColor Fill, TColor Pen, int PenWidth) = 0;
  // A two-colour picture (black shapes on white) stretched into Dest with the
  // raster operation $E20746: the Brush colour where the picture's copy is
  // black, the destination elsewhere. The fills are made on the copy first.
  virtual void DrawBrushPicture(const std::string& Name, const TRect& Dest, TColor Brush,
                                const TPictureFills& Fills) = 0;
  // The part Source of a picture stretched into Dest as it is, after the
  // fills; RoundCorners masks the corners of Dest as a counter's.
  virtual void DrawPictureStretched(const std::string& Name, const TRect& Source,
                                    const TRect& Dest, const TPictureFills& Fills,
                                    bool RoundCorners) = 0;
  // Text turned a quarter anticlockwise, reading upwards, in the box whose
  // top-left is (X, Y): as wide as the text is high and as high as it is wide.
  virtual void TextUp(int X, int Y, std::string_view Text, const TMapFont& Font, TColor Color,
                      TColor Background) = 0;
  // The width and height of a text, in logical units.
  virtual TPictureSize TextExtent(std::string_view Text, const TMapFont& Font) = 0;

  // Where the program's own coastal and river pictures come from while this
  // paint lasts; null for none.
  virtual void SetPictureSource(TMapPictureSource* Source) { (void)Source; }
};

}  // namespace veltrana
