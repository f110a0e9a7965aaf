// The record effects of the countries, attached to their kinds.

#include "countries/country_unit_picks.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_units.h"

namespace veltrana {

void AttachRecordEffects_country(TGRLKindTable& table) {
  table.Attach<&ApplyCreateFactory>();
}

}  // namespace veltrana
