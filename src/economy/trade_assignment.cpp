/*
 * Fills the trade agreements by giving resource sites of the lender to the receiver, with an
 * action, a destination and a route. Prepare must run first: it loads the amounts still owed into
 * each agreement, and the later steps count these down. AssignTradeResources then deals with oil
 * and other resources, AssignTradeBuildPoints with build points. Both go through FindBestResource,
 * which repeats passes from the most to the least specific choice; for a single site the path is
 * TryResToFulFill, TryCandidate and Commit. A site marked resTrade is taken, and the searches and
 * MarkLeftovers pass over it.
 */
#include "economy/trade_assignment.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "recordlog/records_dice_resources.h"
#include "economy/resource_routes.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "tables/numbers.h"
#include "world/map.h"
#include "world/map_sea_locator.h"
#include "world/named_places.h"
#include "world/resource_plan.h"
#include "world/route_hex_list.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

using enum TResourceAction;
using enum TTradeSearch;
using enum TTradeTypes;
using MC = TMajorCountries;

bool Is(const TSite& S, TSiteClass K) { return S.ClassKind() == K; }
bool OilClass(const TSite& S) {
  return Is(S, TSiteClass::OilResource) || Is(S, TSiteClass::SynthOilResource);
}
bool BuildClass(const TSite& S) {
  return Is(S, TSiteClass::BuildResource) || Is(S, TSiteClass::BuildPointResource);
}
std::size_t Ord(const TMajorCountry* P) { return static_cast<std::size_t>(P->Value); }

// The major power that sends for the lender: the lender itself when it is
// one, else the power that controls it.
TMajorCountry* LenderPower(const TTradeAgreement& A) {
  if (TMajorCountry* major = A.CountrySource->AsMajorCountry()) return major;
  return A.CountrySource->ControllingMajorPower();
}

// Where build points of a trade go: for China a fixed hex, else the
// receiver's capital.
TSmallPoint DeliveryHex(const TMajorCountry* Receiver) {
  if (Receiver == nullptr) return kNoHex;
  if (Receiver->Value == MC::mcChina) return {130, 89};
  return Receiver->Capital();
}

// An empty route gives kNoHex, so a comparison with a real hex fails without a separate test.
TSmallPoint LastHex(const TRouteHexList& Route) {
  if (Route.Count() == 0) return kNoHex;
  const TRouteHex step = Route.GetItem(Route.Count() - 1);
  return {static_cast<std::int16_t>(step.Column), static_cast<std::int16_t>(step.Row)};
}
TSmallPoint FirstHex(const TRouteHexList& Route) {
  if (Route.Count() == 0) return kNoHex;
  const TRouteHex step = Route.GetItem(0);
  return {static_cast<std::int16_t>(step.Column), static_cast<std::int16_t>(step.Row)};
}

// Runs at the end of a scope, also when a step throws.
template <class F>
struct TAtEnd {
  F f;
  // Destructors are noexcept by default, so an exception that leaves f here ends the program; f
  // should hold nothing but plain clean-up.
  ~TAtEnd() { f(); }
};
// The guide lets TAtEnd{lambda} take F from the closure, whose type cannot be written out.
template <class F>
TAtEnd(F) -> TAtEnd<F>;

}  // namespace

// The slots of one FindResource call, filled per candidate site.
struct TTradeAssignment::TCandidate {
  TResourceAction Action = raIdle;
  TFactoryHex* Factory = nullptr;
  TSmallPoint Dest = kNoHex;
  // The site's current and receiving trade countries before the attempt.
  TMajorCountry* OldCountry = nullptr;
  // Put back by TryResToFulFill when the attempt fails, together with OldCountry.
  TMajorCountry* OldReceiving = nullptr;
};

// The lists form a square table stored row by row, with the lender as the row: with nine powers,
// lender 2 and receiver 5 use slot 2 * 9 + 5 = 23. The reference lets AddToNoWayGrid append in
// place.
std::vector<TSmallPoint>& NoTradeWayHexes(Session& session, TMajorCountries Lender,
                                          TMajorCountries Receiver) {
  return ResourceRoutes(session)
      .NoTradeWay[static_cast<std::size_t>(Lender) * kMajorCountryCount +
                  static_cast<std::size_t>(Receiver)];
}

TTradeAssignment::TTradeAssignment(Session& session, TProductionTable& Prod)
    : session_(session), prod_(Prod) {}

// The two lists belong to the session's trade agreements and live on after this object, while
// FMadeSites is destroyed right after this body. Clearing them here leaves no pointer to a freed
// site behind.
TTradeAssignment::~TTradeAssignment() {
  // The lists may refer to the receiving sites made here.
  FactorySource().Clear();
  FactoryDest().Clear();
}

TFactoryList& TTradeAssignment::FactorySource() { return session_.tradeAgreements->FactorySource; }
TFactoryList& TTradeAssignment::FactoryDest() { return session_.tradeAgreements->FactoryDest; }

// Resets what an earlier computation left behind, so that the assignment can be run again from the
// agreements alone.
void TTradeAssignment::Prepare() {
  TTradeAgreementTable& table = *session_.tradeAgreements;
  for (std::int32_t i = 0; i < table.Count(); ++i) {
    TTradeAgreement& a = *table.GetItem(i);
    // Oil comes first and the rest is what remains, never below zero: 5 resources with at least 2
    // oil give 3 other and 2 oil, while 2 resources with at least 3 oil give 0 other and 3 oil.
    a.NonOilAmt = static_cast<std::uint8_t>(
        a.TradeResources() > a.MinOilResources() ? a.TradeResources() - a.MinOilResources() : 0);
    a.OilAmt = a.MinOilResources();
    a.BAmt = a.TradeBuildPoints();
  }
  TGameResList& resources = session_.map->FResourceList;
  for (std::int32_t i = 0; i < resources.Count(); ++i) {
    TGameRes* r = resources.GetItem(i)->AsResource();
    // A trade mark left from before would make TryResToFulFill pass over the site, so the marks go
    // before anything is assigned.
    if (r != nullptr && r->FSpecial == TGameResSpecial::resTrade) {
      r->FSpecial = TGameResSpecial::resNone;
    }
  }
  TFactoryList& sources = FactorySource();
  TFactoryList& dests = FactoryDest();
  sources.SetMap(session_.map.get());
  dests.SetMap(session_.map.get());
  // The lists are emptied before FMadeSites, since they may point at the sites it owns.
  sources.Clear();
  dests.Clear();
  FMadeSites.clear();
  table.LastSource = nullptr;
  table.LastDest = nullptr;
  TFactoryList& factories = session_.map->FFactoryList;
  // Sorting is off while the lists are filled; the source list gets its order once, after the
  // loop.
  sources.SetSortType(TSiteSortType::ssNone);
  dests.SetSortType(TSiteSortType::ssNone);
  for (std::int32_t i = 0; i < factories.Count(); ++i) {
    TSite* f = factories.GetItem(i);
    if (f->Owner() == nullptr || !SiteInScenario(session_, f)) continue;
    sources.AddSite(f);
    dests.AddSite(f);
  }
  sources.SetSortType(TSiteSortType::ssFactorySource);
}

