/*
 * Turns a land anti-aircraft unit's four shots into game records. The model copies the reachable
 * entries of the game's air attack hexes into rows, and each shot or undo both sends a
 * phase-specific record and adjusts the row's copy. The effect functions at the end change the
 * game's own entries and the unit when the records are applied. The record kind is fixed from the
 * phase when the model is built, and rows are built before the first one is selected. OK and
 * Cancel both leave through the same closing step, which gives back what opening the window took.
 */
#include "combat/anti_air_plot.h"

#include <cmath>
#include <cstdio>

#include "combat/naval_aa_table.h"
#include "game/deciders.h"
#include "game/session.h"
#include "units/unit_location_text.h"
#include "game/phase_types.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_air_combat.h"
#include "recordlog/records_air_missions.h"
#include "recordlog/records_bombing.h"
#include "tables/numbers.h"
#include "game/dialog_manager.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

namespace {

const char* const kNoValidTargetsText = "There are no valid targets for this anti-air unit.";

// Day and day-plus-night entries both count as not night, so night lookups and records tell
// entries apart by this flag alone.
bool NightEntry(const TAirAttackHex& Entry) {
  return Entry.AType == TAirAttackTypes::aaNight;
}

// The enemies of the firing unit flying as bombers in the hex.
std::vector<const TUnit*> EnemyFlyingBombersAt(const Session& session, const TUnit& Firing,
                                               TSmallPoint Hex) {
  std::vector<const TUnit*> found;
  if (!session.unitStacks || !session.unitStacks->UnitStackTable) return found;
  const TMapStack* stack = session.unitStacks->UnitStackTable->GetItem(Hex.x, Hex.y);
  for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
    const TUnit* U = stack->GetItem(i);
    if (U != nullptr && U->IsAirUnit() && U->Side() != Firing.Side() && U->Flying() &&
        U->Bomber()) {
      found.push_back(U);
    }
  }
  return found;
}

// The game's entry at the hex with the night flag, null when none.
TAirAttackHex* GameEntry(Session& session, TSmallPoint Hex, bool Night) {
  if (!session.airAttackHexes) return nullptr;
  TAirAttackHexes& hexes = *session.airAttackHexes;
  for (std::int32_t i = 0; i < hexes.Count(); ++i) {
    TAirAttackHex& entry = hexes.GetItemData(i);
    if (entry.ALocation == Hex && NightEntry(entry) == Night) return &entry;
  }
  return nullptr;
}

template <class R>
void MakeDefends(Session& session, const TUnit& Firing, TSmallPoint Hex, bool Night,
                 std::int32_t Hundredths) {
  R record;
  record.CNum = Firing.Country();
  record.UNum = static_cast<std::uint16_t>(Firing.ID);
  record.AAFactors = Hundredths;
  record.Hex = Hex;
  // The requires test lets one template serve record types with and without a Night field. Where
  // the field is absent the flag is dropped, and the effect has to choose the entry itself, as
  // ApplyPoAA does by passing false.
  if constexpr (requires { record.Night; }) record.Night = Night;
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

}  // namespace

// The kinds returned here and the cases in RecordChange must stay the same set: a kind missing
// there would let a shot change the window's row while no record is sent.
std::int32_t AntiAirDefendsRecordId(TPhase Phase) {
  switch (Phase) {
    case TPhase::pPortAttack:
      return TRL_PoAA::Kind;
    case TPhase::pStrategicBombardment:
      return TRL_SBAA::Kind;
    case TPhase::pCarpetBombing:
      return TRL_CBAA::Kind;
    case TPhase::pGroundStrike:
      return TRL_riAA::Kind;
    case TPhase::pAirTransport:
      return TRL_ATAA::Kind;
    case TPhase::pParadrop:
      return TRL_PdAA::Kind;
    case TPhase::pGroundSupport:
      return TRL_upAA::Kind;
    case TPhase::pAirReorganization:
      return TRL_ARAA::Kind;
    default:
      return 0;
  }
}

std::string AirAttackTypeText(TAirAttackTypes Type) {
  switch (Type) {
    case TAirAttackTypes::aaNight:
      return " (Night)";
    case TAirAttackTypes::aaDayNight:
      return " (Day + Night)";
    default:
      return "";
  }
}

