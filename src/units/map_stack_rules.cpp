// What a map stack answers through the rules of its units: stacking, enemies
// and friends, supply, which units may act, air attack and surprise; and the
// actions it takes on all its units at once.

#include <vector>

#include "game/land_combat.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "game/air_mission_state.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "game/unit_supply_passes.h"
#include "game/phase_types.h"
#include "units/map_stack.h"
#include "units/land_combat_in_hex.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/unit_game_moment.h"
#include "units/unit_stack_phase.h"
#include "units/unit_selection.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

namespace {

// The type test comes first: a unit that is not an air type never counts as flying here, whatever
// its own Flying() says. CheckStackSupply asks the unit directly, without the type.
bool Flying(const TUnit& u) {
  return IsAirType(u.UnitType()) && u.Flying();
}

// Wider than land units: a naval unit passes too, as long as it is not bombarding.
bool OnTheGround(const TUnit& u) {
  return !Flying(u) && !u.Bombarding();
}

// The shared stack that stacking is tested with; cleared again on every
// way out.
class TStackingTest {
 public:
  explicit TStackingTest(TMovingStack& Stack) : FStack(Stack) {}
  ~TStackingTest() { FStack.Clear(); }
  // A copy would clear the shared stack when it went out of scope, while the first guard was still
  // testing with it.
  TStackingTest(const TStackingTest&) = delete;
  TStackingTest& operator=(const TStackingTest&) = delete;
  TMovingStack& operator*() const { return FStack; }

 private:
  TMovingStack& FStack;
};

// CanStackUnit and OverStackedResult share this one stack, so their tests must not nest: the inner
// guard would empty the outer test's stack. Before slot 1 is filled the call throws rather than
// dereference null.
TMovingStack& StackingTestStack() {
  TUnitStacks& stacks = UnitStacks();
  if (!stacks.TestMovingStacks[1]) throw std::logic_error("The moving stacks are not made yet");
  return *stacks.TestMovingStacks[1];
}

void RedrawHex(const TMapStack& S) {
  CurrentSession().Views().RedrawHex(S.Column, S.Row);
}

}  // namespace

// CheckStackSupply skips these types altogether, so their supply state is left as it was. A type
// not listed here is checked.
bool TracesNoSupply(TUnitType T) {
  switch (T) {
    case TUnitType::utPartisan:
    case TUnitType::utSupply:
    case TUnitType::utSynthOil:
    case TUnitType::utFort:
    case TUnitType::utOilPoints:
    case TUnitType::utBuildPoints:
      return true;
    default:
      return false;
  }
}

// --- Stacking ---------------------------------------------------------------------

bool TMapStack::CanSetupUnit(TUnit& U) const {
  // A local stack without value lists, so this query leaves the shared test stack alone.
  TMovingStack single(false);
  single.Add(&U);
  single.SetStackValues(false, false);
  return single.CanSetup(Column, Row) == kMoveOK;
}

bool TMapStack::CanStackUnit(TUnit& U, bool IgnoreAirStackingBonus) const {
  // A unit already here would otherwise be tested as arriving on top of itself.
  if (UnitInStack(&U)) return true;
  TMovingStack& test = StackingTestStack();
  test.Clear();
  TStackingTest clearing(test);
  test.Add(&U);
  // Recomputes the counts after Add, so that the limits see the unit. The answer is dropped: with
  // CheckOnly false it is false anyway.
  test.SetStackValues(false, false);
  return test.CanStack(*this, false, nullptr, IgnoreAirStackingBonus, false, TSides::sdNone) ==
         kMoveOK;
}

// Anything but mvOK counts as overstacked, mvDisruptedExt included.
bool TMapStack::CheckOverStacked(const TUnit* IgnoreUnit) const {
  return OverStackedResult(IgnoreUnit) != kMoveOK;
}

