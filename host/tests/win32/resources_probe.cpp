// Reads an executable's resources back the way Windows reads them, for resources_test.sh:
// the version block through GetFileVersionInfo and VerQueryValue, the icon group and the
// manifest through FindResource. Prints key=value lines, then the manifest's text.
//
//   resources_probe <program.exe>

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The first call only measures, the second writes. With the default length of -1 the count
// includes the closing null, which is cut off again: L"abc" measures 4 and gives 3 characters. An
// explicit length has no null to drop.
std::string utf8(const wchar_t* text, int length = -1) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, result.data(), size, nullptr, nullptr);
  if (length < 0 && !result.empty()) result.resize(result.size() - 1);
  return result;
}

std::string versionText(DWORD high, DWORD low) {
  return std::to_string(HIWORD(high)) + "." + std::to_string(LOWORD(high)) + "." +
         std::to_string(HIWORD(low)) + "." + std::to_string(LOWORD(low));
}

// A non-zero return makes wmain stop before the icons and the manifest. It means the version block
// or its translation table could not be read; absent fixed fields or strings merely leave their
// lines out.
int printVersionBlock(const wchar_t* program) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(program, &ignored);
  if (size == 0) {
    std::puts("version=none");
    return 1;
  }
  // VerQueryValueW hands back pointers into this buffer rather than copies, so it has to outlive
  // every value read below.
  std::vector<std::uint8_t> block(size);
  if (!GetFileVersionInfoW(program, 0, size, block.data())) return 1;

  void* value = nullptr;
  UINT length = 0;
  if (VerQueryValueW(block.data(), L"\\", &value, &length) && length >= sizeof(VS_FIXEDFILEINFO)) {
    const auto& fixed = *static_cast<const VS_FIXEDFILEINFO*>(value);
    std::printf("fixed-file-version=%s\n",
                versionText(fixed.dwFileVersionMS, fixed.dwFileVersionLS).c_str());
    std::printf("fixed-product-version=%s\n",
                versionText(fixed.dwProductVersionMS, fixed.dwProductVersionLS).c_str());
  }

  struct Translation {
    WORD language;
    WORD codePage;
  };
  if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length)) return 1;
  const auto* translations = static_cast<const Translation*>(value);
  for (UINT i = 0; i < length / sizeof(Translation); ++i) {
    wchar_t key[16];
    // Strings are filed under language and code page as eight hex digits: 0x0409 and 0x04b0 make
    // "040904b0". The zero padding matters, as the key is part of the path looked up.
    swprintf(key, 16, L"%04x%04x", translations[i].language, translations[i].codePage);
    std::printf("translation=%s\n", utf8(key).c_str());
    for (const wchar_t* name :
         {L"CompanyName", L"FileDescription", L"FileVersion", L"ProductName", L"ProductVersion"}) {
      const std::wstring path = L"\\StringFileInfo\\" + std::wstring(key) + L"\\" + name;
      if (VerQueryValueW(block.data(), path.c_str(), &value, &length)) {
        std::printf("%s=%s\n", utf8(name).c_str(),
                    utf8(static_cast<const wchar_t*>(value)).c_str());
      }
    }
  }
  return 0;
}

// The images of an icon group as its directory lists them: width x height x bits.
#pragma pack(push, 2)
struct GroupEntry {
  // Packed to 2 bytes an entry takes 14, as stored in the resource. Default alignment would pad it
  // to 16, and every entry after the first would be read from the wrong place.
  BYTE width, height, colours, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  WORD id;
};
struct GroupHeader {
  WORD reserved, type, count;
};
#pragma pack(pop)

// Lists the images in directory order, joined by commas, such as "16x16x32,256x256x32". A missing
// group prints "none" and does not fail the probe.
void printIconGroup(HMODULE module, WORD id) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), RT_GROUP_ICON);
  if (!found) {
    std::printf("icon-group-%u=none\n", id);
    return;
  }
  // The resource's memory belongs to the module: nothing is freed here, and the pointers hold only
  // until wmain calls FreeLibrary.
  const auto* header = static_cast<const GroupHeader*>(LockResource(LoadResource(module, found)));
  // The entries follow the 6-byte header directly.
  const auto* entries = reinterpret_cast<const GroupEntry*>(header + 1);
  std::string images;
  for (WORD i = 0; i < header->count; ++i) {
    // A width or height of 0 in the directory means 256.
    const int width = entries[i].width ? entries[i].width : 256;
    const int height = entries[i].height ? entries[i].height : 256;
    if (!images.empty()) images += ",";
    images += std::to_string(width) + "x" + std::to_string(height) + "x" +
              std::to_string(entries[i].bitCount);
  }
  std::printf("icon-group-%u=%s\n", id, images.c_str());
}

void printManifest(HMODULE module) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST);
  if (!found) {
    std::puts("manifest=none");
    return;
  }
  const auto* text = static_cast<const char*>(LockResource(LoadResource(module, found)));
  std::puts("manifest:");
  // The resource carries no closing null to rely on, so its length comes from SizeofResource.
  std::fwrite(text, 1, SizeofResource(module, found), stdout);
  std::puts("");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: resources_probe <program.exe>\n", stderr);
    return 64;
  }
  if (printVersionBlock(argv[1]) != 0) return 1;
  // Loaded as data, the program is mapped for its resources without running any of its code.
  HMODULE module =
      LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) {
    std::fputs("resources_probe: cannot open the program's resources\n", stderr);
    return 1;
  }
  printIconGroup(module, 32512);
  printManifest(module);
  FreeLibrary(module);
  return 0;
}
