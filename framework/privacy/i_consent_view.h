#pragma once
// A consent dialog. The consent service makes a fresh one for every question (views register
// by name in engine::TypeRegistry<IConsentView>, the name the consent configuration uses),
// shows it with the current state of every single type it asks about, in ascending type
// order, and keeps it alive until the returned task completes or the service stops (a view
// dropped unanswered must drop what would complete its task, so that the question's waiting
// coroutines are released). Main thread only.
#include <vector>

#include "engine/core/task.h"
#include "framework/privacy/consent_state.h"
#include "framework/privacy/consent_type.h"
#include "framework/privacy/consent_view_result.h"

namespace Velmora::Privacy {

class IConsentView {
 public:
  virtual ~IConsentView() = default;

  virtual ConsentType SupportedConsentTypes() const = 0;
  // The states after the player's answer, or an error result.
  virtual engine::Task<ConsentViewResult> Show(std::vector<ConsentState> states) = 0;
};

}  // namespace Velmora::Privacy
