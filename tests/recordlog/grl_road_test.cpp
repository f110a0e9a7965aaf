// The record road on one computer: local records applied from their line,
// received lines checked before they are logged or queued, the send test and
// the record log file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "game/krov_game.h"
#include "recordlog/grl_applier.h"
#include "recordlog/records_air_missions.h"
#include "recordlog/grl_builder.h"
#include "recordlog/record_log_file.h"
#include "recordlog/records_air_combat.h"
#include "recordlog/records_bombing.h"
#include "recordlog/records_naval_combat.h"
#include "recordlog/records_setup.h"
#include "support/session_fixture.h"

namespace veltrana {
namespace {

// A record of kind R as the builder takes it, with no numbers yet.
template <class R>
R Unnumbered() {
  R record;
  record.MsgID = R::Kind;
  return record;
}

namespace fs = std::filesystem;

class GRLRoad : public testing::SessionTest {
 protected:
  GRLRoad() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = fs::temp_directory_path() /
             ("veltrana_grl_" + std::to_string(::getpid()) + "_" + test->name());
    fs::create_directories(folder);
    program().userFolder = folder.string();
  }
  ~GRLRoad() override {
    CloseRecordLog(session());
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  static std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TGRLState& grl() { return session().GRL(); }
  fs::path folder;
};

TEST_F(GRLRoad, ALocalRecordTakesEffectFromItsLine) {
  TKROVGame& game = session().CreateGame();
  grl().GRLEntryNum = 40;
  game.SetPendingPhase(TPhase::pLending);
  EXPECT_EQ(grl().LastGRLLine, "12,41,0,0,2,0,2,0,0");
  EXPECT_TRUE(game.PhaseChanging);
  EXPECT_FALSE(game.SubPhaseChanging);
  EXPECT_EQ(game.PendingPhase, TPhase::pLending);
  EXPECT_EQ(grl().Record<TRL_PhDo>().EntryNum, 41);
  EXPECT_TRUE(timers().Enabled(platform::TimerId::MainKROVTimer));
}

TEST_F(GRLRoad, DamagedReceivedLinesAreRefusedBeforeTheyCountOrWait) {
  grl().GRLEntryNum = 7;
  const std::string lines[] = {
      "",
      "abc",
      "0,8,1,0",
      "594,8,1,0",
      "600,8,1,0",
      "12,8,0,0,2,0,2,0",            // a field missing
      "12,8,0,0,2,0,2,0,0,0",        // one too many
      "12,8,0,0,2,maybe,2,0,0",      // a Boolean that is none
      "3,8,2,300,0",                 // a byte beyond its width
      "1,8,1,2,5,|date|,|time,|x|",  // a string cut short
      "12,8,0,0,2,0,2,0," + std::string(kMaxGRLLineLength, '0'),
  };
  for (const std::string& line : lines) {
    EXPECT_FALSE(ReceiveGRLLine(session(), line)) << line;
  }
  EXPECT_EQ(grl().GRLEntryNum, 7);
  EXPECT_TRUE(grl().MessageGRLsReceived.empty());
  EXPECT_EQ(trace().lines.size(), std::size(lines));
  EXPECT_TRUE(trace().Has("[ReceiveGRLLine]: refused"));

  // A good line waits; its numbers become this computer's once it is applied.
  grl().GRLTransNum = 2;
  EXPECT_TRUE(ReceiveGRLLine(session(), "12,8,3,0,2,0,2,0,0"));
  EXPECT_EQ(grl().GRLEntryNum, 7);
  EXPECT_EQ(grl().MessageGRLsReceived.size(), 1u);
  session().CreateGame();
  EXPECT_TRUE(UseGRL(session(), 12, "12,8,3,0,2,0,2,0,0", false));
  EXPECT_EQ(grl().GRLEntryNum, 8);
  EXPECT_EQ(grl().GRLTransNum, 3);
  // A line that writes 0 as its transaction leaves the counter alone.
  EXPECT_TRUE(UseGRL(session(), 12, "12,9,0,0,2,0,2,0,0", false));
  EXPECT_EQ(grl().GRLEntryNum, 9);
  EXPECT_EQ(grl().GRLTransNum, 3);
}

TEST_F(GRLRoad, ARefusedLineChangesNothingAndAKindWithoutEffectOnlyTraces) {
  TKROVGame& game = session().CreateGame();
  EXPECT_FALSE(UseGRL(session(), 12, "12,8,0,0,2,0,2,0", false));
  EXPECT_FALSE(game.PhaseChanging);
  EXPECT_EQ(grl().ReceivedGRLDepth, 0);
  EXPECT_TRUE(trace().Has("[UseGRL]: refused line of kind 12"));

  // LATR, which no action makes yet, reads its line and only traces.
  EXPECT_TRUE(UseGRL(session(), 283, "283,8,0,5,3,4,21,54,21,55", false));
  EXPECT_EQ(grl().ReceivedGRLDepth, 0);
  EXPECT_TRUE(trace().Has("kind 283 (LATR) has no effect yet"));
  EXPECT_EQ(grl().Record<TRL_LATR>().By, 5);

  // PoNR, which nothing writes any more, reads its line and changes nothing.
  EXPECT_TRUE(UseGRL(session(), 161, "161,8,0,0,5", false));
  EXPECT_FALSE(trace().Has("kind 161 (PoNR) has no effect yet"));
  EXPECT_EQ(grl().Record<TRL_PoNR>().Roll, 5);

  // A line that reads its fields but has one too many leaves the record
  // variable as the last good line set it, and the next good line reads whole.
  EXPECT_FALSE(UseGRL(session(), 161, "161,9,0,0,6,1", false));
  EXPECT_EQ(grl().Record<TRL_PoNR>().Roll, 5);
  EXPECT_EQ(grl().Record<TRL_PoNR>().EntryNum, 8);
  EXPECT_FALSE(UseGRL(session(), 161, "162,9,0,0,6", false));
  EXPECT_TRUE(UseGRL(session(), 161, "161,10,0,0,7", false));
  EXPECT_EQ(grl().Record<TRL_PoNR>().Roll, 7);
  EXPECT_EQ(grl().Record<TRL_PoNR>().EntryNum, 10);
}

TEST_F(GRLRoad, KindsWithoutALineBuildNothing) {
  for (int id : {0, kMaxGRLKind + 1, 551}) {
    TGRLRecord record;
    record.MsgID = id;
    EXPECT_FALSE(BuildGRLEntry(session(), record, false)) << id;
  }
  EXPECT_TRUE(grl().LastGRLLine.empty());
}

TEST_F(GRLRoad, LinesBuiltWhileAReceivedEntryAppliesAreSentOnlyWhenForced) {
  grl().NetPlayActive = true;
  grl().SendGRLOn = true;
  auto& sent = computer.transport().sent;
  TRL_SkpR record = Unnumbered<TRL_SkpR>();
  BuildGRLEntry(session(), record, false);
  EXPECT_EQ(sent.size(), 1u);

  grl().ReceivedGRLDepth = 1;
  BuildGRLEntry(session(), record, false);
  EXPECT_EQ(sent.size(), 1u);
  BuildGRLEntry(session(), record, true);
  EXPECT_EQ(sent.size(), 2u);
  EXPECT_EQ(grl().ReceivedGRLDepth, 0);
  BuildGRLEntry(session(), record, false);  // the rest of that entry goes too
  EXPECT_EQ(sent.size(), 3u);

  grl().SendGRLOn = false;
  BuildGRLEntry(session(), record, true);
  EXPECT_EQ(sent.size(), 3u);
}

TEST_F(GRLRoad, TheRecordLogKeepsWhatAnEarlierRunWrote) {
  grl().RandomNum = 123;
  grl().GRLEntryNum = 0;
  FormRecordLogFileName(session());
  const fs::path file = folder / "RecordLog 123_0.CSV";
  EXPECT_EQ(fs::path(grl().RecordLogFileName), file);
  {
    std::ofstream earlier(file, std::ios::binary);
    earlier << "16,1,0,0,2\r\n";
  }
  TRL_Mode mode = Unnumbered<TRL_Mode>();
  mode.RandomNum = 123;
  ASSERT_TRUE(BuildGRLEntry(session(), mode, true));  // record 1 opens the log
  EXPECT_TRUE(grl().RecordLogOpen);

  session().control.RestoringGame = true;
  TRL_SkpR skip = Unnumbered<TRL_SkpR>();
  BuildGRLEntry(session(), skip, false);
  session().control.RestoringGame = false;

  // A received line is logged when it arrives, applied or not.
  ASSERT_TRUE(ReceiveGRLLine(session(), "16,9,4,0,3"));
  EXPECT_EQ(ReadFile(file), "16,1,0,0,2\r\n1,0,0,0,123,||,||,||\r\n16,9,4,0,3\r\n");
}

// A second game started in the same run writes its own log: the first
// game's log gets none of its lines.
TEST_F(GRLRoad, ANewGameInTheSameRunWritesItsOwnLog) {
  const auto start = [this](std::int32_t number) {
    grl().RandomNum = number;
    grl().GRLEntryNum = 0;
    FormRecordLogFileName(session());
    TRL_Mode mode = Unnumbered<TRL_Mode>();
    mode.RandomNum = number;
    ASSERT_TRUE(BuildGRLEntry(session(), mode, true));
  };
  start(123);
  start(456);
  ASSERT_TRUE(grl().RecordLogOpen);
  ASSERT_TRUE(ReceiveGRLLine(session(), "16,9,4,0,3"));
  EXPECT_EQ(ReadFile(folder / "RecordLog 123_0.CSV"), "1,0,0,0,123,||,||,||\r\n");
  EXPECT_EQ(ReadFile(folder / "RecordLog 456_0.CSV"), "1,0,0,0,456,||,||,||\r\n16,9,4,0,3\r\n");
}

TEST_F(GRLRoad, ALogThatCannotBeOpenedIsReportedAndDropsRecordOne) {
  program().userFolder = (folder / "missing" / "deeper").string();
  FormRecordLogFileName(session());
  EXPECT_TRUE(OpenRecordLog(session()));
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].text, "Unable to open the game record log file.");
  EXPECT_FALSE(grl().RecordLogOpen);

  TRL_Mode mode = Unnumbered<TRL_Mode>();
  EXPECT_FALSE(BuildGRLEntry(session(), mode, true));
  EXPECT_TRUE(computer.transport().sent.empty());
}

TEST_F(GRLRoad, ALogNameTheCheckRefusesShowsItsMessageAndLeavesNoLog) {
  program().userFolder = (folder / std::string(250, 'x')).string();
  FormRecordLogFileName(session());
  EXPECT_FALSE(OpenRecordLog(session()));
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].id, "file.name_too_long");
  EXPECT_FALSE(grl().RecordLogOpen);

  // The game goes on without a log: record 1 is still built.
  TRL_Mode mode = Unnumbered<TRL_Mode>();
  EXPECT_TRUE(BuildGRLEntry(session(), mode, true));
  EXPECT_FALSE(fs::exists(grl().RecordLogFileName));
}

}  // namespace
}  // namespace veltrana
