#pragma once
// Repairs a restore makes to the units' transport links, directly and alike
// on every computer (no record is made inside a restore).

#include <cstdint>

namespace veltrana {

class Session;
class TUnitStack;

// One known damaged game, told by its header's random number and entry
// number, has its carried units put back aboard their ships.
void RepairKnownDamagedGame(Session& session, std::int32_t RandomNum, std::int32_t EntryNum);
// Another known damaged game, told the same way, holds unit 348 of its
// table among the units to be destroyed by mistake: it leaves that stack.
void RepairKnownDamagedDestroyStack(Session& session, TUnitStack& DestroyStack,
                                    std::int32_t RandomNum, std::int32_t EntryNum);

// Every unit in table order: a carried unit whose transport does not carry
// it, a transport whose cargo is missing or carried elsewhere, each told by
// its numbered "game damaged" message (with Messages false, silently) and
// put right.
void CheckRestoredTransportLinks(Session& session, bool Messages);

}  // namespace veltrana
