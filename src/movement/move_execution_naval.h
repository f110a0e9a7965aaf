#pragma once
// What the naval and declaring steps of a move decide by themselves.

namespace veltrana {

// A shore bombardment of Total factors, its weakest ship bringing Smallest,
// exceeds the land factors of its side even without that ship: only then is
// the player asked whether to cancel it.
bool ShoreBombardmentOverCommits(double LandFactors, double Total, double Smallest);

}  // namespace veltrana
