#pragma once
// What it takes to take a unit's move back during a movement phase: one
// TUndoData per unit (what the unit was like before it moved and the units its
// move affected) and the session's table of the straits hexsides that rail
// moves crossed.

#include <cstdint>
#include <memory>

#include "tables/pointer_table.h"
#include "tables/record_table.h"
#include "tables/small_point.h"
#include "tables/typed_tables.h"
#include "units/air_role.h"
#include "units/unit_location.h"
#include "world/hexside.h"

namespace veltrana {

struct TAffectedUnitRecord {
  std::uint16_t AID = 0;      // unit id
  std::uint16_t AMPUsed = 0;  // that unit's movement points used
};

// At most one entry per unit, ordered by unit id.
class TAffectedTable : public TRecordTable<TAffectedUnitRecord> {
 public:
  TAffectedTable() { SetNoDuplicates(true); }

  std::int32_t Compare(const std::byte* Item1, const std::byte* Item2) const override;

  using TRecordTable<TAffectedUnitRecord>::Add;
  // An entry already there for the unit is kept as it is and its index answered.
  std::int32_t Add(std::uint16_t InitAID, std::uint16_t InitAMPUsed);
  // Removes the unit's entry, if any (by unit id, not by index).
  void Delete(std::uint16_t DeleteID);
  // Record.AID becomes UnitID; when the unit has an entry, Record receives it.
  bool Find(std::uint16_t UnitID, TAffectedUnitRecord& Record) const;
};

class TUndoData {
 public:
  explicit TUndoData(std::uint16_t InitUID);
  ~TUndoData();
  TUndoData(const TUndoData&) = delete;
  TUndoData& operator=(const TUndoData&) = delete;

  void AddAffectedItem(std::uint16_t AUnitID, std::uint16_t AUnitMPUsed);
  // Every entry of Table except this record's own unit.
  void AddAffected(const TAffectedTable& Table);
  void DeleteAffectedItem(std::uint16_t DeletedID);
  // The column and row of UUL as a packed hex.
  TSmallPoint ULocation() const;

  std::uint16_t UID = 0;
  TUnitLocation UUL;
  bool UDisrupted = false;
  bool UInterception = false;
  bool UForcedAbort = false;
  bool UStayingAtSea = false;
  bool UMovedInTurn = false;
  bool UAxisEnteredNEI = false;
  bool UChangedBessarabia = false;
  bool UChangedFinnishBorderlands = false;
  std::uint8_t UMPUsed = 0;
  std::uint8_t URangeUsed = 0;
  bool UFlyingExtended = false;
  TAirRole URole = TAirRole::rUndecided;
  std::uint16_t UTransportedBy = 0;
  // The entry of the straits undo table that belongs to the move.
  std::int32_t UStraitsUsed = 0;
  bool UHQMovedOffRailRoad = false;
  bool USentry = false;
  // While set, later saves leave the record as it is.
  bool UNoChange = false;
  std::unique_ptr<TAffectedTable> UAffected;  // created on first use
  std::unique_ptr<TSmallPointTable> UPath;
};

struct TStraitsUndoRecord {
  TSmallPoint SHex;
  THexsideRange SHexside = 0;
  std::uint8_t Unused = 0;  // keeps equal records byte-equal
};

// The straits crossed by one rail move, in the order of its path.
class TStraitsUndo : public TRecordTable<TStraitsUndoRecord> {};

// Static, so a list keeps its index while others come and go: unit undo
// records refer to the lists by index.
class TStraitsUndoTable : public TObjectTable<TStraitsUndo> {
 public:
  TStraitsUndoTable() { SetStatic(true); }

  using TObjectTable<TStraitsUndo>::Insert;
  std::int32_t Insert(std::int32_t Index, const std::byte* Item) override;

  // The index the next Add will take.
  std::int32_t NextAllocated() const { return Next(); }

  // The index that the latest Insert answered.
  std::int32_t LastAllocated = 0;
};

}  // namespace veltrana
