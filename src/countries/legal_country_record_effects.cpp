// Record 362: a country joins the game through the main window's legal
// countries command. It becomes legal and active in play; the chosen major
// power aligns it, or takes it over (a minor country by conquest, any other
// by a change of control), and supply is worked out again.

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "game/session.h"
#include "game/supply_recompute.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_end_of_turn.h"

namespace veltrana {

void ApplyLegC(Session& session, const TRL_LegC& record) {
  CountryState* countries = session.countries.get();
  TMajorCountry* power =
      countries != nullptr && record.MajPow < kMajorCountryCount
          ? countries->Major(static_cast<TMajorCountries>(record.MajPow))
          : nullptr;
  TGovernedArea* area = countries != nullptr && record.CNum < countries->AllCountries.Count()
                            ? countries->AllCountries.GetItem(record.CNum)
                            : nullptr;
  TMinorCountry* minor = area != nullptr ? area->AsMinorCountry() : nullptr;
  TSubCountry* sub = area != nullptr ? area->AsSubCountry() : nullptr;
  // Only a minor country is aligned; a territory has no control to change.
  if (power == nullptr || area == nullptr || (record.Value && minor == nullptr) ||
      (!record.Value && minor == nullptr && sub == nullptr)) {
    session.Trace().Line("[UseGRL]: LegC names no country the power could take");
    return;
  }
  session.setup.legalCountries.set(area->ID);
  session.setup.activeCountries.set(area->ID);
  if (record.Value) {
    power->AlignCountry(*minor, false, false, nullptr, false);
    SetAllSupplyChanged(session);
  } else if (minor != nullptr) {
    power->ConquerCountry(*minor, true, false, false, false);
  } else {
    power->ChangeCountryControl(*sub, false, nullptr, false);
  }
  if (!session.control.CreatingNewGame) DetermineSupply(session);
}

void AttachRecordEffects_legal_country(TGRLKindTable& table) { table.Attach<&ApplyLegC>(); }

}  // namespace veltrana
