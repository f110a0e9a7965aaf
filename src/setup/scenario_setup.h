#pragma once
// The opening forces of the scenario for the major power setting up: its
// set-up list's groups made in order by the group builders.

namespace veltrana {

class Session;

// Nothing for a scenario and major power without a list. China makes its
// Nationalist or its Communist groups; in the partisans sub-phase, with the
// rule Partisans on, only the partisan group is made.
void ScenarioSetup(Session& session);

}  // namespace veltrana
