# CI, Windows job: real input to a program's window, as a user gives it. The window is
# brought to the front, then the key goes through SendInput (SendKeys) and the mouse through
# mouse_event: never through the web view's debugging protocol, whose input events skip the
# runtime's own handling of browser keys, which is what is under test.
#   send-input.ps1 <process id> <space|escape|F5|ctrl+r|alt+left|right-click>
# Only Windows runs it (user32, Windows Forms), so it holds no logic of its own to test; make
# lint parses it.
param(
  [Parameter(Mandatory)] [int] $ProcessId,
  [Parameter(Mandatory)] [ValidateSet('space', 'escape', 'F5', 'ctrl+r', 'alt+left', 'right-click')]
  [string] $Action
)
$ErrorActionPreference = 'Stop'
Set-StrictMode -Version Latest
Add-Type -AssemblyName System.Windows.Forms
Add-Type -Namespace CiInput -Name User32 -MemberDefinition @'
public struct Rect { public int Left, Top, Right, Bottom; }
[DllImport("user32.dll")] public static extern bool SetForegroundWindow(IntPtr window);
[DllImport("user32.dll")] public static extern IntPtr GetForegroundWindow();
[DllImport("user32.dll")] public static extern bool GetWindowRect(IntPtr window, out Rect rect);
[DllImport("user32.dll")] public static extern bool SetCursorPos(int x, int y);
[DllImport("user32.dll")] public static extern void mouse_event(uint flags, uint dx, uint dy, uint data, UIntPtr extra);
[DllImport("user32.dll")] public static extern void keybd_event(byte key, byte scan, uint flags, UIntPtr extra);
'@

# The main window appears some time after the process.
$window = [IntPtr]::Zero
foreach ($attempt in 1..100) {
  $window = (Get-Process -Id $ProcessId).MainWindowHandle
  if ($window -ne [IntPtr]::Zero) { break }
  Start-Sleep -Milliseconds 100
}
if ($window -eq [IntPtr]::Zero) { throw "send-input: process $ProcessId shows no window" }

# Windows lets only the process that had the last input take the foreground; a key of our
# own (Alt, which alone does nothing in the window) makes this process that one.
if ([CiInput.User32]::GetForegroundWindow() -ne $window) {
  [CiInput.User32]::keybd_event(0x12, 0, 0, [UIntPtr]::Zero)
  [CiInput.User32]::keybd_event(0x12, 0, 2, [UIntPtr]::Zero)
  [void][CiInput.User32]::SetForegroundWindow($window)
  Start-Sleep -Milliseconds 300
}
if ([CiInput.User32]::GetForegroundWindow() -ne $window) {
  throw "send-input: the window of process $ProcessId could not be brought to the front"
}

if ($Action -eq 'right-click') {
  $rect = New-Object CiInput.User32+Rect
  [void][CiInput.User32]::GetWindowRect($window, [ref] $rect)
  [void][CiInput.User32]::SetCursorPos(($rect.Left + $rect.Right) / 2, ($rect.Top + $rect.Bottom) / 2)
  [CiInput.User32]::mouse_event(0x0008, 0, 0, 0, [UIntPtr]::Zero)
  [CiInput.User32]::mouse_event(0x0010, 0, 0, 0, [UIntPtr]::Zero)
} else {
  $keys = @{ 'space' = ' '; 'escape' = '{ESC}'; 'F5' = '{F5}'; 'ctrl+r' = '^r'; 'alt+left' = '%{LEFT}' }
  [System.Windows.Forms.SendKeys]::SendWait($keys[$Action])
}
