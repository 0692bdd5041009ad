#pragma once
// What a consent view answers: the states after the player's answer, or an error text (and
// then no states at all).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/privacy/consent_state.h"

namespace Velmora::Privacy {

class ConsentViewResult {
 public:
  explicit ConsentViewResult(std::vector<ConsentState> states) : consentsStates_(std::move(states)) {}
  explicit ConsentViewResult(std::string error) : error_(std::move(error)) {}

  const std::optional<std::string>& Error() const { return error_; }
  const std::optional<std::vector<ConsentState>>& ConsentsStates() const { return consentsStates_; }
  bool HasError() const { return error_.has_value(); }

 private:
  std::optional<std::string> error_;
  std::optional<std::vector<ConsentState>> consentsStates_;
};

}  // namespace Velmora::Privacy
