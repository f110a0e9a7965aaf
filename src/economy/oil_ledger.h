#pragma once
// The use-oil phase's ledger (PhaseOilLocations): what each oil source gave
// this phase, so that a source shared by the powers of one side, or a dialog
// opened again, offers only what is left. It is game state: saved (section
// 38), digested, and changed on every computer alike by record 595, which a
// use-oil dialog sends at its close for every source it drew on.

#include <cstdint>
#include <optional>
#include <vector>

#include "tables/currency.h"
#include "tables/sides.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;
class TGameRes;
class TUnit;

// The ordinals travel in the saved game and in record 595.
enum class TOilLocationType : std::uint8_t { orResource, orSynthOil, orSaved, orHQ };

// The type of a source by the class of its resource.
TOilLocationType OilLocationTypeOf(const TGameRes& Site);

// One oil point, identified as the saved game names it: a headquarters by
// its unit number, a site by its index in the map's resource list.
struct TOilLedgerEntry {
  TSmallPoint Location;
  TOilLocationType OilType = TOilLocationType::orResource;
  std::int32_t Index = -1;
  TCurrency OilUsed;
  bool UseOilFlag = true;
};

class TOilLedger {
 public:
  const std::vector<TOilLedgerEntry>& Entries() const { return entries_; }
  void Clear() { entries_.clear(); }
  // Appends the entry as a restore reads it (no look-up).
  TOilLedgerEntry& Add(const TOilLedgerEntry& Entry) {
    entries_.push_back(Entry);
    return entries_.back();
  }

  // The entry of the headquarters, or of a site: the first entry of the
  // type on the same hex whose site has the same source country and
  // resource index.
  TOilLedgerEntry* FindHQ(const TUnit& U);
  TOilLedgerEntry* FindSite(Session& session, const TGameRes& Site, std::int32_t SiteIndex);
  const TOilLedgerEntry* FindHQ(const TUnit& U) const {
    return const_cast<TOilLedger*>(this)->FindHQ(U);
  }
  const TOilLedgerEntry* FindSite(Session& session, const TGameRes& Site, std::int32_t SiteIndex) const {
    return const_cast<TOilLedger*>(this)->FindSite(session, Site, SiteIndex);
  }

  // Drops the entries whose sources serve Side: the powers of the other
  // side decide now.
  void DropSide(Session& session, TSides Side);

 private:
  std::vector<TOilLedgerEntry> entries_;
};

// The site at Index of the map's resource list, null when there is none.
TGameRes* LedgerSite(Session& session, std::int32_t Index);

// The ledger lives with the use-oil phase's object of the game: null while
// the phase has none (or there is no game).
TOilLedger* PhaseOilLedger(Session& session);
// The phase's ledger steps.
void CreateOrEmptyOilLedger(Session& session);
void FreeOilLedger(Session& session);

}  // namespace veltrana
