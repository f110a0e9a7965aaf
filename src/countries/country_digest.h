#pragma once
// The countries' share of the state digest: what a saved game holds of them.

namespace veltrana {

class Session;
class TStateDigest;

void DigestCountries(TStateDigest& d, const Session& session);

}  // namespace veltrana
