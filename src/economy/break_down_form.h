#pragma once
// "Break Down a Corps/Army into 2 Divisions" (TBreakDownForm) as a model,
// and the main window's break-down command that shows it. Under the
// optional rule Divisions a corps or army goes to the force pool (under
// Unlimited breakdown: to the broken-down pool) and two divisions take its
// place: one of its own type and an infantry or motorized one, whose combat
// factors add up to no more than half the corps' own, rounded up.
//
// Without Unlimited breakdown the divisions are the force pool's. Under it
// they are made for the choice (record 25 each, on the computer that asks
// and sent to the others) and settled when the dialog goes: a cancel deletes
// and removes them all (87, 38); an OK keeps the two chosen, deletes the
// others (87) and marks on the corps which infantry or motorized division
// it broke into (41), for its later reform.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/dialog_model.h"

namespace veltrana {

class Session;
class TLandUnit;
class TUnit;

class TBreakDownForm : public TDialogModel {
 public:
  // The main window's own dialog number (outside the table's numbers).
  static constexpr int kDialogNumber = 1133;
  static constexpr const char* kCaption = "Break Down a Corps/Army into 2 Divisions";

  // FormCreate and FormShow for the corps BrokenDownU: the choices made,
  // the first pair chosen. Without one the dialog closes at once (Closed,
  // ModResult 2).
  TBreakDownForm(Session& session, TLandUnit& BrokenDownU);

  TLandUnit& BrokenDownU() const { return FCorps; }
  // The division choices: of the corps' own type, and infantry or
  // motorized.
  const std::vector<TLandUnit*>& SameTypeD() const { return FSameTypeD; }
  const std::vector<TLandUnit*>& InfMotD() const { return FInfMotD; }
  TLandUnit* FirstDivision() const { return FFirst; }
  TLandUnit* SecondDivision() const { return FSecond; }

  // The two divisions may replace the corps (always under Unlimited
  // breakdown).
  bool IsPair(const TLandUnit& A, const TLandUnit& B) const;

  // Clicks on the two viewers.
  void FirstDivChoicesClick(TLandUnit& U);
  void SecondDivChoicesClick(TLandUnit& V);
  void OKClick();
  void CancelClick();

  // 1 OK, 2 cancel (and closing without a button).
  int ModResult = 2;

  // FormDestroy: under Unlimited breakdown the divisions made for the
  // choice are settled by their records. Runs once.
  void Finish();

 private:
  Session& FSession;
  TLandUnit& FCorps;
  bool FUnlimited = false;
  std::vector<TLandUnit*> FSameTypeD;
  std::vector<TLandUnit*> FInfMotD;
  TLandUnit* FFirst = nullptr;
  TLandUnit* FSecond = nullptr;
  bool FFinished = false;
};

// The break-down command on U (a corps or army that can break down): the
// dialog shows, and unless cancelled record 526 breaks the corps into the
// chosen divisions; in the set-up the break-down is noted in this
// computer's list of broken-down units.
void ABreakDownExecute(Session& session, TUnit& U);

}  // namespace veltrana
