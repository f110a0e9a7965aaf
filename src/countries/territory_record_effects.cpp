// Records 580 and 581: after a complete conquest the Faeroes go to the
// Commonwealth, and a territory of the conquered country becomes a neutral
// minor country. Each computer changes the hexes' control alike, so the
// control records made on the way are not sent.

#include <string>

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_try_moves.h"
#include "game/questions.h"
#include "units/recording_procedures.h"
#include "world/map.h"

namespace veltrana {

namespace {

TGovernedArea* CountryOf(Session& session, std::uint8_t Id) {
  if (!session.countries || Id >= session.countries->AllCountries.Count()) return nullptr;
  return session.countries->AllCountries.GetItem(Id);
}

// Every land hex of the area comes under the controller's control.
void ControlAreaHexes(Session& session, TCountryID Area, TCountryID Controller) {
  if (!session.map) return;
  const TMap& map = *session.map;
  for (std::int32_t row = 0; row < map.Rows(); ++row) {
    for (std::int32_t column = 0; column < map.Columns(); ++column) {
      if (map.GetHexCountryID(column, row) != Area || map.SeaHex(column, row)) continue;
      const TSmallPoint hex{static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
      RecordHexControlChange(session, hex, map.HexControlID(column, row), Controller);
      session.Views().RedrawHexControl(column, row);
    }
  }
}

}  // namespace

void ApplyOccF(Session& session, const TRL_OccF& record) {
  TGovernedArea* faeroes = CountryOf(session, record.CNum);
  TGovernedArea* commonwealth = CountryOf(session, record.C_er);
  TMajorCountry* power = commonwealth != nullptr ? commonwealth->AsMajorCountry() : nullptr;
  if (faeroes == nullptr || power == nullptr) {
    session.Trace().Line("[ApplyOccF]: refused: country " + std::to_string(record.CNum) +
                         " or major power " + std::to_string(record.C_er));
    return;
  }
  ShowInformativeMessage(
      session, "record.faeroes_occupied",
      "Because Denmark was completely conquered, Faeroes has become controlled by the "
      "Commonwealth.");
  faeroes->SetParent(power);
  faeroes->SetControllingMajorPower(power);
  const TSendGRLScope quiet(session, false);
  ControlAreaHexes(session, faeroes->ID, power->ID);
}

void ApplyC2Mi(Session& session, const TRL_C2Mi& record) {
  TGovernedArea* conquered = CountryOf(session, record.CNum);
  TGovernedArea* territory = CountryOf(session, record.CNum2);
  if (conquered == nullptr || territory == nullptr) {
    session.Trace().Line("[ApplyC2Mi]: refused: country " + std::to_string(record.CNum) +
                         " or territory " + std::to_string(record.CNum2));
    return;
  }
  ShowInformativeMessage(session, "record.territory_converted",
                         "Because " + conquered->Name() + " was completely conquered, " +
                             territory->Name() + " has been converted to a neutral minor country.");
  // The sending switch comes back as it was: a record made after this one
  // in the same effect must not be sent when it was off.
  const TSendGRLScope quiet(session, false);
  TMinorCountry* minor = territory->ConvertToMinorCountry();
  if (minor == nullptr) return;
  ControlAreaHexes(session, minor->ID, minor->ID);
}

void AttachRecordEffects_territory(TGRLKindTable& table) {
  table.Attach<&ApplyOccF>();
  table.Attach<&ApplyC2Mi>();
}

}  // namespace veltrana
