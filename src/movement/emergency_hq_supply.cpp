#include "game/emergency_hq_supply.h"

#include "game/land_combat.h"
#include "countries/minor_country.h"
#include "game/session.h"
#include "game/supply_trial.h"
#include "game/unit_supply_search.h"
#include "units/land_unit.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_filter_inputs.h"
#include "units/unit_filters_relations.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana {

namespace {

// The spare notional counter stands in the hex for the search, as the
// hex's notional defender, and is given back as it was on every way out.
class TNotionalInHex {
 public:
  // The initialisers save country, source country, combat value and place before the body changes
  // them; a further saved value belongs in that list, not in the body.
  TNotionalInHex(TUnit& Notional, TCountryID Country, std::uint8_t Factors, TSmallPoint Hex)
      : FUnit(Notional),
        FLand(dynamic_cast<TLandUnit*>(&Notional)),
        FSource(Notional.SourceCountry()),
        FCountry(Notional.Country()),
        FCombat(FLand != nullptr ? FLand->Combat() : 0),
        FWas(Notional.GetUnitLocation()) {
    // As the source country record gives it: the unit's country too, which
    // decides its major power and so the supply it may trace.
    FUnit.SetCountry(Country);
    FUnit.ForceSourceCountry(Country);
    if (FLand != nullptr) FLand->SetCombat(Factors);
    // The move comes last, so the counter enters the hex already bearing the country and factors
    // of the search.
    FUnit.MoveInto({TUnitPlacement::upOnMap, Hex.x, Hex.y, TTurn::tJanFeb}, false);
  }
  // Takes the counter out of the hex first, while it still bears the borrowed country, and then
  // gives back its own values.
  ~TNotionalInHex() {
    FUnit.MoveInto(FWas, false);
    if (FLand != nullptr) FLand->SetCombat(FCombat);
    FUnit.SetCountry(FCountry);
    FUnit.ForceSourceCountry(FSource);
  }
  // A copy would restore the same counter twice.
  TNotionalInHex(const TNotionalInHex&) = delete;
  TNotionalInHex& operator=(const TNotionalInHex&) = delete;

 private:
  TUnit& FUnit;
  TLandUnit* FLand;
  TCountryID FSource;
  TCountryID FCountry;
  std::uint8_t FCombat;
  TUnitLocation FWas;
};

// The result is worked out before the locals die, and they die in reverse: inHex puts the counter
// back, then the trial ends. GameNotionalUnit is dereferenced untested, so the session must have
// its notional counter.
bool HQSuppliesNotionalIn(Session& session, const TUnit& HQ, TSmallPoint Hex,
                          TCountryID Country, std::uint8_t Factors) {
  TUnit& notional = *GameNotionalUnit(session);
  TSupplyTrial trial(session);
  trial.Keep(notional);
  TNotionalInHex inHex(notional, Country, Factors, Hex);
  return FindSupplyPathU(notional, false, &HQ, Hex.x, Hex.y);
}

// The invasions in list order whose notional defender HQ supplies; stops at
// the first with First.
std::vector<TNotionalSupplyCandidate> NotionalsSuppliedBy(Session& session, const TUnit& HQ,
                                                          bool First) {
  std::vector<TNotionalSupplyCandidate> found;
  const TLandCombatHexList* combats = session.landCombats.get();
  if (combats == nullptr || !session.map) return found;
  TMap& map = *session.map;
  for (std::int32_t i = 0; i < combats->Count(); ++i) {
    const TLandCombatHex* combat = combats->GetItem(i);
    if (combat == nullptr || !combat->Invasion || !combat->Include_Notional()) continue;
    const TSmallPoint hex = combat->Hex;
    // A notional unit already in supply needs nothing from the HQ.
    if (map.NotionalInSupply(hex.x, hex.y)) continue;
    const TMinorCountry* country = map.NotionalCountry(hex.x, hex.y);
    if (country == nullptr || !HQ.CooperatesWithCountry(country->ID)) continue;
    const std::uint8_t factors = map.NotionalFactors(hex.x, hex.y, false);
    if (!HQSuppliesNotionalIn(session, HQ, hex, country->ID, factors)) continue;
    // The index is the place in the combat list, so it holds only while that list is unchanged.
    found.push_back({i, hex, country->ID, factors});
    if (First) break;
  }
  return found;
}

// The filter's reference unit is the HQ while it lives, and the caller's
// again after it.
struct TReference {
  explicit TReference(Session& session, const TUnit& HQ) : inputs(UnitFilterInputs(session)) {
    inputs.FilterUnit = &HQ;
  }
  ~TReference() { inputs.FilterUnit = was; }
  TReference(const TReference&) = delete;
  TReference& operator=(const TReference&) = delete;
  TUnitFilterInputs& inputs;
  // Must stay declared after inputs: members are initialised in declaration order, and this one
  // reads through inputs before the constructor body puts the HQ in.
  const TUnit* const was = inputs.FilterUnit;
};

}  // namespace

bool SomeUnitTracesSupplyTo(Session& session, const TUnit& HQ) {
  if (!session.unitStacks || !session.unitStacks->UnitStackTable) return false;
  TReference reference(session, HQ);
  TSupplyTrial trial(session);
  return session.unitStacks->UnitStackTable->DoesAnyUnit([&](TUnit& U) {
    trial.Keep(U);
    return ufilter::CanTraceSupplyToRef(U);
  });
}

bool HQSuppliesAnInvasionNotional(Session& session, const TUnit& HQ) {
  return !NotionalsSuppliedBy(session, HQ, true).empty();
}

// Walks the unit table, so the result is in table order. The pointers stay owned by the table.
std::vector<TUnit*> UnitsTracingSupplyTo(Session& session, const TUnit& HQ) {
  std::vector<TUnit*> found;
  const TUnitTable* units = session.gameUnits.get();
  if (units == nullptr) return found;
  TReference reference(session, HQ);
  TSupplyTrial trial(session);
  for (std::int32_t i = 0; i < units->Count(); ++i) {
    TUnit* u = units->GetItem(i);
    if (u == nullptr || !u->OnMap || !u->OutOfSupply()) continue;
    trial.Keep(*u);
    if (ufilter::CanTraceSupplyToRef(*u)) found.push_back(u);
  }
  return found;
}

std::vector<TNotionalSupplyCandidate> InvasionNotionalsSuppliedBy(Session& session,
                                                                  const TUnit& HQ) {
  return NotionalsSuppliedBy(session, HQ, false);
}

}  // namespace veltrana
