#pragma once
// Repairs a restore makes to the units' transport links, directly and alike
// on every computer (no record is made inside a restore).

#include <cstdint>

namespace veltrana {

class Session;

// One known damaged game, told by its header's random number and entry
// number, has its carried units put back aboard their ships.
void RepairKnownDamagedGame(Session& session, std::int32_t RandomNum, std::int32_t EntryNum);

// Every unit in table order: a carried unit whose transport does not carry
// it, a transport whose cargo is missing or carried elsewhere, each told by
// its numbered "game damaged" message (with Messages false, silently) and
// put right.
void CheckRestoredTransportLinks(Session& session, bool Messages);

}  // namespace veltrana
