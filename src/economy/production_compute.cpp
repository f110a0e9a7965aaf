/*
 * Computes the production figures of the major powers: it walks the map's resources, looks for a
 * factory or saving hex and a route for them, and counts the outcome into a table indexed by
 * power. A run has a fixed order: preparation resets sites, convoys and resources, the deciding
 * step binds resources to destinations, and the counting steps read what was decided. The steps
 * pass their results through the shared map objects, chiefly a factory's UsableCount and a
 * resource's FAction, FDestination and DecidedDest, so a run changes the map as well as the table.
 * The powers receive the table and the saved build points only after a run without an exception,
 * and the two flags of the political state are then brought up to date.
 */
#include "economy/production_compute.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <optional>
#include <vector>

#include "countries/country_names.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/major_power_economy.h"
#include "countries/political_state.h"
#include "economy/production_phase.h"
#include "economy/resource_filters.h"
#include "economy/resource_routes.h"
#include "countries/trade_agreement.h"
#include "economy/trade_assignment.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "platform/view_notifications.h"
#include "game/wait_cursor.h"
#include "tables/numbers.h"
#include "units/map_stack.h"
#include "units/naval_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_type.h"
#include "world/factory_list.h"
#include "world/game_res.h"
#include "world/map.h"
#include "world/map_sea_locator.h"
#include "world/resource_plan.h"
#include "world/route_hex_list.h"
#include "world/sea_area.h"
#include "world/site.h"

namespace veltrana {

namespace {

// In the production phase, once its entry has counted them, the saved build
// points usable at the phase's start are the phase's own copy: the phase
// spends the counters on the map.
bool PhaseCopyCounts(const TKROVGame* game) {
  // Outside the production phase the map's counters are still whole, so the caller counts them
  // afresh.
  if (game == nullptr || game->Phase() != TPhase::pProduction) return false;
  const auto* production =
      dynamic_cast<const TPhaseProduction*>(game->PhaseObject(TPhase::pProduction));
  // The cast gives null for a phase object that is absent or of another type, and the fresh count
  // is then used as well.
  return production != nullptr && production->InitializedProd;
}

using enum TResourceAction;
using MC = TMajorCountries;

// DecideOnResources makes the overland pass over the whole list before the overseas one, so what
// can be settled by land is settled before a sea route is tried within the same kind of search.
constexpr std::int32_t kPassOverland = 1;
constexpr std::int32_t kPassOverseas = 2;

// The power's enum value is its index in the production table, in UsableSaved and in a sea area's
// ConvoyCapacity. P must not be null.
std::size_t PowerOrd(const TMajorCountry* P) {
  return static_cast<std::size_t>(P->Value);
}

bool IsClass(const TSite& S, TSiteClass K) {
  return S.ClassKind() == K;
}
// Saved oil points are a class of their own and are not included; SavedOilRoom has to ask for them
// separately.
bool IsOil(const TGameRes& R) {
  return IsClass(R, TSiteClass::OilResource) || IsClass(R, TSiteClass::SynthOilResource);
}
// True for build resources and saved build points alike. PrepareResource handles the two together,
// but EvalResource turns away only the first by class.
bool IsBuild(const TGameRes& R) {
  return IsClass(R, TSiteClass::BuildResource) || IsClass(R, TSiteClass::BuildPointResource);
}

bool IsOverseas(const TMap& Map, const TRouteHexList& Route) {
  return Route.OverseasRoute(TMapSeaLocator(Map));
}

// Route steps are narrowed to the 16-bit coordinates of site locations so that the two can be
// compared.
TSmallPoint StepHex(const TRouteHex& Step) {
  return {static_cast<std::int16_t>(Step.Column), static_cast<std::int16_t>(Step.Row)};
}

// The route runs from the resource's hex to Dest.
bool RouteJoins(const TRouteHexList& Route, TSmallPoint From, TSmallPoint Dest) {
  // The count is tested first because both ends are read by index. A route of one step joins only
  // when From and Dest are the same hex.
  return Route.Count() > 0 && StepHex(Route.GetItem(0)) == From &&
         StepHex(Route.GetItem(Route.Count() - 1)) == Dest;
}

// One computation: the session's parts it works on and what it keeps
// between its steps.
class TComputation {
 public:
  // The map and the countries are dereferenced at once, so both must exist before this is built;
  // ProductionCompute tests for them.
  TComputation(Session& session, TProductionTable& Prod)
      : s_(session),
        map_(*session.map),
        countries_(*session.countries),
        resources_(session.map->FResourceList),
        factories_(session.map->FFactoryList),
        prod_(Prod) {}

  void Run();

  // Per major power: the build points usable from its saved build-point
  // counters on the map.
  std::array<int, kMajorCountryCount> UsableSaved{};

 private:
  TKROVGame* Game() const { return s_.Game(); }
  TMajorCountry* Major(MC mc) const { return countries_.Major(mc); }
  // Indexes the table by the power's value, so P must not be null.
  TProductionData& Data(const TMajorCountry* P) { return prod_[PowerOrd(P)]; }
  bool Scenario(TScenarioType T) const { return s_.setup.scenario == T; }
  TMajorCountry* HexPower(TSmallPoint Hex) const;

  // Preparation.
  void Prepare(TTradeAssignment& Trade);
  void PrepareSites();
  void PrepareConvoys();
  void PrepareResource(TGameRes& R, int& NEIQuota);
  bool EnemyLandCombatUnit(TSmallPoint Hex, const TMajorCountry& P) const;
  bool OwnLandCombatUnit(TSmallPoint Hex, const TMajorCountry& P) const;
  bool SavedOilRoom(TSmallPoint Hex) const;

  // Deciding.
  void DecideOnResources();
  void EvalResource(TGameRes& R, TResourceSearch RS, std::int32_t Pass);
  bool RouteToDest(TGameRes& R, const TRouteHexList* Stored, TSmallPoint Dest, TResourceSearch RS,
                   std::int32_t Pass, bool SearchAnew);
  bool CheckFactory(TGameRes& R, TFactoryHex& F, bool Save, std::int32_t Pass, bool& Success);
  TMajorCountry* ProducingPower(const TGameRes& R) const;

  // Counting.
  void CountWithFactories();
  void CountResource(TGameRes& R);
  TMajorCountry* ControllingPower(const TGameRes& R) const;
  int Mealtide(const TMajorCountry& P) const;
  void CountBuildPoints();
  int UsableSavedBuildPoints(const TMajorCountry& P) const;
  void NeutralSavedOil();

