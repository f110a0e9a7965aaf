// Whether a major power may act now and with what: its limits, the units it
// can move, its factories' rail moves, the initiative re-roll, its rank and
// its force pools.

#include <array>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/us_entry_options.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "game/scenario_data.h"
#include "units/air_unit.h"
#include "units/country_unit_list.h"
#include "units/map_stack.h"
#include "units/map_unit_walk.h"
#include "units/naval_unit.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/factory_list.h"
#include "world/map.h"

namespace veltrana {

namespace {

// The power whose limits Vichy France reads: its controller, else Germany.
const TMajorCountry* VichyLimitsOwner(const TMajorCountry& Vichy) {
  // Null comes back for every power but Vichy France, and also when the owner found is Vichy
  // France itself. CurrLimits and TotalLimits call themselves on the result, so this keeps their
  // recursion to a single step. HasCountries is tested first because Countries() is read below for
  // Germany.
  if (Vichy.Value != TMajorCountries::mcVichyFrance || !HasCountries()) return nullptr;
  const TKROVGame* game = CurrentSession().Game();
  const TMajorCountry* owner = game != nullptr ? game->VichyFranceController : nullptr;
  if (owner == nullptr) owner = Countries().Major(TMajorCountries::mcGermany);
  return owner != &Vichy ? owner : nullptr;
}

// The ten hexes of Siberia from which Fascist Tide lets a factory move.
constexpr TSmallPoint kSiberianFactoryHexes[] = {{79, 35}, {80, 45}, {85, 43}, {90, 42},
                                                 {87, 45}, {94, 38}, {77, 58}, {101, 43},
                                                 {99, 50}, {101, 53}};

bool InSet(const TSmallPoint (&Hexes)[10], std::int32_t Column, std::int32_t Row) {
  for (TSmallPoint hex : Hexes) {
    if (hex.x == Column && hex.y == Row) return true;
  }
  return false;
}

// Whether an enemy land unit in supply stands somewhere in the power's home
// country, Siberia and the rest counted apart: found by one walk over the
// map, which notes what else it passes on the way.
class TEnemyAtHome {
 public:
  // What a walk learned stays in known_ and present_, index 1 for Siberia and 0 for the rest of
  // the home country. One object must serve a single power and an unchanged map, since the kept
  // answers are not tied to Power.
  bool Present(const TMajorCountry& Power, const TMap& Map, const TGovernedArea* Siberia,
               bool InSiberia) {
    const std::size_t wanted = InSiberia ? 1 : 0;
    if (known_[wanted]) return present_[wanted];
    bool stopped = false;
    AnyMapUnit(CurrentSession().unitStacks.get(), [&](const TUnit& u) {
      if (!IsLandType(u.UnitType()) || !u.OnMap || u.OutOfSupply()) return false;
      const std::int32_t c = u.Column(), r = u.Row();
      if (Map.GetHexHomeCountryCommonwealth(c, r) != &Power) return false;
      const bool unitInSiberia =
          Siberia != nullptr && Map.GetHexHomeCountryOrTerritory(c, r) == Siberia;
      const std::size_t part = unitInSiberia ? 1 : 0;
      if (present_[part] || !u.EnemyCountry(Power.ID)) return false;
      present_[part] = known_[part] = true;
      // An enemy in the other part is recorded, but the walk ends just for the wanted one: asked
      // about the rest of the home country, it notes an enemy in Siberia and goes on.
      stopped = part == wanted;
      return stopped;
    });
    // A walk that ran to its end has seen the whole map, so both parts are settled, absence
    // included. After an early stop the other part stays unknown unless an enemy was already noted
    // there.
    if (!stopped) known_ = {true, true};
    return present_[wanted];
  }

