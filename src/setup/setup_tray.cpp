/*
 * Holds the logic of the set-up tray: the list of location groups, the air list, the shared land
 * and naval list and the filter buttons. ShowSetupTray creates the form, FormCreate builds the
 * groups, and SelectLocationGroup splits the chosen group into air, naval and land stacks, from
 * which the refresh methods fill the visible lists. The group tables belong to the session's
 * TSetupGroups, and their indexes must stay in step with the form's Groups lines. Drawing is left
 * to an optional View, which is told to refresh after changes.
 */
#include "game/setup_tray.h"

#include <algorithm>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "economy/pools_form.h"
#include "game/deciders.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/player.h"
#include "game/session.h"
#include "movement/move_control.h"
#include "units/moving_stack.h"
#include "recordlog/grl_state.h"
#include "savegame/saved_game.h"
#include "savegame/saved_setup_file.h"
#include "savegame/setup_rules_file.h"
#include "game/setup_groups.h"
#include "setup/setup_phase.h"
#include "setup/setup_tray_build.h"
#include "game/setup_units.h"
#include "standins/help.h"
#include "standins/savegame.h"
#include "game/questions.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana {

namespace {

using B = TTrayControl;
using UT = TUnitType;

// These three sets decide which filter box a button belongs to. The refresh methods loop over them
// to enable, raise and test the buttons, so a button that FilterButtonOf returns has to be in the
// right one.
constexpr B kAirButtons[] = {B::ButFTR, B::ButLND, B::ButCVP, B::ButATR, B::ButNAV};
constexpr B kLandButtons[] = {B::ButHQ, B::ButARM, B::ButINF, B::ButSpecial, B::ButART};
constexpr B kNavalButtons[] = {B::ButCV, B::ButBB, B::ButCA, B::ButCL, B::ButSUB, B::ButTRS};

constexpr std::uint32_t kMaroon = 128;
constexpr std::uint32_t kGreen = 32768;
// The width is a lower limit and the height an upper one; the show and resize methods clamp to
// them.
constexpr std::int32_t kTrayWidth = 740;
constexpr std::int32_t kTrayHeight = 215;

bool Contains(std::span<const B> Box, B Button) {
  return std::find(Box.begin(), Box.end(), Button) != Box.end();
}

TMajorCountry* LocalPower(Session& session) {
  TKROVGame* game = session.Game();
  return game != nullptr ? game->LocalMajorPower() : nullptr;
}

// "Set Up Units (Germany)." and the like: the caption names the acting
// major power, or Communist China while its units are set up.
std::string CurrCountryCaption(Session& session, const std::string& Text) {
  const TMajorCountry* local = LocalPower(session);
  if (local == nullptr) return Text;
  const std::string name =
      session.setup.SettingUpCommunistChina ? std::string("Communist China") : local->GetName();
  return Text + " (" + name + ").";
}

bool InPhase(const Session& session, TPhase P) {
  const TKROVGame* game = session.Game();
  return game != nullptr && game->Phase() == P;
}

TUnitStack* MovingStackOf(Session& session) {
  return session.unitStacks ? session.unitStacks->MovingStack.get() : nullptr;
}

}  // namespace

// --- Filter buttons ----------------------------------------------------------------------

TTrayControl FilterButtonOf(std::uint8_t UnitType) {
  // Gives exactly one button for any type. The defaults catch the rest: other air types fall to
  // LND, other naval types to TRS, and what is neither air, naval nor matched below to Special.
  const auto t = static_cast<UT>(UnitType);
  if (IsAirType(t)) {
    switch (t) {
      case UT::utAirTransport:
        return B::ButATR;
      case UT::utFighter:
        return B::ButFTR;
      case UT::utCarrierAir:
        return B::ButCVP;
      case UT::utNavalAir:
        return B::ButNAV;
      default:
        return B::ButLND;
    }
  }
  if (IsNavalType(t)) {
    switch (t) {
      case UT::utCruiser:
        return B::ButCA;
      case UT::utLightCruiser:
      case UT::utAuxiliaryCruiser:
      case UT::utASWEscort:
        return B::ButCL;
      case UT::utBattleship:
        return B::ButBB;
      case UT::utSubmarine:
        return B::ButSUB;
      case UT::utCarrier:
      case UT::utLightCarrier:
      case UT::utASWCarrier:
        return B::ButCV;
      default:
        return B::ButTRS;
    }
  }
  if (IsHQType(t)) return B::ButHQ;
  if (t == UT::utMechanized || t == UT::utArmor) return B::ButARM;
  // The range tests here and on the next line depend on the order of the unit types in the enum.
  if (t == UT::utInfantry || InRange(t, UT::utMilitia, UT::utMotorized)) return B::ButINF;
  if (InRange(t, UT::utArtillery, UT::utMotorizedHeavyAntiAir)) return B::ButART;
  return B::ButSpecial;
}

