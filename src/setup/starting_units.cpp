// The pools the units of a new game start in, the factories the scenario
// no longer has, and the ships that changed hands before it starts.

#include <string>
#include <vector>

#include "countries/country_conquest.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "setup/political_setup.h"
#include "units/country_unit_list.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/special_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/factory_list.h"
#include "world/map.h"
#include "world/named_places.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;
using enum TScenarioType;
using enum TNamedCountry;
using enum TLandReserve;

// --- Starting pools

class TStartingPools {
 public:
  // Dereferences the session's country table and map, so both must exist before this is built. It
  // keeps references into the session and so must not outlive it.
  explicit TStartingPools(Session& session)
      : session(session),
        cs(*session.countries),
        map(*session.map),
        scenario(session.setup.scenario),
        startYear(session.setup.currentScenario.StartYear) {
    // A country the table lacks adds nothing to the set. The IDs are looked up once here, so Place
    // needs just a bit test for each unit.
    for (TNamedCountry nc : {ncAustria, ncCzechoslovakia, ncUkraine, ncSpanishRepublic}) {
      if (const TGovernedArea* country = cs.Named(nc)) removed.set(country->ID);
    }
  }

  // Sends one unit to its starting pool by a chain of tests in which the first match that returns
  // wins. The special cases and removals come first, then units of conquered homes, and what is
  // left is sorted by its reserve kind in the switch. Moving a test changes the result for units
  // that match more than one.
  void Place(TUnit& U) {
    // This unit skips every later test, the year and legality checks included. If it is not in the
    // future force pool it stays where it is.
    if (scenario == scWakingGiant && U.Name() == "Stavka" && Is(U.Country(), MC::mcUSSR)) {
      if (U.InFutureForcePool) U.MoveToForcePool();
      return;
    }
    // Changes the source country without returning, so the unit still goes through all the tests
    // below. With no Spain in the table it keeps its old source.
    if (const TGovernedArea* nationalists = cs.Named(ncSpanishNationalists);
        nationalists != nullptr && U.SourceCountry() == nationalists->ID) {
      if (const TGovernedArea* spain = cs.Named(ncSpain)) U.SetSourceCountry(spain->ID);
    }
    const bool militia = U.UnitType() == TUnitType::utMilitia;
    const bool italian = Is(U.Country(), MC::mcItaly);
    if (scenario == scDayOfInfamy && militia &&
        (Is(U.Country(), ncUnitedKingdom) || Is(U.Country(), ncCanada))) {
      U.MoveToRemovedPool();
      return;
    }
    // Factory units are exempt from the legality test below and from the handling of conquered
    // homes.
    const bool factory = dynamic_cast<const TFactoryUnit*>(&U) != nullptr;
    if ((removed.test(U.Country()) && !(scenario == scBarbarossa && italian)) ||
        (scenario == scBarbarossa &&
         (Is(U.Country(), ncYugoslavia) || Is(U.Country(), ncBulgaria))) ||
        (scenario == scFascistTide && militia && SiberianMilitia(U)) || (!U.Legal() && !factory)) {
      U.MoveToRemovedPool();
      return;
    }
    const TGovernedArea* home = cs.AllCountries.GetItem(U.HomeCountry());
    // Units of a conquered home stop here, so their year and reserve kind don't matter. A factory
    // unit keeps the pool it is in, while territorials fall through to the normal sorting.
    if (home != nullptr && home->Conqueror != nullptr && U.UnitType() != TUnitType::utTerritorial) {
      if (!factory) ApplyRemoveConqueredUnit(U);
      return;
    }
    const auto* land = dynamic_cast<const TLandUnit*>(&U);
    // Ships, aircraft and other units that are not land units have no reserve kind and are placed
    // by year.
    TLandReserve kind = land != nullptr ? land->Reserve() : lrNone;
    const TGovernedArea* power = ControllingPower(U, italian);
    // ControllingPower may return a country that is not a major power, such as a minor parent.
    // Major is then null and the unit is treated as having no reserve kind.
    const TMajorCountry* major = power != nullptr && power->IsExactly(TCountryClass::MajorCountry)
                                     ? power->AsMajorCountry()
                                     : nullptr;
    bool reserves = false;
    // Without a major power that takes part in the scenario, the reserve rules don't apply and the
    // unit falls back to the lrNone case. Every other case can therefore rely on major, and on
    // land, not being null.
    if (major == nullptr || !InMajorSet(session.setup.legalMajorCountries, major->Value)) {
      kind = lrNone;
    } else {
      // True when the scenario's entry for this power is 1, which means its reserves are already
      // called up. It decides between force pool and reserve pool in the cases below.
      reserves =
          session.setup.currentScenario.Reserves[static_cast<std::size_t>(major->Value)] == 1;
    }
    switch (kind) {
      case lrNone: {
        const TCountryID country = U.Country();
        const bool inPlay =
            country != kNoCountryID && (session.setup.legalCountries.test(country) ||
                                        session.setup.activeCountries.test(country));
        // Militia is tested by its power's neutrality instead of by year. With a start year of
        // 1941, a built infantry unit of 1941 in a country in play is available and one of 1942 is
        // not. A militia unit of 1942 is available in 1941 if its power is not neutral or it has
        // none.
        const bool available = (scenario == scBarbarossa && italian &&
                                U.UnitType() == TUnitType::utInfantry && U.Year() <= startYear) ||
                               (inPlay && !U.NotBuilt() &&
                                ((!militia && U.Year() <= startYear) ||
                                 (militia && (major == nullptr || !major->Neutral()))));
        if (!available) {
          // An unavailable unit is moved from whatever pool it is in. An available one moves just
          // when it is in the future force pool, so a unit already placed elsewhere is not
          // disturbed.
          U.MoveToFutureForcePool();
        } else if (U.InFutureForcePool) {
          U.MoveToForcePool();
        }
        break;
      }
      case lrReserve:
        // Reserves not yet called up wait in the reserve pool. Once called up, the unit is taken
        // out of either waiting pool, and a unit that is in neither stays put.
        if (!reserves) {
          U.MoveToReservePool();
        } else if (U.InFutureForcePool || U.InReservePool) {
          U.MoveToForcePool();
        }
        break;
      // Units of this kind keep the pool they are already in.
      case lrCity:
        break;
      case lrWar:
        // Both conditions are needed: the power's reserves are called up and it is at war with the
        // country this unit is tied to. A power at war with some other country still leaves the
        // unit in the reserve pool.
        if (reserves && major->GetRelations(land->ReserveCountry()) == TRelations::crWar) {
          if (U.InFutureForcePool) U.MoveToForcePool();
        } else {
          U.MoveToReservePool();
        }
        break;
      case lrCBV: {
        const std::int32_t column = land->CityColumn();
        const std::int32_t row = land->CityRow();
        // The hex is checked before the map is read. A city off the map gives kNoCountryID, which
        // the next test turns into removal before that ID is looked up in legalCountries.
        const std::uint8_t cityCountry =
            TMap::LegalHex(column, row) ? map.GetHexCountryID(column, row) : kNoCountryID;
        if (!OptionOn(session, TOptionalRule::CityBasedVolunteers) || cityCountry == kNoCountryID ||
            !session.setup.legalCountries.test(cityCountry)) {
          // The unit leaves the game when the option is off, its city has no country or that
          // country is not in the scenario. Otherwise the unit is released if its own power
          // controls the city hex, and it waits in the reserve pool if another power does.
          U.MoveToRemovedPool();
        } else if (map.GetHexControlMajorCountry(column, row) == major) {
          if (U.InFutureForcePool) U.MoveToForcePool();
        } else {
          U.MoveToReservePool();
        }
        break;
      }
      case lrBanner:
        U.MoveToReservePool();
        break;
    }
  }

