#pragma once
// United States entry options for tests: the test says which are chosen and
// which taken; taking one marks it taken and is remembered in order.

#include <bitset>
#include <memory>
#include <vector>

#include "countries/us_entry_options.h"
#include "game/session.h"

namespace veltrana::testing {

class ChosenUSEntryOptions : public TUSEntryOptions {
 public:
  bool OptionChosen(TUSEntryOption Option) const override { return chosen.test(Index(Option)); }
  bool OptionTaken(TUSEntryOption Option) const override { return taken.test(Index(Option)); }
  void TakeOption(TUSEntryOption Option) override {
    taken.set(Index(Option));
    takenInOrder.push_back(Option);
  }

  std::bitset<kUSEntryOptionCount> chosen;
  std::bitset<kUSEntryOptionCount> taken;
  std::vector<TUSEntryOption> takenInOrder;

 private:
  static std::size_t Index(TUSEntryOption Option) { return static_cast<std::size_t>(Option); }
};

// Gives the session options the test fills.
inline ChosenUSEntryOptions& UseChosenUSEntryOptions(Session& session) {
  auto options = std::make_unique<ChosenUSEntryOptions>();
  ChosenUSEntryOptions& kept = *options;
  session.usEntryOptions = std::move(options);
  return kept;
}

}  // namespace veltrana::testing
