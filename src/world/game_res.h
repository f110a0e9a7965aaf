#pragma once
// Resource objects: every economic asset production uses stands on one hex as
// one object (a mine, an oil well, a synthetic plant, a saved oil point, build
// points in transit or saved). Each keeps its decision in five views
// (current, default, override, most recent, last turn), each with its route.
// The map's resource list owns them and answers the searches the rules ask.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "world/route_hex_list.h"
#include "world/site.h"

namespace veltrana {

class Session;

// What a resource does this turn. The ordinals travel in records and saved
// games.
enum class TResourceAction : std::uint8_t {
  raIdle,
  raProduction,
  raSave,
  raUsed,
  raLost_EZOC,
  raLost_Part,
  raLost_Dam,
  raLost_Strat,
  raLost_NoPath,
  raInsufficient_BPs,
  raLost_Excess_BP,
  raLost_Seized,
};

enum class TGameResSpecial : std::uint8_t { resNone, resUSSR, resOil, resTrade };

// The kind code records carry for a resource.
enum class TResClass : std::uint8_t {
  rcNonOilRes,
  rcOilRes,
  rcSynthOilRes,
  rcBuildRes,
  rcBuildPtRes,
  rcOilPtRes,
};

enum class TValuesShown : std::uint8_t {
  vstCurrent,
  vstDefault,
  vstOverride,
  vstMostRecent,
  vstLastTurn,
};

enum class TResourceSearch : std::uint8_t {
  tresOverride,
  tresDefault,
  tresMostRecent,
  tresLastTurn,
  tresAny,
};

enum class TTradeSearch : std::uint8_t {
  trsOverride,
  trsDefault,
  trsMostRecent,
  trsUnscheduled,
  trsLastTurn,
  trsAny,
  trsAnySub,
};

// The class of a resource for its kind code, and back (GameRes for a code
// above 5).
TSiteClass ResClassSite(TResClass Code);
TResClass SiteResClass(TSiteClass Kind);
// A loss of production: EZOC to no path, excess build points, seized.
bool IsLossAction(TResourceAction A);

// A route written to a resource is copied; one longer than this is not.
inline constexpr std::int32_t kMaxCopiedRouteSteps = 1000;

class TGameRes : public TSite {
 public:
  // A new resource at the hex takes the next identity of the list's counter.
  TGameRes(std::int32_t InitColumn, std::int32_t InitRow);
  TSiteClass ClassKind() const override { return TSiteClass::GameRes; }

  virtual bool CanBeSaved() const { return UsableOil(); }
  virtual std::string_view Description() const { return "Non-oil Res."; }
  virtual bool SaveOldDestination() const { return true; }
  virtual bool UsableOil() const { return false; }
  TResClass TranslateResourceClass() const { return SiteResClass(ClassKind()); }
  // Whether the resource may be saved: never a non-oil one; oil by the
  // optional rule, said to the player when it is off.
  virtual bool TryToSave(Session& session) const;

  // The owner write: the source country follows the hex, and outside a
  // restore the resource's plan is reset for its new owner.
  void SetOwner(TMajorCountry* Value) override;

  // The power receiving the resource now: its owner unless set.
  TMajorCountry* Curr_Country() const {
    return FCurrentCountry != nullptr ? FCurrentCountry : Owner();
  }
  TResourceAction Curr_Action() const { return FAction; }
  // The action write: used clears the destination; idle leaves a resource
  // that can stay saved in its own hex there (not while restoring).
  void SetCurr_Action(TResourceAction Value);
  TGovernedArea* TradeCountry() const { return FTradeCountry; }
  // The trade-country write: the resource leaves the traded resources of
  // the power it was traded to; a new trade gives a saving default.
  void SetTradeCountry(TMajorCountry* Value);

