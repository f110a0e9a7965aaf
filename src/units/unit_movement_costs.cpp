// What a move costs a unit: the terrain of the hex entered, the hexside
// crossed, a rail move by its length, and the movement points and range a
// unit has left.

#include <algorithm>
#include <array>
#include <stdexcept>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "units/unit_locations.h"
#include "units/air_unit.h"
#include "units/scratch_moving_stack.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {

namespace {

using enum TUnitType;
using enum TTerrainTypes;
using enum THexsideTerrainTypes;

// Marks a hex or hexside that cannot be entered. It must be tested for before any arithmetic:
// doubled and cut to eight bits it would be 254 and pass for a cost.
constexpr std::uint8_t kImpossible = 255;

struct TTerrainCost {
  std::uint8_t Foot;
  std::uint8_t Motorized;
};

// By TTerrainTypes, before bad weather doubles it.
constexpr std::array<TTerrainCost, kTerrainTypeCount> kTerrainCosts = [] {
  // The table starts zeroed, so a terrain type without a line below would cost nothing to enter. A
  // new type needs its own line.
  std::array<TTerrainCost, kTerrainTypeCount> t{};
  auto set = [&t](TTerrainTypes Terrain, std::uint8_t Foot, std::uint8_t Motorized) {
    t[static_cast<std::size_t>(Terrain)] = {Foot, Motorized};
  };
  set(teSea, kImpossible, kImpossible);
  set(teLake, kImpossible, kImpossible);
  set(teQattaraDepression, kImpossible, kImpossible);
  set(teClear, 1, 1);
  set(teForest, 1, 2);
  set(teJungle, 2, 4);
  set(teMountain, 2, 3);
  set(teSwamp, 5, 8);
  set(teDesert, 1, 1);
  set(teDesertMountain, 2, 3);
  set(teTundra, 2, 3);
  set(teIce, 3, 8);
  return t;
}();

// Goes by type alone, with supply units and leaders counted among the vehicles. MotorizedMovement
// decides whether the distinction applies at all.
bool MotorizedType(TUnitType T) {
  switch (T) {
    case utMotorizedEngineer:
    case utArmorHQ:
    case utMotorized:
    case utMechanized:
    case utArmor:
    case utArmoredMarine:
    case utArmoredParatroop:
    case utMotorizedArtillery:
    case utRocket:
    case utSelfPropelled:
    case utTankDestroyer:
    case utMotorizedAntiTank:
    case utMotorizedLightAntiAir:
    case utMotorizedHeavyAntiAir:
    case utSupply:
    case utLeader:
      return true;
    default:
      return false;
  }
}

const TMap& GameMap(const Session& session) {
  if (!session.map) throw std::logic_error("A movement cost was asked before the map was loaded");
  return *session.map;
}

// Also false while the session has no countries, which spares callers that check.
bool Is(const Session& session, const TGovernedArea* Area, TNamedCountry nc) {
  return session.countries && session.countries->Is(Area, nc);
}

// Territorials know their own rough country: it costs them no more than clear.
bool TerritorialAtHome(const TUnit& U, const TMap& Map, std::int32_t Column, std::int32_t Row) {
  const Session& session = U.GameSession();
  if (!session.countries) return false;
  const TGovernedArea* home = Map.GetHexHomeCountryCommonwealth(Column, Row);
  if (home != nullptr && home->ID == U.HomeCountryCommonwealth()) return true;
  // A unit of ncAOI has three homelands, so the hex's country is compared with each of them.
  if (!Is(session, U.CountryObject(), TNamedCountry::ncAOI)) return false;
  const TGovernedArea* hexCountry = Map.GetHexCountry(Column, Row);
  return Is(session, hexCountry, TNamedCountry::ncEthiopia) ||
         Is(session, hexCountry, TNamedCountry::ncEritrea) ||
         Is(session, hexCountry, TNamedCountry::ncItalianSomaliland);
}

bool RailwayBonus(const TUnit& U, THexsideTerrainSet F) {
  return InSet(F, hsRail) && OptionOn(U.GameSession(), TOptionalRule::RailwayMovement) &&
         U.CanLandMove();
}

}  // namespace

// Hexes that are barred outright go first, then some unit types have rough terrain replaced by
// clear, and only then is the table read and doubled for bad weather. A foot unit entering swamp
// pays 5, or 10 in rain; a motorized one pays 8 or 16.
std::uint8_t TUnit::GetTerrainMP(std::int32_t Column, std::int32_t Row) const {
  const Session& session = GameSession();
  const TMap& map = GameMap(session);
  if (!TMap::LegalHex(Column, Row)) return kImpossible;
  // This is the terrain as the weather shows it, so a frozen lake arrives here as clear and passes
  // the next test.
  TTerrainTypes t = map.GetWeatherTerrain(Column, Row);
  if (t == teSea || t == teLake || t == teQattaraDepression) return kImpossible;
  const std::uint8_t country = map.GetHexCountryID(Column, Row);
  // The size is compared first so that a country number outside the set bars the hex instead of
  // being looked up.
  if (country >= session.setup.legalCountries.size() || !session.setup.legalCountries.test(country))
    return kImpossible;

  const TWeatherTypes weather = map.GetHexWeather(Column, Row);
  const bool bad = weather == TWeatherTypes::wRain || weather == TWeatherTypes::wStorm ||
                   weather == TWeatherTypes::wBlizzard;
  const bool mot = MotorizedMovement();
  const TUnitType type = UnitType();

  // Blizzard helps ski units but is still bad weather, so their forest or swamp then costs 2,
  // against 1 in snow.
  if (type == utSki && (t == teForest || t == teSwamp) &&
      (weather == TWeatherTypes::wSnow || weather == TWeatherTypes::wBlizzard)) {
    t = teClear;
  } else if (type == utTerritorial && (t == teForest || t == teJungle || t == teMountain) &&
             TerritorialAtHome(*this, map, Column, Row)) {
    t = teClear;
  }

  // Japanese units on foot bypass the table: jungle costs them 1, or 3 in bad weather, where
  // others on foot pay 2 or 4. A territorial at home has already been given clear terrain and does
  // not come here.
  if (t == teJungle && !mot && session.countries &&
      session.countries->Is(CountryObject(), TMajorCountries::mcJapan)) {
    return bad ? 3 : 1;
  }
  const TTerrainCost& cost = kTerrainCosts[static_cast<std::size_t>(t)];
  const std::uint8_t mp = mot ? cost.Motorized : cost.Foot;
  if (mp == kImpossible) return kImpossible;
  return bad ? static_cast<std::uint8_t>(2 * mp) : mp;
}