// --- Oil and other resources ----------------------------------------------------

void TTradeAssignment::AssignTradeResources() {
  TTradeAgreementTable& table = *session_.tradeAgreements;
  TResourceRouteState& routes = ResourceRoutes(session_);
  // While this is on, the agreements of the lenders with the highest production come first, and so
  // they choose first among routes and sites. TAtEnd switches back to the order by name also when
  // a step throws.
  table.SetTraceSort(true);
  const TAtEnd off{[&] { table.SetTraceSort(false); }};
  routes.ClearSearchRecords();
  CountryState& countries = *session_.countries;
  TMajorCountry* japan = countries.Major(MC::mcJapan);
  TMajorCountry* us = countries.Major(MC::mcUnitedStates);

  // The United States' trade to Japan goes first.
  if (!japan->DefaultingOnTrade() && !us->DefaultingOnTrade()) {
    // These loops end because FindResource gives true only when an amount went down. What they
    // cannot fill is not tried again in the rounds below, since TakesPart leaves this pair out;
    // MarkLeftovers books it at the end.
    if (const std::int32_t i = table.FindTA(us, japan); i >= 0) {
      TTradeAgreement& a = *table.GetItem(i);
      for (TTradeSearch s : {trsOverride, trsDefault, trsUnscheduled, trsLastTurn, trsAny}) {
        while (a.OilAmt > 0 && FindResource(a, trtOil, s)) {
        }
      }
      for (TTradeSearch s :
           {trsOverride, trsDefault, trsUnscheduled, trsLastTurn, trsAny, trsAnySub}) {
        while (a.NonOilAmt > 0 && FindResource(a, trtNonOil, s)) {
        }
      }
    }
  }
  // The opposite direction is asked here, Japan lending to the United States. The flags are set
  // after the first trade has been searched, so they bear on the rounds that follow.
  const bool reserve = table.FindTA(japan, us) >= 0 && !us->DefaultingOnTrade();
  routes.ReserveJapanConvoy = reserve;
  routes.ReserveUSConvoy = reserve;

  // The rounds with true leave out neutral minor lenders; those with false take whatever
  // agreements still have something owed. Oil precedes other resources in each pair, because a
  // last pass for other resources may use oil sites as well.
  FindBestResource(trtOil, true);
  FindBestResource(trtNonOil, true);
  FindBestResource(trtOil, false);
  FindBestResource(trtNonOil, false);
  routes.ClearSearchRecords();
}

bool TTradeAssignment::TakesPart(const TTradeAgreement& A, TTradeTypes TradeTyp,
                                 bool Majors) const {
  const TKROVGame* game = session_.Game();
  // A receiver for which HasSetup() is false passes this test. For the others the power at
  // SetupOrderIndex must be the receiver itself, and an index past the end of the order means that
  // nobody's turn matches.
  if (game != nullptr && game->Phase() == TPhase::pSetup && A.CountryDest->HasSetup()) {
    // During the set-up only the powers still to set up, and the one
    // setting up now, receive.
    const auto& order = SetupOrder(session_);
    const bool now = game->SetupOrderIndex < order.size() &&
                     order[game->SetupOrderIndex] == static_cast<std::uint8_t>(A.CountryDest->Value);
    if (!now) return false;
  }
  const CountryState& countries = *session_.countries;
  if (Majors && A.CountrySource->IsExactly(TCountryClass::MinorCountry) &&
      A.CountrySource->Neutral()) {
    return false;
  }
  // This pair is handled ahead of all others in AssignTradeResources and would otherwise be
  // searched twice.
  if (A.CountrySource == countries.Major(MC::mcUnitedStates) &&
      A.CountryDest == countries.Major(MC::mcJapan)) {
    return false;
  }
  // Sweden's trade to Germany is held back while Narvik is in Allied hands and frozen. The test is
  // skipped when the map has no named places or does not know Narvik.
  if (!Majors && countries.Is(A.CountrySource, TNamedCountry::ncSweden) &&
      A.CountryDest == countries.Major(MC::mcGermany) && session_.map->NamedPlaces) {
    const TSmallPoint narvik = session_.map->NamedPlaces->Of("Narvik");
    if (narvik != kNoHex) {
      const TMajorCountry* holder = session_.map->GetHexControlMajorCountryHex(narvik);
      if (holder != nullptr && holder->Side() == TSides::sdAllied &&
          session_.map->Frozen(narvik.x, narvik.y)) {
        return false;
      }
    }
  }
  return Counted(A, TradeTyp);
}

// Looks at what is still owed, not at what was agreed, so the answer turns false as Commit counts
// down.
bool TTradeAssignment::Counted(const TTradeAgreement& A, TTradeTypes TradeTyp) const {
  switch (TradeTyp) {
    case trtOil:
      return A.OilAmt > 0;
    case trtNonOil:
      return A.NonOilAmt > 0;
    case trtBuildPoints:
      return A.BAmt > 0;
  }
  return false;
}

// Goes from decided choices to any way at all, so a site with a chosen destination is settled
// before a free search can take its place. The passes share the amounts in the agreements, and a
// later pass sees only what the earlier ones left.
void TTradeAssignment::FindBestResource(TTradeTypes TradeTyp, bool Majors) {
  TTradeAgreementTable& table = *session_.tradeAgreements;
  for (TTradeSearch s : {trsOverride, trsDefault, trsMostRecent, trsUnscheduled, trsLastTurn,
                         trsAny, trsAnySub}) {
    // Build points know three passes: the override, the default and any way.
    if (TradeTyp == trtBuildPoints && s != trsOverride && s != trsDefault && s != trsAny) continue;
    // The last pass lets oil sites stand in for other resources, so it has no meaning for the
    // other kinds.
    if (s == trsAnySub && TradeTyp != trtNonOil) continue;
    bool progress = true;
    // Agreements are tried in table order, round after round, until a whole round brings nothing.
    // The amounts can only fall, so the loop ends.
    while (progress) {
      progress = false;
      for (std::int32_t i = 0; i < table.Count(); ++i) {
        TTradeAgreement& a = *table.GetItem(i);
        if (!TakesPart(a, TradeTyp, Majors)) continue;
        if (FindResource(a, TradeTyp, s)) progress = true;
      }
    }
  }
  MarkLeftovers(TradeTyp, Majors);
}

