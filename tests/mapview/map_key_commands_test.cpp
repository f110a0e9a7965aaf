// The map's keys: scrolling the selected map by hex and by page, switching
// the local major power with 1 to 9, X and Z (and when that is refused),
// the new window's number and the limit of 30, and forced adjacent movement
// with Ctrl and Alt while a map is selected.

#include "mapview/map_key_commands.h"

#include <gtest/gtest.h>

#include "game/game_subphases.h"
#include "mapview/map_windows.h"
#include "units/moving_stack.h"
#include "game/phase_obj.h"
#include "support/fake_map_windows.h"
#include "support/game_fixture.h"
#include "../units/stack_fixture.h"
#include "units/unit_locations.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana {
namespace {

using MC = TMajorCountries;
using testing::FakeMapWindow;
using namespace testing;

// A declaration-of-war phase that stands in the subphase the test sets.
class DOWAt : public TPhaseObj {
 public:
  explicit DOWAt(std::uint8_t sub) : TPhaseObj(TPhase::pDeclareWar), sub_(sub) {}
  std::uint8_t CurrentSubPhase(TMajorCountries) const override { return sub_; }

 private:
  std::uint8_t sub_;
};

class MapKeys : public testing::GameTest {
 protected:
  void SetUp() override {
    Build(1);  // hot seat: every power's player sits here
    CreateUnitStacks(session());
    CreateMovingStacks(session());
    AttachMapWindowHost(session(), &host);
    map = static_cast<FakeMapWindow*>(ANewMapWindowExecute(session()));
    map->visible = true;
  }
  void TearDown() override {
    TruncateDetailedMaps(session(), 0);
    AttachMapWindowHost(session(), nullptr);
  }
  testing::FakeMapWindowHost host;
  FakeMapWindow* map = nullptr;
};

TEST_F(MapKeys, MoveTheSelectedMapByHexOrByPage) {
  TMapViewport& v = map->Viewport();
  struct Case {
    TMapKey key;
    bool ctrl;
    int dc, dr;
  } cases[] = {
      {TMapKey::PageUp, true, 1, -1}, {TMapKey::PageUp, false, 1, -1}, {TMapKey::End, false, -1, 1},
      {TMapKey::Home, true, -1, -1},  {TMapKey::Right, false, 1, 0},   {TMapKey::Down, true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    v.SetFirstColumnRow(100, 80);
    const int pageColumns = v.VisibleColumns() - 2;
    const int pageRows = v.VisibleRows() - 2;
    EXPECT_TRUE(MapKeyDown(session(), c.key, {c.ctrl, false, false}));
    EXPECT_EQ(v.FirstColumn(), 100 + c.dc * (c.ctrl ? pageColumns : 1));
    EXPECT_EQ(v.FirstRow(), 80 + c.dr * (c.ctrl ? pageRows : 1));
  }
  // The letters: "d" a column east, "S" a page south.
  v.SetFirstColumnRow(100, 80);
  EXPECT_TRUE(MapKeyPress(session(), 'd'));
  EXPECT_TRUE(MapKeyPress(session(), 'S'));
  EXPECT_EQ(v.FirstColumn(), 101);
  EXPECT_EQ(v.FirstRow(), 80 + v.VisibleRows() - 2);
  // Insert and Delete run Previous and Next; "+" zooms in.
  MapKeyDown(session(), TMapKey::Insert, {});
  MapKeyDown(session(), TMapKey::Delete, {});
  MapKeyPress(session(), '+');
  EXPECT_EQ(host.commands, (std::vector<TMainCommand>{TMainCommand::APrevious, TMainCommand::ANext,
                                                      TMainCommand::AZoomIn}));
}

TEST_F(MapKeys, SwitchTheLocalMajorPowerOnlyToALocalDecidingOne) {
  game().BypassDeciderMPGroup(MajorSetOf(MC::mcGermany, MC::mcItaly, MC::mcUSSR));
  game().BypassPhase(TPhase::pLandMovement);
  struct Case {
    char key;
    MC expected;
  } cases[] = {
      {'6', MC::mcGermany},  // the Commonwealth does not decide
      {'2', MC::mcItaly},    {'X', MC::mcUSSR},    {'x', MC::mcGermany},
      {'Z', MC::mcUSSR},     {'z', MC::mcItaly},   {'1', MC::mcGermany},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.key));
    EXPECT_TRUE(MapKeyPress(session(), c.key));
    EXPECT_EQ(game().LocalMajorPower()->Value, c.expected);
  }
  // With one deciding power X leaves it.
  game().BypassDeciderMPGroup(MajorSetOf(MC::mcGermany));
  MapKeyPress(session(), 'X');
  EXPECT_EQ(game().LocalMajorPower()->Value, MC::mcGermany);
  // While the declarations of war call out reserves it is refused.
  game().BypassDeciderMPGroup(MajorSetOf(MC::mcGermany, MC::mcItaly));
  game().BypassPhase(TPhase::pDeclareWar);
  game().ReplacePhaseObject(TPhase::pDeclareWar, std::make_unique<DOWAt>(static_cast<std::uint8_t>(
                                                     TDOWSubPhase::DspReserves)));
  messages().ClearShown();
  MapKeyPress(session(), '2');
  MapKeyPress(session(), 'X');
  EXPECT_EQ(game().LocalMajorPower()->Value, MC::mcGermany);
  ASSERT_EQ(messages().Shown().size(), 2u);
  EXPECT_EQ(messages().Shown()[0].text, "You may not change the current major power at this time.");
}

