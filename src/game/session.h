#pragma once
// One session holds one computer's game: everything a running copy of the
// program keeps for its game belongs to the session, reached through
// CurrentSession(). Tests make a fresh session per test; two sessions in one
// process are two computers, switched with a SessionScope.
//
// To add a subsystem's state: add a member below (a small value, or a
// unique_ptr to a type declared here and defined in the subsystem), and keep
// apart what is saved with the game from what is only this computer's view.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "countries/partisan_state.h"
#include "game/build_counters.h"
#include "game/game_control.h"
#include "game/weather.h"
#include "platform/platform.h"
#include "platform/view_settings.h"
#include "game/saved_game_state.h"
#include "game/scenario_data.h"
#include "game/last_used.h"

namespace veltrana {

namespace platform {
class Window;
}
namespace net {
struct TNetPlay;
class TNetPlayForumForm;
}
class TKROVGame;
struct TStandingOrders;
struct TPBEMPlay;
struct CountryState;
class TUnitTable;
struct TUnitStacks;
struct TSupplyTables;
class TSeaAreaTable;
struct TSeaAreaIDs;
class TStraitsUndoTable;
struct TModelessForm;
struct TGRLState;
class TPlayerTable;
class TRandom;
class TMap;
struct TMapPictures;
class TChangedTerrainTable;
class TTradeAgreementTable;
class TNeutralityPactTable;
class TChangeControlTable;
class TSurpriseHexes;
class TNavalCombatHexList;
struct TNavalCombatSteps;
struct TAirMissionState;
class TAirAttackForm;
class TLandCombatHexList;
class TAirAttackHexes;
class TAirToAirStep;
class THexList;
struct TSetupUnits;
struct TSetupGroups;
class TAirUnit;
struct TDelayedEntryActionTable;
struct TUnitFilterInputs;
class TUSEntryOptions;
class TUSEntry;
class TEntryPoolForm;
class TLendLeaseAirForm;
class TUSEntryOptionsForm;
class TUSEntryActionForm;
class TVictoryForm;
class TSBLossesForm;
class TSearchAndSeizureForm;
class TRelationsForm;
class TDistanceForm;
class TSupplySourcesForm;
class TProductionForm;
class TSaveBuildForm;
class TSaveOilForm;
class TProductionPlanningForm;
class TNewOwnerForm;
class TCapturedForm;
class TVichyForm;
class TNeutralityPactForm;
class TPactODForm;
class TPactMarkersForm;
class TPactMarkerMoveForm;
class TPartisansForm;
class TDestroyFactoryForm;
class TBreakDownForm;
class TPoolForm;
class TReservesForm;
struct TPoolRequest;
class TScrapForm;
class TReformForm;
class TBrokenDownUnits;
struct TUnitFilterData;
class TUnitFilterDialog;
class TSaveFilterForm;
class TLoadFilterForm;
class TDOWMajorsForm;
class TDOWMinorsForm;
class TDOWAlignForm;
class TAddMinorUnitsForm;
struct TMoveSearchScratch;
struct TRelocationState;
struct TMapWindows;
class TUnit;
class TUnitPanels;
class Session;
class TSetupTrayHost;
class TOverstackedCorrectionForm;
class TNavalInterceptionForm;
class AntiAirPlotModel;
class TAntiAirCombat;
class TBidForm;
class TAirReservesForm;
class TPickHQForm;
class TSpendSurpriseForm;
class NavalCombatResultsModel;
class TNavalCombatIncludeTypeForm;
class TNavalCombatForm;
class TCommitSubsForm;
class TUSNavalCombatForm;
class TReplacementsForm;
class TNavalAbortQueueSelForm;
class TPlaneRoleForm;
class TChooseCarrierForm;
class TPickSeaAreaForm;
class TCVPClassesForm;
class TSetControllingMPForm;
class TSplitForm;
class TReorganizeForm;
class TResourceRouteState;
class TLendingForm;
class TNewTradeForm;
class TTestLAIOScriptsForm;
class TDecisionMaker;

// What only this computer shows: never saved, never part of the game's digest.
struct SessionView {
  // Windows whose drawing is locked, the top one locked now.
  std::vector<platform::Window*> lockWindowUpdateStack;
  // Pseudo-modal forms, the top one the form the player works in.
  std::vector<TModelessForm*> pseudoModalForms;
  // The font of the map's labels.
  std::string mapLabelFontName = "Verdana";
  // The player of the player table who sits at this computer, -1 for none.
  std::int32_t localPlayerIndex = -1;
  // The end-of-phase command is enabled.
  bool doneEnabled = false;
  // Why a phase of this impulse passed at once (a land combat declaration
  // where no unit could attack), said in the hint line while nothing else
  // is said there, for the rest of the impulse: its text and the impulse's
  // place in the game (date position * 100 + impulse).
  std::string passedPhaseNote;
  std::int32_t passedPhaseNoteImpulse = -1;
  // While a saved set-up is placed: the sea section box a unit dropped at
  // sea goes to, chosen by the file, so the section window is not shown.
  std::optional<std::int32_t> presetSectionBox;
  // The Previous and Next Selectable Unit commands are enabled
  // (FixPreviousNext, ui/unit_cycling.h).
  bool previousNextEnabled = false;
  // A declaration-of-war dialog (alignments, declarations on major powers
  // or minor countries) is showing; an anti-aircraft dialog or combat form
  // exists. End Phase waits for them.
  bool declarationDialogVisible = false;
  bool antiAirDialogOpen = false;
  // The busy cursor shows while this is above 0 (game/wait_cursor.h).
  std::int32_t waitCursorCount = 0;
  // The main window is taking back a move, or placing a unit (set-up and
  // reinforcement); the unit moves it makes read them.
  bool cancellingMove = false;
  bool placingUnit = false;
  // A unit is being picked up into the moving stack.
  bool pickingUp = false;
  // Units move in this computer's hand alone, where the other computers
  // leave them standing, though a record's effect moves them: into the
  // hand from a task force that only this side's computer takes up, or
  // from the hand back to the hex they were taken from.
  bool handOnly = false;
  // The seed of this computer's dice when its game was created or restored.
  std::int32_t startingSeed = 0;
  // The set-up tray window is open: units of the set-up may be picked up.
  bool setupFormExists = false;
  // What makes the set-up tray's window (setup/setup_tray.h); none in tests.
  TSetupTrayHost* setupTrayHost = nullptr;
  // The lend-lease air dialog is open (in the set-up, until its side's Done).
  bool lendLeaseAirFormOpen = false;
  // The set-up's scrap dialog is open (set by the dialog while it shows).
  bool scrapFormOpen = false;
  // The scrap dialog (3) while it exists here.
  std::shared_ptr<TScrapForm> scrapForm;
  // The online forum (dialog 2) while it shows.
  std::shared_ptr<net::TNetPlayForumForm> forumForm;
  // The scrap dialog recorded a scrapped unit: its openers refresh their
  // lists (cleared by the opener before it opens the dialog).
  bool unitsScrapped = false;
  std::shared_ptr<TLendLeaseAirForm> lendLeaseAirForm;
  // "Center linked map on combat hex": the combat dialogs centre the main
  // map too.
  bool centerLinkedMap = false;
  // The overstacked-correction dialog while it shows here.
  std::shared_ptr<TOverstackedCorrectionForm> overstackedCorrection;
  // The naval interception dialog while the search is decided here.
  std::shared_ptr<TNavalInterceptionForm> navalInterception;
  // The plot of a land anti-aircraft unit's fire while it is open here.
  std::shared_ptr<AntiAirPlotModel> antiAirPlot;
  // The air attack results dialog while it shows here.
  std::shared_ptr<TAirAttackForm> airAttackForm;
  // The candidates of the unit selection dialog, and after it the units
  // chosen (ui/unit_dialog.h): this computer's view, emptied with the game.
  std::vector<TUnit*> DialogUnitStack;
  // The air reserves dialog (saved with the game while it is open) and the
  // HQ choice of an offensive chit, while they are open here.
  std::shared_ptr<TAirReservesForm> airReservesForm;
  std::shared_ptr<TPickHQForm> pickHQForm;
  // The surprise spending dialog while the winner spends here.
  std::shared_ptr<TSpendSurpriseForm> spendSurpriseForm;
  // The naval combat results (dialog 31) while they are assigned.
  std::shared_ptr<NavalCombatResultsModel> navalCombatResults;
  // The naval combat's question (dialog 28) while it is asked.
  std::shared_ptr<TNavalCombatIncludeTypeForm> navalCombatChoice;
  // The naval combat selection (dialog 29) while it shows here.
  std::shared_ptr<TNavalCombatForm> navalCombatForm;
  // The submarine commitment question (dialog 26) while it is asked here.
  std::shared_ptr<TCommitSubsForm> commitSubsForm;
  // The choice of the US naval units (dialog 30) while it is made here.
  std::shared_ptr<TUSNavalCombatForm> usNavalCombatForm;
  // The naval replacement question (dialog 4) while it is asked here.
  std::shared_ptr<TReplacementsForm> replacementsForm;
  std::shared_ptr<TNavalAbortQueueSelForm> navalAbortQueueForm;
  // The plane role question and the choose-carrier window while they show.
  std::shared_ptr<TPlaneRoleForm> planeRoleForm;
  std::shared_ptr<TChooseCarrierForm> chooseCarrierForm;
  // The small choices (ui/small_choice_forms.h) while one is asked here.
  std::shared_ptr<TPickSeaAreaForm> pickSeaAreaForm;
  std::shared_ptr<TSetControllingMPForm> setControllingMPForm;
  std::shared_ptr<TSplitForm> splitForm;
  // The classes of a carrier air unit while they show.
  std::shared_ptr<TCVPClassesForm> cvpClassesForm;
  // The reorganise dialog, while it is open here.
  std::shared_ptr<TReorganizeForm> reorganizeForm;
  // The save build points dialog (38) and the save oil points dialog while
  // they are open here.
  std::shared_ptr<TSaveBuildForm> saveBuildForm;
  std::shared_ptr<TSaveOilForm> saveOilForm;
  // The bidding for the major-power groups while it is open here
  // (setup/bid_form_model.h).
  std::shared_ptr<TBidForm> bidForm;
  // The unit whose reorganization the player is choosing, -1 for none.
  std::int32_t reorganizationUnit = -1;
  // The carrier plane made for this computer's display only; it is not a
  // unit of the game.
  std::shared_ptr<TAirUnit> temporaryCarrierPlane;
  // Interface options of this computer ("Interface Options"), as the
  // settings file gives them (ui/interface_settings.h); the defaults are
  // those of a computer without the file.
  struct InterfaceOptions {
    // 0 removes the autoscroll region of the map windows; 1 to 9 its sensitivity.
    std::uint8_t AutoscrollSpeed = 5;
    bool Blink = true;
    bool Cycle = true;
    bool CenterGlobeMap = true;
    bool UsePrimaryMonitor = true;
    bool AutoSaveOn = true;
    // How many games each automatic-save folder keeps, the most recent ones
    // (0: all of them).
    std::int32_t AutoSaveKeep = 20;
    bool Beep = false;    // when the player changes
    bool BeepMP = false;  // when the major power changes
    bool ConfirmActionChoice = false;
    bool ConfirmEndOfPhase = false;
    bool GlobalMapOnTop = false;
    bool MainFormOnTop = false;
    bool MoveCtrlKey = false;
    bool MusicOn = false;
    bool PickDice = false;  // "Set die rolls"
    bool ShowDice = false;  // "Show die rolls"
    bool BattleSoundsOn = false;
    bool SwitchConvoyGlobalMap = false;
    bool HistoricalVideosOn = false;
    // "Show Debug Menu": the Debug menu and the network test monitor's
    // command show (a setting of this program's own, off unless set).
    bool ShowDebugMenu = false;
    // "PBEM Folder": where the turn files of a game by e-mail are written
    // (a setting of this program's own; empty: the user folder's "PBEM").
    std::string PBEMFolder;
    // The online-play host's two folders of scripts, the game exchange and
    // the in-game forum, each ending with "/" (settings of this program's
    // own; by default the local host, where the README's host runs).
    std::string GameExchangeAddress = "http://127.0.0.1:5962/exchange/";
    std::string ForumAddress = "http://127.0.0.1:5962/forum/";
    // The check marks of the commands "&Pick Die Rolls" and "Unrestricted
    // War/Align".
    bool PickDiceChecked = false;
    bool UnrestrictedWarAlignChecked = false;
    // New-game defaults per major power: combat air patrol phases and
    // skipped phases, digits separated by commas.
    std::array<std::string, 9> CAPDefaults{"1,1,1,1,1,1,1,1", "1,1,1,1,1,1,1,1", "1,1,1,1,1,1,1,1",
                                           "1,1,1,1,1,1,1,1", "1,1,1,1,1,1,1,1", "1,1,1,1,1,1,1,1",
                                           "1,1,1,1,1,1,1,1", "1,1,1,1,1,1,1,1", "1,1,1,1,1,1,1,1"};
    std::array<std::string, 9> DisabledPhasesDefaults{"1,1,1,1,1,1", "1,1,1,1,1,1", "1,1,1,1,1,1",
                                                      "1,1,1,1,1,1", "1,1,1,1,1,1", "1,1,1,1,1,1",
                                                      "1,1,1,1,1,1", "1,1,1,1,1,1", "1,1,1,1,1,1"};
  } options;
  // The US entry pools and options dialogs while they are open here.
  std::shared_ptr<TEntryPoolForm> entryPoolForm;
  std::shared_ptr<TUSEntryOptionsForm> usEntryOptionsForm;
  std::shared_ptr<TUSEntryActionForm> usEntryActionForm;
  // The "Victory Totals" dialog while it is open here.
  std::shared_ptr<TVictoryForm> victoryForm;
  // The search-and-seizure list while it is open here.
  std::shared_ptr<TSearchAndSeizureForm> searchAndSeizureForm;
  // The strategic bombing losses dialog (24) while it is open here.
  std::shared_ptr<TSBLossesForm> sbLossesForm;
  // The production dialog (37) while it is open here; kept in the saved
  // game of this computer.
  std::shared_ptr<TProductionForm> productionForm;
  // The production planning dialog (46) while it is open here.
  std::shared_ptr<TProductionPlanningForm> planningForm;
  // The new owners of a fallen power's ships and the captured facilities
  // (dialogs 33 and 19) while they are open here.
  std::shared_ptr<TNewOwnerForm> newOwnerForm;
  std::shared_ptr<TCapturedForm> capturedForm;
  std::shared_ptr<TVichyForm> vichyForm;
  // The neutrality pact dialog and its three small dialogs while open here
  // (the pact dialog is kept in the saved game of this computer), and the
  // partisans dialog.
  std::shared_ptr<TNeutralityPactForm> pactForm;
  std::shared_ptr<TPactODForm> pactODForm;
  std::shared_ptr<TPactMarkersForm> pactMarkersForm;
  std::shared_ptr<TPactMarkerMoveForm> pactMarkerMoveForm;
  std::shared_ptr<TPartisansForm> partisansForm;
  std::shared_ptr<TDestroyFactoryForm> destroyFactoryForm;
  // The lending dialog (7) while it is open here, and its new-trade dialog
  // while that shows.
  std::shared_ptr<TLendingForm> lendingForm;
  std::shared_ptr<TNewTradeForm> newTradeForm;
  // The break-down and reform dialogs while they show here.
  std::shared_ptr<TBreakDownForm> breakDownForm;
  std::shared_ptr<TReformForm> reformForm;
  // The unit lists' shared filter (this computer's, for as long as the
  // program runs) and its dialog while it shows.
  std::shared_ptr<TUnitFilterData> sharedUnitFilter;
  std::shared_ptr<TUnitFilterDialog> unitFilterDialog;
  // The filter files' save and restore forms while they show, and the name
  // of the filter file last chosen.
  std::shared_ptr<TSaveFilterForm> saveFilterForm;
  std::shared_ptr<TLoadFilterForm> loadFilterForm;
  std::string filterFileName;
  // The pools dialog (43) and the reserves dialog (14) while they exist
  // here, and what the pools dialog's last opener asked of it.
  std::shared_ptr<TPoolForm> poolForm;
  std::shared_ptr<TReservesForm> reservesForm;
  std::shared_ptr<TPoolRequest> poolRequest;
  bool poolFormOpen = false;
  bool reservesFormOpen = false;
  // The declaration-of-war dialogs (11, 12, 13) and the minor units dialog
  // (15) while open here.
  std::shared_ptr<TDOWMajorsForm> dowMajorsForm;
  std::shared_ptr<TDOWMinorsForm> dowMinorsForm;
  std::shared_ptr<TDOWAlignForm> dowAlignForm;
  std::shared_ptr<TAddMinorUnitsForm> addMinorUnitsForm;
  // The hold on United States entry actions (DelayEntryActions).
  std::int32_t delayEntryActionsCount = 0;
  // The main window's Save command can be used (its enabling rules decide),
  // and the file the game was last saved to.
  bool saveCommandEnabled = false;
  // The main window's note that the last impulse ended the turn (record 350).
  bool endOfTurn = false;
  std::string savedFileName;
  // The files used last: a Save As under a new name keeps the old one here.
  TLastUsed lastUsed;
  // The scenarios' set-up rules texts by scenario and major power, read
  // when the main window is made (savegame/setup_rules_file.h).
  std::array<std::array<std::string, 9>, 11> scenarioSetupRules{};
  // What the main window's view commands show on the map windows.
  TViewSettings viewSettings{};
  // The rectangle that covers every monitor; forms keep themselves inside it.
  struct DesktopRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const DesktopRect&, const DesktopRect&) = default;
  } DesktopBounds;
  // Where the main window stands (its model keeps it here), the dice form's
  // place in the current screen layout when that holds one, and the dice
  // form while it exists (DiceForm).
  struct FormPlace {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
  };
  FormPlace mainWindowPlace;
  std::optional<FormPlace> diceFormLayoutPlace;
  TDiceForm* diceForm = nullptr;
  // The map windows and screen layouts (mapview/map_windows.h).
  std::shared_ptr<TMapWindows> mapWindows;
  // What the views do once a control step has run (the first arrangement
  // of the windows after the step that set the local major power).
  std::function<void(Session&)> afterControlStep;
  // What the views clear when the game is freed (its windows and layout).
  std::function<void(Session&)> gameFreed;
  // The stack viewers, the unit data panels and the Units-in-Hex window
  // (ui/game_stack_viewer.h), and what lets them drop the game's units when
  // it is freed.
  std::shared_ptr<TUnitPanels> unitPanels;
  std::function<void(Session&)> unitPanelsGameFreed;
  // What closes the selectable units' window when their list is cleared
  // (set with the panels, panels/selectable_units.h).
  std::function<void(Session&)> selectableUnitsCleared;
  // Opens a play-by-e-mail turn file where no game is (the opening
  // screen's choice): true when it made the game; refused, the player has
  // read why. Set by play by e-mail (pbem/pbem_forms.h, AttachPlayByEMail).
  std::function<bool(Session&, const std::string&)> openTurnFile;
  // The local major power was set outside a restore: the windows are
  // arranged for it after the step, when no screen layout is current yet.
  bool localMajorPowerSet = false;
  // An air-to-air step with combats exists (AirCombatActive).
  bool airCombatActive = false;
  // While the air combat window is open: the unit is listed among the
  // units that left its combat.
  std::function<bool(const TUnit&)> airCombatListsUnit;
  // While the relations window (panels/relations_form.h) is open here: its
  // grids are rebuilt once a record 107 has been carried out.
  std::shared_ptr<TRelationsForm> relationsForm;
  std::function<void(Session&)> minorAddedToForcePool;
  // The supply sources window (movement/supply_sources_form.h) while it is
  // open here.
  std::shared_ptr<TSupplySourcesForm> supplySourcesForm;
  // The distance calculator (panels/distance_form.h) while it is open here.
  std::shared_ptr<TDistanceForm> distanceForm;
  // The Axis and Allied totals of the last port-attack search, for its
  // message.
  std::array<std::uint8_t, 2> portSearchTotals{};
  // The AI script test form (ai/laio_test_form.h) from its first use until
  // it closes or its game goes.
  std::shared_ptr<TTestLAIOScriptsForm> laioScriptsForm;
};

