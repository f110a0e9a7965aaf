#pragma once
// The counters a country takes when a rule needs one of a kind that it does
// not draw from its force pool: a new counter, which joins the game's units,
// or for a convoy a spare one taken out of the removed pool.

#include <cstdint>

#include "units/unit_type.h"

namespace veltrana {

class Session;
class TUnit;
class TSubCountry;
class TDamagedOilUnit;
class TFactoryUnit;
class TNavalUnit;
class TLandUnit;
class TSpecialUnit;
class TFortUnit;
class TBuildPoints;
struct TRL_UCrF;

// The oil-repair counter of a damaged oil well, of the country and the game's
// year (the scenario's first year before a game exists).
TDamagedOilUnit* PickOil(const TSubCountry& Country);

// A factory unit for factory FIndx of a hex: a moving factory when IsMoving,
// else a damaged one when IsDamaged, both of the country; otherwise a plain
// factory of the country, of the United Kingdom for the Commonwealth and of
// Nationalist China for China.
TFactoryUnit* PickFactory(const TSubCountry& Country, bool IsMoving, bool IsPermanent,
                          bool IsDamaged, std::uint8_t FIndx);

// A new convoy counter of the country with Pts points (a spare one once the
// game is large).
TNavalUnit* PickConvoy(TSubCountry& Country, std::uint8_t Pts);

// Each of these takes a spare counter of its kind once the game is large,
// else makes a new one.
// Build points of the country, Pts points.
TBuildPoints* PickBuildPoints(TSubCountry& Country, std::uint8_t Pts);
// A division of the type and the game's year, with these factors and no
// reserve status.
TLandUnit* PickDivision(TSubCountry& Country, TUnitType Unit_Type, std::uint8_t CombatValue,
                        std::uint8_t MovementValue);
TFortUnit* PickFort(TSubCountry& Country, TUnitType UnitType);
// A special unit of the type, of 1936.
TSpecialUnit* PickSpecial(TSubCountry& Country, TUnitType Unit_Type);

// The effect of record 27: the record's country picks a factory unit with the
// record's values and answers it.
TUnit* ApplyCreateFactory(Session& session, const TRL_UCrF& record);

}  // namespace veltrana
