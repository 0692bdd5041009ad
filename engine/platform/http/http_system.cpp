/*
 * Runs HTTP transfers on one libcurl multi handle, stepped without blocking from OnDispatch. Send
 * and Download both end in Start, which validates the request, configures an easy handle and files
 * a Transfer in transfers_ under that handle. During curl_multi_perform libcurl calls the
 * Transfer's static callbacks, which collect headers and body or pass the body to a file writer. A
 * finished transfer leaves the map, FinishResult turns libcurl's code and the status into an
 * HttpResult, and the operation completes last. Abort and the destructor also detach the transfer
 * first and complete the operation last, as Canceled.
 */
#include "engine/platform/http/http_system.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/engine_loop.h"
#include "engine/core/main_thread_dispatcher.h"
#include "engine/platform/http/file_download_writer.h"

namespace engine {
namespace {

// Set by the constructor, which saves the former value in previous_ for the destructor to restore,
// so nested systems unwind in reverse order.
HttpSystem* g_current = nullptr;
// Caps the up-front reservation, not the body: a larger body still arrives whole and grows the
// vector as it comes.
constexpr curl_off_t kMaxBodyReserve = 64 * 1024 * 1024;
// Of a download's error page only this much is kept, for the log: the page is not the file,
// and a server may send hundreds of megabytes of it.
constexpr std::size_t kMaxDownloadErrorBody = 16 * 1024;

// curl_global_init is per process while several HttpSystems may be constructed, hence the
// once_flag. A failure is logged once and not retried.
void GlobalInitOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) {
      Debug::LogError(std::string("Http: libcurl could not be initialised (") + curl_easy_strerror(code) +
                      "); every request will fail. Check the libcurl and OpenSSL installation.");
    }
  });
}

bool IsTokenChar(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  // strchr also finds the terminating NUL of its string, so '\0' has to be excluded separately.
  return std::strchr("!#$%&'*+-.^_`|~", c) != nullptr && c != '\0';
}

bool IsToken(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenChar); }

bool HasLineBreakOrNul(std::string_view text) {
  // The explicit length 3 keeps the NUL in the search set; built from the bare literal, the view
  // would end before it.
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

std::string Lowercase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Empty when the request can be handed to libcurl; else why not.
std::string Validate(const HttpRequest& request) {
  // The method is checked as a token because it is sent as it stands in the request line. An empty
  // one fails here, so Start replaces it with GET beforehand.
  if (!IsToken(request.method)) {
    return "Http: \"" + request.method + "\" is not an HTTP method; use a token such as GET or POST";
  }
  if (request.url.empty()) return "Http: the URL is empty";
  // Must come before the c_str() call below, which would silently cut the URL at an embedded NUL.
  if (HasLineBreakOrNul(request.url)) return "Http: the URL \"" + request.url + "\" contains a line break";
  CURLU* parsed = curl_url();
  std::string problem;
  // CURLU_NON_SUPPORT_SCHEME lets a scheme unknown to this libcurl build parse, so the check below
  // can name it as unsupported instead of calling the URL malformed.
  const CURLUcode code = curl_url_set(parsed, CURLUPART_URL, request.url.c_str(), CURLU_NON_SUPPORT_SCHEME);
  if (code != CURLUE_OK) {
    // Errors are collected in problem rather than returned here, so that the parsed URL handle is
    // released on every path.
    problem = "Http: malformed URL \"" + request.url + "\" (" + curl_url_strerror(code) + ")";
  } else {
    char* scheme = nullptr;
    if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || scheme == nullptr) {
      problem = "Http: malformed URL \"" + request.url + "\" (no scheme)";
    } else {
      // Compared in lower case because schemes ignore case: "HTTPS" passes, while "FTP" is
      // reported as "ftp".
      const std::string lower = Lowercase(scheme);
      if (lower != "http" && lower != "https") {
        problem = "Http: unsupported URL scheme \"" + lower + "\" in \"" + request.url +
                  "\"; only http and https are allowed";
      }
      curl_free(scheme);
    }
  }
  curl_url_cleanup(parsed);
  if (!problem.empty()) return problem;
  for (const auto& [name, value] : request.headers) {
    if (!IsToken(name)) return "Http: \"" + name + "\" is not a valid header name";
    // Name and value are later joined into one header line, so a break inside the value would end
    // that line early.
    if (HasLineBreakOrNul(value)) return "Http: the value of header \"" + name + "\" contains a line break";
  }
  if (request.timeoutMs < 0) return "Http: timeoutMs is negative; use 0 for no time-out";
  if (request.connectTimeoutMs < 0) return "Http: connectTimeoutMs is negative; use 0 for libcurl's own limit";
  if (request.lowSpeedBytesPerSecond < 0 || request.lowSpeedTimeSeconds < 0) {
    return "Http: the low-speed limit is negative; use 0 to turn it off";
  }
  if (request.maxRedirects < 0) return "Http: maxRedirects is negative";
  return {};
}

