/*
 * Walks the hex map depth first for a moving stack, once for each kind of move, and leaves results
 * that can be set beside those of another search. A search is constructed on a session and a
 * stack, which it holds by reference, and Run clears what the previous run left before it recurses
 * from the pick-up hex. The land search first gathers facts about the stack, then expands record
 * after record, going back into a hex whose costs have improved. The rail search writes its path
 * into the shared rail hex table, so a later run wipes the marks of an earlier one. The relocation
 * search enters a hex once and narrows its radius as nearer acceptable hexes turn up.
 */
#pragma once
// The land, rail and relocation searches written plainly, for tests to
// compare with the searches the game runs: every test of a step asked where
// the step meets it, the land records kept in a plain list searched from the
// front, the searches recursive. They change nothing the game keeps but
// what the rail search marks in the rail hex table (as the game's does).

#include <algorithm>
#include <cstdint>
#include <vector>

#include "combat/land_combat_odds.h"
#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "countries/trace_passages.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "movement/land_move_values.h"
#include "units/moving_stack.h"
#include "movement/relocation_hexes.h"
#include "game/supply_trial.h"
#include "units/unit_location_text.h"
#include "game/unit_supply_search.h"
#include "standins/rule_not_built.h"
#include "units/destination_hex_tests.h"
#include "units/land_unit.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"
#include "world/rail_hex_table.h"

namespace veltrana::testing {

// --- Land ---------------------------------------------------------------------------------

class LiteralLandSearch {
 public:
  // A null Advance means ordinary movement, otherwise the search is an advance after combat. The
  // pointer is kept and read again during Run, so the advance must live as long as the search. The
  // session's game, map, countries and stack table are dereferenced here and must already exist.
  LiteralLandSearch(Session& S, TMovingStack& Stack, const TLandAdvance* Advance)
      : session(S), game(*S.Game()), map(*S.map), countries(*S.countries),
        stacks(*S.unitStacks->UnitStackTable), stack(Stack), advance(Advance) {}

  // The records in the order they were added.
  std::vector<TLandHexRecord> list;

  void Run() {
    list.clear();
    Prepare();
    TLandHexRecord r;
    r.X = static_cast<std::uint16_t>(stack.PickUpPoint.Column);
    r.Y = static_cast<std::uint16_t>(stack.PickUpPoint.Row);
    r.HexFull = stack.PickUpPoint;
    r.In_Enemy_ZOC = stack.EnemyStackZOC(Hex(r));
    // The vector has one entry per unit, in the order of stack.GetItem, and Expand relies on that
    // to add the cost of unit i to entry i. The stack must therefore not change while the search
    // runs.
    r.UnitMP.assign(static_cast<std::size_t>(stack.Count()), 0);
    list.push_back(r);
    depth = 0;
    // Expand raises depth on entry, so steps out of the start hex are tried at depth 1.
    Expand(0, false);
  }