 private:
  // A power missing from the table matches no unit, so the scenario rules that name it are simply
  // skipped.
  bool Is(TCountryID ID, MC mc) const {
    const TGovernedArea* power = cs.Major(mc);
    return power != nullptr && power->ID == ID;
  }
  bool Is(TCountryID ID, TNamedCountry nc) const {
    const TGovernedArea* country = cs.Named(nc);
    return country != nullptr && country->ID == ID;
  }

  // A Soviet militia whose city lies in Siberia; a militia whose city the
  // map lacks does not.
  bool SiberianMilitia(const TUnit& U) const {
    const TGovernedArea* home = cs.AllCountries.GetItem(U.HomeCountry());
    const TGovernedArea* siberia = cs.Named(ncSiberia);
    if (!cs.Is(home, MC::mcUSSR) || siberia == nullptr) return false;
    std::int32_t column = -1;
    std::int32_t row = -1;
    // The home country is searched first, so a city of the same name elsewhere counts just when
    // the home country has none. The hex found then decides, not the unit's own country.
    if (!map.FindCityInCountry(U.Name(), U.HomeCountry(), column, row, false) &&
        !map.FindCity(U.Name(), column, row, false)) {
      return false;
    }
    return map.GetHexCountryID(column, row) == siberia->ID;
  }

