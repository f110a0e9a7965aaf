/*
 * Checks that FileInBaseFolder drops a file's own directory and joins the bare name to the program
 * folder with a backslash, even when that folder uses forward slashes.
 */
#include "ui/program_folder.h"

#include <gtest/gtest.h>

#include "support/session_fixture.h"

namespace veltrana {
namespace {

class BaseFolder : public testing::SessionTest {};

TEST_F(BaseFolder, FileInBaseFolderTakesTheProgramFolder) {
  program().programFolder = "/opt/veltrana";
  EXPECT_EQ(ProgramFolder(session()), "/opt/veltrana");
  EXPECT_EQ(FileInBaseFolder(session(), "C:\\Setups\\Germany.SET"), "/opt/veltrana\\Germany.SET");
  EXPECT_EQ(FileInBaseFolder(session(), "NetPlayReg.txt"), "/opt/veltrana\\NetPlayReg.txt");
}

}  // namespace
}  // namespace veltrana
