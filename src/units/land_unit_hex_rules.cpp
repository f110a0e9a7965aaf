// The land unit's rules that look at the hexes around it: invading,
// unloading into and attacking a hex, HQ reorganisation, and the break-down
// of corps into divisions and their reform.
//
// The zones of control, cooperation and enmity of units (the unit
// relations), the occupation of hexes, the movement costs and the country's
// choice of a corps to reform are not built yet: where an answer needs them
// the rule raises ERuleNotBuilt, after every test it can make without.

#include <algorithm>
#include <stdexcept>

#include "countries/country_state.h"
#include "countries/country_unit_select.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "standins/movement.h"
#include "standins/units.h"
#include "units/air_unit.h"
#include "units/country_unit_list.h"
#include "units/land_unit.h"
#include "units/recording_procedures.h"
#include "units/unit_game_moment.h"
#include "units/unit_hex_units.h"
#include "units/unit_map.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"
#include "world/map_queries.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

using enum TUnitType;

// The types whose corps break down into divisions and reform from them.
bool BreaksDown(TUnitType t) {
  switch (t) {
    case utInfantry:
    case utCavalry:
    case utParatroop:
    case utMarine:
    case utMountain:
    case utMotorized:
    case utMechanized:
    case utArmor:
      return true;
    default:
      return false;
  }
}

bool IsCountry(const TUnit& U, TNamedCountry nc) {
  return Countries().Is(U.CountryObject(), nc);
}
bool IsCountry(const TUnit& U, TMajorCountries mc) {
  return Countries().Is(U.CountryObject(), mc);
}

// German divisions serve the German SS and the other way round.
bool SameArmy(const TUnit& A, const TUnit& B) {
  if (A.Country() == B.Country()) return true;
  const auto german = [](const TUnit& U) {
    return IsCountry(U, TMajorCountries::mcGermany) || IsCountry(U, TNamedCountry::ncGermanSS);
  };
  return german(A) && german(B);
}

// The major power a corps breaks down for: China for Nationalist China, the
// USSR for Communist China, the Commonwealth for its members, Germany for
// the German SS, else the country itself.
const TMajorCountry* BreakDownPower(const TUnit& U) {
  const CountryState& cs = Countries();
  TGovernedArea* country = U.CountryObject();
  if (!country) return nullptr;
  if (cs.Is(country, TNamedCountry::ncNationalistChina)) return cs.Major(TMajorCountries::mcChina);
  if (cs.Is(country, TNamedCountry::ncCommunistChina)) return cs.Major(TMajorCountries::mcUSSR);
  if (cs.CommonwealthMembers.test(country->ID)) return cs.Major(TMajorCountries::mcCommonwealth);
  if (cs.Is(country, TNamedCountry::ncGermanSS)) return cs.Major(TMajorCountries::mcGermany);
  return country->AsMajorCountry();
}

bool AdjacentToSeaArea(const TUnit& U, TSmallPoint Hex) {
  Session& session = U.GameSession();
  if (!session.seaAreas || U.SeaArea() >= session.seaAreas->Count()) return false;
  THexList& hexes = session.seaAreas->GetItem(U.SeaArea())->AdjacentHexes();
  for (std::int32_t i = 0; i < hexes.Count(); ++i) {
    if (hexes.GetItem(i) == Hex) return true;
  }
  return false;
}

bool LandHex(TSmallPoint Hex) {
  return Hex.x >= 0 && Hex.x < kMapColumns && Hex.y >= 0 && Hex.y < kMapRows &&
         UnitMap().GetWeatherTerrain(Hex) != TTerrainTypes::teSea;
}

}  // namespace

std::string TLandUnit::GetName() const {
  return TNamedObject::GetName();
}

// --- Break-down and reform ----------------------------------------------------------

void TLandUnit::CalculateDivisionFactors(std::int32_t& NewC1, std::int32_t& NewC2,
                                         std::int32_t& NewM2, std::int32_t& NewMM) const {
  const std::int32_t c = Combat();
  NewC1 = ((c + 1) / 2 + 1) / 2;
  NewC2 = ((c + 1) / 2) / 2;
  const std::int32_t m = Move();
  switch (UnitType()) {
    case utInfantry:
    case utParatroop:
    case utMarine:
    case utMountain:
      NewM2 = m;
      NewMM = m + 1;
      break;
    case utCavalry:
    case utMotorized:
      NewM2 = m - 1;
      NewMM = m;
      break;
    case utMechanized:
    case utArmor:
      NewM2 = m < 6 ? m - 2 : 3;
      NewMM = m < 6 ? m - 1 : 4;
      break;
    default:
      break;
  }
}