// Returns a view into the caller's text, which must outlive it. Line ends are stripped only at the
// back, where libcurl's header lines carry them.
std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

// Reads the digits after the first space: "HTTP/1.1 404 Not Found" builds up 4, 40, 404. A line
// with no space, or no digit right after it, gives 0.
int StatusFromLine(std::string_view line) {
  const auto space = line.find(' ');
  if (space == std::string_view::npos) return 0;
  int status = 0;
  for (std::size_t i = space + 1; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    status = status * 10 + (line[i] - '0');
  }
  return status;
}

std::string CurlErrorText(CURLcode code, const char* detail) {
  std::string text = curl_easy_strerror(code);
  // The error buffer starts zeroed, so an empty detail means libcurl had nothing to add to its
  // general text.
  if (detail != nullptr && detail[0] != '\0') {
    text += ": ";
    text += TrimSpaces(detail);
  }
  return text;
}

}  // namespace

// Everything one transfer needs while libcurl works on it. libcurl holds raw pointers to this
// object, its error buffer and its request body, so it lives on the heap and only its unique_ptr
// moves, never the object itself.
struct HttpSystem::Transfer {
  CURL* easy = nullptr;
  std::shared_ptr<HttpOperation> operation;
  // Owns the body libcurl reads from (CURLOPT_POSTFIELDS does not copy it).
  HttpRequest request;
  curl_slist* headerList = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  // Headers and body of the response being received; a new status line (a redirect that is
  // followed, a 100 Continue) starts over, so what remains belongs to the final response.
  HttpResponse response;
  // Kept whole because it becomes the error text of an HTTP failure.
  std::string statusLine;
  int status = 0;
  std::unique_ptr<FileDownloadWriter> writer;
  curl_off_t downloadTotal = 0;
  curl_off_t downloadNow = 0;
  std::uint64_t bodyBytes = 0;
  // The transfer was stopped because a download's error page passed kMaxDownloadErrorBody.
  bool errorBodyCut = false;

  // The easy handle must already be out of the multi handle, or never have been added. This body
  // runs before the members are destroyed, so the request body and error buffer outlive the handle
  // that points at them; the writer's own destructor then discards an uncommitted part file.
  ~Transfer() {
    if (headerList != nullptr) curl_slist_free_all(headerList);
    if (easy != nullptr) curl_easy_cleanup(easy);
  }

  // Relies on OnHeader having parsed the status line before the first body byte. Only a 2xx body
  // reaches the file; other bodies of a download go to response.body.
  bool ToFile() const { return writer != nullptr && status >= 200 && status < 300; }

  // libcurl may call this many times per body, with chunks of any size. The return value is the
  // number of bytes accepted, and anything other than the full count stops the transfer.
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* self = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // Counts what arrived, including bytes of an error page that are not kept.
    self->bodyBytes += bytes;
    if (self->ToFile()) {
      // Returning less than given makes libcurl end the transfer with CURLE_WRITE_ERROR.
      return self->writer->Write(data, bytes) ? bytes : 0;
    }
    std::vector<std::uint8_t>& body = self->response.body;
    const bool downloadError = self->writer != nullptr;
    if (body.empty()) {
      // One allocation for a body of announced size, bounded so a lying header costs little.
      curl_off_t announced = -1;
      // Stays at or below zero when no length was announced, as for a chunked body; nothing is
      // reserved then.
      curl_easy_getinfo(self->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
      const curl_off_t bound = downloadError ? static_cast<curl_off_t>(kMaxDownloadErrorBody) : kMaxBodyReserve;
      // An announced 200 MiB reserves 64 MiB for a plain request but only 16 KiB for a download's
      // error page.
      if (announced > 0) body.reserve(static_cast<std::size_t>(std::min<curl_off_t>(announced, bound)));
    }
    // The inner min keeps the unsigned subtraction from wrapping. With 16000 bytes held and 1000
    // arriving, the room is 16384 - 16000 = 384, so 384 are kept; once the body is full, kept is
    // 0.
    const std::size_t kept =
        downloadError ? std::min(bytes, kMaxDownloadErrorBody - std::min(body.size(), kMaxDownloadErrorBody)) : bytes;
    const std::size_t offset = body.size();
    body.resize(offset + kept);
    std::memcpy(body.data() + offset, data, kept);
    // A final error (4xx, 5xx) is not followed anywhere, so the rest need not arrive at all.
    if (kept < bytes && self->status >= 400) {
      self->errorBodyCut = true;
      return 0;
    }
    return bytes;
  }

