#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/seams/system_services.h"

// The raw-data resource of the program's exe with the given name (compared without regard to
// case). Its bytes are read from the exe file at the resource's offset, never through the mapped
// image: a payload of hundreds of megabytes would otherwise come into the working set whole. The exe
// file is opened, and proven to be the running image's, when the first payload is opened; every
// payload after it reads through that one handle.
// Throws EFailure "Resource "<name>" not found", or "Unable to read resource "<name>": <reason>"
// when the exe file cannot give it.
std::unique_ptr<TPayload> OpenPayloadResource(const std::wstring &name);

// The SHA-256 that the build recorded for the named payload resource, from the table resource
// IDR_PAYLOAD_DIGESTS of the running image: the mapped image cannot change while the program runs,
// unlike the exe file that the payload's bytes are read from. Nothing when it records none.
std::optional<TDigest> RecordedPayloadDigest(const std::wstring &name);
