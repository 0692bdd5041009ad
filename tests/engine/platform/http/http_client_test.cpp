/*
 * Runs the HTTP client against a scripted server on the local machine and checks what a caller
 * sees: status, headers, body, error kind, error text and callbacks. Most tests script a route,
 * start a request, run engine frames until the operation is done, then compare the operation with
 * the server's own record of what arrived. Transfers advance only while frames run, so a check
 * placed before the first frame shows what happens inside the call itself. The fixture's server
 * and HTTP system are shared by all steps of a test, so request counts add up from step to step.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/task.h"
#include "engine/core/time.h"
#include "engine/platform/http/http.h"
#include "engine/platform/http/http_system.h"
#include "tests/engine/platform/http/http_test_fixture.h"
#include "tests/support/local_http_server.h"
#include "tests/support/test_world.h"

using namespace engine;
using testsupport::LocalHttpServer;
using testsupport::ScriptedResponse;

namespace {

// Real sockets take wall time, so frames are spaced by real sleeps; the limit only stops a
// broken build from hanging (20 s).

class HttpClientTest : public http_test::HttpTestFixture {};

TEST_F(HttpClientTest, GetReturnsStatusHeadersAndBody) {
  server.Route(
      "GET", "/hello",
      {.headers = {{"X-Trace", "abc-123"}}, .body = "hello there", .contentType = "text/plain; charset=utf-8"});

  // The route is scripted as "/hello" alone; the query plays no part in matching it, yet must
  // reach the server unchanged, which the target check at the end proves.
  auto operation = Finish(Http::Send(HttpRequest::Get(server.url("/hello?lang=ko"))));

  EXPECT_TRUE(operation->isSuccess()) << operation->errorText();
  EXPECT_EQ(operation->error(), HttpErrorKind::None);
  EXPECT_EQ(operation->response().statusCode, 200);
  EXPECT_EQ(operation->response().text(), "hello there");
  // The server sent "X-Trace", so both of these spellings differ from it: header lookup must
  // ignore case.
  EXPECT_EQ(operation->response().GetHeader("x-trace"), "abc-123");
  EXPECT_EQ(operation->response().GetHeader("X-TRACE"), "abc-123");
  EXPECT_EQ(operation->response().contentType(), "text/plain; charset=utf-8");
  EXPECT_FALSE(operation->response().HasHeader("X-Missing"));
  EXPECT_FLOAT_EQ(operation->progress(), 1.0f);
  const auto requests = server.requests();
  // An assertion rather than an expectation, because the next lines index the first element and
  // must not run on an empty list.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, "/hello?lang=ko");
}

TEST_F(HttpClientTest, PostSendsAJsonBodyTheCallerNoLongerHolds) {
  server.Route("POST", "/api/queue", {.body = R"({"ad_units":{}})", .contentType = "application/json"});
  // Big enough to go out over several frames, which shows the transfer owns the body.
  std::string json = R"({"idfa":"00000000-0000-0000-0000-000000000000","pad":")" + std::string(300 * 1024, 'x') + "\"}";

  std::shared_ptr<HttpOperation> operation;
  {
    // The request dies with this block, before any frame has run, so the body, URL and headers
    // sent later must belong to the operation. The outer string stays alive only for the
    // comparison at the end.
    HttpRequest request = HttpRequest::Post(server.url("/api/queue"), json, "application/json");
    request.SetHeader("X-Api-Key", "k1");
    operation = Http::Send(std::move(request));
  }
  Finish(operation);

  ASSERT_TRUE(operation->isSuccess()) << operation->errorText();
  EXPECT_EQ(operation->response().text(), R"({"ad_units":{}})");
  EXPECT_EQ(operation->response().contentType(), "application/json");
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
  EXPECT_EQ(requests[0].header("X-Api-Key"), "k1");
  EXPECT_EQ(requests[0].body, json);
}

TEST_F(HttpClientTest, SendsEachMethodWithItsBody) {
  struct Case {
    const char* method;
    std::string body;
  };
  // Empty bodies are listed on purpose: DELETE and HEAD usually have none, and a POST without one
  // must still go out as a POST with an empty body.
  const std::vector<Case> cases = {
      {"PUT", "put-body"}, {"PATCH", "patch-body"}, {"DELETE", ""}, {"HEAD", ""}, {"POST", ""}};
  for (const Case& c : cases) {
    // HEAD gets no route of its own; it is registered as GET, and the server answers the HEAD
    // request from that. The std::string wrapper makes this compare characters, since comparing
    // two char pointers would compare addresses.
    server.Route(c.method == std::string("HEAD") ? "GET" : c.method, "/thing", {.body = "answer"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    // Built as a GET and then changed, so the method field alone has to decide the verb on the
    // wire.
    HttpRequest request = HttpRequest::Get(server.url("/thing"));
    request.method = c.method;
    request.SetBody(c.body);
    auto operation = Finish(Http::Send(request));
    EXPECT_TRUE(operation->isSuccess()) << operation->errorText();
    // The server's record grows with every case, so the request just made is the last entry, not
    // the first.
    const auto requests = server.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().method, c.method);
    EXPECT_EQ(requests.back().body, c.body);
    // A HEAD response carries the headers of a GET but no body, so its text is empty although the
    // route has one.
    EXPECT_EQ(operation->response().text(), c.method == std::string("HEAD") ? "" : "answer");
  }
}

TEST_F(HttpClientTest, StatusCodesFromFourHundredOnAreHttpErrors) {
  struct Case {
    int status;
    HttpErrorKind kind;
    const char* text;
  };
  // The pairs around the limit matter most: 399 is still no error, while 400 is the first status
  // that becomes one. For errors the text is the status line, and without an error it is empty.
  const std::vector<Case> cases = {{200, HttpErrorKind::None, ""},
                                   {201, HttpErrorKind::None, ""},
                                   {204, HttpErrorKind::None, ""},
                                   {399, HttpErrorKind::None, ""},
                                   {400, HttpErrorKind::Http, "HTTP/1.1 400 Bad Request"},
                                   {404, HttpErrorKind::Http, "HTTP/1.1 404 Not Found"},
                                   {500, HttpErrorKind::Http, "HTTP/1.1 500 Internal Server Error"},
                                   {503, HttpErrorKind::Http, "HTTP/1.1 503 Service Unavailable"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    const std::string path = "/status/" + std::to_string(c.status);
    // A 204 response must not carry a body, so its script has an empty one and the last check
    // expects the same.
    server.Route("GET", path,
                 {.status = c.status,
                  .headers = {{"X-Status", std::to_string(c.status)}},
                  .body = c.status == 204 ? "" : "server says"});
    auto operation = Finish(Http::Send(HttpRequest::Get(server.url(path))));
    EXPECT_EQ(operation->response().statusCode, c.status);
    EXPECT_EQ(operation->error(), c.kind);
    EXPECT_EQ(operation->errorText(), c.text);
    EXPECT_EQ(operation->response().GetHeader("x-status"), std::to_string(c.status));
    // The server's explanation stays readable on an error.
    EXPECT_EQ(operation->response().text(), c.status == 204 ? "" : "server says");
  }
}

TEST_F(HttpClientTest, RedirectIsReadAsIsOrFollowedOnRequest) {
  server.Route("GET", "/old", {.redirectTo = "/new"});
  server.Route("GET", "/new", {.body = "new place"});

  HttpRequest request = HttpRequest::Get(server.url("/old"));
  // With following switched off, a 302 counts as a plain answer: it lies below 400, so there is no
  // error and the caller reads the target from the Location header.
  request.followRedirects = false;
  auto unfollowed = Finish(Http::Send(request));
  EXPECT_EQ(unfollowed->error(), HttpErrorKind::None) << unfollowed->errorText();
  EXPECT_EQ(unfollowed->response().statusCode, 302);
  EXPECT_EQ(unfollowed->response().location(), "/new");
  EXPECT_EQ(unfollowed->response().effectiveUrl, server.url("/old"));
  EXPECT_EQ(server.requestCount(), 1u);

  // The same request object is sent again with one flag changed, so any difference in the outcome
  // comes from that flag.
  request.followRedirects = true;
  auto followed = Finish(Http::Send(request));
  EXPECT_TRUE(followed->isSuccess()) << followed->errorText();
  EXPECT_EQ(followed->response().statusCode, 200);
  EXPECT_EQ(followed->response().text(), "new place");
  EXPECT_EQ(followed->response().effectiveUrl, server.url("/new"));
  // Headers are the final response's, not the redirect's.
  EXPECT_FALSE(followed->response().HasHeader("Location"));
  // One request from the first part, plus two from this one ("/old" and then "/new"), makes three.
  EXPECT_EQ(server.requestCount(), 3u);
}

TEST_F(HttpClientTest, RedirectLoopEndsAsTransportErrorAfterMaxRedirects) {
  // The route points at itself, so only the redirect limit can end the request.
  server.Route("GET", "/loop", {.redirectTo = "/loop"});
  HttpRequest request = HttpRequest::Get(server.url("/loop"));
  request.maxRedirects = 4;

  auto operation = Finish(Http::Send(request));

  EXPECT_EQ(operation->error(), HttpErrorKind::Transport);
  EXPECT_NE(operation->errorText().find("redirects"), std::string::npos) << operation->errorText();
  EXPECT_EQ(server.requestCount(), 5u);  // the first request and four followed redirects
}

TEST_F(HttpClientTest, ClosedPortIsTransportFailureNotHttpStatus) {
  int closedPort = 0;
  {
    // This server exists only to obtain a port number. It is destroyed at the end of the block, so
    // nothing listens there when the request goes out.
    LocalHttpServer gone;
    closedPort = gone.port();
  }
  server.Route("GET", "/missing-route-is-scripted-404", {.status = 404});

  // Both requests are started before either is finished, so a refused connection must not disturb
  // the one running beside it.
  auto refused = Http::Send(HttpRequest::Get("http://127.0.0.1:" + std::to_string(closedPort) + "/x"));
  auto missing = Http::Send(HttpRequest::Get(server.url("/missing-route-is-scripted-404")));
  Finish(refused);
  Finish(missing);

  EXPECT_EQ(refused->error(), HttpErrorKind::Transport);
  // Zero means that no status line ever arrived. That is how a caller tells a dead connection from
  // a server that answered 404.
  EXPECT_EQ(refused->response().statusCode, 0);
  EXPECT_FALSE(refused->errorText().empty());
  EXPECT_EQ(missing->error(), HttpErrorKind::Http);
  EXPECT_EQ(missing->response().statusCode, 404);
}

TEST_F(HttpClientTest, SlowServerEndsAsTimeout) {
  server.Route("GET", "/slow", {.body = "late", .delayMs = 3000});
  HttpRequest request = HttpRequest::Get(server.url("/slow"));
  // The server holds its answer back for 3000 ms, twenty times this limit, so the timeout comes
  // first even on a slow machine. The error text must name the limit that ran out.
  request.timeoutMs = 150;

  auto operation = Finish(Http::Send(request));

  EXPECT_EQ(operation->error(), HttpErrorKind::Timeout);
  EXPECT_NE(operation->errorText().find("150 ms"), std::string::npos) << operation->errorText();
}

TEST_F(HttpClientTest, ConnectionDroppedMidBodyIsTransportError) {
  for (bool chunked : {false, true}) {
    SCOPED_TRACE(chunked ? "chunked" : "with Content-Length");
    // The two framings reveal a cut differently: with Content-Length bytes are missing from the
    // announced total, and with chunked encoding the closing chunk never comes.
    server.Route("GET", "/drop", {.generatedBytes = 256 * 1024, .chunkedEncoding = chunked, .dropConnection = true});
    auto operation = Finish(Http::Send(HttpRequest::Get(server.url("/drop"))));
    EXPECT_EQ(operation->error(), HttpErrorKind::Transport) << operation->errorText();
    // The headers arrived before the connection broke, so the status still reads 200. Callers have
    // to look at error() and cannot judge a transfer by its status alone.
    EXPECT_EQ(operation->response().statusCode, 200);
  }
}

TEST_F(HttpClientTest, MalformedRequestsFailAtOnceAsInvalidRequest) {
  struct Case {
    std::string url;
    // The default values let each row spell out only the part that is malformed.
    std::string method = "GET";
    HttpHeaderList headers{};
    const char* mentions;
  };
  // The rows with a line break matter because CR LF ends a header line in HTTP/1.1: sent as it is,
  // the text after it would become a header of its own, here X-Injected.
  const std::vector<Case> cases = {
      {.url = "not a url", .mentions = "malformed URL"},
      {.url = "", .mentions = "URL is empty"},
      {.url = "http://", .mentions = "malformed URL"},
      {.url = "ftp://127.0.0.1/file.bin", .mentions = "unsupported URL scheme \"ftp\""},
      {.url = "file:///etc/passwd", .mentions = "unsupported URL scheme \"file\""},
      {.url = "javascript:alert(1)", .mentions = "javascript"},
      {.url = server.url("/a\r\nX-Injected: 1"), .mentions = "line break"},
      {.url = server.url("/a"), .method = "GE T", .mentions = "not an HTTP method"},
      {.url = server.url("/a"), .headers = {{"X-Ok", "v\r\nX-Injected: 1"}}, .mentions = "line break"},
      {.url = server.url("/a"), .headers = {{"Bad Name", "v"}}, .mentions = "not a valid header name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url + " " + c.method);
    HttpRequest request = HttpRequest::Get(c.url);
    request.method = c.method;
    request.headers = c.headers;
    auto operation = Http::Send(request);
    // No frame has run since the call, so being done here shows that the request was rejected
    // inside Send.
    ASSERT_TRUE(operation->isDone());
    EXPECT_EQ(operation->error(), HttpErrorKind::InvalidRequest);
    EXPECT_NE(operation->errorText().find(c.mentions), std::string::npos) << operation->errorText();
  }
  // A few frames give a wrongly queued request the chance to reach the server before the count is
  // checked.
  world.Frames(3);
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_EQ(http.activeCount(), 0u);
}

TEST_F(HttpClientTest, RequestStartedOffTheMainThreadIsRefused) {
  server.Route("GET", "/a", {.body = "a"});
  std::shared_ptr<HttpOperation> operation;
  std::thread worker([&] { operation = Http::Send(HttpRequest::Get(server.url("/a"))); });
  // Joining also makes the worker's write to the pointer visible here, so it can be read without a
  // lock.
  worker.join();

  // Even a refused request returns an operation that is already done, so callers need no null
  // check for this case.
  ASSERT_TRUE(operation->isDone());
  EXPECT_EQ(operation->error(), HttpErrorKind::InvalidRequest);
  EXPECT_TRUE(world.log().Contains(LogType::Error, "Http: the request to " + server.url("/a") +
                                                       " was started off the main thread; post it to the main thread "
                                                       "(MainThreadDispatcher::Post)"));
  EXPECT_EQ(http.activeCount(), 0u);
}

TEST_F(HttpClientTest, CompletionsRunOnTheMainThreadInsideTheFrameDispatch) {
  // Records which frame phase is running; added before the HTTP system, so its OnDispatch
  // has run when the HTTP system's does.
  struct PhaseProbe : IEngineSystem {
    const char* phase = "outside a frame";
    void OnFrameStart() override { phase = "frame start"; }
    void OnDispatch() override { phase = "dispatch"; }
    void OnRender() override { phase = "render"; }
    void OnFrameEnd() override { phase = "outside a frame"; }
  } probe;
  // The fixture has already added its HTTP system, so it is taken out and put back behind the
  // probe. In the other order the probe would still say "frame start" when the callbacks run.
  world.loop().RemoveSystem(&http);
  world.loop().AddSystem(&probe);
  world.loop().AddSystem(&http);

  // The margin must outlast a slow first connection (sanitizer builds take a few hundred ms).
  server.Route("GET", "/a", {.body = "a", .delayMs = 400});
  server.Route("GET", "/b", {.body = "b"});
  struct Seen {
    std::string url;
    std::thread::id thread;
    std::string phase;
  };
  std::vector<Seen> seen;
  // The delayed route is started first and the quick one second, so the order seen at the end can
  // only come from completion, not from the order of the calls.
  std::vector<std::shared_ptr<HttpOperation>> operations = {Http::Send(HttpRequest::Get(server.url("/a"))),
                                                            Http::Send(HttpRequest::Get(server.url("/b")))};
  for (auto& operation : operations) {
    operation->OnCompleted([&](const HttpOperation& done) {
      seen.push_back({done.url(), std::this_thread::get_id(), probe.phase});
    });
  }
  operations.clear();  // the system keeps running operations alive
  // No frame has run yet, so neither adding a callback nor dropping the last outside pointer may
  // have delivered anything.
  EXPECT_TRUE(seen.empty());

  ASSERT_TRUE(FramesUntil([&] { return seen.size() == 2; }));
  // Two more frames would reveal a callback that is delivered a second time.
  world.Frames(2);
  ASSERT_EQ(seen.size(), 2u);  // once each
  for (const Seen& s : seen) {
    EXPECT_EQ(s.thread, std::this_thread::get_id()) << s.url;
    EXPECT_EQ(s.phase, "dispatch") << s.url;
  }
  EXPECT_EQ(seen[0].url, server.url("/b"));  // the quick one first
  // The probe is a local object and the loop was given its address, so it has to leave the loop
  // before it goes out of scope.
  world.loop().RemoveSystem(&probe);
}

TEST_F(HttpClientTest, CallbackAddedAfterCompletionRunsAtOnceAndAThrowingOneIsLogged) {
  server.Route("GET", "/a", {.body = "a"});
  auto operation = Http::Send(HttpRequest::Get(server.url("/a")));
  int later = 0;
  // The throwing callback is registered first. The second one still running shows that the
  // exception is caught around a single callback and neither stops the rest nor escapes into the
  // frame.
  operation->OnCompleted([](const HttpOperation&) { throw std::runtime_error("handler bug"); });
  operation->OnCompleted([&](const HttpOperation&) { ++later; });
  Finish(operation);
  EXPECT_EQ(later, 1);
  EXPECT_TRUE(world.log().Contains(LogType::Error,
                                   "Http: a completion callback for " + server.url("/a") + " threw: handler bug"));

  int afterwards = 0;
  // The sum checks two things at once: one successful call gives 1, a second call would give 2,
  // and a failed result would add 100.
  operation->OnCompleted([&](const HttpOperation& done) { afterwards += done.isSuccess() ? 1 : 100; });
  EXPECT_EQ(afterwards, 1);
}

TEST_F(HttpClientTest, AbortEndsARunningRequestAsCanceledAtOnce) {
  server.Route("GET", "/slow", {.body = "late", .delayMs = 3000});
  auto operation = Http::Send(HttpRequest::Get(server.url("/slow")));
  std::vector<HttpErrorKind> delivered;
  operation->OnCompleted([&](const HttpOperation& done) { delivered.push_back(done.error()); });
  // Waiting until the server has seen the request makes sure that Abort hits a transfer in flight,
  // not one that has yet to start.
  ASSERT_TRUE(FramesUntil([&] { return server.requestCount() == 1; }));

  operation->Abort();

  // No frame runs between Abort and this line, so the callback must have been called from within
  // Abort.
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0], HttpErrorKind::Canceled);
  EXPECT_TRUE(operation->isDone());
  EXPECT_EQ(http.activeCount(), 0u);
  // Aborting a finished operation has to do nothing: the callback count stays at one, even after
  // more frames.
  operation->Abort();
  world.Frames(3);
  EXPECT_EQ(delivered.size(), 1u);
}

TEST_F(HttpClientTest, ShuttingDownTheSystemCancelsWhatIsRunning) {
  server.Route("GET", "/slow", {.body = "late", .delayMs = 3000});
  // The result and the operation are declared outside the block because the callback writes while
  // the inner system is being destroyed, and both are read afterwards.
  HttpErrorKind delivered = HttpErrorKind::None;
  std::shared_ptr<HttpOperation> operation;
  {
    HttpSystem inner;
    // Once added, the inner system is the current one, so the next Send goes to it and not to the
    // fixture's.
    world.loop().AddSystem(&inner);
    EXPECT_EQ(HttpSystem::Current(), &inner);
    operation = Http::Send(HttpRequest::Get(server.url("/slow")));
    operation->OnCompleted([&](const HttpOperation& done) { delivered = done.error(); });
    world.Frames(2);
  }
  // Destroying the inner system makes the fixture's system current again.
  EXPECT_EQ(HttpSystem::Current(), &http);
  EXPECT_TRUE(operation->isDone());
  EXPECT_EQ(delivered, HttpErrorKind::Canceled);
  world.Frames(2);  // the destroyed system left the loop
}

// Both parameters are references, and a coroutine keeps only the reference across its suspensions,
// so the server and the vector must outlive the task.
Task<std::string> Exchange(const LocalHttpServer& server, std::vector<std::thread::id>& threads) {
  HttpResult queue =
      co_await Http::SendAsync(HttpRequest::Post(server.url("/api/queue"), R"({"n":1})", "application/json"));
  threads.push_back(std::this_thread::get_id());
  // This path is never scripted, so the server answers 404. The error comes back inside the result
  // instead of as an exception, and the coroutine simply carries on.
  HttpResult event = co_await Http::SendAsync(HttpRequest::Get(server.url("/api/missing")));
  threads.push_back(std::this_thread::get_id());
  co_return queue.response.text() + "|" + std::to_string(event.response.statusCode) + "|" +
      std::string(ToString(event.error));
}

TEST_F(HttpClientTest, TaskFormIsAwaitedFromATaskAndCarriesErrorsInItsResult) {
  server.Route("POST", "/api/queue", {.body = "queued"});
  std::vector<std::thread::id> threads;

  Task<std::string> exchange = Exchange(server, threads);
  // The first co_await suspends until the response is in, and no frame has run, so the task must
  // still be open.
  EXPECT_FALSE(exchange.IsCompleted());
  ASSERT_TRUE(FramesUntil([&] { return exchange.IsCompleted(); }));

  ASSERT_FALSE(exchange.IsFaulted());
  EXPECT_EQ(exchange.GetResult(), "queued|404|Http");
  // One entry per co_await: after both, the coroutine has to resume on the thread that runs the
  // frames.
  ASSERT_EQ(threads.size(), 2u);
  for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
  ASSERT_EQ(server.requestCount(), 2u);
  EXPECT_EQ(server.requests()[0].body, R"({"n":1})");
}

// A plain TEST, because the fixture brings an HTTP system of its own and this case needs none to
// exist.
TEST(HttpWithoutSystemTest, RequestFailsAtOnceWithALoggedError) {
  testsupport::TestWorld world;
  ASSERT_EQ(HttpSystem::Current(), nullptr);

  auto operation = Http::Send(HttpRequest::Get("http://127.0.0.1:1/x"));
  Task<HttpResult> task = Http::SendAsync(HttpRequest::Get("http://127.0.0.1:1/y"));

  ASSERT_TRUE(operation->isDone());
  EXPECT_EQ(operation->error(), HttpErrorKind::InvalidRequest);
  // The task form must be complete without a frame as well, or a coroutine awaiting it would never
  // be resumed.
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.GetResult().error, HttpErrorKind::InvalidRequest);
  EXPECT_TRUE(
      world.log().Contains(LogType::Error,
                           "Http: no HttpSystem is running, so the request to http://127.0.0.1:1/x cannot start; "
                           "create one and add it to the engine loop (loop.AddSystem(&http))"));
}

}  // namespace
