// Kinds that only the master computer writes: in an Internet game the master
// refuses such a line from another computer, with a trace line, and nothing
// changes; the other computers take it as any line.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/deciders.h"
#include "game/krov_game.h"
#include "recordlog/grl_applier.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_end_of_turn.h"
#include "support/game_fixture.h"
#include "support/two_computers.h"

namespace veltrana {
namespace {

using namespace testing;

constexpr std::uint8_t kInternetMode = 2;

// Written by the master computer alone, as the record documentation says:
// the master's rolls of port attacks, air-to-air, naval and land combat and
// bombing, the steps of those combats it alone takes, the end of an impulse,
// the partisans to place and the hexes of a Vichy collapse.
const std::vector<TGRLKindId> kMasterOnly = {124, 125, 131, 139, 140, 149, 152, 164, 183, 190, 201,
                                             202, 203, 204, 227, 241, 249, 250, 251, 261, 320, 322,
                                             324, 327, 328, 329, 330, 331, 333, 350, 353, 354, 464};

// A line of the kind as another computer would send it: the kind's fields
// at their first values, numbered after the receiver's last entry.
std::string LineOf(const TGRLKind& kind, std::int32_t entry) {
  std::unique_ptr<TGRLRecord> record = kind.NewRecord();
  record->EntryNum = entry;
  record->TransNum = entry;
  return kind.Write(*record);
}

TEST(MasterOnlyKinds, AreThoseTheRecordDocumentationGivesToTheMaster) {
  for (const TGRLKind* kind : GRLKinds().All()) {
    const bool listed =
        std::find(kMasterOnly.begin(), kMasterOnly.end(), kind->Id()) != kMasterOnly.end();
    EXPECT_EQ(kind->MasterOnly(), listed) << "kind " << kind->Id() << " " << kind->Code();
  }
}

// Ben (the Allied team leader) is the master of an Internet game; Anna's
// computer is not.
TEST(MasterOnlyKinds, TheMasterRefusesThemFromAnotherComputerAndTheOthersTakeThem) {
  for (const std::int32_t local : {1, 0}) {
    Computer computer;
    SessionScope scope(computer.session);
    BuildTwoPlayerGame(computer, kInternetMode, local);
    const bool master = IsMasterComputer(computer.session);
    ASSERT_EQ(master, local == 1);
    TGRLState& grl = computer.session.GRL();
    for (const TGRLKindId id : kMasterOnly) {
      SCOPED_TRACE(id);
      const TGRLKind& kind = *GRLKinds().Find(id);
      const std::int32_t entry = grl.GRLEntryNum;
      const std::size_t queued = grl.MessageGRLsReceived.size();
      const std::string line = LineOf(kind, entry + 1);
      EXPECT_EQ(ReceiveGRLLine(computer.session, line), !master);
      // A line counts once it is applied, not when it arrives.
      EXPECT_EQ(grl.GRLEntryNum, entry);
      EXPECT_EQ(grl.MessageGRLsReceived.size(), master ? queued : queued + 1);
    }
    if (master) {
      EXPECT_TRUE(computer.trace().Has(
          "[ReceiveGRLLine]: refused (kind 350 (ImRo) is written by the master computer alone)"));
    }
    // A kind any computer writes comes in on the master too.
    const TGRLKind& phase = *GRLKinds().Find(12);
    EXPECT_TRUE(ReceiveGRLLine(computer.session, LineOf(phase, grl.GRLEntryNum + 1)));
  }
}

// An end of impulse that reaches the master in the set-up moves neither
// computer on: both stay in the set-up with the same game and numbers.
TEST(MasterOnlyKinds, AnEndOfImpulseSentToTheMasterLeavesBothComputersAlike) {
  TwoComputers net;
  for (const std::int32_t local : {0, 1}) {
    Computer& c = local == 0 ? net.a : net.b;
    SessionScope scope(c.session);
    BuildTwoPlayerGame(c, kInternetMode, local);
    c.session.Game()->BypassPhase(TPhase::pSetup);
    c.session.Game()->FDeciderP = c.session.players->GetItem(0);
  }
  net.GoOnline();
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  TRL_ImRo end;
  end.EntryNum = net.a.session.GRL().GRLEntryNum + 1;
  end.TransNum = net.a.session.GRL().GRLTransNum + 1;
  end.Roll = 255;
  const std::string line = GRLKinds().Find(TRL_ImRo::Kind)->Write(end);
  net.a.transport().sink(line);
  net.Settle();
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_EQ(c->session.Game()->Phase(), TPhase::pSetup);
    EXPECT_FALSE(c->session.Game()->PhaseChanging);
  }
  EXPECT_EQ(net.a.session.GRL().GRLEntryNum, net.b.session.GRL().GRLEntryNum);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  EXPECT_TRUE(net.b.trace().Has("written by the master computer alone"));
}

}  // namespace
}  // namespace veltrana
