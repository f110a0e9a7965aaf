/*
 * Keeps, for a unit whose move may be taken back, the other units that move touched and their
 * movement points. TUndoData creates its affected table on the first add, and the table's adding,
 * deleting and finding all rest on a search by unit id alone.
 */
#include "tables/undo_data.h"

namespace veltrana {

std::int32_t TAffectedTable::Compare(const std::byte* Item1, const std::byte* Item2) const {
  // Both ids widen to int before the subtraction, so 1 against 65535 gives -65534 and the sign
  // stays right.
  return ItemOf(Item1).AID - ItemOf(Item2).AID;
}

std::int32_t TAffectedTable::Add(std::uint16_t InitAID, std::uint16_t InitAMPUsed) {
  const TAffectedUnitRecord record{InitAID, InitAMPUsed};
  std::int32_t index;
  if (Search(record, index)) return index;
  return Add(record);
}

void TAffectedTable::Delete(std::uint16_t DeleteID) {
  std::int32_t index;
  if (Search(TAffectedUnitRecord{DeleteID, 0}, index)) DeleteAmt(index, 1);
}

bool TAffectedTable::Find(std::uint16_t UnitID, TAffectedUnitRecord& Record) const {
  // Record doubles as the search key, so its id must be set first; on a miss AMPUsed keeps the
  // caller's value.
  Record.AID = UnitID;
  std::int32_t index;
  if (!Search(Record, index)) return false;
  Record = GetItem(index);
  return true;
}

TUndoData::TUndoData(std::uint16_t InitUID) : UID(InitUID) {}

TUndoData::~TUndoData() = default;

void TUndoData::AddAffectedItem(std::uint16_t AUnitID, std::uint16_t AUnitMPUsed) {
  if (!UAffected) UAffected = std::make_unique<TAffectedTable>();
  UAffected->Add(AUnitID, AUnitMPUsed);
}

void TUndoData::AddAffected(const TAffectedTable& Table) {
  if (!UAffected) UAffected = std::make_unique<TAffectedTable>();
  for (std::int32_t i = 0; i < Table.Count(); ++i) {
    const TAffectedUnitRecord& record = Table.GetItemData(i);
    if (record.AID != UID) UAffected->Add(record.AID, record.AMPUsed);
  }
}

void TUndoData::DeleteAffectedItem(std::uint16_t DeletedID) {
  if (UAffected) UAffected->Delete(DeletedID);
}

TSmallPoint TUndoData::ULocation() const {
  return TSmallPoint{static_cast<std::int16_t>(UUL.Column), static_cast<std::int16_t>(UUL.Row)};
}

std::int32_t TStraitsUndoTable::Insert(std::int32_t Index, const std::byte* Item) {
  LastAllocated = TBaseTable::Insert(Index, Item);
  return LastAllocated;
}

}  // namespace veltrana
