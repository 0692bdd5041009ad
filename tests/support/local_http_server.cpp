#include "tests/support/local_http_server.h"

#include <httplib.h>
#include <strings.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace testsupport {
namespace {

// cpp-httplib listens with a backlog of 5: a burst of connections beyond that has its SYNs
// dropped and retried a second later. Listening again on the bound socket widens it.
class WideBacklogServer : public httplib::Server {
 public:
  // Call only after the bind has succeeded, since before that there is no socket to listen on.
  void WidenBacklog() { ::listen(svr_sock_, SOMAXCONN); }
};

}  // namespace

std::string RecordedRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    // Header names compare without case. The lengths are compared first because strncasecmp looks
    // only at the given count, so "Content" would otherwise match "Content-Length".
    if (key.size() == name.size() && ::strncasecmp(key.data(), name.data(), name.size()) == 0) return value;
  }
  // An absent header therefore reads the same as one sent with an empty value.
  return {};
}

LocalHttpServer::LocalHttpServer(LocalHttpServerSettings settings) : server_(std::make_unique<WideBacklogServer>()) {
  // A pool of zero workers would accept connections and never answer them, so 0 becomes 1.
  const std::size_t threads = std::max<std::size_t>(1, settings.threads);
  server_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  // Bounds how long an idle kept-alive connection can hold up the destructor.
  server_->set_keep_alive_timeout(1);
  // Headers and body go out in separate writes; with Nagle on, every answer on a reused
  // connection would wait ~40 ms for the client's delayed ACK.
  server_->set_tcp_nodelay(true);
  auto handler = [this](const httplib::Request& request, httplib::Response& response) { Handle(request, response); };
  // httplib sends HEAD requests to the Get handlers too, so HEAD reaches Handle without a
  // registration of its own.
  server_->Get(".*", handler);
  server_->Post(".*", handler);
  server_->Put(".*", handler);
  server_->Patch(".*", handler);
  server_->Delete(".*", handler);
  server_->Options(".*", handler);
  port_ = server_->bind_to_any_port("127.0.0.1");
  // Throwing here is still simple: no thread has been started, so there is none to join.
  if (port_ <= 0) throw std::runtime_error("LocalHttpServer: could not bind a port on 127.0.0.1");
  static_cast<WideBacklogServer&>(*server_).WidenBacklog();
  // Bound before the thread starts, so connections made right away wait in the backlog.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() does nothing to a server that is not running yet, so a server destroyed right
  // after construction would accept forever.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttpServer::~LocalHttpServer() {
  {
    // Setting the flag under the mutex keeps a handler that is just about to wait in Sleep from
    // missing the notification.
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  stopping_.notify_all();
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string LocalHttpServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

// A second call for the same method and path replaces the first. Requests already being answered
// keep the copy of the script they took.
void LocalHttpServer::Route(std::string method, std::string path, ScriptedResponse response) {
  std::lock_guard lock(mutex_);
  routes_[{std::move(method), std::move(path)}] = std::move(response);
}

std::vector<RecordedRequest> LocalHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::size_t LocalHttpServer::requestCount() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

// Byte i is 'a' + i % 26, so 28 bytes read "abc...xyzab" and a reader can work out the expected
// byte at any offset.
std::string LocalHttpServer::PatternBody(std::size_t size) {
  std::string body(size, '\0');
  for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<char>('a' + i % 26);
  return body;
}

// Returns true when the full time has passed and false once the server is stopping. The wait
// releases the mutex, so other handlers go on meanwhile.
bool LocalHttpServer::Sleep(int milliseconds) {
  std::unique_lock lock(mutex_);
  return !stopping_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return stopped_; });
}

void LocalHttpServer::Handle(const httplib::Request& request, httplib::Response& response) {
  RecordedRequest record;
  record.method = request.method;
  record.path = request.path;
  record.target = request.target;
  record.headers.assign(request.headers.begin(), request.headers.end());
  record.body = request.body;

  ScriptedResponse script;
  bool found = false;
  {
    std::lock_guard lock(mutex_);
    // Recorded before the lookup, so requests that end in a 404 or a cut delay count as well.
    requests_.push_back(std::move(record));
    auto it = routes_.find({request.method, request.path});
    // A route made for HEAD itself wins; otherwise the GET route answers.
    if (it == routes_.end() && request.method == "HEAD") it = routes_.find({"GET", request.path});
    if (it != routes_.end()) {
      // Copied so the lock can be dropped before the delay: Sleep takes the same mutex.
      script = it->second;
      found = true;
    }
  }
  if (!found) {
    response.status = 404;
    response.set_content("no route for " + request.method + " " + request.path, "text/plain");
    return;
  }
  if (script.delayMs > 0 && !Sleep(script.delayMs)) {
    response.status = 503;
    return;
  }

  response.status = script.status;
  for (const auto& [name, value] : script.headers) response.set_header(name.c_str(), value);
  if (!script.redirectTo.empty()) {
    // A redirect needs a 3xx status: a script with 200 goes out as 302, while 307 stays 307.
    if (response.status < 300 || response.status >= 400) response.status = 302;
    response.set_header("Location", script.redirectTo);
  }

  if (script.generatedBytes == 0 && !script.dropConnection && !script.chunkedEncoding) {
    response.set_content(script.body, script.contentType.c_str());
    return;
  }

  // The providers run after Handle has returned and its locals are gone, so they share ownership
  // of the body.
  auto data = std::make_shared<const std::string>(script.generatedBytes > 0 ? PatternBody(script.generatedBytes)
                                                                            : std::move(script.body));
  const std::size_t total = data->size();
  // A dropped answer stops halfway: of 1000 bytes, 500 are sent.
  const std::size_t limit = script.dropConnection ? total / 2 : total;
  const std::size_t chunk = std::max<std::size_t>(1, script.chunkBytes);
  const int chunkDelayMs = script.chunkDelayMs;
  const bool drop = script.dropConnection;
  // Returning false from a provider makes the server close the connection at once.
  auto writePiece = [this, data, limit, chunk, chunkDelayMs](std::size_t offset, httplib::DataSink& sink) {
    if (offset > 0 && chunkDelayMs > 0 && !Sleep(chunkDelayMs)) return false;
    // Both callers check offset < limit first, so the subtraction cannot wrap. With limit 10 and
    // chunk 4 the pieces are 4, 4 and 2 bytes.
    const std::size_t size = std::min(chunk, limit - offset);
    return sink.write(data->data() + offset, size);
  };
  if (script.chunkedEncoding) {
    response.set_chunked_content_provider(script.contentType,
                                          [writePiece, limit, drop](std::size_t offset, httplib::DataSink& sink) {
                                            if (offset >= limit) {
                                              // Ending without done() leaves out the closing
                                              // chunk, which is how the client can tell that the
                                              // body was cut.
                                              if (drop) return false;
                                              sink.done();
                                              return true;
                                            }
                                            return writePiece(offset, sink);
                                          });
  } else {
    // The announced length is the full total even when limit is half of it, so a client sees a
    // dropped body as too short.
    response.set_content_provider(total, script.contentType,
                                  [writePiece, limit](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    if (offset >= limit) return false;
                                    return writePiece(offset, sink);
                                  });
  }
}

}  // namespace testsupport