bool TLandUnit::DivisionsAvailable(std::vector<TLandUnit*>& SameTypeDivs,
                                   std::vector<TLandUnit*>& InfMotDivs) const {
  SameTypeDivs.clear();
  InfMotDivs.clear();
  Session& session = GameSession();
  const CountryState& cs = Countries();
  const bool ss = IsCountry(*this, TNamedCountry::ncGermanSS);
  if (OptionOn(TOptionalRule::UnlimitedBreakdown)) {
    // The divisions are made on the spot, on every computer through their
    // records.
    std::int32_t c1 = 0, c2 = 0, m2 = 0, mm = 0;
    CalculateDivisionFactors(c1, c2, m2, mm);
    const auto make = [&](TCountryID Country, TUnitType Type, std::int32_t Combat_,
                          std::int32_t Move_, std::vector<TLandUnit*>& Into) {
      TUnit* made = CreateUnitInTransaction(session, Country, Type,
                                            static_cast<std::uint8_t>(std::max(Combat_, 0)),
                                            static_cast<std::uint8_t>(std::max(Move_, 0)));
      if (auto* division = dynamic_cast<TLandUnit*>(made)) Into.push_back(division);
    };
    make(Country(), UnitType(), c1, Move(), SameTypeDivs);
    make(Country(), utMotorized, c2, mm, InfMotDivs);
    make(Country(), utInfantry, c2, m2, InfMotDivs);
    if (ss) {
      const TCountryID germany = cs.Major(TMajorCountries::mcGermany)->ID;
      make(germany, utMotorized, c2, mm, InfMotDivs);
      make(germany, utInfantry, c2, m2, InfMotDivs);
    }
    return true;
  }
  const std::int32_t a = (Combat() + 1) / 2;
  TGovernedArea* country = CountryObject();
  if (country && cs.CommonwealthMembers.test(country->ID)) {
    country = cs.Named(TNamedCountry::ncUnitedKingdom);
  }
  const auto scan = [&](TGovernedArea* Area, bool SameType) {
    TSubCountry* sub = Area ? Area->AsSubCountry() : nullptr;
    if (!sub) return;
    const TCountryUnitList& list = CountryUnits(*sub);
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      auto* division = dynamic_cast<TLandUnit*>(list.GetItem(i));
      if (!division || !division->Small()) continue;
      if (!division->InForcePool && division->UnitPlace() != TUnitPlacement::upDestroyed) continue;
      if (division->Combat() >= a) continue;
      const TUnitType t = division->UnitType();
      if (SameType && t == UnitType()) SameTypeDivs.push_back(division);
      if (t == utInfantry || t == utMotorized) InfMotDivs.push_back(division);
    }
  };
  scan(country, true);
  if (ss) scan(cs.Major(TMajorCountries::mcGermany), false);
  if (SameTypeDivs.empty() || InfMotDivs.empty()) return false;
  if (SameTypeDivs.size() == 1 && InfMotDivs.size() == 1 && SameTypeDivs[0] == InfMotDivs[0]) {
    return false;
  }
  if (SameTypeDivs.size() == 1) {
    const auto last = std::find(InfMotDivs.rbegin(), InfMotDivs.rend(), SameTypeDivs[0]);
    if (last != InfMotDivs.rend()) InfMotDivs.erase(std::next(last).base());
  }
  for (const TLandUnit* same : SameTypeDivs) {
    for (const TLandUnit* other : InfMotDivs) {
      if (same->Combat() + other->Combat() <= a) return true;
    }
  }
  return false;
}

bool TLandUnit::CanBreakDown() const {
  if (!OnMap || !HasCountries()) return false;
  const TMajorCountry* power = BreakDownPower(*this);
  if (!power || !OptionOn(TOptionalRule::Divisions)) return false;
  if (!BreaksDown(UnitType()) || Small() || Combat() <= 2 || !OnLand()) return false;
  if (CountMapUnitsAt(GameSession(), Hex(), [](const TUnit& U) { return U.IsLandUnit(); }) >= 3)
    return false;
  const TPhase phase = PhaseNow(GameSession());
  if (phase != TPhase::pSetup && phase != TPhase::pBreakDown) return false;
  if (!OptionOn(TOptionalRule::UnlimitedBreakdown)) {
    std::vector<TLandUnit*> same, infMot;
    if (!DivisionsAvailable(same, infMot)) return false;
  }
  // Breaking down is refused in an enemy zone of control.
  if (phase == TPhase::pBreakDown) PendingUnitRelations("CanBreakDown");
  return true;
}

