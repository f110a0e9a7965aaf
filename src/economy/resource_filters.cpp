/*
 * Decides which resources and factory hexes the planning dialog lists for one major power. A
 * resource is first boiled down to a set of facts and the filter is then a condition on those
 * facts, while a factory hex is judged by the counts of the factory list. The list model turns a
 * click on a choice, a summary label or a sea area into a filter, stores it and rebuilds
 * CurrentResources from nothing, so the filter fields have to be set before Change_MPower runs.
 * Listing has two gates: whether the power may see the site at all, then whether the filter
 * accepts it.
 */
#include "economy/resource_filters.h"

#include <array>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/session.h"
#include "world/factory_list.h"
#include "world/game_res.h"
#include "world/map.h"
#include "world/map_sea_locator.h"
#include "world/resource_plan.h"

namespace veltrana {

using enum TResFilter;
using enum TResourceAction;

namespace {

// The country a resource counts for: the power controlling its owner, else
// its source country, else its hex (that country itself when no power
// controls it). A Soviet resource in a hex of Communist China counts for
// China.
const TGovernedArea* CountsFor(const Session& session, const TGameRes& Res) {
  const TMap& map = *session.map;
  // Fetched even when the owner or source country decides, because the China exception below needs
  // the hex's control in every case.
  const TGovernedArea* hexControl = map.GetHexControl(Res.Location.x, Res.Location.y);
  const TGovernedArea* c = nullptr;
  if (Res.Owner() != nullptr) {
    c = Res.Owner()->ControllingMajorPower();
  } else if (Res.Source_Country != nullptr) {
    c = Res.Source_Country->ControllingMajorPower();
  } else if (hexControl != nullptr) {
    c = hexControl->ControllingMajorPower();
    // The fallback to the country itself belongs to this branch alone. An owner or source country
    // without a controlling power leaves c null, which equals a null MP, so such a resource counts
    // as the view without a power.
    if (c == nullptr) c = hexControl;
  }
  const CountryState& countries = *session.countries;
  if (hexControl != nullptr && countries.Is(hexControl, TNamedCountry::ncCommunistChina) &&
      c != nullptr && countries.Is(c, TMajorCountries::mcUSSR)) {
    c = countries.Major(TMajorCountries::mcChina);
  }
  return c;
}

// One resource as one power sees it. The flags overlap on purpose: a resource traded away is still
// mine for the sender, but belongs to the receiver.
struct TResourceFacts {
  bool oil = false;     // an oil resource or synthetic plant
  bool nonOil = false;  // exactly a plain resource
  bool build = false;   // build points of any kind
  bool traded = false;
  bool mine = false;
  bool belongs = false;
  bool received = false;
  bool sent = false;
  bool overseas = false;
  bool noPath = false;
  bool damaged = false;
  TResourceAction action = raIdle;
};

TResourceFacts FactsOf(const Session& session, const TGameRes& Res, const TMajorCountry* MP) {
  TResourceFacts f;
  const TSiteClass kind = Res.ClassKind();
  f.oil = kind == TSiteClass::OilResource || kind == TSiteClass::SynthOilResource;
  f.nonOil = kind == TSiteClass::GameRes;
  f.build = kind == TSiteClass::BuildResource || kind == TSiteClass::BuildPointResource;
  f.traded = Res.FSpecial == TGameResSpecial::resTrade;
  f.mine = CountsFor(session, Res) == MP;
  // The trade countries count only on a traded resource. With a null MP, a traded resource that
  // has no receiver comes out as received.
  f.received = f.traded && Res.ReceivingTradeCountry == MP;
  f.sent = f.traded && Res.SendingTradeCountry == MP;
  // Who has the use of the resource. If power A controls it and trades it to B, A gets mine and
  // sent but not belongs, while B gets received and belongs.
  f.belongs = (!f.traded && f.mine) || f.received;
  const TRouteHexList& route = Res.Route();
  f.overseas = route.Count() > 0 && route.OverseasRoute(TMapSeaLocator(*session.map));
  f.action = Res.FAction;
  // A seized resource has no path even when steps are still stored in its route.
  f.noPath = route.Count() == 0 || f.action == raLost_Seized;
  // The cast depends on f.oil being tested first: both oil kinds must be a TOilResource, and the
  // other kinds must not reach it.
  f.damaged = f.oil && static_cast<const TOilResource&>(Res).Damaged;
  return f;
}

bool ResourceTest(const Session& session, const TGameRes& Res, const TMajorCountry* MP,
                  TResFilter Filter, std::uint8_t SA) {
  const TResourceFacts f = FactsOf(session, Res, MP);
  const TSiteClass kind = Res.ClassKind();
  const TResourceAction a = f.action;
  switch (Filter) {
    case rfNone:
    case rfAll:
      // With a power viewed everything passes here, as ListResource has already narrowed what the
      // power sees. Without one, a resource that some power receives is left out.
      return MP != nullptr || Res.ReceivingTradeCountry == nullptr;
    case rfNonOil:
      return f.nonOil;
    case rfOil:
      return f.oil;
    case rfLostSB:
      return IsLossAction(a) && f.belongs;
    case rfSaved:
      return a == raSave;
    case rfIdle:
      return a == raIdle;
    case rfTrade:
      return f.traded;
    case rfOverseas:
      return (a == raProduction || a == raSave) && f.overseas;
    case rfOilControlled:
      return f.oil && f.mine;
    case rfOilRcvd:
      return f.oil && f.received;
    case rfOilSent:
      return f.oil && f.sent;
    case rfOilOverseas:
      return f.oil && f.mine && f.overseas;
    case rfOilNoPath:
      return f.oil && f.sent && f.noPath;
    case rfOilIdle:
      return f.oil && a == raIdle && f.belongs;
    case rfOilLostSB:
      // Damage keeps this case and rfOilDamaged apart: the one wants the flag clear, the other
      // wants it set together with raLost_Dam, so no resource stands under both.
      return f.oil && a == raLost_Strat && !f.damaged && f.belongs;
    case rfOilDamaged:
      return f.oil && a == raLost_Dam && f.damaged && f.belongs;
    case rfOilProducing:
      return f.oil && a == raProduction && f.belongs;
    case rfNonOilControlled:
      // Wider than rfOilControlled: a plain resource that is not traded passes without being mine,
      // and mine is asked for only when it is traded.
      return f.nonOil && !(f.traded && !f.mine);
    case rfNonOilRcvd:
      return f.nonOil && f.received;
    case rfNonOilSent:
      return f.nonOil && f.sent;
    case rfNonOilOverseas:
      return f.nonOil && f.mine && f.overseas;
    case rfNonOilNoPath:
      return f.nonOil && f.sent && f.noPath;
    case rfNonOilIdle:
      return f.nonOil && a == raIdle && f.belongs;
    case rfNonOilLostEZOC:
      return f.nonOil && (a == raLost_EZOC || a == raLost_Part) && f.belongs;
    case rfNonOilProducing:
      return f.nonOil && a == raProduction && f.belongs;
    case rfResProducing:
    case rfFactResProducing:
      // The two filters agree for resources. They part in FactoryTest, which accepts factories for
      // rfFactResProducing and none for rfResProducing.
      return (f.nonOil || f.oil) && a == raProduction && f.belongs;
    case rfBuildRcvd:
      return f.build && f.received;
    case rfBuildSent:
      return f.build && f.sent && a == raSave;
    case rfBuildNoPathSent:
      return f.build && f.sent &&
             (a == raLost_NoPath || a == raInsufficient_BPs || a == raLost_Seized);
    case rfOilPointsStart:
      return kind == TSiteClass::OilPointResource && a == raSave;
    case rfOilSaved:
      return (f.oil || kind == TSiteClass::OilPointResource) &&
             (Res.ReceivingTradeCountry == nullptr || Res.ReceivingTradeCountry == MP) &&
             a == raSave;
    case rfOilPointsProducing:
      return kind == TSiteClass::OilPointResource && a == raProduction;
    case rfBuildPointsStart:
      return kind == TSiteClass::BuildPointResource;
    case rfConvoyMine:
    case rfConvoyAxis:
    case rfConvoyAllied:
      return f.overseas && Res.Route().TraversesSeaArea(SA, TMapSeaLocator(*session.map));
    // The filters that concern factories alone end here, and so does rfBuildNoPathRcvd.
    default:
      return false;
  }
}

bool FactoryTest(const Session& session, const TFactoryHex& Site, const TMajorCountry* MP,
                 TResFilter Filter) {
  // A null MP gets past this line only for a hex without an owner, and the control and scenario
  // checks below are then skipped.
  if (Site.Owner() != MP) return false;
  const TFactoryList& factories = session.map->FFactoryList;
  const std::int32_t c = Site.Location.x;
  const std::int32_t r = Site.Location.y;
  if (MP != nullptr &&
      (factories.GetFactoryControlledCount(c, r) <= 0 || !SiteInScenario(session, &Site))) {
    return false;
  }
  switch (Filter) {
    case rfNone:
    case rfFact:
      // rfNone shows factories beside the resources, whereas rfAll falls to the default and shows
      // resources alone.
      return true;
    case rfLostSB:
      return Site.TotalProductionLost() > 0;
    case rfIdle:
    case rfFactIdle:
      return Site.UsableCount > 0;
    case rfFactDamaged:
      return factories.GetFactoryUsableDamagedCount(c, r) > 0;
    case rfFactProducing:
    case rfFactResProducing:
      // With a production count of 3 and a UsableCount of 1 the hex passes here, and since 1 is
      // above 0 it passes rfFactIdle as well.
      return Site.UsableCount < factories.GetFactoryProductionCount(c, r);
    case rfFactLostSB:
      // The loss is kept per power and indexed by MP's value, so a null MP has to be turned away
      // first.
      return MP != nullptr && Site.ProductionLost[static_cast<std::size_t>(MP->Value)] > 0;
    default:
      return false;
  }
}

bool IsConvoyFilter(TResFilter F) {
  return F == rfConvoyMine || F == rfConvoyAxis || F == rfConvoyAllied;
}

struct TLabelFilter {
  TFilterLabelGroup group;
  std::string_view caption;
  TResFilter filter;
};

using enum TFilterLabelGroup;

// The group is part of the key because captions repeat: "Idle:" means rfFactIdle, rfOilIdle or
// rfNonOilIdle depending on where it stands. The array size has to grow with the rows.
constexpr std::array<TLabelFilter, 35> kLabelFilters{{
    {flgHeading, "Factories", rfFact},
    {flgFactories, "Controlled:", rfFact},
    {flgFactories, "Damaged:", rfFactDamaged},
    {flgFactories, "Idle:", rfFactIdle},
    {flgFactories, "Producing:", rfFactProducing},
    {flgHeading, "Oil Resources", rfOilControlled},
    {flgOil, "Controlled:", rfOilControlled},
    {flgOil, "Trade Rcvd:", rfOilRcvd},
    {flgOil, "Trade Sent:", rfOilSent},
    {flgOil, "Convoyed:", rfOilOverseas},
    {flgOil, "No Path:", rfOilNoPath},
    {flgOil, "Idle:", rfOilIdle},
    {flgOil, "Lost to SB:", rfOilLostSB},
    {flgOil, "Damaged:", rfOilDamaged},
    {flgOil, "Production:", rfOilProducing},
    {flgHeading, "Non-Oil Resources", rfNonOilControlled},
    {flgNonOil, "Controlled:", rfNonOilControlled},
    {flgNonOil, "Trade Rcvd:", rfNonOilRcvd},
    {flgNonOil, "Trade Sent:", rfNonOilSent},
    {flgNonOil, "Convoyed:", rfNonOilOverseas},
    {flgNonOil, "No Path:", rfNonOilNoPath},
    {flgNonOil, "Idle:", rfNonOilIdle},
    {flgNonOil, "Lost to EZOC:", rfNonOilLostEZOC},
    {flgNonOil, "Production:", rfNonOilProducing},
    {flgHeading, "Total Resources", rfResProducing},
    {flgTotal, "Producing:", rfResProducing},
    {flgTotal, "Before Strat. Bomb.:", rfFactResProducing},
    {flgTotal, "Lost To Strat. Bomb.:", rfFactLostSB},
    {flgBuildPoints, "Trade Rcvd:", rfBuildRcvd},
    {flgBuildPoints, "Trade Sent:", rfBuildSent},
    {flgBuildPoints, "No Path (Lost):", rfBuildNoPathSent},
    {flgBuildPoints, "Saved at Start:", rfBuildPointsStart},
    {flgSavedOil, "Saved at Start:", rfOilPointsStart},
    {flgSavedOil, "Controlled:", rfOilSaved},
    {flgSavedOil, "Production:", rfOilPointsProducing},
}};

// Labels of one filter wherever they stand.
constexpr std::array<TLabelFilter, 5> kAnyGroupLabels{{
    {flgHeading, "Saved Oil Points", rfOilSaved},
    {flgHeading, "To Reorg. Units:", rfOilSaved},
    {flgHeading, "Mealtide:", rfBuildPointsStart},
    {flgHeading, "Asia && Pacific", rfBuildPointsStart},
    {flgHeading, "Lost to EZOC:", rfNonOilLostEZOC},
}};

}  // namespace

bool ResourceFilterTest(const Session& session, const TSite* Site, const TMajorCountry* MP,
                        TResFilter Filter, std::uint8_t SA) {
  // CountsFor and the tests read the map and countries without checking them, so this guard must
  // stay ahead of both branches.
  if (Site == nullptr || !session.map || !session.countries) return false;
  if (const TGameRes* res = Site->AsResource()) return ResourceTest(session, *res, MP, Filter, SA);
  if (Site->ClassKind() != TSiteClass::FactoryHex) return false;
  return FactoryTest(session, static_cast<const TFactoryHex&>(*Site), MP, Filter);
}

bool FilterOfLabel(TFilterLabelGroup Group, std::string_view Caption, TResFilter& Filter) {
  for (const TLabelFilter& l : kLabelFilters) {
    if (l.group == Group && l.caption == Caption) {
      Filter = l.filter;
      return true;
    }
  }
  // Tried after the exact match, so a caption with a row of its own group keeps that filter. When
  // neither table matches, Filter is left as the caller set it.
  for (const TLabelFilter& l : kAnyGroupLabels) {
    if (l.caption == Caption) {
      Filter = l.filter;
      return true;
    }
  }
  return false;
}

void TResourceListModel::FilterChoicesClick(std::int32_t Item, const TMajorCountry* MP) {
  FilterChoice = Item;
  // The item is stored before this check, so -1 clears the selection while the previous filter and
  // list stay. The cast below holds because the first ten filters have the ordinals 0 to 9 in the
  // order of the items.
  if (Item < 0 || Item > static_cast<std::int32_t>(rfOverseas)) return;
  FilterIndex = static_cast<TResFilter>(Item);
  Change_MPower(MP);
}

bool TResourceListModel::LabelClick(TFilterLabelGroup Group, std::string_view Caption,
                                    const TMajorCountry* MP) {
  TResFilter filter = rfNone;
  if (!FilterOfLabel(Group, Caption, filter)) return false;
  // rfFact is itself one of the choices, item 6, so the click goes through FilterChoicesClick and
  // FilterChoice ends at 6 instead of -1.
  if (filter == rfFact && (Group == flgHeading || Caption == "Controlled:")) {
    FilterChoicesClick(static_cast<std::int32_t>(rfFact), MP);
    return true;
  }
  FilterChoice = -1;
  FilterIndex = filter;
  Change_MPower(MP);
  return true;
}

void TResourceListModel::SeaAreaClick(std::uint8_t SeaArea, TResFilter ConvoyFilter,
                                      const TMajorCountry* MP) {
  if (!IsConvoyFilter(ConvoyFilter)) return;
  // ListResource reads the sea area while the list is being rebuilt, so it must be stored before
  // Change_MPower.
  TraversedSeaArea = SeaArea;
  FilterChoice = -1;
  FilterIndex = ConvoyFilter;
  Change_MPower(MP);
}

void TResourceListModel::ListResource(const TGameRes& Res, const TMajorCountry* MP) {
  if (!ResourceInScenario(FSession, Res)) return;
  if (Res.ClassKind() == TSiteClass::BuildResource && Res.FAction == raUsed) return;
  const TMajorCountry* receiver = Res.Curr_Country();
  std::uint8_t sa = 0;
  if (IsConvoyFilter(FilterIndex)) {
    sa = TraversedSeaArea;
    bool offered = false;
    if (FilterIndex == rfConvoyMine) {
      offered = receiver == MP || Res.Owner() == MP;
    } else {
      const TSides side = FilterIndex == rfConvoyAxis ? TSides::sdAxis : TSides::sdAllied;
      // Comes down to the receiver or the owner being on the side; the owner is looked at when the
      // receiver does not settle it.
      offered = (receiver != nullptr && receiver->Side() == side) ||
                ((receiver == nullptr || receiver->Side() != side) && Res.Owner() != nullptr &&
                 Res.Owner()->Side() == side);
    }
    if (!offered) return;
  } else if (receiver != MP) {
    // A power that does not receive the resource still sees it when it controls the source
    // country. This is how a sender finds what it has traded away under the "Sent" filters.
    if (Res.Source_Country == nullptr || Res.Source_Country->ControllingMajorPower() != MP) return;
    const TGovernedArea* hexCountry = FSession.map->GetHexCountry(Res.Location.x, Res.Location.y);
    if (hexCountry != nullptr &&
        FSession.countries->Is(hexCountry, TNamedCountry::ncNetherlandsEastIndies)) {
      // A resource in the Netherlands East Indies is held back from the source country's power
      // unless that power is the Commonwealth or Japan and is a party to the trade.
      const bool partner =
          MP != nullptr &&
          (MP->Value == TMajorCountries::mcCommonwealth || MP->Value == TMajorCountries::mcJapan) &&
          (Res.ReceivingTradeCountry == MP || Res.SendingTradeCountry == MP);
      if (!partner) return;
    }
  }
  // The list keeps pointers to the map's own sites and owns none of them, so it has to be rebuilt
  // when those sites are replaced.
  if (ResourceTest(FSession, Res, MP, FilterIndex, sa)) CurrentResources.push_back(&Res);
}

void TResourceListModel::ListFactory(const TSite& Site, const TMajorCountry* MP) {
  if (MP == nullptr || FSession.setup.scenario == TScenarioType::scGuadalcanal) return;
  if (!SiteInScenario(FSession, &Site) || Site.Owner() != MP) return;
  if (FSession.map->FFactoryList.GetFactoryControlledCount(Site.Location.x, Site.Location.y) <= 0) {
    return;
  }
  if (ResourceFilterTest(FSession, &Site, MP, FilterIndex, 0)) CurrentResources.push_back(&Site);
}

void TResourceListModel::Change_MPower(const TMajorCountry* MP) {
  // Emptied before the session is checked, so a session without map or countries shows an empty
  // list and not the previous one.
  CurrentResources.clear();
  if (!FSession.map || !FSession.countries) return;
  const TGameResList& resources = FSession.map->FResourceList;
  for (std::int32_t i = 0; i < resources.Count(); ++i) {
    if (resources.GetDeleted(i)) continue;
    ListResource(*resources.GetItem(i)->AsResource(), MP);
  }
  const TFactoryList& factories = FSession.map->FFactoryList;
  for (std::int32_t i = 0; i < factories.Count(); ++i) {
    if (!factories.GetDeleted(i)) ListFactory(*factories.GetItem(i), MP);
  }
}

}  // namespace veltrana
