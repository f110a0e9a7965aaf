#pragma once
// The stack being moved: the units a player (or the rules) picked up, where
// they were picked up and where they are going, what they carry, and the
// three lists of movement values (the hexes the stack reaches this move and
// what reaching each costs, for land, air and naval movement). Its stacking
// limits (CanStack) are stacking_limits.cpp.

#include <cstdint>
#include <memory>
#include <vector>

#include "units/move_results.h"
#include "tables/sides.h"
#include "tables/small_point.h"
#include "units/map_stack.h"
#include "units/unit_location.h"
#include "units/unit_vocabulary.h"
#include "world/hex_node_lists.h"

namespace veltrana {

class Session;
class TGovernedArea;
class TMajorCountry;

class TMovingStack : public TMapStack {
 public:
  // Without the value lists (UseHexList false) the stack serves stacking
  // tests only; whether it has them is fixed here.
  explicit TMovingStack(bool InitUseHexList);
  ~TMovingStack() override;

  // --- The fields, in their order ---------------------------------------------------
 private:
  bool FFirstMove = false;
  std::unique_ptr<TAirHexRecordList> FAirHexList;
  std::unique_ptr<TLandHexRecordList> FLandHexList;
  std::unique_ptr<TNavalHexRecordList> FNavalHexList;
  bool FMoving = false;
  bool FStackMoving = false;
  bool FUpdating = false;
  bool FUseHexList = false;

 public:
  // Units were dropped off during this move: it can no longer be cancelled.
  bool DroppedOff = false;
  // Units were loaded in the port where the move started.
  bool LoadedInPort = false;
  bool LoadedOnArrivalInSeaArea = false;
  // The country that made the last legality check fail (named in its
  // message); the checks are queries, and this is all they change.
  mutable const TGovernedArea* ErrorCountry = nullptr;
  // The ForceAdjacent argument of the last SetStackValues.
  bool ForcedAdjacent = false;
  // The enemy was asked whether to intercept: the move can no longer be
  // cancelled.
  bool InterceptAsked = false;
  bool UnitsStillMoving = false;
  // Every unit is of a convoy kind (true for an empty stack).
  bool IsConvoyOnly = true;
  bool LastMultipleMove = false;
  // The naval movement and range left to the stack.
  std::uint8_t MaxNavalMovement = 0;
  std::uint8_t MaxNavalRange = 0;
  TMajorCountry* MovingCountry = nullptr;
  bool MultipleMove = false;
  TSmallPoint NavalMoveLocation;
  // The destination under consideration.
  TUnitLocationFull NewLocation;
  // No hex was found for an air unit to return to base to (or for a partisan
  // to set up in).
  bool NoValidAirRTBHex = false;
  // No port the naval combat abort's units were picked up for takes them:
  // they have nowhere to go.
  bool NoValidAbortPort = false;
  // Where the stack was picked up: the origin of every movement value.
  TUnitLocationFull PickUpPoint;
  // Where each unit picked up stood in the stack of its hex or pool, and at
  // sea in its sea area's stack, so that a put-back returns it there.
  struct TPickUpPlace {
    TUnit* Unit = nullptr;
    TUnitLocation From;
    std::int32_t Index = -1;
    std::int32_t SeaAreaIndex = -1;
  };
  std::vector<TPickUpPlace> PickUpPlaces;
  bool StartedAtSea = false;
  std::uint16_t TotalAirUnits = 0;
  std::uint16_t TotalBombers = 0;
  std::uint16_t TotalConvoy = 0;
  std::uint16_t TotalDivisions = 0;
  std::uint16_t TotalFactories = 0;
  std::uint16_t TotalFlyingBoats = 0;
  std::uint16_t TotalLandUnits = 0;
  // Never counted: it stays 0 (shown with the other counts).
  std::uint16_t TotalMilitiaUnits = 0;
  // Naval units, a convoy counting two points to a unit.
  std::uint16_t TotalNavalUnits = 0;
  std::uint8_t TotalOilPoints = 0;
  std::uint8_t TotalBuildPoints = 0;
  // Some unit has not spent movement points yet (the land search sets it).
  bool UnitsNotMoved = false;

