#pragma once
// Resource routes: how a resource reaches a factory or a receiving site of
// the major power that receives it. A route runs over land hexes joined by
// rail (roads count, and the Burma road under conditions; at most one
// straits crossing), may leave land at a port, cross a chain of sea areas in
// each of which an allowed major power has a convoy free, and land at
// another port. The searches keep what they learnt of each hex (enemy
// presence per receiving power, usability per kind of search) until the
// production computation, the trade assignment or the oil path search
// clears it.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "countries/country_types.h"
#include "tables/small_point.h"
#include "units/trace_hex_rows.h"
#include "world/route_hex_list.h"

namespace veltrana {

class Session;
class TGameRes;
class TMajorCountry;
class TMap;
struct TSeaAreaIDs;
struct TSeaPassagePlaces;

// Where FindRoute writes the route it finds.
enum class TRouteTarget : std::uint8_t {
  rtNowhere = 0,
  rtResource = 1,   // the resource's current route
  rtDeparture = 2,  // the departure leg list
  rtArrival = 3,    // the arrival leg list (3 and above)
};

// The routing's memory: the searched hexes, the two leg lists, whose convoys
// may carry the receiving power's goods, and the Japan-United States convoy
// reservations. Not game state: never saved, never hashed; every computer
// makes it alike from the game.
class TResourceRouteState {
 public:
  TResourceRouteState();
  ~TResourceRouteState();

  // The hex's search record, null when the hex was not searched since the
  // last clear. Handed out for change: the routes remembered are forgotten.
  TResourceTraceHex* Find(TSmallPoint Hex);
  // The record, made (all flags clear) when missing; Created tells which.
  // Handed out for change: the routes remembered are forgotten.
  TResourceTraceHex& Obtain(TSmallPoint Hex, bool& Created);
  // The searches' own access: a search that makes a record or writes what
  // it learnt of a hex says so with KnowledgeChanged.
  TResourceTraceHex& SearchRecord(TSmallPoint Hex, bool& Created);
  void KnowledgeChanged() { ++knowledge_; }
  // Changes whenever the records change (made, cleared, an assessment or
  // an HBad entry written).
  std::uint64_t Knowledge() const { return knowledge_; }
  // Forgets every record: the assessments and the HBad entries with them.
  void ClearSearchRecords();
  // The Used marks only.
  void ClearUsed();
  std::int32_t RecordCount() const { return static_cast<std::int32_t>(records_.size()); }

  // Created when first needed.
  TRouteHexList& DepartureLeg();
  TRouteHexList& ArrivalLeg();
  bool HasDepartureLeg() const { return departure_ != nullptr; }

  // Per major power: its convoys may carry the receiving power's goods (as
  // the last FindRoute set it).
  std::array<bool, kMajorCountryCount> ConvoyUseAllowed{};
  // While set, one convoy point of Japan in Japanese Coast, and of the
  // United States in West Coast, Mendocino, Hawaiian Islands and Central
  // Pacific, stays back for the Japan-United States trade.
  bool ReserveJapanConvoy = false;
  bool ReserveUSConvoy = false;
  // Per lending and receiving major power (lender * 9 + receiver): the hexes
  // of the lender's sites that found no way to the receiver this turn.
  std::array<std::vector<TSmallPoint>, kMajorCountryCount * kMajorCountryCount> NoTradeWay;
  // Lent build points of a sending area whose other sending factories found
  // no receiving site: the rest of that area's stop looking. The trade
  // assignment clears them before each agreement's try.
  struct TBuildRouteMemos {
    bool FromUnitedKingdom = false;
    bool FromCanada = false;
    bool FromUnitedStates = false;
    bool USSRToCommonwealth = false;
    bool FranceToCommonwealth = false;
  };
  TBuildRouteMemos BuildRouteMemos;