bool IsAirFilterButton(TTrayControl C) {
  return Contains(kAirButtons, C);
}
bool IsLandFilterButton(TTrayControl C) {
  return Contains(kLandButtons, C);
}
bool IsNavalFilterButton(TTrayControl C) {
  return Contains(kNavalButtons, C);
}

// --- The lists ------------------------------------------------------------------------------

TUnit* TTrayList::Unit(std::int32_t Line) const {
  // Any line outside the list gives null, so a caller can pass an ItemIndex of -1.
  return Line >= 0 && Line < Stack.Count() ? Stack.GetItem(Line) : nullptr;
}

std::int32_t TTrayList::LineOf(const TUnit* U) const {
  if (U == nullptr) return -1;
  for (std::int32_t i = 0; i < Stack.Count(); ++i) {
    // Units are matched by ID and not by address; -1 means the unit is not listed.
    if (const TUnit* listed = Stack.GetItem(i); listed != nullptr && listed->ID == U->ID) return i;
  }
  return -1;
}

// Rebuilds the flags to the stack's size. A line out of range leaves nothing selected, though
// ItemIndex still takes the value.
void TTrayList::SelectOnly(std::int32_t Line) {
  Selected.assign(static_cast<std::size_t>(Stack.Count()), false);
  ItemIndex = Line;
  if (Line >= 0 && Line < Stack.Count()) Selected[static_cast<std::size_t>(Line)] = true;
}

// Stack, Lines and Selected are parallel, so all three lose the same position. The line is looked
// up first, while the stack still holds the unit.
void TTrayList::DeleteUnit(const TUnit* U) {
  const std::int32_t line = LineOf(U);
  if (line < 0) return;
  Stack.DeleteUnit(U);
  const auto at = static_cast<std::size_t>(line);
  // Lines and Selected may be shorter than the stack if they have not been rewritten since it was
  // filled, hence the size tests.
  if (at < Lines.size()) Lines.erase(Lines.begin() + line);
  if (at < Selected.size()) Selected.erase(Selected.begin() + line);
  // Removing the last unit of the list moves the index up one; an emptied list ends at -1.
  if (ItemIndex >= Stack.Count()) ItemIndex = Stack.Count() - 1;
}

// --- The form -------------------------------------------------------------------------------

TSetupForm::TSetupForm(Session& S) : session(S) {
  AirViewer.Stack.SetSortType(TUnitSortTypes::usSetup);
  LandNavalViewer.Stack.SetSortType(TUnitSortTypes::usSetup);
}

TSetupForm::~TSetupForm() {
  session.view.setupFormExists = false;
}

void TSetupForm::TellView() const {
  // The form works without a View, in which case nothing is drawn.
  if (View) View->Refresh();
}

