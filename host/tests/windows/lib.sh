# shellcheck shell=bash
# Sourced by the Windows tests that run programs in the build's wine prefix: the window
# tests' setup (../window/lib.sh), then a wineserver of the test's own, running from before
# the test's first wine program until the test ends.
#
# Debian's wine keeps a prefix's server under $TMPDIR, which that setup makes the test's
# own folder, so every test has a server to itself. Started on demand, such a server ends
# as soon as no program of the prefix runs (between two steps of a test, or while its X
# server starts), wine's services end with it, and the next program starts them all again:
# three servers in one run of the window test. Kept running, all the test's programs meet
# one server and one set of services, and the test stops them, and nothing else, at its end.
#
# Environment: WINE_RUN and WINEPREFIX (wine-run and the build's prefix).

# shellcheck source=../window/lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/../window/lib.sh"

stop_wineserver() { "$(dirname "${BASH_SOURCE[0]}")/stop-wine" "$WINEPREFIX"; }
on_exit+=(stop_wineserver)
wineserver -p </dev/null >/dev/null 2>&1 ||
  fail "wine's server did not start: run scripts/bootstrap (Debian's wine64)"
# Wine's services start with the first program and keep its streams open: started here with
# none, they hold no pipe a test reads to its end.
"$WINE_RUN" "$WINEPREFIX" cmd /c exit </dev/null >/dev/null 2>&1 ||
  fail "wine could not run cmd in $WINEPREFIX"
