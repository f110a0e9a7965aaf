/*
 * Holds the main window's commands as one table and runs them by name. The TActionTable
 * constructor builds the menus and starting states, ActionManagerUpdate recomputes the enabled,
 * visible and checked flags from the session and the game, and ExecuteCommand carries a command
 * out, with StatusPanelClick feeding clicks on the status panels into it. The name is the key that
 * ties the table, the two command lists and the dispatch chain together, so it must be spelled
 * alike in all of them. Flags are a snapshot: they go stale until ActionManagerUpdate runs again.
 */
#include "ui/action_table.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <stdexcept>
#include <utility>

#include "ai/laio_test_form.h"
#include "countries/captured_form.h"
#include "countries/major_country.h"
#include "countries/neutrality_pact_form.h"
#include "countries/partisans_form.h"
#include "countries/victory_form.h"
#include "economy/lending_form.h"
#include "economy/planning_form.h"
#include "economy/pools_form.h"
#include "economy/sb_losses_form.h"
#include "game/dialog_manager.h"
#include "game/dice.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/lend_lease_air_form.h"
#include "game/options.h"
#include "game/phase_control.h"
#include "game/phase_obj.h"
#include "game/player.h"
#include "game/questions.h"
#include "game/session.h"
#include "game/setup_tray.h"
#include "game/weather_phase.h"
#include "mapview/map_window.h"
#include "mapview/map_windows.h"
#include "movement/supply_sources_form.h"
#include "panels/distance_form.h"
#include "panels/relations_form.h"
#include "panels/units_in_hex.h"
#include "phases/action_choice.h"
#include "phases/action_limits_form.h"
#include "phases/initiative_phase.h"
#include "recordlog/grl_state.h"
#include "savegame/restore_window.h"
#include "setup/setup_phase.h"
#include "standins/ui.h"
#include "ui/debug_commands.h"
#include "ui/end_phase.h"
#include "ui/find_commands.h"
#include "ui/main_form.h"
#include "ui/main_window_layout.h"
#include "ui/query_save_game.h"
#include "ui/save_commands.h"
#include "ui/undo_commands.h"
#include "ui/unit_cycling.h"
#include "ui/us_entry_commands.h"
#include "ui/valid_moves.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"

namespace veltrana {

namespace {

using enum TPhase;
using MC = TMajorCountries;

struct TRow {
  const char* Name;
  const char* Caption;
  const char* Shortcut;
};

// Appends the rows in the order given. Category is kept apart from menu because
// ActionManagerUpdate enables whole categories at once, whatever menu a command sits on.
void AddMenu(std::vector<TAction>& actions, const char* menu, const char* category,
             std::initializer_list<TRow> rows) {
  for (const TRow& r : rows) {
    // A fresh TAction for each row, so every field not set here starts at its default; the
    // constructor changes those it needs afterwards, by name.
    TAction a;
    a.Name = r.Name;
    a.Category = category;
    a.Caption = r.Caption;
    a.Shortcut = r.Shortcut;
    a.Menu = menu;
    actions.push_back(std::move(a));
  }
}

// Both ends count. The test leans on the declaration order of TPhase, so moving or inserting a
// phase there changes which commands are offered here.
bool Between(TPhase p, TPhase first, TPhase last) {
  return p >= first && p <= last;
}

// The sub-phase is asked for Germany whichever power is playing. A phase without an object answers
// 0, which a caller cannot tell from a real sub-phase 0.
std::uint8_t SubPhaseOf(const TKROVGame& game, TPhase phase) {
  const TPhaseObj* object = game.PhaseObject(phase);
  return object == nullptr ? 0 : object->CurrentSubPhase(MC::mcGermany);
}

bool DigressionOf(const TKROVGame& game, std::initializer_list<TDigression> kinds) {
  // CurrentDigression counts only while a digression is in progress, so a value left in it from an
  // earlier one is ignored.
  if (!game.DigressionInProgress) return false;
  for (TDigression k : kinds) {
    if (game.CurrentDigression == static_cast<std::uint8_t>(k)) return true;
  }
  return false;
}

// Undo All: the phase or digression lets moves be taken back, and a unit of
// the local major power on the map can take back its last move (the map
// column by column, each column row by row, to the first such unit).
bool UndoAllOffered(const Session& session, const TKROVGame& game) {
  const TPlayer* player = GetLocalPlayer(session);
  const TMajorCountry* local = game.LocalMajorPower();
  // Without an active local player and a local major power there are no moves to take back, and
  // the pointer comparison in the grid walk below needs local to be non-null.
  if (player == nullptr || !player->Active() || local == nullptr) return false;
  const TPhase p = game.FPhase;
  // Compared with what SubPhaseOf answers for land combat resolution. If that phase has no object
  // the answer is 0, not 9, and Undo All stays off.
  constexpr std::uint8_t kAdvanceAfterCombat = 9;
  // The digression kinds allow undo in whatever phase they interrupt. Land combat resolution and
  // the two naval combat phases also need a matching sub-phase, while the remaining phases are
  // enough by themselves.
  const bool phaseAllows =
      DigressionOf(game, {TDigression::digRelocate, TDigression::digOverrun,
                          TDigression::digReturnToBase, TDigression::digNavalCombatAbort}) ||
      (p == pLandCombatResolution && SubPhaseOf(game, p) == kAdvanceAfterCombat) ||
      ((p == pNavalCombatA || p == pNavalCombatD) &&
       (game.FNCSubPhase == static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspNavalAirSupportA) ||
        game.FNCSubPhase ==
            static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspNavalAirSupportD))) ||
      p == pPortAttack || p == pNavalAir || p == pNavalMovement ||
      Between(p, pStrategicBombardment, pLandCombatDeclaration) ||
      Between(p, pShoreBombardmentD, pGroundSupport) || p == pAirRebase ||
      p == pAirReorganization || p == pReturnToBaseA || p == pReturnToBaseD;
  // The phase test comes before the walk over the grid, so in most phases that forbid undo no
  // stack is touched at all.
  if (!phaseAllows) return false;
  const TUnitStacks* stacks = session.unitStacks.get();
  // Both the stacks object and the table inside it may be absent, and either case means nothing
  // can be undone. The reference below is bound only after this check.
  if (stacks == nullptr || !stacks->UnitStackTable) return false;
  const TUnitStackTable& grid = *stacks->UnitStackTable;
  for (std::int32_t c = 0; c < TUnitStackTable::kColumns; ++c) {
    for (std::int32_t r = 0; r < TUnitStackTable::kRows; ++r) {
      const TMapStack* stack = grid.OwnStack(c, r);
      if (stack == nullptr) continue;
      for (std::int32_t i = 0; i < stack->Count(); ++i) {
        const TUnit* u = stack->GetItem(i);
        // Ownership is decided by comparing pointers with the local power, and it is tested first,
        // so CanUndo is asked only of that power's units. The walk stops at the first yes, which
        // is all the menu needs.
        if (u != nullptr && u->ControllingMajorPower() == local && u->CanUndo(false)) return true;
      }
    }
  }
  return false;
}

