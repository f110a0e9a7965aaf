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
};

}  // namespace veltrana
