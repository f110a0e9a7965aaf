#pragma once
// The models of the declaration-of-war phase's dialogs and of the minor
// units dialog: the majors dialog (game dialog 11), the minors dialog
// (12), the voluntary alignment dialog (13) and the dialog that adds a
// minor country's units to the force pool (15). Each works on the local
// major power; what they decide reaches the other computers as records
// (the declarations through the phase's own recording). The Qt views in
// ui/forms/ only show them.

#include <cstdint>
#include <string>
#include <vector>

#include "countries/country_types.h"
#include "countries/flag_picture.h"

namespace veltrana {

class Session;
class TGovernedArea;
class TMajorCountry;
class TNeutralityPact;

// A power's list of the countries of a set, by name.
struct TCountryChoice {
  std::vector<std::string> Names;
  std::int32_t ItemIndex = -1;
};

// "Switch Major Power": record 15, applied here and not sent.
void SwitchDecidingMajorPower(Session& session);
// Another major power of the local player still decides in this phase.
bool SeveralAwaitLocalDecision(const Session& session);

// What the phase's dialogs share besides their lists: the deciding power's
// flag, the weather report (game dialog 10), a look at the US entry markers
// and the dialog's help text.
class TDOWDialogButtons {
 public:
  TDOWDialogButtons(Session& session, int HelpEntry);
  TDOWDialogButtons(const TDOWDialogButtons&) = delete;
  TDOWDialogButtons& operator=(const TDOWDialogButtons&) = delete;
  virtual ~TDOWDialogButtons() = default;
  // The local major power's flag, again after a switch of power.
  void ShowFlag();
  // "Weather Report": enabled while no weather report is open here.
  void WeatherButClick();
  // "View US Entry Markers": the pools dialog, to look at only.
  void USEntryChitsButClick();
  // "&Help".
  void HelpButClick();

  TFlagPicture Flag{};
  // Whose flag it is, by name (empty without a local major power).
  std::string FlagName;
  bool WeatherButEnabled = true;
  bool USEntryChitsVisible = true;

 private:
  Session& buttonsSession_;
  int helpEntry_;
};

class TDOWMajorsForm : public TDOWDialogButtons {
 public:
  static constexpr int kDialogNumber = 11;
  explicit TDOWMajorsForm(Session& session);
  std::string Caption() const;
  void FillTargetList();
  void FillPactsList();
  // The buttons by the selections.
  bool DeclareWarEnabled() const;
  bool BreakPactEnabled() const { return PactsList.ItemIndex >= 0; }
  bool SkipEnabled() const { return SkipBut; }
  // "Chance of US successfully declaring war: %d%%", empty when hidden.
  std::string ChanceText() const;
  void SkipButClick();
  void BreakPactButClick();
  void DeclareWarButClick();

  TCountryChoice DeclareWarList;
  TCountryChoice PactsList;
  std::vector<std::string> WarDeclarationList;
  std::vector<const TNeutralityPact*> PactsShown;
  TCountrySet DidDOWSet;
  std::int32_t ModResult = 2;

 private:
  TGovernedArea* SelectedTarget() const;
  bool AskUSWarning(const TMajorCountry& L, const TGovernedArea& C, const char* Subject,
                    const char* Question);
  Session& session_;
  bool SkipBut = false;
};

class TDOWMinorsForm : public TDOWDialogButtons {
 public:
  static constexpr int kDialogNumber = 12;
  // The special actions, by their bit in CanDeclareWarSpecialSet.
  static constexpr const char* kSpecialTexts[5] = {"Claim Finnish border lands",
                                                   "Claim Bessarabia", "Close Burma Road",
                                                   "Add Interned Units", "Add Polish Units"};
  explicit TDOWMinorsForm(Session& session);
  std::string Caption() const;
  void FillDecisionLists();
  void ClearClick();
  bool DeclareWarEnabled() const { return DeclareWarList.ItemIndex >= 0; }
  bool SpecialEnabled() const { return SpecialList.ItemIndex >= 0; }
  bool ClearEnabled() const { return SpecialEnabled(); }
  bool SkipEnabled() const { return SkipBut; }
  void DeclareWarButClick();
  void SpecialButClick();
  void SkipButClick();
  void OKButClick() { ModResult = 1; }

  TCountryChoice DeclareWarList;
  TCountryChoice SpecialList;
  std::vector<std::uint8_t> SpecialDecisionsShown;
  std::vector<std::string> WarDeclarationList;
  std::int32_t ModResult = 2;

 private:
  Session& session_;
  bool SkipBut = false;
};

class TDOWAlignForm : public TDOWDialogButtons {
 public:
  static constexpr int kDialogNumber = 13;
  static constexpr int kHelpEntry = 26;
  explicit TDOWAlignForm(Session& session);
  std::string Caption() const;
  void FillList();
  void AlignListClick(std::int32_t Index);
  void ClearClick();
  bool AlignEnabled() const;
  bool OKEnabled() const { return !AlignEnabled(); }
  bool ClearEnabled() const { return !OKEnabled(); }
  bool SkipEnabled() const { return SkipBut; }
  // False when a question's No keeps the dialog open.
  bool AlignButClick();
  void SkipClick();
  // The power is done when nothing was aligned here (not while the game is
  // being torn down).
  void FormDestroy();

  TCountryChoice AlignList;
  std::int32_t Tag = -1;
  std::int32_t ModResult = 2;
  bool NoneAligned = true;

 private:
  Session& session_;
  bool SkipBut = false;
};

class TAddMinorUnitsForm {
 public:
  static constexpr int kDialogNumber = 15;
  static constexpr int kHelpEntry = 4;
  explicit TAddMinorUnitsForm(Session& session);
  std::string Caption() const;
  // Record 107 for the selected country.
  void OKClick();
  // "&Help".
  void HelpButClick();

  TCountryChoice CountryList;

 private:
  Session& session_;
};

}  // namespace veltrana