  Session& s_;
  TMap& map_;
  CountryState& countries_;
  TGameResList& resources_;
  TFactoryList& factories_;
  TProductionTable& prod_;
};

// A hex controlled by Communist China counts as China's. This is asked before the map's own answer
// for the controlling major power, which is used for any other hex.
TMajorCountry* TComputation::HexPower(TSmallPoint Hex) const {
  const TGovernedArea* control = map_.GetHexControl(Hex.x, Hex.y);
  if (control != nullptr && countries_.Is(control, TNamedCountry::ncCommunistChina)) {
    return Major(MC::mcChina);
  }
  return map_.GetHexControlMajorCountry(Hex.x, Hex.y);
}

// The order of the steps matters: preparation fills the factory figures that deciding draws on,
// and the counts are taken from the finished decisions.
void TComputation::Run() {
  ResourceRoutes(s_).ClearSearchRecords();
  TTradeAssignment trade(s_, prod_);
  Prepare(trade);
  // Preparation ends by emptying the table, so in this scenario the run succeeds with zero for
  // each figure in it and in UsableSaved.
  if (Scenario(TScenarioType::scGuadalcanal)) return;

  // Trades come before the general search. EvalResource passes over a resource that has
  // DecidedDest set by then.
  trade.AssignTradeResources();

  // The factories nearest the United Kingdom's capital first; the
  // resources by receiving power, those without one last.
  const TMinorCountry* uk = countries_.NamedMinor(TNamedCountry::ncUnitedKingdom);
  const TMajorCountry* commonwealth = Major(MC::mcCommonwealth);
  factories_.SortLocation = uk != nullptr             ? uk->Capital()
                            : commonwealth != nullptr ? commonwealth->Capital()
                                                      : kNoHex;
  factories_.SortCountry = countries_.Named(TNamedCountry::ncUnitedKingdom);
  factories_.SortOwner = nullptr;
  factories_.SetSortType(TSiteSortType::ssDistance);
  factories_.Sort();
  // DecideOnResources depends on this order: it stops at the first resource without a receiving
  // power, which is right only while those stand at the end of the list.
  resources_.SetSortType(TSiteSortType::ssAvailableCountry);
  resources_.Sort();

  DecideOnResources();
  CountWithFactories();

  TResourceRouteState& routes = ResourceRoutes(s_);
  // Both reservations are dropped once the resources are decided, so the build points are assigned
  // with neither in force.
  routes.ReserveJapanConvoy = false;
  routes.ReserveUSConvoy = false;
  trade.AssignTradeBuildPoints();
  // This follows the trade step because it works out BPAvailable again from whatever BPReceived
  // and BPSent hold by then.
  CountBuildPoints();
  NeutralSavedOil();
}

// --- Preparation ---------------------------------------------------------------

void TComputation::Prepare(TTradeAssignment& Trade) {
  // The sites come first because PrepareResource asks for a factory's UsableCount, in the zone of
  // control test and in the Barbarossa scenario.
  PrepareSites();
  // The agreements' counters and factory lists; the lists are ordered by
  // what the factories may lend, set just above. Its clearing of the trade
  // marks comes before the resources are prepared, which may mark a trade.
  Trade.Prepare();
  PrepareConvoys();
  // The shipping hexes start again from zero, so nothing shipped in an earlier run carries over
  // into this one.
  for (std::int32_t i = 0; i < map_.FShippingList.Count(); ++i) {
    static_cast<TShippingHex*>(map_.FShippingList.GetItem(i))->Shipped = 0;
  }
  const TKROVGame* game = Game();
  // True from July/August 1941 on: a later year passes whatever its turn, while in 1941 the turn
  // decides. It stands before the resource loop so that additions to the list are prepared in the
  // same run.
  if (Scenario(TScenarioType::scBarbarossa) && game != nullptr &&
      (game->Year() > 1941 || (game->Year() == 1941 && game->Turn() >= TTurn::tJulAug))) {
    AddBarbarossaResources(s_);
  }
  int quota = 0;
  const TMinorCountry* netherlands = countries_.NamedMinor(TNamedCountry::ncNetherlands);
  if (netherlands != nullptr && s_.tradeAgreements &&
      s_.tradeAgreements->FindTA(netherlands, Major(MC::mcJapan)) >= 0) {
    // With a trade agreement between the Netherlands and Japan, two oil resources go to Japan in
    // each run. The count is passed by reference through the loop, so the list's order decides
    // which two.
    quota = 2;
  }
  for (std::int32_t i = 0; i < resources_.Count(); ++i) {
    if (resources_.GetDeleted(i)) continue;
    if (TGameRes* r = resources_.GetItem(i)->AsResource()) PrepareResource(*r, quota);
  }
  // The table is emptied last, so counting starts from zero for each power whatever the
  // preparation did.
  prod_ = {};
}

// Sets each factory's figures for this run: how many resources it can still take (UsableCount) and
// how much it may lend or receive. Cities and ports then get their room for receiving.
void TComputation::PrepareSites() {
  // A power's multiple looks for enemy units in its home lands: taken once
  // per power, not once per factory site.
  std::array<std::optional<long double>, kMajorCountryCount> multiples{};
  const auto multipleOf = [&multiples](const TMajorCountry& P) {
    std::optional<long double>& known = multiples[static_cast<std::size_t>(P.Value)];
    // The multiple is given in eighths: 6 becomes 0.75.
    if (!known) known = static_cast<long double>(ProductionMultiple(P)) / 8;
    return *known;
  };
  for (std::int32_t i = 0; i < factories_.Count(); ++i) {
    if (factories_.GetDeleted(i)) continue;
    auto& f = static_cast<TFactoryHex&>(*factories_.GetItem(i));
    // Zeroed before the scenario test, so a factory site outside the scenario offers nothing and
    // is refused wherever UsableCount is asked.
    f.UsableCount = 0;
    f.LendingAvailable = 0;
    f.ReceivingAvailable = 0;
    if (!SiteInScenario(s_, &f)) continue;
    const int n = factories_.GetFactoryProductionCount(f.Location.x, f.Location.y);
    const TGovernedArea* country = map_.GetHexCountry(f.Location.x, f.Location.y);
    const TMajorCountry* controller =
        country != nullptr ? country->ControllingMajorPower() : nullptr;
    const long double multiple =
        controller != nullptr ? multipleOf(*controller) : 1;
    f.UsableCount = static_cast<std::uint8_t>(n);
    // Lending is rounded up and receiving is one more than the factories: 3 factories at a
    // multiple of 0.75 make 2.25, so they may lend 3 and receive 4.
    f.LendingAvailable = static_cast<std::uint8_t>(std::ceil(n * multiple));
    f.ReceivingAvailable = static_cast<std::uint8_t>(n + 1);
  }
  TSiteList& cities = map_.FCityList;
  for (std::int32_t i = 0; i < cities.Count(); ++i) {
    auto& city = static_cast<TBPReceivingSite&>(*cities.GetItem(i));
    // A city has room for one. It gets two when it is the capital of a legal power that is not
    // completely conquered and still controls the hex itself.
    std::uint8_t room = 1;
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      const TMajorCountry* P = Major(static_cast<MC>(mc));
      if (P != nullptr && P->LegalCountry() && !P->CompletelyConquered &&
          P->Capital() == city.Location &&
          map_.GetHexControl(city.Location.x, city.Location.y) == P) {
        room = 2;
      }
    }
    city.ReceivingAvailable = room;
  }
  TSiteList& ports = map_.FPortList;
  for (std::int32_t i = 0; i < ports.Count(); ++i) {
    auto& port = static_cast<TBPReceivingSite&>(*ports.GetItem(i));
    if (map_.GetPort(port.Location.x, port.Location.y) == TPortTypes::ptMajor &&
        !map_.GetCaptured(port.Location.x, port.Location.y)) {
      port.ReceivingAvailable = 1;
    }
  }
}

// Adds up the convoy points in each sea area by controlling power. It reads the unit stacks as
// they stand, so convoys moved after this do not show until the next run.
void TComputation::PrepareConvoys() {
  if (!s_.seaAreas) return;
  TSeaAreaTable& seas = *s_.seaAreas;
  for (std::int32_t a = 0; a < seas.Count(); ++a) {
    TSeaArea* area = seas.GetItem(a);
    if (area == nullptr) continue;
    // Cleared before the stack is looked up, so an area without a stack ends with no capacity
    // instead of its old one.
    area->ConvoyCapacity.fill(0);
    const TUnitStack* stack = s_.unitStacks ? s_.unitStacks->SeaAreaStack(a) : nullptr;
    if (stack == nullptr) continue;
    for (std::int32_t i = 0; i < stack->Count(); ++i) {
      const auto* convoy = dynamic_cast<const TNavalUnit*>(stack->GetItem(i));
      if (convoy == nullptr || convoy->UnitType() != TUnitType::utConvoy) continue;
      const TMajorCountry* power = convoy->ControllingMajorPower();
      if (power == nullptr) continue;
      std::uint8_t& points = area->ConvoyCapacity[PowerOrd(power)];
      // The capacity is one byte, so the sum is capped: 250 and 10 give 255, where plain narrowing
      // would wrap to 4.
      points = static_cast<std::uint8_t>(std::min(255, points + convoy->Convoy()));
    }
  }
}

bool TComputation::EnemyLandCombatUnit(TSmallPoint Hex, const TMajorCountry& P) const {
  const TMapStack* stack = TMap::MapStack(Hex.x, Hex.y);
  if (stack == nullptr) return false;
  // Any power that is not on the Axis side is taken to have the Axis as its enemy.
  const TSides enemy = P.Side() == TSides::sdAxis ? TSides::sdAllied : TSides::sdAxis;
  return stack->LandCombatUnitsSide(enemy) > 0;
}

bool TComputation::OwnLandCombatUnit(TSmallPoint Hex, const TMajorCountry& P) const {
  const TMapStack* stack = TMap::MapStack(Hex.x, Hex.y);
  if (stack == nullptr) return false;
  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    const TUnit* u = stack->GetItem(i);
    // The unit must belong to this very power and have a combat value above zero. An ally's unit
    // does not hold the hex for it.
    if (u != nullptr && u->IsLandUnit() && u->LandCombat() > 0 &&
        u->ControllingMajorPower() == &P) {
      return true;
    }
  }
  return false;
}

