// The production state a production dialog sets (569): the major power's
// production becomes its available build points.

#include <string>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/session.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_dice_resources.h"

namespace veltrana {

void ApplyPrSt(Session& session, const TRL_PrSt& record) {
  TMajorCountry* power =
      record.MajPow < kMajorCountryCount && session.countries
          ? session.countries->Major(static_cast<TMajorCountries>(record.MajPow))
          : nullptr;
  if (power == nullptr) {
    session.Trace().Line("[UseGRL]: refused: PrSt names no major power " +
                         std::to_string(record.MajPow));
    return;
  }
  power->Production = record.Production;
}

void AttachRecordEffects_production_phase(TGRLKindTable& table) {
  table.Attach<&ApplyPrSt>();
}

}  // namespace veltrana