// Check Setup tests a set-up: the set-up phase, the set-up tray open, or a
// minor country being set up in the declaration of war.
bool SetupBeingChecked(const Session& session, const TKROVGame& game) {
  const TPhase p = game.FPhase;
  // Outside the declaration of war the sub-phase is not asked for and 255 fills its place, so the
  // two set-up sub-phases are looked at only during pDeclareWar.
  const std::uint8_t dow = p == pDeclareWar ? SubPhaseOf(game, p) : 255;
  return session.view.setupFormExists || p == pSetup ||
         dow == static_cast<std::uint8_t>(TDOWSubPhase::DspSetupAttackedMinor) ||
         dow == static_cast<std::uint8_t>(TDOWSubPhase::DspSetupAlignedMinor);
}

// Three ways out: a running tutorial refuses with a message, a session without a game goes
// straight to the opening state, and a session with one hands over to LeaveGameFor. The tutorial
// test has to come first, or either of the other two would go ahead during a tutorial.
void ANewGameExecute(Session& session) {
  if (session.control.TutorialActive) {
    ShowErrorMessage(session, command_ids::kTutorialNoGames,
                     "Games cannot be created, saved, or restored during the Interactive "
                     "Tutorials.");
    return;
  }
  if (session.Game() == nullptr) {
    GoToOpeningState(session, 3);
    return;
  }
  LeaveGameFor(session, TLeaveFor::NewGame);
}

void ACheckSetupExecute(Session& session) {
  const TKROVGame* game = session.Game();
  // The condition is tested again here because ActionManagerUpdate only hides the command outside
  // a set-up, and ExecuteCommand looks at neither Visible nor Enabled.
  if (game == nullptr || !SetupBeingChecked(session, *game)) return;
  // Needed as an argument for CheckSetupDone; its value is not used afterwards, since nothing is
  // continued from this command.
  bool continueAnyway = false;
  if (CheckSetupDone(session, continueAnyway)) {
    ShowInformativeMessage(session, command_ids::kSetupLegal, "The setup is legal.");
  }
}

}  // namespace

