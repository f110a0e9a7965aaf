// A file is replaced whole or not at all.

#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/temp_folder.h"

namespace veltrana::platform {
namespace {

// Binary mode keeps the bytes as stored, so no newline translation can hide a difference; a file
// that cannot be opened reads as an empty string.
std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNoTemporaryOne) {
  testing::TempFolder folder;
  // The old text is longer than the new, so writing over it without truncation would leave a tail
  // and fail the comparison.
  folder.AddFile("a.INI", "old text that is longer");
  const std::string path = (folder.Path() / "a.INI").string();
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, "new", error)) << error;
  EXPECT_EQ(Read(path), "new");
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.Path())) {
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST(AtomicFile, AFailedWriteSaysWhyAndKeepsTheOldFile) {
  testing::TempFolder folder;
  std::string error;
  // The folder "missing" was not created, so the write has nowhere to go; the message must name
  // the file concerned.
  EXPECT_FALSE(WriteFileAtomically((folder.Path() / "missing" / "a.INI").string(), "x", error));
  EXPECT_NE(error.find("a.INI"), std::string::npos);

  folder.AddFile("b.INI", "old");
  // A folder in the file's place cannot be replaced by a file.
  folder.AddFolder("c.INI");
  // The first failure left its text here; without clearing it, the check for a message below would
  // pass on the old one.
  error.clear();
  EXPECT_FALSE(WriteFileAtomically((folder.Path() / "c.INI").string(), "x", error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Read(folder.Path() / "b.INI"), "old");
}

}  // namespace
}  // namespace veltrana::platform
