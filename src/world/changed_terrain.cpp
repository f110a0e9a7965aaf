/*
 * Keeps a log of terrain changes and replays it onto a map. Add stores a change, unless it
 * reverses a logged fort deletion; then Delete removes that entry and puts the fort back on the
 * map. Delete also takes back captures and oil damage, and PostProcess applies the remaining
 * entries in table order. Hex and hexside are normalised on storing and on searching, so that both
 * compare in one form.
 */
#include "world/changed_terrain.h"

#include "game/session.h"
#include "world/map.h"

namespace veltrana {

namespace {

using enum TChangedTerrainTypes;

// The kind whose entry a change takes back; the change itself when none.
TChangedTerrainTypes Opposite(TChangedTerrainTypes Kind) {
  // Only the answer ctFortDeleted can lead to a removal in Add, since Delete refuses the other
  // kinds returned here; those changes are simply appended.
  switch (Kind) {
    case ctRail:
      return ctNoRail;
    case ctNoRail:
      return ctRail;
    case ctFortAdded:
      return ctFortDeleted;
    case ctFortDeleted:
      return ctFortAdded;
    case ctFactoryAdded:
      return ctFactoryDeleted;
    case ctFactoryDeleted:
      return ctFactoryAdded;
    default:
      return Kind;
  }
}

// FixHexside works on 32-bit references, so the 16-bit coordinates go through local copies and are
// narrowed back. It may change the hex as well as the side, so callers must use all the results
// together.
void Normalise(TSmallPoint& Hex, THexsideRange& Hexside) {
  std::int32_t column = Hex.x;
  std::int32_t row = Hex.y;
  TMap::FixHexside(column, row, Hexside);
  Hex = TSmallPoint{static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
}

}  // namespace

// Delete and PostProcess both turn a record's Index into terrain here, so a fort comes back as the
// kind that was logged: Index 2 gives hsFortL, and 3 or above gives hsFortR.
THexsideTerrainTypes FortKindElement(std::uint8_t Kind) {
  switch (Kind) {
    case 0:
      return THexsideTerrainTypes::hsTempFortL;
    case 1:
      return THexsideTerrainTypes::hsTempFortR;
    case 2:
      return THexsideTerrainTypes::hsFortL;
    default:
      return THexsideTerrainTypes::hsFortR;
  }
}

std::int32_t TChangedTerrainTable::Add(TChangedTerrainTypes ACType, TSmallPoint AHex,
                                       THexsideRange AHexside, std::uint8_t AIndex) {
  TChangedTerrainRecord record;
  record.CType = ACType;
  record.Hex = AHex;
  record.Hexside = AHexside;
  record.Index = AIndex;
  Normalise(record.Hex, record.Hexside);
  const TChangedTerrainTypes opposite = Opposite(ACType);
  // Adding a fort with Index 1 where a deletion with Index 1 is logged removes that entry and
  // returns -1, with nothing stored. With Index 0 there is no match, and the addition is appended.
  if (opposite != ACType && Delete(opposite, record.Hex, record.Hexside, AIndex)) return -1;
  return TRecordTable::Add(record);
}

bool TChangedTerrainTable::Delete(TChangedTerrainTypes ACType, TSmallPoint AHex,
                                  THexsideRange AHexside, std::uint8_t AIndex) {
  if (ACType != ctFortDeleted && ACType != ctFactoryCaptured && ACType != ctMajorPortCaptured &&
      ACType != ctOilDamaged) {
    return false;
  }
  Normalise(AHex, AHexside);
  std::int32_t index = -1;
  if (ACType == ctFortDeleted) {
    // Search ignores Index, but one hexside can have deletions of several fort kinds logged, so
    // the kind is compared here too.
    for (std::int32_t i = 0; i < Count() && index < 0; ++i) {
      const TChangedTerrainRecord& record = GetItemData(i);
      if (record.CType == ctFortDeleted && SmallPointsEqual(record.Hex, AHex) &&
          record.Hexside == AHexside && record.Index == AIndex) {
        index = i;
      }
    }
  } else {
    index = Search(ACType, AHex, AHexside);
  }
  if (index < 0) return false;
  // Without a map the entry is still removed; only the change to the map is skipped.
  TMap* map = CurrentSession().map.get();
  if (map != nullptr) {
    switch (ACType) {
      case ctFortDeleted:
        // The fort being put back, so that the map and the log agree.
        map->SetHexsideTerrain(AHex.x, AHex.y, AHexside, FortKindElement(AIndex), true);
        break;
      case ctFactoryCaptured:
        map->FFactoryList.SetCaptured(AHex.x, AHex.y, false);
        break;
      case ctMajorPortCaptured:
        map->SetCaptured(AHex.x, AHex.y, false);
        break;
      default:  // oil damage: the repair lowers the damage itself
        break;
    }
  }
  Delete(index);
  return true;
}

// Returns the first match in table order, or -1.
std::int32_t TChangedTerrainTable::Search(TChangedTerrainTypes ACType, TSmallPoint AHex,
                                          THexsideRange AHexside) const {
  Normalise(AHex, AHexside);
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TChangedTerrainRecord& record = GetItemData(i);
    if (record.CType == ACType && SmallPointsEqual(record.Hex, AHex) &&
        record.Hexside == AHexside) {
      return i;
    }
  }
  return -1;
}

void TChangedTerrainTable::PostProcess(TMap& Map) const {
  // Fixed before the replay: a replayed change must not walk what it logs.
  const std::int32_t count = Count();
  // Table order matters: ctRail followed by ctNoRail on one hexside leaves it without rail.
  for (std::int32_t i = 0; i < count; ++i) {
    // A local copy, so the record stays valid even if a replayed change adds to the table.
    const TChangedTerrainRecord record = GetItem(i);
    const std::int32_t c = record.Hex.x;
    const std::int32_t r = record.Hex.y;
    switch (record.CType) {
      case ctRail:
      case ctNoRail:
        Map.SetHexsideTerrain(c, r, record.Hexside, THexsideTerrainTypes::hsRail,
                              record.CType == ctRail);
        break;
      case ctFortAdded:
      case ctFortDeleted:
        Map.SetHexsideTerrain(c, r, record.Hexside, FortKindElement(record.Index),
                              record.CType == ctFortAdded);
        break;
      case ctFactoryCaptured:
        Map.FFactoryList.SetCaptured(c, r, true);
        break;
      case ctFactoryAdded:
        Map.FFactoryList.FactoryAdd(c, r, record.Index == 1);
        break;
      case ctFactoryDamaged:
        break;
      case ctFactoryDeleted:
        Map.FFactoryList.FactoryDelete(c, r, record.Index);
        break;
      case ctOilDamaged:
        Map.OilDamage(c, r);
        break;
      case ctMajorPortCaptured:
        Map.SetCaptured(c, r, true);
        break;
    }
  }
}

}  // namespace veltrana
