#pragma once
// The hexes whose control changed during a move or a fight: for each, who
// held it before and the control factors every claiming country has put on
// it. Control goes to the largest claim and back to the old owner when the
// last claim is withdrawn. One table per game (HexControlChanges).

#include <cstdint>
#include <memory>
#include <vector>

#include "countries/country_types.h"
#include "tables/pointer_table.h"
#include "world/rail_hex_table.h"

namespace veltrana {

class Session;
class TSubCountry;

struct TChangeControlClaim {
  TCountryID Country = kNoCountryID;
  std::uint16_t Factors = 0;
};

// The claims on one hex, in the order they were first made.
class TChangeControlCountryTable {
 public:
  std::int32_t Count() const { return static_cast<std::int32_t>(FItems.size()); }
  TChangeControlClaim& GetItem(std::int32_t Index) { return FItems.at(Index); }
  const TChangeControlClaim& GetItem(std::int32_t Index) const { return FItems.at(Index); }
  void Add(TCountryID Country, std::uint16_t Factors) { FItems.push_back({Country, Factors}); }
  void Delete(std::int32_t Index) { FItems.erase(FItems.begin() + Index); }
  // The position of the country's claim; -1 when it has none.
  std::int32_t IndexOf(TCountryID Country) const;
  // The country of the winning claim: the most factors, a tie going to the
  // stronger producer; the two Chinas always displace each other. Null when
  // there are no claims.
  TSubCountry* FindLargest() const;

 private:
  std::vector<TChangeControlClaim> FItems;
};

class TChangeControlData {
 public:
  // A record of the hex with no claims. The old owner is kept by id, a
  // member of the Commonwealth as the Commonwealth.
  TChangeControlData(std::uint16_t InitColumn, std::uint16_t InitRow,
                     const TSubCountry* InitOldCountry, THexsideRangeSet InitFortHexsides,
                     bool InitCaptured);

  // The claimant's factors grow by AFactors; a first claim also sets the
  // city's no-control flag to restore.
  void Add(const TSubCountry* ACountry, std::uint16_t AFactors, bool ANoControl);
  // The claimant's factors shrink by AFactors; true when nothing is left of
  // its claim (taking more than was claimed included), which is then
  // removed. False too for a country without a claim.
  bool Delete(const TSubCountry* ACountry, std::uint16_t AFactors);

  bool Search = false;  // only the table's search key
  std::uint16_t CColumn = 0;
  std::uint16_t CRow = 0;
  TCountryID COldCountry = kNoCountryID;
  bool CNoControl = false;
  TChangeControlCountryTable CCountryData;
  THexsideRangeSet CFortHexsides = 0;
  bool CCaptured = false;
};

// The records by hex, row then column.
class TChangeControlTable : public TObjectTable<TChangeControlData> {
 public:
  TChangeControlTable();

  std::int32_t Compare(const std::byte* Item1, const std::byte* Item2) const override;

  bool Find(std::int32_t SColumn, std::int32_t SRow, std::int32_t& Index) const;
  // Null when the hex has no record.
  TChangeControlData* Find(std::int32_t SColumn, std::int32_t SRow) const;
  // Takes the record.
  std::int32_t Add(TChangeControlData* ChCoDa) { return TObjectTable::Add(ChCoDa); }
  // A unit of ACountry claims the hex with AFactors control factors, on
  // behalf of the country ClaimingCountry names; the hex's first claim
  // remembers its controller, temporary forts and factory capture.
  void Add(std::uint16_t AColumn, std::uint16_t ARow, TSubCountry* ACountry,
           std::uint16_t AFactors);
  // The claim shrinks by AFactors. Control goes to the largest claim left,
  // or back to the old controller with the forts, captures and border
  // areas the change took; a hex without claims leaves the table.
  void Delete(std::uint16_t AColumn, std::uint16_t ARow, TSubCountry* ACountry,
              std::uint16_t AFactors, bool CheckingAxisEnteredNEI, bool CheckingBessarabia,
              bool CheckingFinnishBorderlands);
  using TObjectTable::Delete;
  // Frees the record at Index, giving the hex's resources back their
  // destinations first.
  void DeleteItem(std::int32_t Index);
  // A fresh search key, after a restore refilled the table.
  void PostProcess();

 private:
  std::unique_ptr<TChangeControlData> SearchData;
};

// The country on whose behalf a unit of Country claims the hex; null for
// no claim.
TSubCountry* ClaimingCountry(std::int32_t Column, std::int32_t Row, TSubCountry* Country);

void CreateChangeControlTable(Session& session);
void FreeChangeControlTable(Session& session);

}  // namespace veltrana