 private:
  static TSmallPoint Hex(const TLandHexRecord& R) {
    return {static_cast<std::int16_t>(R.X), static_cast<std::int16_t>(R.Y)};
  }
  // The enumerators come in function by function: clang refuses a class's
  // `using enum` when a test file grouped before this header has one in the
  // namespace.
  static bool Armoured(TUnitType T, bool WithSelfPropelled) {
    using enum TUnitType;
    // The two callers want different sets: the breakthrough test counts self-propelled guns and
    // tank destroyers as armour, while the choice of factors for overrun odds leaves them out.
    return T == utArmorHQ || T == utMechanized || T == utArmor || T == utArmoredMarine ||
           T == utArmoredParatroop ||
           (WithSelfPropelled && (T == utSelfPropelled || T == utTankDestroyer));
  }
  static bool Division(const TUnit& U) {
    const auto* land = dynamic_cast<const TLandUnit*>(&U);
    return land != nullptr && land->IsDivision();
  }
  // Gives an index and not a pointer, because the list grows during the recursion and growth may
  // move the records. The result is -1 when the hex has no record yet.
  std::int32_t Find(TSmallPoint H) const {
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i].X == H.x && list[i].Y == H.y) return static_cast<std::int32_t>(i);
    return -1;
  }
  bool VichyControlled(TSmallPoint H) const {
    return vichy != nullptr && map.GetHexControl(H.x, H.y) == vichy;
  }
  bool MetropolitanVichy(TSmallPoint H) const {
    return game.MetropolitanVichyFrance.test(map.GetHexCountryID(H.x, H.y));
  }
  std::uint8_t Allowance(const TUnit& U) const { return advance ? U.Move() : U.CurrMove(); }

  // Step 1.
  void Prepare() {
    using enum TUnitType;
    landMovement = advance == nullptr;
    allSki = stack.HasAllUnit([](const TUnit& u) { return u.UnitType() == utSki; });
    railwayGun = stack.HasUnit([](const TUnit& u) { return u.UnitType() == utRailwayGun; });
    unitsNotMoved = stack.HasUnit([](const TUnit& u) { return u.MPUsed() == 0; });
    transitSweden = CanTransitSweden(session, stack);
    const TUnit* first = stack.FirstMovingUnit();
    const TMajorCountry* vp = countries.Major(TMajorCountries::mcVichyFrance);
    // Vichy France counts only while it is a legal country. Otherwise the pointer stays null,
    // VichyControlled answers false for any hex, and the entry flags below are not raised.
    vichy = vp != nullptr && vp->LegalCountry() ? vp : nullptr;
    if (vichy != nullptr && game.Phase() != TPhase::pVichy && first != nullptr) {
      if (first->Side() == TSides::sdAxis) {
        // For an Axis stack the entry rule applies until the Allies have moved in, and then only
        // if some unit is not controlled by Vichy France. A unit without a controlling major power
        // counts as such a unit.
        vichyEntry = !game.VichyAlliedMovedIn && stack.HasUnit([](const TUnit& u) {
          const TMajorCountry* p = u.ControllingMajorPower();
          return p == nullptr || p->Value != TMajorCountries::mcVichyFrance;
        });
      } else if (first->Side() == TSides::sdAllied) {
        const TMajorCountrySet hostileTo = game.VichyHostileTo;
        // For an Allied stack the rule applies before the Allies have moved in, and afterwards
        // still if an Allied unit belongs to a major power missing from the set Vichy is hostile
        // to.
        vichyEntry = !game.VichyAlliedMovedIn || stack.HasUnit([hostileTo](const TUnit& u) {
          const TMajorCountry* p = u.ControllingMajorPower();
          return u.Side() == TSides::sdAllied && p != nullptr &&
                 (hostileTo & MajorSetOf(p->Value)) == 0;
        });
      }
    }
    // Reading first without a null test relies on the short circuit: vichyEntry is raised only
    // inside the branch that requires a first moving unit.
    axisVichyEntry = vichyEntry && first->Side() == TSides::sdAxis;
    vichyAtWar = vichy != nullptr && vp->AtWarWithAnyOne();
    const TMajorCountry* vc = game.VichyFranceController;
    allVichy = stack.HasAllUnit([vc](const TUnit& u) { return u.ControllingMajorPower() == vc; });
    if (advance != nullptr && advance->Breakthrough) {
      breakthrough = stack.HasUnit(
          [](const TUnit& u) { return Armoured(u.UnitType(), true) && !u.Invading(); });
      // Motorised types, cavalry and leaders may share a breakthrough if they are divisions
      // themselves or if the stack has an armoured unit larger than a division's class, that is,
      // one for which Division is false. An armoured division with a motorised unit that is no
      // division therefore gets no breakthrough, while the same motorised unit beside
      // non-divisional armour does. A type neither listed nor armoured rules it out for the whole
      // stack.
      const bool big = stack.HasUnit(
          [](const TUnit& u) { return Armoured(u.UnitType(), true) && !Division(u); });
      breakthrough = breakthrough && stack.HasAllUnit([big](const TUnit& u) {
        switch (u.UnitType()) {
          case utCavalry: case utMotorizedEngineer: case utMotorized: case utMotorizedArtillery:
          case utRocket: case utMotorizedAntiTank: case utMotorizedLightAntiAir:
          case utMotorizedHeavyAntiAir: case utLeader:
            return big || Division(u);
          default:
            return Armoured(u.UnitType(), true);
        }
      });
    }
    const TStackValues v = stack.Values({}, TSides::sdNone, false);
    stackArmA = v.LArmA;
    stackMech = v.LMech;
    pacts = GameNeutralityPacts(session);
    MajorPowersOfStack(countries, stack, powers);
  }

  // Step 3.6.
  bool NeutralHexAllowed(TSmallPoint N) {
    const std::uint8_t country = map.GetHexCountryID(N.x, N.y);
    // The size comparison must come first, so that an ID beyond the end of the set is refused and
    // never handed to test.
    if (country >= session.setup.legalCountries.size() || !session.setup.legalCountries.test(country))
      return false;
    if (map.GetHexControl(N.x, N.y) == nullptr) return true;
    const TMapStack& target = *stacks.GetItem(N.x, N.y);
    const bool nonPhasing = target.HasUnitSide(game.FNonPhasingSide);
    // Units of the non-phasing side in the hex lift both neutrality tests, which leaves the
    // decision to the overrun step. In an advance the stack standing in the hex is not tested for
    // neutrality, only the hex itself.
    if ((!stack.Stack_Neutral_Hex(N) || nonPhasing) &&
        (!landMovement || !stack.Neutral_Stack(target) || nonPhasing))
      return true;
    const TUnit* first = stack.FirstMovingUnit();
    const TMajorCountry* controller = first ? first->ControllingMajorPower() : nullptr;
    if (controller != nullptr && map.GetHexControlMajorCountry(N.x, N.y) == controller) return true;
    const TGovernedArea* c = map.GetHexCountry(N.x, N.y);
    if (transitSweden && countries.Is(c, TNamedCountry::ncSweden)) return true;
    // From here on come exceptions for a hex already found neutral. Whether the stack counts as
    // Soviet is judged by its first item alone, so the stack must not be empty.
    const TUnit* lead = stack.GetItem(0);
    const bool soviet = countries.Is(lead->CountryObject(), TMajorCountries::mcUSSR) ||
                        countries.Is(lead->CountryObject(), TNamedCountry::ncSiberia);
    if (!soviet || c == nullptr) return false;
    if (countries.Is(c, TNamedCountry::ncEasternPoland) && !countries.EasternPolandTaken) {
      const TGovernedArea* poland = countries.Named(TNamedCountry::ncPoland);
      if (poland != nullptr && !poland->Conquered()) return true;
    }
    if ((countries.Is(c, TNamedCountry::ncEstonia) || countries.Is(c, TNamedCountry::ncLatvia) ||
         countries.Is(c, TNamedCountry::ncLithuania)) &&
        !countries.BalticStatesTaken) {
      const TMinorCountry* minor = c->AsMinorCountry();
      if (minor != nullptr && minor->NeverInWar()) return true;
    }
    return false;
  }

  // Answers whether the movers could be supplied for an overrun launched from From. One unit
  // without a path fails the whole stack, while the types listed below are not asked. In the
  // pick-up hex a unit already marked in supply is accepted without a search; from any other hex
  // it must trace a path anew. The trial is local to the function, so it ends on the early return
  // as well.
  bool OverrunSupplied(TSmallPoint From) {
    using enum TUnitType;
    const bool atStart = stack.PickUpPoint.Column == From.x && stack.PickUpPoint.Row == From.y;
    TSupplyTrial trial(session);
    for (std::int32_t i = 0; i < stack.Count(); ++i) {
      TUnit& u = *stack.GetItem(i);
      const TUnitType t = u.UnitType();
      if (t == utPartisan || t == utSupply || t == utSynthOil || t == utFort ||
          t == utOilPoints || t == utBuildPoints)
        continue;
      if (atStart && u.SupplyStatus() == TSupplyStatus::ussInSupply) continue;
      trial.Keep(u);
      if (!FindSupplyPathU(u, false, nullptr, From.x, From.y)) return false;
    }
    return true;
  }

  // The overrun odds: the defenders' factors with their supply traced as
  // though the movers stood in From, the movers' factors across the
  // hexside, weighed as a Blitzkrieg attack.
  bool OverrunOddsSuffice(TSmallPoint From, TSmallPoint Into, THexsideRange Side,
                          TMapStack& Defenders) {
    // Each side's armour decides which factors the other side uses: armoured movers meet the
    // defenders' armour defence, and armoured defenders meet the movers' armour attack. One
    // armoured unit is enough to switch the factors for all the units opposite.
    const bool armouredMovers =
        stack.HasUnit([](const TUnit& u) { return Armoured(u.UnitType(), false); });
    const TSides enemy = game.FNonPhasingSide;
    std::int32_t defence = 0;
    bool defendersArmoured = false;
    std::vector<std::pair<TUnit*, bool>> was;
    {
      TSupplyTrial trial(session);
      // The supply states of all defenders are set in this loop before the next one reads any
      // factor, so a unit's factor is read with the whole group already updated. The old flag is
      // noted just before it is overwritten.
      for (std::int32_t i = 0; i < Defenders.Count(); ++i) {
        TUnit* d = Defenders.GetItem(i);
        if (d->Side() != enemy || !d->IsLandUnit()) continue;
        trial.Keep(*d);
        const bool supplied = FindSupplyPathU(*d, false, nullptr, -1, -1);
        was.emplace_back(d, d->CannotTraceSupplyPath());
        d->SetOutOfSupply(!supplied);
      }
      for (auto& [d, old] : was) {
        const auto& land = dynamic_cast<const TLandUnit&>(*d);
        defence += armouredMovers ? land.CurrDefenseArmor() : land.CurrDefense();
        defendersArmoured = defendersArmoured || Armoured(d->UnitType(), false);
      }
    }
    // The flags go back in the reverse order of their change. This must follow the reading of the
    // defence factors, which depend on the temporary supply states.
    for (auto it = was.rbegin(); it != was.rend(); ++it) it->first->SetOutOfSupply(it->second);
    double attack = 0;
    for (std::int32_t i = 0; i < stack.Count(); ++i) {
      const auto* land = dynamic_cast<const TLandUnit*>(stack.GetItem(i));
      if (land == nullptr) continue;
      double a = defendersArmoured ? land->GetCurrAttackHexsideArmor(From, Side)
                                   : land->GetCurrAttackHexside(From, Side);
      // Doubling applies unit by unit and needs both conditions. A unit with 5 factors adds 10 if
      // it is doubled and the target hex lies in range of the offensive HQ, and 5 otherwise.
      if (land->Doubled() && land->InLandOffensiveHQRangeHex(Into)) a *= 2;
      attack += a;
    }
    const bool twoD10 = OptionOn(session, TOptionalRule::TwoD10LandCRT);
    const TWeatherTypes w = map.GetHexWeather(Into.x, Into.y);
    const bool snow = w == TWeatherTypes::wSnow || w == TWeatherTypes::wBlizzard;
    TLandCombatOddsInput in;
    in.AttackerTotal = attack;
    in.DefenderTotal = defence;
    in.Hex = Into;
    in.ASnowUnits = snow && stack.SnowStack(!twoD10);
    in.DSnowUnits = snow && Defenders.SnowStack(!twoD10);
    const TLandCombatOdds odds = CalculateLandCombatOdds(
        session, in, LandCombatOddsUnits(session, Into, &stack), LandCombatOddsStateNow(session));
    return twoD10 ? odds.DRM >= 16 : odds.Column >= 8;
  }

  // Step 3: expands the record at Index.
  void Expand(std::int32_t Index, bool MovedOffRail) {
    // The counter must be lowered again at the end, which is why a rejected hexside uses continue
    // and never return. While the loop runs, depth is the number of hexes from the start to the
    // neighbour being tried.
    ++depth;
    const TSmallPoint here = Hex(list[static_cast<std::size_t>(Index)]);
    const std::size_t n = static_cast<std::size_t>(stack.Count());
    for (THexsideRange h = 0; h < 6; ++h) {
      // The record is copied afresh for each hexside. A recursive call may append to the list and
      // move its storage, which would leave a reference dangling, and it may also have improved
      // this very record in the meantime.
      const TLandHexRecord from = list[static_cast<std::size_t>(Index)];
      TSmallPoint next;
      if (!TMap::AdjacentHexLegal(here.x, here.y, h, next)) continue;
      // 1.
      if (map.SeaHex(next.x, next.y)) continue;
      const bool offRail = !map.GetHexsideTerrain(here.x, here.y, h, THexsideTerrainTypes::hsRail);
      if (offRail && railwayGun) continue;
      // 2.
      if (advance != nullptr && depth == 1 && !(next == advance->CombatHex)) continue;
      // 3.
      if (!TMap::LegalHex(next.x, next.y)) continue;
      // The minor-country test concerns only units of countries that are
      // not major powers.
      if (stack.HasUnit([](const TUnit& u) {
            return u.CountryObject() == nullptr || u.CountryObject()->AsMajorCountry() == nullptr;
          }) &&
          !stack.CanMoveMinor(next.x, next.y))
        continue;
      bool pact = false;
      for (const TMajorCountry* p : powers) pact = pact || HexViolatesPact(session, *p, next, pacts);
      if (pact) continue;
      // 4.
      if (VichyControlled(next) && !MetropolitanVichy(next) && axisVichyEntry) {
        // An Axis stack under the entry rule may enter Vichy territory outside metropolitan France
        // only if Vichy is at war and the units all answer to its controller. If it passes but
        // Vichy is not hostile, the search throws and gives no answer.
        if (!(vichyAtWar && allVichy)) continue;
        if (!game.VichyHostile()) throw ERuleNotBuilt("CanMoveToCountry", "the plain land search");
      }
      // 5.
      std::vector<std::int32_t> cost(n);
      bool blocked = false;
      bool hqOffRail = false;
      for (std::size_t i = 0; i < n; ++i) {
        const TUnit& u = *stack.GetItem(static_cast<std::int32_t>(i));
        const std::int32_t side = u.GetHexsideMP(here, next);
        const std::int32_t terrain = u.GetTerrainMP(next.x, next.y);
        // A value of 255 from either lookup means the unit cannot take the step, and one such unit
        // holds back the whole stack.
        if (side == 255 || terrain == 255) blocked = true;
        // A step costs at least 1, even where hexside and terrain both come to 0. The breakthrough
        // rule in step 10 depends on this minimum.
        cost[i] = std::max(side + terrain, 1);
        // The flag is raised for an HQ that left the railway earlier in the turn too, but such an
        // HQ pays nothing more. For other HQs the extra point falls on the first step off the
        // railway: over hexes costing 1 the totals run 2, 3, 4, or 1, 3, 4 if the first hexside
        // has a railway. Since MovedOffRail belongs to the path, a branch that stays on the
        // railway still has its surcharge to come.
        if (OptionOn(session, TOptionalRule::HQMovement) && IsHQType(u.UnitType()) &&
            (u.HQMovedOffRail() || (offRail && !MovedOffRail))) {
          hqOffRail = true;
          if (!u.HQMovedOffRail()) ++cost[i];
        }
      }
      if (blocked) continue;
      // 6.
      if (!NeutralHexAllowed(next)) continue;
      // 7.
      TMapStack& target = *stacks.GetItem(next.x, next.y);
      const TSides enemy = game.FNonPhasingSide;
      const bool skiHere = allSki && map.Frozen(here.x, here.y);
      bool overran = false;
      if (target.HasUnitSide(enemy)) {
        const bool combat = target.HasLandCombatUnitSide(enemy);
        // Enemy units that cannot fight are normally brushed aside without odds. The exception is
        // a stack starting this step in an enemy zone of control when all its units have already
        // spent movement points, unless it is on skis in a frozen hex.
        if (landMovement && from.In_Enemy_ZOC && !skiHere && !unitsNotMoved && !combat) continue;
        if (combat) {
          const TTerrainTypes t = map.GetWeatherTerrain(next.x, next.y);
          if (!OverrunSupplied(here)) continue;
          if (t != TTerrainTypes::teClear && t != TTerrainTypes::teDesert) continue;
          if (map.GetCity(next.x, next.y) != TCityTypes::cyNone) continue;
          if (map.GetFortHexside(here, next)) continue;
          const TStackValues d = target.Values({}, enemy, false);
          if (stackArmA <= 0 && stackMech <= 0) continue;
          // Armour must be strictly stronger: defenders with 1 stop movers with 1 and give way to
          // 2. Mechanised strength is compared only when neither side has armour, so movers with
          // some armour pass against purely mechanised defenders of any number.
          if (d.LArmD > 0 && !(d.LArmD < stackArmA)) continue;
          if (d.LArmD <= 0 && d.LMech > 0 && stackArmA == 0 && !(d.LMech < stackMech)) continue;
          if (!OverrunOddsSuffice(here, next, h, target)) continue;
          if (landMovement)
            for (std::int32_t& c : cost) c *= 2;
        }
        overran = true;
      }
      // 8.
      const bool newZOC = stack.EnemyStackZOC(next);
      // Leaving an enemy zone of control is allowed on the stack's first move while nothing has
      // been spent on the path, or by an overrun, or on skis from a frozen hex. With a movement
      // point used earlier in the turn, even the first step out of the start is refused.
      if (landMovement && from.In_Enemy_ZOC && (from.HighMP > 0 || !stack.FirstMove()) &&
          !overran && !skiHere)
        continue;
      // 9.
      std::vector<std::uint8_t> total(n);
      bool disrupted = false;
      for (std::size_t i = 0; i < n; ++i) {
        // Totals are held in a byte, so the sum is capped before the cast to keep it from wrapping
        // round to a small number: 200 spent plus a step of 100 gives 255, not 44.
        total[i] = static_cast<std::uint8_t>(
            std::min<std::int32_t>(from.UnitMP[i] + std::min(cost[i], 254), 255));
        // Exceeding the allowance does not forbid the step, it marks the record as disrupted. With
        // an allowance of 4, a first step costing 5 is still recorded.
        disrupted = disrupted || total[i] > Allowance(*stack.GetItem(static_cast<std::int32_t>(i)));
      }
      if (advance != nullptr) {
        disrupted = false;
        for (std::size_t i = 0; i < n; ++i) {
          if (depth == 1) disrupted = disrupted || total[i] > stack.GetItem(static_cast<std::int32_t>(i))->Move();
          if (depth == 2) disrupted = disrupted || cost[i] > 1;
        }
      }
      const std::uint8_t low = n ? *std::min_element(total.begin(), total.end()) : 0;
      const std::uint8_t high = n ? *std::max_element(total.begin(), total.end()) : 0;
      const bool vichyHere = vichyEntry && MetropolitanVichy(next);
      const std::int32_t old = Find(next);
      std::int32_t recorded = -1;
      if (old >= 0) {
        TLandHexRecord& o = list[static_cast<std::size_t>(old)];
        bool better;
        // With ForcedAdjacent a direct step from the start replaces a longer path even if that was
        // cheaper, and a one-hex record is then never replaced. Both branches are needed, since
        // the longer path may be found before or after the direct step.
        if (stack.ForcedAdjacent && depth == 1 && o.HexCount > 1) {
          better = true;
        } else if (stack.ForcedAdjacent && o.HexCount == 1) {
          better = false;
        } else {
          bool more = false, less = false;
          for (std::size_t i = 0; i < n; ++i) {
            more = more || total[i] > o.UnitMP[i];
            less = less || total[i] < o.UnitMP[i];
          }
          // A new path wins only if some unit pays less and none pays more. Against a record of
          // {2, 2}, totals of {1, 2} replace it, while {1, 3} and {2, 2} leave it alone. This also
          // bounds the recursion, because an equal path is not expanded again.
          better = less && !more;
        }
        if (better) {
          o.Last = here;
          // The count is only ever lowered, so a cheaper but longer path keeps the smaller count,
          // and HexCount may then be less than the number of links back through Last.
          if (depth < o.HexCount) o.HexCount = static_cast<std::uint16_t>(depth);
          o.MovedOffRail = MovedOffRail || hqOffRail;
          o.UnitMP = total;
          o.Disrupted = disrupted;
          o.Valid = from.Valid || (vichyHere && VichyControlled(next));
          o.MP = low;
          o.HighMP = high;
          recorded = old;
        }
      } else if (!landMovement || stack.CurrLandMovement() > 0) {
        TLandHexRecord r;
        r.X = static_cast<std::uint16_t>(next.x);
        r.Y = static_cast<std::uint16_t>(next.y);
        r.HexFull = MapLocationFull(next);
        r.HexCount = static_cast<std::uint16_t>(depth);
        r.MP = low;
        r.HighMP = high;
        r.In_Enemy_ZOC = newZOC;
        r.Disrupted = disrupted;
        r.Valid = from.Valid || vichyHere;
        r.Last = here;
        r.Overran = overran;
        r.MovedOffRail = MovedOffRail || hqOffRail;
        r.UnitMP = total;
        list.push_back(r);
        recorded = static_cast<std::int32_t>(list.size()) - 1;
      }
      if (recorded < 0) continue;
      // 10.
      bool goOn;
      if (advance != nullptr) {
        // The combat hex is expanded only if it cost each unit exactly 1. As a further step adds
        // at least 1, totals at depth 2 are 2 or more, so the same test ends the advance after one
        // extra hex.
        goOn = breakthrough && std::all_of(total.begin(), total.end(), [](auto t) { return t == 1; });
      } else {
        // An overrun ends the path, and so does a newly entered zone of control unless the stack
        // is all ski in a frozen hex. Each unit must also have movement left: with 4 points, a
        // total of 3 goes on and a total of 4 is recorded but not expanded.
        goOn = !overran && !(newZOC && !(allSki && map.Frozen(next.x, next.y)));
        for (std::size_t i = 0; i < n; ++i)
          goOn = goOn && total[i] < stack.GetItem(static_cast<std::int32_t>(i))->CurrMove();
      }
      if (goOn) Expand(recorded, MovedOffRail || hqOffRail);
    }
    --depth;
  }

  Session& session;
  const TKROVGame& game;
  const TMap& map;
  const CountryState& countries;
  const TUnitStackTable& stacks;
  TMovingStack& stack;
  const TLandAdvance* advance;
  bool landMovement = true, allSki = false, railwayGun = false, unitsNotMoved = false;
  bool transitSweden = false, breakthrough = false;
  bool vichyEntry = false, axisVichyEntry = false, vichyAtWar = false, allVichy = false;
  const TMajorCountry* vichy = nullptr;
  std::int32_t stackArmA = 0, stackMech = 0;
  TNeutralityPactPairs pacts;
  std::vector<TMajorCountry*> powers;
  std::int32_t depth = 0;
};

