/*
 * Puts the naval combat questions to the player (sections to include, combat type, fight or abort)
 * and turns the answers into game records. AskNavalCombatChoice decides whether this computer
 * opens the window; the form then derives its texts, unit lists and buttons from the current
 * combat. Once it is closed, NavalCombatChoiceClosed takes the form out of the session view and
 * makes the record that fits the choice. An abort decision is applied by
 * ApplyNavalCombatAbortDecision, which accepts one per side and round, makes a record for each
 * aborting unit and has the master computer set the next subphase.
 */
#include "combat/naval_type_choice.h"

#include <algorithm>

#include "game/naval_combat_hex.h"
#include "combat/naval_combat_step.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "game/weather.h"
#include "phases/phase_steps.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_naval_combat.h"
#include "savegame/phase_texts.h"
#include "game/dialog_manager.h"
#include "game/questions.h"
#include "units/unit.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "world/sea_area.h"
#include "world/surprise_hexes.h"

namespace veltrana {

using enum TNavalCombatChoice;
using enum TNavalCombatSubPhase;

namespace {

std::string NTCFormat(std::string_view Pattern, std::initializer_list<std::string> Args) {
  return NCFormat(Pattern, Args);
}

// The modified total comes first with the bare roll in brackets: a roll of 5 with modifier 2 reads
// "7 (5)", and with modifier 0 just "5".
std::string NTCRollText(const TNavalCombatHex& combat, TSides Side) {
  const std::size_t s = SideIndex(Side);
  const std::int32_t roll = combat.SearchRoll[s];
  const std::int32_t modifier = combat.SearchRollModifier[s];
  if (modifier == 0) return std::to_string(roll);
  return std::to_string(roll + modifier) + " (" + std::to_string(roll) + ")";
}

// Gives sdNone when there is no local power.
TSides NTCLocalSide(const Session& session) {
  const TMajorCountry* local = session.Game()->LocalMajorPower();
  return local != nullptr ? local->Side() : TSides::sdNone;
}

}  // namespace

// Works without a current combat too: the texts that depend on it stay blank. The sections must be
// settled before FillViewers and UpdateButtons run at the end, since both read them.
TNavalCombatIncludeTypeForm::TNavalCombatIncludeTypeForm(Session& session,
                                                         TNavalCombatChoice Choice)
    : session_(session), FChoice(Choice) {
  const TNavalCombatHex* combat = CurrNavalCombat(session_);
  const TKROVGame& game = *session_.Game();
  const std::string area =
      combat != nullptr && combat->NCHSeaArea != nullptr ? combat->NCHSeaArea->GetName() : "";
  const TMajorCountry* local = game.LocalMajorPower();
  const std::string country = local != nullptr ? local->GetName() : "";
  if (combat != nullptr) {
    // The sections stored in the combat; for nccInclude they are replaced further down by the
    // sections that hold eligible units.
    FSections = combat->IncludedSections[SideIndex(combat->LosingSide)];
    LWRollLab = NTCFormat("%s search roll:", {std::string(SideName(combat->WinningSide))});
    LWRoll = NTCRollText(*combat, combat->WinningSide);
    LLRollLab = NTCFormat("%s search roll:", {std::string(SideName(combat->LosingSide))});
    LLRoll = NTCRollText(*combat, combat->LosingSide);
    if (combat->NCHSeaArea != nullptr) LWeather = WeatherName(combat->NCHSeaArea->SeaAreaWeather());
  }
  ASWChartVisible = OptionOn(session_, TOptionalRule::Seawrack);
  // The texts of the use.
  const std::uint8_t sub = game.FNCSubPhase;
  const auto subphase = static_cast<TNavalCombatSubPhase>(sub);
  // The two air support subphases are shown by their own name alone; for the others the phase name
  // goes in front.
  const std::string subText =
      subphase == NCspNavalAirSupportA || subphase == NCspNavalAirSupportD
          ? std::string(NavalCombatSubPhaseName(sub))
          : std::string(PhaseName(game.Phase())) + ": " + std::string(NavalCombatSubPhaseName(sub));
  std::string title;
  switch (FChoice) {
    case nccInclude:
      title = "Choose Sea Box Sections to Include in the Naval Combat In %s (%s)";
      SecIncludeVisible = true;
      break;
    case nccAbort:
      title = "Decide whether or not to Abort the Naval Combat in %s (%s)";
      break;
    case nccShowIncluded:
      title = "Units Included in the Naval Combat in %s (%s)";
      SecIncludeVisible = true;
      break;
    case nccChooseType:
    case nccAir:
    case nccSub:
      title = "Choose Naval Combat Type for the Naval Combat in %s (%s)";
      // nccAir and nccSub share this title but are answered with Yes or No, so the list of types
      // is shown for nccChooseType alone.
      NavCombatTypeVisible = FChoice == nccChooseType;
      break;
  }
  Caption = NTCFormat(title, {area, country});
  PromptLab = Caption;
  SubphaseLab = "Naval combat subphase is " + subText;
  if (NavCombatTypeVisible && combat != nullptr) {
    const TSurpriseHex* hex = game.CurrSurpriseHex;
    // A surprise hex with ChooseCombatType set lifts the legality test for both types. Surface
    // combat has no such flag, because CombatTypeClick does not refuse it.
    const bool free = hex != nullptr && hex->ChooseCombatType;
    const TSides side = NTCLocalSide(session_);
    RNavalAirEnabled = free || combat->LegalCombatType(session_, side, TNavalCombatType::ncAir);
    RSubmarineEnabled = free || combat->LegalCombatType(session_, side, TNavalCombatType::ncSub);
  }
  const char* units = FChoice == nccAbort ? "%s units in sea area" : "%s units included in combat";
  if (combat != nullptr) {
    LWUnits = NTCFormat(units, {std::string(SideName(combat->WinningSide))});
    LLUnits = NTCFormat(units, {std::string(SideName(combat->LosingSide))});
  }
  if (FChoice == nccAbort) {
    YesCaption = "Fight";
    NoCaption = "Abort";
    SecIncludeVisible = false;
    NavCombatTypeVisible = false;
    SearchRollsVisible = false;
  }
  LType = FChoice == nccAir   ? "Choose a naval air combat?"
          : FChoice == nccSub ? "Choose a submarine combat?"
          : FChoice == nccAbort ? NTCFormat("Continue the naval combat in %s?", {area})
                                : std::string();
  // Shown.
  if (FChoice == nccInclude && combat != nullptr) {
    // Starts with each section ticked that holds a losing-side unit able to take part; the other
    // boxes are disabled. Bit s stands for section s, so units in sections 0 and 2 give 1 + 4 = 5.
    FSections = 0;
    const TUnitStack* stack = combat->NCHStack();
    for (int s = 0; s < 5; ++s) {
      const bool any = stack != nullptr && stack->HasUnit([&](const TUnit& u) {
        return u.Section() == s && combat->UnitIncluded(session_, combat->LosingSide, u, false, true);
      });
      Sections[static_cast<std::size_t>(s)] = {any, any};
      if (any) FSections = static_cast<std::uint8_t>(FSections | (1U << s));
    }
  } else if (FChoice == nccShowIncluded) {
    SecIncludeCaption = "Units Included From";
    // The boxes are for reading here, and CSectionClick ignores a disabled box.
    for (TBox& box : Sections) box.Enabled = false;
  }
  FillViewers();
  UpdateButtons();
  // Until a button is pressed the result is No, which for nccAbort means leaving the combat.
  ModResult = kNo;
}

void TNavalCombatIncludeTypeForm::SetLosingSideSections(std::uint8_t Value) {
  // An unchanged value returns early, which saves rebuilding both unit lists.
  if (Value == FSections) return;
  FSections = Value;
  FillViewers();
  UpdateButtons();
}

// Decides whether a unit is listed for a side. The abort question lists units that face an enemy,
// whether included or not; the others list included units. In the include window the losing side
// is tested against the ticks on screen, which are not yet recorded.
bool TNavalCombatIncludeTypeForm::Passes(const TUnit& U, TSides Side) const {
  const TNavalCombatHex* combat = CurrNavalCombat(session_);
  if (combat == nullptr || U.Side() != Side) return false;
  const TUnitStack* stack = combat->NCHStack();
  bool listed = false;
  if (FChoice == nccAbort) {
    listed = stack != nullptr && stack->EnemyNavalCombatUnitStack(U);
  } else if (FChoice == nccInclude && Side == combat->LosingSide) {
    // This window's own sections.
    listed = ((FSections >> U.Section()) & 1U) != 0 &&
             combat->UnitIncluded(session_, Side, U, false, true);
  } else {
    listed = combat->UnitIncluded(session_, Side, U, true, true);
  }
  if (!listed) return false;
  // In the return to base phases a unit is listed only if it stays at sea or belongs to the stack
  // now moving.
  const TPhase phase = session_.Game()->Phase();
  if (phase == TPhase::pReturnToBaseA || phase == TPhase::pReturnToBaseD) {
    const TUnitStack* moving = UnitStacks(session_).CurrentMovingStack();
    return U.StayingAtSea() || (moving != nullptr && moving->UnitInStack(&U));
  }
  return true;
}

void TNavalCombatIncludeTypeForm::FillViewers() {
  WinningUnits.clear();
  LosingUnits.clear();
  const TNavalCombatHex* combat = CurrNavalCombat(session_);
  const TUnitStack* stack = combat != nullptr ? combat->NCHStack() : nullptr;
  // A stack is found only through a combat, so the null test on the stack also covers the uses of
  // combat in the loop.
  for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
    TUnit* u = stack->GetItem(i);
    if (u == nullptr) continue;
    if (Passes(*u, combat->WinningSide)) WinningUnits.push_back(u);
    if (Passes(*u, combat->LosingSide)) LosingUnits.push_back(u);
  }
  Notify();
}

