// Records 596 and 597: the production planning dialog's clearing of a
// resource's defaults or override, and the trade-country write a resource
// takes as it is planned, made alike on every computer.

#include <string>

#include "countries/country_state.h"
#include "countries/country_types.h"
#include "countries/major_country.h"
#include "countries/trade_agreement.h"
#include "game/session.h"
#include "platform/trace.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_resource_plan.h"
#include "world/game_res.h"
#include "world/map.h"

namespace veltrana {

namespace {

using enum TResourceAction;

// A byte at or past kMajorCountryCount gives null before the cast, so it is never used as an
// index. Callers have to test the pointer, not the byte.
TMajorCountry* PlanMajor(Session& session, std::uint8_t Value) {
  if (!session.countries || Value >= kMajorCountryCount) return nullptr;
  return session.countries->Major(static_cast<TMajorCountries>(Value));
}

// An owner byte out of range is not refused here: the search then runs with a null owner. The
// other keys have to match the resource as it stands on this computer.
TGameRes* PlanSite(Session& session, const TGRLResourceKeys& K) {
  if (!session.map) return nullptr;
  return session.map->FResourceList.SearchTCRR(K.RType, K.FindCol, K.FindRow,
                                               PlanMajor(session, K.ROwner), K.ResIndex);
}

std::string PlanSiteText(const TGRLResourceKeys& K) {
  return "no resource of kind " + std::to_string(K.RType) + " at " + std::to_string(K.FindCol) + "," +
         std::to_string(K.FindRow) + " index " + std::to_string(K.ResIndex);
}

bool PlanBuildSite(const TGameRes& R) {
  return R.ClassKind() == TSiteClass::BuildResource || R.ClassKind() == TSiteClass::BuildPointResource;
}

// Flag and location are reset together, so no hex is left behind a cleared flag.
void ForgetSavedOilPoint(TMajorCountry& Power) {
  Power.SavedAnOilPoint = false;
  Power.SavedOilPointLocation = kNoHex;
}

// Which is 1 for the default view and 2 for the override view. All checks come before the first
// write, so a refused record leaves both the resource and the power as they were.
void ApplyRsCl(Session& session, const TRL_RsCl& record) {
  const auto refuse = [&session](const std::string& why) {
    session.Trace().Line("[RsCl]: refused: " + why);
  };
  if (record.Which != 1 && record.Which != 2) return refuse("view " + std::to_string(record.Which));
  TMajorCountry* power = PlanMajor(session, record.MajPow);
  if (power == nullptr) return refuse("major power " + std::to_string(record.MajPow));
  TGameRes* site = PlanSite(session, record);
  if (site == nullptr) return refuse(PlanSiteText(record));
  const bool defaults = record.Which == 1;
  // Read before the writes below, because clearing the defaults overwrites both fields.
  const bool defaultSaving = site->DefaultActive && site->FDefaultAction == raSave;
  // The current decision.
  if (site->FSpecial == TGameResSpecial::resTrade) site->FSpecial = TGameResSpecial::resNone;
  site->SetCurr_Action(PlanBuildSite(*site) ? raSave : raProduction);
  site->SetTradeCountry(nullptr);
  site->FCurrentFactory = nullptr;
  site->FDestination = kNoHex;
  site->RoutePtr().Clear();
  // The action is read back once the current decision is reset, and the blocks below all copy this
  // one value.
  const TResourceAction now = site->FAction;
  // The saved oil point of the power viewed goes with the view that saved
  // it: the override's unless the default saves too.
  if (defaults || !defaultSaving) ForgetSavedOilPoint(*power);
  // The override goes in both views. With Which 2 the default fields stay as they are; with Which
  // 1 they are cleared as well, in the block below.
  site->OverrideActive = false;
  site->OverrideAction = now;
  site->OverrideFactory = nullptr;
  site->OverrideDestination = kNoHex;
  site->OverrideRoutePtr().Clear();
  if (defaults) {
    site->ReceivingTradeCountry = site->Curr_Country();
    site->DefaultActive = false;
    site->FDefaultAction = now;
    site->DefaultFactory = nullptr;
    site->FDefaultDestination = kNoHex;
    site->DefaultRoutePtr().Clear();
  }
  // Both views also drop the most recent and last turn decisions, so no factory, destination or
  // route of the old plan survives in them.
  site->MostRecentActive = false;
  site->MostRecentAction = now;
  site->MostRecentFactory = nullptr;
  site->MostRecentDestination = kNoHex;
  site->MostRecentRoutePtr().Clear();
  site->LastTurnActive = false;
  site->LastCountry = nullptr;
  site->LastAction = now;
  site->LastFactory = nullptr;
  site->LastDestination = kNoHex;
  site->LastRoutePtr().Clear();
}

// Writes the trade country in one of two modes. kTradeWriteBuildSource also sets FCurrentCountry
// and stops there; kTradeWritePlanned also enters the resource in the country's trade table.
void ApplyRsTW(Session& session, const TRL_RsTW& record) {
  const auto refuse = [&session](const std::string& why) {
    session.Trace().Line("[RsTW]: refused: " + why);
  };
  if (record.Mode != kTradeWritePlanned && record.Mode != kTradeWriteBuildSource) {
    return refuse("mode " + std::to_string(record.Mode));
  }
  TMajorCountry* country = PlanMajor(session, record.TradeCountry);
  const bool none = record.TradeCountry == 255;
  // 255 means no country and passes only as a build source, where the null pointer clears both
  // country fields. The same 255 in planned mode is refused.
  if (country == nullptr && !(none && record.Mode == kTradeWriteBuildSource)) {
    return refuse("trade country " + std::to_string(record.TradeCountry));
  }
  TGameRes* site = PlanSite(session, record);
  if (site == nullptr) return refuse(PlanSiteText(record));
  if (record.Mode == kTradeWriteBuildSource) {
    if (!PlanBuildSite(*site)) return refuse("the resource at the hex is no build point");
    site->SetTradeCountry(country);
    site->FCurrentCountry = country;
    return;
  }
  // The country cannot be null from here on: null was let through only for the build source mode,
  // which has returned.
  site->SetTradeCountry(country);
  if (!session.tradeAgreements) return;
  TTradeResourceTable& traded = session.tradeAgreements->TradeResources(country->Value);
  const auto index = static_cast<std::uint8_t>(site->ResourceIndex);
  // Searching with the same four keys that Add takes keeps a repeated record from entering the
  // resource twice.
  if (traded.Search(site->ClassKind(), site->Location, index, site->Owner()) == nullptr) {
    traded.Add(site->ClassKind(), site->Location, index, site->Owner());
  }
}

}  // namespace

// The two functions are local to this file, so the records reach them only through this table.
void AttachRecordEffects_planning(TGRLKindTable& table) {
  table.Attach<&ApplyRsCl>();
  table.Attach<&ApplyRsTW>();
}

}  // namespace veltrana
