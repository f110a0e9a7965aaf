#include "countries/us_entry_options.h"

#include "countries/political_state.h"
#include "game/session.h"
#include "standins/countries.h"

namespace veltrana {

namespace {

class TStartUSEntryOptions : public TUSEntryOptions {
 public:
  explicit TStartUSEntryOptions(Session& session) : FSession(session) {}
  bool OptionChosen(TUSEntryOption Option) const override {
    return FSession.Game() != nullptr &&
           (Politics(FSession).OptionsChosen & USEntryOptionBit(Option)) != 0;
  }
  bool OptionTaken(TUSEntryOption) const override { return false; }
  void TakeOption(TUSEntryOption Option) override { TakeUSEntryOption(FSession, Option); }

 private:
  Session& FSession;
};

}  // namespace

std::unique_ptr<TUSEntryOptions> MakeStartUSEntryOptions(Session& session) {
  return std::make_unique<TStartUSEntryOptions>(session);
}

TUSEntryOptions& USEntryOptions(Session& session) {
  return *session.usEntryOptions;
}

}  // namespace veltrana
