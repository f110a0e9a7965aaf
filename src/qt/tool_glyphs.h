#pragma once

#include <QImage>
#include <string>

namespace veltrana::qt {

// The tool bar's own pictures, painted by the program: the End Phase light
// ("GoOn", "GoOff"), the cycling arrows ("BPrevious", "BNext"), the display
// switches and the mail box. A bitmap file of the same name, when the
// program folder holds one, takes their place. A name without a picture
// gives a null image.
QImage PaintedToolGlyph(const std::string& name, int width, int height);

}  // namespace veltrana::qt
