// The lending records: the decision on a lend-leased air unit (30), the
// demand for its return (31) and a trade agreement made, changed or ended
// (79).

#include <algorithm>
#include <string>

#include "countries/country_names.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/us_entry_options.h"
#include "game/lend_lease_air_form.h"
#include "economy/lending_form.h"
#include "countries/trade_agreement.h"
#include "game/session.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_units.h"
#include "units/air_unit.h"
#include "units/unit_record_effects.h"
#include "units/unit_table.h"

namespace veltrana {

namespace {

// Resolves a record's unit number through RecordedUnit and a cast, so null stands for an unknown
// unit as well as for one that is not an air unit. The trace line is written here only for a
// number inside the unit table. Callers have to test the result.
TAirUnit* RecordedAirUnit(Session& session, std::uint16_t UNum, std::string_view Code) {
  auto* plane = dynamic_cast<TAirUnit*>(RecordedUnit(session, UNum, Code));
  if (plane == nullptr && session.gameUnits && UNum < session.gameUnits->Count()) {
    session.Trace().Line("[UseGRL]: " + std::string(Code) + " names no air unit " +
                         std::to_string(UNum));
  }
  return plane;
}

// Relies on the order of TUnitType: whatever lies from utFighter to utABomb counts, both ends
// included, so a type inserted between them would count too.
bool LendLeaseAircraft(const TUnit& U) {
  return U.UnitType() >= TUnitType::utFighter && U.UnitType() <= TUnitType::utABomb;
}

// Calls F for every air unit of the lend-lease group.
template <class F>
void ForEachOfGroup(Session& session, std::uint8_t Group, F f) {
  TUnitTable& units = *session.gameUnits;
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    auto* plane = dynamic_cast<TAirUnit*>(units.GetItem(i));
    if (plane != nullptr && plane->FLendLeaseGroup == Group) f(*plane);
  }
}

}  // namespace

// The units of a grant or a denial; the open dialog is refreshed after.
static void ApplyLLDeUnits(Session& session, const TRL_LLDe& record) {
  TAirUnit* requested = RecordedAirUnit(session, record.UNum, "LLDe");
  if (requested == nullptr) return;
  // A denial puts the requested plane back on offer and leaves the second unit and the rest of the
  // group alone.
  if (!record.Permit) {
    requested->FLendLeaseStatus = TLLStatus::llAvailable;
    return;
  }
  // Both planes are resolved before either is changed, so a grant without a valid second plane
  // leaves the requested one as it was.
  TAirUnit* given = RecordedAirUnit(session, record.UNum2, "LLDe");
  if (given == nullptr) return;
  requested->FLendLeaseStatus = TLLStatus::llLeased;
  requested->MoveToForcePool();
  given->FLendLeaseStatus = TLLStatus::llLent;
  given->MoveToLendLeasePool();
  // While the group still has a plane of its own in a force pool, the others
  // stay on offer.
  const std::uint8_t group = requested->FLendLeaseGroup;
  // The search runs after both moves, so it sees the placements the grant leaves behind.
  bool ownInPool = false;
  ForEachOfGroup(session, group, [&ownInPool](const TAirUnit& plane) {
    if (LendLeaseAircraft(plane) && plane.UnitPlace() == TUnitPlacement::upForcePool &&
        plane.FLendLeaseSource == 0) {
      ownInPool = true;
    }
  });
  if (ownInPool) return;
  // With no such plane left, lendable planes that are available or requested are withdrawn. Planes
  // already leased keep their status.
  ForEachOfGroup(session, group, [](TAirUnit& plane) {
    if (plane.FLendLeaseSource != 0 && (plane.FLendLeaseStatus == TLLStatus::llAvailable ||
                                        plane.FLendLeaseStatus == TLLStatus::llRequested)) {
      plane.FLendLeaseStatus = TLLStatus::llNotAvailable;
    }
  });
}

