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

#include "mapview/map_painter.h"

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

  void Clear();

 private:
  struct Entry {
    QImage file;  // null when drawn from the stand-in
    TPictureSize size;
    std::map<int, QPixmap> scaled;
    std::map<int, QPixmap> masked;
  };
  Entry& Find(const std::string& Name);
  QPixmap Render(const std::string& Name, const Entry& E, int ZoomFactor, bool HexMask) const;

  std::string FFolder;
  std::function<void(std::string_view)> FTrace;
  std::unordered_map<std::string, Entry> FEntries;
};

// Draws the stand-in of a picture name in logical units (0, 0)..Size.
void DrawStandInPicture(QPainter& Painter, const std::string& Base, TPictureSize Size);
// The logical size of a picture drawn from its stand-in.
TPictureSize StandInSize(const std::string& Base);

}  // namespace veltrana