// True means that something was delivered and that some part of the agreement is still open, not
// necessarily the part asked for. With 1 oil and 2 others owed, taking the oil gives true although
// no oil is left, so callers check the amount again before the next call.
bool TTradeAssignment::FindResource(TTradeAgreement& A, TTradeTypes TradeTyp,
                                    TTradeSearch SearchTy) {
  // The memos hold for one walk through the sites; a new search starts without them, since an
  // earlier one was for another agreement or pass.
  ResourceRoutes(session_).BuildRouteMemos = {};
  const int oil = A.OilAmt, nonOil = A.NonOilAmt, build = A.BAmt;
  if (Counted(A, TradeTyp)) {
    TCandidate c;
    FindResToFulfill(A, TradeTyp, SearchTy, c);
  }
  const bool down = A.OilAmt < oil || A.NonOilAmt < nonOil || A.BAmt < build;
  return down && (A.OilAmt > 0 || A.NonOilAmt > 0 || A.BAmt > 0);
}

// One call can fill several units: the walk goes on from site to site until TryResToFulFill says
// that nothing more is needed.
void TTradeAssignment::FindResToFulfill(TTradeAgreement& A, TTradeTypes TradeTyp,
                                        TTradeSearch SearchTy, TCandidate& C) {
  if (!Counted(A, TradeTyp)) return;
  const CountryState& countries = *session_.countries;
  const TMap& map = *session_.map;
  TGameResList& list = session_.map->FResourceList;
  // A commit may move a build resource and re-sort the list: the walk keeps
  // the order it started with.
  std::vector<TGameRes*> sites;
  sites.reserve(static_cast<std::size_t>(list.Count()));
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    if (TGameRes* r = list.GetItem(i)->AsResource()) sites.push_back(r);
  }
  // Asks for the home country of the area the site lies in, which can differ from the country that
  // owns the resource; a hex without a country matches nothing.
  const auto homeIs = [&](const TGameRes& R, auto Country) {
    const TGovernedArea* area = map.GetHexCountry(R.Location.x, R.Location.y);
    const TGovernedArea* home = area != nullptr ? area->HomeCountry() : nullptr;
    return home != nullptr && countries.Is(home, Country);
  };
  for (TGameRes* r : sites) {
    if (r->DecidedDest || r->FAction == raUsed) continue;
    // In the passes for a stored choice, a site without that choice is left for a later pass.
    if (SearchTy == trsOverride && !r->OverrideActive) continue;
    if (SearchTy == trsDefault && !r->DefaultActive) continue;
    if (SearchTy == trsMostRecent && !r->MostRecentActive) continue;
    if (SearchTy == trsLastTurn && !r->LastTurnActive) continue;
    if (TradeTyp == trtBuildPoints) {
      // Read anew for each site, so a memo set while one site was tried already spares the later
      // sites of the same home country a route search.
      const TResourceRouteState::TBuildRouteMemos& memos = ResourceRoutes(session_).BuildRouteMemos;
      if (memos.FromUnitedKingdom && homeIs(*r, TNamedCountry::ncUnitedKingdom)) continue;
      if (memos.FromCanada && homeIs(*r, TNamedCountry::ncCanada)) continue;
      if (memos.FromUnitedStates && homeIs(*r, MC::mcUnitedStates)) continue;
      if (memos.USSRToCommonwealth && r->Source_Country == countries.Major(MC::mcUSSR) &&
          r->FCurrentCountry == countries.Major(MC::mcCommonwealth)) {
        continue;
      }
    }
    if (TryResToFulFill(A, TradeTyp, SearchTy, C, *r)) return;
  }
}