std::string AntiAirFactorsText(double Factors) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", Factors);
  std::string result = text;
  // Only a zero at the very start is dropped, so 0.75 becomes ".75" while 10.5 and a plain "0"
  // stay as they are. The next line does the same behind a minus sign: -0.25 becomes "-.25".
  if (result.rfind("0.", 0) == 0) result.erase(0, 1);
  if (result.rfind("-0.", 0) == 0) result.erase(1, 1);
  return result;
}

// The model keeps a reference to the firing unit, so the unit must outlive it. The phase is read
// once; a later phase change does not alter the record kind.
AntiAirPlotModel::AntiAirPlotModel(Session& session, TUnit& Firing)
    : RLID(AntiAirDefendsRecordId(session.Game() ? session.Game()->Phase() : TPhase::pNone)),
      FSession(session),
      FFiring(Firing) {}

TSmallPoint AntiAirPlotModel::FiringHex() const {
  return FFiring.Hex();
}

void AntiAirPlotModel::BuildAntiAirHexes() {
  AntiAirHexes.clear();
  if (!FSession.airAttackHexes) return;
  const TSmallPoint here = FFiring.Hex();
  // Side -1 stands for the unit's own hex, which puts its rows first; 0 to 5 are the neighbours,
  // and those off the map are skipped. One hex can give several rows, for example a day and a
  // night entry.
  for (int side = -1; side < 6; ++side) {
    TSmallPoint hex = here;
    if (side >= 0 &&
        !TMap::AdjacentHexLegal(here.x, here.y, static_cast<THexsideRange>(side), hex)) {
      continue;
    }
    const TAirAttackHexes& hexes = *FSession.airAttackHexes;
    for (std::int32_t i = 0; i < hexes.Count(); ++i) {
      TAirAttackHex entry = hexes.GetItemData(i);
      if (entry.ALocation != hex || !FFiring.AirAttackHex(hex)) continue;
      // The row is a copy, and its new factors start at zero because they count only what this
      // window adds. Cancel relies on that to take back this unit's shots and nobody else's.
      entry.AAFactorsNew = 0;
      AntiAirHexes.push_back(entry);
    }
  }
  CurrentSelection = RowCount() - 1;
}

void AntiAirPlotModel::Showing() {
  // Done stays disabled while the window is open; Closing enables it again.
  EnableDone(FSession, false);
  CurrShots = 4;
  ShotAt.clear();
  SelectRow(0);
}

std::string AntiAirPlotModel::LocationCell(std::int32_t Row) const {
  if (Row < 0 || Row >= RowCount() || !FSession.map) return "";
  const TAirAttackHex& entry = AntiAirHexes[static_cast<std::size_t>(Row)];
  return FSession.map->GetSimpleHexNameHex(entry.ALocation) + AirAttackTypeText(entry.AType);
}

std::string AntiAirPlotModel::TotalCell(std::int32_t Row) const {
  if (Row < 0 || Row >= RowCount()) return "";
  return AntiAirFactorsText(AntiAirHexes[static_cast<std::size_t>(Row)].AAFactorsTotal);
}

const TAirAttackHex* AntiAirPlotModel::CurrentAAHex() const {
  if (CurrentSelection < 0 || CurrentSelection >= RowCount()) return nullptr;
  return &AntiAirHexes[static_cast<std::size_t>(CurrentSelection)];
}

std::string AntiAirPlotModel::LocationLabel() const {
  const TAirAttackHex* entry = CurrentAAHex();
  if (entry == nullptr) return "Location: ";
  return "Location: " + HexLocationText(entry->ALocation) + AirAttackTypeText(entry->AType);
}

bool AntiAirPlotModel::UseOneShotEnabled() const {
  return CurrentAAHex() != nullptr && CurrShots >= 1;
}

// Undo looks at the selected row only, so a shot spent on another row must be undone from that
// row.
bool AntiAirPlotModel::UndoOneShotEnabled() const {
  return CurrentAAHex() != nullptr && ShotAt.count(CurrentSelection) > 0;
}

