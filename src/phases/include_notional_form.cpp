/*
 * Builds the texts for the question whether the notional unit joins a combat, and keeps the
 * answer. The constructor works out both odds once through OddsOn, and the combat itself is not
 * kept, so later changes to it do not show. Yes and No only set ModalResult, which the caller
 * reads through Included.
 */
#include "phases/include_notional_form.h"

#include "game/land_combat.h"
#include "combat/land_combat_odds.h"
#include "game/session.h"
#include "standins/help.h"
#include "game/main_form_services.h"
#include "world/map.h"

namespace veltrana {

namespace {

// The form names its own help text.
constexpr int kNotionalHelp = 0;

// The odds text of Combat with the notional unit in or out, worked out on a
// copy: the combat itself is left as it was.
std::string OddsOn(Session& session, const TLandCombatHex& Combat, bool Included) {
  // The copy is filled field by field. A combat field that the odds come to depend on must be
  // added here too, or the odds shown would differ from those of the real combat.
  TLandCombatHex copy;
  copy.Hex = Combat.Hex;
  copy.CombatHexUnits.AddStack(Combat.CombatHexUnits);
  copy.AllAttUnits.AddStack(Combat.AllAttUnits);
  copy.HQA = Combat.HQA;
  copy.HQD = Combat.HQD;
  copy.ABombardmentSupport = Combat.ABombardmentSupport;
  copy.DBombardmentSupport = Combat.DBombardmentSupport;
  copy.ATacticalSupport = Combat.ATacticalSupport;
  copy.DTacticalSupport = Combat.DTacticalSupport;
  copy.AShoreSupport = Combat.AShoreSupport;
  copy.DShoreSupport = Combat.DShoreSupport;
  copy.NotionalSupplied = Combat.NotionalSupplied;
  copy.SetInclude_Notional(session, Included);
  return LandCombatOddsText(session, Combat.Hex, false, copy.AttackerTotal(), copy.DefenderTotal(),
                            &copy);
}

}  // namespace

TIncludeNotionalForm::TIncludeNotionalForm(Session& session, const TLandCombatHex& Combat)
    : Hex(Combat.Hex), FSession(session) {
  Caption = CurrCountryCaption(session, "Include Notional Unit?");
  const std::string name = session.map ? session.map->GetSimpleHexNameHex(Hex) : std::string();
  Prompt = "Include the notional unit in " + name + "?";
  // Without a map the hex name stays empty and the factors read 0.
  const int factors = session.map ? session.map->NotionalFactors(Hex.x, Hex.y, false) : 0;
  L = "Notional Factors = " + std::to_string(factors);
  LNoNotional = OddsOn(session, Combat, false);
  LNotional = OddsOn(session, Combat, true);
}

bool TIncludeNotionalForm::Center() const {
  return FSession.view.centerLinkedMap;
}

void TIncludeNotionalForm::CenterClick(bool Checked) {
  FSession.view.centerLinkedMap = Checked;
  // Clearing the box only stores the setting; the map stays where it is.
  if (Checked) FSession.Views().CenterSelectedMapOn(Hex.x, Hex.y);
}

void TIncludeNotionalForm::HelpButClick() {
  ShowHelpMessage(FSession, "TIncludeNotionalForm", kNotionalHelp);
}

}  // namespace veltrana
