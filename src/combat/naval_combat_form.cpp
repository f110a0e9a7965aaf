/*
 * Lets the selecting side pick the sea area where it starts a naval combat and the unit that
 * initiates it. NavalCombatChooseSeaArea first prunes the shared combat list through
 * SelectionUpkeep, then opens the window only where a local power of that side is deciding. The
 * window's buttons drop a combat, pass to another power, or store an initiator and close. A stored
 * initiator becomes a record only in NavalCombatSelectionClosed, which otherwise may mark the
 * power done. List positions shift with each drop, so an index must not be kept across one.
 */
#include "combat/naval_combat_form.h"

#include <algorithm>
#include <memory>
#include <string>

#include "game/naval_combat_hex.h"
#include "combat/naval_combat_step.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/major_power_sets.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/player.h"
#include "game/session.h"
#include "game/weather.h"
#include "units/moving_stack.h"
#include "phases/phase_steps.h"
#include "platform/messages.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_setup.h"
#include "recordlog/records_try_moves.h"
#include "savegame/phase_texts.h"
#include "game/dialog_manager.h"
#include "game/unit_dialog.h"
#include "units/naval_unit.h"
#include "units/unit.h"
#include "units/unit_filter_inputs.h"
#include "units/unit_filters_naval.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/sea_area.h"

