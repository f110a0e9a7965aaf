#pragma once
// Picking a unit of a given kind from a country's pools, at random with
// equal chances. The draws come from the session's dice, so a pick is made
// only on the computer that decides; what becomes of the unit travels as its
// records. Every pick answers null when no unit matches.

#include <cstdint>
#include <memory>
#include <string>

#include "units/force_pool.h"
#include "units/unit_filter.h"
#include "units/unit_type.h"

namespace veltrana {

class Session;
class TSubCountry;
class TUnit;
class TUnitStack;
class TLandUnit;
struct TSetupLocation;

// The candidates are the units UFilter accepts that are in the force pool,
// or with Ahead in the future force pool, with IsConquered conquered, with
// IsReserve land units in reserve. A major power searches the countries whose
// units it holds (in the set-up mostly only itself) and there always takes
// conquered units; a sub-country searches its own and, in the set-up with
// IsConquered, takes any unit UFilter accepts.
TUnit* SelectUnit(Session& session, const TSubCountry& Country, const TUnitFilter& UFilter,
                  bool Ahead, bool IsConquered, bool IsReserve);

TUnit* PickUnit(Session& session, const TSubCountry& Country, const TUnitFilter& UFilter);
TUnit* PickUnitAhead(Session& session, const TSubCountry& Country, const TUnitFilter& UFilter);
TUnit* PickUnitConquered(Session& session, const TSubCountry& Country, const TUnitFilter& UFilter);
TUnit* PickUnitReserve(Session& session, const TSubCountry& Country, const TUnitFilter& UFilter);
TUnit* PickUnitForcePool(Session& session, const TSubCountry& Country, TForcePool ForcePool);
// Base cost is not compared for carrier planes and V-weapons; a UClass other
// than 0 caps the air class.
TUnit* PickAirUnit(Session& session, const TSubCountry& Country, TUnitType UT,
                   std::uint8_t UBaseCost, std::uint8_t UClass);
TUnit* PickArtilleryUnit(Session& session, const TSubCountry& Country);
TUnit* PickEngineerUnit(Session& session, const TSubCountry& Country);
TUnit* PickHeadquarters(Session& session, const TSubCountry& Country, const std::string& Name);
// Never a city-based volunteer.
TUnit* PickLandUnit(Session& session, const TSubCountry& Country, TUnitType UT, bool IsSmall);
TUnit* PickNamedUnit(Session& session, const TSubCountry& Country, const std::string& Name);
TUnit* PickNavalAirUnit(Session& session, const TSubCountry& Country, TUnitType UT);
TUnit* PickSynthOilUnit(Session& session, const TSubCountry& Country);
// An ASW escort pick also takes escort carriers.
TUnit* PickNavalUnit(Session& session, const TSubCountry& Country, TUnitType UT);
TUnit* PickNavalUnitCountry(Session& session, const TSubCountry& Country, TUnitType UT,
                            const TSubCountry& C);
TUnit* PickShip(Session& session, const TSubCountry& Country, const std::string& Name);
TUnit* PickShipReplacement(Session& session, const TSubCountry& Country, const std::string& Name);
TUnit* PickShipNotReplacement(Session& session, const TSubCountry& Country, const std::string& Name,
                              bool LightCruiser);

// The corps of the country into which the two divisions may reform: of the
// other division's type first, else infantry; in the force pool, not
// divisions, combat at most twice both divisions' combat less one. Empty with
// UnlimitedBreakdown. Draws nothing.
std::unique_ptr<TUnitStack> ReformStack(const TSubCountry& Country, const TLandUnit& Mot_Unit,
                                        const TLandUnit& Other_Unit);
TUnit* PickReformUnit(Session& session, const TSubCountry& Country, const TLandUnit* M_Unit,
                      const TLandUnit* O_Unit);
// A territorial of a country this major power controls that fits Loc; shows
// "Illegal territorial setup area." for a kind of location that admits none.
TUnit* PickTerritorialUnit(Session& session, const TSubCountry& Country, const TSetupLocation& Loc);

// The combat and movement factors of a new partisan, rolled by the year.
void PickPartisanValues(Session& session, std::uint8_t& CombatFactor, std::uint8_t& MoveFactor);

}  // namespace veltrana
