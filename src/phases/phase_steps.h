#pragma once
// Steps the phases of the impulse and of the end of the turn share: who of
// a side is in the game, the deciders' hand-over when a power is done, the
// end that waits for overstacked hexes, and the naming of the successor.

#include <functional>

#include "countries/country_types.h"
#include "game/phase_types.h"
#include "tables/sides.h"

namespace veltrana {

class Session;
class THexList;
class TPhaseObj;
class TMajorCountry;

// Internet play (game mode 2): every computer runs the phases' clean-up.
bool InternetPlay(const Session& session);

// The side's major powers in the game; the Axis without Vichy France,
// which acts through its controller.
TMajorCountrySet SidePowersInGame(TSides Side);

// Record 14 for MajPow: the decision passes on. All done: the phase ends
// (Terminate, did something). This computer's powers are done: it stops
// deciding. Else the next local power takes over and NextPower runs (the
// phase's steps for it, Done enabled by them).
void PassDecisionOn(Session& session, TPhaseObj& Phase, TMajorCountries MajPow,
                    const std::function<void()>& NextPower);

// A power's decision in a phase whose powers decide one after another, each
// with its Done, is over (the factory destruction and partisan phases):
// with every power done Phase ends; a power of another computer next: this
// one waits. The next power of this computer takes over through
// NextLocalPower (which makes it the local power and runs the phase's steps
// for it) with Done enabled; in hot seat the other player's power takes over
// at this screen, Done as the phase allows; else this computer stops
// deciding.
void HandDecisionOn(Session& session, TPhaseObj& Phase, TMajorCountries MajPow,
                    const std::function<void(TMajorCountry& Next)>& NextLocalPower);

// Every land hex whose units are too many for it; into Hexes when given.
bool AnyOverStackedHexes(Session& session, THexList* Hexes = nullptr);

// A phase ending with an overstacked hex waits for the fix-overstacking
// digression, which the master starts; answers true when the phase waits.
bool WaitForOverstacking(Session& session);

// The phase Phase is over on this computer, when it is still the current
// phase: this computer stops deciding, and the master makes the successor
// pending; the others wait. With AfterOverstacking a computer the
// fix-overstacking digression has just come back to names it too (the
// phases that end through that digression). False when the game has left
// the phase.
bool EndPhase(Session& session, TPhase Phase, bool AfterOverstacking = false);

// Every unit on the map loses its working value ("tag"), the synthetic oil
// plants' kept in production.
void ClearTags(Session& session);
// The working values of the aircraft on the map become 0.
void ClearAirTags(Session& session);

// The air mission phases' hex lists emptied: the air attack hexes, the
// surprise hexes and the current surprise hex.
void ClearAirAttackAndSurpriseHexes(Session& session);

// The end of naval moves, for every unit on the map: a ship that came into
// a port this phase is disorganised, land units on an undamaged transport
// in port go ashore, and the unload transport types are cleared (a
// transport in port keeps no link to the units it carried). Every
// computer that ends the phase does this itself, its records unsent.
void EndNavalMoves(Session& session);

}  // namespace veltrana
