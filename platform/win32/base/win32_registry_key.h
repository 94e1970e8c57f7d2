#pragma once

#include "platform/seams/system_services.h"
#include "platform/win32/base/win32_handles.h"

// A registry key opened for reading; closed when destroyed.
class TWin32RegistryKey final : public TRegistryKey {
public:
  explicit TWin32RegistryKey(TUniqueKey key) : key_(std::move(key)) {}
  std::wstring ReadDefaultValue() override;

private:
  TUniqueKey key_;
};
