/*
 * Turns a unit type into its long or short display name. Both public functions go through one
 * lookup, which uses the enumerator's number as a row of a constant table, so the table and the
 * enumeration in the header must stay in step. The views returned point at string literals and
 * stay valid for the whole run.
 */
#include "units/unit_type.h"

#include <array>

namespace veltrana {

namespace {

struct TypeNames {
  std::string_view Long;
  std::string_view Short;
};

// Rows stand in the order of TUnitType, with nothing but position tying them together: utCarrier
// is 39, so row 39 must be the aircraft carrier. A row too many does not compile, but a missing
// one does, shifting the later names and leaving an empty row at the end.
constexpr std::array<TypeNames, kUnitTypeCount> kNames{{
    {"Infantry", "Inf"},
    {"Cavalry", "Cav"},
    {"Paratroop", "Para"},
    {"Air Landing", "AirLndng"},
    {"Air Cav", "AirCav"},
    {"Marine", "Marine"},
    {"Mountain", "Mountn"},
    {"Ski", "Ski"},
    {"Engineer", "Eng"},
    {"Mot. Engineer", "MotEng"},
    {"Marine Engineer", "MarEng"},
    {"Infantry HQ", "HQ I"},
    {"Armor HQ", "HQ A"},
    {"Partisan HQ", "HQ P"},
    {"Militia", "Mil"},
    {"Partisan", "Part"},
    {"Chinese Warlord", "Warlord"},
    {"City Based Volunteers", "CB Vol"},
    {"Territorial", "Terr"},
    {"Garrison", "Garr"},
    {"Motorized", "Mot"},
    {"Mechanized", "Mech"},
    {"Armor", "Armor"},
    {"Armored Marine", "ArmMar"},
    {"Armored Paratroop", "ArmPara"},
    {"Field Artillery", "Art"},
    {"Mot. Field Artillery", "MotArt"},
    {"Rocket Artillery", "Rocket"},
    {"Railway Gun", "RailGun"},
    {"Self-Propelled Gun", "SP Gun"},
    {"Tank Destroyer", "TankDes"},
    {"Anti-Tank", "AntiTank"},
    {"Mot. Anti-Tank", "Mot AT"},
    {"Light Anti-Air", "Lgt AA"},
    {"Mot. Light Anti-Air", "Mo Lt AA"},
    {"Heavy Anti-Air", "Hvy AA"},
    {"Mot. Heavy Anti-Air", "Mo Hy AA"},
    {"Supply", "Supply"},
    {"Leader", "Leader"},
    {"Aircraft Carrier", "Carrier"},
    {"Lgt Aircraft Carrier", "Lgt Car"},
    {"Battleship", "BB"},
    {"Cruiser", "Hvy CA"},
    {"Light Cruiser", "Lgt CA"},
    {"Auxiliary Cruiser", "Aux CA"},
    {"ASW Escort", "ASW Esc"},
    {"ASW Carrier", "ASW Car"},
    {"Amphibious", "Amph"},
    {"Naval Transport", "TRS"},
    {"Naval Supply", "Nav Sup"},
    {"Liner", "Liner"},
    {"Convoy", "Convoy"},
    {"Submarine", "Sub"},
    {"Frogmen", "Frogmen"},
    {"Fighter", "Fighter"},
    {"Carrier Plane", "CVP"},
    {"Naval Bomber", "Nav Air"},
    {"Land Bomber", "Bomber"},
    {"Air Transport", "ATR"},
    {"V-Weapon", "V Weap"},
    {"Atomic Bomb", "A Bomb"},
    {"Synthetic Oil", "Synth"},
    {"Pilot", "Pilot"},
    {"Factory", "Factory"},
    {"1-Hexside Fort", "Fort 1"},
    {"2-Hexside Fort", "Fort 2"},
    {"3-Hexside Fort", "Fort 3"},
    {"Offensive", "Off Chit"},
    {"Damaged Oil Res.", "Dam Oil"},
    {"Oil Resources", "Oil Pts"},
    {"Build Points", "BPs"},
    {"", ""},
}};

const TypeNames& NamesOf(TUnitType t) {
  const auto i = static_cast<std::size_t>(t);
  // A value beyond the table, such as 200 cast from a byte, falls back to row 71, the empty names
  // of utNone, so the lookup never reads outside the array.
  return kNames[i < kNames.size() ? i : kNames.size() - 1];
}

}  // namespace

std::string_view UnitTypeNames(TUnitType t) {
  return NamesOf(t).Long;
}
std::string_view UnitTypeShortNames(TUnitType t) {
  return NamesOf(t).Short;
}

}  // namespace veltrana
