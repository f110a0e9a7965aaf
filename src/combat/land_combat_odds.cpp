/*
 * Turns the attack and defence totals of a land combat into a result column, a die roll modifier
 * and an itemised breakdown. The participating units are gathered first, then
 * CalculateLandCombatOdds rounds the totals, handles the zero cases and adds the modifiers common
 * to both rule sets before handing over to the 2D10 or the 1D10 procedure. Both procedures work
 * through one shared context whose references write straight into the result. Results depend on
 * the current phase and on the fractional outcome held in the game, so the same units can give
 * different odds at different moments. The remaining functions derive the fraction to roll for
 * from finished odds, record that roll, and format the Assault and Blitzkrieg odds as text.
 */
#include "combat/land_combat_odds.h"

#include "game/land_combat_phase.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "game/land_combat.h"
#include "combat/land_combat_tables.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "movement/move_control.h"
#include "units/moving_stack.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_land_combat.h"
#include "standins/phases.h"
#include "tables/number_text.h"
#include "tables/numbers.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "units/unit_type.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {

namespace {

using enum TPhase;
using enum TUnitType;
using MC = TMajorCountries;

// Lower edges of the ratio steps, in rising order as StepIndex needs. A ratio of 10 or more is
// taken out as automatic before the lookup, so the last step is reached through column shifts
// alone. The same holds for 7 in the Blitzkrieg steps.
constexpr std::array<double, 12> kAssaultRatioSteps{0.5, 1, 1.5, 2, 3, 4, 5, 6, 7, 8, 9, 10};
constexpr std::array<double, 9> kBlitzRatioSteps{0.5, 1, 1.5, 2, 3, 4, 5, 6, 7};
// Compared with the final modifier total, not with the raw ratio. The search starts at index 1, so
// a total below 1/5, negative ones included, gives band 0.
constexpr std::array<double, 17> kModifierBandSteps{
    1.0 / 6, 1.0 / 5, 1.0 / 4, 1.0 / 3, 1.0 / 2, 2.0 / 3, 1, 1.5, 2, 3, 4, 5, 6, 7, 8, 9, 10};
// The Assault column of each Assault ratio step: 5:1 and 6:1 share "5:1",
// 7:1 to 9:1 share "7:1".
constexpr std::array<std::uint8_t, 12> kAssaultStepColumn{0, 1, 2, 3, 4, 5, 6, 6, 7, 7, 7, 8};

// Large enough to land on the upper limit whatever else applies: the final clamp turns 100 into a
// DRM of 21.
constexpr std::int32_t kEmptyDefenceValue = 100;

bool IsEngineer(TUnitType t) {
  return t == utEngineer || t == utMotorizedEngineer || t == utMarineEngineer;
}

// Null while the unit stacks or their table do not exist; callers must test the result.
const TMapStack* MapStackIn(const Session& session, TSmallPoint Hex) {
  if (!session.unitStacks || !session.unitStacks->UnitStackTable) return nullptr;
  return session.unitStacks->UnitStackTable->GetItem(Hex.x, Hex.y);
}

// Drops null slots, since the users of the lists dereference their entries without a test.
void AppendUnits(const TUnitStack& Stack, std::vector<const TUnit*>& Units) {
  for (std::int32_t i = 0; i < Stack.Count(); ++i) {
    if (const TUnit* U = Stack.GetItem(i)) Units.push_back(U);
  }
}

// The largest index whose step is at most r; 0 below the first.
template <std::size_t N>
std::int32_t StepIndex(const std::array<double, N>& steps, double r) {
  // Relies on rising steps: later matches overwrite earlier ones. With the Assault steps, 2.5
  // gives 3 (the 2:1 step), and 0.3 gives 0 just as 0.5 does, so the caller has to treat ratios
  // below 0.5 separately.
  std::int32_t n = 0;
  for (std::size_t i = 0; i < N; ++i) {
    if (steps[i] <= r) n = static_cast<std::int32_t>(i);
  }
  return n;
}

// What the odds read of the game, the map and the rules, once per call.
struct TOddsContext {
  // These members are references, so the session, input, units, state and result must outlive the
  // context. The struct is filled by position in CalculateLandCombatOdds, so reordering fields
  // means reordering that list too.
  const Session& session;
  const TMap& map;
  const TLandCombatOddsInput& in;
  const TLandCombatOddsUnits& units;
  TLandCombatOdds& out;
  // Refers to the breakdown inside out, so writing here changes the result itself.
  TLandCombatOddsBreakdown& b;
  const TLandCombatOddsState& st;
  TPhase phase;
  bool twoD10;
  bool blitzBonus;
  TTerrainTypes terrain;
  TWeatherTypes weather;
  bool city;
  std::int32_t factories;

