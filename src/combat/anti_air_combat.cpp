/*
 * Resolves anti-aircraft fire at bombers, hex by hex, for air missions and for naval combats. An
 * air mission enters at NextAntiAirCombat and a naval combat at StartNavalAntiAir; both gather the
 * bombers in session.antiAirCombat and send record 127 or 128. Record 128 marks the fire as due,
 * AntiAirControlStep then rolls and sends the damage as record 158, and losses chosen in the
 * dialog go out as record 159. A roll or a loss click changes no unit itself: the effect of its
 * record does. OK spends the hex and leads on to the next one or to the next subphase.
 */
#include "combat/anti_air_combat.h"

#include "combat/surprise_step.h"

#include <algorithm>

#include "combat/air_combat_data.h"
#include "combat/air_to_air_step.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/dice.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/session.h"
#include "game/state_digest.h"
#include "units/unit_location_text.h"
#include "game/digressions.h"
#include "game/phase_types.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_air_combat.h"
#include "units/placement_record_effects.h"
#include "game/naval_combat_hex.h"
#include "game/game_subphases.h"
#include "tables/numbers.h"
#include "tables/sides.h"
#include "game/dialog_manager.h"
#include "units/air_unit.h"
#include "units/map_stack.h"
#include "units/recording_procedures.h"
#include "units/unit.h"
#include "units/unit_filter_inputs.h"
#include "units/unit_record_effects.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/surprise_hexes.h"