namespace veltrana {

using enum TNavalCombatSubPhase;

namespace {

// An InterceptionUnit slot holding this value names no unit, so the unit table is not asked for
// it.
constexpr std::uint16_t kNoInitiator = 8191;

// Any side other than the Axis, sdNone included, falls into slot 1.
std::size_t SideSlot(TSides Side) { return Side == TSides::sdAxis ? 0 : 1; }

TMajorCountry* SelectionLocal(const Session& session) {
  return session.Game() != nullptr ? session.Game()->LocalMajorPower() : nullptr;
}

// The combat's leader on Side, else the side's leading major power.
const TMajorCountry* RowDecider(const Session& session, const TNavalCombatHex& Combat, TSides Side) {
  // The fallback serves the grid's text only: whether a power may act on a combat is tested with
  // SideLeader itself, so a row can show a name although nobody leads that combat.
  if (const TMajorCountry* leader = Combat.SideLeader(session, Side, true)) return leader;
  if (!session.countries) return nullptr;
  return Side == TSides::sdAxis ? session.countries->AxisLeader : session.countries->AlliedLeader;
}

// This computer keeps the list for the selecting side: in Internet play
// the side's team leader's computer, elsewhere the one computer that
// takes the step.
bool SelectionKeeper(const Session& session) {
  if (!InternetPlay(session)) return true;
  const TMajorCountry* local = SelectionLocal(session);
  return local != nullptr && local->Side() == session.Game()->FNavalCombatSelectingSide &&
         local->Player != nullptr && local->Player->TeamLeader();
}

// Index counts from 0 as the list does, unlike the window's row numbers: the third row is dropped
// with Index 2. It is stored in one byte.
void BuildDrop(Session& session, std::int32_t Index) {
  TRL_NCDe record;
  record.NavalCombatIndex = static_cast<std::uint8_t>(Index);
  record.Initiate = false;
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

// The phase and subphase are copied from the game as they stand, so this has to run before the
// game moves on to another step.
void BuildDoneOf(Session& session, TMajorCountries MajPow) {
  const TKROVGame& game = *session.Game();
  TRL_DeDo record;
  record.Phase = static_cast<std::uint8_t>(game.Phase());
  record.HasSubPhase = true;
  record.SubPhaseKind = 3;
  record.SubPhase = game.FNCSubPhase;
  record.MajPow = static_cast<std::uint8_t>(MajPow);
  MakeGRLRecord(session, record, TGRLTransaction::Zero, true);
}

// The keeper's part of a refresh: the combats without a leader go (last
// first) and each power that was to decide and leads no combat now is done
// (every one of them when no combat is left: their Done ends the choice).
void SelectionUpkeep(Session& session) {
  // Without this test several computers in Internet play would each record the same drops and
  // Dones.
  if (!SelectionKeeper(session)) return;
  TKROVGame& game = *session.Game();
  const TSides side = game.FNavalCombatSelectingSide;
  TNavalCombatHexList& list = NavalCombats(session);
  // Dropping an entry shifts just the entries behind it, which this direction has already visited.
  // With entries 0 and 2 of three leaderless, 2 goes first and 0 still means the same combat
  // afterwards.
  for (std::int32_t i = list.Count() - 1; i >= 0; --i) {
    const TNavalCombatHex* combat = list.GetItem(i);
    if (combat != nullptr && combat->SideLeader(session, side, true) == nullptr) {
      BuildDrop(session, i);
      if (list.Count() == 0) break;
    }
  }
  // Taken after the drops, so a power counts as a leader only through a combat that is still
  // listed.
  const TMajorCountrySet leaders = NavalCombatSideLeaders(session, side);
  const bool noneLeft = list.Count() == 0;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const auto value = static_cast<TMajorCountries>(mc);
    // While combats remain, a skipped power is left alone because its turn can still come. Suppose
    // A has to decide, B was skipped and neither leads: with another combat left only A is done
    // here, with none left both are. The sets are read again on each pass because a Done just
    // recorded may change them.
    const TMajorCountrySet waiting =
        game.NeedToDecideMajorPowers | (noneLeft ? game.SkippedMajorPowers : 0);
    if (InMajorSet(waiting, value) && !InMajorSet(leaders, value)) {
      BuildDoneOf(session, value);
    }
  }
}

// With Linked false the map stays where it is. The window's refresh passes its Center setting,
// while the initiation steps pass true and so move the map whatever the setting.
void CentreOnArea(Session& session, const TSeaArea& Area, bool Linked) {
  if (!session.seaAreas) return;
  const TSmallPoint middle = session.seaAreas->SeaAreaHex(Area.ID, 2, TSides::sdAxis);
  if (Linked) session.Views().CenterOnHex(middle.x, middle.y);
}

}  // namespace

// --- The initiating unit ----------------------------------------------------------------

TUnit* ChooseNavalCombatInitiator(Session& session, TSeaArea& Area, bool Interception) {
  // A null result means no unit was chosen, and the caller must then leave the combat uninitiated.
  // The game must exist before this is called.
  TKROVGame& game = *session.Game();
  const TMajorCountry* local = SelectionLocal(session);
  if (local == nullptr) return nullptr;
  TUnitTable* units = session.gameUnits.get();
  // A unit already noted for this side's slot is returned without any question. If its number no
  // longer finds a unit, the normal choice follows.
  const std::uint16_t standing = Area.InterceptionUnit[SideSlot(local->Side())];
  if (standing != kNoInitiator && units != nullptr) {
    if (TUnit* unit = units->GetItem(standing)) return unit;
  }
  const TUnitStack* stack = Area.SeaStack();
  if (stack == nullptr) return nullptr;
  // Candidates come from the sea area's stack in both modes; only the targets differ, being the
  // moving stack for an interception and the area's own units otherwise.
  const TUnitStack* targets = stack;
  if (Interception) targets = UnitStacks(session).CurrentMovingStack();
  const TWeatherTypes weather = Area.SeaAreaWeather();
  const bool stormy = weather == TWeatherTypes::wStorm || weather == TWeatherTypes::wBlizzard;
  TUnitFilterInputs& filter = UnitFilterInputs(session);
  // The filter inputs belong to the session and are shared, so the reference unit is saved here
  // and put back after the loop. A return added in between would leave another unit in place for
  // later filter users.
  const TUnit* savedRef = filter.FilterUnit;
  std::vector<TUnit*> candidates;
  std::vector<std::string> sections;
  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    TUnit* u = stack->GetItem(i);
    if (u == nullptr) continue;
    // For an interception the unit must be controlled by the local power itself; otherwise any
    // unit of the local side may initiate.
    const bool own = u->ControllingMajorPower() == local ||
                     (!Interception && u->Side() == local->Side());
    // Storm and blizzard rule out air units only; ships stay eligible.
    if (!own || (u->IsAirUnit() && stormy)) continue;
    bool any = false;
    for (std::int32_t t = 0; targets != nullptr && t < targets->Count() && !any; ++t) {
      TUnit* target = targets->GetItem(t);
      if (target == nullptr) continue;
      // Outside a digression the choosing side is the phasing side in pNavalCombatA and the
      // non-phasing side in pNavalCombatD, so its own units are passed over as targets. During a
      // digression this test does not apply.
      if (!game.DigressionInProgress &&
          ((game.Phase() == TPhase::pNavalCombatA && target->Side() == game.FPhasingSide) ||
           (game.Phase() == TPhase::pNavalCombatD && target->Side() == game.FNonPhasingSide))) {
        continue;
      }
      if (Interception && target->Side() == u->Side()) continue;
      // The filters judge u against FilterUnit, so it must be set for each target before the call.
      // One matching target is enough and ends the inner loop.
      filter.FilterUnit = target;
      any = Interception ? ufilter::IsNavalCombatTargetOfNonSubRef(*u)
                         : ufilter::IsNavalCombatTargetOfRef(*u);
    }
    if (!any) continue;
    candidates.push_back(u);
    // Pushed together with the candidate, so each text keeps the same index as its unit in the
    // dialog.
    sections.push_back(std::to_string(static_cast<int>(u->Section())));
  }
  filter.FilterUnit = savedRef;
  TUnit* chosen = nullptr;
  if (candidates.size() == 1) {
    // Any answer but Yes returns null, even though just one unit qualifies.
    const platform::YesNoCancel answer = session.Messages().AskYesNoCancel(
        "naval_combat.only_initiator", TNavalCombatForm::kOnlyOne);
    if (answer == platform::YesNoCancel::Yes) chosen = candidates.front();
    return chosen;
  }
  // The dialog gets its units through the session's view, so the stack is filled before it is
  // built and emptied once it has closed.
  session.view.DialogUnitStack = candidates;
  TUnitDialog dialog(session);
  dialog.Id = "naval_combat.initiator";
  dialog.Caption = "Select Naval Combat Initiation Unit to disorganize in " + Area.Name() + " (" +
                   local->Name() + ")";
  dialog.Prompt = dialog.Caption;
  dialog.AutoSelect = false;
  dialog.HlpTextIndex = 130;
  dialog.SetStrings(sections);
  // Cancelling, or a selection that is not among the candidates, leaves the result null.
  if (dialog.Execute() &&
      std::find(candidates.begin(), candidates.end(), dialog.Selected) != candidates.end()) {
    chosen = dialog.Selected;
  }
  session.view.DialogUnitStack.clear();
  return chosen;
}

