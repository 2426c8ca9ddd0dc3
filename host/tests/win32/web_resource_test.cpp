// The Windows web view's request path against stand-ins for the runtime's objects: what
// the layer gives the web view for each request, and on which thread.

#include "platform/win32/web_resource.h"

#include <gtest/gtest.h>
#include <shlwapi.h>

#include <atomic>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "config.h"
#include "platform/win32/text.h"
#include "serve.h"
#include "webview2_doubles.h"

namespace orvalune::platform {
namespace {

using Microsoft::WRL::ComPtr;
using testing::FakeEnvironment;
using testing::FakeEventArgs;
using testing::FakeUiThread;
using testing::pumpUntil;

constexpr std::string_view kOrigin = "http://orvalune.localhost";
constexpr DWORD kPatienceMs = 20000;

// How the next response's stream fails to be made, if at all.
enum class StreamRefusal { None, Null, Throw };
std::atomic<StreamRefusal> streamRefusal{StreamRefusal::None};

IStream* WINAPI makeStreamUnlessRefused(const BYTE* bytes, UINT size) {
  switch (streamRefusal.exchange(StreamRefusal::None)) {
    case StreamRefusal::Null:
      return nullptr;
    case StreamRefusal::Throw:
      throw std::bad_alloc();
    case StreamRefusal::None:
      break;
  }
  return SHCreateMemStream(bytes, size);
}

std::string keyEndingIn(std::string_view suffix) {
  for (const AssetEntry& entry : linkedAssets().entries) {
    if (entry.key.ends_with(suffix)) return std::string(entry.key);
  }
  return {};
}

class WebResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    responder_ = WebResourceResponder::create(
        environment_.Get(), {linkedAssets(), hostConfig().contentSecurityPolicy, kOrigin}, ui_,
        makeStreamUnlessRefused);
    ASSERT_NE(responder_, nullptr);
  }

  // Every reference the layer took on the runtime's objects is returned once the
  // responder is gone, and none twice; and no worker posted to the window's thread after
  // the responder ended.
  void TearDown() override {
    responder_.reset();
    ui_->end();
    EXPECT_EQ(ui_->refusedPosts, 0);
    environment_.Reset();
    std::string unbalanced;
    for (const std::string& line : testing::unbalancedReferences()) unbalanced += line + "; ";
    EXPECT_EQ(unbalanced, "") << "references left (or released once too often) by kind";
    testing::freeStandIns();
    streamRefusal = StreamRefusal::None;
  }

  ComPtr<FakeEventArgs> request(std::string_view address) {
    ComPtr<FakeEventArgs> args = new FakeEventArgs(widen(address));
    EXPECT_EQ(responder_->handle(args.Get()), S_OK) << address;
    return args;
  }

  // The answer the web view gets for one address, after the message loop delivered it.
  ComPtr<FakeEventArgs> answered(std::string_view address) {
    ComPtr<FakeEventArgs> args = request(address);
    const std::vector<ComPtr<FakeEventArgs>> one{args};
    EXPECT_TRUE(testing::pumpUntilCompleted(*ui_, one, kPatienceMs)) << address;
    return args;
  }

  ComPtr<FakeEnvironment> environment_ = new FakeEnvironment();
  std::shared_ptr<FakeUiThread> ui_ = std::make_shared<FakeUiThread>();
  std::unique_ptr<WebResourceResponder> responder_;
};

struct FileCase {
  std::string path;
  std::string contentType;
  bool html;
};

TEST_F(WebResourceTest, AnswersEachFileAndAMissingPathWithTheCoresAnswer) {
  const std::string script = keyEndingIn(".js");
  const std::string style = keyEndingIn(".css");
  ASSERT_FALSE(script.empty());
  const std::string icon = keyEndingIn("-icon.svg");
  ASSERT_FALSE(style.empty());
  ASSERT_FALSE(icon.empty());
  const std::vector<FileCase> cases{
      {"/index.html", "text/html", true},  {script, "text/javascript", false},
      {style, "text/css", false},          {icon, "image/svg+xml", false},
      {"/projects/42", "text/html", true},  // no such file: the entry document
  };
  const std::string entryDocument =
      serveAppRequest(linkedAssets(), hostConfig().contentSecurityPolicy,
                      std::string(kOrigin) + "/index.html", kOrigin)
          .body;

  for (const FileCase& file : cases) {
    SCOPED_TRACE(file.path);
    const ComPtr<FakeEventArgs> args = answered(std::string(kOrigin) + file.path);
    ASSERT_NE(args->response, nullptr);
    EXPECT_EQ(args->deferral->completions, 1);
    EXPECT_EQ(args->response->status, 200);
    EXPECT_EQ(args->response->reason, L"OK");

    // Every header, in the order the core gives them, one "Name: value" line each.
    const HttpResponse core = serveAppRequest(linkedAssets(), hostConfig().contentSecurityPolicy,
                                              std::string(kOrigin) + file.path, kOrigin);
    std::string expectedHeaders = "Access-Control-Allow-Origin: " + std::string(kOrigin) +
                                  "\r\nContent-Type: " + file.contentType + "\r\n";
    if (file.html) {
      ASSERT_EQ(core.headers.size(), 3u);
      expectedHeaders += "Content-Security-Policy: " + core.headers[2].second + "\r\n";
      EXPECT_NE(core.headers[2].second.find(" 'sha256-"), std::string::npos)
          << "the policy names the script's digest";
    }
    EXPECT_EQ(narrow(args->response->headers), expectedHeaders);

    const std::string body = args->response->body();
    EXPECT_EQ(body, core.body);
    EXPECT_EQ(body == entryDocument, file.html);
  }
}