// No unit is added to the test stack, so the limits measure what already stands in the hex, less
// IgnoreUnit. This relies on earlier tests having left the shared stack empty.
TMoveResult TMapStack::OverStackedResult(const TUnit* IgnoreUnit) const {
  TStackingTest clearing(StackingTestStack());
  // The stack tested is the table's own for this position, not this object. Column and Row must
  // therefore name a hex that has a stack in the table.
  const TMapStack& here = *UnitStacks().UnitStackTable->GetItem(Column, Row);
  return (*clearing).CanStack(here, false, IgnoreUnit, false, false, TSides::sdNone);
}

// Counts land units friendly to U that are in the stack now: two still pass, three do not.
bool TMapStack::CheckBreakDownStacking(const TUnit& U) const {
  return UnitCount(
             [&U](const TUnit& x) { return IsLandType(x.UnitType()) && U.FriendlyUnit(x); }) <= 2;
}

// --- Enemies, friends and neutrals -----------------------------------------------------

bool TMapStack::EnemyStack(const TUnitStack& S) const {
  // Just x must be on the ground; u may be flying or bombarding and still make the stacks enemies.
  return OtherStackFilter(
      S, [](const TUnit& u, const TUnit& x) { return OnTheGround(x) && u.EnemyUnit(x); });
}

bool TMapStack::EnemyStackCanBeFlying(const TUnitStack& S) const {
  return OtherStackFilter(S, [](const TUnit& u, const TUnit& x) { return u.EnemyUnit(x); });
}

bool TMapStack::EnemyNavalCombatStack(const TUnitStack& S) const {
  return OtherStackFilter(S,
                          [](const TUnit& u, const TUnit& x) { return u.EnemyNavalCombatUnit(x); });
}

bool TMapStack::EnemyStackAll(const TUnitStack& S) const {
  // With no units on one side there is no enemy to report, so the answer is false without asking
  // the filter.
  if (Count() == 0 || S.Count() == 0) return false;
  return OtherStackFilterAll(
      S, [](const TUnit& u, const TUnit& x) { return OnTheGround(x) && u.EnemyUnit(x); });
}

bool TMapStack::EnemyStackOrHex(const TMapStack& S) const {
  // The hex is read first: it answers without the unit relations.
  const TMap* map = CurrentSession().map.get();
  // Legality is tested before the control lookups. A hex held by another side is hostile even when
  // empty; one without a controller falls through to the units.
  if (map != nullptr && TMap::LegalHex(S.Column, S.Row) &&
      map->GetHexControl(S.Column, S.Row) != nullptr &&
      map->GetHexControlSide(S.Column, S.Row) != Side()) {
    return true;
  }
  // Reached also for a hex of this stack's own side, where enemy units on the ground still make it
  // hostile.
  return EnemyStack(S);
}

bool TMapStack::EnemyStackZOC(TSmallPoint Hex) const {
  return HasUnit([Hex](const TUnit& u) { return u.Enemy_ZOC(Hex, true); });
}

bool TMapStack::FriendlyHex(std::int32_t X, std::int32_t Y) const {
  return HasUnit([X, Y](const TUnit& u) { return u.FriendlyHex(X, Y); });
}

bool TMapStack::FriendlyLandUnit(const TUnitStack& S) const {
  return OtherStackFilterAll(S, [](const TUnit& u, const TUnit& x) {
    return IsLandType(x.UnitType()) && u.FriendlyUnit(x);
  });
}

bool TMapStack::FriendlyStack(const TUnitStack& S) const {
  return OtherStackFilterAll(S, [](const TUnit& u, const TUnit& x) { return u.FriendlyUnit(x); });
}

// CanBeFlying lifts the ground test, so flying and bombarding units count as well.
bool TMapStack::IsEnemyStack(const TUnit& U, bool CanBeFlying) const {
  return HasUnit([&U, CanBeFlying](const TUnit& x) {
    return (CanBeFlying || OnTheGround(x)) && U.EnemyUnit(x);
  });
}

// The stack's units judge U here, whereas in IsEnemyStack U judges them.
bool TMapStack::IsFriendlyStack(const TUnit& U) const {
  return HasUnit([&U](const TUnit& x) { return x.FriendlyUnit(U); });
}