// Works in three steps: the menus, then the rows, then the flags that differ from the defaults.
// The flags must come last, because Action throws for a name that has no row yet. A misspelt name
// in one of the lists below therefore shows up as soon as a table is built.
TActionTable::TActionTable() {
  FMenus = {{"File", "&File"},           {"Command", "&Command"},
            {"Info", "&Info"},           {"View", "&View"},
            {"Interface", "I&nterface"}, {"Window", "&Window"},
            {"Debug", "&Debug", false},  {"Help", "&Help"}};
  // A short name for FActions itself, not a copy, so the rows added through it are the ones Action
  // finds further down.
  std::vector<TAction>& a = FActions;
  // An ampersand in a caption marks the letter that picks the command from the keyboard;
  // PlainCaption takes it out for use in messages. Rows appear in the order they are added.
  AddMenu(a, "File", "File",
          {{"ANewGame", "&New Game", ""},
           {"ARestoreGame", "&Restore Saved Game", "Ctrl+L"},
           {"ASave", "&Save Game", "Ctrl+S"},
           {"ASaveAs", "Save Game &As...", ""},
           {"ARestoreSetup", "Restore Saved Setup", ""},
           {"ASaveSetup", "Save Se&tup as...", ""},
           {"AChangeAutoSaveFolder", "Change AutoSave &Folder...", ""},
           {"AClose", "&Close", ""},
           {"AExit", "E&xit", "Ctrl+X"}});
  AddMenu(a, "Command", "Command",
          {{"ADoneCountry", "&End Phase/Subphase (for Current Major Power)", ""},
           {"ACheckSetup", "Check &Setup", ""},
           {"AValidMoves", "Show &Valid Moves", "Ctrl+M"},
           {"AUndoAll", "&Undo All", "Ctrl+Z"},
           {"AFindCityPort", "&Find City/Port", "Ctrl+F"},
           {"AFindSeaArea", "Find Sea Area", "F6"},
           {"AFindCountry", "Find Country", "F7"},
           {"ADistanceCalculator", "&Distance Calculator", "Ctrl+D"},
           {"ADisablePhases", "Disable Phases", ""}});
  AddMenu(a, "Info", "Info",
          {{"ASequenceOfPlay", "Sequence Of Play", "F4"},
           {"AInitiative", "&Initiative/Impulse", "Ctrl+I"},
           {"AWeather", "&Weather Report", "Ctrl+W"},
           {"AActivities", "&Activities Available", "Ctrl+A"},
           {"APools", "Pools", "Ctrl+Q"},
           {"ALendLeaseAirUnits", "&Lend Lease Air Units", "Ctrl+J"},
           {"AUnits", "&Units in game", "Ctrl+U"},
           {"APartisans", "Partisans", "F5"},
           {"AResources", "&Production Planning", "Ctrl+P"},
           {"ABombing", "Strategic &Bombing/Resource Losses", "Ctrl+B"},
           {"ASupply", "&Supply Sources and Paths", "F8"},
           {"AUSEntryOptions", "US &Entry Options", "Ctrl+E"},
           {"AUSEntryPools", "US Entry Pools", "F9"},
           {"AUSEntryActions", "US Entry Actions", "F10"},
           {"ARelations", "&Relations", "Ctrl+R"},
           {"ATradeAgreements", "&Trade Agreements", "Ctrl+T"},
           {"ANeutralityPacts", "&Neutrality Pacts", "Ctrl+N"},
           {"ACapturedFacilities", "Capt&ured Facilities", "Ctrl+C"},
           {"AVictory", "&Victory Totals", "Ctrl+V"},
           {"AGameOptions", "&Optional Rules", "Ctrl+O"},
           {"AStandingOrders", "PBEM - Standing Orders", "Ctrl+Y"}});
  AddMenu(a, "View", "View",
          {{"AShowMinimizeGlobeMapWindow", "Toggle &Global Map On/Off", "Ctrl+G"},
           {"AUnitsInHex", "Toggle Units in &Hex Panel On/Off", "Ctrl+H"},
           {"AZoomIn", "Zoom &In", ""},
           {"AZoomOut", "Zoom &Out", ""},
           {"APrevious", "Previou&s Selectable Unit", ""},
           {"ANext", "Ne&xt Selectable Unit", ""},
           {"ShowScreenLayouts", "Show Screen La&youts List", "Ctrl+Alt+L"},
           {"ARestoreScreenLayout", "Retrieve Scr&een Layout", ""},
           {"ASaveScreenLayout", "Save Screen Layout", "Ctrl+Alt+S"},
           {"ShowMapViews", "Show Map &Views List", "Ctrl+Alt+V"},
           {"ARestoreMapView", "Retrieve Ma&p View", ""},
           {"SaveMapView2", "Save Map View", "Ctrl+Alt+M"},
           {"AShowControl", "Show Hex Control Flags", ""},
           {"AShowUnits", "Show &Units", ""},
           {"UnitResolution", "Change Unit &Resolution", ""},
           {"AShowWeather", "Show &Weather", ""},
           {"AShowWeatherZones", "Show Weather &Zones", ""},
           {"AShowRail", "Show Rail &Lines/Roads", ""},
           {"AShowText", "Show Map &Text", ""},
           {"AShowMoves", "Show &Moves", ""}});
  // The category differs from the menu here, so these settings are outside the View and Info sweep
  // in ActionManagerUpdate.
  AddMenu(a, "Interface", "Tools", {{"AInterfaceSettings", "Player Interface Settings", ""}});
  AddMenu(a, "Window", "Window",
          {{"ANewMapWindow", "&New Detailed Map", ""},
           {"AChangeTitle", "Change Detailed &Map Title", ""},
           {"AChatWindow", "Open NetPlay Conversation Window", "Ctrl+K"}});
  // The Window category's test commands: the network monitor on no menu,
  // the other four on the hidden Debug menu, after its own commands.
  AddMenu(a, "", "Window", {{"ANetPlayTest", "Test NetPlay &Communications", ""}});
  AddMenu(a, "Debug", "Debug",
          {{"AMove_Place", "&Move/Place Units", ""},
           {"APick_Dice", "&Pick Die Rolls", ""},
           {"ASet_Seed", "&Set Seed", ""},
           {"AShow_Seed", "Sho&w Starting Seed", ""},
           {"AUnrestricted_War_Align", "Allow Unrestricted War Declarations/Alignments", ""},
           {"AChoose_US_Entry", "Choose US Entry Options.", ""},
           {"ASet_Weather", "&Set Weather Roll", ""},
           {"TestNavalMove", "Test Naval Stack Move", "F11"}});
  AddMenu(a, "Debug", "Window",
          {{"ARecordLogMonitor", "Monitor &Record Log", ""},
           {"APBEMTest", "Test &PBEM Communications", ""},
           {"ALAIOScrpitsTest", "Test &LAIO Scripts", ""},
           {"ATestHistoricalVideo", "Test &Historical Video", ""}});
  AddMenu(a, "Help", "Help",
          {{"APlayersManual", "&Players Manual (Volume 1)", "F1"},
           {"APlayersManual2", "Players &Manual (Volume 2)", "F2"},
           {"ARulesReference", "&Rules Reference", "F3"},
           {"ARules", "Board Game &Rules", ""},
           {"AScenarioBooklet", "Scenarios Booklet", ""},
           {"AHelpMouseKeyboard", "&Keyboard and Mouse Commands", ""},
           {"AHelpTerrain", "&Terrain Effects Chart", ""},
           {"AHelpUnits", "&Unit Numbers and Symbols", ""},
           {"AHelpStatusIndicators", "Unit Status &Indicators", ""},
           {"AHelpUnitCosts", "Unit Costs and C&haracteristics", ""},
           {"AHelpAirtoAirCRT", "&Air-to-air Combat Results Table", ""},
           {"AHelpAntiAirCRT", "Anti-Air&craft Combat Results Table", ""},
           {"AHelpLandCombatResultTables", "&Land Combat Results Tables", ""},
           {"ATwo_D_Ten_Land_CRT", "2 &D 10 Land CRT", ""},
           {"AHelpNavalCRT", "&Naval Combat Results Tables", ""},
           {"AHelpASWCRT", "A&SW Pre-fire Attack Combat Results Table", ""},
           {"ACharts", "Charts from ZUT &VE", ""},
           {"IntroTutAction", "Picture and Text T&utorials", ""},
           {"AAboutTheGame", "About the Current Game", ""},
           {"AAboutTheProgram", "&About the Program", ""}});
  // These two are on no menu, yet they need rows because ActionManagerUpdate sets them by name and
  // would throw without them.
  AddMenu(a, "", "Remote", {{"ARemoteNew", "&New...", ""}, {"ARemoteOpen", "&Open...", ""}});

  // The form's own states.
  for (const char* name : {"ADoneCountry", "AChangeTitle", "AHelpLandCombatResultTables",
                           "ARemoteNew", "ARemoteOpen", "APrevious", "ANext"}) {
    // Of these, ActionManagerUpdate later writes the two remote commands, which it keeps disabled,
    // and APrevious and ANext. It leaves the other three alone, so they stay disabled unless other
    // code enables them.
    Action(name).Enabled = false;
  }
  // These marks hold until the form has its view settings; from then on ActionManagerUpdate copies
  // the marks from there.
  for (const char* name : {"AShowRail", "AShowText"}) Action(name).Checked = true;
  for (const char* name : {"AStandingOrders", "ANetPlayTest", "AShowMoves"}) {
    // Hidden is not the same as disabled: AStandingOrders and AShowMoves belong to the Info and
    // View categories, so the sweep in ActionManagerUpdate still enables them while they remain
    // invisible.
    Action(name).Visible = false;
  }
  for (const char* name : {"APick_Dice", "AUnrestricted_War_Align"}) {
    // The mark set here by a click is not the last word: ActionManagerUpdate overwrites Checked
    // from the options and from the game.
    Action(name).AutoCheck = true;
    Action(name).Checkable = true;
  }
  // The display switches show their state; the other commands of the View
  // menu (zoom, units, layouts and views) are plain commands.
  for (const char* name : {"AShowControl", "AShowUnits", "UnitResolution", "AShowWeather",
                           "AShowWeatherZones", "AShowRail", "AShowText", "AShowMoves"}) {
    // Checkable is a separate flag from Checked, so AShowRail and AShowText need both this list
    // and the one above to start out as ticked switches.
    Action(name).Checkable = true;
  }
  for (const char* name : {"ANewGame", "ARestoreGame", "ASave", "ASaveAs", "AClose", "AExit",
                           "ADisablePhases", "AStandingOrders", "AUnrestricted_War_Align"}) {
    // Exempts these from the busy test in ExecuteCommand. A command added without this flag is
    // dropped there while the game is busy.
    Action(name).Always = true;
  }
  for (const char* name : {"AClose", "AFindCityPort", "ASequenceOfPlay", "AShowControl",
                           "ShowScreenLayouts", "AHelpMouseKeyboard", "AAboutTheGame"}) {
    // Each name here opens a new group on its menu, so moving one of these rows moves the dividing
    // line along with it.
    Action(name).SeparatorBefore = true;
  }
}

