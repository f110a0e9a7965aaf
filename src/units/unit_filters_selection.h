/*
 * The declarations share one signature, a const TUnit& in and a bool out, so that any of them can
 * be handed to a unit search as its predicate. That leaves no room for further arguments, which is
 * why names, sets and sections travel in the filter inputs and must be set before the search
 * starts.
 */
#pragma once
// Unit filters of the unit windows and the selection dialogs. The windows'
// own choices reach them through the filter inputs, set by the views.

namespace veltrana {
// A forward declaration is enough, as the filters take the unit by reference.
class TUnit;
}

namespace veltrana::ufilter {

bool IsShownInUnitsInHexWindow(const TUnit& U);
bool IsNamed(const TUnit& U);
bool IsShownInNavalCombatSection(const TUnit& U);
// The set is a bit mask over the values 0 to 15; a ship with a higher value does not match.
bool IsShipWithMoveInFilterSet(const TUnit& U);
bool IsShipWithRangeInFilterSet(const TUnit& U);
bool IsSelectableAir(const TUnit& U);
bool IsSelectableAirInSection(const TUnit& U);
bool IsSelectableBattleship(const TUnit& U);
bool IsSelectableBattleshipInSection(const TUnit& U);
bool IsSelectableCarrier(const TUnit& U);
bool IsSelectableCarrierInSection(const TUnit& U);
bool IsSelectableConvoy(const TUnit& U);
bool IsSelectableConvoyInSection(const TUnit& U);
bool IsSelectableCruiser(const TUnit& U);
bool IsSelectableLightCruiser(const TUnit& U);
bool IsSelectableAuxCruiser(const TUnit& U);
bool IsSelectableCruiserInSection(const TUnit& U);
bool IsSelectableLightCruiserInSection(const TUnit& U);
bool IsSelectableAuxCruiserInSection(const TUnit& U);
bool IsSelectableFrogmen(const TUnit& U);
bool IsSelectableFrogmenInSection(const TUnit& U);
bool IsSelectableLand(const TUnit& U);
bool IsSelectableLandInSection(const TUnit& U);
bool IsSelectableTransportShip(const TUnit& U);
bool IsSelectableTransportShipInSection(const TUnit& U);
bool IsSelectableInSection(const TUnit& U);
bool IsSelectableSpecial(const TUnit& U);
bool IsSelectableSpecialInSection(const TUnit& U);
bool IsSelectableSubmarine(const TUnit& U);
bool IsSelectableSubmarineInSection(const TUnit& U);
bool IsSelectable(const TUnit& U);
bool IsNamedShip(const TUnit& U);
bool IsNamedNonReplacementShip(const TUnit& U);
bool IsNamedNonReplacementShipOfFilterType(const TUnit& U);
bool IsNamedReplacementShip(const TUnit& U);

}  // namespace veltrana::ufilter
