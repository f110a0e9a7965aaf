#pragma once
// Assigning the losses of a naval fire or of an air attack on a port (game
// dialog 31, "Assign Naval Combat Losses"). The fire's result says how many
// ships are destroyed, damaged and aborted; one result at a time a major
// power picks a target, a ten-sided die is rolled against the ship's current
// defence and the outcome is combined with what the ship already suffered.
//
// The model runs on every computer: the fire's record (201 to 204) opens it,
// the target records (205 to 209) update it, and only the deciding power's
// computer offers the buttons and builds them. Its timer is one deferred
// step per control tick (NavalCombatResultsControlStep). OK - Done builds the
// final records on the master computer, then each computer acknowledges.
//
// A port attack opens the same model (OpenNavalCombatResults with PortAttack
// set and the attacked hex): its choices alternate between the attacker and
// the port's controller, and disrupted ships start as aborted.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/naval_aa_table.h"
#include "countries/country_types.h"
#include "game/dialog_model.h"
#include "tables/sides.h"
#include "tables/small_point.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

class Session;
class TMajorCountry;
class TUnit;

// The kind of a result: which button assigns it.
enum class TNavalResultKind : std::uint8_t { nrDestroy, nrDamage, nrAbort };

// --- The rules of one hit ----------------------------------------------------------------

// What a hit does to a ship that already suffered Present.
TNavalUnitDamage EffectedNavalDamage(TNavalUnitDamage Attempted, TNavalUnitDamage Present);
// What the die makes of a result of Kind against Defence. A Destroy that
// fails, or the second convoy point of a chain, damages; ChainPending is
// cleared when used (and by any Damage).
TNavalUnitDamage AttemptedNavalDamage(TNavalResultKind Kind, std::int32_t Die,
                                      std::int32_t Defence, bool Convoy, bool& ChainPending);
// The die that is not rolled: 1 at defence 0, 10 at defence 10 (unless
// RollsAtTen, the bottomed ships' port attack case). Empty: roll.
std::optional<std::int32_t> NavalLossDieWithoutRoll(std::int32_t Defence, bool RollsAtTen);
// "Destroyed", "1/2 Abort" and the like; a port attack says "Dsorg".
const char* NavalDamageText(TNavalUnitDamage D, bool PortAttack);
// Points a convoy keeps in the hit unit (the rest split off untouched), 0
// when it does not split; and whether that point is then destroyed.
std::uint8_t ConvoyPointsKeptByHit(TNavalUnitDamage Effected);

// --- The dialog ------------------------------------------------------------------------------

struct TNavalResultLine {
  std::string Possible;  // "Destroy", "Damage" or "Abort"
  std::string Choice;    // the choosing side
  std::string Target;
  std::string Def;
  std::string Die;
  std::string Effect;
  std::string Cumulative;
};

class NavalCombatResultsModel : public TDialogModel {
 public:
  static constexpr int kDialogNumber = 31;
  static constexpr const char* kCaption = "Assign Naval Combat Losses";
  static constexpr const char* kNoViableTarget = "No viable target.";

  NavalCombatResultsModel(Session& session, bool PortAttack, TSmallPoint Location);

  bool PortAttack() const { return FPortAttack; }
  TSmallPoint NCLocation() const { return FNCLocation; }
  TSides TargetSide() const { return FTargetSide; }
  // Fills the viewer with the target side's ships the step may hit.
  void SetTargetSide(TSides Side);
  // The counts of the fire's record and its text; the form is shown again:
  // OK disabled, the buttons hidden, the acknowledgements cleared.
  void Show(const TNavalCombatResult& Res);

  const TNavalCombatResult& Res() const { return FRes; }
  std::int32_t NCResultCount() const { return FRes.NCX + FRes.NCD + FRes.NCA; }
  std::int32_t ChooseTargetNumber() const { return FChooseTargetNumber; }
  const std::vector<TNavalResultLine>& Lines() const { return FLines; }
  // The viewer's ships, in the combat's damage order.
  const std::vector<TUnit*>& Targets() const { return FViewer; }
  std::int32_t SelectedIndex() const { return FSelected; }
  TUnit* Selected() const;
  void Select(std::int32_t Index);

