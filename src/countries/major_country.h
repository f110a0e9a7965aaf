#pragma once
// One of the nine major powers. Its flag pictures are the view's: the rules
// name them (TFlagPicture) and the Qt layer draws them from the flag files.

#include <array>
#include <memory>
#include <string>

#include "countries/air_distance_table.h"
#include "countries/minor_country.h"
#include "countries/production_data.h"
#include "game/phase_types.h"
#include "tables/currency.h"
#include "units/force_pool.h"

namespace veltrana {

class TLandUnit;
class TPlayer;
class TUnit;

// One relation per country id.
using TRelationsArray = std::array<TRelations, 256>;

class TMajorCountry : public TMinorCountry {
 public:
  explicit TMajorCountry(std::string InitName);
  ~TMajorCountry() override;

  TCountryClass ClassKind() const override { return TCountryClass::MajorCountry; }

  TSides Side() const override { return FSide; }
  void SetSide(TSides Value) { FSide = Value; }
  // Its Value is among the major powers taking part in the game.
  bool LegalMajorCountry() const;
  // Vichy France is hostile to it.
  bool HostileToVichyFrance() const;
  // It is in the game and among the powers deciding now.
  bool Active() const;
  bool LegalCountry() const override;

  // No other major power in the game is at war with it (in its relations).
  bool Neutral() const override;
  // It is at war with some legal country of another side
  // (major_country_war.cpp).
  bool AtWarWithAnyOne() const;
  // The same over the major powers in the game.
  bool AtWarWithMajorPower() const;
  // It may declare war on C now (major_power_war_rules.cpp).
  bool CanDeclareWarOn(const TGovernedArea& C) const;
  // The legal countries it may declare war on: the major powers with
  // Major, the others with Minor.
  TCountrySet CanDeclareWarOnSet(bool Major, bool Minor) const;
  // The special political actions open to it now.
  TDeclareWarSpecialSet CanDeclareWarSpecialSet() const;
  // It keeps too few convoys at sea for the Japan-United States trade.
  bool DefaultingOnTrade() const;
  // Its limits still let U act in the current phase (major_country_actions.cpp).
  bool HasActions(const TUnit& U) const;
  // Its ships move under the rules for neutrals.
  bool NeutralNavalMoves() const;

  // The stored relation to a country.
  TRelations StoredRelation(TCountryID RID) const { return FRelations[RID]; }
  // The relation in force: when either side is completely conquered only a
  // force-pool relation stays, any other reads as neutral.
  TRelations GetRelations(TCountryID RID) const;
  void SetRelations(TCountryID RID, TRelations Value);
  const TRelationsArray& RelationsArray() const { return FRelations; }
  void SetAllRelations(TRelations Value) { FRelations.fill(Value); }

  // Vichy France reads the limits of the power that controls it (Germany's
  // with none); the writes store its own (major_power_activity.cpp).
  TLimits CurrLimits() const;
  void SetCurrLimits(const TLimits& Value) { FCurrLimits = Value; }
  TLimits TotalLimits() const;
  void SetTotalLimits(const TLimits& Value) { FTotalLimits = Value; }

  // --- Activity (major_power_activity.cpp)
  bool ActiveLocal() const { return Active() && Local(); }
  // In the game and of the side deciding now.
  bool ActiveSide() const;
  // Some unit it moves can move in the current phase.
  bool AnyCanMoveInPhase() const;
  // Some unit it moves on the map has a move that can be undone.
  bool AnyCanUndo() const;
  // Some unit it controls is selectable here.
  bool AnySelectableForMP() const;
  bool CanRailMoveAnyFactory() const;
  bool CanRailMoveFactory(std::int32_t Column, std::int32_t Row) const;
  // It may ask for a re-roll of the initiative.
  bool CanReroll() const;
  // Its place in its side's ranked list, from 0; 255 when it has none.
  std::uint8_t Rank() const;
  bool CanBuildAhead() const;
  bool CanBuildForcePool(TForcePool ForcePool) const;
  bool HasOwnForcePool() const override;
  // The units of one of the local major power's force pools, now or
  // AheadYears ahead; the caller owns the stack.
  std::unique_ptr<TUnitStack> GetForcePoolStack(TForcePool FPool, std::uint8_t AheadYears) const;

