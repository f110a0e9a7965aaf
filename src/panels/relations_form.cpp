/*
 * Works out, for the Axis and the Allied side, how the side's major powers stand towards the
 * listed countries, and keeps track of the cell the player has chosen. InitData has BuildGrid list
 * the powers and countries of each side, and BuildGrid asks CellOf for the words and colour of
 * each cell. SelectCell turns a row and column into two country ids and decides which buttons are
 * enabled; AddClick and ViewClick act on those ids. A rebuild can shift rows while the ids stay as
 * they were, so a cell has to be selected again afterwards, as ShowNeutralClick does.
 */
#include "panels/relations_form.h"

#include "countries/country_state.h"
#include "countries/country_table.h"
#include "countries/major_country.h"
#include "economy/pools_form.h"
#include "game/krov_game.h"
#include "game/main_form_services.h"
#include "game/player.h"
#include "game/session.h"
#include "standins/help.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;

// Red is the lowest byte: 0x000080 is red at half strength and 0xFF0000 is full blue.
constexpr TRelationsColour kRelDarkRed = 0x000080;
constexpr TRelationsColour kRelBlack = 0x000000;
constexpr TRelationsColour kRelBlue = 0xFF0000;
constexpr TRelationsColour kRelPurple = 0x800080;

// An area that is no minor country yields false, so when conquered it gets the texts for an
// incomplete conquest.
bool RelCompletelyConquered(const TGovernedArea& Area) {
  const TMinorCountry* minor = Area.AsMinorCountry();
  return minor != nullptr && minor->CompletelyConquered;
}

}  // namespace

TRelationsForm::TRelationsForm(Session& session) : session_(session) { InitData(); }

const char* TRelationsForm::RelationText(TRelations Relation) {
  switch (Relation) {
    case TRelations::crWar: return "War";
    case TRelations::crNeutral: return "Neutral";
    case TRelations::crAligned: return "Aligned";
    case TRelations::crForcePool: return "Force Pool";
  }
  // Reached only by a value outside the four cases.
  return "";
}

TRelationsColour TRelationsForm::RelationColour(TRelations Relation) {
  switch (Relation) {
    case TRelations::crWar: return 0x0000FF;
    case TRelations::crNeutral: return 0x808080;
    case TRelations::crAligned: return 0x008000;
    case TRelations::crForcePool: return 0x800000;
  }
  return kRelBlack;
}

// The first test that fits settles the text: conquest, then Vichy hostility, then cooperation,
// addable units and the plain relation. Column must be a major power and both ids must be in
// AllCountries, as the pointers are used without a null test; BuildGrid takes its ids from
// countries it has just looked up.
TRelationsForm::TCell TRelationsForm::CellOf(TCountryID Column, TCountryID Row) const {
  const CountryState& countries = *session_.countries;
  const TMajorCountry* power = countries.AllCountries.GetItem(Column)->AsMajorCountry();
  const TGovernedArea& row = *countries.AllCountries.GetItem(Row);
  TCell cell;
  cell.Relation = power->GetRelations(Row);
  cell.Colour = RelationColour(cell.Relation);
  const TMajorCountry* rowMajor = row.AsMajorCountry();
  const TMinorCountry* rowMinor = row.AsMinorCountry();
  if (row.Conquered()) {
    const bool complete = RelCompletelyConquered(row);
    if (row.Conqueror == power) {
      cell.Text = complete ? "Cmplt Conqueror" : "Conqueror";
      cell.Colour = kRelBlack;
    } else {
      cell.Text = complete ? "Cmplt Conquered" : "Incmp Conquered";
      // Only an incomplete conquest by another power with which the column is at war keeps the war
      // colour 0x0000FF. A complete conquest, or an incomplete one with an aligned country, turns
      // black.
      if (complete || cell.Relation != TRelations::crWar) cell.Colour = kRelBlack;
    }
    return cell;
  }
  // Hostility is looked for from both ends: whichever of the two is Vichy France, the other major
  // power is the one asked.
  const bool columnVichy = power->Value == MC::mcVichyFrance;
  const bool rowVichy = rowMajor != nullptr && rowMajor->Value == MC::mcVichyFrance;
  if ((columnVichy && rowMajor != nullptr && rowMajor->HostileToVichyFrance()) ||
      (rowVichy && power->HostileToVichyFrance())) {
    cell.Text = cell.Relation == TRelations::crWar ? "War & Hostile" : "Hostile";
    cell.Colour = kRelDarkRed;
    return cell;
  }
  // Cooperation is a question only between a power and a minor country on the same side, neither
  // of them neutral, whose relation is still crNeutral.
  if (cell.Relation == TRelations::crNeutral && power->Side() == row.Side() && !power->Neutral() &&
      rowMinor != nullptr && !rowMinor->Neutral()) {
    const bool cooperates = power->CooperatesWith(Row);
    cell.Text = cooperates ? "Cooperation" : "No Cooperation";
    cell.Colour = cooperates ? kRelBlue : kRelPurple;
  } else if (cell.Relation == TRelations::crAligned && power->CanAddToForcePool(row)) {
    cell.Text = "Aligned (Units)";
  } else {
    cell.Text = RelationText(cell.Relation);
  }
  // Added to whatever text was chosen above, as in "War (Surprise)". Conquered and hostile rows
  // have returned already and never carry it.
  if (rowMinor != nullptr && rowMajor == nullptr && rowMinor->SurprisedBy.test(power->ID)) {
    cell.Text += " (Surprise)";
  }
  return cell;
}

