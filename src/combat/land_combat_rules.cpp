// Joining and leaving an attack, the leading major power of a group of
// units, and the factors of a combat computed from its units.

#include <array>

#include "game/land_combat.h"
#include "countries/activity_limits.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "platform/messages.h"
#include "platform/view_notifications.h"
#include "recordlog/grl_state.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "units/unit_type.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;

// The kind of the activity limit record that counts land attacks.
constexpr std::uint8_t kLandAttacksKind = 4;

constexpr std::string_view kEngineerHint =
    "You can use the engineer's benefits by using the Unit Menu.";

// Yields null while the session has no unit stacks or no stack table, so a caller must test the
// result before reading the defenders.
const TMapStack* MapStackOf(const Session& session, TSmallPoint Hex) {
  if (!session.unitStacks || !session.unitStacks->UnitStackTable) return nullptr;
  return session.unitStacks->UnitStackTable->GetItem(Hex.x, Hex.y);
}

bool HoldsUnit(const TMovingStack* S, const TUnit& U) {
  return S != nullptr && S->UnitInStack(&U);
}

// The hexside of From whose neighbour is To; -1 when they are no neighbours.
std::int32_t HexsideFacing(TSmallPoint From, TSmallPoint To) {
  if (!AdjacentHexes(From.x, From.y, To.x, To.y)) return -1;
  return ConnectingHexsideRange(From, To);
}

TSides PhasingSide(const Session& session) {
  const TKROVGame* game = session.Game();
  return game == nullptr ? TSides::sdNone : game->FPhasingSide;
}

TSides NonPhasingSide(const Session& session) {
  const TKROVGame* game = session.Game();
  return game == nullptr ? TSides::sdNone : game->FNonPhasingSide;
}

// A side that is neither Axis nor Allied has no opponent, so sdNone stays sdNone.
TSides OtherSide(TSides Side) {
  switch (Side) {
    case TSides::sdAxis:
      return TSides::sdAllied;
    case TSides::sdAllied:
      return TSides::sdAxis;
    default:
      return TSides::sdNone;
  }
}

// Compares the unit's own country, not the power that controls it, which is why the activity
// limits can treat these units apart from others under the same power. Without countries the
// answer is false.
bool IsCommunistChinese(const Session& session, const TUnit& U) {
  return session.countries != nullptr &&
         U.Country() ==
             session.countries->NamedIDs[static_cast<std::size_t>(TNamedCountry::ncCommunistChina)];
}

// Reads session.countries without a test, so the countries must be loaded before this is called.
TCountryID CommunistChinaID(const Session& session) {
  return session.countries->NamedIDs[static_cast<std::size_t>(TNamedCountry::ncCommunistChina)];
}

// Tells whether this country's attack on a hex is already counted: joining takes an activity only
// when this is false, and leaving gives one back only when it has become false.
bool AnyCommunistChinese(const Session& session, const TUnitStack& S) {
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    const TUnit* U = S.GetItem(i);
    if (U != nullptr && IsCommunistChinese(session, *U)) return true;
  }
  return false;
}

// The country named beside a major power's land attack: Communist China for
// the USSR, whose limits it shares.
std::uint8_t NamedWithPower(const Session& session, MC Power) {
  return Power == MC::mcUSSR ? CommunistChinaID(session) : 0;
}

bool Unlimited(std::uint8_t Count) {
  return Count == kUnlimitedActivities;
}

void ShowActivities(Session& session) {
  session.Views().ShowActivities();
}

// The per-type amount a ship adds to its cost when the leading major power
// is weighed, carriers first.
constexpr std::array<std::uint8_t, 15> kNavalLeaderWeight{4, 4, 3, 3, 2, 2, 2, 2,
                                                          4, 3, 4, 2, 0, 3, 1};

// The table is indexed by the distance from utCarrier, so its order must follow the enumeration
// from utCarrier to utFrogmen. A type outside that range adds 0.
std::int32_t NavalLeaderWeight(TUnitType Type) {
  if (!InRange(Type, TUnitType::utCarrier, TUnitType::utFrogmen)) return 0;
  return kNavalLeaderWeight[static_cast<std::size_t>(Type) -
                            static_cast<std::size_t>(TUnitType::utCarrier)];
}

