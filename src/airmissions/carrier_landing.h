#pragma once
// Carrier landing: carrier air units in the air land again on a carrier of
// their country in their parent carrier's sea area and section. Where only
// one carrier is viable a plane lands on it without a question; otherwise
// the owning player chooses in "Choose on which Carrier to Land a Carrier
// Air Unit"; a plane with no viable carrier is lost (record 145). Every
// landing is record 42, and the end of a landing after an air-to-air
// combat record 44. Temporary carrier planes (without separate carrier
// planes) are removed, never landed.
//
// TChooseCarrierForm is the window's model; its Qt view is
// airmissions/forms/choose_carrier_view.h. Only the computer whose player
// owns the landing units asks and records; the others apply the records.

#include <cstdint>
#include <string>
#include <vector>

#include "countries/country_types.h"
#include "game/dialog_model.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

class Session;
class TUnit;
class TUnitStack;

class TChooseCarrierForm : public TDialogModel {
 public:
  // A number of its own outside the dialog table.
  static constexpr int kDialogNumber = 1302;
  static constexpr const char* kCaption = "Choose on which Carrier to Land a Carrier Air Unit";
  static constexpr const char* kPrompt =
      "Land all carrier air units that are returning to carriers.  Choose an air unit && choose a "
      "carrier";
  static constexpr const char* kCarrierAirListLab = "Carrier air units that need to land";
  static constexpr const char* kEligibleLab =
      "Eligible carrier units (in same sea area section box as selected carrier air unit)";
  static constexpr const char* kIneligibleLab = "Ineligible carrier units";
  static constexpr const char* kSameSection =
      "The carrier air unit must land on a carrier in the same section from which it flew.";
  static constexpr const char* kMustLand = "You must land (or destroy) all the carrier air units.";

  explicit TChooseCarrierForm(Session& session);

  // FormShow: the carrier air units are sorted (usCarrierAir) and the
  // first is selected as by a click.
  void FormShow();
  // A click on the carrier-air list, on the eligible list.
  void CarrierAirClick(std::size_t Row);
  void CarrierClick(std::size_t Row);
  void BLandClick();
  // Asks "Are you sure ..." first.
  void BDestroyClick();
  // The title bar: refused with a message while units are left.
  bool CloseQuery();

  bool LandEnabled() const;
  bool DestroyEnabled() const { return Eligible.empty(); }

  // Record 145 for X; X leaves the carrier-air list.
  void DestroyCarrierAirUnit(TUnit& X);
  // Both carrier lists for the selected carrier air unit.
  void RefillCarrierLists();
  void SelectFirst();

  TUnit* CarrierAirUnit = nullptr;
  TUnit* CarrierUnit = nullptr;
  std::vector<TUnit*> AllCarriersStack;
  std::vector<TUnit*> CarrierAir;
  std::vector<TUnit*> Eligible;
  std::vector<TUnit*> Ineligible;
  // "Show Damage" (else "Show Section").
  bool ShowDamage = false;
  bool WholeStack = false;

 private:
  void EnableButtons();
  Session& session_;
};

// The carrier air units of Unit (WholeStack false) or of Unit's hex (true)
// land. AfterAction 2: the Done button is enabled by the phase's rules
// once they have.
void LandCarrierAirUnits(Session& session, TUnit& Unit, int AfterAction, bool WholeStack);

// After an air-to-air combat (Where 3, the side whose planes land) or a
// naval combat round (Where 4, both sides). After an air-to-air combat the
// computer of each player of the side's powers in the air lands their
// planes and then reports it by record 44 (also when the landing fails).
void LandCarrierAirUnitsAfterCombat(Session& session, const std::vector<TUnit*>& Stack, int Where,
                                    TSides Side);

// How many records 44 an air-to-air combat waits for when Side's planes of
// Stack land: one from each player whose powers have planes in the air.
std::int32_t CarrierLandingPlayers(Session& session, const std::vector<TUnit*>& Stack, TSides Side);

// Whether the carrier air unit may land on the carrier now, with the air
// subphase the landing test is made for.
bool MayLandOn(Session& session, const TUnit& Plane, const TUnit& Carrier, TAirSubPhase Sub);

}  // namespace veltrana