// Exact, case-sensitive match, first row wins; null when there is none. The pointer goes into
// FActions, so it must not be kept across anything that adds rows.
const TAction* TActionTable::Find(std::string_view Name) const {
  for (const TAction& a : FActions) {
    if (a.Name == Name) return &a;
  }
  return nullptr;
}

// For names the program itself supplies, where a miss is a programming mistake and not a normal
// result. Use Find where the name may be absent.
const TAction& TActionTable::Action(std::string_view Name) const {
  const TAction* a = Find(Name);
  if (a == nullptr) throw std::logic_error("no action " + std::string(Name));
  return *a;
}

TAction& TActionTable::Action(std::string_view Name) {
  // as_const picks the const overload; without it this function would call itself without end.
  // Casting the const away again is allowed because the table was not const to begin with.
  return const_cast<TAction&>(std::as_const(*this).Action(Name));
}

// Drops every ampersand wherever it stands, so "Save Game &As..." becomes "Save Game As...". A
// doubled ampersand would vanish entirely too.
std::string PlainCaption(std::string_view Caption) {
  std::string text;
  for (char c : Caption) {
    if (c != '&') text += c;
  }
  return text;
}

namespace {

// The commands the view serves itself: the settings, the zoom, and the
// windows of online play, play by e-mail and the sequence of play.
constexpr std::string_view kViewCommands[] = {
    "AExit",           "AInterfaceSettings", "AZoomIn",      "AZoomOut",
    "AChatWindow",     "ARecordLogMonitor",  "ANetPlayTest", "ASequenceOfPlay",
    "AStandingOrders", "APBEMTest"};

// ExecuteCommand's own, the US entry commands and the display switches.
constexpr std::string_view kExecutedCommands[] = {"ADoneCountry",
                                                  "ANewGame",
                                                  "ARestoreGame",
                                                  "ASave",
                                                  "ASaveAs",
                                                  "ASaveSetup",
                                                  "ARestoreSetup",
                                                  "ACheckSetup",
                                                  "APick_Dice",
                                                  "AShow_Seed",
                                                  "AUnrestricted_War_Align",
                                                  "ASet_Weather",
                                                  "ANewMapWindow",
                                                  "AClose",
                                                  "AActivities",
                                                  "APrevious",
                                                  "ANext",
                                                  "AFindSeaArea",
                                                  "AValidMoves",
                                                  "AUndoAll",
                                                  "AUnitsInHex",
                                                  "APools",
                                                  "ALendLeaseAirUnits",
                                                  "AResources",
                                                  "ATradeAgreements",
                                                  "APartisans",
                                                  "ANeutralityPacts",
                                                  "AVictory",
                                                  "ABombing",
                                                  "AInitiative",
                                                  "AWeather",
                                                  "ACapturedFacilities",
                                                  "AUSEntryOptions",
                                                  "AChoose_US_Entry",
                                                  "AUSEntryPools",
                                                  "AUSEntryActions",
                                                  "AShowRail",
                                                  "AShowText",
                                                  "AShowWeather",
                                                  "AShowWeatherZones",
                                                  "AShowControl",
                                                  "AShowUnits",
                                                  "AShowMoves",
                                                  "UnitResolution",
                                                  "ALAIOScrpitsTest",
                                                  "AShowMinimizeGlobeMapWindow",
                                                  "ASupply",
                                                  "ARelations",
                                                  "ADistanceCalculator",
                                                  "ShowScreenLayouts",
                                                  "ASaveScreenLayout",
                                                  "ARestoreScreenLayout",
                                                  "ShowMapViews",
                                                  "SaveMapView2",
                                                  "ARestoreMapView"};

// A plain scan from the front, so the lists need no particular order and a name can be added
// anywhere.
bool Listed(std::span<const std::string_view> List, std::string_view Name) {
  return std::find(List.begin(), List.end(), Name) != List.end();
}

}  // namespace

