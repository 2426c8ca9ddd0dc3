#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "config.h"
#include "row_name.h"
#include "serve.h"
#include "support.h"

namespace orvalune {
namespace {

using testing::FixtureDocumentDigests;
using testing::FixtureFiles;
using testing::FixtureTable;

constexpr CspDigest kScriptA{DigestKind::Script, "'sha256-A'"};
constexpr CspDigest kScriptB{DigestKind::Script, "'sha256-B'"};
constexpr CspDigest kStyleC{DigestKind::Style, "'sha256-C'"};

struct PolicyCase {
  std::string_view name;
  std::string_view policy;
  std::vector<CspDigest> everyDocument;
  std::vector<FixtureDocumentDigests> byDocument;
  std::string_view expected;  // for the document "/index.html"
};

void PrintTo(const PolicyCase& row, std::ostream* out) { *out << row.name; }

class PolicyHeaderTest : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(PolicyHeaderTest, AddsTheDigestsToTheConfiguredPolicy) {
  const auto& row = GetParam();
  const FixtureTable fixture(FixtureFiles{}, row.everyDocument, row.byDocument);
  EXPECT_EQ(buildPolicyHeader(fixture.table(), row.policy, "/index.html"), row.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Directives, PolicyHeaderTest,
    ::testing::Values(
        PolicyCase{"no digests leave the policy as written",
                   "default-src 'self'; script-src 'self'", {}, {},
                   "default-src 'self'; script-src 'self'"},
        PolicyCase{"a script digest follows 'self'",
                   "default-src 'self'; script-src 'self'; object-src 'none'", {kScriptA}, {},
                   "default-src 'self'; script-src 'self' 'sha256-A'; object-src 'none'"},
        PolicyCase{"'self' is added at the end when missing",
                   "script-src https://cdn.example", {kScriptA}, {},
                   "script-src https://cdn.example 'self' 'sha256-A'"},
        PolicyCase{"'self' already present elsewhere is kept in its place",
                   "script-src 'self' https://cdn.example", {kScriptA}, {},
                   "script-src 'self' https://cdn.example 'sha256-A'"},
        PolicyCase{"a missing script-src is added",
                   "default-src 'self'; object-src 'none'", {kScriptA}, {},
                   "default-src 'self'; object-src 'none'; script-src 'self' 'sha256-A'"},
        PolicyCase{"a later directive of the same name replaces the earlier",
                   "script-src 'none'; img-src data:; script-src https://cdn.example",
                   {kScriptA}, {},
                   "script-src https://cdn.example 'self' 'sha256-A'; img-src data:"},
        PolicyCase{"each kind of digest goes to its own directive",
                   "script-src 'self'; style-src 'unsafe-inline'", {kStyleC, kScriptA}, {},
                   "script-src 'self' 'sha256-A'; style-src 'unsafe-inline' 'self' 'sha256-C'"},
        PolicyCase{"digests for every document come before the document's own",
                   "script-src 'self'", {kScriptA},
                   {{"/index.html", {kScriptB}}, {"/other.html", {kStyleC}}},
                   "script-src 'self' 'sha256-A' 'sha256-B'"},
        PolicyCase{"blank pieces and repeated spaces are not directives or sources",
                   " default-src  'self' ;; img-src data:  blob:; ", {}, {},
                   "default-src 'self'; img-src data: blob:"}),
    orvalune::testing::RowName{});
// clang-format on

// The board's policy, word for word: the one test that holds its text. Every other test
// reads the configured policy (the build's content-security-policy.txt, or hostConfig()),
// so a product that changes the policy in config.cpp changes it here and nowhere else.
TEST(HostConfigTest, PolicyIsTheNineDirectivesInOrder) {
  const std::string_view policy = hostConfig().contentSecurityPolicy;
  EXPECT_EQ(policy,
            "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
            "img-src 'self' data: blob:; connect-src 'self' ipc: http://ipc.localhost; "
            "object-src 'none'; frame-src 'none'; frame-ancestors 'none'; base-uri 'self'");

  const FixtureTable noDigests(FixtureFiles{});
  EXPECT_EQ(buildPolicyHeader(noDigests.table(), policy, "/index.html"), policy)
      << "the configured text is already in the form the header is written in";
}

}  // namespace
}  // namespace orvalune
