#include "savegame/game_restore.h"

#include <array>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/land_combat.h"
#include "pbem/standing_orders.h"
#include "combat/naval_abort_queue.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/flag_scope.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/player.h"
#include "game/session.h"
#include "game/supply_recompute.h"
#include "units/unit_locations.h"
#include "movement/supply_kept_paths.h"
#include "game/supply_tables.h"
#include "phases/movement_phases.h"
#include "platform/files.h"
#include "platform/load_status.h"
#include "platform/messages.h"
#include "platform/timers.h"
#include "recordlog/record_log_file.h"
#include "recordlog/grl_state.h"
#include "savegame/restore_context.h"
#include "savegame/restore_resume.h"
#include "savegame/saved_game.h"
#include "savegame/setup_tray_section.h"
#include "savegame/saved_game_header.h"
#include "savegame/saved_game_reader.h"
#include "savegame/saved_game_sections.h"
#include "savegame/saved_game_versions.h"
#include "setup/new_game_steps.h"
#include "setup/political_setup.h"
#include "ui/program_version.h"
#include "panels/selectable_units.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/map_loader.h"

namespace veltrana {

namespace {
constexpr std::uint8_t kRestoredByEMail = 4;
}  // namespace

namespace {

std::string FirstField(const std::string& text) {
  const std::size_t end = text.find_first_of(",\r\n");
  return text.substr(0, end == std::string::npos ? text.size() : end);
}

// The captions of the load-status window, shown before the section of
// that number is read.
struct TCaption {
  std::uint8_t BeforeSection;
  const char* Caption;
  int Overall;
  int Step;
};
constexpr TCaption kCaptions[] = {
    {2, "Loading Hex Ownership", 50, 0},
    {4, "Loading Scenario Data", 51, 0},
    {7, "Loading Player Information", 52, 0},
    {8, "Loading Country Data", 53, 0},
    {14, "Loading Trade Agreements", 54, 0},
    {15, "Setting Turn, Impulse, && Phase", 55, 0},
    {20, "Loading Neutrality Pacts", 56, 0},
    {25, "Loading US Entry Choices", 57, 20},
    {33, "Loading Resources && Transportation Data", 90, 0},
    {38, "Loading Dynamic Hex Lists", 91, 0},
    {46, "Loading Land Combat Data", 91, 0},
    {56, "Loading Production Data", 91, 0},
    {58, "Setting Up Units", 91, 0},
    {63, "Moving Units", 91, 0},
    {66, "Setting Political Relationships", 91, 20},
    {69, "Loading US Entry Options && Actions Data", 92, 0},
    {72, "Loading Game Filters", 93, 20},
};

void Caption(Session& session, const TRestoreState& state, std::string_view caption, int overall,
             int step) {
  if (!state.Checking) session.LoadStatus().SetLoadStatusLabel(caption, overall, step);
}

void ReadHeader(TRestoreContext& c) {
  Session& session = c.session;
  TSavedGameReader& r = c.r;
  // Line 1: the version (checked when the file was loaded), the scenario
  // and the mode of play.
  r.NextLine();
  const std::string version(r.Text("version"));
  const TVersionNumbers saved = SplitVersionText(version);
  session.saving.SavedVersion = std::to_string(saved.Part[0]) + "." +
                                std::to_string(saved.Part[1]) + "." + std::to_string(saved.Part[2]);
  session.saving.SavedBuild = static_cast<std::int32_t>(saved.Part[3]);
  const auto older = [&session](TSavedBefore Bound) { return SavedBefore(session, Bound); };
  r.SetStringDelimiting(StringDelimiting(session.saving.SavedVersion, session.saving.SavedBuild));
  const std::int64_t scenario = r.IntIn("scenario", 0, kScenarioCount - 1);
  session.setup.scenario = static_cast<TScenarioType>(scenario);
  session.setup.currentScenario = ScenarioTable()[static_cast<std::size_t>(scenario)];
  // Releases before 0.8.4 b4 numbered the modes from 1.
  const int modeOffset = older(TSavedBefore::SavedBefore_0_8_4_Build4) ? 1 : 0;
  session.GRL().GameMode =
      static_cast<std::uint8_t>(r.IntIn("mode of play", modeOffset, 4 + modeOffset) - modeOffset);
  session.setup.GameVersionText = session.saving.SavedVersion;
  // Lines 2 to 4: the players' names, the turn and phase texts and the time
  // of saving (which releases before 0.2.0 b8 did not write), all read
  // again from their sections.
  const int lastLine = older(TSavedBefore::SavedBefore_0_2_0_Build8) ? 3 : 4;
  for (int line = 2; line <= lastLine; ++line) r.NextLine();
  r.NextLine();
  c.state.RandomNum = static_cast<std::int32_t>(r.Int("random number"));
  c.state.EntryNum = static_cast<std::int32_t>(r.Int("entry number"));
  c.state.TransNum = static_cast<std::int32_t>(r.Int("transaction number"));
  session.saving.Reserved1 = static_cast<std::int32_t>(r.Int("reserved value"));
  session.saving.Reserved2 = static_cast<std::int32_t>(r.Int("reserved value"));
  session.saving.ScreenLayoutName = std::string(r.Text("screen layout"));
  // The autosave folder comes from the scenario's folders.
  r.BarredField("autosave folder");
  Caption(session, c.state, "Loading Optional Rule Descriptions", 0, 0);
  r.NextLine();
  for (bool& rule : session.setup.optionalRules) rule = r.Bool("optional rule");
  r.Tag("OptRules");
  session.saving.ShownOptionalRules = session.setup.optionalRules;
  r.NextLine();
  session.saving.AutoSaveInProgress = r.Bool("automatic save flag");
  session.saving.DialogCenter = r.Bool("Center flag");
  c.state.PhaseChanging = !r.LineDone() && r.Bool("phase change flag");
}

void CreateGameObjects(Session& session) {
  session.CreateGame();
  CreateMovingStacks(session);
  CreateUnitStacks(session);
  CreatePlayerTable(session);
}

void LoadMap(TRestoreContext& c) {
  Session& session = c.session;
  Caption(session, c.state, "Loading Map Data", 2, 0);
  session.supplyTables.reset();
  if (!LoadMapCSVFiles(session, StandardMapPath(session))) {
    c.r.Refuse("map data (the map data files cannot be read)");
  }
  session.countries->SetRankedCountries();
}

// The sites take their owners from the hexes' control, and the cities'
// supply sources are made (after the country repair).
void SetSiteOwners(Session& session, const TRestoreState& State) {
  CreateCitySupplySources(session, State.VichyCapital);
  TMap& map = *session.map;
  for (TSiteList* list : {&map.FCityList, &map.FPortList, &map.FShippingList}) {
    for (std::int32_t i = 0; i < list->Count(); ++i) {
      if (TSite* site = list->GetItem(i)) InitSiteOwnerFromControl(session, *site);
    }
  }
}

// The stages' begin and end around a step that is no reading of sections.
class TApartScope {
 public:
  explicit TApartScope(TRestoreStages* Stages) : stages_(Stages) {
    if (stages_ != nullptr) stages_->BeginApart();
  }
  ~TApartScope() {
    if (stages_ != nullptr) stages_->EndApart();
  }
  TApartScope(const TApartScope&) = delete;
  TApartScope& operator=(const TApartScope&) = delete;

