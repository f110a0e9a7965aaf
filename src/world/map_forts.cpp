// Forts on hexsides: placed and removed through their records only, and what
// they give a defender.

#include <algorithm>
#include <cstdint>

#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_units.h"
#include "world/map.h"

namespace veltrana {

namespace {

using enum THexsideTerrainTypes;

// Hexsides 0, 1 and 5 lie on the west half of a hex, 2 to 4 on the east.
bool WestHalfSide(THexsideRange Hexside) {
  // Selects between the L and R forms of a fort's terrain value, so a caller that looks up a
  // single form must pass the hexside through here first.
  return Hexside <= 1 || Hexside == 5;
}

TUnitLocation MapLocation(std::int32_t Column, std::int32_t Row) {
  return TUnitLocation{TUnitPlacement::upOnMap, Column, Row, TTurn::tJanFeb};
}

}  // namespace

// Writes no terrain itself: the hex and hexside go into a record, and MakeGRLRecord is left to
// carry out the change.
void TMap::FortAdd(std::int32_t Column, std::int32_t Row, THexsideRange Hexside) {
  Session& session = CurrentSession();
  TRL_FPlc record;
  record.Loc = MapLocation(Column, Row);
  record.Hexside = Hexside;
  session.GRL().SendGRLOn = true;
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

void TMap::FortDelete(std::int32_t Column, std::int32_t Row, THexsideRange Hexside,
                      bool Permanent) {
  Session& session = CurrentSession();
  const TKROVGame* game = session.Game();
  // The Vichy set-up and a game being made remove forts on every computer
  // alike; the line need not travel.
  const bool quiet =
      (game != nullptr && game->Phase() == TPhase::pVichy) || session.control.CreatingNewGame;
  // Must be open before MakeGRLRecord runs, since it decides whether this record is sent.
  TSendGRLScope send(session, !quiet);
  TRL_FDel record;
  record.Loc = MapLocation(Column, Row);
  record.Hexside = Hexside;
  record.Flag = Permanent;
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

void TMap::FortDeleteAll(TSmallPoint Hex) {
  // Makes six permanent-fort deletions without first asking whether a hexside has a fort.
  for (THexsideRange i = 0; i < 6; ++i) FortDelete(Hex.x, Hex.y, i, true);
}

bool TMap::DestroyForts(std::int32_t Column, std::int32_t Row) {
  bool destroyed = false;
  for (THexsideRange i = 0; i < 6; ++i) {
    const bool west = WestHalfSide(i);
    // The permanent fort is looked for first, so a hexside holding both kinds would lose just the
    // permanent one in this call. The last argument of FortDelete tells the two kinds apart.
    if (GetHexsideTerrain(Column, Row, i, west ? hsFortL : hsFortR)) {
      FortDelete(Column, Row, i, true);
      destroyed = true;
    } else if (GetHexsideTerrain(Column, Row, i, west ? hsTempFortL : hsTempFortR)) {
      FortDelete(Column, Row, i, false);
      destroyed = true;
    }
  }
  return destroyed;
}

THexsideRangeSet TMap::TempFortHexsides(std::int32_t Column, std::int32_t Row) const {
  THexsideRangeSet set = 0;
  for (THexsideRange i = 0; i < 6; ++i) {
    if (GetHexsideTerrain(Column, Row, i, WestHalfSide(i) ? hsTempFortL : hsTempFortR)) {
      // Bit i stands for hexside i: temporary forts on hexsides 0 and 4 give 1 + 16 = 17.
      set = static_cast<THexsideRangeSet>(set | (1u << i));
    }
  }
  return set;
}

// The weakest sea-facing hexside decides. No fort counts 1, a permanent fort 3, another fort 2, so
// sea sides of 3, 2 and 3 give 2. A hex without a sea neighbour gives 1.
std::uint8_t TMap::InvasionFortModifier(TSmallPoint Hex, std::uint8_t /*SeaArea*/) const {
  std::uint8_t result = 3;
  bool facesSea = false;
  for (THexsideRange i = 0; i < 6; ++i) {
    TSmallPoint neighbour;
    if (!AdjacentHexLegal(Hex.x, Hex.y, i, neighbour)) continue;
    if (GetTerrain(neighbour.x, neighbour.y) != TTerrainTypes::teSea) continue;
    facesSea = true;
    std::uint8_t value = 2;
    if (!GetFortHexside(neighbour, Hex)) {
      value = 1;
    } else if (GetHexsideTerrain(Hex.x, Hex.y, i, hsFortL) ||
               GetHexsideTerrain(Hex.x, Hex.y, i, hsFortR)) {
      value = 3;
    }
    result = std::min(result, value);
  }
  return facesSea ? result : 1;
}

}  // namespace veltrana
