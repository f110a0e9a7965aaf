/*
 * Answers whom an area belongs to at home, who controls it and who supplies it, and replaces the
 * object when its class changes. The home country queries build on HomeCountry, which prefers the
 * cache in CountryState; SetParent clears that cache when ownership moves. A conversion copies the
 * area's fields into an object of another class, puts it at the same id and redirects the
 * references, so callers must continue with the returned pointer.
 */
#include "countries/governed_area.h"

#include <utility>
#include <vector>

#include "countries/country_map_seam.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/supply_tables.h"
#include "units/country_unit_list.h"
#include "units/unit_table.h"

namespace veltrana {

namespace {

bool VichyFranceLegal() {
  return InMajorSet(CurrentSession().setup.legalMajorCountries, TMajorCountries::mcVichyFrance);
}

// A sub-country that becomes a country of its own takes its units off the
// map: every unit of it outside the force pool goes back there.
void ReturnUnitsToForcePool(TSubCountry& Country) {
  // The units are collected before the first one moves, so the walk by index doesn't depend on
  // what a move does to the list.
  std::vector<TUnit*> leaving;
  const TCountryUnitList& units = Country.CUnits();
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    TUnit* unit = units.GetItem(i);
    if (!unit->InForcePool) leaving.push_back(unit);
  }
  for (TUnit* unit : leaving) unit->MoveToForcePool();
}

}  // namespace

TGovernedArea::TGovernedArea(std::string InitName) : TNamedObject(std::move(InitName)) {}

TGovernedArea::~TGovernedArea() = default;

// These casts rely on ClassKind alone, so each derived class must report the kind that matches its
// C++ type. The kinds are ordered: a major power also passes as a minor country and as a
// sub-country.
TSubCountry* TGovernedArea::AsSubCountry() {
  return IsAtLeast(TCountryClass::SubCountry) ? static_cast<TSubCountry*>(this) : nullptr;
}
TMinorCountry* TGovernedArea::AsMinorCountry() {
  return IsAtLeast(TCountryClass::MinorCountry) ? static_cast<TMinorCountry*>(this) : nullptr;
}
TMajorCountry* TGovernedArea::AsMajorCountry() {
  return IsAtLeast(TCountryClass::MajorCountry) ? static_cast<TMajorCountry*>(this) : nullptr;
}
const TSubCountry* TGovernedArea::AsSubCountry() const {
  return IsAtLeast(TCountryClass::SubCountry) ? static_cast<const TSubCountry*>(this) : nullptr;
}
const TMinorCountry* TGovernedArea::AsMinorCountry() const {
  return IsAtLeast(TCountryClass::MinorCountry) ? static_cast<const TMinorCountry*>(this) : nullptr;
}
const TMajorCountry* TGovernedArea::AsMajorCountry() const {
  return IsAtLeast(TCountryClass::MajorCountry) ? static_cast<const TMajorCountry*>(this) : nullptr;
}

bool TGovernedArea::LegalCountry() const {
  return CurrentSession().setup.legalCountries.test(ID);
}

// Conquest is tested first: a conquered area counts for the side opposed to its conqueror, whoever
// controls it now.
TSides TGovernedArea::Side() const {
  if (Conquered()) return OppositeSide(Conqueror->Side());
  const TMajorCountry* controller = ControllingMajorPower();
  if (controller == nullptr) return TSides::sdNone;
  return controller->Side();
}

void TGovernedArea::AssignTo(TGovernedArea& Area) const {
  Area.SetName(Name());
  Area.ID = ID;
  Area.FParent = FParent;
  Area.FControlStart = FControlStart;
  Area.FCenterHex = FCenterHex;
  // Read through the getter, so for a conquered area with no controller of its own the copy gets
  // the conqueror here. Conqueror itself isn't copied; both conversions clear the controller
  // again.
  Area.FControllingMajorPower = ControllingMajorPower();
  Area.HasHexes = HasHexes;
  Area.CityPortCount = CityPortCount;
  Area.LastCityPortCaptured = LastCityPortCaptured;
  Area.Adjacent = Adjacent;
  Area.Europe = Europe;
  Area.Africa = Africa;
  Area.Asia = Asia;
  Area.Pacific = Pacific;
  Area.America = America;
}

