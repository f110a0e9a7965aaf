/*
 * Finds, checks and books the way a resource takes from its hex to a destination, overland and by
 * convoy across sea areas. FindRoute fills a TRouteSearch with permissions and special trades, may
 * answer from a remembered result, then searches depth first by land and, if that fails, nearest
 * first over the sea areas the land search reached. Steps are gathered destination first and
 * turned round when written out. ValidateRoute checks a stored route again and leaves the land
 * legs of an overseas route in the session's route state, where UseRoute expects them when it
 * books shipments and convoy points. FindRouteForResource adds the choice of sending factory and
 * receiving site for build resources.
 */
#include "economy/resource_routes.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "countries/country_names.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "countries/trace_passages.h"
#include "countries/us_entry_options.h"
#include "countries/trade_agreement.h"
#include "game/session.h"
#include "recordlog/grl_state.h"
#include "units/map_stack.h"
#include "units/naval_unit.h"
#include "units/unit_stack.h"
#include "world/coast.h"
#include "world/game_res.h"
#include "world/hex_grid.h"
#include "world/factory_list.h"
#include "world/map.h"
#include "world/map_sea_locator.h"
#include "world/sea_area.h"
#include "world/site.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;

// Size of the working arrays that are indexed by sea area id. An id of 90 or more has no slot, so
// it has to be tested before it is used as an index.
constexpr std::size_t kSeaAreaSlots = 90;
// Both distance marks lie above 98, so FindShortestDist picks neither. They differ in the relaxing
// step: an unreached area may still be given a distance, a blocked one is passed over.
constexpr std::uint8_t kUnreached = 100;
constexpr std::uint8_t kBlocked = 101;
// An id and not a distance, though it has the same number as kUnreached. Being above the last
// slot, it also ends a walk along Previous.
constexpr std::uint8_t kNoSeaArea = 100;
constexpr std::uint8_t kPortLimit = 5;

// Row by row: hex (3, 2) has slot 2 * kMapColumns + 3. The hex must be on the map, since nothing
// is checked here.
std::size_t HexSlot(TSmallPoint Hex) {
  return static_cast<std::size_t>(Hex.y) * kMapColumns + static_cast<std::size_t>(Hex.x);
}

bool OnMap(TSmallPoint Hex) {
  return Hex.x >= 0 && Hex.x < kMapColumns && Hex.y >= 0 && Hex.y < kMapRows;
}

// The seven hexes of the Burma road and its two border hexes.
constexpr std::array<TSmallPoint, 7> kBurmaRoadHexes{
    {{131, 88}, {131, 89}, {132, 90}, {132, 91}, {136, 91}, {136, 92}, {135, 92}}};
constexpr TSmallPoint kBurmaBorderFirst{133, 92};
constexpr TSmallPoint kBurmaBorderSecond{134, 93};

// The sea areas the routes know by name, looked up once per table of ids.
constexpr std::array<const char*, 28> kRouteSeaNames{
    "Japanese Coast", "West Coast", "Mendocino", "Hawaiian Islands", "Central Pacific",
    "Sea of Japan", "China Sea", "Bay of Bengal", "Arabian Sea", "North Sea", "Bay of Biscay",
    "Faeroes Gap", "Hudson Bay", "Canadian Coast", "East Coast", "Caribbean Sea",
    "Gulf of Mexico", "Mexican Coast", "Gulf of Alaska", "Baltic Sea", "Cape St. Vincent",
    "Western Mediterranean Sea", "Italian Coast", "Eastern Mediterranean Sea", "Black Sea",
    "Caspian Sea", "Persian Gulf", "South China Sea"};

// A land search's place: the hex, how it was reached and how far through
// its neighbours it is.
struct TLandFrame {
  TSmallPoint Hex;
  // A straits hexside was already crossed on the way here. A path may cross one, so this decides
  // whether another may be taken.
  bool Straits = false;
  // Set for the port where a sea route lands: its shipment is booked when the step is recorded.
  bool Counted = false;
  THexsideArray Directions{};
  // The next entry of Directions to try, kept so that the search goes on from there after coming
  // back from a neighbour.
  std::uint8_t Next = 0;
};

enum class TEntry : std::uint8_t { eFail, eSuccess, eExpand };

// What one FindRoute works with.
struct TRouteSearch {
  Session& session;
  TMap& map;
  TSeaAreaTable& seas;
  const TSeaAreaIDs* ids;
  TResourceRouteState& state;
  TGameRes& R;
  TMajorCountry& MC_;  // the receiving power
  // The country whose enemies close a hex: the resource's owner or, without one, the receiving
  // power.
  const TSubCountry* filterCountry = nullptr;
  TSmallPoint Start{};
  TSmallPoint Dest{};
  bool UseAssessments = false;
  bool BookShipping = false;
  // With this set the convoy points and port shipments left this turn are the limit; without it a
  // convoy unit in the sea area is enough and ports have no limit.
  bool UseCapacities = false;
  // Set while the first land search runs. Sea areas are marked as reachable from ports in that
  // phase, not while looking for the way on from a landing or back to the departure port.
  bool LandPhase = false;
  bool SeaAreasWritten = false;  // the sea areas' PreviousSeaArea were set
  bool Abort = false;  // the destination proved bad: no route at all
  // Picks the slot of HBad, so one hex can be bad for one kind of search and good for another.
  std::uint8_t SearchCode = 0;
  bool BurmaOpen = false;
  bool JapanToUS = false;
  bool USToJapan = false;
  bool GermanySoviet = false;
  bool JapanDefaulting = false;
  bool USDefaulting = false;
  std::array<bool, kMajorCountryCount> HexUseAllowed{};
  TSeaPassagePlaces Places{};
  // The steps found, destination first.
  std::vector<TRouteHex> Working{};
  // The sea areas' working arrays, by id.
  std::array<std::uint8_t, kSeaAreaSlots> Dist{};
  std::array<bool, kSeaAreaSlots> Expanded{};
  // The way to this sea area has used up its straits crossing, so the land part after the landing
  // may not cross another.
  std::array<bool, kSeaAreaSlots> SeaStraits{};
  // Meaningful for an area reached straight from land, which is the first of a sea chain. kNoHex
  // there means that the resource put to sea from its own coast.
  std::array<TSmallPoint, kSeaAreaSlots> DeparturePort{};
  // The sea area from which this one was reached, or kNoSeaArea for the first of the chain.
  std::array<std::uint8_t, kSeaAreaSlots> Previous{};
  // The ports reached by land in this search.
  std::vector<TSmallPoint> PortsChecked{};
  std::vector<TLandFrame> Stack{};

  std::array<std::uint8_t, kRouteSeaNames.size()> NamedSeas{};
  std::uint8_t Sea(const char* Name) const {
    for (std::size_t i = 0; i < kRouteSeaNames.size(); ++i) {
      // The pointers are compared first as a shortcut, the text second. An unknown name gives 255,
      // which lies outside the slots.
      if (kRouteSeaNames[i] == Name || std::string_view(kRouteSeaNames[i]) == Name) {
        return NamedSeas[i];
      }
    }
    return ids != nullptr ? ids->Of(Name) : 255;
  }
  bool IsChina(const TMajorCountry& M) const { return M.Value == MC::mcChina; }
};

// Looks in the current session and not in one handed over, and gives null when there is none, so
// callers have to test the result.
TMajorCountry* Major(MC Value) {
  return HasCurrentSession() && CurrentSession().countries
             ? CurrentSession().countries->Major(Value)
             : nullptr;
}

bool PortChecked(const TRouteSearch& S, TSmallPoint Hex) {
  return std::find(S.PortsChecked.begin(), S.PortsChecked.end(), Hex) != S.PortsChecked.end();
}

// A port listed in FShippingList has its shipments counted; a port that is not listed ships
// without a limit.
bool LimitedPort(const TMap& map, TSmallPoint Hex) {
  return map.FShippingList.Search(Hex.x, Hex.y) != nullptr;
}

// R is an oil resource or a plain resource (not saved points or build
// points): such a resource may put to sea from a coast without a port.
bool ShipsFromCoast(const TGameRes& R) {
  return R.ClassKind() == TSiteClass::OilResource || R.ClassKind() == TSiteClass::GameRes;
}

bool EnemyUnitInHex(const TRouteSearch& S, TSmallPoint Hex) {
  if (S.filterCountry == nullptr) return false;
  const TMapStack* stack = TMap::MapStack(Hex.x, Hex.y);
  if (stack == nullptr) return false;
  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    const TUnit* U = stack->GetItem(i);
    // Aircraft in flight do not hold the hex, so they are passed over; an aircraft on the ground
    // counts like another unit.
    if (U == nullptr || (U->IsAirUnit() && U->Flying())) continue;
    if (S.filterCountry->IsEnemyUnit(*U)) return true;
  }
  return false;
}

// The hex that stands for a sea area in a route, taken for the receiver's side. Null areas and ids
// past the table give kNoHex.
TSmallPoint BoxZero(const TRouteSearch& S, std::uint8_t SA) {
  const TSeaArea* area = SA < S.seas.Count() ? S.seas.GetItem(SA) : nullptr;
  if (area == nullptr) return kNoHex;
  return S.MC_.Side() == TSides::sdAxis ? area->AxisBoxZero() : area->AlliedBoxZero();
}