// True for a name on either list. A new command needs both an entry in kExecutedCommands and a
// branch in ExecuteCommand: with the branch alone it is turned away as not built before the chain
// is reached, and with the entry alone it falls through to the same message at the end.
bool CommandBuilt(std::string_view Name) {
  return Listed(kExecutedCommands, Name) || Listed(kViewCommands, Name);
}

// False means the command belongs to the view and the caller has to serve it. True means there is
// nothing left for the caller to do, which covers commands that ran, commands dropped because the
// game is busy and commands answered with a message. Enabled is not tested here, so callers check
// it beforehand, as StatusPanelClick does.
bool ExecuteCommand(Session& session, TMainForm& Form, const TActionTable& Table,
                    std::string_view Name) {
  // The lookup comes first, so a name without a row throws before either list is consulted.
  const TAction& action = Table.Action(Name);
  // Returns ahead of the busy test, so a busy game does not hold back the view's own commands at
  // this point.
  if (Listed(kViewCommands, Name)) return false;
  // Nearly every command waits while the game is busy.
  if (!action.Always && GameBusy(session)) return true;
  // Names with a row but on neither list end here with a message. ADisablePhases is one of them:
  // in an online game it explains why phases cannot be disabled, otherwise it gets the general
  // message. Being marked Always, it answers even while the game is busy.
  if (!CommandBuilt(Name)) {
    if (Name == "ADisablePhases" && OnlinePlay(session.GRL())) {
      session.Messages().Show(platform::MessageKind::Information, command_ids::kNoDisablePhases,
                              "During NetPlay and PBEM games, phases cannot be disabled.");
    } else {
      CommandNotBuilt(session, Form, PlainCaption(action.Caption));
    }
    return true;
  }
  if (Name == "ADoneCountry") {
    ADoneCountryExecute(session);
  } else if (Name == "ANewGame") {
    ANewGameExecute(session);
  } else if (Name == "ARestoreGame") {
    ARestoreGameExecute(session);
  } else if (Name == "ASave") {
    ASaveExecute(session);
  } else if (Name == "ASaveAs") {
    ASaveAsExecute(session);
  } else if (Name == "ASaveSetup") {
    ASaveSetupExecute(session);
  } else if (Name == "ARestoreSetup") {
    ARestoreSetupExecute(session);
  } else if (Name == "ACheckSetup") {
    ACheckSetupExecute(session);
  } else if (Name == "APick_Dice") {
    APickDiceExecute(session);
  } else if (Name == "AShow_Seed") {
    AShowSeedExecute(session);
  } else if (Name == "AUnrestricted_War_Align") {
    AUnrestrictedWarAlignExecute(session);
  } else if (Name == "ASet_Weather") {
    SetWeatherRoll(session);
  } else if (Name == "AShowMinimizeGlobeMapWindow") {
    ToggleGlobalMap(session);
  } else if (Name == "ShowScreenLayouts") {
    ShowScreenLayoutsExecute(session);
  } else if (Name == "ASaveScreenLayout") {
    ASaveScreenLayoutExecute(session);
  } else if (Name == "ARestoreScreenLayout") {
    ARestoreScreenLayoutExecute(session);
  } else if (Name == "ShowMapViews") {
    ShowMapViewsExecute(session);
  } else if (Name == "SaveMapView2") {
    ASaveMapViewExecute(session);
  } else if (Name == "ARestoreMapView") {
    ARestoreMapViewExecute(session);
  } else if (Name == "ANewMapWindow") {
    // The new window may be null, in which case nothing is shown; otherwise it becomes visible
    // only through this call.
    if (IMapWindow* window = ANewMapWindowExecute(session)) window->SetVisible(true);
  } else if (Name == "AClose") {
    Form.ACloseExecute();
  } else if (Name == "AActivities") {
    ShowActivities(session);
  } else if (Name == "APrevious" || Name == "ANext") {
    // One branch serves both directions. The outer test admits just these two names, so anything
    // other than ANext here is APrevious.
    APreviousNextExecute(session,
                         Name == "ANext" ? TCycleDirection::cdNext : TCycleDirection::cdPrevious);
  } else if (Name == "AFindSeaArea") {
    FindSeaArea(session);
  } else if (Name == "AValidMoves") {
    AValidMovesExecute(session);
  } else if (Name == "AUndoAll") {
    AUndoAllExecute(session);
  } else if (Name == "AUnitsInHex") {
    AUnitsInHexExecute(session);
  } else if (Name == "APools") {
    APoolsExecute(session);
  } else if (Name == "ALendLeaseAirUnits") {
    ALendLeaseAirUnitsExecute(session);
  } else if (Name == "AResources") {
    OpenPlanningDialog(session);
  } else if (Name == "ATradeAgreements") {
    OpenGameDialog(session, TLendingForm::kDialogNumber);
  } else if (Name == "APartisans") {
    OpenGameDialog(session, TPartisansForm::kDialogNumber);
  } else if (Name == "ANeutralityPacts") {
    OpenGameDialog(session, TNeutralityPactForm::kDialogNumber);
  } else if (Name == "AVictory") {
    OpenGameDialog(session, TVictoryForm::kDialogNumber);
  } else if (Name == "ABombing") {
    OpenGameDialog(session, TSBLossesForm::kDialogNumber);
  } else if (Name == "ALAIOScrpitsTest") {
    ALAIOScrpitsTestExecute(session);
  } else if (Name == "AInitiative") {
    ShowInitiativeForm(session, false);
  } else if (Name == "AWeather") {
    OpenWeatherReport(session);
  } else if (Name == "ARelations") {
    OpenGameDialog(session, TRelationsForm::kDialogNumber);
  } else if (Name == "ADistanceCalculator") {
    OpenGameDialog(session, TDistanceForm::kDialogNumber);
  } else if (Name == "ASupply") {
    ASupplyExecute(session);
  } else if (Name == "ACapturedFacilities") {
    OpenGameDialog(session, TCapturedForm::kDialogNumber);
  } else if (RunUSEntryCommand(session, Name)) {
  } else if (!ToggleDisplaySwitch(session, Form, Name)) {
    // Reached by a listed name that no branch above took and that both RunUSEntryCommand and
    // ToggleDisplaySwitch declined. Those two are asked last and report by their result whether
    // the name was theirs.
    CommandNotBuilt(session, Form, PlainCaption(action.Caption));
  }
  return true;
}

