/*
 * Adds a fixed column and row offset, looked up by sea area number, to a unit's position in place;
 * an unlisted area gives no shift. Nothing marks the unit as moved, so a second call would move it
 * again.
 */
#include "savegame/sea_box_shift.h"

#include "units/unit.h"

namespace veltrana {

TSmallPoint SeaBoxHexShift(std::uint8_t SeaAreaID) {
  switch (SeaAreaID) {
    case 0:
    case 14:
    case 17:
    case 21:
    case 39:
    case 44:
    case 47:
    case 51:
    case 52:
    case 54:
    case 55:
    case 61:
    case 62:
    case 65:
    case 66:
    case 67:
    case 72:
    case 76:
    case 77:
      return {1, -1};
    case 8:
    case 13:
    case 16:
    case 35:
    case 40:
    case 41:
    case 45:
    case 63:
    case 69:
    case 78:
    case 80:
      return {0, 1};
    case 11:
    case 23:
    case 27:
    case 32:
    case 34:
    case 56:
    case 57:
    case 79:
      return {0, -1};
    case 22:
    case 50:
      return {-1, 1};
    case 64:
      return {1, 1};
    case 74:
      return {-1, 5};
    case 75:
      return {3, -11};
    default:
      return {0, 0};
  }
}

void ShiftSeaBoxHex(TUnit& Unit) {
  // The shift is read before either coordinate changes: in area 75, column 10 and row 40 become 13
  // and 29.
  const TSmallPoint shift = SeaBoxHexShift(Unit.SeaArea());
  Unit.SetColumn(static_cast<std::uint16_t>(Unit.Column() + shift.x));
  Unit.SetRow(static_cast<std::uint16_t>(Unit.Row() + shift.y));
}

}  // namespace veltrana
