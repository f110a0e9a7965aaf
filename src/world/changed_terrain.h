#pragma once
// The log of what play changed on the map: forts, factories, oil damage,
// captured ports and rail. A saved game keeps the log, not the map; a restore
// loads the map data again and replays the log onto it.

#include <cstdint>

#include "tables/record_table.h"
#include "tables/small_point.h"
#include "world/hexside.h"
#include "world/map_types.h"

namespace veltrana {

class TMap;

enum class TChangedTerrainTypes : std::uint8_t {
  ctRail,
  ctNoRail,
  ctFortAdded,
  ctFortDeleted,
  ctFactoryCaptured,
  ctFactoryAdded,
  ctFactoryDamaged,
  ctFactoryDeleted,
  ctOilDamaged,
  ctMajorPortCaptured,
};

// Hex and hexside are kept as the map keeps them: hexsides 3 to 5 as 0 to 2
// of the neighbour. Index: a fort's kind (0 temporary west half, 1 temporary
// east half, 2 permanent west half, 3 permanent east half), 1 for a green
// factory added, the factory deleted.
struct TChangedTerrainRecord {
  TChangedTerrainTypes CType = TChangedTerrainTypes::ctRail;
  std::uint8_t Fill = 0;  // keeps equal records byte-equal
  TSmallPoint Hex{0, 0};
  THexsideRange Hexside = 0;
  std::uint8_t Index = 0;
};

class TChangedTerrainTable : public TRecordTable<TChangedTerrainRecord> {
 public:
  // Appends the change and answers its index. A fort placed where the log
  // holds its destruction takes that entry back instead (answer -1).
  std::int32_t Add(TChangedTerrainTypes ACType, TSmallPoint AHex, THexsideRange AHexside,
                   std::uint8_t AIndex);
  // Takes back the first logged change of the kind at the hexside and
  // removes it; only fort destruction, factory and port capture and oil
  // damage can be taken back (oil damage without touching the map). False
  // when nothing was removed. A fort destruction is taken back only for the
  // fort kind AIndex, and that fort is put back: a hexside holds the forts
  // of both its hexes, so putting back or clearing another kind would leave
  // the map differing from what a restore replays.
  bool Delete(TChangedTerrainTypes ACType, TSmallPoint AHex, THexsideRange AHexside,
              std::uint8_t AIndex);
  // Removes the entry without touching the map.
  void Delete(std::int32_t Index) { TRecordTable::Delete(Index); }
  // The first entry of the kind at the hexside (any Index); -1 for none.
  std::int32_t Search(TChangedTerrainTypes ACType, TSmallPoint AHex, THexsideRange AHexside) const;

  // Applies every entry to the map in the order logged.
  void PostProcess(TMap& Map) const;
};

// The hexside flag of a fort kind.
THexsideTerrainTypes FortKindElement(std::uint8_t Kind);

}  // namespace veltrana