// The running totals of one major power in MPLeader. They are compared in the order LandCost,
// Units, Cost, Factors, which is not the order of declaration.
struct TLeaderWeights {
  std::int32_t Units = 0;
  std::int32_t Cost = 0;
  std::int32_t LandCost = 0;
  double Factors = 0;
};

// Whether the engineer hint fits the attack on DHex, as the attacking
// unit's hexside and the hex say.
bool EngineerHintFits(Session& session, const TLandCombatHex& Combat, const TUnit& U,
                      TSmallPoint Position, TSmallPoint DHex) {
  const TMap& map = *session.map;
  const std::int32_t hexside = HexsideFacing(Position, DHex);
  // An attacker that is not adjacent to the hex gets -1 and skips the river, canal and fort
  // reasons; the city and factory reasons below can still apply to it.
  if (hexside >= 0) {
    const auto h = static_cast<THexsideRange>(hexside);
    const bool water = map.GetHexsideTerrain(Position.x, Position.y, h, THexsideTerrainTypes::hsRiver) ||
                       map.GetHexsideTerrain(Position.x, Position.y, h, THexsideTerrainTypes::hsCanal);
    if (water) {
      const TMapStack* defenders = MapStackOf(session, DHex);
      // Surprised defenders take away the water reason alone. The fort test after this block still
      // runs for the same hexside.
      const bool surprised = defenders != nullptr &&
                             Combat.CombatHexUnits.SurprisedStack(*defenders, OtherSide(U.Side()),
                                                                  nullptr, nullptr);
      if (!surprised) return true;
    }
    if (map.GetFortHexside(Position, DHex)) return true;
  }
  if (OptionOn(session, TOptionalRule::TwoD10LandCRT) &&
      map.GetCity(DHex.x, DHex.y) != TCityTypes::cyNone) {
    // With the 2D10 table a city is a reason for the hint unless an infantry, armor or partisan HQ
    // is already among the attackers. AllAttUnits must therefore be up to date before this is
    // called.
    bool hq = false;
    for (std::int32_t i = 0; i < Combat.AllAttUnits.Count() && !hq; ++i) {
      const TUnit* A = Combat.AllAttUnits.GetItem(i);
      if (A == nullptr) continue;
      const TUnitType t = A->UnitType();
      hq = t == TUnitType::utInfantryHQ || t == TUnitType::utArmorHQ ||
           t == TUnitType::utPartisanHQ;
    }
    if (!hq) return true;
  }
  return map.FFactoryList.GetPrintedFactory(DHex.x, DHex.y) >= 2;
}

bool IsEngineer(const TUnit& U) {
  const TUnitType t = U.UnitType();
  return t == TUnitType::utEngineer || t == TUnitType::utMotorizedEngineer ||
         t == TUnitType::utMarineEngineer;
}

void RedrawHex(Session& session, TSmallPoint Hex) {
  session.Views().RedrawHex(Hex.x, Hex.y);
}

}  // namespace

TSmallPoint AttackerPosition(const Session& session, const TUnit& U) {
  // A unit on the move attacks from the hex where its stack was picked up, not from its own
  // coordinates. The session's moving stack is tried first, then the current one; if neither holds
  // the unit, or the pick-up point is off the map, the unit's own column and row are used.
  if (U.OnTheMove && session.unitStacks) {
    const TUnitStacks& stacks = *session.unitStacks;
    const TMovingStack* S = stacks.MovingStack.get();
    if (!HoldsUnit(S, U)) S = stacks.CurrentMovingStack();
    if (HoldsUnit(S, U) && S->PickUpPoint.OnMap) {
      return {static_cast<std::int16_t>(S->PickUpPoint.Column),
              static_cast<std::int16_t>(S->PickUpPoint.Row)};
    }
  }
  return {static_cast<std::int16_t>(U.Column()), static_cast<std::int16_t>(U.Row())};
}

// --- The factors ----------------------------------------------------------------------

