/*
 * Creates sites of a requested class, records who owns them, and puts a list of them into
 * whichever order is asked for. Compare is the centre: it switches on FSortType and builds each
 * order from small helpers that turn a site into a rank or a yes/no test, a later key counting
 * only when the earlier ones tie. A negative result puts the first site ahead. Several orders also
 * read SortCountry, SortDestCountry, SortLocation or SortOwner, so these must be set before
 * SetSortType is called. Lookups by hex halve the list when it stands in location order and scan
 * it otherwise.
 */
#include "world/site.h"

#include <algorithm>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "world/game_res.h"
#include "world/map_queries.h"

namespace veltrana {

// --- Sites

TSite::TSite(std::int32_t InitColumn, std::int32_t InitRow)
    : Location{static_cast<std::int16_t>(InitColumn), static_cast<std::int16_t>(InitRow)} {}

// The cast relies on the order of TSiteClass: IsResource accepts GameRes and everything after it,
// so a kind that is not a TGameRes must be declared before GameRes.
TGameRes* TSite::AsResource() {
  return IsResource() ? static_cast<TGameRes*>(this) : nullptr;
}

const TGameRes* TSite::AsResource() const {
  return IsResource() ? static_cast<const TGameRes*>(this) : nullptr;
}

// Setting the owner a site already has does nothing, so the original owner is looked at only on a
// real change. The Vichy test looks at the original owner, not at Value: after the collapse a site
// that began as Vichy French is switched to France whoever takes it.
void TSite::SetOwner(TMajorCountry* Value) {
  if (Value == FOwner) return;
  FOwner = Value;
  if (FOriginalOwner == nullptr) FOriginalOwner = Value;
  if (HasCountries() && Countries().VichyFranceCollapsed && FOriginalOwner != nullptr &&
      FOriginalOwner->Value == TMajorCountries::mcVichyFrance) {
    FOriginalOwner = Countries().Major(TMajorCountries::mcFrance);
  }
}

// The caller owns the result, which has no owner yet. A value outside the enumeration falls past
// the switch and gives a plain TSite.
std::unique_ptr<TSite> CreateSite(TSiteClass SType, std::int32_t InitColumn, std::int32_t InitRow) {
  switch (SType) {
    case TSiteClass::Site:
      return std::make_unique<TSite>(InitColumn, InitRow);
    case TSiteClass::Objective:
      return std::make_unique<TObjective>(InitColumn, InitRow);
    case TSiteClass::BPReceivingSite:
      return std::make_unique<TBPReceivingSite>(InitColumn, InitRow);
    case TSiteClass::City:
      return std::make_unique<TCity>(InitColumn, InitRow);
    case TSiteClass::Port:
      return std::make_unique<TPort>(InitColumn, InitRow);
    case TSiteClass::ShippingHex:
      return std::make_unique<TShippingHex>(InitColumn, InitRow);
    case TSiteClass::FactoryHex:
      return std::make_unique<TFactoryHex>(InitColumn, InitRow);
    case TSiteClass::GameRes:
      return std::make_unique<TGameRes>(InitColumn, InitRow);
    case TSiteClass::OilResource:
      return std::make_unique<TOilResource>(InitColumn, InitRow);
    case TSiteClass::SynthOilResource:
      return std::make_unique<TSynthOilResource>(InitColumn, InitRow);
    case TSiteClass::OilPointResource:
      return std::make_unique<TOilPointResource>(InitColumn, InitRow);
    case TSiteClass::BuildResource:
      return std::make_unique<TBuildResource>(InitColumn, InitRow);
    case TSiteClass::BuildPointResource:
      return std::make_unique<TBuildPointResource>(InitColumn, InitRow);
  }
  return std::make_unique<TSite>(InitColumn, InitRow);
}

// --- Building blocks of the orders

namespace {

// Callers pass a 64-bit difference, since subtracting two 32-bit values of opposite sign could
// overflow; only the sign fits back into a comparison result.
std::int32_t SignOf(std::int64_t value) {
  return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// A site with the property orders before one without.
std::int32_t First(bool a, bool b) {
  return a == b ? 0 : (a ? -1 : 1);
}

std::int32_t PackedLocation(const TSite& Site) {
  return static_cast<std::int32_t>(Site.Location.Packed());
}

// The ordinal of a major power, 9 for none.
std::int32_t CountryRank(const TMajorCountry* Country) {
  return Country == nullptr ? 9 : static_cast<std::int32_t>(Country->Value);
}

// Null both for a site that is not a resource and for a resource without a current country, so the
// orders treat the two alike.
TMajorCountry* CurrentCountry(const TSite& Site) {
  const TGameRes* resource = Site.AsResource();
  return resource != nullptr ? resource->FCurrentCountry : nullptr;
}

// A site that is not a resource counts as index 0.
std::int32_t ResourceIndexOf(const TSite& Site) {
  const TGameRes* resource = Site.AsResource();
  return resource != nullptr ? resource->ResourceIndex : 0;
}

// Oil points are not included. TradeOrder casts to TOilResource on the strength of this test, so a
// kind added here must derive from that class.
bool IsOil(TSiteClass kind) {
  return kind == TSiteClass::OilResource || kind == TSiteClass::SynthOilResource;
}

// Used by the save order. Build resources and build points come first, by the ordinal of their
// current country (9 for none), then oil points at 3000 and everything else at 5000.
std::int32_t ResourceTypeRank2(const TSite& Site) {
  const TSiteClass kind = Site.ClassKind();
  if (kind == TSiteClass::BuildResource || kind == TSiteClass::BuildPointResource) {
    return CountryRank(CurrentCountry(Site));
  }
  return kind == TSiteClass::OilPointResource ? 3000 : 5000;
}

// The type key of the trade orders: build resources, build points, general resources, oil, then
// the rest, oil points among them.
std::int32_t ResourceTypeRank3(const TSite& Site) {
  const TSiteClass kind = Site.ClassKind();
  if (kind == TSiteClass::BuildResource) return 0;
  if (kind == TSiteClass::BuildPointResource) return 1;
  if (kind == TSiteClass::GameRes) return 2;
  return IsOil(kind) ? 3 : 4;
}

// The whole key of ssResourceType. General resources lead and oil follows; build points share the
// last rank with sites that are not resources.
std::int32_t ResourceTypeRank4(const TSite& Site) {
  const TSiteClass kind = Site.ClassKind();
  if (kind == TSiteClass::GameRes) return 0;
  if (IsOil(kind)) return 1;
  if (kind == TSiteClass::OilPointResource) return 2;
  return kind == TSiteClass::BuildResource ? 3 : 4;
}

enum class TContinent { Europe, Africa, Asia, America, Pacific };

bool On(const TGovernedArea& Area, TContinent Continent) {
  switch (Continent) {
    case TContinent::Europe:
      return Area.Europe;
    case TContinent::Africa:
      return Area.Africa;
    case TContinent::Asia:
      return Area.Asia;
    case TContinent::America:
      return Area.America;
    case TContinent::Pacific:
      return Area.Pacific;
  }
  return false;
}

// How far the hex's country lies from SortCountry's part of the world, 0 to 4.
std::int32_t ContinentRank(const TGovernedArea* SortCountry, const TGovernedArea* HexCountry) {
  using C = TContinent;
  // Each row lists the continents from nearest to farthest for one home continent, and the
  // position in the row is the rank. With a European SortCountry a hex country in Africa gets 2,
  // and one only in the Pacific, absent from that row, gets 4.
  static constexpr std::array<std::array<TContinent, 4>, 5> kRows{{
      {C::Europe, C::Asia, C::Africa, C::America},
      {C::Africa, C::Europe, C::Asia, C::Pacific},
      {C::Asia, C::Europe, C::Pacific, C::Africa},
      {C::America, C::Europe, C::Pacific, C::Asia},
      {C::Pacific, C::Asia, C::America, C::Africa},
  }};
  // The Pacific row serves when there is no SortCountry or none of the four flags tested below is
  // set. With several flags set the first one tested decides.
  std::size_t row = 4;
  if (SortCountry != nullptr) {
    if (SortCountry->Europe) {
      row = 0;
    } else if (SortCountry->Africa) {
      row = 1;
    } else if (SortCountry->Asia) {
      row = 2;
    } else if (SortCountry->America) {
      row = 3;
    }
  }
  if (HexCountry == nullptr) return 4;
  // A country lying on several continents gets the rank of the nearest, because the scan stops at
  // the first match.
  for (std::size_t rank = 0; rank < 4; ++rank) {
    if (On(*HexCountry, kRows[row][rank])) return static_cast<std::int32_t>(rank);
  }
  return 4;
}

}  // namespace

// --- TSiteList

TSiteList::TSiteList(const TMapQueries* Map) : TObjectTable(NoObjectType{}), FMap(Map) {
  SetSorted(true);
}

// Tells by identity whether this is the map's own resource list. LocationOrder needs a true answer
// before it casts this list to TGameResList.
bool TSiteList::IsMapResourceList() const {
  return FMap != nullptr && FMap->ResourceList() == this;
}

// While the map's resource list has this very site as its RSearch, the kind comes from RSearchType
// instead of the object, so a search key can stand for a kind it is not. Kinds not named below
// rank by current country: ordinal 2 gives 6, and no country gives 13.
std::int32_t TSiteList::ResourceTypeRank1(const TSite& Site) const {
  const TGameResList* resources = FMap != nullptr ? FMap->ResourceList() : nullptr;
  const TSiteClass kind = resources != nullptr && resources->RSearch == &Site
                              ? resources->RSearchType
                              : Site.ClassKind();
  if (kind == TSiteClass::BuildPointResource) return 0;
  if (kind == TSiteClass::GameRes) return 1;
  if (IsOil(kind)) return 2;
  if (kind == TSiteClass::OilPointResource) return 3;
  const TMajorCountry* current = CurrentCountry(Site);
  return current == nullptr ? 13 : 4 + static_cast<std::int32_t>(current->Value);
}

// The final tie-break of most orders. Sites in one hex compare equal, except in the map's resource
// list with UseResourceIndexes set, where type (unless IgnoreResourceTypes) and then ResourceIndex
// separate them.
std::int32_t TSiteList::LocationOrder(const TSite& A, const TSite& B) const {
  std::int32_t result = SignOf(static_cast<std::int64_t>(PackedLocation(A)) - PackedLocation(B));
  if (result != 0 || !IsMapResourceList()) return result;
  const auto& resources = static_cast<const TGameResList&>(*this);
  if (!resources.UseResourceIndexes) return result;
  if (!resources.IgnoreResourceTypes) result = ResourceTypeRank1(A) - ResourceTypeRank1(B);
  if (result == 0)
    result = SignOf(static_cast<std::int64_t>(ResourceIndexOf(A)) - ResourceIndexOf(B));
  return result;
}

std::int32_t TSiteList::Distance(const TSite& Site) const {
  if (FMap != nullptr) return FMap->HexDistance(Site.Location, SortLocation);
  return PlainHexDistance(Site.Location, SortLocation);
}

// Continent outweighs distance as long as distances stay below 512: a factory 40 hexes away at
// continent rank 2 scores 40 + 1024 = 1064, behind one 300 hexes away at rank 0. A site without
// usable factories gets 32768, to fall behind these.
std::int32_t TSiteList::FactoryRank(const TSite& Site) const {
  const auto* factory =
      Site.ClassKind() == TSiteClass::FactoryHex ? static_cast<const TFactoryHex*>(&Site) : nullptr;
  if (factory == nullptr || factory->UsableCount == 0) return 32768;
  const TGovernedArea* hexCountry = FMap != nullptr ? FMap->GetHexCountry(Site.Location) : nullptr;
  return Distance(Site) + 512 * ContinentRank(SortCountry, hexCountry);
}

std::int32_t TSiteList::TradeOrder(const TSite& A, const TSite& B) const {
  const TGameRes* a = A.AsResource();
  const TGameRes* b = B.AsResource();
  const auto lost = [](const TGameRes* r) {
    return r != nullptr && IsOil(r->ClassKind()) &&
           static_cast<const TOilResource*>(r)->ProductionLost;
  };
  const auto current = [this](const TGameRes* r) {
    return r != nullptr && r->FCurrentCountry != nullptr && r->FCurrentCountry == SortCountry;
  };
  // Oil resources whose production is lost go behind all others, before any other key is looked
  // at.
  std::int32_t result = First(!lost(a), !lost(b));
  if (result == 0 && (FSortType == TSiteSortType::ssTradeResourceDefault ||
                      FSortType == TSiteSortType::ssTradeResourceLast)) {
    const bool byDefault = FSortType == TSiteSortType::ssTradeResourceDefault;
    // A resource counts as routed only while SortCountry holds it. The default order compares its
    // FTradeCountry with SortDestCountry, the other its LastCountry; if SortDestCountry is null, a
    // resource with no such country matches.
    const auto routed = [&](const TGameRes* r) {
      if (!current(r)) return false;
      return (byDefault ? r->FTradeCountry : r->LastCountry) == SortDestCountry;
    };
    result = First(routed(a), routed(b));
    if (result == 0) {
      result = First(a != nullptr && a->DefaultActive, b != nullptr && b->DefaultActive);
    }
  }
  if (result == 0) result = First(current(a), current(b));
  if (result == 0 && a != nullptr && b != nullptr && a->SaveOldDestination() &&
      b->SaveOldDestination()) {
    result = First(a->LastCountry == SortDestCountry, b->LastCountry == SortDestCountry);
  }
  if (result == 0) result = ResourceTypeRank3(A) - ResourceTypeRank3(B);
  if (result == 0) result = Distance(A) - Distance(B);
  if (result == 0) result = LocationOrder(A, B);
  // Still needed after LocationOrder, which looks at the indexes only in the map's resource list
  // and only when UseResourceIndexes is set.
  if (result == 0)
    result = SignOf(static_cast<std::int64_t>(ResourceIndexOf(A)) - ResourceIndexOf(B));
  return result;
}

// FSortType is changed for the length of the sort, so nothing else may use this list's order
// meanwhile. Empty slots are skipped, and sites that tie keep their order in the list.
std::vector<const TSite*> TSiteList::InSaveOrder() const {
  std::vector<const TSite*> sites;
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (const TSite* site = GetItem(i)) sites.push_back(site);
  }
  // The order is asked of Compare with the save order set for the sort's
  // length only; the list keeps its own order and sort type.
  auto& self = const_cast<TSiteList&>(*this);
  const TSiteSortType old = self.FSortType;
  self.FSortType = TSiteSortType::ssSave;
  // Compare takes the address of a slot holding a site pointer, not the site itself, hence the
  // addresses of a and b.
  std::stable_sort(sites.begin(), sites.end(), [this](const TSite* a, const TSite* b) {
    return Compare(reinterpret_cast<const std::byte*>(&a), reinterpret_cast<const std::byte*>(&b)) < 0;
  });
  self.FSortType = old;
  return sites;
}

// Both slots must hold a site, as they are dereferenced unchecked.
std::int32_t TSiteList::Compare(const std::byte* Item1, const std::byte* Item2) const {
  const TSite& A = *ObjectOf(Item1);
  const TSite& B = *ObjectOf(Item2);
  // With a null SortOwner the sites without an owner come first.
  const auto ownedFirst = [&] { return First(A.Owner() == SortOwner, B.Owner() == SortOwner); };
  const auto subCountry = [&](const TSite& Site) {
    const TGovernedArea* country = FMap != nullptr ? FMap->GetHexCountry(Site.Location) : nullptr;
    return country != nullptr && country->IsAtLeast(TCountryClass::SubCountry);
  };
  std::int32_t result = 0;
  switch (FSortType) {
    case TSiteSortType::ssLocation:
      return LocationOrder(A, B);
    // Groups resources by current country, those without one last. Within a country a resource
    // with a default factory leads, then type, owner and location decide.
    case TSiteSortType::ssAvailableCountry: {
      result = CountryRank(CurrentCountry(A)) - CountryRank(CurrentCountry(B));
      if (result == 0) {
        const auto hasDefaultFactory = [](const TSite& Site) {
          const TGameRes* r = Site.AsResource();
          return r != nullptr && r->DefaultFactory != nullptr;
        };
        result = First(hasDefaultFactory(A), hasDefaultFactory(B));
      }
      if (result == 0) result = ResourceTypeRank1(A) - ResourceTypeRank1(B);
      if (result == 0) result = CountryRank(A.Owner()) - CountryRank(B.Owner());
      if (result == 0) result = LocationOrder(A, B);
      return result;
    }
    case TSiteSortType::ssCountry:
      result = CountryRank(A.Owner()) - CountryRank(B.Owner());
      return result != 0 ? result : LocationOrder(A, B);
    case TSiteSortType::ssDistance:
      result = ownedFirst();
      if (result != 0) return result;
      if (A.Location.x == -1 || B.Location.x == -1) return 500;
      result = FactoryRank(A) - FactoryRank(B);
      return result != 0 ? result : LocationOrder(A, B);
    case TSiteSortType::ssOwner:
      result = ownedFirst();
      return result != 0 ? result : LocationOrder(A, B);
    // Resources from SortCountry lead, then sites in a hex whose country is at least a SubCountry,
    // then the nearest to SortLocation. A null SortCountry favours resources with no source
    // country.
    case TSiteSortType::ssSourceCountry: {
      const auto fromSortCountry = [this](const TSite& Site) {
        const TGameRes* r = Site.AsResource();
        return r != nullptr && r->Source_Country == SortCountry;
      };
      result = First(fromSortCountry(A), fromSortCountry(B));
      if (result == 0) result = First(subCountry(A), subCountry(B));
      if (result == 0) result = Distance(A) - Distance(B);
      return result != 0 ? result : LocationOrder(A, B);
    }
    // Unlike the source order, a null SortCountry matches nothing here, leaving location alone to
    // decide.
    case TSiteSortType::ssDestinationCountry: {
      const auto toSortCountry = [this](const TSite& Site) {
        const TMajorCountry* current = CurrentCountry(Site);
        return current != nullptr && current == SortCountry;
      };
      result = First(toSortCountry(A), toSortCountry(B));
      return result != 0 ? result : LocationOrder(A, B);
    }
    case TSiteSortType::ssTradeResourceDefault:
    case TSiteSortType::ssTradeResourceLast:
    case TSiteSortType::ssTradeResource:
      return TradeOrder(A, B);
    // Sites of equal rank compare equal; location is not consulted.
    case TSiteSortType::ssResourceType:
      return ResourceTypeRank4(A) - ResourceTypeRank4(B);
    // Ignores UseResourceIndexes and IgnoreResourceTypes, so the save order does not shift with
    // those settings. Within a hex the map's resource list goes by type rank and then index, other
    // lists by type rank alone.
    case TSiteSortType::ssSave:
      result = SignOf(static_cast<std::int64_t>(PackedLocation(A)) - PackedLocation(B));
      if (result == 0 && IsMapResourceList()) {
        result = ResourceTypeRank2(A) - ResourceTypeRank2(B);
        if (result == 0) {
          result = SignOf(static_cast<std::int64_t>(ResourceIndexOf(A)) - ResourceIndexOf(B));
        }
      }
      if (result == 0) result = ResourceTypeRank2(A) - ResourceTypeRank2(B);
      return result;
    case TSiteSortType::ssFactorySource:
    case TSiteSortType::ssFactoryDest: {
      const bool source = FSortType == TSiteSortType::ssFactorySource;
      // As a source only a factory hex with lending left qualifies; as a destination, the four
      // kinds that derive from TBPReceivingSite, with receiving left. The kind is tested before
      // the cast because other sites lack these fields.
      const auto available = [source](const TSite& Site) {
        const TSiteClass kind = Site.ClassKind();
        if (source) {
          return kind == TSiteClass::FactoryHex &&
                 static_cast<const TFactoryHex&>(Site).LendingAvailable > 0;
        }
        const bool receiving = kind == TSiteClass::BPReceivingSite || kind == TSiteClass::City ||
                               kind == TSiteClass::Port || kind == TSiteClass::FactoryHex;
        return receiving && static_cast<const TBPReceivingSite&>(Site).ReceivingAvailable > 0;
      };
      result = ownedFirst();
      if (result == 0) result = First(available(A), available(B));
      if (result == 0) result = Distance(A) - Distance(B);
      return result != 0 ? result : LocationOrder(A, B);
    }
    // Sites that are not resources count as 0 and so compare equal to one another.
    case TSiteSortType::ssUniqID: {
      const auto id = [](const TSite& Site) {
        const TGameRes* r = Site.AsResource();
        return r != nullptr ? r->UniqID : 0;
      };
      return SignOf(static_cast<std::int64_t>(id(A)) - id(B));
    }
    case TSiteSortType::ssNone:
      return 0;
  }
  return 0;
}

// Owner and index are set before the site enters the table, because Compare may read both to find
// its place. The pointer is released only after the table has taken it, so a throwing Add does not
// leak the site. Returns the position the table reports.
std::int32_t TSiteList::Add(TSiteClass SType, std::int32_t InitColumn, std::int32_t InitRow,
                            TMajorCountry* InitOwner, std::int32_t Index) {
  std::unique_ptr<TSite> site = CreateSite(SType, InitColumn, InitRow);
  if (InitOwner != nullptr) site->SetOwner(InitOwner);
  if (Index != -1) {
    if (TGameRes* resource = site->AsResource()) resource->ResourceIndex = Index;
  }
  const std::int32_t at = TObjectTable::Add(site.get());
  site.release();
  return at;
}

// The key carries nothing but the hex. Of the matches, the first whose class is exactly SType
// goes: asking for BPReceivingSite passes over a city. Without a match the list stays as it is.
void TSiteList::DeleteSite(TSiteClass SType, std::int32_t DColumn, std::int32_t DRow) {
  TSite key(DColumn, DRow);
  std::int32_t index;
  if (!SearchFirst(&key, index)) return;
  do {
    if (GetItem(index)->ClassKind() == SType) {
      Delete(index);
      return;
    }
  } while (SearchNext(&key, index));
}

std::int32_t TSiteList::SearchIndex(std::int32_t FindColumn, std::int32_t FindRow) const {
  // In location order the sites of a hex stand together, the first of them
  // where the hexes ordered before it end: found by halving (the map's hex
  // control asks the lists for each hex it sets).
  const auto inShort = [](std::int32_t v) { return v >= -32768 && v <= 32767; };
  // Halving needs the list really to stand in location order, and coordinates that fit 16 bits: a
  // column of 40000 would be cut to -25536 and could find the wrong hex. Anything else takes the
  // scan below.
  if (Sorted() && !FStatic && FSortType == TSiteSortType::ssLocation && inShort(FindColumn) &&
      inShort(FindRow)) {
    const TSmallPoint hex{static_cast<std::int16_t>(FindColumn), static_cast<std::int16_t>(FindRow)};
    const auto key = static_cast<std::int32_t>(hex.Packed());
    std::int32_t low = 0;
    std::int32_t high = Count();
    // Finds the first key not below the wanted one. With keys 10, 20, 20, 30 and 20 wanted, high
    // drops to 2 and then 1, low rises to 1, and the first of the two equal sites is found.
    while (low < high) {
      const std::int32_t middle = low + (high - low) / 2;
      if (PackedLocation(*GetItem(middle)) < key) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    // low may be the end of the list or the next greater hex, so the location is checked before it
    // counts as found.
    return low < Count() && GetItem(low)->Location == hex ? low : -1;
  }
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TSmallPoint location = GetItem(i)->Location;
    if (location.x == FindColumn && location.y == FindRow) return i;
  }
  return -1;
}

TSite* TSiteList::Search(std::int32_t FindColumn, std::int32_t FindRow) const {
  const std::int32_t index = SearchIndex(FindColumn, FindRow);
  return index < 0 ? nullptr : GetItem(index);
}

// Site is overwritten even when nothing is found, and is then null.
bool TSiteList::Search(std::int32_t Column, std::int32_t Row, TSite*& Site) const {
  Site = Search(Column, Row);
  return Site != nullptr;
}

// Choosing the current order again returns at once, so it neither re-sorts after a change to
// SortOwner or the like nor sorts a list left unsorted by KeepOrderAs.
void TSiteList::SetSortType(TSiteSortType Value) {
  if (Value == FSortType) return;
  const bool wasSorted = Sorted();
  // The new type is stored before sorting is touched, because Compare reads it. Going from one
  // sorted order to another leaves the Sorted flag as it was, hence the explicit Sort.
  FSortType = Value;
  SetSorted(Value != TSiteSortType::ssNone);
  if (wasSorted && Sorted()) Sort();
}

}  // namespace veltrana