  TResourceAction FindAction(TValuesShown V) const;
  TSmallPoint FindDestinationHex(TValuesShown V) const;
  void RecordProdDest(TFactoryHex* Fact, TResourceSearch RS, bool Trade, TTradeSearch TS);
  void RecordSaveDest(TSmallPoint Dest, TResourceSearch RS, bool Trade, TTradeSearch TS);
  void RecordIdleTrade();
  void ResetDefaultsEtAl();
  // The convoys GivenRoute needs: 1 for Japan and 4 for the United States
  // in a trade between the two, else one per sea area; none at home.
  std::int32_t CountConvoys(const TRouteHexList* GivenRoute, const TMajorCountry* MP) const;
  bool CanSaveInHex() const;
  bool CanUseForSupplyUnit() const;
  TMajorCountry* DestinationProductionCountry() const;
  TMajorCountry* SourceProductionCountry() const;

  // The five routes, owned by the resource. A write appends a copy of the
  // given steps (nothing beyond kMaxCopiedRouteSteps); the Ptr forms let a
  // caller clear or refill a route.
  const TRouteHexList& RouteOf(TValuesShown V) const {
    return FRoutes[static_cast<std::size_t>(V)];
  }
  TRouteHexList& RoutePtrOf(TValuesShown V) { return FRoutes[static_cast<std::size_t>(V)]; }
  void WriteRoute(TValuesShown V, const TRouteHexList& Given);
  const TRouteHexList& Route() const { return RouteOf(TValuesShown::vstCurrent); }
  TRouteHexList& RoutePtr() { return RoutePtrOf(TValuesShown::vstCurrent); }
  TRouteHexList& DefaultRoutePtr() { return RoutePtrOf(TValuesShown::vstDefault); }
  TRouteHexList& OverrideRoutePtr() { return RoutePtrOf(TValuesShown::vstOverride); }
  TRouteHexList& MostRecentRoutePtr() { return RoutePtrOf(TValuesShown::vstMostRecent); }
  TRouteHexList& LastRoutePtr() { return RoutePtrOf(TValuesShown::vstLastTurn); }

  TGovernedArea* FTradeCountry = nullptr;
  TResourceAction FDefaultAction = TResourceAction::raProduction;
  TFactoryHex* DefaultFactory = nullptr;
  TSmallPoint FDefaultDestination = kNoHex;
  TMajorCountry* FCurrentCountry = nullptr;
  TResourceAction FAction = TResourceAction::raIdle;
  TFactoryHex* FCurrentFactory = nullptr;
  TSmallPoint FDestination = kNoHex;
  TGameResSpecial FSpecial = TGameResSpecial::resNone;
  std::int32_t UniqID = 0;
  std::int32_t ResourceIndex = 0;
  TGovernedArea* Source_Country = nullptr;
  bool DefaultActive = false;
  bool OverrideActive = false;
  TResourceAction OverrideAction = TResourceAction::raProduction;
  TFactoryHex* OverrideFactory = nullptr;
  TSmallPoint OverrideDestination = kNoHex;
  bool MostRecentActive = false;
  TResourceAction MostRecentAction = TResourceAction::raProduction;
  TFactoryHex* MostRecentFactory = nullptr;
  TSmallPoint MostRecentDestination = kNoHex;
  bool LastTurnActive = false;
  TGovernedArea* LastCountry = nullptr;
  TResourceAction LastAction = TResourceAction::raIdle;
  TFactoryHex* LastFactory = nullptr;
  TSmallPoint LastDestination = kNoHex;
  TMajorCountry* OldDestinationCountry = nullptr;
  TMajorCountry* ReceivingTradeCountry = nullptr;
  TMajorCountry* SendingTradeCountry = nullptr;
  bool DecidedDest = false;
  bool TradeAgreementCommitment = false;
  // On a permanent resource site: the hex's oil wells and mines.
  std::uint8_t OilWells = 0;
  std::uint8_t Mines = 0;
  // The counter a saved point stands for (its OilPointUnitID; 8191 none).
  std::uint16_t UnitID = 8191;

  bool IsUSSR() const { return FSpecial == TGameResSpecial::resUSSR; }

 private:
  void RecordView(TResourceAction A, TFactoryHex* Fact, const TSmallPoint* Dest, TResourceSearch RS,
                  bool Trade, TTradeSearch TS);

  std::array<TRouteHexList, 5> FRoutes;
};

class TOilResource : public TGameRes {
 public:
  TOilResource(std::int32_t InitColumn, std::int32_t InitRow) : TGameRes(InitColumn, InitRow) {}
  TSiteClass ClassKind() const override { return TSiteClass::OilResource; }
  std::string_view Description() const override { return "Oil Resource"; }
  bool UsableOil() const override { return !ProductionLost && !Damaged; }
  bool TryToSave(Session& session) const override;