// Sets the buttons, the position and the off-city flags, then builds the groups unless a game is
// being restored. It does not show the tray; FormShow or ShowRestored does that.
void TSetupForm::FormCreate() {
  TKROVGame* game = session.Game();
  TSetupGroups& groups = SetupGroups(session);
  const bool inSetup = InPhase(session, TPhase::pSetup);
  // Set-up files and the scenario's rules belong to the opening set-up.
  const bool setupFiles =
      inSetup && !session.setup.SettingUpCommunistChina && !IsSetupPartisansSubPhase(session);
  Control(B::ButLoadSetup).Visible = setupFiles;
  Control(B::ButSaveSetup).Visible = setupFiles;
  // The weather button is offered only while the scenario's WeatherRoll is 0.
  Control(B::SetWeatherBut).Visible = session.setup.currentScenario.WeatherRoll == 0;
  Control(B::ButCL).Visible =
      OptionOn(session, TOptionalRule::Keelrun) || OptionOn(session, TOptionalRule::Seawrack);
  Control(B::ButSpecialRules).Visible = inSetup;
  Control(B::ButReserve).Visible = OptionOn(session, TOptionalRule::Pilots) && inSetup;
  Control(B::ButTaskForces).Visible = false;
  // The tray sits at the bottom of the primary monitor.
  Width = kTrayWidth;
  Height = kTrayHeight;
  const std::vector<platform::MonitorRect> monitors = session.Monitors().Rects();
  if (!monitors.empty()) {
    const platform::MonitorRect& m = monitors.front();
    const std::int32_t monitorHeight = m.Bottom - m.Top;
    // On a monitor from 0 to 1080 this gives 1080 - 0 - 215 = 865. A monitor not taller than the
    // tray gives 0.
    Top = m.Top + Height < monitorHeight ? monitorHeight - m.Top - Height : 0;
    Left = m.Left;
  }
  InAirViewer = false;
  InLandNavalViewer = false;
  // The naval side is only the starting choice; RefreshLandNavalUnits changes over to land if the
  // group has no naval units.
  ShowNavalSets();
  CCenterChecked = true;
  // Off-city arrival for the power placing its reinforcements or reserves.
  TMajorCountry* current = SetupCountryNow(session);
  if (current != nullptr && game != nullptr) {
    const TPhase phase = game->Phase();
    // True only in the step of a phase where units are placed: the placing step of reinforcement,
    // the reserves step of the war declaration, or the Vichy set-up.
    bool placing = false;
    if (phase == TPhase::pReinforcement) {
      const TPhaseObj* reinforce = game->PhaseObject(phase);
      placing = reinforce != nullptr &&
                static_cast<TReinforceSubPhase>(reinforce->CurrentSubPhase(current->Value)) ==
                    TReinforceSubPhase::RspPlaceUnits;
    } else if (phase == TPhase::pDeclareWar) {
      const TPhaseObj* dow = game->PhaseObject(phase);
      placing = dow != nullptr && static_cast<TDOWSubPhase>(dow->CurrentSubPhase(current->Value)) ==
                                      TDOWSubPhase::DspReserves;
    } else if (phase == TPhase::pVichy) {
      placing = game->VichySubPhase == TVichySubPhase::vspSetup;
    }
    const bool inEffect = OptionOn(session, TOptionalRule::OffCityReinforcement) && placing;
    auto& offCity = session.setup.OffCityInEffect;
    // Written in both cases, so a flag left from an earlier phase is cleared when this power is
    // not placing units.
    offCity[static_cast<std::size_t>(current->Value)] = inEffect;
    // The USSR's off-city arrival also covers China.
    if (inEffect && current->Value == TMajorCountries::mcUSSR) {
      offCity[static_cast<std::size_t>(TMajorCountries::mcChina)] = true;
    }
  }
  // A restored game skips this whole block, because rebuilding would clear the groups and the
  // units' group indices.
  if (!session.control.RestoringGame) {
    const bool militia =
        InPhase(session, TPhase::pReinforcement) ||
        (InPhase(session, TPhase::pDeclareWar) && current != nullptr &&
         game->PhaseObject(TPhase::pDeclareWar) != nullptr &&
         static_cast<TDOWSubPhase>(
             game->PhaseObject(TPhase::pDeclareWar)->CurrentSubPhase(current->Value)) ==
             TDOWSubPhase::DspReserves);
    if (militia) {
      // The container exists only for reinforcements and declaration-of-war reserves; in other
      // phases it is empty, which FormDestroy also restores.
      groups.MilitiaCityHexes.emplace();
    } else {
      groups.MilitiaCityHexes.reset();
    }
    if (session.setupUnits) {
      session.setupUnits->Clear();
    } else {
      session.setupUnits = std::make_unique<TSetupUnits>(session);
    }
    groups.Clear();
    // The old indices go before the new tray is built, so that no unit keeps a number from an
    // earlier tray.
    if (session.gameUnits) session.gameUnits->ClearSetupGroupIndices();
    BuildSetupTray(session);
    Groups.clear();
    for (std::size_t i = 0;
         i < groups.SetupLocationTable.size() && i < groups.SetupStackTable.size(); ++i) {
      // A group without a caption still gets an empty line. Leaving it out would shift the later
      // lines against SetupStackTable.
      Groups.push_back(i < groups.SetupGroupCaptions.size() ? groups.SetupGroupCaptions[i]
                                                            : std::string());
    }
    // Keeps a copy of each group as it started. Removing lines from the tray does not touch these
    // copies, which is why saving a set-up and counting left-over pilots can rely on them.
    for (std::size_t i = 0; i < groups.SetupStackTable.size(); ++i) {
      const TSetupStack& group = *groups.SetupStackTable[i];
      // Ids start at 1: the group at index 0 gets id 1.
      const auto id = static_cast<std::uint16_t>(i + 1);
      auto start = std::make_unique<TSetupStack>(group.Loc, id);
      start->AirUnitType = group.AirUnitType;
      start->TotalPilots = 0;
      // Slots of 2, 1 and 3 give 6 pilots, the figure from which CreditLeftOverPilots subtracts
      // the placed air units.
      for (std::uint8_t slots : group.AirUnitType) start->TotalPilots += slots;
      for (std::int32_t u = 0; u < group.Count(); ++u) {
        TUnit* unit = group.GetItem(u);
        if (unit == nullptr) continue;
        // The unit is in set-up already: joining the copy moves nothing.
        unit->SetSetupGroupIndex(id);
        start->TUnitStack::Add(unit);
        SetUnitSetupStatus(*unit);
      }
      groups.StartingUnitsStacks.push_back(std::move(start));
    }
    if (current != nullptr &&
        session.setup.OffCityInEffect[static_cast<std::size_t>(current->Value)]) {
      const auto mp = static_cast<std::size_t>(current->Value);
      // Sized by the number of group lines, so it has to follow the filling of Groups.
      groups.OffCity[mp].emplace(Groups.size());
      groups.OffCityUsed[mp].clear();
    }
  }
  session.view.setupFormExists = true;
}

