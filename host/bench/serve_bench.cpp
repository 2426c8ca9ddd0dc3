// serveAppRequest for each packed file beside Brotli decoding alone of the same stored
// bytes: the gap between them is everything the serving core adds to a request.
// Ends with a table of the two times and their ratio; the script module, by far the
// largest file, should cost at most 10% more to serve than to decode.

#include <benchmark/benchmark.h>
#include <brotli/decode.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "config.h"
#include "serve.h"

namespace {

using orvalune::AssetEntry;

constexpr double kScriptGoal = 1.10;

void serveOne(benchmark::State& state, const std::string& url) {
  const auto& table = orvalune::embeddedAssets();
  const auto policy = orvalune::hostConfig().contentSecurityPolicy;
  for (auto _ : state) {
    auto response = orvalune::serveAppRequest(table, policy, url);
    benchmark::DoNotOptimize(response);
  }
}

void decodeOnly(benchmark::State& state, const AssetEntry& entry) {
  std::vector<std::uint8_t> out(entry.size);
  for (auto _ : state) {
    auto size = out.size();
    const auto result =
        BrotliDecoderDecompress(entry.brotli.size(), entry.brotli.data(), &size, out.data());
    benchmark::DoNotOptimize(result);
    benchmark::ClobberMemory();
  }
}

// Prints the usual console output, then the side-by-side table once every run is in.
class RatioTable : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      // With repetitions only the median stands for the benchmark.
      const bool representative = run.run_type == Run::RT_Aggregate
                                      ? run.aggregate_name == "median"
                                      : run.repetitions <= 1;
      if (representative) nanoseconds_[run.run_name.function_name] = run.GetAdjustedCPUTime();
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-40s %14s %16s %8s  %s\n", "asset", "serve ns", "decode-only ns", "ratio",
                "goal");
    for (const auto& entry : orvalune::embeddedAssets().entries) {
      const std::string key(entry.key);
      const auto serve = nanoseconds_.find("serve " + key);
      const auto decode = nanoseconds_.find("decode " + key);
      if (serve == nanoseconds_.end() || decode == nanoseconds_.end()) continue;
      const double ratio = serve->second / decode->second;
      std::string goal = "-";
      if (key.ends_with(".js")) {
        goal = std::string(ratio <= kScriptGoal ? "met" : "MISSED") + " (<= 1.10)";
      }
      std::printf("%-40s %14.0f %16.0f %8.3f  %s\n", key.c_str(), serve->second, decode->second,
                  ratio, goal.c_str());
    }
    std::fflush(stdout);
  }

 private:
  std::map<std::string, double> nanoseconds_;
};

void registerBenchmarks() {
  for (const auto& entry : orvalune::embeddedAssets().entries) {
    const std::string key(entry.key);
    const std::string url = std::string(orvalune::kAppOrigin) + key;
    benchmark::RegisterBenchmark(("serve " + key).c_str(), serveOne, url);
    benchmark::RegisterBenchmark(("decode " + key).c_str(), decodeOnly, std::cref(entry));
  }
}

}  // namespace

int main(int argc, char** argv) {
  registerBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioTable reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
