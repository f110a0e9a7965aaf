// A game saved in the middle of lend-lease dialogues: a counterpart asked
// for, another lent with the lender's aircraft given for it. Restored, every
// aircraft keeps its group, its status and its pool, and the game saves
// again as it was saved.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/krov_game.h"
#include "game/session.h"
#include "savegame/restore_game.h"
#include "savegame/saved_game.h"
#include "setup/new_game_fixture.h"
#include "support/restore_text.h"
#include "support/temp_folder.h"
#include "units/air_unit.h"
#include "units/unit_table.h"

namespace veltrana::testing {
namespace lend_lease_state_restore_test {

constexpr const char* kStamp = "|Sunday, Jan 1, 2024 1:00 pm|";

// Plain values, not pointers, so a snapshot outlives its session scope and can be compared between
// two computers, whose unit objects differ. The defaulted comparison covers all four fields, and
// comparing two vectors of these also compares their order.
struct PlaneState {
  std::int32_t ID;
  std::uint8_t Group;
  TLLStatus Status;
  TUnitPlacement Place;
  bool operator==(const PlaneState&) const = default;
};

// The aircraft of the lend-lease groups, in table order.
std::vector<PlaneState> LendLeaseState(Session& s) {
  std::vector<PlaneState> states;
  TUnitTable& units = *s.gameUnits;
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    auto* plane = dynamic_cast<TAirUnit*>(units.GetItem(i));
    // The cast gives null for an empty entry as well as for a unit that is not an aircraft, so
    // both are passed over here. Group 0 means the aircraft belongs to no lend-lease group.
    if (plane == nullptr || plane->FLendLeaseGroup == 0) continue;
    states.push_back({plane->ID, plane->FLendLeaseGroup, plane->FLendLeaseStatus, plane->UnitPlace()});
  }
  return states;
}

TEST(LendLeaseStateRestore, RequestedLeasedAndLentAircraftComeBackAsSaved) {
  ShippedProgramFolder shipped;
  TempFolder folder;
  Computer original;
  Computer restored;
  std::string text;
  std::vector<PlaneState> before;
  std::vector<std::string> airLines;
  std::int32_t requestedID = 0, leasedID = 0, lentID = 0;
  {
    SessionScope scope(original.session);
    NewSoloGame(original, shipped, TScenarioType::scBarbarossa);
    ASSERT_NE(original.session.Game(), nullptr);
    // Two counterparts of one group and the lender's aircraft of it.
    TUnitTable& units = *original.session.gameUnits;
    TAirUnit* requested = nullptr;
    TAirUnit* leased = nullptr;
    TAirUnit* lent = nullptr;
    for (std::int32_t i = 0; i < units.Count() && lent == nullptr; ++i) {
      auto* c = dynamic_cast<TAirUnit*>(units.GetItem(i));
      if (c == nullptr || c->FLendLeaseSource == 0 || c->FLendLeaseGroup == 0) continue;
      // The scan starts from the top of the table for each c, and a lender counts only once a
      // second counterpart has been met. With counterparts at 10 and 40 and their lender at 30, c
      // = 10 finds leased = 40 but no lender after it; c = 40 then finds leased = 10 and lent =
      // 30, so 40 becomes the requested one.
      for (std::int32_t j = 0; j < units.Count() && lent == nullptr; ++j) {
        auto* other = dynamic_cast<TAirUnit*>(units.GetItem(j));
        if (other == nullptr || other == c || other->FLendLeaseGroup != c->FLendLeaseGroup) continue;
        if (other->FLendLeaseSource != 0 && leased == nullptr) leased = other;
        if (other->FLendLeaseSource == 0 && leased != nullptr) lent = other;
      }
      if (lent != nullptr) {
        requested = c;
      } else {
        // Without this reset, a counterpart left from one group could be paired with the lender of
        // the next c's group.
        leased = nullptr;
      }
    }
    ASSERT_NE(lent, nullptr) << "the shipped data has a group with two counterparts and a lender";
    requested->FLendLeaseStatus = TLLStatus::llRequested;
    leased->FLendLeaseStatus = TLLStatus::llLeased;
    leased->MoveIntoPool(TUnitPlacement::upForcePool, TTurn::tJanFeb);
    lent->FLendLeaseStatus = TLLStatus::llLent;
    lent->MoveToLendLeasePool();
    requestedID = requested->ID;
    leasedID = leased->ID;
    lentID = lent->ID;
    // Taken after the last change and before the save, so it describes exactly what the text
    // holds.
    before = LendLeaseState(original.session);
    // The leading comma and the line end tie the match to the whole tail of a line: source 2
    // cannot match inside 12, nor can the status match in mid-line.
    for (const TAirUnit* plane : {requested, leased, lent}) {
      airLines.push_back("," + std::to_string(plane->FLendLeaseSource) + "," +
                         std::to_string(plane->FLendLeaseGroup) + "," +
                         std::to_string(static_cast<int>(plane->FLendLeaseStatus)) + "\r\n");
    }
    text = SavedGameText(original.session, false, kStamp);
  }
  ASSERT_TRUE(RestoreSavedText(restored, shipped, folder, "LendLease.GAM", text, TRestoreBy::Command));
  SessionScope scope(restored.session);
  const std::vector<PlaneState> after = LendLeaseState(restored.session);
  EXPECT_EQ(after, before);
  // Equality with the earlier snapshot would also hold if a move had gone wrong before the save,
  // so the expected statuses and pools are checked by ID as well.
  auto stateOf = [&after](std::int32_t id) {
    for (const PlaneState& p : after) {
      if (p.ID == id) return p;
    }
    // A missing aircraft yields values that none of the checks below expect, so it shows as a
    // failed expectation.
    return PlaneState{id, 0, TLLStatus::llNone, TUnitPlacement::upRemoved};
  };
  EXPECT_EQ(stateOf(requestedID).Status, TLLStatus::llRequested);
  EXPECT_EQ(stateOf(leasedID).Status, TLLStatus::llLeased);
  EXPECT_EQ(stateOf(leasedID).Place, TUnitPlacement::upForcePool);
  EXPECT_EQ(stateOf(lentID).Status, TLLStatus::llLent);
  EXPECT_EQ(stateOf(lentID).Place, TUnitPlacement::upLendLeasePool);
  // Saved again, each of the three keeps its lend-lease source, group and
  // status.
  const std::string again = SavedGameText(restored.session, false, kStamp);
  for (const std::string& line : airLines) EXPECT_NE(again.find(line), std::string::npos) << line;
}

TEST(LendLeaseStateRestore, AStatusNoAircraftCanHaveIsRefused) {
  ShippedProgramFolder shipped;
  TempFolder folder;
  Computer original;
  Computer restored;
  std::string text;
  std::string line;
  {
    SessionScope scope(original.session);
    NewSoloGame(original, shipped, TScenarioType::scBarbarossa);
    ASSERT_NE(original.session.Game(), nullptr);
    TUnitTable& units = *original.session.gameUnits;
    TAirUnit* lent = nullptr;
    for (std::int32_t i = 0; i < units.Count() && lent == nullptr; ++i) {
      auto* plane = dynamic_cast<TAirUnit*>(units.GetItem(i));
      if (plane != nullptr && plane->FLendLeaseSource != 0 && plane->FLendLeaseGroup != 0) lent = plane;
    }
    ASSERT_NE(lent, nullptr);
    // Only the status is set; the aircraft stays where it is. The search text below relies on this
    // status being written as 5, and the assertion on the find stops the test if it is not.
    lent->FLendLeaseStatus = TLLStatus::llLent;
    text = SavedGameText(original.session, false, kStamp);
    // The unit's air line ends in its source, group and status.
    line = "," + std::to_string(lent->FLendLeaseSource) + "," + std::to_string(lent->FLendLeaseGroup) +
           ",5\r\n";
  }
  const std::size_t at = text.find(line);
  ASSERT_NE(at, std::string::npos) << line;
  // The digit stands just before the two line-end characters: in ",3,7,5\r\n", 8 long, it is at
  // index 5. One character replaces one, so the rest of the text keeps its place.
  text.replace(at + line.size() - 3, 1, "6");
  // The test above expects the same call to succeed on unaltered text, so the changed digit is
  // what must make it fail.
  EXPECT_FALSE(RestoreSavedText(restored, shipped, folder, "LendLease.GAM", text, TRestoreBy::Command));
}

}  // namespace lend_lease_state_restore_test
}  // namespace veltrana::testing
