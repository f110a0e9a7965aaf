// A game by e-mail on two computers: the turn files each sends through a
// folder on disk, opened by the other; and the files a computer refuses.

#include <gtest/gtest.h>

#include <string>

#include "game/central_control.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/state_digest.h"
#include "pbem/standing_orders.h"
#include "net/net_play.h"
#include "pbem/turn_file.h"
#include "recordlog/grl_state.h"
#include "setup/new_game_fixture.h"
#include "support/temp_folder.h"
#include "support/two_computers.h"

namespace veltrana::testing {
namespace {

namespace causes = turn_file_causes;
using MC = TMajorCountries;

// Anna's computer (a) starts a Barbarossa game by e-mail against Ben, who
// has no game yet (b). What each sends is gathered for its turn files, which
// go through one folder on disk.
class PBEMGame : public ::testing::Test {
 protected:
  PBEMGame() {
    shippedA.Use(a);
    shippedB.Use(b);
    for (Computer* c : {&a, &b}) {
      c->files().onDisk = true;
      c->transport().sink = [c](const std::string& line) { GatherTurnFileLine(c->session, line); };
    }
    SessionScope scope(a.session);
    Session& s = a.session;
    ChooseOpening(s, {4, TScenarioType::scBarbarossa, {}, {{"Anna", 0}, {"Ben", 0}}});
    s.players->GetItem(0)->FCountrySet = MajorSetOf(MC::mcGermany, MC::mcItaly);
    s.players->GetItem(1)->FCountrySet = MajorSetOf(MC::mcUSSR);
    s.view.localPlayerIndex = 0;
    FormRecordLogFileName(s);
    TGRLState& grl = s.GRL();
    grl.GRLEntryNum = 1;
    grl.NetPlayActive = true;
    grl.SendGRLOn = true;
    grl.ProcessingGRLsOK = true;
    {
      TSendGRLScope send(s, true);
      RecordNewGameStart(s);
    }
    StartOnOriginator(s);
    StandStill(a);
  }

  // The computer's control steps until it has nothing left to apply or
  // change.
  static void StandStill(Computer& c) {
    for (int guard = 0; guard < 100000; ++guard) {
      if (TwoComputers::Waiting(c) <= 0 && !TwoComputers::ChangePending(c) && guard > 3) break;
      TwoComputers::Step(c);
    }
  }
  std::string Send(Computer& from) {
    SessionScope scope(from.session);
    const TTurnFileResult sent = SendTurnFile(from.session, folder.Str());
    EXPECT_TRUE(sent.ok) << sent.cause;
    return sent.path;
  }
  TTurnFileResult Open(Computer& to, const std::string& path) {
    SessionScope scope(to.session);
    TTurnFileResult opened = OpenTurnFile(to.session, path);
    if (opened.ok) StandStill(to);
    return opened;
  }
  static std::uint64_t Digest(Computer& c) { return TwoComputers::Digest(c); }

