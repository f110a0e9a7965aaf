#pragma once
// Naval interception: a task force that moves where enemy ships could
// intercept it is stopped while the enemy decides whether to search for it
// (the digression digNavalInterception). A successful search makes it fight
// through or stop; a failed search or none lets its owner go on, drop some
// units off or stop.
//
// The records' effects never ask: where the owner of the task force has to
// choose (fight through or stop, keep moving, the units to drop off, the
// box to stop in), the effect leaves the question in the game control and
// the owner's computer asks it at its next control step
// (InterceptionControlStep), then records the answer.

#include "countries/country_types.h"
#include "game/game_subphases.h"
#include "tables/sides.h"

namespace veltrana {

class Session;
class TMovingStack;
struct TRL_NvIc;
struct TRL_NIAt;
struct TRL_NISt;
struct TRL_NIFi;
struct TRL_NIDo;
struct TRL_NDrp;
struct TRL_NCFS;
struct TRL_TNM;

// The questions left for the owner's next control step.
enum class TInterceptionQuestion : std::uint8_t {
  iqNone,
  iqFightThrough,  // "Fight through (%s)?", or forced without asking
  iqContinue,      // "Do you want to keep moving?"
  iqDropOff,       // the units to drop off
  iqStop,          // the box to stop in
};

// A naval interception is pushed on the moving stack table.
bool MovingStackTableNotEmpty(Session& session);

// The side of the current moving stack, and the side opposed to it; none
// while the naval combat phase chooses its sea area or no stack moves.
TSides MovingStackSide(Session& session);
TSides MovingStackOpponentSide(Session& session);

// The fight-through combat of an interception is being fought.
bool NavalInterceptionInProgress(const Session& session);

// Record 578's effect found the move intercepted: record 564 follows the
// move (on every computer alike).
void RecordNavalInterception(Session& session, const TRL_TNM& Tried);

// Record 588 of the kind, on every computer.
void StartNavalInterceptionDigression(Session& session, TDigressionReturns Return);

// Record 14 of a power while the interception is decided.
void NavalInterceptionDecisionDone(Session& session, TMajorCountries MajPow);

// The interception step of game dialog 25 on the deciding computer: with
// Intercept, the search is rolled and recorded (174), with or without the
// submarines committed; else the power's Done (14).
void DecideNavalInterception(Session& session, bool Intercept, bool CommitSubs = false);

// Records 68 with the three results (and the local major power).
void SendNavalInterceptionDone(Session& session, bool Send);

// The control step during a digression: the owner's pending question.
void InterceptionControlStep(Session& session);

// Record effects.
void ApplyNvIc(Session& session, const TRL_NvIc& record);
void ApplyNIAt(Session& session, const TRL_NIAt& record);
void ApplyNISt(Session& session, const TRL_NISt& record);
void ApplyNIFi(Session& session, const TRL_NIFi& record);
void ApplyNIDo(Session& session, const TRL_NIDo& record);
void ApplyNDrp(Session& session, const TRL_NDrp& record);
void ApplyNCFS(Session& session, const TRL_NCFS& record);

}  // namespace veltrana
