#pragma once
// Loading, unloading and the return from whence: the unit menu's Load,
// Unload and Return From Whence, and the load that the drop-off and sea
// section dialogs offer. Each asks on this computer (the unit selection
// dialog) and the choice travels as records: 279 loads, 399 unloads, 42
// lands a carrier plane on its carrier; an air unit returns by the moving
// stack's move.

#include <cstdint>

namespace veltrana {

class Session;
class TUnit;

// The player picks a unit for Transport to carry and it is loaded. Kind
// says where the candidates stand: 0 to 3 the transporter's own hex; 4 the
// moving stack's naval move location, the stack moving there first; 5
// every coastal hex of the transporter's sea area. True when a unit was
// loaded.
bool SelectUnitToTransport(Session& session, const TUnit& Transport, std::uint8_t Kind);

// Unload: the player picks a unit Transport carries and it is taken off.
void AUnloadExecute(Session& session, TUnit& Transport);

// Return From Whence: the air unit goes back where it came from.
void AReturnFromWhenceExecute(Session& session, TUnit& U);

namespace load_ids {
inline constexpr const char* kLoad = "load.choose";
inline constexpr const char* kUnload = "load.unload";
}  // namespace load_ids

}  // namespace veltrana
