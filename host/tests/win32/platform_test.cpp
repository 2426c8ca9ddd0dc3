// The Windows platform services behind platform.h, run under wine by the Windows build.

#include "platform/platform.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <limits>

#include "config.h"
#include "platform/win32/text.h"
#include "serve.h"
#include "start_address.h"

namespace orvalune::platform {
namespace {

TEST(ContextThreadTest, RunsTheJobOnAThreadWithTheStackItAskedFor) {
  constexpr std::size_t kStack = 0x800000;
  const DWORD caller = GetCurrentThreadId();
  // Starts as the caller's id, so a job that never runs fails the check below just as one run on
  // the calling thread does.
  DWORD ranOn = caller;
  ULONG_PTR low = 0;
  ULONG_PTR high = 0;
  // The job writes to locals captured by reference and the checks read them right after the call,
  // so runOnNewThread must not return before the job has ended.
  const auto failure = runOnNewThread("host-context", kStack, [&] {
    ranOn = GetCurrentThreadId();
    GetCurrentThreadStackLimits(&low, &high);
  });
  ASSERT_FALSE(failure.has_value()) << failure->description;
  EXPECT_NE(ranOn, caller);
  // At least, not exactly, 0x800000 bytes (8 MiB): the system may round a stack reservation up.
  EXPECT_GE(high - low, kStack);
}

TEST(ContextThreadTest, ReportsTheSystemsReasonWhenTheThreadCannotStart) {
  // No address space holds a stack this large.
  const std::size_t impossible = std::numeric_limits<std::size_t>::max() / 2;
  bool ran = false;
  const auto failure = runOnNewThread("host-context", impossible, [&] { ran = true; });
  ASSERT_TRUE(failure.has_value());
  EXPECT_FALSE(ran);
  EXPECT_FALSE(failure->description.empty());
  EXPECT_EQ(failure->description.find_first_of("\r\n"), std::string::npos) << failure->description;
}

TEST(ErrorTextTest, IsTheSystemsSentenceWithoutItsLineBreakOrElseTheCode) {
  // The wording differs between Windows and wine; its shape does not.
  const std::string known = describeError(ERROR_FILE_NOT_FOUND);
  // Stops the test here on an empty string, since back() below needs at least one character.
  ASSERT_FALSE(known.empty());
  // ERROR_FILE_NOT_FOUND is 2, so this text would mean that the fallback was used although the
  // system has a sentence for the code.
  EXPECT_NE(known, "system error 2");
  EXPECT_EQ(known.find_first_of("\r\n"), std::string::npos) << known;
  EXPECT_NE(known.back(), ' ') << known;
  // No system message exists for this code, so the number itself is shown, in unsigned decimal:
  // read as signed, 0xDEADBEEF would come out negative.
  EXPECT_EQ(describeError(0xDEADBEEF), "system error 3735928559");
}

TEST(TextTest, RoundTripsUtf8ThroughUtf16) {
  const std::string text = "Orvalune \xC3\xA7\xC3\xA3o \xF0\x9F\x8C\x8A";  // "ção", a wave
  // Counts UTF-16 units: 9 for "Orvalune " with its space, 3 for "ção", 1 for the next space and 2
  // for the wave, a surrogate pair.
  EXPECT_EQ(widen(text).size(), 15u);
  EXPECT_EQ(narrow(widen(text)), text);
  EXPECT_EQ(narrow(widen("")), "");
}

TEST(DataFolderTest, IsNamedByTheIdentifierInsideLocalAppData) {
  const auto folder = webViewDataFolder(hostConfig().identifier);
  ASSERT_TRUE(folder.has_value());
  const char* localAppData = std::getenv("LOCALAPPDATA");
  ASSERT_NE(localAppData, nullptr);
  EXPECT_EQ(*folder, std::filesystem::path(localAppData) / std::string(hostConfig().identifier));
}

// The http form of the origin goes through the serving core like the custom scheme does.
TEST(AppOriginTest, TheFirstAddressIsServedAsTheEntryDocumentNamingTheOrigin) {
  EXPECT_EQ(appOrigin(), "http://orvalune.localhost");
  const HostContext context{hostConfig(), linkedAssets(), appOrigin()};
  const std::string first = startAddress(context, hostConfig().windows[0]);
  EXPECT_EQ(first, "http://orvalune.localhost/index.html");

  const auto response =
      serveAppRequest(context.assets, hostConfig().contentSecurityPolicy, first, appOrigin());
  EXPECT_EQ(response.status, 200);
  // The headers are read by position below, so their order is part of what this test fixes.
  ASSERT_GE(response.headers.size(), 3u);
  EXPECT_EQ(response.headers[0].second, "http://orvalune.localhost");
  EXPECT_EQ(response.headers[1].second, "text/html");
  EXPECT_EQ(response.headers[2].first, "Content-Security-Policy");
}

}  // namespace
}  // namespace orvalune::platform