  // The power whose pools a unit starts in: China for Communist China's,
  // Germany for Italy's in Barbarossa, the liberator for a liberated
  // country's, else its country's controller or, without one, its parent.
  const TGovernedArea* ControllingPower(const TUnit& U, bool Italian) const {
    if (Is(U.Country(), ncCommunistChina)) return cs.Major(MC::mcChina);
    if (scenario == scBarbarossa && Italian) return cs.Major(MC::mcGermany);
    const TGovernedArea* country = cs.AllCountries.GetItem(U.Country());
    if (country == nullptr) return nullptr;
    // The liberator is tested before the controller, so it wins when a minor country has both.
    if (const TMinorCountry* minor = country->AsMinorCountry();
        minor != nullptr && minor->Liberator != nullptr) {
      return minor->Liberator;
    }
    if (TMajorCountry* controller = country->ControllingMajorPower()) return controller;
    return country->Parent();
  }

  Session& session;
  const CountryState& cs;
  TMap& map;
  TScenarioType scenario;
  std::uint16_t startYear;
  // IDs of the countries whose units go to the removed pool, filled once in the constructor.
  TCountrySet removed;
};

// --- Factories

// One factory of the hex goes, a blue one when it has one; so do the
// factory counters in the reserve that would be built there.
void RemoveOneFactory(Session& session, TSmallPoint Hex) {
  // Callers must pass a legal hex. The two halves are independent: waiting counters are cleared
  // even when the hex has no factory left.
  TMap& map = *session.map;
  TFactoryList& factories = map.FFactoryList;
  const std::int32_t count = factories.GetFactoryCount(Hex.x, Hex.y);
  if (count > 0) {
    // Starts from the last factory and searches downwards for a blue one. With three factories and
    // blue ones at 0 and 1, index 1 is deleted; with no blue one, index 2 is.
    std::int32_t index = count - 1;
    for (std::int32_t i = count - 1; i >= 0; --i) {
      if (factories.GetFactorySingleType(Hex.x, Hex.y, i) == TSingleFactoryTypes::ftBlue) {
        index = i;
        break;
      }
    }
    factories.FactoryDelete(Hex.x, Hex.y, index);
  }
  const TUnitStack* reserve =
      session.unitStacks ? session.unitStacks->ReservePoolStack.get() : nullptr;
  // The counters are collected before any is removed, so the walk by index does not depend on what
  // the removal does to the stack.
  std::vector<const TUnit*> waiting;
  for (std::int32_t i = 0; reserve != nullptr && i < reserve->Count(); ++i) {
    const auto* unit = dynamic_cast<const TFactoryUnit*>(reserve->GetItem(i));
    if (unit != nullptr && unit->NewLocationHex == Hex) waiting.push_back(unit);
  }
  for (const TUnit* unit : waiting) {
    RecordUnitDeleted(session, *unit);
    PlaceUnitRemoved(session, *unit);
  }
}

// --- Ships

class TShipTransfers {
 public:
  explicit TShipTransfers(Session& session) : session(session), cs(*session.countries) {}

  // Returns null when the name is not found or is not a subcountry. Transfer and DutchForcePool
  // then do nothing.
  TSubCountry* Named(std::string_view Name) const {
    TGovernedArea* country = FindStartingCountry(session, Name);
    return country != nullptr ? country->AsSubCountry() : nullptr;
  }
  TSubCountry* Major(MC mc) const { return cs.Major(mc); }

