#pragma once
// The choice of the United States' naval units in a naval combat while the
// United States may only escort (game dialog 30, "Choose Naval Combat Units
// (United States)"), asked on the computer where the United States are
// local. While they are at war with neither Germany nor Italy at most 5
// naval units may be chosen; air units and cargo do not count, and cargo
// goes with its transport. When it closes, one record 181 per unit chosen
// and record 182 carry the choice to every computer.

#include <cstdint>
#include <vector>

#include "game/dialog_model.h"
#include "recordlog/records_naval_combat.h"

namespace veltrana {

class Session;
class TUnit;

class TUSNavalCombatForm : public TDialogModel {
 public:
  static constexpr int kDialogNumber = 30;
  static constexpr const char* kSelect =
      "Select the United States units that will participate in the naval combat.";

  explicit TUSNavalCombatForm(Session& session);
  // The rows: the current combat's units that may escort, and their cargo.
  void FillFromCombat();

  // The most naval units that may be chosen.
  std::int32_t MaxSelectable = 1000;
  // The viewer's rows and whether each is chosen (as many as there are
  // units: the list has no fixed bound).
  std::vector<TUnit*> Units;
  std::vector<bool> Sel;

  std::int32_t CountSelectedNavalUnits() const;
  // A click on a row switches it; a choice past the limit, or of a unit
  // aboard a transport, is undone without a message.
  void StackViewerUSNCClick(std::int32_t Row);
  void OKClick() { Close(); }
  // The units recorded on closing: the chosen ones and the cargo of a
  // chosen transport.
  std::vector<TUnit*> Included() const;

 private:
  Session& session_;
};

// The step asks: the United States decide; their computer shows dialog 30.
void AskUSNavalCombatUnits(Session& session);
// Dialog 30 closed: records 181 for the units, then 182, in one transaction.
void USNavalCombatClosed(Session& session);
// Record effects.
void ApplyUSNavalCombatUnit(Session& session, const TRL_NCUY& record);
void ApplyUSNavalCombatDone(Session& session, const TRL_NCUD& record);

}  // namespace veltrana
