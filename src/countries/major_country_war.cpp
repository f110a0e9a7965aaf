// Whom a major power is at war with.

#include "countries/country_state.h"
#include "countries/major_country.h"

namespace veltrana {

// Relations are read through GetRelations, not from the stored array, which may still say war with
// a completely conquered country. Countries of its own side are passed over whatever the relation.
bool TMajorCountry::AtWarWithAnyOne() const {
  const CountryState& cs = Countries();
  for (std::int32_t i = 0; i < cs.AllCountries.Count(); ++i) {
    const TGovernedArea* c = cs.AllCountries.GetItem(i);
    if (c != nullptr && c->LegalCountry() && c->Side() != Side() &&
        GetRelations(c->ID) == TRelations::crWar) {
      return true;
    }
  }
  return false;
}

bool TMajorCountry::AtWarWithMajorPower() const {
  const CountryState& cs = Countries();
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const TMajorCountry* M = cs.Major(static_cast<TMajorCountries>(mc));
    // A slot without a power, or with one that is not legal, is skipped.
    if (M != nullptr && M->LegalCountry() && M->Side() != Side() &&
        GetRelations(M->ID) == TRelations::crWar) {
      return true;
    }
  }
  return false;
}

}  // namespace veltrana