// The power's convoys free in the sea area for this search.
bool ConvoyAvailable(const TRouteSearch& S, MC Power, std::uint8_t SA) {
  const TSeaArea* area = SA < S.seas.Count() ? S.seas.GetItem(SA) : nullptr;
  if (area == nullptr) return false;
  if (S.UseCapacities) {
    std::int32_t free = area->ConvoyCapacity[static_cast<std::size_t>(Power)];
    // A reserved convoy is held back from the count: with 1 point in the Japanese Coast and the
    // reserve set, 0 are free and Japan cannot carry there.
    if (Power == MC::mcJapan && S.state.ReserveJapanConvoy && SA == S.Sea("Japanese Coast")) --free;
    if (Power == MC::mcUnitedStates && S.state.ReserveUSConvoy &&
        (SA == S.Sea("West Coast") || SA == S.Sea("Mendocino") || SA == S.Sea("Hawaiian Islands") ||
         SA == S.Sea("Central Pacific"))) {
      --free;
    }
    return free > 0;
  }
  // Without capacities one convoy unit controlled by the power is enough, however much it already
  // carries.
  const TUnitStack* stack = area->SeaStack();
  if (stack == nullptr) return false;
  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    const auto* convoy = dynamic_cast<const TNavalUnit*>(stack->GetItem(i));
    if (convoy == nullptr || convoy->UnitType() != TUnitType::utConvoy) continue;
    const TMajorCountry* major = convoy->ControllingMajorPower();
    if (major != nullptr && major->Value == Power) return true;
  }
  return false;
}

// The power whose convoy carries the resource across the sea area; false
// when none may.
bool FindConvoyPower(const TRouteSearch& S, std::uint8_t SA, MC& Carrier) {
  // The receiver comes first, then the power controlling the source country, and neither needs an
  // entry in ConvoyUseAllowed. The other powers follow by ordinal and do need one.
  if (ConvoyAvailable(S, S.MC_.Value, SA)) {
    Carrier = S.MC_.Value;
    return true;
  }
  const TMajorCountry* sourcePower =
      S.R.Source_Country != nullptr ? S.R.Source_Country->ControllingMajorPower() : nullptr;
  if (sourcePower != nullptr && ConvoyAvailable(S, sourcePower->Value, SA)) {
    Carrier = sourcePower->Value;
    return true;
  }
  for (int p = 0; p < kMajorCountryCount; ++p) {
    const auto power = static_cast<MC>(p);
    if (power == S.MC_.Value || (sourcePower != nullptr && power == sourcePower->Value)) continue;
    if (S.state.ConvoyUseAllowed[static_cast<std::size_t>(p)] && ConvoyAvailable(S, power, SA)) {
      Carrier = power;
      return true;
    }
  }
  return false;
}

// Gives the area distance 1 as the first of a chain and overwrites what an earlier port stored;
// callers that want to keep the earlier port test Dist first.
void Reach(TRouteSearch& S, std::uint8_t SA, TSmallPoint From, bool Straits) {
  if (SA >= kSeaAreaSlots) return;
  S.Dist[SA] = 1;
  S.DeparturePort[SA] = From;
  S.SeaStraits[SA] = Straits;
}

void RecordLandStep(TRouteSearch& S, TSmallPoint Hex, bool Counted) {
  S.Working.push_back(TRouteHex{Hex.x, Hex.y, true, S.MC_.Value, {}, 0});
  // Both flags are needed: a search without booking must leave the port's count alone, and a hex
  // that is merely passed through takes no shipment.
  if (S.BookShipping && Counted) {
    S.map.SetShipped(Hex.x, Hex.y, static_cast<std::uint8_t>(S.map.GetShipped(Hex.x, Hex.y) + 1));
  }
}

// Steps 2 and the HBad entry of a hex's assessment.
bool HexBad(TRouteSearch& S, TResourceTraceHex& Rec, TSmallPoint Hex) {
  std::uint8_t& bad = Rec.HBad[S.SearchCode];
  // The entry holds 0 for not yet judged, 1 for bad and 2 for usable, so an earlier answer for the
  // same search code returns without reading the map.
  if (bad != 0) return bad == 1;
  bool isBad = false;
  const std::uint8_t home = S.map.GetHexHomeCountryID(Hex.x, Hex.y);
  if (home == kNoCountryID || !S.session.setup.gameAreaCountries.test(home)) isBad = true;
  const TMajorCountry* controller = S.map.GetHexControlMajorCountry(Hex.x, Hex.y);
  if (!isBad && controller != nullptr &&
      !S.HexUseAllowed[static_cast<std::size_t>(controller->Value)]) {
    const TGovernedArea* communists =
        S.session.countries ? S.session.countries->Named(TNamedCountry::ncCommunistChina) : nullptr;
    // China may pass through a hex held by Communist China even where the controlling power has
    // not allowed the use of its hexes.
    isBad = !(S.IsChina(S.MC_) && communists != nullptr &&
              S.map.GetHexControl(Hex.x, Hex.y) == communists);
  }
  if (!isBad && controller != nullptr && controller->EnemyCountryZOC(Hex.x, Hex.y, true)) {
    const TGovernedArea* homeCountry = S.map.GetHexHomeCountry(Hex.x, Hex.y);
    const TSubCountry* homeSub = homeCountry != nullptr ? homeCountry->AsSubCountry() : nullptr;
    // An enemy zone of control does not close the hex when its home country is neutral or when a
    // friendly land unit stands in it.
    const bool neutral = homeSub != nullptr && homeSub->Neutral();
    if (!neutral && !S.MC_.FriendlyLandUnit(Hex.x, Hex.y)) isBad = true;
  }
  bad = isBad ? 1 : 2;
  // A new judgement is new knowledge. Remembered routes carry the knowledge they were found with,
  // so the older ones stop matching.
  S.state.KnowledgeChanged();
  return isBad;
}

// The sea areas beside a hex that can ship, in the land phase.
void MarkSeaAreasFromPort(TRouteSearch& S, TSmallPoint Hex, bool Straits) {
  const TCoastalData coast = S.map.GetAdjacentSeaAreaData(Hex.x, Hex.y);
  for (std::int32_t i = 0; i < coast.AdjacentTotal && i < static_cast<std::int32_t>(coast.Adjacent.size()); ++i) {
    const std::uint8_t SA = coast.Adjacent[static_cast<std::size_t>(i)];
    if (SA >= kSeaAreaSlots) continue;
    if (!CanMoveBetweenPortSeaArea(S.session, S.Places, S.MC_, Hex, SA)) continue;
    // The first port to reach an area stays its departure port. A later one replaces it only when
    // the first had to cross straits and the later one did not, which leaves a crossing for the
    // landing side.
    if (S.Dist[SA] == kUnreached) {
      Reach(S, SA, Hex, Straits);
    } else if (S.SeaStraits[SA] && !Straits) {
      S.DeparturePort[SA] = Hex;
      S.SeaStraits[SA] = false;
    }
  }
}

// Entering a hex of the land search (steps 1 to 5); eExpand leaves its
// neighbours to try.
TEntry EnterHex(TRouteSearch& S, TSmallPoint Hex, bool Straits, bool Counted) {
  bool created = false;
  TResourceTraceHex& rec = S.state.SearchRecord(Hex, created);
  if (created) {
    S.state.KnowledgeChanged();
    rec.Straits = Straits;
    rec.Used = true;
  } else if (rec.Used) {
    // A hex already visited is worth entering again only when it was reached over straits and now
    // is not, as that opens more ways on. The flag can drop just once, so a hex is expanded at
    // most twice and the search ends.
    if (!(rec.Straits && !Straits)) return TEntry::eFail;
    rec.Straits = false;
  } else {
    // The record was left by an earlier search: its judgements may stand, but the visit marks
    // start anew.
    rec.Used = true;
    rec.Straits = Straits;
  }
  const std::size_t mc = static_cast<std::size_t>(S.MC_.Value);
  // A nonzero Invalid_TraceHex entry says that HEnemy has been worked out for this receiver. With
  // UseAssessments it is taken as it is; otherwise it is worked out again each time the hex is
  // entered.
  if (!(S.UseAssessments && rec.Invalid_TraceHex[mc] != 0)) {
    const TMajorCountry* controller = S.map.GetHexControlMajorCountry(Hex.x, Hex.y);
    const bool enemy = (controller != nullptr && controller->EnemyCountryZOC(Hex.x, Hex.y, true)) ||
                       EnemyUnitInHex(S, Hex);
    rec.HEnemy[mc] = enemy ? 1 : 0;
    rec.Invalid_TraceHex[mc] = 1;
    S.state.KnowledgeChanged();
  }
  const bool bad = HexBad(S, rec, Hex);
  if (Hex == S.Dest) {
    if (bad) {
      // A bad destination cannot be reached by sea either, so the whole search stops instead of
      // trying other ways.
      S.Abort = true;
      return TEntry::eFail;
    }
    RecordLandStep(S, Hex, Counted);
    return TEntry::eSuccess;
  }
  // The start hex may lie beside the enemy, since the resource is already there, but a start hex
  // that is bad still fails.
  if (bad || (rec.HEnemy[mc] != 0 && Hex != S.Start)) return TEntry::eFail;

  const bool portSite = S.map.PortList().Search(Hex.x, Hex.y) != nullptr;
  // Remembered so that a landing does not try this port: the land reached from it has already been
  // searched.
  if (portSite && !PortChecked(S, Hex)) S.PortsChecked.push_back(Hex);
  const bool underLimit = !S.UseCapacities || !LimitedPort(S.map, Hex) ||
                          S.map.GetShipped(Hex.x, Hex.y) < kPortLimit;
  const bool port = S.map.GetPort(Hex.x, Hex.y) != TPortTypes::ptNone;
  // Two ways to ship: an open port with a shipment left, or the start hex itself on a coast, for
  // oil and plain resources, with the same limit when capacities count.
  const bool canShip =
      (port && !S.map.GetWeatherIcedIn(Hex.x, Hex.y) && underLimit) ||
      (Hex == S.Start && S.map.CoastalSeaHex(Hex.x, Hex.y) && ShipsFromCoast(S.R) &&
       (!S.UseCapacities || S.map.GetShipped(Hex.x, Hex.y) < kPortLimit));
  if (canShip) {
    const bool japanTrade = S.JapanToUS && !S.JapanDefaulting;
    const bool usTrade = S.USToJapan && !S.USDefaulting;
    if (japanTrade || usTrade) {
      const std::uint8_t tradeSea = S.Sea(japanTrade ? "Japanese Coast" : "West Coast");
      const TCoastalData coast = S.map.GetAdjacentSeaAreaData(Hex.x, Hex.y);
      for (std::int32_t i = 0; i < coast.AdjacentTotal && i < static_cast<std::int32_t>(coast.Adjacent.size()); ++i) {
        if (coast.Adjacent[static_cast<std::size_t>(i)] == tradeSea && tradeSea < kSeaAreaSlots) {
          // A resource traded between Japan and the United States leaves by the sender's coastal
          // sea area alone. The hex fails on purpose after marking it, since its neighbours have
          // nothing to add.
          Reach(S, tradeSea, Hex, Straits);
          return TEntry::eFail;
        }
      }
    } else if (S.LandPhase) {
      MarkSeaAreasFromPort(S, Hex, Straits);
    }
  }
  if (Hex == S.Start && !portSite && S.map.CoastalSeaHex(Hex.x, Hex.y) && S.LandPhase) {
    const TCoastalData coast = S.map.GetAdjacentSeaAreaData(Hex.x, Hex.y);
    for (std::int32_t i = 0; i < coast.AdjacentTotal && i < static_cast<std::int32_t>(coast.Adjacent.size()); ++i) {
      const std::uint8_t SA = coast.Adjacent[static_cast<std::size_t>(i)];
      // An area that a port has already reached keeps its port; putting to sea from the bare coast
      // fills in the ones still unreached.
      if (SA >= kSeaAreaSlots || S.Dist[SA] != kUnreached) continue;
      if (!CanMoveBetweenPortSeaArea(S.session, S.Places, S.MC_, Hex, SA)) continue;
      // Put to sea from the coast itself: no departure port.
      Reach(S, SA, kNoHex, Straits);
    }
  }
  return TEntry::eExpand;
}