// While the resources are decided only the saves decided so far fill a hex:
// the preparation gives every resource its view's decision, saves too, and
// those would fill the hex before any was decided.
bool TComputation::SavedOilRoom(TSmallPoint Hex) const {
  // The resource being evaluated is not in this count, since its own DecidedDest is still false.
  // In a hex with room for two, one decided save leaves room and two do not.
  int saved = 0;
  for (std::int32_t i = 0; i < resources_.Count(); ++i) {
    if (resources_.GetDeleted(i)) continue;
    const TGameRes* r = resources_.GetItem(i)->AsResource();
    if (r != nullptr && r->DecidedDest && r->FAction == raSave && r->FDestination == Hex &&
        (IsOil(*r) || IsClass(*r, TSiteClass::OilPointResource))) {
      ++saved;
    }
  }
  return saved < map_.PossiblePointsInHex(Hex.x, Hex.y);
}

// Works through the cases that settle a resource early, then finds its source country and
// receiver, and last copies in the view's decision. Where an early return sets DecidedDest,
// EvalResource leaves the resource alone; otherwise the decision copied in is provisional and
// still has to be tested there.
void TComputation::PrepareResource(TGameRes& R, int& NEIQuota) {
  const TKROVGame* game = Game();
  if (R.FAction == raUsed) {
    // From the oil-using phase on, a used resource keeps its state untouched. Before that phase
    // the mark is taken back and the resource is prepared like any other.
    if (game != nullptr && game->Phase() >= TPhase::pUseOil) return;
    R.FAction = raIdle;
  }
  R.DecidedDest = false;
  // An old trade mark is dropped here because the Barbarossa and East Indies cases below set it
  // anew when they apply.
  if (R.FSpecial == TGameResSpecial::resTrade) R.FSpecial = TGameResSpecial::resNone;
  const TSmallPoint hex = R.Location;
  TMajorCountry* P = HexPower(hex);
  // Marks the resource as lost for the given reason. DecidedDest is set after the reset so that
  // the loss stands for the rest of the run.
  const auto lose = [&](TResourceAction A) {
    R.ResetDefaultsEtAl();
    R.FAction = A;
    R.DecidedDest = true;
  };
  if (P != nullptr && EnemyLandCombatUnit(hex, *P)) {
    lose(raLost_Part);
    return;
  }
  const TGovernedArea* hexCountry = map_.GetHexCountry(hex.x, hex.y);
  if (IsOil(R) && hexCountry != nullptr && countries_.Is(hexCountry, TNamedCountry::ncIraq)) {
    const TSubCountry* iraq = hexCountry->AsSubCountry();
    const TMajorCountry* vichy = Major(MC::mcVichyFrance);
    const TGovernedArea* syria = countries_.Named(TNamedCountry::ncSyria);
    const TMajorCountry* syriaController =
        syria != nullptr ? syria->ControllingMajorPower() : nullptr;
    // Oil in neutral Iraq that has no receiving country stays idle while Vichy France is a legal
    // country and Syria is not controlled by France. It counts as decided, so no search picks it
    // up.
    if (iraq != nullptr && iraq->Neutral() && vichy != nullptr && vichy->LegalCountry() &&
        syriaController != Major(MC::mcFrance) && R.FCurrentCountry == nullptr) {
      R.FAction = raIdle;
      R.FCurrentFactory = nullptr;
      R.FDestination = kNoHex;
      R.DecidedDest = true;
      return;
    }
  }
  if (IsClass(R, TSiteClass::OilResource) || IsClass(R, TSiteClass::SynthOilResource)) {
    const auto& oil = static_cast<const TOilResource&>(R);
    // Damage stops only natural oil, while ProductionLost stops synthetic oil too.
    if (oil.Damaged && IsClass(R, TSiteClass::OilResource)) {
      lose(raLost_Dam);
      return;
    }
    if (oil.ProductionLost) {
      lose(raLost_Strat);
      return;
    }
  }
  // The source country follows the hex.
  TGovernedArea* source = P;
  // Without a major power in the hex the source is whoever controls it, and failing that the
  // parent of the hex's home country.
  if (P == nullptr) {
    source = map_.GetHexControl(hex.x, hex.y);
    if (source == nullptr) {
      TGovernedArea* home = map_.GetHexHomeCountry(hex.x, hex.y);
      source = home != nullptr ? home->Parent() : nullptr;
    }
  }
  if (!IsBuild(R)) {
    R.Source_Country = source;
  } else {
    TGovernedArea* home = map_.GetHexHomeCountry(hex.x, hex.y);
    // A build resource or build point takes a new source only while its hex is held by the home
    // country's parent. Otherwise it keeps the source it had.
    if (home != nullptr && map_.GetHexControl(hex.x, hex.y) == home->Parent()) {
      R.Source_Country = source;
    }
  }
  const TSubCountry* sourceSub =
      R.Source_Country != nullptr ? R.Source_Country->AsSubCountry() : nullptr;
  const bool sourceNeutral = sourceSub != nullptr && sourceSub->Neutral();
  // An enemy zone of control costs the power its resource unless it has a land combat unit of its
  // own in the hex. A neutral source is exempt.
  if (P != nullptr && !sourceNeutral && P->EnemyCountryZOC(hex.x, hex.y, true) &&
      !OwnLandCombatUnit(hex, *P)) {
    const TFactoryHex* f = factories_.Search(hex.x, hex.y);
    // A factory in the same hex with usable capacity also keeps the resource from being lost. This
    // reads the figure that PrepareSites set.
    if (f == nullptr || f->UsableCount == 0) {
      R.ResetDefaultsEtAl();
      R.FCurrentCountry = P;
      R.FAction = raLost_EZOC;
      R.FCurrentFactory = nullptr;
      R.FDestination = kNoHex;
      R.DecidedDest = true;
      return;
    }
  }
  if (Scenario(TScenarioType::scBarbarossa) && R.Source_Country != nullptr &&
      (countries_.Is(R.Source_Country, TNamedCountry::ncSpain) ||
       countries_.Is(R.Source_Country, TNamedCountry::ncTurkey) ||
       countries_.Is(R.Source_Country, TNamedCountry::ncSweden))) {
    TMajorCountry* germany = Major(MC::mcGermany);
    // The hexes are tried in this order and the first with usable capacity takes the resource as a
    // trade to Germany. The destination is recorded directly, without a search for a route.
    static constexpr TSmallPoint kGermanHexes[] = {
        {39, 52}, {35, 55}, {34, 52}, {43, 57}, {39, 50}};
    for (const TSmallPoint at : kGermanHexes) {
      TFactoryHex* f = factories_.Search(at.x, at.y);
      if (f == nullptr || f->UsableCount == 0) continue;
      R.Source_Country = germany;
      R.FCurrentCountry = germany;
      R.SendingTradeCountry = R.Owner();
      R.ReceivingTradeCountry = germany;
      R.FSpecial = TGameResSpecial::resTrade;
      R.RecordProdDest(f, TResourceSearch::tresAny, false, TTradeSearch::trsAny);
      break;
    }
    return;
  }

  // The destination to check.
  TSmallPoint dest = R.FDestination;
  TMajorCountry* tradeMajor =
      R.FTradeCountry != nullptr ? R.FTradeCountry->AsMajorCountry() : nullptr;
  // Picks the hex whose control is tested further down. An active override goes before a default,
  // and a named factory's location before a bare destination hex.
  if (IsBuild(R)) {
    dest = R.FDefaultDestination;
    R.FCurrentCountry = tradeMajor;
  } else if (R.OverrideActive) {
    dest = R.OverrideFactory != nullptr ? R.OverrideFactory->Location : R.OverrideDestination;
  } else if (R.DefaultActive) {
    dest = R.DefaultFactory != nullptr ? R.DefaultFactory->Location : R.FDefaultDestination;
  } else {
    // With neither an override nor a default, the power in the hex is the receiver to begin with.
    R.FCurrentCountry = P;
    R.ReceivingTradeCountry = tradeMajor;
  }

  // Netherlands East Indies oil: a quota for Japan, the rest for the
  // Commonwealth while the Netherlands are neutral. Such a trade keeps its
  // receiver though it has no destination yet.
  bool eastIndiesTrade = false;
  if (IsClass(R, TSiteClass::OilResource) && hexCountry != nullptr &&
      countries_.Is(hexCountry, TNamedCountry::ncNetherlandsEastIndies)) {
    TMinorCountry* netherlands = countries_.NamedMinor(TNamedCountry::ncNetherlands);
    TMinorCountry* nei = countries_.NamedMinor(TNamedCountry::ncNetherlandsEastIndies);
    TMajorCountry* japan = Major(MC::mcJapan);
    TMajorCountry* commonwealth = Major(MC::mcCommonwealth);
    const bool neutral = netherlands != nullptr && netherlands->Neutral();
    const bool conquered = nei != nullptr && nei->Conquered();
    // Binds the oil to a receiving power. It returns true when the hex lies in an enemy zone of
    // control; the defaults are then reset and the caller ends the preparation.
    const auto tradeTo = [&](TMajorCountry* To) {
      // The decisions are reset only when the partner changes, so they outlast a run in which the
      // receiver stays the same.
      if (R.FTradeCountry != To) R.ResetDefaultsEtAl();
      R.FTradeCountry = To;
      R.Source_Country = netherlands;
      R.FCurrentCountry = To;
      R.ReceivingTradeCountry = To;
      // The Commonwealth is named as sender only while it controls the East Indies; otherwise the
      // trade has no sending power.
      R.SendingTradeCountry =
          nei != nullptr && nei->ControllingMajorPower() == commonwealth ? commonwealth : nullptr;
      R.FSpecial = TGameResSpecial::resTrade;
      if (nei != nullptr && nei->EnemyCountryZOC(hex.x, hex.y, true)) {
        R.ResetDefaultsEtAl();
        return true;
      }
      return false;
    };
    if (NEIQuota > 0 && japan != nullptr) {
      // The quota is spent before the zone of control is tested, so a resource that is cut off
      // still uses up one of Japan's two.
      --NEIQuota;
      if (tradeTo(japan)) return;
      // Without a destination the control test below fails as intended, and eastIndiesTrade then
      // keeps the new receiver from being replaced by the power in the hex.
      dest = kNoHex;
      eastIndiesTrade = true;
    } else if (neutral && !conquered && commonwealth != nullptr) {
      if (tradeTo(commonwealth)) return;
      dest = kNoHex;
      eastIndiesTrade = true;
    } else if (R.FTradeCountry == japan && japan != nullptr) {
      // Oil still bound to Japan, with no quota left for it and no claim by the Commonwealth, goes
      // back to the power in the hex.
      R.FTradeCountry = nullptr;
      R.ReceivingTradeCountry = nullptr;
      R.SendingTradeCountry = nullptr;
      R.FCurrentCountry = P;
    }
  }

  // The receiver has to control the destination. When it does not, the resource falls back to the
  // power in its own hex, except for an East Indies trade.
  if (dest == kNoHex || map_.GetHexControl(dest.x, dest.y) != R.FCurrentCountry) {
    if (!eastIndiesTrade) {
      R.FCurrentCountry = P;
      R.ReceivingTradeCountry = P;
    }
    R.FAction = raIdle;
    R.FCurrentFactory = nullptr;
    R.FDestination = kNoHex;
  }

  if (IsBuild(R)) {
    // Build resources and build points start as saved, with no factory, hex or trade partner.
    R.FAction = raSave;
    R.FCurrentFactory = nullptr;
    R.FDestination = kNoHex;
    R.SendingTradeCountry = nullptr;
    R.ReceivingTradeCountry = nullptr;
  } else if (R.OverrideActive) {
    // The override is only copied in here. DecidedDest stays false, so EvalResource still checks
    // the hex, the factory and the route.
    R.FAction = R.OverrideAction;
    R.FCurrentFactory = R.OverrideFactory;
    R.FDestination = R.OverrideDestination;
    R.SendingTradeCountry = R.Owner();
    R.ReceivingTradeCountry = tradeMajor;
  } else if (R.DefaultActive) {
    R.FAction = R.FDefaultAction;
    R.FCurrentFactory = R.DefaultFactory;
    R.FDestination = R.FDefaultDestination;
    R.SendingTradeCountry = R.Owner();
    R.ReceivingTradeCountry = tradeMajor;
  } else {
    R.FAction = raIdle;
    R.FCurrentFactory = nullptr;
    R.FDestination = kNoHex;
  }
}

