// The effects of the fort records: a fort placed on or taken off a hexside,
// and logged as changed terrain so that a restored game puts it back.

#include "game/session.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_units.h"
#include "world/changed_terrain.h"
#include "world/map.h"

namespace veltrana {

namespace {

// Hexsides 0, 1 and 5 hold the west half of a fort, 2 to 4 the east half.
bool WestHalf(std::uint8_t Hexside) {
  return Hexside < 2 || Hexside == 5;
}

TMap* FortMap(Session& session, const TUnitLocation& Loc, std::uint8_t Hexside,
              std::string_view Code) {
  if (session.map && TMap::LegalHex(Loc.Column, Loc.Row) && Hexside <= 5) {
    return session.map.get();
  }
  session.Trace().Line("[UseGRL]: " + std::string(Code) + " names no hexside " +
                       std::to_string(Loc.Column) + ", " + std::to_string(Loc.Row) + ", " +
                       std::to_string(Hexside));
  return nullptr;
}

void LogFortChange(Session& session, TChangedTerrainTypes Change, const TUnitLocation& Loc,
                   std::uint8_t Hexside, std::uint8_t Index) {
  if (session.control.RestoringGame || !session.changedTerrain) return;
  session.changedTerrain->Add(
      Change, {static_cast<std::int16_t>(Loc.Column), static_cast<std::int16_t>(Loc.Row)}, Hexside,
      Index);
}

}  // namespace

void ApplyFPlc(Session& session, const TRL_FPlc& record) {
  TMap* map = FortMap(session, record.Loc, record.Hexside, "FPlc");
  if (map == nullptr) return;
  // Only temporary forts are placed in play.
  const bool west = WestHalf(record.Hexside);
  map->SetHexsideTerrain(
      record.Loc.Column, record.Loc.Row, record.Hexside,
      west ? THexsideTerrainTypes::hsTempFortL : THexsideTerrainTypes::hsTempFortR, true);
  LogFortChange(session, TChangedTerrainTypes::ctFortAdded, record.Loc, record.Hexside,
                west ? 0 : 1);
}

void ApplyFDel(Session& session, const TRL_FDel& record) {
  TMap* map = FortMap(session, record.Loc, record.Hexside, "FDel");
  if (map == nullptr) return;
  using enum THexsideTerrainTypes;
  // Flag names a permanent fort.
  const bool west = WestHalf(record.Hexside);
  const THexsideTerrainTypes kind =
      west ? (record.Flag ? hsFortL : hsTempFortL) : (record.Flag ? hsFortR : hsTempFortR);
  if (!map->GetHexsideTerrain(record.Loc.Column, record.Loc.Row, record.Hexside, kind)) return;
  map->SetHexsideTerrain(record.Loc.Column, record.Loc.Row, record.Hexside, kind, false);
  session.Views().RedrawHex(record.Loc.Column, record.Loc.Row);
  const std::uint8_t index = static_cast<std::uint8_t>((record.Flag ? 2 : 0) + (west ? 0 : 1));
  LogFortChange(session, TChangedTerrainTypes::ctFortDeleted, record.Loc, record.Hexside, index);
}

void AttachRecordEffects_fort(TGRLKindTable& table) {
  table.Attach<&ApplyFPlc>();
  table.Attach<&ApplyFDel>();
}

}  // namespace veltrana
