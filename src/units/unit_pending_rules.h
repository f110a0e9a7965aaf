#pragma once
// Rules of other parts of the game that some unit operations call and that
// are not built yet. Each raises std::logic_error naming the asking
// operation and the rule, so that no answer is made up; the call stands
// where the rule is to be asked, after every test that can be made without.

#include <string_view>

namespace veltrana {

// Friendly, enemy and neutral hexes and units, cooperation, surprise and the
// zones of control.
[[noreturn]] void PendingUnitRelations(std::string_view Asker);
// The land combats of the hexes and the units taking part.
[[noreturn]] void PendingLandCombats(std::string_view Asker);
// The common loading test of a unit onto a transport.
[[noreturn]] void PendingCommonLoadingTest(std::string_view Asker);
// The drawing of a counter.
[[noreturn]] void PendingCounterDrawing(std::string_view Asker);
// The movement costs of hexes and hexsides.
[[noreturn]] void PendingMovementCosts(std::string_view Asker);
// A country's choice of a broken-down corps for two divisions to reform.
[[noreturn]] void PendingCorpsChoice(std::string_view Asker);
// The movement values of a moving stack: the hexes it reaches, whether it
// is back at base, whether it has dropped its load.
[[noreturn]] void PendingMovingStackValues(std::string_view Asker);

}  // namespace veltrana