void TLandCombatHex::ComputeValues(Session& session) {
  // Rebuilds the factors, hexsides, flags and defending power from the units now in the combat, so
  // it must run again after a unit joins or leaves or the notional choice changes. CombatHexUnits
  // can hold units of both sides: the attacker loop skips the non-phasing ones and the defender
  // pass skips the phasing ones.
  const TSides phasing = PhasingSide(session);
  const TSides nonPhasing = NonPhasingSide(session);
  const TMapStack* defending = MapStackOf(session, Hex);
  TMap* map = session.map.get();

  // Both armor flags are settled before any factor is added, because each side's values depend on
  // whether the other side has armor: DArmor selects the attack value and AArmor the defense
  // value.
  AArmor = false;
  for (std::int32_t i = 0; i < CombatHexUnits.Count() && !AArmor; ++i) {
    const TUnit* U = CombatHexUnits.GetItem(i);
    AArmor = U != nullptr && IsArmorClassUnit(*U);
  }
  DArmor = false;
  if (defending != nullptr) {
    for (std::int32_t i = 0; i < defending->Count() && !DArmor; ++i) {
      const TUnit* U = defending->GetItem(i);
      DArmor = U != nullptr && U->Side() == nonPhasing && IsArmorClassUnit(*U);
    }
  }

  Attacker = 0;
  Hexsides = 0;
  // Fort starts true and is only narrowed by the loop, so one attacker across a hexside without a
  // fort turns it off for the whole combat.
  Fort = true;
  Invasion = false;
  ABombardmentSupport = 0;
  // Sums of armor and mechanized points: wide enough that no combat wraps.
  std::int32_t attArmor = 0, attMech = 0, defArmor = 0, defMech = 0;
  TUnitLocationFull target;
  target.OnMap = true;
  target.OnLand = true;
  target.Column = Hex.x;
  target.Row = Hex.y;
  target.Hex = Hex;
  const TUnit* first = CombatHexUnits.Count() > 0 ? CombatHexUnits.GetItem(0) : nullptr;

  for (std::int32_t i = 0; i < CombatHexUnits.Count(); ++i) {
    const auto* U = dynamic_cast<const TLandUnit*>(CombatHexUnits.GetItem(i));
    // Anything that is not a land unit fails the cast and adds nothing here.
    if (U == nullptr || U->Side() == nonPhasing) continue;
    const TSmallPoint position = AttackerPosition(session, *U);
    std::int32_t hexside = -1;
    if (U->Invading()) {
      Invasion = true;
      if (U->SeaInvading() && map != nullptr) {
        Fort = Fort && map->InvasionFortModifier(Hex, U->InvasionSeaArea()) > 1;
      }
    } else if (position != Hex) {
      hexside = HexsideFacing(position, Hex);
      AddHexside(hexside);
      const TMajorCountry* power = U->ControllingMajorPower();
      const TSides powerSide = power == nullptr ? TSides::sdNone : power->Side();
      // Leaves the whole turn of the loop, not just the fort test: a unit whose controlling power
      // is on another side than the first unit has its hexside marked but adds no factors.
      if (first != nullptr && powerSide != first->Side()) continue;
      Fort = Fort && map != nullptr && map->GetFortHexside(position, Hex);
    }

    double value = 0;
    if (U->Invading()) {
      value = DArmor ? U->CurrAttackArmor() : U->CurrAttack();
      if (U->SeaInvading() && map != nullptr) {
        const std::uint8_t modifier = map->InvasionFortModifier(Hex, U->InvasionSeaArea());
        // The modifier divides the attack in floating point, so 5 factors with a modifier of 2
        // count as 2.5. A modifier of 0 leaves the value whole instead of dividing by zero.
        if (modifier > 0) value /= modifier;
      }
    } else if (U->Bombarding()) {
      value = U->Bombardment();
      U->ApplyEffects(target, value);
      // Surprise doubles the bombardment after the effects on the target hex have been applied, so
      // the order of these two steps matters.
      if (map != nullptr && map->SurprisedHex(Hex, U)) value *= 2;
    } else if (position == Hex) {
      // An attacker already in the combat hex crosses no hexside, so its plain attack value is
      // used. A unit that is neither in the hex nor adjacent, and neither invades nor bombards,
      // keeps the value 0.
      value = U->CurrAttack();
    } else if (hexside >= 0) {
      const auto h = static_cast<THexsideRange>(hexside);
      value = DArmor ? U->GetCurrAttackHexsideArmor(position, h)
                     : U->GetCurrAttackHexside(position, h);
    }

    // Bombardment is kept apart from the attack factors and brings no armor or mechanized points.
    if (U->Bombarding()) {
      ABombardmentSupport += value;
    } else {
      // The HQ doubling needs both the unit's own mark and an offensive HQ in range of the hex it
      // attacks from. It raises the factors but not the armor and mechanized points added below.
      if (U->Doubled() && U->InLandOffensiveHQRangeHex(position)) value *= 2;
      Attacker += value;
      attArmor += U->ArmorPtsAttack();
      attMech += U->MechPts();
    }
  }

  Defender = 0;
  DBombardmentSupport = 0;
  // Runs once over the stack in the hex and once over CombatHexUnits, adding to the same totals.
  // Defending bombardment goes to its own total, without the surprise doubling that the attacker's
  // can get.
  auto defend = [&](const TUnitStack& S) {
    for (std::int32_t i = 0; i < S.Count(); ++i) {
      const auto* U = dynamic_cast<const TLandUnit*>(S.GetItem(i));
      if (U == nullptr || U->Side() == phasing) continue;
      if (U->Bombarding()) {
        double value = U->Bombardment();
        U->ApplyEffects(target, value);
        DBombardmentSupport += value;
      } else {
        Defender += AArmor ? U->CurrDefenseArmor() : U->CurrDefense();
        defArmor += U->ArmorPtsDefense();
        defMech += U->MechPts();
      }
    }
  };
  if (defending != nullptr) defend(*defending);
  defend(CombatHexUnits);

  // Invasion is known only after the attacker loop, so the notional defender has to be added here.
  if (Invasion && FIncludeNotional && map != nullptr) {
    Defender += map->NotionalFactors(Hex.x, Hex.y, false);
  }
  // Armor points decide first, and mechanized points count only against a defender with no armor
  // at all. With armor 0 to 0 and mechanized 3 to 2 the flag is true; with armor 2 to 2 it is
  // false whatever the mechanized points are.
  AttackerArmor = attArmor > defArmor || (defArmor == 0 && attMech > defMech);

  // Without a land combat unit of the defending side in the hex there is no stack to weigh, so the
  // power controlling the hex defends. The result may be null.
  if (defending == nullptr || defending->Count() == 0 ||
      !defending->HasLandCombatUnitSide(nonPhasing)) {
    DefenderCountry = map == nullptr ? nullptr : map->GetHexControlMajorCountry(Hex.x, Hex.y);
  } else {
    DefenderCountry = MPLeader(session, *defending, nonPhasing);
  }
}

