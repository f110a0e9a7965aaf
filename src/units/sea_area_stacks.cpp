// The units at sea in a sea area, as the sea area answers for them.

#include "countries/major_country.h"
#include "game/session.h"
#include "units/naval_unit.h"
#include "units/unit_stacks.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

// Finds the current session's stack for a sea area and adds up the convoy points one major power
// controls in it. Both public counts run through the same sum and differ only in whether convoys
// returning to base are left out.
std::int32_t ConvoyPoints(const TSeaArea& Area, TMajorCountries MC, bool AtSeaOnly) {
  const TUnitStack* stack = Area.SeaStack();
  if (stack == nullptr) return 0;
  std::int32_t points = 0;
  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    const auto* convoy = dynamic_cast<const TNavalUnit*>(stack->GetItem(i));
    if (convoy == nullptr || convoy->UnitType() != TUnitType::utConvoy) continue;
    const TMajorCountry* major = convoy->ControllingMajorPower();
    if (major == nullptr || major->Value != MC) continue;
    if (AtSeaOnly && convoy->ReturningToBase()) continue;
    points += convoy->Convoy();
  }
  return points;
}

}  // namespace

TUnitStack* TSeaArea::SeaStack() const {
  // Callers must expect null here; the convoy counts turn it into 0.
  if (!HasCurrentSession() || !CurrentSession().unitStacks) return nullptr;
  // The stack belongs to the session's unit stacks, so callers only borrow the pointer.
  return CurrentSession().unitStacks->SeaAreaStack(ID);
}

std::int32_t TSeaArea::GetConvoyCount(TMajorCountries MC) const {
  return ConvoyPoints(*this, MC, false);
}

std::int32_t TSeaArea::GetConvoyCountAtSea(TMajorCountries MC) const {
  return ConvoyPoints(*this, MC, true);
}

}  // namespace veltrana
