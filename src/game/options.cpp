/*
 * Reads and sets optional rules in the session's set-up, with the rule's enum value as index, so
 * reordering the enum changes which flag a rule reads.
 */
#include "game/options.h"

#include "game/session.h"

namespace veltrana {

bool OptionOn(TOptionalRule rule) {
  return CurrentSession().setup.optionalRules[static_cast<std::size_t>(rule)];
}

bool OptionOn(const Session& session, TOptionalRule rule) {
  return session.setup.optionalRules[static_cast<std::size_t>(rule)];
}

void SetOption(TOptionalRule rule, bool on) {
  CurrentSession().setup.optionalRules[static_cast<std::size_t>(rule)] = on;
}

}  // namespace veltrana
