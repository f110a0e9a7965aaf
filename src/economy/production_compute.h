#pragma once
// The production computation: for every resource of the game, what it does
// this turn and where it goes (the player's override first, then the
// default, then the most recent decision, then the nearest factory), the
// factories' remaining capacity, and each major power's production figures
// (TMajorCountry::Prod_Data). It reads the shared game only, so every
// computer that runs it from the same game gets the same results.

#include <string>

namespace veltrana {

class Session;
class TMajorCountry;

// Runs the whole computation. True when it ran to its end; then the game's
// production-computed flag is set and NeedsProductionCompute cleared. On a
// failure neither changes, the reason goes to the trace, and false comes
// back (Failure, when given, gets the reason).
bool ProductionCompute(Session& session, std::string* Failure = nullptr);
// The production phase's form of it: no dialog is made; the same as
// ProductionCompute.
bool ProductionComputeWithForm(Session& session, std::string* Failure = nullptr);

// The decisions changed since the last computation. Game state: set inside
// records' effects, so every computer holds it alike; saved on the saved
// game's last line.
bool NeedsProductionCompute(const Session& session);
void SetNeedsProductionCompute(Session& session, bool Value = true);
// The computation ran to its end since the turn began.
bool ProductionComputed(const Session& session);

// A major power's resources count for production: it is in the game and
// the set-up is over, or it still has units to set up, or it is setting up
// now.
bool CountsForProduction(const Session& session, const TMajorCountry* MP);

// A new turn: the production is not computed for it yet.
void NewTurnEconomy(Session& session);

// Saving in a production planning phase makes the plan current first: called
// by the save's effect on every computer, it computes when the decisions
// changed (NeedsProductionCompute) and does nothing otherwise.
void ComputeProductionBeforeSave(Session& session);

}  // namespace veltrana
