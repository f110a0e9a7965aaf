#pragma once
// The HQ choice for an offensive chit (game dialog 17, "Select HQ For
// Offensive Chit"): the action choice asks it when its power uses the chit
// for a naval, air or land action. The player picks the HQ that gets the
// chit and, for a naval action, a sea area; the action choice record then
// carries both.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "countries/country_types.h"
#include "game/dialog_model.h"

namespace veltrana {

class Session;
class TMajorCountry;
class TSeaArea;
class TUnit;

class TPickHQForm : public TDialogModel {
 public:
  static constexpr int kDialogNumber = 17;
  static constexpr std::uint16_t kNoHQ = 8191;
  static constexpr std::uint8_t kNoSeaArea = 255;

  TPickHQForm(Session& session, const TMajorCountry& Power, TMPAction Action);

  // The eligible HQs and the sea areas of the chosen one, with the selected
  // item of each (-1 for none).
  std::vector<TUnit*> HQList;
  std::int32_t HQIndex = -1;
  std::vector<TSeaArea*> SeaAreaList;
  std::int32_t SeaAreaIndex = -1;
  std::vector<std::string> HQNames() const;
  std::vector<std::string> SeaAreaNames() const;
  // The sea area list shows for a naval action only; it can be changed
  // when it holds more than one sea area.
  bool SeaAreasVisible() const { return naval_; }
  bool SeaAreaListEnabled() const { return SeaAreaList.size() > 1; }

  // "OK" was pressed: the form may close.
  bool HQSelected = false;
  // What OK leaves for the action choice record.
  std::uint16_t OffensiveHQ = kNoHQ;
  std::uint8_t OffensiveSeaArea = kNoSeaArea;

  void HQListClick(std::int32_t Index);
  void SeaAreaListClick(std::int32_t Index);
  void OKClick();
  // The close box: refused until OK was pressed.
  bool FormCloseQuery() const { return HQSelected; }

 private:
  Session& session_;
  const TMajorCountry& power_;
  bool naval_ = false;
};

// The offensive chit's HQ (8191 for none) and, for a naval action, its sea
// area (255 for none), as the player picks them in dialog 17.
struct TOffensiveChitTarget {
  std::uint16_t HQ = TPickHQForm::kNoHQ;
  std::uint8_t SeaArea = TPickHQForm::kNoSeaArea;
};
TOffensiveChitTarget ChooseOffensiveChitTarget(Session& session, const TMajorCountry& Power,
                                               TMPAction Action);

}  // namespace veltrana
