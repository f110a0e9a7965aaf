/*
 * Builds the rows of the partisans dialog. The constructor runs the survey once, and
 * FillPartisanGrid then turns its figures into text, passing over countries that the filters
 * exclude. Changing a filter only refills the grid from the stored figures, so the survey has to
 * come first.
 */
#include "countries/partisans_form.h"

#include <cstdio>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/partisans.h"
#include "countries/sub_country.h"
#include "game/krov_game.h"
#include "game/session.h"

namespace veltrana {

namespace {

// Writes no needless zeros: 3.5 gives "3.5" and 4.0 gives "4".
std::string FormatG(double Value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.15g", Value);
  return text;
}

}  // namespace

TPartisansForm::TPartisansForm(Session& session) : session_(session) {
  CheckPartisans(session_);
  FillPartisanGrid();
  if (SelectedRow == 0) SelectedRow = 1;
}

// Refills without a new survey; Notify comes last so that listeners find the finished rows.
void TPartisansForm::CheckClick() {
  FillPartisanGrid();
  Notify();
}

void TPartisansForm::FillPartisanGrid() {
  Rows.clear();
  std::array<std::string, kColumns> headings;
  for (int c = 0; c < kColumns; ++c) headings[static_cast<std::size_t>(c)] = kHeadings[static_cast<std::size_t>(c)];
  Rows.push_back(headings);
  NoteVisible = false;
  const CountryState* countries = session_.countries.get();
  // Without countries the grid keeps just its headings, and the selection stays as it was.
  if (countries == nullptr) return;
  const TKROVGame* game = session_.Game();
  const TMajorCountry* local = game != nullptr ? game->FLocalMajorPower : nullptr;
  const bool barbarossa = session_.setup.scenario == TScenarioType::scBarbarossa;
  const TCountryTable& all = countries->AllCountries;
  for (int i = 0; i < all.Count(); ++i) {
    TGovernedArea* area = all.GetItem(i);
    TSubCountry* c = area != nullptr ? area->AsSubCountry() : nullptr;
    if (c == nullptr) continue;
    if (barbarossa && (countries->Is(c, TNamedCountry::ncYugoslavia) ||
                       countries->Is(c, TNamedCountry::ncBulgaria))) {
      continue;
    }
    if (!c->LegalCountry() || c->PartisanChance == 0 || c->Partisans == 0) continue;
    const std::uint8_t maxCount = session_.partisans.PartisanMaxCount[c->ID];
    if (CActive) {
      const TMajorCountry* controller = c->ControllingMajorPower();
      // Leaves out neutral countries that are not conquered, unless they have red partisans, which
      // the next line judges by their controlling major power.
      if (!c->RedPartisans() && c->Neutral() && !c->Conquered()) continue;
      // Stricter than the survey: red partisans without a controlling major power are left out
      // too, even if the survey gave them room.
      if (c->RedPartisans() && (controller == nullptr || controller->Neutral())) continue;
    }
    if (CPossible && maxCount == 0) continue;
    // With no local major power there is no side to compare, so nothing is filtered. A country
    // whose partisans no power commands is neither own nor other and shows under both choices.
    if (local != nullptr && RPartisanType != TPartisanType::All) {
      const TMajorCountry* partisans = c->ControllingPartisanCountry();
      const bool own = partisans != nullptr && partisans->Side() == local->Side();
      const bool other = partisans != nullptr && partisans->Side() != local->Side();
      if (RPartisanType == TPartisanType::Enemy && own) continue;
      if (RPartisanType == TPartisanType::Friendly && other) continue;
    }
    const int n = PartisanNumber(session_, *c);
    // Possible needs both: room on the map, tested above, and a partisan number over zero.
    if (CPossible && n <= 0) continue;
    std::array<std::string, kColumns> row;
    row[0] = c->Name();
    row[1] = PartisanNumberHalved(session_, *c)
                 ? std::to_string(PartisanBase(session_, *c)) + " (First Year)"
                 : std::to_string(c->Partisans);
    row[2] = std::to_string(c->PartisanCount);
    // A fixed figure, the most that one roll can create; the room actually found shows only
    // through the chances.
    row[3] = "3";
    row[4] = FormatG(c->Garrison);
    row[5] = std::to_string(n);
    const TPartisanChances chances = PartisanChances(n, c->PartisanChance, maxCount);
    for (std::size_t k = 0; k < 4; ++k) {
      if (chances.Marked[k]) NoteVisible = true;
      // A marked chance has always been moved away to zero, so it shows "0% *"; a plain zero shows
      // "-".
      row[6 + k] = chances.Percent[k] != 0 ? std::to_string(chances.Percent[k]) + "%"
                                           : (chances.Marked[k] ? "0% *" : "-");
    }
    Rows.push_back(std::move(row));
  }
  // Selects the last country, or the headings when no country passed.
  SelectedRow = static_cast<int>(Rows.size()) - 1;
}

}  // namespace veltrana