namespace veltrana {

namespace {

// Working8Bits otherwise holds the bombing factors a bomber has lost in this fire; this value
// marks one that was destroyed or aborted, and UnitLine prints no reduction for it.
constexpr std::uint8_t kAALossDone = 200;

TAirSubPhase AASubPhase(const TKROVGame& game) {
  return static_cast<TAirSubPhase>(game.FAirSubPhase);
}

// A naval combat's anti-aircraft steps (or one fought in a naval
// interception) take their sides and bombers from the naval combat.
bool AANaval(const Session& session) {
  const TKROVGame& game = *session.Game();
  // A digression makes this true even in an air mission phase, so FNCSubPhase rather than
  // FAirSubPhase then decides who fires.
  return !IsAirMissionPhase(game.Phase()) || game.DigressionInProgress;
}

// In a naval combat the initiating side fires in NCspAntiAirA, the other
// side before it.
bool AANavalInitiatorFires(const TKROVGame& game) {
  return game.FNCSubPhase == static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspAntiAirA);
}

// In an air mission the phasing side bombs during AspAntiAirD and the non-phasing side otherwise,
// so the two fire steps use the same pair of sides with the roles swapped.
void AASetSides(const Session& session, TAntiAirCombat& Combat) {
  const TKROVGame& game = *session.Game();
  if (AANaval(session)) {
    const TNavalCombatHex* naval = CurrNavalCombat(session);
    if (naval == nullptr) {
      // Without a current naval combat neither side is set; SetWhoDecs_to_Bombing_MP tests for
      // sdNone before it looks up ships by side.
      Combat.AAFiringSide = Combat.AABombingSide = TSides::sdNone;
      return;
    }
    const bool initiator = AANavalInitiatorFires(game);
    Combat.AAFiringSide = initiator ? naval->NCInitiatingSide : naval->NCNonInitiatingSide;
    Combat.AABombingSide = initiator ? naval->NCNonInitiatingSide : naval->NCInitiatingSide;
    return;
  }
  const bool defending = AASubPhase(game) == TAirSubPhase::AspAntiAirD;
  Combat.AAFiringSide = defending ? game.FNonPhasingSide : game.FPhasingSide;
  Combat.AABombingSide = defending ? game.FPhasingSide : game.FNonPhasingSide;
}

// The leader of the naval combat's bombing side decides its losses.
TMajorCountry* AANavalBombingPower(const Session& session) {
  const TNavalCombatHex* naval = CurrNavalCombat(session);
  if (naval == nullptr) return nullptr;
  // Mirrors AASetSides: when the initiating side fires, the other side bombs, so the decision goes
  // to DefLeader, and otherwise to AttLeader.
  return AANavalInitiatorFires(*session.Game()) ? naval->DefLeader : naval->AttLeader;
}

// These phases set ATPhase. Bombers cannot be reduced in them, so damage below 5 costs nothing and
// OK is open at once.
bool AATransportPhase(TPhase Phase) {
  return Phase == TPhase::pAirTransport || Phase == TPhase::pParadrop ||
         Phase == TPhase::pAirReorganization;
}

// Yields null when there is no list or the index lies outside it. That is a normal case after the
// last hex, when CurrAntiAirCombat equals the count.
TAirAttackHex* AAHexAt(Session& session, std::int32_t Index) {
  if (!session.airAttackHexes || Index < 0 || Index >= session.airAttackHexes->Count()) {
    return nullptr;
  }
  return &session.airAttackHexes->GetItemData(Index);
}

bool AAHexAvoided(const Session& session, TSmallPoint Hex) {
  const TSurpriseHex* surprise =
      session.surpriseHexes ? session.surpriseHexes->SearchHex(Hex) : nullptr;
  // Either source is enough: the flag on the surprise hex itself, or the session's list, which
  // AAAvoidedCombat adds to.
  return (surprise != nullptr && surprise->AvoidCombat) ||
         (session.avoidedCombatHexes && session.avoidedCombatHexes->SearchHex(Hex));
}

const TMapStack* AAStackAt(const Session& session, TSmallPoint Hex) {
  if (!session.unitStacks || !session.unitStacks->UnitStackTable) return nullptr;
  return session.unitStacks->UnitStackTable->GetItem(Hex.x, Hex.y);
}

bool AANightMatches(TAirAttackTypes Type, const TUnit& U) {
  if (Type == TAirAttackTypes::aaDayNight) return true;
  // For the other types the mission has to agree exactly: a day attack takes units without a night
  // mission, a night attack those with one.
  return U.NightMission() == (Type == TAirAttackTypes::aaNight);
}

bool AADamageDone(const TKROVGame& game, TSides Side) {
  // A side other than the Axis, sdNone included, reads the Allied flag.
  return Side == TSides::sdAxis ? game.AntiAirDamageDoneAxis : game.AntiAirDamageDoneAllied;
}

void AARefuse(Session& session, const std::string& Why) {
  session.Trace().Line("[AntiAirCombat]: refused: " + Why);
}

bool AnyBomberValue(const TUnitStack& Stack) {
  for (std::int32_t i = 0; i < Stack.Count(); ++i) {
    // The value is rounded first, so a bomber worth less than half a point counts as having none.
    if (RoundHalfUp(Stack.GetItem(i)->AntiAirBomberValue()) > 0) return true;
  }
  return false;
}

// The window shows on this computer.
void AAShowForm(Session& session, TAntiAirCombat& Combat) {
  session.view.antiAirDialogOpen = true;
  if (Combat.Visible && Combat.Dialog && !Combat.Dialog->Closed()) {
    // A window already open is refreshed instead of being opened a second time.
    Combat.Dialog->ShowChanges();
    return;
  }
  // A hidden window shows again with its model.
  Combat.Visible = true;
  if (!Combat.Dialog || Combat.Dialog->Closed()) {
    Combat.Dialog = std::make_shared<AntiAirCombatModel>(session);
  }
  OpenGameDialog(session, AntiAirCombatModel::kDialogNumber);
}

void AARefresh(TAntiAirCombat& Combat) {
  if (Combat.Dialog) Combat.Dialog->ShowChanges();
}

// The damage a stack without bombing value cannot take is lost; the window
// shows what is left.
void AAEvaluateButtons(TAntiAirCombat& Combat) {
  if (!AnyBomberValue(Combat.CurrAntiAirCombatStack)) Combat.Damage = 0;
  Combat.AffectedUnitChosen = true;
  if (Combat.CurrBomber != nullptr &&
      !Combat.CurrAntiAirCombatStack.UnitInStack(Combat.CurrBomber)) {
    // The selected bomber may just have been destroyed or aborted. The selection then falls to the
    // first one left, so that the loss buttons do not act on a unit outside the stack.
    Combat.CurrBomber = nullptr;
  }
  if (Combat.CurrBomber == nullptr && Combat.CurrAntiAirCombatStack.Count() > 0) {
    Combat.CurrBomber = Combat.CurrAntiAirCombatStack.GetItem(0);
  }
  AARefresh(Combat);
}

// The fallback when no bomber is left to name its owner: Germany for the Axis, or Japan if Germany
// is not a legal country; the USSR for the Allies, or else the United States.
TMajorCountry* AADefaultPower(const Session& session, TSides Side) {
  const auto major = [&session](TMajorCountries mc) { return session.countries->Major(mc); };
  const bool axis = Side == TSides::sdAxis;
  TMajorCountry* first = major(axis ? TMajorCountries::mcGermany : TMajorCountries::mcUSSR);
  if (first != nullptr && first->LegalCountry()) return first;
  return major(axis ? TMajorCountries::mcJapan : TMajorCountries::mcUnitedStates);
}

// Hands the loss decision to the power whose bombers are under fire. It runs when damage arrives,
// after a bomber is destroyed or reduced and after the return from an abort, because in an air
// mission the power is worked out anew from the bombers left.
void SetWhoDecs_to_Bombing_MP(Session& session, TAntiAirCombat& Combat) {
  TKROVGame& game = *session.Game();
  if (game.CurrSurpriseHex != nullptr && game.CurrSurpriseHex->AvoidCombat) return;
  const TMajorCountry* local = game.LocalMajorPower();
  // The window needs a local power on the bombing side, and that side's fire must not have been
  // marked as done by CloseNavalAntiAir.
  const bool localBombs = local != nullptr && local->Side() == Combat.AABombingSide &&
                          !AADamageDone(game, Combat.AABombingSide);
  if (Combat.CurrAntiAirCombatStack.Count() == 0) {
    // Every bomber dealt with: the window shows again where the bombing
    // power is played, so that its OK ends the fire (after the last bomber's
    // return to base the window was hidden; in Internet play too).
    if (!Combat.Visible && localBombs &&
        AntiAirPowerLocal(session, Combat.Bombing_MP != nullptr ? Combat.Bombing_MP : local)) {
      AAShowForm(session, Combat);
    }
    return;
  }
  if (!SetBombing_MP(session)) return;
  if (AANaval(session)) {
    const TNavalCombatHex* naval = CurrNavalCombat(session);
    if (naval == nullptr || Combat.AAFiringSide == TSides::sdNone ||
        naval->Ships[SideIndex(Combat.AAFiringSide)] == 0) {
      return;
    }
  }
  // Set ahead of the Internet check, so that a computer that does not play this power still learns
  // who decides before it stops short of opening the window.
  SetDeciderMajorPower(session, Combat.Bombing_MP);
  if (InternetGame(session) && !AntiAirPowerLocal(session, Combat.Bombing_MP)) return;
  if (!game.DigressionInProgress && localBombs) AAShowForm(session, Combat);
  EnableDone(session, false);
}

// What the hex rolls: the memo's first line, then the dice. Drawn on the
// bombing power's computer only, outside any record's effect.
std::uint16_t RollAntiAirDice(Session& session, TAntiAirCombat& Combat,
                              const TNavalCombatResult& Cell, std::int32_t Points,
                              const std::string& Location) {
  Combat.ResultMemo.clear();
  std::string line = "Anti-Aircraft points = " + std::to_string(Points) + "; ";
  if (session.view.options.PickDice) {
    // Hidden while the dice are picked; SetWhoDecs_to_Bombing_MP can show the window again once
    // the damage is recorded.
    Combat.Visible = false;
    session.Messages().Show(platform::MessageKind::Information, anti_air_ids::kPickDice,
                            "Air units belonging to " + std::string(SideName(Combat.Bombing_Side)) +
                                " side are receiving Anti-aircraft Fire.");
  }
  const std::string caption = "Anti-Aircraft Attack: " + Location;
  // The sign of NCAA1 picks the rule and its size the number of dice kept. With NCAA2 at 3, a
  // value of -2 adds the lowest 2 of 3 dice and +2 the highest 2 of 3; 0 rolls nothing and leaves
  // the sum at 0.
  const int kept = Cell.NCAA1 < 0 ? -Cell.NCAA1 : Cell.NCAA1;
  std::uint16_t sum = 0;
  if (Cell.NCAA1 < 0) {
    line += "Lowest " + std::to_string(kept) + " of " + std::to_string(Cell.NCAA2);
    sum = RollLowestOfDice(session, caption, kept, Cell.NCAA2);
  } else if (Cell.NCAA1 > 0) {
    line += "Highest " + std::to_string(kept) + " of " + std::to_string(Cell.NCAA2);
    sum = RollHighestOfDice(session, caption, kept, Cell.NCAA2);
  } else {
    line += "No die rolls.";
  }
  Combat.ResultMemo.push_back(line);
  return sum;
}

// A port attack avoided with surprise points (bought after record 127): the
// hex joins the avoided ones, its bombers go home and the hex is finished,
// after their return to base when there is one. Every computer does this
// alike; the master starts the digression.
void AAAvoidedCombat(Session& session, TAntiAirCombat& Combat) {
  TKROVGame& game = *session.Game();
  const TAirAttackHex* hex = AAHexAt(session, Combat.CurrAntiAirCombat);
  // If the index names no hex, the surprise hex gives the place. AAFireStep calls this after
  // finding CurrSurpriseHex set, so the pointer holds here.
  const TSmallPoint at = hex != nullptr ? hex->ALocation : game.CurrSurpriseHex->Location;
  THexList& avoided = AvoidedCombatHexes(session);
  if (!avoided.SearchHex(at)) avoided.AddHex(at);
  session.Messages().Show(platform::MessageKind::Information, anti_air_ids::kAvoided,
                          "The port attack was avoided.");
  // A temporary carrier plane leaves play, alike on every computer; the
  // others fly back to base.
  std::vector<TUnit*> units;
  // The units are copied first because the loop below deletes from the combat stack; walking that
  // stack by index would skip the unit after a deleted one.
  for (std::int32_t i = 0; i < Combat.CurrAntiAirCombatStack.Count(); ++i) {
    units.push_back(Combat.CurrAntiAirCombatStack.GetItem(i));
  }
  for (TUnit* U : units) {
    if (U->IsTempCarrierPlane()) {
      Combat.CurrAntiAirCombatStack.DeleteUnitObject(U);
      ApplyDeleteUnit(*U);
      ApplyMoveToRemovedPool(*U);
    } else {
      U->MoveToReturnToBaseStack(true);
    }
  }
  // This looks at the whole return-to-base stack, not at this hex's bombers alone, so units
  // already waiting there also lead to the digression. With nobody to fly home the hex is finished
  // at once, as if OK had been pressed.
  if (UnitStacks(session).ReturnToBaseStack.Count() == 0) {
    AntiAirOKButClick(session);
    return;
  }
  Combat.Visible = false;
  if (IsMasterComputer(session)) {
    StartDigression(session, TDigression::digReturnToBase, TDigressionReturns::drAvoidCombatAntiAir);
  }
}

// Makes the roll for the current hex. The early exits for an empty hex and for a computer that
// does not play the bombing power give control back themselves; after a roll AntiAirDamage does
// so, once record 158 is applied.
void AAFireStep(Session& session, TAntiAirCombat& Combat) {
  TKROVGame& game = *session.Game();
  const TSurpriseHex* surprise = game.CurrSurpriseHex;
  // Tested ahead of the stack and the dice, so an avoided attack sends no record 158.
  if (surprise != nullptr && surprise->AvoidCombat) {
    AAAvoidedCombat(session, Combat);
    return;
  }
  const TAirAttackHex* hex = AAHexAt(session, Combat.CurrAntiAirCombat);
  if (hex == nullptr || Combat.CurrAntiAirCombatStack.Count() == 0) {
    ResumeGameControl(session, false);
    // A naval combat's fire at no bomber is over at once.
    if (AANaval(session) && IsMasterComputer(session)) FinishNavalAntiAir(session);
    return;
  }
  // Only the bombing power's computer rolls; the others take the power
  // from record 158.
  if (InternetGame(session) && !AntiAirPowerLocal(session, BombingMajorPower(session, Combat))) {
    ResumeGameControl(session, false);
    return;
  }
  const std::int32_t points = RoundHalfUp(hex->AAFactorsTotal);
  const std::int32_t bombers = Combat.CurrAntiAirCombatStack.Count();
  // Has to come before the shift and the roll: it sets Bombing_Side, which the surprise test below
  // compares with and the dice message names.
  SetBombing_MP(session);
  std::int32_t shift = 0;
  if (surprise != nullptr) {
    const TMajorCountry* winner = session.countries->Major(surprise->WinningMajorPower);
    // The winner's side gives the direction. If it is the bombing side, a DecreaseAA of 2 makes
    // the shift -2; if not, an IncreaseAA of 2 makes it +2. A winner that cannot be found is
    // treated as not bombing.
    shift = winner != nullptr && winner->Side() == Combat.Bombing_Side
                ? -static_cast<std::int32_t>(surprise->DecreaseAA)
                : surprise->IncreaseAA;
  }
  const TNavalCombatResult cell = GetCombatTableResult(points, bombers, shift);
  // The sum travels in one byte, and AntiAirDamage stores the damage from the record, so the
  // computer that rolled takes it from the same place as the others.
  TRL_PoAR record;
  record.DamagePoints = static_cast<std::uint8_t>(
      RollAntiAirDice(session, Combat, cell, points, AntiAirLocationText(session, *hex)));
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

// The hex the combat resolved is finished on a computer that did not press
// its OK once the next hex's 128 arrives.
void AACatchUp(Session& session, const TAntiAirCombat& Combat, std::int32_t Index) {
  // Nothing happens when the record names the current hex or an earlier one. Past that, a hex is
  // spent here if its dice were rolled; one passed by without a roll keeps its factors.
  if (Combat.CurrAntiAirCombat >= Index) return;
  TAirAttackHex* previous = AAHexAt(session, Combat.CurrAntiAirCombat);
  if (previous != nullptr && previous->Dice_Rolled) {
    previous->AAFactorsTotal = 0;
    previous->AAFactorsNew = 0;
  }
}

}  // namespace

TAntiAirCombat::TAntiAirCombat() = default;

// Creates the combat on first use, so a record effect also works on a computer that has not set
// one up yet.
TAntiAirCombat& AntiAirCombatFor(Session& session) {
  if (!session.antiAirCombat) session.antiAirCombat = std::make_unique<TAntiAirCombat>();
  return *session.antiAirCombat;
}

std::string AntiAirLocationText(const Session&, const TAirAttackHex& Hex) {
  static constexpr const char* kTypes[] = {"", "(Night)", "(Day + Night)"};
  // The remainder keeps the index inside the table. A type with value 0 has an empty label, so its
  // text ends in a space.
  return HexLocationText(Hex.ALocation) + " " + kTypes[static_cast<int>(Hex.AType) % 3];
}

// Says whether this computer speaks for the power. Outside Internet play it does so for whichever
// power is given; in Internet play the power's bit must be in the local player's country set. Null
// gives false.
bool AntiAirPowerLocal(const Session& session, const TMajorCountry* MajorPower) {
  if (MajorPower == nullptr) return false;
  if (!InternetGame(session)) return true;
  const TPlayer* player = GetLocalPlayer(session);
  return player != nullptr && (player->CountrySet() & MajorSetOf(MajorPower->Value)) != 0;
}

// Tells whether a unit able to fire still stands in or next to an attacked hex. The search starts
// at the current combat's index, so hexes already passed do not count, nor do avoided ones.
bool AnyAirAttackHexLeft(Session& session) {
  if (!session.airAttackHexes) return false;
  const std::int32_t from = session.antiAirCombat ? session.antiAirCombat->CurrAntiAirCombat : 0;
  for (std::int32_t i = std::max(from, 0); i < session.airAttackHexes->Count(); ++i) {
    const TSmallPoint hex = session.airAttackHexes->GetItemData(i).ALocation;
    if (AAHexAvoided(session, hex)) continue;
    // Side -1 stands for the attacked hex itself and 0 to 5 for its neighbours; a neighbour that
    // is not legal is skipped.
    for (int side = -1; side < 6; ++side) {
      TSmallPoint at = hex;
      if (side >= 0 &&
          !TMap::AdjacentHexLegal(hex.x, hex.y, static_cast<THexsideRange>(side), at)) {
        continue;
      }
      const TMapStack* stack = AAStackAt(session, at);
      // The unit is tested against the attacked hex, not against the hex it stands in.
      if (stack != nullptr && stack->HasUnit([hex](const TUnit& U) {
            return U.CanAntiAirFire() && U.AirAttackHex(hex);
          })) {
        return true;
      }
    }
  }
  return false;
}

// Resets the combat for one hex and gathers the bombers under fire. It can run twice for the same
// hex, from NextAntiAirCombat and again from the effect of record 127 or 128, so it rebuilds the
// stack from nothing. Visible, Dialog and FireDue keep their values.
void InitializeAntiAirCombat(Session& session, std::int32_t Index) {
  TKROVGame& game = *session.Game();
  TAntiAirCombat& combat = AntiAirCombatFor(session);
  combat.CurrAntiAirCombat = Index;
  // The sides come first, since both ways of gathering bombers below filter by AABombingSide.
  AASetSides(session, combat);
  combat.ATPhase = AATransportPhase(game.Phase());
  combat.Damage = 0;
  combat.Bombing_MP = nullptr;
  combat.AffectedUnitChosen = false;
  combat.ResultMemo.clear();
  combat.CurrAntiAirCombatStack.Clear();
  TAirAttackHex* hex = AAHexAt(session, Index);
  if (AANaval(session)) {
    // The bombers the naval combat includes, still in it, of the side
    // under fire.
    const TNavalCombatHex* naval = CurrNavalCombat(session);
    const TUnitStack* stack = naval != nullptr ? naval->NCHStack() : nullptr;
    for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
      TUnit* U = stack->GetItem(i);
      if (U == nullptr || !U->IsAirUnit() || !U->Flying() || !U->Bomber() ||
          U->Role() != TAirRole::rBomber || U->AbortedThisCombat() || U->Aborting() ||
          U->Side() != combat.AABombingSide ||
          !naval->UnitIncluded(session, combat.AABombingSide, *U, true, true)) {
        continue;
      }
      // Clears what an earlier fire left behind; a value other than 0 would close Destroy and
      // Abort for this bomber.
      U->SetWorking8Bits(0);
      combat.CurrAntiAirCombatStack.Add(U);
    }
    combat.CurrBomber = nullptr;
    // This return also covers a missing naval combat, whose stack stays empty, so the lines below
    // may use the pointer without a test.
    if (combat.CurrAntiAirCombatStack.Count() == 0) return;
    if (hex != nullptr) {
      hex->AIncludeSubs = naval->SubsCommitted[SideIndex(combat.AAFiringSide)];
      session.Views().CenterOnHex(hex->ALocation.x, hex->ALocation.y);
    }
    combat.CurrBomber = combat.CurrAntiAirCombatStack.GetItem(0);
    return;
  }
  if (hex != nullptr) {
    if (const TMapStack* stack = AAStackAt(session, hex->ALocation)) {
      for (std::int32_t i = 0; i < stack->Count(); ++i) {
        TUnit* U = stack->GetItem(i);
        if (U->IsAirUnit() && U->Flying() && U->Bomber() && U->Side() == combat.AABombingSide &&
            AANightMatches(hex->AType, *U)) {
          U->SetWorking8Bits(0);
          combat.CurrAntiAirCombatStack.Add(U);
        }
      }
    }
    session.Views().CenterOnHex(hex->ALocation.x, hex->ALocation.y);
  }
  combat.CurrBomber = combat.CurrAntiAirCombatStack.Count() > 0
                          ? combat.CurrAntiAirCombatStack.GetItem(0)
                          : nullptr;
}

