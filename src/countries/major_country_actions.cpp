// Whether a major power's limits still let a unit act in the current phase,
// and whether its ships move under the rules for neutrals.

#include "countries/country_names.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/us_entry_options.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/air_unit.h"
#include "units/country_unit_list.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"

namespace veltrana {

namespace {

using enum TPhase;

// Without a country state the answer is no, and HasActions then applies just the power's own rail
// limit to the unit.
bool CommunistChinese(const Session& session, const TUnit& U) {
  return session.countries &&
         session.countries->Is(U.CountryObject(), TNamedCountry::ncCommunistChina);
}

// Each major power that controls a unit U carries needs a land move for it.
bool CargoHasLandMoves(const Session& session, const TUnit& U) {
  // Land moves are counted per controlling power, because the two cargo units may belong to
  // different powers. With one land move left each, a French and a Commonwealth unit pass
  // together; two French units need two land moves and fail.
  if (U.TransportingTotal() == 0 || !session.countries) return true;
  std::array<int, kMajorCountryCount> counts{};
  for (int link : {1, 2}) {
    if (link > U.TransportingTotal()) break;
    const TUnit* cargo = U.GetTransLink(link);
    const TMajorCountry* power = cargo ? cargo->ControllingMajorPower() : nullptr;
    if (power) ++counts[static_cast<std::size_t>(power->Value)];
  }
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const int count = counts[static_cast<std::size_t>(mc)];
    const TMajorCountry* power = session.countries->Major(static_cast<TMajorCountries>(mc));
    if (count > 0 && power && power->CurrLimits().LandMoves < count) return false;
  }
  return true;
}

bool AnyCarrierPlaneRebasesForFree(TSubCountry& Country) {
  const TCountryUnitList& list = CountryUnits(Country);
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    const auto* plane = dynamic_cast<const TAirUnit*>(list.GetItem(i));
    if (plane && plane->UnitType() == TUnitType::utCarrierAir && plane->CanAirRebaseForFree())
      return true;
  }
  return false;
}

}  // namespace

// The answer is mostly the same for the whole power: U supplies the session and otherwise matters
// just for Communist China's rail moves and for the cargo of air transports and paradrops. Without
// a game nothing is restricted.
bool TMajorCountry::HasActions(const TUnit& U) const {
  const Session& session = U.GameSession();
  const TKROVGame* game = session.Game();
  if (!game) return true;
  const TPhase phase = game->Phase();
  // A naval interception bypasses the usual phase limits. The sole refusal is for a power that
  // passed, is not of the non-phasing side and is in a naval air support subphase, from port
  // attack to TRS supply in the order of TPhase.
  if (DigressionIs(session, TDigression::digNavalInterception)) {
    return !(Side() != game->FNonPhasingSide && phase >= pPortAttack && phase <= pTRSSupply &&
             NavalAirSupportSubphase(session) && Action_Choice == TMPAction::aPass);
  }
  const TLimits limits = CurrLimits();
  switch (phase) {
    case pPortAttack:
    case pNavalAir:
    case pStrategicBombardment:
    case pCarpetBombing:
    case pGroundStrike:
    case pAirReorganization:
      return limits.AirMissions > 0;
    case pNavalMovement:
      return limits.NavalMoves > 0;
    case pNavalCombatA:
    case pNavalCombatD:
      if (Side() == game->FPhasingSide && NavalAirSupportSubphase(session))
        return Action_Choice != TMPAction::aPass;
      return true;
    case pRailMovement:
      // Communist China's units need both counters: with 2 rail moves left for the power but 0 in
      // CommunistChinaCurrLimits they are refused, while other units may still go.
      if (limits.RailMoves == 0) return false;
      // Communist China's own rail moves count apart.
      return !CommunistChinese(session, U) || game->CommunistChinaCurrLimits.RailMoves != 0;
    case pAirTransport:
    case pParadrop:
      return limits.AirMissions > 0 && CargoHasLandMoves(session, U);
    case pUnloadLandUnits:
    case pInvasion:
      return limits.LandMoves > 0;
    case pAirRebase: {
      // With no air missions left, a carrier plane that rebases for free still keeps the phase
      // open. The Commonwealth's planes are looked for in the unit lists of six member countries,
      // not in its own.
      if (limits.AirMissions > 0) return true;
      if (Value != TMajorCountries::mcCommonwealth) {
        return AnyCarrierPlaneRebasesForFree(const_cast<TMajorCountry&>(*this));
      }
      if (!session.countries) return false;
      for (TNamedCountry member : {TNamedCountry::ncCanada, TNamedCountry::ncSouthAfrica,
                                   TNamedCountry::ncIndia, TNamedCountry::ncAustralia,
                                   TNamedCountry::ncNewZealand, TNamedCountry::ncUnitedKingdom}) {
        TGovernedArea* area = session.countries->Named(member);
        TSubCountry* sub = area ? area->AsSubCountry() : nullptr;
        if (sub && AnyCarrierPlaneRebasesForFree(*sub)) return true;
      }
      return false;
    }
    case pTRSSupply:
      return Action_Choice != TMPAction::aPass;
    default:
      return true;
  }
}

bool TMajorCountry::NeutralNavalMoves() const {
  // Vichy France is judged by the game's hostility flag instead of its relations, and counts as
  // neutral while there is no game.
  if (Value == TMajorCountries::mcVichyFrance) {
    const TKROVGame* game = CurrentSession().Game();
    return !(game && game->VichyHostile());
  }
  if (!Neutral()) return false;
  // A neutral United States leaves the rules for neutrals once useUnrestricted is chosen.
  return !(Value == TMajorCountries::mcUnitedStates &&
           USEntryOptions(CurrentSession()).OptionChosen(TUSEntryOption::useUnrestricted));
}

}  // namespace veltrana