void StatusPanelClick(Session& session, TMainForm& Form, const TActionTable& Table,
                      std::string_view Panel) {
  // Clicks on a panel respect the Enabled flag as ActionManagerUpdate left it, because
  // ExecuteCommand does not look at it. A disabled command makes the click do nothing.
  const auto run = [&](std::string_view name) {
    if (Table.Action(name).Enabled) ExecuteCommand(session, Form, Table, name);
  };
  if (Panel == "StatusPhase") {
    run("ASequenceOfPlay");
  } else if (Panel == "StatusActivitiesPanel" || Panel == "ChosenActionPan") {
    TKROVGame* game = session.Game();
    // The cast is unchecked and relies on the object for pChooseAction being a TPhaseChooseAction.
    // A null object stays null through the cast and is caught below.
    auto* choose = game != nullptr
                       ? static_cast<TPhaseChooseAction*>(game->PhaseObject(TPhase::pChooseAction))
                       : nullptr;
    // A second click works as a toggle: if the limits form is open it is closed, even when
    // AActivities is disabled by now, and otherwise the command is run to show the activities.
    if (choose != nullptr && choose->Limits && !choose->Limits->Closed()) {
      choose->Limits->Close();
    } else {
      run("AActivities");
    }
  } else if (Panel == "StatusTerrainPanel" || Panel == "StatusFactResPanel") {
    run("AHelpTerrain");
  } else if (Panel == "StatusWeatherPanel") {
    run("AWeather");
  } else if (Panel == "StatusControlPanel") {
    run("AShowControl");
  } else if (Panel == "StatusWeatherZonePanel") {
    run("AShowWeatherZones");
  }
}

