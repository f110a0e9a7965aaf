#pragma once
// The counters a country takes when a rule needs one of a kind that it does
// not draw from its force pool: a new counter, which joins the game's units,
// or for a convoy a spare one taken out of the removed pool.

#include <cstdint>

namespace veltrana {

class Session;
class TUnit;
class TSubCountry;
class TDamagedOilUnit;
class TFactoryUnit;
class TNavalUnit;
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

// The effect of record 27: the record's country picks a factory unit with the
// record's values and answers it.
TUnit* ApplyCreateFactory(Session& session, const TRL_UCrF& record);

}  // namespace veltrana
