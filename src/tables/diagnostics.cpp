#include "tables/diagnostics.h"

#include "game/session.h"
#include "platform/window.h"

namespace veltrana {

void ReportIntegerError(const std::exception& error) {
  auto& locks = CurrentSession().view.lockWindowUpdateStack;
  if (!locks.empty()) {
    locks.back()->SetDrawingLocked(false);
    locks.clear();
  }
  if (dynamic_cast<const EIntError*>(&error) == nullptr ||
      dynamic_cast<const EDivByZero*>(&error) != nullptr) {
    return;
  }
  std::string_view text = error.what();
  if (text.size() >= 2 && text.substr(text.size() - 2) == "\r\n") text.remove_suffix(2);
  // C++ knows no address where the error arose; the error's own stands in.
  DebugMessage("%s at %P.", TMsgDlgType::mtError, text, static_cast<const void*>(&error));
}

}  // namespace veltrana