void AntiAirPlotModel::SelectRow(std::int32_t Row) {
  if (Row < 0 || Row >= RowCount()) return;
  CurrentSelection = Row;
  FSession.Views().CenterOnHex(CurrentAAHex()->ALocation.x, CurrentAAHex()->ALocation.y);
  ComputeDiceText();
  Notify();
}

void AntiAirPlotModel::ComputeDiceText() {
  const TAirAttackHex* entry = CurrentAAHex();
  if (entry == nullptr) {
    FDiceText.clear();
    return;
  }
  // The factors come from the game's entry, not from the row's copy, and count as 0 when the entry
  // is gone.
  const TAirAttackHex* game = GameEntry(FSession, entry->ALocation, NightEntry(*entry));
  const std::int32_t factors = game != nullptr ? RoundHalfUp(game->AAFactorsTotal) : 0;
  const bool day = entry->AType == TAirAttackTypes::aaDay;
  std::int32_t bombers = 0;
  for (const TUnit* U : EnemyFlyingBombersAt(FSession, FFiring, entry->ALocation)) {
    // For a day entry this counts bombers not on a night mission, for a night entry those that
    // are: the two flags differ exactly when bomber and entry match.
    if (U->NightMission() != day) ++bombers;
  }
  std::int32_t shift = 0;
  const TSurpriseHex* surprise =
      FSession.surpriseHexes ? FSession.surpriseHexes->SearchHex(entry->ALocation) : nullptr;
  if (surprise != nullptr) shift = surprise->IncreaseAA - surprise->DecreaseAA;
  FDiceText = FormatAntiAirResult(factors, GetCombatTableResult(factors, bombers, shift));
}

// Shots is positive to fire and negative to undo, and the same sums run both ways. With a combat
// factor of 3, one shot is 300 hundredths, 150 after one halving and 75 after both; undoing it
// gives -75. Undo therefore cancels a shot exactly as long as the bombers and their surprise state
// have not changed in between.
void AntiAirPlotModel::ShotStep(std::int32_t Shots) {
  if (CurrentSelection < 0 || CurrentSelection >= RowCount()) return;
  TAirAttackHex& entry = AntiAirHexes[static_cast<std::size_t>(CurrentSelection)];
  CurrShots = static_cast<std::int8_t>(CurrShots - Shots);
  const auto* land = dynamic_cast<const TLandUnit*>(&FFiring);
  std::int32_t change = (land != nullptr ? land->Combat() : 0) * Shots * 100;
  const std::vector<const TUnit*> bombers =
      EnemyFlyingBombersAt(FSession, FFiring, entry.ALocation);
  bool unsurprised = false;
  for (const TUnit* U : bombers) unsurprised = unsurprised || !FFiring.Surprised_By(*U);
  // One bomber that has not surprised the unit is enough to keep full strength.
  if (!unsurprised) change /= 2;
  const TUnitType type = FFiring.UnitType();
  if (type == TUnitType::utLightAntiAir || type == TUnitType::utMotorizedLightAntiAir) {
    bool reachable = false;
    for (const TUnit* U : bombers) {
      reachable = reachable || !(U->UnitType() == TUnitType::utLandAir && U->Time() >= 4);
    }
    // A light unit keeps its strength only if its night flag matches the entry's and at least one
    // bomber is something other than a land air unit with a time of 4 or more. This halving comes
    // on top of the one for surprise.
    if (!(FFiring.NightMission() == NightEntry(entry) && reachable)) change /= 2;
  }
  RecordChange(entry, change);
  // The copy is adjusted by hand beside the record, since the rows are not read again from the
  // game while the window is open.
  entry.AAFactorsTotal += change / 100.0;
  entry.AAFactorsNew += change / 100.0;
  if (ShotAt.count(CurrentSelection) == 0) {
    ShotAt.insert(CurrentSelection);
  } else if (entry.AAFactorsNew == 0) {
    ShotAt.erase(CurrentSelection);
  }
  ComputeDiceText();
  Notify();
}