// The copy carries the same ID but isn't in the country table. It starts with an empty name, which
// AssignTo fills in along with the other fields.
std::unique_ptr<TGovernedArea> TGovernedArea::CopyTo(TCountryClass AClass) const {
  std::unique_ptr<TGovernedArea> copy;
  switch (AClass) {
    case TCountryClass::Territory:
      copy = std::make_unique<TGovernedArea>(std::string());
      break;
    case TCountryClass::SubCountry:
      copy = std::make_unique<TSubCountry>(std::string());
      break;
    case TCountryClass::MinorCountry:
      copy = std::make_unique<TMinorCountry>(std::string());
      break;
    case TCountryClass::MajorCountry:
      copy = std::make_unique<TMajorCountry>(std::string());
      break;
  }
  AssignTo(*copy);
  return copy;
}

void TGovernedArea::SetControllingMajorPower(TMajorCountry* Value) {
  // Compares the stored field, not the getter's answer: naming the conqueror explicitly where the
  // field was null still counts as a change.
  if (Value == FControllingMajorPower) return;
  FControllingMajorPower = Value;
  // Not while the countries are read (a restore or a new world).
  if (!HasCountries()) return;
  const TGameControl& flags = CurrentSession().control;
  if (!flags.RestoringGame && !flags.FreeingGame) CurrentSession().Views().UnitsControllersChanged();
}

// A controller set explicitly goes before the conqueror, who only fills the gap when none is set.
TMajorCountry* TGovernedArea::ControllingMajorPower() const {
  if (FControllingMajorPower == nullptr && Conquered()) return Conqueror;
  return FControllingMajorPower;
}

// The conqueror of the home country goes before the area's own controller. ncAOI never gets that
// far: its answer is Italy or null.
TMajorCountry* TGovernedArea::ConquerorOrControllingMajorCountry() const {
  const CountryState& countries = Countries();
  if (countries.Is(this, TNamedCountry::ncAOI)) {
    return countries.ItalyControlsAOI() ? countries.Major(TMajorCountries::mcItaly) : nullptr;
  }
  const TGovernedArea* home = HomeCountryOrTerritory();
  if (home != nullptr && home->Conquered()) return home->Conqueror;
  return ControllingMajorPower();
}

namespace {

// Major powers are left out on purpose of this test, since AsMinorCountry would accept them too.
bool ExactMinor(const TGovernedArea* area) {
  return area != nullptr && area->IsExactly(TCountryClass::MinorCountry);
}

// The units of the country standing in its own hexes, by what each counts.
std::uint8_t CountUnitsInCountry(const TMinorCountry& Country, const TCountryMapSeam& Map) {
  std::uint8_t count = 0;
  const TUnitTable* units = GameUnits();
  for (std::int32_t i = 0; units != nullptr && i < units->Count(); ++i) {
    const TUnit* unit = units->GetItem(i);
    if (unit == nullptr || !unit->OnMap || unit->Country() != Country.ID) continue;
    const TSmallPoint hex{static_cast<std::int16_t>(unit->Column()),
                          static_cast<std::int16_t>(unit->Row())};
    // The hex must have this very country as its home, so its units standing abroad add nothing.
    if (Map.GetHexHomeCountry(hex) != &Country) continue;
    count = static_cast<std::uint8_t>(count + unit->MinorCountryUnitCount());
  }
  return count;
}

}  // namespace

void TGovernedArea::SetParent(TGovernedArea* Value) {
  if (Value == FParent) return;
  TGovernedArea* old = FParent;
  FParent = Value;
  // The whole cache goes, not just this area's entry, because other areas may reach their home
  // country through this one.
  if (HasCountries()) Countries().HomeCountryCache.clear();
  const TGameControl& flags = CurrentSession().control;
  TCountryMapSeam* map = HasCountries() ? Countries().MapSeam : nullptr;
  if (!flags.RestoringGame && map != nullptr) map->ChangeDisplayedCountry(*this);
  if (flags.RestoringGame || flags.FreeingGame) return;
  // From here on only the unit counts of exact minor countries are at stake. If a territory passes
  // from a minor country to a major power, only the former parent is recounted.
  if (!ExactMinor(old) && !ExactMinor(Value)) return;
  TMinorCountry* parents[2] = {ExactMinor(old) ? old->AsMinorCountry() : nullptr,
                               ExactMinor(Value) ? Value->AsMinorCountry() : nullptr};
  for (TMinorCountry* parent : parents) {
    if (parent != nullptr) parent->UnitsInCountry = 0;
  }
  if (map == nullptr) return;
  // The hexes must change hands before the recount, which asks the map for each hex's home
  // country. Without a map the counts stay at zero.
  map->ChangeParentHexes(*this, Value);
  for (TMinorCountry* parent : parents) {
    if (parent != nullptr) parent->UnitsInCountry = CountUnitsInCountry(*parent, *map);
  }
}

