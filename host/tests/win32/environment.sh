# shellcheck shell=bash
# Sourced by every Windows test script: what the build says the test finds its programs and
# names by, from TEST_ENVIRONMENT (the build folder's host/tests/win32/test-environment.txt,
# written by wine_tests.cmake), one NAME=value a line. The file's values replace any of the
# same name the shell had (a WINEPREFIX of one's own, a VERSION), so a test run by hand
# runs as under CTest; what differs per test (PREFIX) is never in the file. Read once per
# run: a script that a test runs with values of its own (signing_test.sh runs
# installers_test.sh on other installers) keeps them.

read_test_environment() {
  local line name
  if [ -n "${TEST_ENVIRONMENT:-}" ] && [ "${TEST_ENVIRONMENT_READ:-}" = "$TEST_ENVIRONMENT" ]; then
    return 0
  fi
  [ -n "${TEST_ENVIRONMENT:-}" ] || {
    echo "FAIL $(basename "$0" .sh): TEST_ENVIRONMENT is not set: run the test with ctest, or set it to the build folder's host/tests/win32/test-environment.txt" >&2
    exit 1
  }
  [ -f "$TEST_ENVIRONMENT" ] || {
    echo "FAIL $(basename "$0" .sh): no environment file at $TEST_ENVIRONMENT: configure the Windows build (make windows)" >&2
    exit 1
  }
  while IFS= read -r line || [ -n "$line" ]; do
    name=${line%%=*}
    [[ $name =~ ^[A-Za-z_][A-Za-z0-9_]*$ ]] || continue
    export "$name=${line#*=}"
  done <"$TEST_ENVIRONMENT"
  export TEST_ENVIRONMENT_READ=$TEST_ENVIRONMENT
}
read_test_environment
