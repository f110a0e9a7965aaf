/*
 * Decides which units and force pools belong in a game, from its optional rules, scenario and
 * countries, and answers a few questions that follow from a unit's pool, type or the current
 * phase. Each Legal method copies what its class knows into a TLegalUnitQuery and hands it to
 * LegalUnit, which does the judging. Fields a class does not fill keep the query's defaults. The
 * bomber values share one helper that picks the rating by phase. Nothing here changes a unit or
 * the session.
 */
#include "units/unit_rules.h"

#include "countries/country_state.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"

namespace veltrana {

namespace {

using enum TForcePool;

bool On(TOptionalRule r) {
  return OptionOn(r);
}

// False when there is no country table or no country, so the lookup is made only with a real
// number.
bool CountryIs(TCountryID Co, TNamedCountry nc) {
  return HasCountries() && Co != kNoCountryID &&
         Countries().Is(Countries().AllCountries.GetItem(Co), nc);
}

bool CountryLegal(const Session& session, const TLegalUnitQuery& Q) {
  // A unit of no country cannot be ruled out on its country's account.
  if (Q.Co == kNoCountryID) return true;
  const TScenarioType scenario = session.setup.scenario;
  bool legal = session.setup.legalCountries.test(Q.Co);
  // Barbarossa lets Italy in even when the scenario's set of legal countries leaves it out.
  if (!legal && scenario == TScenarioType::scBarbarossa && HasCountries()) {
    legal = Countries().Is(Countries().AllCountries.GetItem(Q.Co), TMajorCountries::mcItaly);
  }
  // Fascist Tide works the other way: New Zealand, Australia and India are refused although the
  // set has them.
  if (legal && scenario == TScenarioType::scFascistTide &&
      (CountryIs(Q.Co, TNamedCountry::ncNewZealand) ||
       CountryIs(Q.Co, TNamedCountry::ncAustralia) || CountryIs(Q.Co, TNamedCountry::ncIndia))) {
    return false;
  }
  return legal;
}

}  // namespace

std::uint8_t UseDestroyersCount(const Session& session) {
  const TKROVGame* game = session.Game();
  return game ? game->DestroyerGiftCount : 0;
}

// Answers for a whole pool, where LegalUnit answers for one unit. A pool that no optional rule
// governs is legal, so a new pool tied to an option needs a case here.
bool ForcePoolLegal(const Session& session, TForcePool F) {
  using enum TForcePool;
  using R = TOptionalRule;
  const auto on = [&session](R rule) { return OptionOn(session, rule); };
  switch (F) {
    case fpAirLanding:
    case fpArmoredMarine:
      return on(R::Divisions);
    case fpSki:
      return on(R::SkiTroops);
    case fpEngineer:
      // Either engineer rule is enough to bring the pool in.
      return on(R::CombatEngineers) || on(R::ConstructionEngineers);
    case fpTerritorial:
      return on(R::Territorials);
    case fpSupply:
      return on(R::SupplyUnits);
    case fpWarlord:
      return on(R::ChineseWarlords);
    case fpAmphibious:
      return on(R::AmphibiousRules);
    case fpLiner:
      return on(R::Queens);
    case fpFrogmen:
      return on(R::Frogmen);
    case fpCarrierAir0:
    case fpCarrierAir1:
    case fpCarrierAir2:
      return on(R::CarrierPlanes);
    case fpSubHunter:
      return on(R::Seawrack);
    case fpVWeapon:
      return on(R::VWeapons);
    case fpABomb:
      return on(R::AtomicBombs);
    case fpSynthOil:
      return on(R::SyntheticOilPlants);
    case fpPilot:
    case fpRetrainPilot:
      return on(R::Pilots);
    case fpFactory:
      return on(R::FactoryConstruction);
    case fpFort1:
      return on(R::Fortifications);
    case fpOffensive:
      return on(R::Offensive);
    default:
      break;
  }
  // The artillery pools are tested as a range, so they must stay together in TForcePool, with
  // fpFieldArtillery4 first and fpAntiAir5 last.
  if (F >= fpFieldArtillery4 && F <= fpAntiAir5) return on(R::Artillery);
  return true;
}

// Several pools share one gearing type, and division pools fall in with the corps of their arm.
// Motorized units count as infantry, while mechanized ones count as armor.
TGearingType GearingTypeOf(TForcePool Pool) {
  using enum TGearingType;
  switch (Pool) {
    case fpInfantry:
    case fpInfantryD:
    case fpParatroop:
    case fpParatroopD:
    case fpAirLanding:
    case fpMarine:
    case fpMarineD:
    case fpMountain:
    case fpMountainD:
    case fpSki:
    case fpEngineer:
    case fpInfantryHQ:
    case fpMilitia:
    case fpTerritorial:
    case fpGarrison:
    case fpMotorized:
    case fpMotorizedD:
    case fpLeader:
    case fpWarlord:
      return gtInfantry;
    case fpCavalry2:
    case fpCavalry2D:
    case fpCavalry3:
    case fpCavalry3D:
    case fpAirCav:
      return gtCavalry;
    case fpArmorHQ:
    case fpMechanized:
    case fpMechanizedD:
    case fpArmor:
    case fpArmorD:
    // Armored marines and paratroops gear with armor, not with the infantry group that holds the
    // other marines and paratroops.
    case fpArmoredMarine:
    case fpArmoredParatroop:
      return gtArmor;
    case fpFieldArtillery4:
    case fpFieldArtillery5:
    case fpFieldArtillery6:
    case fpAntiTank3:
    case fpAntiTank4:
    case fpAntiTank5:
    case fpAntiAir4:
    case fpAntiAir5:
      return gtArtillery;
    case fpSupply:
      return gtSupply;
    case fpCarrier:
    case fpLightCarrier:
    case fpBattleship:
    case fpCruiser:
    case fpASWEscort:
    case fpASWCarrier:
    case fpAmphibious:
    case fpNavalTransport:
    case fpLiner:
    case fpConvoy:
    case fpNavalRepair:
    case fpConstruction:
      return gtShip;
    // Submarines have a type apart from other ships, and so do the repair and construction pools
    // that serve them.
    case fpSubmarine:
    case fpNavalRepairSub:
    case fpConstructionSub:
      return gtSubmarine;
    case fpFrogmen:
      return gtFrogmen;
    case fpFighter2:
    case fpFighter3:
    case fpCarrierAir0:
    case fpCarrierAir1:
    case fpCarrierAir2:
    case fpNavalAir2:
    case fpNavalAir3:
    case fpNavalAir4:
    case fpLandAir2:
    case fpLandAir3:
    case fpLandAir4:
    case fpLandAir5:
    case fpAirTransport2:
    case fpAirTransport3:
    case fpAirTransport4:
      return gtAir;
    case fpVWeapon:
      return gtVWeapon;
    case fpABomb:
      return gtABomb;
    case fpPilot:
      return gtPilot;
    case fpFort1:
      return gtFort;
    case fpOffensive:
      return gtOffensive;
    // Synthetic oil and the repair pools share the factory type.
    case fpSynthOil:
    case fpFactoryRepair:
    case fpOilRepair:
    case fpFactory:
      return gtFactory;
    // These two are listed to show that they have no gearing type; a value not listed gets the
    // same answer below.
    case fpSubHunter:
    case fpRetrainPilot:
      return gtNone;
  }
  return gtNone;
}

// The general bars come first: country, division size, heavy units and reserve kind. Only a unit
// that passes them reaches the switch on its type, so a type's own rule can refuse a unit but
// cannot bring back one already barred.
bool LegalUnit(const Session& session, const TLegalUnitQuery& Q) {
  using enum TUnitType;
  using enum TOptionalRule;
  if (!CountryLegal(session, Q)) return false;
  if (Q.Small) {
    // Small units of these types are divisions and need that rule. Small units of other types pass
    // on to the later tests.
    switch (Q.UnitType) {
      case utInfantry:
      case utCavalry:
      case utParatroop:
      case utMarine:
      case utMountain:
      case utMotorized:
      case utMechanized:
      case utArmor:
      case utSupply:
        if (!On(Divisions)) return false;
        break;
      default:
        break;
    }
  }
  // Refused under every option, before the type is looked at.
  if (Q.Heavy) return false;
  if (Q.Reserve == TLandReserve::lrBanner && !On(GuardsBannerArmies)) return false;
  if (Q.Reserve == TLandReserve::lrCBV && !On(CityBasedVolunteers)) return false;
  const TScenarioType scenario = session.setup.scenario;
  const TUnitType t = Q.UnitType;
  // Relies on the artillery types standing together in TUnitType, and settles them before the
  // switch.
  if (InRange(t, utArtillery, utMotorizedHeavyAntiAir)) return On(Artillery);
  switch (t) {
    case utInfantry:
      // Only Siberian infantry depends on the option; other infantry is legal.
      return !CountryIs(Q.Co, TNamedCountry::ncSiberia) || On(Siberians);
    case utAirLanding:
    case utArmoredMarine:
      return On(Divisions);
    case utSki:
      return On(SkiTroops);
    case utEngineer:
    case utMotorizedEngineer:
    case utMarineEngineer:
      return On(CombatEngineers) || On(ConstructionEngineers);
    case utArmorHQ:
      // This one headquarters is refused when the campaign starts in 1937 or later; the others are
      // legal.
      return !(Q.Name == "Brandolt" && session.setup.currentScenario.StartYear > 1936);
    case utPartisanHQ:
      return On(PartisanHQs);
    case utPartisan:
      return On(Partisans);
    case utWarlord:
      return On(ChineseWarlords);
    case utTerritorial:
      return On(Territorials);
    case utSupply:
      return On(SupplyUnits);
    case utCarrier:
    case utLightCarrier:
    case utBattleship:
    case utCruiser:
      // Replacement ships are left out of these two scenarios only. An original ship passes in
      // each.
      return !(Q.Replacemnt && (scenario == TScenarioType::scBarbarossa ||
                                scenario == TScenarioType::scGuadalcanal));
    case utLightCruiser:
      return On(Keelrun);
    case utAuxiliaryCruiser:
    case utASWEscort:
    case utASWCarrier:
      return On(Seawrack);
    case utAmphibious:
      return On(AmphibiousRules);
    case utNavalSupply:
      return On(NavalSupplyUnits);
    case utLiner:
      return On(Queens);
    case utSubmarine:
      // With Seawrack every submarine is legal. Without it, one with a bombardment factor is
      // refused, a normal boat must have an attack of 5 or less, and a Walther must date from 1945
      // or before and have a range of at least 3. Other kinds are refused.
      if (On(Seawrack)) return true;
      if (Q.Bombardment != 0) return false;
      if (Q.SubType == TSubType::subtNormal) return Q.Attack < 6;
      if (Q.SubType == TSubType::subtWalther) return Q.Year < 1946 && Q.Range > 2;
      return false;
    case utAirCav:
    case utCityBasedVolunteer:
    case utArmoredParatroop:
    case utLeader:
      // No option brings these types in.
      return false;
    case utFrogmen:
      return On(Frogmen);
    case utFighter:
    case utNavalAir:
    case utLandAir:
      // Each mark calls for its own rule, so a plane with both needs both, and a plane with
      // neither is legal.
      return (!Q.FlyingBomb || On(FlyingBombs)) && (!Q.SubHunter || On(Seawrack));
    case utCarrierAir:
      return On(CarrierPlanes);
    case utVWeapon:
      return On(VWeapons);
    case utABomb:
      return On(AtomicBombs);
    case utSynthOil:
      return On(SyntheticOilPlants);
    case utPilot:
      return On(Pilots);
    case utFort:
      return On(Fortifications);
    case utOffensive:
      return On(Offensive);
    case utOilRepair:
      // Needs both rules, unlike the synthetic plant itself, which needs only the first.
      return On(SyntheticOilPlants) && On(FactoryConstruction);
    case utOilPoints:
      return On(SavingResources) && On(OilRules);
    case utBuildPoints:
      return On(SavingResources);
    default:
      return true;
  }
}

// --- The unit's own rule queries ---------------------------------------------

TGearingType TUnit::GearingType() const {
  return GearingTypeOf(ForcePool());
}

// Needs three things together: one of these surface types, a gift count in the game that is not
// zero, and Commonwealth control.
bool TUnit::IsGiftSCS() const {
  using enum TUnitType;
  switch (UnitType()) {
    case utBattleship:
    case utCruiser:
    case utLightCruiser:
    case utAuxiliaryCruiser:
    case utASWEscort:
      break;
    default:
      return false;
  }
  const TMajorCountry* major = ControllingMajorPower();
  return UseDestroyersCount(GameSession()) != 0 && major &&
         major->Value == TMajorCountries::mcCommonwealth;
}

namespace {

// Picks the rating that fits what is being fought now. Phases without an air mission, and a
// session without a game, give 0.
double MissionValue(const TUnit& U, bool AntiAir) {
  const TKROVGame* game = U.GameSession().Game();
  if (!game) return 0;
  const auto* plane = dynamic_cast<const TAirUnit*>(&U);
  if (AntiAir && !U.IsAirUnit()) return 0;
  // A naval interception can break into another phase, so it is tested before the phase and the
  // air-sea rating is used. CurrentDigression counts only while a digression is in progress.
  if (game->DigressionInProgress &&
      game->CurrentDigression == static_cast<std::uint8_t>(TDigression::digNavalInterception)) {
    return U.CurrAirSea();
  }
  switch (game->Phase()) {
    case TPhase::pPortAttack:
    case TPhase::pNavalCombatA:
    case TPhase::pNavalCombatD:
      return U.CurrAirSea();
    case TPhase::pStrategicBombardment:
    case TPhase::pCarpetBombing:
      return U.CurrStrategic();
    case TPhase::pGroundStrike:
    case TPhase::pGroundSupport:
      return U.CurrTactical();
    case TPhase::pAirTransport:
    case TPhase::pParadrop:
      // Against anti-air fire a transport is worth the number of its transport class, not its
      // current transport rating. A unit that is not a TAirUnit gives 0.
      if (AntiAir) return plane ? static_cast<double>(plane->AirTransport()) : 0;
      return static_cast<double>(U.CurrAirTransport());
    default:
      return 0;
  }
}

}  // namespace

double TUnit::BomberValue() const {
  return MissionValue(*this, false);
}

double TUnit::AntiAirBomberValue() const {
  return MissionValue(*this, true);
}

bool TUnit::Legal() const {
  TLegalUnitQuery q;
  q.Co = Country();
  q.UnitType = UnitType();
  q.Name = Name();
  q.Small = Small();
  return LegalUnit(GameSession(), q);
}

// Adds the reserve kind and the heavy mark, which the banner, volunteer and heavy tests in
// LegalUnit read.
bool TLandUnit::Legal() const {
  TLegalUnitQuery q;
  q.Co = Country();
  q.UnitType = UnitType();
  q.Name = Name();
  q.Reserve = Reserve();
  q.Heavy = Heavy();
  q.Small = Small();
  return LegalUnit(GameSession(), q);
}

bool TAirUnit::Legal() const {
  TLegalUnitQuery q;
  q.Co = Country();
  q.UnitType = UnitType();
  q.Name = Name();
  // An air-sea type other than zero marks the plane as a sub hunter, which makes it depend on
  // Seawrack.
  q.SubHunter = AirSeaType() != 0;
  q.FlyingBomb = ExtractBits(AirData0, kFlyingBomb.Mask(), kFlyingBomb.Low) != 0;
  return LegalUnit(GameSession(), q);
}

// Year, attack, range, bombardment and submarine type serve the submarine test; the replacement
// mark serves the one for carriers, battleships and cruisers.
bool TNavalUnit::Legal() const {
  TLegalUnitQuery q;
  q.Co = Country();
  q.UnitType = UnitType();
  q.Year = Year();
  q.Attack = Attack();
  q.Range = Range();
  q.Bombardment = Bombardment();
  q.SubType = FSubmarineType;
  q.Name = Name();
  q.Replacemnt = Replacement();
  q.Small = Small();
  return LegalUnit(GameSession(), q);
}

}  // namespace veltrana
