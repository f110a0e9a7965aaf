#include "savegame/saved_game.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <tuple>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/major_power_names.h"
#include "economy/production_compute.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/session.h"
#include "game/wait_cursor.h"
#include "mapview/map_windows.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_turn.h"
#include "savegame/phase_texts.h"
#include "savegame/saved_game_sections.h"
#include "savegame/saved_game_writer.h"
#include "setup/setup_phase.h"
#include "tables/file_names.h"
#include "game/file_name_checks.h"
#include "ui/program_version.h"
#include "units/unit_stacks.h"
#include "units/moving_stack.h"
#include "savegame/save_moment.h"

namespace veltrana {

namespace {

constexpr std::array<std::string_view, 7> kDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                    "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> kMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string TwoDigits(int value) {
  return (value < 10 ? "0" : "") + std::to_string(value);
}

std::string ScreenLayoutName(Session& session) {
  // The layout in force on this computer names itself; the name read from
  // a restored game may be one its computer did not have.
  if (const TMapWindows* windows = session.view.mapWindows.get();
      windows != nullptr && windows->CurrentScreenLayout) {
    session.saving.ScreenLayoutName = windows->CurrentScreenLayout->SLName;
  }
  if (session.saving.ScreenLayoutName.empty()) {
    const TKROVGame* game = session.Game();
    session.saving.ScreenLayoutName =
        game != nullptr && game->FPhase == TPhase::pSetup ? "New Game" : "First";
  }
  return session.saving.ScreenLayoutName;
}

// ModeOffset 1 numbers the modes from 1, as releases before 0.8.4 b4 did.
void WriteHeaderLines1To3(const Session& session, TSavedGameWriter& w, bool sharedOnly,
                          const std::string& Version = ProgramVersionText(true, true, false),
                          int ModeOffset = 0) {
  const TKROVGame* game = session.Game();
  w.Bare(Version);
  w.Int(static_cast<int>(session.setup.scenario));
  w.Int(session.GRL().GameMode + ModeOffset);
  w.End();
  if (session.players) {
    for (std::int32_t i = 0; i < session.players->Count(); ++i) {
      w.Bare(session.players->GetItem(i)->Name());
    }
  }
  w.EndAfterComma();
  if (game != nullptr) {
    w.Bare(std::string(TurnName(game->FDate.Turn)) + " " + std::to_string(game->FDate.Year));
    w.Int(game->FImpulse);
    w.Bare(PhaseName(game->FPhase));
  } else {
    w.Bare("");
    w.Int(0);
    w.Bare(PhaseName(TPhase::pNone));
  }
  // The reinforcement's subphase named here is this computer's local major
  // power's; every power's own is in the units' section.
  const bool localSubPhase = game != nullptr && game->FPhase == TPhase::pReinforcement;
  w.Bare(sharedOnly && localSubPhase ? std::string() : GetSubPhaseText(session));
  const TMajorCountrySet deciders = WrittenDeciderGroup(session, sharedOnly);
  for (int mp = 0; mp < kMajorCountryCount; ++mp) {
    if ((deciders >> mp) & 1u) w.Bare(MajorPowerName(static_cast<TMajorCountries>(mp)));
  }
  w.EndAfterComma();
}

// Line 5; without a screen layout's name, only what every computer holds.
void WriteHeaderLine5(const Session& session, TSavedGameWriter& w, const std::string* layoutName) {
  const bool includeLocal = layoutName != nullptr;
  const TGRLState& grl = session.GRL();
  w.Int(grl.RandomNum);
  w.Int(grl.GRLEntryNum);
  // A computer that receives a kind written with transaction 0 takes 0; the
  // sender keeps its count.
  if (includeLocal) w.Int(grl.GRLTransNum);
  w.Int(session.saving.Reserved1);
  w.Int(session.saving.Reserved2);
  if (includeLocal) {
    w.Bare(*layoutName);
    w.EndString(AutoSaveFolder(session));
  } else {
    w.End();
  }
}

void WriteHeaderLines6And7(const Session& session, TSavedGameWriter& w, bool PhaseChanging,
                           bool includeLocal) {
  for (bool rule : session.setup.optionalRules) w.Bool(rule);
  w.EndTag("OptRules");
  // The mark of an automatic save is this computer's: its own Save As
  // clears it, and a game restored from an automatic save keeps it.
  if (includeLocal) w.Bool(session.saving.AutoSaveInProgress);
  if (includeLocal) w.Bool(session.saving.DialogCenter);
  w.Bool(PhaseChanging);
  w.End();
}

void WriteSections(const Session& session, TSavedGameWriter& w, bool sharedOnly,
                   std::string_view OlderRelease = {}, std::int32_t OlderBuild = 0) {
  TSaveContext context{session, w, sharedOnly, OlderRelease, OlderBuild};
  for (const TSavedGameSection& section : SavedGameSections()) section.Write(context);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string JoinPath(const std::string& folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  if (folder.back() == '/') return folder + std::string(name);
  return folder + "/" + std::string(name);
}

const TMajorCountry* LocalMajorPower(const Session& session) {
  const TKROVGame* game = session.Game();
  return game == nullptr ? nullptr : game->FLocalMajorPower;
}

// The local major power's name ("" with none).
std::string LocalMajorPowerName(const Session& session) {
  const TMajorCountry* local = LocalMajorPower(session);
  return local == nullptr ? std::string() : MajorPowerName(local->Value);
}

bool InPhaseRange(TPhase p, TPhase first, TPhase last) {
  return static_cast<int>(p) >= static_cast<int>(first) &&
         static_cast<int>(p) <= static_cast<int>(last);
}

std::string SideFolder(TSides side) {
  return side == TSides::sdAxis ? "Axis" : "Allied";
}

TSides OtherSide(TSides side) {
  return side == TSides::sdAxis ? TSides::sdAllied : TSides::sdAxis;
}

void ShowError(Session& session, std::string_view id, const std::string& text) {
  session.Messages().Show(platform::MessageKind::Error, id, text);
}

}  // namespace

std::string SaveTimeText(const platform::LocalDateTime& t) {
  const int hour12 = t.Hour % 12 == 0 ? 12 : t.Hour % 12;
  const auto day = static_cast<std::size_t>(t.WeekDay % 7);
  const auto month = static_cast<std::size_t>((t.Month + 11) % 12);
  return std::string(kDayNames[day]) + ", " + std::string(kMonthNames[month]) + " " +
         std::to_string(t.Day) + ", " + std::to_string(t.Year) + " " + std::to_string(hour12) + ":" +
         TwoDigits(t.Minute) + (t.Hour < 12 ? " am" : " pm");
}

namespace {

// The length of the last whole text made here: the next one is about as
// long, and room made for it at once spares the copies of a growing text.
thread_local std::size_t lastTextLength = 0;

void WriteSavedGame(Session& session, bool PhaseChanging, std::string_view savedAt,
                    TSavedGameWriter& w) {
  WriteHeaderLines1To3(session, w, false);
  w.EndString(savedAt);
  const std::string layout = ScreenLayoutName(session);
  WriteHeaderLine5(session, w, &layout);
  WriteHeaderLines6And7(session, w, PhaseChanging, true);
  WriteSections(session, w, false);
  lastTextLength = w.View().size();
}

// The writer of the files saved: the room of a game's text, megabytes,
// is made once and kept from one save to the next.
class TFileWriter {
 public:
  TFileWriter() : w_(Kept().inUse ? own_ : Kept().writer) {
    if (&w_ == &Kept().writer) Kept().inUse = true;
    w_.Clear();
  }
  ~TFileWriter() {
    if (&w_ == &Kept().writer) Kept().inUse = false;
  }
  TFileWriter(const TFileWriter&) = delete;
  TFileWriter& operator=(const TFileWriter&) = delete;
  TSavedGameWriter& operator*() { return w_; }