// --- The selection dialog ----------------------------------------------------------------

TNavalCombatForm::TNavalCombatForm(Session& session) : session_(session) {
  ASWChartVisible = OptionOn(session_, TOptionalRule::Seawrack);
  // The starting value comes from the view, and CenterClick writes it back there, so the setting
  // outlives this window.
  Center = session_.view.centerLinkedMap;
}

// False tells the caller to discard the window. The last line asks Closed() again because filling
// the grid can itself close it.
bool TNavalCombatForm::FormShow() {
  if (NavalCombats(session_).Count() == 0) {
    Close();
    return false;
  }
  UpdateNavalCombatGrid();
  ClearSelectableUnits(session_);
  return !Closed();
}

void TNavalCombatForm::UpdateNavalCombatGrid() {
  const TNavalCombatHexList& list = NavalCombats(session_);
  if (list.Count() == 0) {
    Close();
    return;
  }
  const TKROVGame& game = *session_.Game();
  const TSides side = game.FNavalCombatSelectingSide;
  const TMajorCountry* local = SelectionLocal(session_);
  Rows.clear();
  // Rows count from 1, and the first is the default when the local power leads nothing.
  SelectedCombatIndex = 1;
  bool otherOfPlayer = false;
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    const TNavalCombatHex& combat = *list.GetItem(i);
    const TMajorCountry* decider = RowDecider(session_, combat, side);
    Rows.push_back({combat.NCHSeaArea != nullptr ? combat.NCHSeaArea->Name() : std::string(),
                    decider != nullptr ? decider->Name() : std::string()});
    const TMajorCountry* leader = combat.SideLeader(session_, side, true);
    // There is no break, so the last combat led by the local power wins: leading list items 0 and
    // 2 selects row 3.
    if (leader != nullptr && leader == local) SelectedCombatIndex = i + 1;
    // True when the same player also runs another power that leads a combat, which is what makes
    // the next-power button useful.
    if (leader != nullptr && local != nullptr && leader != local && leader->Player != nullptr &&
        leader->Player == local->Player) {
      otherOfPlayer = true;
    }
  }
  YesVisible = game.LocalDeciding;
  NoVisible = game.LocalDeciding;
  NextMPVisible = game.LocalDeciding && otherOfPlayer;
  const TNavalCombatHex* selected = list.GetItem(SelectedCombatIndex - 1);
  SetSAID(selected != nullptr && selected->NCHSeaArea != nullptr ? selected->NCHSeaArea->ID : 0);
}