  const TLandCombatOddsState& state() const { return st; }
  // Desert counts as clear ground for the armour modifiers.
  bool Clear() const {
    return terrain == TTerrainTypes::teClear || terrain == TTerrainTypes::teDesert;
  }
  // False when the session has no country table, so nationality bonuses then drop out.
  bool Is(const TUnit& U, TNamedCountry nc) const {
    return session.countries != nullptr && session.countries->Is(U.CountryObject(), nc);
  }
  bool Is(const TUnit& U, MC mc) const {
    return session.countries != nullptr && session.countries->Is(U.CountryObject(), mc);
  }
  bool AnyAttacker(auto&& test) const {
    return std::any_of(units.Attackers.begin(), units.Attackers.end(),
                       [&](const TUnit* U) { return test(*U); });
  }
};

// The divisor of an attacker's factors across the hexside it attacks over:
// 1 from the sea or from within the hex, 0 when it is no neighbour.
std::int32_t AttackDivisor(const TOddsContext& c, const TLandUnit& U) {
  const TSmallPoint from = AttackerPosition(c.session, U);
  if (c.map.SeaHex(from.x, from.y) || from == c.in.Hex) return 1;
  // Callers must test for this 0 before dividing; they leave such a unit out of the modifier.
  if (!AdjacentHexes(from.x, from.y, c.in.Hex.x, c.in.Hex.y)) return 0;
  return U.HexsideAttackDivisor(from, ConnectingHexsideRange(from, c.in.Hex));
}

// Adds the modifiers attackers bring one by one: paradrops, jungle and snow specialists, and
// armour on open ground. Apart from the paradrop item, a bonus is divided by the hexside divisor,
// so a snow unit attacking over a hexside that halves it adds 0.5 instead of 1.
void AttackerUnitModifiers(TOddsContext& c) {
  // The hexside an attacker crosses matters only to the items that can
  // apply to it, so it is looked at only for those.
  const bool jungleItem = c.twoD10 && c.terrain == TTerrainTypes::teJungle;
  const bool snowItem = c.twoD10 && c.in.ASnowUnits;
  // Attacking armour earns its bonus on the Blitzkrieg table alone, outside cities, in clear or
  // desert terrain and in fine weather, with at least one of the two options on.
  const bool armorGround = !c.in.IsAssault && (c.blitzBonus || c.twoD10) && !c.city && c.Clear() &&
                           c.weather == TWeatherTypes::wFine;
  for (const TUnit* unit : c.units.Attackers) {
    const auto* U = dynamic_cast<const TLandUnit*>(unit);
    if (U == nullptr) continue;
    // Counted before the hexside checks, because a paradropping unit gets its modifier wherever it
    // comes from.
    if (U->Paradropping()) c.b.ParadropDRM += U->Small() ? 0.5 : 1;
    const bool jungle =
        jungleItem &&
        ((U->Elite() && (c.Is(*U, MC::mcJapan) || c.Is(*U, TNamedCountry::ncAustralia))) ||
         (c.Is(*U, MC::mcUnitedStates) &&
          (U->UnitType() == utMarine || U->UnitType() == utMarineEngineer)));
    const bool snow = snowItem && U->SnowUnit();
    const bool armor = armorGround && IsArmorClassUnit(*U);
    if (!jungle && !snow && !armor) continue;
    const TSmallPoint from = AttackerPosition(c.session, *U);
    if (c.map.SeaHex(from.x, from.y)) continue;
    // An invading unit takes its full bonus without a hexside lookup. For others a divisor of 0
    // means the unit is not adjacent, and skipping it avoids a division by zero.
    const std::int32_t d = U->Invading() ? 1 : AttackDivisor(c, *U);
    if (d <= 0) continue;
    if (jungle) c.b.TerrainCityDRM += 1.0 / d;
    if (snow) c.b.WeatherDRM += 1.0 / d;
    // A fort on the crossed hexside cancels the armour bonus but leaves the jungle and snow
    // bonuses alone.
    if (armor && !c.map.GetFortHexside(from, c.in.Hex)) {
      // When both options are on, the smaller blitz bonus values win: a full-size armour unit adds
      // 0.5, not 1.
      if (c.blitzBonus) {
        c.b.ArmorDRM += (U->Small() ? 0.25 : 0.5) / d;
      } else {
        c.b.ArmorDRM += (U->Small() ? 0.5 : 1.0) / d;
      }
    }
  }
}

// Adds what the defenders contribute: disrupted units help the attacker, while snow units,
// anti-tank units and armour on open ground hurt him. Defending armour counts on both the Assault
// and the Blitzkrieg table, unlike attacking armour.
void DefenderUnitModifiers(TOddsContext& c) {
  const bool armouredAttack = c.AnyAttacker([](const TUnit& U) { return IsArmorClassUnit(U); });
  for (const TUnit* unit : c.units.Defenders) {
    const auto* U = dynamic_cast<const TLandUnit*>(unit);
    if (U == nullptr) continue;
    if (U->Disrupted()) c.b.DisorganizedDRM += c.twoD10 ? (U->Small() ? 1 : 2) : 1;
    // Disruption counts under any rule set; the items below need 2D10 or the blitz bonus.
    if (!c.twoD10 && !c.blitzBonus) continue;
    if (c.twoD10 && c.in.DSnowUnits && U->SnowUnit()) c.b.WeatherDRM -= 2;
    if (c.twoD10 && armouredAttack && U->AntiTank() != TLandAntiTank::latNone) c.b.ArmorDRM -= 1;
    if (IsArmorClassUnit(*U) && !c.city && c.Clear() && c.weather == TWeatherTypes::wFine) {
      c.b.ArmorDRM -= c.blitzBonus ? (U->Small() ? 0.5 : 1) : (U->Small() ? 1 : 2);
    }
  }
}

// Each supporting HQ is worth half its reorganisation value: an attacking HQ of 3 against a
// defending HQ of 2 gives 1.5 - 1 = +0.5. Without a combat at the hex the result is 0.
double HQSupport(const TOddsContext& c) {
  double drm = 0;
  if (const TLandCombatHex* combat = c.units.Combat) {
    if (combat->HQA != nullptr) drm += combat->HQA->Reorg() / 2.0;
    if (combat->HQD != nullptr) drm -= combat->HQD->Reorg() / 2.0;
  }
  return drm;
}

// Expresses everything, the ratio included, as one modifier total. It expects A above 0 unless the
// defence is empty, which CalculateLandCombatOdds ensures by returning early.
void TwoD10Procedure(TOddsContext& c) {
  TLandCombatOddsBreakdown& b = c.b;
  // Must come before the ratio, which divides by D. The column is handed back as it was given.
  if (c.out.EmptyDefence) {
    c.out.Value = kEmptyDefenceValue;
    c.out.Column = c.in.Column;
    return;
  }
  AttackerUnitModifiers(c);
  DefenderUnitModifiers(c);
  b.HQSupportDRM = HQSupport(c);
  if (c.city) {
    // The city penalty grows with factories and defending engineers, and shrinks with attacking
    // engineers and one HQ. With 2 factories it starts at -3; a doubled engineer of 2 factors
    // behind a divisor of 2 adds 2 * 2 / 2 = 2, leaving -1.
    double city = -1.0 - c.factories;
    for (const TUnit* U : c.units.Defenders) {
      const auto* land = dynamic_cast<const TLandUnit*>(U);
      if (land != nullptr && IsEngineer(land->UnitType())) city -= land->CurrDefense();
    }
    double hq = 0;
    for (const TUnit* unit : c.units.Attackers) {
      const auto* U = dynamic_cast<const TLandUnit*>(unit);
      if (U == nullptr) continue;
      const std::int32_t d = AttackDivisor(c, *U);
      if (d <= 0) continue;
      if (IsEngineer(U->UnitType())) city += (U->Doubled() ? 2.0 : 1.0) * U->Combat() / d;
      // Takes the best HQ, not the sum: two HQs with divisors 1 and 2 add 1, not 1.5.
      if (IsHQType(U->UnitType())) hq = std::max(hq, 1.0 / d);
    }
    city += hq;
    // Attackers can cancel the penalty but not turn it into a bonus, so a positive balance is
    // dropped.
    if (city < 0) b.TerrainCityDRM += city;
  }
  if (c.terrain == TTerrainTypes::teJungle) b.TerrainCityDRM -= 4;
  b.WeatherDRM -= 2.0 * c.map.GetHexWeatherCombatMod(c.in.Hex.x, c.in.Hex.y);
  // 2A/D, or 4 - 2D/A below 1:1, each as one division of whole numbers so
  // that a ratio on a band's edge (3 against 5 is 2/3) falls on it exactly.
  const double A = c.out.A;
  const double D = c.out.D;
  b.RatioDRM = A >= D ? 2 * A / D : (4 * A - 2 * D) / A;
  double& value = c.out.Value;
  value = b.RatioDRM + b.TerrainCityDRM + b.WeatherDRM + b.DisorganizedDRM + b.HQSupportDRM +
          b.ParadropDRM + b.ArmorDRM + b.TerritorialsDRM + b.FrictionDRM;
  // Saved before any rounding, because FractionalThousandths needs the original fraction to know
  // the chance to roll for.
  c.out.UnroundedValue = value;
  const bool hasFraction = std::trunc(value) != value;
  // Applies the fractional roll. A total of 3.7 becomes 4 on success and otherwise stays, to be
  // cut to 3 below. A total of -2.3 becomes -3 on failure, while on success it is cut to -2. The
  // two signs need opposite handling because truncation moves towards zero.
  if (c.phase == pLandCombatResolution) {
    if (value >= 0 && c.state().FracColumn) {
      b.FractionalAdjust = 1;
      value = std::trunc(value) + 1;
    } else if (value < 0 && !c.state().FracColumn && hasFraction) {
      b.FractionalAdjust = -1;
      value = std::trunc(value) - 1;
    }
  }
  // From the resolution subphase on, the fraction has been settled by the roll, so it is cut off
  // here before finish could round it up.
  if (OptionOn(c.session, TOptionalRule::FractionalOdds) && c.state().ResolutionOrLater) {
    value = std::trunc(value);
  }
  std::uint8_t band = 0;
  for (std::uint8_t n = 1; n < kModifierBandSteps.size(); ++n) {
    if (kModifierBandSteps[n] <= value) band = n;
  }
  c.out.Column = band;
}

// Finds a table column from the ratio and its shifts, and keeps the remaining modifiers as a
// separate DRM. HQ support and weather move the column here instead of adding to the DRM.
void OneD10Procedure(TOddsContext& c) {
  TLandCombatOddsBreakdown& b = c.b;
  const bool manyFactories = c.factories >= 2;
  if (c.blitzBonus && manyFactories) b.TerrainCityDRM -= 1;
  for (const TUnit* U : c.units.Attackers) {
    if (manyFactories && IsEngineer(U->UnitType()) && U->CombatEngineer()) b.TerrainCityDRM += 1;
  }
  // This is also where paradrop modifiers come from, so under 1D10 they need the blitz bonus
  // option.
  if (c.blitzBonus) AttackerUnitModifiers(c);
  for (const TUnit* U : c.units.Defenders) {
    if (manyFactories && IsEngineer(U->UnitType())) b.TerrainCityDRM -= 1;
  }
  DefenderUnitModifiers(c);
  // Leaves before the division by D. Modifiers gathered so far stay in the breakdown, but Value is
  // not summed.
  if (c.out.EmptyDefence) {
    c.out.Column = kAutomaticColumn;
    return;
  }
  const std::int32_t A = c.out.A;
  const std::int32_t D = c.out.D;
  double r = static_cast<double>(A) / D;

  const TMajorCountry* japan =
      c.session.countries ? c.session.countries->Major(MC::mcJapan) : nullptr;
  // One attacker not controlled by Japan is enough for the shift, and several do not add up.
  b.TerrainShift = c.terrain == TTerrainTypes::teJungle && c.AnyAttacker([japan](const TUnit& U) {
    return U.ControllingMajorPower() != japan;
  })
                       ? -1
                       : 0;
  b.WeatherShift =
      -static_cast<std::int32_t>(c.map.GetHexWeatherCombatMod(c.in.Hex.x, c.in.Hex.y)) +
      (c.in.ASnowUnits ? 2 : 0);
  b.HQShift = 0;
  // Depends on the order of the phase values: HQ support counts from the defender's support phase
  // up to resolution. One HQ on each side cancels out.
  if (const TLandCombatHex* combat = c.units.Combat;
      combat != nullptr && c.phase >= pHQSupportD && c.phase <= pLandCombatResolution) {
    if (combat->HQA != nullptr) b.HQShift += 1;
    if (combat->HQD != nullptr) b.HQShift -= 1;
  }
  b.FractionalShift = c.phase == pLandCombatResolution && c.state().FracColumn ? 1 : 0;
  b.TotalShifts = b.TerrainShift + b.WeatherShift + b.HQShift + b.FractionalShift;
  std::int32_t S = b.TotalShifts;

  const double automatic = c.in.IsAssault ? 10 : 7;
  // Past the end of the table a negative shift is taken from the ratio itself. An Assault at 11:1
  // with two shifts down becomes 9:1 and is looked up normally; at 12:1 it is still 10:1 and
  // automatic. S is cleared so the shifts are not applied twice.
  if (r >= automatic && S < 0) {
    r += S;
    S = 0;
  }
  if (r >= automatic) {
    c.out.Column = kAutomaticColumn;
    return;
  }
  std::int32_t n =
      c.in.IsAssault ? StepIndex(kAssaultRatioSteps, r) : StepIndex(kBlitzRatioSteps, r);
  // StepIndex cannot tell ratios below 1:2 apart, so the missing steps become further shifts. D /
  // A is rounded up: 2 against 5 gives k = 3, one more shift down.
  if (r < 0.5) {
    const std::int32_t k = (D + A - 1) / A;
    S -= k - 2;
  }
  n += S;
  // Steps below the first column turn into a negative DRM: n = -2 uses column 0 with a ratio
  // modifier of -2.
  if (n < 0) {
    c.out.Column = 0;
    b.RatioDRM = n;
  } else if (c.in.IsAssault) {
    // The cap at 11 keeps positive shifts inside the table.
    c.out.Column = kAssaultStepColumn[static_cast<std::size_t>(std::min(n, 11))];
  } else {
    c.out.Column = static_cast<std::uint8_t>(std::min(n, 8));
  }
  c.out.Value = b.TerrainCityDRM + b.DisorganizedDRM + b.ParadropDRM + b.ArmorDRM +
                b.TerritorialsDRM + b.FrictionDRM + b.RatioDRM;
}

}  // namespace

