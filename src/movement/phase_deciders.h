#pragma once
// Which major powers still have to decide in the return-to-base phases and
// in the naval air and air-mission phases.

namespace veltrana {

class Session;

// Keeps in NeedToDecideMajorPowers only the powers with a unit at sea that
// must (or, on sentry, may) return to base; RTBAllSentryMPs gets those whose
// such units are all on sentry, who may end the phase at once.
void FindUnitsToReturnToBase(Session& session);

// NeedToDecideMajorPowers for the naval air phase and the air-mission
// phases: the deciding side's powers in the game that have air missions
// to fly, play the phase and have a unit that can act in it.
void UpdateAirMissionLimits(Session& session);

}  // namespace veltrana
