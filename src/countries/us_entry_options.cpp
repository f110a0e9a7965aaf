#include "countries/us_entry_options.h"

#include "game/session.h"
#include "standins/countries.h"

namespace veltrana {

namespace {

class TNoUSEntryOptions : public TUSEntryOptions {
 public:
  explicit TNoUSEntryOptions(Session& session) : FSession(session) {}
  bool OptionChosen(TUSEntryOption) const override { return false; }
  bool OptionTaken(TUSEntryOption) const override { return false; }
  void TakeOption(TUSEntryOption Option) override { TakeUSEntryOption(FSession, Option); }

 private:
  Session& FSession;
};

}  // namespace

std::unique_ptr<TUSEntryOptions> MakeNoUSEntryOptions(Session& session) {
  return std::make_unique<TNoUSEntryOptions>(session);
}

TUSEntryOptions& USEntryOptions(Session& session) {
  return *session.usEntryOptions;
}

}  // namespace veltrana
