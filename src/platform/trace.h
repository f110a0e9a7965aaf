#pragma once
// The program's trace: errors and notes that no player needs to see, such as
// a refused record line. Lines read "[Procedure]: message".

#include <string_view>

namespace veltrana::platform {

class Trace {
 public:
  virtual ~Trace() = default;
  virtual void Line(std::string_view text) = 0;
};

}  // namespace veltrana::platform
