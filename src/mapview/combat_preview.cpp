/*
 * Works out, without changing the game, the factors shown for a combat before it is committed.
 * CombatPreview gathers the session, phase, combat and moving stack into a TPreview, settles the
 * two armour flags, and then sums the committed attack, the moving stack's attack, the defence and
 * the air or bombardment support. The armour flags must be set before the attack and defence sums,
 * since they choose between the ordinary and the armour factors. The support rules work on plain
 * fact records filled from the units, so they need no session. UnresolvedCombatTotals and
 * AttackOddsTextAt reuse the attack and defence totals.
 */
#include "mapview/combat_preview.h"

#include <algorithm>

#include "game/land_combat.h"
#include "combat/land_combat_odds.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "units/unit_locations.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/naval_unit.h"
#include "units/stack_grid.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {

namespace {

using enum TPhase;
using enum TUnitType;

bool SupportPhase(TPhase P) {
  return P == pGroundSupport || P == pLandCombatResolution;
}

// The cap is applied first and zero last, so a negative High gives 0 rather than a negative share.
double Clamp0(double V, double High) {
  return std::max(0.0, std::min(V, High));
}

bool ArmouredType(TUnitType T) {
  return T == utArmorHQ || T == utMechanized || T == utArmor || T == utArmoredMarine ||
         T == utArmoredParatroop;
}

// A range test, so it depends on the order of TUnitType: every value between the two ends counts
// as an air type.
bool PreviewAirType(TUnitType T) {
  return T >= utFighter && T <= utABomb;
}

bool PreviewLandType(TUnitType T) {
  return T < utCarrier;
}

// Counts armour of either side, without the tests for enmity and bombarding that EnemyArmour
// makes.
bool HoldsArmour(const TUnitStack& S) {
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    if (const TUnit* U = S.GetItem(i); U != nullptr && ArmouredType(U->UnitType())) return true;
  }
  return false;
}

// Hostility between the units' home countries is read as the units being
// enemies of each other.
bool HostileUndisrupted(const TUnitStack& S, const TUnit& By) {
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    const TUnit* U = S.GetItem(i);
    if (U != nullptr && !U->Disrupted() && By.EnemyUnit(*U)) return true;
  }
  return false;
}

bool EnemyArmour(const TUnitStack& S, const TUnit& By) {
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    const TUnit* U = S.GetItem(i);
    if (U != nullptr && ArmouredType(U->UnitType()) && By.EnemyUnit(*U) && !U->Bombarding()) {
      return true;
    }
  }
  return false;
}

// The combat's totals that hold a supporting unit's share.
template <class TFacts>
void CombatTotalsInto(const TLandCombatHex* Combat, TFacts& F) {
  // With no combat the totals keep their zeros, and the caps in the shares then bring ground
  // support down to 0.
  if (Combat == nullptr) return;
  F.Attacker = Combat->Attacker;
  F.ABombardmentSupport = Combat->ABombardmentSupport;
  F.Defender = Combat->Defender;
  F.DBombardmentSupport = Combat->DBombardmentSupport;
}

const TMapStack* PreviewMapStack(Session& S, TSmallPoint Hex) {
  if (!S.unitStacks || !S.unitStacks->UnitStackTable) return nullptr;
  return S.unitStacks->UnitStackTable->GetItem(Hex.x, Hex.y);
}

// The factors of one computation.
struct TPreview {
  // CombatPreview and UnresolvedCombatTotals fill these first five members by position, so their
  // order matters; the rest are set afterwards by name.
  Session& S;
  TSmallPoint Hex;
  TUnitLocationFull Location;
  TPhase Phase;
  TAirSubPhase Sub;
  const TLandCombatHex* Combat = nullptr;
  const TMovingStack* Moving = nullptr;
  bool AArmor = false, DArmor = false;
  THexsideRange Hexside = 0;
};

