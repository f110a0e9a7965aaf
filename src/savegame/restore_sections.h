#pragma once
// The readers of the saved game's sections, one per section, each the
// mirror of its writer (saved_game_sections_*.cpp), and the helpers they
// share. They read the current session's game as a restore builds it.

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "countries/country_types.h"
#include "savegame/restore_context.h"
#include "game/phase_types.h"
#include "tables/small_point.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

class TGovernedArea;
class TMajorCountry;
class TUnitStack;
class TMovingStack;
class THexList;
class TSubStartingHexList;
struct TLimits;
class TDate;
class TRouteHexList;
class TSeaLocator;

// A country by its id (-1 none); an id that names no country is refused.
TGovernedArea* ReadCountry(TRestoreContext& c, std::string_view What);
TMajorCountry* ReadMajorPower(TRestoreContext& c, std::string_view What);
// A set line: members until -1, then the tag. Members past the set's size
// are ignored.
TCountrySet ReadCountrySetLine(TRestoreContext& c, std::string_view Tag = "CSet");
std::uint64_t ReadBitSetLine(TRestoreContext& c, int Size, std::string_view Tag);
TMajorCountrySet ReadMajorPowerSetLine(TRestoreContext& c);
// A line that the writer writes as "-1," and the tag: the object is absent.
// Anything else is refused by the named refusal of the rule that will keep
// it.
void ReadAbsent(TRestoreContext& c, std::string_view Tag, void (*Refusal)(const std::string&));
// A stack line group (count; Duplicat and view count; units and the tag);
// false when absent. Units are positions of the file's unit list.
bool ReadUnitStack(TRestoreContext& c, TUnitStack& Stack);
bool ReadMStack(TRestoreContext& c, TMovingStack& Stack);
bool ReadHexList(TRestoreContext& c, THexList& List);
void ReadSubStartingHexList(TRestoreContext& c, TSubStartingHexList& List);
TLimits ReadLimitsLine(TRestoreContext& c);

// Sections 1 to 14.
void ReadChangedTerrain(TRestoreContext& c);
void ReadHexControl(TRestoreContext& c);
void ReadRailHexes(TRestoreContext& c);
void ReadCountrySets(TRestoreContext& c);
void ReadSideSets(TRestoreContext& c);
void ReadNetworkFlags(TRestoreContext& c);
void ReadPlayers(TRestoreContext& c);
void ReadVichy(TRestoreContext& c);
void ReadLegalMajorPowers(TRestoreContext& c);
void ReadConverted(TRestoreContext& c);
void ReadCountries(TRestoreContext& c);
void ReadChinaLimits(TRestoreContext& c);
void ReadAlignFlag(TRestoreContext& c);
void ReadTradeAgreements(TRestoreContext& c);
// Sections 15 to 37.
void ReadDateAndPhases(TRestoreContext& c);
void ReadWarDeclarations(TRestoreContext& c);
void ReadDeclareWarFlags(TRestoreContext& c);
void ReadImpulseAndSides(TRestoreContext& c);
void ReadWeather(TRestoreContext& c);
void ReadNeutralityPacts(TRestoreContext& c);
void ReadNeutralityPactForm(TRestoreContext& c);
void ReadDeciders(TRestoreContext& c);
void ReadDigressionReturnPoints(TRestoreContext& c);
void ReadMiscFlags(TRestoreContext& c);
void ReadUSEntryChits(TRestoreContext& c);
void ReadPoliticalState(TRestoreContext& c);
void ReadUSEntrySets(TRestoreContext& c);
void ReadUSEntryActions(TRestoreContext& c);
void ReadUSEntryOptions(TRestoreContext& c);
void ReadWarAndProductionFlags(TRestoreContext& c);
void ReadUnits(TRestoreContext& c);
void ReadAirMissionState(TRestoreContext& c);
void ReadCities(TRestoreContext& c);
void ReadShipping(TRestoreContext& c);
void ReadFactories(TRestoreContext& c);
// A transport type read back: the types that hold only within their
// phases are cleared outside them (one carried in an air rebase is simply
// carried).
TTransType RestoredTransType(TTransType Type, TPhase Phase);
void ReadResources(TRestoreContext& c);
// A route read back: one longer than kMaxRestoredRouteHexes is emptied; an
// overseas route that loops is cut where it comes back to a sea hex.
inline constexpr std::int32_t kMaxRestoredRouteHexes = 300;
void TrimRestoredRoute(TRouteHexList& Route, const TSeaLocator& Map);
void ReadObjectives(TRestoreContext& c);
// Sections 38 to 73.
void ReadOilUsed(TRestoreContext& c);
void ReadHexLists(TRestoreContext& c);
void ReadSurpriseHexes(TRestoreContext& c);
void ReadCurrentSurpriseHex(TRestoreContext& c);
void ReadAirAttackHexes(TRestoreContext& c);
void ReadSearchAndSeizure(TRestoreContext& c);
void ReadSubStartingHexes(TRestoreContext& c);
void ReadSeaAreas(TRestoreContext& c);
void ReadLandCombats(TRestoreContext& c);
void ReadLandCombatResult(TRestoreContext& c);
void ReadNavalCombats(TRestoreContext& c);
void ReadCombatIDs(TRestoreContext& c);
void ReadSixStacks(TRestoreContext& c);
void ReadLandCombatChoices(TRestoreContext& c);
void ReadFiveStacks(TRestoreContext& c);
void ReadCurrReorgUnit(TRestoreContext& c);
void ReadReorgForm(TRestoreContext& c);
void ReadPartisans(TRestoreContext& c);
void ReadBuildCounters(TRestoreContext& c);
void ReadProductionForm(TRestoreContext& c);
void ReadSetupState(TRestoreContext& c);
void ReadSetupPhase(TRestoreContext& c);
void ReadReturnToBase(TRestoreContext& c);
void ReadBrokenDownUnits(TRestoreContext& c);
void ReadAirReservesForm(TRestoreContext& c);
void ReadNavalMovingStacks(TRestoreContext& c);
void ReadNavalMovementOccasions(TRestoreContext& c);
void ReadBeforeNavalIntercept(TRestoreContext& c);
void ReadAlignAndDeclared(TRestoreContext& c);
void ReadStraitsUndo(TRestoreContext& c);
void ReadChangeControl(TRestoreContext& c);
void ReadUSEntry(TRestoreContext& c);
void ReadSeaAreaNavalCombats(TRestoreContext& c);
void ReadTwoMStacks(TRestoreContext& c);
void ReadFilter(TRestoreContext& c);
void ReadLastLine(TRestoreContext& c);

}  // namespace veltrana
