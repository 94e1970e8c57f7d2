#include "platform/win32/files/win32_payload_resource.h"

#include <windows.h>

#include <algorithm>
#include <optional>

#include "platform/base/digest_table.h"
#include "platform/base/failure.h"
#include "platform/seams/program_resources.h"
#include "platform/win32/base/win32_error_text.h"
#include "platform/win32/base/win32_handles.h"
#include "platform/win32/base/win32_system_library.h"
#include "platform/win32/files/win32_resource_bytes.h"

namespace {
// ReadFile counts in DWORDs.
constexpr std::size_t kMaxRead = std::size_t{1} << 30;

[[noreturn]] void FailRead(const std::wstring &name, std::wstring why) {
  if (why.ends_with(L'.'))
    why.pop_back(); // the system's texts end with one
  throw EPayloadUnreadable(L"Unable to read resource \"" + name + L"\": " + why +
                           L". Please copy the installer to this computer and start it again.");
}

[[noreturn]] void FailRead(const std::wstring &name, DWORD error) { FailRead(name, SystemErrorText(error)); }

// True when file is the one the image was mapped from. The path is the user's to re-point (a renamed
// folder, an object-manager link), the running image is not.
bool IsFileOfImage(HANDLE file, HMODULE image) {
  using TAreMappedFilesTheSame = LONG(NTAPI *)(PVOID, PVOID);
  const auto same = LoadedFunction<TAreMappedFilesTheSame>(L"ntdll.dll", "NtAreMappedFilesTheSame");
  const TUniqueKernelHandle mapping(CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr));
  const TUniqueView view(mapping ? MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, 1) : nullptr);
  return same && view && same(image, view.Get()) == 0; // STATUS_SUCCESS
}

// Where the image's bytes [rva, rva + size) lie in its file: in one section's raw data, or nowhere.
std::optional<std::uint64_t> FileOffsetOf(HMODULE image, std::uint64_t rva, std::uint64_t size) {
  const auto *base = reinterpret_cast<const std::byte *>(image);
  const auto &dos = *reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
  const auto *headers = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos.e_lfanew);
  const IMAGE_SECTION_HEADER *section = IMAGE_FIRST_SECTION(headers);
  for (WORD i = 0; i < headers->FileHeader.NumberOfSections; ++i, ++section) {
    const std::uint64_t start = section->VirtualAddress;
    if (rva >= start && rva - start + size <= section->SizeOfRawData)
      return section->PointerToRawData + (rva - start);
  }
  return std::nullopt;
}

std::wstring ModulePath(HMODULE module) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0)
      return L"";
    if (length < path.size()) { // else cut short
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

// The exe file, opened and proven the running image's file once, when a payload is first opened: each
// opening and proof takes a few milliseconds under Wine. Once proven, the handle stays the image's
// file whatever later becomes of its path. A failure is not kept: the next payload tries again.
HANDLE ImageFile(const std::wstring &name) {
  static const TUniqueFile file = [&name] {
    const HMODULE exe = GetModuleHandleW(nullptr);
    // The running image keeps the file open for reading and forbids writers; share as it does.
    TUniqueFile opened(CreateFileW(ModulePath(exe).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!opened)
      FailRead(name, GetLastError());
    if (!IsFileOfImage(opened.Get(), exe))
      FailRead(name, L"the installer's file is no longer at the path it was started from");
    return opened;
  }();
  return file.Get();
}

class TWin32Payload final : public TPayload {
public:
  TWin32Payload(std::wstring name, HANDLE exe, std::uint64_t offset, std::uint64_t size)
      : name_(std::move(name)), exe_(exe), offset_(offset), size_(size) {}

  std::uint64_t Size() const override { return size_; }

  void Read(std::uint64_t offset, std::span<std::byte> buffer) const override {
    while (!buffer.empty()) {
      const std::uint64_t at = offset_ + offset;
      OVERLAPPED position{}; // reads at an offset, whatever the handle's own position
      position.Offset = static_cast<DWORD>(at);
      position.OffsetHigh = static_cast<DWORD>(at >> 32);
      DWORD read = 0;
      if (!ReadFile(exe_, buffer.data(), static_cast<DWORD>(std::min(buffer.size(), kMaxRead)), &read,
                    &position))
        FailRead(name_, GetLastError());
      if (read == 0)
        FailRead(name_, ERROR_HANDLE_EOF); // the file got shorter; do not spin
      buffer = buffer.subspan(read);
      offset += read;
    }
  }

private:
  std::wstring name_;
  HANDLE exe_;           // ImageFile's, open for the program's life
  std::uint64_t offset_; // of the resource's bytes in the exe file
  std::uint64_t size_;
};
} // namespace

std::unique_ptr<TPayload> OpenPayloadResource(const std::wstring &name) {
  const HMODULE exe = GetModuleHandleW(nullptr);
  const std::span<const std::uint8_t> bytes = ProgramResourceBytes(name.c_str(), RT_RCDATA);
  if (bytes.data() == nullptr)
    throw EFailure(L"Resource \"" + name + L"\" not found");
  const std::uint64_t size = bytes.size();
  const auto rva = static_cast<std::uint64_t>(bytes.data() - reinterpret_cast<const std::uint8_t *>(exe));
  const std::optional<std::uint64_t> offset = FileOffsetOf(exe, rva, size);
  if (!offset)
    FailRead(name, ERROR_BAD_EXE_FORMAT);
  const HANDLE file = ImageFile(name);
  LARGE_INTEGER fileSize{};
  if (!GetFileSizeEx(file, &fileSize))
    FailRead(name, GetLastError());
  if (*offset + size > static_cast<std::uint64_t>(fileSize.QuadPart))
    FailRead(name, ERROR_BAD_EXE_FORMAT);
  return std::make_unique<TWin32Payload>(name, file, *offset, size);
}

std::optional<TDigest> RecordedPayloadDigest(const std::wstring &name) {
  const std::span<const std::uint8_t> table =
      ProgramResourceBytes(MAKEINTRESOURCEW(IDR_PAYLOAD_DIGESTS), RT_RCDATA);
  if (table.data() == nullptr)
    return std::nullopt;
  return DigestInTable(std::string_view(reinterpret_cast<const char *>(table.data()), table.size()), name);
}
