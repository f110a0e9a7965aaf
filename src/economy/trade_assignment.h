#pragma once
// Which of each lender's resource sites fill each trade agreement, where in
// the receiving major power they go (a factory, or a hex where oil or build
// points are saved) and by which route. A production computation runs
// AssignTradeResources at its start and AssignTradeBuildPoints once the other
// resources are decided. Sites that can be delivered leave with the receiver
// as their current country; the others get a lost action; every site given
// to a receiver is listed in that receiver's traded resources.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "countries/country_types.h"
#include "countries/production_data.h"
#include "countries/trade_agreement.h"
#include "tables/small_point.h"
#include "world/factory_list.h"
#include "world/game_res.h"

namespace veltrana {

class Session;
class TRouteHexList;

// The work of one production computation's trade assignment: the agreements'
// counters it consumes, the factory lists, the build points each power still
// has to lend. Rule code: every computer runs it alike from the game.
class TTradeAssignment {
 public:
  TTradeAssignment(Session& session, TProductionTable& Prod);
  ~TTradeAssignment();
  TTradeAssignment(const TTradeAssignment&) = delete;
  TTradeAssignment& operator=(const TTradeAssignment&) = delete;

  // The inputs the computation sets before AssignTradeResources: each
  // agreement's counters from its points, every site's trade mark cleared,
  // and both factory lists filled with the factories in play that have an
  // owner.
  void Prepare();
  // Oil and other resources, for every agreement.
  void AssignTradeResources();
  // Lent build points: placed on the lenders' factories, then assigned to
  // receiving sites. Empties the factory lists.
  void AssignTradeBuildPoints();

  // The first steps of AssignTradeBuildPoints, each callable alone: the
  // build points each major power lends (BPLent) and may send
  // (BPAvailable), then the cities and major ports without a factory that
  // join FactoryDest as receiving sites of the receivers.
  void CountLentBuildPoints();
  void OfferReceivingSites();

  // One sweep of passes over all agreements for one kind of trade, then the
  // leftovers marked lost.
  void FindBestResource(TTradeTypes TradeTyp, bool Majors);

  // Build points each major power may still send (set by
  // AssignTradeBuildPoints).
  std::array<int, kMajorCountryCount> BPAvailable{};
  // The lent build points of each major power (the sum over its
  // agreements), as AssignTradeBuildPoints counted them.
  std::array<int, kMajorCountryCount> BPLent{};

  // The factories that may send build points and the sites that may
  // receive them: the trade agreements' lists, which the route finder reads
  // (FindRouteForResource). Neither owns a site of the map.
  TFactoryList& FactorySource();
  TFactoryList& FactoryDest();

 private:
  struct TCandidate;
  // One pass of one agreement; true while it made progress and has more to
  // deliver.
  bool FindResource(TTradeAgreement& A, TTradeTypes TradeTyp, TTradeSearch SearchTy);
  void FindResToFulfill(TTradeAgreement& A, TTradeTypes TradeTyp, TTradeSearch SearchTy,
                        TCandidate& C);
  bool TryResToFulFill(TTradeAgreement& A, TTradeTypes TradeTyp, TTradeSearch SearchTy,
                       TCandidate& C, TGameRes& R);
  // The site succeeds or fails with its candidate; on success it is committed.
  bool TryCandidate(TTradeAgreement& A, TTradeTypes TradeTyp, TTradeSearch SearchTy, TCandidate& C,
                    TGameRes& R);
  void Commit(TTradeAgreement& A, TTradeTypes TradeTyp, TTradeSearch SearchTy, TCandidate& C,
              TGameRes& R);
  bool Counted(const TTradeAgreement& A, TTradeTypes TradeTyp) const;
  bool TryFactory(TTradeAgreement& A, TTradeTypes TradeTyp, TTradeSearch SearchTy, TCandidate& C,
                  TGameRes& R, TFactoryHex& F);
  bool TryReceivingFactories(TTradeAgreement& A, TTradeTypes TradeTyp, TTradeSearch SearchTy,
                             TCandidate& C, TGameRes& R);
  bool TrySaveHex(TTradeAgreement& A, TTradeSearch SearchTy, TCandidate& C, TGameRes& R,
                  TSmallPoint Hex);
  bool TrySavePorts(TTradeAgreement& A, TTradeSearch SearchTy, TCandidate& C, TGameRes& R);
  // The candidate route starts at the site, ends at Dest and is still good;
  // its convoys and ports are booked.
  bool UseCandidateRoute(TTradeAgreement& A, const TCandidate& C, TGameRes& R, TSmallPoint Dest);
  // In Barbarossa a lender other than Hungary delivers without a route; a
  // Swedish site takes a convoy point of the Baltic Sea (none: false).
  bool BarbarossaShortcut(const TTradeAgreement& A, const TGameRes& R);
  bool Barbarossa() const;
  // The site's hex is known to have no way from the lender to the receiver.
  bool InNoWayGrid(const TTradeAgreement& A, const TGameRes& R) const;
  void AddToNoWayGrid(const TTradeAgreement& A, const TGameRes& R);
  void ClearFlags(TTradeSearch SearchTy, TGameRes& R) const;
  void ListTraded(TTradeAgreement& A, TGameRes& R, TSiteClass Listed);
  void MarkLeftovers(TTradeTypes TradeTyp, bool Majors);
  bool TakesPart(const TTradeAgreement& A, TTradeTypes TradeTyp, bool Majors) const;

  // Build points.
  void AddReceivingSite(const TBPReceivingSite& Site, bool IsCity);
  void PlaceLentBuildPoints(TMajorCountry& Lender);
  bool PlaceOnFactory(TGameRes& R, TMajorCountry& Lender, TFactoryHex& F,
                      std::vector<std::pair<TSmallPoint, int>>& Uses);
  int FactoryCapacity(const TMajorCountry& Lender, const TFactoryHex& F) const;
  void SetBuildDestinations();
  void MarkUndeliveredBuildPoints();

  std::array<bool, kMajorCountryCount> FLending{};
  std::array<bool, kMajorCountryCount> FReceiving{};
  Session& session_;
  TProductionTable& prod_;
  // The receiving sites made for this computation (FactoryDest refers to
  // them).
  std::vector<std::unique_ptr<TFactoryHex>> FMadeSites;
  std::unique_ptr<TRouteHexList> FRoute;
};

// The hexes of each lending major power's sites that found no way to each
// receiving major power this turn. Emptied when the production planning
// starts (ResetResourceRouteHexGrid).
std::vector<TSmallPoint>& NoTradeWayHexes(Session& session, TMajorCountries Lender,
                                          TMajorCountries Receiver);

}  // namespace veltrana
