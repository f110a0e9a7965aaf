// The supply state a recompute works from: the change flags and the marks
// and connections of every path. Two computers that applied the same records
// hold the same.

#include "movement/supply_digest.h"

#include "game/session.h"
#include "game/state_digest.h"
#include "movement/supply_tables.h"

namespace veltrana {

void DigestSupply(TStateDigest& d, const Session& session) {
  const TSupplyTables* tables = session.supplyTables.get();
  d.AddBool(tables != nullptr);
  if (tables == nullptr) return;
  const TSupplyFlags& f = tables->Flags;
  for (bool flag : {f.SupplyInitialized, f.SupplyDetermined, f.UnitPathsValid, f.SupplyAllChanged,
                    f.SupplyWeatherChanged, f.SupplyDone})
    d.AddBool(flag);
  for (const TSideFlags* side :
       {&f.SideSupplyValid, &f.LandNetChanged, &f.SeaNetChanged, &f.LandPathsLost, &f.SeaAreasLost,
        &f.LandPathsGained, &f.SeaAreasGained, &f.CitySourceGained, &f.CitySourceLost,
        &f.CapitalRegained, &f.CapitalLost, &f.UnitSourceGranted, &f.UnitSourceWithdrawn,
        &f.HQEntered, &f.HQPathLost}) {
    d.AddBool(side->v[0]);
    d.AddBool(side->v[1]);
  }
  d.Add(static_cast<std::uint32_t>(f.SupplyUndoUnit), 4);
  d.Add(static_cast<std::uint32_t>(tables->Paths.Count()), 4);
  for (std::int32_t i = 0; i < tables->Paths.Count(); ++i) {
    const TSupplyPath& path = *tables->Paths.GetItem(i);
    d.AddBool(path.Defined);
    d.AddBool(path.NeedsToFindPath);
    d.Add(static_cast<std::uint32_t>(path.Connection), 4);
  }
  d.Add(static_cast<std::uint32_t>(tables->Sources.Count()), 4);
  d.Add(static_cast<std::uint32_t>(tables->Connections.Count()), 4);
}

}  // namespace veltrana