// --- The leading major power ------------------------------------------------------------

TMajorCountry* TLandCombatHex::MPLeader(Session& session, const TUnitStack& Stac, TSides ASide) {
  // Adds up what each major power has in the stack, then picks the highest total. Units of the
  // other side and units without a controlling major power are passed over; null comes back when
  // nothing is left to weigh.
  if (!session.countries) return nullptr;
  const bool attacking = ASide == PhasingSide(session);
  std::array<TLeaderWeights, kMajorCountryCount> weights{};
  for (std::int32_t i = 0; i < Stac.Count(); ++i) {
    const TUnit* U = Stac.GetItem(i);
    if (U == nullptr || U->Side() != ASide) continue;
    const TMajorCountry* power = U->ControllingMajorPower();
    if (power == nullptr) continue;
    TLeaderWeights& w = weights[static_cast<std::size_t>(power->Value)];
    ++w.Units;
    w.Cost += U->Cost() + (U->IsNavalUnit() ? NavalLeaderWeight(U->UnitType()) : 0);
    if (const auto* L = dynamic_cast<const TLandUnit*>(U); L != nullptr && U->IsLandUnit()) {
      w.LandCost += U->Cost();
      // The same stack can give another leader in attack than in defense, but only as the last
      // tie-break, since the factors are compared after the other three totals.
      w.Factors += attacking ? L->Attack() : L->Defense();
    }
  }
  TMajorCountry* best = nullptr;
  const TLeaderWeights* top = nullptr;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    TMajorCountry* power = session.countries->Major(static_cast<MC>(mc));
    const TLeaderWeights& w = weights[static_cast<std::size_t>(mc)];
    if (power == nullptr || power->Side() != ASide || w.Units == 0) continue;
    // A later total is looked at only when the earlier ones are equal: at land cost 10 each, three
    // units beat two even if the two have the higher full cost. The comparisons are strict, so a
    // complete tie stays with the power that comes first in the enumeration.
    const bool better =
        top == nullptr || w.LandCost > top->LandCost ||
        (w.LandCost == top->LandCost &&
         (w.Units > top->Units ||
          (w.Units == top->Units &&
           (w.Cost > top->Cost || (w.Cost == top->Cost && w.Factors > top->Factors)))));
    if (better) {
      best = power;
      top = &w;
    }
  }
  return best;
}