// Takes the moving stack from the session, or none when there are no unit stacks.
TLandCombatOddsUnits LandCombatOddsUnits(const Session& session, TSmallPoint Hex) {
  return LandCombatOddsUnits(session, Hex,
                             session.unitStacks ? session.unitStacks->MovingStack.get() : nullptr);
}

// Collects both sides as they stand in the current phase. Units being moved are not yet in the
// combat or on the map stack, so the moving stack is added to the side it would join.
TLandCombatOddsUnits LandCombatOddsUnits(const Session& session, TSmallPoint Hex,
                                         const TMovingStack* moving) {
  TLandCombatOddsUnits units;
  const TKROVGame* game = session.Game();
  const TPhase phase = game != nullptr ? game->Phase() : pNone;
  const TSides phasing = game != nullptr ? game->FPhasingSide : TSides::sdNone;
  units.Combat = session.landCombats ? session.landCombats->FindCombat(Hex) : nullptr;
  if (units.Combat != nullptr) {
    const TUnitStack& attackers = units.Combat->CombatHexUnits;
    for (std::int32_t i = 0; i < attackers.Count(); ++i) {
      const TUnit* U = attackers.GetItem(i);
      // The combat holds units of both sides; the phasing side attacks.
      if (U != nullptr && U->Side() == phasing) units.Attackers.push_back(U);
    }
  }
  const bool movingLand =
      moving != nullptr && moving->HasUnit([](const TUnit& U) { return U.IsLandUnit(); });
  // In the ground support phase the moving stack joins the attackers during the attacker's flying
  // step, and only if it has a land unit. During shore bombardment by the defender and both HQ
  // support phases it is left out.
  if (moving != nullptr && phase != pShoreBombardmentD && phase != pHQSupportD &&
      phase != pHQSupportA &&
      (phase != pGroundSupport ||
       (AirSubPhaseNow(session) == TAirSubPhase::AspFlyA && movingLand))) {
    AppendUnits(*moving, units.Attackers);
  }
  if (const TMapStack* stack = MapStackIn(session, Hex)) {
    for (std::int32_t i = 0; i < stack->Count(); ++i) {
      const TUnit* U = stack->GetItem(i);
      // Relies on the order of unit types: those before utCarrier are accepted. Invading units in
      // the hex belong to the attack, and notional units are not listed.
      if (U != nullptr && U->UnitType() < utCarrier && !U->Invading() && !U->NotionalUnit()) {
        units.Defenders.push_back(U);
      }
    }
  }
  if (phase == pGroundSupport && moving != nullptr && movingLand &&
      AirSubPhaseNow(session) == TAirSubPhase::AspFlyD) {
    AppendUnits(*moving, units.Defenders);
  }
  return units;
}

