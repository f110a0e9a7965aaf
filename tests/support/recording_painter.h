#pragma once
// A map painter that keeps what it is asked to draw, for tests of the map
// drawing. Pictures have fixed sizes: a whole hex for terrain, alpine, fort
// and weather pictures, 24 x 24 for icons and markers unless set.

#include <map>
#include <string>
#include <vector>

#include "mapview/map_painter.h"

namespace veltrana::testing {

struct PaintOp {
  enum Kind { Picture, PicturePart, Fill, Rect, Line, Text } kind = Picture;
  // The picture's file name without its folder, or the text.
  std::string name;
  TPoint origin{};
  TPoint a{};
  TPoint b{};
  TColor colour = 0;
  TColor background = clNone;
  int width = 0;
  TMapFont font;
};

class RecordingPainter : public TMapPainter {
 public:
  std::vector<PaintOp> ops;
  int zoomFactor = 0;
  std::map<std::string, TPictureSize> sizes;
  std::vector<std::string> pictureFiles;

  void SetZoomFactor(int Factor) override { zoomFactor = Factor; }
  void SetOrigin(TPoint Pixels) override { origin_ = Pixels; }
  void ClipToHex(const THexPoints&) override {}
  void NoClip() override {}
  TPictureSize PictureSize(const std::string& Name) override {
    const std::string base = Base(Name);
    if (auto it = sizes.find(base); it != sizes.end()) return it->second;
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
    Add({PaintOp::Picture, Base(Name), origin_, {X, Y}, {}, 0, clNone, 0, {}});
  }
  void DrawPicturePart(const std::string& Name, const TRect& Source, int X, int Y) override {
    Add({PaintOp::PicturePart,
         Base(Name),
         origin_,
         {X, Y},
         {Source.Left, Source.Top},
         0,
         clNone,
         0,
         {}});
  }
  void FillRect(const TRect& R, TColor Color) override {
    Add({PaintOp::Fill, "", origin_, {R.Left, R.Top}, {R.Right, R.Bottom}, Color, clNone, 0, {}});
  }
  void Rectangle(const TRect& R, TColor Fill, TColor, int PenWidth) override {
    Add({PaintOp::Rect,
         "",
         origin_,
         {R.Left, R.Top},
         {R.Right, R.Bottom},
         Fill,
         clNone,
         PenWidth,
         {}});
  }
  void Line(TPoint From, TPoint To, TColor Color, int Width) override {
    Add({PaintOp::Line, "", origin_, From, To, Color, clNone, Width, {}});
  }
  void Text(int X, int Y, std::string_view Text, const TMapFont& Font, TColor Color,
            TColor Background) override {
    Add({PaintOp::Text, std::string(Text), origin_, {X, Y}, {}, Color, Background, 0, Font});
  }

  // What was drawn of one kind, in order.
  std::vector<PaintOp> Of(PaintOp::Kind kind) const {
    std::vector<PaintOp> out;
    for (const PaintOp& op : ops) {
      if (op.kind == kind) out.push_back(op);
    }
    return out;
  }
  std::vector<std::string> Pictures() const {
    std::vector<std::string> out;
    for (const PaintOp& op : ops) {
      if (op.kind == PaintOp::Picture) out.push_back(op.name);
    }
    return out;
  }
  bool Drew(const std::string& picture) const {
    for (const PaintOp& op : ops) {
      if (op.kind == PaintOp::Picture && op.name == picture) return true;
    }
    return false;
  }
  void Clear() { ops.clear(); }

 private:
  static std::string Base(const std::string& Name) {
    const auto slash = Name.find_last_of('\\');
    return slash == std::string::npos ? Name : Name.substr(slash + 1);
  }
  void Add(PaintOp op) { ops.push_back(std::move(op)); }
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
};

}  // namespace veltrana::testing
