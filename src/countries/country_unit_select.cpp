/*
 * Finds the units that satisfy a filter in the pools of one or more countries and answers one of
 * them at random. Most picks build a filter and hand it to Select, which walks the countries, lets
 * Gather collect the candidates and has Choose draw among them. A sub-country looks through its
 * own units only, while a major power runs through the whole country table, narrowed by
 * MajorSearches. Reform and territorial picks gather by their own rules and share just the final
 * draw. Picking leaves the unit in its pool, so the caller must move it before picking again or
 * may get the same one.
 */
#include "countries/country_unit_select.h"

#include <algorithm>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "game/setup_location.h"
#include "game/questions.h"
#include "units/air_unit.h"
#include "units/country_unit_list.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stack.h"
#include "world/map.h"

namespace veltrana {

namespace {

using enum TUnitType;

// What a major power's search needs to know of the filter beyond its answer.
enum class TSearchKind : std::uint8_t { skPlain, skMilitia, skASW, skTerritorialPool };

// With the defaults only the force pool is asked for. The three flags concern which units count;
// Kind matters only to a major power, where it changes which countries are searched.
struct TSelection {
  bool Ahead = false;
  bool IsConquered = false;
  bool IsReserve = false;
  TSearchKind Kind = TSearchKind::skPlain;
};

bool InSetup(const Session& session) {
  return PhaseNow(session) == TPhase::pSetup;
}

// A unit in one of the pools the selection asks for.
bool Available(const TUnit& U, const TSelection& S, bool Conquered) {
  // The force pool counts whatever the flags say, so a pick with Ahead or IsConquered can still
  // answer an ordinary pooled unit.
  if (U.InForcePool) return true;
  if (S.IsReserve && U.IsLandUnit() && U.InReserve(S.Ahead)) return true;
  if (S.Ahead && U.InFutureForcePool) return true;
  // Conquered comes in separately from S.IsConquered because Select switches it on for a major
  // power during the set-up.
  return Conquered && U.BeenConquered;
}

void Gather(const TSubCountry& Country, const TUnitFilter& UFilter, const TSelection& S,
            bool Conquered, bool AnyUnit, std::vector<TUnit*>& Found) {
  const TCountryUnitList& units = Country.CUnits();
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    TUnit* U = units.GetItem(i);
    // AnyUnit below waives the pool test but not this one: the filter must accept every candidate.
    if (U == nullptr || !UFilter(*U)) continue;
    if (AnyUnit || Available(*U, S, Conquered)) Found.push_back(U);
  }
}

TUnit* Choose(Session& session, const std::vector<TUnit*>& Found) {
  if (Found.empty()) return nullptr;
  // A lone candidate is returned without touching the dice; a number is drawn only for two or
  // more, for instance from 0 to 3 for four units.
  if (Found.size() == 1) return Found.front();
  const auto last = static_cast<std::int32_t>(Found.size()) - 1;
  return Found[static_cast<std::size_t>(session.Dice().GetRndRange(0, last))];
}

// Only a plain sub-country directly under the major power counts; one whose parent is another
// sub-country does not.
bool OwnSubCountry(const TMajorCountry& Major, const TGovernedArea& Area) {
  return Area.IsExactly(TCountryClass::SubCountry) && Area.Parent() == &Major;
}

// The countries a major power takes units from in this selection.
bool MajorSearches(const Session& session, const TMajorCountry& Major, const TGovernedArea& Area,
                   const TSelection& S) {
  const bool setup = InSetup(session);
  // Two searches escape the narrow set-up rule and fall through to the general one below: escort
  // picks, and Japanese militia when JapaneseMilitiaAnyCountry is on. With that option off,
  // Japan's militia come from Formosa alone.
  if (setup && S.Kind != TSearchKind::skASW) {
    const bool japanMilitia =
        S.Kind == TSearchKind::skMilitia && Major.Value == TMajorCountries::mcJapan;
    // The major power's own units, its sub-countries' among them (the
    // Commonwealth's members, the two Chinas, the German SS).
    if (!japanMilitia) return &Area == &Major || OwnSubCountry(Major, Area);
    if (!session.setup.JapaneseMilitiaAnyCountry) {
      return Countries().Is(&Area, TNamedCountry::ncFormosa);
    }
  }
  const TSubCountry* sub = Area.AsSubCountry();
  if (sub == nullptr) return false;
  // In Barbarossa, Italy stays open to the search even when LegalCountry denies it, but it must
  // still pass the ownership tests below.
  const bool italyAnyway = session.setup.scenario == TScenarioType::scBarbarossa &&
                           Countries().Is(&Area, TMajorCountries::mcItaly);
  if (!Area.LegalCountry() && !italyAnyway) return false;
  // Reached only outside the set-up, since the branch above has already answered for this kind
  // during it. Control of territorials decides here, not the stored relation, and even the major
  // power's own area has to pass.
  if (S.Kind == TSearchKind::skTerritorialPool) {
    return sub->ControllingTerritorialCountry() == &Major;
  }
  return &Area == &Major || Major.StoredRelation(Area.ID) == TRelations::crForcePool;
}

TUnit* Select(Session& session, const TSubCountry& Country, const TUnitFilter& UFilter,
              const TSelection& S) {
  std::vector<TUnit*> found;
  const bool setup = InSetup(session);
  const TMajorCountry* major = Country.AsMajorCountry();
  if (major == nullptr) {
    // A sub-country in the set-up with IsConquered set gets AnyUnit, so units outside every pool
    // become candidates too. Outside the set-up the same flag adds only conquered units.
    Gather(Country, UFilter, S, S.IsConquered, setup && S.IsConquered, found);
    return Choose(session, found);
  }
  // This applies even to picks that leave IsConquered off, such as PickUnit. Filters that test
  // InForcePool themselves still keep out conquered units that are not in the force pool.
  const bool conquered = S.IsConquered || setup;
  const TCountryTable& all = Countries().AllCountries;
  for (int i = 0; i < all.Count(); ++i) {
    const TGovernedArea* area = all.GetItem(i);
    if (area == nullptr || !MajorSearches(session, *major, *area, S)) continue;
    // A major power takes only pooled, conquered or reserve units, in the
    // set-up too: a unit already set up is never picked again.
    if (const TSubCountry* sub = area->AsSubCountry()) {
      Gather(*sub, UFilter, S, conquered, false, found);
    }
  }
  return Choose(session, found);
}

// Leaves all pool flags off, so callers that need future, conquered or reserve units must go
// through SelectUnit or fill a TSelection themselves.
TUnit* SelectWith(Session& session, const TSubCountry& Country, const TUnitFilter& UFilter,
                  TSearchKind Kind = TSearchKind::skPlain) {
  TSelection S;
  S.Kind = Kind;
  return Select(session, Country, UFilter, S);
}

bool IsReplacementShip(const TUnit& U) {
  const auto* naval = dynamic_cast<const TNavalUnit*>(&U);
  return naval != nullptr && naval->Replacement();
}

// Whether a sub-country fits a territorial set-up location (1 or 0); -1 for
// a kind of location that admits no territorials.
int FitsTerritorialLocation(const Session& session, const TSubCountry& Sub,
                            const TSetupLocation& Loc) {
  using enum TSetupLocationType;
  // The answer -1 depends on the location type alone, never on the country, which lets
  // PickTerritorialUnit give up at the first one.
  switch (Loc.LType) {
    case lAny:
    case lFascistTide:
      return 1;
    case lEurope:
    case lEuropeNotRumania:
      return Sub.Europe || Sub.Africa;
    case lEuropeAsia:
      return Sub.Europe || Sub.Asia;
    case lPacificAsia:
      return Sub.Pacific || Sub.Asia;
    case lAfrica:
      return Sub.Africa;
    case lCountryCity: {
      const CountryState& countries = Countries();
      // Bounded by the count and by the container's size, so a count larger than the list cannot
      // read past its end.
      for (int i = 0; i < Loc.CountryCount && i < static_cast<int>(Loc.CountryInfo.size()); ++i) {
        const TCountryID id = Loc.CountryInfo[static_cast<std::size_t>(i)].Country;
        if (id == Sub.ID) return 1;
        // ncAOI also fits when the location names any member of AOICountries, not just ncAOI
        // itself.
        if (countries.Is(&Sub, TNamedCountry::ncAOI) && countries.AOICountries.test(id)) return 1;
      }
      // The city is a second chance after no listed country matched; without a name or a map there
      // is nothing to look up and the country does not fit.
      if (Loc.CityName.empty() || session.map == nullptr) return 0;
      std::int32_t column = 0, row = 0;
      // What counts is the country of the hex where the city was found, which is compared with Sub
      // and not with Loc.CityCountry.
      return session.map->FindCityInCountry(Loc.CityName, Loc.CityCountry, column, row, false) &&
             session.map->GetHexCountryID(column, row) == Sub.ID;
    }
    default:
      return -1;
  }
}

}  // namespace

