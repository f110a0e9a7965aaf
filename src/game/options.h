#pragma once
// The optional rules chosen when a new game starts, by their number: the
// game keeps them as one Boolean per rule for the whole game.

#include <cstdint>

namespace veltrana {

class Session;

enum class TOptionalRule : std::uint8_t {
  Divisions,
  Artillery,
  Fortifications,
  SupplyUnits,
  CombatEngineers,
  FlyingBoats,
  Territorials,
  LimitedOverseasSupply,
  LimitedSupplyAcrossStraits,
  HQSupport,
  EmergencyHQSupply,
  SyntheticOilPlants,
  OffCityReinforcement,
  RecruitmentLimits,
  HQMovement,
  BottomedShips,
  InThePresenceOfTheEnemy,
  SurprisedZOCs,
  BounceCombat,
  VWeapons,
  AtomicBombs,
  Frogmen,
  SCSTransport,
  AmphibiousRules,
  OptionalCVSearching,
  Pilots,
  Mealtide,
  FactoryConstruction,
  SavingResources,
  CarpetBombing,
  TankBusters,
  MotorizedMovementRates,
  BomberATR,
  LargeATR,
  RailwayMovement,
  DefensiveShoreBombardment,
  BlitzBonus,
  ChineseAttackWeakness,
  FractionalOdds,
  AlliedCombatFriction,
  TwoD10LandCRT,
  ExtendedAircraftRebasing,
  VariableReorganizationCosts,
  Partisans,
  IsolatedReorganizationLimits,
  OilRules,
  LeadersWar,
  USSRJapanCompulsoryPeace,
  EnrouteInterception,
  NightMissions,
  TwinEnginedFighters,
  FighterBombers,
  BackupFighters,
  CarrierPlanes,
  RoughSeas,
  LimitedAircraftInterception,
  Internment,
  FlyingBombs,
  Kamikazes,
  Offensive,
  Ukraine,
  Intelligence,
  JapaneseCommandConflict,
  SkiTroops,
  Queens,
  CityBasedVolunteers,
  Siberians,
  NavalSupplyUnits,
  GuardsBannerArmies,
  ChineseWarlords,
  PartisanHQs,
  Keelrun,
  Seawrack,
  OilTankers,
  ConstructionEngineers,
  ScrapUnits,
  AddChineseCities,
  UnlimitedBreakdown,
  ExtendedGame,
  BreakingNaziSovietPact,
  NavalOffensiveChit,
};

inline constexpr int kOptionalRuleCount = 81;

// The rule is on in the current session's game.
bool OptionOn(TOptionalRule rule);
bool OptionOn(const Session& session, TOptionalRule rule);
void SetOption(TOptionalRule rule, bool on);

}  // namespace veltrana