void TNavalCombatForm::SetTexts() {
  const TKROVGame& game = *session_.Game();
  const std::uint8_t sub = game.FNCSubPhase;
  const auto subphase = static_cast<TNavalCombatSubPhase>(sub);
  // The two air support subphases stand by their own name; the others get the phase name and a
  // colon in front.
  const std::string subText =
      subphase == NCspNavalAirSupportA || subphase == NCspNavalAirSupportD
          ? std::string(NavalCombatSubPhaseName(sub))
          : std::string(PhaseName(game.Phase())) + ": " + std::string(NavalCombatSubPhaseName(sub));
  SubphaseLab = "Naval combat subphase is " + subText;
  const std::string sideName(SideName(game.FNavalCombatSelectingSide));
  const TSeaArea* area =
      session_.seaAreas && FSAID < session_.seaAreas->Count() ? session_.seaAreas->GetItem(FSAID) : nullptr;
  const std::string areaName = area != nullptr ? area->Name() : std::string();
  Caption = "Naval Combat In " + areaName + " (" + sideName + ")";
  PromptLab = sideName + " is deciding in which sea area(s) to initiate combat.";
  LWeather = area != nullptr ? WeatherName(area->SeaAreaWeather()) : "";
}

void TNavalCombatForm::SetSAID(std::uint8_t Id) {
  // Set before the two calls, since both the texts and the unit lists look the area up by this
  // number.
  FSAID = Id;
  SetTexts();
  RefreshUnitViewers();
}

bool TNavalCombatForm::Passes(const TUnit& U) const {
  if (!U.AtSea || SeaSection == 0) return true;
  // The choices run opposite to the sections: item 1 shows section 4 and item 5 shows section 0.
  // Item 0 shows all, and units not at sea pass under any item.
  return static_cast<int>(U.Section()) == 5 - SeaSection;
}

