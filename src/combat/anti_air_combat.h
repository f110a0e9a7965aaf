#pragma once
// Anti-aircraft fire in the air attack hexes of an air mission, one hex at
// a time: the hex's anti-aircraft factors and its bombers give a cell of
// the results table, the computer of the major power that owns the bombers
// rolls its dice, and that power spends the damage points on its bombers
// (destroy, abort, reduce their bombing factors) before OK finishes the
// hex. The combat is the game's (Session::antiAirCombat): the records'
// effects change it alike on every computer; what the window shows here
// (shown or not, the selected bomber, the result memo) is this computer's.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/naval_aa_table.h"
#include "countries/country_types.h"
#include "game/dialog_model.h"
#include "recordlog/records_air_combat.h"
#include "tables/small_point.h"
#include "units/unit_stack.h"

namespace veltrana {

class Session;
class TMajorCountry;
class TStateDigest;
class TUnit;
struct TAirAttackHex;
class AntiAirCombatModel;

namespace anti_air_ids {
inline constexpr const char* kNoEffect = "antiair.noEffect";
inline constexpr const char* kPickDice = "antiair.pickDice";
inline constexpr const char* kDestroyed = "antiair.destroyed";
inline constexpr const char* kAborted = "antiair.aborted";
inline constexpr const char* kReduced = "antiair.reduced";
inline constexpr const char* kAvoided = "antiair.avoided";
}  // namespace anti_air_ids

// The loss a record 159 applies.
enum class TAntiAirLoss : std::uint8_t { aalDestroy, aalAbort, aalReduce };

class TAntiAirCombat {
 public:
  TAntiAirCombat();

  // --- Game state: alike on every computer -------------------------------------------
  // The air attack hex being resolved (index into Session::airAttackHexes).
  std::int32_t CurrAntiAirCombat = 0;
  // The hex has its dice due: record 128 came and the bombing power's
  // computer has yet to roll them (outside the record's effect).
  bool FireDue = false;
  bool ATPhase = false;
  std::uint16_t Damage = 0;
  TSides AABombingSide = TSides::sdNone;
  TSides AAFiringSide = TSides::sdNone;
  bool AffectedUnitChosen = false;
  TSides Bombing_Side = TSides::sdNone;
  TMajorCountry* Bombing_MP = nullptr;
  TUnitStack CurrAntiAirCombatStack;

