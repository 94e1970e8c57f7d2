#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "window_services.h"

// An open registry key; closed when destroyed.
class TRegistryKey {
public:
  virtual ~TRegistryKey() = default;

  // The default (unnamed) value: a string value as stored (not expanded), "" when missing.
  // Throws EFailure "Invalid registry data type: """ for a value of any other type.
  virtual std::wstring ReadDefaultValue() = 0;
};

// A payload resource's bytes, read-only; released when destroyed.
class TPayload {
public:
  virtual ~TPayload() = default;
  virtual std::span<const std::byte> Bytes() const = 0;
};

// A file being written. The destination changes only on Commit; destroying an uncommitted
// file leaves the destination as it was. Failures throw EFailure
// "Unable to create file "<destination>": <reason>".
class TOutputFile {
public:
  virtual ~TOutputFile() = default;
  virtual void Write(std::span<const std::byte> bytes) = 0;
  // Puts the bytes on the disk, then in place of the destination. The disk may take seconds to
  // take a large file; whileWaiting is called every few milliseconds until it has.
  virtual void Commit(const std::function<void()> &whileWaiting) = 0;
};

// What the program's logic needs from the operating system. Paths use "\" and reach the
// system unchanged. Failures are EFailure exceptions carrying the message to show.
class TSystemServices {
public:
  virtual ~TSystemServices() = default;

  // Opens a key under HKEY_LOCAL_MACHINE read-only; nullptr when it does not open.
  virtual std::unique_ptr<TRegistryKey> OpenLocalMachineKey(const std::wstring &path) = 0;

  // The user's Documents folder ending in "\" (created if missing), or "" when unresolved.
  virtual std::wstring DocumentsFolder() = 0;

  // True only for an existing directory; "" gives false.
  virtual bool DirectoryExists(const std::wstring &path) = 0;

  // The raw-data resource of the given name, compared without regard to case.
  // Throws EFailure "Resource "<name>" not found".
  virtual std::unique_ptr<TPayload> OpenPayload(const std::wstring &resourceName) = 0;

  // Starts writing the file at path, replacing an existing one; creates no folder.
  virtual std::unique_ptr<TOutputFile> CreateOutputFile(const std::wstring &path) = 0;

  // Makes the folder the process's current directory; throws EFailure with the system's reason.
  virtual void ChangeCurrentDirectory(const std::wstring &path) = 0;

  // Asks the shell to open file with the default verb; returns at once, result not examined.
  virtual void ShellOpen(TWindowHandle owner, const std::wstring &file) = 0;

  // Opens the address in the default browser; returns at once, result not examined.
  virtual void OpenUrl(const std::wstring &url) = 0;
};
