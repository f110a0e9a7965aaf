/*
 * These filters decide which units a window lists or a dialog lets the player pick. The window
 * filters combine a unit's position and side with choices held in the filter inputs, while the
 * selection filters start from U.Selectable() and add a unit type. The InSection variants then add
 * IsInFilterSection to the matching base filter, so a change to a base carries over to its
 * variant.
 */
#include "units/unit_filters_selection.h"

#include "units/naval_unit.h"
#include "units/unit_filter_terms.h"
#include "units/unit_filters_naval.h"
#include "units/unit_filters_state.h"
#include "units/unit_filters_types.h"

namespace veltrana::ufilter {

using namespace terms;
using enum TUnitType;

namespace {

// Null for a unit that is not a naval unit, which the ship filters use as their type test.
const TNavalUnit* SelectionShip(const TUnit& U) {
  return dynamic_cast<const TNavalUnit*>(&U);
}

// Each bit of Set stands for one value from 0 to 15: value 5 tests the mask 0x20. The bound also
// keeps the shift in range, and a negative argument turns into a large unsigned value and fails
// it.
bool InSet(std::uint16_t Set, std::uint32_t Value) {
  return Value <= 15 && (Set & (1u << Value)) != 0;
}

// A window's section choice: -1 shows every section.
bool SectionShown(const TUnit& U, std::int8_t Section) {
  // The sign is tested first so that a negative choice is never converted to a section.
  return Section < 0 || U.Section() == static_cast<TSectionRange>(Section);
}

}  // namespace

bool IsShownInUnitsInHexWindow(const TUnit& U) {
  const TUnitFilterInputs& in = In(U);
  // Sections matter just for units at sea; a unit elsewhere goes straight on to the side check.
  if (U.AtSea && !SectionShown(U, in.UnitsInHexSection)) return false;
  if (!in.UnitsInHexSideCheck) return true;
  // A side other than Allied follows the Axis choice, so there is no third outcome for neutral
  // units.
  return U.Side() == TSides::sdAllied ? in.UnitsInHexAllied : in.UnitsInHexAxis;
}
bool IsNamed(const TUnit& U) {
  return U.Name() == In(U).FilterName;
}
// Units not at sea are shown whatever section the window has chosen.
bool IsShownInNavalCombatSection(const TUnit& U) {
  return !U.AtSea || SectionShown(U, In(U).NavalCombatSection);
}
bool IsShipWithMoveInFilterSet(const TUnit& U) {
  return SelectionShip(U) != nullptr && InSet(In(U).FilterMoveSet, U.Move());
}
bool IsShipWithRangeInFilterSet(const TUnit& U) {
  return SelectionShip(U) != nullptr && InSet(In(U).FilterRangeSet, U.Range());
}
bool IsSelectableAir(const TUnit& U) {
  return U.Selectable() && AirType(U);
}
bool IsSelectableAirInSection(const TUnit& U) {
  return IsSelectableAir(U) && IsInFilterSection(U);
}
bool IsSelectableBattleship(const TUnit& U) {
  return U.Selectable() && Is(U, utBattleship);
}
bool IsSelectableBattleshipInSection(const TUnit& U) {
  return IsSelectableBattleship(U) && IsInFilterSection(U);
}
bool IsSelectableCarrier(const TUnit& U) {
  return U.Selectable() && IsCarrierType(U);
}
bool IsSelectableCarrierInSection(const TUnit& U) {
  return IsSelectableCarrier(U) && IsInFilterSection(U);
}
bool IsSelectableConvoy(const TUnit& U) {
  return U.Selectable() && IsConvoy(U);
}
bool IsSelectableConvoyInSection(const TUnit& U) {
  return IsSelectableConvoy(U) && IsInFilterSection(U);
}
bool IsSelectableCruiser(const TUnit& U) {
  return U.Selectable() && Is(U, utCruiser);
}
bool IsSelectableLightCruiser(const TUnit& U) {
  return U.Selectable() && Is(U, utLightCruiser);
}
bool IsSelectableAuxCruiser(const TUnit& U) {
  return U.Selectable() && Is(U, utAuxiliaryCruiser);
}
bool IsSelectableCruiserInSection(const TUnit& U) {
  return IsSelectableCruiser(U) && IsInFilterSection(U);
}
bool IsSelectableLightCruiserInSection(const TUnit& U) {
  return IsSelectableLightCruiser(U) && IsInFilterSection(U);
}
bool IsSelectableAuxCruiserInSection(const TUnit& U) {
  return IsSelectableAuxCruiser(U) && IsInFilterSection(U);
}
bool IsSelectableFrogmen(const TUnit& U) {
  return U.Selectable() && Is(U, utFrogmen);
}
bool IsSelectableFrogmenInSection(const TUnit& U) {
  return IsSelectableFrogmen(U) && IsInFilterSection(U);
}
bool IsSelectableLand(const TUnit& U) {
  return U.Selectable() && LandType(U);
}
bool IsSelectableLandInSection(const TUnit& U) {
  return IsSelectableLand(U) && IsInFilterSection(U);
}
bool IsSelectableTransportShip(const TUnit& U) {
  return U.Selectable() && IsTransportShipType(U);
}
bool IsSelectableTransportShipInSection(const TUnit& U) {
  return IsSelectableTransportShip(U) && IsInFilterSection(U);
}
bool IsSelectableInSection(const TUnit& U) {
  return U.Selectable() && IsInFilterSection(U);
}
bool IsSelectableSpecial(const TUnit& U) {
  return U.Selectable() && IsSpecialUnit(U);
}
bool IsSelectableSpecialInSection(const TUnit& U) {
  return IsSelectableSpecial(U) && IsInFilterSection(U);
}
bool IsSelectableSubmarine(const TUnit& U) {
  return U.Selectable() && IsSubmarine(U);
}
bool IsSelectableSubmarineInSection(const TUnit& U) {
  return IsSelectableSubmarine(U) && IsInFilterSection(U);
}
bool IsSelectable(const TUnit& U) {
  return U.Selectable();
}
bool IsNamedShip(const TUnit& U) {
  return SelectionShip(U) != nullptr && IsNamed(U);
}
bool IsNamedNonReplacementShip(const TUnit& U) {
  return IsNamedShip(U) && !IsNavalReplacement(U);
}
// The type comparison separates ships that share a name.
bool IsNamedNonReplacementShipOfFilterType(const TUnit& U) {
  return IsNamedShip(U) && !IsNavalReplacement(U) && U.UnitType() == In(U).FilterUnitType;
}
bool IsNamedReplacementShip(const TUnit& U) {
  return IsNamedShip(U) && IsNavalReplacement(U);
}

}  // namespace veltrana::ufilter