TEST_F(WebResourceTest, AnswersATableWithoutTheEntryDocumentWithAnError) {
  const AssetTable empty{};
  responder_ = WebResourceResponder::create(
      environment_.Get(), {empty, hostConfig().contentSecurityPolicy, kOrigin}, ui_);
  const ComPtr<FakeEventArgs> args = answered(std::string(kOrigin) + "/index.html");
  ASSERT_NE(args->response, nullptr);
  EXPECT_EQ(args->response->status, 500);
  EXPECT_EQ(args->response->reason, L"Internal Server Error");
  EXPECT_EQ(
      narrow(args->response->headers),
      "Content-Type: text/plain\r\nAccess-Control-Allow-Origin: " + std::string(kOrigin) + "\r\n");
  EXPECT_EQ(args->response->body(), "asset not found: index.html");
}

// Whatever the web view asks of another origin (a look-alike of the application's, the
// IPC origin the policy names, the web) gets a 403 without a body inside the event, before
// the runtime could send it on.
TEST_F(WebResourceTest, ForbidsEveryOtherOriginAtOnce) {
  for (const std::string_view address : {
           "https://orvalune.localhost/index.html",         // the secure form is another origin
           "http://orvalune.localhost.example/index.html",  // a look-alike host
           "http://orvalune.localhost:8080/index.html",     // another port
           "http://orvalune.localhostx/",
           "http://example.com/http://orvalune.localhost/",
           "http://ipc.localhost/command",  // the IPC origin of the policy's connect-src
           "https://example.com/tracker.js",
           "file:///C:/Users/ana/notas.txt",
       }) {
    SCOPED_TRACE(address);
    const ComPtr<FakeEventArgs> args = request(address);
    EXPECT_EQ(args->deferral, nullptr) << "not answered at once";
    ASSERT_NE(args->response, nullptr);
    EXPECT_EQ(args->responses, 1);
    EXPECT_EQ(args->response->status, 403);
    EXPECT_EQ(args->response->reason, L"Forbidden");
    EXPECT_EQ(args->response->headers, L"");
    EXPECT_EQ(args->response->body(), "");
  }
}

struct Refusal {
  const char* what;
  void (*arrange)(FakeEventArgs& args, FakeEnvironment& environment);
  bool servedInFull;  // the core's own answer; otherwise a 500 without a body
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.what; }

class WebResourceRefusalTest : public WebResourceTest,
                               public ::testing::WithParamInterface<Refusal> {};

