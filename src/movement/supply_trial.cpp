/*
 * Lets supply be tried out on the live tables and puts them back when the object goes out of
 * scope. Keep must be called for a unit before its path is changed, as only paths kept that way
 * are restored. Meanwhile a separate search is in force, with its own hex cache.
 */
#include "game/supply_trial.h"

#include <utility>

#include "game/session.h"
#include "movement/supply_search.h"
#include "game/supply_tables.h"
#include "units/unit.h"

namespace veltrana {

TSupplyTrial::TSupplyTrial(Session& InSession)
    : session(InSession), FHadTables(InSession.supplyTables != nullptr) {
  // FHadTables was set before this call, which creates the tables if there are none.
  TSupplyTables& tables = SupplyTables(session);
  FConnections = tables.Connections.Count();
  FFlags = tables.Flags;
  FOuterSearch = tables.BeginTrialSearch();
}

TSupplyTrial::~TSupplyTrial() {
  TSupplyTables* tables = session.supplyTables.get();
  if (tables == nullptr) return;
  // Tables that exist only because of the trial are dropped whole.
  if (!FHadTables) {
    session.supplyTables.reset();
    return;
  }
  // Last kept first: a unit kept twice gets its first state back.
  for (auto kept = FKept.rbegin(); kept != FKept.rend(); ++kept) {
    if (kept->Index >= tables->Paths.Count()) continue;
    TSupplyPath& path = *tables->Paths.GetItem(kept->Index);
    path.Defined = kept->Defined;
    path.FindPath = kept->FindPath;
    path.NeedsToFindPath = kept->NeedsToFindPath;
    path.Connection = kept->Connection;
    path.SPType = kept->SPType;
    path.CoopMP1 = kept->CoopMP1;
    path.CoopMP2 = kept->CoopMP2;
    path.CoopMP3 = kept->CoopMP3;
    path.AlignC = kept->AlignC;
  }
  // The paths are restored first, so that none still names a connection taken back here.
  tables->Connections.TakeBackTo(FConnections);
  tables->Flags = FFlags;
  tables->EndTrialSearch(std::move(FOuterSearch));
}

void TSupplyTrial::Keep(const TUnit& U) {
  const TSupplyTables* tables = session.supplyTables.get();
  if (tables == nullptr || U.SupplyPathIndex < 0 || U.SupplyPathIndex >= tables->Paths.Count())
    return;
  const TSupplyPath& path = *tables->Paths.GetItem(U.SupplyPathIndex);
  FKept.push_back({U.SupplyPathIndex, path.Defined, path.FindPath, path.NeedsToFindPath,
                   path.Connection, path.SPType, path.CoopMP1, path.CoopMP2, path.CoopMP3,
                   path.AlignC});
}

}  // namespace veltrana