  // --- Properties ------------------------------------------------------------------------
  // No land unit of the stack has spent movement points yet.
  bool FirstMove() const { return FFirstMove; }
  void SetFirstMove(bool Value) { FFirstMove = Value; }
  // The value lists; null without them.
  TAirHexRecordList* AirHexList() const { return FAirHexList.get(); }
  TLandHexRecordList* LandHexList() const { return FLandHexList.get(); }
  TNavalHexRecordList* NavalHexList() const { return FNavalHexList.get(); }
  bool UseHexList() const { return FUseHexList; }
  // SetStackValues ran on the stack with units in it.
  bool Moving() const { return FMoving; }
  // Putting the units back ends the stack's motion.
  void SetMoving(bool Value) { FMoving = Value; }
  // A confirmed move is being carried out.
  bool StackMoving() const { return FStackMoving; }
  void SetStackMoving(bool Value) { FStackMoving = Value; }
  // Set while the move code changes the stack in several steps: switching it
  // off draws the pick-up hex again, once.
  bool Updating() const { return FUpdating; }
  void SetUpdating(bool Value);

  // --- Container operations ------------------------------------------------------------
  // Empties the stack and its value lists, ends the per-move flags and
  // recomputes the (now empty) values.
  void Clear() override;
  // The first unit picked up into MovingStack changes the map cursors.
  std::int32_t Insert(std::int32_t Index, TUnit* U) override;
  using TMapStack::Insert;
  // Dest becomes a copy of this stack: units, hex, every field but Updating,
  // and copies of the value lists it has.
  void AssignTo2(TMovingStack& Dest) const;

  // --- Movement values -------------------------------------------------------------------
  // Recomputes the counts and the value lists. With CheckOnly the land and
  // rail searches stop at the first reachable hex and the answer says
  // whether there is one; otherwise it is false. Reports, never loses a unit
  // (see OverrunUnitHasNowhereToGo).
  bool SetStackValues(bool CheckOnly, bool ForceAdjacent);
  // The unit that stands for the stack in the rule tests: with one unit that
  // unit; else the first not aboard a transport, or the first unit when all
  // are aboard; null for an empty stack.
  TUnit* FirstMovingUnit() const;
  // A one-unit stack of an overrun digression whose unit found no naval (or,
  // for an aircraft, no air) destination.
  bool OverrunUnitHasNowhereToGo() const;
  // The deciding computer's step that loses such a unit and what it carries,
  // through records; false (and nothing done) when the unit has somewhere
  // to go.
  bool DestroyOverrunUnitWithNowhereToGo();
  bool CanCancelMove() const { return !DroppedOff && !InterceptAsked; }
  bool CantCancelMove() const { return !CanCancelMove(); }

  // --- Move control (move_control.cpp) ----------------------------------------------
  // Units are picked up one at a time now.
  static bool SingleMove(const Session& session);
  // Backspace may destroy the stack's units, given the answer of CanMoveTo
  // for its destination; Esc may cancel its move.
  bool CanUseBackspace(const Session& session, TMoveResult Res) const;
  bool CanUseEsc() const;
  // Returns once no move of the stack is being carried out, the program
  // handling its messages meanwhile.
  void WaitForNotMoving() const;
  // Hands this stack's units to the moving stack: a popped task force (in
  // online play only the units this computer may move) or the move kept
  // across a US entry action.
  void TransferToMovingStack(Session& session);
  // Naval move limits at the destination Loc.
  bool AllMustMoveTogether(const TUnitLocationFull& Loc) const;
  bool AllMustStop(const TUnitLocationFull& Loc) const;