void TNavalCombatIncludeTypeForm::UpdateButtons() {
  const TNavalCombatHex* combat = CurrNavalCombat(session_);
  switch (FChoice) {
    case nccInclude: {
      // In the first round of an interception's combat OK may be pressed with no section ticked;
      // otherwise at least one is needed.
      const bool interception = NavalInterceptionInProgress(session_) && combat != nullptr &&
                                combat->CombatRound == 1;
      OKVisible = interception || FSections != 0;
      YesNoVisible = false;
      LSurprise.clear();
      LSurpriseLab.clear();
      break;
    }
    case nccChooseType:
      // OK appears once a type is picked, so the window cannot be answered without one.
      OKVisible = RNavalAir || RSubmarine || RSurface;
      YesNoVisible = false;
      break;
    case nccAir:
    case nccSub:
    case nccAbort:
      OKVisible = false;
      YesNoVisible = true;
      break;
    case nccShowIncluded:
      OKVisible = true;
      YesNoVisible = false;
      LSurprise.clear();
      LSurpriseLab.clear();
      break;
  }
  if (FChoice == nccAbort) {
    LSurprise.clear();
    LSurpriseLab.clear();
  }
  // The surprise points matter for choosing a type, so they are filled in for these three choices;
  // without a current surprise hex the text is "None".
  if (FChoice == nccChooseType || FChoice == nccAir || FChoice == nccSub) {
    if (const TSurpriseHex* hex = session_.Game()->CurrSurpriseHex) {
      LSurprise = std::to_string(hex->SurprisePointsAvail);
      const TMajorCountry* winner = session_.countries->Major(hex->WinningMajorPower);
      if (winner != nullptr) {
        LSurpriseLab = NTCFormat("%s surprise points:", {std::string(SideName(winner->Side()))});
      }
    } else {
      LSurprise = "None";
    }
  }
  Notify();
}

