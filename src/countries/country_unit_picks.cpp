/*
 * Supplies counters that a rule asks for by kind instead of drawing them from a force pool. Build
 * points, divisions, forts, special units and convoys go through Spare first and are built new
 * only when it answers null; oil and factory counters are built new each time. A spare has served
 * before, so the picks that have values of their own write them onto it before returning it.
 */
#include "countries/country_unit_picks.h"

#include <string>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_units.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"
#include "units/unit_reuse.h"

namespace veltrana {

namespace {

std::uint16_t GameYear() {
  const Session& session = CurrentSession();
  if (const TKROVGame* game = session.Game()) return game->Date().Year;
  return session.setup.currentScenario.StartYear;
}

// Whose plain factories a country's are: the Commonwealth's are the United
// Kingdom's, China's Nationalist China's.
TCountryID FactoryOwner(const TSubCountry& Country) {
  const CountryState& countries = Countries();
  // When the table lacks the named country, the counter stays with the country that asked, so a
  // usable id comes back either way.
  const auto id = [&countries](TNamedCountry nc, TCountryID otherwise) {
    const TGovernedArea* area = countries.Named(nc);
    return area != nullptr ? area->ID : otherwise;
  };
  if (countries.Is(&Country, TMajorCountries::mcCommonwealth))
    return id(TNamedCountry::ncUnitedKingdom, Country.ID);
  if (countries.Is(&Country, TMajorCountries::mcChina))
    return id(TNamedCountry::ncNationalistChina, Country.ID);
  return Country.ID;
}

// A spare counter of the type made the country's own again; null while new
// counters are made.
template <class T>
T* Spare(TUnitType Type, const TSubCountry& Country) {
  auto* spare = dynamic_cast<T*>(SpareUnit(Type));
  // The country changes here, before the callers write their own values, so those values have the
  // last word.
  if (spare != nullptr) ReUseTemporaryUnit(*spare, Country.ID);
  return spare;
}

}  // namespace

TBuildPoints* PickBuildPoints(TSubCountry& Country, std::uint8_t Pts) {
  if (auto* spare = Spare<TBuildPoints>(TUnitType::utBuildPoints, Country)) {
    spare->SetPoints(Pts);
    return spare;
  }
  return new TBuildPoints(Country.ID, Pts);
}

TLandUnit* PickDivision(TSubCountry& Country, TUnitType Unit_Type, std::uint8_t CombatValue,
                        std::uint8_t MovementValue) {
  TLandUnit* unit = Spare<TLandUnit>(Unit_Type, Country);
  if (unit != nullptr) {
    // The constructor in the other branch takes the small flag and the year as arguments, so a
    // spare must be given both by hand. Combat, movement and reserve are set below for either
    // kind.
    unit->SetSmall(true);
    unit->SetYear(GameYear());
  } else {
    unit = new TLandUnit("", true, Country.ID, Unit_Type, GameYear());
  }
  unit->SetCombat(CombatValue);
  unit->SetMove(MovementValue);
  unit->SetReserve(TLandReserve::lrNone);
  return unit;
}

TFortUnit* PickFort(TSubCountry& Country, TUnitType UnitType) {
  if (auto* spare = Spare<TFortUnit>(UnitType, Country)) return spare;
  return new TFortUnit(Country.ID, UnitType);
}

TSpecialUnit* PickSpecial(TSubCountry& Country, TUnitType Unit_Type) {
  if (auto* spare = Spare<TSpecialUnit>(Unit_Type, Country)) {
    spare->SetYear(1936);
    return spare;
  }
  return new TSpecialUnit(Country.ID, 1936, Unit_Type);
}

TDamagedOilUnit* PickOil(const TSubCountry& Country) {
  return new TDamagedOilUnit(Country.ID, GameYear());
}

TFactoryUnit* PickFactory(const TSubCountry& Country, bool IsMoving, bool IsPermanent,
                          bool IsDamaged, std::uint8_t FIndx) {
  // Moving is tested before damaged, so a call with both flags set yields a moving factory. Only
  // the plain factory goes through FactoryOwner.
  if (IsMoving) return new TMovingFactoryUnit(Country.ID, FIndx, GameYear(), IsPermanent);
  if (IsDamaged) return new TDamagedFactoryUnit(Country.ID, FIndx, GameYear(), IsPermanent);
  return new TFactoryUnit(FactoryOwner(Country), FIndx, GameYear(), IsPermanent);
}

TUnit* ApplyCreateFactory(Session& session, const TRL_UCrF& record) {
  const TGovernedArea* area =
      HasCountries() ? Countries().AllCountries.GetItem(record.CNum) : nullptr;
  const TSubCountry* country = area != nullptr ? area->AsSubCountry() : nullptr;
  // A session without countries, an empty table entry and an area that is no sub-country all end
  // here: one trace line, no counter made, null answered.
  if (country == nullptr) {
    session.Trace().Line("[UseGRL]: UCrF names no country that fields units: " +
                         std::to_string(record.CNum));
    return nullptr;
  }
  // Flag means moving, Flag2 permanent and Flag3 damaged; Value is the factory index.
  return PickFactory(*country, record.Flag, record.Flag2, record.Flag3, record.Value);
}

TNavalUnit* PickConvoy(TSubCountry& Country, std::uint8_t Pts) {
  auto* convoy = Spare<TNavalUnit>(TUnitType::utConvoy, Country);
  if (convoy) {
    convoy->SetName("");
    convoy->SetYear(1936);
  } else {
    convoy = new TNavalUnit("", Country.ID, TUnitType::utConvoy, 1936);
  }
  // A new and a spare convoy both pass through these settings, so no factor of earlier use
  // survives. Pts is the only one that differs from convoy to convoy.
  convoy->SetAttack(0);
  convoy->SetDefense(10);
  convoy->SetAntiAir(0);
  convoy->SetBombardment(0);
  convoy->SetNavalSupply(0);
  convoy->SetMove(3);
  convoy->SetRange(3);
  convoy->SetCost2(0);
  convoy->SetConvoy(Pts);
  return convoy;
}

}  // namespace veltrana
