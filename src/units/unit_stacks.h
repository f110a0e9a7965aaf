#pragma once
// The global stacks of a session: where every unit of the game is gathered by
// its place. The map stacks are in the stack grid; the units at sea are also
// in the stack of their sea area; each pool has its stack, production one per
// turn. The unit's placement operations keep them in step with its flags.
//
// Some stacks live for the whole run of the program (the empty map stack and
// the stacks of units waiting for an action); the others are made with a
// game (CreateUnitStacks, CreateMovingStacks) and freed when it is left.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "countries/country_types.h"
#include "units/moving_stack.h"
#include "units/moving_stack_table.h"
#include "tables/game_date.h"
#include "units/stack_grid.h"
#include "units/unit_location.h"

namespace veltrana {

class Session;
class TSelectionSweep;

struct TUnitStacks {
  static constexpr std::size_t kSeaAreaStackCount = 90;
  static constexpr std::size_t kTurnCount = 6;

  TUnitStacks();
  ~TUnitStacks();
  TUnitStacks(const TUnitStacks&) = delete;
  TUnitStacks& operator=(const TUnitStacks&) = delete;

  // For the whole run.
  TMapStack EmptyMapStack{0, 0};
  TUnitStack RetreatStack;
  // The attackers of the land combat being resolved that may advance into
  // its hex.
  TUnitStack AdvanceStack;
  TUnitStack RelocateStack;
  TUnitStack RebaseStack;
  TUnitStack ReturnToBaseStack;
  // The naval combat's aborting units; those the owner picked for the next
  // abort move; those picked up for the move being made.
  TUnitStack NavalAbortList;
  TUnitStack NavalAbortMovingStack;
  TUnitStack NavalAbortMoveUnits;
  // The working stacks of the movement, combat and air-mission rules.
  std::array<TUnitStack, 4> WorkingStacks;
  std::vector<std::string> AirMissionNames;
  // The units the local player may act with; the unit panels fill it.
  TUnitStack SelectableUnits;
  // The units of each major power's last land move, which may go on moving.
  std::array<TUnitStack, kMajorCountryCount> LastLandMove;

  // With the game.
  std::unique_ptr<TUnitStackTable> UnitStackTable;
  std::array<std::unique_ptr<TUnitStack>, kSeaAreaStackCount> SeaAreaStacks;
  std::array<std::unique_ptr<TUnitStack>, kTurnCount> ProductionStacks;
  std::unique_ptr<TUnitStack> SetupTrayStack;
  std::unique_ptr<TUnitStack> ReservePoolStack;
  std::unique_ptr<TUnitStack> TransferPoolStack;
  std::unique_ptr<TUnitStack> ConstructionStack;
  std::unique_ptr<TUnitStack> RepairStack;
  std::unique_ptr<TUnitStack> ForcePoolStack;
  std::unique_ptr<TUnitStack> FutureForcePoolStack;
  std::unique_ptr<TUnitStack> LendLeasePoolStack;
  std::unique_ptr<TUnitStack> BrokenDownStack;
  std::unique_ptr<TUnitStack> InternmentStack;
  std::unique_ptr<TUnitStack> ConqueredStack;
  std::unique_ptr<TUnitStack> ScrappedStack;
  std::unique_ptr<TUnitStack> RemovedStack;
  std::unique_ptr<TUnitStack> DestroyedStack;
  // Three combat stacks no rule fills today (the sixth of section 50, the
  // third and fourth of section 52 of a saved game): a file that holds
  // units in them keeps them here, and they are written back as read; null
  // while the file had none.
  std::array<std::unique_ptr<TUnitStack>, 3> KeptCombatStacks;

  // With the moving stacks.
  std::array<std::unique_ptr<TMovingStack>, 4> WorkingMovingStacks;
  std::unique_ptr<TUnitStack> MovingWorkStack;
  std::array<std::unique_ptr<TMovingStack>, 2> TestMovingStacks;
  std::unique_ptr<TMovingStack> MovingStack;
  std::unique_ptr<TMovingStackTable> MovingStackTable;
  // The move kept aside while a US entry action places its chits; null
  // otherwise (movement/move_control.h).
  std::unique_ptr<TMovingStack> SavedMovingStack;
  // The work stacks of a naval move, shared with the naval interception:
  // the units that go into the move record (made when first needed), the
  // units that go on moving after a drop-off (likewise), the units chosen
  // to be dropped off and those loaded on the way. Empty between moves.
  std::unique_ptr<TMovingStack> InterceptMovingStack;
  std::unique_ptr<TMovingStack> DropOffSourceStack;
  TUnitStack DropOffStack;
  TUnitStack LoadedEnRouteStack;
  // The movement rules are placing the units of a moving stack one by one:
  // each unit's selectability waits for the whole stack.
  bool PlacingMovingStackUnits = false;
  // The numbers of the game's headquarters, for the table of that many
  // units; the foreign troop rules look them over on every move.
  std::vector<std::uint16_t> HQIndex;
  std::int32_t HQIndexCount = -1;

  // An HQ is computing the hexes it reorganises in: every unit's movement
  // costs are read as motorised meanwhile.
  bool ComputingReorgHexes = false;
  // The selection sweep over the map that is running, if any
  // (enemy_presence_index.h); this computer's view, never saved.
  TSelectionSweep* SelectionSweep = nullptr;
  // The hexes a unit may retreat into, as its last retreat search found them.
  std::vector<TSmallPoint> RetreatHexes;

  // The stack of a placement (the production stack of Turn); null for the
  // map, and for every pool while no game has made its stacks.
  TUnitStack* PoolStack(TUnitPlacement Place, TTurn Turn) const;
  // The stack of a sea area's units at sea; null when there is none.
  TUnitStack* SeaAreaStack(std::int32_t SeaAreaID) const;
  // The current moving stack: the top of the table; null when none.
  TMovingStack* CurrentMovingStack() const;
};

// The session's stacks.
TUnitStacks& UnitStacks(Session& session);
TUnitStacks& UnitStacks();

void CreateUnitStacks(Session& session);
void CreateMovingStacks(Session& session);
// Frees the stacks of the game (the grid, sea areas, production, pools).
void FreeUnitStacks(Session& session);
// The pools and production stacks but the destroyed units' stack.
void SortPoolStacks(Session& session);
void ClearPoolStacks(Session& session);
// The same stacks filled again from the units' places, each unit entering in
// table order, then sorted: the order a restore leaves them in, which the
// play before a save may have left otherwise among units that sort alike.
void RebuildPoolStacks(Session& session);
// Until RebuildPoolStacks, a unit entering one of those stacks is placed at
// its end, unsorted (for a fill that RebuildPoolStacks makes again).
void PoolStacksTakeUnitsAtTheEnd(Session& session);
// Empties the list of units the local player may act with and frees the
// selectable-units window.
void ClearSelectableUnits(Session& session);

// A stack viewer starts or stops showing a stack. The empty map stack is
// never shown: a viewer given it shows nothing.
void AttachViewer(TUnitStack& Stack, TStackObserver& Viewer);
void DetachViewer(TUnitStack& Stack);

}  // namespace veltrana