// One committed unit's attack on the combat hex; P.Combat must be set. Units that are bombarding
// or aren't land units give 0.
double UnitAttackFactor(const TPreview& P, const TUnit& U) {
  const auto* land = dynamic_cast<const TLandUnit*>(&U);
  if (land == nullptr || U.Bombarding()) return 0;
  // A unit being moved is measured from the hex where the stack was picked up, which settles its
  // hexside and its HQ range.
  const TSmallPoint H = U.OnTheMove && P.Moving ? P.Moving->PickUpPoint.Hex : U.Hex();
  double f = 0;
  if (U.Invading()) {
    f = P.DArmor ? land->CurrAttackArmor() : land->CurrAttack();
    if (U.SeaInvading() && P.S.map) {
      const std::uint8_t fort = P.S.map->InvasionFortModifier(P.Combat->Hex, U.InvasionSeaArea());
      // A modifier of 0 means no division; an attack of 6 against a modifier of 2 becomes 3.
      if (fort > 0) f /= fort;
    }
  } else {
    const THexsideRange side = ConnectingHexsideRange(H, P.Combat->Hex);
    f = P.DArmor ? land->GetCurrAttackHexsideArmor(H, side) : land->GetCurrAttackHexside(H, side);
  }
  if (U.Doubled() && U.InLandOffensiveHQRangeHex(H)) f *= 2;
  return f;
}

double AttackFactorTotal(const TPreview& P) {
  double L = 0;
  for (std::int32_t i = 0; i < P.Combat->CombatHexUnits.Count(); ++i) {
    if (const TUnit* U = P.Combat->CombatHexUnits.GetItem(i)) L += UnitAttackFactor(P, *U);
  }
  return WithSupports(L, {P.Combat->AShoreSupport, P.Combat->ABombardmentSupport,
                          P.Combat->ATacticalSupport},
                      P.Phase);
}

double DefenceFactorTotal(const TPreview& P) {
  // During HQ support for the defence, a headquarters picked up from this very location has its
  // defence added to that of the hex's stack. Only the first unit of the moving stack is looked
  // at.
  const TUnit* hq = nullptr;
  if (P.Phase == pHQSupportD && P.Moving != nullptr && P.Moving->Count() > 0 &&
      SameUnitLocationFull(P.Location, P.Moving->PickUpPoint)) {
    hq = P.Moving->GetItem(0);
  }
  const auto* hqLand = dynamic_cast<const TLandUnit*>(hq);
  double D = 0;
  if (const TMapStack* stack = PreviewMapStack(P.S, P.Hex)) {
    const TKROVGame* game = P.S.Game();
    const TStackValues v =
        stack->Values(nullptr, game != nullptr ? game->FNonPhasingSide : TSides::sdNone, true);
    D = P.AArmor ? v.LDefA + (hqLand ? hqLand->DefenseArmor() : 0)
                 : v.LDef + (hqLand ? hqLand->Defense() : 0);
  }
  // Notional factors count for any landing, and otherwise only for an invasion combat that is
  // being declared or is flagged to include them.
  const bool landing = P.Phase == pInvasion || P.Phase == pParadrop;
  if ((landing || (P.Combat != nullptr && P.Combat->Invasion &&
                   (P.Phase == pLandCombatDeclaration || P.Combat->FIncludeNotional))) &&
      P.S.map) {
    D += P.S.map->NotionalFactors(P.Hex.x, P.Hex.y, landing);
  }
  if (P.Combat == nullptr) return D;
  return WithSupports(D, {P.Combat->DShoreSupport, P.Combat->DBombardmentSupport,
                          P.Combat->DTacticalSupport},
                      P.Phase);
}

double MovingUnitAttackFactor(const TPreview& P, const TUnit& U) {
  if (P.Phase == pShoreBombardmentD || P.Phase == pShoreBombardmentA) {
    const auto* ship = dynamic_cast<const TNavalUnit*>(&U);
    return ship != nullptr ? ship->GetBombardmentHex(P.Hex.x, P.Hex.y) : 0;
  }
  const auto* land = dynamic_cast<const TLandUnit*>(&U);
  if (land == nullptr) return 0;
  const TSmallPoint pick = P.Moving->PickUpPoint.Hex;
  double f = 0;
  if (P.Phase == pInvasion || P.Phase == pParadrop) {
    f = P.DArmor ? land->CurrAttackArmor() : land->CurrAttack();
  } else {
    f = P.DArmor ? land->GetCurrAttackHexsideArmor(pick, P.Hexside)
                 : land->GetCurrAttackHexside(pick, P.Hexside);
  }
  // Sea invaders alone take the marine and fort rule; paradrops use the plain factor.
  if (P.Phase == pInvasion && P.S.map) {
    f = InvaderAttack(f, U.UnitType() == utMarine || U.UnitType() == utMarineEngineer,
                      P.S.map->InvasionFortModifier(P.Hex, P.Moving->PickUpPoint.SeaAreaID));
  }
  if (U.Doubled() && U.InLandOffensiveHQRangeHex(pick)) f *= 2;
  return f;
}

}  // namespace

