#pragma once
// What the program is doing with its game as a whole; rules skip their side
// effects while a game is restored or torn down.

namespace veltrana {

struct ProgramFlags {
  bool NoGameActive = true;
  bool CreatingNewGame = false;
  bool RestoringGame = false;
  bool LoadingGame = false;
  bool FreeingGame = false;
  bool ProgramClosing = false;
  bool ReviewingGame = false;
  // The unit data files are being read.
  bool ReadingUnitData = false;
  // The unit histories have been read in this run of the program.
  bool UnitHistoriesRead = false;
  // The unit counter pictures are loaded (new units take it as BitmapLoaded).
  bool UnitBitmapsLoaded = false;
};

}  // namespace veltrana
