/*
 * Keeps the lookups, rankings and player links that sit on top of a session's country tables.
 * Named countries are stored as ids and resolved through AllCountries at each call, while the
 * leaders are plain pointers taken from the ranked tables. SetRankedCountries therefore has to run
 * before SetLeaders, and so before LinkPlayersToMPs, which ends by calling it. When a country
 * object is exchanged, ReplaceReferences moves the stored pointers over and drops the home country
 * cache that HomeCountryCacheScope fills.
 */
#include "countries/country_state.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "countries/major_country.h"
#include "game/player.h"
#include "game/session.h"

namespace veltrana {

CountryState::CountryState() {
  // std::array leaves its entries uninitialised, so each name starts as "not in the game" and
  // Named answers null until an id is set.
  NamedIDs.fill(kNoCountryID);
}

CountryState::~CountryState() = default;

TGovernedArea* CountryState::Named(TNamedCountry nc) const {
  const TCountryID id = NamedIDs[static_cast<std::size_t>(nc)];
  return id == kNoCountryID ? nullptr : AllCountries.GetItem(id);
}

TMinorCountry* CountryState::NamedMinor(TNamedCountry nc) const {
  TGovernedArea* area = Named(nc);
  return area != nullptr ? area->AsMinorCountry() : nullptr;
}

// One of the three areas is enough: with Ethiopia lost but Eritrea still under Italy the answer is
// true. An area missing from the game is passed over.
bool CountryState::ItalyControlsAOI() const {
  const TMajorCountry* italy = Major(TMajorCountries::mcItaly);
  for (TNamedCountry nc :
       {TNamedCountry::ncEthiopia, TNamedCountry::ncItalianSomaliland, TNamedCountry::ncEritrea}) {
    const TGovernedArea* area = Named(nc);
    if (area != nullptr && italy != nullptr &&
        area->ConquerorOrControllingMajorCountry() == italy) {
      return true;
    }
  }
  return false;
}

// Rebuilds both rankings from nothing. Being added first does not put a power on top, since the
// table's Add places it by last production. A side other than the Axis counts as Allied here.
void CountryState::SetRankedCountries() {
  AxisRanked.Clear();
  AlliedRanked.Clear();
  TMajorCountry* first = Major(TMajorCountries::mcCommonwealth);
  if (first == nullptr || !first->LegalMajorCountry()) first = Major(TMajorCountries::mcUSSR);
  AlliedRanked.Add(first);
  for (int i = 0; i < kMajorCountryCount; ++i) {
    TMajorCountry* power = MajorPowers.GetItem(static_cast<TMajorCountries>(i));
    if (power == nullptr || !power->LegalMajorCountry()) continue;
    if (power->Side() != TSides::sdAxis) {
      // The power chosen above is already in the table, so adding it again would list it twice.
      if (power != first) AlliedRanked.Add(power);
    } else {
      AxisRanked.Add(power);
    }
  }
}

void CountryState::LinkPlayersToMPs(const TPlayerTable* Players) {
  for (int i = 0; i < kMajorCountryCount; ++i) {
    TMajorCountry* power = Major(static_cast<TMajorCountries>(i));
    if (power == nullptr) continue;
    // Cleared before the search so that a power no player commands, or a call without a player
    // table, does not keep a pointer from an earlier link.
    power->Player = nullptr;
    for (std::int32_t p = 0; Players != nullptr && p < Players->Count(); ++p) {
      if (InMajorSet(Players->GetItem(p)->CountrySet(), power->Value)) {
        power->Player = Players->GetItem(p);
        break;
      }
    }
  }
  // Has to follow the loop, which would otherwise overwrite Italy's player with the result of its
  // own search.
  if (CurrentSession().setup.scenario == TScenarioType::scBarbarossa) {
    TMajorCountry* italy = Major(TMajorCountries::mcItaly);
    TMajorCountry* germany = Major(TMajorCountries::mcGermany);
    if (italy != nullptr && germany != nullptr) italy->Player = germany->Player;
  }
  SetLeaders();
}

void CountryState::EndWarsWithOwnSide(const TCountrySet& Legal) {
  for (int mp = 0; mp < kMajorCountryCount; ++mp) {
    TMajorCountry* power = Major(static_cast<TMajorCountries>(mp));
    if (power == nullptr || !power->LegalCountry()) continue;
    for (int id = 0; id < AllCountries.Count(); ++id) {
      const TGovernedArea* country = AllCountries.GetItem(id);
      if (country == nullptr || !Legal.test(static_cast<std::size_t>(id))) continue;
      const TMajorCountry* controller = country->ControllingMajorPower();
      if (controller == nullptr || controller->Side() != power->Side()) continue;
      // Only a stored war is changed; every other relation stays as it is.
      if (power->StoredRelation(static_cast<TCountryID>(id)) == TRelations::crWar) {
        power->SetRelations(static_cast<TCountryID>(id), TRelations::crNeutral);
      }
    }
  }
}

// An empty ranking gives a null leader, because GetItem answers null for index 0 of an empty
// table.
void CountryState::SetLeaders() {
  AxisLeader = AxisRanked.GetItem(0);
  AlliedLeader = AlliedRanked.GetItem(0);
}

// Old is only compared by address and never read through. The slot in AllCountries is not changed
// here; that is the work of TCountryTable::ReplaceAt.
void CountryState::ReplaceReferences(const TGovernedArea* Old, TGovernedArea* New) {
  HomeCountryCache.clear();
  if (CountriesByName != nullptr) {
    CountriesByName->Remove(Old);
    CountriesByName->Add(New);
  }
  CommonwealthMemberTable.ReplaceRef(Old, New);
  // Null when New is not a minor country; references to Old as a new home country then become null
  // too.
  TMinorCountry* newMinor = New->AsMinorCountry();
  for (int i = 0; i < AllCountries.Count(); ++i) {
    TGovernedArea* area = AllCountries.GetItem(i);
    if (area->FParent == Old) area->FParent = New;
    if (TMinorCountry* minor = area->AsMinorCountry();
        minor != nullptr && minor->NewHomeCountry == Old) {
      minor->NewHomeCountry = newMinor;
    }
  }
}

HomeCountryCacheScope::HomeCountryCacheScope(CountryState* countries) : countries_(countries) {
  if (countries_ == nullptr) return;
  countries_->HomeCountryCache.clear();
  const int count = countries_->AllCountries.Count();
  // Filled aside and moved in when complete, so a HomeCountry call made during the loop finds the
  // cache empty and not half filled. Ids without a country keep a null entry.
  std::vector<TMinorCountry*> table(static_cast<std::size_t>(count), nullptr);
  for (int i = 0; i < count; ++i) {
    const TGovernedArea* area = countries_->AllCountries.GetItem(i);
    if (area != nullptr) table[static_cast<std::size_t>(i)] = area->HomeCountry();
  }
  countries_->HomeCountryCache = std::move(table);
}

HomeCountryCacheScope::~HomeCountryCacheScope() {
  if (countries_ != nullptr) countries_->HomeCountryCache.clear();
}

// Ends the program when there are no countries, so code that may run without them asks
// HasCountries first.
CountryState& Countries() {
  Session& session = CurrentSession();
  if (session.countries == nullptr) {
    std::fputs("veltrana: the game has no countries\n", stderr);
    std::abort();
  }
  return *session.countries;
}

bool HasCountries() {
  // The order matters: CurrentSession is not called when there is no session.
  return HasCurrentSession() && CurrentSession().countries != nullptr;
}

}  // namespace veltrana