// --- Deciding ------------------------------------------------------------------

void TComputation::DecideOnResources() {
  // The wishes are taken from strongest to weakest, and each kind goes over the whole list in both
  // passes before the next begins. An override thus gets at a factory's remaining capacity before
  // any default does, and the free search takes what is left.
  for (TResourceSearch RS : {TResourceSearch::tresOverride, TResourceSearch::tresDefault,
                             TResourceSearch::tresMostRecent, TResourceSearch::tresAny}) {
    for (std::int32_t pass : {kPassOverland, kPassOverseas}) {
      for (std::int32_t i = 0; i < resources_.Count(); ++i) {
        if (resources_.GetDeleted(i)) continue;
        TGameRes* r = resources_.GetItem(i)->AsResource();
        if (r == nullptr) continue;
        // This ends the pass and does not merely skip a resource: the list was sorted so that
        // those without a receiving power come last.
        if (r->FCurrentCountry == nullptr) break;
        if (r->FAction == raUsed) continue;
        EvalResource(*r, RS, pass);
      }
    }
  }
}

// For a trade the sender counts as producer, then the receiver if no sender is known. Otherwise it
// is the power controlling the source country, and last the owner.
TMajorCountry* TComputation::ProducingPower(const TGameRes& R) const {
  if (R.FSpecial == TGameResSpecial::resTrade) {
    if (R.SendingTradeCountry != nullptr) return R.SendingTradeCountry;
    if (R.ReceivingTradeCountry != nullptr) return R.ReceivingTradeCountry;
  }
  if (R.Source_Country != nullptr && R.Source_Country->ControllingMajorPower() != nullptr) {
    return R.Source_Country->ControllingMajorPower();
  }
  return R.Owner();
}