// Tells whether this computer steps through the hexes. In Internet play that falls to the bombing
// side, which also takes the losses and presses OK; otherwise it falls to the master computer.
bool AntiAirStepsHere(const Session& session) {
  const TKROVGame* game = session.Game();
  if (game == nullptr) return false;
  if (!InternetGame(session)) return IsMasterComputer(session);
  const TMajorCountry* local = game->LocalMajorPower();
  const TSides bombing =
      AASubPhase(*game) == TAirSubPhase::AspAntiAirA ? game->FNonPhasingSide : game->FPhasingSide;
  return local != nullptr && local->Side() == bombing;
}

namespace {
// The fire is over: its window closes and the combat is forgotten.
void EndAntiAirCombat(Session& session) {
  // The dialog is closed before the reset, which drops the combat's pointer to it.
  if (session.antiAirCombat && session.antiAirCombat->Dialog) session.antiAirCombat->Dialog->Close();
  session.antiAirCombat.reset();
  session.view.antiAirDialogOpen = false;
}
}  // namespace

// Finds the next hex that has factors left and bombers to fire at, then sends its record. The
// search begins at the current index itself, so a resolved hex must already have been passed or
// had its factors zeroed by AntiAirOKButClick, or it would come up again.
void NextAntiAirCombat(Session& session) {
  TKROVGame& game = *session.Game();
  std::int32_t index = session.antiAirCombat ? session.antiAirCombat->CurrAntiAirCombat : 0;
  const std::int32_t count = session.airAttackHexes ? session.airAttackHexes->Count() : 0;
  for (; index < count; ++index) {
    const TAirAttackHex& hex = session.airAttackHexes->GetItemData(index);
    if (hex.AAFactorsTotal <= 0 || AAHexAvoided(session, hex.ALocation)) continue;
    // A hex where no bomber of the side is left to fire at is passed by.
    InitializeAntiAirCombat(session, index);
    // InitializeAntiAirCombat has just created or refilled the combat, so it exists here, and on
    // leaving the loop it is set to the chosen hex.
    if (session.antiAirCombat->CurrAntiAirCombatStack.Count() > 0) break;
  }
  if (index >= count) {
    // Dropping the combat also drops its index, so a further fire step starts its search at hex 0
    // again.
    EndAntiAirCombat(session);
    if (AntiAirStepsHere(session)) {
      // Ground support has two fire steps: AspAntiAirD is followed by AspAntiAirA, in which the
      // sides swap roles. In the other cases the attack comes next.
      const bool groundSupportD =
          game.Phase() == TPhase::pGroundSupport && AASubPhase(game) == TAirSubPhase::AspAntiAirD;
      game.SetPendingAirSubPhase(static_cast<std::uint8_t>(
          groundSupportD ? TAirSubPhase::AspAntiAirA : TAirSubPhase::AspAttack));
    } else {
      SetIdleCheckOn(session);
    }
    return;
  }
  // The other computers stop here, with the hex set up, and go on when the record arrives.
  if (!AntiAirStepsHere(session)) return;
  // A port attack offers surprise points first (127).
  if (game.Phase() == TPhase::pPortAttack) {
    TRL_ACSu record;
    record.CombatIndex = index;
    MakeGRLRecord(session, record, TGRLTransaction::New, true);
    return;
  }
  TRL_ACSD record;
  record.CombatIndex = index;
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

void AntiAirControlStep(Session& session) {
  TAntiAirCombat* combat = session.antiAirCombat.get();
  if (combat == nullptr || !combat->FireDue || session.Game() == nullptr) return;
  // Cleared before the step runs, so that one record 128 leads to one fire step.
  combat->FireDue = false;
  AAFireStep(session, *combat);
}

// Works out who decides the losses and points the unit filter at that power. False means nobody
// decides: in an air mission outside the two fire subphases, where the fields keep their old
// values, or in a naval combat without a leader, where Bombing_MP is left null.
bool SetBombing_MP(Session& session) {
  TKROVGame& game = *session.Game();
  TAntiAirCombat& combat = AntiAirCombatFor(session);
  if (AANaval(session)) {
    combat.Bombing_MP = AANavalBombingPower(session);
    if (combat.Bombing_MP == nullptr) return false;
    combat.Bombing_Side = combat.Bombing_MP->Side();
    UnitFilterInputs(session).FilterMajorPower = combat.Bombing_MP;
    return true;
  }
  const TAirSubPhase sub = AASubPhase(game);
  if (sub != TAirSubPhase::AspAntiAirD && sub != TAirSubPhase::AspAntiAirA) return false;
  combat.Bombing_Side = sub == TAirSubPhase::AspAntiAirD ? game.FPhasingSide : game.FNonPhasingSide;
  combat.Bombing_MP = BombingMajorPower(session, combat);
  UnitFilterInputs(session).FilterMajorPower = combat.Bombing_MP;
  return true;
}

// In an air mission the bombers still in the stack name the power. With none left it is the local
// power if that is on the bombing side, or else the side's default, so with an empty stack the
// answer can differ from one computer to another.
TMajorCountry* BombingMajorPower(Session& session, const TAntiAirCombat& Combat) {
  if (AANaval(session)) return AANavalBombingPower(session);
  TKROVGame& game = *session.Game();
  const TSides side =
      AASubPhase(game) == TAirSubPhase::AspAntiAirD ? game.FPhasingSide : game.FNonPhasingSide;
  if (Combat.CurrAntiAirCombatStack.Count() == 0) {
    TMajorCountry* local = game.LocalMajorPower();
    return local != nullptr && local->Side() == side ? local : AADefaultPower(session, side);
  }
  return FindStackMajorPower(session, Combat.CurrAntiAirCombatStack, side);
}

// Works out which buttons are open for the selected bomber. Outside the transport phases and with
// a bomber not yet reduced, damage 12 opens Destroy; damage 7 opens Abort, or Destroy for a
// carrier plane; damage 3 opens Reduce if the bomber has a value to lose.
TAntiAirButtons AntiAirButtonStates(const Session& session) {
  TAntiAirButtons buttons;
  const TAntiAirCombat* combat = session.antiAirCombat.get();
  if (combat == nullptr) return buttons;
  const std::uint16_t damage = AnyBomberValue(combat->CurrAntiAirCombatStack) ? combat->Damage : 0;
  // Damage below 5 can neither destroy nor abort, and a transport phase has no reduction, so OK is
  // the one button left.
  if (damage == 0 || (combat->ATPhase && damage < 5)) {
    buttons.OK = true;
    return buttons;
  }
  if (!AntiAirPowerLocal(session, combat->Bombing_MP)) return buttons;
  const TUnit* U = combat->CurrBomber;
  if (U != nullptr && combat->CurrAntiAirCombatStack.UnitInStack(U)) {
    const bool carrier = U->IsCarrierPlane();
    // A bomber that has already been reduced in this fire can no longer be destroyed or aborted
    // through these buttons.
    const bool fresh = U->Working8Bits() == 0;
    buttons.Destroy = fresh && (damage > 9 || (damage >= 5 && carrier));
    buttons.Abort = fresh && damage >= 5 && damage <= 9 && !carrier;
    buttons.Reduce = RoundHalfUp(U->AntiAirBomberValue()) > 0 && !combat->ATPhase && damage < 5;
  }
  // OK opens when the selected bomber can take none of the losses, even if some damage is left
  // over.
  buttons.OK = !buttons.Destroy && !buttons.Abort && !buttons.Reduce;
  return buttons;
}

// Turns a click into record 159. The button states are worked out again here, so a click on a loss
// that is not open is ignored.
void AntiAirLossButtonClick(Session& session, TAntiAirLoss Button) {
  TAntiAirCombat* combat = session.antiAirCombat.get();
  if (combat == nullptr || combat->CurrBomber == nullptr) return;
  const TAntiAirButtons buttons = AntiAirButtonStates(session);
  const bool enabled = Button == TAntiAirLoss::aalDestroy ? buttons.Destroy
                       : Button == TAntiAirLoss::aalAbort ? buttons.Abort
                                                          : buttons.Reduce;
  if (!enabled) return;
  TUnit& U = *combat->CurrBomber;
  std::int32_t damage = combat->Damage;
  TAntiAirLoss loss = Button;
  switch (Button) {
    case TAntiAirLoss::aalAbort:
      // A kamikaze is destroyed where another bomber would abort, but at the price of an abort:
      // damage 7 leaves 2.
      if (U.Kamikaze()) {
        loss = TAntiAirLoss::aalDestroy;
        damage -= 5;
      }
      break;
    case TAntiAirLoss::aalDestroy:
      // The cost of a destroyed bomber is taken off here: damage 12 leaves 2, or 7 for a carrier
      // plane. A plain abort or reduction sends the damage unchanged, because the record's effect
      // subtracts the cost; subtracting it here as well would charge it twice.
      damage -= U.IsCarrierPlane() ? 5 : 10;
      break;
    case TAntiAirLoss::aalReduce:
      // Damage that covers a kamikaze's CurrAirSea destroys it instead of reducing it: with damage
      // 4 and CurrAirSea 3 the unit is lost and 1 point stays.
      if (U.Kamikaze() && U.CurrAirSea() <= damage) {
        loss = TAntiAirLoss::aalDestroy;
        damage -= RoundHalfUp(U.CurrAirSea());
      }
      break;
  }
  const TMajorCountry* local = session.Game()->LocalMajorPower();
  TRL_AADm record;
  // The effect checks this power's side against the bombing side. Bombing_MP cannot be null at
  // this point, since AntiAirPowerLocal would then have kept the loss buttons closed.
  record.CNum =
      static_cast<std::uint8_t>(local != nullptr ? local->Value : combat->Bombing_MP->Value);
  record.UNum = static_cast<std::uint16_t>(U.ID);
  record.Effect = static_cast<std::uint8_t>(loss);
  record.DamageLeft = static_cast<std::uint8_t>(std::max(damage, 0));
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

void AntiAirOKButClick(Session& session) {
  TAntiAirCombat* combat = session.antiAirCombat.get();
  if (combat == nullptr) return;
  const std::int32_t count = session.airAttackHexes ? session.airAttackHexes->Count() : 0;
  if (TAirAttackHex* hex = AAHexAt(session, combat->CurrAntiAirCombat);
      hex != nullptr && count > 0) {
    // With its factors at zero NextAntiAirCombat passes this hex by.
    hex->AAFactorsTotal = 0;
    hex->AAFactorsNew = 0;
    // The index stops at the count: with 3 hexes, OK on index 2 gives 3, which AAHexAt answers
    // with null and NextAntiAirCombat takes as the end of the list.
    combat->CurrAntiAirCombat = std::min(combat->CurrAntiAirCombat + 1, count);
  }
  combat->Visible = false;
  combat->CurrAntiAirCombatStack.Clear();
  combat->CurrBomber = nullptr;
  combat->Damage = 0;
  if (combat->Dialog) combat->Dialog->Close();
  combat->Dialog.reset();
  session.view.antiAirDialogOpen = false;
  ResumeGameControl(session, false);
  // The naval combat goes on from the computer of the power that took the
  // losses.
  if (AANaval(session)) {
    // Bombing_MP is not cleared above, so it still names the power that took the losses.
    if (AntiAirPowerLocal(session, combat->Bombing_MP)) FinishNavalAntiAir(session);
    return;
  }
  // An air mission's fire goes on at once with the next hex (or the next
  // subphase) from the computer that steps through them: nothing travels
  // for the OK itself, the next record carries the hex's end to the others.
  const auto sub = AASubPhase(*session.Game());
  if ((sub == TAirSubPhase::AspAntiAirD || sub == TAirSubPhase::AspAntiAirA) &&
      AntiAirStepsHere(session)) {
    NextAntiAirCombat(session);
  }
}

// Ends the fire here without sending a record or choosing the next subphase.
void CloseAirMissionAntiAir(Session& session) {
  TAntiAirCombat* combat = session.antiAirCombat.get();
  if (combat == nullptr) return;
  // The hex whose fire was rolled is spent here as on the computer that
  // pressed its OK.
  if (TAirAttackHex* hex = AAHexAt(session, combat->CurrAntiAirCombat); hex != nullptr && hex->Dice_Rolled) {
    hex->AAFactorsTotal = 0;
    hex->AAFactorsNew = 0;
  }
  EndAntiAirCombat(session);
}

// A naval combat is fought in a single hex, so the list is emptied and rebuilt with that one entry
// at index 0. The other computers gather the bombers too, and then wait for the master's record.
void StartNavalAntiAir(Session& session) {
  const TNavalCombatHex* naval = CurrNavalCombat(session);
  if (naval == nullptr) return;
  if (!session.airAttackHexes) session.airAttackHexes = std::make_unique<TAirAttackHexes>(session);
  session.airAttackHexes->Clear();
  session.airAttackHexes->Add(TAirAttackTypes::aaDay, TSmallPoint::FromPacked(naval->Location()));
  InitializeAntiAirCombat(session, 0);
  if (!IsMasterComputer(session)) {
    if (InternetGame(session)) ResumeGameControl(session, false);
    SetIdleCheckOn(session);
    return;
  }
  TRL_ACSu record;
  record.CombatIndex = 0;
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

// Moves the naval combat on, from NCspAntiAirD to NCspAntiAirA and from there to NCspNavalAirA. In
// another subphase it does nothing.
void FinishNavalAntiAir(Session& session) {
  TKROVGame& game = *session.Game();
  const auto sub = static_cast<TNavalCombatSubPhase>(game.FNCSubPhase);
  if (sub != TNavalCombatSubPhase::NCspAntiAirD && sub != TNavalCombatSubPhase::NCspAntiAirA) return;
  game.SetPendingNCSubPhase(static_cast<std::uint8_t>(sub == TNavalCombatSubPhase::NCspAntiAirD
                                                          ? TNavalCombatSubPhase::NCspAntiAirA
                                                          : TNavalCombatSubPhase::NCspNavalAirA));
}

// Marks the bombing side's fire as done, after which SetWhoDecs_to_Bombing_MP no longer opens the
// window for that side.
void CloseNavalAntiAir(Session& session) {
  TAntiAirCombat* combat = session.antiAirCombat.get();
  if (combat == nullptr) return;
  TKROVGame& game = *session.Game();
  (combat->AABombingSide == TSides::sdAxis ? game.AntiAirDamageDoneAxis
                                           : game.AntiAirDamageDoneAllied) = true;
  // Frees the combat, so the bombing side has to be read before this call.
  EndAntiAirCombat(session);
  if (session.airAttackHexes) session.airAttackHexes->Clear();
}

// --- Record effects ------------------------------------------------------------------------

void SurpriseQueryAA(Session& session, const TRL_ACSu& record) {
  const std::int32_t count = session.airAttackHexes ? session.airAttackHexes->Count() : 0;
  // An index outside this computer's list is refused before the combat is touched.
  if (record.CombatIndex < 0 || record.CombatIndex >= count) {
    AARefuse(session, "record 127 names air attack hex " + std::to_string(record.CombatIndex));
    return;
  }
  TAntiAirCombat& combat = AntiAirCombatFor(session);
  // Has to run before InitializeAntiAirCombat, which overwrites the index that AACatchUp compares
  // with.
  AACatchUp(session, combat, record.CombatIndex);
  // Every computer holds the hex's bombers from here, not only the one that
  // stepped to it.
  InitializeAntiAirCombat(session, record.CombatIndex);
  const TAirAttackHex* hex = AAHexAt(session, record.CombatIndex);
  SelectSurpriseHex(session, hex->ALocation);
  // Hidden while the winner spends; record 128 goes on with the fire.
  combat.Visible = false;
  ProcessSurpriseWinner(session, false);
  const TKROVGame& game = *session.Game();
  AASetSides(session, combat);
  const TSurpriseHex* surprise = game.CurrSurpriseHex;
  // After an avoided attack the window stays hidden; otherwise it becomes visible where the local
  // power is on the bombing side.
  if (surprise == nullptr || !surprise->AvoidCombat) {
    const TMajorCountry* local = game.FLocalMajorPower;
    combat.Visible = local != nullptr && local->Side() == combat.AABombingSide;
  }
  SetIdleCheckOn(session);
}

void SurpriseDecisionAA(Session& session, const TRL_ACSD& record) {
  const std::int32_t count = session.airAttackHexes ? session.airAttackHexes->Count() : 0;
  if (record.CombatIndex < 0 || record.CombatIndex >= count) {
    AARefuse(session, "record 128 names air attack hex " + std::to_string(record.CombatIndex));
    return;
  }
  TAntiAirCombat& combat = AntiAirCombatFor(session);
  // As with record 127, the earlier hex is closed before the index moves on.
  AACatchUp(session, combat, record.CombatIndex);
  InitializeAntiAirCombat(session, record.CombatIndex);
  // The effect stops at raising this flag, and AntiAirControlStep picks it up when it next runs.
  combat.FireDue = true;
}

void AntiAirDamage(Session& session, const TRL_PoAR& record) {
  TAntiAirCombat& combat = AntiAirCombatFor(session);
  TAirAttackHex* hex = AAHexAt(session, combat.CurrAntiAirCombat);
  // Dice_Rolled lets the damage in once per hex: a second record 158 is refused, so it cannot
  // replace damage that is already being dealt out.
  if (hex == nullptr || hex->Dice_Rolled) {
    AARefuse(session, "record 158 for an air attack hex that has no roll due");
    return;
  }
  combat.Damage = record.DamagePoints;
  hex->Dice_Rolled = true;
  if (combat.CurrAntiAirCombatStack.Count() == 0) {
    if (combat.Damage == 0) {
      session.Messages().Show(
          platform::MessageKind::Information, anti_air_ids::kNoEffect,
          "Anti-Aircraft fire in " + AntiAirLocationText(session, *hex) + " had no effect.");
    }
  } else {
    combat.ResultMemo.push_back("Damage points = " + std::to_string(combat.Damage));
    SetWhoDecs_to_Bombing_MP(session, combat);
  }
  // Follows the storing of the damage, because it sets the damage back to 0 when no bomber has a
  // value to lose.
  AAEvaluateButtons(combat);
  EnableDone(session, false);
  ResumeGameControl(session, false);
}

void AntiAirDestroyUnitChange(Session& session, const TRL_AADm& record) {
  TAntiAirCombat& combat = AntiAirCombatFor(session);
  TUnit* U = RecordedUnit(session, record.UNum, "AADm");
  if (U == nullptr) return;
  const TMajorCountry* decider =
      record.CNum < kMajorCountryCount
          ? session.countries->Major(static_cast<TMajorCountries>(record.CNum))
          : nullptr;
  // The loss is checked before anything changes: a known effect, a bomber still in the stack, a
  // deciding power on the bombing side, and damage that does not grow. A repeated record for a
  // bomber that has left the stack is therefore refused.
  if (record.Effect > static_cast<std::uint8_t>(TAntiAirLoss::aalReduce) ||
      !combat.CurrAntiAirCombatStack.UnitInStack(U) || decider == nullptr ||
      decider->Side() != combat.AABombingSide || record.DamageLeft > combat.Damage) {
    AARefuse(session, "record 159 for unit " + std::to_string(record.UNum) +
                          " that is not a loss its side may take");
    return;
  }
  const auto loss = static_cast<TAntiAirLoss>(record.Effect);
  // For a destroyed bomber this is the final figure; for an abort or a reduction it is still the
  // amount before the cost taken off below.
  combat.Damage = record.DamageLeft;
  // An open window reports the loss by its refresh; where it is hidden, a message takes its place.
  const auto tell = [&session, &combat](const char* Id, const std::string& Text) {
    if (combat.Visible) {
      AARefresh(combat);
    } else {
      session.Messages().Show(platform::MessageKind::Information, Id, Text);
    }
  };
  switch (loss) {
    case TAntiAirLoss::aalDestroy: {
      U->SetWorking8Bits(kAALossDone);
      // The bomber leaves the stack before the decider is chosen below, so that the choice rests
      // on the bombers left.
      combat.CurrAntiAirCombatStack.DeleteUnit(U);
      const std::string text = "Bomber " + U->ViewName() + " destroyed by anti-aircraft fire.";
      if (U->IsTempCarrierPlane()) {
        // The carrier's air component is lost: the carrier goes to repair.
        if (TUnit* carrier = U->ParentCarrier()) RecordNavalCombatDamage(session, *carrier);
      } else {
        U->MoveToDestroyStack(text, false, false);
        // After the computers' own record of the loss, so that the entry
        // numbers stay alike.
        if (IsMasterComputer(session)) RecordPilotAssigned(session, *U, false);
      }
      tell(anti_air_ids::kDestroyed, text);
      SetWhoDecs_to_Bombing_MP(session, combat);
      break;
    }
    case TAntiAirLoss::aalAbort: {
      U->SetUSNavalCombat(false);
      // An abort costs 5 points: damage 7 leaves 2, and 5 leaves 0.
      combat.Damage = combat.Damage > 5 ? static_cast<std::uint16_t>(combat.Damage - 5) : 0;
      U->SetWorking8Bits(kAALossDone);
      combat.CurrAntiAirCombatStack.DeleteUnit(U);
      U->SetAborting(true);
      // A unit already waiting to return is not moved there a second time.
      if (!UnitStacks(session).ReturnToBaseStack.UnitInStack(U)) U->MoveToReturnToBaseStack(true);
      const bool shown = combat.Visible;
      tell(anti_air_ids::kAborted, "Bomber " + U->ViewName() + " aborted by anti-aircraft fire.");
      // Hidden after the loss is reported, since the report depends on whether the window was
      // open. The decider is not set in this branch; ReturnFromAntiAirAbort does that once the
      // bomber has gone home.
      if (shown) combat.Visible = false;
      if (IsMasterComputer(session)) {
        StartDigression(session, TDigression::digReturnToBase,
                        TDigressionReturns::drAirReturnToBaseAA);
      }
      break;
    }
    case TAntiAirLoss::aalReduce: {
      const std::int32_t value = RoundHalfUp(U->AntiAirBomberValue());
      // The bomber absorbs the smaller of its value and the damage, but at least 1. Value 3
      // against damage 4 takes 3 and leaves 1 for another bomber; against damage 2 it takes 2 and
      // leaves 0.
      const std::int32_t e =
          std::max<std::int32_t>(1, std::min<std::int32_t>(value, combat.Damage));
      combat.Damage = static_cast<std::uint16_t>(std::max<std::int32_t>(0, combat.Damage - e));
      if (session.Game()->Phase() != TPhase::pAirReorganization) {
        // Several reductions add up in one byte and stop at 255 instead of wrapping round.
        U->SetWorking8Bits(static_cast<std::uint8_t>(std::min(255, U->Working8Bits() + e)));
      }
      tell(anti_air_ids::kReduced,
           "Bomber's " + U->ViewName() + " bombing factors reduced by " + std::to_string(e) + ".");
      SetWhoDecs_to_Bombing_MP(session, combat);
      break;
    }
  }
  // Replaces the selected bomber if it has just left the stack and refreshes the window.
  AAEvaluateButtons(combat);
}

// Takes the fire up again after an aborted bomber's return to base. The decider and the window
// come first, then the selection and the damage are brought up to date.
void ReturnFromAntiAirAbort(Session& session) {
  ResumeGameControl(session, false);
  TAntiAirCombat* combat = session.antiAirCombat.get();
  if (combat == nullptr) return;
  SetWhoDecs_to_Bombing_MP(session, *combat);
  AAEvaluateButtons(*combat);
}

void ReturnFromAvoidedAntiAir(Session& session) {
  if (session.antiAirCombat) {
    // While the combat still exists the hex is finished as if OK had been pressed, which also
    // leads on to what comes next.
    AntiAirOKButClick(session);
    return;
  }
  TKROVGame& game = *session.Game();
  // With the combat already gone, the naval subphase is what remains to be moved on. The master
  // sets it, in the same order of steps as FinishNavalAntiAir.
  if (game.Phase() == TPhase::pNavalCombatA || game.Phase() == TPhase::pNavalCombatD) {
    session.control.ControlStepBusy = false;
    if (IsMasterComputer(session)) {
      const bool defending = static_cast<TNavalCombatSubPhase>(game.FNCSubPhase) ==
                             TNavalCombatSubPhase::NCspAntiAirD;
      game.SetPendingNCSubPhase(static_cast<std::uint8_t>(
          defending ? TNavalCombatSubPhase::NCspAntiAirA : TNavalCombatSubPhase::NCspNavalAirA));
    }
    return;
  }
  SetIdleCheckOn(session);
}

// Adds the shared part of the combat in a fixed order and with fixed widths, so that equal states
// give equal digests. Visible and CurrBomber, which depend on the local player, are not added.
void DigestAntiAirCombat(TStateDigest& d, const Session& session) {
  const TAntiAirCombat* combat = session.antiAirCombat.get();
  d.AddBool(combat != nullptr);
  if (combat == nullptr) return;
  d.Add(static_cast<std::uint32_t>(combat->CurrAntiAirCombat), 4);
  d.Add(combat->Damage, 2);
  d.AddEnum(combat->AABombingSide);
  d.AddEnum(combat->AAFiringSide);
  // Raised by 1 so that a missing power, entered as 0, differs from a country whose value is 0.
  d.Add(
      combat->Bombing_MP != nullptr ? static_cast<std::uint32_t>(combat->Bombing_MP->Value) + 1 : 0,
      1);
  d.Add(static_cast<std::uint32_t>(combat->CurrAntiAirCombatStack.Count()), 4);
  // The IDs go in by stack order, so the same bombers in another order give another digest.
  for (std::int32_t i = 0; i < combat->CurrAntiAirCombatStack.Count(); ++i) {
    d.Add(static_cast<std::uint32_t>(combat->CurrAntiAirCombatStack.GetItem(i)->ID), 4);
  }
}

// --- The dialog's model ------------------------------------------------------------------------

const TAntiAirCombat* AntiAirCombatModel::Combat() const {
  // Looked up anew on each call, because the combat can be dropped while the model still exists.
  // The methods below therefore handle null.
  return FSession.antiAirCombat.get();
}

bool AntiAirCombatModel::Shown() const {
  return Combat() != nullptr && Combat()->Visible;
}

std::string AntiAirCombatModel::DestroyCaption() const {
  return Combat() != nullptr && Combat()->ATPhase ? "Destroy ATR" : "Destroy Bomber";
}
std::string AntiAirCombatModel::AbortCaption() const {
  return Combat() != nullptr && Combat()->ATPhase ? "Abort ATR" : "Abort Bomber";
}
// Agrees with AntiAirButtonStates, which keeps Reduce closed in the transport phases.
bool AntiAirCombatModel::ReduceVisible() const {
  return Combat() == nullptr || !Combat()->ATPhase;
}

std::string AntiAirCombatModel::LocationLabel() const {
  const TAntiAirCombat* combat = Combat();
  const TAirAttackHex* hex =
      combat != nullptr ? AAHexAt(FSession, combat->CurrAntiAirCombat) : nullptr;
  return hex != nullptr ? AntiAirLocationText(FSession, *hex) : "";
}

std::string AntiAirCombatModel::DamageText() const {
  return Combat() != nullptr ? std::to_string(Combat()->Damage) : "0";
}

// Keeps the order of the stack, so a row number here means the same bomber in SelectedIndex and
// UnitClicked.
std::vector<const TUnit*> AntiAirCombatModel::Units() const {
  std::vector<const TUnit*> units;
  if (const TAntiAirCombat* combat = Combat()) {
    for (std::int32_t i = 0; i < combat->CurrAntiAirCombatStack.Count(); ++i) {
      units.push_back(combat->CurrAntiAirCombatStack.GetItem(i));
    }
  }
  return units;
}

std::string AntiAirCombatModel::UnitLine(const TUnit& U) const {
  const TAntiAirCombat* combat = Combat();
  // ShowDamage switches the text between an air unit's sections and the points it has lost.
  // Without a combat the lost points are used.
  if (combat != nullptr && !combat->ShowDamage) {
    const auto* plane = dynamic_cast<const TAirUnit*>(&U);
    return plane != nullptr ? plane->SectionString() : "";
  }
  // Neither 0 nor the mark for a bomber already dealt with is a number of points, so both give an
  // empty line.
  if (U.Working8Bits() == 0 || U.Working8Bits() == kAALossDone) return "";
  return std::to_string(U.Working8Bits()) + " point reduction.";
}

std::int32_t AntiAirCombatModel::SelectedIndex() const {
  const TAntiAirCombat* combat = Combat();
  // -1 stands for no selected row.
  if (combat == nullptr || combat->CurrBomber == nullptr) return -1;
  return combat->CurrAntiAirCombatStack.IndexOf(combat->CurrBomber);
}

std::vector<std::string> AntiAirCombatModel::ResultMemo() const {
  return Combat() != nullptr ? Combat()->ResultMemo : std::vector<std::string>{};
}

bool AntiAirCombatModel::SectionButtonsVisible() const {
  const TAntiAirCombat* combat = Combat();
  const TAirAttackHex* hex =
      combat != nullptr ? AAHexAt(FSession, combat->CurrAntiAirCombat) : nullptr;
  // The section buttons belong to sea hexes; without a hex or a map they stay hidden.
  return hex != nullptr && FSession.map && FSession.map->SeaHex(hex->ALocation.x, hex->ALocation.y);
}

void AntiAirCombatModel::UnitClicked(std::int32_t Index) {
  TAntiAirCombat* combat = FSession.antiAirCombat.get();
  if (combat == nullptr) return;
  const std::int32_t count = combat->CurrAntiAirCombatStack.Count();
  if (count == 0) {
    combat->CurrBomber = nullptr;
  } else {
    // An index outside the list selects the first bomber: with 3 bombers, both -1 and 3 give the
    // one at 0.
    combat->CurrBomber =
        combat->CurrAntiAirCombatStack.GetItem(Index >= 0 && Index < count ? Index : 0);
  }
  Notify();
}

void AntiAirCombatModel::ShowDamageClicked(bool ShowDamage) {
  if (TAntiAirCombat* combat = FSession.antiAirCombat.get()) combat->ShowDamage = ShowDamage;
  Notify();
}

}  // namespace veltrana
