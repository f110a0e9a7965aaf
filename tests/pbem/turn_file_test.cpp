// A game by e-mail on two computers: the turn files each sends through a
// folder on disk, opened by the other; and the files a computer refuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/central_control.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/state_digest.h"
#include "net/net_play.h"
#include "pbem/pbem_forms.h"
#include "pbem/standing_orders.h"
#include "pbem/turn_file.h"
#include "recordlog/grl_state.h"
#include "savegame/game_restore.h"
#include "savegame/saved_game.h"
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
  // The header's first and last entries are those of its first and last
  // record lines (the field after the kind).
  {
    const std::string text = *a.files().Read(first);
    const auto field = [](const std::string& line, int n) {
      std::size_t at = 0;
      for (int i = 0; i < n; ++i) at = line.find_first_of(",\t", at) + 1;
      return line.substr(at, line.find_first_of(",\t\n", at) - at);
    };
    const std::size_t lastLine = text.rfind("\nGRL ", text.size() - 2) + 1;
    EXPECT_EQ(field(text, 5), "1");  // the game's first record
    EXPECT_EQ(field(text, 6), field(text.substr(lastLine + 4), 1));
    EXPECT_EQ(field(text, 6), std::to_string(a.session.GRL().GRLEntryNum));
  }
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

// The second player, with no game, opens the first file from the opening
// screen; a file that cannot be read brings the opening screen back.
TEST_F(PBEMGame, TheOpeningScreenOpensAGamesFirstFile) {
  const std::string first = Send(a);
  Session& s = b.session;
  AttachPlayByEMail(s);
  b.shell().openingChoices.push_back({6, {}, false, folder.Str() + "/missing.pbem"});
  b.shell().openingChoices.push_back({6, {}, false, first});
  StandStill(b);
  EXPECT_EQ(b.shell().openingScreens, 2);
  ASSERT_FALSE(b.messages().Shown().empty());
  EXPECT_EQ(b.messages().Shown().front().text,
            "The turn file is refused. " + std::string(causes::kUnreadable));
  ASSERT_NE(s.Game(), nullptr);
  EXPECT_FALSE(s.control.NoGameActive);
  EXPECT_EQ(s.view.localPlayerIndex, 1);
  EXPECT_EQ(PBEMPlayOf(s).Opened.size(), 1u);
  // The USSR's set-up goes back and both games are alike.
  const TTurnFileResult back = Open(a, Send(b));
  ASSERT_TRUE(back.ok) << back.cause;
  StandStill(b);
  EXPECT_EQ(Digest(a), Digest(b));
}

// The standing orders as text: every order of both sides.
std::string OrdersText(Session& s) {
  const TStandingOrders& o = StandingOrdersOf(s);
  std::string text;
  for (std::size_t side = 0; side < 2; ++side) {
    text += std::to_string(o.SO1InitiativeOrders[side].Reroll) +
            std::to_string(o.SO1InitiativeOrders[side].GoFirst) +
            std::to_string(o.SO3ClaimOrders[side].DenyBessarabia) +
            std::to_string(o.SO3ClaimOrders[side].DenyFinland) + "\n";
    for (const MC power : o.SO2AligningMajorPowers[side]) text += std::to_string(static_cast<int>(power)) + ",";
    for (int country = 0; country < kStandingOrderCountries; ++country) {
      const TSO4UnitList* list = o.List(side == 0 ? TSides::sdAxis : TSides::sdAllied, country);
      if (list == nullptr) continue;
      text += "\n" + std::to_string(country) + (list->DefaultSetup ? " default:" : " placed:");
      // In the order of the unit numbers: a list follows the pool's order,
      // which a restore makes again in an order of its own.
      std::vector<std::string> items;
      for (std::int32_t i = 0; i < list->Count(); ++i) {
        const TSO4Data item = list->GetItem(i);
        items.push_back(std::to_string(item.UnitID) + "@" + std::to_string(item.SetupHex.x) + "/" +
                        std::to_string(item.SetupHex.y));
      }
      std::sort(items.begin(), items.end());
      for (const std::string& item : items) text += " " + item;
    }
    text += "\n";
  }
  return text;
}

// Each player saves the game, restores it (saying who sits at the
// computer) and saves it again: the same text, the same player here, the
// standing orders the defaults again with no record made, and the turn
// files go on between the restored games.
TEST_F(PBEMGame, ARestoredGameSavesTheSameAndGoesOn) {
  ASSERT_TRUE(Open(b, Send(a)).ok);
  ASSERT_TRUE(Open(a, Send(b)).ok);
  StandStill(b);
  constexpr const char* kSavedAt = "|Sunday, Jan 1, 2024 1:00 pm|";
  const struct {
    Computer* c;
    bool firstPlaysHere;
    const char* file;
  } sides[] = {{&a, true, "Anna.GAM"}, {&b, false, "Ben.GAM"}};
  for (const auto& side : sides) {
    Session& s = side.c->session;
    SessionScope scope(s);
    const std::string orders = OrdersText(s);
    const std::string saved = SavedGameText(s, false, kSavedAt);
    const std::string path = folder.Str() + "/" + side.file;
    std::string error;
    ASSERT_TRUE(s.Files().Replace(path, saved, error)) << error;
    StandingOrdersOf(s).SO1InitiativeOrders[0].Reroll = true;  // not kept
    const std::int32_t entry = s.GRL().GRLEntryNum;
    side.c->messages().ExpectYesNo("pbem.restoreLocalPlayer", side.firstPlaysHere);
    ASSERT_TRUE(GameRestoreGAM(s, path)) << side.file;
    EXPECT_EQ(SavedGameText(s, false, kSavedAt), saved) << side.file;
    EXPECT_EQ(s.view.localPlayerIndex, side.firstPlaysHere ? 0 : 1) << side.file;
    EXPECT_TRUE(PlayByEMail(s)) << side.file;
    EXPECT_EQ(OrdersText(s), orders) << side.file;
    EXPECT_EQ(s.GRL().GRLEntryNum, entry) << side.file;
    EXPECT_TRUE(PBEMPlayOf(s).Gathered.empty()) << side.file;
  }
  EXPECT_EQ(Digest(a), Digest(b));
  // A chat text still goes from one restored game to the other.
  {
    SessionScope scope(b.session);
    GatherTurnFileChat(b.session, "Restored here too");
  }
  const TTurnFileResult opened = Open(a, Send(b));
  ASSERT_TRUE(opened.ok) << opened.cause;
  EXPECT_EQ(net::NetPlayOf(a.session).ChatMessages.back(), "Received from Ben: Restored here too");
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