// The scenario chosen for the game and what follows from it.
struct GameSetup {
  TScenarioType scenario = TScenarioType::scBarbarossa;
  TScenarioData currentScenario = ScenarioTable()[0];
  TMajorCountrySet legalMajorCountries = 0;
  // The countries in play (LegalCountries), those active at the start, those
  // whose hexes lie in the area of play, and the last less the first
  // (setup/legal_countries.h).
  TCountrySet legalCountries;
  TCountrySet activeCountries;
  TCountrySet gameAreaCountries;
  TCountrySet extraCountries;
  // The optional rules in force, by number (0 to 80).
  std::array<bool, 81> optionalRules{};
  // Each side has finished setting up its lend-lease.
  bool AxisLendLeaseSetupDone = false;
  bool AlliedLendLeaseSetupDone = false;
  // Each major power's scrap dialog of the set-up has been opened.
  std::array<bool, kMajorCountryCount> ScrapDialogOpened{};
  // China is setting up its Communist Chinese units.
  bool SettingUpCommunistChina = false;
  // The set-up phase (setup/setup_phase.h): each major power's set-up tray
  // and partisan tray has been opened here; the tray's off-city placement
  // is in effect; the starting US entry chits are drawn (and are being
  // drawn); the nationalist and the communist half of China's set-up have
  // begun.
  std::array<bool, kMajorCountryCount> TrayOpened{};
  std::array<bool, kMajorCountryCount> PartisanTrayOpened{};
  std::array<bool, kMajorCountryCount> OffCityInEffect{};
  bool StartEntryChitsDrawn = false;
  bool DrawingStartEntryChits = false;
  bool ChineseNationalistPartBegun = false;
  bool ChineseCommunistPartBegun = false;
  // The new game's choice between bidding for the major-power groups and
  // choosing them, as record 549 sets it.
  bool BidOrChoose = false;
  // Japanese militia of the set-up come from every country Japan controls,
  // else from Formosa only.
  bool JapaneseMilitiaAnyCountry = false;
  // Each major power's activity limits per action type (setup/new_game.h).
  std::array<std::array<std::uint8_t, 8>, 9> ActivityLimitTable{};
  // The release the game was saved by, and the one the next save writes
  // ("?" for a new game: saved by no release).
  std::string GameVersionText;
  std::string SaveVersionText;
};

