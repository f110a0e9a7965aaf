#pragma once
// Unit filters that relate a unit to the reference unit (FilterUnit) and to
// the country, hex and side inputs (units/unit_filter_inputs.h).

namespace veltrana {

class TUnit;

bool IsGroundEnemyOfRef(const TUnit& U);
bool IsEnemyZOCUnitOfRef(const TUnit& U);
bool ExertsZOCIntoFilterHex(const TUnit& U);

}  // namespace veltrana
