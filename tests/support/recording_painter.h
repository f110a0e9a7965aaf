/*
 * Records drawing as data: each draw call becomes one PaintOp, built by Make with the current
 * origin and appended by Add, so ops holds them in call order and the queries scan it from the
 * front. Tests may fill sizes and pictureFiles beforehand to steer what the painter answers about
 * pictures. Names are kept without their folder, and coordinates as passed, with the origin beside
 * them. A second painter discards the drawing but still answers measurements.
 */
#pragma once
// A map painter that keeps what it is asked to draw, for tests of the map
// drawing. Pictures have fixed sizes: a whole hex for terrain, alpine, fort
// and weather pictures, 24 x 24 for icons and markers unless set. A text is
// 2/3 of its font size wide a character and 4/3 of it high.

#include <map>
#include <string>
#include <vector>

#include "mapview/map_painter.h"

namespace veltrana::testing {

struct PaintOp {
  enum Kind {
    Picture,
    PicturePart,
    Fill,
    Rect,
    Line,
    Text,
    RoundRect,
    BrushPicture,
    Stretched,
    TextUp
  } kind = Picture;
  // The picture's file name without its folder, or the text.
  std::string name;
  // The origin in force when the call came; a and b are not shifted by it.
  TPoint origin{};
  // The position, the top left of a rectangle or destination, or a line's start.
  TPoint a{};
  // The bottom right of a rectangle or destination, a line's end, or for PicturePart the top left
  // of the source. Stays 0, 0 for Picture, Text and TextUp.
  TPoint b{};
  TColor colour = 0;
  TColor background = clNone;
  int width = 0;
  TMapFont font;
  // Of a round rectangle: its pen; of pictures: the fills of the copy.
  TColor pen = clNone;
  TPictureFills fills;
  bool roundCorners = false;
  int radius = 0;
};

class RecordingPainter : public TMapPainter {
 public:
  std::vector<PaintOp> ops;
  int zoomFactor = 0;
  // Keyed by file name without its folder; an entry here wins over the fixed sizes.
  std::map<std::string, TPictureSize> sizes;
  // Compared with the name after its folder is cut off, so an entry with a backslash in it never
  // matches.
  std::vector<std::string> pictureFiles;

  void SetZoomFactor(int Factor) override { zoomFactor = Factor; }
  void SetOrigin(TPoint Pixels) override { origin_ = Pixels; }
  // Clipping is ignored, so calls that fall outside the hex are still recorded.
  void ClipToHex(const THexPoints&) override {}
  void NoClip() override {}
  TPictureSize PictureSize(const std::string& Name) override {
    const std::string base = Base(Name);
    if (auto it = sizes.find(base); it != sizes.end()) return it->second;
    // Looks in the full name, because base has lost the folder that marks an icon.
    if (Name.find("Icon Bitmaps") != std::string::npos) return {24, 24};
    return {136, 152};
  }
  bool HasPictureFile(const std::string& Name) override {
    for (const auto& f : pictureFiles) {
      if (f == Base(Name)) return true;
    }
    return false;
  }
  void DrawPicture(const std::string& Name, int X, int Y) override {
    Add(Make(PaintOp::Picture, Base(Name), {X, Y}, {}, 0, clNone, 0));
  }
  void DrawPicturePart(const std::string& Name, const TRect& Source, int X, int Y) override {
    // Keeps the source's top left corner but not its width and height.
    Add(Make(PaintOp::PicturePart, Base(Name), {X, Y}, {Source.Left, Source.Top}, 0, clNone, 0));
  }
  void FillRect(const TRect& R, TColor Color) override {
    Add(Make(PaintOp::Fill, "", {R.Left, R.Top}, {R.Right, R.Bottom}, Color, clNone, 0));
  }
  void Rectangle(const TRect& R, TColor Fill, TColor, int PenWidth) override {
    Add(Make(PaintOp::Rect, "", {R.Left, R.Top}, {R.Right, R.Bottom}, Fill, clNone, PenWidth));
  }
  void Line(TPoint From, TPoint To, TColor Color, int Width) override {
    Add(Make(PaintOp::Line, "", From, To, Color, clNone, Width));
  }
  void Text(int X, int Y, std::string_view Text, const TMapFont& Font, TColor Color,
            TColor Background) override {
    // Copied into a string, since the viewed characters need not outlive the call.
    Add(Make(PaintOp::Text, std::string(Text), {X, Y}, {}, Color, Background, 0, Font));
  }

