#include "navigation.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "origin.h"

namespace orvalune {
namespace {

// Origins whose documents the window may load as if they were the application's own, and
// whose requests the request filters of both platforms let through. Empty: the page comes
// from the executable alone. A program built on this one that must show a trusted address
// inside its window names its origin here (scheme, host and port, as
// "https://example.com", with no "/" at the end), and nowhere else.
constexpr std::array<std::string_view, 0> kTrustedOrigins{};

bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool isAlpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The characters an address may hold as RFC 3986 writes it, escapes excepted. Spaces,
// quotes, angle brackets, backslashes and bytes beyond ASCII never appear in an address
// the engine has parsed; in one that reaches the system they would change how its
// handler's command line is read, or what host the user believes is meant.
bool isAddressCharacter(char c) {
  constexpr std::string_view kMarks = "-._~:/?#[]@!$&'()*+,;=";
  return isAlpha(c) || isDigit(c) || kMarks.find(c) != std::string_view::npos;
}

bool isWellFormed(std::string_view address) {
  if (address.empty() || address.size() > kLongestAddress) return false;
  for (std::size_t i = 0; i < address.size(); ++i) {
    if (address[i] == '%') {
      if (i + 2 >= address.size() || !isHexDigit(address[i + 1]) || !isHexDigit(address[i + 2])) {
        return false;
      }
      i += 2;
    } else if (!isAddressCharacter(address[i])) {
      return false;
    }
  }
  return true;
}

// The scheme, lower-cased, or empty when the address does not start with one.
std::string_view schemeOf(std::string_view address, std::array<char, 8>& lowered) {
  const auto colon = address.find(':');
  if (colon == 0 || colon == std::string_view::npos || colon > lowered.size()) return {};
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = address[i];
    if (!isAlpha(c) && (i == 0 || (!isDigit(c) && c != '+' && c != '-' && c != '.'))) return {};
    lowered.at(i) = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return {lowered.data(), colon};
}

// On the origin as the serving core reads it (pathOnOrigin), so the window loads exactly
// the addresses the core answers.
bool isLoadable(std::string_view address, std::string_view appOrigin) {
  const auto onOrigin = [address](std::string_view origin) {
    return pathOnOrigin(address, origin).has_value();
  };
  return onOrigin(appOrigin) || std::ranges::any_of(kTrustedOrigins, onOrigin);
}

// "//" and a plain host: letters, digits, dots and hyphens (an internationalised name in
// its ASCII form), or a bracketed IPv6 address, then an optional port. No user name or
// password, which would make "https://bank.example@elsewhere.example" look like the bank.
bool hasPlainHost(std::string_view afterScheme) {
  if (!afterScheme.starts_with("//")) return false;
  afterScheme.remove_prefix(2);
  auto authority = afterScheme.substr(0, afterScheme.find_first_of("/?#"));
  std::string_view host;
  if (authority.starts_with('[')) {
    const auto close = authority.find(']');
    if (close == std::string_view::npos || close == 1) return false;
    host = authority.substr(1, close - 1);
    if (!std::ranges::all_of(host, [](char c) { return isHexDigit(c) || c == ':' || c == '.'; })) {
      return false;
    }
    authority.remove_prefix(close + 1);
  } else {
    host = authority.substr(0, authority.find(':'));
    if (host.empty() || !std::ranges::all_of(host, [](char c) {
          return isAlpha(c) || isDigit(c) || c == '.' || c == '-';
        })) {
      return false;
    }
    authority.remove_prefix(host.size());
  }
  if (authority.empty()) return true;
  const auto port = authority.substr(1);
  if (authority.front() != ':' || port.empty() || port.size() > 5 ||
      !std::ranges::all_of(port, isDigit)) {
    return false;
  }
  unsigned number = 0;
  for (const char digit : port) number = number * 10 + static_cast<unsigned>(digit - '0');
  return number <= 65535;
}

bool isForTheSystem(std::string_view address) {
  std::array<char, 8> lowered{};
  const auto scheme = schemeOf(address, lowered);
  const auto rest = address.substr(scheme.size() + 1);
  if (scheme == "http" || scheme == "https") return hasPlainHost(rest);
  return scheme == "mailto";
}

}  // namespace

NavigationVerdict decideNavigation(const NavigationRequest& request, std::string_view appOrigin) {
  const auto address = request.address;
  if (!isWellFormed(address)) return NavigationVerdict::Refuse;
  if (request.cause == NavigationCause::Drop || request.cause == NavigationCause::History) {
    return NavigationVerdict::Refuse;
  }
  if (isLoadable(address, appOrigin)) {
    return request.target == NavigationTarget::NewWindow ? NavigationVerdict::Refuse
                                                         : NavigationVerdict::Load;
  }
  if (request.cause == NavigationCause::User && request.target != NavigationTarget::Frame &&
      isForTheSystem(address)) {
    return NavigationVerdict::HandOut;
  }
  return NavigationVerdict::Refuse;
}

std::span<const std::string_view> trustedOrigins() { return kTrustedOrigins; }

namespace {

constexpr std::array<std::string_view, 2> kSelfContainedSchemes{"data:", "blob:"};

// The development server's hot-reload socket: its origin with "ws" for "http".
std::string socketOrigin(std::string_view server) {
  return "ws" + std::string(server.substr(server.find(':')));
}

// The origins whose requests go on as they are, each with the "/" that begins every path
// the engine sends: a prefix that also matched "http://127.0.0.1:51730" would let another
// server through.
std::vector<std::string> passedOrigins(const PageOrigins& origins) {
  std::vector<std::string> passed;
  passed.reserve(kTrustedOrigins.size() + 2);
  for (const std::string_view origin : kTrustedOrigins) passed.push_back(std::string(origin) + "/");
  if (!origins.devServer.empty()) {
    passed.push_back(std::string(origins.devServer) + "/");
    passed.push_back(socketOrigin(origins.devServer) + "/");
  }
  return passed;
}

}  // namespace

RequestVerdict decideRequest(std::string_view address, const PageOrigins& origins) {
  if (pathOnOrigin(address, origins.app)) return RequestVerdict::Serve;
  const auto startsIt = [address](std::string_view prefix) { return address.starts_with(prefix); };
  if (std::ranges::any_of(kSelfContainedSchemes, startsIt) ||
      std::ranges::any_of(passedOrigins(origins), startsIt)) {
    return RequestVerdict::LetThrough;
  }
  return RequestVerdict::Refuse;
}

std::vector<std::string> requestPrefixes(const PageOrigins& origins) {
  std::vector<std::string> prefixes{std::string(origins.app.substr(0, origins.app.find(':') + 1))};
  prefixes.insert(prefixes.end(), kSelfContainedSchemes.begin(), kSelfContainedSchemes.end());
  std::ranges::move(passedOrigins(origins), std::back_inserter(prefixes));
  return prefixes;
}

}  // namespace orvalune