// Runs the whole calculation without changing the session. Needs a map in the session; without a
// game the phase is pNone and no side is phasing.
TLandCombatOdds CalculateLandCombatOdds(const Session& session, const TLandCombatOddsInput& In,
                                        const TLandCombatOddsUnits& Units,
                                        const TLandCombatOddsState& State) {
  TLandCombatOdds out;
  const TKROVGame* game = session.Game();
  const TMap& map = *session.map;
  const bool twoD10 = OptionOn(session, TOptionalRule::TwoD10LandCRT);
  out.Column = In.Column;
  // Totals are rounded before the ratio is formed, so 7.5 against 2.4 is treated as 8 against 2.
  out.A = RoundHalfUp(In.AttackerTotal);
  out.D = RoundHalfUp(In.DefenderTotal);
  // A defence that rounds to nothing is no defence: its ratio would divide
  // by zero.
  out.EmptyDefence = In.DefenderTotal == 0 || out.D == 0;
  TOddsContext c{session,
                 map,
                 In,
                 Units,
                 out,
                 out.Breakdown,
                 State,
                 game != nullptr ? game->Phase() : pNone,
                 twoD10,
                 OptionOn(session, TOptionalRule::BlitzBonus),
                 map.GetTerrain(In.Hex.x, In.Hex.y),
                 map.GetHexWeather(In.Hex.x, In.Hex.y),
                 map.GetCity(In.Hex.x, In.Hex.y) != TCityTypes::cyNone,
                 map.FFactoryList.GetPrintedFactory(In.Hex.x, In.Hex.y)};
  TLandCombatOddsBreakdown& b = out.Breakdown;
  const auto finish = [&]() {
    // Both the early return and the normal path end here, so DRM follows from the final Value. The
    // limit of 21 either way applies to 2D10 alone.
    out.DRM = RoundHalfUp(out.Value);
    if (twoD10) out.DRM = ClampInt(out.DRM, -21, 21);
    return out;
  };

  // No attack factors means no odds, and A must not be 0 in the later divisions. Zero against zero
  // goes on just in the defender's HQ support phase or the advance subphase, where it counts as an
  // empty defence.
  if (out.A == 0 && (out.D > 0 || (c.phase != pHQSupportD &&
                                   !(c.phase == pLandCombatResolution && State.AdvanceSubphase)))) {
    out.Column = 0;
    if (twoD10 && Units.Combat != nullptr) {
      b.HQSupportDRM = HQSupport(c);
      out.Value = b.HQSupportDRM;
    }
    out.Result = false;
    return finish();
  }
  out.Result = true;

  const TSides phasing = game != nullptr ? game->FPhasingSide : TSides::sdNone;
  if (OptionOn(session, TOptionalRule::AlliedCombatFriction)) {
    // Kept as a set so that several units of one major power count once.
    TMajorCountrySet powers = 0;
    const auto count = [&](const TUnit* U) {
      const TMajorCountry* power = U != nullptr ? U->ControllingMajorPower() : nullptr;
      if (power != nullptr && power->Side() == phasing) powers |= MajorSetOf(power->Value);
    };
    if (Units.Combat != nullptr) {
      const TUnitStack& all = Units.Combat->AllAttUnits;
      for (std::int32_t i = 0; i < all.Count(); ++i) count(all.GetItem(i));
    } else {
      for (const TUnit* U : Units.Attackers) count(U);
    }
    // The first power is free and each further one costs 1: three powers give -2.
    b.FrictionDRM = 1 - std::popcount(static_cast<unsigned>(powers));
    if (Units.Combat != nullptr && b.FrictionDRM > 0) b.FrictionDRM = 0;
  }

  // A single +1 for the attack as a whole, however many units invade.
  if ((In.InvasionAttack || c.AnyAttacker([](const TUnit& U) { return U.Invading(); })) &&
      (Units.Combat == nullptr || Units.Combat->Include_Notional())) {
    b.DisorganizedDRM += 1;
  }

  const auto isLand = [](const TUnit* U) { return U != nullptr && U->IsLandUnit(); };
  const auto territorial = [](const TUnit* U) { return U->UnitType() == utTerritorial; };
  const bool defendersLand = std::any_of(Units.Defenders.begin(), Units.Defenders.end(), isLand);
  // The emptiness test matters because all_of is true for an empty list. The defence must include
  // a land unit that is not territorial, so territorials against territorials get no modifier.
  if (!Units.Attackers.empty() &&
      std::all_of(Units.Attackers.begin(), Units.Attackers.end(), territorial) && defendersLand &&
      std::any_of(Units.Defenders.begin(), Units.Defenders.end(),
                  [&](const TUnit* U) { return isLand(U) && !territorial(U); })) {
    b.TerritorialsDRM = twoD10 ? -2 : -1;
  }
  // Cannot apply together with the case above, since it needs a land attacker that is not
  // territorial. Here defendersLand rules out the empty list.
  if (defendersLand && std::all_of(Units.Defenders.begin(), Units.Defenders.end(), territorial) &&
      std::any_of(Units.Attackers.begin(), Units.Attackers.end(), [&](const TUnit* U) {
        return isLand(U) && !territorial(U) && !U->Invading() && !U->NotionalUnit();
      })) {
    b.TerritorialsDRM += twoD10 ? 2 : 1;
  }

  if (twoD10) {
    TwoD10Procedure(c);
  } else {
    OneD10Procedure(c);
  }
  return finish();
}

