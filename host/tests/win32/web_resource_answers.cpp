// web-resource-answers.exe: the Windows web view layer's answer to each path of the answer
// table, as the web view would receive it (through stand-ins for the runtime's objects), in
// the same lines as orvalune-answers prints for the Linux host.

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "answer_table.h"
#include "config.h"
#include "platform/platform.h"
#include "platform/win32/text.h"
#include "platform/win32/web_resource.h"
#include "support.h"
#include "webview2_doubles.h"

namespace {

using namespace orvalune;

// "Name: value\r\n" lines back into pairs.
std::vector<std::pair<std::string, std::string>> headerPairs(const std::string& lines) {
  std::vector<std::pair<std::string, std::string>> headers;
  std::size_t at = 0;
  while (at < lines.size()) {
    const std::size_t end = lines.find("\r\n", at);
    const std::string line = lines.substr(at, end - at);
    const std::size_t colon = line.find(": ");
    headers.emplace_back(line.substr(0, colon),
                         colon == std::string::npos ? "" : line.substr(colon + 2));
    if (end == std::string::npos) break;
    at = end + 2;
  }
  return headers;
}

}  // namespace

int main() {
  const std::string origin(platform::appOrigin());
  const AssetTable& table = linkedAssets();
  Microsoft::WRL::ComPtr<testing::FakeEnvironment> environment = new testing::FakeEnvironment();
  const auto ui = std::make_shared<testing::FakeUiThread>();
  const auto responder = platform::WebResourceResponder::create(
      environment.Get(), {table, hostConfig().contentSecurityPolicy, origin}, ui);
  if (responder == nullptr) {
    std::fputs("cannot create the responder\n", stderr);
    return 1;
  }
  for (const std::string& path : testing::answerTablePaths(table)) {
    Microsoft::WRL::ComPtr<testing::FakeEventArgs> args =
        new testing::FakeEventArgs(platform::widen(origin + path));
    const std::vector<Microsoft::WRL::ComPtr<testing::FakeEventArgs>> one{args};
    if (FAILED(responder->handle(args.Get())) || !testing::pumpUntilCompleted(*ui, one, 20000) ||
        args->response == nullptr) {
      std::fprintf(stderr, "no answer for %s\n", path.c_str());
      return 1;
    }
    testing::printAnswer(path, args->response->status,
                         headerPairs(platform::narrow(args->response->headers)),
                         testing::sha256Source(args->response->body()));
  }
  return 0;
}
