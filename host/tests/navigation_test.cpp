#include "navigation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "row_name.h"

namespace orvalune {
namespace {

// The origins of the two platforms: a scheme of the program's own, and a reserved host
// name over http, where look-alike hosts on the network are the danger.
constexpr std::string_view kOwnScheme = "orvalune://localhost";
constexpr std::string_view kOverHttp = "http://orvalune.localhost";

constexpr auto kLoad = NavigationVerdict::Load;
constexpr auto kHandOut = NavigationVerdict::HandOut;
constexpr auto kRefuse = NavigationVerdict::Refuse;
constexpr auto kPage = NavigationTarget::Page;
constexpr auto kFrame = NavigationTarget::Frame;
constexpr auto kNewWindow = NavigationTarget::NewWindow;
constexpr auto kUser = NavigationCause::User;
constexpr auto kScript = NavigationCause::Script;
constexpr auto kDrop = NavigationCause::Drop;
constexpr auto kHistory = NavigationCause::History;

struct NavigationCase {
  std::string_view name;
  std::string_view origin;
  std::string address;
  NavigationTarget target;
  NavigationCause cause;
  NavigationVerdict expected;
};

void PrintTo(const NavigationCase& row, std::ostream* out) { *out << row.name; }

class NavigationTest : public ::testing::TestWithParam<NavigationCase> {};

TEST_P(NavigationTest, DecidesAsTheWindowMust) {
  const auto& row = GetParam();
  EXPECT_EQ(decideNavigation({row.address, row.target, row.cause}, row.origin), row.expected)
      << row.address;
}

std::string longAddress(std::string_view start, std::size_t length) {
  std::string address(start);
  address.resize(length, 'a');
  return address;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Verdicts, NavigationTest, ::testing::Values(
    // The page's own documents, however the page gets there; never in a second window.
    NavigationCase{"EntryDocument", kOwnScheme, "orvalune://localhost/index.html", kPage, kScript, kLoad},
    NavigationCase{"OriginAlone", kOwnScheme, "orvalune://localhost", kPage, kScript, kLoad},
    NavigationCase{"QueryAndFragment", kOverHttp, "http://orvalune.localhost?x=1#top", kPage, kUser, kLoad},
    NavigationCase{"OwnLinkPressed", kOverHttp, "http://orvalune.localhost/projects/2", kPage, kUser, kLoad},
    NavigationCase{"OwnFrame", kOwnScheme, "orvalune://localhost/frame.html", kFrame, kScript, kLoad},
    NavigationCase{"OwnInNewWindow", kOwnScheme, "orvalune://localhost/index.html", kNewWindow, kUser, kRefuse},
    NavigationCase{"OwnBack", kOwnScheme, "orvalune://localhost/index.html", kPage, kHistory, kRefuse},
    NavigationCase{"OwnDropped", kOwnScheme, "orvalune://localhost/index.html", kPage, kDrop, kRefuse},
    // Look-alikes of the origin.
    NavigationCase{"LongerHost", kOverHttp, "http://orvalune.localhost.example.com/", kPage, kScript, kRefuse},
    NavigationCase{"OtherPort", kOverHttp, "http://orvalune.localhost:8080/", kPage, kScript, kRefuse},
    NavigationCase{"DefaultPortSpelt", kOverHttp, "http://orvalune.localhost:80/", kPage, kScript, kRefuse},
    NavigationCase{"Credentials", kOverHttp, "http://user@orvalune.localhost/", kPage, kScript, kRefuse},
    NavigationCase{"OriginAsUser", kOverHttp, "http://orvalune.localhost@example.com/", kPage, kScript, kRefuse},
    NavigationCase{"OriginInPath", kOverHttp, "https://example.com/http://orvalune.localhost/", kPage, kScript, kRefuse},
    NavigationCase{"Https", kOverHttp, "https://orvalune.localhost/", kPage, kScript, kRefuse},
    NavigationCase{"UpperCaseHost", kOwnScheme, "orvalune://LOCALHOST/", kPage, kScript, kRefuse},
    NavigationCase{"PercentEncodedHost", kOverHttp, "http://orvalune%2Elocalhost/", kPage, kScript, kRefuse},
    NavigationCase{"UnicodeHost", kOverHttp, "http://orvalune.localhost\xE2\x80\x8B/", kPage, kScript, kRefuse},
    NavigationCase{"OtherScheme", kOwnScheme, "orvalune2://localhost/", kPage, kScript, kRefuse},
    // Links the user pressed to the web or to mail: the system's.
    NavigationCase{"HttpsLink", kOwnScheme, "https://example.com/docs?q=1#part", kPage, kUser, kHandOut},
    NavigationCase{"HttpLinkNewWindow", kOwnScheme, "http://example.com", kNewWindow, kUser, kHandOut},
    NavigationCase{"UpperCaseScheme", kOwnScheme, "HTTPS://example.com/", kPage, kUser, kHandOut},
    NavigationCase{"PortAndIpv6", kOwnScheme, "https://[2001:db8::1]:8443/", kPage, kUser, kHandOut},
    NavigationCase{"AsciiFormOfUnicodeHost", kOwnScheme, "https://xn--bcher-kva.example/", kPage, kUser, kHandOut},
    NavigationCase{"EscapesInPath", kOwnScheme, "https://example.com/a%20b?c=%C3%A9", kPage, kUser, kHandOut},
    NavigationCase{"Mail", kOwnScheme, "mailto:ana@example.com?subject=Ol%C3%A1", kPage, kUser, kHandOut},
    NavigationCase{"MailNewWindow", kOwnScheme, "mailto:ana@example.com", kNewWindow, kUser, kHandOut},
    NavigationCase{"LongestAddress", kOwnScheme, longAddress("https://example.com/", kLongestAddress), kPage, kUser, kHandOut},
    // The same, reached without the user, from a frame, by a drop or by history.
    NavigationCase{"HttpsByScript", kOwnScheme, "https://example.com/", kPage, kScript, kRefuse},
    NavigationCase{"PopUpByScript", kOwnScheme, "https://example.com/", kNewWindow, kScript, kRefuse},
    NavigationCase{"MailByScript", kOwnScheme, "mailto:ana@example.com", kPage, kScript, kRefuse},
    NavigationCase{"HttpsInFrame", kOwnScheme, "https://example.com/", kFrame, kUser, kRefuse},
    NavigationCase{"DroppedLink", kOwnScheme, "https://example.com/", kPage, kDrop, kRefuse},
    // A drop onto WebView2 arrives as a request for a new window that the user started,
    // as a click on a link to a new window does; a drop still opens nothing, anywhere.
    NavigationCase{"DroppedLinkAsNewWindow", kOverHttp, "https://example.com/", kNewWindow, kDrop, kRefuse},
    NavigationCase{"DroppedMailAsNewWindow", kOverHttp, "mailto:ana@example.com", kNewWindow, kDrop, kRefuse},
    NavigationCase{"DroppedFileAsNewWindow", kOverHttp, "file:///C:/Users/ana/notas.txt", kNewWindow, kDrop, kRefuse},
    NavigationCase{"BackToTheWeb", kOwnScheme, "https://example.com/", kPage, kHistory, kRefuse},
    // Hosts the system must not be handed.
    NavigationCase{"CredentialsForTheSystem", kOwnScheme, "https://bank.example@evil.example/", kPage, kUser, kRefuse},
    NavigationCase{"PasswordForTheSystem", kOwnScheme, "https://ana:secret@example.com/", kPage, kUser, kRefuse},
    NavigationCase{"PercentEncodedHostForTheSystem", kOwnScheme, "https://ex%61mple.com/", kPage, kUser, kRefuse},
    NavigationCase{"UnicodeHostForTheSystem", kOwnScheme, "https://b\xC3\xBC" "cher.example/", kPage, kUser, kRefuse},
    NavigationCase{"NoHost", kOwnScheme, "https:///path", kPage, kUser, kRefuse},
    NavigationCase{"NoSlashes", kOwnScheme, "https:example.com", kPage, kUser, kRefuse},
    NavigationCase{"EmptyPort", kOwnScheme, "https://example.com:/", kPage, kUser, kRefuse},
    NavigationCase{"PortTooLarge", kOwnScheme, "https://example.com:65536/", kPage, kUser, kRefuse},
    NavigationCase{"UnclosedIpv6", kOwnScheme, "https://[2001:db8::1/", kPage, kUser, kRefuse},
    NavigationCase{"Backslashes", kOwnScheme, "https:\\\\example.com\\", kPage, kUser, kRefuse},
    // Other schemes, even when the user pressed them.
    NavigationCase{"DroppedFile", kOwnScheme, "file:///home/ana/Documentos/notas.txt", kPage, kUser, kRefuse},
    NavigationCase{"Data", kOwnScheme, "data:text/html,%3Cscript%3E%3C/script%3E", kPage, kUser, kRefuse},
    NavigationCase{"Blob", kOwnScheme, "blob:orvalune://localhost/5b2c", kPage, kUser, kRefuse},
    NavigationCase{"JavaScript", kOwnScheme, "javascript:alert(1)", kPage, kUser, kRefuse},
    NavigationCase{"AboutBlank", kOwnScheme, "about:blank", kNewWindow, kUser, kRefuse},
    NavigationCase{"Ftp", kOwnScheme, "ftp://example.com/", kPage, kUser, kRefuse},
    NavigationCase{"MailLookAlike", kOwnScheme, "mailtox:ana@example.com", kPage, kUser, kRefuse},
    NavigationCase{"WindowsPath", kOwnScheme, "C:\\Users\\ana\\notas.txt", kPage, kUser, kRefuse},
    // Whatever does not parse.
    NavigationCase{"Empty", kOwnScheme, "", kPage, kUser, kRefuse},
    NavigationCase{"NoScheme", kOwnScheme, "example.com/page", kPage, kUser, kRefuse},
    NavigationCase{"SchemeOnly", kOwnScheme, ":", kPage, kUser, kRefuse},
    NavigationCase{"TooLong", kOwnScheme, longAddress("https://example.com/", kLongestAddress + 1), kPage, kUser, kRefuse},
    NavigationCase{"TooLongOnOrigin", kOwnScheme, longAddress("orvalune://localhost/", kLongestAddress + 1), kPage, kScript, kRefuse},
    NavigationCase{"Space", kOwnScheme, "https://example.com/a b", kPage, kUser, kRefuse},
    NavigationCase{"Quote", kOwnScheme, "https://example.com/\" --new-window", kPage, kUser, kRefuse},
    NavigationCase{"ControlCharacter", kOwnScheme, "https://example.com/\n", kPage, kUser, kRefuse},
    NavigationCase{"NulByte", kOwnScheme, std::string("https://example.com/\0x", 21), kPage, kUser, kRefuse},
    NavigationCase{"BrokenEscape", kOwnScheme, "https://example.com/%2", kPage, kUser, kRefuse},
    NavigationCase{"EscapeNotHex", kOwnScheme, "https://example.com/%zz", kPage, kUser, kRefuse}
),
    orvalune::testing::RowName{});
// clang-format on

// A development build's page comes from the development server, whose hot reload talks
// over a socket on the same host and port.
constexpr std::string_view kDevServer = "http://127.0.0.1:5173";
constexpr PageOrigins kDelivered{kOwnScheme};
constexpr PageOrigins kDevelopment{kOwnScheme, kDevServer};
constexpr PageOrigins kDeliveredOverHttp{kOverHttp};

constexpr auto kServe = RequestVerdict::Serve;
constexpr auto kLetThrough = RequestVerdict::LetThrough;
constexpr auto kBlock = RequestVerdict::Refuse;

struct RequestCase {
  std::string_view name;
  PageOrigins origins;
  std::string_view address;
  RequestVerdict expected;
};

void PrintTo(const RequestCase& row, std::ostream* out) { *out << row.name; }

// clang-format off
constexpr RequestCase kRequestCases[] = {
    // The application origin, on either platform's kind of origin.
    {"EntryDocument", kDelivered, "orvalune://localhost/index.html", kServe},
    {"OriginAlone", kDelivered, "orvalune://localhost", kServe},
    {"ScriptWithQuery", kDeliveredOverHttp, "http://orvalune.localhost/assets/index.js?v=1", kServe},
    {"StillServedInDevelopment", kDevelopment, "orvalune://localhost/index.html", kServe},
    // What holds its own bytes.
    {"DataImage", kDelivered, "data:image/png;base64,iVBORw0KGgo=", kLetThrough},
    {"BlobOfThePage", kDeliveredOverHttp, "blob:http://orvalune.localhost/5b2c", kLetThrough},
    // The development server and its hot reload, in that build only.
    {"DevServerPage", kDevelopment, "http://127.0.0.1:5173/", kLetThrough},
    {"DevServerModule", kDevelopment, "http://127.0.0.1:5173/web/main.tsx?t=1", kLetThrough},
    {"HotReloadSocket", kDevelopment, "ws://127.0.0.1:5173/?token=x", kLetThrough},
    {"DevServerInDeliveredBuild", kDelivered, "http://127.0.0.1:5173/", kBlock},
    {"SocketInDeliveredBuild", kDelivered, "ws://127.0.0.1:5173/", kBlock},
    {"DevServerOtherPort", kDevelopment, "http://127.0.0.1:51730/", kBlock},
    {"DevServerOtherHost", kDevelopment, "http://localhost:5173/", kBlock},
    {"DevServerOverHttps", kDevelopment, "https://127.0.0.1:5173/", kBlock},
    {"SecureSocket", kDevelopment, "wss://127.0.0.1:5173/", kBlock},
    // Everything that could reach a server.
    {"OtherHostOnOwnScheme", kDelivered, "orvalune://elsewhere/index.html", kBlock},
    {"LookAlikeHost", kDeliveredOverHttp, "http://orvalune.localhost.example/index.html", kBlock},
    {"OtherPort", kDeliveredOverHttp, "http://orvalune.localhost:8080/", kBlock},
    {"SecureFormOfOrigin", kDeliveredOverHttp, "https://orvalune.localhost/", kBlock},
    {"IpcOrigin", kDeliveredOverHttp, "http://ipc.localhost/command", kBlock},
    {"TheWeb", kDevelopment, "https://example.com/tracker.js", kBlock},
    {"Loopback", kDelivered, "http://127.0.0.1:8080/", kBlock},
    {"File", kDeliveredOverHttp, "file:///C:/Users/ana/notas.txt", kBlock},
    {"DataInPath", kDelivered, "https://example.com/data:", kBlock},
    {"Empty", kDelivered, "", kBlock},
};
// clang-format on

class RequestTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(RequestTest, DecidesAsTheFiltersMust) {
  const auto& row = GetParam();
  EXPECT_EQ(decideRequest(row.address, row.origins), row.expected) << row.address;
}

INSTANTIATE_TEST_SUITE_P(Verdicts, RequestTest, ::testing::ValuesIn(kRequestCases),
                         orvalune::testing::RowName{});

// The content filter matches the starts of addresses only: whatever the rule serves or lets
// through must pass it, or the page would miss it in the window alone.
TEST(RequestPrefixesTest, PassEveryAddressTheRuleKeeps) {
  for (const RequestCase& row : kRequestCases) {
    if (row.expected == kBlock) continue;
    const auto prefixes = requestPrefixes(row.origins);
    EXPECT_TRUE(std::ranges::any_of(
        prefixes, [&row](const std::string& prefix) { return row.address.starts_with(prefix); }))
        << row.name << ": " << row.address;
  }
}

// The filter is looser than the rule only where the scheme's handler is the guard (another
// host on the program's scheme): an address refused off the scheme passes no prefix.
TEST(RequestPrefixesTest, PassNothingElseOffTheOwnScheme) {
  for (const RequestCase& row : kRequestCases) {
    if (row.expected != kBlock || row.address.starts_with("orvalune:") ||
        row.origins.app == kOverHttp) {
      continue;
    }
    for (const std::string& prefix : requestPrefixes(row.origins)) {
      EXPECT_FALSE(row.address.starts_with(prefix)) << row.name << " passes " << prefix;
    }
  }
}

TEST(RequestPrefixesTest, NameTheDevelopmentServerInThatBuildOnly) {
  EXPECT_EQ(requestPrefixes(kDelivered), (std::vector<std::string>{"orvalune:", "data:", "blob:"}));
  EXPECT_EQ(requestPrefixes(kDevelopment),
            (std::vector<std::string>{"orvalune:", "data:", "blob:", "http://127.0.0.1:5173/",
                                      "ws://127.0.0.1:5173/"}));
}

}  // namespace
}  // namespace orvalune