TMinorCountry* TGovernedArea::HomeCountry() const {
  const CountryState& countries = Countries();
  // The cache is indexed by ID, so it is used only if the table holds this very object there. A
  // copy with the same ID works out its answer from its own links. The size test comes first and
  // guards the table access.
  if (const auto index = static_cast<std::size_t>(ID);
      index < countries.HomeCountryCache.size() &&
      countries.AllCountries.GetItem(ID) == this) {
    return countries.HomeCountryCache[index];
  }
  // The named cases must precede the parent chain, which could give another answer. With a start
  // year of 1939 Austria's home is Germany; with 1938 it falls through to the general rule.
  if (countries.Is(this, TNamedCountry::ncAustria) &&
      CurrentSession().setup.currentScenario.StartYear > 1938) {
    return countries.Major(TMajorCountries::mcGermany);
  }
  if (countries.Is(this, TNamedCountry::ncCommunistChina) ||
      countries.Is(this, TNamedCountry::ncNationalistChina)) {
    return countries.Major(TMajorCountries::mcChina);
  }
  if (countries.Is(this, TNamedCountry::ncAOI)) return countries.Major(TMajorCountries::mcItaly);
  if (countries.Is(this, TMajorCountries::mcVichyFrance) && !VichyFranceLegal()) {
    return countries.Major(TMajorCountries::mcFrance);
  }
  // A minor or major country finds itself at the first step. A territory under a sub-country of a
  // minor country takes three: itself, the sub-country, the minor country. A chain that ends or
  // runs too long gives null.
  const TGovernedArea* area = IsExactly(TCountryClass::SubCountry) ? FParent : this;
  for (int step = 0; area != nullptr && step < kMaxParentChain; ++step) {
    if (const TMinorCountry* minor = area->AsMinorCountry()) {
      return const_cast<TMinorCountry*>(minor);
    }
    area = area->FParent;
  }
  return nullptr;
}

// A territory stands for itself. A sub-country does so only while it has hexes and isn't
// contested; otherwise its home country answers. Minor and major countries go through HomeCountry
// too, whose named cases may give another country.
TGovernedArea* TGovernedArea::HomeCountryOrTerritory() const {
  bool home = IsAtLeast(TCountryClass::MinorCountry);
  if (const TSubCountry* sub = AsSubCountry(); IsExactly(TCountryClass::SubCountry)) {
    home = sub->Contested || !HasHexes;
  }
  if (home) return HomeCountry();
  return const_cast<TGovernedArea*>(this);
}

TGovernedArea* TGovernedArea::HomeCountrySupply() const {
  TGovernedArea* area = HomeCountryOrTerritory();
  if (area == nullptr) return nullptr;
  if (TMinorCountry* minor = area->AsMinorCountry()) {
    // A country conquered but not completely is supplied from its new home country, if it has one;
    // otherwise it remains its own answer.
    if (minor->Conquered() && !minor->CompletelyConquered && minor->NewHomeCountry != nullptr) {
      return minor->NewHomeCountry;
    }
  }
  return area;
}

TGovernedArea* TGovernedArea::HomeCountryCommonwealth() const {
  return CountryCommonwealth(HomeCountry());
}

// HomeCountry would merge both Chinas into the major power, so they are answered here before it is
// asked.
TGovernedArea* TGovernedArea::HomeCountryCommonwealthCooperation() const {
  const CountryState& countries = Countries();
  if (countries.Is(this, TNamedCountry::ncCommunistChina) ||
      countries.Is(this, TNamedCountry::ncNationalistChina)) {
    return const_cast<TGovernedArea*>(this);
  }
  return HomeCountryCommonwealth();
}

TGovernedArea* TGovernedArea::HomeCountryOrTerritoryCommonwealth() const {
  return CountryCommonwealth(HomeCountryOrTerritory());
}

TGovernedArea* TGovernedArea::HomeCountrySupplyCommonwealth() const {
  return CountryCommonwealth(HomeCountrySupply());
}

