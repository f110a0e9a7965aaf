#pragma once
// The load-status window: how far the loading of the world's data has come.

#include <string_view>

namespace veltrana::platform {

class LoadStatus {
 public:
  virtual ~LoadStatus() = default;
  // Caption of the step, the overall position (0..60 as the loader counts)
  // and the percentage of the step done.
  virtual void SetLoadStatusLabel(std::string_view caption, int position, int percent) = 0;
  // The window of a game being created or restored: opened with its caption
  // when there is none, its activity line ("Creating New - Barbarossa"), and
  // closed when the work ends, also when it fails.
  virtual void OpenLoadStatus(std::string_view /*caption*/) {}
  virtual void SetLoadActivity(std::string_view /*activity*/) {}
  virtual void CloseLoadStatus() {}
};

}  // namespace veltrana::platform
