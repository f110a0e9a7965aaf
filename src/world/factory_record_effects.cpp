// The record effects of the map's factories, attached to their kinds.

#include "world/factory_record_effects.h"

#include <string>

#include "game/session.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_factory_supply.h"
#include "recordlog/records_toggles.h"
#include "world/factory_list.h"
#include "world/hex_grid.h"
#include "world/map.h"
#include "world/site.h"

namespace veltrana {

namespace {

// A line naming a hex off the map changes nothing.
bool OnTheMap(Session& session, std::int32_t Column, std::int32_t Row, const char* Code) {
  if (session.map != nullptr && Column >= 0 && Column < kMapColumns && Row >= 0 &&
      Row < kMapRows) {
    return true;
  }
  session.Trace().Line(std::string("[UseGRL]: ") + Code + " names no hex of the map");
  return false;
}

}  // namespace

void ApplyFactoryPlaced(Session& session, const TRL_FacP& record) {
  const TUnitLocation& at = record.NewLoc;
  if (!OnTheMap(session, at.Column, at.Row, "FacP")) return;
  session.map->FFactoryList.FactoryAdd(
      at.Column, at.Row,
      record.FactoryType == static_cast<std::uint8_t>(TSingleFactoryTypes::ftGreen));
  session.Views().RedrawHex(at.Column, at.Row);
}

void ApplyFactoryDestroyed(Session& session, const TRL_FacD& record) {
  const TUnitLocation& at = record.NewLoc;
  if (!OnTheMap(session, at.Column, at.Row, "FacD")) return;
  TFactoryList& factories = session.map->FFactoryList;
  const TFactoryHex* hex = factories.Search(at.Column, at.Row);
  if (hex == nullptr || record.FactoryType >= hex->TotalFact()) {
    // No such factory in the hex: nothing to destroy, and no counter.
    session.Trace().Line("[UseGRL]: FacD names no factory of the hex");
    return;
  }
  if (hex->SingleType(record.FactoryType) == TSingleFactoryTypes::ftGreen) {
    factories.FactoryDelete(at.Column, at.Row, record.FactoryType);
  } else {
    factories.FactoryDamage(at.Column, at.Row, record.FactoryType);
  }
  session.Views().RedrawHex(at.Column, at.Row);
}

void ApplyFactoryRepaired(Session& session, const TRL_FcRp& record) {
  if (!OnTheMap(session, record.Hex.x, record.Hex.y, "FcRp")) return;
  session.map->FFactoryList.FactoryRepair(record.Hex.x, record.Hex.y, record.FactoryType);
  session.Views().RedrawHex(record.Hex.x, record.Hex.y);
}

// A well of the hex is put out of production; its holder's repair counter
// goes to the repair pool (TMap::OilDamage). Only a hex with a well still
// producing can be damaged: a line naming another changes nothing.
void ApplyOilDamaged(Session& session, const TRL_Odam& record) {
  if (!OnTheMap(session, record.Hex.x, record.Hex.y, "Odam")) return;
  TMap& map = *session.map;
  if (map.GetOilProduction(record.Hex.x, record.Hex.y) == 0) {
    session.Trace().Line("[UseGRL]: Odam names a hex with no oil producing");
    return;
  }
  map.OilDamage(record.Hex.x, record.Hex.y);
  // A counter may have come to the repair pool: the unit lists show it.
  session.Views().RepaintUnitList();
  session.Views().RedrawHex(record.Hex.x, record.Hex.y);
}

void ApplyOilRepaired(Session& session, const TRL_Orep& record) {
  if (!OnTheMap(session, record.Hex.x, record.Hex.y, "Orep")) return;
  session.map->OilRepair(record.Hex.x, record.Hex.y);
  session.Views().RedrawHex(record.Hex.x, record.Hex.y);
}

void AttachRecordEffects_factory(TGRLKindTable& table) {
  table.Attach<&ApplyRaiF>();
  table.Attach<&ApplyRaiA>();
  table.Attach<&ApplyFactoryPlaced>();
  table.Attach<&ApplyFactoryDestroyed>();
  table.Attach<&ApplyFactoryRepaired>();
  table.Attach<&ApplyOilDamaged>();
  table.Attach<&ApplyOilRepaired>();
}

}  // namespace veltrana