// Reads totals and snow flags from the given combat, but looks the units and HQs up again by its
// hex. InvasionAttack is left at its default; invading units are still noticed through the
// attacker list.
TLandCombatOdds CombatOdds(const Session& session, const TLandCombatHex& Combat, bool IsAssault,
                           const TLandCombatOddsState& State) {
  TLandCombatOddsInput in;
  in.IsAssault = IsAssault;
  in.AttackerTotal = Combat.AttackerTotal();
  in.DefenderTotal = Combat.DefenderTotal();
  in.Hex = Combat.Hex;
  in.ASnowUnits = Combat.ASnowUnits;
  in.DSnowUnits = Combat.DSnowUnits;
  return CalculateLandCombatOdds(session, in, LandCombatOddsUnits(session, Combat.Hex), State);
}

// Without a game the default state is returned.
TLandCombatOddsState LandCombatOddsStateNow(const Session& session) {
  TLandCombatOddsState state;
  const TKROVGame* game = session.Game();
  if (game == nullptr) return state;
  state.FracColumn = game->LandCombat.FracColumn;
  // The subphase stays as the last resolution left it.
  if (const TPhaseLandCombatResolution* phase = LandCombatPhase(session)) {
    const TLandCombatResSubPhase sub = phase->SubPhase();
    // Depends on the order of the subphase values.
    state.ResolutionOrLater = sub >= TLandCombatResSubPhase::LCRspLandCombatResolution;
    state.AdvanceSubphase = sub == TLandCombatResSubPhase::LCRspAdvanceAfterCombat;
  }
  return state;
}

