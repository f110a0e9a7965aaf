#pragma once
// The two phases that settle conquests at the end of a turn.
//
// The conquest phase (pConquest): the master searches the map and conquers
// what it shows conquered, its lines carrying the conquests to the other
// computers; each of those makes the search's own changes to the countries
// alike as the phase begins, and ends the conquests of fallen powers when
// the master records 118, whose effect lets the phase end once no unit
// waits to rebase. Its end chooses the
// United States' entry options that the state of the war makes due.
//
// The surrender phase (pSurrender): every major power (the Commonwealth by
// its six home countries) whose home is mostly in enemy hands is offered to
// surrender, one at a time in country order. Every computer names the same
// decider; its player answers "Surrender %s to %s?" and the answer travels
// as record 494 (the conqueror's id, or 255 for No), whose effect makes the
// surrender on every computer.

#include <cstdint>

#include <memory>

#include "countries/conquest_findings.h"
#include "countries/country_types.h"
#include "game/phase_obj.h"

namespace veltrana {

class Session;
class TGovernedArea;
class TMajorCountry;
struct TRL_CqDo;
struct TRL_Surr;

class TPhaseConquest : public TPhaseObj {
 public:
  TPhaseConquest() : TPhaseObj(TPhase::pConquest) {}
  void Initialize() override;
  void Process() override;
  void Terminate(bool DidNothing) override;

  bool ProcessedTerminateOnce = false;
  // On a computer that follows the master's search: the search is still to
  // be followed (it is, just before the master's first line of the phase
  // that is not its automatic save), then what it found, until 118 ends the
  // conquests of fallen powers.
  bool FollowPending = false;
  std::unique_ptr<TConquestFindings> Followed;
};

class TPhaseSurrender : public TPhaseObj {
 public:
  TPhaseSurrender() : TPhaseObj(TPhase::pSurrender) {}
  void Initialize() override;
  void Process() override;
  void Terminate(bool DidNothing) override;
  void Digest(TStateDigest& digest) const override;

  TCountrySet SurrenderedSet;  // may surrender, not asked yet
  bool ProcessingSurrender = false;
  // The country whose answer is awaited (kNoCountryID for none).
  std::uint8_t Asked = kNoCountryID;
  bool ProcessedTerminateOnce = false;
  bool Did_Nothing = true;
  bool AnySurrendered = false;
};

// The surrender test: X's home is more than half in enemy hands by its
// printed factories (a factory hex the enemy surrounds counting as held),
// or, with no factory, an enemy stack stands in it.
bool MayOfferSurrender(Session& session, const TGovernedArea& X);
// The enemy power that takes X: the most factory value held (a factory the
// power holds itself weighs six times, one it surrounds once per hex around
// it), else the most units standing in X's home; the first in major-power
// order on a tie, Germany when nothing counts.
TMajorCountry* SurrenderConqueror(Session& session, const TGovernedArea& X);
// The first minor country that keeps X's surrender incomplete; none when
// X surrenders completely.
const TGovernedArea* HoldsOutAfterSurrender(Session& session, const TGovernedArea& X);

// On a computer that follows the master's conquest search: before the
// master's line of the given kind is applied, the search is followed if it
// is still to be. The master saves its game automatically (119) as the
// phase begins, before its search; so the follower's save holds the game as
// the master's does, and the search's own changes come before the
// master's lines that rest on them.
void FollowConquestSearchBefore(Session& session, int Kind);

// Record 118: the conquest phase may end.
void ApplyCqDo(Session& session, const TRL_CqDo& record);
// Record 494: the answer to a surrender, carried out on every computer.
void ApplySurr(Session& session, const TRL_Surr& record);

}  // namespace veltrana