// The resource's way to Dest: the stored route when it still holds, else
// (SearchAnew) a new search, land only in the overland pass.
bool TComputation::RouteToDest(TGameRes& R, const TRouteHexList* Stored, TSmallPoint Dest,
                               TResourceSearch /*RS*/, std::int32_t Pass, bool SearchAnew) {
  TMajorCountry* receiver = R.Curr_Country();
  if (Stored != nullptr && RouteJoins(*Stored, R.Location, Dest)) {
    // The stored route is copied first: the checks rebuild the resource's
    // route, which may be the stored one.
    TRouteHexList copy;
    Stored->CopyTo(copy);
    // UseRoute is tried only on a route that ValidateRoute accepts; if either refuses, the code
    // goes on to the new search.
    if (ValidateRoute(s_, &R, receiver, copy) && UseRoute(s_, &R, receiver, copy)) return true;
  }
  // A most recent decision stops here, because it is worth repeating only while its stored route
  // still holds.
  if (!SearchAnew) return false;
  if (Pass == kPassOverland) {
    return FindRoute(s_, &R, R.Location, Dest, true, true, true, 1, TRouteTarget::rtResource);
  }
  return FindRouteForResource(s_, &R, Dest, true, true, true);
}

// Tries one kind of decision for one resource in one pass. It is called up to eight times for a
// resource, and DecidedDest makes the calls after a success return at once.
void TComputation::EvalResource(TGameRes& R, TResourceSearch RS, std::int32_t Pass) {
  if (IsClass(R, TSiteClass::BuildResource) || !ResourceInScenario(s_, R) || R.DecidedDest) return;
  // During set-up this leaves out a power with a set-up of its own when it is not that power's
  // turn.
  if (!CountsForProduction(s_, R.FCurrentCountry)) return;
  if (R.FTradeCountry != nullptr && R.Source_Country != nullptr &&
      R.Source_Country->ControllingMajorPower() != nullptr) {
    return;
  }
  if (R.OverrideActive) {
    // Idle can be a chosen action. It is respected by skipping the later searches too, so the
    // resource is not sent off against that choice.
    if (R.OverrideAction == raIdle) return;
  } else if (R.DefaultActive) {
    if (R.FDefaultAction == raIdle) return;
  } else if (IsClass(R, TSiteClass::OilPointResource)) {
    // A saved oil point is not spent unless an override or a default says so. CountResource may
    // mark it as saved afterwards.
    return;
  }
  TMajorCountry* receiver = R.FCurrentCountry;

  // The view's decision.
  TResourceAction action = raProduction;
  TFactoryHex* factory = nullptr;
  TSmallPoint dest = kNoHex;
  TRouteHexList* stored = nullptr;
  // Stays null for tresAny, which has no stored decision. It points into the resource so that a
  // decision that no longer holds can be switched off there.
  bool* active = nullptr;
  switch (RS) {
    case TResourceSearch::tresOverride:
      active = &R.OverrideActive;
      action = R.OverrideAction, factory = R.OverrideFactory, dest = R.OverrideDestination;
      stored = &R.OverrideRoutePtr();
      break;
    case TResourceSearch::tresDefault:
      active = &R.DefaultActive;
      action = R.FDefaultAction, factory = R.DefaultFactory, dest = R.FDefaultDestination;
      stored = &R.DefaultRoutePtr();
      break;
    case TResourceSearch::tresMostRecent:
      active = &R.MostRecentActive;
      action = R.MostRecentAction, factory = R.MostRecentFactory, dest = R.MostRecentDestination;
      stored = &R.MostRecentRoutePtr();
      break;
    default:
      break;
  }
  const bool anySearch = active == nullptr;
  if (!anySearch) {
    if (!*active) return;
    const TSmallPoint target =
        action == raProduction && factory != nullptr ? factory->Location : dest;
    // Two decisions are alike when they have the same action and end in the same hex, whether that
    // hex was given by a factory or by a bare destination.
    const auto same = [&](bool Active, TResourceAction A, TFactoryHex* F, TSmallPoint D) {
      const TSmallPoint other = A == raProduction && F != nullptr ? F->Location : D;
      return Active && A == action && other == target;
    };
    // A decision holds only if its route is within the copying limit, it has a target, and the
    // receiver still controls that hex.
    bool usable = stored->Count() <= kMaxCopiedRouteSteps && target != kNoHex &&
                  map_.GetHexControl(target.x, target.y) == receiver;
    // A default equal to the active override is dropped, and so below is a most recent decision
    // equal to either. The same action and hex has already had both passes in an earlier search.
    if (usable && RS != TResourceSearch::tresOverride &&
        same(R.OverrideActive, R.OverrideAction, R.OverrideFactory, R.OverrideDestination)) {
      usable = false;
    }
    if (usable && RS == TResourceSearch::tresMostRecent &&
        same(R.DefaultActive, R.FDefaultAction, R.DefaultFactory, R.FDefaultDestination)) {
      usable = false;
    }
    if (!usable) {
      *active = false;
      stored->Clear();
      return;
    }
    // A stored route waits for the pass of its own kind: one that crosses the sea is left alone in
    // the overland pass. A decision without a stored route is tried in both.
    if (stored->Count() > 0 && IsOverseas(map_, *stored) != (Pass == kPassOverseas)) return;
  }
  const bool searchAnew = RS == TResourceSearch::tresOverride || RS == TResourceSearch::tresDefault;

  if (!anySearch && action == raSave) {
    // A save without a destination means saving in the resource's own hex, which needs room there
    // but no route.
    if (dest == kNoHex) dest = R.Location;
    bool ok = false;
    if (dest == R.Location) {
      ok = SavedOilRoom(dest);
    } else {
      ok = RouteToDest(R, stored, dest, RS, Pass, searchAnew);
    }
    if (ok) {
      R.RecordSaveDest(dest, RS, false, TTradeSearch::trsAny);
    } else {
      // DecidedDest is not set here, so a later pass or a weaker kind of search may still place
      // the resource.
      R.SetCurr_Action(raIdle);
    }
    return;
  }
  if (!anySearch) {
    TFactoryHex* f = factory != nullptr ? factory
                     : dest != kNoHex   ? factories_.Search(dest.x, dest.y)
                                        : nullptr;
    // The remaining capacity is asked first, so no route is searched for or taken into use towards
    // a factory that cannot accept the resource.
    if (f != nullptr && f->UsableCount > 0 &&
        RouteToDest(R, stored, f->Location, RS, Pass, searchAnew)) {
      R.RecordProdDest(f, RS, false, TTradeSearch::trsAny);
    } else {
      R.SetCurr_Action(raIdle);
    }
    return;
  }
  // Any factory of the receiving power, its own nearest first.
  factories_.SortOwner = receiver;
  // This replaces the order set in Run and is done anew for each resource, since the nearest
  // factory depends on where the resource lies.
  factories_.SortLocation = R.Location;
  factories_.SortCountry = map_.GetHexCountry(R.Location.x, R.Location.y);
  factories_.Sort();
  for (std::int32_t i = 0; i < factories_.Count(); ++i) {
    if (factories_.GetDeleted(i)) continue;
    auto& f = static_cast<TFactoryHex&>(*factories_.GetItem(i));
    if (!SiteInScenario(s_, &f)) continue;
    bool success = false;
    // True ends the walk, either with a factory found or because no further factory belongs to the
    // receiver. False moves on to the next nearest.
    if (CheckFactory(R, f, false, Pass, success)) {
      if (!success) R.SetCurr_Action(raIdle);
      return;
    }
  }
  R.SetCurr_Action(raIdle);
}