// Kind stays skPlain, so a militia or territorial filter passed in here does not get the special
// country search that PickLandUnit and PickUnitForcePool ask for.
TUnit* SelectUnit(Session& session, const TSubCountry& Country, const TUnitFilter& UFilter,
                  bool Ahead, bool IsConquered, bool IsReserve) {
  TSelection S;
  S.Ahead = Ahead;
  S.IsConquered = IsConquered;
  S.IsReserve = IsReserve;
  return Select(session, Country, UFilter, S);
}

TUnit* PickUnit(Session& session, const TSubCountry& Country, const TUnitFilter& UFilter) {
  return SelectUnit(session, Country, UFilter, false, false, false);
}
TUnit* PickUnitAhead(Session& session, const TSubCountry& Country, const TUnitFilter& UFilter) {
  return SelectUnit(session, Country, UFilter, true, false, false);
}
TUnit* PickUnitConquered(Session& session, const TSubCountry& Country, const TUnitFilter& UFilter) {
  return SelectUnit(session, Country, UFilter, false, true, false);
}
TUnit* PickUnitReserve(Session& session, const TSubCountry& Country, const TUnitFilter& UFilter) {
  return SelectUnit(session, Country, UFilter, false, false, true);
}

TUnit* PickUnitForcePool(Session& session, const TSubCountry& Country, TForcePool ForcePool) {
  const auto filter = [ForcePool](const TUnit& U) {
    return U.Legal() && U.ForcePool() == ForcePool;
  };
  // For territorials a major power outside the set-up searches the countries whose territorials it
  // controls, instead of those related to it by crForcePool.
  return SelectWith(session, Country, filter,
                    ForcePool == TForcePool::fpTerritorial ? TSearchKind::skTerritorialPool
                                                           : TSearchKind::skPlain);
}

