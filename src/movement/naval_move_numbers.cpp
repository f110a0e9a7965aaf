// The naval move numbers of a naval movement phase and the units of a
// power's last land move.

#include "countries/major_country.h"
#include "game/session.h"
#include "units/unit_move_apply.h"
#include "units/unit_stacks.h"

namespace veltrana {

namespace {

constexpr std::uint8_t kNumbersPerPower = 3;

// Each power owns three neighbouring flags: for power value 2, numbers 1 to 3 lie at 6 to 8.
// Number must be at least 1.
bool& NumberFree(Session& session, TMajorCountries MajPow, std::uint8_t Number) {
  const auto index = static_cast<std::size_t>(MajPow) * kNumbersPerPower + Number - 1u;
  return session.control.NavalMoveNumberFree.at(index);
}

}  // namespace

// Takes the lowest free number and marks it used. When none is free it returns 3 all the same, so
// that number may then be shared.
std::uint8_t NextNavalMoveNumber(Session& session, TMajorCountries MajPow) {
  for (std::uint8_t number = 1; number <= kNumbersPerPower; ++number) {
    bool& free = NumberFree(session, MajPow, number);
    if (!free) continue;
    free = false;
    return number;
  }
  return kNumbersPerPower;
}

// Numbers outside 1 to 3, such as the 0 of an unnumbered ship, are ignored.
void ReleaseNavalMoveNumber(Session& session, TMajorCountries MajPow, std::uint8_t Number) {
  if (Number < 1 || Number > kNumbersPerPower) return;
  NumberFree(session, MajPow, Number) = true;
}

// A total of 2 frees 1 and 2 and closes 3; 3 or more frees all.
void FreeNavalMoveNumbers(Session& session, TMajorCountries MajPow, std::uint8_t TotalNavalMoves) {
  for (std::uint8_t number = 1; number <= kNumbersPerPower; ++number) {
    NumberFree(session, MajPow, number) = number <= TotalNavalMoves;
  }
}

void ClearMovedUnitsStack(Session& session, TMajorCountry& MajorPower) {
  if (!session.unitStacks) return;
  session.unitStacks->LastLandMove[static_cast<std::size_t>(MajorPower.Value)].Clear();
}

}  // namespace veltrana