void TSetupForm::FormShow() {
  const TSetupGroups& groups = SetupGroups(session);
  // With no groups the form stays hidden and the saved-game flags are not touched.
  if (groups.SetupStackTable.empty()) return;
  Width = std::max(Width, kTrayWidth);
  Caption = ShownCaption();
  session.saving.SavedCurrentGame = false;
  session.Shell().SetGameSaved(false);
  Visible = true;
  SelectLocationGroup();
  Height = std::min(Height, kTrayHeight);
  EnableDone(session, false);
  if (View) View->Show();
  TellView();
}

// Unlike FormShow, this goes back to the first group and leaves the saved-game flags as they are.
void TSetupForm::ShowRestored() {
  Width = std::max(Width, kTrayWidth);
  Height = std::min(Height, kTrayHeight);
  Caption = ShownCaption();
  Visible = true;
  GroupsItemIndex = 0;
  RefreshSetupTray();
  EnableDone(session, false);
  if (View) View->Show();
  TellView();
}

std::string TSetupForm::ShownCaption() {
  const bool vichy = InPhase(session, TPhase::pVichy) && session.Game() != nullptr &&
                     session.Game()->VichySubPhase == TVichySubPhase::vspSetup;
  return CurrCountryCaption(
      session, vichy ? "Move French Units In Production To Vichy France" : "Set Up Units");
}

void TSetupForm::RefreshSetupTray() {
  SelectLocationGroup();
  TellView();
}

// A request for 500 by 300 becomes 740 by 215.
void TSetupForm::FormResize(std::int32_t NewWidth, std::int32_t NewHeight) {
  Width = std::max(NewWidth, kTrayWidth);
  Height = std::min(NewHeight, kTrayHeight);
  TellView();
}

// Empties the form's lists and the session's group tables, but leaves StartingUnitsStacks, which
// ChangeSetupSubPhase clears separately.
void TSetupForm::FormDestroy() {
  session.view.setupFormExists = false;
  TSetupGroups& groups = SetupGroups(session);
  for (TTrayList* list : {&AirViewer, &LandNavalViewer}) {
    list->Stack.Clear();
    list->Lines.clear();
    list->Selected.clear();
    list->ItemIndex = -1;
    list->Updating = false;
  }
  groups.SetupLocationTable.clear();
  groups.SetupStackTable.clear();
  AirStack.Clear();
  LandStack.Clear();
  NavalStack.Clear();
  groups.MilitiaCityHexes.reset();
  TrayUnitsInHand.Clear();
  for (std::size_t mp = 0; mp < kMajorCountryCount; ++mp) {
    groups.OffCity[mp].reset();
    groups.OffCityUsed[mp].clear();
  }
  if (View) View->Hide();
}

// Only hides the tray; groups and lists stay until FormDestroy.
void TSetupForm::FormClose() {
  Visible = false;
  if (View) View->Hide();
}

// --- Groups and lists -------------------------------------------------------------------

TSetupStack* TSetupForm::SelectedGroup() const {
  const TSetupGroups* groups = session.setupGroups.get();
  // An index outside the table, -1 included, means that no group is selected.
  if (groups == nullptr || GroupsItemIndex < 0 ||
      static_cast<std::size_t>(GroupsItemIndex) >= groups->SetupStackTable.size()) {
    return nullptr;
  }
  return groups->SetupStackTable[static_cast<std::size_t>(GroupsItemIndex)].get();
}

// Used when the last group line is gone: the tray closes and the Done button becomes available.
void TSetupForm::FinishTray() {
  if (session.unitStacks && session.unitStacks->UnitStackTable) {
    session.unitStacks->UnitStackTable->ComputeSelectable(false, false, TSides::sdNone);
  }
  FormClose();
  EnableDone(session, true);
}

// Takes the group out of the stack table and the caption list together, then selects a group again
// or, with none left, finishes the tray.
void TSetupForm::DeleteGroupLine(std::int32_t Line) {
  TSetupGroups& groups = SetupGroups(session);
  if (Line < 0 || static_cast<std::size_t>(Line) >= groups.SetupStackTable.size()) return;
  groups.SetupStackTable.erase(groups.SetupStackTable.begin() + Line);
  if (static_cast<std::size_t>(Line) < Groups.size()) Groups.erase(Groups.begin() + Line);
  // Needed after deleting the last line, when the index would point one past the end.
  if (GroupsItemIndex >= static_cast<std::int32_t>(Groups.size())) {
    GroupsItemIndex = static_cast<std::int32_t>(Groups.size()) - 1;
  }
  if (Groups.empty()) {
    FinishTray();
  } else {
    SelectLocationGroup();
  }
}

