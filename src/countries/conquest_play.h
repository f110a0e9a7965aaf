#pragma once
// The conquest of a country by a given major power during play, run on
// every computer from a record's effect, and the rebasing that ends a
// conquest, a peace, a liberation or an occupation.

#include <cstdint>
#include <memory>
#include <string_view>

#include "game/game_subphases.h"
#include "units/unit_type.h"

namespace veltrana {

class Session;
class TGovernedArea;
class TMajorCountry;
struct TGRLState;

// What becomes of a conquered country's land, air or special unit, by type.
enum class TConquestUnitFate : std::uint8_t {
  cfNone,             // stays as it is
  cfBackToForcePool,  // back to its force pool
  cfTerritorial,      // to the force pool with the Territorials rule
  cfSynthOil,         // removed when the country is a reconquered minor
  cfRemoved,          // removed from the game
  cfFactory,          // in production: removed, then to the force pool
  cfSavedPoints,      // off the map: to the conqueror
  cfConquered,        // out of the game as conquered (444)
};
TConquestUnitFate ConquestUnitFate(TUnitType Type);

void ConquerInPlay(Session& session, TMajorCountry& CMC, TGovernedArea& Cnt, bool Completely,
                   bool Surrendered, bool VichyCollapse, bool VichyForming);

// The conquest step: every country the map shows conquered (the search of
// conquest_findings.h) is conquered by its conqueror, the minor countries
// and territories first, then the major powers. Only the master runs it;
// its lines carry the conquests to the other computers.
void ConquerFoundCountries(Session& session, bool VichyCollapse);

struct TConquestFindings;

// The conquests of a power that has fallen itself end: a country it
// conquered to which the search gives no new controller loses its
// conqueror (a minor country its complete conquest too, leaving the
// complete set) and every major power is neutral to it.
void EndObsoleteConquests(Session& session, TConquestFindings& Findings);

// The conquest step's search of the map as a computer that only takes in
// the master's lines makes it when the phase begins, from the same map: it
// changes the countries alike (fallen powers, reconquests) and keeps what
// it found, so that the conquests of a fallen power end alike once the
// master's step is over (118).
std::unique_ptr<TConquestFindings> FollowConquestSearch(Session& session);

// After the relocation (or when nothing relocates): the overrun digression
// when units wait to rebase, else the phase goes on as DigReturn says.
void RebaseUnits(Session& session, TDigressionReturns DigReturn);

// The air and naval units (and saved points, which change hands) left in
// hexes held by the other side go to the rebase stack, columns outer; in a
// collapse of Vichy France its own units stay.
// LocalOnly false: through records, for a step run on one computer.
void RebaseStrandedUnits(Session& session, bool VichyCollapse, bool LocalOnly = true);

// Record 462 for the country: the deciding computer answers with 467, and
// every computer waits for it.
void AskForNewHome(Session& session, std::uint8_t Country);

// While it lives, the lines this computer makes travel again (what only
// this computer decides inside a conquest every computer makes).
class TConquestLinesFromHere {
 public:
  explicit TConquestLinesFromHere(Session& session);
  ~TConquestLinesFromHere();
  TConquestLinesFromHere(const TConquestLinesFromHere&) = delete;
  TConquestLinesFromHere& operator=(const TConquestLinesFromHere&) = delete;

 private:
  TGRLState& grl_;
  bool net_;
  bool send_;
};

}  // namespace veltrana
