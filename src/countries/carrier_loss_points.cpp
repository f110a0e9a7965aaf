/*
 * Awards the Guadalcanal victory points for one lost carrier, straight onto the major powers'
 * running totals.
 */
#include "countries/carrier_loss_points.h"

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/session.h"
#include "tables/sides.h"
#include "units/unit.h"
#include "units/unit_type.h"

namespace veltrana {

void AddCarrierLossVictoryPoints(const Session& session, const TUnit& U) {
  // The unit must already be placed as destroyed when this is called. Nothing records that a loss
  // was counted, so a second call for the same carrier adds the points again.
  if (session.setup.scenario != TScenarioType::scGuadalcanal || !IsCarrierType(U.UnitType()) ||
      U.UnitPlace() != TUnitPlacement::upDestroyed || !session.countries) {
    return;
  }
  CountryState& cs = *session.countries;
  const TSides side = U.Side();
  if (side != TSides::sdAxis && side != TSides::sdAllied) return;
  TMajorCountry* leader = side == TSides::sdAxis ? cs.AlliedLeader : cs.AxisLeader;
  if (leader == nullptr) return;
  constexpr int kPoints = 4;
  leader->VictoryPoints += kPoints;
  using MC = TMajorCountries;
  // If the United States leads, it and the Commonwealth get 4 each; a leader that is neither
  // leaves partner null and gets its 4 alone.
  TMajorCountry* partner = leader->Value == MC::mcUnitedStates   ? cs.Major(MC::mcCommonwealth)
                           : leader->Value == MC::mcCommonwealth ? cs.Major(MC::mcUnitedStates)
                                                                 : nullptr;
  if (partner != nullptr) partner->VictoryPoints += kPoints;
}

}  // namespace veltrana
