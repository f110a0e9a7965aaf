/*
 * Lets the player pick a sea area in a dialog and centres the map on it; a cancelled or unusable
 * choice leaves the map alone.
 */
#include "ui/find_commands.h"

#include <memory>

#include "game/session.h"
#include "units/unit_location_text.h"
#include "platform/view_notifications.h"
#include "game/dialog_manager.h"
#include "ui/main_form.h"
#include "game/small_choice_forms.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

void FindSeaArea(Session& session) {
  if (GameBusy(session)) return;
  auto form = std::make_shared<TPickSeaAreaForm>(session);
  form->SetShowSection(false);
  session.view.pickSeaAreaForm = form;
  // Clears the view's pointer on early returns too, while form keeps the dialog's result readable.
  struct Freed {
    Session& s;
    ~Freed() { s.view.pickSeaAreaForm.reset(); }
  } freed{session};
  OpenGameDialog(session, TPickSeaAreaForm::kDialogNumber);
  if (form->ModResult != TPickSeaAreaForm::mrOK) return;
  const std::int32_t id = form->SelectedSeaArea();
  if (id < 0 || !session.seaAreas) return;
  const TSeaArea* area = session.seaAreas->GetItem(id);
  if (area == nullptr) return;
  TSmallPoint hex = SeaAreaMiddleBoxHex(static_cast<std::uint8_t>(id));
  // A hex with neither coordinate above 0 counts as missing, and the area's centre is used.
  if (!(hex.x > 0 || hex.y > 0)) hex = area->CenterHex();
  if (TMap::LegalHex(hex.x, hex.y)) session.Views().CenterOnHex(hex.x, hex.y);
}

}  // namespace veltrana
