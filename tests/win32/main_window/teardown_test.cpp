// The main window's fonts, pictures and icons outlive it: its controls still use them while
// the window is being destroyed.
#include <windows.h>

#include <memory>

#include <gtest/gtest.h>

#include "app/main_window/form1.h"
#include "tests/unit/fakes.h"
#include "tests/win32/icon_image.h"
#include "tests/win32/main_window/players_record.h"
#include "tests/win32/sent_messages.h"
#include "tests/win32/test_queue.h"

namespace {

TEST(MainWindowTeardown, ResourcesAreAliveWhenTheWindowIsDestroyed) {
  TFakeSystem system;
  TPlayersRecord players{system};
  TFakeWindows windows;
  auto form = std::make_unique<TForm1>(system, windows, THostSystem::kWindows, TFormStart{}, players.record);
  const HWND window = form->Handle();
  bool destroyed = false;
  {
    const TSentMessageWatch watch([&](const CWPSTRUCT &sent) {
      if (sent.hwnd != window || sent.message != WM_DESTROY || destroyed)
        return;
      destroyed = true;
      for (const int id : {kCestaEditId, kLabel1Id, kBitBtn1Id, kBitBtn2Id, kBCButton1Id}) {
        const auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(GetDlgItem(window, id), WM_GETFONT, 0, 0));
        EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT)) << "font of " << id;
      }
      for (const int id : {kBitBtn1Id, kBitBtn2Id})
        EXPECT_GT(ButtonGlyphSize(GetDlgItem(window, id)), 0) << "glyph of " << id;
      EXPECT_GT(WindowIconSize(window, ICON_BIG), 0);
      EXPECT_GT(WindowIconSize(window, ICON_SMALL), 0);
    });
    form.reset();
  }
  EXPECT_TRUE(destroyed);
  DrainMessages();
}

} // namespace
