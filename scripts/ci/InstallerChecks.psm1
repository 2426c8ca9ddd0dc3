# What installer.ps1 decides, apart from what it does to Windows, so that Pester checks it on
# any machine (InstallerChecks.Tests.ps1): what an installer's exit status means, which
# entries of the installed programs are the product's, what an uninstall left, and how long
# to wait for a program.
Set-StrictMode -Version Latest

# An installer's exit status, as msiexec documents its codes and NSIS its error levels.
# msiexec also succeeds with a restart to come (3010) or already started (1641): on a CI
# runner neither happens, and the install is there.
$script:Outcomes = @{
  msi  = @{
    0    = 'succeeded'
    1641 = 'succeeded, and Windows Installer started a restart'
    3010 = 'succeeded; a restart completes it'
    1602 = 'was cancelled'
    1603 = 'failed with a fatal error (the log says which)'
    1618 = 'found another installation in progress'
    1619 = 'could not open the package'
    1638 = 'found another version of the product installed'
  }
  nsis = @{
    0 = 'succeeded'
    1 = 'was cancelled'
    2 = 'was aborted by the installer itself'
  }
}
$script:Successes = @{ msi = @(0, 1641, 3010); nsis = @(0) }

function Get-InstallerOutcome {
  param(
    [Parameter(Mandatory)] [ValidateSet('nsis', 'msi')] [string] $Kind,
    [Parameter(Mandatory)] [int] $Status
  )
  $meaning = $script:Outcomes[$Kind][$Status]
  if (-not $meaning) { $meaning = 'failed' }
  [pscustomobject]@{
    Succeeded = $Status -in $script:Successes[$Kind]
    Meaning   = "$meaning (status $Status)"
  }
}

# The properties of each key, from `Reader` (Get-ItemProperty on Windows). A runner's image
# holds hundreds of uninstall entries, and one it cannot read must not end the search for
# ours: it is skipped with a warning.
function Read-RegistryEntries {
  param(
    [Parameter(Mandatory)] [AllowEmptyCollection()] [string[]] $Keys,
    [scriptblock] $Reader = { param($key) Get-ItemProperty -LiteralPath $key -ErrorAction Stop }
  )
  foreach ($key in $Keys) {
    try {
      & $Reader $key
    } catch {
      Write-Warning "installer: skipped an unreadable registry key, $key`: $($_.Exception.Message)"
    }
  }
}

# The entries whose `Property` (DisplayName, or ProductName for Windows Installer's own
# records) is the product's name; an entry without that property is someone else's.
function Select-ProductEntries {
  param(
    [Parameter(Mandatory)] [AllowEmptyCollection()] [object[]] $Entries,
    [Parameter(Mandatory)] [string] $Product,
    [string] $Property = 'DisplayName'
  )
  @($Entries | Where-Object { $_ -and $_.PSObject.Properties[$Property] -and $_.$Property -eq $Product })
}

# What an uninstall left: every file and folder under the install folder and the folder
# itself, the shortcut, and the registry traces found.
function Get-LeftBehind {
  param(
    [Parameter(Mandatory)] [string] $Folder,
    [Parameter(Mandatory)] [string] $Shortcut,
    [AllowEmptyCollection()] [string[]] $RegistryTraces = @()
  )
  $left = @()
  if (Test-Path -LiteralPath $Folder) {
    $left += @(Get-ChildItem -LiteralPath $Folder -Recurse -Force | ForEach-Object { $_.FullName } | Sort-Object)
    $left += $Folder
  }
  if (Test-Path -LiteralPath $Shortcut) { $left += $Shortcut }
  $left + @($RegistryTraces)
}

# Polls `Condition` until it holds or `Seconds` pass; says which.
function Wait-Until {
  param(
    [Parameter(Mandatory)] [scriptblock] $Condition,
    [Parameter(Mandatory)] [double] $Seconds,
    [int] $IntervalMilliseconds = 500
  )
  $deadline = [DateTime]::UtcNow.AddSeconds($Seconds)
  while ($true) {
    if (& $Condition) { return $true }
    if ([DateTime]::UtcNow -ge $deadline) { return $false }
    Start-Sleep -Milliseconds $IntervalMilliseconds
  }
}

# Runs a program and returns its exit status, or ends it and throws when it runs past
# `Seconds`. It waits for that process alone: Start-Process -Wait would also wait for every
# process it started, and a child left running would hold the step until the job's limit.
function Invoke-Bounded {
  param(
    [Parameter(Mandatory)] [string] $FilePath,
    [string[]] $ArgumentList = @(),
    [Parameter(Mandatory)] [double] $Seconds
  )
  $options = @{ FilePath = $FilePath; PassThru = $true }
  if ($ArgumentList) { $options.ArgumentList = $ArgumentList }
  $process = Start-Process @options
  # Without the handle taken now, a process that has already ended has no exit status.
  $null = $process.Handle
  if (-not $process.WaitForExit([int]($Seconds * 1000))) {
    $process.Kill($true)
    throw "installer: $FilePath $ArgumentList did not end within $Seconds s, and was ended"
  }
  $process.ExitCode
}

Export-ModuleMember -Function Get-InstallerOutcome, Read-RegistryEntries, Select-ProductEntries, Get-LeftBehind, Wait-Until, Invoke-Bounded