// Makes a group with units current, splits it into the three stacks, refills the lists and centres
// the map. It is also the general refresh after a group has changed.
void TSetupForm::SelectLocationGroup() {
  TSetupGroups* groups = session.setupGroups.get();
  if (groups == nullptr || Groups.empty()) return;
  const auto lines =
      static_cast<std::int32_t>(std::min(Groups.size(), groups->SetupStackTable.size()));
  if (lines == 0) return;
  if (GroupsItemIndex < 0 || GroupsItemIndex >= lines) GroupsItemIndex = 0;
  // The selected group, or the next one with units, wrapping once.
  std::int32_t found = -1;
  // With five lines and index 3, the order tried is 3, 4, 0, 1, 2, so an emptied group hands over
  // to the next one that has units.
  for (std::int32_t k = 0; k < lines && found < 0; ++k) {
    const std::int32_t line = (GroupsItemIndex + k) % lines;
    if (groups->SetupStackTable[static_cast<std::size_t>(line)]->Count() > 0) found = line;
  }
  // No group has units left, so the player may press Done.
  if (found < 0) {
    if (session.unitStacks && session.unitStacks->UnitStackTable) {
      session.unitStacks->UnitStackTable->ComputeSelectable(false, false, TSides::sdNone);
    }
    EnableDone(session, true);
    TellView();
    return;
  }
  GroupsItemIndex = found;
  const TSetupStack& group = *groups->SetupStackTable[static_cast<std::size_t>(found)];
  AirStack.Clear();
  NavalStack.Clear();
  LandStack.Clear();
  for (std::int32_t i = 0; i < group.Count(); ++i) {
    TUnit* unit = group.GetItem(i);
    if (unit == nullptr) continue;
    // Naval is tested first and air second; what is neither counts as land.
    if (unit->IsNavalUnit()) {
      NavalStack.Add(unit);
    } else if (unit->IsAirUnit()) {
      // Air units in the reserve pool are not offered for placing, so a group can count units and
      // still show none.
      if (!unit->InReservePool) AirStack.Add(unit);
    } else {
      LandStack.Add(unit);
    }
  }
  if (AirStack.Count() == 0 && NavalStack.Count() == 0 && LandStack.Count() == 0) {
    // The group holds nothing that can be placed, so its line is removed. The method must return
    // here, as group refers to the stack just erased.
    groups->SetupStackTable.erase(groups->SetupStackTable.begin() + found);
    Groups.erase(Groups.begin() + found);
    TellView();
    return;
  }
  // A new group starts with no filter pressed and so shows all its units.
  for (B b : kAirButtons) Control(b).Down = false;
  RefreshAirUnits();
  for (B b : kLandButtons) Control(b).Down = false;
  for (B b : kNavalButtons) Control(b).Down = false;
  Control(B::ButTaskForces).Visible = false;
  RefreshLandNavalUnits();
  GatherUnitsInHand(true, false);
  // The land and naval list has priority; the air list is used only when the other is empty.
  TTrayList& list = LandNavalViewer.Count() > 0 ? LandNavalViewer : AirViewer;
  if (list.Count() > 0) {
    list.ItemIndex = 0;
    // A single unit is selected at once. With several, the first only gets the index and the
    // player chooses.
    if (list.Count() == 1) list.SelectOnly(0);
  }
  if (CCenterChecked && GroupsItemIndex >= 0) group.CenterMap(list.Count() > 0);
  TellView();
}

// Lists the units whose filter button is down, or all of them under AllCondition. Callers disable
// the buttons first, and each unit met here enables its own, so only types that are present can be
// pressed.
void TSetupForm::FillList(TTrayList& List, const TUnitStack& Source, std::span<const B> Buttons,
                          bool AllCondition) {
  std::int32_t listed = 0;
  for (std::int32_t i = 0; i < Source.Count(); ++i) {
    TUnit* unit = Source.GetItem(i);
    if (unit == nullptr) continue;
    const B button = FilterButtonOf(static_cast<std::uint8_t>(unit->UnitType()));
    Control(button).Enabled = true;
    if (AllCondition || Control(button).Down) {
      List.Stack.Add(unit);
      ++listed;
    }
  }
  // Pressed filters that match nothing are raised and the whole source is listed. With BB down and
  // only two cruisers in the stack, the first pass finds 0 and the second lists both.
  if (listed > 0) return;
  for (B b : Buttons) Control(b).Down = false;
  for (std::int32_t i = 0; i < Source.Count(); ++i) {
    TUnit* unit = Source.GetItem(i);
    if (unit == nullptr) continue;
    Control(FilterButtonOf(static_cast<std::uint8_t>(unit->UnitType()))).Enabled = true;
    List.Stack.Add(unit);
  }
}