TUnit* PickAirUnit(Session& session, const TSubCountry& Country, TUnitType UT,
                   std::uint8_t UBaseCost, std::uint8_t UClass) {
  const bool anyCost = UT == utCarrierAir || UT == utVWeapon;
  const auto filter = [=](const TUnit& U) {
    if (U.UnitType() != UT || !U.InForcePool) return false;
    const auto* air = dynamic_cast<const TAirUnit*>(&U);
    if (air == nullptr) return false;
    if (!anyCost && air->BaseCost() != UBaseCost) return false;
    // A UClass of 2 admits classes up to 2, while 0 switches the cap off, so class 0 alone cannot
    // be requested.
    return UClass == 0 || air->AClass() <= UClass;
  };
  return SelectWith(session, Country, filter);
}

TUnit* PickArtilleryUnit(Session& session, const TSubCountry& Country) {
  return SelectWith(session, Country, [](const TUnit& U) {
    // Depends on the order of the TUnitType enumerators: a type inserted between these two would
    // be picked as artillery as well.
    return InRange(U.UnitType(), utArtillery, utMotorizedHeavyAntiAir) && U.InForcePool;
  });
}

TUnit* PickEngineerUnit(Session& session, const TSubCountry& Country) {
  return SelectWith(session, Country, [](const TUnit& U) {
    return InRange(U.UnitType(), utEngineer, utMarineEngineer) && U.InForcePool;
  });
}

TUnit* PickHeadquarters(Session& session, const TSubCountry& Country, const std::string& Name) {
  // The filter has no InForcePool test of its own, so a major power in the set-up can also be
  // given a conquered headquarters of that name.
  return SelectWith(session, Country,
                    [&Name](const TUnit& U) { return IsHQType(U.UnitType()) && U.Name() == Name; });
}

TUnit* PickLandUnit(Session& session, const TSubCountry& Country, TUnitType UT, bool IsSmall) {
  const auto filter = [=](const TUnit& U) {
    if (U.UnitType() != UT || U.Small() != IsSmall || !U.InForcePool) return false;
    const auto* land = dynamic_cast<const TLandUnit*>(&U);
    // Reserve status is read only from a TLandUnit; a unit of another class that matched type and
    // size is let through.
    return land == nullptr || land->Reserve() != TLandReserve::lrCBV;
  };
  // The militia kind changes the search only for Japan in the set-up; other powers get the same
  // countries as with skPlain.
  return SelectWith(session, Country, filter,
                    UT == utMilitia ? TSearchKind::skMilitia : TSearchKind::skPlain);
}

