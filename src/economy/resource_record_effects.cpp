// The record effects of the economy: a resource's plan (571 to 574), the
// gearing limits of the next turn (412), and the production, oil, resource
// and intelligence records that only describe what every computer does by
// its own rules (kept in the log, changing nothing).

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/session.h"
#include "game/setup_record_effects.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_production_intel.h"
#include "world/resource_plan.h"

namespace veltrana {

namespace {

void ApplyGrLm(Session& session, const TRL_GrLm& record) {
  if (!session.countries || record.MajPow >= kMajorCountryCount) return;
  TMajorCountry* power = session.countries->Major(static_cast<TMajorCountries>(record.MajPow));
  if (power == nullptr || record.GearingType >= power->Gearing.size()) return;
  power->Gearing[record.GearingType] = record.Value;
}

template <class... R>
void AttachLogOnly(TGRLKindTable& table) {
  (table.Attach<&ApplyLogOnly<R>>(), ...);
}

}  // namespace

void AttachRecordEffects_resource(TGRLKindTable& table) {
  table.Attach<&ApplyRsAc>();
  table.Attach<&ApplyRsDs>();
  table.Attach<&ApplyRsTC>();
  table.Attach<&ApplyRsFa>();
  table.Attach<&ApplyGrLm>();
  AttachLogOnly<TRL_IntC, TRL_UNRB, TRL_UNRX, TRL_MCPo, TRL_MCSu, TRL_MCUX, TRL_UARB, TRL_UARX,
                TRL_UROT, TRL_OilM, TRL_OilR, TRL_OilS, TRL_OilC, TRL_OilB, TRL_OilD, TRL_RMSt,
                TRL_RMEm, TRL_RMSe, TRL_RMDe, TRL_RMSS, TRL_RMFF, TRL_Prod, TRL_PrMS, TRL_PrMI,
                TRL_PrMA, TRL_PrLo, TRL_LELe, TRL_BldA, TRL_BInt, TRL_BldH, TRL_BldS, TRL_BldR,
                TRL_CoTk, TRL_TkCo, TRL_BMRa, TRL_BMSt, TRL_BMEm, TRL_BMSe, TRL_BMDe, TRL_SBld,
                TRL_CBld, TRL_PBld, TRL_IntO, TRL_IntR, TRL_In01, TRL_In02, TRL_In03, TRL_In04,
                TRL_In05, TRL_In06, TRL_In07, TRL_In08, TRL_In09, TRL_In10>(table);
}

}  // namespace veltrana
