#pragma once
// The tertiary sources: secondary candidates without a path of their own
// that reach, by a basic land path (or overseas), a source that already has
// one. The passes repeat, per side, until a side finds nothing new.

#include <cstdint>

namespace veltrana {

class Session;
class TMajorCountry;
class TSupply_Source;
struct TSupplyNode;

// LookingForLandPath: over land, else overseas; OverseasOK: a target reached
// overseas counts; OwnSourcesOnly: only the power's own sources are targets.
void IdentifyAllValidTertiary(Session& session, bool LookingForLandPath, bool OverseasOK,
                              bool OwnSourcesOnly);

// The search of one candidate (tests put one of their own here; null puts
// back the game's).
using TTertiarySearch = bool (*)(Session& session, TMajorCountry& MajPow, TSupply_Source& S,
                                 int ListKind, const TSupplyNode& StartNode, bool Overseas,
                                 bool CheckExisting);
void SetTertiarySearchForTests(TTertiarySearch Search);

}  // namespace veltrana