namespace {

// Used as AllCondition: no pressed button means no filter.
bool NoneDown(const TSetupForm& Form, std::span<const B> Buttons) {
  return std::none_of(Buttons.begin(), Buttons.end(),
                      [&Form](B b) { return Form.Control(b).Down; });
}

// The lines of a list: each unit's status settled, then its text.
void WriteLines(const TSetupForm& Form, TTrayList& List) {
  List.Lines.clear();
  for (std::int32_t i = 0; i < List.Stack.Count(); ++i) {
    TUnit* unit = List.Stack.GetItem(i);
    if (unit == nullptr) {
      // A null unit still takes an empty line, which keeps line numbers equal to stack positions.
      List.Lines.emplace_back();
      continue;
    }
    Form.SettleSetupStatus(*unit);
    List.Lines.push_back(Form.SetupStatusText(*unit));
  }
  // Resizing keeps the flags of lines that were there and adds unselected ones. The refresh
  // methods clear Selected beforehand to start afresh, while the string updates do not.
  List.Selected.resize(static_cast<std::size_t>(List.Stack.Count()), false);
  if (List.ItemIndex >= List.Stack.Count()) List.ItemIndex = List.Stack.Count() - 1;
}

}  // namespace

// Refills the air list from AirStack under the current filters and drops the selection. Updating
// is true while stack, lines and flags are out of step.
void TSetupForm::RefreshAirUnits() {
  AirViewer.Updating = true;
  AirViewer.Stack.Clear();
  AirViewer.Selected.clear();
  for (B b : kAirButtons) Control(b).Enabled = false;
  FillList(AirViewer, AirStack, kAirButtons, NoneDown(*this, kAirButtons));
  WriteLines(*this, AirViewer);
  AirViewer.Updating = false;
  TellView();
}

void TSetupForm::NavalFill() {
  Control(B::ButTaskForces).Visible = false;
  for (B b : kNavalButtons) Control(b).Enabled = false;
  FillList(LandNavalViewer, NavalStack, kNavalButtons, NoneDown(*this, kNavalButtons));
}

void TSetupForm::LandFill() {
  for (B b : kLandButtons) Control(b).Enabled = false;
  FillList(LandNavalViewer, LandStack, kLandButtons, NoneDown(*this, kLandButtons));
}

// Fills the shared list with the side in ShowNavalUnits if it has units, else changes over to the
// other side. The toggle is enabled only when both sides have units, and its caption then names
// the side a click would bring.
void TSetupForm::RefreshLandNavalUnits() {
  LandNavalViewer.Updating = true;
  LandNavalViewer.Stack.Clear();
  LandNavalViewer.Selected.clear();
  const bool naval = NavalStack.Count() > 0;
  const bool land = LandStack.Count() > 0;
  TTrayControlState& toggle = Control(B::ButLandNaval);
  if (ShowNavalUnits) {
    if (naval) {
      NavalFill();
      LandNavalCaption = land ? "Show Land" : "No Land";
      LandNavalColour = kMaroon;
      toggle.Enabled = land;
    } else {
      // Also flips ShowNavalUnits. A group with three land units and no ships ends on the land
      // side, captioned "No Naval", with the toggle disabled.
      ShowLandSets();
      toggle.Enabled = false;
      for (B b : kLandButtons) Control(b).Enabled = false;
      if (land) {
        LandNavalCaption = "No Naval";
        LandFill();
      } else {
        LandNavalCaption = "Only Air";
        for (B b : kNavalButtons) Control(b).Enabled = false;
        Control(B::ButTaskForces).Visible = false;
      }
    }
  } else if (land) {
    LandFill();
    LandNavalCaption = naval ? "Show Naval" : "No Naval";
    LandNavalColour = kGreen;
    toggle.Enabled = naval;
  } else {
    ShowNavalSets();
    toggle.Enabled = false;
    for (B b : kNavalButtons) Control(b).Enabled = false;
    Control(B::ButTaskForces).Visible = false;
    if (naval) {
      LandNavalCaption = "No Land";
      NavalFill();
    } else {
      LandNavalCaption = "Only Air";
      for (B b : kLandButtons) Control(b).Enabled = false;
    }
  }
  WriteLines(*this, LandNavalViewer);
  LandNavalViewer.Updating = false;
  TellView();
}

// Changes only the flag and which filter box is visible; the list itself needs
// RefreshLandNavalUnits afterwards.
void TSetupForm::ShowNavalSets() {
  ShowNavalUnits = true;
  Control(B::NavalSubsetsBox).Visible = true;
  Control(B::LandSubsetsBox).Visible = false;
  Control(B::ButTaskForces).Visible = false;
}

void TSetupForm::ShowLandSets() {
  ShowNavalUnits = false;
  Control(B::LandSubsetsBox).Visible = true;
  Control(B::NavalSubsetsBox).Visible = false;
  Control(B::ButTaskForces).Visible = false;
}

namespace {

// Raises and disables each enabled, pressed button whose set the list no
// longer shows; true when any was.
bool PopEmptySets(TSetupForm& Form, std::span<const B> Buttons, const TTrayList& List) {
  bool popped = false;
  for (B b : Buttons) {
    TTrayControlState& c = Form.Control(b);
    if (!c.Enabled || !c.Down) continue;
    if (List.Stack.HasUnit([b](const TUnit& U) {
          return FilterButtonOf(static_cast<std::uint8_t>(U.UnitType())) == b;
        })) {
      continue;
    }
    c.Down = false;
    c.Enabled = false;
    popped = true;
  }
  return popped;
}

}  // namespace

