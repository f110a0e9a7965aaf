#pragma once
// The folders of the source tree that the tests and benchmarks read: the
// shipped data and the tests' fixtures. Every test file gets this header from
// the build (-include), so VELTRANA_DATA and VELTRANA_FIXTURES serve anywhere.
//
// The paths live in one source file of their own: a path on every test
// file's command line would keep the compiler cache from serving a checkout
// in another folder (a fresh clone), and every test file would compile anew.

// Outside namespace veltrana: every test file sees this header, and a
// veltrana::testing here would hide ::testing from the files that use gtest's
// names inside namespace veltrana.
namespace veltrana_test_folders {

const char* SourceDataFolder();
const char* SourceFixturesFolder();

}  // namespace veltrana_test_folders

#define VELTRANA_DATA (::veltrana_test_folders::SourceDataFolder())
#define VELTRANA_FIXTURES (::veltrana_test_folders::SourceFixturesFolder())