// The result tells the walk whether to stop, not whether this site was taken. A refused site
// therefore also answers with done().
bool TTradeAssignment::TryResToFulFill(TTradeAgreement& A, TTradeTypes TradeTyp,
                                       TTradeSearch SearchTy, TCandidate& C, TGameRes& R) {
  // Build points have a second limit besides the agreement: the walk ends when the sender has none
  // available. With 3 owed and 2 available, it stops after the second.
  const auto done = [&] {
    if (!Counted(A, TradeTyp)) return true;
    if (TradeTyp != trtBuildPoints) return false;
    const TMajorCountry* sender = LenderPower(A);
    return sender != nullptr && BPAvailable[Ord(sender)] <= 0;
  };
  const CountryState& countries = *session_.countries;
  const TMap& map = *session_.map;
  TMajorCountry* receiver = A.CountryDest;

  // Which sites may fill this part of the agreement.
  if (R.FAction == raUsed || R.FSpecial == TGameResSpecial::resUSSR ||
      R.FSpecial == TGameResSpecial::resTrade) {
    return done();
  }
  // For build points a site also counts as the lender's when the lender owns it, even if its
  // source country is another.
  const bool fromLender = R.Source_Country == A.CountrySource ||
                          (TradeTyp == trtBuildPoints && R.Owner() != nullptr &&
                           static_cast<const TGovernedArea*>(R.Owner()) == A.CountrySource);
  if (!fromLender) return done();
  switch (TradeTyp) {
    case trtOil:
      // Oil points always qualify; an oil or synthetic oil site must be undamaged.
      if (!Is(R, TSiteClass::OilPointResource) &&
          !(OilClass(R) && !static_cast<const TOilResource&>(R).Damaged)) {
        return done();
      }
      break;
    case trtBuildPoints:
      if (!BuildClass(R)) return done();
      // A build site needs a factory on its hex whose production count differs from its usable
      // count, the same difference that FactoryCapacity takes as spare.
      if (Is(R, TSiteClass::BuildResource)) {
        const TFactoryHex* f = map.FFactoryList.Search(R.Location.x, R.Location.y);
        if (f == nullptr || map.FFactoryList.GetFactoryProductionCount(R.Location.x, R.Location.y) ==
                                f->UsableCount) {
          return done();
        }
      }
      break;
    case trtNonOil:
      if (BuildClass(R)) return done();
      if (!Is(R, TSiteClass::GameRes)) {
        // An oil site fills other parts only without the oil rules, or in
        // the last pass.
        if (OptionOn(session_, TOptionalRule::OilRules) && SearchTy != trsAnySub) return done();
      }
      break;
  }
  if (countries.Is(R.Source_Country, TNamedCountry::ncPersia) && R.Location.y != 80) return done();

  // The candidate of this pass.
  if (!FRoute) FRoute = std::make_unique<TRouteHexList>();
  FRoute->Clear();
  C.Action = raIdle;
  C.Factory = nullptr;
  C.Dest = kNoHex;
  // No hex passes, because the destination is then still to be found; a real hex must be in the
  // receiver's hands.
  const auto controlled = [&](TSmallPoint Hex) {
    return Hex == kNoHex || map.GetHexControlMajorCountryHex(Hex) == receiver;
  };
  // Loads a stored decision into the candidate. For production the factory's hex counts and the
  // stored destination is ignored, so the two cannot disagree.
  const auto fromView = [&](TResourceAction Action, TFactoryHex* Factory, TSmallPoint Dest,
                            const TRouteHexList& Route) {
    C.Action = Action;
    C.Factory = Factory;
    C.Dest = Action == raProduction ? (Factory != nullptr ? Factory->Location : kNoHex) : Dest;
    Route.CopyTo(*FRoute);
    return controlled(C.Dest);
  };
  // A site that was expressly set to stay idle is kept out of the unscheduled and last-turn
  // passes.
  const bool idleOverride = (R.OverrideActive && R.OverrideAction == raIdle) ||
                            (R.DefaultActive && R.FDefaultAction == raIdle);
  const TGovernedArea* trade = R.FTradeCountry;
  bool ok = true;
  // An override must name this receiver, while a default or most recent choice may also stand on a
  // site with no trade country. The && keeps the candidate blank when the country does not fit.
  switch (SearchTy) {
    case trsOverride:
      ok = trade == receiver && fromView(R.OverrideAction, R.OverrideFactory,
                                         R.OverrideDestination, R.OverrideRoutePtr());
      break;
    case trsDefault:
      ok = (trade == nullptr || trade == receiver) &&
           fromView(R.FDefaultAction, R.DefaultFactory, R.FDefaultDestination,
                    R.DefaultRoutePtr());
      break;
    case trsMostRecent:
      ok = (trade == nullptr || trade == receiver) &&
           fromView(R.MostRecentAction, R.MostRecentFactory, R.MostRecentDestination,
                    R.MostRecentRoutePtr());
      break;
    case trsUnscheduled:
      // The candidate stays idle without a factory here, which TryCandidate takes as a call to
      // search the receiver's factories.
      ok = (trade == nullptr || trade == receiver) && !idleOverride &&
           !Is(R, TSiteClass::OilPointResource) && TradeTyp != trtBuildPoints;
      break;
    case trsLastTurn: {
      // A view that already names last turn's decision was offered in its
      // own pass.
      const bool sameAsLast =
          (R.OverrideActive && R.OverrideDestination == R.LastDestination &&
           R.OverrideAction == R.LastAction) ||
          (R.DefaultActive && R.FDefaultDestination == R.LastDestination &&
           R.FDefaultAction == R.LastAction);
      // Last turn's way is repeated only if it served the same receiver and that receiver still
      // controls the destination.
      ok = R.LastCountry == receiver && R.LastDestination != kNoHex &&
           map.GetHexControlMajorCountryHex(R.LastDestination) == receiver && !idleOverride &&
           !sameAsLast;
      if (ok) {
        C.Action = R.LastAction;
        C.Factory = R.LastFactory;
        C.Dest = R.LastDestination;
        R.LastRoutePtr().CopyTo(*FRoute);
      }
      break;
    }
    case trsAny:
    case trsAnySub:
      // Build points head for the receiver's capital; for the rest no factory is named, so
      // TryCandidate looks through the receiver's list.
      if (TradeTyp == trtBuildPoints) {
        C.Action = raSave;
        C.Dest = receiver->Capital();
      } else {
        C.Action = raProduction;
      }
      break;
  }
  if (!ok) return done();

  // An idle choice needs no route: the site goes to the receiver and uses up one unit of the
  // agreement, although it produces nothing.
  if (C.Action == raIdle && idleOverride) {
    R.FCurrentCountry = receiver;
    R.ReceivingTradeCountry = receiver;
    Commit(A, TradeTyp, SearchTy, C, R);
    return done();
  }
  // The site belongs to the receiver during the attempt, and on failure both fields go back, so
  // that the next agreement finds it as it was.
  C.OldCountry = R.FCurrentCountry;
  C.OldReceiving = R.ReceivingTradeCountry;
  R.FCurrentCountry = receiver;
  R.ReceivingTradeCountry = receiver;
  if (TryCandidate(A, TradeTyp, SearchTy, C, R)) {
    Commit(A, TradeTyp, SearchTy, C, R);
  } else {
    R.FCurrentCountry = C.OldCountry;
    R.ReceivingTradeCountry = C.OldReceiving;
  }
  return done();
}

// Tries the candidate's own route first, then a fresh search to the same place, then other places
// of the receiver. On true the candidate and the site hold what Commit records.
bool TTradeAssignment::TryCandidate(TTradeAgreement& A, TTradeTypes TradeTyp,
                                    TTradeSearch SearchTy, TCandidate& C, TGameRes& R) {
  const TMap& map = *session_.map;
  TMajorCountry* receiver = A.CountryDest;
  const bool hungary = session_.countries->Is(A.CountrySource, TNamedCountry::ncHungary);
  const bool majorLender = A.CountrySource->AsMajorCountry() != nullptr;
  // What is left when the candidate's own way failed: the factories of the
  // receiver, then (saving) its ports; a major power's site that found none
  // is not tried again this turn.
  const auto elsewhere = [&](bool Ports) {
    if (majorLender && InNoWayGrid(A, R)) return false;
    if (TryReceivingFactories(A, TradeTyp, SearchTy, C, R)) return true;
    if (Ports && TrySavePorts(A, SearchTy, C, R)) return true;
    AddToNoWayGrid(A, R);
    return false;
  };
  switch (C.Action) {
    case raIdle:
    case raProduction: {
      // A stored choice may give just the hex, so the factory is looked up there; with none found,
      // the search moves on to other factories.
      if (C.Factory == nullptr && C.Dest != kNoHex) {
        C.Factory = map.FFactoryList.Search(C.Dest.x, C.Dest.y);
      }
      TFactoryHex* f = C.Factory;
      if (f != nullptr && f->UsableCount > 0 && f->Owner() == receiver) {
        if (UseCandidateRoute(A, C, R, f->Location)) {
          ClearFlags(SearchTy, R);
          return true;
        }
        // In this scenario no route is searched, except for Hungary's trade. When the shortcut
        // refuses, the site fails at once and no other factory is tried.
        if (Barbarossa() && !hungary) {
          if (!BarbarossaShortcut(A, R)) return false;
          C.Action = raProduction;
          return true;
        }
        if (TryFactory(A, TradeTyp, SearchTy, C, R, *f)) return true;
      }
      return elsewhere(false);
    }
    case raSave:
      if (C.Dest != kNoHex && map.GetHexControlMajorCountryHex(C.Dest) == receiver) {
        if (UseCandidateRoute(A, C, R, C.Dest)) {
          ClearFlags(SearchTy, R);
          return true;
        }
        if (Barbarossa() && !hungary) return BarbarossaShortcut(A, R);
        // The stored route did not lead there, so it is dropped before a new one is searched.
        FRoute.reset();
        if (FindRouteForResource(session_, &R, C.Dest, true, true, true)) {
          ClearFlags(SearchTy, R);
          return true;
        }
      }
      return elsewhere(true);
    // Passes without a way; Commit has no case for this action and books the site as an idle
    // trade.
    case raInsufficient_BPs:
      return true;
    default:
      return false;
  }
}

