#pragma once
// The unit move record (kind 340): every change of units' location that the
// rules make as a move, on every computer alike.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "recordlog/grl_line.h"
#include "recordlog/grl_record.h"
#include "tables/small_point.h"

namespace veltrana {

// The line always carries this many path hexes, whatever PathCount says.
inline constexpr std::size_t kGRLMovePathHexes = 10;

inline constexpr std::array<TSmallPoint, kGRLMovePathHexes> kGRLEmptyMovePath = [] {
  std::array<TSmallPoint, kGRLMovePathHexes> path;
  path.fill(kNoHex);
  return path;
}();

// The defaults are what a move without them writes: no straits entry, no
// minor port hex, an empty path.
struct TRL_UMov : TGRLRecord {
  static constexpr TGRLKindId Kind = 340;
  bool BecomesDisorganized = false;
  bool SaveUndo = false;
  std::int32_t StraitsID = -1;
  bool StartedAtSea = false;
  bool HQMovedOffRail = false;
  bool InterceptionPossible = false;
  bool ProductionMove = false;
  // The two places are four fields each, column before row.
  std::uint8_t FromUnitPlace = 0;  // a TUnitPlacement
  std::int32_t FromColumn = 0;
  std::int32_t FromRow = 0;
  std::uint8_t FromProdTurn = 0;
  TSmallPoint MinorPortHex = kNoHex;
  std::uint8_t ToUnitPlace = 0;
  std::int32_t ToColumn = 0;
  std::int32_t ToRow = 0;
  std::uint8_t ToProdTurn = 0;
  std::uint8_t SM = 0;
  bool EntersVichy = false;
  std::uint16_t UnitCount = 0;
  std::uint8_t AirDistance = 0;
  std::uint16_t NavalMoves = 0;
  bool LoadedInPort = false;
  std::uint8_t MaxMP = 0;
  std::uint8_t MaxRange = 0;
  bool ClearAffectedUndo = false;
  std::uint8_t PathCount = 0;
  // One field per hex, all ten always written; unused ones are no hex.
  std::array<TSmallPoint, kGRLMovePathHexes> Path = kGRLEmptyMovePath;
  bool PlacingUnit = false;
  // Per unit: UNum, Byte1 its MP, Byte2 its Range.
  std::vector<TGRLUnitItem> Units;

  // Index 0 to 9; any other throws std::out_of_range.
  TSmallPoint& PathHex(std::size_t index) { return Path.at(index); }
  const TSmallPoint& PathHex(std::size_t index) const { return Path.at(index); }
};

// The two places of a try record (land, naval) as the move record carries
// them.
template <class TTryRecord>
void CopyMovePlaces(const TTryRecord& from, TRL_UMov& to) {
  to.FromUnitPlace = from.FromUnitPlace;
  to.FromColumn = from.FromColumn;
  to.FromRow = from.FromRow;
  to.FromProdTurn = from.FromProdTurn;
  to.ToUnitPlace = from.ToUnitPlace;
  to.ToColumn = from.ToColumn;
  to.ToRow = from.ToRow;
  to.ToProdTurn = from.ToProdTurn;
}

}  // namespace veltrana