// The return value says whether the search is over, and Success whether this factory took the
// resource. Both must be read: true with Success false means that there is nothing more to try.
bool TComputation::CheckFactory(TGameRes& R, TFactoryHex& F, bool Save, std::int32_t Pass,
                                bool& Success) {
  Success = false;
  TMajorCountry* receiver = R.Curr_Country();
  // The receiver's own factories are sorted first, so the first one with another owner, or none,
  // shows that the receiver's have run out.
  if (F.Owner() == nullptr || F.Owner() != receiver) return true;
  if (Save) {
    if (!SavedOilRoom(F.Location)) return false;
  } else if (!IsBuild(R) && F.UsableCount == 0) {
    return false;
  }
  // The resource's present route is tried first, and a new search follows if it does not lead to
  // this factory or no longer holds.
  if (!RouteToDest(R, &R.RoutePtr(), F.Location, TResourceSearch::tresAny, Pass, true)) {
    return false;
  }
  TMajorCountry* producer = ProducingPower(R);
  // A resource used by a power other than its producer becomes a trade. The mark is set before the
  // destination is recorded.
  if (receiver != producer) {
    R.SendingTradeCountry = producer;
    R.ReceivingTradeCountry = receiver;
    R.FSpecial = TGameResSpecial::resTrade;
  }
  if (Save) {
    R.RecordSaveDest(F.Location, TResourceSearch::tresAny, false, TTradeSearch::trsAny);
  } else {
    R.RecordProdDest(&F, TResourceSearch::tresAny, false, TTradeSearch::trsAny);
  }
  Success = true;
  return true;
}

// --- Counting ------------------------------------------------------------------

TMajorCountry* TComputation::ControllingPower(const TGameRes& R) const {
  if (R.Owner() != nullptr && R.Owner()->ControllingMajorPower() != nullptr) {
    return R.Owner()->ControllingMajorPower();
  }
  if (R.Source_Country != nullptr && R.Source_Country->ControllingMajorPower() != nullptr) {
    return R.Source_Country->ControllingMajorPower();
  }
  return HexPower(R.Location);
}

void TComputation::CountResource(TGameRes& R) {
  TMajorCountry* control = ControllingPower(R);
  // EvalResource passes over oil points without a decision, so an idle one is marked as saved here
  // if its hex has room. This has to come before the counts, which would otherwise see it as idle.
  if (IsClass(R, TSiteClass::OilPointResource) && R.FAction == raIdle && !R.DefaultActive &&
      !R.OverrideActive && control == R.FCurrentCountry &&
      resources_.OilSavedInHex(R.Location) < map_.PossiblePointsInHex(R.Location.x, R.Location.y)) {
    R.FAction = raSave;
    R.FDestination = R.Location;
  }
  TMajorCountry* received = R.ReceivingTradeCountry;
  TMajorCountry* sent = R.SendingTradeCountry;
  const auto count = [&](int TProductionData::*Field, TResFilter Filter,
                         std::initializer_list<TMajorCountry*> Powers) {
    std::vector<const TMajorCountry*> done;
    for (TMajorCountry* P : Powers) {
      // The same power is counted once for a figure even when it is listed twice: a resource that
      // is controlled and received by one power adds 1 to its ORProducing, not 2.
      if (P == nullptr || std::find(done.begin(), done.end(), P) != done.end()) continue;
      done.push_back(P);
      if (ResourceFilterTest(s_, &R, P, Filter, 0)) ++(Data(P).*Field);
    }
  };
  // Null when the receiver is also the controller, which leaves one entry in the lists below.
  TMajorCountry* otherReceiver = received != control ? received : nullptr;
  const bool controlsSource =
      control != nullptr && R.Source_Country != nullptr &&
      (R.Source_Country == control || R.Source_Country->ControllingMajorPower() == control);
  using D = TProductionData;
  count(&D::ORControlled, TResFilter::rfOilControlled, {control});
  count(&D::ORReceived, TResFilter::rfOilRcvd, {received});
  count(&D::ORSent, TResFilter::rfOilSent, {sent});
  count(&D::ORShipped, TResFilter::rfOilOverseas, {control});
  count(&D::ORNoPath, TResFilter::rfOilNoPath, {otherReceiver, control});
  count(&D::ORIdle, TResFilter::rfOilIdle, {otherReceiver, control});
  count(&D::ORDamaged, TResFilter::rfOilDamaged, {otherReceiver, control});
  // The controller bears this loss only if the source country is its own or under its control; a
  // different receiver is tested in any case.
  count(&D::ORLostSB, TResFilter::rfOilLostSB, {otherReceiver, controlsSource ? control : nullptr});
  count(&D::ORProducing, TResFilter::rfOilProducing, {control, received});
  count(&D::RControlled, TResFilter::rfNonOilControlled, {control});
  count(&D::RReceived, TResFilter::rfNonOilRcvd, {received});
  count(&D::RSent, TResFilter::rfNonOilSent, {sent != nullptr ? sent : control});
  count(&D::RShipped, TResFilter::rfNonOilOverseas, {control});
  count(&D::RNoPath, TResFilter::rfNonOilNoPath, {otherReceiver, control});
  count(&D::RIdle, TResFilter::rfNonOilIdle, {otherReceiver, control});
  count(&D::RLostEZOC, TResFilter::rfNonOilLostEZOC, {otherReceiver, control});
  count(&D::RProducing, TResFilter::rfNonOilProducing, {control, received});
  count(&D::TRProducing, TResFilter::rfResProducing, {control, received});
  count(&D::SORAtStart, TResFilter::rfOilPointsStart, {control});
  count(&D::ORSavedEnd, TResFilter::rfOilSaved, {control, received});
  count(&D::SORProducing, TResFilter::rfOilPointsProducing, {control, received});
}