bool TMapStack::Stack_Neutral_Hex(TSmallPoint Hex) const {
  return HasUnit([Hex](const TUnit& u) { return u.NeutralHex(Hex); });
}

bool TMapStack::Neutral_Stack(const TMapStack& S) const {
  return OtherStackFilter(S, [](const TUnit& u, const TUnit& x) { return x.NeutralUnit(u); });
}

// --- Actions on the units ------------------------------------------------------------------

void TMapStack::SentryAll() {
  Session& session = CurrentSession();
  const TKROVGame* game = session.Game();
  if (game == nullptr) return;
  // Taken first: the records' effects may reorder the stack.
  std::vector<const TUnit*> local;
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TUnit* u = GetItem(i);
    // The null test matters when there is no local major power: units without a controlling power
    // would otherwise match it.
    if (u != nullptr && u->ControllingMajorPower() != nullptr &&
        u->ControllingMajorPower() == game->LocalMajorPower()) {
      local.push_back(u);
    }
  }
  for (const TUnit* u : local) RecordSentry(session, *u, true);
}

void TMapStack::SplitAllConvoys() {
  // Gathered before any split, so that the walk by index does not depend on what splitting does to
  // the stack.
  std::vector<TNavalUnit*> convoys;
  for (std::int32_t i = Count() - 1; i >= 0; --i) {
    auto* convoy = dynamic_cast<TNavalUnit*>(GetItem(i));
    if (convoy != nullptr && convoy->UnitType() == TUnitType::utConvoy && convoy->Convoy() > 1) {
      convoys.push_back(convoy);
    }
  }
  for (TNavalUnit* convoy : convoys) {
    // The number of splits is fixed at the start: a convoy of 4 gets three calls of one point
    // each, for n = 3, 2 and 1.
    for (int n = convoy->Convoy() - 1; n > 0; --n) convoy->SplitConvoy(1, false);
  }
}

void TMapStack::CheckStackSupply(bool& SupplyChanged, std::vector<TAffectedUnit>* Affected) {
  // At sea SupplyChanged keeps the value the caller passed in, so the caller must set it
  // beforehand.
  if (AtSea()) return;
  SupplyChanged = false;
  Session& session = CurrentSession();
  const TMap* map = session.map.get();
  // Countries whose supply was already determined in this stack. All its units share the hex, so
  // later units of such a country take over the result instead of tracing again.
  TCountrySet done;
  TCountrySet outOfSupply;
  TCountrySet isolated;
  const auto check = [&](TUnit& u) {
    if (TracesNoSupply(u.UnitType()) || u.Flying()) return;
    const TWeatherTypes weather =
        map != nullptr ? map->GetHexWeather(Column, Row) : TWeatherTypes::wFine;
    // Such a unit is determined by itself and does not mark its country done, so the next ordinary
    // unit of that country still gets its own determination.
    const bool selfSupplied =
        (u.UnitType() == TUnitType::utSki &&
         (weather == TWeatherTypes::wSnow || weather == TWeatherTypes::wBlizzard)) ||
        u.AutoSupplied();
    // Units of ncAOI are keyed by their own country, the others by HomeCountryCommonwealth(),
    // which decides whose result they share.
    const bool aoi = HasCountries() && Countries().Is(u.CountryObject(), TNamedCountry::ncAOI);
    const TCountryID country = aoi ? u.Country() : u.HomeCountryCommonwealth();
    // Read before either branch below can change the status, as the comparison at the end needs
    // the old values.
    const bool wasOut = u.OutOfSupply();
    const bool wasIsolated = u.Isolated();
    if (!selfSupplied && country != kNoCountryID && done.test(country)) {
      // With three ordinary units of one country, the first is determined and the other two are
      // recorded with the result kept here.
      RecordSupplyStatus(session, u, outOfSupply.test(country), isolated.test(country), false);
    } else {
      if (!selfSupplied && country != kNoCountryID) done.set(country);
      // A unit already marked as checked is determined again, but without asking for a new path.
      const bool newPath = !u.UnitSupplyChecked();
      if (newPath) u.SetUnitSupplyChecked(true);
      DetermineUnitSupply(u, newPath);
      if (country != kNoCountryID) {
        if (u.OutOfSupply()) outOfSupply.set(country);
        if (u.Isolated()) isolated.set(country);
      }
    }
    if (u.OutOfSupply() != wasOut || u.Isolated() != wasIsolated) {
      SupplyChanged = true;
      if (Affected != nullptr) {
        Affected->push_back({static_cast<std::uint16_t>(u.ID), u.MPUsed()});
      }
    }
  };
  // Headquarters first: the units they supply read their result.
  std::vector<TUnit*> units;
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (TUnit* u = GetItem(i)) units.push_back(u);
  }
  // An ordinary headquarters also marks its country done, so its result is the one its countrymen
  // receive in the second pass.
  for (TUnit* u : units) {
    if (IsHQType(u->UnitType())) check(*u);
  }
  // Headquarters come round again, but are now compared with the status the first pass gave them,
  // so an unchanged result is not reported twice.
  for (TUnit* u : units) check(*u);
  if (SupplyChanged) RedrawHex(*this);
}

