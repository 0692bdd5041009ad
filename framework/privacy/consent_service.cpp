/*
 * Asks the user for consent through configured views and stores the answers. Initialize builds the
 * status controller and the view list, then starts the automatic question, which ends in
 * AskForConsentAsync like a direct call. A question takes a snapshot of the statuses, shows its
 * views one after another, and hands the collected answers to ApplyConsentStatusChange, which
 * writes and announces what differs from the snapshot. Views live in openViews_ while they are
 * open. Since the service can be destroyed during a wait, each question holds a copy of alive_ and
 * checks it before touching a member again.
 */
#include "framework/privacy/consent_service.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

#include "engine/core/type_registry.h"
#include "framework/core/config_store.h"
#include "framework/core/log.h"
#include "framework/privacy/i_consent_view.h"

namespace Velmora::Privacy {
namespace {

constexpr const char* kService = "ConsentService";
constexpr const char* kConfigNode = "ConsentConfigNode";

// The position of the first ConsentPriority entry that the mask overlaps, so a smaller number
// comes earlier: a mask with the entries at 0 and 2 gets 0. A mask that overlaps none gets the
// largest int and sorts last.
int PriorityOf(ConsentType mask) {
  for (std::size_t i = 0; i < ConsentService::ConsentPriority.size(); ++i) {
    if (Overlaps(mask, ConsentService::ConsentPriority[i])) return static_cast<int>(i);
  }
  return std::numeric_limits<int>::max();
}

ConsentViewResult StoppedResult() {
  return ConsentViewResult(std::string(
      "ConsentService was destroyed while the question was open; nothing was applied (keep the service "
      "registered until its questions complete)"));
}

std::string DescribeResult(const ConsentType mask, const std::string& viewName, const ConsentViewResult& result) {
  std::string text = std::string(kService) + " " + "AskForConsentAsync" + " for type " + ToString(mask) +
                     " using view " + viewName + ". Result is ";
  if (result.HasError()) {
    text += "an error: '" + *result.Error() + "'.";
  } else if (result.ConsentsStates()) {
    for (const ConsentState& state : *result.ConsentsStates()) {
      text += "\n" + ToString(state.consentType) + " : " + ToString(state.consentStatus);
    }
  }
  return text;
}

}  // namespace

// The flag must fall before the views are released: a question that resumes during the release
// then sees false and returns StoppedResult() without using the service.
ConsentService::~ConsentService() {
  *alive_ = false;
  if (consentStatusController) consentStatusController->ConsentStatusChanged.Remove(storeSubscription_);
  ReleaseOpenQuestions();
}

// The service owns the view; the returned pointer is valid until CloseView or ReleaseOpenQuestions
// takes the view out. Null means that the registry created nothing, and then nothing is added.
IConsentView* ConsentService::OpenView(const std::string& viewTypeName) {
  std::unique_ptr<IConsentView> view = engine::TypeRegistry<IConsentView>::Global().Create(viewTypeName);
  if (!view) return nullptr;
  openViews_.push_back(std::move(view));
  return openViews_.back().get();
}

void ConsentService::CloseView(const IConsentView* view) {
  // Taken out before it is destroyed: its destructor may reach the service again.
  std::unique_ptr<IConsentView> closing;
  const auto found = std::find_if(openViews_.begin(), openViews_.end(),
                                  [view](const std::unique_ptr<IConsentView>& open) { return open.get() == view; });
  // Nothing to do for a null pointer or for a view that ReleaseOpenQuestions has already taken
  // out.
  if (found == openViews_.end()) return;
  closing = std::move(*found);
  openViews_.erase(found);
}

void ConsentService::ReleaseOpenQuestions() {
  // Destroying a view releases the frames waiting on it, which may open or close views.
  while (!openViews_.empty()) {
    // Moved out and popped first, so the list no longer holds the view when it is destroyed at the
    // end of the pass.
    std::unique_ptr<IConsentView> view = std::move(openViews_.back());
    openViews_.pop_back();
  }
}

// The service counts as initialised even without its node; it then has no views or status
// controller from this call and starts no question.
void ConsentService::Initialize() {
  initialized_ = true;
  configNode = Config::ConfigStore::Get<ConsentConfigNode>();
  if (!configNode) {
    VLOG_ERROR_FORMAT("'{0}' is not set up. This is required for {1} to work.", kConfigNode, kService);
    return;
  }
  // On a repeated Initialize the old controller is replaced, so its subscription is dropped while
  // that controller still exists.
  if (consentStatusController) consentStatusController->ConsentStatusChanged.Remove(storeSubscription_);
  consentStatusController = std::make_unique<ConsentStatusController>(configNode->consentStatusDataTypeName);
  // The handler captures this, which is why both Deinitialize and the destructor remove it.
  storeSubscription_ = consentStatusController->ConsentStatusChanged.Add(
      [this](ConsentType type, ConsentStatus status) { consentStatusChanged_.Invoke(type, status); });
  CreateViewsInfos();
  // Comes last because the question needs the controller and the supported types set up above.
  automaticQuestion_ = RunAutomaticQuestion();
}

void ConsentService::Deinitialize() {
  // The view list and the supported types are emptied before the open questions are released, so a
  // new question asked during the release is refused as unsupported. The status controller stays,
  // so GetConsentStatus still answers afterwards.
  consentViewsInfo.clear();
  consentConfigurationView.reset();
  supportedConsentTypes = ConsentType::None;
  if (consentStatusController) consentStatusController->ConsentStatusChanged.Remove(storeSubscription_);
  storeSubscription_ = {};
  initialized_ = false;
  ReleaseOpenQuestions();
}

// Checks the registration without creating a view; OpenView makes a new one for each question. The
// types start as None and are filled in by CreateViewsInfos.
std::optional<ConsentService::ConsentViewInfo> ConsentService::FindView(const std::string& viewTypeName) const {
  if (!engine::TypeRegistry<IConsentView>::Global().Contains(viewTypeName)) {
    VLOG_ERROR_FORMAT("{0} consent view type '{1}' not found. Check '{2}'.", kService, viewTypeName, kConfigNode);
    return std::nullopt;
  }
  return ConsentViewInfo{viewTypeName, ConsentType::None};
}

void ConsentService::CreateViewsInfos() {
  consentViewsInfo.clear();
  supportedConsentTypes = ConsentType::None;
  consentConfigurationView.reset();
  if (configNode->consentTypeViewConfigurations) {
    for (const ConsentTypeViewConfiguration& entry : *configNode->consentTypeViewConfigurations) {
      if (entry.consentViewTypeName.empty()) continue;
      // Entries naming the same view share one info, so the user sees that view once: entries for
      // types A and B with one view name give a single info with the mask A|B.
      auto shared = std::find_if(consentViewsInfo.begin(), consentViewsInfo.end(), [&](const ConsentViewInfo& info) {
        return info.viewTypeName == entry.consentViewTypeName;
      });
      if (shared == consentViewsInfo.end()) {
        std::optional<ConsentViewInfo> found = FindView(entry.consentViewTypeName);
        // FindView has logged the name. The entry's type stays out of supportedConsentTypes unless
        // another entry adds it, so asking for it is refused later.
        if (!found) continue;
        consentViewsInfo.push_back(std::move(*found));
        // push_back may move the elements and invalidate iterators, so the position is taken
        // afresh.
        shared = consentViewsInfo.end() - 1;
      }
      shared->consentTypes |= entry.consentType;
      supportedConsentTypes |= entry.consentType;
    }
  }
  // Sorted after the merging, because a view's priority depends on its complete mask. Views of
  // equal priority keep their configuration order.
  std::stable_sort(consentViewsInfo.begin(), consentViewsInfo.end(), [](const ConsentViewInfo& a, const ConsentViewInfo& b) {
    return PriorityOf(a.consentTypes) < PriorityOf(b.consentTypes);
  });
  if (!configNode->consentManagementViewTypeName.empty()) {
    consentConfigurationView = FindView(configNode->consentManagementViewTypeName);
  }
}

// Takes exactly one type, since a mask could cover types with different statuses. A mask, or a
// service without a controller, gives Unknown.
ConsentStatus ConsentService::GetConsentStatus(ConsentType consentType) {
  if (!IsSingle(consentType)) {
    VLOG_WARNING_FORMAT("{0} {1} invalid '{2}'. {1} method does not support '{2}' parameter in form of bitmask.",
                        kService, "GetConsentStatus", "consentType");
    return ConsentStatus::Unknown;
  }
  return consentStatusController ? consentStatusController->GetConsentStatus(consentType) : ConsentStatus::Unknown;
}

// Accepts a mask, unlike GetConsentStatus, and writes the same status to each single type in it.
// Without a controller the call does nothing.
void ConsentService::SetConsentStatus(ConsentType consentType, ConsentStatus consentStatus) {
  if (!consentStatusController) return;
  for (ConsentType single : kSingleConsentTypes) {
    if (Contains(consentType, single)) consentStatusController->SetConsentStatus(single, consentStatus);
  }
}

// One entry per single type, answered or not, so ApplyConsentStatusChange can look up the earlier
// status of each.
std::vector<ConsentState> ConsentService::Snapshot() {
  std::vector<ConsentState> snapshot;
  for (ConsentType single : kSingleConsentTypes) snapshot.push_back({single, GetConsentStatus(single)});
  return snapshot;
}

// Initialize keeps this task without awaiting it, so a failure is caught and logged here instead
// of staying unnoticed in the task.
engine::Task<void> ConsentService::RunAutomaticQuestion() {
  try {
    co_await AskForConsentAutomatically();
  } catch (const std::exception& error) {
    VLOG_ERROR_FORMAT("{0} {1} failed: {2}", kService, "AskForConsentAutomatically", error.what());
  }
}

engine::Task<void> ConsentService::AskForConsentAutomatically() {
  // Held in the coroutine's own frame, so the flag can still be read after the service is gone.
  const std::shared_ptr<bool> alive = alive_;
  VLOG_INFO_FORMAT("{0} {1}", kService, "AskForConsentAutomatically");
  // Stays without a value when the configuration has no list, and the loop below then filters
  // nothing. With a list it holds the types marked automatic: A marked and B unmarked gives A, and
  // an empty list gives None.
  std::optional<ConsentType> automatic;
  if (configNode->consentTypeViewConfigurations) {
    automatic = ConsentType::None;
    for (const ConsentTypeViewConfiguration& entry : *configNode->consentTypeViewConfigurations) {
      if (entry.askForConsentAutomatically && !entry.consentViewTypeName.empty()) *automatic |= entry.consentType;
    }
  }
  // The statuses are read after this wait, as an answer not yet loaded could pass for Unknown and
  // be asked for again.
  co_await consentStatusController->WaitForInitialization();
  if (!*alive) co_return;

  ConsentType toAsk = ConsentType::None;
  for (ConsentType single : kSingleConsentTypes) {
    if (automatic && !Contains(*automatic, single)) continue;
    if (GetConsentStatus(single) == ConsentStatus::Unknown) toAsk |= single;
  }
  if (toAsk != ConsentType::None) {
    co_await AskForConsentAsync(toAsk);
  }
}

// Either all answers are applied or none: an error from one view returns before
// ApplyConsentStatusChange, so answers already collected from earlier views are dropped too.
engine::Task<ConsentViewResult> ConsentService::AskForConsentAsync(ConsentType consentType) {
  const std::shared_ptr<bool> alive = alive_;
  // One uncovered type refuses the whole request: asking for A and B when the views cover only A
  // leaves B here, and no view opens.
  const ConsentType unsupported = consentType & ~supportedConsentTypes;
  if (unsupported != ConsentType::None) {
    VLOG_ERROR_FORMAT(
        "{0} {1} unable to ask for consent of type '{2}'. Supported consent types are '{3}'. Configure consent views "
        "for missing types in '{4}'.",
        kService, "AskForConsentAsync", ToString(unsupported), ToString(supportedConsentTypes), kConfigNode);
    co_return ConsentViewResult(std::string("Unable to ask for consent. Unsupported consent type."));
  }
  if (consentStatusController) co_await consentStatusController->WaitForInitialization();
  if (!*alive) co_return StoppedResult();
  // Taken once, before the first view opens, so the views and the final comparison work from the
  // same statuses.
  const std::vector<ConsentState> snapshot = Snapshot();
  // A copy: a Deinitialize while a view is open must not change the list being walked.
  const std::vector<ConsentViewInfo> views = consentViewsInfo;

  std::vector<ConsentState> collected;
  for (const ConsentViewInfo& info : views) {
    // Views that cover none of the requested types are passed over.
    if (!Overlaps(info.consentTypes, consentType)) continue;
    VLOG_INFO_FORMAT("{0} {1} for type {2} using view {3}.", kService, "AskForConsentAsync",
                     ToString(info.consentTypes), info.viewTypeName);
    IConsentView* const view = OpenView(info.viewTypeName);
    const OpenViewScope scope{alive, this, view};
    if (view == nullptr) {
      VLOG_ERROR_FORMAT("{0} consent view type '{1}' not found. Check '{2}'.", kService, info.viewTypeName,
                        kConfigNode);
      co_return ConsentViewResult(std::string("Unable to ask for consent. Unsupported consent type."));
    }
    // Tests all the types configured for the view, not just the requested ones, so a wrong entry
    // fails the question even when its type was not asked for.
    const ConsentType lacking = info.consentTypes & ~view->SupportedConsentTypes();
    if (lacking != ConsentType::None) {
      VLOG_ERROR_FORMAT(
          "{0} {1} '{2}' does not support consent types '{3}'. Asking for consent type '{4}' failed. Fix "
          "configuration in '{5}'.",
          kService, "AskForConsentAsync", info.viewTypeName, ToString(lacking), ToString(consentType), kConfigNode);
      co_return ConsentViewResult(std::string("Configuration error. Invalid consent type for view."));
    }

    // The view gets each type it is configured for: a view for A and B shows both even if only A
    // was requested.
    std::vector<ConsentState> shown;
    for (const ConsentState& state : snapshot) {
      if (Contains(info.consentTypes, state.consentType)) shown.push_back(state);
    }
    ConsentViewResult result = co_await view->Show(std::move(shown));
    // The service may have been destroyed while the view was open; from here on its members are
    // used again, so the check must come first.
    if (!*alive) co_return StoppedResult();
    VLOG_INFO([&] { return DescribeResult(info.consentTypes, info.viewTypeName, result); });
    if (result.HasError()) co_return result;
    if (result.ConsentsStates()) {
      collected.insert(collected.end(), result.ConsentsStates()->begin(), result.ConsentsStates()->end());
    }
  }
  ApplyConsentStatusChange(snapshot, collected);
  co_return ConsentViewResult(std::move(collected));
}

// Shows the full snapshot, not a part chosen by type as AskForConsentAsync does. The answers are
// applied only when the view reports no error, and its result goes back to the caller either way.
engine::Task<ConsentViewResult> ConsentService::OpenConsentManagementAsync() {
  const std::shared_ptr<bool> alive = alive_;
  IConsentView* const view = consentConfigurationView ? OpenView(consentConfigurationView->viewTypeName) : nullptr;
  const OpenViewScope scope{alive, this, view};
  if (view == nullptr) co_return ConsentViewResult(std::string("Configuration consent view is not configured."));
  const std::vector<ConsentState> snapshot = Snapshot();
  ConsentViewResult result = co_await view->Show(snapshot);
  if (!*alive) co_return StoppedResult();
  if (!result.HasError() && result.ConsentsStates()) ApplyConsentStatusChange(snapshot, *result.ConsentsStates());
  co_return result;
}

// Compares with the snapshot taken before the views opened, not with the store's present content.
// A type missing from the snapshot counts as Unknown before, so an Unknown answer for it changes
// nothing.
void ConsentService::ApplyConsentStatusChange(const std::vector<ConsentState>& snapshot,
                                              const std::vector<ConsentState>& states) {
  bool changed = false;
  for (const ConsentState& state : states) {
    const auto before = std::find_if(snapshot.begin(), snapshot.end(), [&](const ConsentState& known) {
      return known.consentType == state.consentType;
    });
    const ConsentStatus old = before != snapshot.end() ? before->consentStatus : ConsentStatus::Unknown;
    // An unchanged answer is neither written nor announced; if no answer differs, nothing is
    // saved.
    if (state.consentStatus == old) continue;
    VLOG_INFO_FORMAT("{0} {1} consent type '{2}' status changed from '{3}' to '{4}'.", kService,
                     "ApplyConsentStatusChange", ToString(state.consentType), ToString(old),
                     ToString(state.consentStatus));
    // Written before the event below, so a listener that asks the service for the status reads the
    // store after the write.
    if (consentStatusController) consentStatusController->SetConsentStatus(state.consentType, state.consentStatus);
    consentStatusChanged_.Invoke(state.consentType, state.consentStatus);
    changed = true;
  }
  // The preference store is durable already; a slower store finishes on its own.
  if (changed && consentStatusController) {
    const engine::Task<bool> saving = consentStatusController->SaveConsentStatuses();
  }
}

}  // namespace Velmora::Privacy
