#pragma once
// Three small modal questions, each a model its opener creates, shows
// through the dialog manager (its own number) and frees:
// - TPickSeaAreaForm: a sea area, and optionally its section box 0 to 4;
// - TSetControllingMPForm: which Axis major power takes a French country
//   over as Vichy France is installed;
// - TSplitForm: how a convoy is split into new convoy units.
// The Qt views are ui/forms/small_choice_views.h. What the player picks is
// this computer's view: the opener makes any records.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "countries/country_types.h"
#include "game/dialog_model.h"

namespace veltrana {

class Session;
class TGovernedArea;

class TPickSeaAreaForm : public TDialogModel {
 public:
  static constexpr int kDialogNumber = 1401;
  enum : int { mrOK = 1, mrCancel = 2 };

  // Every sea area's name, sorted alphabetically, the first one selected.
  explicit TPickSeaAreaForm(Session& session);

  std::string Caption = "Select Sea Area/Section";
  std::vector<std::string> SeaAreas;
  std::int32_t ItemIndex = -1;
  // The section box chosen, 0 to 4.
  std::int32_t Section = 0;
  int ModResult = mrCancel;

  bool ShowSection() const { return showSection_; }
  // Shows or hides the section choice and sets the caption to match; a
  // value it already has changes nothing.
  void SetShowSection(bool Value);

  // OK and a double click on the list take the selected sea area.
  void OKButClick();
  void ListDoubleClick() { OKButClick(); }
  void CancelButClick();
  // The selected sea area's name; empty for none.
  std::string SelectedName() const;
  // Its number in the session's sea area table; -1 for none.
  std::int32_t SelectedSeaArea() const;

 private:
  Session& session_;
  bool showSection_ = true;
};

class TSetControllingMPForm : public TDialogModel {
 public:
  static constexpr int kDialogNumber = 1402;
  static constexpr const char* kCaption = "Choose New Controlling Major Power";

  // The question for Country: "Choose the major power that conquers %s."
  // or, when Aligns, "... that aligns %s.".
  TSetControllingMPForm(Session& session, const TGovernedArea& Country, bool Aligns);

  const TGovernedArea& CountryDisposed;
  std::string Label;
  // Germany, Italy, Japan: which buttons show and which is chosen.
  bool GermanyVisible = false;
  bool ItalyVisible = false;
  bool JapanVisible = false;
  TMajorCountries Chosen = TMajorCountries::mcJapan;

  // Each button shows only while its power is in the game and not
  // completely conquered; the first shown (Germany, Italy, Japan) is chosen.
  void FormShow();
  void Choose(TMajorCountries Power);
  void OKButClick() { Close(); }
  // Centres the selected map window on the country's capital (its parent's
  // for a sub-country), else on its centre hex.
  void FindCountryClick();
  // The answer: Germany when its button is chosen, else Italy when its is,
  // else Japan.
  TMajorCountries Answer() const;

 private:
  Session& session_;
};

class TSplitForm : public TDialogModel {
 public:
  static constexpr int kDialogNumber = 1403;
  static constexpr const char* kCaption = "Split Off New Convoy Units";
  enum : int { mrOK = 1, mrCancel = 2 };

  explicit TSplitForm(std::int32_t TotalPoints) : TotalPoints(TotalPoints) {}

  std::int32_t TotalPoints;
  // The spin edits: points of each new unit and how many new units; both
  // bounded by 1 and MaxValue.
  std::int32_t SPoints = 1;
  std::int32_t SNumber = 1;
  std::int32_t MaxValue = 1;
  int ModResult = mrCancel;

  // Both spin edits may reach TotalPoints - 1; the points start at half
  // the convoy.
  void FormShow();
  // A change of either keeps SNumber x SPoints below TotalPoints.
  void SetPoints(std::int32_t Value);
  void SetNumber(std::int32_t Value);
  void OKButClick();
  void CancelButClick();

 private:
  std::int32_t Bounded(std::int32_t Value) const;
};

// Asks the local player which Axis power takes Country over (the controlling
// major power question), making the local major power the sole decider
// first and centring the map on the country.
TMajorCountries AskControllingMajorPower(Session& session, const TGovernedArea& Country,
                                         bool Aligns);

}  // namespace veltrana