// Gives the extra production points of the USSR and the Commonwealth; other powers get 0. In
// Fascist Tide they are fixed: 4 for the USSR, and 6 or 3 for the Commonwealth with or without the
// option. In other scenarios the Commonwealth needs the option and earns them by shipping.
int TComputation::Mealtide(const TMajorCountry& P) const {
  const bool rule = OptionOn(s_, TOptionalRule::Mealtide);
  const bool fascistTide = Scenario(TScenarioType::scFascistTide);
  if (P.Value == MC::mcUSSR) return fascistTide ? 4 : 0;
  if (P.Value != MC::mcCommonwealth) return 0;
  if (fascistTide) return rule ? 6 : 3;
  if (!rule) return 0;
  int points = 0;
  const TGovernedArea* uk = countries_.Named(TNamedCountry::ncUnitedKingdom);
  for (TNamedCountry from :
       {TNamedCountry::ncAustralia, TNamedCountry::ncIndia, TNamedCountry::ncSouthAfrica}) {
    const TGovernedArea* area = countries_.Named(from);
    if (area == nullptr) continue;
    for (std::int32_t i = 0; i < resources_.Count(); ++i) {
      if (resources_.GetDeleted(i)) continue;
      const TGameRes* r = resources_.GetItem(i)->AsResource();
      if (r == nullptr || r->FAction == raUsed || r->Curr_Country() != &P) continue;
      const TGovernedArea* home = map_.GetHexHomeCountry(r->Location.x, r->Location.y);
      // The resource must start in the country being looked at and have a destination that its
      // route reaches overseas.
      if (home != area || r->FDestination == kNoHex || !IsOverseas(map_, r->Route())) continue;
      const TGovernedArea* destHome = map_.GetHexHomeCountry(r->FDestination.x, r->FDestination.y);
      if (destHome == nullptr || destHome != uk) continue;
      ++points;
      // One shipment is enough for a country, so three resources from India still give 1 point and
      // the most that can be earned is 3.
      break;
    }
  }
  return points;
}

void TComputation::CountWithFactories() {
  for (std::int32_t i = 0; i < resources_.Count(); ++i) {
    if (resources_.GetDeleted(i)) continue;
    TGameRes* r = resources_.GetItem(i)->AsResource();
    if (r != nullptr && ResourceInScenario(s_, *r)) CountResource(*r);
  }
  for (std::int32_t i = 0; i < factories_.Count(); ++i) {
    if (factories_.GetDeleted(i)) continue;
    const auto& f = static_cast<const TFactoryHex&>(*factories_.GetItem(i));
    if (f.Owner() == nullptr || !SiteInScenario(s_, &f)) continue;
    TProductionData& d = Data(f.Owner());
    const int producing = factories_.GetFactoryProductionCount(f.Location.x, f.Location.y);
    d.FControlled += producing;
    d.FDamaged += factories_.GetFactoryUsableDamagedCount(f.Location.x, f.Location.y);
    d.FIdle += f.UsableCount;
    // UsableCount now holds what deciding left over. Of 3 producing factories with 1 left, 1 is
    // idle and 2 are producing.
    d.FProducing += producing - f.UsableCount;
    for (std::size_t mc = 0; mc < f.ProductionLost.size(); ++mc) {
      // ProductionLost is indexed by power, so a loss is charged to the power it was noted for,
      // whoever owns the factory now.
      prod_[mc].FProductionLostSB += f.ProductionLost[mc];
    }
  }
  const TMajorCountry* japan = Major(MC::mcJapan);
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const TMajorCountry* P = Major(static_cast<MC>(mc));
    if (P == nullptr || !CountsForProduction(s_, P)) continue;
    TProductionData& d = Data(P);
    d.PPMealtide = Mealtide(*P);
    // In this scenario the USSR makes no build points until it is at war with Japan, and a missing
    // Japan counts as no war.
    if (P->Value == MC::mcUSSR && Scenario(TScenarioType::scDayOfInfamy) &&
        (japan == nullptr || japan->GetRelations(P->ID) != TRelations::crWar)) {
      d.BPProduced = d.BPReceived = d.BPSent = d.BNoPath = 0;
    } else {
      d.PMultiple = static_cast<long double>(ProductionMultiple(*P)) / 8;
      // Bonus and losses are applied before the multiple, and the result is never below zero. For
      // example, 5 producing, 1 bonus and 1 lost leave 5; at 0.75 that is 3.75, rounded to 4.
      d.BPProduced =
          std::max(0, RoundHalfUp(static_cast<double>(
                          (d.FProducing + d.PPMealtide - d.FProductionLostSB) * d.PMultiple)));
    }
    // A first figure without the saved build points; CountBuildPoints works it out again with
    // them.
    d.BPAvailable = std::max(0, d.BPProduced + d.BPReceived - d.BPSent - d.BNoPath);
  }
}

// Finds the hexes through the build-point resources but takes the amounts from the counters on the
// map. Both therefore have to agree on where a power's points lie.
int TComputation::UsableSavedBuildPoints(const TMajorCountry& P) const {
  std::vector<TSmallPoint> hexes;
  for (std::int32_t i = 0; i < resources_.Count(); ++i) {
    if (resources_.GetDeleted(i)) continue;
    const TGameRes* r = resources_.GetItem(i)->AsResource();
    if (r == nullptr || !IsClass(*r, TSiteClass::BuildPointResource) || r->Owner() != &P ||
        r->FAction == raLost_Excess_BP) {
      continue;
    }
    // Each hex is listed once. With several resources in one hex its counters would otherwise be
    // added several times.
    if (std::find(hexes.begin(), hexes.end(), r->Location) == hexes.end()) {
      hexes.push_back(r->Location);
    }
  }
  int sum = 0;
  for (const TSmallPoint hex : hexes) {
    int points = 0;
    if (const TMapStack* stack = TMap::MapStack(hex.x, hex.y)) {
      for (std::int32_t i = 0; i < stack->Count(); ++i) {
        const TUnit* u = stack->GetItem(i);
        if (u != nullptr && u->UnitType() == TUnitType::utBuildPoints &&
            u->ControllingMajorPower() == &P) {
          points += u->Points();
        }
      }
    }
    // Points in the capital count in full. Elsewhere the limit is one for a city, one for a port
    // and one for each usable factory: 6 points in a port city with 2 factories count as 4.
    if (hex != P.Capital()) {
      int capacity = map_.CityList().Search(hex.x, hex.y) != nullptr ? 1 : 0;
      if (map_.PortList().Search(hex.x, hex.y) != nullptr) ++capacity;
      capacity += factories_.GetFactoryUsableCount(hex.x, hex.y);
      points = std::min(points, capacity);
    }
    sum += points;
  }
  return sum;
}