  // --- Reserves, scrapping and set-up (major_power_reserves.cpp)
  // The reserve units that have become due leave the future force pool for
  // the force pool: its own, then those of the countries in its force pool.
  void MoveReservesFromFutureForcePool();
  // Some reserve unit is due: MoveReservesFromFutureForcePool would move it.
  bool HasReservesDue() const;
  // Some land unit it controls is in reserve.
  bool HasAnyReserves() const;
  // Some land unit of its reserve countries is a reserve it may call up.
  bool HasReserves() const;
  // It has set up, or is setting up, in the set-up order.
  bool HasSetup() const;
  // Some unit of its force pool may be scrapped.
  bool CanScrapUnits() const;

  // --- Offensive HQ, trade, oil and flags (major_power_services.cpp)
  // The HQ its offensive chit went to; null for none.
  TLandUnit* OffensiveHQ() const;
  // Moves the offensive chit's mark to Value (null for none): the HQ that
  // had it loses the mark and, on the map, is disorganised. Runs on every
  // computer alike, so it writes no record.
  void SetOffensiveHQ(TLandUnit* Value);
  // A trade agreement ships resources from it to MC.
  bool SendingResourcesTo(const TMajorCountry& MC) const;
  // The oil its units on the map need now: the disorganised ones (not
  // aboard a carrier) and those that must return to base, with
  // IncludeAtSea also every one at sea.
  TCurrency OilNeeded(bool IncludeAtSea) const;
  // Its large flag; France's is Free France's while Vichy France is in the
  // game.
  TFlagPicture Flag() const override;
  TFlagPicture EnabledFlag() const { return OwnFlag(TFlagForm::ffEnabledFlag); }
  TFlagPicture DisabledFlag() const { return OwnFlag(TFlagForm::ffDisabledFlag); }
  TFlagPicture NotMineFlag() const { return OwnFlag(TFlagForm::ffNotMineFlag); }
  TFlagPicture DisNotMineFlag() const { return OwnFlag(TFlagForm::ffDisNotMineFlag); }
  TFlagPicture OwnFlag(TFlagForm Form) const { return {TFlagOwner::foMajorPower, Value, Form}; }

  std::array<bool, kMajorCountryCount> AllowConvoyTrace{};
  TMPAction Action_Choice = TMPAction::aNaval;
  bool OffChit_Used = false;
  std::uint16_t OffChit_HQ = 0;
  std::uint8_t OffChit_SeaArea = 0;
  bool OC_HQRestore = false;
  TMajorCountrySet AllowConvoyUse = 0;
  TMajorCountrySet AllowHexUse = 0;
  std::uint8_t BuildPointsLost = 0;
  std::array<std::uint16_t, 82> BuiltThisTurn{};
  bool DeclaredAligned = false;
  TCountrySet DeclaredWarThisImpulse;
  TMPAction DefaultAction = TMPAction::aNaval;
  bool EnemyAttack = false;
  std::uint8_t FactoriesDestroyed = 0;
  std::array<std::uint8_t, 15> Gearing{};
  std::uint16_t Intelligence = 0;
  std::uint16_t LastProduction = 0;
  TCountrySet MinorsToDecideAligner;
  TCountrySet MinorsToSetup;
  std::uint8_t MinorBeingSetup = kNoCountryID;
  TMajorCountry* NavalControlCountry = nullptr;
  std::uint8_t Offensives = 0;
  // The unit number of its offensive HQ, 8191 for none.
  std::uint16_t FOffensiveHQ = 8191;
  std::uint8_t OilDestroyed = 0;
  std::uint8_t OilLost = 0;
  std::uint16_t AvailablePilots = 0;
  std::uint8_t Convoys_Lost_This_Turn = 0;
  std::uint8_t Pilots_Lost_This_Turn = 0;
  std::uint16_t Production = 0;
  // The figures of the last production computation; beside them, the
  // production phase's copy of its saved build points at the phase's start,
  // and the computation's sum of the build points usable from its saved
  // build-point counters on the map.
  TProductionData Prod_Data;
  int ProductionPhaseSBPAtStart = 0;
  int UsableSavedBuildPoints = 0;
  std::uint8_t ProductionLost = 0;
  bool ReturnUnusedConvoys = false;
  TMajorCountrySet DidNotReturnTerritory = 0;
  bool SavedAnOilPoint = false;
  TSmallPoint SavedOilPointLocation = kNoHex;
  std::uint8_t SavedOilLost = 0;
  std::uint8_t SearchMaps = 0;
  std::uint8_t SynthOilDestroyed = 0;
  std::uint8_t SynthOilLost = 0;
  TMajorCountries Value = TMajorCountries::mcGermany;
  int VictoryPoints = 0;
  // The player commanding it (LinkPlayersToMPs), null for none.
  TPlayer* Player = nullptr;
  // The combat-air-patrol phases in which its interceptors are offered, and
  // the phases it skips.
  TPhaseSet CAP;
  TPhaseSet DisPhases;
  // Cached air distances; emptied when a relation turns to or from neutral.
  TAirDistanceTable AirDistances;
  // The sea areas it can trace supply through with its cooperating powers'
  // help.
  TSeaAreaSupply SeaAreasImpureSP{};