class Session {
 public:
  explicit Session(platform::Platform platform);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  platform::Platform& Platform() { return platform_; }
  platform::Messages& Messages() { return *platform_.messages; }
  platform::EventLoop& Events() { return *platform_.events; }
  platform::Input& Input() { return *platform_.input; }
  platform::ProgramInfo& Program() { return *platform_.program; }
  platform::Timers& Timers() { return *platform_.timers; }
  platform::Transport& Transport() { return *platform_.transport; }
  platform::Trace& Trace() { return *platform_.trace; }
  platform::Shell& Shell() { return *platform_.shell; }
  platform::TextMeasurer& TextMeasurer() { return *platform_.textMeasurer; }
  platform::LoadStatus& LoadStatus() { return *platform_.loadStatus; }
  platform::ViewNotifications& Views() { return *platform_.views; }
  platform::Clock& Clock() { return *platform_.clock; }
  platform::Monitors& Monitors() { return *platform_.monitors; }
  platform::StandIns& StandIns() { return *platform_.standIns; }
  platform::FileStore& Files() { return *platform_.files; }
  platform::Http& Http() { return *platform_.http; }

  SessionView view;
  // The coastal and river pictures of the map windows: this program's run,
  // never saved or hashed (world/map_pictures.h).
  std::unique_ptr<TMapPictures> mapPictures;
  GameSetup setup;
  // The countries of the game, from the map load until the game is freed.
  std::unique_ptr<CountryState> countries;
  // The stacks that gather the units by place (units/unit_stacks.h). Freed
  // after the units, which leave them as they go.
  std::unique_ptr<TUnitStacks> unitStacks;
  // The set-up tray's groups while a power sets up, on its computer
  // (setup/setup_groups.h). Freed after the units, like the stacks.
  std::unique_ptr<TSetupGroups> setupGroups;
  // The break-downs and reforms this computer's set-up made (section 61),
  // from the first one on; none before (units/broken_down_units.h).
  std::unique_ptr<TBrokenDownUnits> brokenDownUnits;
  // The game's own unit filter settings, which its saved games carry.
  std::shared_ptr<TUnitFilterData> gameFilterData;
  // Every unit of the game (GameUnits), once the game has units. Freed before
  // the countries, whose unit lists refer to the units.
  std::unique_ptr<TUnitTable> gameUnits;
  // The supply paths and sources that units and sources keep indices into,
  // while a game exists (movement/supply_tables.h).
  std::unique_ptr<TSupplyTables> supplyTables;

