#pragma once
// Measuring text as the screen would draw it. Map labels size themselves by
// the pixels their text takes, which only the drawing platform knows.

#include <string>
#include <string_view>

namespace veltrana::platform {

struct TextFont {
  std::string name;
  int size = 10;  // in points
  bool bold = false;
};

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;

  // Width in pixels of the text on one line.
  virtual int TextWidth(const TextFont& font, std::string_view text) = 0;
  // Height in pixels of a line of the text.
  virtual int TextHeight(const TextFont& font, std::string_view text) = 0;
};

}  // namespace veltrana::platform