// Brings the filters into line after units have left the lists: pressed buttons without units are
// raised, and a land or naval side that has run empty gives way to the other.
void TSetupForm::PopButtons() {
  if (AirStack.Count() > 0 && !NoneDown(*this, kAirButtons)) {
    if (PopEmptySets(*this, kAirButtons, AirViewer)) RefreshAirUnits();
  }
  const std::span<const B> box =
      ShowNavalUnits ? std::span<const B>(kNavalButtons) : std::span<const B>(kLandButtons);
  if (NoneDown(*this, box)) {
    // No filter is pressed, so all units of this side are shown already and nothing has to change
    // while some remain.
    if ((ShowNavalUnits ? NavalStack : LandStack).Count() > 0) return;
    if (ShowNavalUnits) {
      ShowLandSets();
    } else {
      ShowNavalSets();
    }
    RefreshLandNavalUnits();
    return;
  }
  if (PopEmptySets(*this, box, LandNavalViewer)) RefreshLandNavalUnits();
}

void TSetupForm::UpdateAirStrings() {
  // Returns only if the lines are empty too; lines left over from an emptied stack still have to
  // be rewritten.
  if (AirViewer.Stack.Count() == 0 && AirViewer.Lines.empty()) return;
  AirViewer.Updating = true;
  WriteLines(*this, AirViewer);
  AirViewer.Updating = false;
  TellView();
}

void TSetupForm::UpdateLandNavalStrings() {
  LandNavalViewer.Updating = true;
  WriteLines(*this, LandNavalViewer);
  // A land or naval line is selected while its unit is in hand: a second
  // click or a cancelled move that puts the unit back unselects its line.
  constexpr std::uint8_t kInHand = 5;
  for (std::int32_t i = 0; i < LandNavalViewer.Count(); ++i) {
    // Selected can be indexed here because WriteLines has just resized it to the list.
    const TUnit* unit = LandNavalViewer.Unit(i);
    LandNavalViewer.Selected[static_cast<std::size_t>(i)] =
        unit != nullptr && unit->SetupStatus() == kInHand;
  }
  LandNavalViewer.Updating = false;
  TellView();
}

// --- Commands ---------------------------------------------------------------------------

void TSetupForm::GroupsClick(std::int32_t Line) {
  // Units in hand are put back before the group changes, since selecting a group rebuilds the
  // stacks and lists.
  if (TUnitStack* moving = MovingStackOf(session); moving != nullptr && moving->Count() > 0) {
    CancelStackMove(session);
  }
  GroupsItemIndex = Line;
  SelectLocationGroup();
}

void TSetupForm::CCenterClick(bool Checked) {
  CCenterChecked = Checked;
  // Goes through GroupsClick, so switching the option also cancels a move in hand and, if it is
  // now on, centres the map straight away.
  GroupsClick(GroupsItemIndex);
}

void TSetupForm::FilterButtonClick(TTrayControl Button) {
  TTrayControlState& c = Control(Button);
  if (!c.Enabled) return;
  // Buttons toggle independently, so several types can be shown together; raising the last one
  // shows all again.
  c.Down = !c.Down;
  if (IsAirFilterButton(Button)) {
    RefreshAirUnits();
  } else {
    RefreshLandNavalUnits();
  }
}

void TSetupForm::ButLandNavalClick() {
  if (!Control(B::ButLandNaval).Enabled) return;
  GatherUnitsInHand(false, true);
  if (ShowNavalUnits) {
    ShowLandSets();
  } else {
    ShowNavalSets();
  }
  RefreshLandNavalUnits();
}

void TSetupForm::ButReserveMouseUp() {
  // The button springs back on release and never acts as a filter.
  Control(B::ButReserve).Down = false;
  TellView();
}

void TSetupForm::ButSaveSetupClick() {
  const TUnitStack* moving = MovingStackOf(session);
  if (moving != nullptr && moving->Count() > 0) {
    ShowErrorMessage(session, "setup.save_with_units_in_hand",
                     "You cannot save the setup position when there are units in the moving "
                     "stack.");
    return;
  }
  // There is nothing to save before FormCreate has stored the starting groups.
  if (SetupGroups(session).StartingUnitsStacks.empty()) return;
  ChooseAndSaveSetup(session, "*.SET");
}

void TSetupForm::ButLoadSetupClick() {
  const TUnitStack* moving = MovingStackOf(session);
  if (moving != nullptr && moving->Count() > 0) {
    ShowErrorMessage(session, "setup.restore_with_units_in_hand",
                     "You cannot restore a saved setup position when there are units in the "
                     "moving stack.");
    return;
  }
  ChooseAndRestoreSetup(session);
}