// The first matching rule wins, so the order matters: Eastern Poland, once taken, counts for the
// USSR even if it is contested.
TGovernedArea* TGovernedArea::FTCCountry() const {
  const CountryState& countries = Countries();
  if (countries.Is(this, TNamedCountry::ncEasternPoland) && countries.EasternPolandTaken) {
    return countries.Major(TMajorCountries::mcUSSR);
  }
  if (const TSubCountry* sub = AsSubCountry(); sub != nullptr && sub->Contested) {
    return HomeCountry();
  }
  // Where Vichy France isn't a legal major power, it and its metropolitan areas count for France.
  if (!VichyFranceLegal()) {
    const TKROVGame* game = CurrentSession().Game();
    const bool metropolitan = game != nullptr && game->MetropolitanVichyFrance.test(ID);
    if (metropolitan || countries.Is(this, TMajorCountries::mcVichyFrance)) {
      return countries.Major(TMajorCountries::mcFrance);
    }
  }
  if (countries.Is(this, TNamedCountry::ncCommunistChina)) {
    return countries.Major(TMajorCountries::mcChina);
  }
  return const_cast<TGovernedArea*>(this);
}

TGovernedArea* TGovernedArea::ReserveUnitCountry() const {
  const CountryState& countries = Countries();
  if (countries.CommonwealthMembers.test(ID))
    return countries.Major(TMajorCountries::mcCommonwealth);
  // The direct parent, not the home country at the end of the chain; it may be null.
  return FParent;
}

// Holds only for a territory or an uncontested sub-country whose direct parent is a completely
// conquered country. Parents further up aren't looked at.
bool TGovernedArea::DeclareWarTerritory() const {
  if (IsAtLeast(TCountryClass::MinorCountry)) return false;
  if (const TSubCountry* sub = AsSubCountry(); sub != nullptr && sub->Contested) return false;
  const TMinorCountry* parent = FParent != nullptr ? FParent->AsMinorCountry() : nullptr;
  return parent != nullptr && parent->CompletelyConquered;
}

// A minor or major country is returned unchanged. A sub-country's units go back to the force pool
// while the old object still owns the list, which is then swapped into the new one; a territory
// has no list to hand over.
TMinorCountry* TGovernedArea::ConvertToMinorCountry() {
  if (TMinorCountry* self = AsMinorCountry()) return self;
  if (IsExactly(TCountryClass::SubCountry)) ReturnUnitsToForcePool(*AsSubCountry());
  std::unique_ptr<TGovernedArea> copy = CopyTo(TCountryClass::MinorCountry);
  copy->FControllingMajorPower = nullptr;
  auto* minor = static_cast<TMinorCountry*>(copy.get());
  // The units name the country by id, so they belong to the new object.
  if (TSubCountry* sub = AsSubCountry()) std::swap(sub->FCUnits, minor->FCUnits);
  CountryState& countries = Countries();
  countries.AllCountries.Converted.set(ID);
  // Comes after the swap of the unit lists, since the table now takes the new object in place of
  // this one. From here on this object is passed on only as the pointer to be replaced.
  countries.AllCountries.ReplaceAt(ID, std::move(copy));
  countries.ReplaceReferences(this, minor);
  ReplaceSupplySourceOwner(CurrentSession(), this, minor);
  return minor;
}

// Only the area's own fields survive; whatever the higher classes add isn't carried over.
// NewParent is stored last, after the references are redirected, and directly, so none of
// SetParent's effects on cache, map or unit counts take place. With a null NewParent no new parent
// is set here.
TGovernedArea* TGovernedArea::ConvertToTerritory(TGovernedArea* NewParent) {
  std::unique_ptr<TGovernedArea> copy = CopyTo(TCountryClass::Territory);
  copy->FControllingMajorPower = nullptr;
  TGovernedArea* territory = copy.get();
  CountryState& countries = Countries();
  countries.AllCountries.Converted.reset(ID);
  countries.AllCountries.ReplaceAt(ID, std::move(copy));
  countries.ReplaceReferences(this, territory);
  ReplaceSupplySourceOwner(CurrentSession(), this, territory);
  // A minor country is its own parent, which a territory cannot be: it
  // belongs to the power it is given to.
  if (NewParent != nullptr) territory->FParent = NewParent;
  return territory;
}

// Null passes through, so the Commonwealth variants can hand over their result untested.
TGovernedArea* CountryCommonwealth(TGovernedArea* Country) {
  if (Country == nullptr) return nullptr;
  const CountryState& countries = Countries();
  if (countries.CommonwealthMembers.test(Country->ID)) {
    return countries.Major(TMajorCountries::mcCommonwealth);
  }
  return Country;
}

}  // namespace veltrana