 private:
  std::array<bool, 2> known_{};
  std::array<bool, 2> present_{};
};

// The rules of a factory's rail move, in their order; the search for an
// enemy at home comes last and is shared through Enemies.
bool FactoryMayRailMove(const TMajorCountry& Power, std::int32_t Column, std::int32_t Row,
                        TEnemyAtHome& Enemies) {
  const Session& session = CurrentSession();
  const TMap* map = session.map.get();
  if (map == nullptr || !TMap::LegalHex(Column, Row) ||
      map->GetTerrain(Column, Row) == TTerrainTypes::teSea) {
    return false;
  }
  const CountryState& cs = Countries();
  const TGovernedArea* siberia = cs.Named(TNamedCountry::ncSiberia);
  const bool inSiberia =
      siberia != nullptr && map->GetHexHomeCountryOrTerritory(Column, Row) == siberia;
  const TLimits limits = Power.CurrLimits();
  // In Fascist Tide a Siberian factory needs one of the listed hexes and at least 3 rail moves;
  // elsewhere 2 are enough for the next test.
  if (session.setup.scenario == TScenarioType::scFascistTide && inSiberia &&
      (!InSet(kSiberianFactoryHexes, Column, Row) || limits.RailMoves <= 2)) {
    return false;
  }
  if (!Power.LegalCountry() || limits.RailMoves <= 1 ||
      (Power.Action_Choice != TMPAction::aLand && Power.Action_Choice != TMPAction::aCombined)) {
    return false;
  }
  // A home hex controlled by another power fails, and so does a foreign hex that the power
  // controls.
  if (map->GetHexHomeCountryCommonwealth(Column, Row) != &Power ||
      map->GetHexControl(Column, Row) != &Power) {
    return false;
  }
  if (Power.EnemyCountryZOC(Column, Row, true) && !Power.FriendlyLandUnit(Column, Row)) {
    return false;
  }
  const TFactoryList& factories = map->FFactoryList;
  if (factories.GetFactoriesBlueProduction(Column, Row) +
          factories.GetFactoriesGreenProduction(Column, Row) ==
      0) {
    return false;
  }
  return Enemies.Present(Power, *map, siberia, inSiberia);
}

}  // namespace

TLimits TMajorCountry::CurrLimits() const {
  if (const TMajorCountry* owner = VichyLimitsOwner(*this)) return owner->CurrLimits();
  return FCurrLimits;
}

TLimits TMajorCountry::TotalLimits() const {
  if (const TMajorCountry* owner = VichyLimitsOwner(*this)) return owner->TotalLimits();
  return FTotalLimits;
}

bool TMajorCountry::ActiveSide() const {
  const TKROVGame* game = CurrentSession().Game();
  return LegalMajorCountry() && game != nullptr && Side() == game->Side();
}

bool TMajorCountry::AnyCanMoveInPhase() const {
  const Session& session = CurrentSession();
  const TKROVGame* game = session.Game();
  if (game == nullptr) return false;
  // Factories are not units and the walk below would miss them, so the rail phase asks about them
  // first.
  if (game->Phase() == TPhase::pRailMovement && CanRailMoveAnyFactory()) return true;
  const auto sub = static_cast<TAirSubPhase>(game->FAirSubPhase);
  return AnyMapUnit(session.unitStacks.get(), [this, sub](const TUnit& u) {
    return u.MovingMajorPower() == this && u.CanMoveInPhase(sub);
  });
}

bool TMajorCountry::AnyCanUndo() const {
  return AnyMapUnit(CurrentSession().unitStacks.get(), [this](const TUnit& u) {
    return u.MovingMajorPower() == this && u.CanUndo(false);
  });
}

bool TMajorCountry::AnySelectableForMP() const {
  const Session& session = CurrentSession();
  // This goes through the unit table, not the map stacks, and asks who controls a unit rather than
  // who moves it. Without a table the rail test alone decides.
  if (const TUnitTable* units = session.gameUnits.get()) {
    for (std::int32_t i = 0; i < units->Count(); ++i) {
      const TUnit* u = units->GetItem(i);
      if (u != nullptr && u->Selectable() && u->ControllingMajorPower() == this) return true;
    }
  }
  const TKROVGame* game = session.Game();
  return game != nullptr && game->Phase() == TPhase::pRailMovement && CanRailMoveAnyFactory();
}

bool TMajorCountry::CanRailMoveAnyFactory() const {
  const TMap* map = CurrentSession().map.get();
  if (map == nullptr) return false;
  // Every factory of the power asks the same question of its home country:
  // the map is searched at most once for it.
  TEnemyAtHome enemies;
  const TFactoryList& factories = map->FFactoryList;
  for (std::int32_t i = 0; i < factories.Count(); ++i) {
    const TSite* site = factories.GetItem(i);
    // One walk is enough for the whole loop: a walk cut short has found the enemy it wanted, which
    // makes the answer true and ends the search, while a complete walk settles both parts.
    if (site != nullptr && site->Owner() == this &&
        FactoryMayRailMove(*this, site->Location.x, site->Location.y, enemies)) {
      return true;
    }
  }
  return false;
}

bool TMajorCountry::CanRailMoveFactory(std::int32_t Column, std::int32_t Row) const {
  // The search result lives for this call alone, so testing several hexes one by one may repeat
  // the map walk; CanRailMoveAnyFactory shares it.
  TEnemyAtHome enemies;
  return FactoryMayRailMove(*this, Column, Row, enemies);
}

bool TMajorCountry::CanReroll() const {
  const TKROVGame* game = CurrentSession().Game();
  if (game == nullptr || game->FirstTurn() || game->FInitiativeSide == Side()) return false;
  const CountryState& cs = Countries();
  using enum TInitiativeBonus;
  const auto bonus = static_cast<TInitiativeBonus>(game->FInitiativeBonus);
  if (Side() == TSides::sdAxis) {
    // The player is compared, not the power: any Axis power commanded by the Axis leader's player
    // qualifies. A bonus of iAllied1 or iAllied2 refuses the Axis, as iAxis1 or iAxis2 refuses the
    // Allies below.
    return cs.AxisLeader != nullptr && cs.AxisLeader->Player == Player &&
           (bonus == iAxis2 || bonus == iAxis1 || bonus == iNone);
  }
  if (Side() == TSides::sdAllied) {
    return cs.AlliedLeader != nullptr && cs.AlliedLeader->Player == Player &&
           (bonus == iNone || bonus == iAllied1 || bonus == iAllied2);
  }
  return false;
}

std::uint8_t TMajorCountry::Rank() const {
  const CountryState& cs = Countries();
  // Each side has its own table and the position in it is the rank, so the first entry gives 0. A
  // side other than the Axis reads the Allied table.
  const TRankedMajorCountryTable& ranked = Side() == TSides::sdAxis ? cs.AxisRanked : cs.AlliedRanked;
  for (std::int32_t i = 0; i < ranked.Count(); ++i) {
    if (ranked.GetItem(i) == this) return static_cast<std::uint8_t>(i);
  }
  return 255;
}

bool TMajorCountry::CanBuildAhead() const {
  if (!Neutral()) return true;
  return Value == TMajorCountries::mcUnitedStates &&
         USEntryOptions(CurrentSession()).OptionChosen(TUSEntryOption::useAdvanceBuild);
}

bool TMajorCountry::CanBuildForcePool(TForcePool ForcePool) const {
  using enum TForcePool;
  // Both ends are included, and the ranges follow the order in which TForcePool declares its
  // pools: a pool inserted between fpCarrier and fpFrogmen, or between fpFighter2 and fpABomb,
  // changes the answers without a change here.
  const auto in = [ForcePool](TForcePool first, TForcePool last) {
    return ForcePool >= first && ForcePool <= last;
  };
  const auto chosen = [](TUSEntryOption option) {
    return USEntryOptions(CurrentSession()).OptionChosen(option);
  };
  switch (Value) {
    case TMajorCountries::mcVichyFrance:
      return ForcePool == fpTerritorial || in(fpCarrier, fpFrogmen) || ForcePool == fpNavalRepair ||
             ForcePool == fpNavalRepairSub || ForcePool == fpConstruction ||
             ForcePool == fpConstructionSub;
    case TMajorCountries::mcChina:
      // China is refused fpFighter2 through fpABomb until useChineseBuildAC is chosen; the United
      // States is refused just fpLandAir4 and fpLandAir5 until useStrategicBomber is.
      return !in(fpFighter2, fpABomb) || chosen(TUSEntryOption::useChineseBuildAC);
    case TMajorCountries::mcUnitedStates:
      return (ForcePool != fpLandAir4 && ForcePool != fpLandAir5) ||
             chosen(TUSEntryOption::useStrategicBomber);
    default:
      return true;
  }
}

bool TMajorCountry::HasOwnForcePool() const {
  if (!LegalCountry()) return false;
  const TCountryTable& all = Countries().AllCountries;
  // Two roles are told apart. A power that is its own force-pool power looks for units that are
  // not territorial; one that is just its own territorial controller looks for territorial units.
  // With neither role there is no pool.
  const bool ownPool = ForcePoolMP() == this;
  if (!ownPool && ControllingTerritorialCountry() != this) return false;
  for (std::int32_t i = 0; i < all.Count(); ++i) {
    const TSubCountry* sub = all.GetItem(i)->AsSubCountry();
    if (sub == nullptr || !sub->LegalCountry()) continue;
    const TCountryUnitList& units = sub->CUnits();
    for (std::int32_t j = 0; j < units.Count(); ++j) {
      const TUnit* u = units.GetItem(j);
      if (u->BeenConquered || u->BeenRemoved) continue;
      const bool territorial = u->StoredUnitType() == TUnitType::utTerritorial;
      if (ownPool ? !territorial : territorial) return true;
    }
  }
  return false;
}

std::unique_ptr<TUnitStack> TMajorCountry::GetForcePoolStack(TForcePool FPool,
                                                             std::uint8_t AheadYears) const {
  auto stack = std::make_unique<TUnitStack>();
  const Session& session = CurrentSession();
  const TKROVGame* game = session.Game();
  // The stack is filled for the local power, not for the object the method is called on. Without a
  // local power the caller gets an empty stack, not null.
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  if (local == nullptr) return stack;
  const bool territorials = OptionOn(session, TOptionalRule::Territorials);
  const bool vichy = local->Value == TMajorCountries::mcVichyFrance;
  const TCountryTable& all = Countries().AllCountries;
  for (std::int32_t i = 0; i < all.Count(); ++i) {
    const TSubCountry* sub = all.GetItem(i)->AsSubCountry();
    if (sub == nullptr || !sub->LegalCountry()) continue;
    // Under the Territorials rule a country in another power's force pool still adds its
    // territorial units when the local power is its territorial controller; its other units are
    // skipped below.
    const bool territorialOnly = sub->ForcePoolMP() != local && territorials &&
                                 sub->ControllingTerritorialCountry() == local;
    if (sub->ForcePoolMP() != local && !territorialOnly) continue;
    const TCountryUnitList& units = sub->CUnits();
    for (std::int32_t j = 0; j < units.Count(); ++j) {
      TUnit* u = units.GetItem(j);
      const TGovernedArea* country = u->CountryObject();
      if (country == nullptr || !country->LegalCountry() || u->ForcePool() != FPool) continue;
      // Each unit names its own force-pool country, so a unit of an accepted country may still
      // belong to another power's pool.
      if (u->ForcePoolCountry() != local->ID) continue;
      const bool territorial = u->StoredUnitType() == TUnitType::utTerritorial;
      if (territorialOnly && !territorial) continue;
      if (AheadYears == 0) {
        if (!u->InForcePool) continue;
      } else {
        // The year must match exactly: in 1940 with AheadYears 1, a 1941 unit is taken and a 1942
        // unit is not.
        if (!u->InFutureForcePool || game == nullptr ||
            u->Year() - game->Year() != AheadYears) {
          continue;
        }
        const auto* plane = dynamic_cast<const TAirUnit*>(u);
        // Looking ahead leaves out aircraft with a lend-lease source and replacement ships;
        // neither is filtered out when AheadYears is 0.
        if (plane != nullptr && IsAirType(u->StoredUnitType()) && plane->FLendLeaseSource != 0) {
          continue;
        }
        const auto* ship = dynamic_cast<const TNavalUnit*>(u);
        if (ship != nullptr && ship->Replacement()) continue;
      }
      // For Vichy France naval and territorial units alone remain, whichever pool is asked for.
      if (vichy && !u->IsNavalUnit() && !territorial) continue;
      stack->Add(u);
    }
  }
  return stack;
}

}  // namespace veltrana
