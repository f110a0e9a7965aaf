#pragma once
// The map's pictures, decoded once for the whole program and kept scaled for
// each zoom factor. A picture is read from its file under the program's
// folder when the file is there; otherwise the program draws its own
// stand-in for that name (the terrain colours of the global map, plain
// shapes), so the map is whole without art. A missing file is said once in
// the trace.

#include <QImage>
#include <QPixmap>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include <cstdint>

#include "mapview/map_painter.h"
#include "mapview/map_picture_source.h"

namespace veltrana {

class TMapPictureCache {
 public:
  // The one cache of the program.
  static TMapPictureCache& Program();

  // Where picture files are looked for; another folder clears what was read.
  void SetProgramFolder(const std::string& Folder);
  // Receives the trace lines; empty for none.
  void SetTrace(std::function<void(std::string_view)> Trace) { FTrace = std::move(Trace); }

  // The picture's size in logical units.
  TPictureSize Size(const std::string& Name);
  bool HasFile(const std::string& Name);
  // The picture at a zoom factor; with HexMask cut to the hex's shape, for
  // pictures that cover a whole hex box.
  const QPixmap& Scaled(const std::string& Name, int ZoomFactor, bool HexMask);
  // The same picture cut to the hex in three bands: the rows the hex fills
  // from edge to edge, opaque, to be copied; the pointed top and bottom
  // above and below them, to be blended. Drawn one under another they give
  // the pixels of the whole.
  struct HexBands {
    QImage top;
    QImage middle;
    int middleY = 0;
    QImage bottom;
    int bottomY = 0;
  };
  const HexBands& Bands(const std::string& Name, int ZoomFactor);
  // A two-colour picture, after its fills, at a device size: the brush
  // where it is black, clear elsewhere.
  const QPixmap& Brush(const std::string& Name, const TPictureFills& Fills, TColor Brush,
                       QSize Device);
  // The part Source of a picture, after its fills, at a device size; Round
  // clears its corners as a counter's.
  const QPixmap& Stretched(const std::string& Name, const TRect& Source, const TPictureFills& Fills,
                           QSize Device, bool Round);

  // The picture of a run of lines the painter drew once, by its key (the
  // zoom, and each line's pen and ends as the painter gives them); null
  // before it is kept.
  const QImage* LineRun(const std::vector<std::int32_t>& Key) const;
  const QImage& KeepLineRun(const std::vector<std::int32_t>& Key, QImage Picture);
  std::size_t LineRunCount() const { return FLineRuns.size(); }

  // The extent of a text in a font, measured by Measure the first time.
  TPictureSize TextExtent(std::string_view Text, const TMapFont& Font,
                          const std::function<TPictureSize()>& Measure);

  void Clear();

  // Where the program's own coastal cells and river pictures come from
  // while a paint lasts; null for none.
  void SetSource(TMapPictureSource* Source);
  // A coastal page's cell (the part Source of a page without its file) or a
  // river picture, drawn from the source at the zoom factor and cut to the
  // hex; null when the name is neither or the source has none.
  const QPixmap* HexPicture(const std::string& Name, const TRect& Source, int ZoomFactor);

 private:
  struct Entry {
    QImage file;  // null when drawn from the stand-in
    QImage art;   // a counter's picture the program drew, at its own size
    TPictureSize size;
    std::map<int, QPixmap> scaled;
    std::map<int, QPixmap> masked;
    std::map<int, HexBands> bands;
  };
  Entry& Find(const std::string& Name);
  QPixmap Render(const std::string& Name, const Entry& E, int ZoomFactor, bool HexMask) const;
  // The picture at its own size with the fills made.
  QImage Filled(const std::string& Name, Entry& E, const TPictureFills& Fills) const;
  const QPixmap* Cached(const std::string& Key);
  const QPixmap& Keep(const std::string& Key, QPixmap Pixmap);

  std::string FFolder;
  std::function<void(std::string_view)> FTrace;
  std::unordered_map<std::string, Entry> FEntries;
  // The counters' pictures by name, fills, colour and size; emptied when it
  // grows past a bound, as the sizes of a zoom come and go.
  std::unordered_map<std::string, QPixmap> FCounterPictures;
  TMapPictureSource* FSource = nullptr;
  std::uint64_t FSourceGeneration = 0;
  // The hexes' own pictures by page or index, cell and zoom factor, of one
  // generation of the source; emptied when it grows past a bound.
  std::unordered_map<std::uint64_t, QPixmap> FHexPictures;
  struct KeyHash {
    std::size_t operator()(const std::vector<std::int32_t>& Key) const;
  };
  // Runs of lines; emptied when it grows past a bound.
  std::unordered_map<std::vector<std::int32_t>, QImage, KeyHash> FLineRuns;
  std::unordered_map<std::string, TPictureSize> FTextExtents;
  std::string FTextKey;
};

// Draws the stand-in of a picture name in logical units (0, 0)..Size.
void DrawStandInPicture(QPainter& Painter, const std::string& Base, TPictureSize Size);
// The logical size of a picture drawn from its stand-in.
TPictureSize StandInSize(const std::string& Base);

}  // namespace veltrana
