#pragma once
// The plot of a land anti-aircraft unit's fire (game dialog 21): the air
// attack hexes the unit reaches, with their anti-aircraft totals, and its
// four shots spent on them one or all at a time, with undo. Every shot is
// the phase's "unit defends" record, which adds (or takes back) the unit's
// factors in hundredths to the game's air attack hex on every computer; OK
// records that the unit fired (155), Cancel takes every shot back.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/krov_game.h"
#include "game/dialog_model.h"
#include "tables/small_point.h"
#include "world/surprise_hexes.h"

namespace veltrana {

class Session;
class TUnit;

namespace anti_air_plot_ids {
inline constexpr const char* kNoValidTargets = "antiair.plot.noTargets";
}

// The record of the phase for an anti-aircraft unit that defends; 0 outside
// the eight air-mission phases.
std::int32_t AntiAirDefendsRecordId(TPhase Phase);

// " (Night)", " (Day + Night)" or nothing, after a hex's name.
std::string AirAttackTypeText(TAirAttackTypes Type);
// A total without a leading zero: 0.5 is ".5", 12 is "12".
std::string AntiAirFactorsText(double Factors);

class AntiAirPlotModel : public TDialogModel {
 public:
  static constexpr int kDialogNumber = 21;

  AntiAirPlotModel(Session& session, TUnit& Firing);

  // The reachable air attack hexes, the firing unit's own first, then its
  // six neighbours on the map.
  void BuildAntiAirHexes();
  // The form shows: four shots, the first row selected.
  void Showing();

  // --- What it shows ------------------------------------------------------------------
  std::int32_t RowCount() const { return static_cast<std::int32_t>(AntiAirHexes.size()); }
  std::string LocationCell(std::int32_t Row) const;
  std::string TotalCell(std::int32_t Row) const;
  std::string LocationLabel() const;
  std::string ShotsText() const { return std::to_string(CurrShots); }
  const std::string& DiceText() const { return FDiceText; }
  bool UseOneShotEnabled() const;
  bool UseAllShotsEnabled() const { return UseOneShotEnabled(); }
  bool UndoOneShotEnabled() const;
  bool OKEnabled() const { return CurrShots <= 0; }
  const TAirAttackHex* CurrentAAHex() const;
  TSmallPoint FiringHex() const;

  // --- The player's actions -------------------------------------------------------------
  void SelectRow(std::int32_t Row);
  void UseOneShot() { ShotStep(1); }
  void UseAllShots() { ShotStep(CurrShots); }
  void UndoOneShot() { ShotStep(-1); }
  void OKButClick();
  void CancelButClick();

  std::int8_t CurrShots = 0;
  std::set<std::int32_t> ShotAt;
  std::int32_t CurrentSelection = -1;
  std::int32_t RLID = 0;
  std::vector<TAirAttackHex> AntiAirHexes;

 private:
  void ShotStep(std::int32_t Shots);
  void RecordChange(const TAirAttackHex& Entry, std::int32_t Hundredths);
  void ComputeDiceText();
  void Closing();

  Session& FSession;
  TUnit& FFiring;
  std::string FDiceText;
};

// Opens the plot for the unit: the message, and no form, when it reaches
// no air attack hex.
void OpenAntiAirPlot(Session& session, TUnit& Firing);

// --- Record effects on every computer ---------------------------------------------------
// Adds the hundredths to the game's air attack hex at Hex whose night flag
// is Night. A hex with no such entry changes nothing and is logged.
void AddAirAttackHexAAFactors(Session& session, TSmallPoint Hex, bool Night,
                              std::int32_t Hundredths);
// The unit fired: not selectable, AAFired.
void SetUnitAAFired(Session& session, TUnit& U);

}  // namespace veltrana