void AntiAirPlotModel::RecordChange(const TAirAttackHex& Entry, std::int32_t Hundredths) {
  const TSmallPoint hex = Entry.ALocation;
  const bool night = NightEntry(Entry);
  switch (RLID) {
    case TRL_PoAA::Kind:
      return MakeDefends<TRL_PoAA>(FSession, FFiring, hex, night, Hundredths);
    case TRL_SBAA::Kind:
      return MakeDefends<TRL_SBAA>(FSession, FFiring, hex, night, Hundredths);
    case TRL_CBAA::Kind:
      return MakeDefends<TRL_CBAA>(FSession, FFiring, hex, night, Hundredths);
    case TRL_riAA::Kind:
      return MakeDefends<TRL_riAA>(FSession, FFiring, hex, night, Hundredths);
    case TRL_ATAA::Kind:
      return MakeDefends<TRL_ATAA>(FSession, FFiring, hex, night, Hundredths);
    case TRL_PdAA::Kind:
      return MakeDefends<TRL_PdAA>(FSession, FFiring, hex, night, Hundredths);
    case TRL_upAA::Kind:
      return MakeDefends<TRL_upAA>(FSession, FFiring, hex, night, Hundredths);
    case TRL_ARAA::Kind:
      return MakeDefends<TRL_ARAA>(FSession, FFiring, hex, night, Hundredths);
    default:
      return;
  }
}

// The shots were already recorded one by one, so this record carries only the unit's number; its
// effect marks the unit as fired.
void AntiAirPlotModel::OKButClick() {
  TRL_DoAA record;
  record.UNum = static_cast<std::uint16_t>(FFiring.ID);
  MakeGRLRecord(FSession, record, TGRLTransaction::New, true);
  Closing();
}

void AntiAirPlotModel::CancelButClick() {
  for (std::int32_t row : std::set<std::int32_t>(ShotAt)) {
    const TAirAttackHex& entry = AntiAirHexes[static_cast<std::size_t>(row)];
    // One record with the opposite sign takes back the row's whole sum, so 1.5 new factors give
    // -150, however many shots made it up.
    RecordChange(entry, -static_cast<std::int32_t>(std::trunc(entry.AAFactorsNew * 100)));
  }
  Closing();
}

// Both ways out must pass through here: without clearing the flag, OpenAntiAirPlot would refuse
// every later window, and Done would stay disabled.
void AntiAirPlotModel::Closing() {
  const TSmallPoint hex = FFiring.Hex();
  FSession.Views().RedrawHex(hex.x, hex.y);
  FSession.view.antiAirDialogOpen = false;
  EnableDone(FSession, true);
  Close();
}

void OpenAntiAirPlot(Session& session, TUnit& Firing) {
  // While an anti-aircraft window is open here, a second one is not opened.
  if (session.view.antiAirDialogOpen) return;
  auto model = std::make_shared<AntiAirPlotModel>(session, Firing);
  model->BuildAntiAirHexes();
  // This return comes before Showing and before the open flag is set, so a unit without targets
  // leaves Done and the flag untouched.
  if (model->RowCount() == 0) {
    session.Messages().Show(platform::MessageKind::Information, anti_air_plot_ids::kNoValidTargets,
                            kNoValidTargetsText);
    return;
  }
  model->Showing();
  session.view.antiAirPlot = model;
  OpenGameDialog(session, AntiAirPlotModel::kDialogNumber);
  session.view.antiAirDialogOpen = true;
}

// Negative hundredths take factors back, which is how undo and Cancel reach the game's total.
void AddAirAttackHexAAFactors(Session& session, TSmallPoint Hex, bool Night,
                              std::int32_t Hundredths) {
  TAirAttackHex* entry = GameEntry(session, Hex, Night);
  if (entry == nullptr) {
    session.Trace().Line("[AddAirAttackHexAAFactors]: no air attack hex at [" +
                         std::to_string(Hex.y) + ", " + std::to_string(Hex.x) + "]" +
                         (Night ? " at night" : "") + "; the change is ignored");
    return;
  }
  // The shots give multiples of a quarter factor, which the total holds exactly.
  entry->AAFactorsTotal += Hundredths / 100.0;
}

// The unit changes wherever it is, but a hex is redrawn only for a unit on the map.
void SetUnitAAFired(Session& session, TUnit& U) {
  U.SetSelectable(false);
  U.SetAAFired(true);
  const TSmallPoint hex = U.Hex();
  if (U.OnMap) session.Views().RedrawHex(hex.x, hex.y);
}

}  // namespace veltrana