  void RoundRect(const TRect& R, int Radius, TColor Fill, TColor Pen, int PenWidth) override {
    PaintOp op = Make(PaintOp::RoundRect, "", {R.Left, R.Top}, {R.Right, R.Bottom}, Fill, clNone,
                      PenWidth);
    op.pen = Pen;
    op.radius = Radius;
    Add(std::move(op));
  }
  void DrawBrushPicture(const std::string& Name, const TRect& Dest, TColor Brush,
                        const TPictureFills& Fills) override {
    PaintOp op = Make(PaintOp::BrushPicture, Base(Name), {Dest.Left, Dest.Top},
                      {Dest.Right, Dest.Bottom}, Brush, clNone, 0);
    op.fills = Fills;
    Add(std::move(op));
  }
  // The source rectangle is not recorded, just the destination.
  void DrawPictureStretched(const std::string& Name, const TRect&, const TRect& Dest,
                            const TPictureFills& Fills, bool RoundCorners) override {
    PaintOp op = Make(PaintOp::Stretched, Base(Name), {Dest.Left, Dest.Top},
                      {Dest.Right, Dest.Bottom}, 0, clNone, 0);
    op.fills = Fills;
    op.roundCorners = RoundCorners;
    Add(std::move(op));
  }
  void TextUp(int X, int Y, std::string_view Text, const TMapFont& Font, TColor Color,
              TColor Background) override {
    Add(Make(PaintOp::TextUp, std::string(Text), {X, Y}, {}, Color, Background, 0, Font));
  }
  TPictureSize TextExtent(std::string_view Text, const TMapFont& Font) override {
    // Multiplies before dividing, in whole numbers: 4 characters at size 10 give 80 / 3 = 26 wide
    // and 40 / 3 = 13 high. Dividing first would make the width 24.
    return {static_cast<int>(Text.size()) * Font.Size * 2 / 3, Font.Size * 4 / 3};
  }

  // What was drawn of one kind, in order.
  std::vector<PaintOp> Of(PaintOp::Kind kind) const {
    std::vector<PaintOp> out;
    for (const PaintOp& op : ops) {
      if (op.kind == kind) out.push_back(op);
    }
    return out;
  }
  // Plain DrawPicture calls alone; parts, brush pictures and stretched ones are left out.
  std::vector<std::string> Pictures() const {
    std::vector<std::string> out;
    for (const PaintOp& op : ops) {
      if (op.kind == PaintOp::Picture) out.push_back(op.name);
    }
    return out;
  }
  // The texts drawn, plain or turned, in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const PaintOp& op : ops) {
      if (op.kind == PaintOp::Text || op.kind == PaintOp::TextUp) out.push_back(op.name);
    }
    return out;
  }
  // The first exact match, or null. The pointer reaches into ops, so a further draw call or Clear
  // can leave it dangling.
  const PaintOp* FindText(const std::string& text) const {
    for (const PaintOp& op : ops) {
      if ((op.kind == PaintOp::Text || op.kind == PaintOp::TextUp) && op.name == text) return &op;
    }
    return nullptr;
  }
  // Finds a picture drawn in any of the four ways, where Drew looks at plain ones alone. The name
  // is given without its folder, and the pointer lasts as long as FindText's.
  const PaintOp* FindPicture(const std::string& picture) const {
    for (const PaintOp& op : ops) {
      if ((op.kind == PaintOp::BrushPicture || op.kind == PaintOp::Stretched ||
           op.kind == PaintOp::Picture || op.kind == PaintOp::PicturePart) &&
          op.name == picture) {
        return &op;
      }
    }
    return nullptr;
  }
  bool Drew(const std::string& picture) const {
    for (const PaintOp& op : ops) {
      if (op.kind == PaintOp::Picture && op.name == picture) return true;
    }
    return false;
  }
  // Keeps the origin, zoom factor, sizes and picture files, so the next drawing starts from the
  // same settings.
  void Clear() { ops.clear(); }

 private:
  static std::string Base(const std::string& Name) {
    // Cuts at the last backslash; a name without one, even with forward slashes, is returned
    // whole.
    const auto slash = Name.find_last_of('\\');
    return slash == std::string::npos ? Name : Name.substr(slash + 1);
  }
  void Add(PaintOp op) { ops.push_back(std::move(op)); }
  PaintOp Make(PaintOp::Kind kind, std::string name, TPoint a, TPoint b, TColor colour,
               TColor background, int width, TMapFont font = {}) const {
    PaintOp op;
    op.kind = kind;
    op.name = std::move(name);
    // Read when the op is made, so SetOrigin affects later ops and none already stored.
    op.origin = origin_;
    op.a = a;
    op.b = b;
    op.colour = colour;
    op.background = background;
    op.width = width;
    op.font = std::move(font);
    return op;
  }
  TPoint origin_{};
};

// A painter that draws nothing, for measuring the walk itself.
class NullPainter : public TMapPainter {
 public:
  void SetZoomFactor(int) override {}
  void SetOrigin(TPoint) override {}
  void ClipToHex(const THexPoints&) override {}
  void NoClip() override {}
  TPictureSize PictureSize(const std::string&) override { return {24, 24}; }
  bool HasPictureFile(const std::string&) override { return false; }
  void DrawPicture(const std::string&, int, int) override {}
  void DrawPicturePart(const std::string&, const TRect&, int, int) override {}
  void FillRect(const TRect&, TColor) override {}
  void Rectangle(const TRect&, TColor, TColor, int) override {}
  void Line(TPoint, TPoint, TColor, int) override {}
  void Text(int, int, std::string_view, const TMapFont&, TColor, TColor) override {}
  void RoundRect(const TRect&, int, TColor, TColor, int) override {}
  void DrawBrushPicture(const std::string&, const TRect&, TColor, const TPictureFills&) override {}
  void DrawPictureStretched(const std::string&, const TRect&, const TRect&, const TPictureFills&,
                            bool) override {}
  void TextUp(int, int, std::string_view, const TMapFont&, TColor, TColor) override {}
  TPictureSize TextExtent(std::string_view Text, const TMapFont& Font) override {
    // The same sum as RecordingPainter's, so text measures alike under both painters.
    return {static_cast<int>(Text.size()) * Font.Size * 2 / 3, Font.Size * 4 / 3};
  }
};

}  // namespace veltrana::testing
