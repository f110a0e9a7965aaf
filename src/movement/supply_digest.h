#pragma once
// The supply state's part of the state digest.

namespace veltrana {

class Session;
class TStateDigest;

// The change flags and the paths' marks and connections.
void DigestSupply(TStateDigest& d, const Session& session);

}  // namespace veltrana
