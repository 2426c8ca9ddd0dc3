# CI, Windows job: the installed program started twice is one window. The second launch
# ends with status 0 while the first runs, no second window of the program's class opens,
# and the first window is the one in front: the foreground rules that only a real Windows
# applies (wine does not). The names come from the environment that windows-env.mjs wrote.
$ErrorActionPreference = 'Stop'
Set-StrictMode -Version Latest

$identifier = $env:ORVALUNE_CI_IDENTIFIER
$program = $env:ORVALUNE_WEBVIEW_PROGRAM
if (-not ($identifier -and $program)) {
  throw 'one-window: no names in the environment: run node scripts/ci/windows-env.mjs first'
}

Add-Type @'
using System;
using System.Collections.Generic;
using System.Runtime.InteropServices;
using System.Text;
public static class ProgramWindows {
  delegate bool Visit(IntPtr window, IntPtr data);
  [DllImport("user32.dll")] static extern bool EnumWindows(Visit visit, IntPtr data);
  [DllImport("user32.dll", CharSet = CharSet.Unicode)]
  static extern int GetClassNameW(IntPtr window, StringBuilder name, int size);
  [DllImport("user32.dll")] static extern bool IsWindowVisible(IntPtr window);
  [DllImport("user32.dll")] public static extern IntPtr GetForegroundWindow();
  public static List<IntPtr> OfClass(string className) {
    var found = new List<IntPtr>();
    EnumWindows((window, data) => {
      var name = new StringBuilder(256);
      if (IsWindowVisible(window) && GetClassNameW(window, name, 256) > 0 &&
          name.ToString() == className) found.Add(window);
      return true;
    }, IntPtr.Zero);
    return found;
  }
}
'@

function Wait-Until([scriptblock] $condition, [string] $what) {
  $deadline = (Get-Date).AddSeconds(60)
  while (-not (& $condition)) {
    if ((Get-Date) -gt $deadline) { throw "one-window: $what" }
    Start-Sleep -Milliseconds 200
  }
}

$first = Start-Process -FilePath $program -PassThru
try {
  Wait-Until { ([ProgramWindows]::OfClass($identifier)).Count -eq 1 } 'the first launch opened no window'
  $window = ([ProgramWindows]::OfClass($identifier))[0]
  $second = Start-Process -FilePath $program -PassThru
  if (-not $second.WaitForExit(30000)) { throw 'one-window: the second launch still runs after 30 s' }
  if ($second.ExitCode -ne 0) { throw "one-window: the second launch ended with status $($second.ExitCode)" }
  $windows = [ProgramWindows]::OfClass($identifier)
  if ($windows.Count -ne 1) { throw "one-window: $($windows.Count) windows after the second launch" }
  if ($first.HasExited) { throw 'one-window: the first instance ended' }
  Wait-Until { [ProgramWindows]::GetForegroundWindow() -eq $window } 'the first window is not in front after the second launch'
  Write-Output 'one-window: the second launch ended with 0; one window, in front'
} finally {
  if (-not $first.HasExited) {
    $first.CloseMainWindow() | Out-Null
    if (-not $first.WaitForExit(30000)) { $first.Kill() }
  }
}