  // --- This computer's window -------------------------------------------------------------
  bool Visible = false;
  bool ShowDamage = true;
  TUnit* CurrBomber = nullptr;
  std::vector<std::string> ResultMemo;
  std::shared_ptr<AntiAirCombatModel> Dialog;
};

// --- The driver of the anti-aircraft subphases ----------------------------------------
// An air attack hex from the one being resolved on, whose combat was not
// avoided, still has a land unit in or next to it that may fire at it.
bool AnyAirAttackHexLeft(Session& session);
// Steps to the next hex with anti-aircraft factors whose combat was not
// avoided and prepares it; the master records 128 for it. With none left
// the combat goes and the next air subphase is set. A port attack's hex,
// which asks for surprise first (127), is refused before its record.
void NextAntiAirCombat(Session& session);
// The combat, made when a record needs it and there is none.
TAntiAirCombat& AntiAirCombatFor(Session& session);
// A naval combat's anti-aircraft step (NCspAntiAirD, NCspAntiAirA), on
// every computer: one day hex at the combat's place with the firing side's
// factors, the bombers under fire, and the master's 127.
void StartNavalAntiAir(Session& session);
// The step is over here: the next subphase is set (a record), whose
// application closes the step on every computer (CloseNavalAntiAir) and
// marks the bombing side's anti-aircraft damage done.
void FinishNavalAntiAir(Session& session);
void CloseNavalAntiAir(Session& session);
// The computer that steps an air mission's anti-aircraft fire from hex to
// hex and records it: in a game on several computers the bombing side's
// (its player takes the losses and presses OK), else the master.
bool AntiAirStepsHere(const Session& session);
// An air mission leaves its anti-aircraft subphase (a record's effect, on
// every computer): the combat goes alike everywhere, the hex fired at last
// spent.
void CloseAirMissionAntiAir(Session& session);
// Fills the combat for the hex Index from the game as it stands.
void InitializeAntiAirCombat(Session& session, std::int32_t Index);
// The control step's part: the bombing power's computer rolls the dice
// due and records 158.
void AntiAirControlStep(Session& session);

// "<hex's location> (Night)": the location text of the hex being resolved.
std::string AntiAirLocationText(const Session& session, const TAirAttackHex& Hex);

// --- Queries ---------------------------------------------------------------------------------
// Finds the major power that decides the losses (and makes it the unit
// filters' current power); false outside the two anti-aircraft subphases.
bool SetBombing_MP(Session& session);
// The power SetBombing_MP would find, nothing set.
TMajorCountry* BombingMajorPower(Session& session, const TAntiAirCombat& Combat);
// The major power is played on this computer.
bool AntiAirPowerLocal(const Session& session, const TMajorCountry* MajorPower);
struct TAntiAirButtons {
  bool OK = false;
  bool Destroy = false;
  bool Abort = false;
  bool Reduce = false;
};
// The buttons as this computer shows them for the selected bomber.
TAntiAirButtons AntiAirButtonStates(const Session& session);

// --- The player's actions (on the deciding computer) -------------------------------------
void AntiAirLossButtonClick(Session& session, TAntiAirLoss Button);
// Finishes the hex: its factors are spent, the next hex is due.
void AntiAirOKButClick(Session& session);

// --- Record effects (on every computer) ----------------------------------------------------
void SurpriseQueryAA(Session& session, const TRL_ACSu& record);
void SurpriseDecisionAA(Session& session, const TRL_ACSD& record);
void AntiAirDamage(Session& session, const TRL_PoAR& record);
void AntiAirDestroyUnitChange(Session& session, const TRL_AADm& record);
// The aborted bomber's return to base is over: the losses go on.
void ReturnFromAntiAirAbort(Session& session);
// The end of the return to base of a port attack avoided in its
// anti-aircraft step: the hex is finished.
void ReturnFromAvoidedAntiAir(Session& session);

// The combat's part of the game's digest.
void DigestAntiAirCombat(TStateDigest& d, const Session& session);

// --- The dialog's model ------------------------------------------------------------------------
class AntiAirCombatModel : public TDialogModel {
 public:
  // Game dialog 22.
  static constexpr int kDialogNumber = 22;

  explicit AntiAirCombatModel(Session& session) : FSession(session) {}
  void ShowChanges() const { Notify(); }

  std::string Caption() const { return "Assign Losses due to Anti-Aircraft Fire"; }
  // The window shows on this computer (it hides while a bomber returns to
  // base, or while the dice are picked).
  bool Shown() const;
  std::string DestroyCaption() const;
  std::string AbortCaption() const;
  bool ReduceVisible() const;
  std::string LocationLabel() const;
  std::string DamageText() const;
  std::vector<const TUnit*> Units() const;
  // The line under each unit: its reduction with "Show Damage", else its section.
  std::string UnitLine(const TUnit& U) const;
  std::int32_t SelectedIndex() const;
  std::vector<std::string> ResultMemo() const;
  bool SectionButtonsVisible() const;
  TAntiAirButtons Buttons() const { return AntiAirButtonStates(FSession); }

  void UnitClicked(std::int32_t Index);
  void ShowDamageClicked(bool ShowDamage);
  void DestroyClicked() { AntiAirLossButtonClick(FSession, TAntiAirLoss::aalDestroy); }
  void AbortClicked() { AntiAirLossButtonClick(FSession, TAntiAirLoss::aalAbort); }
  void ReduceClicked() { AntiAirLossButtonClick(FSession, TAntiAirLoss::aalReduce); }
  void OKClicked() { AntiAirOKButClick(FSession); }

 private:
  const TAntiAirCombat* Combat() const;
  Session& FSession;
};

}  // namespace veltrana
