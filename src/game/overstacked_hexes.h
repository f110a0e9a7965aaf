#pragma once
// Whether the map holds an over-stacked hex (TKROVGame.AnyOverStackedHexes):
// a land hex whose units break the stacking limits, as a change of the
// weather or a conquest may leave them. A query: the list of such hexes
// belongs to the digression that fixes them.

namespace veltrana {

class Session;

bool AnyOverStackedHexes(Session& session);

}  // namespace veltrana
