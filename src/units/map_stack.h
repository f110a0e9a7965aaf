#pragma once
// The units of one hex of the map, in the order in which they are shown.

#include <cstdint>
#include <memory>
#include <vector>

#include "countries/unit_colors.h"
#include "units/move_results.h"
#include "tables/small_point.h"
#include "units/unit_location.h"
#include "units/unit_stack.h"

namespace veltrana {

// Partisans, supply units, forts and the special counters trace no supply
// of their own.
bool TracesNoSupply(TUnitType T);

class TMapStack : public TUnitStack {
 public:
  TMapStack(std::int16_t InitColumn, std::int16_t InitRow);
  ~TMapStack() override;

  std::int16_t Column = 0;
  std::int16_t Row = 0;

  TSmallPoint Location() const { return {Column, Row}; }
  bool AtSea() const;
  bool OnLand() const { return !AtSea(); }
  bool OnMap() const { return true; }
  // The side of the first unit; sdNone when empty.
  TSides Side() const;
  // The sea area of the hex; 0 on land.
  std::uint8_t SAID() const;

  // Both recolour the hex on the global map's picture of the units.
  std::int32_t Insert(std::int32_t Index, TUnit* U) override;
  using TUnitStack::Insert;
  void DeleteAmt(std::int32_t Index, std::int32_t Amt) override;
  void AssignTo(TUnitStack& S) const override;
  // A new map stack of the same hex with the units that pass, the caller's.
  std::unique_ptr<TMapStack> BuildStack(const TUnitFilter& UFilter) const;
  // Some neighbour that is not a sea hex, in hexside order, has a unit that
  // passes.
  bool AdjacentTo(const TUnitFilter& Filter) const;
  bool AllSameSection() const;
  std::uint8_t CombatEngineerTotal() const;
  bool HasZOC() const;
  double GetCurrAttackHexside(TSmallPoint Hex, std::uint8_t Hexside) const;
  double GetCurrAttackHexsideArmor(TSmallPoint Hex, std::uint8_t Hexside) const;
  // The colour of the major power with the most units counted (marker
  // counters when Marker); white when none.
  TColor StackColor(bool Marker) const;

  // --- Stacking (map_stack_rules.cpp) -------------------------------------------
  // U alone may be set up in this hex.
  bool CanSetupUnit(TUnit& U) const;
  // U may join this stack (true when it is in it already).
  bool CanStackUnit(TUnit& U, bool IgnoreAirStackingBonus) const;
  // The shared stacking-test stack, as it stands, is too much for this hex.
  bool CheckOverStacked(const TUnit* IgnoreUnit) const;
  // Which stacking limit the hex's units break as they stand (mvOK when
  // none): the reason CheckOverStacked answers true.
  TMoveResult OverStackedResult(const TUnit* IgnoreUnit) const;
  // At most two land units here are friendly to U.
  bool CheckBreakDownStacking(const TUnit& U) const;

  // --- Enemies, friends and neutrals (map_stack_rules.cpp) ---------------------
  bool EnemyStack(const TUnitStack& S) const;
  bool EnemyStackCanBeFlying(const TUnitStack& S) const;
  bool EnemyNavalCombatStack(const TUnitStack& S) const;
  bool EnemyStackAll(const TUnitStack& S) const;
  bool EnemyStackOrHex(const TMapStack& S) const;
  bool EnemyStackZOC(TSmallPoint Hex) const;
  bool InEnemyZOC() const { return EnemyStackZOC(Location()); }
  bool FriendlyHex(std::int32_t X, std::int32_t Y) const;
  bool FriendlyHex(const TUnitLocationFull& L) const { return FriendlyHex(L.Column, L.Row); }
  bool FriendlyLandUnit(const TUnitStack& S) const;
  bool FriendlyStack(const TUnitStack& S) const;
  bool IsEnemyStack(const TUnit& U, bool CanBeFlying) const;
  bool IsFriendlyStack(const TUnit& U) const;
  bool Stack_Neutral_Hex(TSmallPoint Hex) const;
  bool Neutral_Stack(const TMapStack& S) const;

  // --- Actions on the units (map_stack_rules.cpp) ------------------------------
  // The local major power's units go on sentry (record 269).
  void SentryAll();
  // Every convoy here is split into one-point convoys, the last first.
  void SplitAllConvoys();
  // The unit's number and its movement points used, for the units whose
  // supply changed.
  struct TAffectedUnit {
    std::uint16_t ID = 0;
    std::uint8_t MPUsed = 0;
    friend bool operator==(const TAffectedUnit&, const TAffectedUnit&) = default;
  };
  // Determines the supply of the units here, once per supply country.
  void CheckStackSupply(bool& SupplyChanged, std::vector<TAffectedUnit>* Affected);
  // Which units may act now.
  void ComputeSelectable(TSides SideIn);
  void ComputeSelectableForLocalMajorPower() { ComputeSelectable(TSides::sdNone); }
  void ClearSelectable();
  void SetSelectable();
  void ToggleSelectable();
  bool CanToggleSelectable() const;
  bool NeedsAirAttack(bool UseNight) const;
  // The units attacking the hex surprise its controller.
  bool UnitsSurpriseHex() const;

  bool IsExactlyMapStack() const override { return !FMoving; }
  bool IsMapStack() const override { return true; }

  // The one stack that every empty hex answers: no unit ever enters it.
  bool SharedEmpty() const { return FSharedEmpty; }
  void MakeSharedEmpty() { FSharedEmpty = true; }

 protected:
  // For the moving stacks, which are map stacks of their own kind.
  TMapStack(std::int16_t InitColumn, std::int16_t InitRow, bool Moving);

 private:
  bool FMoving = false;
  bool FSharedEmpty = false;
};

}  // namespace veltrana