bool OnBurmaRoad(TSmallPoint Hex) {
  return std::find(kBurmaRoadHexes.begin(), kBurmaRoadHexes.end(), Hex) != kBurmaRoadHexes.end();
}

// The frame's next neighbour to enter and the straits flag to enter it
// with; false when none is left.
bool NextNeighbour(TRouteSearch& S, TLandFrame& F, TSmallPoint& Next, bool& NextStraits) {
  const TSmallPoint X = F.Hex;
  const bool axisOwner = S.R.Owner() != nullptr && S.R.Owner()->Side() == TSides::sdAxis;
  const bool ownerChina = S.R.Owner() != nullptr && S.IsChina(*S.R.Owner());
  const bool burmaUsable = axisOwner || (S.IsChina(S.MC_) && (S.BurmaOpen || ownerChina));
  const TGovernedArea* china = Major(MC::mcChina);
  const TGovernedArea* nationalists =
      S.session.countries ? S.session.countries->Named(TNamedCountry::ncNationalistChina) : nullptr;
  const bool sourceChina = S.R.Source_Country != nullptr &&
                           (S.R.Source_Country == china || S.R.Source_Country == nationalists);
  const bool burmaClosedToThis = !S.BurmaOpen && S.IsChina(S.MC_) && !sourceChina;
  // No neighbour at all is offered from a hex of the closed road, which makes it a dead end for
  // China.
  if (burmaClosedToThis && OnBurmaRoad(X)) return false;
  while (F.Next < 6) {
    // Advanced before the side is tested, so a side that is passed over is not tried again when
    // the search comes back to this hex.
    const std::uint8_t order = F.Next++;
    if (burmaClosedToThis && ((X == kBurmaBorderFirst && order == 1) ||
                              (X == kBurmaBorderSecond && order == 2))) {
      continue;
    }
    const THexsideRange side = F.Directions[order];
    using enum THexsideTerrainTypes;
    const THexsideTerrainSet set = S.map.GetWeatherHexsideTerrainSet(X.x, X.y, side);
    const bool straits = InSet(set, hsStraits);
    const bool rail = InSet(set, hsRail) || InSet(set, hsRoad) ||
                      (InSet(set, hsBurmaRoad) && burmaUsable);
    if (!rail && !straits) continue;
    // The second straits crossing of a path is refused here, even when the side has a railway or
    // road as well.
    if (straits && F.Straits) continue;
    TSmallPoint Y;
    if (!TMap::AdjacentHexLegal(X.x, X.y, side, Y) || !OnMap(Y)) continue;
    Next = Y;
    NextStraits = F.Straits || straits;
    return true;
  }
  return false;
}

// The depth-first land search from Hex to S.Dest, kept on an explicit
// stack: the direction of the destination first, then by closeness. A
// success leaves the steps in S.Working, the destination first.
bool AssessHex(TRouteSearch& S, TSmallPoint Hex, bool Straits, bool Counted) {
  // An abort in an earlier call of the same search stands, so nothing more is entered.
  if (S.Abort) return false;
  switch (EnterHex(S, Hex, Straits, Counted)) {
    case TEntry::eSuccess:
      return true;
    case TEntry::eFail:
      return false;
    case TEntry::eExpand:
      break;
  }
  // The frames above this mark belong to this call; success, abort and exhaustion all bring the
  // stack back down to it.
  const std::size_t base = S.Stack.size();
  S.Stack.push_back(TLandFrame{Hex, Straits, Counted, HexDirection(Hex, S.Dest), 0});
  while (S.Stack.size() > base) {
    TSmallPoint next;
    bool nextStraits = false;
    if (!NextNeighbour(S, S.Stack.back(), next, nextStraits)) {
      S.Stack.pop_back();
      continue;
    }
    // Hexes after the first are entered as not counted, so a landing books one shipment at the
    // port and none along the way.
    const TEntry entry = EnterHex(S, next, nextStraits, false);
    if (entry == TEntry::eSuccess) {
      // Each hex on the way records itself, the deepest first.
      while (S.Stack.size() > base) {
        RecordLandStep(S, S.Stack.back().Hex, S.Stack.back().Counted);
        S.Stack.pop_back();
      }
      return true;
    }
    if (S.Abort) {
      S.Stack.resize(base);
      return false;
    }
    if (entry == TEntry::eExpand) {
      // The neighbour goes on top and is worked through before the current hex tries its next
      // side. This makes the first route found the result, which need not be the shortest.
      S.Stack.push_back(TLandFrame{next, nextStraits, false, HexDirection(next, S.Dest), 0});
    }
  }
  return false;
}

// The next sea area to expand: the nearest below 99; ties keep the earlier
// id but for the two exceptions. None: kNoSeaArea.
std::uint8_t FindShortestDist(const TRouteSearch& S) {
  std::uint8_t best = kNoSeaArea;
  for (std::uint8_t sa = 0; sa < kSeaAreaSlots; ++sa) {
    // Unreached areas have 100 and blocked ones 101, so both drop out here along with the ones
    // already expanded.
    if (S.Expanded[sa] || S.Dist[sa] >= 99) continue;
    if (best == kNoSeaArea || S.Dist[sa] < S.Dist[best]) {
      best = sa;
    } else if (S.Dist[sa] == S.Dist[best]) {
      // At equal distance the area reached without straits is preferred, because its landing may
      // still cross one.
      if ((S.SeaStraits[best] && !S.SeaStraits[sa]) ||
          (sa == 7 && best == 6 && S.Previous[7] == 45)) {
        best = sa;
      }
    }
  }
  return best;
}

// Whether a landing is worth trying from this sea area, judged by the country of the destination
// hex. For a destination in India just the Bay of Bengal and the Arabian Sea qualify, and other
// areas merely pass the search on. A country without a list lets every area try.
bool LandingSeaArea(const TRouteSearch& S, std::uint8_t SA) {
  const TGovernedArea* country = S.map.GetHexCountry(S.Dest.x, S.Dest.y);
  if (country == nullptr || !S.session.countries) return true;
  const CountryState& cs = *S.session.countries;
  const auto is = [&](MC m) { return country == cs.Major(m); };
  const auto named = [&](TNamedCountry n) { return country == cs.Named(n); };
  const auto in = [&](std::initializer_list<const char*> names) {
    for (const char* name : names) {
      if (SA == S.Sea(name)) return true;
    }
    return false;
  };
  if (is(MC::mcJapan)) return in({"Japanese Coast", "Sea of Japan", "China Sea"});
  if (named(TNamedCountry::ncIndia)) return in({"Bay of Bengal", "Arabian Sea"});
  if (named(TNamedCountry::ncUnitedKingdom)) return in({"North Sea", "Bay of Biscay", "Faeroes Gap"});
  if (is(MC::mcUnitedStates) || named(TNamedCountry::ncCanada)) {
    return in({"Hudson Bay", "Canadian Coast", "East Coast", "Caribbean Sea", "Gulf of Mexico",
               "Mexican Coast", "West Coast", "Gulf of Alaska"});
  }
  if (is(MC::mcGermany) || is(MC::mcFrance) || is(MC::mcItaly) || is(MC::mcUSSR) ||
      is(MC::mcChina)) {
    return in({"North Sea", "Baltic Sea", "Bay of Biscay", "Cape St. Vincent",
               "Western Mediterranean Sea", "Italian Coast", "Eastern Mediterranean Sea",
               "Black Sea", "Caspian Sea", "Persian Gulf", "Bay of Bengal", "South China Sea",
               "China Sea", "Sea of Japan"});
  }
  return true;
}