  ShippedProgramFolder shippedA;
  ShippedProgramFolder shippedB;
  TempFolder folder;
  Computer a;
  Computer b;
};

// The first file makes the game on the other computer; the set-up's
// records go back in the second; both games stay alike, the pilots the
// defaults assign among them.
TEST_F(PBEMGame, TurnFilesCarryTheGameBothWays) {
  ASSERT_NE(a.session.Game(), nullptr);
  ASSERT_NE(a.session.standingOrders, nullptr);
  const std::string first = Send(a);
  EXPECT_EQ(a.shell().urlsOpened.size(), 1u);
  EXPECT_EQ(a.shell().urlsOpened[0].rfind("mailto:?subject=", 0), 0u);
  // The message names the file that was written.
  const std::string written = first.substr(first.rfind('/') + 1);
  std::string named = written;
  for (std::size_t at = named.find(' '); at != std::string::npos; at = named.find(' ')) {
    named.replace(at, 1, "%20");
  }
  EXPECT_NE(a.shell().urlsOpened[0].find(named), std::string::npos) << a.shell().urlsOpened[0];
  EXPECT_EQ(a.shell().foldersOpened, std::vector<std::string>{folder.Str()});
  const TTurnFileResult opened = Open(b, first);
  ASSERT_TRUE(opened.ok) << opened.cause;
  ASSERT_NE(b.session.Game(), nullptr);
  EXPECT_EQ(b.session.GRL().GameMode, 4);
  EXPECT_FALSE(b.session.GRL().LocalPlayerIsOriginator);
  EXPECT_EQ(b.session.view.localPlayerIndex, 1);
  EXPECT_EQ(PBEMPlayOf(b.session).Opened.front().Type, "Start");
  // Ben's computer has its own side's orders, no records of its own.
  ASSERT_NE(b.session.standingOrders, nullptr);
  EXPECT_EQ(b.session.standingOrders->SO2AligningMajorPowers[1][0], MC::mcUSSR);
  // The USSR sets up on Ben's computer at once: its records go back to
  // Anna, and the games are alike once she has them.
  ASSERT_FALSE(PBEMPlayOf(b.session).Gathered.empty());
  const std::string second = Send(b);
  const TTurnFileResult back = Open(a, second);
  ASSERT_TRUE(back.ok) << back.cause;
  StandStill(b);
  EXPECT_EQ(Digest(a), Digest(b));
  EXPECT_EQ(a.session.GRL().GRLEntryNum, b.session.GRL().GRLEntryNum);
  EXPECT_EQ(PBEMPlayOf(a.session).Sent.size(), 1u);
  EXPECT_EQ(PBEMPlayOf(a.session).Opened.size(), 1u);
}

// A file is refused, with its cause, whole: the game stays as it was.
TEST_F(PBEMGame, AFileThatCannotBeTheNextIsRefusedAndChangesNothing) {
  const std::string first = Send(a);
  ASSERT_TRUE(Open(b, first).ok);
  // Something for a second file from Anna: a chat text.
  {
    SessionScope scope(a.session);
    GatherTurnFileChat(a.session, "Good luck");
  }
  const std::string second = Send(a);
  const std::string text = *a.files().Read(second);
  const auto header = text.substr(0, text.find('\n'));
  const auto replaced = [](std::string s, const std::string& from, const std::string& to) {
    const auto at = s.find(from);
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
  };
  const struct {
    std::string text;
    std::string_view cause;
    const char* what;
  } cases[] = {
      {replaced(text, "\t" + std::to_string(a.session.GRL().RandomNum) + "\t", "\t12\t"), causes::kOtherGame, "another game"},
      {replaced(text, "\tBen\t", "\tCarl\t"), causes::kOtherRecipient, "another recipient"},
      {*a.files().Read(first), causes::kAlreadyOpened, "the same file twice"},
      {replaced(text, "Good luck", "Good look"), causes::kChecksum, "a changed line"},
      {text.substr(0, text.size() - 3), causes::kCount, "a truncated file"},
      {"Dear Ben,\n", causes::kNotATurnFile, "not a turn file"},
  };
  Session& s = b.session;
  SessionScope scope(s);
  const std::uint64_t before = Digest(b);
  const std::size_t chat = net::NetPlayOf(s).ChatMessages.size();
  for (const auto& c : cases) {
    const TTurnFileResult result = OpenTurnFileText(s, c.text);
    EXPECT_FALSE(result.ok) << c.what;
    EXPECT_EQ(result.cause, c.cause) << c.what;
    EXPECT_EQ(Digest(b), before) << c.what;
    EXPECT_EQ(net::NetPlayOf(s).ChatMessages.size(), chat) << c.what;
    EXPECT_EQ(PBEMPlayOf(s).Opened.size(), 1u) << c.what;
  }
  ASSERT_TRUE(OpenTurnFileText(s, text).ok);
  EXPECT_EQ(net::NetPlayOf(s).ChatMessages.back(), "Received from Anna: Good luck");
}

// A line that does not read refuses the whole file, with the line.
TEST_F(PBEMGame, AFileWithALineThatDoesNotReadIsRefused) {
  SessionScope scope(b.session);
  const std::vector<std::string> body = {"GRL 9999,1,2,3"};
  TTurnFileHeader h;
  h.Game = a.session.GRL().RandomNum;
  h.Sender = "Anna";
  h.Recipient = "Ben";
  h.Type = std::string(kTurnTypeStart);
  h.LineCount = 1;
  h.Checksum = TurnFileChecksum(body);
  const TTurnFileResult result = OpenTurnFileText(b.session, TurnFileText(b.session, h, body));
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.cause, std::string(causes::kBadLine) + body[0]);
  EXPECT_EQ(b.session.Game(), nullptr);
  EXPECT_EQ(b.session.players, nullptr);
}

}  // namespace
}  // namespace veltrana::testing