// The order of the tests matters: straits are settled first, so a hexside that is both straits and
// coast can be crossed for 1, or 0 with the railway bonus. The result is signed because the bonus
// on an ordinary hexside is -1. Callers must check for kImpossible before adding it to anything.
std::int32_t TUnit::GetHexsideMP(TSmallPoint Hex1, TSmallPoint Hex2) const {
  TSmallPoint hex;
  THexside hexside = 0;
  ConnectingHexside(Hex1, Hex2, hex, hexside);
  if (!TMap::LegalHex(hex.x, hex.y)) return kImpossible;
  const THexsideTerrainSet f =
      GameMap(GameSession()).GetWeatherHexsideTerrainSet(hex.x, hex.y, hexside);
  const TUnitType type = UnitType();
  if (InSet(f, hsStraits)) return RailwayBonus(*this, f) ? 0 : 1;
  if (InSet(f, hsCoast) || InSet(f, hsLake)) {
    return type == utMarine || type == utMarineEngineer ? 1 : kImpossible;
  }
  if (InSet(f, hsAlpine)) return type == utAirLanding || type == utMountain ? 1 : kImpossible;
  return RailwayBonus(*this, f) ? -1 : 0;
}

bool TUnit::MotorizedMovement() const {
  const Session& session = GameSession();
  if (!OptionOn(session, TOptionalRule::MotorizedMovementRates)) return false;
  // While reorganisation hexes are being computed, every unit asked counts as motorized, whatever
  // its type.
  if (session.unitStacks && session.unitStacks->ComputingReorgHexes) return true;
  return MotorizedType(UnitType());
}

// The length is rounded up to whole lots of 60 hexes: 60 cost 1, 61 cost 2, and the cost stops at
// 3. A factory pays one more, up to 4.
std::uint8_t TUnit::RailMoveCost(std::int32_t HexCount) const {
  if (HexCount <= 0) return 0;
  const std::int32_t n = (HexCount + 59) / 60;
  if (UnitType() == utFactory) return static_cast<std::uint8_t>(std::min(n + 1, 4));
  return static_cast<std::uint8_t>(std::min(n, 3));
}

// A digression frees units of any type. Outside one, only partisans of a completely conquered
// major power move for free.
bool TUnit::LandMovesForFree() const {
  const TKROVGame* game = GameSession().Game();
  if (game != nullptr && game->DigressionInProgress) return true;
  if (UnitType() != utPartisan) return false;
  const TMajorCountry* power = ControllingMajorPower();
  return power != nullptr && power->CompletelyConquered;
}

// A unit that has flown past its range has none left, not 256 less.
std::uint8_t TUnit::RangeRemaining() const {
  const std::int32_t left = static_cast<std::int32_t>(Range()) - RangeUsed();
  return static_cast<std::uint8_t>(std::clamp(left, 0, 255));
}

std::uint8_t TUnit::ExtRangeRemaining() const {
  const auto* air = dynamic_cast<const TAirUnit*>(this);
  if (air == nullptr || !air->Extended()) return RangeRemaining();
  // An extended aircraft counts twice its range before the used part is taken off: with a range of
  // 10 and 12 used, 8 are left, where RangeRemaining gives 0. The sum is done in 32 bits because
  // twice the range may not fit in eight.
  const std::int32_t left = 2 * static_cast<std::int32_t>(Range()) - RangeUsed();
  return static_cast<std::uint8_t>(std::clamp(left, 0, 255));
}

// Borrows one of the session's shared working stacks and empties it first. Whatever it held is
// lost, so two of these objects must not be in use at once.
TAloneInScratchStack::TAloneInScratchStack(TUnit& U)
    : FStack([&U]() -> TMovingStack& {
        TUnitStacks& stacks = UnitStacks(U.GameSession());
        // A stack with value lists: the values are what the queries ask.
        if (!stacks.WorkingMovingStacks[3])
          throw std::logic_error("The moving stacks are not made yet");
        return *stacks.WorkingMovingStacks[3];
      }()) {
  FStack.Clear();
  FStack.Add(&U);
  FStack.PickUpPoint = GetUnitLocationFull(U);
}

bool TUnit::CanLandMoveFromHex() const {
  // The cast is needed because the scratch stack takes a unit it could change.
  TAloneInScratchStack alone(const_cast<TUnit&>(*this));
  return (*alone).SetStackValues(true, false);
}

bool TUnit::HasRailDestination() const {
  TAloneInScratchStack alone(const_cast<TUnit&>(*this));
  return (*alone).SetStackValues(true, false);
}

}  // namespace veltrana