  // libcurl passes one header line per call, line end included and without a terminating NUL, so
  // the length has to come from size * count.
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* self = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    const std::string_view line(data, bytes);
    // Clearing the body and the counters along with the headers keeps an earlier response's data
    // out of the final one.
    if (line.starts_with("HTTP/")) {
      self->statusLine = std::string(TrimSpaces(line));
      self->status = StatusFromLine(self->statusLine);
      self->response.headers.clear();
      self->response.body.clear();
      self->bodyBytes = 0;
      self->errorBodyCut = false;
      return bytes;
    }
    const std::string_view trimmed = TrimSpaces(line);
    // The blank line that ends a header block.
    if (trimmed.empty()) return bytes;
    // Tested on the untrimmed line, since trimming removes the leading blank that marks a
    // continuation. "X-A: one" followed by "  two" is stored as "one two".
    if ((line.front() == ' ' || line.front() == '\t') && !self->response.headers.empty()) {
      // An obsolete folded continuation of the previous header.
      self->response.headers.back().second += ' ';
      self->response.headers.back().second += trimmed;
      return bytes;
    }
    const auto colon = trimmed.find(':');
    // A line without a colon is skipped but still reported as consumed; returning less would fail
    // the whole transfer.
    if (colon == std::string_view::npos) return bytes;
    self->response.headers.emplace_back(std::string(TrimSpaces(trimmed.substr(0, colon))),
                                        std::string(TrimSpaces(trimmed.substr(colon + 1))));
    return bytes;
  }

  // Only records the counters, which OnDispatch turns into the operation's progress. A return
  // value other than 0 would make libcurl abort the transfer.
  static int OnProgress(void* user, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t, curl_off_t) {
    auto* self = static_cast<Transfer*>(user);
    self->downloadTotal = downloadTotal;
    self->downloadNow = downloadNow;
    return 0;
  }
};

HttpSystem::HttpSystem() {
  GlobalInitOnce();
  // A null handle is tolerated: Start then returns failed operations, and with no transfers
  // OnDispatch returns before using it.
  multi_ = curl_multi_init();
  if (multi_ == nullptr) {
    Debug::LogError("Http: libcurl could not create its transfer set; every request will fail");
  }
  previous_ = g_current;
  g_current = this;
}

HttpSystem::~HttpSystem() {
  // Restored before the callbacks below run, so a request they send goes to the previous system,
  // or fails for want of one, rather than joining this one.
  if (g_current == this) g_current = previous_;
  if (EngineLoop* loop = EngineLoop::Current()) loop->RemoveSystem(this);
  // Emptying the member first means a callback that aborts another pending operation finds nothing
  // here, and that operation still gets its Canceled result below.
  auto transfers = std::move(transfers_);
  transfers_.clear();
  std::vector<std::shared_ptr<HttpOperation>> canceled;
  for (auto& [easy, transfer] : transfers) {
    // Every easy handle must leave the multi handle before either is cleaned up. The operation is
    // saved first because resetting the Transfer drops its reference; the reset also deletes a
    // part file.
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer->easy);
    canceled.push_back(transfer->operation);
    transfer.reset();
  }
  if (multi_ != nullptr) curl_multi_cleanup(static_cast<CURLM*>(multi_));
  // Callbacks run only now, when libcurl's handles are gone and transfers_ is no longer being
  // walked.
  for (auto& operation : canceled) {
    HttpResult result;
    result.error = HttpErrorKind::Canceled;
    result.errorText = "Http: the HTTP system shut down before the transfer finished";
    operation->Complete(std::move(result));
  }
}

HttpSystem* HttpSystem::Current() { return g_current; }

// The empty download path is what marks a plain request: Start then creates no writer and the body
// stays in memory.
std::shared_ptr<HttpOperation> HttpSystem::Send(HttpRequest request) { return Start(std::move(request), {}); }

