#pragma once
// "Destroy Factory/Oil": in the factory destruction phase a unit that may act
// wrecks what stands in its hex, a green or blue factory of an enemy, an oil
// well, the synthetic oil plants or a saved oil point. The model decides
// which choices show and which may be taken, checks the first one that may,
// and DestroyFactoryQuery records the player's choice. The Qt view is
// ui/forms/destroy_factory_form_view.h.

#include <array>
#include <cstdint>

#include "game/dialog_model.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;
class TUnit;

class TDestroyFactoryForm : public TDialogModel {
 public:
  // The main window's own dialog number (outside the table's numbers).
  static constexpr int kDialogNumber = 1122;
  static constexpr const char* kCaption = "Destroy Factory/Oil";
  static constexpr int kHelpEntry = 22;

  // The radio buttons, in the order the first enabled one is checked.
  enum TChoice : std::uint8_t { dfGreen, dfBlue, dfOil, dfSynthOil, dfSavedOil, dfChoices };
  static constexpr std::array<const char*, dfChoices> kCaptions{
      "Green Factory", "Blue Factory", "Oil", "Synth Oil", "Saved Oil Point"};

  // CreateLocation and FormCreate: the buttons for the hex as the local
  // major power sees it.
  TDestroyFactoryForm(Session& session, TSmallPoint ALocation);

  bool Visible(TChoice Choice) const { return FVisible[Choice]; }
  bool Enabled(TChoice Choice) const { return FEnabled[Choice]; }
  // The checked button; dfChoices when none could be.
  TChoice Checked() const { return FChecked; }
  // OK shows only when a button was checked.
  bool OKVisible() const { return FChecked != dfChoices; }

  // A click on an enabled button checks it.
  void Check(TChoice Choice);
  void OKButClick();
  void CancelClick();

  TSmallPoint Location;
  // 1 OK, 2 Cancel (also closing without a button).
  int ModResult = 2;

 private:
  std::array<bool, dfChoices> FVisible{};
  std::array<bool, dfChoices> FEnabled{};
  TChoice FChecked = dfChoices;
};

// The unit action of the factory destruction phase: asks with the dialog what
// GivenU wrecks in the hex and records it (a factory: record 523; a well:
// 566; a saved oil point: 86; each synthetic oil plant is destroyed). GivenU
// has acted then: Working8Bits 255, set by a unit tag record (41) on every
// computer. A cancelled question records nothing and leaves GivenU free.
void DestroyFactoryQuery(Session& session, TUnit& GivenU, std::int32_t Column, std::int32_t Row);

}  // namespace veltrana
