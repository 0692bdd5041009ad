/*
 * Resolves an ad click to an address the device can open. ExecuteClick requests the click URL,
 * picks either the redirect's target or the URL itself, and passes it through StoreAddressFor
 * before opening it. An empty address from there ends the click with false, as does a request
 * without an answer.
 */
#include "framework/crosspromo/redirect_and_open_store_click_target.h"

#include <algorithm>
#include <cctype>

#include "engine/core/type_registry.h"
#include "engine/platform/http/http.h"
#include "engine/platform/url_opener.h"

namespace Velmora::CrossPromo {
namespace {
const engine::TypeRegistration<IClickTarget, RedirectAndOpenStoreClickTarget> kRegistration(
    "RedirectAndOpenStoreClickTarget");

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

}  // namespace

std::string RedirectAndOpenStoreClickTarget::StoreAddressFor(std::string_view target) {
  // This check has to come first: the code below uses the colon's position untested and steps over
  // "://" by adding 3.
  if (!engine::UrlOpener::RefusalReason(target).empty()) return {};
  const std::size_t colon = target.find(':');
  const std::string scheme = Lower(target.substr(0, colon));
  if (scheme != "http" && scheme != "https") return std::string(target);
  // After "scheme://": the authority ends at the first '/', '?' or '#'.
  const std::size_t authorityStart = colon + 3;
  const std::size_t authorityEnd = target.find_first_of("/?#", authorityStart);
  std::string_view authority = target.substr(authorityStart, authorityEnd - authorityStart);
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (const std::size_t port = authority.find(':'); port != std::string_view::npos) authority = authority.substr(0, port);
  if (Lower(authority).find(kStoreWebHost) == std::string::npos) return std::string(target);
  std::string query;
  if (const std::size_t question = target.find('?'); question != std::string_view::npos) {
    const std::size_t fragment = target.find('#', question);
    query = std::string(target.substr(question, fragment - question));
  }
  return "market://details" + query;
}

engine::Task<bool> RedirectAndOpenStoreClickTarget::ExecuteClick(AdUnit /*adUnit*/, DisplayedAdInfo info) {
  if (info.clickTrackingUrl.empty()) co_return false;
  engine::HttpRequest request = engine::HttpRequest::Get(info.clickTrackingUrl);
  // With automatic following on, the 302 and its Location would not be seen here.
  request.followRedirects = false;
  const engine::HttpResult result = co_await engine::Http::SendAsync(std::move(request));
  if (result.response.statusCode == 0) co_return false;
  const std::string target = result.response.statusCode == 302 ? result.response.location() : info.clickTrackingUrl;
  const std::string address = StoreAddressFor(target);
  if (address.empty()) co_return false;
  co_return engine::UrlOpener::OpenURL(address);
}

}  // namespace Velmora::CrossPromo