  bool Damaged = false;
  bool ProductionLost = false;
};

class TSynthOilResource : public TOilResource {
 public:
  using TOilResource::TOilResource;
  TSiteClass ClassKind() const override { return TSiteClass::SynthOilResource; }
  std::string_view Description() const override { return "Synth. Oil"; }
  bool UsableOil() const override { return !ProductionLost; }
};

class TOilPointResource : public TGameRes {
 public:
  TOilPointResource(std::int32_t InitColumn, std::int32_t InitRow);
  TSiteClass ClassKind() const override { return TSiteClass::OilPointResource; }
  bool CanBeSaved() const override { return true; }
  std::string_view Description() const override { return "Saved Oil"; }
  bool SaveOldDestination() const override { return false; }
  bool UsableOil() const override { return true; }
  bool TryToSave(Session& session) const override;
};

class TBuildResource : public TGameRes {
 public:
  TBuildResource(std::int32_t InitColumn, std::int32_t InitRow) : TGameRes(InitColumn, InitRow) {}
  TSiteClass ClassKind() const override { return TSiteClass::BuildResource; }
  bool CanBeSaved() const override { return true; }
  std::string_view Description() const override { return "Build Point"; }
  bool SaveOldDestination() const override { return false; }
  bool TryToSave(Session&) const override { return true; }
};

// A saved build point: its object stays while its counter still has points
// (counts read the counter's points, not the objects).
class TBuildPointResource : public TBuildResource {
 public:
  TBuildPointResource(std::int32_t InitColumn, std::int32_t InitRow);
  TSiteClass ClassKind() const override { return TSiteClass::BuildPointResource; }
  std::string_view Description() const override { return "Saved Build Pt."; }
};

// The resources of the game. Identities come from NextUniqID, which the map
// load starts at 1; the list keeps an index by identity and by hex so that
// records and the general search find a resource without re-sorting.
class TGameResList : public TSiteList {
 public:
  using TSiteList::TSiteList;

  // Adds one resource of the class at the hex with the next identity and
  // answers its index in the list. IsUSSR marks the Soviet resources of
  // Barbarossa; UnitID is the counter it stands for (8191 none).
  std::int32_t AddResource(TSiteClass RType, std::int32_t InitColumn, std::int32_t InitRow,
                           TMajorCountry* InitOwner, std::int32_t InitIndex, bool IsUSSR,
                           std::uint16_t UnitID = 8191);
  // The resource of exactly that class, hex and owner, with that index (any
  // index for -1).
  bool Search(TSiteClass RType, std::int32_t FindCol, std::int32_t FindRow,
              const TMajorCountry* ROwner, std::int32_t ResIndex, TGameRes*& Res) const;
  // The general search: the first resource of the hex, in kind and index
  // order, of exactly RType (any for Any), with action RAction (any for
  // raIdle), owner ROwner (any for null), destination RDestin (any for no
  // hex) and index ResIndex (any for -1). Index gets its list index.
  TGameRes* SearchGeneral(bool AnyType, TSiteClass RType, std::int32_t RColumn, std::int32_t RRow,
                          TResourceAction RAction, const TMajorCountry* ROwner, TSmallPoint RDestin,
                          std::int32_t& Index, std::int32_t ResIndex) const;
  // The resource with that identity; null, logged, when none has it.
  TGameRes* SearchUniqID(std::int32_t UniqueID) const;
  // The first resource in list order of exactly RType (any for Any), at the
  // hex, owned by ROwner (any for null), with index ResIndex (any for -1).
  TGameRes* SearchTCRR(bool AnyType, TSiteClass RType, std::int32_t FindCol, std::int32_t FindRow,
                       const TMajorCountry* ROwner, std::int32_t ResIndex) const;
  // The same by kind code, as records name a resource: the owner counts
  // only for saved oil points; a code above 5 finds nothing.
  TGameRes* SearchTCRR(std::uint8_t Code, std::int32_t FindCol, std::int32_t FindRow,
                       const TMajorCountry* ROwner, std::int32_t ResIndex) const;
  using TSiteList::Search;