// Index 0 of each list is a placeholder for the titles, so that grid positions and list indexes
// agree. Without country data only the placeholders remain, and SelectCell then rejects every cell
// before it touches the countries.
void TRelationsForm::BuildGrid(TGrid& Grid, TSides Side) {
  Grid = TGrid{};
  Grid.ColumnPowers.push_back(kNoCountryID);
  Grid.ColumnTitles.emplace_back();
  Grid.RowCountries.push_back(kNoCountryID);
  Grid.RowNames.emplace_back();
  if (!session_.countries) return;
  const CountryState& countries = *session_.countries;
  const TMajorCountry* vichy = countries.Major(MC::mcVichyFrance);
  const bool vichyInGame = vichy != nullptr && vichy->LegalCountry();
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const TMajorCountry* power = countries.Major(static_cast<MC>(mc));
    if (power == nullptr || power->Player == nullptr || power->Side() != Side || !power->LegalCountry()) continue;
    // Vichy France gets no column when the scenario's value is 1 or less; its row is not affected
    // by this test.
    if (power->Value == MC::mcVichyFrance && static_cast<int>(session_.setup.scenario) <= 1) continue;
    Grid.ColumnPowers.push_back(power->ID);
    Grid.ColumnTitles.push_back(power->Value == MC::mcFrance && vichyInGame ? "Free France" : power->Name());
  }
  const TSortedCountryTable* sorted = countries.CountriesByName.get();
  // Three passes over the same name-sorted table put Axis majors first, Allied majors next and
  // minor countries last, each group in the table's order. A major on neither side gets no row.
  for (int pass = 0; pass < 3 && sorted != nullptr; ++pass) {
    for (int i = 0; i < sorted->Count(); ++i) {
      const TGovernedArea* area = sorted->GetItem(i);
      if (area == nullptr || area->Name() == "Austria" || !area->IsAtLeast(TCountryClass::MinorCountry) ||
          !area->LegalCountry()) {
        continue;
      }
      const TMajorCountry* major = area->AsMajorCountry();
      if (pass == 0 && (major == nullptr || major->Side() != TSides::sdAxis)) continue;
      if (pass == 1 && (major == nullptr || major->Side() != TSides::sdAllied)) continue;
      if (pass == 2) {
        if (major != nullptr) continue;
        // A conquered neutral stays listed even while neutrals are hidden.
        if (!ShowNeutral && area->AsMinorCountry()->Neutral() && !area->Conquered()) continue;
      }
      Grid.RowCountries.push_back(area->ID);
      Grid.RowNames.push_back(area->Name());
    }
  }
  // Row 0 and column 0 get default cells, which keeps Cells[r][c] in step with the two id lists.
  Grid.Cells.assign(Grid.RowCountries.size(), std::vector<TCell>(Grid.ColumnPowers.size()));
  for (std::size_t r = 1; r < Grid.RowCountries.size(); ++r) {
    for (std::size_t c = 1; c < Grid.ColumnPowers.size(); ++c) {
      Grid.Cells[r][c] = CellOf(Grid.ColumnPowers[c], Grid.RowCountries[r]);
    }
  }
}

