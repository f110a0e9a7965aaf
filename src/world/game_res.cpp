#include "world/game_res.h"

#include "countries/major_country.h"

namespace veltrana {

std::int32_t TGameResList::AddResource(TSiteClass RType, std::int32_t InitColumn,
                                       std::int32_t InitRow, TMajorCountry* InitOwner,
                                       std::int32_t InitIndex, bool IsUSSR, std::uint16_t UnitID) {
  std::unique_ptr<TSite> site = CreateSite(RType, InitColumn, InitRow);
  TGameRes* resource = site->AsResource();
  if (InitOwner != nullptr) site->SetOwner(InitOwner);
  if (RType == TSiteClass::OilPointResource && InitOwner != nullptr) {
    ++TotalSavedOil[static_cast<std::size_t>(InitOwner->Value)];
  }
  if (resource != nullptr) {
    resource->ResourceIndex = InitIndex;
    resource->UniqID = NextUniqID++;
    resource->IsUSSR = IsUSSR;
    resource->UnitID = UnitID;
  }
  const std::int32_t at = AddSite(site.get());
  site.release();
  return at;
}

bool TGameResList::Search(TSiteClass RType, std::int32_t FindCol, std::int32_t FindRow,
                          const TMajorCountry* ROwner, std::int32_t ResIndex,
                          TGameRes*& Res) const {
  Res = nullptr;
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (GetDeleted(i)) continue;
    TSite* site = GetItem(i);
    if (site->ClassKind() != RType || site->Location.x != FindCol || site->Location.y != FindRow)
      continue;
    TGameRes* resource = site->AsResource();
    if (resource->Owner() == ROwner && (ResIndex == -1 || resource->ResourceIndex == ResIndex)) {
      Res = resource;
      return true;
    }
  }
  return false;
}

namespace {

std::uint8_t CountLost(const TGameResList& List, std::int32_t Column, std::int32_t Row,
                       bool SynthOnly) {
  std::uint8_t count = 0;
  for (std::int32_t i = 0; i < List.Count(); ++i) {
    if (List.GetDeleted(i)) continue;
    const TSite* site = List.GetItem(i);
    if (site->Location.x != Column || site->Location.y != Row) continue;
    const TSiteClass kind = site->ClassKind();
    if (kind != TSiteClass::SynthOilResource && (SynthOnly || kind != TSiteClass::OilResource))
      continue;
    if (static_cast<const TOilResource*>(site)->ProductionLost) ++count;
  }
  return count;
}

}  // namespace

std::uint8_t TGameResList::OilResourcesLost(std::int32_t RColumn, std::int32_t RRow) const {
  return CountLost(*this, RColumn, RRow, false);
}

std::uint8_t TGameResList::OilResourcesSynthLost(std::int32_t RColumn, std::int32_t RRow) const {
  return CountLost(*this, RColumn, RRow, true);
}

TGameRes* TPermResourceList::Find(std::int32_t Column, std::int32_t Row) const {
  TSite key(Column, Row);
  std::int32_t index;
  if (SortType() == TSiteSortType::ssLocation) {
    if (!TObjectTable::Search(&key, index)) return nullptr;
    return GetItem(index)->AsResource();
  }
  TSite* site = TSiteList::Search(Column, Row);
  return site == nullptr ? nullptr : site->AsResource();
}

std::uint8_t TPermResourceList::GetOilWells(std::int32_t Column, std::int32_t Row) const {
  const TGameRes* site = Find(Column, Row);
  return site == nullptr ? 0 : site->OilWells;
}

std::uint8_t TPermResourceList::GetMines(std::int32_t Column, std::int32_t Row) const {
  const TGameRes* site = Find(Column, Row);
  return site == nullptr ? 0 : site->Mines;
}

void TPermResourceList::SetOilWells(std::int32_t Column, std::int32_t Row, std::uint8_t Value) {
  if (TGameRes* site = Find(Column, Row)) site->OilWells = Value;
}

void TPermResourceList::SetMines(std::int32_t Column, std::int32_t Row, std::uint8_t Value) {
  if (TGameRes* site = Find(Column, Row)) site->Mines = Value;
}

}  // namespace veltrana
