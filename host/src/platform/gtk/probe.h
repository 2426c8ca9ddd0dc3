#pragma once

// A link seam: the real-window tests' copies of the host link probe.cpp, the delivered
// executable probe_absent.cpp, which does nothing, so it has no way to run script in its
// page.

#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "builtin_commands.h"

namespace orvalune::platform {

// Reads ORVALUNE_PROBE_ADDRESS (a page to open instead of `firstAddress`) and
// ORVALUNE_PROBE_SCRIPT (the body of an async function to run once the first page has
// loaded). The script's result is printed as one line "probe: <JSON>" on stdout, or
// "probe error: <message>", and then the window is closed the way a user closes it, unless
// ORVALUNE_PROBE_KEEP_OPEN is set: the window then stays until its caller closes it.
// ORVALUNE_PROBE_STEPS names a pipe: each line written to it names a file whose script is
// run the same way, the window staying open. Every context menu the user gets is printed
// as one line "menu:" followed by its entries' stock actions ("|" for a separator).
// ORVALUNE_PROBE_START_SCRIPT names a file whose script runs in every page at document
// start, before the page's own. The page's console messages go to standard error.
// Returns the address to open first.
std::string attachProbe(WebKitWebView* view, std::string firstAddress);

// When ORVALUNE_PROBE_PAGE names a file, shows that file's HTML as the document at
// `address` instead of asking the host for it, so without the host's policy header: a test
// page whose own policy lets through what the host's would refuse. Returns whether it did.
bool loadProbePage(WebKitWebView* view, const std::string& address);

// Whether ORVALUNE_PROBE_WITHOUT_FILTER asks for the window without its content filter, so
// that a test can show what the filter stops.
bool probeSkipsContentFilter();

// Whether ORVALUNE_PROBE_WITHOUT_SANDBOX asks for the web process outside its sandbox, so
// that the start-up benchmark can weigh what the sandbox costs.
bool probeSkipsSandbox();

// The file dialogs of the host commands when ORVALUNE_PROBE_DIALOG_FILE names a file holding
// the path they answer (empty: the user cancelled); nothing otherwise, and always nothing in
// the delivered executable, whose dialogs are the system's.
std::unique_ptr<FileDialogs> probeFileDialogs(CommandScheduler& scheduler);

// Prints what a window's door did, as one line "door: …", when the window closes.
void reportDoorToProbe(const DoorCounts& counts);

}  // namespace orvalune::platform