 private:
  TRestoreStages* stages_;
};

// The power this computer plays after a restore: the saved local power,
// or, for a game saved with none, or online with one this computer's
// player does not command, the first power that player commands.
TMajorCountry* PlayedPower(Session& session, TMajorCountry* Saved) {
  const TPlayer* local = GetLocalPlayer(session);
  if (local == nullptr || session.countries == nullptr) return Saved;
  const auto commands = [local](const TMajorCountry* power) {
    return power != nullptr && ((local->FCountrySet >> static_cast<int>(power->Value)) & 1u) != 0;
  };
  if (Saved != nullptr && (session.GRL().GameMode != 2 || commands(Saved))) return Saved;
  for (int mp = 0; mp < kMajorCountryCount; ++mp) {
    TMajorCountry* power = session.countries->Major(static_cast<TMajorCountries>(mp));
    if (commands(power)) return power;
  }
  return Saved;
}

// The layout the game was saved with. A missing one is made anew with its
// map centred on the capital of the power this computer plays, which the
// game names only once its sections are read: it is named for the making
// alone, so the sections still to come read as they always did.
std::string RestoredLayout(Session& session, const TRestoreState& State) {
  TKROVGame& game = *session.Game();
  struct TLocalScope {
    TKROVGame& game;
    TMajorCountry* saved;
    ~TLocalScope() { game.FLocalMajorPower = saved; }
  } scope{game, game.FLocalMajorPower};
  if (game.Phase() != TPhase::pSetup) {
    game.FLocalMajorPower = PlayedPower(session, State.SavedLocalMajorPower);
  }
  return RestoredScreenLayoutFile(session, session.saving.ScreenLayoutName);
}

// Step 36 onwards: who decides, the supply worked out again, the log's
// numbers carried over.
void FinishRestore(TRestoreContext& c, TRestoreStages* Stages) {
  Session& session = c.session;
  TKROVGame& game = *session.Game();
  Caption(session, c.state, "Setting Deciding Major Powers", 94, 50);
  game.BypassDeciderMPGroup(c.state.SavedDeciderGroup);
  game.FLocalMajorPower = c.state.SavedLocalMajorPower;
  game.SetDeciderP(nullptr);
  // In the set-up the deciding player is the one setting up now.
  const bool inSetup = game.Phase() == TPhase::pSetup;
  TMajorCountry* deciding = inSetup ? CurrSetupCountry(session, game) : game.FLocalMajorPower;
  if (session.players && deciding != nullptr) {
    for (std::int32_t i = 0; i < session.players->Count(); ++i) {
      TPlayer* player = session.players->GetItem(i);
      if (((player->FCountrySet >> static_cast<int>(deciding->Value)) & 1u) != 0) {
        game.SetDeciderP(player);
        break;
      }
    }
  }
  // The deciders are named again as the game that saved them named them, so
  // this computer's own share of them (and its Done) follows its players. A
  // set-up nobody had begun stays with nobody deciding. Online, a game saved
  // while nobody decided stays so: the power each computer saved is its own
  // player's, and naming its group would give every computer a deciding
  // group of its own, until a record names one alike.
  if (inSetup) {
    if (deciding != nullptr && c.state.SavedDeciderGroup != 0) SetDeciderMajorPower(session, deciding);
  } else if (c.state.SavedDeciderGroup == 0 && OnlinePlay(session.GRL())) {
    SetDeciders(session, kDecideNobody, nullptr, 0, TSides::sdNone);
  } else if (c.state.SavedDeciderGroup != 0 || game.FLocalMajorPower != nullptr) {
    SetDeciderGroup(session, c.state.SavedDeciderGroup, game.FLocalMajorPower);
  }
  // Online each computer saved its own local major power, so the player
  // named to decide cannot follow it there: every computer names the player
  // of the first power of the deciding group it saved alike (nobody while
  // nobody decides), as the others do.
  if (!inSetup && OnlinePlay(session.GRL())) {
    game.SetDeciderP(FirstMajorCountrysPlayer(session, c.state.SavedDeciderGroup));
  }
  game.FLocalMajorPower = PlayedPower(session, game.FLocalMajorPower);
  // The file keeps each minor country's units at home and on the map, but
  // the read sets both to nothing: they are counted again from the units.
  if (session.gameUnits) {
    const TUnitTable& units = *session.gameUnits;
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      if (TUnit* unit = units.GetItem(i)) unit->RecountMinorCountry(TUnitLocationFull{}, GetUnitLocationFull(*unit));
    }
  }
  ListCommunistChineseCities(session);
  // Vichy's capital source follows the HQs', as in the game that made it.
  AddCapitalSupplySource(session, c.state.VichyCapital);
  // The paths the game kept go back before supply is worked out, to be
  // checked as the game in hand checks its own.
  if (c.state.KeptSupply) RestoreKeptSupply(session, *c.state.KeptSupply);
  // Naval move numbers in use are not saved: the ships' numbers tell them.
  RebuildNavalMoveNumbers(session);
  // Nor is the naval abort queue: the ships' queue numbers tell it.
  RebuildNavalAbortQueue(session);
  if (!c.state.Checking) ShowRestoredGame(session, c.state.LayoutFile);
  Caption(session, c.state, "Determining Supply", 96, 0);
  {
    const TApartScope apart(Stages);
    DetermineSupplyAfterLoad(session);
    ForgetKeptFromFile(session);
  }
  if (!c.state.Checking) {
    // A tray the game was saved with shows again (Done then waits for it).
    ShowRestoredSetupTray(session);
    // The units this computer may pick now, and whether Done may be
    // pressed (by anyone while nobody is named to decide).
    if (session.unitStacks && session.unitStacks->UnitStackTable) {
      session.unitStacks->UnitStackTable->ComputeSelectable(false, true, TSides::sdNone);
    }
    if (game.DeciderMPGroup() != 0) {
      game.FLocalDeciderMPGroup &= game.DeciderMPGroup();
      game.LocalDeciding = game.FLocalDeciderMPGroup != 0;
      EnableDoneConditionally(session);
    } else {
      EnableDone(session, true);
    }
    session.Shell().ShowPhase(false);
    // The game is whole again: the phase's list of units this computer may
    // pick shows as the phase display would show it outside a restore.
    ShowSelectableUnits(session, true);
    session.Shell().ShowStatus(true);
    // The file's date was read without showing it.
    session.Shell().ShowTurn(game.FDate.AsString());
  }
  TGRLState& grl = session.GRL();
  grl.RandomNum = c.state.RandomNum;
  grl.GRLEntryNum = c.state.EntryNum;
  grl.GRLTransNum = c.state.TransNum;
  grl.OnlineGame = grl.GameMode == 2;
  grl.SendGRLOn = true;
  grl.ProcessingGRLsOK = true;
  if (grl.GameMode == kRestoredByEMail && !c.state.Checking) {
    // A game by e-mail gathers its lines for the turn files again, and its
    // standing orders are the defaults again: they are not saved, and the
    // pilots they assign are in the saved units already.
    grl.NetPlayActive = true;
    FillStandingOrders(session, false);
  }
  if (!c.state.Checking) {
    // The restored game goes on writing its record log: a log of its own
    // from this entry on, as a new game's starts at its first.
    FormRecordLogFileName(session);
    OpenRecordLog(session);
  }
}

// What the reading leaves for the game to go on with.
struct TReadResult {
  bool PhaseChanging = false;
};

TReadResult ReadInto(Session& session, const TSavedGameFile& File, bool Checking,
                     TRestoreStages* Stages = nullptr) {
  if (!Checking) {
    // Neither the control step nor the receiving of packets runs while the
    // game is read.
    ++session.control.GameStartCount;
    SetIdleCheckOff(session);
    // Not saved until the restored phase is set again.
    session.control.GameStateSettled = false;
    // The tray in hand lists units of the game that goes.
    ForgetSetupTray(session);
  }
  const TFlagScope restoring(session.control.RestoringGame, true);
  TSavedGameReader r(File.Text, TSavedGameReader::TWholeFile{File.FileName});
  TRestoreState state;
  state.FileName = File.FileName;
  state.Checking = Checking;
  TRestoreContext c{session, r, state};
  ReadHeader(c);
  TReadResult result;
  result.PhaseChanging = state.PhaseChanging;
  if (!Checking) {
    session.Timers().SetEnabled(platform::TimerId::GameDataTimer, false);
    session.Shell().ShowChatButton(OnlinePlay(session.GRL()));
    session.LoadStatus().SetLoadActivity("Restoring Saved Game - " +
                                         std::string(session.setup.currentScenario.Name));
  }
  CreateGameObjects(session);
  {
    const TApartScope apart(Stages);
    LoadMap(c);
  }
  session.gameUnits = std::make_unique<TUnitTable>();
  for (const TSavedGameSection& section : SavedGameSections()) {
    for (const TCaption& caption : kCaptions) {
      if (caption.BeforeSection == section.Number) {
        Caption(session, state, caption.Caption, caption.Overall, caption.Step);
      }
    }
    // The layout the game was saved with, before the set-up tray.
    if (section.Number == 59 && !Checking) {
      state.LayoutFile = RestoredLayout(session, state);
    }
    r.SetSection(section.Number, section.Name);
    section.Read(c);
    if (section.Number == 13) SetSiteOwners(session, state);
  }
  FinishRestore(c, Stages);
  if (!Checking) session.control.GameStateSettled = true;
  return result;
}

}  // namespace

