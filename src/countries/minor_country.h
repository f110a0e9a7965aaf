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
  // The rules of a country of its own (minor_country_rules.cpp).
  bool Neutral() const override;
  bool AtWar() const override;
  bool NotAtWar() const override;
  bool HasOwnForcePool() const override;
  // It takes part in the war under an active controlling major power.
  bool ActiveMinorCountry() const;
  // The first major power (in their order) that has it aligned or in its
  // force pool; null for none.
  TMajorCountry* AlignedWith() const;
  bool Liberated() const { return Liberator != nullptr; }
  // Its capital as loaded; the United Kingdom's for the Commonwealth.
  TSmallPoint OriginalCapital() const;
  // Counts again every foreign troop commitment on its soil. With
  // MinorsGetToStay, the troops in Rumania's Bessarabia and Finland's
  // Borderlands start from there.
  void RedoFTC(bool MinorsGetToStay);
  // It leaves the war: its hexes are freed, foreign troops in them go to the
  // relocation and rebase lists and every major power turns neutral to it.
  void Peace();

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
