/*
 * Carries one air-to-air roll from its request to the fate of the unit it hits. The stages talk
 * through game records: a request holds both sides' values, the master computer rolls and sends
 * the result, the result yields the units that may be hit, one of them is identified, and a loss
 * or clearing record removes it and moves the step on. The defender's fire is the first roll and
 * the attacker's the second, and both pass through the same functions. Between stages all state
 * lives in session.airToAir, mainly its RollDue fields, Roll, Candidates and CurrCombatUnit, so
 * each stage relies on what the one before it stored.
 */
#include "combat/air_to_air_rolls.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "airmissions/carrier_landing.h"
#include "combat/air_to_air_dialog.h"
#include "combat/air_to_air_step.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "units/unit_location_text.h"
#include "game/digressions.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_air_combat.h"
#include "units/air_unit.h"
#include "units/placement_record_effects.h"
#include "units/recording_procedures.h"
#include "units/unit.h"
#include "units/unit_record_effects.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

// --- What a roll gives --------------------------------------------------------------------

std::uint8_t WeakerA2AResult(std::uint8_t Code) {
  // AX -> DX -> AA -> DA -> "-" -> AC -> DC.
  static constexpr std::uint8_t kOrder[] = {0, 1, 2, 3, 4, 5, 6};
  // Code 6 (DC) is already the weakest and stays as it is, which also keeps the index below inside
  // the table. Any other code moves one place on: 0 (AX) becomes 1 (DX), 3 (DA) becomes 4 (no
  // effect), and 4 becomes 5 (AC).
  if (Code >= 6) return Code;
  return kOrder[Code + 1];
}

// Decides whether the roller's result drops one place in WeakerA2AResult. At night only the
// roller's own night flag counts and the twin flags are not looked at; by day only the roller's
// twin flag counts.
bool A2ARollWeakened(bool AttackerRolls, bool Night, bool ATwin, bool DTwin, bool ANight,
                     bool DNight) {
  if (Night) return AttackerRolls ? !ANight : !DNight;
  return AttackerRolls ? ATwin : DTwin;
}

// Gathers the facts A2APilotSurvives needs about the combat hex. At sea it fills the ship and port
// flags, on land the controller fields, so AtSea tells which group has a meaning.
TA2APilotPlace A2APilotPlaceOf(const Session& session, TSmallPoint Hex, TSides TargetSide,
                               TSides RollingSide) {
  TA2APilotPlace place;
  const TUnitLocationFull where = MapLocationFull(Hex);
  if (where.AtSea) {
    place.AtSea = true;
    // Without a known sea area the place stays at sea with neither ship nor port found, so a pilot
    // with code 0 is lost there.
    if (!session.seaAreas || where.SeaAreaID >= session.seaAreas->Count()) return place;
    TSeaArea& area = *session.seaAreas->GetItem(where.SeaAreaID);
    // A naval unit that is itself aboard a transport does not count as a rescuing ship.
    if (const TUnitStack* sea = area.SeaStack()) {
      place.OwnShip = sea->HasUnit([TargetSide](const TUnit& U) {
        return U.IsNavalUnit() && !U.AboardTransport() && U.Side() == TargetSide;
      });
    }
    const TAdjacentPortTable& ports = area.AdjacentPorts();
    // One port is enough, so the search ends at the first hit. The test is that a major power
    // holds the port and is not on the rolling side.
    for (std::int32_t i = 0; session.map && i < ports.Count() && !place.FriendlyPort; ++i) {
      const TMajorCountry* holder = session.map->GetHexControlMajorCountryHex(ports.GetItem(i));
      place.FriendlyPort = holder != nullptr && holder->Side() != RollingSide;
    }
    return place;
  }
  // On land a hex with no controlling major power leaves Controlled false and the side at sdNone,
  // which makes pilot code 1 fail.
  const TMajorCountry* holder = session.map ? session.map->GetHexControlMajorCountryHex(Hex) : nullptr;
  place.Controlled = holder != nullptr;
  place.ControllerSide = holder ? holder->Side() : TSides::sdNone;
  return place;
}

// Code 0 always survives on land and at sea needs a ship or port of the place. Code 1 survives
// only on land controlled by a major power that is not on the rolling side, so never at sea. Any
// other code means the pilot is killed.
bool A2APilotSurvives(std::uint8_t PilotCode, const TA2APilotPlace& Place, TSides RollingSide) {
  switch (PilotCode) {
    case 0:  // PS
      return !Place.AtSea || Place.OwnShip || Place.FriendlyPort;
    case 1:  // PF
      return !Place.AtSea && Place.Controlled && Place.ControllerSide != RollingSide;
    default:  // PX
      return false;
  }
}

// Works out a result from its input alone, with no dice and no session, so the same input always
// gives the same outcome. The order matters: table result, then weakening, then the pilot.
TA2ARollOutcome ResolveA2ARoll(const TA2ARollInput& In) {
  TA2ARollOutcome out;
  // Display code 8 keeps "No Att." apart from 4, a roll that was made and hit nothing. The total
  // is not read on this path.
  if (In.NoAttack) {
    out.Result = NoAttackResult;
    out.Displayed = 8;
    return out;
  }
  // The bonus raises the roller's value only; the opponent's value enters the column choice as it
  // is.
  const std::uint8_t column = AirToAirColumn(In.RollerValue + In.Bonus, In.OpponentValue);
  out.Result = AirToAirResultsTable(column, In.Total);
  if (In.Weakened) out.Result.Result = WeakerA2AResult(out.Result.Result);
  // The pilot is judged on the weakened code. An AX weakened to DX still has a pilot to judge,
  // while a DX weakened to AA no longer does.
  if (In.Pilots && out.Result.Result <= 1) {
    out.PilotSurvives = A2APilotSurvives(out.Result.Pilot, In.Place, In.RollingSide);
  }
  out.Displayed = out.Result.Result;
  return out;
}

