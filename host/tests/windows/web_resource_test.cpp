// The Windows web view's request path against stand-ins for the runtime's objects: what
// the layer gives the web view for each request, on which thread, and what it leaves alone.

#include "platform/win32/web_resource.h"

#include <gtest/gtest.h>

#include <memory>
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

constexpr std::string_view kOrigin = "http://orvalune.localhost";
constexpr DWORD kPatienceMs = 20000;

std::string keyEndingIn(std::string_view suffix) {
  for (const AssetEntry& entry : embeddedAssets().entries) {
    if (entry.key.ends_with(suffix)) return std::string(entry.key);
  }
  return {};
}

class WebResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    responder_ = WebResourceResponder::create(
        environment_.Get(), {embeddedAssets(), hostConfig().contentSecurityPolicy, kOrigin});
    ASSERT_NE(responder_, nullptr);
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
    EXPECT_TRUE(testing::pumpUntilCompleted(one, kPatienceMs)) << address;
    return args;
  }

  ComPtr<FakeEnvironment> environment_ = new FakeEnvironment();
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
  ASSERT_FALSE(style.empty());
  const std::vector<FileCase> cases{
      {"/index.html", "text/html", true},  {script, "text/javascript", false},
      {style, "text/css", false},          {"/assets/orvalune-icon.svg", "image/svg+xml", false},
      {"/projects/42", "text/html", true},  // no such file: the entry document
  };
  const std::string entryDocument =
      serveAppRequest(embeddedAssets(), hostConfig().contentSecurityPolicy,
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
    const HttpResponse core = serveAppRequest(embeddedAssets(), hostConfig().contentSecurityPolicy,
                                              std::string(kOrigin) + file.path, kOrigin);
    std::string expectedHeaders = "Access-Control-Allow-Origin: " + std::string(kOrigin) +
                                  "\r\nContent-Type: " + file.contentType + "\r\n";
    if (file.html) {
      ASSERT_EQ(core.headers.size(), 3u);
      expectedHeaders += "Content-Security-Policy: " + core.headers[2].second + "\r\n";
      EXPECT_TRUE(core.headers[2].second.starts_with("default-src 'self'; script-src 'self' "));
    }
    EXPECT_EQ(narrow(args->response->headers), expectedHeaders);

    const std::string body = args->response->body();
    EXPECT_EQ(body, core.body);
    EXPECT_EQ(body == entryDocument, file.html);
  }
}

TEST_F(WebResourceTest, AnswersATableWithoutTheEntryDocumentWithAnError) {
  const AssetTable empty{};
  responder_ = WebResourceResponder::create(environment_.Get(),
                                            {empty, hostConfig().contentSecurityPolicy, kOrigin});
  const ComPtr<FakeEventArgs> args = answered(std::string(kOrigin) + "/index.html");
  ASSERT_NE(args->response, nullptr);
  EXPECT_EQ(args->response->status, 500);
  EXPECT_EQ(args->response->reason, L"Internal Server Error");
  EXPECT_EQ(
      narrow(args->response->headers),
      "Content-Type: text/plain\r\nAccess-Control-Allow-Origin: " + std::string(kOrigin) + "\r\n");
  EXPECT_EQ(args->response->body(), "asset not found: index.html");
}

TEST_F(WebResourceTest, LeavesOtherOriginsToTheWebView) {
  for (const std::string_view address : {
           "https://orvalune.localhost/index.html",         // the secure form is another origin
           "http://orvalune.localhost.example/index.html",  // a look-alike host
           "http://orvalune.localhost:8080/index.html",     // another port
           "http://orvalune.localhostx/",
           "http://example.com/http://orvalune.localhost/",
           "orvalune://localhost/index.html",
       }) {
    SCOPED_TRACE(address);
    const ComPtr<FakeEventArgs> args = request(address);
    EXPECT_EQ(args->deferral, nullptr);
    EXPECT_EQ(args->response, nullptr);
  }
  EXPECT_EQ(environment_->responsesCreated, 0);
}

TEST(OriginMatch, TakesTheOriginItselfWithAnyPathQueryOrFragment) {
  for (const std::string_view address :
       {"http://orvalune.localhost", "http://orvalune.localhost/", "http://orvalune.localhost?x=1",
        "http://orvalune.localhost#top", "http://orvalune.localhost/assets/a.js?v=2#x"}) {
    EXPECT_TRUE(isOnOrigin(address, kOrigin)) << address;
  }
  EXPECT_FALSE(isOnOrigin("http://orvalune.localhos", kOrigin));
  EXPECT_FALSE(isOnOrigin("", kOrigin));
}

// Many requests in flight at once, as a page load makes them: each is deferred rather
// than answered inside the event, and every answer is delivered on the window's thread,
// the same as when it is asked for alone.
TEST_F(WebResourceTest, ManyRequestsAtOnceCompleteOnTheWindowsThreadWithIdenticalAnswers) {
  const std::vector<std::string> paths{"/index.html", keyEndingIn(".js"), keyEndingIn(".css"),
                                       "/assets/orvalune-icon.svg", "/projects/42"};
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

  ASSERT_TRUE(testing::pumpUntilCompleted(inFlight, kPatienceMs));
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