void TNavalCombatIncludeTypeForm::CSectionClick(int Section, bool Checked) {
  if (Section < 0 || Section > 4 || !Sections[static_cast<std::size_t>(Section)].Enabled) return;
  Sections[static_cast<std::size_t>(Section)].Checked = Checked;
  // Unticking section 2 of a value of 5 gives 5 & ~4 = 1; ticking it again gives 5. The setter
  // then refreshes the lists and the OK button.
  const auto bit = static_cast<std::uint8_t>(1U << Section);
  SetLosingSideSections(static_cast<std::uint8_t>(Checked ? (FSections | bit) : (FSections & ~bit)));
}

void TNavalCombatIncludeTypeForm::CombatTypeClick(TNavalCombatType Type) {
  if ((Type == TNavalCombatType::ncAir && !RNavalAirEnabled) ||
      (Type == TNavalCombatType::ncSub && !RSubmarineEnabled)) {
    return;
  }
  // The three flags act as one group: setting one clears the other two. A refused click leaves the
  // earlier choice as it was.
  RNavalAir = Type == TNavalCombatType::ncAir;
  RSubmarine = Type == TNavalCombatType::ncSub;
  RSurface = Type == TNavalCombatType::ncSurface;
  UpdateButtons();
}

void TNavalCombatIncludeTypeForm::YesButClick() {
  if (!YesNoVisible) return;
  ModResult = kYes;
  Close();
}