  // Moves one ship to another country's force pool. A missing country or a ship that is not legal
  // is passed over quietly, while a ship missing from the giver's units shows an error. In no case
  // does setup stop.
  void Transfer(std::string_view Name, TSubCountry* From, TSubCountry* To) const {
    if (From == nullptr || To == nullptr) return;
    TUnit* ship = From->CUnits().FindNamedUnit(std::string(Name));
    if (ship == nullptr) {
      Unable(Name, *From, *To);
      return;
    }
    if (!ship->Legal()) return;
    // The change of country is recorded first, because the pool placement is given just the ship
    // and no country.
    RecordUnitCountryChange(session, *ship, To->ID, false);
    PlaceUnitInForcePool(session, *ship);
  }
  // Each ship is handled by itself, so one missing name does not hold up the rest of the list.
  void Transfer(std::initializer_list<std::string_view> Names, TSubCountry* From,
                TSubCountry* To) const {
    for (std::string_view name : Names) Transfer(name, From, To);
  }

  // These ships stay Dutch and change pool without a change of country. A name that is not found
  // is skipped without a message, unlike in Transfer.
  void DutchForcePool(std::initializer_list<std::string_view> Names) const {
    TSubCountry* netherlands = Named("Netherlands");
    if (netherlands == nullptr) return;
    for (std::string_view name : Names) {
      if (TUnit* ship = netherlands->CUnits().FindNamedUnit(std::string(name))) {
        PlaceUnitInForcePool(session, *ship);
      }
    }
  }
  void DutchForcePoolOfDayOfInfamy() const {
    DutchForcePool({"Sumatra", "Java", "De Ruyter", "Tromp", "Jacob van Heemskerck"});
  }

  // The Béarn goes to the United States, to be repaired.
  void GiveBearnToUnitedStates() const {
    TSubCountry* france = Major(MC::mcFrance);
    TSubCountry* us = Major(MC::mcUnitedStates);
    if (france == nullptr || us == nullptr) return;
    TUnit* bearn = france->CUnits().FindNamedUnit("Béarn");
    if (bearn == nullptr) {
      Unable("Béarn", *france, *us);
      return;
    }
    // Does not go through Transfer: the ship is recorded as damaged instead of being placed in the
    // force pool, and its legality is not tested.
    RecordUnitCountryChange(session, *bearn, us->ID, false);
    RecordNavalCombatDamage(session, *bearn);
  }

  void PingHai() const { Transfer("Ping Hai", Named("Nationalist China"), Major(MC::mcJapan)); }
  void DenmarkAndNorwayToGermany() const {
    Transfer({"Niels Juel", "Peder Skram"}, Named("Denmark"), Major(MC::mcGermany));
    Transfer({"Harald Haarfagre", "Tordenskjold"}, Named("Norway"), Major(MC::mcGermany));
  }
  void GreeceToCommonwealth() const {
    Transfer("Georgios Averof", Named("Greece"), Major(MC::mcCommonwealth));
  }
  void DalmacijaToItaly() const { Transfer("Dalmacija", Named("Yugoslavia"), Major(MC::mcItaly)); }

  // Missed the Bus, and the three later scenarios with the Greek ship and
  // the Dalmacija.
  void MissedTheBus(bool Later) const {
    GiveBearnToUnitedStates();
    if (Later) {
      GreeceToCommonwealth();
      DalmacijaToItaly();
    }
    DenmarkAndNorwayToGermany();
    // These ships are looked up among France's units, and Vichy France must already exist as a
    // major power. If it does not, the whole list is skipped without a message.
    Transfer({"Strasbourg",       "Algérie",        "Marseillaise",    "Gloire",    "Gascogne",
              "Provence",         "Dunkerque",      "Richelieu",       "Jean Bart", "Colbert",
              "Dupleix",          "Foch",           "Suffren",         "Duquesne",  "Tourville",
              "La Galissonnière", "Jean de Vienne", "Georges Leygues", "Montcalm",  "Émile Bertin",
              "Primauguet"},
             Major(MC::mcFrance), Major(MC::mcVichyFrance));
    PingHai();
    DutchForcePoolOfDayOfInfamy();
  }

  Session& session;
  const CountryState& cs;

 private:
  void Unable(std::string_view Name, const TSubCountry& From, const TSubCountry& To) const {
    session.Messages().Show(platform::MessageKind::Error, political_setup_ids::kUnableToTransfer,
                            "Unable to transfer " + std::string(Name) + " from " + From.Name() +
                                " to " + To.Name() + ".");
  }
};

}  // namespace

