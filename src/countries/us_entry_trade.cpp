/*
 * Cuts the trade that feeds Japan when one of three US entry options is chosen; for other options
 * it changes nothing. The lookup returns null for a missing country or agreement and the lowering
 * step accepts null, so the two chain without checks between them. Nothing is changed unless the
 * table, the United States and Japan are all present.
 */
#include "countries/us_entry_trade.h"

#include <algorithm>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/trade_agreement.h"
#include "game/session.h"
#include "world/game_res.h"
#include "world/map.h"

namespace veltrana {

namespace {

TTradeAgreement* AgreementOf(TTradeAgreementTable& Table, const TMinorCountry* Source,
                             const TMajorCountry* Dest) {
  if (Source == nullptr || Dest == nullptr) return nullptr;
  const std::int32_t index = Table.FindTA(Source, Dest);
  return index < 0 ? nullptr : Table.GetItem(index);
}

// The agreement delivers at most Level resources from now on.
void LowerResources(TTradeAgreement* Agreement, std::uint8_t Level) {
  if (Agreement == nullptr) return;
  // The oil minimum is capped with the total: at Level 3 a minimum of 4 becomes 3, while a minimum
  // of 1 stays 1.
  Agreement->ChangeResources(Level, std::min(Agreement->MinOilResources(), Level));
}

}  // namespace

void USEntryOptionTrade(Session& session, TUSEntryOption Option) {
  TTradeAgreementTable* table = session.tradeAgreements.get();
  CountryState* cs = session.countries.get();
  if (table == nullptr || cs == nullptr) return;
  TMajorCountry* us = cs->Major(TMajorCountries::mcUnitedStates);
  TMajorCountry* japan = cs->Major(TMajorCountries::mcJapan);
  if (us == nullptr || japan == nullptr) return;
  switch (Option) {
    // The loop deletes until the lookup fails, so several agreements from Japan to the United
    // States would all go.
    case TUSEntryOption::useEmbargoStrategic:
      while (table->FindTA(japan, us) >= 0) table->Delete(japan, us);
      LowerResources(AgreementOf(*table, us, japan), 3);
      break;
    case TUSEntryOption::useFreeze:
      LowerResources(AgreementOf(*table, us, japan), 2);
      break;
    case TUSEntryOption::useEmbargoOil: {
      if (session.map) {
        TGameResList& resources = session.map->FResourceList;
        for (std::int32_t i = 0; i < resources.Count(); ++i) {
          if (resources.GetDeleted(i)) continue;
          TGameRes* res = resources.GetItem(i)->AsResource();
          // The test looks at the receiver alone, so a resource traded to Japan by a third country
          // is reset too.
          if (res != nullptr && res->ReceivingTradeCountry == japan) res->ResetDefaultsEtAl();
        }
      }
      if (table->FindTA(us, japan) >= 0) table->Delete(us, japan);
      const TGovernedArea* area = cs->Named(TNamedCountry::ncNetherlands);
      const TMinorCountry* netherlands = area != nullptr ? area->AsMinorCountry() : nullptr;
      // The Commonwealth's agreement is set to 4 only when a Dutch agreement with Japan was there
      // to end.
      if (netherlands != nullptr && table->FindTA(netherlands, japan) >= 0) {
        table->Delete(netherlands, japan);
        TTradeAgreement* toCW =
            AgreementOf(*table, netherlands, cs->Major(TMajorCountries::mcCommonwealth));
        if (toCW != nullptr) toCW->ChangeResources(4, 4);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace veltrana
