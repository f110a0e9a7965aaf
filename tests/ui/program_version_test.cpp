/*
 * Checks which of the four version numbers appear in the program's version text and which build
 * marks follow them. ProgramVersionText takes only display flags, so each case stores its version
 * in program() before asking.
 */
#include "ui/program_version.h"

#include <gtest/gtest.h>

#include "support/session_fixture.h"

namespace veltrana {
namespace {

class ProgramVersion : public testing::SessionTest {
 protected:
  std::string Text(std::uint16_t major, std::uint16_t minor, std::uint16_t release,
                   std::uint16_t build, bool showMinor, bool showRelease, bool showBuild) {
    program().version = {major, minor, release, build, false, false};
    return ProgramVersionText(showMinor, showRelease, showBuild);
  }
};

TEST_F(ProgramVersion, PartsFollowTheFlagsAndNonZeroNumbers) {
  const struct {
    std::uint16_t major, minor, release, build;
    bool showMinor, showRelease, showBuild;
    const char* expected;
  } cases[] = {
      {1, 0, 0, 0, true, true, false, "1.0.0"},  // as every caller asks
      {1, 0, 0, 7, true, true, false, "1.0.0.7"},  {2, 3, 4, 0, true, true, false, "2.3.4"},
      {1, 0, 0, 0, false, false, false, "1"},      {1, 2, 0, 0, false, false, false, "1.2"},
      {1, 0, 0, 0, false, false, true, "1.0.0.0"}, {1, 0, 0, 0, false, true, false, "1.0.0"},
      {1, 0, 0, 0, true, false, false, "1.0"},     {3, 1, 4, 1, false, false, false, "3.1.4.1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Text(c.major, c.minor, c.release, c.build, c.showMinor, c.showRelease, c.showBuild),
              c.expected);
  }
}

TEST_F(ProgramVersion, DebugAndSpecialBuildsAreMarked) {
  // The fifth value marks a debug build and the sixth a demo.
  program().version = {1, 0, 0, 0, true, false};
  EXPECT_EQ(ProgramVersionText(true, true, false), "1.0.0 (Debug)");
  program().version = {1, 0, 0, 0, false, true};
  EXPECT_EQ(ProgramVersionText(true, true, false), "1.0.0 (Demo)");
  program().version = {1, 0, 0, 0, true, true};
  EXPECT_EQ(ProgramVersionText(true, true, false), "1.0.0 (Debug) (Demo)");
}

}  // namespace
}  // namespace veltrana
