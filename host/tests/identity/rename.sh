# shellcheck shell=bash
# Sourced by the tests that rename the product in a copy of the project: the one helper
# that writes a new identity where it is written, the top CMakeLists.txt, and npm's copy
# of the package name and version in package.json, and nowhere else.
#
# rename_identity <project folder> writes the values of package, version, description,
# product, identifier, executable, title, summary, long_description, maintainer_name,
# maintainer_email, publisher and categories (words separated by spaces). Needs fail().

# shellcheck disable=SC2154  # the values are the caller's
rename_identity() {
  local lists="$1/CMakeLists.txt" before
  before=$(mktemp)
  # Each part of the identity in its one place: the lines that write it, as a pattern (a
  # value may go on over continued lines), and the same part with the new value on one line.
  rename_part() {
    cp "$lists" "$before"
    pattern=$1 value=$2 perl -0pi -e 's/$ENV{pattern}/$ENV{value}/m' "$lists"
    ! cmp -s "$lists" "$before" || fail "CMakeLists.txt has no line matching $1"
    grep -qF "$2" "$lists" || fail "CMakeLists.txt: $1 did not become $2"
  }
  rename_part '^project\([a-z0-9][a-z0-9+.-]+ VERSION [0-9.]+ DESCRIPTION "[^"]*"' \
    "project($package VERSION $version DESCRIPTION \"$description\""
  rename_part '^set\(ORVALUNE_PRODUCT_NAME "[^"]*"\)' "set(ORVALUNE_PRODUCT_NAME \"$product\")"
  rename_part '^set\(ORVALUNE_IDENTIFIER "[^"]*"\)' "set(ORVALUNE_IDENTIFIER \"$identifier\")"
  rename_part '^set\(ORVALUNE_EXECUTABLE_NAME "[^"]*"\)' "set(ORVALUNE_EXECUTABLE_NAME \"$executable\")"
  rename_part '^set\(ORVALUNE_WINDOW_TITLE "[^"]*"\)' "set(ORVALUNE_WINDOW_TITLE \"$title\")"
  rename_part '^set\(ORVALUNE_SUMMARY "[^"]*"\)' "set(ORVALUNE_SUMMARY \"$summary\")"
  rename_part '^set\(ORVALUNE_LONG_DESCRIPTION "[^"]*"\)' "set(ORVALUNE_LONG_DESCRIPTION \"$long_description\")"
  rename_part '^set\(ORVALUNE_MAINTAINER_NAME "[^"]*"\)' "set(ORVALUNE_MAINTAINER_NAME \"$maintainer_name\")"
  rename_part '^set\(ORVALUNE_MAINTAINER_EMAIL "[^"]*"\)' "set(ORVALUNE_MAINTAINER_EMAIL \"$maintainer_email\")"
  rename_part '^set\(ORVALUNE_PUBLISHER "[^"]*"\)' "set(ORVALUNE_PUBLISHER \"$publisher\")"
  rename_part '^set\(ORVALUNE_DESKTOP_CATEGORIES [^)]*\)' "set(ORVALUNE_DESKTOP_CATEGORIES $categories)"
  rm -f "$before"
  # npm's copy of the name and version, which configuring checks against the identity.
  name=$package version=$version node -e '
    const fs = require("fs");
    const file = process.argv[1];
    const json = JSON.parse(fs.readFileSync(file, "utf8"));
    Object.assign(json, { name: process.env.name, version: process.env.version });
    fs.writeFileSync(file, JSON.stringify(json, null, 2) + "\n");' "$1/package.json" ||
    fail "could not rename the package in package.json"
}
