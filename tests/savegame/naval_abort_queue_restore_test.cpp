// A game saved while the naval abort queue is being served: German ships
// queued first, a British one after them, another German ship aborting but
// not queued yet, and the group being served kept in the combat ids' line.
// Restored on another computer it saves the same text, holds the same queue
// and serves it as the original does: the same group offered, the same
// choice recorded, the same state afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "combat/naval_abort_queue.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "savegame/game_restore.h"
#include "savegame/saved_game.h"
#include "setup/new_game_fixture.h"
#include "support/shared_game_text.h"
#include "support/temp_folder.h"
#include "support/text_difference.h"
#include "support/restore_text.h"
#include "units/naval_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana::testing {
namespace naval_abort_queue_restore_test {

constexpr const char* kSavedAt = "|Sunday, Jan 1, 2024 1:00 pm|";

// An empty sea hex whose neighbours are all sea.
TSmallPoint OpenSea(Session& s) {
  const TMap& map = *s.map;
  const auto open = [&](TSmallPoint h) {
    if (!TMap::LegalHex(h.x, h.y) || !map.SeaHex(h.x, h.y)) return false;
    if (UnitStacks(s).UnitStackTable->GetItem(h.x, h.y)->Count() != 0) return false;
    for (THexsideRange side = 0; side < 6; ++side) {
      const TSmallPoint n = TMap::AdjacentHex(h.x, h.y, side);
      if (!TMap::LegalHex(n.x, n.y) || !map.SeaHex(n.x, n.y)) return false;
    }
    return true;
  };
  for (std::int16_t row = 20; row < 180; ++row) {
    for (std::int16_t column = 5; column < 355; ++column) {
      if (open({column, row})) return {column, row};
    }
  }
  return kNoHex;
}

// A new cruiser of the country at sea in the hex.
TNavalUnit* ShipAtSea(std::uint8_t country, TSmallPoint at) {
  auto* ship = new TNavalUnit("Ship", country, TUnitType::utCruiser, 1940);
  ship->SetMove(4);
  ship->SetRange(8);
  ship->MoveInto({TUnitPlacement::upOnMap, at.x, at.y, TTurn::tJanFeb}, false);
  return ship;
}

struct TServed {
  std::vector<std::uint16_t> Offered;
  std::string Label;
};

// Serves the queue with the window scripted to choose the ship Chosen.
TServed Serve(Computer& c, std::uint16_t Chosen) {
  TServed served;
  c.messages().navalAbortQueueScript = [&served, Chosen](TNavalAbortQueueSelForm& form) {
    std::int32_t row = -1;
    for (std::size_t i = 0; i < form.Current.size(); ++i) {
      served.Offered.push_back(static_cast<std::uint16_t>(form.Current[i]->ID));
      if (form.Current[i]->ID == Chosen) row = static_cast<std::int32_t>(i);
    }
    served.Label = form.AbortQueueNumberLab;
    form.MoveToSelected({row});
    form.OKClick();
  };
  SessionScope scope(c.session);
  ProcessNavalAbortQueue(c.session, 2);
  std::sort(served.Offered.begin(), served.Offered.end());
  return served;
}

TEST(NavalAbortQueueRestore, AGameSavedMidQueueServesTheQueueAsTheOriginalDoes) {
  ShippedProgramFolder shipped;
  TempFolder folder;
  Computer original;
  Computer restored;
  std::uint16_t first = 0, second = 0, british = 0, notQueued = 0;
  std::string text;
  {
    SessionScope scope(original.session);
    NewSoloGame(original, shipped, TScenarioType::scGlobalWar);
    Session& s = original.session;
    TKROVGame& game = *s.Game();
    const TSmallPoint sea = OpenSea(s);
    ASSERT_NE(sea, kNoHex);
    const std::uint8_t germany = s.countries->Major(TMajorCountries::mcGermany)->ID;
    const std::uint8_t britain = s.countries->Major(TMajorCountries::mcCommonwealth)->ID;
    TNavalUnit* a = ShipAtSea(germany, sea);
    TNavalUnit* b = ShipAtSea(germany, sea);
    TNavalUnit* c = ShipAtSea(britain, sea);
    ASSERT_TRUE(a && b && c);
    // The set-up is over: both sides' lend-lease set-ups are done.
    s.setup.AxisLendLeaseSetupDone = true;
    s.setup.AlliedLendLeaseSetupDone = true;
    game.BypassPhase(TPhase::pNavalCombatA);
    // The later German ship aborts first: the queue lists it first.
    b->SetAborting(true);
    a->SetAborting(true);
    c->SetAborting(true);
    QueueAbortingNavalUnits(s, TSides::sdAxis);
    // A German ship aborting in the next round, holding an old number.
    TNavalUnit* d = ShipAtSea(germany, sea);
    ASSERT_NE(d, nullptr);
    d->FQueueNumber = 1;
    d->SetAborting(true);
    first = static_cast<std::uint16_t>(a->ID);
    second = static_cast<std::uint16_t>(b->ID);
    british = static_cast<std::uint16_t>(c->ID);
    notQueued = static_cast<std::uint16_t>(d->ID);
    TAbortingUnits& aborting = game.AbortingUnits;
    ASSERT_EQ(aborting.NavalAbortQueue, (std::vector<std::uint16_t>{second, first, british}));
    ASSERT_EQ(aborting.AxisAbortingShips, std::vector<std::uint16_t>{notQueued});
    EXPECT_EQ(a->QueueNumber(), 1);
    EXPECT_EQ(c->QueueNumber(), 2);
    aborting.CurrentAbortQueueNumber = 1;
    SetDeciderMajorPower(s, s.countries->Major(TMajorCountries::mcGermany));
    text = SavedGameText(s, false, kSavedAt);
  }
  ASSERT_TRUE(RestoreSavedText(restored, shipped, folder, "Queue.GAM", text));
  {
    SessionScope scope(restored.session);
    const TAbortingUnits& aborting = restored.session.Game()->AbortingUnits;
    EXPECT_EQ(aborting.NavalAbortQueue, (std::vector<std::uint16_t>{first, second, british}))
        << "the queue is rebuilt by queue number";
    EXPECT_EQ(aborting.AxisAbortingShips, std::vector<std::uint16_t>{notQueued});
    EXPECT_EQ(aborting.CurrentAbortQueueNumber, 1);
    EXPECT_EQ(aborting.AbortQueueCounter, 2) << "the next group is numbered above every ship";
  }
  const std::string saved = SharedTextOf(original);
  const std::string again = SharedTextOf(restored);
  EXPECT_TRUE(saved == again) << FirstDifference(saved, again, "saved", "restored");

  const TServed before = Serve(original, first);
  const TServed after = Serve(restored, first);
  EXPECT_EQ(before.Offered, (std::vector<std::uint16_t>{first, second}));
  EXPECT_EQ(after.Offered, before.Offered);
  EXPECT_EQ(after.Label, before.Label);
  for (Computer* c : {&original, &restored}) {
    SessionScope scope(c->session);
    const TAbortingUnits& aborting = c->session.Game()->AbortingUnits;
    std::vector<std::uint16_t> queue = aborting.NavalAbortQueue;
    std::sort(queue.begin(), queue.end());
    std::vector<std::uint16_t> left{second, british};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(queue, left) << "the chosen ship left the queue";
    EXPECT_TRUE(UnitStacks(c->session).NavalAbortMoveUnits.UnitInStack(
        c->session.gameUnits->GetItem(first)));
  }
  // The two games stand alike.
  {
    SessionScope scope(original.session);
    RebuildPoolStacks(original.session);
    SortRestoredMapStacks(original.session);
  }
  EXPECT_EQ(FirstPartingPart(original, restored), "");
}

}  // namespace naval_abort_queue_restore_test
}  // namespace veltrana::testing