// Safe to repeat, since it derives each flag anew and keeps no memory of the previous call. Order
// matters in one respect: the sweep over View and Info sets a common value first, and the lines
// after it narrow single commands. A rule for one of those commands placed before the sweep would
// be overwritten.
void ActionManagerUpdate(const Session& session, const TMainForm& Form, TActionTable& T) {
  const TKROVGame* gameP = session.Game();
  // Without a game the flags stay as they were last set, or as the constructor left them.
  if (gameP == nullptr) return;
  const TKROVGame& game = *gameP;
  // False while the game is being freed; most commands below are combined with it so that they are
  // not offered on a game that is going away.
  const bool open = !session.control.FreeingGame;
  // True while no stack is being moved. AValidMoves wants the opposite of the commands that use it
  // directly, as it needs a stack in hand.
  const bool still = MovingStackEmpty(session);
  const TPhase p = game.FPhase;
  const TScenarioType sc = session.setup.scenario;
  const TMajorCountrySet legal = session.setup.legalMajorCountries;
  const bool localPower = game.LocalMajorPower() != nullptr;
  // Both helpers go through Action, so a misspelt name throws instead of being silently skipped.
  auto set = [&T](const char* name, bool enabled) { T.Action(name).Enabled = enabled; };
  auto show = [&T](const char* name, bool visible) { T.Action(name).Visible = visible; };

  set("AChoose_US_Entry", open && InMajorSet(legal, MC::mcUnitedStates));                     // 1
  for (const char* n : {"AMove_Place", "AShow_Seed", "AChangeAutoSaveFolder"}) set(n, open);  // 2
  // Enabled whatever the state of the game, even while it is being freed; what varies for these
  // two is the check mark.
  for (const char* n : {"AUnrestricted_War_Align", "APick_Dice"}) set(n, true);               // 3
  // Set Seed would restart this computer's dice alone: never offered.
  set("ASet_Seed", false);
  // Hidden as well as disabled, so the row stays in the table without being offered.
  show("ASet_Seed", false);
  // The two settings' check marks as this computer holds them.
  T.Action("APick_Dice").Checked = session.view.options.PickDiceChecked;
  T.Action("AUnrestricted_War_Align").Checked = game.UnrestrictedWarAlign;
  for (const char* n : {"ARemoteNew", "ARemoteOpen"}) set(n, false);                   // 4
  // The flag is taken as the session holds it, without open or still, so whoever maintains it has
  // to account for those states.
  for (const char* n : {"ASave", "ASaveAs"}) set(n, session.view.saveCommandEnabled);  // 5
  // These depend on still alone, so they remain enabled while the game is being freed, unlike
  // AClose, which also needs open and no set-up being loaded.
  for (const char* n : {"ANewGame", "ARestoreGame"}) set(n, still);                    // 6
  set("AClose", open && !Form.LoadingSetup && still);                                  // 7
  // This governs Visible only; Enabled for the two set-up file commands is not written anywhere in
  // this function.
  const bool setupFiles =
      p == pSetup && !session.setup.SettingUpCommunistChina && !IsSetupPartisansSubPhase(session);
  for (const char* n : {"ARestoreSetup", "ASaveSetup"}) show(n, setupFiles);  // 8
  // Gives the whole of View and Info one value, which later lines refine. In pLending with the
  // game open, for example, ATradeAgreements is enabled here and then disabled again by its own
  // rule. Commands without a later rule, such as AVictory, keep the value from here.
  for (TAction& a : T.Actions()) {                                            // 9
    if ((a.Category == "View" || a.Category == "Info") && a.Name != "APrevious" &&
        a.Name != "ANext") {
      a.Enabled = open;
    }
  }
  // Previous and Next as FixPreviousNext last found them.
  for (const char* n : {"APrevious", "ANext"}) set(n, open && session.view.previousNextEnabled);
  // The display switches' check marks as the view settings hold them.
  if (Form.ViewTogglesSet) {
    const TViewSettings& v = Form.ViewToggles;
    T.Action("AShowRail").Checked = v.ShowRail;
    T.Action("AShowText").Checked = v.ShowText;
    T.Action("AShowWeather").Checked = v.ShowWeather;
    T.Action("AShowWeatherZones").Checked = v.ShowWeatherZones;
    T.Action("AShowControl").Checked = v.ShowControl;
    T.Action("AShowUnits").Checked = v.ShowUnits;
    T.Action("AShowMoves").Checked = v.ShowMoves;
    // A check mark has two states, so every resolution other than urHigh shows as checked.
    T.Action("UnitResolution").Checked = v.UnitResolution != TUnitResolution::urHigh;
  }
  // The option decides visibility and also limits Enabled, so without the rule the command is
  // neither shown nor enabled for callers that test only Enabled.
  const bool partisans = OptionOn(session, TOptionalRule::Partisans);
  show("APartisans", partisans);  // 10
  set("APartisans", partisans && open);
  show("AUSEntryOptions", true);  // 11
  set("AUSEntryOptions", open);
  set("AActivities", open && Between(p, pChooseAction, pTRSSupply));  // 12
  set("AUndoAll", open && still && UndoAllOffered(session, game));    // 13
  set("AResources", open && sc != TScenarioType::scGuadalcanal);      // 14
  set("AWeather", open && (Between(p, pReinforcement, pInitiative) ||
                           Between(p, pDeclareWar, pFactoryDestruction)));  // 15
  set("AInitiative", open && Between(p, pWeather, pFactoryDestruction));    // 16
  const bool engineers = OptionOn(session, TOptionalRule::ConstructionEngineers);
  show("ACapturedFacilities", engineers);  // 17
  set("ACapturedFacilities", engineers && open);
  // The scenario decides whether the command is seen, and the phase whether it can be used: during
  // pLending it stays on the menu but is disabled.
  const bool trade = sc != TScenarioType::scGuadalcanal;
  show("ATradeAgreements", trade);  // 18
  set("ATradeAgreements", trade && open && p != pLending);
  // Same pattern as for trade agreements, with two scenarios ruled out and pMutualPeace as the
  // phase in which the command is shown but disabled.
  const bool pacts = sc != TScenarioType::scBarbarossa && sc != TScenarioType::scGuadalcanal;
  show("ANeutralityPacts", pacts);  // 19
  set("ANeutralityPacts", pacts && open && p != pMutualPeace);
  set("ADistanceCalculator", open && localPower);                 // 20
  // Only visibility follows the set-up here; ACheckSetupExecute repeats the test when the command
  // is run.
  show("ACheckSetup", open && SetupBeingChecked(session, game));  // 21
  set("ADisablePhases", open && localPower);                      // 22
  // Stays on the menu even when disabled for want of a local major power.
  show("ADisablePhases", true);
  set("AFindCityPort", open);          // 23
  set("AValidMoves", open && !still);  // 24
  set("AExit", !Form.LoadingSetup);    // 25
  // While the supply sources window is open its command is hidden.
  show("ASupply", !session.view.supplySourcesForm);
}

}  // namespace veltrana
