#pragma once
// Knows, per consent type, whether the player granted it, denied it or was not asked yet;
// asks through the configured views (on its own at start for the automatic types still
// unanswered, and when other modules ask), keeps the answers in the configured store and
// announces every change. Registered with Core under IConsentService; configured by the
// node "consent".
//
// Questions are tasks that continue on the main thread. Nothing stops two questions from
// running at once: each makes its own view objects, which the service keeps while they are
// shown. A question still open when the service is deinitialised or destroyed never
// completes: its view is dropped, and the coroutines waiting on it are released unresumed.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/task.h"
#include "framework/core/i_service.h"
#include "framework/privacy/consent_config_node.h"
#include "framework/privacy/consent_state.h"
#include "framework/privacy/consent_status_controller.h"
#include "framework/privacy/i_consent_service.h"
#include "framework/privacy/i_consent_view.h"

namespace Velmora::Privacy {

class ConsentService final : public Initialization::IService, public IConsentService {
 public:
  // The order in which views ask: a view asks in the place of the first of these types
  // that it is configured for.
  static constexpr std::array<ConsentType, 5> ConsentPriority = {
      ConsentType::PrivacyPolicy, ConsentType::Analytics, ConsentType::Profiling, ConsentType::Over16YearsOld,
      ConsentType::AdvertisingIdentifier};

  // A configured view and every type configured for it.
  struct ConsentViewInfo {
    std::string viewTypeName;
    ConsentType consentTypes = ConsentType::None;
    friend bool operator==(const ConsentViewInfo&, const ConsentViewInfo&) = default;
  };

  ConsentService() = default;
  ~ConsentService() override;
  ConsentService(const ConsentService&) = delete;
  ConsentService& operator=(const ConsentService&) = delete;

  bool IsInitialized() const override { return initialized_; }
  void Initialize() override;
  void Deinitialize() override;

  engine::Event<ConsentType, ConsentStatus>& ConsentStatusChanged() override { return consentStatusChanged_; }
  ConsentStatus GetConsentStatus(ConsentType consentType) override;
  void SetConsentStatus(ConsentType consentType, ConsentStatus consentStatus) override;
  engine::Task<ConsentViewResult> AskForConsentAsync(ConsentType consentType) override;
  engine::Task<ConsentViewResult> OpenConsentManagementAsync() override;

  // In the order they ask.
  const std::vector<ConsentViewInfo>& ViewsInfo() const { return consentViewsInfo; }
  ConsentType SupportedConsentTypes() const { return supportedConsentTypes; }
  // The question asked at start; empty before Initialize. It never fails: an error inside is
  // logged.
  const engine::Task<void>& AutomaticQuestion() const { return automaticQuestion_; }

 private:
  void CreateViewsInfos();
  // The configured name as a view entry; none (after logging) for an unknown name.
  std::optional<ConsentViewInfo> FindView(const std::string& viewTypeName) const;
  engine::Task<void> AskForConsentAutomatically();
  engine::Task<void> RunAutomaticQuestion();
  std::vector<ConsentState> Snapshot();
  void ApplyConsentStatusChange(const std::vector<ConsentState>& snapshot, const std::vector<ConsentState>& states);
  // Makes a view the service keeps until the question is answered or the service stops.
  IConsentView* OpenView(const std::string& viewTypeName);
  void CloseView(const IConsentView* view);
  // Closes a question's view when the question ends, however it ends, while the service lives.
  struct OpenViewScope {
    std::shared_ptr<bool> alive;
    ConsentService* service = nullptr;
    const IConsentView* view = nullptr;
    ~OpenViewScope() {
      if (view != nullptr && *alive) service->CloseView(view);
    }
  };
  // Drops the views still shown; their questions end unresumed.
  void ReleaseOpenQuestions();

  std::shared_ptr<ConsentConfigNode> configNode;
  std::unique_ptr<ConsentStatusController> consentStatusController;
  std::vector<ConsentViewInfo> consentViewsInfo;
  ConsentType supportedConsentTypes = ConsentType::None;
  std::optional<ConsentViewInfo> consentConfigurationView;
  engine::Event<ConsentType, ConsentStatus> consentStatusChanged_;
  engine::Subscription storeSubscription_;
  engine::Task<void> automaticQuestion_;
  // The views being shown. A question's frame only points at its view: owning it there would
  // make a cycle (frame, view, the view's pending task, the frame) that nothing could end.
  std::vector<std::unique_ptr<IConsentView>> openViews_;
  bool initialized_ = false;
  // Cleared by the destructor; questions that resume later find it false and stop.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Velmora::Privacy
