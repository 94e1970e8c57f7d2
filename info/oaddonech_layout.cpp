#include "info/oaddonech_layout.h"

const TOAddonechLayout kOAddonechLayout = {
    .caption = L"About Addons",
    .place = {256, 145},
    .clientWidth = 1370,
    .clientHeight = 670,
    .RichMemo1 = {201, {10, 10, 1340, 582}, L"", true, true},
    .BitBtn1 = {202, {600, 610, 94, 38}, L"&Close", true, true},
    .notesResource = L"OADDONECH_RTF",
};
