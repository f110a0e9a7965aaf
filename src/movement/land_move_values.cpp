/*
 * Finds the hexes a land stack can reach, in a move or in the advance after combat, and writes
 * them to the stack's list of hex records with the points each unit has spent. SetLandMoveValues
 * runs a TLandSearch: Prepare reads the stack and the game once, then Expand walks depth first
 * from the pick-up hex and goes through a hex again when a cheaper way to it turns up. What does
 * not depend on the path is worked out once per hex by FactsOf and kept in the session's scratch
 * arrays. SetLandCombatTargets fills the same list with adjacent hexes to attack, so either call
 * wipes the other's result.
 */
#include "movement/land_move_values.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "combat/land_combat_odds.h"
#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "countries/trace_passages.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "movement/move_search_scratch.h"
#include "units/moving_stack.h"
#include "game/supply_trial.h"
#include "units/unit_location_text.h"
#include "game/unit_supply_search.h"
#include "units/destination_hex_tests.h"
#include "units/land_unit.h"
#include "units/unit.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {

// Clears powers first, so a reused vector keeps nothing from before. The result is in
// TMajorCountries order and leaves out powers without a country object.
void MajorPowersOfStack(const CountryState& countries, const TMovingStack& stack,
                        std::vector<TMajorCountry*>& powers) {
  powers.clear();
  const TMajorCountrySet inStack = stack.MajorPowersInStack(false, TSides::sdNone, false);
  for (std::size_t m = 0; m < kMajorCountryCount; ++m) {
    const auto mc = static_cast<TMajorCountries>(m);
    if ((inStack & MajorSetOf(mc)) == 0) continue;
    if (TMajorCountry* p = countries.Major(mc)) powers.push_back(p);
  }
}

// Made on first use and kept by the session, so later searches reuse its arrays. There is one per
// session: a second search must not begin while one is running.
TMoveSearchScratch& MoveSearchScratch(Session& session) {
  if (!session.moveSearchScratch) session.moveSearchScratch = std::make_unique<TMoveSearchScratch>();
  return *session.moveSearchScratch;
}

namespace {

// A map hex's place in the per-hex scratch arrays.
std::size_t HexCell(std::int32_t Column, std::int32_t Row) {
  // Row by row: column 3 of row 2 is cell 2 * kMapColumns + 3.
  return static_cast<std::size_t>(Row) * kMapColumns + static_cast<std::size_t>(Column);
}

using enum TUnitType;

// As a hexside or terrain cost it means the unit may not go there. Step costs are capped at 254 so
// that none can be mistaken for it.
constexpr std::uint8_t kCannot = 255;
// An overrun needs the odds of an attack that would win outright: a
// Blitzkrieg attack at 7:1 or better after shifts, or with two dice a
// modifier of 16 or more.
constexpr std::int32_t kOverrunDRM = 16;
constexpr std::uint8_t kOverrunColumn = 8;

// What a search finds out about a hex once (TMoveSearchScratch::Facts).
enum : std::uint8_t {
  kKnown = 1 << 0,
  kEnterable = 1 << 1,      // the hex's own tests pass
  kInEnemyZOC = 1 << 2,     // the stack is in an enemy zone of control there
  kNonPhasing = 1 << 3,     // units of the non-phasing side stand there
  kEnemyCombat = 1 << 4,    // land combat units of the non-phasing side stand there
  kOverrunGround = 1 << 5,  // clear or desert under the weather, no city
  kFrozen = 1 << 6,         // snow or blizzard
  kBlocked = 1 << 7,        // some unit cannot enter its terrain
};

// The types that can carry a breakthrough advance; one of them must be in the stack.
bool ArmouredForBreakthrough(TUnitType T) {
  switch (T) {
    case utArmorHQ:
    case utMechanized:
    case utArmor:
    case utArmoredMarine:
    case utArmoredParatroop:
    case utSelfPropelled:
    case utTankDestroyer:
      return true;
    default:
      return false;
  }
}

// Types that may go along in a breakthrough advance but cannot bring one about.
bool FollowsBreakthrough(TUnitType T) {
  switch (T) {
    case utCavalry:
    case utMotorizedEngineer:
    case utMotorized:
    case utMotorizedArtillery:
    case utRocket:
    case utMotorizedAntiTank:
    case utMotorizedLightAntiAir:
    case utMotorizedHeavyAntiAir:
    case utLeader:
      return true;
    default:
      return false;
  }
}

// Narrower than the breakthrough list: self-propelled guns and tank destroyers are left out. It is
// asked of both sides, to choose which attack and defence values count.
bool ArmouredForOverrun(TUnitType T) {
  return T == utArmorHQ || T == utMechanized || T == utArmor || T == utArmoredMarine ||
         T == utArmoredParatroop;
}

bool IsDivisionUnit(const TUnit& U) {
  const auto* land = dynamic_cast<const TLandUnit*>(&U);
  return land != nullptr && land->IsDivision();
}

// These never fail the overrun supply test.
bool SupplyFree(TUnitType T) {
  return T == utPartisan || T == utSupply || T == utSynthOil || T == utFort ||
         T == utOilPoints || T == utBuildPoints;
}

bool SameHex(const TUnitLocationFull& L, TSmallPoint Hex) {
  return L.Column == Hex.x && L.Row == Hex.y;
}

// One object serves one search. The constructor dereferences the game, map, countries, unit stacks
// and the stack's hex list untested, so they must exist beforehand.
class TLandSearch {
 public:
  TLandSearch(Session& InSession, TMovingStack& InStack, bool InCheckOnly,
              const TLandAdvance* InAdvance)
      : session(InSession),
        game(*InSession.Game()),
        map(*InSession.map),
        countries(*InSession.countries),
        stacks(*InSession.unitStacks->UnitStackTable),
        stack(InStack),
        list(*InStack.LandHexList()),
        work(MoveSearchScratch(InSession)),
        checkOnly(InCheckOnly),
        advance(InAdvance) {}

