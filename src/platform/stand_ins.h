#pragma once
// Hears every call of a rule that is not built yet and lets its caller go on
// (src/standins): the rule's name and its arguments as text. The program
// keeps nothing; tests record the calls and check what each was asked.

#include <string>
#include <string_view>
#include <vector>

namespace veltrana::platform {

class StandIns {
 public:
  virtual ~StandIns() = default;
  virtual void PassedBy(std::string_view Rule, std::vector<std::string> Args) = 0;
};

}  // namespace veltrana::platform