std::shared_ptr<HttpOperation> HttpSystem::Download(std::string url, std::string_view relativePath,
                                                    std::string_view baseDirectory, FileDownloadOptions options) {
  // An unusable path ends the call before any transfer exists. The method is left at the request's
  // default, GET.
  FileDownloadWriter::Target target = FileDownloadWriter::Resolve(relativePath, baseDirectory);
  if (!target.errorText.empty()) {
    return HttpOperation::Failed(std::move(url), HttpErrorKind::InvalidRequest, std::move(target.errorText));
  }
  HttpRequest request;
  request.url = std::move(url);
  request.headers = std::move(options.headers);
  request.timeoutMs = options.timeoutMs;
  request.connectTimeoutMs = options.connectTimeoutMs;
  request.lowSpeedBytesPerSecond = options.lowSpeedBytesPerSecond;
  request.lowSpeedTimeSeconds = options.lowSpeedTimeSeconds;
  request.followRedirects = options.followRedirects;
  request.maxRedirects = options.maxRedirects;
  return Start(std::move(request), std::move(target.path), std::move(target.base));
}

// Checks come first, then the Transfer is built, and only a successful curl_multi_add_handle puts
// it into the map. Each earlier exit returns an operation that is already complete, and the local
// unique_ptr frees whatever was set up. The transfer itself moves forward in OnDispatch.
std::shared_ptr<HttpOperation> HttpSystem::Start(HttpRequest request, std::filesystem::path downloadPath,
                                                 std::filesystem::path downloadBase) {
  // Without a dispatcher there is nothing to compare threads with, so the check is skipped and the
  // caller has to keep to the main thread.
  if (MainThreadDispatcher* dispatcher = MainThreadDispatcher::Current();
      dispatcher != nullptr && !dispatcher->IsMainThread()) {
    // The multi handle is not thread-safe; a request from a worker would corrupt it.
    std::string text = "Http: the request to " + request.url +
                       " was started off the main thread; post it to the main thread (MainThreadDispatcher::Post)";
    Debug::LogError(text);
    return HttpOperation::Failed(std::move(request.url), HttpErrorKind::InvalidRequest, std::move(text));
  }
  if (request.method.empty()) request.method = "GET";
  if (std::string problem = Validate(request); !problem.empty()) {
    return HttpOperation::Failed(std::move(request.url), HttpErrorKind::InvalidRequest, std::move(problem));
  }
  if (multi_ == nullptr) {
    return HttpOperation::Failed(std::move(request.url), HttpErrorKind::Transport,
                                 "Http: libcurl is not available (see the error logged at start-up)");
  }

  auto transfer = std::make_unique<Transfer>();
  transfer->easy = curl_easy_init();
  if (transfer->easy == nullptr) {
    return HttpOperation::Failed(std::move(request.url), HttpErrorKind::Transport,
                                 "Http: libcurl could not create a transfer (out of memory?)");
  }
  // The URL is copied here because the request, URL included, moves into the Transfer a few lines
  // below.
  transfer->operation = HttpOperation::Create(request.url, downloadPath);
  if (!downloadPath.empty()) {
    transfer->writer = std::make_unique<FileDownloadWriter>(downloadPath, std::move(downloadBase));
  }
  // Moved before any option is set: the body pointer given to libcurl must point into the
  // Transfer's own copy, not into this function's parameter.
  transfer->request = std::move(request);

  Transfer& t = *transfer;
  const HttpRequest& r = t.request;
  CURL* easy = t.easy;
  bool ok = true;
  // One refused option leaves ok false for good, so a single check after the last option covers
  // them all.
  auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };

  set(curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str()));
  set(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
  set(curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
  set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
  set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
  // Time-outs must not raise SIGALRM in a program with other threads.
  set(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
  set(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, r.followRedirects ? 1L : 0L));
  set(curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(r.maxRedirects)));
  set(curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutMs)));
  set(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeoutMs)));
  // libcurl's limit needs both numbers, so a 0 in either leaves it off. The defaults of 1 byte per
  // second and 60 seconds end a transfer that stands still for a minute.
  if (r.lowSpeedBytesPerSecond > 0 && r.lowSpeedTimeSeconds > 0) {
    set(curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(r.lowSpeedBytesPerSecond)));
    set(curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(r.lowSpeedTimeSeconds)));
  }
  set(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer));
  set(curl_easy_setopt(easy, CURLOPT_PRIVATE, &t));
  set(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody));
  set(curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t));
  set(curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader));
  set(curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t));
  set(curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress));
  set(curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &t));
  set(curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L));

  // POST, PUT and PATCH count as having a body even when it is empty, so that a zero length is
  // still declared. Other methods count only when there are bytes to send.
  const bool hasBody = !r.body.empty() || r.method == "POST" || r.method == "PUT" || r.method == "PATCH";
  // Setting POSTFIELDS below switches libcurl to POST, which is why POST needs no option here and
  // a GET with a body has to restore its name through CUSTOMREQUEST. PUT, DELETE and the like take
  // their name the same way.
  if (r.method == "HEAD") {
    set(curl_easy_setopt(easy, CURLOPT_NOBODY, 1L));
  } else if (r.method != "GET" && r.method != "POST") {
    // Not for POST: a custom method would survive a 303 instead of turning into GET.
    set(curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str()));
  } else if (r.method == "GET" && hasBody) {
    set(curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "GET"));
  }
  // The explicit size allows NUL bytes in the body, which has no terminator. An empty body passes
  // "" because a null pointer would make libcurl ask a read callback for the data.
  if (hasBody) {
    set(curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size())));
    set(curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.empty() ? "" : reinterpret_cast<const char*>(r.body.data())));
  }

  // A caller who sets Expect keeps it; otherwise the bare "Expect:" below tells libcurl to leave
  // that header out.
  bool hasExpect = false;
  for (const auto& [name, value] : r.headers) {
    hasExpect = hasExpect || HttpHeaderNameEquals(name, "Expect");
    // "Name;" is libcurl's way of sending a header with an empty value.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    // libcurl copies the string, so the temporary line may go, but the list itself must live as
    // long as the transfer; the Transfer frees it.
    t.headerList = curl_slist_append(t.headerList, line.c_str());
  }
  // A 100-continue round trip only costs time against servers we talk to.
  if (hasBody && !hasExpect) t.headerList = curl_slist_append(t.headerList, "Expect:");
  if (t.headerList != nullptr) set(curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headerList));

  // The URL is copied rather than moved, as the error text in the same call reads it too.
  if (!ok) {
    return HttpOperation::Failed(t.request.url, HttpErrorKind::InvalidRequest,
                                 "Http: libcurl refused the settings of the request to " + t.request.url);
  }
  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
    return HttpOperation::Failed(t.request.url, HttpErrorKind::Transport,
                                 "Http: libcurl could not start the transfer to " + t.request.url);
  }
  // system_ is set only once libcurl has accepted the handle, which is what makes Abort on the
  // operation effective. From here the map owns the Transfer, and the caller shares the operation
  // with it.
  std::shared_ptr<HttpOperation> operation = t.operation;
  operation->system_ = this;
  transfers_.emplace(easy, std::move(transfer));
  return operation;
}