  bool Run();

 private:
  void Prepare();
  std::uint8_t FactsOf(TSmallPoint Hex);
  bool OwnTestsPass(TSmallPoint Hex);
  bool NeutralTestsPass(TSmallPoint Hex, const TMapStack& Target, bool NonPhasing);
  bool OverrunSupplied(TSmallPoint From) const;
  bool WeighOverrunOdds(TSmallPoint From, TSmallPoint Into, THexsideRange Side,
                        TMapStack& Defenders);
  // Expands the record of the hex; false when CheckOnly found a hex.
  bool Expand(TSmallPoint Hex, bool MovedOffRail);
  // Points spent on reaching the hex at that depth, one entry per unit: with 3 units, depth 2
  // starts at entry 6. The pointer goes stale when a deeper Expand enlarges FrameMP, so fetch it
  // again after a recursion.
  std::uint8_t* Frame(std::int32_t Depth) {
    return work.FrameMP.data() + static_cast<std::size_t>(Depth) * unitCount;
  }
  bool ControlledByVichy(TSmallPoint Hex) const {
    return vichy != nullptr && map.GetHexControl(Hex.x, Hex.y) == vichy;
  }
  bool MetropolitanVichy(TSmallPoint Hex) const {
    return game.MetropolitanVichyFrance.test(map.GetHexCountryID(Hex.x, Hex.y));
  }

  Session& session;
  const TKROVGame& game;
  const TMap& map;
  const CountryState& countries;
  const TUnitStackTable& stacks;
  TMovingStack& stack;
  TLandHexRecordList& list;
  TMoveSearchScratch& work;
  const bool checkOnly;
  const TLandAdvance* const advance;

