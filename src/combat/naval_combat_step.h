#pragma once
// The naval combat step: the subphases of a naval combat from the choice of
// the sea area to the next round, driven on every tick by the naval combat
// phases (and once by a naval interception that fights through). Every
// computer runs it; the master alone rolls the searches, computes surprise,
// looks up the fire and sets the next subphase (record 12), and every change
// of the combat comes from applying a record, so all computers change it
// alike. The step's flags below are game state: digested, cleared with the
// game and on a restore.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "game/naval_combat_hex.h"
#include "countries/country_types.h"

namespace veltrana {

class Session;
class TStateDigest;

struct TNavalCombatSteps {
  // A combat has been initiated and not finished.
  bool NavalCombatUnderWay = false;
  // A finished combat is being cleared away: no unit takes part.
  bool NavalCombatClosed = false;
  bool SearchRollsMade = false;
  bool NavalCombatTypeChosen = false;
  bool AxisSubsDecided = false;
  bool AlliedSubsDecided = false;
  // The round's flags.
  bool NavalAirToAirStarted = false;
  bool AxisAirRolesDone = false;
  bool AlliedAirRolesDone = false;
  bool InitiatingSideAbortDecided = false;
  bool NonInitiatingSideAbortDecided = false;
  bool AbortDecisionAsked = false;

  void Digest(TStateDigest& d) const;
};

// The session's step flags, made on first use.
TNavalCombatSteps& NavalCombatSteps(Session& session);
TNavalCombatHexList& NavalCombats(Session& session);
void DigestNavalCombatSteps(TStateDigest& d, const Session& session);

// The naval combat phase starts: a fresh list with one combat per sea area
// that can have one, in sea-area order. True when the list holds any.
bool StartNavalCombatList(Session& session);
// The leader of the selecting side in each combat of the list (with the
// action check): who chooses where to fight next.
TMajorCountrySet NavalCombatSideLeaders(Session& session, TSides Side);

void NavalCombatStep(Session& session);
// Record 14 in a naval combat phase or a naval interception's combat.
void NavalCombatMajorPowerDone(Session& session, TMajorCountries MajPow);
// What applying a new subphase (record 12) does besides setting it.
void NavalCombatSubPhaseApplied(Session& session, std::uint8_t SubPhase);
// A task force that chose to fight through an interception fights the
// combat of the sea area, with the interceptor's search roll and commitment.
void FightThroughNavalCombat(Session& session, std::int32_t SeaArea, std::uint8_t SearchRoll,
                             bool CommitSubs);

// Record 196 for the local side.
void RecordNavalCombatSideDone(Session& session);
void FinishNavalCombat(Session& session);
void EndNavalCombatRound(Session& session);
// The naval air combat of the current combat once the air roles are set.
void StartNavalAirCombat(Session& session);
// Whether the unit can go on fighting for the side in the current combat.
bool CanContinueNavalCombat(const Session& session, const TUnit& U, TSides Side);
// The attack factor a results record carries: a byte, so the largest
// factors stay in the top row instead of wrapping round.
std::uint8_t FireFactorByte(std::int32_t Factor);

// Record effects used by other record families' appliers.
void ApplyNavalCombatIncludeTypes(Session& session, TSides Side, std::uint8_t Sections);
void ApplyNavalCombatTypeChoice(Session& session);
void NavalCombatSideAcknowledged(Session& session, TSides Side);
void ApplyNavalCombatSearch(Session& session, std::uint8_t InitRoll, std::int32_t InitModifier,
                            std::uint8_t NonInitRoll, std::int32_t NonInitModifier);
void DeleteNavalCombat(Session& session, std::int32_t Index, bool Initiate);

// A message with its %s and %d filled, in order, from the texts given.
std::string NCFormat(std::string_view Pattern, std::initializer_list<std::string> Args);

}  // namespace veltrana
