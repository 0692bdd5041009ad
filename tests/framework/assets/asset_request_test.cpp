/*
 * Tests the end of an asset request's life: what finishing records, the order in which it notifies
 * listeners, and that a finished request refuses to start again. No server or frame loop is
 * involved, so everything checked here happens inside the calls themselves.
 */
#include "framework/assets/asset_request.h"

#include <gtest/gtest.h>

#include "framework/assets/asset_file_download_request.h"
#include "framework/assets/texture_request.h"
#include "tests/support/log_capture.h"

namespace {

using engine::LogType;
using Velmora::Assets::AssetFileDownloadRequest;
using Velmora::Assets::AssetRequestState;
using Velmora::Assets::AssetsRequestStatusCode;
using Velmora::Assets::TextureRequest;

TEST(AssetRequestTest, FinishingWithoutAnErrorTextIsAnUnknownError) {
  testsupport::LogCapture log;
  TextureRequest request;
  int finished = 0;
  std::vector<float> progress;
  request.Finished.Add([&](TextureRequest& r) {
    ++finished;
    EXPECT_TRUE(r.IsDone) << "raised after the base finishing step";
  });
  request.ProgressUpdated.Add([&](TextureRequest& r) { progress.push_back(r.Progress()); });
  request.State = AssetRequestState::Loading;
  // Error is still unset, so finishing has to supply both the text and the status code. It also
  // returns State from Loading to Idle and reports progress once, at 1.
  request.Finish(false);
  EXPECT_EQ(request.Error, "Unknown texture request error.");
  EXPECT_EQ(request.StatusCode, AssetsRequestStatusCode::UnknownError);
  EXPECT_EQ(request.State, AssetRequestState::Idle);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(progress, std::vector<float>{1.0f});
  EXPECT_TRUE(log.Contains(LogType::Error, "Asset request finished with an unknown error."));

  TextureRequest succeeded;
  succeeded.Finish(true);
  EXPECT_TRUE(succeeded.IsSuccessful);
  EXPECT_TRUE(log.Contains(LogType::Log, "Asset request has been completed."));
}

TEST(AssetRequestTest, AFinishedFileRequestCannotStartAgain) {
  testsupport::LogCapture log;
  const auto request = AssetFileDownloadRequest::ForCachedFile("Temp/a_1", 1);
  // Completes the request as a cached file would, with no download, yet it counts as finalized
  // just the same.
  request->FinishWithoutTransfer(true);
  request->StartDownload();
  EXPECT_TRUE(log.Contains(LogType::Error, "The download process has already been finalized."));

  // An unsafe path fails the transfer at once; starting it a second time is refused.
  const auto unsafe = AssetFileDownloadRequest::Create("http://127.0.0.1:9/x", "../x", 1, 1000, true);
  bool failed = false;
  // The failure callback runs before StartDownload returns, which is why the flag can be read on
  // the next line.
  unsafe->StartDownload({}, {}, [&](const auto&) { failed = true; });
  EXPECT_TRUE(failed);
  unsafe->StartDownload();
  EXPECT_TRUE(log.Contains(LogType::Error, "The download process has already been finalized."));
  // One message from each request: the first start of the unsafe one must fail without logging
  // this text.
  EXPECT_EQ(log.Count(LogType::Error, "The download process has already been finalized."), 2);
}

}  // namespace