// Reverses a grant: the leased plane goes back to the lend-lease pool and on offer, the lent one
// to the force pool without a lend-lease status. Planes of the lent plane's group that were marked
// llNotAvailable are then offered again.
static void ApplyLLDdUnits(Session& session, const TRL_LLDd& record) {
  TAirUnit* leased = RecordedAirUnit(session, record.UNum, "LLDd");
  TAirUnit* lent = RecordedAirUnit(session, record.UNum2, "LLDd");
  if (leased == nullptr || lent == nullptr) return;
  leased->FLendLeaseStatus = TLLStatus::llAvailable;
  leased->MoveToLendLeasePool();
  lent->FLendLeaseStatus = TLLStatus::llNone;
  lent->MoveToForcePool();
  const CountryState& cs = Countries();
  const TGovernedArea* nationalistChina = cs.Named(TNamedCountry::ncNationalistChina);
  const TMajorCountry* us = cs.Major(TMajorCountries::mcUnitedStates);
  // Without US entry options in the session the option counts as not chosen, and China's planes
  // from the United States stay unavailable.
  const bool chineseBuild =
      session.usEntryOptions != nullptr &&
      USEntryOptions(session).OptionChosen(TUSEntryOption::useChineseBuildAC);
  ForEachOfGroup(session, lent->FLendLeaseGroup, [&](TAirUnit& plane) {
    if (plane.FLendLeaseSource == 0 || plane.FLendLeaseStatus != TLLStatus::llNotAvailable)
      return;
    // China's planes lent by the United States wait for the Chinese build.
    const bool chinaFromUS = nationalistChina != nullptr && us != nullptr &&
                             plane.Country() == nationalistChina->ID &&
                             plane.FLendLeaseSource == us->ID;
    if (chinaFromUS && !chineseBuild) return;
    plane.FLendLeaseStatus = TLLStatus::llAvailable;
  });
}

namespace {

// Deletes, changes or adds the agreement the record names.
void ChangeTradeAgreements(TTradeAgreementTable& agreements, TMinorCountry& source,
                           TMajorCountry& dest, const TRL_Trad& record) {
  // Zero resources together with zero build points mean deletion; Modify, the minimum oil and the
  // length are not looked at in that case.
  if (record.Resources + record.BuildPoints == 0) {
    // A deletion can shift the table, so the index is looked up afresh after each one. The loop
    // ends when none is found, which also removes duplicate agreements between the same two
    // countries.
    for (std::int32_t i = agreements.FindTA(&source, &dest); i >= 0;
         i = agreements.FindTA(&source, &dest)) {
      agreements.Delete(agreements.GetItem(i));
    }
    return;
  }
  // A recorded length of 5, for instance, becomes 2, so the cast stays within 0 to 2.
  const auto length = static_cast<TTradeLength>(std::min<std::uint8_t>(record.TradeLength, 2));
  // A change whose agreement cannot be found falls through to the add below, so the record's
  // values still take effect. Without Modify an agreement is added with no search for an existing
  // one.
  const std::int32_t found = record.Modify ? agreements.FindTA(&source, &dest) : -1;
  if (found < 0) {
    agreements.Add(&source, &dest, record.Resources, record.MinOilResources, record.BuildPoints,
                   length);
    return;
  }
  TTradeAgreement& agreement = *agreements.GetItem(found);
  agreement.ChangeResources(record.Resources, record.MinOilResources);
  agreement.SetTradeBuildPoints(record.BuildPoints);
  agreement.TradeLength = length;
  agreement.MadeThisTurn = true;
}

}  // namespace

void ApplyTrad(Session& session, const TRL_Trad& record) {
  TTradeAgreementTable* agreements = session.tradeAgreements.get();
  const CountryState& cs = Countries();
  // The lender is taken as a minor country and the receiver as a major one; if either conversion
  // yields null, the record is traced and changes nothing.
  TGovernedArea* sourceArea = cs.AllCountries.GetItem(record.Source);
  TGovernedArea* destArea = cs.AllCountries.GetItem(record.Dest);
  TMinorCountry* source = sourceArea != nullptr ? sourceArea->AsMinorCountry() : nullptr;
  TMajorCountry* dest = destArea != nullptr ? destArea->AsMajorCountry() : nullptr;
  if (agreements == nullptr || source == nullptr || dest == nullptr) {
    session.Trace().Line("[UseGRL]: Trad names no lender or receiver");
    return;
  }
  ChangeTradeAgreements(*agreements, *source, *dest, record);
  // An open lending dialog lists the agreements again: the one it showed
  // may be gone.
  if (TLendingForm* form = session.view.lendingForm.get()) form->ListCurrentTrades();
  session.Views().RefreshTradeList();
}


// The refresh sits in this wrapper, so it also runs when ApplyLLDeUnits returned early.
void ApplyLLDe(Session& session, const TRL_LLDe& record) {
  ApplyLLDeUnits(session, record);
  RefreshLendLeaseAirForm(session);
}

void ApplyLLDd(Session& session, const TRL_LLDd& record) {
  ApplyLLDdUnits(session, record);
  RefreshLendLeaseAirForm(session);
}

void AttachRecordEffects_lending(TGRLKindTable& table) {
  table.Attach<&ApplyLLDe>();
  table.Attach<&ApplyLLDd>();
  table.Attach<&ApplyTrad>();
}

}  // namespace veltrana