bool JapanUSTradeSea(const TRouteSearch& S, std::uint8_t SA) {
  return SA == S.Sea("Japanese Coast") || SA == S.Sea("Central Pacific") ||
         SA == S.Sea("Hawaiian Islands") || SA == S.Sea("Mendocino") || SA == S.Sea("West Coast");
}

bool AssessSeaArea(TRouteSearch& S, std::uint8_t SA, bool Straits) {
  MC carrier{};
  if (!FindConvoyPower(S, SA, carrier)) {
    // Without a carrier the area is closed for the rest of the search, so no later neighbour
    // reaches it again.
    S.Dist[SA] = kBlocked;
    return false;
  }
  if ((S.JapanToUS || S.USToJapan) && !JapanUSTradeSea(S, SA)) {
    S.Dist[SA] = kBlocked;
    return false;
  }
  TSeaArea& area = *S.seas.GetItem(SA);
  if (LandingSeaArea(S, SA)) {
    TAdjacentPortTable& ports = area.AdjacentPorts();
    ports.SetMap(&S.map);
    // The port table keeps its order between searches, so it is sorted again when the last sort
    // was for another power or another purpose. The order matters because a landing uses the first
    // port that passes.
    if (!ports.ResourceSort || ports.SortBy() != &S.MC_) {
      ports.ResourceSort = true;
      ports.SetSortBy(nullptr);
      ports.SetSortBy(&S.MC_);
    }
    const TGovernedArea* destCountry = S.map.GetHexCountry(S.Dest.x, S.Dest.y);
    const bool destEurope = destCountry != nullptr && destCountry->Europe;
    for (std::int32_t i = 0; i < ports.Count(); ++i) {
      const TSmallPoint port = ports.GetItem(i);
      bool doStop = false;
      if (!CanMoveTwixtSeaAndPort(S.session, S.Places, S.MC_, SA, port, false, doStop)) continue;
      // A port the land search has passed through is left out, as the destination was not found
      // from there.
      if (PortChecked(S, port) || S.map.GetWeatherIcedIn(port.x, port.y)) continue;
      const bool limited = LimitedPort(S.map, port);
      if (limited && S.UseCapacities && S.map.GetShipped(port.x, port.y) >= kPortLimit) continue;
      if (destEurope) {
        const TGovernedArea* portCountry = S.map.GetHexCountry(port.x, port.y);
        // For a European destination the landing must be in Europe too, or the land search could
        // start on another continent.
        if (portCountry == nullptr || !portCountry->Europe) continue;
      }
      // The first port left is the one tried.
      if (!AssessHex(S, port, Straits, limited)) return false;
      // The landing's land steps are already in Working, so the sea areas follow from last to
      // first. If the way went over A, B and C, they are added as C, B, A, which keeps the
      // destination first.
      for (std::uint8_t sa = SA; sa < kSeaAreaSlots; sa = S.Previous[sa]) {
        MC by = S.MC_.Value;
        // Asked again to learn who carries here; the receiver stands in when nobody is found.
        FindConvoyPower(S, sa, by);
        const TSmallPoint box = BoxZero(S, sa);
        S.Working.push_back(TRouteHex{box.x, box.y, false, by, {}, 0});
        if (S.BookShipping) {
          std::uint8_t& cap = S.seas.GetItem(sa)->ConvoyCapacity[static_cast<std::size_t>(by)];
          // The test against 0 keeps the unsigned count from wrapping round to its highest value.
          if (cap > 0) --cap;
        }
      }
      return true;
    }
  }
  const TAdjacentSeaAreaTable& next = area.AdjacentSeaAreas();
  for (std::int32_t i = 0; i < next.Count(); ++i) {
    const std::uint8_t T = next.GetItem(i);
    if (T >= kSeaAreaSlots || S.Expanded[T] || S.Dist[T] == kBlocked) continue;
    MC by{};
    if (!FindConvoyPower(S, T, by)) continue;
    if (!CanMoveBetweenSeaAreas(S.session, S.Places, S.MC_, SA, T, false)) continue;
    // From an area at distance 1, an unreached neighbour drops from 100 to 2. A neighbour already
    // at 2 passes as well and gets this area as its Previous, so the last area to offer an equal
    // way wins; one at 1 is left alone.
    if (S.Dist[T] > S.Dist[SA]) {
      S.Dist[T] = static_cast<std::uint8_t>(S.Dist[SA] + 1);
      // The straits crossing belongs to the whole way, so it passes from area to area until the
      // landing.
      S.SeaStraits[T] = S.SeaStraits[SA];
      S.Previous[T] = SA;
    }
  }
  return false;
}

bool FindOverseasRoute(TRouteSearch& S) {
  bool found = false;
  std::uint8_t SA = kNoSeaArea;
  while (!found) {
    SA = FindShortestDist(S);
    if (SA == kNoSeaArea) return false;
    // Marked before it is assessed, so an area is taken at most once and the loop ends when none
    // is left.
    S.Expanded[SA] = true;
    found = AssessSeaArea(S, SA, S.SeaStraits[SA]);
    if (S.Abort) return false;
  }
  std::uint8_t first = SA;
  while (S.Previous[first] < kSeaAreaSlots) first = S.Previous[first];
  const TSmallPoint departure = S.DeparturePort[first];
  // The resource put to sea from its own coast, so there is no land leg to look for; FinishRoute
  // adds the start hex.
  if (departure == kNoHex) return true;
  std::vector<TRouteHex> overseas = std::move(S.Working);
  // A vector that was moved from has no promised contents, so it is cleared before the departure
  // leg is gathered in it.
  S.Working.clear();
  // The first land search marked its hexes as used. Without dropping those records the search back
  // to the departure port would fail at the start hex.
  S.state.ClearSearchRecords();
  const TSmallPoint dest = S.Dest;
  // The land search aims at S.Dest, so the port takes its place for one call. The true destination
  // is put back before the result is looked at, since the caller goes on using S.
  S.Dest = departure;
  const bool landed = AssessHex(S, S.Start, false, false);
  S.Dest = dest;
  if (!landed) {
    S.Working.clear();
    return false;
  }
  // The land leg goes behind the sea steps because the list runs from the destination back to the
  // start.
  overseas.insert(overseas.end(), S.Working.begin(), S.Working.end());
  S.Working = std::move(overseas);
  return true;
}

TRouteHexList* TargetList(Session& session, TGameRes& R, TRouteTarget Target) {
  switch (Target) {
    case TRouteTarget::rtNowhere:
      // With no list to fill, the search just answers whether there is a route.
      return nullptr;
    case TRouteTarget::rtResource:
      return &R.RoutePtr();
    case TRouteTarget::rtDeparture:
      return &ResourceRoutes(session).DepartureLeg();
    default:
      return &ResourceRoutes(session).ArrivalLeg();
  }
}

void FinishRoute(TRouteSearch& S, TRouteHexList* Target) {
  // A land leg ends with the start hex, but a departure from the open coast does not contain it,
  // so it is added here.
  if (S.Working.empty() || TSmallPoint{static_cast<std::int16_t>(S.Working.back().Column),
                                       static_cast<std::int16_t>(S.Working.back().Row)} != S.Start) {
    S.Working.push_back(TRouteHex{S.Start.x, S.Start.y, true, S.MC_.Value, {}, 0});
  }
  if (Target == nullptr) return;
  Target->Clear();
  const auto n = static_cast<std::int32_t>(S.Working.size());
  // Turns the steps round and numbers them as hexes still to go: of three steps the start gets 2,
  // the middle one 1 and the destination 0.
  for (std::int32_t i = n - 1; i >= 0; --i) {
    TRouteHex step = S.Working[static_cast<std::size_t>(i)];
    step.RouteHexNum = i;
    Target->Add(step);
  }
}

bool FindResourceRoute(TRouteSearch& S, bool LandOnly, TRouteTarget Target) {
  TRouteHexList* target = TargetList(S.session, S.R, Target);
  // A search that fails leaves its target empty, whatever stops it.
  if (target != nullptr) target->Clear();
  // Checked for both ends before anything else, since EnterHex lets the start hex pass whatever
  // the enemy does there.
  if (EnemyUnitInHex(S, S.Start) || EnemyUnitInHex(S, S.Dest)) return false;
  if (S.Start == S.Dest) {
    // A resource already at its destination has a route of one step, so its list is not empty and
    // does not read as having no path.
    if (target != nullptr) target->Add(TRouteHex{S.Start.x, S.Start.y, true, S.MC_.Value, {}, 0});
    return true;
  }
  S.PortsChecked.clear();
  // The arrays need their marks, not zeros: a Dist of 0 would be nearer than a real start and a
  // Previous of 0 would name a sea area.
  S.Dist.fill(kUnreached);
  S.Expanded.fill(false);
  S.SeaStraits.fill(false);
  S.DeparturePort.fill(kNoHex);
  S.Previous.fill(kNoSeaArea);
  S.LandPhase = true;
  S.Working.clear();
  bool found = AssessHex(S, S.Start, false, false);
  if (!found && !LandOnly && !S.Abort) {
    S.LandPhase = false;
    found = FindOverseasRoute(S);
  }
  S.LandPhase = false;
  // Written back after a failed search too, so the areas never keep the chain of an earlier route.
  // The flag tells the memo that these values are part of the answer.
  S.SeaAreasWritten = true;
  for (std::int32_t i = 0; i < S.seas.Count(); ++i) {
    TSeaArea* area = S.seas.GetItem(i);
    if (area->ID < kSeaAreaSlots) area->PreviousSeaArea = S.Previous[area->ID];
  }
  if (!found) {
    S.Working.clear();
    return false;
  }
  FinishRoute(S, target);
  return true;
}

