/*
 * Gathers what the landing question shows and asks. The constructor fixes the hex once, as column,
 * row and text, and the clicks work from that copy. The centring choice is kept in the session's
 * view, so it outlives the form.
 */
#include "airmissions/air_transport_land_form.h"

#include "game/session.h"
#include "units/unit_location_text.h"
#include "standins/help.h"
#include "units/unit.h"
#include "world/surprise_hexes.h"

namespace veltrana {

namespace {
// The help entry for landing air-transported units.
constexpr int kLandTransportedHelp = 0;
}  // namespace

TAirTransportLandForm::TAirTransportLandForm(Session& session, const TUnit& Transport,
                                             const TUnit& Carried)
    : FSession(session), FTransport(Transport), FCarried(Carried) {
  TSmallPoint hex = Transport.Hex();
  if (session.airAttackHexes && session.airAttackHexes->Count() > 0) {
    hex = session.airAttackHexes->GetItemData(0).ALocation;
  }
  Col = hex.x;
  Row = hex.y;
  FLocation = "Location: " + HexLocationText(hex);
}

bool TAirTransportLandForm::Center() const {
  return FSession.view.centerLinkedMap;
}

void TAirTransportLandForm::CenterClick(bool Checked) {
  FSession.view.centerLinkedMap = Checked;
  // Only ticking moves the map; unticking stores the setting and leaves the map where it stands.
  if (Checked) FSession.Views().CenterSelectedMapOn(Col, Row);
}

void TAirTransportLandForm::HelpClick() {
  ShowHelpMessage(FSession, "TAirTransportLandForm", kLandTransportedHelp);
}

}  // namespace veltrana
