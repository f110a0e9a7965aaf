// Two computers of one online game, one with a single monitor and one with
// two: each arranges its own windows when its local major power is first
// set, its player scrolls, switches powers with the number keys, picks a
// stack up in land movement and puts it back with Esc. The windows differ;
// the games do not: the digests and the entry numbers stay equal, and so
// do the global map's five pictures, which follow every change on both
// computers as a fresh colouring of the world would show it.

#include <gtest/gtest.h>

#include "../units/stack_fixture.h"
#include "game/krov_game.h"
#include "mapview/map_key_commands.h"
#include "mapview/map_windows.h"
#include "units/moving_stack.h"
#include "units/unit_locations.h"
#include "recordlog/grl_state.h"
#include "support/fake_map_windows.h"
#include "support/game_fixture.h"
#include "support/two_computers.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "ui/form_placement.h"

namespace veltrana {
namespace {

using namespace testing;
using MC = TMajorCountries;

void BuildGame(Computer& c, std::int32_t localPlayer) {
  SessionScope scope(c.session);
  BuildTwoPlayerGame(c, 2, localPlayer);
  c.session.gameUnits = std::make_unique<TUnitTable>();
  BuildStackWorld(c.session);
  c.session.Game()->BypassPhase(TPhase::pLandMovement);
}

void ExpectSameGame(TwoComputers& net) {
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  EXPECT_EQ(net.a.session.GRL().GRLEntryNum, net.b.session.GRL().GRLEntryNum);
}

// The five pictures of both computers, and a fresh colouring of each world.
void ExpectSamePictures(TwoComputers& net) {
  TGlobePictures* a = GlobePicturesOf(net.a.session);
  TGlobePictures* b = GlobePicturesOf(net.b.session);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    TGlobePictures fresh;
    RebuildTerrainMap(c->session, fresh);
    const TGlobePictures& kept = *GlobePicturesOf(c->session);
    for (int i = 0; i < kGlobeMapCount; ++i) EXPECT_TRUE(kept.Maps[i] == fresh.Maps[i]) << "picture " << i;
  }
  for (int i = 0; i < kGlobeMapCount; ++i) EXPECT_TRUE(a->Maps[i] == b->Maps[i]) << "picture " << i;
}

TEST(MapWindowsOnTwoComputers, WindowsAndKeysChangeNoGameState) {
  TwoComputers net;
  BuildGame(net.a, 0);
  BuildGame(net.b, 1);
  net.b.session.Game()->FDeciderP = net.b.session.players->GetItem(0);
  net.GoOnline();
  net.a.scripted.monitors().rects = {{0, 0, 1920, 1080}};
  net.b.scripted.monitors().rects = {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}};
  FakeMapWindowHost hostA, hostB;
  std::uint16_t corps = 0;
  for (auto [c, host] : {std::pair{&net.a, &hostA}, std::pair{&net.b, &hostB}}) {
    SessionScope scope(c->session);
    ComputeDesktopBounds(c->session);
    AttachMapWindowHost(c->session, host);
    c->scripted.views().globeSession = &c->session;
    auto* unit = new TLandUnit("Corps", false, fixture::Germany, TUnitType::utInfantry, 1941);
    unit->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
    corps = static_cast<std::uint16_t>(unit->ID);
    c->session.Game()->BypassDeciderMPGroup(MajorSetOf(MC::mcGermany, MC::mcItaly));
  }
  ExpectSameGame(net);

  // Each computer arranges its windows after the step that set its power.
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    c->session.view.localMajorPowerSet = true;
    c->session.view.afterControlStep(c->session);
  }
  ASSERT_EQ(hostA.windows.size(), 1u);
  ASSERT_EQ(hostB.windows.size(), 1u);
  EXPECT_EQ(hostA.Window(0)->bounds.Left, 0);
  EXPECT_EQ(hostB.Window(0)->bounds.Left, 1920);  // the map monitor
  ExpectSameGame(net);

  // Anna's keys on her computer: scrolling, Italy and back, and a stack
  // picked up and put back.
  {
    SessionScope scope(net.a.session);
    Session& s = net.a.session;
    MapKeyDown(s, TMapKey::PageUp, {true, false, false});
    MapKeyPress(s, 'd');
    MapKeyPress(s, '2');
    EXPECT_EQ(s.Game()->LocalMajorPower()->Value, MC::mcItaly);
    MapKeyPress(s, '1');
    EXPECT_EQ(s.Game()->LocalMajorPower()->Value, MC::mcGermany);
    TUnit& unit = *s.gameUnits->GetItem(corps);
    TMovingStack& moving = *UnitStacks(s).MovingStack;
    moving.PickUpPoint = GetUnitLocationFull(unit);
    unit.MoveToMovingStack(false);
    MapKeyPress(s, '\x1b');
    EXPECT_EQ(moving.Count(), 0);
    EXPECT_TRUE(unit.OnMap);
  }
  net.Settle();
  ExpectSameGame(net);
  ExpectSamePictures(net);
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    c->scripted.views().globeSession = nullptr;
    AttachMapWindowHost(c->session, nullptr);
  }
}

}  // namespace
}  // namespace veltrana
