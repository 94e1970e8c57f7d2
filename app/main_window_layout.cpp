#include "main_window_layout.h"

const TForm1Layout kForm1Layout = {
    .caption = L"ZARNIK ROSTER 2023-2024  - 0.9.8b (22.05.2024)",
    .clientWidth = 749,
    .clientHeight = 294,
    .Image1 = {{20, 20, 125, 125}, L""},
    .BCButton1 = {{160, 20, 529, 125}, L"About Zarnik Addons"},
    .Label1 = {{70, 179, 23, 20}, L"Dir:"},
    .CestaEdit = {{110, 170, 540, 28}, L"H:\\Origin\\NHL 09"},
    .SpeedButton1 = {{660, 170, 29, 28}, L""},
    .BitBtn1 = {{110, 230, 94, 38}, L"OK"},
    .BitBtn2 = {{556, 230, 94, 38}, L"&Close"},
    .FilesList = {{360, 190, 125, 100}, L""},
    .StartEdit = {{250, 240, 290, 28}, L"BHimport23.bat"},
    .filesListItemHeight = 20,
    .catalogue = {L"addon_installer23.bat", L"BHimport23.bat", L"db.viv", L"exhibition.exh",
                  L"exhibition.exha.tdb", L"genbhnhl.exe", L"gfxpak.exe", L"IMPBIG.EXE"},
};