  // --- Stacking and placement ---------------------------------------------------------
  // What the stacking limits ask of the stack alone, whatever the hex.
  struct TOwnStacking {
    bool Cooperates = true;  // its non-flying units cooperate with one another
    bool RailwayGun = false;
    bool CarrierPlane = false;
    std::int32_t AirStackingBonus = 0;
  };
  TOwnStacking OwnStacking() const;
  TMoveResult CanStack(const TMapStack& MStack, bool CheckInvading, const TUnit* IgnoreUnit,
                       bool IgnoreAirStackingBonus, bool IgnoreSelfAirStackingBonus,
                       TSides CheckingSide) const;
  // The same with what the stack alone answers asked beforehand: a scan of
  // many hexes asks it once (see TStackingScan).
  TMoveResult CanStack(const TOwnStacking& Own, const TMapStack& MStack, bool CheckInvading,
                       const TUnit* IgnoreUnit, bool IgnoreAirStackingBonus,
                       bool IgnoreSelfAirStackingBonus, TSides CheckingSide) const;
  // Whether the stack may be set up (or arrive as reinforcements) in the
  // hex: the set-up location of each unit's group and the rules of
  // placement (setup_zones.cpp). A query: it loses or moves nothing.
  TMoveResult CanSetup(std::int32_t Column, std::int32_t Row) const;
  // Whether the stack may move (set up, attack, fly, retreat, ...) to MULF,
  // and if not which rule forbids it (move_legality.cpp). Disrupt tells a
  // legal move that disorganises a unit. Changes nothing but ErrorCountry.
  TMoveResult CanMoveTo(const TUnitLocationFull& MULF, bool& Disrupt, bool CheckIfValid,
                        const TMoveKeys& Keys);
  // The stack may move a minor country's units into the hex: enough of a
  // minor country's units stay at home, and the units of a country that is
  // not a major power enter another only within their foreign troop
  // commitment (minor_country_moves.cpp). When refused, CantLeave tells the
  // first rule (mvMinorLimit) from the second (mvForeignCommitment) and
  // ErrorCountry names the country. CheckMovingStack counts the units of
  // the session's moving stack with the stack's own.
  bool CanMoveMinor(std::int32_t Column, std::int32_t Row) const;
  bool CanMoveMinor(std::int32_t Column, std::int32_t Row, bool CheckMovingStack,
                    bool& CantLeave) const;
  // CanMoveMinor, and for a hex held by its own country's major power the
  // entry into the country whose commitment counts there.
  bool CanMoveMinorUnit(std::int32_t Column, std::int32_t Row) const;
  // The stack may enter the country: the foreign troop commitment of each
  // unit's country there, and Vichy French colonies only for Vichy France's
  // controller. False for an empty stack or no country.
  bool CanMoveToCountry(const TGovernedArea* MCountry) const;

  // --- Naval move checks and air mission targets ----------------------------------
  // Queries all (naval_move_checks.cpp, air_mission_targets.cpp).
  // The highest section of the hex's sea area that the stack may enter, -1
  // when it may not reach the sea area; ExtSection is the highest with the
  // extended air range of naval air, elsewhere the same.
  std::int32_t MaxNewSection(std::int32_t Column, std::int32_t Row, std::int32_t MP_Used,
                             std::int32_t& ExtSection) const;
  // The enemy may intercept the stack in the sea area.
  bool EnemyCanInterceptInSeaArea(std::uint8_t SAID) const;
  // Entering the hex breaks a neutrality pact of a major power with units in
  // the stack.
  bool HexViolatesPact(TSmallPoint Hex) const;
  bool HexViolatesPact(std::int32_t Column, std::int32_t Row) const;
  // The unit TRU of this mission's stack may fly the current phase's
  // mission, in subphase SP, to the land hex LocIn: a target is there and it
  // is within range (the bombing range with CheckBombingRange). TRU, its
  // side and its home country become the unit filters' reference.
  bool UnitInTargetRange(const TUnit& TRU, TAirSubPhase SP, TSmallPoint LocIn,
                         bool CheckBombingRange) const;

  // The stacking tests of a hex's own units (TMapStack::CheckOverStacked)
  // run on this stack: its land, air and naval limits apply though it is
  // empty.
  bool IsScratchStack() const { return FScratch; }
  void MakeScratchStack() { FScratch = true; }
  // Set while the move execution asks whether an air unit may stack in its
  // destination before it offers to load it onto a carrier there: carrier
  // planes then count against the air limit.
  bool CheckingStackingBeforeCarrierLoad = false;

 private:
  bool CooperatesInHex(const TMapStack& MStack, TSides Side) const;
  bool CooperatesWithItself() const;
  bool SovietEntryIntoEasternPoland(const TMapStack& MStack) const;
  void CountUnits();
  void ComputeValues(bool CheckOnly, bool& Result);
  bool FScratch = false;
};

// One stack checked against many hexes (the set-up and relocation scans of
// the map): what the stack answers alone is asked once, as nothing changes
// during the scan.
class TStackingScan {
 public:
  explicit TStackingScan(const TMovingStack& Stack) : FStack(Stack), FOwn(Stack.OwnStacking()) {}
  TMoveResult CanStack(const TMapStack& MStack, bool CheckInvading, const TUnit* IgnoreUnit,
                       bool IgnoreAirStackingBonus, bool IgnoreSelfAirStackingBonus,
                       TSides CheckingSide) const {
    return FStack.CanStack(FOwn, MStack, CheckInvading, IgnoreUnit, IgnoreAirStackingBonus,
                           IgnoreSelfAirStackingBonus, CheckingSide);
  }

 private:
  const TMovingStack& FStack;
  TMovingStack::TOwnStacking FOwn;
};

}  // namespace veltrana