// --- Rail ---------------------------------------------------------------------------------

class LiteralRailSearch {
 public:
  LiteralRailSearch(Session& S, TMovingStack& Stack)
      : session(S), game(*S.Game()), map(*S.map), countries(*S.countries),
        stacks(*S.unitStacks->UnitStackTable), stack(Stack) {}

  // Raised only in a CheckOnly run, where it also stops the loops at all levels of the recursion.
  bool found = false;

  // Marks the rail hex table; with CheckOnly answers whether a useful node
  // was found.
  bool Run(bool CheckOnly) {
    checkOnly = CheckOnly;
    map.FRailHexes.ClearChecked();
    found = false;
    transitSweden = CanTransitSweden(session, stack);
    const TUnit* first = stack.FirstMovingUnit();
    collapses = first->CanCollapseVichy();
    side = first->Side();
    // The first moving unit speaks for the whole stack: for an HQ or a railway gun any node
    // reached is useful, for other units only a station hex.
    anyNode = IsHQType(first->UnitType()) || first->UnitType() == TUnitType::utRailwayGun;
    pacts = GameNeutralityPacts(session);
    MajorPowersOfStack(countries, stack, powers);
    TRailHexData* start = map.FRailHexes.Search(stack.PickUpPoint.Column, stack.PickUpPoint.Row);
    if (start == nullptr) return false;
    start->RPrevious = nullptr;
    start->RHexCount = 0;
    depth = 0;
    Visit(*start, false, -1);
    // A full run returns false even when it has reached nodes; its result is to be read from the
    // rail hex table.
    return checkOnly && found;
  }