TEST_F(MapKeys, NewWindowsTakeTheFirstFreeNumberUpToThirty) {
  FakeMapWindow* second = static_cast<FakeMapWindow*>(ANewMapWindowExecute(session()));
  FakeMapWindow* third = static_cast<FakeMapWindow*>(ANewMapWindowExecute(session()));
  EXPECT_EQ(map->Caption(), "#1 Map Window");
  EXPECT_EQ(third->Caption(), "#3 Map Window");
  second->SetCaption("Moscow");  // 1 and 3 open
  EXPECT_EQ(static_cast<FakeMapWindow*>(ANewMapWindowExecute(session()))->Caption(),
            "#2 Map Window");
  while (MapWindowsOf(session()).DetailedMapForms.size() < 30) {
    ASSERT_NE(ANewMapWindowExecute(session()), nullptr);
  }
  EXPECT_EQ(ANewMapWindowExecute(session()), nullptr);
  EXPECT_EQ(host.windows.size(), 30u);
  TruncateDetailedMaps(session(), 2);
  EXPECT_EQ(host.windows.size(), 2u);
  EXPECT_EQ(MapAreaTableOf(session())->Count(), 2);
}

// Esc in rail movement: a factory picked up with a corps leaves play, the
// corps goes back, and neither is noted as overrunning.
TEST_F(MapKeys, EscInRailMovementPutsTheCorpsBackAndTakesTheFactoryOut) {
  session().gameUnits = std::make_unique<TUnitTable>();
  BuildStackWorld(session());
  game().BypassPhase(TPhase::pRailMovement);
  auto* corps = new TLandUnit("Corps", false, fixture::Germany, TUnitType::utInfantry, 1941);
  auto* factory = new TLandUnit("Factory", false, fixture::Germany, TUnitType::utFactory, 1939);
  TMovingStack& moving = *session().unitStacks->MovingStack;
  for (TLandUnit* u : {corps, factory}) {
    u->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
    if (moving.Count() == 0) moving.PickUpPoint = GetUnitLocationFull(*u);
    u->MoveToMovingStack(false);
  }
  EXPECT_TRUE(MapKeyPress(session(), '\x1b'));
  EXPECT_EQ(moving.Count(), 0);
  EXPECT_TRUE(corps->OnMap);
  EXPECT_FALSE(corps->Overrunning());
  EXPECT_EQ(factory->UnitPlace(), TUnitPlacement::upRemoved);
}

TEST_F(MapKeys, CtrlAndAltForceAdjacentMovementWithAMapSelected) {
  game().BypassPhase(TPhase::pLandMovement);
  TMovingStack& moving = *session().unitStacks->MovingStack;
  ASSERT_NE(MapAreaTableOf(session())->SelectedMapArea(), nullptr);
  // Ctrl alone does nothing; Alt with Ctrl held switches it on; letting go
  // of one switches it off.
  MapKeyDown(session(), TMapKey::Control, {true, false, false});
  EXPECT_FALSE(moving.ForcedAdjacent);
  MapKeyDown(session(), TMapKey::Alt, {true, true, false});
  EXPECT_TRUE(moving.ForcedAdjacent);
  MapKeyUp(session(), TMapKey::Alt, {true, false, false});
  EXPECT_FALSE(moving.ForcedAdjacent);
}

}  // namespace
}  // namespace veltrana
