// Entry numbers on two computers. Ben's computer destroys two forts; each
// destruction deletes its fort by a record that every computer makes itself
// (87, never sent). Both destructions arrive at Anna's computer before it
// applies either: the deletions it makes still take the numbers that follow
// each destruction, as on Ben's. And an action Anna's computer takes while
// lines wait leaves both computers counting on from the same number.

#include <gtest/gtest.h>

#include <array>

#include "combat/land_combat_two_computers.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_units.h"
#include "units/recording_procedures.h"
#include "units/special_unit.h"
#include "units/unit_table.h"

namespace veltrana {
namespace received_numbering_test {

using namespace testing;

class ReceivedNumbering : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildCombatGameOnline(net);
    net.OnBoth([&](Computer& c) {
      for (std::size_t i = 0; i < forts.size(); ++i) {
        auto* fort = new TSpecialUnit(fixture::Germany, 1940, TUnitType::utFort);
        fort->MoveInto({TUnitPlacement::upOnMap, Across(static_cast<THexsideRange>(i)).x,
                        Across(static_cast<THexsideRange>(i)).y, TTurn::tJanFeb},
                       false);
        forts[i] = static_cast<std::uint16_t>(fort->ID);
      }
      corps = static_cast<std::uint16_t>(PlaceLandUnit(fixture::Germany, Across(3), 4)->ID);
      c.session.GRL().GRLEntryNum = 40;
      c.session.GRL().GRLTransNum = 20;
    });
    ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }

  // Ben's computer destroys both forts, one action each.
  void DestroyFortsOnBen() {
    SessionScope scope(net.b.session);
    for (std::uint16_t id : forts) {
      veltrana::TRL_UDes destroyed;
      destroyed.CNum = fixture::Germany;
      destroyed.UNum = id;
      MakeGRLRecord(net.b.session, destroyed, TGRLTransaction::New, false);
    }
  }

  static TGRLState& GRL(Computer& c) { return c.session.GRL(); }

  TwoComputers net;
  std::array<std::uint16_t, 2> forts{};
  std::uint16_t corps = 0;
};

TEST_F(ReceivedNumbering, RecordsAnEffectMakesFollowTheirLineThoughLaterLinesHaveArrived) {
  DestroyFortsOnBen();
  // Both lines wait on Anna's computer; neither counts yet.
  ASSERT_EQ(TwoComputers::Waiting(net.a), 2);
  EXPECT_EQ(GRL(net.a).GRLEntryNum, 40);
  // Ben's: 56 (41), its 87 (42), 56 (43), its 87 (44), each in a
  // transaction of its own.
  EXPECT_EQ(GRL(net.b).GRLEntryNum, 44);

  TwoComputers::Step(net.a);
  // The first destruction applied: its deletion takes 42 here too.
  EXPECT_EQ(GRL(net.a).GRLEntryNum, 42);
  EXPECT_EQ(GRL(net.a).Record<TRL_UDel>().EntryNum, 42);
  net.Settle();
  net.OnBoth([&](Computer& c) {
    EXPECT_EQ(GRL(c).GRLEntryNum, 44);
    EXPECT_EQ(GRL(c).GRLTransNum, 24);
    EXPECT_EQ(GRL(c).Record<TRL_UDel>().EntryNum, 44);
    EXPECT_EQ(GRL(c).Record<TRL_UDel>().TransNum, 24);
  });
  EXPECT_EQ(net.b.transport().sent.size(), 2u);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

TEST_F(ReceivedNumbering, AnActionTakenWhileLinesWaitLeavesBothCountingOnAlike) {
  DestroyFortsOnBen();
  {
    // Anna disorganises her corps before her computer takes in Ben's lines.
    SessionScope scope(net.a.session);
    RecordOrganizationStatus(net.a.session, *net.a.session.gameUnits->GetItem(corps), true);
  }
  net.Settle();
  net.OnBoth([&](Computer& c) {
    // No number goes back: the higher count of the two computers stands.
    EXPECT_EQ(GRL(c).GRLEntryNum, 44);
    EXPECT_EQ(GRL(c).GRLTransNum, 24);
    EXPECT_TRUE(c.session.gameUnits->GetItem(corps)->Disrupted());
  });
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

}  // namespace received_numbering_test
}  // namespace veltrana
