#pragma once

// The main window's own resource ids, shared by app.rc and the code; the program-wide ones are in
// program_resources.h. The payload's raw-data resources go by name.
#define IDB_LOGO 101
#define IDB_FOLDER_GLYPH 102
