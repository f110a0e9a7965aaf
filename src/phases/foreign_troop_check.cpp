/*
 * Gathers the offending units in one walk of the map stacks and destroys them only after the walk
 * has ended, so that no stack changes while it is being walked. OverTheLimit decides only until it
 * finds the first breach; from then on units are matched by hex and home country alone. The
 * outcome stays behind in the game's FTCCompliance.
 */
#include "phases/foreign_troop_check.h"

#include <vector>

#include "countries/governed_area.h"
#include "countries/minor_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "units/air_unit_actions.h"
#include "recordlog/grl_builder.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"

namespace veltrana {

namespace {

bool IsHeadquarters(TUnitType Type) {
  return Type == TUnitType::utInfantryHQ || Type == TUnitType::utArmorHQ ||
         Type == TUnitType::utPartisanHQ;
}

// The unit's country counts more units in the host than its headquarters
// allow there.
bool OverTheLimit(const TUnit& U, TCountryID Host) {
  // A total equal to the maximum is still allowed: with a maximum of 3, a total of 3 passes and 4
  // is a breach. A unit without a committing country never starts a breach.
  if (!U.FTCNeeded(Host)) return false;
  const TMinorCountry* committing = U.CommittingCountry();
  return committing != nullptr &&
         committing->GetCommitmentTotal(Host) > committing->GetCommitmentMax(Host);
}

}  // namespace

void CheckFTCCompliance(Session& session) {
  TKROVGame* game = session.Game();
  const TUnitStackTable* grid =
      session.unitStacks ? session.unitStacks->UnitStackTable.get() : nullptr;
  if (game == nullptr || grid == nullptr) return;
  // The first breach of this check: its hex and its unit's home country.
  bool breachFound = false;
  TSmallPoint breachHex = kNoHex;
  TCountryID breachCountry = kNoCountryID;
  std::vector<TUnit*> inBreach;
  grid->ProcessEachUnit([&](TUnit& U) {
    if (IsHeadquarters(U.UnitType())) return;
    const TCountryID host = U.LocationFTCCountry();
    if (host == U.StartingCountry()) return;
    if (breachFound) {
      // No limit test here: the unit joins by hex and home country, and an excess anywhere else is
      // left alone by this run.
      if (U.Hex() != breachHex || U.HomeCountryCommonwealth() != breachCountry) return;
    } else {
      if (!OverTheLimit(U, host)) return;
      breachFound = true;
      breachHex = U.Hex();
      breachCountry = U.HomeCountryCommonwealth();
    }
    inBreach.push_back(&U);
  });
  // Set before the early return, so a check with nothing to destroy also turns the flag back to
  // true.
  game->FTCCompliance = !breachFound;
  if (inBreach.empty()) return;
  // Every computer destroys them alike, keeping its own records.
  const TSendGRLScope quiet(session, false);
  for (TUnit* U : inBreach) {
    U->SetDestroyType(TDestroyUnitType::duNone);
    if (U->IsAirUnit() && OptionOn(session, TOptionalRule::Pilots))
      RecordUnitDestroyed(session, *U);
    const TGovernedArea* country = U->CountryObject();
    U->MoveToDestroyStack(
        "   " + U->ViewName() + ", belonging to " +
            (country != nullptr ? country->Name() : std::string()) +
            ", was destroyed because it exceeded the limit on Foreign Troop Commitments.",
        false, true);
  }
}

}  // namespace veltrana