void TComputation::CountBuildPoints() {
  for (std::int32_t i = 0; i < resources_.Count(); ++i) {
    if (resources_.GetDeleted(i)) continue;
    TGameRes* r = resources_.GetItem(i)->AsResource();
    if (r == nullptr || !ResourceInScenario(s_, *r)) continue;
    TMajorCountry* control = ControllingPower(*r);
    if (control == nullptr) continue;
    if (ResourceFilterTest(s_, r, control, TResFilter::rfBuildNoPathSent, 0)) {
      // This has to be finished before the loop over the powers below, which subtracts BNoPath.
      ++Data(control).BNoPath;
    }
  }
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const TMajorCountry* P = Major(static_cast<MC>(mc));
    if (P == nullptr || !CountsForProduction(s_, P)) continue;
    TProductionData& d = Data(P);
    // The count from the map is kept even when the phase's own copy is used for SBPAtStart,
    // because ProductionCompute hands both to the power.
    UsableSaved[PowerOrd(P)] = UsableSavedBuildPoints(*P);
    // In the production phase the phase's own copy counts.
    const TKROVGame* game = Game();
    d.SBPAtStart = PhaseCopyCounts(game) ? P->ProductionPhaseSBPAtStart : UsableSaved[PowerOrd(P)];
    // For example, 2 saved, 10 produced, 3 received, 4 sent and 1 without a path leave 10. The
    // result is never below zero.
    d.BPAvailable = std::max(0, d.SBPAtStart + d.BPProduced + d.BPReceived - d.BPSent - d.BNoPath);
  }
}

void TComputation::NeutralSavedOil() {
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    TMajorCountry* P = Major(static_cast<MC>(mc));
    if (P == nullptr) continue;
    // Cleared for each power before the neutrality test, so a power that has entered the war does
    // not keep an old mark.
    P->SavedAnOilPoint = false;
    P->SavedOilPointLocation = kNoHex;
    if (!P->Neutral()) continue;
    for (std::int32_t i = 0; i < resources_.Count(); ++i) {
      if (resources_.GetDeleted(i)) continue;
      const TGameRes* r = resources_.GetItem(i)->AsResource();
      if (r == nullptr || r->FAction == raUsed || !r->UsableOil()) continue;
      const bool traded = r->FSpecial == TGameResSpecial::resTrade;
      // Traded oil belongs to its receiver here, other oil to its owner.
      if (traded ? r->ReceivingTradeCountry != P : r->Owner() != P) continue;
      // What counts is the decision made in the view, override before default, and not the action
      // the computation arrived at.
      const TResourceAction chosen = r->OverrideActive  ? r->OverrideAction
                                     : r->DefaultActive ? r->FDefaultAction
                                                        : raIdle;
      if ((r->OverrideActive || r->DefaultActive) && chosen == raSave) {
        P->SavedAnOilPoint = true;
        P->SavedOilPointLocation = r->Location;
        // One saved oil point is enough, so the first in the list's order gives the location.
        break;
      }
    }
  }
}

TPoliticalState* Political(Session& session) {
  TKROVGame* game = session.Game();
  return game != nullptr ? &game->Political : nullptr;
}

}  // namespace

// Outside set-up, or without a game, any legal power counts. During set-up a power that has a
// set-up counts only while it is its turn, and an index past the end of the order matches nobody.
bool CountsForProduction(const Session& session, const TMajorCountry* MP) {
  if (MP == nullptr || !MP->LegalCountry()) return false;
  const TKROVGame* game = session.Game();
  if (game == nullptr || game->Phase() != TPhase::pSetup) return true;
  if (!MP->HasSetup()) return true;
  const auto& order = SetupOrder(session);
  return game->SetupOrderIndex < order.size() &&
         order[game->SetupOrderIndex] == static_cast<std::uint8_t>(MP->Value);
}

bool NeedsProductionCompute(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr && game->Political.NeedsProductionCompute;
}

// Without a game the call does nothing, and NeedsProductionCompute then answers false.
void SetNeedsProductionCompute(Session& session, bool Value) {
  if (TPoliticalState* p = Political(session)) p->NeedsProductionCompute = Value;
}

bool ProductionComputed(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr && game->Political.ProductionComputed;
}

// Runs the computation and hands over its results as a whole. On failure the powers keep their
// earlier figures and the two flags stay as they were, so a needed computation is still marked as
// needed.
bool ProductionCompute(Session& session, std::string* Failure) {
  std::string reason;
  if (!session.map || !session.countries || !session.tradeAgreements || session.Game() == nullptr) {
    reason = "no game to compute";
  } else {
    TWaitCursor wait(session);
    // The results are gathered in local copies, so an exception halfway through cannot leave some
    // powers with new figures and others with old ones.
    TProductionTable prod{};
    std::array<int, kMajorCountryCount> usable{};
    try {
      TComputation work(session, prod);
      work.Run();
      usable = work.UsableSaved;
    } catch (const std::exception& e) {
      reason = e.what();
      // An empty reason means success further down, so an exception without a text must be given
      // one.
      if (reason.empty()) reason = "failed";
    }
    // Done after success and failure alike, so the records of this run's searches do not stay
    // behind when the map changes.
    ResourceRoutes(session).ClearSearchRecords();
    // The factories' and resources' figures the global map's production
    // picture shows were worked out anew.
    session.Views().RefreshProductionMap();
    if (reason.empty()) {
      for (int mc = 0; mc < kMajorCountryCount; ++mc) {
        if (TMajorCountry* P = session.countries->Major(static_cast<MC>(mc))) {
          P->Prod_Data = prod[static_cast<std::size_t>(mc)];
          P->UsableSavedBuildPoints = usable[static_cast<std::size_t>(mc)];
        }
      }
      TPoliticalState& p = session.Game()->Political;
      p.ProductionComputed = true;
      p.NeedsProductionCompute = false;
      return true;
    }
  }
  session.Trace().Line("[ProductionCompute]: " + reason);
  // Failure is written only here and keeps its old content after a success, so the return value is
  // what tells the two apart.
  if (Failure != nullptr) *Failure = reason;
  return false;
}

void NewTurnEconomy(Session& session) {
  // Only the mark is taken back; the figures of the last computation stay with the powers until
  // the next one succeeds.
  if (TPoliticalState* p = Political(session)) p->ProductionComputed = false;
}

bool ProductionComputeWithForm(Session& session, std::string* Failure) {
  return ProductionCompute(session, Failure);
}

void ComputeProductionBeforeSave(Session& session) {
  const TKROVGame* game = session.Game();
  if (game == nullptr || !NeedsProductionCompute(session)) return;
  // A pending computation is caught up only in the two planning phases. In any other phase the
  // request stays set.
  if (game->Phase() != TPhase::pProdPlanningPrelim && game->Phase() != TPhase::pProdPlanningFinal) {
    return;
  }
  // The result is not passed on: a failure shows in the trace, and the request remains set for a
  // later try.
  ProductionCompute(session);
}

}  // namespace veltrana
