#pragma once
// The countries of a game: the tables, the named countries and the fixed
// country sets. One per session, created by the map load and freed with the
// game.

#include <array>
#include <memory>
#include <vector>

#include "countries/country_names.h"
#include "countries/country_table.h"

namespace veltrana {

class TPlayerTable;
class TCountryMapSeam;

struct CountryState {
  CountryState();
  ~CountryState();
  CountryState(const CountryState&) = delete;
  CountryState& operator=(const CountryState&) = delete;

  // Every country, entry index = country id.
  TCountryTable AllCountries{TCountryTable::Ownership::Owning};
  TMajorCountryTable MajorPowers;
  std::unique_ptr<TSortedCountryTable> CountriesByName;
  TRankedMajorCountryTable AxisRanked;
  TRankedMajorCountryTable AlliedRanked;
  TMajorCountry* AxisLeader = nullptr;
  TMajorCountry* AlliedLeader = nullptr;
  TCountryTable CommonwealthMemberTable;
  TCountryID CommonwealthId = kNoCountryID;
  TCountrySet CommonwealthMembers;
  TCountrySet CommonwealthCountries;
  TCountrySet AOICountries;
  TCountrySet FrenchColonies;
  TCountrySet MajorPowerIDs;
  TCountrySet ScandinavianCountries;
  // The named countries by id, so that a conversion, which puts a new object
  // at the same id, is seen through them at once.
  std::array<TCountryID, kNamedCountryCount> NamedIDs;
  // The USSR has taken Eastern Poland.
  bool EasternPolandTaken = false;
  // The USSR has occupied the Baltic states.
  bool BalticStatesTaken = false;
  // A conquest is handing a country's units to their new owner: the units
  // not yet built come into its force pool when the owner is set.
  bool ConquestInProgress = false;
  // A conquest runs on this computer (not saved: it lives for one call).
  // Without one, a conquest's acknowledgement comes from the computer that
  // runs it, and its effect also makes the changes that run makes itself.
  bool ConquestRunHere = false;
  // Vichy France has collapsed: its sites count France as their first owner.
  bool VichyFranceCollapsed = false;
  // Vichy France has been created in this game.
  bool VichyFranceEverCreated = false;
  // The world map's side of the country rules; null until the map is loaded.
  TCountryMapSeam* MapSeam = nullptr;

  TMajorCountry* Major(TMajorCountries mc) const { return MajorPowers.GetItem(mc); }
  TGovernedArea* Named(TNamedCountry nc) const;
  TMinorCountry* NamedMinor(TNamedCountry nc) const;
  // The area is the named country (false when that is not in the game).
  bool Is(const TGovernedArea* Area, TNamedCountry nc) const {
    const TCountryID id = NamedIDs[static_cast<std::size_t>(nc)];
    return Area != nullptr && id != kNoCountryID && Area->ID == id;
  }
  bool Is(const TGovernedArea* Area, TMajorCountries mc) const {
    const TMajorCountry* power = Major(mc);
    return Area != nullptr && power != nullptr && Area->ID == power->ID;
  }

  bool ItalyControlsAOI() const;
  void SetRankedCountries();
  void SetLeaders();
  // Each major power's Player: the first player commanding it; in
  // Barbarossa Italy goes with Germany. Then SetLeaders.
  void LinkPlayersToMPs(const TPlayerTable* Players);

  // No country of Legal is at war with a major power taking part that is on
  // the side of the power controlling it: such a war becomes neutrality.
  void EndWarsWithOwnSide(const TCountrySet& Legal);

  // Points every reference held in the tables and countries from Old to New.
  void ReplaceReferences(const TGovernedArea* Old, TGovernedArea* New);

  // While a supply recompute runs: each country's home country by id, found
  // once at its start (HomeCountryCacheScope). Empty otherwise; a change of a
  // country's parent or a country object replaced empties it, so the answers
  // are found afresh.
  std::vector<TMinorCountry*> HomeCountryCache;
};

// Fills the home country table for its lifetime and empties it after.
class HomeCountryCacheScope {
 public:
  explicit HomeCountryCacheScope(CountryState* countries);
  ~HomeCountryCacheScope();
  HomeCountryCacheScope(const HomeCountryCacheScope&) = delete;
  HomeCountryCacheScope& operator=(const HomeCountryCacheScope&) = delete;

 private:
  CountryState* countries_;
};

// The countries of the current session; the game must have them.
CountryState& Countries();
bool HasCountries();

}  // namespace veltrana