double WithSupports(double L, const TSupportTerms& Support, TPhase Phase) {
  // With L 10, shore 4, bombardment 12 and tactical 3, the support phases give 10 + 4 + 10 + 3 =
  // 27, and the other phases give 14.
  double total = L + std::min(L, Support.Shore);
  if (SupportPhase(Phase)) total += std::min(L, Support.Bombardment) + std::min(L, Support.Tactical);
  return total;
}

double InvaderAttack(double Attack, bool Marine, std::uint8_t FortModifier) {
  // An attack of 6 with a fort modifier of 2 gives 3 for a marine and 1.5 for any other unit.
  double f = Marine ? Attack : Attack / 2;
  if (FortModifier > 0) f /= FortModifier;
  return f;
}

TAirFactorShare BomberShare(const TBomberFacts& F) {
  TAirFactorShare out;
  if (F.Phase == pStrategicBombardment || F.Phase == pCarpetBombing) {
    out.F = F.Strategic;
  } else if (F.Phase == pGroundStrike || F.Phase == pGroundSupport) {
    out.F = F.Tactical;
  }
  // A ground strike earns at most two bonuses, the tank buster's and the one for undisrupted
  // enemies; ground support doubles the factor instead. Attackers look for armour in the hex,
  // defenders among the units attacking it.
  if (F.TankBuster) {
    if (F.Phase == pGroundStrike && F.EnemyArmourInHex) out.Bonus = 1;
    if (F.Phase == pGroundSupport &&
        ((F.AirSubPhase == TAirSubPhase::AspFlyA && F.EnemyArmourInHex) ||
         (F.AirSubPhase == TAirSubPhase::AspFlyD && F.EnemyArmourInCombat))) {
      out.F *= 2;
    }
  }
  if (F.Phase == pGroundStrike && F.HostileUndisruptedInHex) ++out.Bonus;
  if (F.Phase == pGroundSupport) {
    if (F.AirSubPhase == TAirSubPhase::AspFlyD) {
      out.F = Clamp0(out.F, F.Defender - F.DBombardmentSupport);
    } else {
      // Doubling comes before the cap: a factor of 5 over a surprised hex becomes 10, and with an
      // attack of 12 and bombardment support of 4 it is cut to 8.
      if (F.SurprisedHex) out.F *= 2;
      out.F = Clamp0(out.F, F.Attacker - F.ABombardmentSupport);
    }
  }
  return out;
}

TAirFactorShare BombardmentShare(const TBombardmentFacts& F) {
  TAirFactorShare out;
  out.F = F.F;
  if (F.Phase == pGroundStrike && F.HostileUndisruptedInHex) out.Bonus = 1;
  // Outside ground support the factor passes through without a cap.
  if (F.Phase == pGroundSupport) {
    if (F.AirSubPhase == TAirSubPhase::AspFlyD) {
      out.F = Clamp0(out.F, F.Defender - F.DBombardmentSupport);
    } else {
      if (F.OnlyHostileLandDefenders) out.F *= 2;
      out.F = Clamp0(out.F, F.Attacker - F.ABombardmentSupport);
    }
  }
  return out;
}