  // CAP becomes every combat-air-patrol phase / none.
  void CAPSkipAll();
  void CAPFlyAll() { CAP.reset(); }
  bool CooperatesWith(TCountryID Cnt) const override;

  // --- Taking countries over (major_power_alignment.cpp)
  // It cooperates with some other major power in the game.
  bool AnyCooperating() const;
  // It takes control of Cnt and of the areas Cnt governs; with DoAlign the
  // minor countries among them are aligned with it, and the war and the
  // surprise of its enemies spread to them.
  void ChangeCountryControl(TSubCountry& Cnt, bool DoAlign, TMajorCountry* WarDeclaredBy,
                            bool VichyFormation);
  // A minor country is aligned with it.
  void AlignCountry(TMinorCountry& Cnt, bool WarDeclared, bool CreatingVichy,
                    TMajorCountry* DOWMajPow, bool Collapsing_Vichy);
  // The country's units join its force pool.
  void AddToForcePool(TSubCountry& Cnt);
  // It conquers Cnt (country_conquest.cpp): while a new game is created
  // directly, during play not yet.
  void ConquerCountry(TGovernedArea& Cnt, bool Completely, bool Surrendered, bool VichyCollapse,
                      bool VichyFormation);
  // --- War and liberation (major_power_declare_war.cpp,
  // major_power_liberation.cpp): while a new game is created directly,
  // during play not yet.
  // It goes to war with Cnt, a minor country or major power; nothing when
  // it already is.
  void DeclareWar(TMinorCountry& Cnt, bool Drawing_A_Chit);
  // It frees the country: relations, the conquered units' return, hexes.
  void Liberate(TMinorCountry& LiberatedMinC);
  // No major power of the other side in the game, but Vichy France, is
  // still unconquered and neutral to it.
  bool AtWarWithAllUnconquered(bool CheckWD) const;
  bool CanAddToForcePool(const TGovernedArea& Cnt) const;
  // It may align the neutral minor country CID now; without Immediately a
  // country Germany or Italy could align at once counts as already Axis.
  bool CanAlign(TCountryID CID, bool Immediately) const;
  TCountrySet CanAlignSet(bool RightNow) const;

  // It has a player, who acts at this computer.
  bool Local() const;
  // It has a player, whose computer makes the rules' decisions.
  bool MasterKROV() const;

 protected:
  // After a relation to a major power turned neutral: Italy or the USSR, now
  // neutral, ends its trade with the other powers of its side.
  void DropSideTrade();

  TLimits FCurrLimits;
  TLimits FTotalLimits;
  // Zero (war) until the country files or a saved game set them.
  TRelationsArray FRelations{};
  TSides FSide = TSides::sdAxis;
};

}  // namespace veltrana