// Runs every unit still in the table through the same TStartingPools. The pools are sorted after
// the loop, when no more units will be moved here.
void PlaceStartingUnits(Session& session) {
  TStartingPools pools(session);
  TUnitTable& units = *session.gameUnits;
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    if (units.GetDeleted(i)) continue;
    if (TUnit* unit = units.GetItem(i)) pools.Place(*unit);
  }
  if (session.setup.scenario != scDayOfInfamy) SortPoolStacks(session);
}

void RemoveStartingFactories(Session& session) {
  const TScenarioType s = session.setup.scenario;
  const bool twoInMoscow = s == scBruteForce || s == scDarkness || s == scDeclineAndFall;
  if (!twoInMoscow && s != scWakingGiant) return;
  const TNamedPlaces* places = session.map->NamedPlaces.get();
  if (places == nullptr) return;
  // Each entry costs its city one factory, so a city listed twice loses two. In scBruteForce the
  // list has eight entries and Moscow loses two; in scWakingGiant it has seven and Moscow loses
  // one.
  std::vector<std::string_view> cities{"Dnepropetrovsk", "Kalinin", "Kharkov", "Moscow"};
  if (twoInMoscow) cities.push_back("Moscow");
  cities.insert(cities.end(), {"Stalino", "Tula", "Vitebsk"});
  for (std::string_view city : cities) {
    const TSmallPoint hex = places->Of(city);
    // Skips a place whose hex is not on the map, which keeps RemoveOneFactory from being called
    // with bad coordinates.
    if (TMap::LegalHex(hex.x, hex.y)) RemoveOneFactory(session, hex);
  }
}

// Applies the transfers of the chosen scenario; one without a case leaves all ships as they are.
// Country units must already be loaded, since ships are found by name in the giver's list.
void TransferStartingShips(Session& session) {
  const TShipTransfers t(session);
  switch (session.setup.scenario) {
    case scGuadalcanal:
      t.PingHai();
      t.DutchForcePool({"Sumatra", "Tromp", "Jacob van Heemskerck"});
      break;
    case scDayOfInfamy:
      t.PingHai();
      t.DutchForcePoolOfDayOfInfamy();
      break;
    case scMissedTheBus:
      t.MissedTheBus(false);
      break;
    case scLebensraum:
    case scWakingGiant:
    case scBruteForce:
      t.MissedTheBus(true);
      break;
    case scDarkness:
      t.GiveBearnToUnitedStates();
      t.GreeceToCommonwealth();
      t.DenmarkAndNorwayToGermany();
      // French ships go straight to Germany and Italy here, without the transfer to Vichy France
      // that MissedTheBus makes.
      t.Transfer({"Gascogne", "Dupleix"}, t.Major(MC::mcFrance), t.Major(MC::mcGermany));
      t.Transfer({"Strasbourg", "La Galissonnière", "Jean de Vienne"}, t.Major(MC::mcFrance),
                 t.Major(MC::mcItaly));
      t.DalmacijaToItaly();
      t.PingHai();
      t.DutchForcePoolOfDayOfInfamy();
      break;
    case scDeclineAndFall:
      t.GiveBearnToUnitedStates();
      t.Transfer({"Andrea Doria", "Caio Duilio", "Giuseppe Garibaldi", "Duca degli Abruzzi",
                  "Raimondo Montecuccoli"},
                 t.Major(MC::mcItaly), t.Major(MC::mcCommonwealth));
      t.GreeceToCommonwealth();
      t.PingHai();
      t.DenmarkAndNorwayToGermany();
      t.Transfer({"Gascogne", "La Galissonnière", "Jean de Vienne"}, t.Major(MC::mcFrance),
                 t.Major(MC::mcGermany));
      t.Transfer({"Impero", "Taranto", "Conte di Cavour"}, t.Major(MC::mcItaly),
                 t.Major(MC::mcGermany));
      t.Transfer("De Zeven Provincien", t.Named("Netherlands"), t.Major(MC::mcGermany));
      // Here Italy gives ships to France. No ship in this case is named in two transfers, so the
      // order of these calls does not decide who ends up with it.
      t.Transfer({"Attilio Regolo", "Scipione Africano"}, t.Major(MC::mcItaly),
                 t.Major(MC::mcFrance));
      t.DutchForcePool({"Sumatra", "Tromp", "Jacob van Heemskerck"});
      break;
    case scGlobalWar:
      t.PingHai();
      break;
    default:
      break;
  }
}

}  // namespace veltrana