bool TLandUnit::CanReform() const {
  if (!HasCountries() || !OptionOn(TOptionalRule::Divisions) || !Small()) return false;
  const bool unlimited = OptionOn(TOptionalRule::UnlimitedBreakdown);
  if (UnitType() != utMotorized && !unlimited) return false;
  if (unlimited && UnitIDRead() != 0) return false;
  if (!OnMap) return false;
  const auto partnerOf = [&](const TUnit& U) {
    return &U != this && U.IsLandUnit() && U.Small() && BreaksDown(U.UnitType()) &&
           SameArmy(*this, U) && (!unlimited || U.UnitIDRead() == 0);
  };
  std::vector<const TLandUnit*> partners;
  FindMapUnitAt(GameSession(), Hex(), [&](const TUnit& U) {
    if (partnerOf(U)) partners.push_back(static_cast<const TLandUnit*>(&U));
    return false;
  });
  if (partners.empty()) return false;
  if (!unlimited) {
    // Only whether some corps exists: nothing is drawn.
    const TGovernedArea* area = Countries().AllCountries.GetItem(Country());
    const TSubCountry* country = area != nullptr ? area->AsSubCountry() : nullptr;
    const bool corpsExists =
        country != nullptr &&
        std::any_of(partners.begin(), partners.end(), [&](const TLandUnit* partner) {
          return ReformStack(*country, *this, *partner)->Count() > 0;
        });
    if (!corpsExists) return false;
    if (PhaseNow(GameSession()) != TPhase::pSetup) PendingUnitRelations("CanReform");
    return true;
  }
  // Some broken-down corps that the two divisions make again.
  const auto reformsInto = [](const TLandUnit& Corps, const TLandUnit& Same,
                              const TLandUnit& Other) {
    std::int32_t c1 = 0, c2 = 0, m2 = 0, mm = 0;
    Corps.CalculateDivisionFactors(c1, c2, m2, mm);
    const bool sameFits = Same.Country() == Corps.Country() &&
                          Same.UnitType() == Corps.UnitType() && Same.Combat() == c1 &&
                          Same.Move() == Corps.Move();
    const bool otherFits = SameArmy(Other, Corps) && Other.Combat() == c2 &&
                           ((Other.UnitType() == utInfantry && Other.Move() == m2) ||
                            (Other.UnitType() == utMotorized && Other.Move() == mm));
    return sameFits && otherFits;
  };
  const TUnitStack* brokenDown =
      GameSession().unitStacks ? GameSession().unitStacks->BrokenDownStack.get() : nullptr;
  bool found = false;
  for (std::int32_t i = 0; brokenDown && !found && i < brokenDown->Count(); ++i) {
    const auto* corps = dynamic_cast<const TLandUnit*>(brokenDown->GetItem(i));
    if (!corps) continue;
    for (const TLandUnit* partner : partners) {
      if (reformsInto(*corps, *this, *partner) || reformsInto(*corps, *partner, *this)) {
        found = true;
        break;
      }
    }
  }
  if (!found) return false;
  // Reforming is refused in an enemy zone of control, but in the set-up.
  if (PhaseNow(GameSession()) != TPhase::pSetup) PendingUnitRelations("CanReform");
  return true;
}

// --- HQ reorganisation ----------------------------------------------------------------

bool TLandUnit::CanReorganize() const {
  if (!OnLand() || !IsHQType(UnitType()) || Disrupted()) return false;
  const TKROVGame* game = GameSession().Game();
  const TMajorCountry* power = ControllingMajorPower();
  if (!game || !power || power->Side() != game->FPhasingSide ||
      power->Action_Choice == TMPAction::aPass) {
    return false;
  }
  // The hexes the HQ reaches go by the zones of control and neutral hexes,
  // and the units it may reorganise by cooperation.
  PendingUnitRelations("CanReorganize");
}

// --- Invading, unloading and attacking ---------------------------------------------------

