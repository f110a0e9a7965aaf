/*
 * Looks up and drops entries in the account of what oil sources gave during the use-oil phase, and
 * creates, empties and frees that account. A headquarters is matched by its unit number, a site by
 * type, hex and resource identity. The ledger belongs to the phase object, so the functions at the
 * end reach it through the session's game and return null or do nothing when that object is
 * absent.
 */
#include "economy/oil_ledger.h"

#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "phases/end_of_turn_phases.h"
#include "units/unit.h"
#include "units/unit_table.h"
#include "world/game_res.h"
#include "world/map.h"

namespace veltrana {

// Whatever is neither a synthetic nor a plain oil resource is classed as saved oil, so this is
// meaningful only for sites that hold oil.
TOilLocationType OilLocationTypeOf(const TGameRes& Site) {
  switch (Site.ClassKind()) {
    case TSiteClass::SynthOilResource: return TOilLocationType::orSynthOil;
    case TSiteClass::OilResource: return TOilLocationType::orResource;
    default: return TOilLocationType::orSaved;
  }
}

TGameRes* LedgerSite(Session& session, std::int32_t Index) {
  if (!session.map) return nullptr;
  TGameResList& list = session.map->FResourceList;
  if (Index < 0 || Index >= list.Count() || list.GetDeleted(Index)) return nullptr;
  TSite* site = list.GetItem(Index);
  return site != nullptr ? site->AsResource() : nullptr;
}

TOilLedgerEntry* TOilLedger::FindHQ(const TUnit& U) {
  for (TOilLedgerEntry& e : entries_) {
    if (e.OilType == TOilLocationType::orHQ && e.Index == U.ID) return &e;
  }
  return nullptr;
}

// Returns the first entry of the same type and hex that passes either test. The index decides at
// once; otherwise the entry's own site is compared by source country and resource index, which
// still finds a source listed under another index.
TOilLedgerEntry* TOilLedger::FindSite(Session& session, const TGameRes& Site, std::int32_t SiteIndex) {
  const TOilLocationType type = OilLocationTypeOf(Site);
  for (TOilLedgerEntry& e : entries_) {
    if (e.OilType != type || !(e.Location == Site.Location)) continue;
    if (e.Index == SiteIndex) return &e;
    const TGameRes* other = LedgerSite(session, e.Index);
    if (other != nullptr && other->Source_Country == Site.Source_Country &&
        other->ResourceIndex == Site.ResourceIndex) {
      return &e;
    }
  }
  return nullptr;
}

namespace {

// The side whose powers draw on the entry's source; sdNone when it cannot
// be told (the entry then stays until the phase ends).
TSides ServedSide(Session& session, const TOilLedgerEntry& e) {
  const TMajorCountry* power = nullptr;
  if (e.OilType == TOilLocationType::orHQ) {
    const TUnit* unit = session.gameUnits ? session.gameUnits->GetItem(e.Index) : nullptr;
    if (unit != nullptr) power = unit->ControllingMajorPower();
  } else if (const TGameRes* site = LedgerSite(session, e.Index)) {
    // The power now holding the site comes first; without one, the power controlling the source
    // country is used.
    power = site->Curr_Country();
    if (power == nullptr && site->Source_Country != nullptr) {
      power = site->Source_Country->ControllingMajorPower();
    }
  }
  return power != nullptr ? power->Side() : TSides::sdNone;
}

}  // namespace

void TOilLedger::DropSide(Session& session, TSides Side) {
  // Passing sdNone would drop the entries whose side cannot be told, so Side has to be a real
  // side.
  std::erase_if(entries_, [&](const TOilLedgerEntry& e) { return ServedSide(session, e) == Side; });
}

namespace {
TPhaseUseOil* UseOilPhase(Session& session) {
  TKROVGame* game = session.Game();
  return game != nullptr ? dynamic_cast<TPhaseUseOil*>(game->PhaseObject(TPhase::pUseOil)) : nullptr;
}
}  // namespace

TOilLedger* PhaseOilLedger(Session& session) {
  TPhaseUseOil* phase = UseOilPhase(session);
  return phase != nullptr ? phase->PhaseOilLocations.get() : nullptr;
}

void CreateOrEmptyOilLedger(Session& session) {
  TPhaseUseOil* phase = UseOilPhase(session);
  if (phase == nullptr) return;
  // An existing ledger is emptied in place, so a pointer got from PhaseOilLedger stays valid,
  // while pointers to its entries do not.
  if (phase->PhaseOilLocations) {
    phase->PhaseOilLocations->Clear();
  } else {
    phase->PhaseOilLocations = std::make_unique<TOilLedger>();
  }
}

void FreeOilLedger(Session& session) {
  if (TPhaseUseOil* phase = UseOilPhase(session)) phase->PhaseOilLocations.reset();
}

}  // namespace veltrana
