// The record effects of the countries, attached to their kinds.

#include <algorithm>

#include "countries/country_conquest.h"
#include "countries/country_state.h"
#include "countries/country_unit_picks.h"
#include "countries/major_country.h"
#include "countries/neutrality_pacts.h"
#include "countries/partisans.h"
#include "game/session.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_conquest_vichy.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_liberation_claims.h"
#include "recordlog/records_turn.h"
#include "recordlog/records_units.h"
#include "recordlog/records_us_entry.h"

namespace veltrana {

namespace {

// Record 565: a major power's offensive chits become the record's value.
void ApplyOff(Session& session, const TRL_Off& record) {
  // The range check comes before the cast, so the record's number never becomes a power outside
  // the enumeration. A failed check leaves the game unchanged apart from the trace line.
  if (!session.countries || record.MajPow >= kMajorCountryCount) {
    session.Trace().Line("[UseGRL]: Off names no major power");
    return;
  }
  TMajorCountry* power = session.countries->Major(static_cast<TMajorCountries>(record.MajPow));
  if (power == nullptr) return;
  // The count is stored in one byte, so the value is limited before it is narrowed: 300 becomes
  // 255 instead of wrapping to 44, and -2 becomes 0.
  power->Offensives =
      static_cast<std::uint8_t>(std::clamp<std::int32_t>(record.Offensives, 0, 255));
}

// Record 568: a major power's available pilots become the record's value.
void ApplyPil(Session& session, const TRL_Pil& record) {
  if (!session.countries || record.MajPow >= kMajorCountryCount) {
    session.Trace().Line("[UseGRL]: Pil names no major power");
    return;
  }
  TMajorCountry* power = session.countries->Major(static_cast<TMajorCountries>(record.MajPow));
  // The value replaces the old one instead of adding to it, so applying the same record twice
  // leaves the same number of pilots.
  if (power != nullptr) power->AvailablePilots = record.AvailablePilots;
}

}  // namespace

// Each effect is bound as a template argument, which fixes the function at compile time. An effect
// needs its own line here to be attached by this call.
void AttachRecordEffects_country(TGRLKindTable& table) {
  table.Attach<&ApplyCreateFactory>();
  table.Attach<&ApplyOff>();
  table.Attach<&ApplyPil>();
  table.Attach<&ApplyCqUX>();
  table.Attach<&ApplyLiberatedUnitsToForcePool>();
  table.Attach<&ApplyPactMarkerPlaced>();
  table.Attach<&ApplyPactMarkerMoved>();
  table.Attach<&ApplyPactBroken>();
  table.Attach<&ApplyCreatePartisan>();
}

}  // namespace veltrana