// Gives the chance, in thousandths, of moving up to the next step. It returns false when there is
// no fraction to roll for.
bool FractionalThousandths(const Session& session, const TLandCombatOdds& Odds,
                           std::int32_t& Thousandths) {
  if (OptionOn(session, TOptionalRule::TwoD10LandCRT)) {
    const double value = Odds.UnroundedValue;
    Thousandths = RoundHalfUp((value - std::trunc(value)) * 1000);
    // Turns a negative remainder into the distance above the next lower whole number: -2.3 gives
    // -300, then 700, a 70% chance of -2 instead of -3.
    if (Thousandths < 0) Thousandths += 1000;
    return true;
  }
  const std::int32_t A = Odds.A;
  const std::int32_t D = Odds.D;
  // At 1:2 or worse there is nothing to roll for; the test also covers A = 0 and keeps D = 0 out
  // of the division.
  if (D >= 2 * A || D == 0) return false;
  if (A < D) {
    // Between 1:2 and 1:1 the step is D / 2 wide: 3 against 4 is halfway, (3 - 2) / 2 = 500.
    const double h = D / 2.0;
    Thousandths = RoundHalfUp((A - h) / h * 1000);
    return true;
  }
  const double r = static_cast<double>(A) / D;
  const auto frac = [](double x) { return x - std::trunc(x); };
  // Steps from 2:1 up are a whole ratio wide, so 2.25 gives 250. Below that they are half as wide,
  // hence the factor 2000: both 1.25 and 1.75 give 500.
  if (r >= 2) {
    Thousandths = RoundHalfUp(frac(r) * 1000);
  } else if (r >= 1.5) {
    Thousandths = RoundHalfUp(frac(r - 0.5) * 2000);
  } else {
    Thousandths = RoundHalfUp(frac(r) * 2000);
  }
  return true;
}