// Code 8 gives "No Att." and other codes above 6 give an empty text. With the pilots option, AX or
// DX gains " PX" whenever the pilot is lost, whatever pilot code the table gave: a DX with pilot
// code 1 over hostile land reads "DX PX".
std::string ResultCodeText(std::uint8_t Displayed, bool Pilots, bool PilotSurvives) {
  static constexpr const char* kTexts[] = {"AX", "DX", "AA", "DA", "None", "AC", "DC"};
  if (Displayed == 8) return "No Att.";
  if (Displayed > 6) return "";
  std::string text = kTexts[Displayed];
  if (Pilots && Displayed <= 1 && !PilotSurvives) text += " PX";
  return text;
}

// --- The flow -------------------------------------------------------------------------------

namespace {

using enum TA2ASubSubPhase;

bool PilotsRuleOn(const Session& session) { return OptionOn(session, TOptionalRule::Pilots); }

// 0xFF stands for no power in the records; a power's own value is sent otherwise.
std::uint8_t PowerByte(const TMajorCountry* P) {
  return P ? static_cast<std::uint8_t>(P->Value) : 0xFF;
}

// Gives null for a value outside the major powers or when no countries are loaded, so callers must
// test the result.
TMajorCountry* PowerOf(const Session& session, std::uint8_t Value) {
  if (!session.countries || Value >= kMajorCountryCount) return nullptr;
  return session.countries->Major(static_cast<TMajorCountries>(Value));
}

std::string PowerName(const Session& session, std::uint8_t Value) {
  const TMajorCountry* P = PowerOf(session, Value);
  return P ? P->Name() : std::string();
}

const char* A2ASideName(TSides Side) { return Side == TSides::sdAxis ? "Axis" : "Allied"; }

// The first %s takes A and every later one takes B. Anything else, including other percent signs,
// is copied unchanged.
std::string Formatted(const char* Format, const std::string& A, const std::string& B = {}) {
  std::string out;
  std::size_t arg = 0;
  for (const char* p = Format; *p; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      out += arg++ == 0 ? A : B;
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

// A value × 1,000,000, truncated, as the request carries it; computed in 64
// bits so that no value wraps.
std::int32_t ScaledA2AValue(double Value) {
  const auto scaled = static_cast<std::int64_t>(Value * 1000000.0);
  // A side without a unit has no value to send, and a value beyond 32 bits after scaling cannot
  // travel either, so both throw. A value of 6.5 goes out as 6500000, and RollForOneSide divides
  // it by 1000000.0 to get 6.5 back; the ceiling is a little over 2147.
  if (Value >= kNoUnitA2AValue || scaled > std::numeric_limits<std::int32_t>::max() ||
      scaled < std::numeric_limits<std::int32_t>::min()) {
    throw std::logic_error("an air-to-air roll request for a side with no unit");
  }
  return static_cast<std::int32_t>(scaled);
}

// Tells whether this computer offers the choice of unit. In game modes 0 and 1 it does so whatever
// LocalDeciding says.
bool DecidedHere(const Session& session) {
  const std::uint8_t mode = session.GRL().GameMode;
  return session.Game()->LocalDeciding || mode == 0 || mode == 1;
}

// The lines of the side a roll fires upon.
struct TA2ATargets {
  TAirCombatStack* Fighters = nullptr;
  TAirCombatStack* Bombers = nullptr;
};
// The first roll is the defender's fire, so its targets are the attacker's two lines; the second
// roll hits the defender's. The pointers are borrowed from the combat and are null where a line
// does not exist.
TA2ATargets TargetsOf(const TAirCombatData& Combat, bool FirstRoll) {
  if (FirstRoll) return {Combat.AFighter.get(), Combat.ABomber.get()};
  return {Combat.DFighter.get(), Combat.DBomber.get()};
}

// Lists the units a roll may hit. Destroy and abort codes (0 to 3) offer the front unit of each
// line, so two at most; clearing codes (5 and 6) offer every bomber in both lines. It is used both
// to offer the choice and to check the identified unit, so both must see the same lines and roll.
std::vector<TUnit*> CandidatesFor(const TAirCombatData& Combat, const TA2ARoll& Roll) {
  std::vector<TUnit*> out;
  const TA2ATargets t = TargetsOf(Combat, Roll.FirstRoll);
  const std::uint8_t code = Roll.Result.Result;
  if (Roll.Displayed == 4 || Roll.Displayed == 8 || code == 4) return out;
  if (code >= 5) {
    for (TAirCombatStack* S : {t.Fighters, t.Bombers}) {
      if (S == nullptr) continue;
      for (std::int32_t i = 0; i < S->Count(); ++i) {
        TUnit* U = S->GetItem(i);
        if (U != nullptr && U->Bomber()) out.push_back(U);
      }
    }
    return out;
  }
  for (TAirCombatStack* S : {t.Fighters, t.Bombers}) {
    // An empty line is skipped before its front unit is asked for.
    if (S != nullptr && S->Count() > 0) out.push_back(S->FrontUnit());
  }
  return out;
}

// Announces the chosen unit. State carries the displayed code of the current roll, which
// IdentifiedAffectedUnit then reads as the result to carry out.
void SendIdentifiedUnit(Session& session, TUnit* U, bool FromFighter) {
  TAirToAirStep& step = *session.airToAir;
  TRL_ACIU record;
  const TMajorCountry* local = session.Game()->LocalMajorPower();
  record.By = local ? static_cast<std::uint8_t>(local->ID) : 0;
  record.PilotKilled = !step.Roll.PilotSurvives;
  record.State = step.Roll.Displayed;
  record.UNum = static_cast<std::uint16_t>(U->ID);
  record.Fighter = FromFighter;
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

void ShowCombatStepForRoll(Session& session, TAirToAirStep& step) {
  ShowCombatStep(session, step.Roll.FirstRoll ? 3 : 4);
}

}  // namespace

// Asks for one side's roll, First being the defender's fire. Each side has its own requested flag,
// so a repeated call for the same side does nothing while that flag is set.
void SendRollRequest(Session& session, bool First) {
  TAirToAirStep& step = *session.airToAir;
  TAirCombatData* combat = step.CurrAirCombat();
  if (combat == nullptr) return;
  const TSides rolling = First ? OppositeSide(step.AttackingSide) : step.AttackingSide;
  bool& requested = rolling == TSides::sdAxis ? step.AxisRollRequested : step.AlliedRollRequested;
  if (requested) return;
  // Values are worked out for the first roll only and kept in the step. The second request reuses
  // them, so units lost to the first roll do not change the factors of the second here.
  if (First) {
    const TA2AValues values = combat->GetA2AValues(session, step.AttackingSide);
    step.CurrAxis = values.Axis_Value;
    step.CurrAllied = values.Allied_Value;
    step.CurrNoAxisAtt = values.Axis_No_Att;
    step.CurrNoAlliedAtt = values.Allied_No_Att;
  }
  const bool axis = rolling == TSides::sdAxis;
  TRL_ACDi record;
  record.DefenderFires = First;
  record.NoRoll = axis ? step.CurrNoAxisAtt : step.CurrNoAlliedAtt;
  record.FiringSide = static_cast<std::uint8_t>(rolling);
  record.FiringMajPow = PowerByte(First ? combat->ACDLeader : combat->ACALeader);
  record.TargetMajPow = PowerByte(First ? combat->ACALeader : combat->ACDLeader);
  // Both factors come from the same stored pair, swapped by the firing side: when the Axis fires,
  // its value is the firing factor and the Allied value the target factor.
  record.FiringFactor = ScaledA2AValue(axis ? step.CurrAxis : step.CurrAllied);
  record.TargetFactor = ScaledA2AValue(axis ? step.CurrAllied : step.CurrAxis);
  // Set only after both factors are scaled, so if ScaledA2AValue throws, the side is not marked as
  // having asked.
  requested = true;
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

// Makes the roll that ApplyRollRequest stored in the RollDue fields and sends its result. RollDue
// is cleared before anything else, so one request gives at most one roll even if no combat is
// chosen.
void RollForOneSide(Session& session) {
  TAirToAirStep& step = *session.airToAir;
  step.RollDue = false;
  TAirCombatData* combat = step.CurrAirCombat();
  if (combat == nullptr) return;
  const TSides rolling = step.RollDueSide;
  TA2ARollInput in;
  in.RollerValue = step.RollDueValue / 1000000.0;
  in.OpponentValue = step.RollDueOpponent / 1000000.0;
  in.NoAttack = step.RollDueNoAttack;
  in.RollingSide = rolling;
  // With no attack allowed no dice are thrown, and ResolveA2ARoll returns before it would need a
  // total or bonus.
  if (!in.NoAttack) {
    // Bonuses are kept by attacker and defender but the roll is known by side, so they are mapped
    // first. If the Axis attacks and the Allies roll, the bonus used is DBonus.
    const bool axisAttacks = step.AttackingSide == TSides::sdAxis;
    const int axBonus = axisAttacks ? step.ABonus : step.DBonus;
    const int alBonus = axisAttacks ? step.DBonus : step.ABonus;
    in.Bonus = rolling == TSides::sdAxis ? axBonus : alBonus;
    in.Total = Roll2D10(session, std::string("Air Combat (") + A2ASideName(rolling) + ")");
    in.Weakened = A2ARollWeakened(!step.RollDueFirst, combat->Night, combat->ATwin, combat->DTwin,
                                  combat->ANight, combat->DNight);
    in.Pilots = PilotsRuleOn(session);
    // The pilot at risk belongs to the side fired upon, so the place is judged for the side
    // opposite the roller.
    if (in.Pilots) in.Place = A2APilotPlaceOf(session, combat->Hex, OppositeSide(rolling), rolling);
  }
  const TA2ARollOutcome out = ResolveA2ARoll(in);
  ResumeGameControl(session, false);
  // The two result records share these fields, so one generic lambda fills either; the record type
  // itself tells which side rolled.
  const auto send = [&](auto record) {
    record.FiringMajPow = step.RollDueRLeader;
    record.TargetMajPow = step.RollDueNRLeader;
    record.Roll = static_cast<std::uint8_t>(in.Total);
    record.DefenderFires = step.RollDueFirst;
    record.Result1 = out.Result.Result;
    record.Result2 = out.Result.Pilot;
    record.PilotKilled = !out.PilotSurvives;
    record.State = out.Displayed;
    MakeGRLRecord(session, record, TGRLTransaction::New, true);
  };
  if (rolling == TSides::sdAxis) {
    send(TRL_ACRx{});
  } else {
    send(TRL_ACRi{});
  }
}

// Takes the player's choice only while one is awaited and only from Candidates. A refused click
// returns false and changes nothing, so the player can click again.
bool ChooseAffectedUnit(Session& session, TUnit* U, bool FromFighterStack) {
  TAirToAirStep* step = session.airToAir.get();
  if (step == nullptr || !step->ChoosingUnit || U == nullptr) return false;
  if (std::find(step->Candidates.begin(), step->Candidates.end(), U) == step->Candidates.end()) {
    return false;
  }
  // Cleared before the record is sent, so a second click cannot identify another unit for the same
  // roll.
  step->ChoosingUnit = false;
  AddResultLine(*step, "Unit selected was: " + U->Name() + ".", false);
  ShowAirCombatResults(session, *step);
  SendIdentifiedUnit(session, U, FromFighterStack);
  return true;
}

namespace {

// A front picture's click: the front unit of that line, when the roll's
// step is the one of that side and the code hits a front unit.
void FrontPictureClick(Session& session, bool FirstRoll, bool Fighters) {
  TAirToAirStep* step = session.airToAir.get();
  // Codes above 3 do not hit a front unit, so these pictures ignore them; the roll must also be
  // the one that fires on this side.
  if (step == nullptr || step->Roll.FirstRoll != FirstRoll || step->Roll.Result.Result > 3) return;
  TAirCombatData* combat = step->CurrAirCombat();
  if (combat == nullptr) return;
  const TA2ATargets t = TargetsOf(*combat, FirstRoll);
  TAirCombatStack* line = Fighters ? t.Fighters : t.Bombers;
  if (line == nullptr || line->Count() == 0) return;
  ChooseAffectedUnit(session, line->FrontUnit(), Fighters);
}

// Does two things: it makes the viewer the active one if its units may be reordered, and then, on
// a clearing result (5 or 6) against this side, chooses the selected bomber. Activation happens
// even when no choice is pending.
void BomberViewerClick(Session& session, bool FirstRoll, TA2AViewer Viewer) {
  TAirToAirStep* step = session.airToAir.get();
  if (step == nullptr) return;
  const auto v = static_cast<std::size_t>(Viewer);
  step->ActiveViewer = step->Reorderable[v] ? Viewer : TA2AViewer::vrNone;
  if (step->Roll.FirstRoll != FirstRoll || step->Roll.Result.Result < 5) return;
  // The choice comes from the stored selection, so Selected must be set for the clicked row before
  // this runs. An index outside the viewer's list is ignored.
  const std::int32_t selected = step->Selected[v];
  if (selected < 0 || selected >= static_cast<std::int32_t>(step->Viewers[v].size())) return;
  ChooseAffectedUnit(session, step->Viewers[v][static_cast<std::size_t>(selected)], false);
}

}  // namespace

// True ties a control to the first roll, where the attacker's lines are the targets; false ties it
// to the second roll and the defender's lines. The last argument of the picture clicks picks the
// fighter or the bomber line.
void LeadPFPictureClick(Session& session) { FrontPictureClick(session, true, true); }
void LeadPBPictureClick(Session& session) { FrontPictureClick(session, true, false); }
void LeadNFPictureClick(Session& session) { FrontPictureClick(session, false, true); }
void LeadNBPictureClick(Session& session) { FrontPictureClick(session, false, false); }
void ABombersClick(Session& session) { BomberViewerClick(session, true, TA2AViewer::vrAB); }
void DBombersClick(Session& session) { BomberViewerClick(session, false, TA2AViewer::vrDB); }

// --- Effects ----------------------------------------------------------------------------------

void ApplyRollRequest(Session& session, const TRL_ACDi& record) {
  TAirToAirStep* const found = AirToAirStepFor(session);
  if (found == nullptr) return;
  TAirToAirStep& step = *found;
  // Checked before anything is stored, because the byte is cast to TSides below.
  if (record.FiringSide > static_cast<std::uint8_t>(TSides::sdAllied)) {
    return RefuseA2ALine(session, "an air-to-air roll request names no side");
  }
  // Other computers store no roll; they reopen record sending and processing and leave the dice to
  // the master.
  if (!IsMasterComputer(session)) {
    session.GRL().SendGRLOn = true;
    session.GRL().ProcessingGRLsOK = true;
    return;
  }
  // The master rolls in its next step, outside this effect.
  step.RollDue = true;
  // Copies all the roll needs out of the record, since RollForOneSide reads only the step. The
  // factors stay scaled by 1,000,000 until then.
  step.RollDueFirst = record.DefenderFires;
  step.RollDueNoAttack = record.NoRoll;
  step.RollDueSide = static_cast<TSides>(record.FiringSide);
  step.RollDueRLeader = record.FiringMajPow;
  step.RollDueNRLeader = record.TargetMajPow;
  step.RollDueValue = record.FiringFactor;
  step.RollDueOpponent = record.TargetFactor;
  TimerOnA2A(session, step);
}

// Shows a roll and finds who it may hit. A plain miss ends the disposition at once; otherwise the
// deciding power is set and the number of candidates settles the rest: none moves the step on, one
// is identified without a click, and several wait for the deciding player.
void AirCombatResult(Session& session, TSides SideRolled, const TA2ARoll& Rolled) {
  TAirToAirStep* const found = AirToAirStepFor(session);
  if (found == nullptr) return;
  TAirToAirStep& step = *found;
  TAirCombatData* combat = step.CurrAirCombat();
  if (combat == nullptr) return RefuseA2ALine(session, "an air-to-air result with no combat chosen");
  // Refused before the step is touched, so a bad record leaves the grid, the result lines and the
  // stored roll as they were.
  if (Rolled.Displayed > 8 || Rolled.Result.Result > 6 || Rolled.Result.Pilot > 2) {
    return RefuseA2ALine(session, "an air-to-air result out of range");
  }
  session.GRL().ProcessingGRLsOK = false;
  AddResultLine(step, "Air-to-air combat round " + std::to_string(step.A2ACombatRound) + ".", true);
  const bool axisRolled = SideRolled == TSides::sdAxis;
  AddResultLine(step, axisRolled ? "Axis units fire on Allied units." : "Allied units fire on Axis units.",
                false);
  TA2ARoll& roll = step.Roll;
  // The record's roll replaces the old one whole. The line the hit comes from is not known until a
  // unit is identified, so FromFighterStack starts false.
  roll = Rolled;
  roll.RollingSide = SideRolled;
  roll.FromFighterStack = false;
  struct {
    std::uint8_t FiringMajPow, TargetMajPow, Roll, Result1, Result2, State;
  } R{roll.RollerLeader, roll.OpponentLeader, roll.Total, roll.Result.Result, roll.Result.Pilot,
      roll.Displayed};
  step.CurrCombatUnit = nullptr;
  const bool pilots = PilotsRuleOn(session);
  {
    if (step.ResultsGrid.empty()) InitializeCombatResultsGrid(step);
    // Row 0 holds the headers and each round takes two rows, Axis first: round 1 uses rows 1 and
    // 2, round 3 rows 5 and 6. A later round lengthens the grid when its row is not there yet.
    const auto row = static_cast<std::size_t>(2 * step.A2ACombatRound - (axisRolled ? 1 : 0));
    if (step.ResultsGrid.size() <= row) step.ResultsGrid.resize(row + 1);
    step.ResultsGrid[row][4] = std::to_string(R.Roll);
    step.ResultsGrid[row][5] = ResultCodeText(R.State, pilots, roll.PilotSurvives);
  }
  AddResultLine(step,
                "Die roll was " + std::to_string(R.Roll) + ".  " +
                    ResultCodeText(R.State, pilots, roll.PilotSurvives) + " was the result.",
                false);
  const std::string target = A2ASideName(OppositeSide(SideRolled));
  const std::string rollerName = PowerName(session, R.FiringMajPow);
  const std::string opponentName = PowerName(session, R.TargetMajPow);
  // A miss has no unit to identify, so it goes straight to UnitDispositionMade and skips the
  // identification records.
  if (R.State == 4) {
    AddResultLine(step, std::string(A2ASideName(SideRolled)) + " air-to-air combat roll affected no units.",
                  false);
    step.Visible = true;
    ShowAirCombatResults(session, step);
    UnitDispositionMade(session);
    return;
  }
  // No attack (8) is handled as code 4 from here, so it names no decider and ends in the branch
  // for no candidates.
  const std::uint8_t code = R.State == 8 ? 4 : R.Result1;
  // The side fired upon chooses for DX, DA and DC; the roller chooses for AX, AA and AC.
  const bool opponentDecides = code == 1 || code == 3 || code == 6;
  const std::string& decider = opponentDecides ? opponentName : rollerName;
  std::string line;
  switch (code) {
    case 0:
    case 1:
      line = Formatted("%s decides whether to destroy the %s front fighter or bomber", decider, target);
      if (!pilots) {
        line += ".";
      } else {
        static constexpr const char* kPilot[] = {
            " (the pilot survived unless shot down in an unfriendly sea area).",
            " (the pilot survived if shot down over friendly territory).", " (the pilot was killed)."};
        line += kPilot[std::min<std::uint8_t>(R.Result2, 2)];
      }
      break;
    case 2:
    case 3:
      line = Formatted("%s decides whether to abort the %s front fighter or bomber.", decider, target);
      break;
    case 5:
    case 6:
      line = Formatted("%s decides which %s bomber to clear through.", decider, target);
      break;
    default:
      line = "No effect.";
      break;
  }
  AddResultLine(step, line, false);
  // The decider changes only when there is something to decide. A power byte that names no major
  // power leaves it as it was.
  if (code != 4) {
    if (TMajorCountry* power = PowerOf(session, opponentDecides ? R.TargetMajPow : R.FiringMajPow)) {
      session.Game()->ForceDeciderMP = true;
      SetDeciderMajorPower(session, power);
    }
  }
  ShowCombatStepForRoll(session, step);
  step.Candidates = CandidatesFor(*combat, roll);
  // Reached by a no-attack roll, by a clearing result with no bomber present, and when both target
  // lines are missing or empty.
  if (step.Candidates.empty()) {
    step.LPrompt.clear();
    if (code >= 5) AddResultLine(step, "No " + target + " bomber present to clear through.", false);
    step.Visible = true;
    ShowAirCombatResults(session, step);
    // Set to 4 after the real result has been shown, so that PostProcessIdentifiedAffectedUnit
    // sees nothing to dispose of and the master sends its closing record at once.
    roll.Displayed = 4;
    PostProcessIdentifiedAffectedUnit(session, false);
    return;
  }
  if (step.Candidates.size() == 1) {
    TUnit* only = step.Candidates.front();
    step.LPrompt.clear();
    AddResultLine(step, "Only one unit to choose: " + only->Name() + ".", false);
    step.Visible = true;
    ShowAirCombatResults(session, step);
    // Only the master identifies a lone candidate, so the record is made once and not by each
    // computer.
    if (IsMasterComputer(session)) {
      const TA2ATargets t = TargetsOf(*combat, roll.FirstRoll);
      // The lone unit may come from either line, so membership of the fighter line is looked up.
      SendIdentifiedUnit(session, only, t.Fighters != nullptr && t.Fighters->UnitInStack(only));
    } else {
      ResumeGameControl(session, false);
    }
    return;
  }
  step.Visible = true;
  // Only where the decision is made does the prompt appear and ChoosingUnit open the clicks;
  // elsewhere the results are just shown.
  if (DecidedHere(session)) {
    const char* prompt = code <= 1   ? "Click on the %s front fighter or bomber (LARGE image) to destroy that unit."
                         : code <= 3 ? "Click on the %s front fighter or bomber  (LARGE image) to abort that unit."
                                     : "Click on any %s bomber to clear it through.";
    step.LPrompt = Formatted(prompt, target) + (roll.PilotSurvives ? "" : " (pilot killed)");
    step.ChoosingUnit = true;
    return;
  }
  ShowAirCombatResults(session, step);
}

namespace {

// Takes CurrCombatUnit out of its line and lists it with its fate. Callers must set CurrCombatUnit
// and Roll.FromFighterStack first, because the line is picked from that flag and from whether the
// unit is on the attacking side.
void RemoveUnit(TAirToAirStep& step, const std::string& UnitText) {
  TAirCombatData* combat = step.CurrAirCombat();
  TUnit* U = step.CurrCombatUnit;
  if (combat == nullptr || U == nullptr) return;
  const bool attacking = U->Side() == step.AttackingSide;
  TAirCombatLine& line = step.Roll.FromFighterStack ? (attacking ? combat->AFighter : combat->DFighter)
                                                    : (attacking ? combat->ABomber : combat->DBomber);
  if (line) line->DeleteIndexOfRef(U);
  SyncA2AViewers(step);
  // A unit is listed once; if it is already there, its first text stays.
  const bool listed = std::any_of(step.AffectedUnits.begin(), step.AffectedUnits.end(),
                                  [U](const TAffectedUnit& A) { return A.Unit == U; });
  if (!listed) step.AffectedUnits.push_back({U, UnitText});
}

TUnit* RecordA2AUnit(Session& session, std::uint16_t UNum) {
  return RecordedUnit(session, UNum, "air-to-air");
}

std::string ControllerName(const TUnit& U) {
  const TMajorCountry* P = U.ControllingMajorPower();
  return P ? P->Name() : std::string();
}

template <class R>
void SendLoss(Session& session, TUnit& U, bool PilotKilled) {
  TAirToAirStep& step = *session.airToAir;
  R record;
  record.Side = static_cast<std::uint8_t>(U.Side());
  record.Fighter = step.Roll.FromFighterStack;
  // Loss records without a PilotKilled field compile too and simply drop the argument.
  if constexpr (requires { record.PilotKilled; }) record.PilotKilled = PilotKilled;
  record.UNum = static_cast<std::uint16_t>(U.ID);
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

template <class R>
void SendCleared(Session& session, TUnit& U) {
  R record;
  record.Side = static_cast<std::uint8_t>(U.Side());
  record.UNum = static_cast<std::uint16_t>(U.ID);
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

}  // namespace

// Checks the identified unit, stores it in the step and turns the result into its consequence. The
// local code may change on the way, while Roll.Displayed keeps the code the record carried.
void IdentifiedAffectedUnit(Session& session, const TRL_ACIU& record) {
  TAirToAirStep* const found = AirToAirStepFor(session);
  if (found == nullptr) return;
  TAirToAirStep& step = *found;
  TAirCombatData* combat = step.CurrAirCombat();
  if (combat == nullptr) return RefuseA2ALine(session, "an identified unit with no combat chosen");
  std::uint8_t code = record.State;
  // State 4 means that no unit is affected, so none is looked up and the unit number is ignored.
  TUnit* U = code == 4 ? nullptr : RecordA2AUnit(session, record.UNum);
  if (code != 4 && U == nullptr) return;
  if (U != nullptr) {
    // Only a unit the result may hit.
    const std::vector<TUnit*> candidates = CandidatesFor(*combat, step.Roll);
    // This must come before the roll is overwritten below, since CandidatesFor reads
    // Roll.Displayed as AirCombatResult left it.
    if (std::find(candidates.begin(), candidates.end(), U) == candidates.end()) {
      return RefuseA2ALine(session, "an identified unit the air-to-air result cannot hit");
    }
  }
  step.ChoosingUnit = false;
  step.Candidates.clear();
  step.Roll.Displayed = code;
  step.Roll.PilotSurvives = !record.PilotKilled;
  step.Roll.FromFighterStack = record.Fighter;
  step.CurrCombatUnit = U;
  bool pilotKilled = record.PilotKilled;
  if (const auto* plane = dynamic_cast<const TAirUnit*>(U)) {
    const TFlyingBomb bomb = plane->FlyingBomb();
    if (code <= 1 && bomb == TFlyingBomb::afbombBlack) pilotKilled = true;
    // A flying bomb cannot be aborted, so the abort becomes the matching destruction: 2 (AA) turns
    // into 0 (AX) and 3 (DA) into 1 (DX). The afbombBlack kind always costs its pilot.
    if ((code == 2 || code == 3) && bomb != TFlyingBomb::afbombNone) {
      code = static_cast<std::uint8_t>(code - 2);
      if (bomb == TFlyingBomb::afbombBlack) pilotKilled = true;
    }
  }
  const bool master = IsMasterComputer(session);
  switch (code) {
    case 0:
      // The unit is never null in the numbered cases, as only code 4 leaves it so and that goes to
      // the default. The master alone sends the follow-up record.
      if (master) SendLoss<TRL_ACAX>(session, *U, pilotKilled);
      return;
    case 1:
      if (master) SendLoss<TRL_ACDX>(session, *U, pilotKilled);
      return;
    case 2:
      if (master) SendLoss<TRL_ACAA>(session, *U, false);
      return;
    case 3:
      if (master) SendLoss<TRL_ACDA>(session, *U, false);
      return;
    case 5:
    case 6:
      step.Roll.FromFighterStack = false;
      // A cleared bomber is removed here already, so ClearedThroughA2A only has to move the step
      // on. Destroyed and aborted units are removed by their own functions instead.
      RemoveUnit(step, "Cleared");
      if (master) {
        if (code == 5) SendCleared<TRL_ACAC>(session, *U);
        else SendCleared<TRL_ACDC>(session, *U);
      }
      return;
    default:
      PostProcessIdentifiedAffectedUnit(session, false);
      return;
  }
}

namespace {

// The pilot's fate, then the combat goes on with the next disposition.
void FinishA2ADestroyed(Session& session, std::uint16_t UNum, bool PilotKilled) {
  // The pilot's fate is recorded only under the pilots option and only by the master, in the same
  // transaction as what came before. The step moves on in either case.
  if (PilotsRuleOn(session) && IsMasterComputer(session)) {
    if (PilotKilled) {
      TRL_PDie record;
      record.UNum = UNum;
      MakeGRLRecord(session, record, TGRLTransaction::Same, true);
    } else {
      TRL_PLiv record;
      record.UNum = UNum;
      MakeGRLRecord(session, record, TGRLTransaction::Same, true);
    }
  }
  PostProcessIdentifiedAffectedUnit(session, false);
}

}  // namespace

// Takes a destroyed unit out of the combat and, unless it is a temporary carrier plane, out of
// play together with any load that has no other carrier left.
void DestroyedInA2ACombat(Session& session, std::uint16_t UNum, bool FromFighter, bool PilotKilled) {
  TAirToAirStep* const found = AirToAirStepFor(session);
  if (found == nullptr) return;
  TAirToAirStep& step = *found;
  TUnit* U = RecordA2AUnit(session, UNum);
  if (U == nullptr) return;
  // RemoveUnit reads these two, so they are set from the arguments and not left to an earlier
  // stage.
  step.CurrCombatUnit = U;
  step.Roll.FromFighterStack = FromFighter;
  RemoveUnit(step, "Destroyed");
  if (U->IsTempCarrierPlane()) {
    // The carrier's air component is lost: the carrier goes to repair.
    if (TUnit* carrier = U->ParentCarrier()) RecordNavalCombatDamage(session, *carrier);
    FinishA2ADestroyed(session, UNum, PilotKilled);
    return;
  }
  const auto text = [](const TUnit& V) {
    return "  " + V.ViewName() + ", belonging to " + ControllerName(V) +
           ", was destroyed in air-to-air combat.";
  };
  // The check keeps a unit from entering the stack twice.
  if (!step.A2ADestroyStack.UnitInStack(U)) step.A2ADestroyStack.Add(U);
  // Its load: carried by this aircraft alone it goes with it; carried by two
  // only once the other carrier is gone too.
  for (int link = 1; link <= 2; ++link) {
    // The link is asked for only when the unit carries that many, so an aircraft with one load
    // never reads link 2.
    TUnit* cargo = U->TransportingTotal() >= link ? U->GetTransLink(link) : nullptr;
    if (cargo == nullptr || !cargo->AboardTransport()) continue;
    TUnit* other = nullptr;
    for (int c = 1; c <= 2; ++c) {
      TUnit* carrier = cargo->GetTransLink(c);
      if (carrier != nullptr && carrier != U) other = carrier;
    }
    // The load stays in play while its other carrier is on the map and not destroyed. With two
    // aircraft sharing a load, losing the first spares it and losing the second takes it along.
    if (other != nullptr && other->OnMap && !other->Destroyed()) continue;
    if (!step.A2ADestroyStack.UnitInStack(cargo)) step.A2ADestroyStack.Add(cargo);
    cargo->MoveToDestroyStack(text(*cargo), false, true);
  }
  // The aircraft itself goes last, after the loop has read its transport links.
  U->MoveToDestroyStack(text(*U), false, true);
  FinishA2ADestroyed(session, UNum, PilotKilled);
}

// An aborted unit leaves the combat in one of three ways: a temporary carrier plane is deleted, a
// carrier plane lands on a carrier, and any other aircraft returns to base. The first two move the
// step on here; the last leaves that to the return from the digression.
void AbortOneAirUnit(Session& session, std::uint16_t UNum, bool FromFighter) {
  TAirToAirStep* const found = AirToAirStepFor(session);
  if (found == nullptr) return;
  TAirToAirStep& step = *found;
  TUnit* U = RecordA2AUnit(session, UNum);
  if (U == nullptr) return;
  step.CurrCombatUnit = U;
  step.Roll.FromFighterStack = FromFighter;
  RemoveUnit(step, "Aborted");
  if (U->IsTempCarrierPlane()) {
    // The carrier's air component goes back aboard: the plane is deleted
    // alike on every computer, its carrier disorganised outside naval combat.
    const TPhase phase = session.Game()->Phase();
    TUnit* carrier = U->ParentCarrier();
    if (carrier != nullptr && phase != TPhase::pNavalCombatA && phase != TPhase::pNavalCombatD) {
      carrier->ChangeDisOrgStatus(true, true);
    }
    ApplyDeleteUnit(*U);
    ApplyMoveToRemovedPool(*U);
    PostProcessIdentifiedAffectedUnit(session, false);
    return;
  }
  if (U->IsCarrierPlane()) {
    // It lands on a carrier at once, asked on the computer of its power.
    const TMajorCountry* power = U->ControllingMajorPower();
    // Only the computer of the controlling power runs the landing; the step moves on whether or
    // not it ran here.
    if (power != nullptr && power->Local()) LandCarrierAirUnits(session, *U, 0, false);
    PostProcessIdentifiedAffectedUnit(session, true);
    return;
  }
  U->SetAborting(true);
  // A unit already waiting to return to base is not moved there again.
  if (!UnitStacks(session).ReturnToBaseStack.UnitInStack(U)) U->MoveToReturnToBaseStack(true);
  if (IsMasterComputer(session)) {
    // The window is hidden while the return to base is played out;
    // PostProcessIdentifiedAffectedUnit shows it again.
    step.Visible = false;
    StartDigression(session, TDigression::digReturnToBase, TDigressionReturns::drAirReturnToBaseA2A);
  }
}

void ClearedThroughA2A(Session& session) { PostProcessIdentifiedAffectedUnit(session, false); }

// Moves the step from a roll or unit choice to the disposition that belongs to it, first or
// second. EndDig also hands control back to the game, for callers that end a side task.
void PostProcessIdentifiedAffectedUnit(Session& session, bool EndDig) {
  TAirToAirStep* step = session.airToAir.get();
  if (step == nullptr) return;
  step->EngageTimer = false;
  if (EndDig) ResumeGameControl(session, false);
  step->Visible = true;
  switch (step->SubSubPhase) {
    case sspRollDef:
    case ssp1stUnit:
      step->SubSubPhase = ssp1stDisposition;
      break;
    case sspRollAtt:
    case ssp2ndUnit:
      step->SubSubPhase = ssp2ndDisposition;
      break;
    // In any other sub-phase there is nothing to advance, so a repeated call cannot skip a
    // disposition.
    default:
      return;
  }
  ChangeSeqIndex(*step, 4);
  // A unit was affected, so the timer carries the step on. With code 4 there is nothing to wait
  // for and the master closes the disposition at once with TRL_ACUD.
  if (step->Roll.Displayed != 4) {
    step->AirCombatTimerHeld = false;
    TimerOnA2A(session, *step);
  } else if (IsMasterComputer(session)) {
    // Marked before the record is made, so the second disposition already counts as done when the
    // record is handled.
    if (step->SubSubPhase == ssp2ndDisposition) step->Second_Unit_Disposed = true;
    MakeGRLRecord(session, TRL_ACUD{}, TGRLTransaction::New, true);
  }
}

// Gives the pilot back to the power controlling the aircraft. The pilots option is not tested
// here; FinishA2ADestroyed tests it before sending the record.
void PilotLives(Session& session, std::uint16_t UNum) {
  TUnit* U = RecordA2AUnit(session, UNum);
  if (U == nullptr) return;
  if (TMajorCountry* P = U->ControllingMajorPower()) ++P->AvailablePilots;
}

// A carrier plane with nowhere to land is destroyed and its pilot counted as lost this turn. A
// unit with no controlling major power is still destroyed, with no count kept and an empty owner
// name in the message.
void NoCarrierToLandOn(Session& session, std::uint16_t UNum) {
  TUnit* U = RecordA2AUnit(session, UNum);
  if (U == nullptr) return;
  if (TMajorCountry* P = U->ControllingMajorPower()) ++P->Pilots_Lost_This_Turn;
  U->MoveToDestroyStack("  There was no carrier on which " + U->ViewName() + ", belonging to " +
                            ControllerName(*U) + ", could land.",
                        false, true);
}

}  // namespace veltrana
