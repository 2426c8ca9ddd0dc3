BeforeAll {
  Import-Module (Join-Path $PSScriptRoot 'InstallerChecks.psm1') -Force
}

Describe 'an installer''s exit status' {
  It '<Kind> status <Status> succeeded: <Succeeded>' -ForEach @(
    @{ Kind = 'msi'; Status = 0; Succeeded = $true; Meaning = 'succeeded' }
    @{ Kind = 'msi'; Status = 3010; Succeeded = $true; Meaning = 'a restart completes it' }
    @{ Kind = 'msi'; Status = 1641; Succeeded = $true; Meaning = 'started a restart' }
    @{ Kind = 'msi'; Status = 1603; Succeeded = $false; Meaning = 'fatal error' }
    @{ Kind = 'msi'; Status = 1618; Succeeded = $false; Meaning = 'another installation in progress' }
    @{ Kind = 'msi'; Status = 1; Succeeded = $false; Meaning = 'failed' }
    @{ Kind = 'nsis'; Status = 0; Succeeded = $true; Meaning = 'succeeded' }
    @{ Kind = 'nsis'; Status = 1; Succeeded = $false; Meaning = 'cancelled' }
    @{ Kind = 'nsis'; Status = 2; Succeeded = $false; Meaning = 'aborted' }
    # msiexec's restart codes mean nothing from NSIS.
    @{ Kind = 'nsis'; Status = 3010; Succeeded = $false; Meaning = 'failed' }
  ) {
    $outcome = Get-InstallerOutcome -Kind $Kind -Status $Status
    $outcome.Succeeded | Should -Be $Succeeded
    $outcome.Meaning | Should -BeLike "*$Meaning* (status $Status)"
  }
}

Describe 'the product''s entries among the installed programs' {
  BeforeAll {
    $entries = @(
      [pscustomobject]@{ PSPath = 'Uninstall\Other'; DisplayName = 'Orvalune Tools' }
      # Entries of updates and components often have no name at all.
      [pscustomobject]@{ PSPath = 'Uninstall\KB5034441'; SystemComponent = 1 }
      [pscustomobject]@{ PSPath = 'Uninstall\com.orvalune.desktop'; DisplayName = 'Orvalune' }
      [pscustomobject]@{ PSPath = 'Uninstall\{8A69D345}'; DisplayName = 'Orvalune 0.0.9 (beta)' }
    )
  }

  It 'are the ones named exactly as the product, whatever else the list holds' {
    $found = Select-ProductEntries -Entries $entries -Product 'Orvalune'
    $found.PSPath | Should -Be @('Uninstall\com.orvalune.desktop')
  }

  It 'are found by the property asked for' {
    $records = @([pscustomobject]@{ PSPath = 'Products\1'; ProductName = 'Orvalune' })
    (Select-ProductEntries -Entries $records -Product 'Orvalune').Count | Should -Be 0
    (Select-ProductEntries -Entries $records -Product 'Orvalune' -Property ProductName).PSPath | Should -Be 'Products\1'
  }

  It 'are still found when another key cannot be read, which is only warned of' {
    $reader = {
      param($key)
      if ($key -eq 'Uninstall\Locked') { throw [UnauthorizedAccessException]::new('Requested registry access is not allowed.') }
      [pscustomobject]@{ PSPath = $key; DisplayName = ($key -replace '^Uninstall\\', '') }
    }
    $read = Read-RegistryEntries -Keys @('Uninstall\First', 'Uninstall\Locked', 'Uninstall\Orvalune') -Reader $reader `
      -WarningVariable warnings -WarningAction SilentlyContinue
    (Select-ProductEntries -Entries @($read) -Product 'Orvalune').PSPath | Should -Be 'Uninstall\Orvalune'
    $warnings.Count | Should -Be 1
    "$($warnings[0])" | Should -BeLike '*Uninstall\Locked*not allowed*'
  }
}

Describe 'what an uninstall left behind' {
  BeforeEach {
    # TestDrive lasts for the whole block: each test has a profile of its own in it.
    $userRoot = Join-Path $TestDrive ([guid]::NewGuid())
    $folder = Join-Path $userRoot 'Programs\Orvalune'
    $shortcut = Join-Path $userRoot 'Start Menu\Orvalune.lnk'
  }

  It 'is nothing when the folder and the shortcut are gone and the registry holds nothing' {
    @(Get-LeftBehind -Folder $folder -Shortcut $shortcut -RegistryTraces @()) | Should -Be @()
  }

  It 'names every file left, the folder, the shortcut and each registry trace' {
    New-Item -ItemType Directory -Force (Join-Path $folder 'locales') | Out-Null
    Set-Content (Join-Path $folder 'locales\pt-BR.pak') 'x'
    Set-Content (Join-Path $folder 'install.log') 'x'
    New-Item -ItemType Directory -Force (Split-Path $shortcut) | Out-Null
    Set-Content $shortcut 'x'
    $left = Get-LeftBehind -Folder $folder -Shortcut $shortcut -RegistryTraces @('HKCU:\Software\Orvalune')
    $left | Should -Be @(
      (Join-Path $folder 'install.log'),
      (Join-Path $folder 'locales'),
      (Join-Path $folder 'locales\pt-BR.pak'),
      $folder,
      $shortcut,
      'HKCU:\Software\Orvalune'
    )
  }

  It 'names an empty folder too' {
    New-Item -ItemType Directory -Force $folder | Out-Null
    Get-LeftBehind -Folder $folder -Shortcut $shortcut | Should -Be @($folder)
  }
}

Describe 'waiting' {
  It 'stops as soon as the condition holds' {
    $script:polls = 0
    Wait-Until -Seconds 30 -IntervalMilliseconds 10 -Condition { (++$script:polls) -ge 3 } | Should -BeTrue
    $script:polls | Should -Be 3
  }

  It 'gives up at the deadline and says so' {
    Wait-Until -Seconds 0.2 -IntervalMilliseconds 10 -Condition { $false } | Should -BeFalse
  }
}

Describe 'a program run with a time limit' {
  BeforeAll {
    $shell = (Get-Command sh -ErrorAction SilentlyContinue)?.Source ?? (Get-Command cmd).Source
    $exiting = if ($IsWindows) { @('/c', 'exit 3') } else { @('-c', '"exit 3"') }
    $hanging = if ($IsWindows) { @('/c', 'ping -n 60 127.0.0.1 >nul') } else { @('-c', '"sleep 60"') }
  }

  It 'gives its exit status' {
    Invoke-Bounded -FilePath $shell -ArgumentList $exiting -Seconds 30 | Should -Be 3
  }

  It 'is ended, and the step told, when it runs past the limit' {
    { Invoke-Bounded -FilePath $shell -ArgumentList $hanging -Seconds 1 } |
      Should -Throw '*did not end within 1 s, and was ended'
  }
}
