#pragma once
// The game object: one while a game exists, owned by the session.

#include "tables/game_date.h"

namespace veltrana {

class TKROVGame {
 public:
  TDate FDate;     // the current date
  TDate FEndDate;  // the last turn of the game

  const TDate& Date() const { return FDate; }
};

}  // namespace veltrana
