#pragma once

// Resource ids shared by app.rc and the code. The payload's raw-data resources go by name.
#define IDI_PROGRAM 1
#define IDI_OK_GLYPH 2
#define IDI_CLOSE_GLYPH 3
#define IDB_LOGO 101
#define IDB_FOLDER_GLYPH 102