// Writes the decision and counts it in both books, the agreement and the production table. The
// amount is above zero here, since the walk stops as soon as it reaches zero, so the subtraction
// cannot wrap.
void TTradeAssignment::Commit(TTradeAgreement& A, TTradeTypes TradeTyp, TTradeSearch SearchTy,
                              TCandidate& C, TGameRes& R) {
  switch (C.Action) {
    case raSave: {
      // The end of the route found is recorded; the candidate's hex serves only when there is no
      // route.
      const TSmallPoint last = LastHex(R.Route());
      R.RecordSaveDest(last != kNoHex ? last : C.Dest, TResourceSearch::tresAny, true, SearchTy);
      break;
    }
    case raProduction:
      R.RecordProdDest(C.Factory, TResourceSearch::tresAny, true, SearchTy);
      break;
    default:
      R.RecordIdleTrade();
      break;
  }
  TMajorCountry* sender = LenderPower(A);
  R.SendingTradeCountry = sender;
  R.ReceivingTradeCountry = A.CountryDest;
  R.FSpecial = TGameResSpecial::resTrade;
  ListTraded(A, R, R.ClassKind());
  switch (TradeTyp) {
    case trtOil:
      --A.OilAmt;
      break;
    case trtNonOil:
      --A.NonOilAmt;
      break;
    case trtBuildPoints:
      // Without a sending power only the receiver's side is booked. The fall of BPAvailable is
      // what lets done() end the sender's deliveries.
      if (sender != nullptr) {
        ++prod_[Ord(sender)].BPSent;
        --BPAvailable[Ord(sender)];
      }
      ++prod_[Ord(A.CountryDest)].BPReceived;
      --A.BAmt;
      break;
  }
}

bool TTradeAssignment::UseCandidateRoute(TTradeAgreement& A, const TCandidate&, TGameRes& R,
                                         TSmallPoint Dest) {
  if (!FRoute || FRoute->Count() == 0) return false;
  // A stored route is of use only if it runs from this site to the wanted hex; one made for
  // another destination is refused and the caller searches.
  if (FirstHex(*FRoute) != R.Location || LastHex(*FRoute) != Dest) return false;
  if (FRoute->OverseasRoute(TMapSeaLocator(*session_.map))) {
    // Checking a chosen overseas route (its ports, convoys and legs) is the
    // route checker's; until then such a route is searched afresh.
    session_.Trace().Line("[Trade]: the chosen overseas route of " + A.CountrySource->Name() +
                          " is searched afresh");
    return false;
  }
  // A land route is good when a land route still leads there.
  return FindRoute(session_, &R, R.Location, Dest, false, false, false, 1,
                   TRouteTarget::rtResource);
}

bool TTradeAssignment::Barbarossa() const {
  return session_.setup.scenario == TScenarioType::scBarbarossa;
}

// Trade from other countries than Sweden passes at no cost. A Swedish site uses up one of the
// receiver's convoy points in the Baltic Sea: with 2 points two sites pass and the third is
// refused. A call that gives true has already spent the point, so it must not be used as a mere
// test.
bool TTradeAssignment::BarbarossaShortcut(const TTradeAgreement& A, const TGameRes& R) {
  if (!session_.countries->Is(R.Source_Country, TNamedCountry::ncSweden)) return true;
  if (!session_.seaAreaIDs || !session_.seaAreas) return false;
  const std::uint8_t baltic = session_.seaAreaIDs->Of("Baltic Sea");
  if (baltic >= session_.seaAreas->Count()) return false;
  std::uint8_t& points = session_.seaAreas->GetItem(baltic)->ConvoyCapacity[Ord(A.CountryDest)];
  if (points == 0) return false;
  --points;
  return true;
}

// Only major lenders have such a list, so a minor country's site can be tried again in later
// passes.
bool TTradeAssignment::InNoWayGrid(const TTradeAgreement& A, const TGameRes& R) const {
  const TMajorCountry* lender = A.CountrySource->AsMajorCountry();
  if (lender == nullptr) return false;
  const auto& hexes = NoTradeWayHexes(session_, lender->Value, A.CountryDest->Value);
  return std::find(hexes.begin(), hexes.end(), R.Location) != hexes.end();
}

void TTradeAssignment::AddToNoWayGrid(const TTradeAgreement& A, const TGameRes& R) {
  const TMajorCountry* lender = A.CountrySource->AsMajorCountry();
  if (lender == nullptr) return;
  auto& hexes = NoTradeWayHexes(session_, lender->Value, A.CountryDest->Value);
  // Several agreements or passes can fail on the same hex, and it is stored once.
  if (std::find(hexes.begin(), hexes.end(), R.Location) == hexes.end()) {
    hexes.push_back(R.Location);
  }
}

// Switches off the stored choices that rank above the pass that succeeded. A success in the
// default pass clears the override and keeps the default; a success in a later pass clears both.
void TTradeAssignment::ClearFlags(TTradeSearch SearchTy, TGameRes& R) const {
  if (SearchTy != trsOverride) R.OverrideActive = false;
  if (SearchTy != trsOverride && SearchTy != trsDefault) R.DefaultActive = false;
}

// Tests one factory and, if it serves, writes the whole choice into candidate and site. The site's
// own choice fields change only after the tests have passed, but C.Dest may already be altered
// when the result is false.
bool TTradeAssignment::TryFactory(TTradeAgreement& A, TTradeTypes TradeTyp,
                                  TTradeSearch SearchTy, TCandidate& C, TGameRes& R,
                                  TFactoryHex& F) {
  TMajorCountry* receiver = A.CountryDest;
  if (F.Owner() != receiver) return false;
  const TMap& map = *session_.map;
  const CountryState& countries = *session_.countries;
  const bool hungary = countries.Is(A.CountrySource, TNamedCountry::ncHungary);
  if (!Barbarossa() || hungary || F.UsableCount == 0) {
    const TSmallPoint hex = F.Location;
    C.Dest = hex;
    const TGameResList& list = map.FResourceList;
    // The limit depends on the use: build points may not exceed what the hex can receive, saved
    // oil not what it can hold, and production needs a usable factory. If a hex can take 2 build
    // points and 2 are already sent, 2 < 2 fails and no route is searched.
    const bool route =
        TradeTyp == trtBuildPoints
            ? list.BPsSentToHex(hex) < map.PossibleBPsSentToHex(hex.x, hex.y)
            : (C.Action == raSave ? list.OilSavedInHex(hex) < map.PossiblePointsInHex(hex.x, hex.y)
                                  : F.UsableCount > 0);
    if (!route || !FindRouteForResource(session_, &R, hex, true, true, true)) return false;
  } else {
    // In this scenario the goods go to Berlin, whichever factory of the receiver is being tried.
    const TSmallPoint berlin =
        map.NamedPlaces ? map.NamedPlaces->Of("Berlin") : TSmallPoint{kNoHex};
    C.Dest = berlin;
    if (!BarbarossaShortcut(A, R)) return false;
    if (C.Action == raIdle && countries.Is(A.CountrySource, TNamedCountry::ncIraq) &&
        OptionOn(session_, TOptionalRule::OilRules) &&
        OptionOn(session_, TOptionalRule::SavingResources)) {
      C.Action = raProduction;
    }
  }
  // A route may end at another hex than the one asked for, and its real end is what gets recorded.
  if (R.Route().Count() > 0) C.Dest = LastHex(R.Route());
  if (TradeTyp == trtBuildPoints) {
    C.Action = raSave;
    R.SendingTradeCountry = LenderPower(A);
  } else if (C.Action == raIdle) {
    // Left idle, the candidate would be booked by Commit as an idle trade in spite of the factory
    // found.
    C.Action = raProduction;
  }
  C.Factory = &F;
  R.FCurrentCountry = receiver;
  R.ReceivingTradeCountry = receiver;
  R.FDestination = C.Dest;
  R.OverrideDestination = C.Dest;
  R.FDefaultDestination = C.Dest;
  // Only the flag of the running pass stays on, so the site shows which choice it follows.
  R.OverrideActive = SearchTy == trsOverride;
  R.DefaultActive = SearchTy == trsDefault;
  return true;
}

// The first factory in list order that works is taken, so the order of FactoryDest decides where
// goods go. The cast relies on the list holding nothing but TFactoryHex objects.
bool TTradeAssignment::TryReceivingFactories(TTradeAgreement& A, TTradeTypes TradeTyp,
                                             TTradeSearch SearchTy, TCandidate& C, TGameRes& R) {
  TFactoryList& dests = FactoryDest();
  for (std::int32_t i = 0; i < dests.Count(); ++i) {
    auto* f = static_cast<TFactoryHex*>(dests.GetItem(i));
    if (!SiteInScenario(session_, f)) continue;
    // A plain resource can only be used in production, so a factory that cannot work is skipped
    // before the route search.
    if (Is(R, TSiteClass::GameRes) && f->UsableCount == 0) continue;
    C.Factory = f;
    if (TryFactory(A, TradeTyp, SearchTy, C, R, *f)) return true;
  }
  return false;
}

// The quick tests for control and free room come before the route search, and the site's choice
// fields are changed only once a route exists.
bool TTradeAssignment::TrySaveHex(TTradeAgreement& A, TTradeSearch SearchTy, TCandidate& C,
                                  TGameRes& R, TSmallPoint Hex) {
  const TMap& map = *session_.map;
  TMajorCountry* receiver = A.CountryDest;
  if (map.GetHexControlMajorCountryHex(Hex) != receiver) return false;
  if (map.FResourceList.OilSavedInHex(Hex) >= map.PossiblePointsInHex(Hex.x, Hex.y)) return false;
  if (!FindRouteForResource(session_, &R, Hex, true, true, true)) return false;
  R.FCurrentCountry = receiver;
  R.ReceivingTradeCountry = receiver;
  C.Dest = Hex;
  R.OverrideDestination = Hex;
  R.FDefaultDestination = Hex;
  C.Action = raSave;
  R.OverrideActive = SearchTy == trsOverride;
  R.DefaultActive = SearchTy == trsDefault;
  return true;
}

// Takes the first port in the map's order that works, not the nearest one.
bool TTradeAssignment::TrySavePorts(TTradeAgreement& A, TTradeSearch SearchTy, TCandidate& C,
                                    TGameRes& R) {
  const TSiteList& ports = session_.map->PortList();
  for (std::int32_t i = 0; i < ports.Count(); ++i) {
    if (TrySaveHex(A, SearchTy, C, R, ports.GetItem(i)->Location)) return true;
  }
  return false;
}

// The class is passed separately because MarkLeftovers enters both kinds of build sites as
// BuildResource.
void TTradeAssignment::ListTraded(TTradeAgreement& A, TGameRes& R, TSiteClass Listed) {
  session_.tradeAgreements->TradeResources(A.CountryDest->Value)
      .Add(Listed, R.Location, static_cast<std::uint8_t>(R.ResourceIndex), R.Owner());
}

// Turns what could not be delivered into lost trade, site by site. It goes through the whole
// table, including agreements that TakesPart held back. With 2 oil owed and one fitting site left,
// that site is marked lost and 1 remains owed.
void TTradeAssignment::MarkLeftovers(TTradeTypes TradeTyp, bool Majors) {
  // Resources are written off after the second round, since it may still fill what the first one
  // left; build points have one round and are written off at once.
  if (TradeTyp != trtBuildPoints && Majors) return;
  TTradeAgreementTable& table = *session_.tradeAgreements;
  TGameResList& list = session_.map->FResourceList;
  const auto actionIn = [](TResourceAction A, std::initializer_list<TResourceAction> Actions) {
    return std::find(Actions.begin(), Actions.end(), A) != Actions.end();
  };
  for (std::int32_t t = 0; t < table.Count(); ++t) {
    TTradeAgreement& a = *table.GetItem(t);
    int left = TradeTyp == trtOil ? a.OilAmt : TradeTyp == trtNonOil ? a.NonOilAmt : a.BAmt;
    for (std::int32_t i = 0; left > 0 && i < list.Count(); ++i) {
      TGameRes* r = list.GetItem(i)->AsResource();
      // A site this computation already decided, or gave to a trade, keeps
      // its decision.
      if (r == nullptr || r->DecidedDest || r->FSpecial == TGameResSpecial::resTrade) continue;
      TSiteClass listed = r->ClassKind();
      TResourceAction lost = raLost_NoPath;
      switch (TradeTyp) {
        case trtOil:
          if (!(OilClass(*r) || Is(*r, TSiteClass::OilPointResource)) ||
              r->Source_Country != a.CountrySource ||
              !actionIn(r->FAction,
                        {raIdle, raProduction, raSave, raUsed, raInsufficient_BPs})) {
            continue;
          }
          --a.OilAmt;
          break;
        case trtNonOil:
          if (!Is(*r, TSiteClass::GameRes) || r->Source_Country != a.CountrySource ||
              !actionIn(r->FAction, {raIdle, raProduction, raSave, raUsed, raLost_NoPath,
                                     raInsufficient_BPs})) {
            continue;
          }
          --a.NonOilAmt;
          break;
        case trtBuildPoints:
          if (!BuildClass(*r) || r->Source_Country != a.CountrySource ||
              !actionIn(r->FAction,
                        {raIdle, raProduction, raUsed, raLost_NoPath, raInsufficient_BPs})) {
            continue;
          }
          // Whatever its class, the site is listed as a build resource, and its loss is put down
          // to a lack of build points instead of a lack of a path.
          listed = TSiteClass::BuildResource;
          lost = raInsufficient_BPs;
          break;
      }
      --left;
      r->SendingTradeCountry = LenderPower(a);
      r->ReceivingTradeCountry = a.CountryDest;
      r->FSpecial = TGameResSpecial::resTrade;
      r->SetCurr_Action(lost);
      r->FDestination = kNoHex;
      ListTraded(a, *r, listed);
    }
  }
}

// --- Build points ---------------------------------------------------------------

void TTradeAssignment::AssignTradeBuildPoints() {
  TTradeAgreementTable& table = *session_.tradeAgreements;
  TMap& map = *session_.map;
  CountryState& countries = *session_.countries;
  TGameResList& list = map.FResourceList;
  table.SetTraceSort(true);
  TFactoryList& dests = FactoryDest();
  // The lists are cleared before FMadeSites, because FactoryDest points at the sites made for this
  // run.
  const TAtEnd cleanUp{[&] {
    FactorySource().Clear();
    dests.Clear();
    FMadeSites.clear();
    table.SetTraceSort(false);
  }};

  CountLentBuildPoints();
  OfferReceivingSites();

  for (int mp = 0; mp < kMajorCountryCount; ++mp) {
    TMajorCountry* lender = countries.Major(static_cast<MC>(mp));
    if (FLending[static_cast<std::size_t>(mp)] && lender != nullptr && lender->LegalMajorCountry()) {
      PlaceLentBuildPoints(*lender);
    }
  }

  table.LastSource = nullptr;
  table.LastDest = nullptr;
  for (int mp = 0; mp < kMajorCountryCount; ++mp) {
    const auto i = static_cast<std::size_t>(mp);
    // Replaces the figure from CountLentBuildPoints: with 6 produced and 2 at the start, that was
    // 8 and is now 6. A power that lends nothing gets 0, which ends its search at the first site.
    BPAvailable[i] = FLending[i] ? prod_[i].BPProduced : 0;
  }
  SetBuildDestinations();

  list.SetSortType(TSiteSortType::ssLocation);
  list.Sort();
  dests.SetSortType(TSiteSortType::ssFactoryDest);
  dests.Sort();
  // This is the sole round for build points, so those of a neutral minor country are not sent.
  FindBestResource(trtBuildPoints, true);
  map.FFactoryList.SetSortType(TSiteSortType::ssLocation);
  map.FFactoryList.Sort();
  list.Sort();

  // Build sites that no trade took count as excess at first; MarkUndeliveredBuildPoints may still
  // turn some of them into a lost delivery.
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    TGameRes* r = list.GetItem(i)->AsResource();
    if (r != nullptr && Is(*r, TSiteClass::BuildResource) &&
        r->FSpecial != TGameResSpecial::resTrade) {
      r->SetCurr_Action(raLost_Excess_BP);
    }
  }
  MarkUndeliveredBuildPoints();
}

// A minor lender adds nothing to BPLent or FLending, but its receiver is marked all the same, so
// that receiving sites are offered there.
void TTradeAssignment::CountLentBuildPoints() {
  const TTradeAgreementTable& table = *session_.tradeAgreements;
  FLending.fill(false);
  FReceiving.fill(false);
  BPLent.fill(0);
  for (std::int32_t i = 0; i < table.Count(); ++i) {
    const TTradeAgreement& a = *table.GetItem(i);
    if (a.TradeBuildPoints() == 0) continue;
    if (const TMajorCountry* lender = a.CountrySource->AsMajorCountry()) {
      BPLent[Ord(lender)] += a.TradeBuildPoints();
      FLending[Ord(lender)] = true;
    }
    FReceiving[Ord(a.CountryDest)] = true;
  }
  for (std::size_t mp = 0; mp < BPAvailable.size(); ++mp) {
    BPAvailable[mp] = prod_[mp].BPProduced + prod_[mp].SBPAtStart;
  }
}

void TTradeAssignment::OfferReceivingSites() {
  const TMap& map = *session_.map;
  TFactoryList& dests = FactoryDest();
  const auto listed = [&](TSmallPoint Hex) {
    for (std::int32_t i = 0; i < dests.Count(); ++i) {
      if (dests.GetItem(i)->Location == Hex) return true;
    }
    return false;
  };
  const auto offer = [&](const TSite* Site, bool IsCity) {
    const TSmallPoint hex = Site->Location;
    if (map.FFactoryList.Search(hex.x, hex.y) != nullptr || listed(hex)) return;
    const TMajorCountry* controller = map.GetHexControlMajorCountryHex(hex);
    if (controller == nullptr || !FReceiving[Ord(controller)] || !controller->LegalMajorCountry()) {
      return;
    }
    AddReceivingSite(static_cast<const TBPReceivingSite&>(*Site), IsCity);
  };
  // Cities come before ports, so a hex that was added as a city is not added again as a port, and
  // its port is counted by AddReceivingSite.
  for (std::int32_t i = 0; i < map.CityList().Count(); ++i) offer(map.CityList().GetItem(i), true);
  for (std::int32_t i = 0; i < map.PortList().Count(); ++i) {
    const TSite* port = map.PortList().GetItem(i);
    // A captured major port counts as a minor one.
    if (map.GetPort(port->Location.x, port->Location.y) != TPortTypes::ptMajor ||
        map.GetCaptured(port->Location.x, port->Location.y)) {
      continue;
    }
    offer(port, false);
  }
}

void TTradeAssignment::AddReceivingSite(const TBPReceivingSite& Site, bool IsCity) {
  if (Site.ReceivingAvailable == 0) return;
  const TMap& map = *session_.map;
  const TSmallPoint hex = Site.Location;
  TMajorCountry* controller = map.GetHexControlMajorCountryHex(hex);
  if (controller == nullptr || controller->CompletelyConquered) return;
  const bool majorPort =
      map.GetPort(hex.x, hex.y) == TPortTypes::ptMajor && !map.GetCaptured(hex.x, hex.y);
  auto made = std::make_unique<TFactoryHex>(hex.x, hex.y);
  made->SetOwner(controller);
  made->LendingAvailable = 0;
  // A city takes 1, and 1 more each for an uncaptured major port and for being the capital: a
  // capital with such a port takes 3. A port without a listed city takes 1.
  made->ReceivingAvailable =
      IsCity ? static_cast<std::uint8_t>(1 + (majorPort ? 1 : 0) +
                                         (controller->Capital() == hex ? 1 : 0))
             : 1;
  FactoryDest().AddSite(made.get());
  // FMadeSites owns the object while the list holds the plain pointer. Growing the vector moves
  // the owners and not the sites, so the pointer stays valid.
  FMadeSites.push_back(std::move(made));
}

int TTradeAssignment::FactoryCapacity(const TMajorCountry& Lender, const TFactoryHex& F) const {
  const int spare =
      session_.map->FFactoryList.GetFactoryProductionCount(F.Location.x, F.Location.y) -
      F.UsableCount;
  if (spare <= 0) return 0;
  // The quarter is added before rounding, which favours the lender: 3 spare at a multiple of 0.5
  // give 1.5 + 0.25 = 1.75 and so 2, while 2 spare at 1.0 give 2.25 and stay at 2.
  return RoundHalfUp(static_cast<double>(spare * prod_[Ord(&Lender)].PMultiple) + 0.25);
}

