#pragma once
// The production dialog's list of builds, in the order made, from which the
// player takes builds back (singly or all) and which the dialog undoes and
// makes again when it closes. Undoing a build reverses its records with new
// records (TProductionForm::UndoBuild, production_undo.cpp).

#include <cstdint>
#include <string>
#include <vector>

#include "game/dialog_model.h"

#include "units/force_pool.h"
#include "units/unit_rules.h"

namespace veltrana {

class TUnit;
class TProductionForm;
enum class TForcePoolType : std::uint8_t;

// One build.
struct TProductionUndo {
  TUnit* UUnit = nullptr;  // none for a pilot retraining
  TForcePool UForcePool = TForcePool::fpInfantry;
  TForcePoolType UForcePoolType{};
  TGearingType UGearing = TGearingType::gtNone;
  bool UBuiltAhead = false;
  bool UCWGift = false;  // a gift ship taken by the Commonwealth
  int UCost = 0;
};

class TProductionUndoTable {
 public:
  void Add(TUnit* InitUUnit, TForcePool InitUForcePool, TForcePoolType InitUForcePoolType,
           TGearingType InitUGearing, bool InitUBuiltAhead, bool InitUCWGift, int InitUCost) {
    FItems.push_back({InitUUnit, InitUForcePool, InitUForcePoolType, InitUGearing, InitUBuiltAhead,
                      InitUCWGift, InitUCost});
  }
  int Count() const { return static_cast<int>(FItems.size()); }
  bool Valid(int Index) const { return Index >= 0 && Index < Count(); }
  TProductionUndo& Item(int Index) { return FItems[static_cast<std::size_t>(Index)]; }
  const TProductionUndo& Item(int Index) const { return FItems[static_cast<std::size_t>(Index)]; }
  void Delete(int Index) { FItems.erase(FItems.begin() + Index); }
  void Clear() { FItems.clear(); }
  const std::vector<TProductionUndo>& Items() const { return FItems; }

 private:
  std::vector<TProductionUndo> FItems;
};

// "Undo Builds": the builds as lines, the one chosen, and the two undo
// buttons. It closes when no build is left.
class TProductionUndoForm : public TDialogModel {
 public:
  static constexpr const char* kCaption = "Undo Builds";
  explicit TProductionUndoForm(TProductionForm& Form);

  // BuildsList: "%s (%d)", or "%s - %s (%d)" for repairs and construction.
  std::vector<std::string> Lines;
  int SelectedIndex = 0;

  void BuildsListClick(int Index) { SelectedIndex = Index; }
  // "Undo Selected Build" (the first line when none is chosen).
  void BUndoClick();
  // "Undo All Builds": every build, then the form closes.
  void BUndoAllClick();
  void OKClick() { Close(); }

 private:
  void UndoItem(int Index, bool CheckOthers);
  TProductionForm& form_;
};

}  // namespace veltrana