TUnit* PickNamedUnit(Session& session, const TSubCountry& Country, const std::string& Name) {
  return SelectWith(session, Country, [&Name](const TUnit& U) { return U.Name() == Name; });
}

TUnit* PickNavalAirUnit(Session& session, const TSubCountry& Country, TUnitType UT) {
  return SelectWith(session, Country,
                    [UT](const TUnit& U) { return U.UnitType() == UT && U.InForcePool; });
}

TUnit* PickSynthOilUnit(Session& session, const TSubCountry& Country) {
  // The borrowed filter compares nothing but the type and the force pool, so it serves utSynthOil
  // equally well.
  return PickNavalAirUnit(session, Country, utSynthOil);
}

TUnit* PickNavalUnit(Session& session, const TSubCountry& Country, TUnitType UT) {
  // skASW matters only in the set-up, where it lets a major power look beyond its own units to the
  // other countries it may draw from.
  if (UT == utASWEscort) {
    return SelectWith(
        session, Country,
        [](const TUnit& U) {
          return (U.UnitType() == utASWEscort || U.UnitType() == utASWCarrier) && U.InForcePool;
        },
        TSearchKind::skASW);
  }
  return SelectWith(session, Country,
                    [UT](const TUnit& U) { return U.UnitType() == UT && U.InForcePool; });
}

TUnit* PickNavalUnitCountry(Session& session, const TSubCountry& Country, TUnitType UT,
                            const TSubCountry& C) {
  // Country decides whose lists are searched; C only restricts the result to units whose source
  // country it is.
  const TCountryID source = C.ID;
  return SelectWith(session, Country, [=](const TUnit& U) {
    return U.UnitType() == UT && U.InForcePool && U.SourceCountry() == source;
  });
}

TUnit* PickShip(Session& session, const TSubCountry& Country, const std::string& Name) {
  return SelectWith(session, Country, [&Name](const TUnit& U) {
    return IsNavalType(U.UnitType()) && U.Name() == Name;
  });
}

TUnit* PickShipReplacement(Session& session, const TSubCountry& Country, const std::string& Name) {
  return SelectWith(session, Country, [&Name](const TUnit& U) {
    return IsNavalType(U.UnitType()) && U.Name() == Name && IsReplacementShip(U);
  });
}

TUnit* PickShipNotReplacement(Session& session, const TSubCountry& Country, const std::string& Name,
                              bool LightCruiser) {
  const auto filter = [&Name, LightCruiser](const TUnit& U) {
    if (!IsNavalType(U.UnitType()) || U.Name() != Name || IsReplacementShip(U)) return false;
    // With LightCruiser off any naval type passes, light cruisers included; with it on nothing
    // else does.
    return !LightCruiser || U.UnitType() == utLightCruiser;
  };
  TSelection S;
  // For a sub-country in the set-up this opens the search to a ship of that name outside the
  // pools, because Select then skips the pool test.
  S.IsConquered = true;
  return Select(session, Country, filter, S);
}

std::unique_ptr<TUnitStack> ReformStack(const TSubCountry& Country, const TLandUnit& Mot_Unit,
                                        const TLandUnit& Other_Unit) {
  auto stack = std::make_unique<TUnitStack>();
  if (OptionOn(TOptionalRule::UnlimitedBreakdown)) return stack;
  const TSubCountry* country = &Country;
  const CountryState& countries = Countries();
  if (countries.Is(&Country, TMajorCountries::mcGermany)) {
    const TGovernedArea* ss = countries.Named(TNamedCountry::ncGermanSS);
    // Only the motorized division's country is examined: if it is the SS, the corps come from the
    // SS list, whatever the other division belongs to.
    if (ss != nullptr && Mot_Unit.Country() == ss->ID && ss->AsSubCountry() != nullptr) {
      country = ss->AsSubCountry();
    }
  }
  // Divisions of combat 2 and 1 give 4 + 2 - 1 = 5, so corps of up to 5 qualify. Two divisions of
  // combat 0 would give -1, which is raised to 0 and leaves only corps of combat 0.
  const int limit = std::max(0, 2 * Other_Unit.Combat() + 2 * Mot_Unit.Combat() - 1);
  const auto pass = [&](TUnitType type) {
    const TCountryUnitList& units = country->CUnits();
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      TUnit* U = units.GetItem(i);
      const auto* land = dynamic_cast<const TLandUnit*>(U);
      // An empty list entry also ends here, since the cast of a null pointer is null.
      if (land == nullptr || land->UnitType() != type || !land->InForcePool || land->Small() ||
          land->Combat() > limit) {
        continue;
      }
      stack->Append(U);
    }
  };
  pass(Other_Unit.UnitType());
  // Infantry is a fallback, never an addition: a single corps of the other division's type is
  // enough to shut it out.
  if (stack->Count() == 0) pass(utInfantry);
  return stack;
}

