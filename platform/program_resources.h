#pragma once

// Ids of the program-wide resources in app/app.rc, which every window of the program may use.
#define IDI_PROGRAM 1
#define IDI_OK_GLYPH 2
#define IDI_CLOSE_GLYPH 3