// --- Which units may act ------------------------------------------------------------------

// Selectable is this computer's view: the stack's order, which every
// computer shares, never follows it. (The reorganisation phases once sorted
// a stack holding disrupted units by it; a view that wants the selectable
// units first sorts its own copy.)
void TMapStack::ComputeSelectable(TSides SideIn) {
  bool changed = false;
  for (std::int32_t i = Count() - 1; i >= 0; --i) {
    TUnit* u = GetItem(i);
    if (u == nullptr) continue;
    const bool was = u->Selectable();
    ComputeUnitSelectable(*u, SideIn);
    if (u->Selectable() != was) changed = true;
  }
  // Without a change neither the hex is redrawn nor Changed() called, so repeated calls cost no
  // repaint.
  if (!changed || Count() == 0) return;
  RedrawHex(*this);
  Changed();
}

void TMapStack::ClearSelectable() {
  for (std::int32_t i = 0; i < Count(); ++i) {
    TUnit* u = GetItem(i);
    // The flag marks just the units that were selectable, which lets SetSelectable find them
    // again.
    if (u != nullptr && u->Selectable()) u->SetSelectableCleared(true);
  }
  Changed();
  platform::ViewNotifications& views = CurrentSession().Views();
  views.RedrawHex(Column, Row);
  views.FixPreviousNext();
  views.AutoCycle();
}

void TMapStack::SetSelectable() {
  const TAirSubPhase sp = GameAirSubPhase();
  for (std::int32_t i = 0; i < Count(); ++i) {
    TUnit* u = GetItem(i);
    if (u == nullptr || !u->SelectableCleared()) continue;
    u->SetSelectableCleared(false);
    // The value is worked out anew for the current subphase, not restored: a unit that can no
    // longer move stays unselectable.
    u->SetSelectable(u->CanMoveInPhase(sp));
  }
  Changed();
  platform::ViewNotifications& views = CurrentSession().Views();
  views.RedrawHex(Column, Row);
  views.FixPreviousNext();
}

bool TMapStack::CanToggleSelectable() const {
  const TPhase phase = GamePhase();
  const TAirSubPhase sp = GameAirSubPhase();
  // The return subphases count within an air mission phase only; the return-to-base phases are
  // refused separately below.
  if (IsAirMissionPhase(phase) &&
      (sp == TAirSubPhase::AspReturnA || sp == TAirSubPhase::AspReturnD)) {
    return false;
  }
  if (phase == TPhase::pReturnToBaseA || phase == TPhase::pReturnToBaseD) return false;
  if (DigressionIs(TDigression::digNavalCombatAbort) || DigressionIs(TDigression::digOverrun) ||
      DigressionIs(TDigression::digReturnToBase)) {
    return false;
  }
  return AnyCanMoveInPhase();
}