 private:
  // Hostility sticks to a path once acquired. It arises only for a stack able to collapse Vichy,
  // on entering a metropolitan hex that Vichy France still controls.
  bool Hostile(bool H, const TRailHexData& A) const {
    if (H || !collapses) return H;
    const std::uint8_t home = map.GetHexHomeCountryOrTerritoryID(A.RColumn, A.RRow);
    const TMajorCountry* vichy = countries.Major(TMajorCountries::mcVichyFrance);
    return game.MetropolitanVichyFrance.test(home) && vichy != nullptr &&
           map.GetHexControl(A.RColumn, A.RRow) == vichy;
  }

  void Visit(TRailHexData& N, bool H, std::int32_t C) {
    ++depth;
    // All neighbours are marked before any of them is visited, so the adjacent nodes get their
    // short links first and the recursion then has less to correct.
    std::vector<std::int32_t> expand;
    for (std::int32_t h = 0; h < 6 && !(checkOnly && found); ++h) {
      // C is the hexside leading back to the node this call came from.
      if (h == C && depth >= 2) continue;
      TRailHexData* A = N.RAdjacent[static_cast<std::size_t>(h)];
      if (A == nullptr) continue;
      const std::uint8_t bit = static_cast<std::uint8_t>(1u << h);
      const std::size_t s = side == TSides::sdAllied ? 1 : 0;
      // Straits are kept as one bit per hexside, with a separate used mask for each side. Hexside
      // 3 is bit 8, and a crossing already used by the stack's side is closed to it.
      if ((N.RStraits & bit) && (N.RStraitsUsed[s] & bit)) continue;
      const bool hostile = Hostile(H, *A);
      const TSmallPoint a{A->RColumn, A->RRow};
      if (!TMap::LegalHex(a.x, a.y)) continue;
      bool pact = false;
      for (const TMajorCountry* p : powers) pact = pact || HexViolatesPact(session, *p, a, pacts);
      if (pact) continue;
      if (stack.Stack_Neutral_Hex(a) || map.GetHexControl(a.x, a.y) == nullptr || A->RControl != side) {
        if (!(countries.Is(map.GetHexHomeCountry(a.x, a.y), TNamedCountry::ncSweden) && transitSweden))
          continue;
      }
      if (A->RChecked) {
        // A known node is taken over only by a better path. Losing hostility outranks length: a
        // hostile path of 3 yields to a peaceful one of 6, but a hostile path of 3 never displaces
        // a peaceful one of 6.
        if (!(A->RInclude && !(hostile && !A->RHostile) &&
              (depth < A->RHexCount || (A->RHostile && !hostile))))
          continue;
        A->RHostile = hostile;
      } else {
        A->RChecked = true;
        A->RHostile = hostile;
        A->REnemyZOC = stack.EnemyStackZOC(a);
        // The node is already marked as checked here, so it is not examined afresh when reached
        // from elsewhere. A friendly land unit in the hex lets the railway in despite the zone of
        // control, yet the path still ends there, as the node is not put up for expansion.
        if (A->REnemyZOC && !stack.FriendlyLandUnit(*stacks.GetItem(a.x, a.y))) continue;
        A->RInclude = true;
        if (checkOnly && (anyNode || map.IsStationHex(a.x, a.y))) {
          found = true;
          break;
        }
      }
      A->RPrevious = &N;
      // The link back uses the opposite hexside: a node entered across hexside 4 points back
      // across 1.
      A->RPreviousHexside = static_cast<THexsideRange>((h + 3) % 6);
      A->RHexCount = static_cast<std::uint16_t>(depth);
      if (!A->REnemyZOC) expand.push_back(h);
    }
    for (std::int32_t h : expand) {
      if (checkOnly && found) break;
      TRailHexData& A = *N.RAdjacent[static_cast<std::size_t>(h)];
      Visit(A, Hostile(H, A), (h + 3) % 6);
    }
    --depth;
  }