bool TLandUnit::CanInvadeIntoHex(TSmallPoint Hex) const {
  if (!LandHex(Hex) || !AtSea || !AdjacentToSeaArea(*this, Hex)) return false;
  const Session& session = GameSession();
  if (!session.map || !session.map->InvasionHex(Hex.x, Hex.y) ||
      const_cast<TMap&>(*session.map).GetNotInvadable(Hex.x, Hex.y, SeaArea())) {
    return false;
  }
  const TWeatherTypes weather = UnitMap().GetHexWeather(Hex);
  if (weather != TWeatherTypes::wFine && weather != TWeatherTypes::wRain) return false;
  // Who occupies the hex, who invades it with the unit, and whether it is
  // neutral for the unit.
  PendingUnitRelations("CanInvadeIntoHex");
}

bool TLandUnit::CanUnloadIntoHex(TSmallPoint Hex) const {
  if (!LandHex(Hex) || !AdjacentToSeaArea(*this, Hex)) return false;
  // Occupied by the unit's side, or holding a partisan it cooperates with.
  PendingUnitRelations("CanUnloadIntoHex");
}

bool TLandUnit::CanLandAttackHex(TSmallPoint Hex) const {
  if (!CanLandAttack() || !OnMap || !LandHex(Hex)) return false;
  const Session& session = GameSession();
  if (!session.map || !session.map->GetHexControl(Hex.x, Hex.y)) return false;
  const THexsideRange hexside = ConnectingHexsideRange(this->Hex(), Hex);
  if (HexsideAttackDivisor(this->Hex(), hexside) == 0) return false;
  // Enemies in the hex, and the land combats already declared there.
  PendingUnitRelations("CanLandAttackHex");
}

// --- Loading ------------------------------------------------------------------------------

bool TLandUnit::CanLoadOnto(TPhase P2, TAirSubPhase SP, const TUnit* U) const {
  if (!U || !TUnit::CanLoadOnto(P2, SP, U)) return false;
  switch (P2) {
    case TPhase::pNavalMovement:
    case TPhase::pReturnToBaseA:
    case TPhase::pReturnToBaseD:
      return !AboardTransport() && U->CanNavalTransport(this);
    case TPhase::pAirTransport:
    case TPhase::pParadrop:
      break;
    case TPhase::pNone:
      return true;
    default:
      return false;
  }
  const auto* plane = dynamic_cast<const TAirUnit*>(U);
  if (!plane) return false;
  const TUnitType t = UnitType();
  switch (t) {
    case utInfantry:
    case utParatroop:
    case utAirLanding:
    case utMountain:
    case utSki:
    case utEngineer:
    case utMilitia:
    case utWarlord:
    case utTerritorial:
    case utGarrison:
    case utArmoredParatroop:
    case utSupply:
      break;
    default:
      return false;
  }
  const bool halfCarried = t == utArmoredParatroop || t == utSupply;
  const TAirTransport atr = plane->AirTransport();
  bool fits = false;
  if (atr == TAirTransport::atrNoPara || atr == TAirTransport::atrNormal) {
    if (!halfCarried) {
      fits = !AboardTransport() &&
             (IsDivision() || t == utParatroop || t == utAirLanding || t == utMountain);
    } else {
      // Two ordinary transports carry such a unit together.
      const auto* first =
          AboardTransport() ? dynamic_cast<const TAirUnit*>(GetTransLink(1)) : nullptr;
      const bool ordinary = first && (first->AirTransport() == TAirTransport::atrNoPara ||
                                      first->AirTransport() == TAirTransport::atrNormal);
      fits = !AboardTransport() || ordinary;
    }
  } else if (atr == TAirTransport::atrLargeNoPara || atr == TAirTransport::atrLarge) {
    const auto* aboard = dynamic_cast<const TLandUnit*>(U->GetTransLink(1));
    fits = (!AboardTransport() && U->TransportingTotal() == 0) ||
           (U->TransportingTotal() == 1 && aboard && aboard->IsDivision() && IsDivision());
  }
  if (!fits) return false;
  const TMajorCountry* power = ControllingMajorPower();
  if (!power || power->CurrLimits().LandMoves == 0) return false;
  return P2 != TPhase::pParadrop || CanBeParadropped();
}

// --- Returning to a transport -------------------------------------------------------------

void TLandUnit::ReturnToTransport() {
  const TPhase phase = PhaseNow(GameSession());
  if (phase != TPhase::pUnloadLandUnits && phase != TPhase::pInvasion) return;
  if (TUnit* transport = WasAboardWhom()) transport->LoadUnit(*this, true);
}

}  // namespace veltrana