void TMapStack::ToggleSelectable() {
  if (!CanToggleSelectable()) return;
  // One selectable unit is enough to clear, so a mixed stack is cleared first and set at the next
  // toggle.
  if (AnySelectableInStack()) {
    ClearSelectable();
  } else {
    SetSelectable();
  }
}

// --- Air attack and surprise ------------------------------------------------------------------

bool TMapStack::NeedsAirAttack(bool UseNight) const {
  const Session& session = CurrentSession();
  // A hex whose combat was avoided with surprise points is not attacked.
  if (AtSea() || (session.avoidedCombatHexes && session.avoidedCombatHexes->SearchHex(Location()))) {
    return false;
  }
  // Where night missions are ruled out, a plane's night flag is ignored and a bomber answers for
  // either value of UseNight.
  const bool nightPossible = !NoNightMissions(session);
  const TPhase phase = GamePhase();
  const bool airTransportAttack =
      phase == TPhase::pAirTransport && GameAirSubPhase() == TAirSubPhase::AspAttack;
  // In the attack of an air transport the plane must carry a unit that
  // took off with it.
  const auto carriesFellowTraveller = [](const TUnit& plane) {
    // Transport links are numbered from 1 up to and including the total.
    for (int link = 1; link <= plane.TransportingTotal(); ++link) {
      const TUnit* cargo = plane.GetTransLink(link);
      // The same starting hex for plane and cargo is what shows that they took off together.
      if (cargo != nullptr && cargo->FromColumn() == plane.FromColumn() &&
          cargo->FromRow() == plane.FromRow()) {
        return true;
      }
    }
    return false;
  };
  if (HasUnit([&](const TUnit& u) {
        return Flying(u) && u.Bomber() && (!airTransportAttack || carriesFellowTraveller(u)) &&
               (u.NightMission() == UseNight || !nightPossible);
      })) {
    return true;
  }
  // Bombarding and paradropping units count for the day attack only.
  if (UseNight) return false;
  if (phase == TPhase::pGroundStrike || phase == TPhase::pGroundSupport) {
    return HasUnit([](const TUnit& u) { return u.Bombarding(); });
  }
  if (phase == TPhase::pParadrop) return HasUnit([](const TUnit& u) { return u.Paradropping(); });
  return false;
}

bool TMapStack::UnitsSurpriseHex() const {
  const TMap* map = CurrentSession().map.get();
  if (map == nullptr || !TMap::LegalHex(Column, Row)) return false;
  const TGovernedArea* controller = map->GetHexControl(Column, Row);
  const TMinorCountry* c = controller != nullptr ? controller->HomeCountry() : nullptr;
  // Surprise is judged against the minor country behind the hex's controller; without one nobody
  // can surprise the hex.
  if (c == nullptr) return false;
  const TSides side = c->Side();
  const auto surprises = [c](const TUnit& u) {
    const TCountryID home = u.HomeCountry();
    return home != kNoCountryID && c->SurprisedBy.test(home);
  };
  bool attackers = false;
  bool allSurprise = true;
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TUnit* u = GetItem(i);
    // Planes of the country's own side are passed over, so they neither count as attackers nor
    // spoil the surprise.
    if (u == nullptr || !Flying(*u) || u->Side() == side) continue;
    attackers = true;
    if (!surprises(*u)) allSurprise = false;
  }
  // One attacking plane without surprise is enough to fail here; the invasion test below may still
  // answer true.
  if (attackers && allSurprise) return true;
  // The invaders are read first: they answer without the land combats.
  if (!HasAllUnit([&](const TUnit& u) { return !u.Invading() || surprises(u); })) return false;
  const TLandCombatHex* combat = LandCombatIn(CurrentSession(), Location());
  // The combat in the hex must itself be an invasion; no combat means no surprise.
  return combat != nullptr && combat->Invasion;
}

}  // namespace veltrana
