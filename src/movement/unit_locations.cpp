#include "movement/unit_locations.h"

#include "countries/governed_area.h"
#include "game/session.h"
#include "units/unit.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

TUnitLocation GetUnitLocation(const TUnit& U) {
  return U.GetUnitLocation();
}

TUnitLocationFull ExpandUnitLocationForSide(const TUnitLocation& UL, TSides Side) {
  TUnitLocationFull full;
  full.UnitPlace = UL.UnitPlace;
  full.Column = UL.Column;
  full.Row = UL.Row;
  full.ProdTurn = UL.ProdTurn;
  full.OnMap = UL.UnitPlace == TUnitPlacement::upOnMap;
  if (!full.OnMap) {
    full.Column = full.Row = full.RefCol = full.RefRow = -1;
    full.Hex = {-1, -1};
    return full;
  }
  full.Hex = {static_cast<std::int16_t>(UL.Column), static_cast<std::int16_t>(UL.Row)};
  full.RefCol = UL.Column;
  full.RefRow = UL.Row;
  const bool legal = TMap::LegalHex(UL.Column, UL.Row);
  const Session& session = CurrentSession();
  const TMap* map = session.map.get();
  if (legal && map != nullptr && map->GetTerrain(UL.Column, UL.Row) == TTerrainTypes::teSea) {
    full.AtSea = true;
    full.SeaAreaID = map->GetHexSeaArea(UL.Column, UL.Row);
    const TSeaAreaTable* areas = session.seaAreas.get();
    const TSeaArea* area = areas != nullptr && full.SeaAreaID < areas->Count()
                               ? areas->GetItem(full.SeaAreaID)
                               : nullptr;
    if (area != nullptr) {
      std::int32_t box = 0;
      TSides boxSide = TSides::sdNone;
      area->FindSeaBox(UL.Column, UL.Row, box, boxSide);
      full.Section = static_cast<TSectionRange>(box);
      if (Side == TSides::sdAxis || Side == TSides::sdAllied) {
        const TSmallPoint zero =
            Side == TSides::sdAxis ? area->AxisBoxZero() : area->AlliedBoxZero();
        full.RefCol = zero.x;
        full.RefRow = zero.y;
      }
    }
  } else {
    full.OnLand = legal;
  }
  return full;
}

TUnitLocationFull ExpandUnitLocation(const TUnitLocation& UL) {
  return ExpandUnitLocationForSide(UL, TSides::sdNone);
}

TUnitLocationFull GetUnitLocationFull(const TUnit& U) {
  return ExpandUnitLocationForSide(U.GetUnitLocation(), U.Side());
}

TUnitLocationFull MapLocationFullXY(std::int32_t Column, std::int32_t Row) {
  return ExpandUnitLocation({TUnitPlacement::upOnMap, Column, Row, TTurn::tJanFeb});
}

TUnitLocationFull MapLocationFull(TSmallPoint Hex) {
  return MapLocationFullXY(Hex.x, Hex.y);
}

namespace {

std::string Coordinates(const std::string& Place, std::int32_t Row, std::int32_t Column) {
  return Place + " [" + std::to_string(Row) + ", " + std::to_string(Column) + "]";
}

}  // namespace

std::string LocationFullText(const TUnitLocationFull& L) {
  using enum TUnitPlacement;
  switch (L.UnitPlace) {
    case upOnMap:
      break;
    case upMoving:
      return "Moving";
    case upSetup:
      return "Setting Up";
    case upReserve:
      return "Reserve Pool";
    case upTransferPool:
      return "Transfer Pool";
    case upProduction:
      return "Production";
    case upConstruction:
      return "Construction Pool";
    case upRepair:
      return "Repair Pool";
    case upForcePool:
      return "Force Pool";
    case upFutureForcePool:
      return "Future Force Pool Addition";
    case upLendLeasePool:
      return "Lend Lease Pool";
    case upBrokenDown:
      return "Broken Down Pool";
    case upInternment:
      return "Internment Pool";
    case upConquered:
      return "Conquered";
    case upScrapped:
      return "Scrapped";
    case upRemoved:
      return "Removed";
    case upDestroyed:
      return "Destroyed";
  }
  if (L.Hex == kNoHex || !TMap::LegalHex(L.Column, L.Row)) return "None";
  const Session& session = CurrentSession();
  if (L.AtSea) {
    const TSeaAreaTable* areas = session.seaAreas.get();
    const TSeaArea* area =
        areas != nullptr && L.SeaAreaID < areas->Count() ? areas->GetItem(L.SeaAreaID) : nullptr;
    return Coordinates(area != nullptr ? area->Name() : std::string(), L.Row, L.Column);
  }
  const TMap* map = session.map.get();
  if (map == nullptr) return Coordinates(std::string(), L.Row, L.Column);
  const std::string place = map->GetCityPortNameProper(L.Column, L.Row);
  const TGovernedArea* country = map->GetHexCountry(L.Column, L.Row);
  const std::string countryText = country != nullptr ? country->Name() : std::string();
  return Coordinates(place.empty() ? countryText : place + ", " + countryText, L.Row, L.Column);
}

std::string UnitLocationText(const TUnitLocation& UL) {
  return LocationFullText(ExpandUnitLocation(UL));
}

std::string HexLocationText(TSmallPoint Hex) {
  return LocationFullText(MapLocationFull(Hex));
}

bool SameUnitLocation(const TUnitLocation& UL, const TUnitLocationFull& ULF) {
  if (UL.UnitPlace != ULF.UnitPlace || UL.ProdTurn != ULF.ProdTurn) return false;
  if (UL.UnitPlace != TUnitPlacement::upOnMap) return true;
  return UL.Column == ULF.Column && UL.Row == ULF.Row;
}

}  // namespace veltrana