bool SourceIs(const TGameRes& R, MC Power) {
  const TMajorCountry* major = Major(Power);
  return major != nullptr && R.Source_Country == major;
}

// Steps 2 and 3 of FindRoute: the
// special trades, the filter country and the permission tables.
void SetPermissions(TRouteSearch& S, const TMajorCountry* Owner) {
  const MC mc = S.MC_.Value;
  S.JapanToUS = SourceIs(S.R, MC::mcJapan) && mc == MC::mcUnitedStates;
  S.USToJapan = SourceIs(S.R, MC::mcUnitedStates) && mc == MC::mcJapan;
  S.GermanySoviet = (SourceIs(S.R, MC::mcGermany) && mc == MC::mcUSSR) ||
                    (SourceIs(S.R, MC::mcUSSR) && mc == MC::mcGermany);
  S.filterCountry = Owner != nullptr ? Owner : &S.MC_;
  const TMajorCountry* germany = Major(MC::mcGermany);
  const TMajorCountry* ussr = Major(MC::mcUSSR);
  // While the USSR is not at war with Germany, and Germany is not completely conquered, other
  // receivers may not use Soviet hexes, whatever AllowHexUse says. A resource that the USSR itself
  // owns is the exception.
  const bool sovietClosed = germany != nullptr && ussr != nullptr &&
                            ussr->GetRelations(germany->ID) != TRelations::crWar &&
                            !germany->CompletelyConquered;
  const TUSEntryOptions* options = S.session.usEntryOptions.get();
  const bool refute = options != nullptr && options->OptionChosen(TUSEntryOption::useRefute);
  const bool chinaResources =
      options != nullptr && options->OptionChosen(TUSEntryOption::useResourcesChina);
  for (int p = 0; p < kMajorCountryCount; ++p) {
    const auto power = static_cast<MC>(p);
    const TMajorCountry* P = Major(power);
    const bool isOwner = P != nullptr && P == Owner;
    bool hexUse = false;
    bool convoyUse = false;
    if (P != nullptr) {
      hexUse = isOwner || (InMajorSet(P->AllowHexUse, mc) && !(power == MC::mcUSSR && mc != MC::mcUSSR && sovietClosed));
      // Besides the powers that allow it, the owner carries its own resource in some cases: the
      // United States for a trade with Japan, under useRefute, or for China under
      // useResourcesChina, and Japan for a trade with the United States.
      convoyUse = InMajorSet(P->AllowConvoyUse, mc) ||
                  (isOwner && ((power == MC::mcUnitedStates &&
                                (S.USToJapan || refute || (chinaResources && mc == MC::mcChina))) ||
                               (power == MC::mcJapan && S.JapanToUS)));
    }
    S.HexUseAllowed[static_cast<std::size_t>(p)] = hexUse;
    // Kept in the session's route state and not in the search, so it outlasts the call and is read
    // by FreeCarrier later.
    S.state.ConvoyUseAllowed[static_cast<std::size_t>(p)] = convoyUse;
  }
}

