#include "movement/supply_tables.h"

#include "game/session.h"

namespace veltrana {

namespace {

// A path that the next unit search must look for.
constexpr TSupplyPath kUnfoundPath{false, true, -1};

}  // namespace

std::int32_t TSupplyPathTable::Add(const TSupplyPath& Path) {
  FPaths.push_back(Path);
  return Count() - 1;
}

TSupply_Source& TSupplySources::Create(TSupplyPathTable& Paths, std::string Name,
                                       std::int32_t Column, std::int32_t Row, std::int32_t UnitID,
                                       TSubCountry* Owner, bool Primary) {
  auto source = std::make_unique<TSupply_Source>();
  source->FName = std::move(Name);
  source->Column = Column;
  source->Row = Row;
  source->UnitID = UnitID;
  source->BelongsTo = Owner;
  source->SourceNodeType = TNodeTypes::nodCityPrimary;
  source->PrimarySupply = true;
  source->MasterIndex = Count();
  if (!Primary) {
    source->PrimarySupply = false;
    source->PurePathIndex = Paths.Add(kUnfoundPath);
    source->MixedPathIndex = Paths.Add(kUnfoundPath);
    for (std::int32_t& path : source->CoopPath) path = Paths.Add(kUnfoundPath);
    for (std::int32_t& path : source->AlignedPath) path = Paths.Add(kUnfoundPath);
  }
  FSources.push_back(std::move(source));
  return *FSources.back();
}

TSupply_Source* TSupplySources::GetItem(std::int32_t Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return FSources[static_cast<std::size_t>(Index)].get();
}

TSupplyTables& SupplyTables(Session& session) {
  if (!session.supplyTables) session.supplyTables = std::make_unique<TSupplyTables>();
  return *session.supplyTables;
}

}  // namespace veltrana