bool LoadSavedGameFile(Session& session, const std::string& FileName, TSavedGameFile& File) {
  std::ifstream stream(platform::NativePath(GAMVariant(FileName)), std::ios::binary);
  if (!stream.is_open()) throw ESavedGameFile(ESavedGameFile::TReason::CannotOpen, FileName);
  std::stringstream bytes;
  bytes << stream.rdbuf();
  File.FileName = FileName;
  File.Text = bytes.str();
  const std::string version = FirstField(File.Text);
  bool valid = true;
  const TVersionNumbers saved = SplitVersionText(version, &valid);
  if (!valid) throw ESavedGameFile(ESavedGameFile::TReason::Invalid, FileName);
  const std::string own = ProgramVersionText(true, true, false);
  if (SplitVersionText(own) < saved) {
    session.Messages().Show(platform::MessageKind::Error, "savegame.newer_version",
                            "Version number of saved game (" + version +
                                ") does not match current version number (" + own + ")");
    return false;
  }
  const std::string release = std::to_string(saved.Part[0]) + "." + std::to_string(saved.Part[1]) +
                              "." + std::to_string(saved.Part[2]);
  const auto build = static_cast<std::int32_t>(saved.Part[3]);
  if (SavedBefore(release, build, TSavedBefore::SavedBefore_0_0_12)) {
    session.Messages().Show(platform::MessageKind::Information, "savegame.before_0_0_12",
                            "Warning, this game, " + FileName +
                                " cannot be restored, because it was saved prior to "
                                "version 00.00.12.00.");
    return false;
  }
  return true;
}

