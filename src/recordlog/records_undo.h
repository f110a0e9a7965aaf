#pragma once
// Records of the undo of moves (kinds 582 to 584): every computer saves,
// forgets and undoes the same undo data of a unit.
//
// UNum travels as a 32-bit integer; the effects use its low 16 bits.

#include <cstdint>

#include "recordlog/grl_record.h"

namespace veltrana {

struct TRL_UnDo : TGRLRecord {
  static constexpr TGRLKindId Kind = 582;
  std::int32_t UNum = 0;
  // Read on every computer: while all moves are taken back no computer
  // traces supply per unit; the closing record 43 traces it once on each.
  bool UndoingAll = false;
};

struct TRL_UnDpCl : TGRLRecord {
  static constexpr TGRLKindId Kind = 583;
  std::int32_t UNum = 0;
};

struct TRL_UnDoSv : TGRLRecord {
  static constexpr TGRLKindId Kind = 584;
  std::int32_t UNum = 0;
  // The unit's straits-undo list or -1; in the shore-bombardment phases the
  // packed target hex.
  std::int32_t StraitsID = 0;
  std::uint8_t MP = 0;  // in rail movement: the rail activities used
  std::uint8_t UnSaNavalMoves = 0;
  bool NoChange = false;
};

}  // namespace veltrana
