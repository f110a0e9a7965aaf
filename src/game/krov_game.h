#pragma once
// The game object: one while a game exists, owned by the session.

#include "countries/country_types.h"
#include "tables/game_date.h"

namespace veltrana {

class TKROVGame {
 public:
  TDate FDate;     // the current date
  TDate FEndDate;  // the last turn of the game
  // Vichy France and, while it is not conquered, Corsica.
  TCountrySet MetropolitanVichyFrance;

  const TDate& Date() const { return FDate; }
};

}  // namespace veltrana
