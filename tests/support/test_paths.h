#pragma once
// Where the tests find their fixtures and the shipped data. The folders are
// compiled into one source file only (test_paths.cpp), so that every other
// test file compiles alike in any checkout and the compiler cache serves them
// all.

namespace veltrana::testing {
const char* FixturesFolder();
const char* ShippedDataFolder();
}  // namespace veltrana::testing

#define VELTRANA_FIXTURES (::veltrana::testing::FixturesFolder())
#define VELTRANA_DATA (::veltrana::testing::ShippedDataFolder())
