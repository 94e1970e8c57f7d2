#pragma once

#include "platform/seams/system_services.h"
#include "platform/seams/window_services.h"

// Fills the game folder field from the game's registration (App Paths of nhl2009.exe).
// A key that does not open leaves the field's text; a non-string value throws EFailure. True when
// the registration gave the folder.
bool LocateGameFolder(TTextField &cestaEdit, TSystemServices &system);

// Lets the user pick the game folder in a picker owned by owner; cancel leaves the field as it was.
void BrowseForGameFolder(TTextField &cestaEdit, TWindowServices &windows, TWindowHandle owner);