  // Taken once from the stack.
  std::size_t unitCount = 0;
  std::vector<TUnit*>* units = nullptr;
  std::vector<std::uint8_t>* allowance = nullptr;
  bool landMovement = true;
  bool forceAdjacent = false;
  bool allSki = false;
  bool railwayGun = false;
  bool firstMove = false;
  bool unitsNotMoved = false;
  bool transitSweden = false;
  bool minorTest = false;
  bool hqRule = false;
  bool movementLeft = false;
  bool breakthrough = false;
  bool vichyEntry = false;
  bool axisVichyEntry = false;
  bool vichyAtWar = false;
  bool allVichy = false;
  bool vichyHostile = false;
  bool armouredMovers = false;
  // Armour and mechanized strengths of the movers, which an overrun compares with those of the
  // defenders.
  std::int32_t stackArmA = 0;
  std::int32_t stackMech = 0;
  const TGovernedArea* vichy = nullptr;
  const TMajorCountry* controller = nullptr;
  const TUnit* first = nullptr;
  TSides nonPhasing = TSides::sdNone;
  TNeutralityPactPairs pacts;
  std::vector<TMajorCountry*> powers;
  // Steps from the pick-up hex on the path being followed; Expand raises it on entry and lowers it
  // on return.
  std::int32_t depth = 0;
  // Rows of TerrainCost handed out so far in this search, one for each enterable hex looked at.
  std::int32_t slots = 0;
};

// Takes everything that stays the same during the search, so that Expand does not ask the stack
// again for each hexside. It also opens the new search in the scratch arrays, and so must run
// before the first FactsOf.
void TLandSearch::Prepare() {
  unitCount = static_cast<std::size_t>(stack.Count());
  units = &work.Units;
  allowance = &work.Allowance;
  units->clear();
  allowance->clear();
  for (std::int32_t i = 0; i < stack.Count(); ++i) {
    TUnit* u = stack.GetItem(i);
    units->push_back(u);
    // An advance measures against the unit's whole Move(), an ordinary move against CurrMove().
    allowance->push_back(advance != nullptr ? u->Move() : u->CurrMove());
  }
  landMovement = advance == nullptr;
  forceAdjacent = stack.ForcedAdjacent;
  allSki = stack.HasAllUnit([](const TUnit& u) { return u.UnitType() == utSki; });
  railwayGun = stack.HasUnit([](const TUnit& u) { return u.UnitType() == utRailwayGun; });
  firstMove = stack.FirstMove();
  unitsNotMoved = stack.HasUnit([](const TUnit& u) { return u.MPUsed() == 0; });
  // Also left on the stack, so even a CheckOnly search changes this field.
  stack.UnitsNotMoved = unitsNotMoved;
  transitSweden = CanTransitSweden(session, stack);
  // The minor-country test can refuse only a unit that is not a major
  // power's own.
  minorTest = stack.HasUnit([](const TUnit& u) {
    const TGovernedArea* c = u.CountryObject();
    return c == nullptr || c->AsMajorCountry() == nullptr;
  });
  hqRule = OptionOn(session, TOptionalRule::HQMovement);
  movementLeft = stack.CurrLandMovement() > 0;
  first = stack.FirstMovingUnit();
  controller = first != nullptr ? first->ControllingMajorPower() : nullptr;
  nonPhasing = game.FNonPhasingSide;

  // Vichy France.
  const TMajorCountry* vichyPower = countries.Major(TMajorCountries::mcVichyFrance);
  // A Vichy France that is not a legal country is treated as if there were none.
  if (vichyPower != nullptr && !vichyPower->LegalCountry()) vichyPower = nullptr;
  vichy = vichyPower;
  if (vichyPower != nullptr && game.Phase() != TPhase::pVichy && first != nullptr) {
    if (first->Side() == TSides::sdAxis) {
      // For the Axis, entry counts while VichyAlliedMovedIn is unset and some mover is not
      // controlled by Vichy France itself.
      vichyEntry = !game.VichyAlliedMovedIn && stack.HasUnit([](const TUnit& u) {
        const TMajorCountry* p = u.ControllingMajorPower();
        return p == nullptr || p->Value != TMajorCountries::mcVichyFrance;
      });
    } else if (first->Side() == TSides::sdAllied) {
      const TMajorCountrySet hostileTo = game.VichyHostileTo;
      // For the Allies, entry counts until VichyAlliedMovedIn is set, and after that whenever a
      // mover's major power is not yet in VichyHostileTo. A stack of powers already in that set no
      // longer raises it.
      vichyEntry = !game.VichyAlliedMovedIn || stack.HasUnit([hostileTo](const TUnit& u) {
        const TMajorCountry* p = u.ControllingMajorPower();
        return u.Side() == TSides::sdAllied && p != nullptr &&
               (hostileTo & MajorSetOf(p->Value)) == 0;
      });
    }
  }
  // first needs no null test here: vichyEntry can be true only if it was found above.
  axisVichyEntry = vichyEntry && first->Side() == TSides::sdAxis;
  vichyAtWar = vichyPower != nullptr && vichyPower->AtWarWithAnyOne();
  const TMajorCountry* vichyController = game.VichyFranceController;
  allVichy = stack.HasAllUnit(
      [vichyController](const TUnit& u) { return u.ControllingMajorPower() == vichyController; });
  vichyHostile = game.VichyHostile();

  // The advance after a breakthrough.
  if (advance != nullptr && advance->Breakthrough) {
    // Decided in two steps: some armoured unit that is not invading must be present, and then each
    // other unit must be able to keep up.
    breakthrough = stack.HasUnit(
        [](const TUnit& u) { return ArmouredForBreakthrough(u.UnitType()) && !u.Invading(); });
    // A follower must be a division unless some armoured unit is larger than one. An armoured
    // division with a motorized unit above division size gets no breakthrough; exchange the
    // division for a larger armoured unit and it does.
    const bool bigArmour = stack.HasUnit(
        [](const TUnit& u) { return ArmouredForBreakthrough(u.UnitType()) && !IsDivisionUnit(u); });
    if (breakthrough) {
      breakthrough = stack.HasAllUnit([bigArmour](const TUnit& u) {
        if (ArmouredForBreakthrough(u.UnitType())) return true;
        return FollowsBreakthrough(u.UnitType()) && (bigArmour || IsDivisionUnit(u));
      });
    }
  }

  const TStackValues values = stack.Values({}, TSides::sdNone, false);
  stackArmA = values.LArmA;
  stackMech = values.LMech;
  armouredMovers = stack.HasUnit([](const TUnit& u) { return ArmouredForOverrun(u.UnitType()); });

  pacts = GameNeutralityPacts(session);
  MajorPowersOfStack(countries, stack, powers);

  // FactsOf takes an entry as current when its stamp equals work.Search, and slots restart at 0 so
  // that earlier cost rows are written over.
  work.Begin(static_cast<std::size_t>(kMapColumns) * kMapRows);
  slots = 0;
  // Room for depths 0 and 1; Expand enlarges it as paths grow longer.
  work.FrameMP.resize(unitCount * 2);
  work.StepCost.resize(unitCount);
  work.NewMP.resize(unitCount);
}

// The tests of a hex that do not depend on the path, in the order the steps
// ask them (all of them only skip the hex): legality, pacts, Vichy France,
// the legal countries and the neutral hexes.
bool TLandSearch::OwnTestsPass(TSmallPoint Hex) {
  // Legality comes first, because the tests below look the hex up on the map.
  if (!TMap::LegalHex(Hex.x, Hex.y)) return false;
  for (const TMajorCountry* p : powers) {
    if (HexViolatesPact(session, *p, Hex, pacts)) return false;
  }
  // Vichy-held land outside metropolitan France: closed to the Axis stack unless Vichy is at war
  // and its controller controls each mover. If Vichy is not hostile, the stack must also be
  // allowed into the country.
  if (axisVichyEntry && ControlledByVichy(Hex) && !MetropolitanVichy(Hex)) {
    if (!vichyAtWar || !allVichy) return false;
    if (!vichyHostile && !stack.CanMoveToCountry(map.GetHexCountry(Hex.x, Hex.y))) return false;
  }
  const std::uint8_t country = map.GetHexCountryID(Hex.x, Hex.y);
  // The size is compared before the bit is tested, so an ID beyond the set counts as not legal.
  if (country >= session.setup.legalCountries.size() || !session.setup.legalCountries.test(country))
    return false;
  return true;
}

// Tells whether neutrality leaves the hex open. First come the cases where it plays no part, then
// the exceptions that open a neutral hex, and what is left is refused.
bool TLandSearch::NeutralTestsPass(TSmallPoint Hex, const TMapStack& Target, bool NonPhasing) {
  const TGovernedArea* control = map.GetHexControl(Hex.x, Hex.y);
  if (control == nullptr) return true;
  // Units of the non-phasing side in the hex settle it at once. Without them the hex must not be
  // neutral to the stack, nor, in an ordinary move, may the units standing there be.
  if ((!stack.Stack_Neutral_Hex(Hex) || NonPhasing) &&
      (!landMovement || !stack.Neutral_Stack(Target) || NonPhasing)) {
    return true;
  }
  // A hex held by the movers' own controlling power is open in any case.
  if (controller != nullptr && map.GetHexControlMajorCountry(Hex.x, Hex.y) == controller) {
    return true;
  }
  const TGovernedArea* country = map.GetHexCountry(Hex.x, Hex.y);
  if (transitSweden && countries.Is(country, TNamedCountry::ncSweden)) return true;
  // The first unit speaks for the whole stack here: the Soviet exceptions apply when it belongs to
  // the USSR or Siberia.
  const TUnit* lead = stack.Count() > 0 ? stack.GetItem(0) : nullptr;
  const bool soviet = lead != nullptr && (countries.Is(lead->CountryObject(), TMajorCountries::mcUSSR) ||
                                          countries.Is(lead->CountryObject(), TNamedCountry::ncSiberia));
  if (!soviet || country == nullptr) return false;
  // Open until Eastern Poland has been taken, and only while Poland is unconquered.
  if (countries.Is(country, TNamedCountry::ncEasternPoland) && !countries.EasternPolandTaken) {
    const TGovernedArea* poland = countries.Named(TNamedCountry::ncPoland);
    if (poland != nullptr && !poland->Conquered()) return true;
  }
  // Open until the Baltic States have been taken, and only for one of them that was never in a
  // war.
  if ((countries.Is(country, TNamedCountry::ncEstonia) ||
       countries.Is(country, TNamedCountry::ncLatvia) ||
       countries.Is(country, TNamedCountry::ncLithuania)) &&
      !countries.BalticStatesTaken) {
    const TMinorCountry* minor = country->AsMinorCountry();
    if (minor != nullptr && minor->NeverInWar()) return true;
  }
  return false;
}

// Answers from the scratch arrays if this search has met the hex before; otherwise it works out
// the flags and, for an enterable hex, each unit's terrain cost. Since the answer is kept for the
// whole search, nothing that depends on the path may go into it.
std::uint8_t TLandSearch::FactsOf(TSmallPoint Hex) {
  const std::size_t cell = HexCell(Hex.x, Hex.y);
  if (work.Stamp[cell] == work.Search) return work.Facts[cell];
  work.Stamp[cell] = work.Search;
  std::uint8_t facts = kKnown;
  const TMapStack& target = *stacks.GetItem(Hex.x, Hex.y);
  const bool nonPhasingHere = target.HasUnitSide(nonPhasing);
  if (nonPhasingHere) facts |= kNonPhasing;
  if (target.HasLandCombatUnitSide(nonPhasing)) facts |= kEnemyCombat;
  if (OwnTestsPass(Hex) && NeutralTestsPass(Hex, target, nonPhasingHere)) facts |= kEnterable;
  if (stack.EnemyStackZOC(Hex)) facts |= kInEnemyZOC;
  const TTerrainTypes terrain = map.GetWeatherTerrain(Hex.x, Hex.y);
  if ((terrain == TTerrainTypes::teClear || terrain == TTerrainTypes::teDesert) &&
      map.GetCity(Hex.x, Hex.y) == TCityTypes::cyNone) {
    facts |= kOverrunGround;
  }
  if (map.Frozen(Hex.x, Hex.y)) facts |= kFrozen;
  if (facts & kEnterable) {
    // Slots are dealt out in the order hexes are met: with 3 units, slot 4 takes entries 12 to 14.
    const std::int32_t slot = slots++;
    work.CostSlot[cell] = slot;
    const std::size_t from = static_cast<std::size_t>(slot) * unitCount;
    // Doubles what is needed, so it seldom grows: a need of 15 entries makes 30. Growing may move
    // the array, so a pointer into it must be taken after FactsOf, as Expand does.
    if (work.TerrainCost.size() < from + unitCount) work.TerrainCost.resize(2 * (from + unitCount));
    for (std::size_t i = 0; i < unitCount; ++i) {
      const std::uint8_t mp = (*units)[i]->GetTerrainMP(Hex.x, Hex.y);
      work.TerrainCost[from + i] = mp;
      // One unit that cannot enter shuts the hex to the whole stack.
      if (mp == kCannot) facts |= kBlocked;
    }
  }
  work.Facts[cell] = facts;
  return facts;
}

// Every moving unit could be supplied in an overrun made from the hex.
bool TLandSearch::OverrunSupplied(TSmallPoint From) const {
  // At the pick-up hex a unit already marked in supply needs no search; from a hex further on it
  // is searched for again.
  const bool atStart = SameHex(stack.PickUpPoint, From);
  std::unique_ptr<TSupplyTrial> trial;
  for (TUnit* u : *units) {
    if (SupplyFree(u->UnitType())) continue;
    if (atStart && u->SupplyStatus() == TSupplyStatus::ussInSupply) continue;
    // The trial is made when the first unit needs a search, so a stack that needs none goes
    // without.
    if (!trial) trial = std::make_unique<TSupplyTrial>(session);
    trial->Keep(*u);
    if (!FindSupplyPathU(*u, false, nullptr, From.x, From.y)) return false;
  }
  return true;
}

// The odds of an overrun from From into Into. The defenders' supply is
// asked as a question (a supply trial: nothing moves, nothing is recorded,
// nothing is marked changed), their out-of-supply marks set to the answer
// only while the defence is summed.
bool TLandSearch::WeighOverrunOdds(TSmallPoint From, TSmallPoint Into, THexsideRange Side,
                                   TMapStack& Defenders) {
  std::int32_t defence = 0;
  bool defendersArmoured = false;
  // A CheckOnly search spares itself the supply searches and sums the defence with the
  // out-of-supply marks as they stand.
  if (!checkOnly) {
    struct TMark {
      TUnit* Unit;
      bool Was;
    };
    std::vector<TMark> marks;
    struct TPutBack {
      std::vector<TMark>& Marks;
      ~TPutBack() {
        for (auto it = Marks.rbegin(); it != Marks.rend(); ++it) it->Unit->SetOutOfSupply(it->Was);
      }
    } putBack{marks};
    // Declared after putBack, so at the end of the block the trial ends first and the marks are
    // put back after it. The defence is summed before either happens.
    TSupplyTrial trial(session);
    for (std::int32_t i = 0; i < Defenders.Count(); ++i) {
      TUnit* d = Defenders.GetItem(i);
      if (d == nullptr || d->Side() != nonPhasing || !d->IsLandUnit()) continue;
      trial.Keep(*d);
      const bool supplied = FindSupplyPathU(*d, false, nullptr, -1, -1);
      marks.push_back({d, d->CannotTraceSupplyPath()});
      d->SetOutOfSupply(!supplied);
    }
    for (const TMark& m : marks) {
      const auto* land = dynamic_cast<const TLandUnit*>(m.Unit);
      if (land == nullptr) continue;
      // Each side's armour decides how the other is counted: armour among the movers selects the
      // defence against armour here, and armour among the defenders selects the attack value
      // below.
      defence += armouredMovers ? land->CurrDefenseArmor() : land->CurrDefense();
      defendersArmoured = defendersArmoured || ArmouredForOverrun(m.Unit->UnitType());
    }
  } else {
    for (std::int32_t i = 0; i < Defenders.Count(); ++i) {
      const auto* land = dynamic_cast<const TLandUnit*>(Defenders.GetItem(i));
      if (land == nullptr || land->Side() != nonPhasing) continue;
      defence += armouredMovers ? land->CurrDefenseArmor() : land->CurrDefense();
      defendersArmoured = defendersArmoured || ArmouredForOverrun(land->UnitType());
    }
  }
  double attack = 0;
  for (TUnit* u : *units) {
    const auto* land = dynamic_cast<const TLandUnit*>(u);
    if (land == nullptr) continue;
    double a = defendersArmoured ? land->GetCurrAttackHexsideArmor(From, Side)
                                 : land->GetCurrAttackHexside(From, Side);
    // A doubled unit attacking with 6 counts 12 if the target hex is within its offensive HQ
    // range.
    if (u->Doubled() && u->InLandOffensiveHQRangeHex(Into)) a *= 2;
    attack += a;
  }
  // The odds of the attack the overrun would be, with both sides leading
  // with winterized units where the snow lets them.
  const bool twoD10 = OptionOn(session, TOptionalRule::TwoD10LandCRT);
  const TWeatherTypes weather = map.GetHexWeather(Into.x, Into.y);
  const bool snow = weather == TWeatherTypes::wSnow || weather == TWeatherTypes::wBlizzard;
  TLandCombatOddsInput in;
  in.AttackerTotal = attack;
  in.DefenderTotal = defence;
  in.Hex = Into;
  in.ASnowUnits = snow && stack.SnowStack(!twoD10);
  in.DSnowUnits = snow && Defenders.SnowStack(!twoD10);
  const TLandCombatOdds odds = CalculateLandCombatOdds(
      session, in, LandCombatOddsUnits(session, Into, &stack), LandCombatOddsStateNow(session));
  // With two dice the modifier decides, with one die the odds column.
  return twoD10 ? odds.DRM >= kOverrunDRM : odds.Column >= kOverrunColumn;
}

// Tries the six neighbours of a hex that already has a record, and follows each new or improved
// one to its end before turning to the next side. It comes to an end because a step costs at least
// 1 and a known hex is entered again only when its record was replaced.
bool TLandSearch::Expand(TSmallPoint Hex, bool MovedOffRail) {
  ++depth;
  // Lowers depth on each way out, the early return of a CheckOnly hit included.
  struct TDepthDown {
    std::int32_t& d;
    ~TDepthDown() { --d; }
  } down{depth};
  // With 3 units, depth 2 needs 9 entries and gets 18.
  if (work.FrameMP.size() < static_cast<std::size_t>(depth + 1) * unitCount) {
    work.FrameMP.resize(static_cast<std::size_t>(depth + 1) * 2 * unitCount);
  }
  bool fromZOC = false;
  bool fromValid = false;
  bool fromSpent = false;
  {
    // The record is copied rather than kept by pointer: the loop below adds records, and a deeper
    // call may replace this very one.
    std::int32_t index;
    TLandHexRecord* from = nullptr;
    list.SearchForData(Hex.x, Hex.y, index, from);
    std::copy(from->UnitMP.begin(), from->UnitMP.end(), Frame(depth));
    fromZOC = from->In_Enemy_ZOC;
    fromValid = from->Valid;
    // True for any hex reached by a step, since each step costs every unit at least 1.
    fromSpent = from->HighMP > 0;
  }
  const std::uint8_t fromFacts = FactsOf(Hex);
  const bool skiHere = allSki && (fromFacts & kFrozen);

  for (THexsideRange h = 0; h < 6; ++h) {
    TSmallPoint next;
    if (!TMap::AdjacentHexLegal(Hex.x, Hex.y, h, next)) continue;
    if (map.SeaHex(next.x, next.y)) continue;
    const bool offRail = !map.GetHexsideTerrain(Hex.x, Hex.y, h, THexsideTerrainTypes::hsRail);
    if (offRail && railwayGun) continue;
    // The first step of an advance can go nowhere but into the hex that was fought over.
    if (advance != nullptr && depth == 1 && !(next == advance->CombatHex)) continue;
    if (minorTest && !stack.CanMoveMinor(next.x, next.y)) continue;
    const std::uint8_t facts = FactsOf(next);
    if (!(facts & kEnterable) || (facts & kBlocked)) continue;

    // The step's cost to each unit.
    const std::uint8_t* terrain =
        work.TerrainCost.data() +
        static_cast<std::size_t>(work.CostSlot[HexCell(next.x, next.y)]) * unitCount;
    bool blocked = false;
    bool hqOffRail = false;
    for (std::size_t i = 0; i < unitCount && !blocked; ++i) {
      const TUnit& u = *(*units)[i];
      const std::int32_t side = u.GetHexsideMP(Hex, next);
      if (side == kCannot) {
        blocked = true;
        break;
      }
      // For example, hexside 1 and terrain 2 make 3. The lower bound keeps a free step from
      // occurring.
      std::int32_t cost = std::max(side + terrain[i], 1);
      // Under the HQ option, leaving the rail costs an HQ one more point, so 3 becomes 4. It is
      // charged once on a path, which MovedOffRail remembers, and not at all if the HQ left the
      // rail in an earlier move.
      if (hqRule && IsHQType(u.UnitType()) && (u.HQMovedOffRail() || (offRail && !MovedOffRail))) {
        hqOffRail = true;
        if (!u.HQMovedOffRail()) ++cost;
      }
      work.StepCost[i] = static_cast<std::uint8_t>(std::min(cost, 254));
    }
    if (blocked) continue;

    // Overrun.
    bool overran = false;
    if (facts & kNonPhasing) {
      // Units that do no land combat still bar a stack that stands in an enemy zone of control
      // once each of its units has spent points, unless it is all on skis in snow.
      if (landMovement && fromZOC && !skiHere && !unitsNotMoved && !(facts & kEnemyCombat)) continue;
      if (facts & kEnemyCombat) {
        // An overrun needs clear or desert ground without a city, and no fort on the hexside
        // crossed.
        if (!(facts & kOverrunGround) || map.GetFortHexside(Hex, next)) continue;
        if (!OverrunSupplied(Hex)) continue;
        TMapStack& defenders = *stacks.GetItem(next.x, next.y);
        const TStackValues d = defenders.Values({}, nonPhasing, false);
        // The movers need armour or mechanized strength. Against armour theirs must be greater, so
        // 3 overruns 2 but not 3. Against mechanized defenders the mechanized values are compared,
        // but only if the movers have no armour.
        if (stackArmA <= 0 && stackMech <= 0) continue;
        if (d.LArmD > 0) {
          if (!(d.LArmD < stackArmA)) continue;
        } else if (d.LMech > 0 && stackArmA == 0) {
          if (!(d.LMech < stackMech)) continue;
        }
        if (!WeighOverrunOdds(Hex, next, h, defenders)) continue;
        // In an ordinary move the overrun doubles the step: a cost of 2 becomes 4, still capped at
        // 254.
        if (landMovement) {
          for (std::size_t i = 0; i < unitCount; ++i) {
            work.StepCost[i] = static_cast<std::uint8_t>(std::min(2 * work.StepCost[i], 254));
          }
        }
      }
      // Also set when the hex holds non-phasing units but none for land combat; the move ends
      // there as well.
      overran = true;
    }

    // A zone of control entered by spending movement points holds the stack.
    const bool newZOC = (facts & kInEnemyZOC) != 0;
    // From an enemy zone the stack may go on if it has spent nothing and this is its first move.
    // Otherwise only an overrun, or skis in snow, gets it out.
    if (landMovement && fromZOC && (fromSpent || !firstMove) && !overran && !skiHere) continue;

    // The step's totals.
    const std::uint8_t* was = Frame(depth);
    std::uint8_t low = 255;
    std::uint8_t high = 0;
    bool disrupted = false;
    bool allLeft = true;
    bool allOne = true;
    for (std::size_t i = 0; i < unitCount; ++i) {
      // Capped at 255 so that the sum cannot wrap round to a small number: 250 + 10 stays 255.
      const std::uint8_t total =
          static_cast<std::uint8_t>(std::min<std::int32_t>(was[i] + work.StepCost[i], 255));
      work.NewMP[i] = total;
      low = std::min(low, total);
      high = std::max(high, total);
      // A unit may overspend on its last step. With an allowance of 4 and 3 spent, a step of 2
      // makes 5: the hex is reached, but disrupted. A total of exactly 4 does not disrupt, yet
      // leaves nothing for going on.
      if (total > (*allowance)[i]) disrupted = true;
      if (total >= (*allowance)[i]) allLeft = false;
      if (total != 1) allOne = false;
    }
    if (unitCount == 0) low = 0;
    // An advance judges disruption differently: the first step against the allowance, the second
    // by whether that step alone cost some unit more than 1.
    if (advance != nullptr) {
      disrupted = false;
      if (depth == 1) {
        for (std::size_t i = 0; i < unitCount; ++i) disrupted = disrupted || work.NewMP[i] > (*allowance)[i];
      } else if (depth == 2) {
        for (std::size_t i = 0; i < unitCount; ++i) disrupted = disrupted || work.StepCost[i] > 1;
      }
    }
    const bool offRailSoFar = MovedOffRail || hqOffRail;
    const bool enteringVichy = vichyEntry && MetropolitanVichy(next);
    const TSmallPoint last = Hex;

    std::int32_t index;
    TLandHexRecord* old = nullptr;
    bool recorded = false;
    if (list.SearchForData(next.x, next.y, index, old)) {
      bool better;
      // When the stack is forced to go by adjacent hexes, the direct step into a neighbour
      // replaces a longer way, and once recorded it is not replaced in turn.
      if (forceAdjacent && depth == 1 && old->HexCount > 1) {
        better = true;
      } else if (forceAdjacent && old->HexCount == 1) {
        better = false;
      } else {
        bool anyLess = false;
        bool anyMore = false;
        for (std::size_t i = 0; i < unitCount; ++i) {
          if (work.NewMP[i] > old->UnitMP[i]) anyMore = true;
          if (work.NewMP[i] < old->UnitMP[i]) anyLess = true;
        }
        // Better means less for some unit and more for none: 3 and 2 replace 3 and 3, while 2 and
        // 4 do not.
        better = anyLess && !anyMore;
      }
      if (better) {
        // In_Enemy_ZOC and Overran are left as they were, since they follow from the hex and not
        // from the path to it.
        old->Last = last;
        old->HexCount = static_cast<std::uint16_t>(std::min<std::int32_t>(old->HexCount, depth));
        old->MovedOffRail = offRailSoFar;
        old->UnitMP.assign(work.NewMP.begin(), work.NewMP.end());
        old->Disrupted = disrupted;
        old->Valid = fromValid || (enteringVichy && ControlledByVichy(next));
        old->MP = low;
        old->HighMP = high;
        recorded = true;
      }
    } else if (!landMovement || movementLeft) {
      TLandHexRecord r;
      r.X = static_cast<std::uint16_t>(next.x);
      r.Y = static_cast<std::uint16_t>(next.y);
      r.HexFull = MapLocationFull(next);
      r.HexCount = static_cast<std::uint16_t>(depth);
      r.MP = low;
      r.HighMP = high;
      r.In_Enemy_ZOC = newZOC;
      r.Disrupted = disrupted;
      // Passes from hex to hex: once a path has entered metropolitan Vichy France as an entry, the
      // hexes recorded beyond it carry the mark too.
      r.Valid = fromValid || enteringVichy;
      r.Last = last;
      r.Overran = overran;
      r.MovedOffRail = offRailSoFar;
      r.UnitMP.assign(work.NewMP.begin(), work.NewMP.end());
      list.Add(r);
      // One new hex answers the question. The pick-up hex does not count, since Run adds it
      // itself.
      if (checkOnly) return false;
      recorded = true;
    }
    // The known record was at least as good, so its neighbours are not searched again.
    if (!recorded) continue;

    bool goOn;
    if (advance != nullptr) {
      // Each unit must have spent exactly 1. After a first step of cost 1 that holds; after a
      // second the total is at least 2, so a breakthrough reaches two hexes at most.
      goOn = allOne && breakthrough;
    } else {
      // An ordinary move goes on while each unit has points left, and stops after an overrun or in
      // an enemy zone of control, except for a stack all on skis in snow.
      goOn = allLeft && !overran && !(newZOC && !(allSki && (facts & kFrozen)));
    }
    if (goOn && !Expand(next, offRailSoFar)) return false;
  }
  return true;
}

// True only when a CheckOnly search found a hex. A full search returns false whatever it reached,
// and its result is the list.
bool TLandSearch::Run() {
  list.Clear();
  Prepare();
  const TSmallPoint start{static_cast<std::int16_t>(stack.PickUpPoint.Column),
                          static_cast<std::int16_t>(stack.PickUpPoint.Row)};
  TLandHexRecord r;
  r.X = static_cast<std::uint16_t>(start.x);
  r.Y = static_cast<std::uint16_t>(start.y);
  r.HexFull = stack.PickUpPoint;
  r.In_Enemy_ZOC = stack.EnemyStackZOC(start);
  r.UnitMP.assign(unitCount, 0);
  // Expand looks its hex up in the list, so the pick-up hex must be there before the first call.
  // It stays in the list as the first record added.
  list.Add(r);
  depth = 0;
  return !Expand(start, false);
}

}  // namespace