// Uses counts the points placed per factory hex during one call of PlaceLentBuildPoints. With a
// capacity of 2, the first two sites bring the count to 1 and 2, and the third is refused because
// 2 >= 2.
bool TTradeAssignment::PlaceOnFactory(TGameRes& R, TMajorCountry& Lender, TFactoryHex& F,
                                      std::vector<std::pair<TSmallPoint, int>>& Uses) {
  const int capacity = FactoryCapacity(Lender, F);
  if (capacity <= 0) return false;
  auto use = std::find_if(Uses.begin(), Uses.end(),
                          [&](const auto& U) { return U.first == F.Location; });
  const int used = use != Uses.end() ? use->second : 0;
  if (used >= capacity) return false;
  if (use != Uses.end()) {
    ++use->second;
  } else {
    Uses.emplace_back(F.Location, 1);
  }
  // Every computer runs the computation alike and moves the site itself, as
  // the relocation record's effect would: nothing is sent.
  TRL_RsFa move;
  move.RType = static_cast<std::uint8_t>(TResClass::rcBuildRes);
  move.FindCol = F.Location.x;
  move.FindRow = F.Location.y;
  move.UniqueID = R.UniqID;
  move.Destination = F.Location;
  move.Which = 255;
  ApplyRsFa(session_, move);
  // TryResToFulFill matches sites to agreements by their source country, so the moved site must
  // name the lender.
  R.Source_Country = &Lender;
  return true;
}

// Spreads a lender's build sites over its factories until the lent number is reached. With the
// capital held by another, 3 lent and 2 produced, the first two sites at the capital go to
// factories with room and the third is marked as insufficient.
void TTradeAssignment::PlaceLentBuildPoints(TMajorCountry& Lender) {
  TMap& map = *session_.map;
  const int lent = BPLent[Ord(&Lender)];
  const int produced = prod_[Ord(&Lender)].BPProduced;
  const TSmallPoint capital = Lender.Capital();
  const bool holdsCapital = map.GetHexControlMajorCountryHex(capital) == &Lender;
  // Placing a site sends a record whose effect re-sorts the list.
  std::vector<TGameRes*> sites;
  TGameResList& list = map.FResourceList;
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    TGameRes* r = list.GetItem(i)->AsResource();
    if (r != nullptr && Is(*r, TSiteClass::BuildResource) && r->Source_Country == &Lender) {
      sites.push_back(r);
    }
  }
  std::vector<std::pair<TSmallPoint, int>> uses;
  int counter = 0;
  for (TGameRes* r : sites) {
    if (r->Location == capital) {
      if (holdsCapital) {
        // While the lender holds its capital, sites there stay where they are and just count
        // towards the lent number.
        ++counter;
        if (counter >= lent) return;
      } else if (counter >= produced) {
        // Marked as a trade of this sender, the site is counted by MarkUndeliveredBuildPoints and
        // is not written off a second time.
        r->SetCurr_Action(raInsufficient_BPs);
        r->SendingTradeCountry = &Lender;
        r->FSpecial = TGameResSpecial::resTrade;
      } else {
        // The first factory of the lender with production to spare takes it.
        TFactoryList& factories = map.FFactoryList;
        for (std::int32_t i = 0; i < factories.Count(); ++i) {
          auto* f = static_cast<TFactoryHex*>(factories.GetItem(i));
          if (!SiteInScenario(session_, f) ||
              map.GetHexControlMajorCountryHex(f->Location) != &Lender) {
            continue;
          }
          if (PlaceOnFactory(*r, Lender, *f, uses)) {
            ++counter;
            break;
          }
        }
        // If no factory had room, the site stays at the capital uncounted, and the walk goes on
        // with the next one.
        if (counter >= lent) return;
      }
      continue;
    }
    // A site outside the capital must lie in a hex the lender controls and have a factory there
    // with room; otherwise it is passed over without being counted.
    if (map.GetHexControlMajorCountryHex(r->Location) != &Lender) continue;
    TFactoryHex* f = map.FFactoryList.Search(r->Location.x, r->Location.y);
    if (f == nullptr || !PlaceOnFactory(*r, Lender, *f, uses)) continue;
    ++counter;
    if (counter >= produced || counter >= lent) return;
  }
}

// An active override with a real hex wins over an active default, and both win over the usual
// delivery hex; an x of -1 means that no hex was chosen.
void TTradeAssignment::SetBuildDestinations() {
  TGameResList& list = session_.map->FResourceList;
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    TGameRes* r = list.GetItem(i)->AsResource();
    if (r == nullptr || !BuildClass(*r) || r->DecidedDest) continue;
    if (r->OverrideActive && r->OverrideDestination.x != -1) {
      r->FDestination = r->OverrideDestination;
    } else if (r->DefaultActive && r->FDefaultDestination.x != -1) {
      r->FDestination = r->FDefaultDestination;
    } else if (Is(*r, TSiteClass::BuildResource)) {
      r->FDestination = DeliveryHex(r->ReceivingTradeCountry);
    } else {
      const TMajorCountry* to = r->ReceivingTradeCountry;
      // A build point that has no receiver yet falls back on its trade country. If that is no
      // major power either, DeliveryHex gets null and gives no hex.
      if (to == nullptr && r->FTradeCountry != nullptr) to = r->FTradeCountry->AsMajorCountry();
      r->FDestination = DeliveryHex(to);
    }
  }
}

void TTradeAssignment::MarkUndeliveredBuildPoints() {
  TGameResList& list = session_.map->FResourceList;
  CountryState& countries = *session_.countries;
  for (int mp = 0; mp < kMajorCountryCount; ++mp) {
    TMajorCountry* power = countries.Major(static_cast<MC>(mp));
    // Starts from the points lent and takes off the build sites already booked as this power's
    // trade, delivered or lost. With 4 lent and 3 booked, 1 is missing and the loop below marks
    // one more site; at zero or less it does nothing.
    int missing = BPLent[static_cast<std::size_t>(mp)];
    if (power == nullptr || missing <= 0) continue;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      const TGameRes* r = list.GetItem(i)->AsResource();
      if (r != nullptr && Is(*r, TSiteClass::BuildResource) &&
          r->FSpecial == TGameResSpecial::resTrade && r->SendingTradeCountry == power) {
        --missing;
      }
    }
    for (std::int32_t i = 0; missing > 0 && i < list.Count(); ++i) {
      TGameRes* r = list.GetItem(i)->AsResource();
      if (r == nullptr || !Is(*r, TSiteClass::BuildResource) ||
          r->FSpecial == TGameResSpecial::resTrade) {
        continue;
      }
      r->SetCurr_Action(raLost_NoPath);
      r->SendingTradeCountry = power;
      r->FSpecial = TGameResSpecial::resTrade;
      --missing;
    }
  }
}

}  // namespace veltrana