  Session& session;
  const TKROVGame& game;
  TMap& map;
  const CountryState& countries;
  const TUnitStackTable& stacks;
  TMovingStack& stack;
  bool checkOnly = false;
  bool transitSweden = false, collapses = false, anyNode = false;
  TSides side = TSides::sdNone;
  TNeutralityPactPairs pacts;
  std::vector<TMajorCountry*> powers;
  std::int32_t depth = 0;
};

// --- Relocation -------------------------------------------------------------------------

// Where a land unit in a relocation digression may go: from the pick-up hex,
// recursively, each hex once, the neighbours in the order of the directions
// towards the unit's home capital; every acceptable hex at the least
// distance found, in the order found.
class LiteralRelocationSearch {
 public:
  LiteralRelocationSearch(Session& S, TMovingStack& Stack, TRelocationFilter Filter)
      : session(S), map(*S.map), countries(*S.countries), stack(Stack),
        unit(*Stack.FirstMovingUnit()), filter(S, Filter, unit, Stack) {}

  std::vector<TSmallPoint> list;

  void Run() {
    list.clear();
    // This is the search radius as well as the best distance so far, so hexes more than 50 away
    // are not considered.
    best = 50;
    aim = kNoHex;
    // Only a minor country supplies a capital to steer by; for any other home the aim stays
    // kNoHex.
    if (const TGovernedArea* home = countries.AllCountries.GetItem(unit.HomeCountry())) {
      if (const TMinorCountry* m = home->AsMinorCountry()) aim = m->Capital();
    }
    start = {static_cast<std::int16_t>(stack.PickUpPoint.Column),
             static_cast<std::int16_t>(stack.PickUpPoint.Row)};
    visited.assign(static_cast<std::size_t>(kMapColumns) * kMapRows, false);
    Search(start);
  }

