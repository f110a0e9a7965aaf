#pragma once
// The combat factors the hint line shows before a combat is committed: the
// attack already committed to a hex (A), what the moving stack would add
// (X), the hex's defence (D), and the air or bombardment factors of units
// flying or bombarding in support (Y, with the highest bonus count). The
// rules of the sums are pure functions of the factors; CombatPreview reads
// them from the units. A query: nothing changes.

#include <cstdint>

#include "game/game_subphases.h"
#include "mapview/status_feedback.h"
#include "game/phase_types.h"
#include "tables/small_point.h"
#include "units/unit_location.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

class Session;
class TLandCombatHex;

// Every support term is capped at the committed attack L (for the defence,
// at the defence before supports).
struct TSupportTerms {
  double Shore = 0, Bombardment = 0, Tactical = 0;
};
double WithSupports(double L, const TSupportTerms& Support, TPhase Phase);

// A unit invading from the sea: halved unless a marine, then divided by
// the hex's invasion fort modifier.
double InvaderAttack(double Attack, bool Marine, std::uint8_t FortModifier);

// One unit's share of Y and its bonus count.
struct TAirFactorShare {
  double F = 0;
  std::uint8_t Bonus = 0;
};
// What a bomber's share reads of the hex and the combat.
struct TBomberFacts {
  TPhase Phase = TPhase::pGroundStrike;
  TAirSubPhase AirSubPhase = TAirSubPhase::AspFlyA;
  double Strategic = 0, Tactical = 0;
  bool TankBuster = false;
  bool EnemyArmourInHex = false;
  bool EnemyArmourInCombat = false;
  bool HostileUndisruptedInHex = false;
  bool SurprisedHex = false;
  // The combat's totals and bombardment supports.
  double Attacker = 0, ABombardmentSupport = 0;
  double Defender = 0, DBombardmentSupport = 0;
};
TAirFactorShare BomberShare(const TBomberFacts& F);
// A land or naval unit bombarding: its factor F (effects applied).
struct TBombardmentFacts {
  TPhase Phase = TPhase::pGroundSupport;
  TAirSubPhase AirSubPhase = TAirSubPhase::AspFlyA;
  double F = 0;
  bool HostileUndisruptedInHex = false;
  // Only land units at war with the bombarding unit hold the hex.
  bool OnlyHostileLandDefenders = false;
  double Attacker = 0, ABombardmentSupport = 0;
  double Defender = 0, DBombardmentSupport = 0;
};
TAirFactorShare BombardmentShare(const TBombardmentFacts& F);

// The totals for the hex under the mouse, the moving stack's units included
// (Y and Bonus summed with the bombers' air factors when it holds an air
// unit, else with the bombardment factors).
TCombatFactors CombatPreview(Session& S, TSmallPoint Hex, const TUnitLocationFull& Location);
// The attack and defence of the hex's unresolved land combat, for the
// attack-odds text with nothing in hand; false without one.
bool UnresolvedCombatTotals(Session& S, TSmallPoint Hex, double& A, double& D);

// "Attack odds: ..." for the hex's unresolved land combat in the phases of
// the land combats; empty otherwise.
std::string AttackOddsTextAt(Session& S, TSmallPoint Hex);

}  // namespace veltrana
