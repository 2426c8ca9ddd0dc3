# make lint: each PowerShell file named through PowerShell's own parser, which reports what
# a Windows runner would refuse before running a line of it. One line per error, then the
# count; the exit status is 1 when there is any.
#   parse-powershell.ps1 <file…>
$errorCount = 0
foreach ($file in $args) {
  $tokens = $null
  $errors = $null
  [void][System.Management.Automation.Language.Parser]::ParseFile((Resolve-Path $file).Path, [ref] $tokens, [ref] $errors)
  foreach ($problem in $errors) {
    Write-Output ('{0}:{1}:{2}: {3}' -f $file, $problem.Extent.StartLineNumber, $problem.Extent.StartColumnNumber, $problem.Message)
    $errorCount++
  }
}
Write-Output "powershell: $($args.Count) file(s) parsed, $errorCount error(s)"
exit [int]($errorCount -gt 0)