void TLandCombatHex::SetInclude_Notional(Session& session, bool Value) {
  // The flag is read only while the values are computed, so changing it without computing again
  // would leave the old Defender total in place.
  FIncludeNotional = Value;
  ComputeValues(session);
}

// --- Joining and leaving ----------------------------------------------------------------

bool TLandCombatHexList::AddLAUnit(Session& session, TLandUnit& AUnit, TSmallPoint DHex) {
  // Puts the unit into the combat on DHex, creating that combat if needed, and takes a land attack
  // from the limits when one is due. The result tells whether the attack gained something new: a
  // new combat, a first invasion or a new hexside.
  RecordUnitSelected(session, AUnit, true);
  AUnit.SetSelectable(false);

  const TSmallPoint position = AttackerPosition(session, AUnit);
  const std::int32_t hexside = HexsideFacing(position, DHex);
  bool changed = true;
  TLandCombatHex* combat = FindCombat(DHex);
  if (combat != nullptr) {
    // Asks about the combat as it was before this unit. ComputeValues at the end updates Invasion
    // and the hexsides, after which the answer would be lost.
    changed = AUnit.Invading() ? !combat->Invasion : !combat->HasHexside(hexside);
  } else {
    combat = new TLandCombatHex();
    combat->Hex = DHex;
    if (const TMapStack* defenders = MapStackOf(session, DHex)) {
      combat->DefenderCountry =
          TLandCombatHex::MPLeader(session, *defenders, NonPhasingSide(session));
    }
    Add(combat);
  }

  TMajorCountry* power = AUnit.ControllingMajorPower();
  // Must run before the unit enters the stacks and before AttLandMPs is extended, since both show
  // whether this combat has already been counted. A power's second ground unit against the same
  // hex thus takes no further activity. Bombarding units take none here.
  if (!AUnit.Bombarding() && session.countries) {
    TMajorCountry* ussr = session.countries->Major(MC::mcUSSR);
    const TKROVGame* game = session.Game();
    if (IsCommunistChinese(session, AUnit)) {
      // Communist China's own limit is tested, but the activity is recorded under the USSR with
      // Communist China named beside it. Its units in the combat, not the set of powers, show
      // whether it has been counted.
      if (!AnyCommunistChinese(session, combat->CombatHexUnits) && game != nullptr &&
          !Unlimited(game->CommunistChinaCurrLimits.LandAttacks) && ussr != nullptr) {
        RecordActivityLimit(session, false, MC::mcUSSR, CommunistChinaID(session), 1,
                            kLandAttacksKind);
      }
    } else if (power != nullptr && !InMajorSet(combat->AttLandMPs, power->Value) &&
               !Unlimited(power->CurrLimits().LandAttacks)) {
      RecordActivityLimit(session, false, power->Value, NamedWithPower(session, power->Value), 1,
                          kLandAttacksKind);
      ShowActivities(session);
    }
  }

  // The same unit may be added again, so both stacks are checked; a duplicate would count its
  // factors twice.
  if (!combat->CombatHexUnits.UnitInStack(&AUnit)) combat->CombatHexUnits.Add(&AUnit);
  if (!combat->AllAttUnits.UnitInStack(&AUnit)) combat->AllAttUnits.Add(&AUnit);

  if (power != nullptr && power->Local() && IsEngineer(AUnit) && !AUnit.CombatEngineer() &&
      session.map && EngineerHintFits(session, *combat, AUnit, position, DHex)) {
    session.Messages().Show(platform::MessageKind::Information, "combat.engineer_hint",
                            kEngineerHint);
  }

  const TMajorCountry* italy = session.countries ? session.countries->Major(MC::mcItaly) : nullptr;
  // In this scenario an Italian unit marks Italy as attacking even if another power controls it.
  // Otherwise the controlling power is marked, and a unit without one marks nobody.
  if (session.setup.scenario == TScenarioType::scBarbarossa && italy != nullptr &&
      AUnit.Country() == italy->ID) {
    combat->AttLandMPs |= MajorSetOf(MC::mcItaly);
  } else if (power != nullptr) {
    combat->AttLandMPs |= MajorSetOf(power->Value);
  }
  combat->ComputeValues(session);
  return changed;
}

