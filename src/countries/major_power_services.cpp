// A major power's offensive HQ, its trade shipments, the oil its units need
// and the flags the countries show.

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/trade_agreement.h"
#include "game/session.h"
#include "platform/view_notifications.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/map_unit_walk.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana {

namespace {

// Only an air unit can be aboard in this sense; other units fail the cast and give false.
bool AboardCarrier(const TUnit& U) {
  const auto* plane = dynamic_cast<const TAirUnit*>(&U);
  return plane != nullptr && plane->OnCarrier();
}

void RedrawStackOf(Session& session, const TUnit& U) {
  if (U.OnMap) session.Views().RedrawHex(U.Column(), U.Row());
}

}  // namespace

// FOffensiveHQ is an index into the unit table, not a pointer. An index past the end gives null,
// and so does a unit there that is not a land unit.
TLandUnit* TMajorCountry::OffensiveHQ() const {
  const TUnitTable* units = CurrentSession().gameUnits.get();
  if (units == nullptr || FOffensiveHQ >= units->Count()) return nullptr;
  return dynamic_cast<TLandUnit*>(units->GetItem(FOffensiveHQ));
}

void TMajorCountry::SetOffensiveHQ(TLandUnit* Value) {
  TLandUnit* present = OffensiveHQ();
  // Choosing the present HQ again must end here, or it would be switched off and disorganised
  // before being made active once more.
  if (Value == present) return;
  Session& session = CurrentSession();
  if (present != nullptr) {
    present->SetOffensiveHQActive(false);
    // Each computer applies this alike: the change is local.
    if (present->OnMap) present->ChangeDisOrgStatus(true, true);
    RedrawStackOf(session, *present);
  }
  // The ID is stored because OffensiveHQ looks the unit up by it, so a unit's ID must equal its
  // place in the table. A null Value clears the choice.
  FOffensiveHQ = Value != nullptr ? static_cast<std::uint16_t>(Value->ID) : kNoUnitID;
  if (Value != nullptr) {
    Value->SetOffensiveHQActive(true);
    RedrawStackOf(session, *Value);
  }
}

bool TMajorCountry::SendingResourcesTo(const TMajorCountry& MC) const {
  const TTradeAgreementTable* agreements = CurrentSession().tradeAgreements.get();
  return agreements != nullptr && agreements->FindTA(this, &MC) >= 0;
}

// Sums the oil over the units on the map whose controlling oil country is this power. The visitor
// returns false for every unit so that none of them ends the walk early.
TCurrency TMajorCountry::OilNeeded(bool IncludeAtSea) const {
  TCurrency sum;
  AnyMapUnit(CurrentSession().unitStacks.get(), [&](const TUnit& u) {
    if (u.ControllingOilCountry() != ID) return false;
    // A disrupted plane on a carrier is not counted for its disruption, though it may still count
    // as at sea. A unit that meets both conditions is added once.
    const bool disorganised = u.Disrupted() && !AboardCarrier(u);
    const bool atSea =
        u.NotAboardTransport() && (u.MustReturnToBase() || (IncludeAtSea && u.AtSea));
    if (disorganised || atSea) sum = sum + u.OilNeeded();
    return false;
  });
  return sum;
}

TFlagPicture TMajorCountry::Flag() const {
  // While Vichy France is a legal country, France shows the Free French flag; otherwise it falls
  // through to its own.
  if (Value == TMajorCountries::mcFrance && HasCountries()) {
    const TMajorCountry* vichy = Countries().Major(TMajorCountries::mcVichyFrance);
    if (vichy != nullptr && vichy->LegalCountry()) {
      return {TFlagOwner::foFreeFrance, Value, TFlagForm::ffFlag};
    }
  }
  return OwnFlag(TFlagForm::ffFlag);
}

TFlagPicture TSubCountry::Flag() const {
  if (!HasCountries()) return {};
  const CountryState& cs = Countries();
  // Tested before the controller, so Communist China keeps its own flag whoever controls it, or if
  // nobody does.
  if (cs.Is(this, TNamedCountry::ncCommunistChina)) return {TFlagOwner::foCommunistChina};
  const TMajorCountry* controller = ControllingMajorPower();
  if (controller == nullptr) return {};
  const TMajorCountry* vichy = cs.Major(TMajorCountries::mcVichyFrance);
  // The same Vichy test as in TMajorCountry::Flag, so a minor under France changes flag together
  // with it.
  if (controller->Value == TMajorCountries::mcFrance && vichy != nullptr && vichy->LegalCountry()) {
    return {TFlagOwner::foFreeFrance, controller->Value, TFlagForm::ffMinorFlag};
  }
  return controller->OwnFlag(TFlagForm::ffMinorFlag);
}

}  // namespace veltrana