TUnit* PickReformUnit(Session& session, const TSubCountry& Country, const TLandUnit* M_Unit,
                      const TLandUnit* O_Unit) {
  if (M_Unit == nullptr || O_Unit == nullptr) return nullptr;
  // The candidates are exactly those of ReformStack, so a list shown from it matches what can be
  // drawn here.
  const std::unique_ptr<TUnitStack> stack = ReformStack(Country, *M_Unit, *O_Unit);
  std::vector<TUnit*> found;
  for (std::int32_t i = 0; i < stack->Count(); ++i) found.push_back(stack->GetItem(i));
  return Choose(session, found);
}

TUnit* PickTerritorialUnit(Session& session, const TSubCountry& Country,
                           const TSetupLocation& Loc) {
  std::vector<TUnit*> found;
  const TCountryTable& all = Countries().AllCountries;
  for (int i = 0; i < all.Count(); ++i) {
    const TGovernedArea* area = all.GetItem(i);
    const TSubCountry* sub = area != nullptr ? area->AsSubCountry() : nullptr;
    if (sub == nullptr || !sub->LegalCountry() ||
        sub->ControllingTerritorialCountry() != &Country) {
      continue;
    }
    const int fits = FitsTerritorialLocation(session, *sub, Loc);
    // The message appears only once a controlled legal country has been reached; a power that
    // controls none gets a silent null even for an unsuitable location.
    if (fits < 0) {
      ShowErrorMessage(session, "IllegalTerritorialSetupArea", "Illegal territorial setup area.");
      return nullptr;
    }
    if (fits == 0) continue;
    const TCountryUnitList& units = sub->CUnits();
    for (std::int32_t k = 0; k < units.Count(); ++k) {
      TUnit* U = units.GetItem(k);
      if (U != nullptr && U->UnitType() == utTerritorial && U->InForcePool) found.push_back(U);
    }
  }
  // All fitting countries share one draw, so a country with three pooled territorials is three
  // times as likely to supply the unit as a country with one.
  return Choose(session, found);
}

// The two tables are read at the same index, so each column is one partisan and their order must
// stay matched. Combat rises along the table, and limiting the roll to the first n columns keeps
// the stronger partisans for later years.
void PickPartisanValues(Session& session, std::uint8_t& CombatFactor, std::uint8_t& MoveFactor) {
  static constexpr std::uint8_t kCombat[15] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 3, 3, 4};
  static constexpr std::uint8_t kMove[15] = {1, 2, 2, 3, 3, 1, 2, 2, 3, 1, 2, 3, 2, 3, 2};
  const TKROVGame* game = session.Game();
  const int year = game != nullptr ? game->Date().Year : session.setup.currentScenario.StartYear;
  // From 1935 to 1938 n is 1, 2, 3 and 5, which reaches only combat 0; from 1939 to 1942 it is 7,
  // 9, 11 and 13. Any other year, including one before 1935, uses all 15 columns.
  int n = 15;
  if (year >= 1935 && year <= 1938) {
    n = year == 1938 ? 5 : year - 1934;
  } else if (year >= 1939 && year <= 1942) {
    n = 7 + 2 * (year - 1939);
  }
  // In 1941 the roll runs from 0 to 10, and a 10 gives combat 2 and movement 2.
  const std::int32_t r = RollDice(session, "Pick Partisan Unit", 0, n - 1);
  // Keeps the index inside both tables whatever number the roll returns.
  const auto index = static_cast<std::size_t>(std::clamp<std::int32_t>(r, 0, 14));
  CombatFactor = kCombat[index];
  MoveFactor = kMove[index];
}

}  // namespace veltrana
