#pragma once
// A joined game saved and restored in the middle of play, as its two
// players restore a saved online game together: at a still point each
// computer saves its game and restores its own file in place of the game
// in hand; the two stay joined (the lines each sends still reach the
// other), both online again, and play goes on from the restored games.
// The two restored games must hold the same shared text and state digest.

#include <cstdlib>
#include <fstream>
#include <string>

#include "game/krov_game.h"
#include "game/player.h"
#include "savegame/game_restore.h"
#include "savegame/save_moment.h"
#include "savegame/saved_game.h"
#include "support/shared_game_text.h"
#include "support/temp_folder.h"
#include "support/text_difference.h"
#include "support/two_computers.h"

namespace veltrana::testing {

struct BothRestored {
  // Empty when both computers restored their files and hold alike games;
  // else what went wrong.
  std::string failure;
  // Where the first computer's restored game first differs from the game
  // it saved (its shared text), empty when it is the same.
  std::string changed;
};

// Whether both computers stand where a player may save the game.
inline bool BothMaySave(TwoComputers& tc) {
  return CanSaveAt(SaveMomentOf(tc.a.session)) && CanSaveAt(SaveMomentOf(tc.b.session));
}

// Saves both games into Folder (Name with "-a"/"-b") and restores each
// computer from its own file. With VELTRANA_PARTED_DIR set, a saved and a
// restored text that differ are kept there.
inline BothRestored SaveAndRestoreBoth(TwoComputers& tc, const TempFolder& folder, const std::string& name) {
  BothRestored result;
  if (TwoComputers::Waiting(tc.a) + TwoComputers::Waiting(tc.b) != 0) {
    result.failure = "lines wait to be applied";
    return result;
  }
  struct Side {
    Computer* c;
    const char* suffix;
    std::string path;
    std::string shared;
  };
  Side sides[] = {{&tc.a, "-a.GAM", {}, {}}, {&tc.b, "-b.GAM", {}, {}}};
  for (Side& side : sides) {
    if (!CanSaveAt(SaveMomentOf(side.c->session))) {
      result.failure = "the game cannot be saved here";
      return result;
    }
  }
  for (Side& side : sides) {
    SessionScope scope(side.c->session);
    // The name this computer plays under, which the online forum holds:
    // the restore makes the player of that name this computer's.
    if (const TPlayer* local = GetLocalPlayer(side.c->session)) {
      side.c->session.saving.OnlinePlayName = local->Name();
    }
    // The first computer's restored game is compared with the game it
    // saved; the second's with the first's.
    if (&side == &sides[0]) side.shared = SharedSavedGameText(side.c->session);
    folder.AddFile(name + side.suffix, SavedGameText(side.c->session, false, "|Sunday, Jan 1, 2024 1:00 pm|"));
    side.path = folder.Str() + "/" + name + side.suffix;
  }
  for (Side& side : sides) {
    SessionScope scope(side.c->session);
    if (!GameRestoreGAM(side.c->session, side.path)) {
      result.failure = "the file " + side.path + " was not restored";
      return result;
    }
  }
  tc.GoOnline();
  const std::string restoredA = SharedTextOf(tc.a);
  const std::string restoredB = SharedTextOf(tc.b);
  if (restoredA != restoredB) {
    result.failure = "the restored games differ" + FirstDifference(restoredA, restoredB, "a", "b");
  } else if (TwoComputers::Digest(tc.a) != TwoComputers::Digest(tc.b)) {
    // What the file does not hold, each computer made again otherwise.
    result.failure = "the restored games part (" + FirstPartingPart(tc.a, tc.b) + ")";
  }
  if (restoredA != sides[0].shared) {
    result.changed = FirstDifference(sides[0].shared, restoredA, "saved", "restored");
    if (const char* parted = std::getenv("VELTRANA_PARTED_DIR")) {
      std::ofstream(std::string(parted) + "/" + name + ".saved", std::ios::binary) << sides[0].shared;
      std::ofstream(std::string(parted) + "/" + name + ".restored", std::ios::binary) << restoredA;
    }
  }
  return result;
}

// Restores each computer from the text of its own automatic save (a's
// first), as the two players of an online game restore the files their
// computers wrote at one save record of the master: the two restored
// games must be alike, and go on alike. A save written as its phase began
// starts the phase again on restoring, and the master's start may make
// records (the weather's die at an impulse's start, the HQ support rolls
// of the land combats) and leave a change of subphase pending: the games
// are compared where both stand still again, those lines applied on the
// other computer and the changes they left taken.
inline std::string RestoreBothFromAutoSaves(TwoComputers& tc, const TempFolder& folder, const std::string& name,
                                            const std::string (&texts)[2]) {
  if (TwoComputers::Waiting(tc.a) + TwoComputers::Waiting(tc.b) != 0) return "lines wait to be applied";
  Computer* computers[] = {&tc.a, &tc.b};
  for (int i = 0; i < 2; ++i) {
    Computer& c = *computers[i];
    SessionScope scope(c.session);
    if (const TPlayer* local = GetLocalPlayer(c.session)) c.session.saving.OnlinePlayName = local->Name();
    const std::string file = name + (i == 0 ? "-a.GAM" : "-b.GAM");
    folder.AddFile(file, texts[i]);
    if (!GameRestoreGAM(c.session, folder.Str() + "/" + file)) return "the file " + file + " was not restored";
  }
  tc.GoOnline();
  tc.Settle();
  const auto changing = [](Computer& c) {
    const TKROVGame* game = c.session.Game();
    return game != nullptr && (game->PhaseChanging || game->SubPhaseChanging);
  };
  for (int i = 0; i < 100 && (changing(tc.a) || changing(tc.b)); ++i) {
    if (changing(tc.b)) TwoComputers::Step(tc.b);
    if (changing(tc.a)) TwoComputers::Step(tc.a);
    tc.Settle();
  }
  const std::string restoredA = SharedTextOf(tc.a);
  const std::string restoredB = SharedTextOf(tc.b);
  const bool parted = restoredA != restoredB || TwoComputers::Digest(tc.a) != TwoComputers::Digest(tc.b);
  if (const char* dir = std::getenv("VELTRANA_PARTED_DIR"); dir != nullptr && parted) {
    // The two files and the two games they gave.
    for (int i = 0; i < 2; ++i) {
      const std::string side = std::string(dir) + "/" + name + (i == 0 ? "-a" : "-b");
      std::ofstream(side + ".GAM", std::ios::binary) << texts[i];
      std::ofstream(side + ".restored", std::ios::binary) << (i == 0 ? restoredA : restoredB);
    }
  }
  if (restoredA != restoredB) return "the restored games differ" + FirstDifference(restoredA, restoredB, "a", "b");
  if (TwoComputers::Digest(tc.a) != TwoComputers::Digest(tc.b)) {
    return "the restored games part (" + FirstPartingPart(tc.a, tc.b) + ")";
  }
  return {};
}

}  // namespace veltrana::testing