// The convoy points and port shipments the searches read and book, hashed
// (FNV-1a): a remembered route stands only while they are as they were.
std::uint64_t BookingsHash(const Session& session, const TResourceRouteState& state) {
  std::uint64_t h = 14695981039346656037ull;
  const auto mix = [&h](std::uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  mix(state.ReserveJapanConvoy ? 1 : 2);
  mix(state.ReserveUSConvoy ? 1 : 2);
  const TSeaAreaTable& seas = *session.seaAreas;
  for (std::int32_t i = 0; i < seas.Count(); ++i) {
    const TSeaArea* area = seas.GetItem(i);
    if (area == nullptr) continue;
    for (const std::uint8_t points : area->ConvoyCapacity) mix(points);
  }
  const TSiteList& ports = session.map->FShippingList;
  for (std::int32_t i = 0; i < ports.Count(); ++i) {
    const auto* port = static_cast<const TShippingHex*>(ports.GetItem(i));
    if (port == nullptr) continue;
    // Packs a port into one number: the row is shifted by 8 and the column by 24, so a count below
    // 256 overlaps neither.
    mix((static_cast<std::uint64_t>(static_cast<std::uint16_t>(port->Location.x)) << 24) ^
        (static_cast<std::uint64_t>(static_cast<std::uint16_t>(port->Location.y)) << 8) ^
        port->Shipped);
  }
  return h;
}

using TRouteMemo = TResourceRouteState::TRouteMemo;

// With the bookings, what every search reads afresh rather than from the
// records: the weather, the Burma road, the Japan-United States defaults,
// the permissions and an enemy on the start or destination hex.
std::uint64_t GuardHash(const TRouteSearch& S) {
  std::uint64_t h = BookingsHash(S.session, S.state);
  const auto mix = [&h](std::uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  for (const TWeatherTypes w : S.session.weather) mix(static_cast<std::uint64_t>(w));
  mix(S.BurmaOpen ? 3 : 5);
  mix(S.JapanDefaulting ? 7 : 11);
  mix(S.USDefaulting ? 13 : 17);
  std::uint64_t allowed = 0;
  for (std::size_t p = 0; p < kMajorCountryCount; ++p) {
    // Hex permissions take the bits from 0 and convoy permissions those from 16. The power with
    // ordinal 2 has bits 2 and 18, and the two sets stay apart for up to 16 powers.
    allowed |= (S.HexUseAllowed[p] ? 1ull : 0ull) << p;
    allowed |= (S.state.ConvoyUseAllowed[p] ? 1ull : 0ull) << (16 + p);
  }
  mix(allowed);
  mix(EnemyUnitInHex(S, S.Start) ? 19 : 23);
  mix(EnemyUnitInHex(S, S.Dest) ? 29 : 31);
  return h;
}

TRouteMemo MemoKey(const TRouteSearch& S, std::uint8_t Mode, TRouteTarget Target) {
  TRouteMemo key;
  key.Res = &S.R;
  key.Receiver = &S.MC_;
  key.Owner = S.R.Owner();
  key.Source = S.R.Source_Country;
  key.Kind = static_cast<std::uint8_t>(S.R.ClassKind());
  key.Start = S.Start;
  key.Dest = S.Dest;
  key.UseCapacities = S.UseCapacities;
  // Modes 2 and 3 run the same search by land and sea, so they share one key and can answer each
  // other.
  key.Mode = Mode == 1 ? 1 : 3;
  key.Target = static_cast<std::uint8_t>(std::min<int>(static_cast<int>(Target), 3));
  const TGRLState& grl = S.session.GRL();
  key.Knowledge = S.state.Knowledge();
  key.RecordsApplied = grl.RecordsApplied;
  key.EntryNum = grl.GRLEntryNum;
  key.Bookings = GuardHash(S);
  return key;
}

// Compares the question and the state of the game it was asked in. The answer itself (Found, Steps
// and the sea areas) is left out.
bool SameQuestion(const TRouteMemo& A, const TRouteMemo& B) {
  return A.Res == B.Res && A.Receiver == B.Receiver && A.Owner == B.Owner && A.Source == B.Source &&
         A.Kind == B.Kind && A.Start == B.Start && A.Dest == B.Dest &&
         A.UseCapacities == B.UseCapacities && A.Mode == B.Mode && A.Target == B.Target &&
         A.Knowledge == B.Knowledge && A.RecordsApplied == B.RecordsApplied &&
         A.EntryNum == B.EntryNum && A.Bookings == B.Bookings;
}

// The remembered answer, written where the search would write it.
bool AnswerFromMemo(TRouteSearch& S, const TRouteMemo& Memo, TRouteHexList* Target) {
  if (Target != nullptr) {
    Target->Clear();
    for (const TRouteHex& step : Memo.Steps) Target->Add(step);
  }
  // A search also leaves its chain in the sea areas, so an answer from memory has to do the same.
  // One that stopped early wrote nothing there, and then nothing is written here.
  if (Memo.SeaAreasSet) {
    for (std::int32_t i = 0; i < S.seas.Count(); ++i) {
      TSeaArea* area = S.seas.GetItem(i);
      if (area->ID < kSeaAreaSlots) area->PreviousSeaArea = Memo.Previous[area->ID];
    }
  }
  ++S.state.MemoAnswers;
  return Memo.Found;
}

void RememberRoute(TRouteSearch& S, TRouteMemo Key, bool Found, const TRouteHexList* Target) {
  // The knowledge and bookings as the search left them.
  const TGRLState& grl = S.session.GRL();
  // Taken again because the search itself adds knowledge while it judges hexes. With the values
  // from before the search, the same question would not match the next time.
  Key.Knowledge = S.state.Knowledge();
  Key.RecordsApplied = grl.RecordsApplied;
  Key.EntryNum = grl.GRLEntryNum;
  Key.Bookings = GuardHash(S);
  Key.Found = Found;
  Key.SeaAreasSet = S.SeaAreasWritten;
  if (S.SeaAreasWritten) {
    for (std::int32_t i = 0; i < S.seas.Count(); ++i) {
      const TSeaArea* area = S.seas.GetItem(i);
      if (area->ID < kSeaAreaSlots) Key.Previous[area->ID] = area->PreviousSeaArea;
    }
  }
  // The steps come from the target list after FinishRoute, so they are already in order and
  // numbered.
  if (Target != nullptr) {
    for (std::int32_t i = 0; i < Target->Count(); ++i) Key.Steps.push_back(Target->GetItem(i));
  }
  std::vector<TRouteMemo>& memos = S.state.Memos;
  // What other searches left stands on other knowledge: it can answer no more.
  std::erase_if(memos, [&](const TRouteMemo& M) {
    return M.Knowledge != Key.Knowledge || M.RecordsApplied != Key.RecordsApplied ||
           M.EntryNum != Key.EntryNum || M.Bookings != Key.Bookings || SameQuestion(M, Key);
  });
  constexpr std::size_t kMemoLimit = 32;
  // New answers go to the end, so the first is the oldest and makes room.
  if (memos.size() >= kMemoLimit) memos.erase(memos.begin());
  memos.push_back(std::move(Key));
}

}  // namespace

// --- The routing's memory ------------------------------------------------------

TResourceRouteState::TResourceRouteState()
    : index_(static_cast<std::size_t>(kMapColumns) * kMapRows, -1) {}

TResourceRouteState::~TResourceRouteState() = default;

TResourceTraceHex* TResourceRouteState::Find(TSmallPoint Hex) {
  if (!OnMap(Hex)) return nullptr;
  // The caller gets a record it can write to, so the lookup itself counts as a change and earlier
  // remembered routes stop matching.
  KnowledgeChanged();
  const std::int32_t i = index_[HexSlot(Hex)];
  return i < 0 ? nullptr : &records_[static_cast<std::size_t>(i)];
}

// The way in for callers outside a search. The searches use SearchRecord directly and report a
// change only when they have made one; otherwise their own lookups would void the memory.
TResourceTraceHex& TResourceRouteState::Obtain(TSmallPoint Hex, bool& Created) {
  KnowledgeChanged();
  return SearchRecord(Hex, Created);
}

// The index holds the record's number for a hex, or -1 for none. The hex must be on the map.
TResourceTraceHex& TResourceRouteState::SearchRecord(TSmallPoint Hex, bool& Created) {
  std::int32_t& i = index_[HexSlot(Hex)];
  Created = i < 0;
  if (Created) {
    i = static_cast<std::int32_t>(records_.size());
    records_.push_back(TResourceTraceHex{});
    records_.back().Location = Hex;
  }
  return records_[static_cast<std::size_t>(i)];
}

void TResourceRouteState::ClearSearchRecords() {
  KnowledgeChanged();
  Memos.clear();
  // Resets just the slots in use and not the whole grid. It has to run before the records are
  // cleared, because their locations say which slots those are.
  for (const TResourceTraceHex& rec : records_) index_[HexSlot(rec.Location)] = -1;
  records_.clear();
}

// Drops the visit marks but keeps the judgements, so the next search may enter the same hexes
// without judging them all again.
void TResourceRouteState::ClearUsed() {
  for (TResourceTraceHex& rec : records_) rec.Used = false;
}

TRouteHexList& TResourceRouteState::DepartureLeg() {
  if (!departure_) departure_ = std::make_unique<TRouteHexList>();
  return *departure_;
}

TRouteHexList& TResourceRouteState::ArrivalLeg() {
  if (!arrival_) arrival_ = std::make_unique<TRouteHexList>();
  return *arrival_;
}

void TResourceRouteState::NamedSeas(const TSeaAreaIDs* IDs, std::span<std::uint8_t> Out) {
  if (IDs == nullptr || named_.empty() || IDs->ids != namedFor_) {
    if (IDs != nullptr) namedFor_ = IDs->ids;
    named_.assign(kRouteSeaNames.size(), 255);
    for (std::size_t i = 0; i < kRouteSeaNames.size() && IDs != nullptr; ++i) {
      named_[i] = IDs->Of(kRouteSeaNames[i]);
    }
  }
  std::copy_n(named_.begin(), std::min(named_.size(), Out.size()), Out.begin());
}

const TSeaPassagePlaces& TResourceRouteState::Places(const Session& session) {
  if (!places_ || placesFor_ != session.map.get()) {
    places_ = std::make_unique<TSeaPassagePlaces>(SeaPassagePlaces(session));
    placesFor_ = session.map.get();
  }
  return *places_;
}

TResourceRouteState& ResourceRoutes(Session& session) {
  if (!session.resourceRoutes) session.resourceRoutes = std::make_unique<TResourceRouteState>();
  return *session.resourceRoutes;
}

void ResetResourceRouteHexGrid(Session& session) {
  if (!session.resourceRoutes) return;
  session.resourceRoutes->ClearSearchRecords();
  for (std::vector<TSmallPoint>& hexes : session.resourceRoutes->NoTradeWay) hexes.clear();
  // These flags say that a group of build resources had no way out. They are dropped with the hex
  // records, so the groups get a full search again.
  session.resourceRoutes->BuildRouteMemos = {};
}

// --- FindRoute ----------------------------------------------------------------

bool FindRoute(Session& session, TGameRes* R, TSmallPoint StartHex, TSmallPoint DestHex,
               bool UseAssessments, bool BookShipping, bool UseCapacities, std::uint8_t Mode,
               TRouteTarget Target) {
  if (R == nullptr || R->Curr_Country() == nullptr || !session.map || !session.seaAreas) {
    return false;
  }
  if (Mode < 1 || Mode > 3) {
    // Every caller asks for land or land-and-sea; another mode is a fault.
    session.Trace().Line("[Routes]: FindRoute with mode " + std::to_string(Mode) +
                         " makes no search; no route");
    return false;
  }
  if (!OnMap(StartHex) || !OnMap(DestHex)) return false;
  TResourceRouteState& state = ResourceRoutes(session);
  TRouteSearch S{session, *session.map, *session.seaAreas, session.seaAreaIDs.get(), state, *R,
                 *R->Curr_Country()};
  S.Start = StartHex;
  S.Dest = DestHex;
  S.UseAssessments = UseAssessments;
  S.BookShipping = BookShipping;
  S.UseCapacities = UseCapacities;
  state.NamedSeas(S.ids, S.NamedSeas);
  S.Places = state.Places(session);
  SetPermissions(S, R->Owner());
  // The receiver's ordinal, plus 16 when it owns the resource, plus 32 for a special trade.
  // Ordinal 3 gives 3, 19 for its own resource and 35 for a special trade, so ordinals must stay
  // below 16. These are the conditions that change which hexes may be used.
  S.SearchCode = static_cast<std::uint8_t>(static_cast<int>(S.MC_.Value) +
                                           (R->Owner() == &S.MC_ ? 16 : 0) +
                                           (S.JapanToUS || S.USToJapan || S.GermanySoviet ? 32 : 0));
  S.BurmaOpen = S.map.BurmaRoadOpen();
  const TMajorCountry* japan = Major(MC::mcJapan);
  const TMajorCountry* us = Major(MC::mcUnitedStates);
  S.JapanDefaulting = japan != nullptr && japan->DefaultingOnTrade();
  S.USDefaulting = us != nullptr && us->DefaultingOnTrade();
  // A question asked again with nothing changed is answered as before.
  const bool memoable = UseAssessments && !BookShipping && !session.GRL().GRLEffect;
  TRouteMemo key;
  if (memoable) {
    key = MemoKey(S, Mode, Target);
    for (const TRouteMemo& memo : state.Memos) {
      if (SameQuestion(memo, key)) return AnswerFromMemo(S, memo, TargetList(session, *R, Target));
    }
  }
  bool result = false;
  // When the receiving power of a Japan-United States trade defaults, there is no search at all
  // and the target list is emptied.
  if (!((S.JapanToUS && S.USDefaulting) || (S.USToJapan && S.JapanDefaulting))) {
    result = FindResourceRoute(S, Mode == 1, Target);
  } else if (TRouteHexList* target = TargetList(session, *R, Target)) {
    target->Clear();
  }
  // Has to follow each search: hexes still marked as used would be refused by the next one.
  state.ClearUsed();
  if (memoable) RememberRoute(S, std::move(key), result, TargetList(session, *R, Target));
  return result;
}

}  // namespace veltrana

namespace veltrana {

namespace {

// What the checks of a route chosen earlier read: the map, the receiving
// power's convoy permissions and the Japan-United States trade.
struct TRouteCheck {
  Session& session;
  TMap& map;
  TSeaAreaTable& seas;
  TResourceRouteState& state;
  TGameRes& R;
  TMajorCountry& MP;
  TMapSeaLocator sea;
  std::array<std::uint8_t, kRouteSeaNames.size()> NamedSeas{};
  bool JapanToUS = false;
  bool USToJapan = false;