  // A search asked again with nothing changed since it last ran: the same
  // resource and question, the records as that search left them, no record
  // applied since, the same convoy points and port shipments, the same
  // weather, permissions and enemies on the start and destination. Running it
  // again would walk the same hexes to the same end and leave everything as
  // it is, so its answer is kept here (only searches that book nothing and
  // reuse the assessments; never inside a record's effect).
  struct TRouteMemo {
    const TGameRes* Res = nullptr;
    const void* Receiver = nullptr;
    const void* Owner = nullptr;
    const void* Source = nullptr;
    std::uint8_t Kind = 0;
    TSmallPoint Start{};
    TSmallPoint Dest{};
    bool UseCapacities = false;
    std::uint8_t Mode = 0;
    std::uint8_t Target = 0;
    std::uint64_t Knowledge = 0;
    std::uint64_t RecordsApplied = 0;
    std::int32_t EntryNum = 0;
    // The convoy points, shipments and what each search reads afresh, hashed.
    std::uint64_t Bookings = 0;
    bool Found = false;
    bool SeaAreasSet = false;  // the sea areas' PreviousSeaArea were written
    std::array<std::uint8_t, 90> Previous{};
    std::vector<TRouteHex> Steps;  // as written to the target
  };
  std::vector<TRouteMemo> Memos;
  // Searches answered from Memos (for tests and benchmarks).
  std::int64_t MemoAnswers = 0;

  // The ids of the sea areas the routes name, from the table of ids (kept
  // while the table is the same).
  void NamedSeas(const TSeaAreaIDs* IDs, std::span<std::uint8_t> Out);
  // The canal and straits places of the map, looked up once per map.
  const TSeaPassagePlaces& Places(const Session& session);

 private:
  std::array<std::uint8_t, 56> namedFor_{};
  std::vector<std::uint8_t> named_;
  const TMap* placesFor_ = nullptr;
  std::unique_ptr<TSeaPassagePlaces> places_;
  std::uint64_t knowledge_ = 0;
  std::vector<std::int32_t> index_;  // per map hex: the record, -1 none
  std::vector<TResourceTraceHex> records_;
  std::unique_ptr<TRouteHexList> departure_;
  std::unique_ptr<TRouteHexList> arrival_;
};

// The session's routing memory, made when first asked for.
TResourceRouteState& ResourceRoutes(Session& session);
// The assessments and HBad entries are forgotten (a production computation
// starts or ends, the trade agreements assign resources, an oil path search).
void ResetResourceRouteHexGrid(Session& session);

// The search from StartHex to DestHex for R's receiving power. Mode 1: land
// only; 2 or 3: land, else overseas. Any other mode is a caller's fault:
// false, logged. A route found is written to Target (cleared first); a
// search that fails leaves the target empty.
bool FindRoute(Session& session, TGameRes* R, TSmallPoint StartHex, TSmallPoint DestHex,
               bool UseAssessments, bool BookShipping, bool UseCapacities, std::uint8_t Mode,
               TRouteTarget Target);

// A route chosen earlier or by a player, checked against the game as it
// stands for the receiving power MP: a land route by a new land search into
// the resource's route; an overseas route by its land legs (into the
// departure and arrival leg lists), its ports and a convoy in every sea
// area. Nothing is booked.
bool ValidateRoute(Session& session, TGameRes* R, TMajorCountry* MP,
                   const TRouteHexList& RouteToValidate);
// After ValidateRoute of the same route: books the ports' shipments and a
// convoy point in each sea area, and makes the resource's route the
// departure leg, the sea areas with the carriers charged and the arrival
// leg (left as it is when GivenRoute is the resource's route itself). A
// land route books nothing.
bool UseRoute(Session& session, TGameRes* R, TMajorCountry* MP, const TRouteHexList& GivenRoute);
// The memo of R's sending area for build points to Receiver: the United
// Kingdom's, Canada's, the United States' (to the Commonwealth or the USSR),
// the USSR's or France's to the Commonwealth; null for none.
bool* BuildRouteMemo(Session& session, const TGameRes& R, const TMajorCountry& Receiver);

// The resource's route to Dest; a build resource lent by a trade finds
// instead a receiving site of its receiving power from its own hex or, for
// lent build points, from another sending factory of its owner, and is
// sent there.
bool FindRouteForResource(Session& session, TGameRes* R, TSmallPoint Dest, bool UseAssessments,
                          bool BookShipping, bool UseCapacities);

}  // namespace veltrana
