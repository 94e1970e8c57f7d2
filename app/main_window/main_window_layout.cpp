/*
 * Holds the main window's design as one constant: geometry, texts, stacking order, payload
 * catalogue and the banner's colours. Its string views refer to literals, which last as long as
 * the program, so the layout can be read at any time without owning text.
 */
#include "app/main_window/main_window_layout.h"

#include "package_settings.h"

namespace {
// Takes the bytes from the top down, so 0x123456 gives r 0x12, g 0x34 and b 0x56; the casts drop
// the higher bits.
constexpr TRgb Rgb(std::uint32_t hex) {
  return {static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
          static_cast<std::uint8_t>(hex)};
}
} // namespace

// Fields must stay in the order the struct declares them. Edges line up by hand: CestaEdit and
// BitBtn2 both end at 650 (110 + 540 and 556 + 94), BCButton1 and SpeedButton1 at 689. zOrder must
// name each control's id once, as StackingOrder leaves a null pointer in a place whose id matches
// no control.
const TForm1Layout kForm1Layout = {
    .caption = PACKAGE_CAPTION,
    .clientWidth = 749,
    .clientHeight = 294,
    .Image1 = {kImage1Id, {20, 20, 125, 125}, L"", true, false},
    .BCButton1 = {kBCButton1Id, {160, 20, 529, 125}, L"About Zarnik Addons", true, true},
    .Label1 = {kLabel1Id, {70, 179, 23, 20}, L"Dir:", true, false},
    .CestaEdit = {kCestaEditId, {110, 170, 540, 28}, L"H:\\Origin\\NHL 09", true, true},
    .SpeedButton1 = {kSpeedButton1Id, {660, 170, 29, 28}, L"Browse", true, true},
    .BitBtn1 = {kBitBtn1Id, {110, 230, 94, 38}, L"OK", true, true},
    .BitBtn2 = {kBitBtn2Id, {556, 230, 94, 38}, L"&Close", true, true},
    .FilesList = {kFilesListId, {360, 190, 125, 100}, L"", false, true},
    .StartEdit = {kStartEditId, {250, 240, 290, 28}, L"BHimport23.bat", false, true},
    .filesListItemHeight = 20,
    .catalogue = {L"addon_installer23.bat", L"BHimport23.bat", L"db.viv", L"exhibition.exh",
                  L"exhibition.exha.tdb", L"genbhnhl.exe", L"gfxpak.exe", L"IMPBIG.EXE"},
    .zOrder = {kFilesListId, kBitBtn1Id, kBitBtn2Id, kLabel1Id, kCestaEditId, kSpeedButton1Id, kStartEditId,
               kBCButton1Id, kImage1Id},
    .banner =
        {
            .topSharePercent = 35,
            .normal = {{Rgb(0x686868), Rgb(0x686868)}, {Rgb(0x676767), Rgb(0x474747)}, Rgb(0xFFFFFF)},
            .hover = {{Rgb(0x767676), Rgb(0x767676)}, {Rgb(0x757575), Rgb(0x515151)}, Rgb(0xFFFFFF)},
            .pressed = {{Rgb(0x5C5C5C), Rgb(0x5C5C5C)}, {Rgb(0x5B5B5B), Rgb(0x3E3E3E)}, Rgb(0x000000)},
            .lightOpacity = 100,
            .lightWidth = 1,
            .border = Rgb(0x181818),
            .borderWidth = 1,
            .text = Rgb(0xFFFFFF),
            .shadow = Rgb(0x000000),
            .shadowOpacity = 255,
            .shadowRadius = 2,
            .shadowOffsetX = 1,
            .shadowOffsetY = 1,
        },
    .runningReason = L"The roster files are being installed.",
};
