#include "movement/emergency_hq_supply.h"

#include "combat/land_combat.h"
#include "countries/minor_country.h"
#include "game/session.h"
#include "movement/supply_trial.h"
#include "movement/unit_supply_search.h"
#include "units/land_unit.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_filter_inputs.h"
#include "units/unit_filters_relations.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

namespace {

// The spare notional counter stands in the hex for the search, as the
// hex's notional defender, and is given back as it was on every way out.
class TNotionalInHex {
 public:
  TNotionalInHex(TUnit& Notional, TCountryID Country, std::uint8_t Factors, TSmallPoint Hex)
      : FUnit(Notional),
        FLand(dynamic_cast<TLandUnit*>(&Notional)),
        FSource(Notional.SourceCountry()),
        FCombat(FLand != nullptr ? FLand->Combat() : 0),
        FWas(Notional.GetUnitLocation()) {
    FUnit.ForceSourceCountry(Country);
    if (FLand != nullptr) FLand->SetCombat(Factors);
    FUnit.MoveInto({TUnitPlacement::upOnMap, Hex.x, Hex.y, TTurn::tJanFeb}, false);
  }
  ~TNotionalInHex() {
    FUnit.MoveInto(FWas, false);
    if (FLand != nullptr) FLand->SetCombat(FCombat);
    FUnit.ForceSourceCountry(FSource);
  }
  TNotionalInHex(const TNotionalInHex&) = delete;
  TNotionalInHex& operator=(const TNotionalInHex&) = delete;

 private:
  TUnit& FUnit;
  TLandUnit* FLand;
  TCountryID FSource;
  std::uint8_t FCombat;
  TUnitLocation FWas;
};

bool HQSuppliesNotionalIn(Session& session, const TUnit& HQ, TSmallPoint Hex,
                          TCountryID Country) {
  TMap& map = *session.map;
  TUnit& notional = *GameNotionalUnit(session);
  const std::uint8_t factors = map.NotionalFactors(Hex.x, Hex.y, false);
  TSupplyTrial trial(session);
  trial.Keep(notional);
  TNotionalInHex inHex(notional, Country, factors, Hex);
  return FindSupplyPathU(notional, false, &HQ, Hex.x, Hex.y);
}

}  // namespace

bool SomeUnitTracesSupplyTo(Session& session, const TUnit& HQ) {
  if (!session.unitStacks || !session.unitStacks->UnitStackTable) return false;
  // The filter's reference unit is the HQ for the scan, and the caller's again after it.
  struct TReference {
    TUnitFilterInputs& inputs;
    const TUnit* const was = inputs.FilterUnit;
    ~TReference() { inputs.FilterUnit = was; }
  } reference{UnitFilterInputs(session)};
  reference.inputs.FilterUnit = &HQ;
  TSupplyTrial trial(session);
  return session.unitStacks->UnitStackTable->DoesAnyUnit([&](TUnit& U) {
    trial.Keep(U);
    return ufilter::CanTraceSupplyToRef(U);
  });
}

bool HQSuppliesAnInvasionNotional(Session& session, const TUnit& HQ) {
  const TLandCombatHexList* combats = session.landCombats.get();
  if (combats == nullptr || !session.map) return false;
  TMap& map = *session.map;
  for (std::int32_t i = 0; i < combats->Count(); ++i) {
    const TLandCombatHex* combat = combats->GetItem(i);
    if (combat == nullptr || !combat->Invasion || !combat->Include_Notional()) continue;
    const TSmallPoint hex = combat->Hex;
    if (map.NotionalInSupply(hex.x, hex.y)) continue;
    const TMinorCountry* country = map.NotionalCountry(hex.x, hex.y);
    if (country == nullptr || !HQ.CooperatesWithCountry(country->ID)) continue;
    if (HQSuppliesNotionalIn(session, HQ, hex, country->ID)) return true;
  }
  return false;
}

}  // namespace veltrana