// Without a hex list or without units it returns false and leaves the list untouched.
bool SetLandMoveValues(TMovingStack& Stack, bool CheckOnly, const TLandAdvance* Advance) {
  if (Stack.LandHexList() == nullptr || Stack.Count() == 0) return false;
  Session& session = CurrentSession();
  TLandSearch search(session, Stack, CheckOnly, Advance);
  return search.Run();
}

// Replaces the hex list with the neighbours the stack could attack from its pick-up hex. The
// records carry a location and no movement cost.
void SetLandCombatTargets(TMovingStack& Stack) {
  TLandHexRecordList* list = Stack.LandHexList();
  if (list == nullptr) return;
  list->Clear();
  Session& session = CurrentSession();
  const TUnitStackTable& stacks = *session.unitStacks->UnitStackTable;
  const std::int32_t column = Stack.PickUpPoint.Column;
  const std::int32_t row = Stack.PickUpPoint.Row;
  for (THexsideRange h = 0; h < 6; ++h) {
    TSmallPoint hex;
    if (!TMap::AdjacentHexLegal(column, row, h, hex)) continue;
    // Each unit has to be able to attack the hex; one that cannot rules it out for the stack.
    if (!Stack.HasAllUnit([hex](const TUnit& u) { return u.CanLandAttackHex(hex); })) continue;
    if (Stack.Stack_Neutral_Hex(hex)) continue;
    const TMapStack& target = *stacks.GetItem(hex.x, hex.y);
    bool attackable = Stack.EnemyLandStack(target);
    // An enemy hex without an enemy land stack in the first sense can still be a target: it needs
    // a land unit in it and no friendly one already ashore there.
    if (!attackable && Stack.EnemyHex(hex.x, hex.y)) {
      const bool landUnit = target.HasUnit([](const TUnit& u) {
        // Relies on the order of TUnitType: the types placed before utSupply are the ones that
        // count.
        return u.IsLandUnit() && u.UnitType() < TUnitType::utSupply;
      });
      const bool friendlyCombat = target.HasUnit([&Stack](const TUnit& u) {
        // Supply units, invading units and notional units of the friendly side do not stand in the
        // way of an attack.
        return Stack.IsFriendlyStack(u) && u.IsLandUnit() && u.UnitType() != TUnitType::utSupply &&
               !u.Invading() && !u.NotionalUnit();
      });
      attackable = landUnit && !friendlyCombat;
    }
    if (!attackable) continue;
    TLandHexRecord r;
    r.X = static_cast<std::uint16_t>(hex.x);
    r.Y = static_cast<std::uint16_t>(hex.y);
    r.HexFull = MapLocationFull(hex);
    list->Add(r);
  }
}

}  // namespace veltrana
