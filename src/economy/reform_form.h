#pragma once
// "Reform 2 Divisions into a Corps/Army Unit" (TReformForm) as a model, and
// the main window's reform command that shows it. A division on the map and
// a partner division of its hex make a corps or army again.
//
// Without Unlimited breakdown the corps comes from the force pool, drawn at
// random among those the first division's country can reform from the two
// (PickReformUnit): the unit the dialog highlights is a preview. The draw is
// made on the computer of the player who reforms and reaches the others in
// the records that carry the reform out (38 for the corps and both
// divisions, 269 and 55 for its sentry and disorganised marks).
//
// Under Unlimited breakdown the corps is one of the broken-down pool that
// broke into divisions equal to the two: the player chooses which; the
// divisions made by the break-down leave the game (87, 38).
//
// In the production phase under Unlimited breakdown (production mode) the
// player must reform, before the production dialog, every corps or army of
// the broken-down pool whose two divisions lie in the pool too: the dialog
// lists them, has no Cancel, and a close without OK reforms the one shown.
//
// The model writes nothing into the units while it shows: the marks the
// listed units would carry are kept here for the view.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/dialog_model.h"

namespace veltrana {

class Session;
class TLandUnit;
class TMajorCountry;
class TUnit;

class TReformForm : public TDialogModel {
 public:
  // The main window's own dialog number (outside the table's numbers).
  static constexpr int kDialogNumber = 1134;
  static constexpr const char* kCaption = "Reform 2 Divisions into a Corps/Army Unit";
  static constexpr const char* kNothingToReform =
      "There are no units in the Break Down Pool which can be reformed using the divisions in the "
      "selected unit's hex.";

  static constexpr const char* kInstruction = "You must reform a corps/army in the Broken Down Pool.";

  // FormCreate for the division the command was chosen on.
  TReformForm(Session& session, TLandUnit& FirstDiv);
  // FormCreate in production mode, for the major power that produces.
  TReformForm(Session& session, const TMajorCountry& Power);

  TLandUnit* FirstDiv = nullptr;
  TLandUnit* SecondDiv = nullptr;
  TLandUnit* ThirdDiv = nullptr;
  // The divisions of the first one's hex that can pair with it.
  std::vector<TLandUnit*> OtherStack;
  // The partner is the second division, not the third.
  bool SecondSelected = true;
  TLandUnit* Partner() const { return SecondSelected ? SecondDiv : ThirdDiv; }

  // The viewer's units and the one chosen (a preview without Unlimited
  // breakdown).
  std::vector<TUnit*> PossibleUnits;
  TUnit* ReformedUnit = nullptr;
  // The marks the listed units show: the pair's disorganisation and sentry.
  bool ShownDisrupted = false;
  bool ShownSentry = false;

  // The labels and what shows.
  std::string SelectedUnitLab = "Selected Corps/Army to Reform";
  std::string SelectedDivisionLab = "Use division above";
  std::string PossibleLab = "Possible reformed units:";
  bool InstructionVisible = false;
  bool ThirdVisible = true;
  bool OKVisible = true;
  bool CancelVisible = true;

  void OriginalPic2Click();
  void OriginalPic3Click();
  void PossibleUnitsClick(TUnit& U);
  void OKClick();
  void CancelClick();

  // 1 OK, 2 cancel (and closing without a button).
  int ModResult = 2;

 private:
  void Prepare(std::vector<TUnit*> List);
  bool ProductionMode() const { return FPower != nullptr; }
  void NothingToReform();
  std::vector<TUnit*> ReformChoices(const TLandUnit& Other) const;
  std::vector<TUnit*> PoolCorpsFor(const TLandUnit& A, const TLandUnit& B) const;

  Session& FSession;
  const TMajorCountry* FPower = nullptr;
  bool FUnlimited = false;
};

// A division U of First's hex that First can reform with (the filter of the
// dialog's OtherStack).
bool CanReformWith(Session& session, const TLandUnit& First, const TLandUnit& U);

// The corps of the broken-down pool breaks down into divisions equal to
// Same (of its own type) and Other (infantry or motorized), as the
// break-down made them.
bool BreaksDownInto(const TLandUnit& Corps, const TLandUnit& Same, const TLandUnit& Other);

// The two divisions of the broken-down pool, of Power, that Corps (a corps
// or army of the pool) reforms from: one equal to its own-type division and
// another equal to the infantry or motorized division its break-down chose
// (its tag). Equal: unit type, country, movement allowance and combat
// factor. Nothing is made to compare with.
struct TPoolDivisions {
  TLandUnit* Same = nullptr;
  TLandUnit* Other = nullptr;
  explicit operator bool() const { return Same != nullptr && Other != nullptr; }
};
TPoolDivisions BrokenDownDivisionsPresent(Session& session, const TMajorCountry& Power,
                                          const TLandUnit& Corps);

// The first corps or army of Power in the broken-down pool whose two
// divisions are in the pool too, with them.
struct TReformableCorps {
  TLandUnit* Corps = nullptr;
  TPoolDivisions Divisions;
};
TReformableCorps FindReformableCorps(Session& session, const TMajorCountry& Power);

// The production phase's reform loop, on the computer where Power decides:
// while a corps of Power can be reformed from the pool, the dialog in
// production mode shows, and the corps chosen goes to the force pool and its
// two divisions leave the game (three records 38). False when the game or
// the phase went away meanwhile.
bool ReformBrokenDownCorps(Session& session, const TMajorCountry& Power);

// The reform command on the division U: the dialog shows and, unless
// cancelled, the reform is carried out by its records.
void AReformExecute(Session& session, TUnit& U);

// The exchange (the main window's ReformUnits): U takes D1's place, set-up
// group and set-up status and goes on sentry when D1 or D2 was; the
// divisions go to the force pool, or under Unlimited breakdown leave the
// game.
void ReformUnits(Session& session, TLandUnit& D1, TLandUnit& D2, TUnit& U);

}  // namespace veltrana