void TNavalCombatForm::RefreshUnitViewers() {
  AxisUnits.clear();
  AlliedUnits.clear();
  const TSeaArea* area =
      session_.seaAreas && FSAID < session_.seaAreas->Count() ? session_.seaAreas->GetItem(FSAID) : nullptr;
  const TUnitStack* stack = area != nullptr ? area->SeaStack() : nullptr;
  for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
    TUnit* u = stack->GetItem(i);
    if (u == nullptr || !Passes(*u)) continue;
    // A unit on neither side appears in neither list.
    if (u->Side() == TSides::sdAxis) AxisUnits.push_back(u);
    if (u->Side() == TSides::sdAllied) AlliedUnits.push_back(u);
  }
  // If the section filter leaves both lists empty, the map is not moved.
  if (area != nullptr && (!AxisUnits.empty() || !AlliedUnits.empty())) {
    CentreOnArea(session_, *area, Center);
  }
  Notify();
}

void TNavalCombatForm::GridClick(std::int32_t Row) {
  const TNavalCombatHexList& list = NavalCombats(session_);
  // Clicks on row 0 or below the last combat change nothing; row 1 is list item 0.
  if (Row < 1 || Row > list.Count()) return;
  SelectedCombatIndex = Row;
  const TNavalCombatHex* combat = list.GetItem(Row - 1);
  SetSAID(combat->NCHSeaArea != nullptr ? combat->NCHSeaArea->ID : 0);
}

void TNavalCombatForm::GSeaSectionClick(int Item) {
  SeaSection = std::clamp(Item, 0, 5);
  RefreshUnitViewers();
}

void TNavalCombatForm::ShowDamageRadClick(bool Damage) {
  ShowDamage = Damage;
  Notify();
}

void TNavalCombatForm::CenterClick(bool Checked) {
  Center = Checked;
  session_.view.centerLinkedMap = Checked;
  RefreshUnitViewers();
}

bool TNavalCombatForm::LedByOther() const {
  const TNavalCombatHex* combat = NavalCombats(session_).GetItem(SelectedCombatIndex - 1);
  const TMajorCountry* local = SelectionLocal(session_);
  // A missing combat or local power counts as led by another, which blocks both Yes and No. A
  // combat with no leader gives false, so the local power may act on it.
  if (combat == nullptr || local == nullptr) return true;
  const TMajorCountry* leader = combat->SideLeader(session_, local->Side(), true);
  return leader != nullptr && leader != local;
}

void TNavalCombatForm::YesButClick() {
  if (Closed()) return;
  SelectedCombatIndex = std::max<std::int32_t>(SelectedCombatIndex, 1);
  if (LedByOther()) return;
  TNavalCombatHex* combat = NavalCombats(session_).GetItem(SelectedCombatIndex - 1);
  if (combat == nullptr || combat->NCHSeaArea == nullptr) return;
  CentreOnArea(session_, *combat->NCHSeaArea, true);
  TUnit* unit = ChooseNavalCombatInitiator(session_, *combat->NCHSeaArea, false);
  // Declining the choice of a unit leaves the window open, with the same combat still selected.
  if (unit == nullptr) return;
  // These two must be set before Close(), because the closing step reads them to tell an
  // initiation from a plain close.
  Initiated = true;
  Initiator = unit;
  Close();
}

void TNavalCombatForm::NoButClick() {
  if (Closed()) return;
  SelectedCombatIndex = std::max<std::int32_t>(SelectedCombatIndex, 1);
  if (LedByOther()) return;
  // 590's effect takes the combat out and refreshes this window.
  BuildDrop(session_, SelectedCombatIndex - 1);
  // Dropping the last combat closes the window through the grid update. If it is still open, the
  // upkeep marks done the waiting powers that lead no remaining combat.
  if (!Closed()) SelectionUpkeep(session_);
}

void TNavalCombatForm::NextMPButClick() {
  const TMajorCountry* local = SelectionLocal(session_);
  if (Closed() || local == nullptr) return;
  {
    // The inner block limits this scope to the one record; it has ended before the grid is
    // rebuilt.
    TSendGRLScope quiet(session_, false);
    TRL_SkpA record;
    record.MajPow = static_cast<std::uint8_t>(local->Value);
    MakeGRLRecord(session_, record, TGRLTransaction::New, true);
  }
  // The grid asks for the local power again, so the selected row and the buttons follow whichever
  // power is local after the record.
  UpdateNavalCombatGrid();
}