namespace {

// The units of a game read into a session of its own, with what lists
// them: the combats first, then the stacks, as a freed game's go, so that no
// unit looks for itself in the stacks as it goes.
void FreeReadUnits(Session& session) {
  session.control.FreeingGame = true;
  session.landCombats.reset();
  if (session.unitStacks) FreeUnitStacks(session);
  session.gameUnits.reset();
}

}  // namespace

void CheckSavedGame(Session& session, const TSavedGameFile& File) {
  // A session of its own, lent this computer's platform for the read (it
  // shows nothing), dropped once read.
  Session scratch{platform::Platform{}};
  struct TLent {
    Session& a;
    Session& b;
    TLent(Session& A, Session& B) : a(A), b(B) { std::swap(a.Platform(), b.Platform()); }
    ~TLent() { std::swap(a.Platform(), b.Platform()); }
  } lent(scratch, session);
  scratch.view.options = session.view.options;
  SessionScope scope(scratch);
  ReadInto(scratch, File, true);
  // The units go while their session is current.
  FreeReadUnits(scratch);
}

namespace {

class CopyShowsNoLoadStatus : public platform::LoadStatus {
 public:
  void SetLoadStatusLabel(std::string_view, int, int) override {}
};

// The copy of a game answers to nobody: whatever it would show or ask stops
// the work on it, and the message's text is the failure the caller traces.
class CopyRefusesMessages : public platform::Messages {
 public:
  bool Show(platform::MessageKind, std::string_view, std::string_view text) override { Stop(text); }
  bool AskYesNo(std::string_view, std::string_view text) override { Stop(text); }
  platform::YesNoCancel AskYesNoCancel(std::string_view, std::string_view text) override {
    Stop(text);
  }
  platform::YesNoCancel AskYesNoCancelLines(std::string_view,
                                            const std::array<std::string, 3>& lines) override {
    Stop(lines[0]);
  }
  void OpenYesNoForm(std::string_view, std::string_view question,
                     std::function<void(bool)>) override {
    Stop(question);
  }
  void OpenDecisionForm(std::string_view, std::string_view text, std::function<void()>) override {
    Stop(text);
  }
  std::optional<int> ChooseFromList(std::string_view, const ListRequest& request) override {
    Stop(request.caption);
  }
  std::optional<std::vector<int>> ChooseManyFromList(std::string_view,
                                                     const MultiListRequest& request) override {
    Stop(request.caption);
  }
  std::optional<int> AskNumber(std::string_view, const NumberRequest& request) override {
    Stop(request.caption);
  }
  void ShowDiceForm(TDiceForm&) override { Stop("dice"); }
  void ShowDropOffForm(TDropOffForm&) override { Stop("drop off"); }
  void ShowSectionForm(TSectionForm&) override { Stop("section box"); }
  void ShowSelectUnitsForm(TSelectUnitsForm&) override { Stop("select units"); }
  void ShowNavalAbortQueueForm(TNavalAbortQueueSelForm&) override { Stop("naval abort queue"); }
  void ShowIncludeNotionalForm(TIncludeNotionalForm&) override { Stop("include notional"); }
  void ShowAirTransportLandForm(TAirTransportLandForm&) override { Stop("air transport"); }
  void ShowUnitDialog(TUnitDlg&) override { Stop("unit dialog"); }
  bool ShowBidForm(TBidForm&) override { Stop("bid"); }