 private:
  struct TKept {
    TSavedGameWriter writer;
    bool inUse = false;
  };
  static TKept& Kept() {
    thread_local TKept kept;
    return kept;
  }
  TSavedGameWriter own_;
  TSavedGameWriter& w_;
};

}  // namespace

std::string SavedGameText(Session& session, bool PhaseChanging, std::string_view savedAt) {
  TSavedGameWriter w;
  w.Reserve(lastTextLength + lastTextLength / 8);
  WriteSavedGame(session, PhaseChanging, savedAt, w);
  return w.Take();
}

std::string OlderReleaseSavedGameText(Session& session, std::string_view Release,
                                      std::int32_t Build, std::string_view savedAt) {
  TSavedGameWriter w;
  w.SetStringDelimiting(StringDelimiting(Release, Build));
  const auto older = [&](TSavedBefore Bound) { return SavedBefore(Release, Build, Bound); };
  WriteHeaderLines1To3(session, w, false, std::string(Release) + "." + std::to_string(Build),
                       older(TSavedBefore::SavedBefore_0_8_4_Build4) ? 1 : 0);
  // Releases before 0.2.0 b8 wrote no time of saving.
  if (!older(TSavedBefore::SavedBefore_0_2_0_Build8)) w.EndString(savedAt);
  const std::string layout = ScreenLayoutName(session);
  WriteHeaderLine5(session, w, &layout);
  WriteHeaderLines6And7(session, w, false, true);
  WriteSections(session, w, false, Release, Build);
  return w.Take();
}

void WriteSharedSavedGame(const Session& session, TSavedGameWriter& w) {
  WriteHeaderLines1To3(session, w, true);
  WriteHeaderLine5(session, w, nullptr);
  WriteHeaderLines6And7(session, w, false, false);
  WriteSections(session, w, true);
  w.Flush();
}

std::string SharedSavedGameText(const Session& session) {
  TSavedGameWriter w;
  w.Reserve(lastTextLength);
  WriteSharedSavedGame(session, w);
  return w.Take();
}

std::string SavedGamesFolder(const Session& session) {
  return JoinPath(const_cast<Session&>(session).Program().UserFolder(),
                  "Scenarios/" + std::string(session.setup.currentScenario.Name) + "/Saved Games");
}

std::string AutoSaveFolder(const Session& session) {
  if (!session.saving.AutoSaveFolder.empty()) return session.saving.AutoSaveFolder;
  return JoinPath(SavedGamesFolder(session), "AutoSave");
}

std::string FileInAutoSavedGameDir(Session& session, std::string_view FileName, bool UsePhase) {
  const std::string name = FileName.empty() ? std::string("Unnamed.GAM") : std::string(FileName);
  std::string folder = AutoSaveFolder(session);
  if (!session.Files().CreateFolders(JoinPath(folder, "Allied")) ||
      !session.Files().CreateFolders(JoinPath(folder, "Axis"))) {
    ShowError(session, "savegame.autosave_folder_renamed",
              "Unable to create the Autosave folder.  It has been renamd to the  default.  If you "
              "want to change it, be sure to use a full path name.  For example, C:\\KROV "
              "Games\\My Autosave Folder");
    session.saving.AutoSaveFolder.clear();
    folder = AutoSaveFolder(session);
  }
  if (name == "Unnamed.GAM" || !UsePhase) return JoinPath(folder, "Unnamed");
  const TKROVGame* game = session.Game();
  if (game == nullptr) return JoinPath(folder, name);
  const TPhase p = game->FPhase;
  std::string side;
  if (p == TPhase::pStayAtSeaA || p == TPhase::pReturnToBaseA) {
    side = SideFolder(game->FInitiativeSide);
  } else if (p == TPhase::pStayAtSeaD || p == TPhase::pReturnToBaseD) {
    side = SideFolder(OtherSide(game->FInitiativeSide));
  } else if (InPhaseRange(p, TPhase::pDeclareWar, TPhase::pTRSSupply)) {
    side = SideFolder(game->FPhasingSide);
  }
  return JoinPath(side.empty() ? folder : JoinPath(folder, side), name);
}

bool AutoSaveFileName(Session& session, std::string& FileName) {
  const TKROVGame* game = session.Game();
  if (game == nullptr) return false;
  std::string phaseText(PhaseName(game->FPhase));
  std::string detail;
  if (game->DigressionInProgress) return false;
  const TMajorCountries local =
      game->FLocalMajorPower == nullptr ? TMajorCountries::mcGermany : game->FLocalMajorPower->Value;
  const auto subPhase = [&](TPhase phase, TMajorCountries mp) {
    const TPhaseObj* object = game->PhaseObject(phase);
    return object == nullptr ? std::uint8_t{0} : object->CurrentSubPhase(mp);
  };
  switch (game->FPhase) {
    case TPhase::pSetup: {
      const TMajorCountry* country = CurrSetupCountry(session, *game);
      std::string name = country == nullptr ? std::string() : MajorPowerName(country->Value);
      if (country != nullptr && country->Value == TMajorCountries::mcChina) {
        name = session.setup.SettingUpCommunistChina || IsSetupPartisansSubPhase(session)
                   ? "Communist China"
                   : "Nationalist China";
      }
      phaseText = "Setting Up " + name;
      break;
    }
    case TPhase::pReinforcement: {
      const std::uint8_t sub = subPhase(TPhase::pReinforcement, local);
      if (sub == 0 && game->FDate.Turn != TTurn::tJanFeb) return false;
      detail = " - " + std::string(ReinforcementSubPhaseName(sub)) + " - " + MajorPowerName(local);
      break;
    }
    case TPhase::pDeclareWar:
      detail = " - " + std::string(DeclareWarSubPhaseName(subPhase(TPhase::pDeclareWar, local)));
      break;
    case TPhase::pChooseAction:
    case TPhase::pProdPlanningPrelim:
    case TPhase::pStayAtSeaA:
    case TPhase::pStayAtSeaD:
    case TPhase::pReturnToBaseA:
    case TPhase::pReturnToBaseD:
    case TPhase::pUseOil:
    case TPhase::pFinalReorganization:
    case TPhase::pProduction:
      detail = " - " + MajorPowerName(game->LocalDeciding ? local : game->FDeciderMP);
      break;
    case TPhase::pPortAttack:
    case TPhase::pStrategicBombardment:
    case TPhase::pCarpetBombing:
    case TPhase::pGroundStrike:
    case TPhase::pAirTransport:
    case TPhase::pParadrop:
    case TPhase::pGroundSupport:
    case TPhase::pAirReorganization:
      detail = " - " + std::string(AirSubPhaseName(game->FAirSubPhase));
      break;
    case TPhase::pNavalCombatA:
    case TPhase::pNavalCombatD:
      detail = " - " + std::string(NavalCombatSubPhaseName(game->FNCSubPhase));
      break;
    case TPhase::pLandCombatResolution:
      detail = " - " + std::string(LandCombatResolutionSubPhaseName(
                           subPhase(TPhase::pLandCombatResolution, local)));
      break;
    case TPhase::pVichy:
      detail = " - " + std::string(VichySubPhaseName(static_cast<std::uint8_t>(game->VichySubPhase)));
      break;
    case TPhase::pQuit:
    case TPhase::pNone:
      session.Messages().Show(platform::MessageKind::Information, "savegame.not_in_phase",
                              "The game may not be saved during this phase.");
      return false;
    default:
      break;
  }
  std::string name = phaseText + detail + ".GAM";
  // Only the file's own name may lose its slashes: "/" separates the
  // folders of the path.
  for (char& c : name) {
    if (c == '/') c = '-';
  }
  FileName = FileInAutoSavedGameDir(session, name, true);
  return true;
}

bool GameSaveGAM(Session& session, const std::string& FileName, bool PhaseChanging, bool AutoSave) {
  if (!ValidFileNameToCreate(FileName)) return false;
  std::string path = FileName;
  const std::uint8_t mode = session.GRL().GameMode;
  if (mode == 1 || mode == 2) {
    std::string folder;
    if (AutoSave) {
      folder = FolderOf(FileName);
    } else {
      folder = SavedGamesFolder(session);
      session.Files().CreateFolders(folder);
    }
    std::string name = FileNameUpToFirstPeriod(FileName);
    if (mode == 2) {
      const TMajorCountry* local = LocalMajorPower(session);
      name = "NP - " + name + " - " + (local == nullptr ? std::string() : local->Abbrev) + ".GAM";
    } else {
      name = "H2H - " + name + ".GAM";
    }
    path = JoinPath(folder, name);
  } else if (FolderOf(FileName).empty() && !AutoSave) {
    path = JoinPath(SavedGamesFolder(session), FileName);
  }
  TFileWriter text;
  std::string error;
  try {
    WriteSavedGame(session, PhaseChanging, SaveTimeText(session.Clock().Now()), *text);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (error.empty() && session.Files().Replace(path, (*text).View(), error)) return true;
  ShowError(session, "savegame.write_failed",
            "The game could not be saved to \"" + path + "\" (" + error +
                "). The file saved before is unchanged.");
  return false;
}

bool CanSave(const Session& session) {
  return CanSaveAt(SaveMomentOf(session));
}

void PruneAutoSaveFolder(Session& session, const std::string& Folder, const std::string& Kept) {
  const std::int32_t keep = session.view.options.AutoSaveKeep;
  if (keep <= 0) return;
  platform::FileStore& files = session.Files();
  struct Dated {
    std::string path;
    platform::LocalDateTime at;
  };
  std::vector<Dated> games;
  for (const std::string& name : files.ListFiles(Folder, "GAM")) {
    const std::string path = JoinPath(Folder, name);
    // A file whose time cannot be told is left alone; the game just
    // written counts among those kept.
    const auto at = files.ModifiedAt(path);
    if (at || path == Kept) games.push_back({path, at.value_or(platform::LocalDateTime{})});
  }
  if (static_cast<std::int32_t>(games.size()) <= keep) return;
  const auto key = [](const platform::LocalDateTime& t) {
    return std::tuple(t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second);
  };
  // The newest first; the game just written is the newest of all.
  std::stable_sort(games.begin(), games.end(), [&](const Dated& a, const Dated& b) {
    if ((a.path == Kept) != (b.path == Kept)) return a.path == Kept;
    return key(a.at) > key(b.at);
  });
  for (std::size_t i = static_cast<std::size_t>(keep); i < games.size(); ++i) {
    files.Remove(games[i].path);
  }
}

void SaveGame(Session& session, const std::string& SaveGameName, bool PhaseChanging,
              const std::string& OriginatingMP) {
  TKROVGame* game = session.Game();
  if (game == nullptr || session.control.FreeingGame || session.control.ProgramClosing) return;
  const TUnitStacks* stacks = session.unitStacks.get();
  if (stacks != nullptr && stacks->MovingStack != nullptr && stacks->MovingStack->Count() > 0) {
    ShowError(session, "savegame.moving_stack",
              "You cannot save a game when there are units in the moving stack.");
    return;
  }
  // The game's own changes come first, on every computer, whether or not
  // this one writes a file: a naval combat id left over from an earlier
  // phase is cleared.
  if (!KeepsNavalCombatIDInPhase(game->FPhase)) game->CurrNavalCombatID = -1;
  // In production planning the saved plan is made current first.
  ComputeProductionBeforeSave(session);
  if (session.saving.ReplayingLog) return;
  TWaitCursor wait(session);
  bool saved = false;
  if (!SaveGameName.empty()) {
    if (OriginatingMP != LocalMajorPowerName(session)) {
      session.Messages().Show(platform::MessageKind::Information, "savegame.created_by_other",
                              OriginatingMP + " has created a saved game: " + SaveGameName);
    }
    saved = GameSaveGAM(session, SaveGameName, PhaseChanging, false);
  } else {
    const std::string folder = FolderOf(FileInAutoSavedGameDir(session, "", true));
    if (!session.Files().CreateFolders(folder)) {
      ShowError(session, "savegame.autosave_folder",
                "Error creating AutoSave folder (" + folder + ").");
      return;
    }
    std::string fileName;
    if (!AutoSaveFileName(session, fileName)) return;
    // The old automatic save is not deleted first: the new file replaces it
    // whole, or the old one stays.
    const bool wasInProgress = session.saving.AutoSaveInProgress;
    session.saving.AutoSaveInProgress = true;
    try {
      saved = GameSaveGAM(session, fileName, PhaseChanging, true);
    } catch (...) {
      session.saving.AutoSaveInProgress = wasInProgress;
      throw;
    }
    session.saving.AutoSaveInProgress = wasInProgress;
    if (saved) PruneAutoSaveFolder(session, FolderOf(fileName), fileName);
  }
  if (saved) session.saving.SavedCurrentGame = true;
}

void ApplySGAM(Session& session, const TRL_SGAM& record) {
  TGRLState& grl = session.GRL();
  const std::int32_t entry = grl.GRLEntryNum;
  const std::int32_t transaction = grl.GRLTransNum;
  grl.GRLEntryNum = record.EntryNum;
  grl.GRLTransNum = record.TransNum;
  try {
    SaveGame(session, record.SaveGameName, record.PhaseChanging, record.OriginatingMP);
  } catch (...) {
    grl.GRLEntryNum = entry;
    grl.GRLTransNum = transaction;
    throw;
  }
  grl.GRLEntryNum = entry;
  grl.GRLTransNum = transaction;
}

namespace {

// Sent: the master's automatic save of an online game, which the other
// computers do not make themselves. It goes to them even when this computer
// makes it within the effect of a line it received or among the records
// every computer makes for itself (the lines made around it stay this
// computer's as before). It takes no entry or transaction number of its own
// but carries the current ones: the records made alike around it must be
// numbered alike on every computer, and the others, which apply it later,
// count no number for it (they keep the higher of their count and its).
void MakeSaveRecord(Session& session, const std::string& name, bool phaseChanging,
                    bool sent = false, TGRLTransaction transaction = TGRLTransaction::New) {
  TRL_SGAM record;
  const TMajorCountry* local = LocalMajorPower(session);
  record.By = local == nullptr ? 0 : static_cast<std::uint8_t>(local->Value);
  record.SaveGameName = name;
  record.OriginatingMP = LocalMajorPowerName(session);
  record.PhaseChanging = phaseChanging;
  TGRLState& grl = session.GRL();
  const std::int32_t depth = grl.ReceivedGRLDepth;
  const bool sending = grl.SendGRLOn;
  if (sent) grl.SendGRLOn = true;
  MakeGRLRecord(session, record, sent ? TGRLTransaction::Again : transaction, sent);
  grl.SendGRLOn = sending;
  grl.ReceivedGRLDepth = depth;
  grl.ForceSendGRL = false;
}

}  // namespace

void AutoSaveGame(Session& session, bool OverrideCanSave, bool PhaseChangeSave) {
  const TKROVGame* game = session.Game();
  if (!session.view.options.AutoSaveOn || game == nullptr) return;
  if (!OverrideCanSave && !CanSave(session)) return;
  if (game->FPhase == TPhase::pQuit || game->FPhase == TPhase::pNone) return;
  const TMajorCountry* local = LocalMajorPower(session);
  if (session.GRL().OnlineGame && local != nullptr && !local->MasterKROV()) {
    // The master's save reaches this computer as a record.
    SetIdleCheckOn(session);
    return;
  }
  MakeSaveRecord(session, "", PhaseChangeSave, session.GRL().OnlineGame);
}

void AutoSaveGameAlike(Session& session, bool OverrideCanSave, bool PhaseChangeSave) {
  if (!session.GRL().OnlineGame) {
    AutoSaveGame(session, OverrideCanSave, PhaseChangeSave);
    return;
  }
  const TKROVGame* game = session.Game();
  if (!session.view.options.AutoSaveOn || game == nullptr) return;
  if (!OverrideCanSave && !CanSave(session)) return;
  if (game->FPhase == TPhase::pQuit || game->FPhase == TPhase::pNone) return;
  // Each computer's own record, sent to nobody. It takes no number of its
  // own, as the master's sent save: a computer whose player has switched
  // its automatic saves off, or that writes none here, numbers the records
  // after it as the others do.
  TSendGRLScope send(session, false);
  MakeSaveRecord(session, "", PhaseChangeSave, false, TGRLTransaction::Again);
}

void RequestNamedSave(Session& session, const std::string& FileName) {
  MakeSaveRecord(session, FileName, false);
}

}  // namespace veltrana
