// What the localisation costs per use: one translation lookup in the active language, and one
// re-render of a label holding a long Arabic text that does not fit (display order, shaping,
// measuring every word, shrinking, and with wrapping allowed the search for better lines).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/debug.h"
#include "engine/platform/application.h"
#include "engine/platform/player_prefs.h"
#include "framework/core/core.h"
#include "framework/core/font_utility.h"
#include "framework/data/data_service.h"
#include "framework/localization/localization_service.h"
#include "framework/localization/localized_label_controller.h"

namespace {

using Velmora::Localization::ILocalizationService;
using Velmora::Localization::ILocalizedLabel;
using Velmora::Localization::WrapMode;
using Velmora::Localization::Internal::LocalizedLabelController;

// About 230 characters: a paragraph of rules, far wider than the label.
constexpr const char* kLongArabic =
    "اضغط مع الاستمرار على الشاشة للركض نحو خط النهاية، وارفع إصبعك فورًا عندما تستدير الدمية، لأن أي حركة "
    "أثناء الضوء الأحمر تعني الخروج من اللعبة. يمكنك مشاهدة إعلان قصير للحصول على سرعة إضافية قبل بدء الجولة.";

// The framework started on the packaged configuration, in a data folder of its own, Arabic.
class Framework {
 public:
  Framework() {
    engine::Debug::SetStderrEnabled(false);
    // The process id keeps two runs at the same time out of each other's folder, which matters
    // because the destructor deletes it.
    folder_ = std::filesystem::temp_directory_path() / ("marudo-l10n-bench-" + std::to_string(::getpid()));
    engine::Application::Configure({.persistentDataPath = folder_.string(), .batchMode = true});
    engine::PlayerPrefs::Open(folder_.string());
    // Both services are registered before Initialize, and the language is chosen last because
    // service() dereferences what the core hands back.
    Velmora::Core::RegisterService<Velmora::Data::DataService, Velmora::Data::IDataService>();
    Velmora::Core::RegisterService<Velmora::Localization::LocalizationService, ILocalizationService>();
    Velmora::Core::Initialize();
    service().SetActiveLanguage("Arabic");
  }
  // Undoes the start in reverse: the services stop first, then the preferences close, and only
  // then does their folder go. The error_code overload reports a failed removal without throwing,
  // since an exception leaving a destructor would end the program.
  ~Framework() {
    Velmora::Core::ShutDown();
    engine::PlayerPrefs::Close();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  static ILocalizationService& service() { return *Velmora::Core::GetService<ILocalizationService>(); }

 private:
  std::filesystem::path folder_;
};

// The framework starts on the first call and is then shared by both benchmarks until the program
// exits. Call this before the timed loop, or the first iteration pays for the start.
Framework& Started() {
  static Framework framework;
  return framework;
}

// The hint label of the main canvas: 1100 × 110 at size 64.
class BenchLabel final : public ILocalizedLabel {
 public:
  // Fetched when the label is constructed, so the benchmark calls Started() before declaring one.
  std::shared_ptr<engine::Font> font = Velmora::Utility::FontUtility::DefaultFont();
  std::string shown;
  float scale = 1.0f;

  const engine::Object* Context() const override { return nullptr; }
  std::shared_ptr<engine::Font> Font() const override { return font; }
  void SetFont(std::shared_ptr<engine::Font> newFont) override { font = std::move(newFont); }
  int FontSize() const override { return 64; }
  engine::FontStyle FontStyle() const override { return engine::FontStyle::Bold; }
  float FontPixelScale() const override { return 1.0f; }
  float MaximumWidth() const override { return 1100.0f; }
  float MaximumHeight() const override { return 110.0f; }
  float LineSpacing() const override { return 1.0f; }
  bool Resize() const override { return true; }
  bool IsActive() const override { return true; }
  bool SupportRichText() const override { return false; }
  void ApplyScale(float value) override { scale = value; }
  void SetText(const std::string& text) override { shown = text; }
  void Updated() override {}
};

void BM_GetString(benchmark::State& state) {
  // Taking the reference here leaves only the string lookup inside the loop.
  ILocalizationService& service = Started().service();
  for (auto _ : state) benchmark::DoNotOptimize(service.GetString("HINT_HOLD_TO_RUN"));
}
BENCHMARK(BM_GetString);

void BM_LongArabicLabelRerender(benchmark::State& state) {
  // Called for its side effect alone; the returned reference is not needed.
  Started();
  BenchLabel label;
  LocalizedLabelController controller;
  controller.Initialize(label);
  controller.SetUseLanguageFontForNonLocalized(true);
  if (state.range(0) != 0) controller.SetWrapMode(WrapMode::Allowed);
  controller.SetNonLocalizedText(kLongArabic);
  for (auto _ : state) {
    // The text stays the same between iterations, so the label is marked again before every
    // update.
    controller.MarkDirty();
    controller.UpdateIfDirty();
    benchmark::DoNotOptimize(label.shown.data());
  }
  // The counters describe the label as the last iteration left it. Lines are newlines plus one:
  // two newlines give 3, and a text without any gives 1.
  state.counters["scale"] = label.scale;
  state.counters["lines"] = static_cast<double>(1 + std::count(label.shown.begin(), label.shown.end(), '\n'));
  // The controller was initialised with a reference to the label, so it is detached while the
  // label still exists.
  controller.Deinitialize();
}
// Registers two runs: wrap 0 keeps the controller's default wrap mode, wrap 1 allows wrapping.
BENCHMARK(BM_LongArabicLabelRerender)->ArgName("wrap")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
