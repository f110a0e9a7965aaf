/*
 * Dereferences the session's option state unchecked, so it must already exist.
 */
#include "countries/us_entry_options.h"

#include "game/session.h"

namespace veltrana {

TUSEntryOptions& USEntryOptions(Session& session) {
  return *session.usEntryOptions;
}

}  // namespace veltrana
