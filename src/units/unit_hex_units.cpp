#include "units/unit_hex_units.h"

#include "units/unit_table.h"

namespace veltrana {

TUnit* FindMapUnitAt(TSmallPoint Hex, const std::function<bool(const TUnit&)>& Test) {
  TUnitTable* table = GameUnits();
  if (!table) return nullptr;
  for (std::int32_t i = 0; i < table->Count(); ++i) {
    TUnit* u = table->GetItem(i);
    if (u && u->OnMap && u->Column() == Hex.x && u->Row() == Hex.y && Test(*u)) return u;
  }
  return nullptr;
}

std::int32_t CountMapUnitsAt(TSmallPoint Hex, const std::function<bool(const TUnit&)>& Test) {
  std::int32_t count = 0;
  FindMapUnitAt(Hex, [&](const TUnit& U) {
    if (Test(U)) ++count;
    return false;
  });
  return count;
}

TUnit* FindMovingUnit(const std::function<bool(const TUnit&)>& Test) {
  TUnitTable* table = GameUnits();
  if (!table) return nullptr;
  for (std::int32_t i = 0; i < table->Count(); ++i) {
    TUnit* u = table->GetItem(i);
    if (u && u->OnTheMove && Test(*u)) return u;
  }
  return nullptr;
}

}  // namespace veltrana