 private:
  [[noreturn]] static void Stop(std::string_view text) {
    throw std::runtime_error("the copy of the game met a message: " + std::string(text));
  }
};

}  // namespace

void WithCopyOfGame(Session& session, const std::function<void(Session&)>& Work) {
  const TSavedGameFile file{"(copy of the game in hand)", SavedGameText(session, false, "")};
  Session copy{platform::Platform{}};
  struct TLent {
    Session& a;
    Session& b;
    TLent(Session& A, Session& B) : a(A), b(B) { std::swap(a.Platform(), b.Platform()); }
    ~TLent() { std::swap(a.Platform(), b.Platform()); }
  } lent(copy, session);
  // Nor does it show a load window: reading it and working out its supply
  // would open the player's one and leave it standing.
  struct TQuiet {
    Session& s;
    std::unique_ptr<platform::Messages> kept;
    std::unique_ptr<platform::LoadStatus> keptStatus;
    explicit TQuiet(Session& S)
        : s(S),
          kept(std::make_unique<CopyRefusesMessages>()),
          keptStatus(std::make_unique<CopyShowsNoLoadStatus>()) {
      std::swap(s.Platform().messages, kept);
      std::swap(s.Platform().loadStatus, keptStatus);
    }
    ~TQuiet() {
      std::swap(s.Platform().messages, kept);
      std::swap(s.Platform().loadStatus, keptStatus);
    }
  } quiet(copy);
  copy.view.options = session.view.options;
  SessionScope scope(copy);
  // The units go while their session is current, also when Work raises.
  struct TUnitsGo {
    Session& s;
    ~TUnitsGo() { FreeReadUnits(s); }
  } unitsGo{copy};
  ReadInto(copy, file, true);
  Work(copy);
}

void RestoreCheckedGame(Session& session, const TSavedGameFile& File, TRestoreStages* Stages) {
  const TReadResult read = ReadInto(session, File, false, Stages);
  ResumeRestoredControl(session);
  ResumeRestoredPhase(session, read.PhaseChanging);
}

bool GameRestoreGAM(Session& session, const std::string& FileName) {
  TSavedGameFile file;
  if (!LoadSavedGameFile(session, FileName, file)) return false;
  CheckSavedGame(session, file);
  if (session.Game() != nullptr) {
    const TFlagScope leaving(session.control.LeavingForRestore, true);
    const TFlagScope freeing(session.control.FreeingGame, true);
    session.FreeGame();
  }
  RestoreCheckedGame(session, file);
  return true;
}

}  // namespace veltrana