void TRelationsForm::InitData() {
  Initializing = true;
  // BuildGrid replaces the whole grid, current cell included, so the positions are saved first and
  // then fitted to the new size. With row 40 saved and 25 entries left, titles' row included, the
  // current row becomes 24; with only the titles' row left it is at most 1, which SelectCell
  // treats as outside the grid.
  const int rows[2] = {Grids[0].CurrentRow, Grids[1].CurrentRow};
  const int columns[2] = {Grids[0].CurrentColumn, Grids[1].CurrentColumn};
  BuildGrid(Grids[0], TSides::sdAxis);
  BuildGrid(Grids[1], TSides::sdAllied);
  for (int g = 0; g < 2; ++g) {
    TGrid& grid = Grids[g];
    grid.CurrentRow = std::min(rows[g], std::max(1, static_cast<int>(grid.RowCountries.size()) - 1));
    grid.CurrentColumn = std::min(columns[g], std::max(1, static_cast<int>(grid.ColumnPowers.size()) - 1));
  }
  Initializing = false;
  Notify();
}

void TRelationsForm::FormShow() {
  Tab = 0;
  SelectCell(Grids[0].CurrentRow, Grids[0].CurrentColumn);
}

// Each grid keeps its own current cell, so changing tabs returns to the cell last chosen there.
void TRelationsForm::TabClick(int Index) {
  if (Index < 0 || Index > 1) return;
  Tab = Index;
  SelectCell(Grids[Tab].CurrentRow, Grids[Tab].CurrentColumn);
}

// Buttons and label are cleared first, so a choice outside the grid leaves nothing enabled and
// both ids empty. The grid's current cell is kept in that case.
void TRelationsForm::SelectCell(int Row, int Column) {
  if (Initializing) return;
  TGrid& grid = Grids[Tab];
  AddEnabled = false;
  ViewEnabled = false;
  LHomeCountry.clear();
  if (Row < 1 || Column < 1 || Row >= static_cast<int>(grid.RowCountries.size()) ||
      Column >= static_cast<int>(grid.ColumnPowers.size())) {
    RelationsMajorPower = kNoCountryID;
    RelationsMinorCountry = kNoCountryID;
    Notify();
    return;
  }
  grid.CurrentRow = Row;
  grid.CurrentColumn = Column;
  RelationsMajorPower = grid.ColumnPowers[static_cast<std::size_t>(Column)];
  RelationsMinorCountry = grid.RowCountries[static_cast<std::size_t>(Row)];
  const CountryState& countries = *session_.countries;
  const TMajorCountry* power = countries.AllCountries.GetItem(RelationsMajorPower)->AsMajorCountry();
  const TGovernedArea& row = *countries.AllCountries.GetItem(RelationsMinorCountry);
  const TSubCountry* sub = row.AsSubCountry();
  // The view button needs a row country with a force pool of its own and no pool window open
  // already.
  ViewEnabled = !session_.view.poolFormOpen && sub != nullptr && sub->HasOwnForcePool();
  const TKROVGame* game = session_.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  // Adding needs a local player whose country set holds the column's power, and a row country
  // whose units that power can add.
  AddEnabled = local != nullptr && local->Player != nullptr &&
               InMajorSet(local->Player->FCountrySet, power->Value) && power->CanAddToForcePool(row);
  const TMajorCountry* rowMajor = row.AsMajorCountry();
  const TMinorCountry* rowMinor = row.AsMinorCountry();
  // For Vichy France the label names its controller; for an incompletely conquered minor country
  // with a new home country it names that country. Otherwise it stays empty.
  if (rowMajor != nullptr && rowMajor->Value == MC::mcVichyFrance) {
    if (game != nullptr && game->VichyFranceController != nullptr) {
      LHomeCountry = "Controller: " + game->VichyFranceController->Name();
    }
  } else if (row.Conquered() && !RelCompletelyConquered(row) && rowMinor != nullptr &&
             rowMinor->NewHomeCountry != nullptr) {
    LHomeCountry = "Home Country: " + rowMinor->NewHomeCountry->Name();
  }
  Notify();
}

void TRelationsForm::ShowNeutralClick(bool Checked) {
  ShowNeutral = Checked;
  InitData();
  SelectCell(Grids[Tab].CurrentRow, Grids[Tab].CurrentColumn);
}

void TRelationsForm::AddClick() {
  if (!AddEnabled) return;
  // Disabled before the request goes out, so a second click does nothing until SelectCell works
  // the buttons out again.
  AddEnabled = false;
  ViewEnabled = false;
  AddToForcePool(session_, RelationsMajorPower, RelationsMinorCountry);
  Notify();
}

void TRelationsForm::ViewClick() {
  if (!ViewEnabled || !session_.countries) return;
  const TGovernedArea* row = session_.countries->AllCountries.GetItem(RelationsMinorCountry);
  if (row != nullptr) ShowPoolForm(session_, row->Name(), false);
}

void TRelationsForm::HelpButClick() {
  ShowHelpMessage(session_, "GeneralHelpTexts", kHelpEntry);
}

}  // namespace veltrana