  TMajorCountry* ALeader() const { return FALeader; }
  TMajorCountry* DLeader() const { return FDLeader; }
  TMajorCountry* Decider() const { return FDecider; }
  std::string DamageRisks;
  std::string FormCaption;
  bool ReadOnly = false;
  bool ButtonsVisible = false;
  bool NoteVisible = false;
  bool OKEnabled = false;
  // The deferred step is due at the next control tick.
  bool TimerOn = false;
  // The winner is buying select target: the step waits for its record.
  bool WaitingForSurprise = false;

  // Whether U may take the current result as Kind.
  bool Eligible(const TUnit& U, TNavalResultKind Kind) const;
  bool ButtonEnabled(TNavalResultKind Kind) const;
  // Eligible targets that may still take a result now.
  std::int32_t ViableTargets() const;

  // One run of the timer.
  void TimerStep();
  // The decider's buttons on the selected ship.
  void DestroyClick() { Choose(TNavalResultKind::nrDestroy); }
  void DamageClick() { Choose(TNavalResultKind::nrDamage); }
  void AbortClick() { Choose(TNavalResultKind::nrAbort); }
  void Choose(TNavalResultKind Kind);
  // OK - Done: the master records the final state of every ship, then
  // the dialog closes and this computer acknowledges.
  void OKClick();
  // Closing from the title bar: refused while OK - Done is disabled.
  bool CanClose() const { return OKEnabled; }

  // Record effects, every computer.
  void UnitChosen(TNavalResultKind Kind, TUnit& U);
  void RollMade(TUnit& U, std::uint8_t Die);
  void UpdateCumulative(TUnit& U, TNavalUnitDamage Attempted, TNavalUnitDamage Effected,
                        bool Advance);

 private:
  Session& session_;
  bool FPortAttack = false;
  TSmallPoint FNCLocation;
  TSides FTargetSide = TSides::sdNone;
  TSides FAttSide = TSides::sdNone;
  std::vector<TUnit*> FTargetStack;
  std::vector<TUnit*> FViewer;
  std::int32_t FSelected = -1;
  TNavalCombatResult FRes;
  TMajorCountry* FALeader = nullptr;
  TMajorCountry* FDLeader = nullptr;
  TMajorCountry* FDecider = nullptr;
  std::int32_t FChooseTargetNumber = 1;
  std::int32_t FCombatGridLineNumber = 1;
  std::vector<TNavalResultLine> FLines;
  bool FChainPending = false;
  bool FFirstRun = true;

  std::uint8_t SubPhase() const;
  bool SubmarineAttackStep() const;
  bool NavalAirStep() const;
  bool SelectTargetBought() const;
  TMajorCountry* DeciderNow() const;
  void SwitchDecider();
  bool PassesViewer(const TUnit& U) const;
  void FillStacks();
  void FillViewer();
  void SortByDamage(std::vector<TUnit*>& Units) const;
  TNavalResultLine* CurrentLine();
  void NoViableTarget();
  bool AutomaticConvoyChoice() const;
  void ChooseUnit(TNavalResultKind Kind, TUnit& U, bool SecondPass);
  TUnit* SecondConvoy(const TUnit& Hit);
  void RecordFinalStates();
};

// The fire's record came (201 to 204; a port attack's 201 only refreshes
// an open model): the model is made if needed and shown.
void OpenNavalCombatResults(Session& session, const TNavalCombatResult& Res, TSides FiringSide,
                            bool PortAttack, TSmallPoint PortHex);
// The model's timer, run by the control step.
void NavalCombatResultsControlStep(Session& session);
// The open model, null when none.
NavalCombatResultsModel* NavalCombatResults(Session& session);
// A select target purchase was recorded (or refused): the waiting model
// goes on. True when a model was waiting.
bool NavalCombatResultsSurpriseAnswered(Session& session);

}  // namespace veltrana