  // The sea areas and the ids the rules know them by, once loaded.
  std::unique_ptr<TSeaAreaTable> seaAreas;
  std::unique_ptr<TSeaAreaIDs> seaAreaIDs;
  // The world map, once the map data loaded (LoadMapCSVFiles). Its country
  // and sea-area ids refer to the tables above, loaded with it.
  std::unique_ptr<TMap> map;
  // What play changed on the map, from the program's start; a restore
  // replaces it with the saved game's log.
  std::unique_ptr<TChangedTerrainTable> changedTerrain;
  // The weather (game/weather.h): the current weather of each zone, as the
  // weather phase last set it, read by zone as an array; the roll, its
  // modifier and the impulse advance.
  TWeather weather;
  // What each major power built in the production phase.
  TBuildCounterTable buildCounters{};

  // The straits hexsides that rail moves crossed, while a game exists
  // (CreateStraitsUndoTable, FreeStraitsUndoTable).
  std::unique_ptr<TStraitsUndoTable> straitsUndo;
  TGameControl control;

  // The trade agreements and the neutrality pacts, while a game exists.
  std::unique_ptr<TTradeAgreementTable> tradeAgreements;
  std::unique_ptr<TNeutralityPactTable> neutralityPacts;
  // The hexes whose control changed, with their claims (HexControlChanges),
  // while a game exists.
  std::unique_ptr<TChangeControlTable> hexControlChanges;
  // The surprise won in the hexes of the combats being resolved, and the
  // anti-aircraft defence of the hexes attacked from the air.
  std::unique_ptr<TSurpriseHexes> surpriseHexes;
  // The partisan survey and set-up (countries/partisans.h).
  TPartisanState partisans;
  std::unique_ptr<TAirAttackHexes> airAttackHexes;
  // The land combats of the impulse (combat/land_combat.h).
  std::unique_ptr<TLandCombatHexList> landCombats;
  // The air-to-air step while its combats are fought (combat/air_to_air_step.h),
  // and the hexes whose air combat was avoided with surprise points or met
  // a bombing with defending fighters, from their first use.
  std::unique_ptr<TAirToAirStep> airToAir;
  // The storage of the combats of the steps that ended, for the next step's
  // collection (no game state).
  std::unique_ptr<TAirToAirStep> airToAirStorage;
  // The anti-aircraft fire of the air attack hexes while it is resolved
  // (combat/anti_air_combat.h).
  std::unique_ptr<TAntiAirCombat> antiAirCombat;
  // The naval combats of the naval combat phase and the naval combat step's
  // flags (combat/naval_combat_step.h), from their first use.
  std::unique_ptr<TNavalCombatHexList> navalCombats;
  std::unique_ptr<TNavalCombatSteps> navalCombatSteps;
  std::unique_ptr<THexList> avoidedCombatHexes;
  std::unique_ptr<THexList> interceptedBombingHexes;
  // What the air-mission phases share (game/air_mission_state.h), from the
  // first air-mission phase of the game on.
  std::unique_ptr<TAirMissionState> airMissions;
  // The set-up records the set-up tray and the scrap dialog list, while
  // they are open.
  std::unique_ptr<TSetupUnits> setupUnits;

