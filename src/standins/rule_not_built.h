#pragma once
// A rule that a later part of the game brings is reached through a stand-in
// here, one named function per rule, grouped by the subsystem whose rule it
// is. A stand-in either refuses, with ERuleNotBuilt naming the rule and the
// operation that asked, or, where the caller may go on without the rule,
// passes by: it leaves a trace line and tells the session's StandIns service,
// so a test sees what was asked. Building a rule means deleting its stand-in
// and following the compiler to the callers.
//
// ERuleNotBuilt is not a std::logic_error: a broken contract is a fault of
// the caller, a rule not built yet is not.

#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>

namespace veltrana {

class Session;

class ERuleNotBuilt : public std::exception {
 public:
  ERuleNotBuilt(std::string Rule, std::string Asker);
  // The rule that is missing, e.g. "the unit relations".
  const std::string& Rule() const { return FRule; }
  // The operation that asked for it, e.g. "TUnit.EnemyHex".
  const std::string& Asker() const { return FAsker; }
  // "<Asker> needs <Rule>, not built yet".
  const char* what() const noexcept override { return FText.c_str(); }

 private:
  std::string FRule;
  std::string FAsker;
  std::string FText;
};

// Raises ERuleNotBuilt.
[[noreturn]] void RefuseRuleNotBuilt(std::string_view Rule, std::string_view Asker);

// Lets the caller go on: the trace reads "[Pending]: <Rule> <args>" and the
// session's StandIns service hears the rule and its arguments.
void PassByRuleNotBuilt(Session& session, std::string_view Rule,
                        std::initializer_list<std::string> Args = {});

}  // namespace veltrana
