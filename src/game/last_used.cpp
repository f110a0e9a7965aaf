/*
 * Keeps file names with the most recent first and turns them into menu captions. Adding and
 * deleting find a name through one comparison that ignores the case of the letters A to Z, so
 * AddFile moves a known name instead of listing a second spelling. MenuCaptions reads the list in
 * its current order and changes nothing in it.
 */
#include "game/last_used.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace veltrana {

namespace {

bool SameFileName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto folded = [](unsigned char c) {
    // Bytes outside a to z, such as those of accented letters, must match exactly.
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
  };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (folded(static_cast<unsigned char>(a[i])) != folded(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

void TLastUsed::AddFile(std::string_view FileName) {
  const auto found = std::find_if(FileNames.begin(), FileNames.end(), [&](const std::string& name) {
    return SameFileName(name, FileName);
  });
  if (found != FileNames.end()) {
    // The other names keep their order: A, B, C with C found becomes C, A, B.
    std::rotate(FileNames.begin(), found, found + 1);
    return;
  }
  FileNames.insert(FileNames.begin(), std::string(FileName));
  // With a count of 0 the name just inserted is dropped again.
  if (FileNames.size() > static_cast<std::size_t>(savedCount_)) FileNames.pop_back();
}

void TLastUsed::DeleteFile(std::string_view FileName) {
  const auto found = std::find_if(FileNames.begin(), FileNames.end(), [&](const std::string& name) {
    return SameFileName(name, FileName);
  });
  if (found != FileNames.end()) FileNames.erase(found);
}

void TLastUsed::SetSavedCount(int Count) { savedCount_ = std::max(Count, 0); }

std::vector<std::string> TLastUsed::MenuCaptions() const {
  std::vector<std::string> captions;
  captions.reserve(FileNames.size());
  for (std::size_t i = 0; i < FileNames.size(); ++i) {
    std::string_view name = FileNames[i];
    if (RemovePathNames) {
      const std::size_t slash = name.find_last_of("/\\");
      if (slash != std::string_view::npos) name = name.substr(slash + 1);
    }
    std::string shown;
    for (const char c : name) {
      shown += c;
      // Doubled before the number is added, so the single "&" in front of the digit still marks
      // the menu key.
      if (c == '&') shown += '&';
    }
    if (UseNumbers && i < 10) {
      const char digit = i < 9 ? static_cast<char>('1' + i) : '0';
      shown = std::string("&") + digit + "  " + shown;
    }
    captions.push_back(std::move(shown));
  }
  return captions;
}

}  // namespace veltrana
