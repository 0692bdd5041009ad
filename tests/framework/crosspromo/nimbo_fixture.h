#pragma once
// The service with the house-ad connector against a local server that plays the house-ad
// server: "api/queue" and "api/event" under the node's service URL.
#include <string>

#include <nlohmann/json.hpp>

#include "tests/framework/crosspromo/cross_promo_fixture.h"

namespace crosspromo_test {

inline constexpr const char* kZeroIdfa = "00000000-0000-0000-0000-000000000000";
inline constexpr const char* kAppId = "com.StudioPennow.Marudo3D";

class NimboFixture : public CrossPromoFixture {
 protected:
  NimboFixture() { CrossPromoNode("NimboWaterfallSource"); }

  // The connector's node pointed at the local server, with these values on top.
  void NimboNode(nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json node = {{"version", 1},
                           {"serviceUrl", server.url("/base/path")},
                           {"bannerHtmlContainer", server.url("/test/banner.html")}};
    node.update(extra);
    Node("CrossPromo.Nimbo", node);
  }

  // One element of a queue answer for the promoted app, its files on the local server.
  nlohmann::json Element(const std::string& app, const std::string& impressionUrl = "") const {
    return {{"app_id", app},
            {"app_name", "Game " + app},
            {"click_url", server.url("/click/" + app)},
            {"impression_url", impressionUrl},
            {"app_type", "game"},
            {"assets",
             {{"standard", server.url("/files/" + app + "/320x50.png")},
              {"ipad", server.url("/files/" + app + "/728x90.png")},
              {"video", server.url("/files/" + app + "/video.mp4")},
              {"html", server.url("/files/" + app + "/page.html")}}}};
  }

  nlohmann::json QueueAnswer(const std::string& app = kAppId) const {
    return {{"app", app},
            {"ad_units",
             {{"banner", {Element("com.b1"), Element("com.b2")}},
              {"video", {Element("com.v1")}},
              {"interstitial", {Element("com.i1")}},
              {"rewarded", {Element("com.r1")}}}}};
  }

  void AnswerQueue(const nlohmann::json& body, int status = 200) {
    server.Route("POST", "/api/queue", {.status = status, .body = body.dump(), .contentType = "application/json"});
  }

  nlohmann::json QueueRequestBody(std::size_t index = 0) const {
    auto requests = RequestsTo("/api/queue");
    return nlohmann::json::parse(requests.at(index).body);
  }
};

}  // namespace crosspromo_test
