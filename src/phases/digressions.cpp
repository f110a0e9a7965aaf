/*
 * Runs the interruptions of normal play, in which some powers must act before the phase can go on.
 * StartDigression sends a record, ApplySDig checks it and ExecuteStartDigression runs the kind's
 * start on each computer that applies it. Relocation, overrun and return to base share one frame:
 * the start saves the deciders and installs its own, each Done takes a power out, the computer of
 * the last one records the end, and applying that record restores the saved deciders.
 * ReturnFromDigression then resumes play according to the return code kept at the start. The other
 * kinds set up and end their own way.
 */
#include "game/digressions.h"
#include "game/vichy_phase.h"
#include "countries/vichy_collapse.h"

#include <bitset>
#include <string>

#include "airmissions/air_phase_cleanup.h"
#include "combat/air_to_air_decisions.h"
#include "combat/air_to_air_rolls.h"
#include "combat/air_to_air_step.h"
#include "combat/anti_air_combat.h"
#include "game/land_combat_phase.h"
#include "combat/naval_abort_queue.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/air_mission_state.h"
#include "game/central_control.h"
#include "game/flag_scope.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/player.h"
#include "game/session.h"
#include "game/unit_resets.h"
#include "movement/move_control.h"
#include "units/move_results.h"
#include "units/moving_stack.h"
#include "game/supply_recompute.h"
#include "movement/unit_actions_by_phase.h"
#include "units/unit_locations.h"
#include "phases/naval_interception.h"
#include "phases/overstacked_correction_form.h"
#include "game/phase_obj.h"
#include "phases/phase_steps.h"
#include "platform/event_loop.h"
#include "platform/messages.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_try_moves.h"
#include "recordlog/records_units.h"
#include "combat/naval_combat_step.h"
#include "standins/phases.h"
#include "game/dialog_manager.h"
#include "game/message_pump.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/hex_list.h"
#include "world/hex_node_lists.h"
#include "world/map.h"