void TLandCombatHexList::DeleteAttackingUnit(Session& session, TUnit& AUnit, TSmallPoint& DLoc,
                                             bool& HexDeleted) {
  // Undoes what joining did, in step with AddLAUnit. When the unit is in no combat, HexDeleted is
  // false and DLoc keeps the value the caller gave it.
  HexDeleted = false;
  std::int32_t index = -1;
  TLandCombatHex* combat = nullptr;
  if (!UnitSearch(&AUnit, combat)) return;
  DLoc = combat->Hex;
  RecordUnitSelected(session, AUnit, false);
  const TKROVGame* game = session.Game();
  const TMajorCountry* local = game == nullptr ? nullptr : game->LocalMajorPower();
  // The unit can be picked again only on the computer whose local power is among those now
  // deciding, and only if it may move in this phase.
  if (local != nullptr && InMajorSet(game->DeciderMPGroup(), local->Value) &&
      AUnit.CanMoveInPhase(AirSubPhaseNow(session))) {
    AUnit.SetSelectable(true);
  }
  combat->CombatHexUnits.DeleteUnit(&AUnit);
  combat->AllAttUnits.DeleteUnit(&AUnit);
  // The set is rebuilt from the units that remain, because clearing the leaving unit's power would
  // be wrong while another unit of that power still attacks.
  combat->AttLandMPs = 0;
  for (std::int32_t i = 0; i < combat->CombatHexUnits.Count(); ++i) {
    const TUnit* U = combat->CombatHexUnits.GetItem(i);
    const TMajorCountry* power = U == nullptr ? nullptr : U->ControllingMajorPower();
    if (power != nullptr) combat->AttLandMPs |= MajorSetOf(power->Value);
  }

  const TMajorCountry* power = AUnit.ControllingMajorPower();
  // The master gives the land attack back for everyone. Where the records
  // made here leave no computer (within the undo of a move, the supply check
  // of land combat, a move every computer applies itself), every computer
  // makes them alike and gives it back itself.
  const bool givesBack = IsMasterComputer(session) || session.control.UndoInProgress ||
                         !session.GRL().SendGRLOn;
  // An activity comes back only when the power has no unit left in this combat, so the set above
  // must be rebuilt first. Unlimited powers had nothing taken, and ground strikes give nothing
  // back.
  if (givesBack && power != nullptr && !InMajorSet(combat->AttLandMPs, power->Value) &&
      PhaseNow(session) != TPhase::pGroundStrike && !Unlimited(power->CurrLimits().LandAttacks)) {
    if (IsCommunistChinese(session, AUnit)) {
      if (!AnyCommunistChinese(session, combat->CombatHexUnits)) {
        RecordActivityLimit(session, true, MC::mcUSSR, CommunistChinaID(session), 1,
                            kLandAttacksKind);
      }
    } else {
      RecordActivityLimit(session, true, power->Value, NamedWithPower(session, power->Value), 1,
                          kLandAttacksKind);
    }
  }

  // Copied now because the combat may be deleted below, while the hex is still needed for the
  // search and the redraw.
  const TSmallPoint hex = combat->Hex;
  HexDeleted = combat->CombatHexUnits.Count() == 0;
  if (HexDeleted) {
    // UnitSearch supplied the combat but not its place in the list, so the index has to be found
    // by hex before deleting.
    if (Search(hex, index, combat)) Delete(index);
  } else if (PhaseNow(session) != TPhase::pLandCombatResolution) {
    // While combats are being resolved, the remaining units leave the computed values as they
    // were, so a unit removed then does not change the factors.
    combat->ComputeValues(session);
  }
  ShowActivities(session);
  RedrawHex(session, hex);
}

}  // namespace veltrana
