#pragma once
// The supply state's part of the state digest.

namespace veltrana {

class Session;
class TStateDigest;

// The change flags, the sources, paths, sea paths and connections, and the
// countries' source lists and sea-area tables.
void DigestSupply(TStateDigest& d, const Session& session);

}  // namespace veltrana