namespace veltrana {

namespace {

using enum TDigression;
using enum TDigressionReturns;
using enum TPhase;

// The game mode in which DigressionDecisionDone hands this computer the next power once its own
// group has run out.
constexpr std::uint8_t kHotSeat = 1;

// Null while there are no unit stacks or no table in them, so callers test the result before using
// it.
TUnitStackTable* Grid(Session& session) {
  return session.unitStacks ? session.unitStacks->UnitStackTable.get() : nullptr;
}

TMajorCountry* DigressionMajor(const Session& session, TMajorCountries mc) {
  return session.countries ? session.countries->Major(mc) : nullptr;
}

void Remove(TMajorCountrySet& Set, TMajorCountries MajPow) {
  Set = static_cast<TMajorCountrySet>(Set & ~MajorSetOf(MajPow));
}

constexpr std::uint8_t Byte(TDigressionReturns Return) {
  return static_cast<std::uint8_t>(Return);
}

// Every unit of the stack that is no longer on the map (or that the test
// drops) leaves it.
template <class Drop>
void DropUnits(TUnitStack& Stack, Drop&& drop) {
  // Walks from the top down because a deletion shifts the items above it. With three units and the
  // one at index 1 dropped, the unit that moves from 2 to 1 has already been judged; going upwards
  // it would be skipped. Null entries leave as well.
  for (std::int32_t i = Stack.Count() - 1; i >= 0; --i) {
    TUnit* U = Stack.GetItem(i);
    if (U == nullptr || drop(*U)) Stack.DeleteAmt(i, 1);
  }
}

// The decisions of a kind: the powers still to press Done and those put off.
struct TDigressionSets {
  // Both members refer to the game's own fields, so a write through them changes game state and
  // later tests in the same method see it at once.
  TMajorCountrySet& ToDecide;
  TMajorCountrySet& Skipped;
};

// Only overruns and returns to base have sets of their own. Relocation uses the general pair
// through the default case, so a new kind that reaches this method shares that pair unless it gets
// its own case.
TDigressionSets SetsOf(TKROVGame& game, TDigression Kind) {
  switch (Kind) {
    case digOverrun:
      return {game.DigOverrunMajorPowersToDecide, game.DigOverrunMajorPowersSkipped};
    case digReturnToBase:
      return {game.DigRTBMajorPowersToDecide, game.DigRTBMajorPowersSkipped};
    default:
      return {game.DigressionMajorPowersToDecide, game.DigressionMajorPowersSkipped};
  }
}

// The starting country of every map unit becomes its hex's foreign-troop
// country: relocating and rebasing units are judged from where they stand.
void StartingCountriesFromHexes(Session& session) {
  TUnitStackTable* grid = Grid(session);
  if (grid == nullptr) return;
  grid->ProcessEachUnit([&session](TUnit& U) {
    // Units off the map have no hex to be judged from and keep the starting country they had.
    if (U.OnMap) U.SetStartingCountry(GetHexFTCCountryID(session, U.Column(), U.Row()));
  });
}

void CentreOnFirstUnit(Session& session, const TUnitStack& Stack) {
  const TUnit* first = Stack.GetItem(0);
  if (first != nullptr) session.Views().CenterOnHex(first->Column(), first->Row());
}

// The selected hex becomes the hex of the first unit of the local
// decider's last land move, and the map is centred on it.
void CentreOnLastLandMove(Session& session) {
  const TMajorCountry* local = session.Game()->LocalMajorPower();
  if (local == nullptr) return;
  const TUnitStack& last = UnitStacks(session).LastLandMove[static_cast<std::size_t>(local->Value)];
  const TUnit* first = last.Count() > 0 ? last.GetItem(0) : nullptr;
  if (first == nullptr) return;
  session.Views().SelectHex(first->Column(), first->Row());
  session.Views().CenterOnHex(first->Column(), first->Row());
}

// The view of the computer whose player decides.
void PrepareLocalView(Session& session, TDigression Kind) {
  TUnitStacks& stacks = UnitStacks(session);
  switch (Kind) {
    case digRelocate:
      RecomputeSelectableUnits(session);
      CentreOnFirstUnit(session, stacks.RelocateStack);
      EnableDone(session, false);
      return;
    case digOverrun:
      EnableDone(session, false);
      RecomputeSelectableUnits(session);
      CentreOnFirstUnit(session, stacks.RebaseStack);
      session.GRL().SendGRLOn = true;
      return;
    case digReturnToBase: {
      // The general selection is recomputed, then emptied and filled by hand, so that the
      // selectable units are those of the return-to-base stack and no others. Temporary carrier
      // planes stay out of it, just as they bring in no decider when the digression starts.
      RecomputeSelectableUnits(session);
      ClearSelectableUnits(session);
      for (std::int32_t i = 0; i < stacks.ReturnToBaseStack.Count(); ++i) {
        TUnit* U = stacks.ReturnToBaseStack.GetItem(i);
        if (U == nullptr || U->IsTempCarrierPlane()) continue;
        U->SetSelectable(true);
        stacks.SelectableUnits.Add(U);
      }
      session.Views().RefreshSelectableUnits();
      session.Views().FixPreviousNext();
      EnableDone(session, false);
      return;
    }
    default:
      return;
  }
}

// The start shared by relocate, overrun and return to base: the flags, the
// kind's sets and the deciders.
void TakeOverDeciders(Session& session, TDigression Kind, TMajorCountrySet ToDecide) {
  TKROVGame& game = *session.Game();
  SetDigressionInProgress(session, true);
  game.CurrentDigression = static_cast<std::uint8_t>(Kind);
  // The pair is fetched for the kind just made current, and Skipped is emptied so that no power
  // put off in an earlier digression of this kind holds up the end of this one.
  TDigressionSets sets = SetsOf(game, Kind);
  sets.ToDecide = ToDecide;
  sets.Skipped = 0;
  // Raised just before the decider change, as at the other places here that install or restore
  // deciders; keep the two together and in this order.
  game.ForceDeciderMP = true;
  SetDeciderGroup(session, ToDecide);
  // The units' starting countries are game state: every computer sets them
  // alike, not only the one whose player decides.
  if (Kind == digRelocate || Kind == digOverrun) StartingCountriesFromHexes(session);
  // Tested after the decider change, so that the view is prepared according to the new deciders
  // and not the old ones.
  if (game.LocalDeciding) PrepareLocalView(session, Kind);
}

// The record that ends the kind, made by the computer of the last power.
void RecordDigressionDone(Session& session, TDigression Kind) {
  // Nothing ends here directly: the end methods run when the record is applied, so that the
  // computers finish at the same point of the record sequence. The apply methods for these three
  // records do not read By, and it is 0 when there is no local power.
  const TKROVGame& game = *session.Game();
  const std::uint8_t by = game.LocalMajorPower() != nullptr
                              ? static_cast<std::uint8_t>(game.LocalMajorPower()->Value)
                              : 0;
  switch (Kind) {
    case digRelocate: {
      TRL_RLDo done;
      done.By = by;
      MakeGRLRecord(session, done, TGRLTransaction::New, false);
      return;
    }
    case digOverrun: {
      TRL_ORDo done;
      done.By = by;
      MakeGRLRecord(session, done, TGRLTransaction::New, false);
      return;
    }
    default: {
      TRL_RBDo done;
      done.By = by;
      MakeGRLRecord(session, done, TGRLTransaction::New, true);
      return;
    }
  }
}

// A power pressed Done: the frame shared by relocate, overrun and return to
// base, after the kind's own step.
void DigressionDecisionDone(Session& session, TDigression Kind, TMajorCountries MajPow,
                            bool StackEmpty) {
  // Expects PowerHasDecided to have run first, since the test for the end relies on the power
  // being gone from ToDecide already. StackEmpty is an extra condition that only the return to
  // base really uses; the other two kinds pass true.
  TKROVGame& game = *session.Game();
  TDigressionSets sets = SetsOf(game, Kind);
  // While powers are left, the next judges its units from where they stand
  // now, on every computer alike.
  const bool over = sets.ToDecide == 0 && sets.Skipped == 0 && StackEmpty;
  if (!over && (Kind == digRelocate || Kind == digOverrun)) StartingCountriesFromHexes(session);
  // From here on only the computer that plays this power continues. The others have done their
  // share with the starting countries.
  if (!InMajorSet(game.FLocalDeciderMPGroup, MajPow)) return;
  // A power that was put off stays in the local group, because it still has to come back for its
  // decision.
  if (!InMajorSet(sets.Skipped, MajPow)) Remove(game.FLocalDeciderMPGroup, MajPow);
  if (over) {
    RecordDigressionDone(session, Kind);
    return;
  }
  // True when the local powers left are all ones that were put off. With local powers A and B and
  // B skipped, Done by A leaves the group {B}; without the skipped ones it is empty, so ToDecide
  // becomes {B}, Skipped becomes empty and B is the next to decide.
  if ((game.FLocalDeciderMPGroup & static_cast<TMajorCountrySet>(~sets.Skipped)) == 0) {
    if (sets.Skipped != 0) {
      sets.ToDecide = sets.Skipped;
      sets.Skipped = 0;
    } else if (session.GRL().GameMode == kHotSeat) {
      // The powers that pressed Done were already taken out of the decider group by
      // PowerHasDecided, so this refill holds just those still to decide.
      game.FLocalDeciderMPGroup = game.DeciderMPGroup();
    } else {
      // The powers still to decide belong to other computers. This one stops deciding and leaves
      // the end to the computer of the last power.
      game.LocalDeciding = false;
      SetIdleCheckOn(session);
      return;
    }
  }
  // Worked out after the skipped powers may have been moved back into ToDecide, so that a power
  // returning from Skipped can be picked here.
  const TMajorCountrySet next = sets.ToDecide & static_cast<TMajorCountrySet>(~sets.Skipped);
  if (TMajorCountry* power = FirstMajorCountryIn(session, next)) {
    ChangeLocalMajorPower(session, power);
  }
  PrepareLocalView(session, Kind);
}

// Removes the power from the deciders and from the kind's "to decide".
void PowerHasDecided(Session& session, TDigression Kind, TMajorCountries MajPow) {
  // Takes the power out of both the game-wide decider group and the kind's own set; the first
  // feeds the hot-seat refill, the second the test for the end. Skipped is left alone, so a power
  // that was put off still keeps the digression open.
  TKROVGame& game = *session.Game();
  game.SetDeciderMPGroup(game.DeciderMPGroup() &
                         static_cast<TMajorCountrySet>(~MajorSetOf(MajPow)));
  Remove(SetsOf(game, Kind).ToDecide, MajPow);
}

// The end shared by relocate, overrun and return to base: the deciders the
// kind kept come back.
void GiveBackDeciders(Session& session, TMajorCountry* SavedMP, TMajorCountrySet SavedMPG) {
  // Callers lower the digression flag and empty their stack before this, and call
  // ReturnFromDigression after it, so that the resumed phase finds its own deciders in place.
  TKROVGame& game = *session.Game();
  ClearSelectableUnits(session);
  game.SkippedMajorPowers = 0;
  game.NeedToDecideMajorPowers = SavedMPG;
  game.ForceDeciderMP = true;
  SetDeciderGroup(session, SavedMPG, SavedMP);
}

// The controller of a unit in the return-to-base stack; null for none.
TMajorCountry* ReturningController(Session& session, const TUnit& U) {
  const TKROVGame& game = *session.Game();
  const TMajorCountry* owner = UnitMajorCountry(U);
  // While the French at sea are being moved in the Vichy phase, every unit counts as the Vichy
  // controller's, whatever its own power; in other phases only units of Vichy France do. The start
  // and the Done of the return to base both ask this method, so the power asked to decide is the
  // one whose units are later dropped.
  const bool vichyAtSea =
      game.Phase() == pVichy && game.VichySubPhase == TVichySubPhase::vspMoveFrenchAtSea;
  if (vichyAtSea || (owner != nullptr && owner->Value == TMajorCountries::mcVichyFrance)) {
    return game.VichyFranceController;
  }
  return UnitMajorCountry(U);
}

// The number of the power's player in the player table (0 to 255).
std::size_t OverstackedPlayerNumber(const Session& session, const TMajorCountry& Power) {
  // The result indexes a bitset of 256, whose test and set throw outside that range. A missing
  // player table, a power without a player and an index below zero all give 0; an index of 256
  // would wrap to 0 as well.
  const std::int32_t index =
      session.players && Power.Player != nullptr ? session.players->IndexOfPlayer(Power.Player) : 0;
  return static_cast<std::size_t>(index < 0 ? 0 : index) % 256;
}

// The players that must fix a hex of the list (all overstacked hexes when
// none is given), each represented in Powers by the first of its major
// powers met in the list.
std::bitset<256> OverstackedPlayers(Session& session, const THexList* Hexes = nullptr,
                                    TMajorCountrySet* Powers = nullptr) {
  THexList listed;
  if (Hexes == nullptr) {
    AnyOverStackedHexes(session, &listed);
    // From here Hexes points at the local list, which lives until the method returns.
    Hexes = &listed;
  }
  std::bitset<256> players;
  for (std::int32_t i = 0; i < Hexes->Count(); ++i) {
    // The player who must act on a hex is the owner of the unit to be removed there. A hex for
    // which no unit or no owning power is found adds nobody.
    const TUnit* U = OverstackedUnitToRemove(session, *Hexes, i);
    const TMajorCountry* power = U != nullptr ? UnitMajorCountry(*U) : nullptr;
    if (power == nullptr) continue;
    const std::size_t player = OverstackedPlayerNumber(session, *power);
    // One power stands for each player. If a player's powers A and B both own units to remove, and
    // A comes first in the list, only A enters Powers, so the player is asked once and not twice.
    if (players.test(player)) continue;
    players.set(player);
    // Powers is only added to, never cleared here, so the caller must empty it beforehand.
    if (Powers != nullptr) *Powers |= MajorSetOf(power->Value);
  }
  return players;
}

// A rebase after the return: the master starts the overrun digression.
bool OverrunFollows(Session& session, TDigressionReturns Return) {
  // True on every computer with units to rebase, although only the master sends the start; the
  // others must also break off their return and wait for the record. The overrun carries the same
  // return code, so its end leads back to the same case. The rebase stack is empty by then, this
  // gives false, and the case runs on to its end.
  if (UnitStacks(session).RebaseStack.Count() == 0) return false;
  if (IsMasterComputer(session)) StartDigression(session, digOverrun, Return);
  return true;
}

}  // namespace

bool InternetGame(const Session& session) {
  return session.GRL().GameMode == 2;
}

// In online play the local power differs from computer to computer, so a value saved from it would
// differ too. The first power of the shared decider group is the same wherever that group is the
// same.
TMajorCountry* DecidingMajorPowerAlike(Session& session) {
  TKROVGame& game = *session.Game();
  const bool online = OnlinePlay(session.GRL());
  return online ? FirstMajorCountryIn(session, game.DeciderMPGroup()) : game.FLocalMajorPower;
}

void RecomputeSelectableUnits(Session& session) {
  if (TUnitStackTable* grid = Grid(session)) grid->ComputeSelectable(false, false, TSides::sdNone);
}

void SetDigressionInProgress(Session& session, bool InProgress) {
  // The two flags are exact opposites and are written together, so that code watching either sees
  // the same state. Change them through this method, not singly.
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  game->DigressionInProgress = InProgress;
  game->NotDigressing = !InProgress;
}

// Flag is passed on by reference so that the wait sees a change made while it runs; it must
// therefore outlive the wait.
void WaitForDigressionFlag(Session& session, const bool& Flag, std::string_view Name) {
  WaitUntilSet(session, Flag, Name, false);
}

// Return has to be a code whose case in ReturnFromDigression sets DigressionReturned, directly or
// through what it calls, or the wait has nothing to end it. The cases for occupation, conquest and
// peace set it; the partisan case sets only the hex control flag.
void RelocateAndWait(Session& session, TDigressionReturns Return) {
  // Cleared before the start and not after it. A relocation with nothing left to move ends within
  // its own start, and clearing the flag afterwards would wipe out the return that had just been
  // reported.
  session.control.DigressionReturned = false;
  StartDigression(session, digRelocate, Return);
  WaitForDigressionFlag(session, session.control.DigressionReturned, "DigressionReturned");
}

void StartDigression(Session& session, TDigression Kind, TDigressionReturns Return) {
  TGRLState& grl = session.GRL();
  // These flags are reset on every computer that gets here, including those that then leave
  // without sending anything.
  grl.ProcessingGRLsOK = true;
  grl.ExecutingUseGRL = false;
  session.control.ControlStepBusy = false;
  // ApplySDig makes the same test on the receiving side. If another kind may start away from the
  // master, both must change, or the master will refuse the record.
  const bool anyComputer = Kind == digNavalCombatAbort || Return == drAirReturnToBaseAA;
  if (!anyComputer && !IsMasterComputer(session)) return;
  TRL_SDig record;
  record.Digression = static_cast<std::uint8_t>(Kind);
  record.DigReturn = Byte(Return);
  grl.SendGRLOn = true;
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

void StartOverstackingDigression(Session& session) {
  // The start and the end of this kind take no return code: the end goes by the current phase. The
  // code given here only fills the record with a value that passes the range check.
  StartDigression(session, digFixOverstacking, drOccupy);
}

void ApplySDig(Session& session, const TRL_SDig& record) {
  if (session.Game() == nullptr) return;
  // The record holds plain bytes, so both are checked before they are turned into enumerators. The
  // bounds are built from the last accepted value of each enumeration; a value added after either
  // one needs its bound moved, or its records are refused.
  constexpr std::uint8_t kKinds = static_cast<std::uint8_t>(digCollapseVichy) + 1;
  constexpr std::uint8_t kReturns = Byte(drNavalMovePhase) + 1;
  if (record.Digression >= kKinds || record.DigReturn >= kReturns) {
    session.Trace().Line("[ExecuteStartDigression]: refused: kind " +
                         std::to_string(record.Digression) + ", return " +
                         std::to_string(record.DigReturn));
    return;
  }
  const auto kind = static_cast<TDigression>(record.Digression);
  const auto back = static_cast<TDigressionReturns>(record.DigReturn);
  // Only the master starts a digression, but for the two that start
  // where they arise: the master refuses one sent from elsewhere.
  const bool anyComputer = kind == digNavalCombatAbort || back == drAirReturnToBaseAA;
  // The depth is above zero only for a record that came in from elsewhere, so the master's own
  // starts pass. The other computers do not make this test and follow what they receive.
  if (!anyComputer && session.GRL().ReceivedGRLDepth > 0 && InternetGame(session) &&
      IsMasterComputer(session)) {
    session.Trace().Line("[ExecuteStartDigression]: refused: a digression " +
                         std::to_string(record.Digression) + " sent by another computer");
    return;
  }
  ExecuteStartDigression(session, kind, back);
}

void ExecuteStartDigression(Session& session, TDigression Kind, TDigressionReturns Return) {
  // Done goes off before any start runs, and each kind decides later whether its player gets it
  // back. The last three kinds are not given the return code, as they find their own way back.
  EnableDone(session, false);
  switch (Kind) {
    case digRelocate:
      StartRelocateDigression(session, Return);
      return;
    case digOverrun:
      StartOverrunDigression(session, Return);
      return;
    case digReturnToBase:
      StartReturnToBaseDigression(session, Return);
      return;
    case digNavalInterception:
      StartNavalInterceptionDigression(session, Return);
      return;
    case digNavalCombatAbort:
      StartNavalCombatAbortDigression(session);
      return;
    case digFixOverstacking:
      StartFixOverstackingDigression(session);
      return;
    case digCollapseVichy:
      StartCollapseVichyDigression(session);
      return;
  }
}

// --- Relocate ---------------------------------------------------------------------------

void StartRelocateDigression(Session& session, TDigressionReturns Return) {
  TKROVGame& game = *session.Game();
  game.DigRelocateReturn = Byte(Return);
  // The deciders to restore are those noted before the relocation was prepared, not the present
  // ones, which may already have changed. The overrun does the same with its own pair, while the
  // return to base saves the deciders current at its start.
  game.DigRelocateSavedMP = game.PriorToRelocateMP;
  game.DigRelocateSavedMPG = game.PriorToRelocateMPG;
  session.Shell().ShowPhase(false);
  TUnitStack& stack = UnitStacks(session).RelocateStack;
  // Done before the stack is counted and its powers gathered, so that nobody is asked to decide
  // for units that have left the map.
  DropUnits(stack, [](const TUnit& U) { return !U.OnMap; });
  if (InternetGame(session)) ResumeGameControl(session, true);
  // Every computer applies the same start record and finds the same empty stack, so each ends the
  // relocation itself without an end record. The overrun differs here: its master sends one.
  if (stack.Count() == 0) {
    EndRelocateDigression(session);
    return;
  }
  const TMajorCountrySet powers = stack.MajorPowersInStack(false, TSides::sdNone, false);
  RecomputeSelectableUnits(session);
  UndoClearAll(session);
  TakeOverDeciders(session, digRelocate, powers);
}

void RelocateDigressionDecisionDone(Session& session, TMajorCountries MajPow) {
  PowerHasDecided(session, digRelocate, MajPow);
  if (TUnitStackTable* grid = Grid(session)) {
    grid->ProcessEachUnit([MajPow](TUnit& U) {
      // The relocation must not cost these units their movement, so the used points of the power's
      // land and air units go back to zero. Naval units and units of other powers are left as they
      // are.
      if (!U.OnMap || !(U.IsLandUnit() || U.IsAirUnit())) return;
      const TMajorCountry* owner = UnitMajorCountry(U);
      if (owner != nullptr && owner->Value == MajPow) U.SetMPUsed(0);
    });
  }
  // The relocate stack is not emptied as powers finish, so it cannot be used to tell the end.
  // Passing true leaves that to the two sets alone.
  DigressionDecisionDone(session, digRelocate, MajPow, true);
}

void EndRelocateDigression(Session& session) {
  TKROVGame& game = *session.Game();
  // The flag goes down and the stack is emptied before the return, because the return may start an
  // overrun, which has to find the relocation closed.
  SetDigressionInProgress(session, false);
  UndoClearAll(session);
  // The qualified name calls the Clear of TUnitStack itself, even if the stack's own class has
  // another.
  UnitStacks(session).RelocateStack.TUnitStack::Clear();
  GiveBackDeciders(session, game.DigRelocateSavedMP, game.DigRelocateSavedMPG);
  ReturnFromDigression(session, static_cast<TDigressionReturns>(game.DigRelocateReturn));
}

void ApplyRLDo(Session& session, const TRL_RLDo& /*record*/) {
  if (session.Game() == nullptr) return;
  EndRelocateDigression(session);
}

// --- Overrun ----------------------------------------------------------------------------

void StartOverrunDigression(Session& session, TDigressionReturns Return) {
  TKROVGame& game = *session.Game();
  game.DigOverrunReturn = Byte(Return);
  game.DigOverrunSavedMP = game.PriorToRebaseMP;
  game.DigOverrunSavedMPG = game.PriorToRebaseMPG;
  session.Shell().ShowPhase(false);
  TUnitStack& stack = UnitStacks(session).RebaseStack;
  // Land units are dropped along with those off the map: they take no part in this rebase and must
  // not bring in a decider.
  DropUnits(stack, [](const TUnit& U) { return !U.OnMap || U.IsLandUnit(); });
  // Set before the test for an empty stack, since even an empty overrun stays open until its end
  // record is applied.
  SetDigressionInProgress(session, true);
  game.CurrentDigression = static_cast<std::uint8_t>(digOverrun);
  if (stack.Count() == 0) {
    // Only the master records the end of an empty overrun, so that it is made once. The others
    // leave with the digression still open and close it when the record reaches them.
    if (IsMasterComputer(session)) {
      TRL_ORDo done;
      if (game.LocalMajorPower() != nullptr) {
        done.By = static_cast<std::uint8_t>(game.LocalMajorPower()->Value);
      }
      MakeGRLRecord(session, done, TGRLTransaction::New, true);
    }
    return;
  }
  session.GRL().ProcessingGRLsOK = true;
  UndoClearAll(session);
  TakeOverDeciders(session, digOverrun, stack.MajorPowersInStack(false, TSides::sdNone, false));
  // On a deciding computer PrepareLocalView has already recomputed the selection, so only the
  // others need it here.
  if (!game.LocalDeciding) RecomputeSelectableUnits(session);
}

void OverrunDigressionDecisionDone(Session& session, TMajorCountries MajPow) {
  PowerHasDecided(session, digOverrun, MajPow);
  DigressionDecisionDone(session, digOverrun, MajPow, true);
}

void EndOverrunDigression(Session& session) {
  TKROVGame& game = *session.Game();
  SetDigressionInProgress(session, false);
  UndoClearAll(session);
  // Must come before the return: OverrunFollows looks at this stack, and units left in it would
  // start the overrun again and again.
  UnitStacks(session).RebaseStack.TUnitStack::Clear();
  GiveBackDeciders(session, game.DigOverrunSavedMP, game.DigOverrunSavedMPG);
  ReturnFromDigression(session, static_cast<TDigressionReturns>(game.DigOverrunReturn));
}

void ApplyORDo(Session& session, const TRL_ORDo& /*record*/) {
  if (session.Game() == nullptr) return;
  EndOverrunDigression(session);
}

// --- Return to base ---------------------------------------------------------------------

void StartReturnToBaseDigression(Session& session, TDigressionReturns Return) {
  TKROVGame& game = *session.Game();
  // Read before anything below raises the flag for this digression. A digression already under way
  // with ships in the moving stack means the return to base was started inside a naval
  // interception, which has to be put back afterwards.
  game.DigRTBInsideNI = game.DigressionInProgress && MovingStackTableNotEmpty(session);
  game.DigRTBReturn = Byte(Return);
  game.DigRTBSavedMP = DecidingMajorPowerAlike(session);
  game.DigRTBSavedMPG = game.DeciderMPGroup();
  session.Shell().ShowPhase(false);
  TMajorCountrySet powers = 0;
  TUnitStack& stack = UnitStacks(session).ReturnToBaseStack;
  for (std::int32_t i = 0; i < stack.Count(); ++i) {
    TUnit* U = stack.GetItem(i);
    if (U == nullptr) continue;
    // Undo data is cleared for temporary carrier planes too; only the search for a controller
    // passes them by. A stack that holds nothing else therefore gives no powers, and the
    // digression ends at once.
    U->UndoClear();
    if (U->IsTempCarrierPlane()) continue;
    if (const TMajorCountry* controller = ReturningController(session, *U)) {
      powers |= MajorSetOf(controller->Value);
    }
  }
  if (powers == 0) {
    // In Internet play the anti-aircraft window would carry on from here;
    // with nobody to decide the digression ends at once all the same, so
    // that no computer waits for a Done that nobody can press.
    game.CurrentDigression = static_cast<std::uint8_t>(digReturnToBase);
    EndReturnToBaseDigression(session);
    return;
  }
  CentreOnFirstUnit(session, stack);
  if (InternetGame(session)) ResumeGameControl(session, true);
  TakeOverDeciders(session, digReturnToBase, powers);
}

void ReturnToBaseDigressionDecisionDone(Session& session, TMajorCountries MajPow) {
  PowerHasDecided(session, digReturnToBase, MajPow);
  // Every unit the power controls leaves the stack, whether it has moved or not. What remains
  // belongs to the other powers or has no controller, and the count passed on below keeps the
  // digression open while anything remains.
  DropUnits(UnitStacks(session).ReturnToBaseStack, [&session, MajPow](const TUnit& U) {
    const TMajorCountry* controller = ReturningController(session, U);
    return controller != nullptr && controller->Value == MajPow;
  });
  if (InternetGame(session)) ResumeGameControl(session, true);
  DigressionDecisionDone(session, digReturnToBase, MajPow,
                         UnitStacks(session).ReturnToBaseStack.Count() == 0);
}

void EndReturnToBaseDigression(Session& session) {
  TKROVGame& game = *session.Game();
  // Not simply lowered: inside an interception the flag stays up and the interception becomes the
  // current digression again, so that its own later records still find it under way.
  SetDigressionInProgress(session, game.DigRTBInsideNI);
  if (game.DigRTBInsideNI) game.CurrentDigression = static_cast<std::uint8_t>(digNavalInterception);
  {
    // The block ends this scope straight after the undo clearing, so that the setting it makes
    // does not carry over to the steps that follow.
    const TSendGRLScope quiet(session, false);
    UndoClearAll(session);
  }
  // Only the temporary carrier planes stay in the stack; all other units, and null entries, go.
  DropUnits(UnitStacks(session).ReturnToBaseStack,
            [](const TUnit& U) { return !U.IsTempCarrierPlane(); });
  ResetTransportTypes(session, 896);
  GiveBackDeciders(session, game.DigRTBSavedMP, game.DigRTBSavedMPG);
  ReturnFromDigression(session, static_cast<TDigressionReturns>(game.DigRTBReturn));
}

void ApplyRBDo(Session& session, const TRL_RBDo& /*record*/) {
  if (session.Game() == nullptr) return;
  EndReturnToBaseDigression(session);
}

// --- Naval combat abort ------------------------------------------------------------------

namespace {

// Some place of the moving stack's naval move values is a legal end of its
// abort move (a query: nothing moves).
bool AnyAbortPortTakes(TMovingStack& Moving) {
  // Stops at the first place that accepts the stack. A missing or empty list gives false, the same
  // answer as when every place refuses, so the caller treats both as having no port.
  const TNavalHexRecordList* places = Moving.NavalHexList();
  for (std::int32_t i = 0; places != nullptr && i < places->Count(); ++i) {
    const auto& place = places->GetItemData(i);
    bool disrupt = false;
    const TMoveResult answer = Moving.CanMoveTo(
        MapLocationFullForSideXY(Moving.Side(), place.X, place.Y), disrupt, true, TMoveKeys{true});
    // A move that ends with the ships disrupted still counts as a way out; only outright refusals
    // do not.
    if (answer == TMoveResult::mvOK || answer == TMoveResult::mvDisruptedExt) return true;
  }
  return false;
}

}  // namespace

void StartNavalCombatAbortDigression(Session& session) {
  TKROVGame& game = *session.Game();
  SetDigressionInProgress(session, true);
  game.CurrentDigression = static_cast<std::uint8_t>(digNavalCombatAbort);
  session.Shell().ShowPhase(false);
  EnableDone(session, false);
  TUnitStacks& stacks = UnitStacks(session);
  TUnitStack& picked = stacks.NavalAbortMovingStack;
  TUnit* first = picked.Count() > 0 ? picked.GetItem(0) : nullptr;
  if (first == nullptr || !stacks.MovingStack) return;
  // Taken while the ships still stand in their hex. It becomes the pick-up point and also tells
  // which hex to redraw after the list has been emptied.
  const TUnitLocationFull at = GetUnitLocationFull(*first);
  TMajorCountry* owner = first->ControllingMajorPower();
  if (owner == nullptr) return;
  // Who decides is game state, alike on every computer.
  game.DigNAMajorPowersToDecide = MajorSetOf(owner->Value);
  game.DigNAMajorPowersSkipped = 0;
  game.ForceDeciderMP = true;
  SetDeciderMajorPower(session, owner);
  // Only the owner's computer sets up the move; the others follow its
  // records and its Done. The picked ships leave the list on every
  // computer: the abort queue asks whether any are left.
  if (!owner->Local()) {
    picked.TUnitStack::Clear();
    RecomputeSelectableUnits(session);
    return;
  }
  TMovingStack& moving = *stacks.MovingStack;
  // Online the owner's computer alone takes the ships up, inside the
  // record's effect: the others leave them standing, so the supply rules
  // hear of them only from the move that puts them down (a supply recompute
  // here, on one computer, would find paths the others never find).
  const bool online = OnlinePlay(session.GRL());
  const TFlagScope handOnly(session.view.handOnly, session.view.handOnly || online);
  // Held until the stack is complete and set to moving, so that the changes in between count as
  // one update.
  moving.SetUpdating(true);
  stacks.NavalAbortMoveUnits.TUnitStack::Clear();
  if (session.view.options.BattleSoundsOn) session.Views().PlaySoundEffect("StackClick", false);
  moving.PickUpPoint = at;
  for (std::int32_t i = 0; i < picked.Count(); ++i) {
    TUnit* U = picked.GetItem(i);
    if (U == nullptr) continue;
    U->SetSelectable(true);
    ReturnAirUnitToBase(session, *U, true);
    // The ships are copied here before the picked list is cleared below; this stack is what is
    // left to name them during the move, and it is emptied when the digression ends.
    stacks.NavalAbortMoveUnits.Add(U);
  }
  // The marks of an earlier move are overwritten one by one, since the same moving stack object is
  // used again.
  moving.StartedAtSea = true;
  moving.DroppedOff = false;
  moving.LoadedInPort = false;
  moving.InterceptAsked = false;
  moving.LoadedOnArrivalInSeaArea = false;
  // Has to run before AnyAbortPortTakes, which goes through the naval hexes that belong to the
  // stack's move values.
  moving.SetStackValues(false, false);
  moving.SetMoving(true);
  picked.TUnitStack::Clear();
  moving.SetUpdating(false);
  session.Views().RedrawHex(at.Column, at.Row);
  RecomputeSelectableUnits(session);
  // Ships for which every port their move values found is refused have
  // nowhere to go, as ships with no port at all: the owner may destroy them.
  moving.NoValidAbortPort = !AnyAbortPortTakes(moving);
  if (moving.NoValidAbortPort) {
    session.Messages().Show(platform::MessageKind::Information, "naval_abort.no_port",
                            "There is no valid port to which the unit(s) can abort." +
                                RefusedMoveKeyHint(session, TMoveResult::mvNoAbortPort));
  }
}

void NavalCombatAbortDecisionDone(Session& session, TMajorCountries /*MajPow*/) {
  ClearSelectableUnits(session);
  ResetTransportTypes(session, 896);
  UndoClearAll(session);
  EnableDone(session, false);
  TUnitStacks& stacks = UnitStacks(session);
  const TMap* map = session.map.get();
  // Ships that reached a port need no rebase.
  DropUnits(stacks.RebaseStack, [map](const TUnit& U) {
    // A ship leaves only if it is on the map, has spent movement and lies in a port. One that lies
    // in a port without having moved stays in the stack, and without a map nothing is dropped.
    return U.OnMap && U.MPUsed() > 0 && map != nullptr &&
           map->GetPort(U.Column(), U.Row()) != TPortTypes::ptNone;
  });
  DropUnits(stacks.NavalAbortList, [](const TUnit& U) { return !U.OnMap || U.OnLand(); });
  std::vector<std::uint16_t>& queue = session.Game()->AbortingUnits.NavalAbortQueue;
  // The queue holds unit numbers, so each is looked up again. Take 12, 40 and 41: ship 12 has used
  // 3 movement points and is in a port, 40 is no longer on the map, 41 is still at sea. The first
  // two go, 41 remains, and the queue goes on instead of the digression ending.
  std::erase_if(queue, [&session, map](std::uint16_t id) {
    const TUnit* U = session.gameUnits != nullptr ? session.gameUnits->GetItem(id) : nullptr;
    return U == nullptr || !U->OnMap || U->OnLand() ||
           (U->MPUsed() > 0 && map != nullptr &&
            map->GetPort(U->Column(), U->Row()) != TPortTypes::ptNone);
  });
  // The end is called directly and not through a record, so it relies on the Done being carried
  // out on each computer with the same queue.
  if (queue.empty()) {
    EndNavalCombatAbortDigression(session);
    return;
  }
  // The abort queue goes on with the units still at sea.
  ProcessNavalAbortQueue(session, 2);
}

void EndNavalCombatAbortDigression(Session& session) {
  TKROVGame& game = *session.Game();
  SetDigressionInProgress(session, false);
  TUnitStacks& stacks = UnitStacks(session);
  stacks.NavalAbortMoveUnits.TUnitStack::Clear();
  const TPhase phase = game.Phase();
  // Ships still in the moving stack at this point are the task force of an interception that the
  // combat interrupted. This case is tested ahead of the phases, so it wins whatever the phase is.
  const bool insideInterception = stacks.MovingStack && stacks.MovingStack->Count() > 0;
  // A combat fought in a naval interception (a task force in hand, or any
  // combat of the naval movement phase) hands back to the interception: its
  // end (record 68) is applied only while the interception is the
  // digression under way, and brings back the phase's deciders.
  const bool inInterception = insideInterception || phase == pNavalMovement;
  const auto reportInterception = [&session, &game, inInterception] {
    if (inInterception) {
      // Undoes the lowering at the top of the method, because the record sent below is applied
      // only while the interception is the current digression.
      SetDigressionInProgress(session, true);
      game.CurrentDigression = static_cast<std::uint8_t>(digNavalInterception);
    }
    game.NavalCombatStepReady = true;
    if (!IsMasterComputer(session)) return;
    TGameControl& c = session.control;
    // The combat did take place, so the interception is reported as tried and successful, and the
    // task force as not stopped by it.
    c.NIAttempted = true;
    c.NIIntercepted = true;
    c.NIStopped = false;
    SendNavalInterceptionDone(session, true);
  };
  if (insideInterception) {
    reportInterception();
    return;
  }
  if (IsAirMissionPhase(phase)) {
    AirMissions(session).PhaseEndWaitsForAbortQueue = false;
    TGRLState& grl = session.GRL();
    // The damaged units are handled under a new transaction number. If there turn out to be none,
    // the number is taken back: 10 becomes 11 and then 10 again, which leaves no gap in the
    // sequence.
    ++grl.GRLTransNum;
    if (!ProcessDamagedNavalUnits(session)) --grl.GRLTransNum;
    game.LocalDeciding = false;
    EnableDone(session, false);
    if (!IsMasterComputer(session)) {
      SetIdleCheckOn(session);
      return;
    }
    // In these two phases overstacked hexes are put right before the phase ends.
    // EndFixOverstackingDigression terminates both phases itself, so Terminate must not be called
    // here as well.
    if ((phase == pCarpetBombing || phase == pAirTransport) && AnyOverStackedHexes(session)) {
      StartOverstackingDigression(session);
    } else if (TPhaseObj* object = game.PhaseObject(phase)) {
      object->Terminate(false);
    }
    return;
  }
  if (phase == pNavalCombatA || phase == pNavalCombatD) {
    game.NavalCombatStepReady = true;
    if (InternetGame(session)) ResumeGameControl(session, true);
    // Back to the choice of the next combat; with none left the step ends
    // the phase.
    if (IsMasterComputer(session) && NavalCombats(session).Count() > 0) {
      game.SetPendingNCSubPhase(
          static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspChooseSeaArea));
    }
    return;
  }
  reportInterception();
}

// --- Fix overstacking and the collapse of Vichy France ----------------------------------

void StartFixOverstackingDigression(Session& session) {
  TKROVGame& game = *session.Game();
  // This kind never nests.
  if (game.DigressionInProgress) return;
  THexList hexes;
  // With nothing to fix the end still has to run, since it is what carries the phase on.
  if (!AnyOverStackedHexes(session, &hexes)) {
    EndFixOverstackingDigression(session);
    return;
  }
  SetDigressionInProgress(session, true);
  game.CurrentDigression = static_cast<std::uint8_t>(digFixOverstacking);
  EnableDone(session, false);
  session.Shell().ShowPhase(false);
  // Emptied first because OverstackedPlayers only adds powers to the set it is given.
  game.DigOverstackedMajorPowersToDecide = 0;
  game.DigOverstackedMajorPowersSkipped = 0;
  game.DigOverstackedPlayers =
      OverstackedPlayers(session, &hexes, &game.DigOverstackedMajorPowersToDecide);
  game.ForceDeciderMP = true;
  SetDeciderGroup(session, game.DigOverstackedMajorPowersToDecide);
  RecomputeSelectableUnits(session);
  if (!game.LocalDeciding) {
    SetIdleCheckOn(session);
    return;
  }
  // A form still open from an earlier correction is closed before its pointer is replaced.
  if (session.view.overstackedCorrection) session.view.overstackedCorrection->Close();
  session.view.overstackedCorrection = std::make_shared<TOverstackedCorrectionForm>(session);
  session.view.overstackedCorrection->FormShow();
  OpenGameDialog(session, TOverstackedCorrectionForm::kDialogNumber);
}

void EndFixOverstackingDigression(Session& session) {
  TKROVGame& game = *session.Game();
  UndoClearAll(session);
  session.Shell().ShowPhase(false);
  if (const TMajorCountry* local = game.LocalMajorPower()) {
    // The local player is taken out whatever the map shows, as this method is the closing of that
    // player's own correction.
    game.DigOverstackedPlayers.reset(OverstackedPlayerNumber(session, *local));
  }
  // A player on another computer whose hexes are fixed by now (its
  // destructions have arrived) has nothing left either: the computer that
  // closes last goes on, whichever it is.
  game.DigOverstackedPlayers &= OverstackedPlayers(session);
  // Stays up while another player has hexes left. If players 0 and 2 had to act and player 0
  // closes first, bit 2 remains as long as one of that player's hexes is overstacked; once none
  // is, the set is empty and the digression is over.
  SetDigressionInProgress(session, game.DigOverstackedPlayers.any());
  switch (game.Phase()) {
    case pWeather:
    case pNavalMovement:
    case pCarpetBombing:
    case pRailMovement:
    case pLandMovement:
    case pAirTransport:
    case pLandCombatResolution:
    case pReturnToBaseA:
    case pReturnToBaseD:
    case pConquest:
    case pSurrender:
      if (TPhaseObj* phase = game.PhaseObject(game.Phase())) {
        // Raised only for the length of the Terminate call, so that the phase can tell this call
        // from an ordinary end.
        const TFlagScope ending(session.control.EndingOverstackingDigression, true);
        phase->Terminate(false);
      }
      return;
    default:
      return;
  }
}

void StartCollapseVichyDigression(Session& session) {
  TKROVGame& game = *session.Game();
  SetDigressionInProgress(session, true);
  game.CurrentDigression = static_cast<std::uint8_t>(digCollapseVichy);
  EnableDone(session, false);
  session.Shell().ShowPhase(false);
  // Saved before the collapse changes any country. The drCollapseVichy case of
  // ReturnFromDigression restores them, whether it is reached at once or after an overrun.
  game.DigCollapseVichySavedMP = game.FLocalMajorPower;
  game.DigCollapseVichySavedMPG = game.DeciderMPGroup();
  // No stack may still be in motion when the collapse changes who owns the units.
  if (TUnitStacks* stacks = session.unitStacks.get(); stacks && stacks->MovingStack) {
    stacks->MovingStack->WaitForNotMoving();
  }
  // The collapse in favour of VichyCollapser fills the rebase stack with
  // the units that must rebase.
  CollapseVichyFrance(session, game.VichyCollapser);
  if (UnitStacks(session).RebaseStack.Count() == 0) {
    // With no rebase to wait for, every computer returns by itself. The flag comes down after the
    // return and Done is judged last, so that it is judged with the deciders restored and the
    // digression closed.
    ReturnFromDigression(session, drCollapseVichy);
    SetDigressionInProgress(session, false);
    EnableDoneConditionally(session);
    session.Shell().ShowPhase(false);
    return;
  }
  EnableDone(session, false);
  // The master's record starts the rebase for all. The other computers stop here with Done off
  // until it arrives.
  if (IsMasterComputer(session)) StartDigression(session, digOverrun, drCollapseVichy);
}

// --- The return -------------------------------------------------------------------------

void ReturnFromDigression(Session& session, TDigressionReturns Return) {
  // The deciders saved by a relocation, overrun or return to base are already back when this runs.
  // Each case sets the flags its waiting code looks at and then resumes the phase or leaves the
  // computer idle. There is no default, so a code without a case would clear the undo data and do
  // nothing more.
  TKROVGame& game = *session.Game();
  TGameControl& c = session.control;
  UndoClearAll(session);
  switch (Return) {
    case drPactBorder:
      c.DigressionReturned = true;
      ClearSelectableUnits(session);
      SetIdleCheckOn(session);
      return;
    case drOccupy:
      c.DigressionReturned = true;
      c.HexControlDigressionReturned = true;
      if (OverrunFollows(session, drOccupy)) return;
      RecomputeSelectableUnits(session);
      EnableDone(session, game.LocalDeciding);
      session.Shell().ShowPhase(false);
      SetIdleCheckOn(session);
      return;
    case drUSEntry:
      c.DigressionReturned = true;
      c.HexControlDigressionReturned = true;
      if (TMajorCountry* us = DigressionMajor(session, TMajorCountries::mcUnitedStates);
          us != nullptr && game.LocalMajorPower() != us) {
        // The United States must decide next, so it is made the decider unless it is the local
        // power already.
        SetDeciderMajorPower(session, us);
      }
      EnableDone(session, false);
      session.Shell().ShowPhase(false);
      OpenGameDialog(session, 5);
      return;
    case drConquer:
      c.DigressionReturned = true;
      c.HexControlDigressionReturned = true;
      if (OverrunFollows(session, drConquer)) return;
      // Only the Vichy, surrender and conquest phases need something more here; in others the two
      // flags are the whole return.
      if (game.Phase() == pVichy) {
        OpenGameDialog(session, 39);
        game.VichyCreated = true;
        SetIdleCheckOn(session);
      } else if (game.Phase() == pSurrender || game.Phase() == pConquest) {
        SetIdleCheckOn(session);
      }
      return;
    case drPeace:
      c.DigressionReturned = true;
      c.HexControlDigressionReturned = true;
      if (OverrunFollows(session, drPeace)) return;
      SetAllSupplyChanged(session);
      DetermineSupply(session);
      EnableDone(session, true);
      SetIdleCheckOn(session);
      return;
    case drLiberation:
      c.DigressionReturned = true;
      c.HexControlDigressionReturned = true;
      if (OverrunFollows(session, drLiberation)) return;
      SetIdleCheckOn(session);
      return;
    case drVichy:
      ReturnToVichyPhase(session);
      return;
    case drOverrun:
      c.DigressionReturned = true;
      c.HexControlDigressionReturned = true;
      session.Shell().ShowPhase(true);
      // Back in land movement the map goes to the local decider's last land
      // move, which may go on moving.
      if (game.Phase() == pLandMovement) CentreOnLastLandMove(session);
      RecomputeSelectableUnits(session);
      EnableDoneConditionally(session);
      return;
    case drCollapseVichy:
      // The same steps as GiveBackDeciders, but with the deciders saved when the collapse began.
      // After an overrun they replace those the overrun has just put back, so this case has to run
      // last.
      game.SkippedMajorPowers = 0;
      game.NeedToDecideMajorPowers = game.DigCollapseVichySavedMPG;
      game.ForceDeciderMP = true;
      SetDeciderGroup(session, game.DigCollapseVichySavedMPG, game.DigCollapseVichySavedMP);
      RecomputeSelectableUnits(session);
      game.VichyCollapseInProgress = false;
      c.HexControlDigressionReturned = true;
      EnableDoneConditionally(session);
      session.Shell().ShowPhase(false);
      SetIdleCheckOn(session);
      return;
    case drPartisan:
      // The overruns go on with the next hex.
      c.HexControlDigressionReturned = true;
      if (TPhaseObj* partisans = game.PhaseObject(pPartisan)) partisans->Terminate(false);
      return;
    case drLandCombatHexControl: {
      // Makes a second return harmless: once the flag is up, the subphase must not be advanced
      // again.
      if (c.HexControlDigressionReturned) return;
      c.HexControlDigressionReturned = true;
      const TLandCombatResSubPhase sub = LandCombatSubPhaseNow(session);
      // The retreats go on where the overrun stopped them.
      if (TPhaseLandCombatResolution* combat = LandCombatPhase(session);
          combat != nullptr && sub == TLandCombatResSubPhase::LCRspRetreats) {
        combat->MayProcess = true;
      }
      // The master moves on to the advance after combat only when no digression is open and the
      // combat is neither in its retreats nor in that advance already. In the retreats the
      // subphase must stand, since MayProcess has just let them continue; the master then goes
      // idle like the others.
      if (IsMasterComputer(session) && game.Phase() == pLandCombatResolution &&
          !game.DigressionInProgress && sub != TLandCombatResSubPhase::LCRspRetreats &&
          sub != TLandCombatResSubPhase::LCRspAdvanceAfterCombat) {
        game.SetPendingLCRSubPhase(
            static_cast<std::uint8_t>(TLandCombatResSubPhase::LCRspAdvanceAfterCombat));
      } else {
        SetIdleCheckOn(session);
      }
      return;
    }
    case drNotional:
      if (TUnitStackTable* grid = Grid(session)) {
        // Every unit is made unselectable on each computer, as nobody has anything to pick until
        // the next phase begins.
        grid->ProcessEachUnit([](TUnit& U) { U.SetSelectable(false); });
      }
      ProcessDamagedNavalUnits(session);
      c.HexControlDigressionReturned = true;
      game.LocalDeciding = false;
      EnableDone(session, false);
      if (IsMasterComputer(session)) {
        // The master alone chooses the next phase: emergency HQ supply when that optional rule is
        // in play, otherwise straight on to the defender's shore bombardment.
        game.SetPendingPhase(
            session.setup.optionalRules[static_cast<std::size_t>(TOptionalRule::EmergencyHQSupply)]
                ? pEmergencyHQSupply
                : pShoreBombardmentD);
      } else {
        SetIdleCheckOn(session);
      }
      return;
    case drAirReturnToBaseEndOfCombat:
      EndOfCombatReturnToBaseDigression(session);
      return;
    case drAirReturnToBase:
      ReturnFromOneSideReturnedToBase(session);
      return;
    case drAirReturnToBaseA2A:
      PostProcessIdentifiedAffectedUnit(session, true);
      return;
    case drAirReturnToBaseAA:
      ReturnFromAntiAirAbort(session);
      return;
    case drAvoidCombatAntiAir:
      ReturnFromAvoidedAntiAir(session);
      return;
    case drNavalCombatLandAirAbort:
      // The return to base was a break in the abort queue, which is taken up again with the same
      // call NavalCombatAbortDecisionDone makes.
      ProcessNavalAbortQueue(session, 2);
      return;
    case drNavalCombatEndRound:
      if (IsMasterComputer(session)) {
        // Only the master sets the next subphase, the attacker's abort, while the other computers
        // do nothing here.
        session.Game()->SetPendingNCSubPhase(
            static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspAbortA));
      }
      return;
    case drNavalCombatAbort:
      EnableDone(session, false);
      SetIdleCheckOn(session);
      return;
    // Clearing the undo data at the top is all this return needs.
    case drNavalMovePhase:
      return;
  }
}

}  // namespace veltrana
