// Taking builds of the production dialog back: each undo reverses the
// build's records with new records (the unit back to its pool, a provisional
// unit deleted, the points refunded), and an undo may force others.

#include <cstdio>
#include <string>

#include "countries/major_country.h"
#include "economy/production_form.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_naval_combat.h"
#include "game/questions.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/unit.h"

namespace veltrana {


// Records the unit's deletion before placing it as removed; null does nothing. The pointer itself
// keeps its value, so the convoy branch of UndoOne clears ConvoyBuilt after the call.
void TProductionForm::DeleteProvisional(TUnit*& U) {
  if (U == nullptr) return;
  RecordUnitDeleted(session_, *U);
  PlaceUnitRemoved(session_, *U);
}

// Reverses exactly one entry and erases it, leaving follow-on undos to UndoBuild. The index is not
// checked here, so the caller must pass a valid one.
void TProductionForm::UndoOne(int Index, bool DestroyingForm, bool ReportAction) {
  using enum TForcePool;
  const TProductionUndo entry = UndoTable.Item(Index);
  TUnit* unit = entry.UUnit;
  const TForcePool pool = entry.UForcePool;
  const std::size_t i = static_cast<std::size_t>(pool);
  TBuildCounters& pending = Pending;
  // 1.
  // 2.
  if (PoolIn(pool, fpInfantry, fpLiner) || PoolIn(pool, fpSubmarine, fpSynthOil)) {
    if (pool == fpSupply) SupplyUnitsCost -= entry.UCost;
    if (unit != nullptr) {
      if (entry.UBuiltAhead) {
        PlaceUnitInFutureForcePool(session_, *unit);
      } else {
        PlaceUnitInForcePool(session_, *unit);
      }
    }
  } else if (pool == fpConvoy) {
    // Convoy builds share the one unit in ConvoyBuilt, so an undo takes off a single point: 3
    // points become 2, while a unit at 1 is deleted. With DestroyingForm set, the Pending counters
    // keep their values, here and in the provisional branch below.
    if (!DestroyingForm) --pending.BuiltConvoys;
    if (auto* convoy = dynamic_cast<TNavalUnit*>(ConvoyBuilt)) {
      if (convoy->Convoy() <= 1) {
        DeleteProvisional(ConvoyBuilt);
        ConvoyBuilt = nullptr;
      } else {
        RecordConvoyPoints(session_, *convoy, static_cast<std::uint8_t>(convoy->Convoy() - 1));
      }
    }
  } else if (PoolIn(pool, fpFactoryRepair, fpNavalRepairSub)) {
    if (unit != nullptr) {
      TRL_NCDD record;
      record.CNum = unit->Country();
      record.UNum = static_cast<std::uint16_t>(unit->ID);
      record.OldLoc = unit->GetUnitLocation();
      record.NewLoc = {TUnitPlacement::upRepair, 0, 0, TTurn::tJanFeb};
      MakeGRLRecord(session_, record, TGRLTransaction::New, true);
    }
  } else if (pool == fpConstruction || pool == fpConstructionSub) {
    if (unit != nullptr) PlaceUnitInConstruction(session_, *unit);
  } else if (pool == fpPilot || pool == fpFort1 || pool == fpOffensive || pool == fpFactory) {
    if (!DestroyingForm) {
      // Four pools reach this branch, so the last arm of the choice stands for fpOffensive alone.
      std::int32_t& counter = pool == fpPilot     ? pending.BuiltPilots
                              : pool == fpFort1   ? pending.BuiltForts
                              : pool == fpFactory ? pending.BuiltFactories
                                                  : pending.BuiltOChits;
      --counter;
    }
    DeleteProvisional(unit);
    if (pool == fpFactory) FactoryBuiltThisTurn = false;
  } else if (pool == fpRetrainPilot) {
    // Retraining runs opposite to the other builds: its undo returns the pilot and takes a build
    // point away. From 0 points that leaves -1, which UndoBuild makes good when it checks the
    // other builds.
    RecordPilots(session_, Power().Value, static_cast<std::uint16_t>(Power().AvailablePilots + 1));
    RemainingBuildPoints -= 1;
  }
  // 3.
  if (pool != fpRetrainPilot) {
    CountGearing(pool, true);
    RemainingBuildPoints += entry.UCost;
  }
  // 4.
  if (entry.UCWGift) ++GiftShipsLeft;
  if (ReportAction && pool != fpRetrainPilot && Built[i] > 0) --Built[i];
  // 5.
  UndoTable.Delete(Index);
}

void TProductionForm::UndoBuild(int Index, bool CheckOthers, bool ReportAction,
                                bool DestroyingForm) {
  if (!UndoTable.Valid(Index)) return;
  // A copy, because UndoOne erases the entry while the comparisons below still need its pool, type
  // and cost.
  const TProductionUndo undone = UndoTable.Item(Index);
  UndoOne(Index, DestroyingForm, ReportAction);
  int additional = 0;
  // 6. Follow-on undos: the dearer builds of the category and the builds
  // ahead of the same kind in other categories.
  if (CheckOthers && ReportAction) {
    // Walking from the end keeps the entries still to be looked at in place when one is erased;
    // the nested call has CheckOthers off, so it removes entry j alone. After a build of cost 3 is
    // undone, one of cost 4 in the same pool goes too, while another of cost 3 there stays.
    for (int j = UndoTable.Count() - 1; j >= 0; --j) {
      if (!UndoTable.Valid(j)) continue;
      const TProductionUndo& other = UndoTable.Item(j);
      const bool dearer = other.UForcePool == undone.UForcePool && other.UCost > undone.UCost;
      const bool aheadOfKind = other.UForcePoolType == undone.UForcePoolType &&
                               other.UForcePool != undone.UForcePool && other.UBuiltAhead;
      if (dearer || aheadOfKind) {
        UndoBuild(j, false, true, false);
        ++additional;
        ++AdditionalUndone;
      }
    }
    // The points may not go below 0: the first builds that cost points go.
    while (RemainingBuildPoints < 0) {
      int first = -1;
      for (int j = 0; j < UndoTable.Count(); ++j) {
        if (UndoTable.Item(j).UCost > 0) {
          first = j;
          break;
        }
      }
      // With no entry left that costs points, nothing can raise the balance, and the loop would
      // not end without this exit.
      if (first < 0) break;
      UndoBuild(first, true, true, false);
      ++additional;
    }
  }
  if (ReportAction && additional > 0) {
    char text[128];
    std::snprintf(text, sizeof text, "%d additional %s required to be undone.", additional,
                  additional == 1 ? "build was" : "builds were");
    ShowInformativeMessage(session_, "production.additional_undone", text);
  }
}

void TProductionForm::UndoSelected(int SelectedIndex) {
  if (SelectedIndex < 0 || SelectedIndex >= UndoTable.Count()) SelectedIndex = 0;
  UndoBuild(SelectedIndex, true, true, false);
  UpdateUnits(true);
}

void TProductionForm::UndoAllBuilds() {
  if (UndoTable.Count() == 0) return;
  AdditionalUndone = 0;
  // Subtracting the follow-on undos keeps the index on the last entry. With 5 entries, undoing
  // index 4 along with two others leaves 2; the next i is 3, and 3 - 2 gives index 1.
  for (int i = UndoTable.Count() - 1; i - AdditionalUndone >= 0; --i) {
    UndoBuild(i - AdditionalUndone, true, true, false);
  }
  // Follow-on undos of the points' check are not counted above: what they
  // left goes too, so the list is empty.
  while (UndoTable.Count() > 0) UndoBuild(UndoTable.Count() - 1, true, true, false);
  UpdateUnits(true);
}

TProductionUndoForm::TProductionUndoForm(TProductionForm& Form) : form_(Form) {
  Lines = form_.UndoLines();
}

// One undo may remove several entries, so the lines are rebuilt and the selection returns to the
// first. An emptied list closes the form.
void TProductionUndoForm::UndoItem(int Index, bool CheckOthers) {
  form_.UndoBuild(Index, CheckOthers, true, false);
  form_.UpdateUnits(true);
  Lines = form_.UndoLines();
  if (form_.UndoTable.Count() == 0) {
    Close();
    return;
  }
  SelectedIndex = 0;
  Notify();
}

void TProductionUndoForm::BUndoClick() {
  if (SelectedIndex < 0 || SelectedIndex >= static_cast<int>(Lines.size())) SelectedIndex = 0;
  UndoItem(SelectedIndex, true);
}

void TProductionUndoForm::BUndoAllClick() {
  if (form_.UndoTable.Count() == 0) return;
  form_.UndoAllBuilds();
  Lines = form_.UndoLines();
  Close();
}

// Lines keep the order of UndoTable, which lets the undo form use its selected line as the index
// for UndoBuild.
std::vector<std::string> TProductionForm::UndoLines() const {
  using enum TForcePool;
  std::vector<std::string> lines;
  for (const TProductionUndo& entry : UndoTable.Items()) {
    const char* name = ForcePoolInfo(entry.UForcePool).Name;
    char text[160];
    if (PoolIn(entry.UForcePool, fpFactoryRepair, fpConstructionSub) && entry.UUnit != nullptr) {
      std::snprintf(text, sizeof text, "%s - %s (%d)", name, entry.UUnit->DisplayName().c_str(),
                    entry.UCost);
    } else {
      std::snprintf(text, sizeof text, "%s (%d)", name, entry.UCost);
    }
    lines.emplace_back(text);
  }
  return lines;
}

}  // namespace veltrana
