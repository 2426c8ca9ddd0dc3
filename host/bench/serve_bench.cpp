// serveAppRequest for each packed file beside Brotli decoding alone of the same stored
// bytes (a copy of them, for a file stored as it is): the gap between them is everything
// the serving core adds to a request. The script module, by far the largest file, should
// cost at most 10% more to serve than to decode; bench/run.mjs reads the results and puts
// the ratios in the `make bench` table, with each file's sizes from the results' context.

#include <benchmark/benchmark.h>
#include <brotli/decode.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config.h"
#include "serve.h"

namespace {

using orvalune::AssetEntry;

constexpr std::string_view kOrigin = "orvalune://localhost";

void serveOne(benchmark::State& state, const std::string& url) {
  const auto& table = orvalune::linkedAssets();
  const auto policy = orvalune::hostConfig().contentSecurityPolicy;
  for (auto _ : state) {
    auto response = orvalune::serveAppRequest(table, policy, url, kOrigin);
    benchmark::DoNotOptimize(response);
  }
}

void decodeOnly(benchmark::State& state, const AssetEntry& entry) {
  std::vector<std::uint8_t> out(entry.size);
  for (auto _ : state) {
    if (entry.storage == orvalune::Storage::Raw) {
      std::ranges::copy(entry.stored, out.begin());
    } else {
      auto size = out.size();
      const auto result =
          BrotliDecoderDecompress(entry.stored.size(), entry.stored.data(), &size, out.data());
      benchmark::DoNotOptimize(result);
    }
    benchmark::ClobberMemory();
  }
}

void registerBenchmarks() {
  for (const auto& entry : orvalune::linkedAssets().entries) {
    const std::string key(entry.key);
    // "brotli <stored bytes> <file bytes>", or "raw ...": how the executable carries it.
    benchmark::AddCustomContext(
        "asset " + key, std::string(entry.storage == orvalune::Storage::Raw ? "raw " : "brotli ") +
                            std::to_string(entry.stored.size()) + " " + std::to_string(entry.size));
    const std::string url = std::string(kOrigin) + key;
    benchmark::RegisterBenchmark(("serve " + key).c_str(), serveOne, url);
    benchmark::RegisterBenchmark(("decode " + key).c_str(), decodeOnly, std::cref(entry));
  }
}

}  // namespace

int main(int argc, char** argv) {
  registerBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