// The map is keyed by easy handle, so the operation is found by a scan. No match means the
// transfer has already left the map, for example when it finished in this dispatch step and waits
// for its callbacks; its real outcome is then still delivered.
void HttpSystem::Abort(HttpOperation& operation) {
  for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
    if (it->second->operation.get() != &operation) continue;
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    transfers_.erase(it);
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer->easy);
    // The reset below drops the Transfer's reference, so this one keeps the operation alive
    // through Complete even if a callback releases the caller's.
    std::shared_ptr<HttpOperation> keep = transfer->operation;
    HttpResult result;
    // Whatever had arrived is handed over with the Canceled error; the status comes from the last
    // status line seen, or is 0.
    result.response = std::move(transfer->response);
    result.response.statusCode = transfer->status;
    result.error = HttpErrorKind::Canceled;
    result.errorText = "Http: the request was aborted";
    transfer.reset();  // the writer deletes its part file
    // Last, because a callback may start or abort requests and so change transfers_; the loop is
    // left right after it.
    keep->Complete(std::move(result));
    return;
  }
}

namespace {

// Decides the outcome from libcurl's code, the status and the writer, in that order of detail. The
// easy handle must still be alive, as status and final URL are read from it. A plain request fails
// only from 400 up, so an unfollowed 302 is a success there, while a download needs a 2xx.
HttpResult FinishResult(CURL* easy, CURLcode code, HttpResponse response, const std::string& statusLine,
                        FileDownloadWriter* writer, const char* errorDetail, int timeoutMs, bool errorBodyCut) {
  // Stopping after the kept part of an error page is how that download ends, not a fault.
  if (code == CURLE_WRITE_ERROR && errorBodyCut) code = CURLE_OK;
  HttpResult result;
  result.response = std::move(response);
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  result.response.statusCode = static_cast<int>(status);
  char* effective = nullptr;
  if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective != nullptr) {
    result.response.effectiveUrl = effective;
  }
  const std::string httpText = statusLine.empty() ? "HTTP status " + std::to_string(status) : statusLine;