// --- The sequence ------------------------------------------------------------------------

void ResetNavalCombatsForSelection(Session& session) {
  TNavalCombatHexList& list = NavalCombats(session);
  for (std::int32_t i = 0; i < list.Count(); ++i) list.GetItem(i)->Reset(session);
}

void NavalCombatChooseSeaArea(Session& session) {
  TKROVGame& game = *session.Game();
  // Runs before the tests below because its records can empty the list or change who is deciding.
  SelectionUpkeep(session);
  if (NavalCombats(session).Count() == 0) return;
  const TMajorCountry* local = SelectionLocal(session);
  if (!game.LocalDeciding || local == nullptr || local->Side() != game.FNavalCombatSelectingSide) {
    if (InternetPlay(session)) ResumeGameControl(session, false);
    return;
  }
  // An open window is kept, so a repeated call does not throw away the row the player has
  // selected.
  if (session.view.navalCombatForm && !session.view.navalCombatForm->Closed()) return;
  auto form = std::make_shared<TNavalCombatForm>(session);
  // Stored before FormShow, so the window can already be reached through the view while it fills;
  // a failed FormShow takes it out again.
  session.view.navalCombatForm = form;
  if (!form->FormShow()) {
    session.view.navalCombatForm.reset();
    return;
  }
  OpenGameDialog(session, TNavalCombatForm::kDialogNumber);
}

void NavalCombatSelectionClosed(Session& session) {
  // The local pointer keeps the window alive for the reads below while the view no longer holds
  // one, so following steps can open a new window.
  std::shared_ptr<TNavalCombatForm> form = std::move(session.view.navalCombatForm);
  session.view.navalCombatForm.reset();
  TKROVGame* game = session.Game();
  // When the game is closing, nothing is recorded, even if an initiator was chosen.
  if (game == nullptr || session.control.ClosingGame || form == nullptr) return;
  game->ModelessFormActive = 0;
  if (form->Initiated && form->Initiator != nullptr) {
    if (const TSeaArea* area = form->Initiator->AtSea && session.seaAreas
                                   ? session.seaAreas->GetItem(form->SAID())
                                   : nullptr) {
      CentreOnArea(session, *area, true);
    }
    TRL_UInt record;
    // This number counts from 1, unlike the index in the drop record: the first combat is 1 here
    // and 0 there.
    record.NCNum = static_cast<std::uint8_t>(form->SelectedCombatIndex);
    record.UNum = static_cast<std::uint16_t>(form->Initiator->ID);
    record.Value = false;
    MakeGRLRecord(session, record, TGRLTransaction::New, true);
    // Set after the record is made; the return then keeps an initiating power from also being
    // marked done.
    game->SetPendingNCSubPhase(static_cast<std::uint8_t>(NCspNavalAirSupportA));
    return;
  }
  const TMajorCountry* local = game->LocalMajorPower();
  const TSides side = local != nullptr ? local->Side() : TSides::sdNone;
  // A power the keeper already marked done (it leads no combat left) is
  // not done a second time: the choice may be over by then.
  const bool toDecide =
      local != nullptr &&
      InMajorSet(game->NeedToDecideMajorPowers | game->SkippedMajorPowers, local->Value);
  // The power's side must also be the one that chooses in this phase: phasing in pNavalCombatA,
  // non-phasing in pNavalCombatD. In any other phase closing the window marks nobody done.
  if (toDecide && ((game->Phase() == TPhase::pNavalCombatA && side == game->FPhasingSide) ||
                   (game->Phase() == TPhase::pNavalCombatD && side == game->FNonPhasingSide))) {
    MajorPowerDone(session);
  }
}

}  // namespace veltrana