void TNavalCombatIncludeTypeForm::NoButClick() {
  if (!YesNoVisible) return;
  ModResult = kNo;
  Close();
}

void TNavalCombatIncludeTypeForm::OKButClick() {
  if (!OKVisible) return;
  ModResult = kOK;
  Close();
}

void TNavalCombatIncludeTypeForm::CloseBox() {
  // The title bar works only while some button is shown, so an include window that needs a section
  // stays open until one is ticked. For the include and type choices the result is not looked at
  // afterwards, and closing this way records the current selection just as OK does.
  if (!OKVisible && !YesNoVisible) return;
  ModResult = kNo;
  Close();
}

// --- Asking and answering --------------------------------------------------------------------

void AskNavalCombatChoice(Session& session, TNavalCombatChoice Choice) {
  TKROVGame& game = *session.Game();
  if (Choice == nccShowIncluded) {
    // Every computer whose player has units in the combat shows them.
    const TNavalCombatHex* combat = CurrNavalCombat(session);
    const TUnitStack* stack = combat != nullptr ? combat->NCHStack() : nullptr;
    const bool ours = stack != nullptr && stack->HasUnit([](const TUnit& u) {
      const TMajorCountry* m = u.ControllingMajorPower();
      return m != nullptr && m->Local();
    });
    if (ours) {
      session.view.navalCombatChoice = std::make_shared<TNavalCombatIncludeTypeForm>(session, Choice);
      OpenGameDialog(session, TNavalCombatIncludeTypeForm::kDialogNumber);
    } else {
      // With no form in the view the closing step falls back to nccShowIncluded, so the master
      // still moves the combat on when its own player has no units in it.
      NavalCombatChoiceClosed(session);
    }
    return;
  }
  const TMajorCountry* decider = FirstMajorCountryIn(session, game.DeciderMPGroup());
  // The question belongs to the computer of the deciding power; the others open nothing, and in
  // internet play they resume game control.
  if (decider == nullptr || !decider->Local()) {
    if (InternetPlay(session)) ResumeGameControl(session, false);
    return;
  }
  // The switch must come before the form is built, because the form reads the local power for its
  // title and for the legal combat types.
  if (session.GRL().GameMode == 1) {
    ChangeLocalMajorPower(session, session.countries->Major(decider->Value));
  }
  session.view.navalCombatChoice = std::make_shared<TNavalCombatIncludeTypeForm>(session, Choice);
  OpenGameDialog(session, TNavalCombatIncludeTypeForm::kDialogNumber);
}

