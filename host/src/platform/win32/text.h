#pragma once

// Windows speaks UTF-16; the host's own texts are UTF-8.

#include <objbase.h>
#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

namespace orvalune::platform {

struct CoTaskMemRelease {
  void operator()(wchar_t* text) const { CoTaskMemFree(text); }
};

// A string that the runtime or the system allocated and handed over, the caller's to free.
using CoTaskString = std::unique_ptr<wchar_t, CoTaskMemRelease>;

std::wstring widen(std::string_view text);
std::string narrow(std::wstring_view text);

// The system's description of an error code (GetLastError), in UTF-8 without the line
// break Windows ends it with; the code itself when the system has no text for it.
std::string describeError(DWORD code);

// The system's description of a COM result with the code itself, which is what a report
// of the failure needs: "The system cannot find the file specified (0x80070002)".
std::string describeResult(HRESULT result);

}  // namespace orvalune::platform
