#pragma once
// A game on the small world for the changes of a hex's control: units,
// stacks, a record log read back line by line, every country in play.

#include <memory>
#include <string>
#include <vector>

#include "game/krov_game.h"
#include "recordlog/grl_state.h"
#include "recordlog/record_log_file.h"
#include "support/logged_lines.h"
#include "support/small_world.h"
#include "support/temp_folder.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/changed_terrain.h"

namespace veltrana::testing {

class HexControlTest : public SmallWorldTest {
 protected:
  void SetUp() override {
    SmallWorldTest::SetUp();
    session().gameUnits = std::make_unique<TUnitTable>();
    CreateUnitStacks(session());
    CreateMovingStacks(session());
    session().CreateGame().BypassDate(TDate(TTurn::tMayJun, 1942));
    session().Game()->BypassPhase(TPhase::pLandMovement);
    if (!session().changedTerrain)
      session().changedTerrain = std::make_unique<TChangedTerrainTable>();
    UseScenario(TScenarioType::scGlobalWar);
    session().setup.legalCountries.set();
    session().setup.legalMajorCountries = 0x1FF;
    program().userFolder = folder.Str();
    FormRecordLogFileName(session());
    OpenRecordLog(session());
  }
  void TearDown() override { CloseRecordLog(session()); }

  // A land hex of the country, held by Controller.
  void Hex(TSmallPoint hex, TCountryID country, TCountryID controller) {
    Land(hex.x, hex.y, country);
    map().SetHexControlID(hex.x, hex.y, controller);
  }
  // The lines logged so far, each without its entry and transaction numbers.
  std::vector<std::string> logged() { return LoggedLinesWithoutNumbers(session()); }
  // The kinds of the lines logged so far.
  std::vector<std::string> loggedKinds() {
    std::vector<std::string> kinds;
    for (const std::string& line : logged()) kinds.push_back(line.substr(0, line.find(',')));
    return kinds;
  }
  TChangedTerrainTable& changes() { return *session().changedTerrain; }

  TempFolder folder;
};

}  // namespace veltrana::testing