// A request of the origin left without a response goes on to the network, where
// orvalune.localhost is the loopback address and whatever listens there would answer inside
// the application's origin. So whatever the runtime refuses, the request gets a response,
// once, and a deferral taken is completed, once.
TEST_P(WebResourceRefusalTest, AnswersTheRequestWhateverTheRuntimeRefuses) {
  const std::string address = std::string(kOrigin) + "/index.html";
  ComPtr<FakeEventArgs> args = new FakeEventArgs(widen(address));
  GetParam().arrange(*args.Get(), *environment_.Get());
  EXPECT_EQ(responder_->handle(args.Get()), S_OK);
  EXPECT_TRUE(pumpUntil(
      *ui_,
      [&args] {
        return args->deferral != nullptr ? args->deferral->completions > 0 : args->responses > 0;
      },
      kPatienceMs));

  ASSERT_FALSE(args->leftUnanswered());
  EXPECT_EQ(args->responses, 1);
  if (args->deferral != nullptr) {
    EXPECT_EQ(args->deferral->completions, 1);
  }
  if (GetParam().servedInFull) {
    const HttpResponse core =
        serveAppRequest(linkedAssets(), hostConfig().contentSecurityPolicy, address, kOrigin);
    EXPECT_EQ(args->response->status, core.status);
    EXPECT_EQ(args->response->body(), core.body);
  } else {
    EXPECT_EQ(args->response->status, 500);
    EXPECT_EQ(args->response->reason, L"Internal Server Error");
    EXPECT_EQ(narrow(args->response->headers),
              "Content-Type: text/plain\r\nAccess-Control-Allow-Origin: " + std::string(kOrigin) +
                  "\r\n");
    EXPECT_EQ(args->response->body(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    EachRefusal, WebResourceRefusalTest,
    ::testing::Values(
        // without its address the request cannot be served, but it passed the origin's filter
        Refusal{"the request's address",
                [](FakeEventArgs& args, FakeEnvironment&) { args.request->refuseUri = true; },
                false},
        // without a deferral the answer is given at once, inside the event
        Refusal{"a deferral",
                [](FakeEventArgs& args, FakeEnvironment&) { args.refuseDeferral = true; }, true},
        Refusal{"the body's stream",
                [](FakeEventArgs&, FakeEnvironment&) { streamRefusal = StreamRefusal::Null; },
                false},
        Refusal{"the body's stream, by throwing",
                [](FakeEventArgs&, FakeEnvironment&) { streamRefusal = StreamRefusal::Throw; },
                false},
        Refusal{
            "the response",
            [](FakeEventArgs&, FakeEnvironment& environment) { environment.responsesToRefuse = 1; },
            false},
        Refusal{"the response's assignment",
                [](FakeEventArgs& args, FakeEnvironment&) { args.refusePutResponse = true; },
                false}));

// The web view closes with answers still on the workers: each is still given, on this
// thread, before the responder is gone, and every reference on the runtime's objects is
// returned (see TearDown).
TEST_F(WebResourceTest, AnswersWhatIsInFlightBeforeItEnds) {
  std::vector<ComPtr<FakeEventArgs>> inFlight;
  for (int count = 0; count < 20; ++count) {
    inFlight.push_back(request(std::string(kOrigin) + keyEndingIn(".js")));
  }
  responder_.reset();
  for (const auto& args : inFlight) {
    ASSERT_NE(args->deferral, nullptr);
    EXPECT_EQ(args->deferral->completions, 1);
    EXPECT_FALSE(args->leftUnanswered());
    EXPECT_EQ(args->deferral->completedOn, GetCurrentThreadId());
  }
}

// The way back to the window's thread refuses the answers' posts (its owner ended first):
// each answer still waits with the responder and is given, on this thread, when it ends.
TEST_F(WebResourceTest, AnswersWhatTheWindowsThreadRefusedWhenItEnds) {
  const auto ended = std::make_shared<FakeUiThread>();
  ended->end();
  responder_ = WebResourceResponder::create(
      environment_.Get(), {linkedAssets(), hostConfig().contentSecurityPolicy, kOrigin}, ended);
  std::vector<ComPtr<FakeEventArgs>> inFlight;
  for (const std::string& path : {std::string("/index.html"), keyEndingIn(".js")}) {
    inFlight.push_back(request(std::string(kOrigin) + path));
  }
  ASSERT_TRUE(pumpUntil(
      *ui_, [&] { return ended->refusedPosts == static_cast<int>(inFlight.size()); }, kPatienceMs))
      << "every answer was made and its post refused";
  for (const auto& args : inFlight) EXPECT_EQ(args->deferral->completions, 0);

  responder_.reset();
  for (const auto& args : inFlight) {
    ASSERT_NE(args->response, nullptr);
    EXPECT_EQ(args->response->status, 200);
    EXPECT_EQ(args->deferral->completions, 1);
    EXPECT_EQ(args->deferral->completedOn, GetCurrentThreadId());
  }
}

// Many requests in flight at once, as a page load makes them: each is deferred rather
// than answered inside the event, and every answer is delivered on the window's thread,
// the same as when it is asked for alone.
TEST_F(WebResourceTest, ManyRequestsAtOnceCompleteOnTheWindowsThreadWithIdenticalAnswers) {
  const std::vector<std::string> paths{"/index.html", keyEndingIn(".js"), keyEndingIn(".css"),
                                       keyEndingIn("-icon.svg"), "/projects/42"};
  std::vector<std::string> alone;
  for (const std::string& path : paths) {
    alone.push_back(answered(std::string(kOrigin) + path)->response->body());
  }

  constexpr int kRounds = 40;
  std::vector<ComPtr<FakeEventArgs>> inFlight;
  for (int round = 0; round < kRounds; ++round) {
    for (const std::string& path : paths) inFlight.push_back(request(std::string(kOrigin) + path));
  }
  for (const auto& args : inFlight) {
    ASSERT_NE(args->deferral, nullptr);
    EXPECT_EQ(args->deferral->completions, 0) << "answered before the message loop ran";
  }

  ASSERT_TRUE(testing::pumpUntilCompleted(*ui_, inFlight, kPatienceMs));
  const DWORD windowThread = GetCurrentThreadId();
  for (std::size_t at = 0; at < inFlight.size(); ++at) {
    const auto& args = inFlight[at];
    ASSERT_NE(args->response, nullptr);
    EXPECT_EQ(args->deferral->completions, 1);
    EXPECT_EQ(args->deferral->completedOn, windowThread);
    EXPECT_EQ(args->respondedOn, windowThread);
    EXPECT_EQ(args->response->body(), alone[at % paths.size()]) << paths[at % paths.size()];
  }
}

}  // namespace
}  // namespace orvalune::platform