  // The United States entry actions held back, while a game exists.
  std::unique_ptr<TDelayedEntryActionTable> delayedEntryActions;
  // The United States entry object (countries/us_entry.h), while a game
  // exists.
  std::unique_ptr<TUSEntry> usEntry;

  // The players of the game, from the set-up or the joining of an online
  // game until the game is freed.
  std::unique_ptr<TPlayerTable> players;

  // The inputs of the unit filters (units/unit_filter_inputs.h): neither
  // saved nor hashed.
  std::unique_ptr<TUnitFilterInputs> filterInputs;
  // The United States entry options as other rules ask them
  // (countries/us_entry_options.h).
  std::unique_ptr<TUSEntryOptions> usEntryOptions;
  // The working memory of the land and rail movement searches
  // (movement/move_search_scratch.h): neither saved nor hashed.
  std::unique_ptr<TMoveSearchScratch> moveSearchScratch;
  // The hexes the last relocation search found, and its working memory
  // (movement/relocation_hexes.h): neither saved nor hashed.
  std::unique_ptr<TRelocationState> relocation;
  // What the resource route searches learnt of the hexes, and their leg
  // lists (economy/resource_routes.h): neither saved nor hashed.
  std::unique_ptr<TResourceRouteState> resourceRoutes;

  // The saving of games (savegame/saved_game.h).
  TSaveGameState saving;

