#pragma once
// Rule queries about units that the kinds' rules and the lists share: the
// gearing type of a force pool and whether a kind of unit exists in a game.

#include <cstdint>
#include <string>

#include "countries/country_types.h"
#include "units/force_pool.h"
#include "units/unit_type.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

class Session;

enum class TGearingType : std::uint8_t {
  gtInfantry,
  gtCavalry,
  gtArmor,
  gtArtillery,
  gtSupply,
  gtShip,
  gtSubmarine,
  gtFrogmen,
  gtAir,
  gtVWeapon,
  gtABomb,
  gtPilot,
  gtFort,
  gtOffensive,
  gtFactory,
  gtNone,
};

TGearingType GearingTypeOf(TForcePool Pool);

// The properties LegalUnit looks at; those a caller leaves out are 0.
struct TLegalUnitQuery {
  TCountryID Co = kNoCountryID;
  TUnitType UnitType = TUnitType::utNone;
  bool Small = false;
  bool Heavy = false;
  bool FlyingBomb = false;
  bool SubHunter = false;
  TLandReserve Reserve = TLandReserve::lrNone;
  bool Replacemnt = false;
  std::string Name;
  TSubType SubType = TSubType::subtNormal;
  std::uint8_t Bombardment = 0;
  std::uint16_t Range = 0;
  std::uint8_t Attack = 0;
  std::uint16_t Year = 0;
};

// The count of the US entry option that gives destroyers to the
// Commonwealth (10 when chosen); 0 without a game.
std::uint8_t UseDestroyersCount(const Session& session);

// Whether units of the force pool kind exist in this game: some kinds need
// an optional rule, every other kind is legal.
bool ForcePoolLegal(const Session& session, TForcePool F);

// Whether a unit with these properties exists in this game.
bool LegalUnit(const Session& session, const TLegalUnitQuery& Q);

}  // namespace veltrana