 private:
  std::size_t Cell(TSmallPoint H) const {
    return static_cast<std::size_t>(H.y) * kMapColumns + static_cast<std::size_t>(H.x);
  }

  bool Accepted(TSmallPoint H) const {
    if (unit.GetTerrainMP(H.x, H.y) == 255 || !filter.Accepts(H)) return false;
    const TUnitStackTable& stacks = *session.unitStacks->UnitStackTable;
    if (stack.CanStack(*stacks.GetItem(H.x, H.y), false, nullptr, false, false, TSides::sdNone) !=
        TMoveResult::mvOK) {
      return false;
    }
    if (!stack.CanMoveMinorUnit(H.x, H.y)) return false;
    if (std::find(list.begin(), list.end(), H) != list.end()) return false;
    if (stack.HexViolatesPact(H)) return false;
    if (map.GetHexFTCCountryID(H.x, H.y) == unit.StartingCountry()) return false;
    const TGovernedArea* country = map.GetHexCountry(H.x, H.y);
    return !countries.Is(country, TNamedCountry::ncFinnishBorderlands) &&
           !countries.Is(country, TNamedCountry::ncBessarabia);
  }

  void Search(TSmallPoint H) {
    visited[Cell(H)] = true;
    const std::int32_t d = HexDistance(start, H, kMapColumns, true);
    // The distance is measured straight from the start, not along the path, and best never grows.
    // A hex cut off here would be cut off later too, so marking it as visited beforehand loses
    // nothing. Equal distances pass, which is how ties get into the list.
    if (d > best) return;
    if (Accepted(H)) {
      // A nearer hex discards those found so far. If hexes at 4 are listed and one at 3 is
      // accepted, the list restarts with it and hexes at 4 are then cut off. An acceptable start
      // hex sets best to 0 and ends up as the sole result.
      if (d < best) {
        list.clear();
        best = d;
      }
      list.push_back(H);
    }
    for (THexsideRange side : HexDirection(H, aim)) {
      TSmallPoint next;
      if (!TMap::AdjacentHexLegal(H.x, H.y, side, next) || !TMap::LegalHex(next.x, next.y) ||
          visited[Cell(next)]) {
        continue;
      }
      Search(next);
    }
  }

  Session& session;
  const TMap& map;
  const CountryState& countries;
  TMovingStack& stack;
  const TUnit& unit;
  // The filter is built from unit and stack, so it must stay declared after both: members are
  // initialised in the order of declaration.
  const TRelocationHexFilter filter;
  std::int32_t best = 50;
  TSmallPoint aim = kNoHex;
  TSmallPoint start{};
  std::vector<bool> visited;
};

}  // namespace veltrana::testing
