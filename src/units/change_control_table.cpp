/*
 * Records hexes that changed hands and weighs the claims on them. The table is sorted by hex, and
 * a record holds the old owner's id and a list of claims by country. Claims grow, shrink and drop
 * out of that list, and the list itself picks the winner. Countries are held by id and looked up
 * again when a winner is needed, so the answer depends on the current game's countries. Lookups by
 * hex go through one search key that the table owns, which must exist before a search.
 */
#include "units/change_control_table.h"

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/session.h"
#include "world/game_res.h"
#include "world/map.h"

namespace veltrana {

namespace {

// A claim or an old owner of a member of the Commonwealth counts for the
// Commonwealth.
TCountryID ClaimantID(const TSubCountry* Country) {
  // No country gives kNoCountryID, which is also how the search key, built without an owner, gets
  // its id.
  if (Country == nullptr) return kNoCountryID;
  const TGovernedArea* claimant = CountryCommonwealth(const_cast<TSubCountry*>(Country));
  return claimant->ID;
}

TSubCountry* CountryOfClaim(TCountryID ID) {
  TGovernedArea* area = HasCountries() ? Countries().AllCountries.GetItem(ID) : nullptr;
  return area != nullptr ? area->AsSubCountry() : nullptr;
}

std::int32_t ProductionOfController(const TSubCountry* Country) {
  const TMajorCountry* power = Country != nullptr ? Country->ControllingMajorPower() : nullptr;
  // With -1 for no controlling power, a claimant without one loses a tie even to a power producing
  // nothing.
  return power != nullptr ? power->Production : -1;
}

// The resources of a hex whose recorded change of control goes take their
// receiving country back when the change is undone; otherwise it stands.
void RestoreResourceDestinations(std::int32_t Column, std::int32_t Row) {
  Session& session = CurrentSession();
  if (session.map == nullptr) return;
  session.map->FResourceList.RestoreDestination(Column, Row, session.control.UndoInProgress);
}

}  // namespace

std::int32_t TChangeControlCountryTable::IndexOf(TCountryID Country) const {
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (FItems[static_cast<std::size_t>(i)].Country == Country) return i;
  }
  return -1;
}

TSubCountry* TChangeControlCountryTable::FindLargest() const {
  const CountryState* countries = HasCountries() ? &Countries() : nullptr;
  const auto is = [countries](const TSubCountry* Country, TNamedCountry nc) {
    return countries != nullptr && countries->Is(Country, nc);
  };
  const auto isChina = [countries](const TSubCountry* Country) {
    return countries != nullptr && countries->Is(Country, TMajorCountries::mcChina);
  };
  // Starting below zero lets a first claim of 0 factors win.
  std::int32_t best = -1;
  TSubCountry* result = nullptr;
  for (const TChangeControlClaim& claim : FItems) {
    TSubCountry* country = CountryOfClaim(claim.Country);
    // A tie needs strictly greater production to change the winner: at 4 factors each, production
    // 10 then 12 picks the second, while 10 and 10 keeps the earlier claim.
    bool wins =
        claim.Factors > best || (claim.Factors == best && result != nullptr &&
                                 ProductionOfController(result) < ProductionOfController(country));
    // The two Chinas never leave a hex to each other on a count.
    if (is(country, TNamedCountry::ncCommunistChina) && (result == nullptr || isChina(result))) {
      // China with 5 factors, then Communist China with 2, gives Communist China: the later of the
      // two wins whatever the count.
      wins = true;
    }
    if (isChina(country) && (result == nullptr || is(result, TNamedCountry::ncCommunistChina))) {
      wins = true;
    }
    if (!wins) continue;
    best = claim.Factors;
    result = country;
  }
  return result;
}

TChangeControlData::TChangeControlData(std::uint16_t InitColumn, std::uint16_t InitRow,
                                       const TSubCountry* InitOldCountry,
                                       THexsideRangeSet InitFortHexsides, bool InitCaptured)
    : CColumn(InitColumn),
      CRow(InitRow),
      COldCountry(ClaimantID(InitOldCountry)),
      CFortHexsides(InitFortHexsides),
      CCaptured(InitCaptured) {}

void TChangeControlData::Add(const TSubCountry* ACountry, std::uint16_t AFactors, bool ANoControl) {
  const TCountryID claimant = ClaimantID(ACountry);
  const std::int32_t index = CCountryData.IndexOf(claimant);
  if (index >= 0) {
    TChangeControlClaim& claim = CCountryData.GetItem(index);
    claim.Factors = static_cast<std::uint16_t>(claim.Factors + AFactors);
    return;
  }
  CCountryData.Add(claimant, AFactors);
  // Reached only for a country not yet on the list, so adding to a standing claim leaves the flag
  // alone.
  CNoControl = ANoControl;
}

bool TChangeControlData::Delete(const TSubCountry* ACountry, std::uint16_t AFactors) {
  const std::int32_t index = CCountryData.IndexOf(ClaimantID(ACountry));
  if (index < 0) return false;
  TChangeControlClaim& claim = CCountryData.GetItem(index);
  // Taking more than was claimed must not wrap round to a huge claim.
  if (claim.Factors <= AFactors) {
    CCountryData.Delete(index);
    return true;
  }
  // Here more was claimed than is taken, so at least 1 factor remains and no empty claim is left
  // on the list.
  claim.Factors = static_cast<std::uint16_t>(claim.Factors - AFactors);
  return false;
}

TChangeControlTable::TChangeControlTable() {
  SetSorted(true);
  // The search key must be there before the first Find, which writes to it.
  PostProcess();
}

std::int32_t TChangeControlTable::Compare(const std::byte* Item1, const std::byte* Item2) const {
  const TChangeControlData& a = *ObjectOf(Item1);
  const TChangeControlData& b = *ObjectOf(Item2);
  const std::int64_t keyA = (static_cast<std::int64_t>(a.CRow) << 16) | a.CColumn;
  const std::int64_t keyB = (static_cast<std::int64_t>(b.CRow) << 16) | b.CColumn;
  return keyA < keyB ? -1 : keyA > keyB ? 1 : 0;
}

bool TChangeControlTable::Find(std::int32_t SColumn, std::int32_t SRow, std::int32_t& Index) const {
  // The one key is overwritten by each lookup; a const method may do so because it only writes
  // through the pointer.
  SearchData->CColumn = static_cast<std::uint16_t>(SColumn);
  SearchData->CRow = static_cast<std::uint16_t>(SRow);
  return Search(SearchData.get(), Index);
}

TChangeControlData* TChangeControlTable::Find(std::int32_t SColumn, std::int32_t SRow) const {
  std::int32_t index = -1;
  return Find(SColumn, SRow, index) ? GetItem(index) : nullptr;
}

void TChangeControlTable::DeleteItem(std::int32_t Index) {
  const TChangeControlData* record = GetItem(Index);
  // This has to come first: Delete takes the record away, and its column and row are needed here.
  RestoreResourceDestinations(record->CColumn, record->CRow);
  Delete(Index);
}

void TChangeControlTable::PostProcess() {
  SearchData = std::make_unique<TChangeControlData>(0, 0, nullptr, 0, false);
  SearchData->Search = true;
}

void CreateChangeControlTable(Session& session) {
  session.hexControlChanges = std::make_unique<TChangeControlTable>();
}

void FreeChangeControlTable(Session& session) {
  session.hexControlChanges.reset();
}

}  // namespace veltrana
