/*
 * Tests how AssetsDownloadManager shares, orders and limits downloads of ad files, using a local
 * server that counts requests. Ads are queued by URL, frames are run until the transfer ends, and
 * the local path then appears in each waiting ad. A limit of zero active downloads holds requests
 * in the queue, which lets the tests look at priorities before anything is sent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/crosspromo/assets_download_manager.h"
#include "tests/framework/crosspromo/cross_promo_fixture.h"
#include "tests/support/test_files.h"

namespace {

using namespace crosspromo_test;
using engine::LogType;
using Velmora::CrossPromo::AdData;
using Velmora::CrossPromo::AssetsDownloadManager;

class CrossPromoDownloadsTest : public CrossPromoFixture {
 protected:
  std::shared_ptr<AdData> Ad(const std::string& name) {
    auto ad = std::make_shared<AdData>();
    ad->internalIdentifier = name;
    return ad;
  }

  // Takes a lookup instead of a pointer to the service. As a member of the derived class it is
  // destroyed before the fixture's assets.
  AssetsDownloadManager downloads{[this] { return assets.get(); }};
};

TEST_F(CrossPromoDownloadsTest, AdsSharingAFileCauseOneDownloadAndAllReceiveItsPath) {
  server.Route("GET", "/shared.mp4", {.body = "shared video"});
  const std::string url = server.url("/shared.mp4");
  auto first = Ad("first");
  auto second = Ad("second");
  // The flag selects the field to fill: true for localContentAssetUrl, false for
  // localHostAssetUrl, as the late ad below shows.
  downloads.QueueAssetDownload(url, true, first, 2);
  downloads.QueueAssetDownload(url, true, second, 2);
  ASSERT_TRUE(FramesUntil([&] { return !second->localContentAssetUrl.empty(); }));
  EXPECT_EQ(first->localContentAssetUrl, second->localContentAssetUrl);
  EXPECT_EQ(testsupport::ReadFile(first->localContentAssetUrl), "shared video");
  EXPECT_TRUE(first->localHostAssetUrl.empty());
  EXPECT_EQ(server.requestCount(), 1u);
  // Logged once for the file, not once for each ad that receives it.
  EXPECT_EQ(Count(LogType::Log, "[CP] Received asset " + url + " " + first->localContentAssetUrl), 1);

  auto late = Ad("late");
  downloads.QueueAssetDownload(url, false, late, 2);
  EXPECT_EQ(late->localHostAssetUrl, first->localContentAssetUrl) << "a finished file is handed over at once";
  EXPECT_EQ(server.requestCount(), 1u);
  EXPECT_EQ(downloads.ActiveDownloads(), 0);
}

TEST_F(CrossPromoDownloadsTest, AFileWantedAgainWhilePendingMovesForward) {
  // With no slot free the request stays pending, so its priority can be read and the server sees
  // nothing.
  downloads.SetMaximumActiveDownloads(0);
  const std::string url = server.url("/later.mp4");
  downloads.QueueAssetDownload(url, true, Ad("a"), 2);
  EXPECT_TRUE(downloads.IsQueued(url));
  EXPECT_FLOAT_EQ(downloads.PendingPriority(url), 2.0f);
  downloads.QueueAssetDownload(url, true, Ad("b"), 2);
  // The second request moves the file from 2 to 1, and smaller numbers start earlier.
  EXPECT_FLOAT_EQ(downloads.PendingPriority(url), 1.0f);
  EXPECT_EQ(downloads.FindRequest(url)->elements.size(), 2u);
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(CrossPromoDownloadsTest, TheSmallestPriorityStartsFirstAndEqualOnesInArrivalOrder) {
  // The delay keeps the started transfer running while the checks below look at the queue.
  server.Route("GET", "/x", {.body = "x", .delayMs = 200});
  server.Route("GET", "/y", {.body = "y", .delayMs = 200});
  server.Route("GET", "/z", {.body = "z", .delayMs = 200});
  downloads.SetMaximumActiveDownloads(0);
  downloads.QueueAssetDownload(server.url("/x"), true, Ad("x"), 2);
  downloads.QueueAssetDownload(server.url("/y"), true, Ad("y"), 1);
  downloads.QueueAssetDownload(server.url("/z"), true, Ad("z"), 1);
  downloads.SetMaximumActiveDownloads(1);
  // One slot is open for x at 2, y and z at 1 and w at 5. The smallest number wins and y came
  // before z, so y starts and the others wait.
  downloads.QueueAssetDownload(server.url("/w"), true, Ad("w"), 5);
  EXPECT_FALSE(downloads.IsQueued(server.url("/y")));
  EXPECT_TRUE(downloads.FindRequest(server.url("/y"))->isBeingDownloaded);
  EXPECT_TRUE(downloads.IsQueued(server.url("/z")));
  EXPECT_TRUE(downloads.IsQueued(server.url("/x")));
  EXPECT_EQ(downloads.ActiveDownloads(), 1);

  downloads.StopAllDownloads();
  EXPECT_FALSE(downloads.IsQueued(server.url("/z")));
  ASSERT_TRUE(FramesUntil([&] { return downloads.ActiveDownloads() == 0; }));
  // Gives a download that was started by mistake time to reach the server; the count must stay at
  // the one request for y.
  RunSeconds(0.1);
  EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(CrossPromoDownloadsTest, AFailedFileIsLoggedAndNotTriedAgain) {
  server.Route("GET", "/broken.mp4", {.status = 404, .body = "gone"});
  const std::string url = server.url("/broken.mp4");
  auto ad = Ad("a");
  downloads.QueueAssetDownload(url, true, ad, 2);
  ASSERT_TRUE(FramesUntil([&] { return downloads.HasFailed(url); }));
  EXPECT_EQ(Count(LogType::Error, "[CP] Could not download asset " + url), 1);
  // A failed URL is remembered, so another ad asking for it causes no second request.
  downloads.QueueAssetDownload(url, true, Ad("b"), 2);
  RunSeconds(0.1);
  EXPECT_EQ(server.requestCount(), 1u);
  EXPECT_TRUE(ad->localContentAssetUrl.empty());
  EXPECT_EQ(downloads.ActiveDownloads(), 0);
}

TEST_F(CrossPromoDownloadsTest, WithoutAnAssetsServiceEachDownloadFailsWithItsLog) {
  AssetsDownloadManager orphan{[] { return nullptr; }};
  const std::string url = server.url("/none.mp4");
  orphan.QueueAssetDownload(url, true, Ad("a"), 2);
  // No frame has run since the call, so the failure is reported within it.
  EXPECT_EQ(Count(LogType::Error, "[CP] Could not download asset " + url), 1);
  // A failed start must not keep its slot occupied.
  EXPECT_EQ(orphan.ActiveDownloads(), 0);
}

}  // namespace