void TSetupForm::ButSpecialRulesClick() {
  const TKROVGame* game = session.Game();
  const TMajorCountry* power = game != nullptr ? CurrSetupCountry(session, *game) : nullptr;
  // Without a current power the column is -1.
  const int column = power != nullptr ? static_cast<int>(power->Value) : -1;
  session.Shell().ShowHelpText(
      ScenarioSetupRulesText(session, static_cast<int>(session.setup.scenario), column));
}

void TSetupForm::SetWeatherButClick() {
  SetWeatherRoll(session);
}

void TSetupForm::ReserveUnitsButClick() {
  ShowReservePoolForm(session);
}

void TSetupForm::SetupHelpButClick() {
  ShowHelpMessage(session, "DialogHelpTexts", 80);
}

void TSetupForm::ButTaskForcesClick() {
  ShowInformativeMessage(session, "setup.task_forces", "This feature has not been coded yet.");
}

// --- The session's tray -------------------------------------------------------------------

TSetupForm* SetupFormOf(Session& session) {
  return session.setupGroups ? session.setupGroups->SetupForm.get() : nullptr;
}

void FreeSetupTray(Session& session) {
  TSetupGroups* groups = session.setupGroups.get();
  if (groups == nullptr) return;
  // Cleared even when there is no form, so ShowSetupTrayAfterSave does not act on a request whose
  // tray is gone.
  groups->TrayWaitingForSave = false;
  if (!groups->SetupForm) return;
  // Must run before the reset: the destructor only clears the view flag, while this empties the
  // session's group tables.
  groups->SetupForm->FormDestroy();
  groups->SetupForm.reset();
}

void RefreshSetupTrayTexts(Session& session) {
  if (TSetupForm* form = SetupFormOf(session)) {
    form->UpdateAirStrings();
    form->UpdateLandNavalStrings();
  }
}

// Replaces any existing tray with a new one for the current decider. FDeciderMP must be set first,
// as it determines whose player may open the tray.
void ShowSetupTray(Session& session) {
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  if (session.unitStacks && session.unitStacks->UnitStackTable) {
    session.unitStacks->UnitStackTable->NoneSelectable();
  }
  FreeSetupTray(session);
  const TMajorCountry* decider =
      session.countries ? session.countries->Major(game->FDeciderMP) : nullptr;
  const TMajorCountry* local = game->LocalMajorPower();
  TPlayer* localPlayer = local != nullptr ? local->Player : nullptr;
  if (decider == nullptr || decider->Player != localPlayer) {
    // If the decider is not the local player's, game mode 1 asks for a change of player and goes
    // on; any other mode opens no tray here.
    if (session.GRL().GameMode != 1) return;
    ShowSwitchPlayer(session, localPlayer);
  }
  TSetupGroups& groups = SetupGroups(session);
  groups.SetupForm = std::make_unique<TSetupForm>(session);
  TSetupForm& form = *groups.SetupForm;
  if (session.view.setupTrayHost != nullptr)
    form.View = session.view.setupTrayHost->CreateView(form);
  form.FormCreate();
  if (game->Phase() == TPhase::pSetup) {
    // Every power's set-up starts from a saved game.
    RequestNamedSave(session, "");
    if (session.GRL().GameMode == 2) {
      // In game mode 2 the form is built but stays hidden. ProcessMajorPowers calls
      // ShowSetupTrayAfterSave on its later ticks, and that shows it.
      groups.TrayWaitingForSave = true;
      return;
    }
  }
  if (!groups.SetupLocationTable.empty()) form.FormShow();
}

void ShowSetupTrayAfterSave(Session& session) {
  TSetupGroups* groups = session.setupGroups.get();
  if (groups == nullptr || !groups->TrayWaitingForSave) return;
  // Cleared before showing, so the waiting tray is shown once.
  groups->TrayWaitingForSave = false;
  if (groups->SetupForm && !groups->SetupLocationTable.empty()) groups->SetupForm->FormShow();
}

// Gives kNoHex while the tray is hidden, centring is off or no group is selected. The choice of
// list matches SelectLocationGroup, so both centre on the same basis.
TSmallPoint SetupTrayCentre(Session& session) {
  const TSetupForm* form = SetupFormOf(session);
  if (form == nullptr || !form->Visible || !form->CCenterChecked) return kNoHex;
  const TSetupStack* group = form->SelectedGroup();
  if (group == nullptr) return kNoHex;
  const TTrayList& list =
      form->LandNavalViewer.Count() > 0 ? form->LandNavalViewer : form->AirViewer;
  return group->CenterMapHex(list.Count() > 0);
}

void AttachSetupTrayHost(Session& session, TSetupTrayHost* Host) {
  // A null Host is accepted: trays created after that have no View.
  session.view.setupTrayHost = Host;
}

}  // namespace veltrana
