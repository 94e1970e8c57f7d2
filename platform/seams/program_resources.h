#pragma once

// Ids of the program-wide resources in app/app.rc, which every window of the program may use, and
// of the payload's digest table, which the build makes beside the payload (payload/).
#define IDI_PROGRAM 1
#define IDI_OK_GLYPH 2
#define IDI_CLOSE_GLYPH 3
#define IDR_PAYLOAD_DIGESTS 1