  // The oil resources of the hex whose production is lost: all of them
  // (synthetic plants too) / the synthetic plants only.
  std::uint8_t OilResourcesLost(std::int32_t RColumn, std::int32_t RRow) const;
  std::uint8_t OilResourcesSynthLost(std::int32_t RColumn, std::int32_t RRow) const;
  std::uint8_t CountResourcesDamaged(TSiteClass RType, std::int32_t RColumn, std::int32_t RRow,
                                     const TMajorCountry* ROwner) const;
  // Saved oil at the hex: oil resources and points saving there.
  std::uint8_t OilSavedInHex(TSmallPoint Hex) const;
  // Build resources bound for the hex, whatever their action.
  std::uint8_t BPsSentToHex(TSmallPoint Hex) const;
  std::uint16_t CurrentSavedOilPoints(const TMajorCountry* OCountry) const;
  // After a restore: each saved oil point on the map counts for its owner.
  void RedetermineTotalSavedOil();
  // A recorded change of a hex's control undone gives its resources their
  // receiving country back; otherwise the change stands.
  void RestoreDestination(std::int32_t RColumn, std::int32_t RRow, bool Undoing);
  // The resources of the hex, in list order.
  std::vector<TGameRes*> ResourcesIn(TSmallPoint Hex) const;
  // Strategic bombing hits the hex's oil: in list order, each oil resource
  // (not a synthetic plant) that still produces and was not seized loses
  // its production, until Amt were hit.
  void LoseProduction(std::int32_t RColumn, std::int32_t RRow, std::uint8_t Amt);

  // The next identity; the map load starts it at 1.
  std::int32_t NextUniqID = 1;
  // The saved oil points each major power owns, by TMajorCountries.
  std::array<std::uint16_t, 9> TotalSavedOil{};
  // The saving flags the last record 86 carried for build and oil points.
  bool SavingBuildPoints = false;
  bool SavingOilPoints = false;
  // Set by the first AddBarbarossaResources of a game, cleared by the map
  // load and at each new turn.
  bool BarbarossaResourcesAdded = false;
  bool JapanUSASort = false;
  bool NEIJapanSort = false;

  const TSite* RSearch = nullptr;
  TSiteClass RSearchType = TSiteClass::GameRes;
  bool UseResourceIndexes = false;
  bool IgnoreResourceTypes = false;

 private:
  // Rebuilt when the list changed since the last look-up.
  void RefreshIndexes() const;
  // The first resource of the hex, in list order, that Accept takes; Index
  // gets its list index (-1 for none).
  template <class Accept>
  TGameRes* FirstIn(TSmallPoint Hex, Accept&& accept, std::int32_t& Index) const {
    RefreshIndexes();
    Index = -1;
    const auto [from, to] = FByHex.equal_range(Hex.Packed());
    for (auto it = from; it != to; ++it) {
      TGameRes* r = const_cast<TSite*>(GetItem(it->second))->AsResource();
      if (r == nullptr || r->Location != Hex || !accept(*r)) continue;
      Index = it->second;
      return r;
    }
    return nullptr;
  }
  mutable std::map<std::int32_t, std::int32_t> FByUniqID;
  mutable std::multimap<std::uint32_t, std::int32_t> FByHex;
  mutable std::int32_t FIndexedCount = -1;
  mutable std::uint64_t FIndexedStamp = 0;
};

// The map's permanent resource sites: the oil wells and mines of each hex
// that has any, by location.
class TPermResourceList : public TSiteList {
 public:
  using TSiteList::TSiteList;

  // The wells and mines of the hex; 0 without a site.
  std::uint8_t GetOilWells(std::int32_t Column, std::int32_t Row) const;
  std::uint8_t GetMines(std::int32_t Column, std::int32_t Row) const;
  // Set on the hex's site; nothing without one.
  void SetOilWells(std::int32_t Column, std::int32_t Row, std::uint8_t Value);
  void SetMines(std::int32_t Column, std::int32_t Row, std::uint8_t Value);

  TGameRes* Find(std::int32_t Column, std::int32_t Row) const;
};

}  // namespace veltrana
