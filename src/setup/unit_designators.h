#pragma once
// The unit designators of the scenario set-up lists: texts such as "IN 3",
// "F2 3/2", "CS Ark Royal" or "[Div]" that say which units a set-up group
// receives. The parser picks the units from the force pools of the countries
// concerned, or makes those without counters of their own, and adds them to
// the group being built.

#include <span>
#include <string>

namespace veltrana {

class Session;

// Reads the list in order into the session's current set-up stack. A
// strength that is not a number raises std::invalid_argument.
void ParseUnitDesignators(Session& session, std::span<const std::string> Units);

}  // namespace veltrana
