/*
 * Lists captured factories and major ports from the changed-terrain log and keeps the selected row
 * and the map centre in step. The constructor fills the rows, so a capture logged later doesn't
 * appear in an open dialog. Row clicks and the check box both go through CenterOn, then Notify.
 */
#include "countries/captured_form.h"

#include "countries/major_country.h"
#include "game/session.h"
#include "world/changed_terrain.h"
#include "world/map.h"

namespace veltrana {

std::string CapturedFacilitiesText(const Session& session, TSmallPoint Hex) {
  const TMap* map = session.map.get();
  if (map == nullptr) return {};
  std::string text = map->FFactoryList.GetFactoriesRed(Hex.x, Hex.y) > 0 ? "Factory" : "";
  if (map->GetPort(Hex.x, Hex.y) == TPortTypes::ptMajor) text += text.empty() ? "Port" : "/Port";
  return text;
}

TCapturedForm::TCapturedForm(Session& session) : session_(session) {
  const TChangedTerrainTable* log = session.changedTerrain.get();
  const TMap* map = session.map.get();
  for (std::int32_t i = 0; log != nullptr && i < log->Count(); ++i) {
    const TChangedTerrainRecord& entry = log->GetItemData(i);
    // Other log entries give no row, so a row's number isn't its index in the log.
    if (entry.CType != TChangedTerrainTypes::ctFactoryCaptured &&
        entry.CType != TChangedTerrainTypes::ctMajorPortCaptured) {
      continue;
    }
    Row row;
    row.Hex = entry.Hex;
    // The cells show the map's present state, so a hex logged twice gives two rows with equal
    // text. Without a map the row still appears, unnamed and held by "None".
    const TMajorCountry* holder = map != nullptr ? map->GetHexControlMajorCountryHex(entry.Hex) : nullptr;
    row.Cells = {map != nullptr ? map->GetSimpleHexNameHex(entry.Hex) : std::string(),
                 CapturedFacilitiesText(session, entry.Hex),
                 holder != nullptr ? holder->Name() : std::string("None")};
    Rows.push_back(std::move(row));
  }
  CenterChecked = session.view.centerLinkedMap;
  SelectedLocationIndex = Rows.empty() ? 0 : 1;
}

void TCapturedForm::RowClick(int GridRow) {
  // With 3 rows, 1 to 3 pass, and row 3 reads Rows[2].
  if (GridRow < 1 || GridRow > SelectedLocationCount()) return;
  SelectedLocationIndex = GridRow;
  CenterOn(Rows[static_cast<std::size_t>(GridRow - 1)].Hex);
  Notify();
}

void TCapturedForm::CenterClick(bool Checked) {
  CenterChecked = Checked;
  if (SelectedLocationIndex > 0) CenterOn(Rows[static_cast<std::size_t>(SelectedLocationIndex - 1)].Hex);
  Notify();
}

// The dialog's map centres on the hex; the check box becomes the game-wide
// setting, and checked it centres the main map too.
void TCapturedForm::CenterOn(TSmallPoint Hex) {
  MapCenter = Hex;
  session_.view.centerLinkedMap = CenterChecked;
  if (CenterChecked) session_.Views().CenterOnHex(Hex.x, Hex.y);
}

}  // namespace veltrana
