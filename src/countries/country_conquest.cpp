#include "countries/country_conquest.h"

#include "countries/conquest_play.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/us_entry_options.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_conquest_vichy.h"
#include "recordlog/records_liberation_claims.h"
#include "units/air_unit.h"
#include "units/unit.h"
#include "units/unit_record_effects.h"

namespace veltrana {

namespace {

// A ship named after a lost one goes with it; any other unit alone. The
// namesake is found before the move, which may give the ship another
// country.
template <class Move>
void WithNamesake(TUnit& U, Move&& move) {
  TUnit* namesake = U.ReplacementUnit();
  move(U);
  if (namesake != nullptr) move(*namesake);
}

}  // namespace

void ConquerACountry(Session& session, TMajorCountry& CMC, TGovernedArea& Cnt, bool Completely,
                     bool Surrendered, bool VichyCollapse, bool VichyForming) {
  if (!session.control.DirectChange && !session.control.CreatingNewGame) {
    ConquerInPlay(session, CMC, Cnt, Completely, Surrendered, VichyCollapse, VichyForming);
    return;
  }
  // A new game's conquests only say who holds the country: no unit stands
  // on the map yet and the starting hex control comes later.
  Cnt.Conqueror = &CMC;
  if (TSubCountry* sub = Cnt.AsSubCountry()) sub->SetControllingPartisanCountry(nullptr);
  if (TMinorCountry* minor = Cnt.AsMinorCountry(); minor != nullptr && Completely) {
    minor->CompletelyConquered = true;
  }
}

void TMajorCountry::ConquerCountry(TGovernedArea& Cnt, bool Completely, bool Surrendered,
                                   bool VichyCollapse, bool VichyFormation) {
  ConquerACountry(CurrentSession(), *this, Cnt, Completely, Surrendered, VichyCollapse,
                  VichyFormation);
}

void ApplyRemoveConqueredUnit(TUnit& U) {
  WithNamesake(U, [](TUnit& unit) {
    if (unit.BeenConquered || unit.BeenRemoved || unit.BeenScrapped) return;
    unit.SetCountry(unit.SourceCountry());
    unit.MoveToConqueredPool();
  });
}

void ApplyCqUX(Session& session, const TRL_CqUX& record) {
  if (TUnit* unit = RecordedUnit(session, record.UNum, "CqUX")) ApplyRemoveConqueredUnit(*unit);
}

void ApplyLiberatedUnitsToForcePool(Session& session, const TRL_LiFP& record) {
  TUnit* unit = RecordedUnit(session, record.UNum, "LiFP");
  if (unit == nullptr) return;
  const TKROVGame* game = session.Game();
  const std::uint16_t year = game != nullptr ? game->Year() : 0;
  const CountryState* countries = session.countries.get();
  const TMajorCountry* us =
      countries != nullptr ? countries->Major(TMajorCountries::mcUnitedStates) : nullptr;
  const TGovernedArea* nationalists =
      countries != nullptr ? countries->Named(TNamedCountry::ncNationalistChina) : nullptr;
  const bool chineseAircraft =
      USEntryOptions(session).OptionChosen(TUSEntryOption::useChineseBuildAC);
  WithNamesake(*unit, [&](TUnit& U) {
    auto* plane = dynamic_cast<TAirUnit*>(&U);
    // Only a counterpart waits in the lend-lease pool; a lender's own
    // aircraft of a group is an ordinary unit and goes to the force pool.
    if (plane == nullptr || plane->FLendLeaseGroup == 0 || plane->FLendLeaseSource == 0) {
      U.MoveToForcePool();
      return;
    }
    if (U.Year() > year) {
      U.MoveToFutureForcePool();
    } else {
      U.MoveToLendLeasePool();
    }
    const bool lentToChina = nationalists != nullptr && us != nullptr &&
                             U.Country() == nationalists->ID && plane->FLendLeaseSource == us->ID;
    plane->FLendLeaseStatus =
        !lentToChina || chineseAircraft ? TLLStatus::llAvailable : TLLStatus::llNotAvailable;
  });
}

}  // namespace veltrana