TCombatFactors CombatPreview(Session& S, TSmallPoint Hex, const TUnitLocationFull& Location) {
  TCombatFactors out;
  const TMovingStack* moving = S.unitStacks ? S.unitStacks->MovingStack.get() : nullptr;
  TPreview P{S, Hex, Location, PhaseNow(S), AirSubPhaseNow(S)};
  P.Moving = moving;
  P.Combat = S.landCombats ? S.landCombats->FindCombat(Hex) : nullptr;
  // Only a declaration looks up the hexside from the pick-up hex; other phases leave it at 0.
  if (P.Phase == pLandCombatDeclaration && moving != nullptr) {
    P.Hexside = ConnectingHexsideRange(moving->PickUpPoint.Hex, Hex);
  }
  const TMapStack* hexStack = PreviewMapStack(S, Hex);
  const bool movingArmour = moving != nullptr && HoldsArmour(*moving);
  out.Combat = P.Combat != nullptr;
  if (P.Combat != nullptr) {
    // The moving stack's armour counts as if already committed, so D shows the value it would
    // meet.
    P.AArmor = P.Combat->AArmor || movingArmour;
    P.DArmor = P.Combat->DArmor;
    out.A = AttackFactorTotal(P);
    out.AShoreSupport = P.Combat->AShoreSupport;
    out.DShoreSupport = P.Combat->DShoreSupport;
  } else {
    P.AArmor = movingArmour;
    P.DArmor = hexStack != nullptr && HoldsArmour(*hexStack);
  }
  if (moving != nullptr) {
    for (std::int32_t i = 0; i < moving->Count(); ++i) {
      if (const TUnit* U = moving->GetItem(i)) out.X += MovingUnitAttackFactor(P, *U);
    }
  }
  out.D = DefenceFactorTotal(P);
  if (moving == nullptr) return out;
  const bool airHeld = moving->HasAirUnit();
  const TUnitStack empty;
  const TUnitStack& inHex = hexStack != nullptr ? *hexStack : empty;
  for (std::int32_t i = 0; i < moving->Count(); ++i) {
    const TUnit* U = moving->GetItem(i);
    if (U == nullptr) continue;
    TAirFactorShare share;
    if (airHeld) {
      // One air unit makes this an air stack, and then everything in it but bombers is passed
      // over.
      if (!PreviewAirType(U->UnitType()) || !U->Bomber()) continue;
      const auto* plane = dynamic_cast<const TAirUnit*>(U);
      TBomberFacts f;
      f.Phase = P.Phase;
      f.AirSubPhase = P.Sub;
      f.Strategic = U->CurrStrategic();
      f.Tactical = U->CurrTactical();
      f.TankBuster = plane != nullptr && plane->TankBuster();
      f.EnemyArmourInHex = EnemyArmour(inHex, *U);
      f.EnemyArmourInCombat = P.Combat != nullptr && EnemyArmour(P.Combat->CombatHexUnits, *U);
      f.HostileUndisruptedInHex = HostileUndisrupted(inHex, *U);
      f.SurprisedHex = S.map && S.map->SurprisedHex(Hex, nullptr);
      CombatTotalsInto(P.Combat, f);
      share = BomberShare(f);
    } else {
      const auto* land = dynamic_cast<const TLandUnit*>(U);
      TBombardmentFacts f;
      f.Phase = P.Phase;
      f.AirSubPhase = P.Sub;
      // A unit that isn't a land unit keeps a factor of 0 but can still earn the ground strike
      // bonus.
      if (land != nullptr) {
        f.F = land->Bombardment();
        land->ApplyEffects(Location, f.F);
      }
      f.HostileUndisruptedInHex = HostileUndisrupted(inHex, *U);
      bool hostileLand = false, otherLand = false;
      for (std::int32_t k = 0; k < inHex.Count(); ++k) {
        const TUnit* V = inHex.GetItem(k);
        if (V == nullptr || !PreviewLandType(V->UnitType()) || V->Invading() || V->NotionalUnit()) {
          continue;
        }
        (U->EnemyUnit(*V) ? hostileLand : otherLand) = true;
      }
      // An empty hex leaves both flags false, so nothing is doubled there.
      f.OnlyHostileLandDefenders = hostileLand && !otherLand;
      CombatTotalsInto(P.Combat, f);
      share = BombardmentShare(f);
    }
    out.Y += share.F;
    // Factors add up, but the bonus is the highest of any one unit, not a sum.
    out.Bonus = std::max(out.Bonus, share.Bonus);
  }
  return out;
}

// A and D are written only when the result is true. The armour flags come from the combat alone,
// so armour in hand doesn't change them.
bool UnresolvedCombatTotals(Session& S, TSmallPoint Hex, double& A, double& D) {
  const TLandCombatHex* combat = S.landCombats ? S.landCombats->FindCombat(Hex) : nullptr;
  if (combat == nullptr || combat->Resolved) return false;
  TPreview P{S, Hex, {}, PhaseNow(S), AirSubPhaseNow(S)};
  P.Moving = S.unitStacks ? S.unitStacks->MovingStack.get() : nullptr;
  P.Combat = combat;
  P.AArmor = combat->AArmor;
  P.DArmor = combat->DArmor;
  A = AttackFactorTotal(P);
  D = DefenceFactorTotal(P);
  return true;
}

std::string AttackOddsTextAt(Session& S, TSmallPoint Hex) {
  const TPhase phase = PhaseNow(S);
  // Relies on the order of TPhase: all phases from invasion to land combat resolution pass.
  if (phase < pInvasion || phase > pLandCombatResolution) return {};
  double A = 0, D = 0;
  if (!UnresolvedCombatTotals(S, Hex, A, D)) return {};
  return AttackOddsText(A, D, LandCombatOddsText(S, Hex, false, A, D), '.');
}

}  // namespace veltrana