void RollFractionalOdds(Session& session, const TLandCombatOdds& Odds) {
  TRL_LCFO record;
  if (!FractionalThousandths(session, Odds, record.Fraction)) return;
  // A fraction of 0 is recorded without using up a die roll.
  if (record.Fraction > 0) {
    record.FracRoll = RollD1000(session, "Fractional Odds");
    record.FracSucceeds = record.FracRoll < record.Fraction;
  }
  MakeGRLRecord(session, record, TGRLTransaction::Same, false);
}

// Calculates both tables from the same units and state and merges the two texts when they agree.
// Labels are columns under 1D10 and signed modifiers under 2D10.
std::string LandCombatOddsText(const Session& session, TSmallPoint Hex, bool UseFraction,
                               double AttackerTotal, double DefenderTotal,
                               const TLandCombatHex* AsCombat) {
  TLandCombatOddsUnits units = LandCombatOddsUnits(session, Hex);
  // Replaces the combat read for HQs, snow flags and friction; the attacker and defender lists
  // stay as found for the hex.
  if (AsCombat != nullptr) units.Combat = AsCombat;
  const TLandCombatOddsState state = LandCombatOddsStateNow(session);
  TLandCombatOddsInput in;
  in.AttackerTotal = AttackerTotal;
  in.DefenderTotal = DefenderTotal;
  in.Hex = Hex;
  if (units.Combat != nullptr) {
    in.ASnowUnits = units.Combat->ASnowUnits;
    in.DSnowUnits = units.Combat->DSnowUnits;
  }
  in.IsAssault = true;
  const TLandCombatOdds assault = CalculateLandCombatOdds(session, in, units, state);
  in.IsAssault = false;
  const TLandCombatOdds blitz = CalculateLandCombatOdds(session, in, units, state);
  const bool fractions = UseFraction && OptionOn(session, TOptionalRule::FractionalOdds);

  if (!OptionOn(session, TOptionalRule::TwoD10LandCRT)) {
    const std::uint8_t ca = assault.Column;
    const std::uint8_t cb = blitz.Column;
    // Assault needs the higher ratio for automatic success, so the Blitzkrieg odds are automatic
    // as well.
    if (ca == kAutomaticColumn) return "Automatic";
    // Equal column numbers mean the same ratio only below 7. The 7:1 column is number 7 for
    // Assault and 8 for Blitzkrieg, so that pair is merged too.
    if ((ca < 7 && ca == cb) || (ca == 7 && cb == 8)) return std::string(AssaultColumnLabels[ca]);
    // Only the Blitzkrieg odds can be automatic here, which no label names.
    const std::string_view blitzLabel = cb == kAutomaticColumn ? "Auto" : BlitzColumnLabels[cb];
    return std::string(AssaultColumnLabels[ca]) + ";" + std::string(blitzLabel) + "B";
  }
  const bool sameDRM = assault.DRM == blitz.DRM;
  const auto text = [&](const TLandCombatOdds& odds) {
    if (fractions && std::trunc(odds.Value) != odds.Value) {
      return FloatToSignedStr(sameDRM ? 3 : 1, odds.Value);
    }
    return IntToSignedStr(odds.DRM);
  };
  // With fractions shown the exact values decide, so +2.2 and +2.4 both appear although each
  // rounds to a DRM of 2.
  const bool differ = fractions ? assault.Value != blitz.Value : !sameDRM;
  if (differ) return text(assault) + " (" + text(blitz) + "B)";
  return text(assault);
}

}  // namespace veltrana
