/*
 * Turns the two compiled-in folder macros into functions tests can call.
 */
#include "support/test_paths.h"

namespace veltrana::testing {
const char* FixturesFolder() { return VELTRANA_FIXTURES_FOLDER; }
const char* ShippedDataFolder() { return VELTRANA_DATA_FOLDER; }
}  // namespace veltrana::testing