  if (code == CURLE_OK) {
    if (writer != nullptr) {
      if (status < 200 || status >= 300) {
        result.error = HttpErrorKind::Http;
        // The status line as received, such as "HTTP/1.1 404 Not Found"; the bare number serves
        // when none was seen.
        result.errorText = httpText;
      } else if (!writer->Commit()) {
        result.error = HttpErrorKind::Save;
        result.errorText = writer->errorText();
        result.diskFull = writer->diskFull();
      }
    } else if (status >= 400) {
      result.error = HttpErrorKind::Http;
      result.errorText = httpText;
    }
  } else if (writer != nullptr && writer->failed()) {
    result.error = HttpErrorKind::Save;
    result.errorText = writer->errorText();
    result.diskFull = writer->diskFull();
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    result.error = HttpErrorKind::Timeout;
    // libcurl's detail says which limit ended it (the whole, the connection or the stall).
    const std::string detail = CurlErrorText(code, errorDetail);
    // The caller's limit is quoted only when neither a stall nor the connection limit ended the
    // transfer: with timeoutMs 5000 and neither phrase in the detail, the text starts "Timed out
    // after 5000 ms".
    const bool wholeTransfer = timeoutMs > 0 && detail.find("too slow") == std::string::npos &&
                               detail.find("Connection timed out") == std::string::npos;
    result.errorText = wholeTransfer ? "Timed out after " + std::to_string(timeoutMs) + " ms (" + detail + ")"
                                     : "Timed out (" + detail + ")";
  } else {
    result.error = HttpErrorKind::Transport;
    result.errorText = CurlErrorText(code, errorDetail);
  }
  // After the error text has been copied; no uncommitted part file is left when callbacks learn of
  // the failure.
  if (writer != nullptr && !result.ok()) writer->Discard();
  return result;
}

}  // namespace

// One step per call: let libcurl work, collect finished transfers, refresh the progress of the
// rest, then complete the finished ones.
void HttpSystem::OnDispatch() {
  if (transfers_.empty()) return;
  CURLM* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  // A zero time-out only looks at the sockets and returns, so the frame is not held up.
  curl_multi_poll(multi, nullptr, 0, 0, nullptr);
  curl_multi_perform(multi, &running);

  // Completions run after libcurl is done with this step, so a callback may start or abort
  // other requests freely.
  std::vector<std::pair<std::shared_ptr<HttpOperation>, HttpResult>> finished;
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    // Both values are read out now because the message is no longer valid once its handle has been
    // removed from the multi handle.
    CURL* easy = message->easy_handle;
    const CURLcode code = message->data.result;
    auto it = transfers_.find(easy);
    if (it == transfers_.end()) continue;
    // Taking ownership keeps the easy handle alive for FinishResult; it is cleaned up at the end
    // of this iteration.
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    transfers_.erase(it);
    curl_multi_remove_handle(multi, easy);
    HttpResult result = FinishResult(easy, code, std::move(transfer->response), transfer->statusLine,
                                     transfer->writer.get(), transfer->errorBuffer, transfer->request.timeoutMs,
                                     transfer->errorBodyCut);
    transfer->operation->downloadedBytes_ = transfer->bodyBytes;
    finished.emplace_back(transfer->operation, std::move(result));
  }

  for (auto& [easy, transfer] : transfers_) {
    HttpOperation& operation = *transfer->operation;
    operation.downloadedBytes_ = transfer->bodyBytes;
    // The total stays 0 while the size is unknown, so progress is left alone and the division
    // never sees a zero.
    if (transfer->downloadTotal > 0) {
      const float share =
          static_cast<float>(static_cast<double>(transfer->downloadNow) / static_cast<double>(transfer->downloadTotal));
      // Never backwards: a followed redirect restarts libcurl's counters.
      operation.progress_ = std::max(operation.progress_, std::clamp(share, 0.0f, 1.0f));
    }
  }

  // Both loops over libcurl's messages and transfers_ are over, so callbacks may change the map.
  // The list holds its own references, so an operation that the caller has dropped still
  // completes.
  for (auto& [operation, result] : finished) operation->Complete(std::move(result));
}

}  // namespace engine