  TRouteCheck(Session& s, TGameRes& r, TMajorCountry& mp)
      : session(s), map(*s.map), seas(*s.seaAreas), state(ResourceRoutes(s)), R(r), MP(mp),
        sea(*s.map) {
    state.NamedSeas(s.seaAreaIDs.get(), NamedSeas);
    // The trade is told here by the resource's owner, whereas SetPermissions goes by its source
    // country.
    const TMajorCountry* owner = R.Owner();
    JapanToUS = owner != nullptr && owner->Value == MC::mcJapan && MP.Value == MC::mcUnitedStates;
    USToJapan = owner != nullptr && owner->Value == MC::mcUnitedStates && MP.Value == MC::mcJapan;
  }
  std::uint8_t Sea(const char* Name) const {
    for (std::size_t i = 0; i < kRouteSeaNames.size(); ++i) {
      if (std::string_view(kRouteSeaNames[i]) == Name) return NamedSeas[i];
    }
    return 255;
  }
  bool JapanUSTrade() const { return JapanToUS || USToJapan; }
  // In a Japan-United States trade the one power whose convoys carry in the
  // sea area; false for the sea areas outside the trade.
  bool TradeCarrier(std::uint8_t SA, MC& Carrier) const {
    if (SA == Sea("West Coast") || SA == Sea("Mendocino") || SA == Sea("Hawaiian Islands") ||
        SA == Sea("Central Pacific")) {
      Carrier = MC::mcUnitedStates;
      return true;
    }
    if (SA == Sea("Japanese Coast")) {
      Carrier = MC::mcJapan;
      return true;
    }
    return false;
  }
  std::uint8_t& Capacity(std::uint8_t SA, MC Power) const {
    // Gives the live counter and not a copy, so taking a point changes the sea area. SA must be
    // below the table's count, which callers check first.
    return seas.GetItem(SA)->ConvoyCapacity[static_cast<std::size_t>(Power)];
  }
  // The receiver, else the resource's owner, else the first power allowed
  // to carry for the receiver, with a convoy point left.
  bool FreeCarrier(std::uint8_t SA, MC& Carrier) const {
    // Reads the plain count, without holding back the reserved convoys as ConvoyAvailable does,
    // and turns to the owner where that search turns to the source country's power.
    if (Capacity(SA, MP.Value) > 0) {
      Carrier = MP.Value;
      return true;
    }
    const TMajorCountry* owner = R.Owner();
    if (owner != nullptr && Capacity(SA, owner->Value) > 0) {
      Carrier = owner->Value;
      return true;
    }
    for (int p = 0; p < kMajorCountryCount; ++p) {
      const auto power = static_cast<MC>(p);
      if (power == MP.Value || (owner != nullptr && power == owner->Value)) continue;
      if (state.ConvoyUseAllowed[static_cast<std::size_t>(p)] && Capacity(SA, power) > 0) {
        Carrier = power;
        return true;
      }
    }
    return false;
  }
  bool ShippedBelow(TSmallPoint Hex, std::uint8_t Limit) const {
    return map.GetShipped(Hex.x, Hex.y) < Limit;
  }
  // A port the receiver's ships use: a port, free of ice and, when
  // limited, with a shipment left this turn.
  bool OpenPort(TSmallPoint Hex) const {
    // A port that is not limited is open whatever number of shipments its hex shows.
    return map.GetPort(Hex.x, Hex.y) != TPortTypes::ptNone && !map.GetWeatherIcedIn(Hex.x, Hex.y) &&
           (!LimitedPort(map, Hex) || ShippedBelow(Hex, kPortLimit));
  }
  // A resource that puts to sea (or lands) on an open coast.
  bool OpenCoast(TSmallPoint Hex) const {
    return map.CoastalSeaHex(Hex.x, Hex.y) && ShipsFromCoast(R) && ShippedBelow(Hex, kPortLimit);
  }
  void CountShipment(TSmallPoint Hex) const {
    map.SetShipped(Hex.x, Hex.y, static_cast<std::uint8_t>(map.GetShipped(Hex.x, Hex.y) + 1));
  }
};

TSmallPoint RouteStepHex(const TRouteHex& Step) {
  return {static_cast<std::int16_t>(Step.Column), static_cast<std::int16_t>(Step.Row)};
}

// The convoy permissions of FindRoute for the receiver MP.
void SetConvoyUse(TRouteCheck& C) {
  const TUSEntryOptions* options = C.session.usEntryOptions.get();
  const bool refute = options != nullptr && options->OptionChosen(TUSEntryOption::useRefute);
  const bool chinaResources =
      options != nullptr && options->OptionChosen(TUSEntryOption::useResourcesChina);
  const MC mc = C.MP.Value;
  for (int p = 0; p < kMajorCountryCount; ++p) {
    const auto power = static_cast<MC>(p);
    const TMajorCountry* P = Major(power);
    const bool isOwner = P != nullptr && P == C.R.Owner();
    // Has to run before FreeCarrier is asked, because the table is shared and may still hold the
    // permissions of another receiver.
    C.state.ConvoyUseAllowed[static_cast<std::size_t>(p)] =
        P != nullptr &&
        (InMajorSet(P->AllowConvoyUse, mc) ||
         (isOwner && ((power == MC::mcUnitedStates &&
                       (C.USToJapan || refute || (chinaResources && mc == MC::mcChina))) ||
                      (power == MC::mcJapan && C.JapanToUS))));
  }
}

// The sea area of each sea step, in order.
std::vector<std::uint8_t> SeaSteps(const TRouteCheck& C, const TRouteHexList& Route) {
  std::vector<std::uint8_t> steps;
  for (std::int32_t i = 0; i < Route.Count(); ++i) {
    const TRouteHex& step = Route.GetItem(i);
    std::uint8_t SA = 0;
    // Land steps are left out, so the result is just the chain of sea areas from departure to
    // landing.
    if (C.sea.AtSea(step.Column, step.Row, SA)) steps.push_back(SA);
  }
  return steps;
}

bool ReadyForRoutes(const Session& session, const TGameRes* R, const TMajorCountry* MP) {
  return R != nullptr && MP != nullptr && session.map && session.seaAreas;
}

}  // namespace

bool ValidateRoute(Session& session, TGameRes* R, TMajorCountry* MP,
                   const TRouteHexList& RouteToValidate) {
  if (!ReadyForRoutes(session, R, MP)) return false;
  TResourceRouteState& state = ResourceRoutes(session);
  // Both legs are emptied first, so no steps of an earlier resource stay behind for UseRoute to
  // pick up.
  state.DepartureLeg().Clear();
  state.ArrivalLeg().Clear();
  if (RouteToValidate.Count() == 0) return false;
  // The route may be the resource's own, which the land searches rewrite.
  TRouteHexList route;
  RouteToValidate.CopyTo(route);
  const TSmallPoint dest = RouteStepHex(route.GetItem(route.Count() - 1));
  TRouteCheck C(session, *R, *MP);
  if (!route.OverseasRoute(C.sea)) {
    // An overland route is not compared step by step: the land search runs again to the same last
    // hex and writes its result as the resource's route.
    return FindRoute(session, R, R->Location, dest, false, false, false, 1,
                     TRouteTarget::rtResource);
  }
  const std::vector<std::uint8_t> seaSteps = SeaSteps(C, route);
  const std::int32_t departure = route.DeparturePort(C.sea);
  const std::int32_t arrival = route.ArrivalPort(C.sea);
  if (seaSteps.empty() || arrival < 0) return false;
  // Departure.
  if (route.UsesDeparturePort(C.sea)) {
    const TSmallPoint port = RouteStepHex(route.GetItem(departure));
    // Mode 1 allows land alone, so the port must be reachable without a sea crossing. The steps go
    // to the departure leg, which UseRoute puts at the front of the route.
    if (!FindRoute(session, R, R->Location, port, false, false, false, 1,
                   TRouteTarget::rtDeparture)) {
      return false;
    }
    if (!CanMoveBetweenPortSeaArea(session, state.Places(session), *MP, port, seaSteps.front()) ||
        !C.OpenPort(port)) {
      return false;
    }
  } else if (!C.OpenCoast(R->Location)) {
    return false;
  }
  // Convoys.
  SetConvoyUse(C);
  for (std::size_t i = 0; i < seaSteps.size(); ++i) {
    const std::uint8_t SA = seaSteps[i];
    // The table is indexed with this id below, so an id past its end fails the route first.
    if (SA >= C.seas.Count()) return false;
    MC carrier{};
    if (C.JapanUSTrade()) {
      // In this trade the carrier follows from the sea area, so an area outside the trade fails,
      // and so does one whose carrier has no point left. Points are looked at here and not taken.
      if (!C.TradeCarrier(SA, carrier) || C.Capacity(SA, carrier) == 0) return false;
      continue;
    }
    if (!C.FreeCarrier(SA, carrier)) return false;
    // The first sea area has no area before it; its passage from the port was checked with the
    // departure.
    if (i > 0 && !CanMoveBetweenSeaAreas(session, state.Places(session), *MP, seaSteps[i - 1], SA,
                                         false)) {
      return false;
    }
  }
  // Arrival.
  const TSmallPoint landing = RouteStepHex(route.GetItem(arrival));
  if (route.UsesArrivalPort(C.sea)) {
    bool doStop = false;
    if (!CanMoveTwixtSeaAndPort(session, state.Places(session), *MP, seaSteps.back(), landing,
                                false, doStop) ||
        !C.OpenPort(landing)) {
      return false;
    }
  } else if (!C.OpenCoast(landing)) {
    return false;
  }
  // The last check also fills the arrival leg. When the landing is the destination itself, the leg
  // still gets that one step.
  return FindRoute(session, R, landing, dest, false, false, false, 1, TRouteTarget::rtArrival);
}

// Books a route that ValidateRoute has just accepted: the port shipments, one convoy point for
// each sea area and the carriers. The land legs come from the route state, so no other route may
// be validated between the two calls.
bool UseRoute(Session& session, TGameRes* R, TMajorCountry* MP, const TRouteHexList& GivenRoute) {
  if (!ReadyForRoutes(session, R, MP)) return false;
  TResourceRouteState& state = ResourceRoutes(session);
  TRouteCheck C(session, *R, *MP);
  // An overland route uses neither port shipments nor convoys, so there is nothing to book.
  if (!GivenRoute.OverseasRoute(C.sea)) return true;
  if (!state.HasDepartureLeg()) return false;
  // Told by address: when the caller hands over the resource's own list, points and shipments are
  // booked but the list is not written again.
  const bool ownRoute = &GivenRoute == &R->Route();
  TRouteHexList given;
  GivenRoute.CopyTo(given);
  TRouteHexList built;
  // Departure: the port's shipment.
  const TRouteHexList& departureLeg = state.DepartureLeg();
  TSmallPoint port = kNoHex;
  // ValidateRoute leaves this leg empty for a departure from the open coast, so the first step is
  // taken from the given route.
  if (departureLeg.Count() == 0) {
    // Put to sea from the resource's own hex: the route still starts there.
    const TRouteHex& start = given.GetItem(given.DeparturePort(C.sea));
    port = RouteStepHex(start);
    built.Add(start);
  } else {
    port = RouteStepHex(departureLeg.GetItem(departureLeg.Count() - 1));
    departureLeg.CopyTo(built);
  }
  if (LimitedPort(C.map, port)) C.CountShipment(port);
  // The sea areas: a convoy point of the carrier each.
  for (std::int32_t i = 0; i < given.Count(); ++i) {
    TRouteHex step = given.GetItem(i);
    std::uint8_t SA = 0;
    if (!C.sea.AtSea(step.Column, step.Row, SA) || SA >= C.seas.Count()) continue;
    MC carrier{};
    // A sea step without a carrier is dropped from the new route and costs no point.
    if (C.JapanUSTrade() ? !C.TradeCarrier(SA, carrier) : !C.FreeCarrier(SA, carrier)) continue;
    std::uint8_t& capacity = C.Capacity(SA, carrier);
    if (capacity > 0) --capacity;
    step.Convoy_MajorPower = carrier;
    built.Add(step);
  }
  // Arrival: the landing's shipment and the leg on to the destination.
  const TRouteHexList& arrivalLeg = state.ArrivalLeg();
  if (arrivalLeg.Count() > 0) {
    // The arrival leg starts where the ship lands, so its first step is the port that takes the
    // shipment.
    const TSmallPoint landing = RouteStepHex(arrivalLeg.GetItem(0));
    if (C.map.IsShippingOutHex(landing.x, landing.y)) C.CountShipment(landing);
  }
  arrivalLeg.CopyTo(built);
  if (!ownRoute) {
    // The legs count their own steps: the whole route counts down to the
    // destination.
    TRouteHexList& route = R->RoutePtr();
    route.Clear();
    for (std::int32_t i = 0; i < built.Count(); ++i) {
      TRouteHex step = built.GetItem(i);
      // For a route of five steps the numbers run 4, 3, 2, 1, 0.
      step.RouteHexNum = built.Count() - 1 - i;
      route.Add(step);
    }
  }
  return true;
}

namespace {

bool IsBuildResource(const TGameRes& R) {
  return R.ClassKind() == TSiteClass::BuildResource ||
         R.ClassKind() == TSiteClass::BuildPointResource;
}

bool InSupplyArea(const TMap& map, TSmallPoint Hex, const TGovernedArea* Area) {
  const TGovernedArea* country = map.GetHexCountry(Hex.x, Hex.y);
  // A missing area or a hex without a country counts as outside, so neither is offered as a
  // receiving site.
  return Area != nullptr && country != nullptr && country->HomeCountrySupply() == Area;
}

}  // namespace

// Gives the flag saying that a group of build resources was already tried from all its factories
// in vain, or null when the resource is in no such group. The two Commonwealth cases go by the
// source country and come before the groups that go by the hex's home country.
bool* BuildRouteMemo(Session& session, const TGameRes& R, const TMajorCountry& Receiver) {
  if (!session.countries || !session.map) return nullptr;
  const CountryState& countries = *session.countries;
  TResourceRouteState::TBuildRouteMemos& memos = ResourceRoutes(session).BuildRouteMemos;
  if (Receiver.Value == MC::mcCommonwealth) {
    if (R.Source_Country == countries.Major(MC::mcUSSR)) return &memos.USSRToCommonwealth;
    if (R.Source_Country == countries.Major(MC::mcFrance)) return &memos.FranceToCommonwealth;
  }
  const TGovernedArea* area = session.map->GetHexCountry(R.Location.x, R.Location.y);
  const TGovernedArea* home = area != nullptr ? area->HomeCountry() : nullptr;
  if (home == nullptr) return nullptr;
  if (countries.Is(home, TNamedCountry::ncUnitedKingdom)) return &memos.FromUnitedKingdom;
  if (countries.Is(home, TNamedCountry::ncCanada)) return &memos.FromCanada;
  if (countries.Is(home, MC::mcUnitedStates) &&
      (Receiver.Value == MC::mcCommonwealth || Receiver.Value == MC::mcUSSR)) {
    return &memos.FromUnitedStates;
  }
  return nullptr;
}

bool FindRouteForResource(Session& session, TGameRes* R, TSmallPoint Dest, bool UseAssessments,
                          bool BookShipping, bool UseCapacities) {
  if (R == nullptr) return false;
  // Other resources have one given destination, so they go straight to the search. For build
  // resources Dest is not read: the receiving site is chosen below.
  if (!IsBuildResource(*R) || !session.tradeAgreements || !session.map || !session.countries) {
    return FindRoute(session, R, R->Location, Dest, UseAssessments, BookShipping, UseCapacities, 3,
                     TRouteTarget::rtResource);
  }
  TMajorCountry* receiver = R->Curr_Country();
  if (receiver == nullptr) return false;
  TTradeAgreementTable& trade = *session.tradeAgreements;
  TMap& map = *session.map;
  TMinorCountry* lender = R->Source_Country != nullptr ? R->Source_Country->AsMinorCountry() : nullptr;
  TFactoryList& sites = trade.FactoryDest;
  // The order holds for one lender and receiver, so a run of resources for the same pair sorts the
  // sites once. Owner and location have to be set before the sort, which works with them.
  if (trade.LastSource != lender || trade.LastDest != receiver) {
    sites.SetMap(&map);
    sites.SortOwner = receiver;
    sites.SortLocation = receiver->Capital();
    if (sites.SortType() == TSiteSortType::ssFactoryDest) {
      sites.Sort();
    } else {
      sites.SetSortType(TSiteSortType::ssFactoryDest);
    }
    trade.LastSource = lender;
    trade.LastDest = receiver;
  }
  const TGovernedArea* supplyArea =
      receiver->Value == MC::mcCommonwealth
          ? session.countries->Named(TNamedCountry::ncUnitedKingdom)
          : receiver;
  supplyArea = supplyArea != nullptr ? supplyArea->HomeCountrySupply() : nullptr;
  // A BuildResource may be sent from another factory of its owner; a BuildPointResource is tried
  // from its present hex alone.
  const bool lent = R->ClassKind() == TSiteClass::BuildResource;
  // From the sending hex to the first receiving site with room and a route.
  const auto sendFrom = [&](TSmallPoint From) {
    for (std::int32_t i = 0; i < sites.Count(); ++i) {
      TSite* entry = sites.GetItem(i);
      // The sort puts the receiver's sites first, so the first site of another owner ends the
      // list.
      if (entry == nullptr || entry->Owner() != receiver) break;
      const TSiteClass kind = entry->ClassKind();
      if (kind != TSiteClass::FactoryHex && kind != TSiteClass::City && kind != TSiteClass::Port &&
          kind != TSiteClass::BPReceivingSite) {
        continue;
      }
      auto* site = static_cast<TBPReceivingSite*>(entry);
      if (site->ReceivingAvailable == 0 || !InSupplyArea(map, site->Location, supplyArea)) continue;
      // Runs with booking and capacities on, so a success has already taken the convoy points and
      // port shipments.
      if (!FindRoute(session, R, From, site->Location, true, true, true, 3,
                     TRouteTarget::rtResource)) {
        continue;
      }
      if (lent) {
        TFactoryHex* factory = map.FFactoryList.Search(From.x, From.y);
        if (factory != nullptr && factory->LendingAvailable > 0) --factory->LendingAvailable;
      }
      --site->ReceivingAvailable;
      // The resource moves to the factory that can send it. The list finds resources by hex, so
      // its index must be marked as out of date.
      if (R->Location != From) {
        R->Location = From;
        // The list's index by hex is made again when next read.
        map.FResourceList.SetTableChanged(true);
      }
      R->SetCurr_Action(TResourceAction::raSave);
      // Plan and default are set alike, so the chosen site is also the resource's default
      // destination.
      R->FDestination = site->Location;
      R->FDefaultDestination = site->Location;
      R->ReceivingTradeCountry =
          R->TradeCountry() != nullptr ? R->TradeCountry()->AsMajorCountry() : nullptr;
      return true;
    }
    return false;
  };
  // Its own hex comes first, so a resource that can leave from where it lies is not moved.
  if (sendFrom(R->Location)) return true;
  if (!lent) return false;
  bool* memo = BuildRouteMemo(session, *R, *receiver);
  if (memo != nullptr && *memo) return false;
  for (std::int32_t i = 0; i < trade.FactorySource.Count(); ++i) {
    const TSite* site = trade.FactorySource.GetItem(i);
    if (site == nullptr || site->ClassKind() != TSiteClass::FactoryHex ||
        site->Owner() != R->Owner() || site->Location == R->Location) {
      continue;
    }
    const auto& factory = static_cast<const TFactoryHex&>(*site);
    // A factory whose usable count has not dropped below its production count is passed over: 2 of
    // 2 is skipped, 1 of 2 is tried.
    if (factory.UsableCount >= map.FFactoryList.GetFactoryProductionCount(site->Location.x,
                                                                          site->Location.y)) {
      continue;
    }
    if (sendFrom(site->Location)) return true;
  }
  // Set once all other factories have failed. The next resource of the group tries its own hex and
  // then stops, until ResetResourceRouteHexGrid clears the flag.
  if (memo != nullptr) *memo = true;
  return false;
}

}  // namespace veltrana
