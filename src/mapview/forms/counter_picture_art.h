#pragma once
// The counters' pictures the program draws itself when their files are
// missing (symbols, wheels, the supply overlay, factor boxes, circles,
// generic aircraft and ships, special counters).

#include <QImage>
#include <string>

namespace veltrana {

// Draws the picture of Folder + Base into Out at its own size; false when
// the name is not one of the counters' pictures.
bool CounterArt(const std::string& Folder, const std::string& Base, QImage& Out);

}  // namespace veltrana
