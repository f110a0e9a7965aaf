#pragma once
// A country of its own: it can be neutral, aligned, conquered and liberated.

#include <string>

#include "countries/commitment_table.h"
#include "countries/sub_country.h"

namespace veltrana {

class TMinorCountry : public TSubCountry {
 public:
  explicit TMinorCountry(std::string InitName);
  ~TMinorCountry() override;

  TCountryClass ClassKind() const override { return TCountryClass::MinorCountry; }

  // The capital hex as loaded, before any government in exile.
  TSmallPoint OriginalCapitalField() const { return FCapital; }
  void SetCapital(TSmallPoint Value) { FCapital = Value; }
  // Where its government sits now: a converted territory's parent's, a
  // government in exile's new home's, else its supply home's (the United
  // Kingdom's for the Commonwealth); "no hex" for none.
  TSmallPoint Capital() const;
  bool NeutralThisYear() const { return FNeutralThisYear; }
  void SetNeutralThisYear(bool Value) { FNeutralThisYear = Value; }
  // Its id is in the country table's set of converted territories.
  bool WasTerritory() const;
  // Neutral, and never conquered.
  bool NeverInWar() const { return Neutral() && !Conquered(); }
  bool RedPartisans() const override { return PartisanActive || LiberationDenied; }
  bool CooperatesWith(TCountryID Cnt) const override;
  bool Neutral() const override;

  // Its troop commitments per host country.
  TCommitmentTable& CommitmentTable() { return FCommitment; }
  const TCommitmentTable& CommitmentTable() const { return FCommitment; }
  std::uint8_t GetCommitmentMax(TCountryID CID) const { return FCommitment.GetMax(CID); }
  std::uint8_t GetCommitmentTotal(TCountryID CID) const { return FCommitment.GetTotal(CID); }
  void SetCommitmentMax(TCountryID CID, std::uint8_t Value) { FCommitment.SetMax(CID, Value); }
  void SetCommitmentTotal(TCountryID CID, std::uint8_t Value) { FCommitment.SetTotal(CID, Value); }

  int CapitalSupplyIndex = -1;
  bool CompletelyConquered = false;
  bool ConqueredThisTurn = false;
  TMajorCountry* LastFactoryCapitalCaptured = nullptr;
  TMajorCountry* Liberator = nullptr;
  bool LiberationDenied = false;
  TMinorCountry* NewHomeCountry = nullptr;
  bool Reconquered = false;
  TCountrySet SurprisedBy;
  // Its headquarters.
  TUnitStack HQUnits;
  std::uint8_t UnitsInCountry = 0;
  std::uint8_t UnitsOnMap = 0;

 protected:
  TSmallPoint FCapital = kNoHex;
  TCommitmentTable FCommitment;
  bool FNeutralThisYear = true;
};

}  // namespace veltrana
