#pragma once
// Tables of units. The session's game table (GameUnits) owns every unit of
// the game for the whole game: a unit's number is its position there, so
// every computer must create the units in the same order. Other unit lists
// derive from this class for its sort types and comparison.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tables/pointer_table.h"
#include "units/unit.h"

namespace veltrana {

enum class TUnitSortTypes : std::uint8_t {
  usNone,
  usAll,
  usCountryUnits,
  usUnitType,
  usForcePool,
  usSetup,
  usSelectable,
  usFighter,
  usFighterReverse,
  usBomber,
  usBomberReverse,
  usHQ,
  usSeaArea,
  usSetupAir,
  usNavalCombatDamage,
  usReinforcement,
  usAirReserves,
  usCarrierAir,
  usUnitView,
  usFlyoutLand,
  usFlyoutSea,
};

inline constexpr int kUnitSortTypeCount = 21;

// The game's unit numbers are used up: 8191 means "no unit", so the numbers
// are 0 to 8190.
class EUnitNumbersFull : public std::runtime_error {
 public:
  EUnitNumbersFull();
};

// Aircraft that one country may lend another as the same aircraft.
struct TLendLeaseGroup {
  std::string Name;
  std::string AltName;  // groups 1 to 8 only
  bool Naval = false;
  TCountrySet Sources;
};

class TUnitTable : public TMultiObjectTable<TUnit> {
 public:
  static constexpr std::int32_t kMaxUnitNumbers = kNoUnitID;
  // Unit ids of the unit data files: 1 to 8050.
  static constexpr int kMaxUnitIDRead = 8050;

  TUnitTable();
  ~TUnitTable() override;

  std::int32_t Compare(const std::byte* Item1, const std::byte* Item2) const override;
  void DeleteAmt(std::int32_t Index, std::int32_t Amt) override;
  std::int32_t Insert(std::int32_t Index, const std::byte* Item) override;
  using TObjectTable<TUnit>::Insert;
  virtual void Changed() {}

  // Null for any index that holds no unit.
  TUnit* GetItem(std::int32_t Index) const {
    if (Index < 0 || Index >= Count() || GetDeleted(Index)) return nullptr;
    return TObjectTable<TUnit>::GetItem(Index);
  }

  TUnitSortTypes SortType() const { return FSortType; }
  void SetSortType(TUnitSortTypes Value);
  bool BeenSorted() const { return FBeenSorted; }

  // This is the session's game table.
  bool IsGameUnits() const;
  // Appends a new unit of the game and answers its number; refuses with
  // EUnitNumbersFull when every number is taken.
  std::int32_t AddUnit(TUnit* U);

  // Once over all units after loading a new game or restoring a saved one:
  // numbers, the leaders, the countries' unit lists, the stacks of a
  // restored game and the militia waiting for their war.
  void PostProcess();
  void ClearSetupGroupIndices();
  // The set-up records of the local major power's units, which the set-up
  // tray and the scrap dialog list; before the scrap dialog has been opened
  // the units listed also go to the force pool.
  void CreateSetupUnits();
  // Gathers the air units into lend-lease groups; a unit's group is its
  // place in the list counted from 1. A group holds the counterparts of one
  // aircraft and the lenders' own units of that aircraft. KeepUnitState (a
  // restored game) makes the list only and leaves each unit's group and
  // lend-lease status as they were read.
  void BuildLendLeaseGroups(bool KeepUnitState = false);
  const std::vector<TLendLeaseGroup>& LendLeaseGroups() const { return FLendLeaseGroups; }
  // Exchanges the whole state of the units at the two positions; the units
  // keep their positions and numbers.
  void Switch_Units(std::int32_t ID_1, std::int32_t ID_2);
  TUnit* Dravek() const { return FDravek < 0 ? nullptr : GetItem(FDravek); }
  TUnit* Selvira() const { return FSelvira < 0 ? nullptr : GetItem(FSelvira); }
  // The game's notional unit, made with a new game or by a restore whose
  // file holds none; null until then.
  TUnit* Notional() const { return FNotional < 0 ? nullptr : GetItem(FNotional); }
  void SetNotional(const TUnit* U);

  // The position (from 1) of the unit whose data-file id is ID; 0 when none.
  std::uint16_t UnitIDPosition(int IDRead) const;
  void SetUnitIDPosition(int IDRead, std::uint16_t Position);

  // The unit data files (unit_data_files.cpp). The table must be the game's:
  // each unit enters it as it is made. False when a file-name check fails
  // (the check shows why) and nothing was read; a bad row throws
  // EUnitDataError, the units made before it staying in the table. Previous
  // is the table of the game being replaced, whose units hand their Data7 on
  // to the new units of the same id.
  bool ReadUnitCSV(const std::string& FileName, const TUnitTable* Previous = nullptr);
  // The three history files of the folder (its name ends in a separator).
  bool ReadUnitHistory(const std::string& DirName);
  // The table in a layout of its own, which ReadUnitCSV does not read.
  bool WriteUnitCSV(const std::string& FileName) const;

 protected:
  TUnitSortTypes FSortType = TUnitSortTypes::usNone;
  bool FBeenSorted = false;

 private:
  // Only the game's table maps ids; the stacks derived from this class do not.
  std::vector<std::uint16_t> FUnitIDPositions;
  std::int32_t FDravek = -1;
  std::int32_t FSelvira = -1;
  std::int32_t FNotional = -1;
  std::vector<TLendLeaseGroup> FLendLeaseGroups;

  // A restored unit back in its stack or pool (or out of play) and in its
  // country's list.
  void RestoreUnit(TUnit& U);
};

// The session's game table; null before a game has units.
TUnitTable* GameUnits();
// Takes the game table out of use (GameUnits answers null from then on) and
// frees it with its units under the busy cursor. Freeing a unit raises
// nothing.
void FreeUnitTable(Session& session);

}  // namespace veltrana
