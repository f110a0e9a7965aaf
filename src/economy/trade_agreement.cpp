/*
 * Keeps the trade agreements between a lending country and a receiving major power. Lowering an
 * agreement's build points also deletes its build sites from the map, so the number and the map
 * change together. The table sorts by country names, or by production first while trace sorting is
 * on. Switching that re-sorts it, so an index from FindTA holds only until the order or the
 * content changes.
 */
#include "economy/trade_agreement.h"

#include "countries/major_country.h"
#include "game/session.h"
#include "tables/text_utils.h"
#include "world/game_res.h"
#include "world/map.h"

namespace veltrana {

TTradeAgreement::TTradeAgreement(TMinorCountry* ACountrySource, TMajorCountry* ACountryDest,
                                 std::uint8_t AResourcePts, std::uint8_t AMinOilResources,
                                 std::uint8_t ABuildPoints, TTradeLength ATradeLength)
    : CountrySource(ACountrySource),
      CountryDest(ACountryDest),
      TradeLength(ATradeLength),
      FMinOilResources(AMinOilResources),
      FResources(AResourcePts) {
  SetTradeBuildPoints(ABuildPoints);
  const TGameControl& flags = CurrentSession().control;
  // An agreement made while a game is being restored or freed does not count as new this turn.
  MadeThisTurn = !flags.RestoringGame && !flags.FreeingGame;
}

// Going from 5 to 2 gives removed = 3, and up to three build sites of this source and destination
// are deleted; if fewer match, the walk just ends. The new value is stored before the map is asked
// for, so it also holds without a map.
void TTradeAgreement::SetTradeBuildPoints(std::uint8_t Value) {
  // Raising the points also stands them on the map as build resources with
  // their actions and destinations; those come with the economy's resource
  // rules. Lowering them, which ending an agreement does, is whole here.
  if (FBuildPoints == Value) return;
  const std::int32_t removed = FBuildPoints - Value;
  FBuildPoints = Value;
  TMap* map = CurrentSession().map.get();
  if (map == nullptr) return;
  TGameResList& resources = map->FResourceList;
  resources.SortCountry = CountrySource;
  resources.SetSortType(TSiteSortType::ssSourceCountry);
  std::int32_t left = removed;
  // Walks from the end so that a deletion cannot shift a site still to be visited.
  for (std::int32_t i = resources.Count() - 1; i >= 0 && left > 0; --i) {
    if (resources.GetDeleted(i)) continue;
    const TSite* site = resources.GetItem(i);
    if (site->ClassKind() != TSiteClass::BuildResource) continue;
    const TGameRes* resource = site->AsResource();
    if (resource->Source_Country != CountrySource || resource->Curr_Country != CountryDest)
      continue;
    resources.Delete(i);
    --left;
  }
  // The list is left in factory-source order, whatever order it had before the call.
  resources.SetSortType(TSiteSortType::ssFactorySource);
}

TTradeAgreementTable::TTradeAgreementTable() {
  SetSorted(true);
}

namespace {

// A minor country or null gives -1, which sorts it behind major powers with a production of 0 or
// more.
std::int32_t ProductionOf(const TMinorCountry* Country) {
  const TMajorCountry* major = Country != nullptr ? Country->AsMajorCountry() : nullptr;
  return major != nullptr ? major->Production : -1;
}

int CompareNames(const TGovernedArea* A, const TGovernedArea* B) {
  return CompareLocaleText(A != nullptr ? A->Name() : std::string(),
                           B != nullptr ? B->Name() : std::string());
}

}  // namespace

// Taking b minus a puts the larger production first: 12 against 7 gives 7 - 12 = -5, so the 12
// leads. Equal lenders are then told apart by the receiver's production and last by the names.
std::int32_t TTradeAgreementTable::Compare(const std::byte* Item1, const std::byte* Item2) const {
  const TTradeAgreement& a = *ObjectOf(Item1);
  const TTradeAgreement& b = *ObjectOf(Item2);
  if (FTraceSort) {
    if (const std::int32_t d = ProductionOf(b.CountrySource) - ProductionOf(a.CountrySource))
      return d;
    if (const std::int32_t d = ProductionOf(b.CountryDest) - ProductionOf(a.CountryDest)) return d;
  }
  if (const int d = CompareNames(a.CountrySource, b.CountrySource)) return d;
  return CompareNames(a.CountryDest, b.CountryDest);
}

std::int32_t TTradeAgreementTable::Add(TMinorCountry* ACountrySource, TMajorCountry* ACountryDest,
                                       std::uint8_t AResourcePts, std::uint8_t AMinOilResources,
                                       std::uint8_t ABuildPoints, TTradeLength ATradeLength) {
  auto* agreement = new TTradeAgreement(ACountrySource, ACountryDest, AResourcePts,
                                        AMinOilResources, ABuildPoints, ATradeLength);
  // The base table has the object once its Add returns; if that throws, no one else holds the
  // pointer and it is freed here.
  try {
    return TObjectTable::Add(agreement);
  } catch (...) {
    delete agreement;
    throw;
  }
}

void TTradeAgreementTable::Delete(TTradeAgreement* ATradeAgreement) {
  // By the object itself: another agreement may sort equal to it.
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (GetDeleted(i) || GetItem(i) != ATradeAgreement) continue;
    // Both amounts go to zero while the agreement still exists, because SetTradeBuildPoints needs
    // its two countries to find the build sites to delete.
    ATradeAgreement->ChangeResources(0, 0);
    ATradeAgreement->SetTradeBuildPoints(0);
    Delete(i);
    return;
  }
}

void TTradeAgreementTable::Delete(const TMinorCountry* ACountrySource,
                                  const TMajorCountry* ACountryDest) {
  const std::int32_t index = FindTA(ACountrySource, ACountryDest);
  if (index >= 0) Delete(index);
}

// A null country matches any, and the first hit in the current sort order wins, so the answer for
// a null can change with SetTraceSort.
std::int32_t TTradeAgreementTable::FindTA(const TMinorCountry* ACountrySource,
                                          const TMajorCountry* ACountryDest) const {
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (GetDeleted(i)) continue;
    const TTradeAgreement* agreement = GetItem(i);
    if ((ACountrySource == nullptr || agreement->CountrySource == ACountrySource) &&
        (ACountryDest == nullptr || agreement->CountryDest == ACountryDest)) {
      return i;
    }
  }
  return -1;
}

// Reads the first matching agreement and adds nothing up, even when a null country matches
// several.
std::uint8_t TTradeAgreementTable::BuildPointsLent(const TMinorCountry* Source,
                                                   const TMajorCountry* Dest) const {
  const std::int32_t index = FindTA(Source, Dest);
  return index < 0 ? 0 : GetItem(index)->TradeBuildPoints();
}

std::uint8_t TTradeAgreementTable::CountResourcesLent(const TMinorCountry* Source,
                                                      const TMajorCountry* Dest) const {
  const std::int32_t index = FindTA(Source, Dest);
  return index < 0 ? 0 : GetItem(index)->TradeResources();
}

void TTradeAgreementTable::NewTurn() {
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (!GetDeleted(i)) GetItem(i)->MadeThisTurn = false;
  }
}

void TTradeAgreementTable::SetTraceSort(bool Value) {
  if (Value == FTraceSort) return;
  FTraceSort = Value;
  Sort();
}

}  // namespace veltrana
