#pragma once
// Trade agreements: a lending country (a minor country or a major power)
// sends resource points and build points to a receiving major power every
// turn. The game keeps one table of them, in the order of the lenders' and
// receivers' names.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "countries/country_types.h"
#include "countries/trade_preferred_res.h"
#include "tables/pointer_table.h"
#include "world/factory_list.h"
#include "world/trade_resource_table.h"

namespace veltrana {

class TGovernedArea;
class TMinorCountry;
class TMajorCountry;
class TGameRes;
class TGameResList;

enum class TTradeLength : std::uint8_t { tlPermanent, tlTemporary, tlOneTurn };

// The political change after which the agreements are looked at again.
enum class TTradeChange : std::uint8_t {
  tcWar,
  tcAlign,
  tcConquer,
  tcLiberate,
  tcVichy,
  tcControl,
  tcHexControl,
  tcClaim,
};

// The kinds of points an agreement delivers.
enum class TTradeTypes : std::uint8_t { trtOil, trtNonOil, trtBuildPoints };

class TTradeAgreement {
 public:
  TTradeAgreement(TMinorCountry* ACountrySource, TMajorCountry* ACountryDest,
                  std::uint8_t AResourcePts, std::uint8_t AMinOilResources,
                  std::uint8_t ABuildPoints, TTradeLength ATradeLength);
  virtual ~TTradeAgreement() = default;
  TTradeAgreement(const TTradeAgreement&) = delete;
  TTradeAgreement& operator=(const TTradeAgreement&) = delete;

  std::uint8_t TradeResources() const { return FResources; }
  std::uint8_t MinOilResources() const { return FMinOilResources; }
  std::uint8_t TradeBuildPoints() const { return FBuildPoints; }
  // Lent build points stand on the map as build resources of the lender
  // bound for the receiver: more points put new ones at the lender's capital,
  // fewer take the last of them off the map.
  void SetTradeBuildPoints(std::uint8_t Value);
  void ChangeResources(std::uint8_t NewResources, std::uint8_t NewMinOilResources) {
    FResources = NewResources;
    FMinOilResources = NewMinOilResources;
  }
  // Made or changed this turn, or only temporary.
  bool CanModify() const { return MadeThisTurn || TradeLength == TTradeLength::tlTemporary; }
  // The text the players see, as "5 resources (at least 2 oil), 3 build
  // points [1 turn]".
  std::string Description() const;

  // Still to deliver in the current production computation.
  std::uint8_t NonOilAmt = 0;
  std::uint8_t OilAmt = 0;
  std::uint8_t BAmt = 0;
  TMinorCountry* CountrySource;
  TMajorCountry* CountryDest;
  bool MadeThisTurn = false;
  TTradeLength TradeLength;
  // The lender's resources that the lending dialog lists for the agreement,
  // one per unit of resource or build point (economy/lending_form.h); its
  // entry i is the dialog's i + 1. Empty until the dialog lists them.
  std::int32_t Trade_Res_Count = 0;
  std::vector<TTradePreferredResData> Trade_Res;

 private:
  // The resource comes from the lender and goes to the receiver.
  bool Carries(const TGameRes& Resource) const;
  // Amount new build resources at the lender's capital bound for the
  // receiver, numbered afresh with the others.
  void AddBuildResources(TGameResList& Resources, std::int32_t Amount);

  std::uint8_t FBuildPoints = 0;
  std::uint8_t FMinOilResources;
  std::uint8_t FResources;
};

class TTradeAgreementTable : public TObjectTable<TTradeAgreement> {
 public:
  TTradeAgreementTable();

  std::int32_t Compare(const std::byte* Item1, const std::byte* Item2) const override;

  std::int32_t Add(TMinorCountry* ACountrySource, TMajorCountry* ACountryDest,
                   std::uint8_t AResourcePts, std::uint8_t AMinOilResources,
                   std::uint8_t ABuildPoints, TTradeLength ATradeLength);
  // Ends the agreement: its points go to 0 (its build resources leave the
  // map) and it leaves the table. Nothing for an agreement not in it.
  void Delete(TTradeAgreement* ATradeAgreement);
  // Removes the first agreement between the two, leaving its build
  // resources where they are.
  void Delete(const TMinorCountry* ACountrySource, const TMajorCountry* ACountryDest);
  using TObjectTable::Delete;
  // The first agreement from the lender to the receiver in table order; null
  // matches any. -1 when none.
  std::int32_t FindTA(const TMinorCountry* ACountrySource, const TMajorCountry* ACountryDest) const;
  std::uint8_t BuildPointsLent(const TMinorCountry* Source, const TMajorCountry* Dest) const;
  std::uint8_t CountResourcesLent(const TMinorCountry* Source, const TMajorCountry* Dest) const;
  // The lending phase begins: no agreement counts as made this turn.
  void NewTurn();
  // Row 0 the captions, then per agreement its lender, receiver and
  // description.
  void TAFillList(std::vector<std::array<std::string, 3>>& SG) const;
  // After a political change (Minor is the country it concerns, Column and
  // Row the hex of a change of control) the agreements that no longer hold
  // are removed and some change hands. A null country or -1 matches any.
  void CheckToDeleteAll(TMajorCountry* Major, TGovernedArea* Minor, TTradeChange Change,
                        std::int32_t Column = -1, std::int32_t Row = -1);

  // Drops the traded resources whose site is idle, producing or saving
  // with no destination hex: a trade no longer carries them.
  void ClearInvalidTradeResources(const TGameResList& Resources);

  // On: the lenders and then the receivers with the most production first.
  bool TraceSort() const { return FTraceSort; }
  void SetTraceSort(bool Value);

  // The resources traded to each major power, by TMajorCountries.
  TTradeResourceTable& TradeResources(TMajorCountries MP) {
    return FTradeResources[static_cast<std::size_t>(MP)];
  }
  const TTradeResourceTable& TradeResources(TMajorCountries MP) const {
    return FTradeResources[static_cast<std::size_t>(MP)];
  }

  // The minor countries for which the USSR-to-Germany agreement has lost
  // its resource point.
  TCountrySet AgreementReduced;
  // The lender and receiver whose receiving sites the route finder ordered
  // last.
  TMinorCountry* LastSource = nullptr;
  TMajorCountry* LastDest = nullptr;
  // The factories that may send lent build points and the sites (factories,
  // cities, ports) that may receive them. They refer to the map's sites and
  // do not own them.
  TFactoryList FactorySource;
  TFactoryList FactoryDest;

 private:
  // The first agreement lent by Lender to anyone; -1 when none.
  std::int32_t AgreementOf(const TGovernedArea* Lender) const;
  void RemoveAgreement(const TGovernedArea* Source, const TGovernedArea* Dest);
  // Every agreement lent or received by the country goes.
  void RemoveAllOf(const TGovernedArea* Country);
  void Repoint(TTradeAgreement* Agreement, TMajorCountry* Receiver);
  void ReduceSovietTrade(const TGovernedArea* Minor);

  bool FTraceSort = false;
  std::array<TTradeResourceTable, 9> FTradeResources;
};

}  // namespace veltrana
