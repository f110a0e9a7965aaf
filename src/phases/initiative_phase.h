#pragma once
// The initiative phase (pInitiative). Each side rolls a die modified by the
// initiative track; the higher total has the initiative and a tie goes to
// the side that did not hold it. The leader of the losing side may ask once
// for a reroll, which moves the track one box against it. The leader of the
// side with the initiative then says who moves first. In the scenario's
// first turn the scenario's data fixes the initiative and, where it says
// so, who moves first.
//
// Every die is rolled by the master computer in a control step and travels
// in record 88; a reroll request (record 89) is only noted by its effect and
// rolled at the master's next step; the leader's computer asks who moves
// first in a control step and sends the answer in record 90, whose effect
// ends the phase. The effects change the phase's state alike everywhere and
// only tell the view; the dialogs are the phase's models (initiative_form.h,
// move_first_form.h).

#include <cstdint>
#include <memory>

#include "countries/country_types.h"
#include "game/phase_obj.h"

namespace veltrana {

class Session;
class TInitiativeForm;
class TMoveFirstForm;
class TMajorCountry;
struct TRL_InRo;
struct TRL_IRRR;
struct TRL_Frst;

class TPhaseInitiative : public TPhaseObj {
 public:
  TPhaseInitiative() : TPhaseObj(TPhase::pInitiative) {}
  void Initialize() override;
  void Process() override;
  void TerminateMajorPower(TMajorCountries MajPow) override;
  void Digest(TStateDigest& digest) const override;

  // The reroll question is settled: a reroll was made or refused, or nobody
  // may reroll.
  bool Rerolled = false;
  // The side that held the initiative when the phase began; it loses ties.
  TSides OldInitiative = TSides::sdNone;
  bool WhoGoesFirstSet = false;
  bool WhoHasInitiativeSet = false;
  // The side whose reroll request (record 89) waits for the master's dice;
  // sdNone for none.
  TSides RerollAskedBy = TSides::sdNone;
  // Major powers that still have to close the initiative dialog before the
  // phase may end.
  TMajorCountrySet MPsViewingForm = 0;

  // What this computer shows, not game state: the initiative dialog was
  // shown again by Process; the dialog was opened by the phase (decision
  // mode) or for information; the two dialogs while they are open.
  bool SawInitiativeForm = false;
  bool InitiativeDecisionMode = false;
  std::shared_ptr<TInitiativeForm> Form;
  std::shared_ptr<TMoveFirstForm> MoveFirst;

  // After the first roll: the leader that may ask for a reroll decides;
  // when neither may, the initiative is final and the move-first question
  // comes (the rules' half of the dialog's DisplayChoices).
  void OfferReroll(Session& session);
  // The initiative is known: who moves first is asked next, or, when that
  // is known too, the phase only waits for the viewers.
  void InitiativeDone(Session& session);
  // The leader of the side with the initiative becomes the sole decider of
  // who moves first (in hot seat the keyboard goes to it).
  void AskWhoMovesFirst(Session& session);
};

// The initiative phase's object of the session's game; null without a game.
TPhaseInitiative* InitiativePhase(Session& session);

// The leader of a side (the first-ranked major power); null for none.
TMajorCountry* SideLeader(const Session& session, TSides Side);

// The dice modifiers of a track box, and the side that wins a roll: the
// higher total, a tie to the side other than OldInitiative.
std::uint8_t AxisInitiativeModifier(std::uint8_t Bonus);
std::uint8_t AlliedInitiativeModifier(std::uint8_t Bonus);
TSides InitiativeWinner(std::uint8_t AxisTotal, std::uint8_t AlliedTotal, TSides OldInitiative);

// A leader may ask for a reroll: the scenario's first turn excepted, the
// side without the initiative, while the track is not yet at its far end
// for it.
bool SideMayReroll(const Session& session, TSides Side);

// The master computer's dice for the reroll Side asked for: both dice again
// with the track one box against Side, record 88.
void ExecuteInitiativeReroll(Session& session, TSides Side);

// Opens the initiative dialog on this computer (game dialog 8): the phase's
// in decision mode, else one for information.
void ShowInitiativeForm(Session& session, bool DecisionMode);

// The effects of records 88, 89 and 90, on every computer.
void ApplyInRo(Session& session, const TRL_InRo& record);
void ApplyIRRR(Session& session, const TRL_IRRR& record);
void ApplyFrst(Session& session, const TRL_Frst& record);

}  // namespace veltrana