void NavalCombatChoiceClosed(Session& session) {
  // The form leaves the view before any record is made, and the local pointer keeps it alive so
  // that its answers can still be read below.
  std::shared_ptr<TNavalCombatIncludeTypeForm> form = std::move(session.view.navalCombatChoice);
  session.view.navalCombatChoice.reset();
  TKROVGame* game = session.Game();
  if (game == nullptr || session.control.ClosingGame) return;
  TNavalCombatHex* combat = CurrNavalCombat(session);
  if (combat == nullptr) return;
  const TMajorCountry* local = game->LocalMajorPower();
  const std::uint8_t by = local != nullptr ? local->ID : 0;
  // A missing form counts as nccShowIncluded, the one choice below that does not read the form.
  const TNavalCombatChoice choice = form != nullptr ? form->NavalCombatChoice() : nccShowIncluded;
  const int result = form != nullptr ? form->ModResult : TNavalCombatIncludeTypeForm::kNo;
  // Way is 2 when the type came from the list of types and 1 when it followed from a Yes or No
  // question.
  const auto type = [&](TNavalCombatType T, std::uint8_t Way) {
    TRL_NCTy record;
    record.By = by;
    record.CombatType = static_cast<std::uint8_t>(T);
    record.SurfaceForced = Way;
    MakeGRLRecord(session, record, TGRLTransaction::New, true);
  };
  const auto point = [&](std::uint8_t P) {
    TRL_NCTD record;
    record.By = by;
    record.DecisionPoint = P;
    MakeGRLRecord(session, record, TGRLTransaction::New, true);
  };
  switch (choice) {
    case nccInclude: {
      TRL_NCPB record;
      record.By = by;
      // The chooser picks among the enemy's sections, so the record names the side opposite to the
      // local one.
      record.Side = static_cast<std::uint8_t>(OppositeSide(NTCLocalSide(session)));
      record.IncludedTypes = form->LosingSideSections();
      MakeGRLRecord(session, record, TGRLTransaction::New, true);
      return;
    }
    case nccChooseType:
      // Neither air nor submarine means surface.
      type(form->RNavalAir     ? TNavalCombatType::ncAir
           : form->RSubmarine  ? TNavalCombatType::ncSub
                               : TNavalCombatType::ncSurface,
           2);
      return;
    case nccAir:
      if (result == TNavalCombatIncludeTypeForm::kYes) {
        type(TNavalCombatType::ncAir, 1);
      } else {
        // No to an air combat moves on to the next decision point, for example from 1 to 2,
        // instead of settling a type.
        point(static_cast<std::uint8_t>(combat->CombatTypeDecisionPoint + 1));
      }
      return;
    case nccSub:
      if (result == TNavalCombatIncludeTypeForm::kYes) {
        type(TNavalCombatType::ncSub, 1);
      } else if (combat->CombatTypeDecisionPoint == 3) {
        point(4);
      } else {
        type(TNavalCombatType::ncSurface, 1);
      }
      return;
    case nccAbort: {
      const TSides side = NTCLocalSide(session);
      const TNavalCombatSteps& steps = NavalCombatSteps(session);
      // Each side has its own flag for the round. If the local side has already decided, the
      // answer is dropped and no second record is made.
      const bool decided = side == combat->NCInitiatingSide ? steps.InitiatingSideAbortDecided
                                                            : steps.NonInitiatingSideAbortDecided;
      if (decided || local == nullptr) return;
      TRL_NCAA record;
      record.MajPow = static_cast<std::uint8_t>(local->Value);
      record.Side = static_cast<std::uint8_t>(side);
      // Any result but No keeps the side in the combat.
      record.Stays = result != TNavalCombatIncludeTypeForm::kNo;
      MakeGRLRecord(session, record, TGRLTransaction::New, true);
      return;
    }
    case nccShowIncluded:
      // Setting the subphase is left to the master, and the other computers turn their idle check
      // on.
      if (IsMasterComputer(session)) {
        game->SetPendingNCSubPhase(static_cast<std::uint8_t>(NCspIncludeUSUnits));
      } else {
        SetIdleCheckOn(session);
      }
      return;
  }
}

