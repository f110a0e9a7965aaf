#pragma once
// The stacks being moved. This is as much of them as placement and the map
// stacks need: where the stack was picked up, the table of moving stacks,
// and the entry points of the movement rules, which build on them.

#include <cstdint>
#include <memory>
#include <vector>

#include "tables/sides.h"
#include "units/map_stack.h"
#include "units/unit_location.h"

namespace veltrana {

class Session;
class TMajorCountry;

// The answer of the movement rules to one move; its values come with those
// rules. 0 is mvOK, the move is legal.
enum class TMoveResult : std::uint8_t {
  // TEMP-SCAFFOLD
  mvOK = 0,
  mvNoAbortPort = 13,
  mvNoRelocateHex = 15,
  mvStackingNoCoop = 21,
  mvForeignCommitment = 71,
};
inline constexpr TMoveResult kMoveOK = static_cast<TMoveResult>(0);

// A place an air unit may land: the hex, its full location and the
// distances with which it was first found.
struct TAirHexRecord {
  std::int16_t X = 0;
  std::int16_t Y = 0;
  TUnitLocationFull HexFull;
  std::uint8_t MP = 0;
  std::uint8_t AvoidMP = 0;
};

class TMovingStack : public TMapStack {
 public:
  explicit TMovingStack(bool InitUseHexList);

  // Where the stack started.
  TUnitLocationFull PickUpPoint;
  bool UseHexList = false;
  // The landing places of the air searches.
  std::vector<TAirHexRecord> FAirHexList;

  // The movement rules (movement values, stacking limits, set-up zones),
  // not built yet: each refuses through its stand-in (standins/movement.h).
  bool SetStackValues(bool CheckOnly, bool ForceAdjacent);
  TMoveResult CanStack(const TMapStack& MStack, bool CheckInvading, const TUnit* IgnoreUnit,
                       bool IgnoreAirStackingBonus, bool IgnoreSelfAirStackingBonus,
                       TSides CheckingSide) const;
  TMoveResult CanSetup(std::int32_t Column, std::int32_t Row) const;
  // The stack may move a minor country's units into the hex.
  bool CanMoveMinor(std::int32_t Column, std::int32_t Row) const;

  // TEMP-SCAFFOLD (fields of the data model, coming with the stack itself)
  std::unique_ptr<std::vector<int>> FNavalHexList;
  bool FMoving = false;
  bool FStackMoving = false;
  bool DroppedOff = false;
  bool InterceptAsked = false;
  bool LoadedInPort = false;
  bool NoValidAirRTBHex = false;
  bool StartedAtSea = false;
  TMajorCountry* MovingCountry = nullptr;
  TUnitLocationFull NewLocation;
  bool CanCancelMove() const { return !DroppedOff && !InterceptAsked; }
  bool CantCancelMove() const { return !CanCancelMove(); }
  void AssignTo2(TMovingStack& Dest) const { AssignTo(Dest); }
  // END TEMP-SCAFFOLD

  // --- Move control (move_control.cpp) -------------------------------------------
  // The first pick-up into the moving stack sets the map cursors anew.
  std::int32_t Insert(std::int32_t Index, TUnit* U) override;
  using TMapStack::Insert;
  // The unit that stands for the stack in the rule tests: the only unit;
  // else the first not aboard a transport; else the first; null when empty.
  TUnit* FirstMovingUnit() const;
  // Units are picked up one at a time now.
  static bool SingleMove(const Session& session);
  // Backspace may destroy the stack's units, given the answer of CanMoveTo
  // for its destination; Esc may cancel its move.
  bool CanUseBackspace(const Session& session, TMoveResult Res) const;
  bool CanUseEsc() const;
  // Returns once no move of the stack is being carried out, the program
  // handling its messages meanwhile.
  void WaitForNotMoving() const;
  // Hands this stack's units to the moving stack: a popped task force
  // (in online play only the units this computer may move) or the move kept
  // across a US entry action.
  void TransferToMovingStack(Session& session);
};

}  // namespace veltrana
