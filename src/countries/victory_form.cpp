/*
 * Fills the model behind the victory totals dialog. The constructor sets the texts that depend on
 * the turn and scenario, while FormShow counts, ranks and sorts, so it must run before there are
 * lines to show; PrepareVictoryForm does both before storing the form in the session's view.
 */
#include "countries/victory_form.h"

#include "game/krov_game.h"
#include "game/session.h"
#include "game/turns_left.h"

namespace veltrana {

TVictoryForm::TVictoryForm(Session& session) : session_(session) {
  const TKROVGame* game = session.Game();
  const TPhase phase = game != nullptr ? game->Phase() : TPhase::pNone;
  TurnsVisible = phase != TPhase::pGameEnd;
  // Outside the victory phase the current turn still counts: 4 turns left show as 5.
  const int turnsLeft = TurnsLeft(session) + (phase == TPhase::pVictory ? 0 : 1);
  TurnsText = "Turns remaining: " + std::to_string(turnsLeft);
  ScenarioText = "Scenario: " + std::string(session.setup.currentScenario.Name);
  TurnText = "Turn: " + (game != nullptr ? game->Date().AsString() : std::string());
  Guadalcanal = session.setup.scenario == TScenarioType::scGuadalcanal;
  NoteVisible = !Guadalcanal;
}

void TVictoryForm::FormShow() {
  Count = CountVictoryPoints(session_);
  Ranking = RankVictory(session_, Count);
  const TKROVGame* game = session_.Game();
  const TPhase phase = game != nullptr ? game->Phase() : TPhase::pNone;
  VictoryLabelVisible = phase == TPhase::pGameEnd;
  VictoryLabel = Ranking.VictoryLabel;
  WinnerText = Ranking.WinnerText;
  PlayerRows = VictoryPlayerRows(session_, Count);
  SortVictoryLines(Count.Lines, SortIndex);
  DoneEnabled = phase == TPhase::pVictory;
  Notify();
}

void TVictoryForm::SortGroupClick(int Index) {
  SortIndex = Index;
  // Reorders the lines already counted, without a new count.
  SortVictoryLines(Count.Lines, SortIndex);
  Notify();
}

const TVictoryHex* TVictoryForm::Line(int Grid, int Row) const {
  if (Grid < 0 || Grid > 2 || Row < 1 || Row > kGridLines[static_cast<std::size_t>(Grid)]) {
    return nullptr;
  }
  // The grids share one running list: row 3 of grid 1 is index 2 + 25 = 27.
  std::size_t index = static_cast<std::size_t>(Row - 1);
  for (int g = 0; g < Grid; ++g) index += static_cast<std::size_t>(kGridLines[static_cast<std::size_t>(g)]);
  return index < Count.Lines.size() ? &Count.Lines[index] : nullptr;
}

void TVictoryForm::GridClick(int Grid, int Row) {
  const TVictoryHex* line = Line(Grid, Row);
  // Empty rows and lines without a hex have nowhere to centre on.
  if (line == nullptr || line->Location == kNoHex) return;
  session_.Views().CenterOnHex(line->Location.x, line->Location.y);
}

std::shared_ptr<TVictoryForm> PrepareVictoryForm(Session& session) {
  auto form = std::make_shared<TVictoryForm>(session);
  form->FormShow();
  session.view.victoryForm = form;
  return form;
}

}  // namespace veltrana