namespace {

// The initiating side's decision leads to the other side's abort subphase, and the second decision
// to the next round. This holds whether the side stays or leaves.
void NTCMoveOnAfterAbortDecision(Session& session, bool Initiating) {
  if (InternetPlay(session)) ResumeGameControl(session, false);
  if (IsMasterComputer(session)) {
    session.Game()->SetPendingNCSubPhase(
        static_cast<std::uint8_t>(Initiating ? NCspAbortD : NCspNextRound));
  } else {
    SetIdleCheckOn(session);
  }
}

// The side leaves the combat: each of its units facing the enemy aborts,
// alike on every computer.
void ApplyNavalCombatAbort(Session& session, TNavalCombatHex& combat, TSides Side,
                           const TMajorCountry* Decider) {
  // The player who made the decision gets no message about it.
  if (Decider == nullptr || !Decider->Local()) {
    ShowSimpleMessage(session, "naval_combat",
                      NCFormat("%s side decided to abort from the naval combat.",
                               {std::string(SideName(Side))}));
  }
  // The IDs are gathered first and the records made afterwards, so the stack is not walked while
  // aborts are being applied to it.
  std::vector<std::uint16_t> aborting;
  if (const TUnitStack* stack = combat.NCHStack()) {
    for (std::int32_t i = 0; i < stack->Count(); ++i) {
      // Units of the other side, units facing no enemy and units aboard a transport get no abort
      // record.
      const TUnit* u = stack->GetItem(i);
      if (u == nullptr || u->Side() != Side || !stack->EnemyNavalCombatUnitStack(*u) ||
          u->AboardTransport()) {
        continue;
      }
      // A submarine that is not included in the combat does not abort with the rest of its side.
      if (u->UnitType() == TUnitType::utSubmarine &&
          !combat.UnitIncluded(session, Side, *u, false, true)) {
        continue;
      }
      aborting.push_back(static_cast<std::uint16_t>(u->ID));
    }
  }
  {
    // Every computer applies the decision and makes these records itself, so sending is switched
    // off for this block.
    TSendGRLScope quiet(session, false);
    for (const std::uint16_t id : aborting) {
      TRL_NCUA record;
      record.UNum = id;
      MakeGRLRecord(session, record, TGRLTransaction::Same, true);
    }
  }
  NTCMoveOnAfterAbortDecision(session, Side == combat.NCInitiatingSide);
}

}  // namespace

// All checks come before the first change, so a refused record leaves a trace line and alters
// nothing.
void ApplyNavalCombatAbortDecision(Session& session, const TRL_NCAA& record) {
  const auto refuse = [&](std::string_view Why) {
    session.Trace().Line("[UseGRL]: refused NCAA: " + std::string(Why));
  };
  TNavalCombatHex* combat = CurrNavalCombat(session);
  if (combat == nullptr) return refuse("no current naval combat");
  // The raw bytes are checked before they are turned into a side and a power for the lookups
  // below.
  if (record.Side > 1 || record.MajPow >= kMajorCountryCount) return refuse("no such side or power");
  const auto side = static_cast<TSides>(record.Side);
  TNavalCombatSteps& steps = NavalCombatSteps(session);
  const bool initiating = side == combat->NCInitiatingSide;
  // A reference, so setting it below changes the session's own step flags and a second record for
  // the same side and round is refused.
  bool& decided = initiating ? steps.InitiatingSideAbortDecided : steps.NonInitiatingSideAbortDecided;
  if (decided) return refuse("the side has decided in this round");
  const TMajorCountry* decider = session.countries->Major(static_cast<TMajorCountries>(record.MajPow));
  if (decider == nullptr || decider->Side() != side) return refuse("the power is not of the side");
  decided = true;
  steps.AbortDecisionAsked = false;
  if (!record.Stays) {
    // ApplyNavalCombatAbort moves the subphase on itself, so returning here keeps that from
    // happening twice.
    ApplyNavalCombatAbort(session, *combat, side, decider);
    return;
  }
  if (!decider->Local()) {
    ShowSimpleMessage(session, "naval_combat",
                      NCFormat("%s side decided to stay and continue to fight.",
                               {std::string(SideName(side))}));
  }
  NTCMoveOnAfterAbortDecision(session, initiating);
}

}  // namespace veltrana
