// Record 484: a major power liberates a country, or refuses to. The
// computer that decided it draws the units that come back and sends their
// 487s; the others take them from those lines.

#include <string>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "game/flag_scope.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/supply_tables.h"
#include "game/political_end_phases.h"
#include "recordlog/grl_kind.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_liberation_claims.h"
#include "game/central_control.h"
#include "game/questions.h"

namespace veltrana {

namespace {

// A colony that started under France, taken by another Allied power in the
// conquest and given back to France: it was never conquered.
bool ReturnedColony(const CountryState& cs, const TMajorCountry& S, const TMinorCountry& L) {
  const TMajorCountry* france = cs.Major(TMajorCountries::mcFrance);
  return &S == france && !france->CompletelyConquered && L.IsExactly(TCountryClass::MinorCountry) &&
         L.ControlStart() == france && L.ControllingMajorPower() != france;
}

void ApplyLibr(Session& session, const TRL_Libr& record) {
  // The liberation phase moves on to its next country on every computer.
  if (TKROVGame* game = session.Game(); game != nullptr && game->Phase() == TPhase::pLiberation) {
    if (auto* phase = dynamic_cast<TPhaseLiberation*>(game->PhaseObject(TPhase::pLiberation))) {
      phase->LiberatedSet.reset(record.CNum);
      // Every computer recomputes the supply at the phase's end.
      if (session.supplyTables) session.supplyTables->Flags.SupplyAllChanged = true;
      SetIdleCheckOn(session);
    }
  }
  CountryState* cs = session.countries.get();
  const auto area = [cs](std::uint8_t id) -> TGovernedArea* {
    return cs != nullptr && id < cs->AllCountries.Count() ? cs->AllCountries.GetItem(id) : nullptr;
  };
  TGovernedArea* liberatorArea = area(record.Liberator);
  TGovernedArea* countryArea = area(record.CNum);
  TMajorCountry* S = liberatorArea != nullptr ? liberatorArea->AsMajorCountry() : nullptr;
  TMinorCountry* L = countryArea != nullptr ? countryArea->AsMinorCountry() : nullptr;
  if (S == nullptr || L == nullptr || L == S ||
      (record.Liberate && !L->Conquered() && !ReturnedColony(*cs, *S, *L))) {
    session.Trace().Line("[UseGRL]: refused: Libr of " + std::to_string(record.CNum) + " by " +
                         std::to_string(record.Liberator));
    return;
  }
  const TMajorCountry* cw = cs->Major(TMajorCountries::mcCommonwealth);
  const bool withCommonwealth = cs->CommonwealthMembers.test(L->ID) && cw != nullptr && cw->Conquered();
  const std::string both = withCommonwealth ? L->Name() + " and Commonwealth" : L->Name();
  if (!record.Liberate) {
    if (!S->Local()) {
      ShowInformativeMessage(session, "liberation.refused", S->Name() + " refused to liberate " + both + ".");
    }
    L->LiberationDenied = true;
    return;
  }
  if (!S->Local()) {
    ShowInformativeMessage(session, "liberation.liberated", S->Name() + " liberated " + both + ".");
  }
  L->Liberator = S;
  const TFlagScope picks(session.control.LiberationPicksArrive, session.GRL().ReceivedGRLDepth > 0);
  S->Liberate(*L);
}

}  // namespace

void AttachRecordEffects_liberation(TGRLKindTable& table) { table.Attach<&ApplyLibr>(); }

}  // namespace veltrana
