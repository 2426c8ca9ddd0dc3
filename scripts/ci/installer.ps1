# CI, Windows job: installs or uninstalls the program silently, for the current user, with
# one of its installers, and checks the outcome: after installing, the program, its
# shortcut and its entry in the installed programs are there; after uninstalling, nothing
# of it is left in its install folder, the Start menu or the registry. The web view's data
# folder stays by design (it is the user's) and is not looked at.
#   installer.ps1 -Kind nsis|msi -Action install|uninstall -Artifacts <folder>
# The names come from the environment that windows-env.mjs wrote.
param(
  [Parameter(Mandatory)] [ValidateSet('nsis', 'msi')] [string] $Kind,
  [Parameter(Mandatory)] [ValidateSet('install', 'uninstall')] [string] $Action,
  [Parameter(Mandatory)] [string] $Artifacts
)
$ErrorActionPreference = 'Stop'
Set-StrictMode -Version Latest
# Its decisions, which Pester checks on Linux (InstallerChecks.Tests.ps1); what is left here
# acts on Windows and runs only on the CI's Windows runner.
Import-Module (Join-Path $PSScriptRoot 'InstallerChecks.psm1') -Force

$product = $env:ORVALUNE_CI_PRODUCT_NAME
$identifier = $env:ORVALUNE_CI_IDENTIFIER
$folder = $env:ORVALUNE_CI_INSTALL_DIR
$program = $env:ORVALUNE_WEBVIEW_PROGRAM
if (-not ($product -and $identifier -and $folder -and $program)) {
  throw 'installer: no names in the environment: run node scripts/ci/windows-env.mjs first'
}
$logs = Join-Path ($env:RUNNER_TEMP ?? [IO.Path]::GetTempPath()) 'installer-logs'
New-Item -ItemType Directory -Force $logs | Out-Null
$shortcut = Join-Path ([Environment]::GetFolderPath('Programs')) "$product.lnk"
$nsisEntry = "HKCU:\Software\Microsoft\Windows\CurrentVersion\Uninstall\$identifier"
# Longer than any silent install or removal of a few files takes, shorter than the job's limit.
$limitSeconds = 300

function Find-Installer([string] $pattern) {
  $found = @(Get-ChildItem -Path $Artifacts -Filter $pattern)
  if ($found.Count -ne 1) { throw "installer: expected one $pattern in $Artifacts, found $($found.Count)" }
  $found[0].FullName
}

function Invoke-Installer([string] $file, [string[]] $arguments) {
  $status = Invoke-Bounded -FilePath $file -ArgumentList $arguments -Seconds $limitSeconds
  $outcome = Get-InstallerOutcome -Kind $Kind -Status $status
  if (-not $outcome.Succeeded) { throw "installer: $file $arguments $($outcome.Meaning)" }
  Write-Output "installer: $file $($outcome.Meaning)"
}

# What of the program the registry holds: entries of the installed programs that name it
# (the user's and the machine's, in both views), Windows Installer's record of a per-user
# product, and the keys the installers write themselves.
function Get-RegistryTraces {
  $uninstall = 'Software\Microsoft\Windows\CurrentVersion\Uninstall'
  $keys = @(Get-ChildItem "HKCU:\$uninstall", "HKLM:\$uninstall", "HKLM:\Software\WOW6432Node\$uninstall" -ErrorAction SilentlyContinue |
      ForEach-Object { $_.PSPath })
  @(Select-ProductEntries -Entries @(Read-RegistryEntries -Keys $keys) -Product $product | ForEach-Object { $_.PSPath })
  $records = @(Get-ChildItem 'HKCU:\Software\Microsoft\Installer\Products' -ErrorAction SilentlyContinue | ForEach-Object { $_.PSPath })
  @(Select-ProductEntries -Entries @(Read-RegistryEntries -Keys $records) -Product $product -Property ProductName |
      ForEach-Object { $_.PSPath })
  @($nsisEntry, "HKCU:\Software\$product" | Where-Object { Test-Path $_ })
}

if ($Action -eq 'install') {
  if ($Kind -eq 'nsis') {
    Invoke-Installer (Find-Installer '*-setup.exe') @('/S')
  } else {
    Invoke-Installer 'msiexec.exe' @('/i', "`"$(Find-Installer '*.msi')`"", '/qn', '/l*v', "`"$logs\msi-install.log`"")
  }
  $missing = @($program, $shortcut | Where-Object { -not (Test-Path $_) })
  if ($Kind -eq 'nsis' -and -not (Test-Path $nsisEntry)) { $missing += $nsisEntry }
  if (@(Get-RegistryTraces).Count -eq 0) { $missing += "an entry of $product in the installed programs" }
  if ($missing) { throw "installer: $Kind installed, but these are missing: $($missing -join ', ')" }
  if (Test-Path "$folder\install.log") { Copy-Item "$folder\install.log" "$logs\nsis-install.log" }
  Write-Output "installer: $Kind installed $product in $folder"
  exit 0
}

if ($Kind -eq 'nsis') {
  # As the installed programs do it: the entry's own quiet command. The uninstaller copies
  # itself out of the folder, starts the copy, which does the work, and ends (run in place
  # with _?= it would do the work itself, but could not remove itself): Invoke-Bounded waits
  # for the first alone, so the folder's going is what says the copy has finished.
  $quiet = (Get-ItemProperty $nsisEntry).QuietUninstallString
  if ($quiet -notmatch '^"([^"]+)"\s*(.*)$') { throw "installer: unexpected quiet uninstall command: $quiet" }
  Invoke-Installer $Matches[1] @($Matches[2] -split '\s+' | Where-Object { $_ })
  $gone = Wait-Until -Seconds 120 -Condition { -not (Test-Path $folder) -and -not (Test-Path $nsisEntry) }
  if (-not $gone) { Write-Output 'installer: the uninstaller had not finished after 120 s' }
} else {
  Invoke-Installer 'msiexec.exe' @('/x', "`"$(Find-Installer '*.msi')`"", '/qn', '/l*v', "`"$logs\msi-uninstall.log`"")
}
$left = @(Get-LeftBehind -Folder $folder -Shortcut $shortcut -RegistryTraces @(Get-RegistryTraces))
if ($left) { throw "installer: $Kind uninstalled, but left behind:`n$($left -join "`n")" }
Write-Output "installer: $Kind uninstalled $product and left nothing behind"
