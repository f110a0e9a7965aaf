// Loading the whole world: the sixteen map data files of a generated
// full-size world, read and turned into the map, its countries and sea areas.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "game/session.h"
#include "platform/program_info.h"
#include "support/world_fixture.h"
#include "world/map.h"
#include "world/map_loader.h"

namespace veltrana {
namespace {

class BenchProgramInfo : public platform::ProgramInfo {
 public:
  explicit BenchProgramInfo(std::string folder) : folder_(std::move(folder)) {}
  platform::VersionInfo Version() const override { return {}; }
  std::string ProgramFolder() const override { return folder_; }
  std::string UserFolder() const override { return folder_; }

 private:
  std::string folder_;
};

class SilentMessages : public platform::Messages {
 public:
  bool Show(platform::MessageKind, std::string_view, std::string_view text) override {
    shown = std::string(text);
    return true;
  }
  bool AskYesNo(std::string_view, std::string_view) override { return false; }
  platform::YesNoCancel AskYesNoCancel(std::string_view, std::string_view) override {
    return platform::YesNoCancel::Cancel;
  }
  std::optional<int> ChooseFromList(std::string_view, const ListRequest&) override { return 0; }
  std::optional<int> AskNumber(std::string_view, const NumberRequest&) override { return {}; }
  platform::YesNoCancel AskYesNoCancelLines(std::string_view,
                                            const std::array<std::string, 3>&) override {
    return platform::YesNoCancel::Cancel;
  }
  void OpenYesNoForm(std::string_view, std::string_view, std::function<void(bool)>) override {}
  void OpenDecisionForm(std::string_view, std::string_view, std::function<void()>) override {}
  std::string shown;
};

void BM_LoadWholeWorld(benchmark::State& state) {
  std::random_device random;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("veltrana-bench-" + std::to_string(random()));
  const std::string path = testing::WorldFixture().Write(folder.generic_string());

  platform::Platform platform;
  auto messages = std::make_unique<SilentMessages>();
  SilentMessages& shown = *messages;
  platform.messages = std::move(messages);
  platform.program = std::make_unique<BenchProgramInfo>(folder.generic_string());
  Session session{std::move(platform)};
  SessionScope scope(session);
  for (auto _ : state) {
    if (!LoadMapCSVFiles(session, path)) {
      state.SkipWithError(shown.shown.c_str());
      break;
    }
    benchmark::DoNotOptimize(session.map.get());
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadWholeWorld)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrana
