// orvalune-serve: the serving core behind an HTTP listener on 127.0.0.1, so browser
// tests exercise exactly the answers the desktop host gives its web view. A
// development and test tool; the delivered executable does not contain it.
//
//   orvalune-serve [--port N]     N = 0 (the default) picks a free port
//
// The first line on stdout is "listening on http://127.0.0.1:N".

#include <httplib.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "config.h"
#include "serve.h"

namespace {

constexpr std::string_view kUsage = "usage: orvalune-serve [--port N]\n";

std::optional<int> parsePort(int argc, char** argv) {
  int port = 0;
  for (int at = 1; at < argc; ++at) {
    const std::string_view argument = argv[at];
    if (argument != "--port" || at + 1 == argc) return std::nullopt;
    const std::string_view value = argv[++at];
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), port);
    if (error != std::errc{} || end != value.data() + value.size() || port < 0 || port > 65535) {
      return std::nullopt;
    }
  }
  return port;
}

void copyInto(orvalune::HttpResponse&& answer, httplib::Response& response) {
  response.status = answer.status;
  std::string contentType;
  for (auto& [name, value] : answer.headers) {
    if (name == "Content-Type") {
      contentType = std::move(value);
    } else {
      response.set_header(name, value);
    }
  }
  if (answer.body.empty()) {
    response.set_content("", contentType);
    return;
  }
  // A body of fixed length given through a provider goes out as it is: a plain body
  // would be gzip- or Brotli-encoded by the library whenever the client accepts it,
  // and the answer would no longer be the one the desktop host gives.
  auto body = std::make_shared<std::string>(std::move(answer.body));
  response.set_content_provider(
      body->size(), contentType,
      [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        return sink.write(body->data() + offset, length);
      });
}

}  // namespace

int main(int argc, char** argv) {
  const auto requestedPort = parsePort(argc, argv);
  if (!requestedPort) {
    std::fputs(kUsage.data(), stderr);
    return 2;
  }

  httplib::Server server;
  std::string origin;  // written once before the first request, only read afterwards
  const httplib::Server::Handler handler = [&origin](const httplib::Request& request,
                                                     httplib::Response& response) {
    copyInto(orvalune::serveAppRequest(orvalune::linkedAssets(),
                                       orvalune::hostConfig().contentSecurityPolicy,
                                       origin + request.target, origin),
             response);
  };
  // Every method the library parses; the request's body and headers are never read.
  const std::string anyPath = R"([\s\S]*)";
  server.Get(anyPath, handler);
  server.Post(anyPath, handler);
  server.Put(anyPath, handler);
  server.Patch(anyPath, handler);
  server.Delete(anyPath, handler);
  server.Options(anyPath, handler);

  const int port = *requestedPort == 0 ? server.bind_to_any_port("127.0.0.1")
                   : server.bind_to_port("127.0.0.1", *requestedPort) ? *requestedPort
                                                                      : -1;
  if (port < 0) {
    std::fprintf(stderr, "orvalune-serve: cannot listen on 127.0.0.1:%d\n", *requestedPort);
    return 1;
  }
  origin = "http://127.0.0.1:" + std::to_string(port);
  std::printf("listening on %s\n", origin.c_str());
  std::fflush(stdout);
  return server.listen_after_bind() ? 0 : 1;
}