  // The computer opponent's decision maker (ai/decision_maker.h), made by
  // the start form for a game against the computer; freed with the game.
  // Shared, so that the session frees it without knowing the type.
  std::shared_ptr<TDecisionMaker> decisionMaker;
  // This computer's side of an online game's connection (net/net_play.h),
  // made when first needed: neither saved nor hashed.
  std::shared_ptr<net::TNetPlay> netPlay;
  // A game by e-mail: the standing orders of both sides
  // (pbem/standing_orders.h), filled when the game starts or is restored and
  // freed with it; neither saved nor hashed.
  std::shared_ptr<TStandingOrders> standingOrders;
  // The turn files this computer gathers, sent and opened in this run
  // (pbem/turn_file.h), made when first needed.
  std::shared_ptr<TPBEMPlay> pbemPlay;

  // The game's random source: every roll of the rules is drawn from it.
  TRandom& Dice() { return *dice_; }
  const TRandom& Dice() const { return *dice_; }

  // The record road: counters, send control, record log, received lines.
  TGRLState& GRL() { return *grl_; }
  const TGRLState& GRL() const { return *grl_; }

  // The game object while a game exists, else null.
  TKROVGame* Game() { return game_.get(); }
  const TKROVGame* Game() const { return game_.get(); }
  TKROVGame& CreateGame();
  void FreeGame();

 private:
  platform::Platform platform_;
  std::unique_ptr<TGRLState> grl_;
  std::unique_ptr<TRandom> dice_;
  std::unique_ptr<TKROVGame> game_;
};

namespace session_detail {
// The only mutable global: which session the calling code runs for.
extern constinit thread_local Session* gCurrentSession;
[[noreturn]] void NoCurrentSession();
}  // namespace session_detail

// The session of the computer that the calling code runs for.
inline Session& CurrentSession() {
  Session* session = session_detail::gCurrentSession;
  if (session == nullptr) [[unlikely]]
    session_detail::NoCurrentSession();
  return *session;
}
inline bool HasCurrentSession() {
  return session_detail::gCurrentSession != nullptr;
}

// Makes a session current for its lifetime and restores the previous one.
class SessionScope {
 public:
  explicit SessionScope(Session& session);
  ~SessionScope();
  SessionScope(const SessionScope&) = delete;
  SessionScope& operator=(const SessionScope&) = delete;

 private:
  Session* previous_;
};

}  // namespace veltrana
