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

function Find-Installer([string] $pattern) {
  $found = @(Get-ChildItem -Path $Artifacts -Filter $pattern)
  if ($found.Count -ne 1) { throw "installer: expected one $pattern in $Artifacts, found $($found.Count)" }
  $found[0].FullName
}

function Invoke-Waited([string] $file, [string[]] $arguments) {
  $process = Start-Process -FilePath $file -ArgumentList $arguments -Wait -PassThru
  if ($process.ExitCode -ne 0) { throw "installer: $file $arguments ended with status $($process.ExitCode)" }
}

# What of the program the registry holds: entries of the installed programs that name it
# (the user's and the machine's, in both views), Windows Installer's record of a per-user
# product, and the keys the installers write themselves.
function Get-RegistryTraces {
  $uninstall = 'Software\Microsoft\Windows\CurrentVersion\Uninstall'
  $named = { $_.PSObject.Properties['DisplayName'] -and $_.DisplayName -eq $product }
  @(Get-ChildItem "HKCU:\$uninstall", "HKLM:\$uninstall", "HKLM:\Software\WOW6432Node\$uninstall" -ErrorAction SilentlyContinue |
      Get-ItemProperty | Where-Object $named | ForEach-Object { $_.PSPath })
  @(Get-ChildItem 'HKCU:\Software\Microsoft\Installer\Products' -ErrorAction SilentlyContinue |
      Get-ItemProperty | Where-Object { $_.PSObject.Properties['ProductName'] -and $_.ProductName -eq $product } |
      ForEach-Object { $_.PSPath })
  @($nsisEntry, "HKCU:\Software\$product" | Where-Object { Test-Path $_ })
}

if ($Action -eq 'install') {
  if ($Kind -eq 'nsis') {
    Invoke-Waited (Find-Installer '*-setup.exe') @('/S')
  } else {
    Invoke-Waited 'msiexec.exe' @('/i', "`"$(Find-Installer '*.msi')`"", '/qn', '/l*v', "`"$logs\msi-install.log`"")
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
  # itself out of the folder and returns at once (run in place with _?= it would wait, but
  # could not remove itself), so the folder's going is what says it has finished.
  $quiet = (Get-ItemProperty $nsisEntry).QuietUninstallString
  if ($quiet -notmatch '^"([^"]+)"\s*(.*)$') { throw "installer: unexpected quiet uninstall command: $quiet" }
  Invoke-Waited $Matches[1] @($Matches[2] -split '\s+' | Where-Object { $_ })
  foreach ($attempt in 1..240) {
    if (-not (Test-Path $folder) -and -not (Test-Path $nsisEntry)) { break }
    Start-Sleep -Milliseconds 500
  }
} else {
  Invoke-Waited 'msiexec.exe' @('/x', "`"$(Find-Installer '*.msi')`"", '/qn', '/l*v', "`"$logs\msi-uninstall.log`"")
}
$left = @()
if (Test-Path $folder) { $left += @(Get-ChildItem -Recurse -Force $folder | ForEach-Object { $_.FullName }) + $folder }
if (Test-Path $shortcut) { $left += $shortcut }
$left += @(Get-RegistryTraces)
if ($left) { throw "installer: $Kind uninstalled, but left behind:`n$($left -join "`n")" }
Write-Output "installer: $Kind uninstalled $product and left nothing behind"
