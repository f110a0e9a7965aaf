#include "support/test_folders.h"

// Written by the build: the two folders of this checkout.
#include "test_folders_paths.h"

namespace veltrana_test_folders {

const char* SourceDataFolder() { return kSourceDataFolder; }
const char* SourceFixturesFolder() { return kSourceFixturesFolder; }

}  // namespace veltrana_test_folders
