// The kind-specific columns of the unit data files: how each kind of unit
// reads its row, and how the unit table's writer lays the same values out.

#include "game/options.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_data_row.h"

namespace veltrana {

namespace {

// The upper bound handed to Integer for a packed field, so a value too large for the field throws
// before it is cast and stored.
std::int32_t Max(TUnitField f) {
  return static_cast<std::int32_t>(f.Max());
}

// The anti-tank and anti-aircraft types, whose row holds an anti-tank value
// where the others hold Elite and Heavy.
bool AntiTankRow(TUnitType t) {
  // A range test: the order of the enumerators in TUnitType decides which types use this layout,
  // so a type inserted between these two joins them.
  return InRange(t, TUnitType::utTankDestroyer, TUnitType::utMotorizedHeavyAntiAir);
}

std::string Num(long long v) {
  return std::to_string(v);
}

// Booleans as the writer's -1 and 0.
std::string Truth(bool v) {
  return v ? "-1" : "0";
}

}  // namespace

// The unit type must already be set, since it decides what several columns mean. Each branch takes
// as many columns as its alternative, which keeps the later ones in place. WriteLUnit begins with
// a size column that is not read here, so a row it wrote must be advanced past that column first.
void TLandUnit::ReadLUnit(TUnitDataRow& S) {
  SetCombat(static_cast<std::uint8_t>(S.Integer("combat factor", 0, Max(kCombat))));
  SetMove(static_cast<std::uint8_t>(S.Integer("movement", 0, Max(kMove))));
  SetReorg(static_cast<std::uint8_t>(S.Integer("reorganisation", 0, Max(kReorg))));
  if (AntiTankRow(StoredUnitType())) {
    S.Skip();
    S.Skip();
    SetAntiTank(static_cast<TLandAntiTank>(S.Integer("anti-tank", 0, 2)));
  } else {
    SetElite(S.Boolean("elite"));
    SetHeavy(S.Boolean("heavy"));
    S.Skip();
  }
  SetReserve(static_cast<TLandReserve>(S.Integer("reserve", 0, 5)));
  // Tests the reserve kind stored just above, so the two statements cannot change places. The
  // limits are those of a map position: columns 0 to 359, rows 0 to 194.
  if (Reserve() == TLandReserve::lrCBV || StoredUnitType() == TUnitType::utWarlord) {
    SetCityColumn(static_cast<std::uint16_t>(S.Integer("city column", 0, 359)));
    SetCityRow(static_cast<std::uint8_t>(S.Integer("city row", 0, 194)));
  } else {
    S.Skip();
    S.Skip();
  }
  // Nothing is read after this column, so for other kinds of reserve it can be left untaken
  // without a Skip.
  if (Reserve() == TLandReserve::lrWar) {
    SetReserveCountry(static_cast<TCountryID>(S.Integer("reserve country", 0, 255)));
  }
}

// Keeps ReadLUnit's column order and leaves blank what that reader skips. An anti-tank value of 2
// is written as ",,2,", matching two skips and a number; an elite unit that is not heavy gives
// "1,0,,", matching two booleans and a skip.
std::string TLandUnit::WriteLUnit() const {
  std::string s = std::string(Small() ? "1" : "0") + ",";
  s += Num(Combat()) + "," + Num(Move()) + "," + Num(Reorg()) + ",";
  if (AntiTankRow(StoredUnitType())) {
    s += ",," + Num(static_cast<int>(AntiTank())) + ",";
  } else {
    s += std::string(Elite() ? "1" : "0") + "," + (Heavy() ? "1" : "0") + ",,";
  }
  s += Num(static_cast<int>(Reserve())) + ",";
  if (Reserve() == TLandReserve::lrCBV || StoredUnitType() == TUnitType::utWarlord) {
    s += Num(CityColumn()) + "," + Num(CityRow()) + ",";
  } else {
    s += ",,";
  }
  // The closing comma is written even without a country, so each row has the same number of
  // commas.
  if (Reserve() == TLandReserve::lrWar) s += Num(ReserveCountry());
  return s + ",";
}

// Columns are taken strictly by position, in the order WriteAUnit writes them; a column added or
// moved here must be added or moved there too. The type must be set beforehand, because the second
// movement column depends on it.
void TAirUnit::ReadAUnit(TUnitDataRow& S) {
  SetNotBuilt(S.Boolean("not built"));
  SetAirAir(static_cast<std::uint8_t>(S.Integer("air-to-air", 0, Max(kAirAir))));
  SetAirSea(static_cast<std::uint8_t>(S.Integer("air-to-sea", 0, Max(kAirSea))));
  FAirSeaType = static_cast<std::uint8_t>(S.Integer("air-to-sea type", 0, 255));
  SetTactical(static_cast<std::uint8_t>(S.Integer("tactical", 0, Max(kTactical))));
  SetStrategic(static_cast<std::uint8_t>(S.Integer("strategic", 0, Max(kStrategic))));
  SetRange(static_cast<std::uint16_t>(S.Integer("range", 0, Max(kRange))));
  SetAirTransport(static_cast<TAirTransport>(S.Integer("air transport", 0, 4)));
  SetNoAttack(S.Boolean("no attack"));
  SetNoIntercept(S.Boolean("no intercept"));
  SetExtended(S.Boolean("extended range"));
  SetTwinEngine(S.Boolean("twin engine"));
  SetNight(S.Boolean("night"));
  SetTankBuster(S.Boolean("tank buster"));
  SetFlyingBoat(S.Boolean("flying boat"));
  SetFlyingBomb(static_cast<TFlyingBomb>(S.Integer("flying bomb", 0, 2)));
  SetOhka(S.Boolean("ohka"));
  SetMove(static_cast<std::uint8_t>(S.Integer("movement", 0, Max(kClass))));
  // Taken for every type to keep the following columns aligned, but stored for carrier aircraft
  // alone, where it replaces the movement set one line earlier. With movement 3 and second
  // movement 5, a carrier plane ends with 5 and another plane with 3.
  const auto second = static_cast<std::uint8_t>(S.Integer("second movement", 0, Max(kClass)));
  if (StoredUnitType() == TUnitType::utCarrierAir) SetMove(second);
  SetClassChanges(static_cast<std::uint8_t>(S.Integer("class changes", 0, Max(kClassChanges))));
  SetClassYear2(static_cast<std::uint16_t>(S.Integer("second class year", 0, 9999)));
  SetClassClass2(static_cast<std::uint8_t>(S.Integer("second class", 0, Max(kClassClass2))));
  SetClassYear3(static_cast<std::uint16_t>(S.Integer("third class year", 0, 9999)));
  SetClassClass3(static_cast<std::uint8_t>(S.Integer("third class", 0, Max(kClassClass3))));
  SetCost(static_cast<std::uint8_t>(S.Integer("cost", 0, Max(kBaseCost))));
  // The one column here that may be blank; a blank is stored as 0.
  FLendLeaseSource = static_cast<std::uint8_t>(S.IntegerOrEmpty("lend-lease source", 0, 255));
}

std::string TAirUnit::WriteAUnit() const {
  std::string s = Truth(NotBuilt());
  for (long long v : {static_cast<long long>(AirAir()), static_cast<long long>(AirSea()),
                      static_cast<long long>(FAirSeaType), static_cast<long long>(Tactical()),
                      static_cast<long long>(Strategic()), static_cast<long long>(Range()),
                      static_cast<long long>(Get0(kAirTransport))}) {
    s += "," + Num(v);
  }
  // Same order as the booleans in ReadAUnit. True goes out as -1, which Boolean accepts because it
  // counts a nonzero number as true.
  for (bool v : {NoAttack(), NoIntercept(), Extended(), TwinEngine(), Get0(kNight) != 0,
                 Get0(kTankBuster) != 0, Get0(kFlyingBoat) != 0}) {
    s += "," + Truth(v);
  }
  s += "," + Num(Get0(kFlyingBomb)) + "," + Truth(Ohka());
  s += "," + Num(Move()) + "," + Num(Class1()) + "," + Num(ClassChanges());
  s += "," + Num(ClassYear2()) + "," + Num(ClassClass2()) + "," + Num(ClassYear3()) + "," +
       Num(ClassClass3());
  s += "," + Num(BaseCost()) + "," + Num(FLendLeaseSource);
  return s;
}

// Two columns depend on the unit type, so it must be set before the call. Values that do not apply
// are still taken from the row, because the position of each later column depends on it.
void TNavalUnit::ReadNUnit(TUnitDataRow& S) {
  SetNotBuilt(S.Boolean("not built"));
  SetAttack(static_cast<std::uint8_t>(S.Integer("attack", 0, Max(kAttack))));
  FAttackType = static_cast<std::uint8_t>(S.Integer("attack type", 0, 255));
  SetDefense(static_cast<std::uint8_t>(S.Integer("defence", 0, Max(kDefense))));
  SetMove(static_cast<std::uint8_t>(S.Integer("movement", 0, Max(kMove))));
  SetRange(static_cast<std::uint16_t>(S.Integer("range", 0, Max(kRange))));
  SetAntiAir(static_cast<std::uint8_t>(S.Integer("anti-air", 0, Max(kAntiAir))));
  SetBombardment(static_cast<std::uint8_t>(S.Integer("bombardment", 0, Max(kCapacityBombardment))));
  // Held back instead of stored at once: whether it applies can depend on the submarine type,
  // which comes two columns later.
  const auto capacity =
      static_cast<std::uint8_t>(S.Integer("air capacity", 0, Max(kCapacityBombardment)));
  S.Skip();
  FSubmarineType = static_cast<TSubType>(S.Integer("submarine type", 0, 5));
  const TUnitType type = StoredUnitType();
  // Other ships keep just the bombardment value. A flying submarine gets its capacity if the
  // Seawrack option is on at the moment the row is read, so the options must be settled before the
  // units are loaded.
  if (IsCarrierType(type) ||
      (type == TUnitType::utSubmarine && FSubmarineType == TSubType::subtFlying &&
       OptionOn(TOptionalRule::Seawrack))) {
    SetAirCapacity(capacity);
  }
  SetConvoy(static_cast<std::uint8_t>(S.Integer("convoy points", 0, Max(kConvoy))));
  SetNavalSupply(static_cast<std::uint8_t>(S.Integer("naval supply", 0, Max(kNavalSupply))));
  // WriteNUnit fills this column for every ship, but its value is taken up for naval supply units
  // alone.
  if (type == TUnitType::utNavalSupply) {
    SetSupplyActive(S.Boolean("supply active"));
  } else {
    S.Skip();
  }
  SetTime(static_cast<std::uint8_t>(S.Integer("construction time", 0, Max(kTime))));
  SetFirstCycle(S.Boolean("first cycle"));
  SetCost2(static_cast<std::uint8_t>(S.Integer("second cost", 0, Max(kCost2))));
  SetOverrideTime(S.Boolean("override time"));
  SetReplacement(S.Boolean("replacement"));
  SetDamaged(S.Boolean("damaged"));
  SetSunk(S.Boolean("sunk"));
  SetSunkDay(static_cast<std::uint8_t>(S.Integer("day sunk", 0, Max(kSunkDay))));
  SetSunkMonth(static_cast<std::uint8_t>(S.Integer("month sunk", 0, Max(kSunkMonth))));
  SetSunkYear(static_cast<std::uint16_t>(S.Integer("year sunk", 0, 9999)));
}

// Follows ReadNUnit column by column, so the two must change together. Unlike WriteLUnit it puts
// no comma after the last value.
std::string TNavalUnit::WriteNUnit() const {
  std::string s = Truth(NotBuilt());
  const std::uint8_t capacity = G0(kCapacityBombardment);
  // One stored value fills three columns: bombardment, air capacity and the one ReadNUnit skips. A
  // value of 4 gives "4,4,4", and the reader then picks by ship type which of the first two
  // counts.
  for (long long v : {static_cast<long long>(StoredAttack()), static_cast<long long>(FAttackType),
                      static_cast<long long>(Defense()), static_cast<long long>(Move()),
                      static_cast<long long>(Range()), static_cast<long long>(AntiAir()),
                      static_cast<long long>(capacity), static_cast<long long>(capacity),
                      static_cast<long long>(capacity), static_cast<long long>(FSubmarineType),
                      static_cast<long long>(Convoy()), static_cast<long long>(G0(kNavalSupply))}) {
    s += "," + Num(v);
  }
  s += "," + Truth(G0(kSupplyActive) != 0) + "," + Num(G1(kTime)) + "," + Truth(FirstCycle());
  s += "," + Num(G0(kCost2)) + "," + Truth(OverrideTime()) + "," + Truth(Replacement());
  s += "," + Truth(Damaged()) + "," + Truth(Sunk()) + "," + Num(SunkDay()) + "," +
       Num(SunkMonth()) + "," + Num(SunkYear());
  return s;
}

}  // namespace veltrana
