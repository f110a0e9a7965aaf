#include "standins/rule_not_built.h"

#include <vector>

#include "game/session.h"

namespace veltrana {

ERuleNotBuilt::ERuleNotBuilt(std::string Rule, std::string Asker)
    : FRule(std::move(Rule)),
      FAsker(std::move(Asker)),
      FText(FAsker + " needs " + FRule + ", not built yet") {}

void RefuseRuleNotBuilt(std::string_view Rule, std::string_view Asker) {
  throw ERuleNotBuilt(std::string(Rule), std::string(Asker));
}

void PassByRuleNotBuilt(Session& session, std::string_view Rule,
                        std::initializer_list<std::string> Args) {
  std::string line = "[Pending]: " + std::string(Rule);
  for (const std::string& arg : Args) line += " " + arg;
  session.Trace().Line(line);
  session.StandIns().PassedBy(Rule, std::vector<std::string>(Args));
}

}  // namespace veltrana
