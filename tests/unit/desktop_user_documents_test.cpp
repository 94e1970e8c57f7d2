#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "desktop_user_documents.h"

namespace {
int shellToken; // its address stands for the desktop user's token

// Folders by token: the desktop user's and this process's own (the administrator's).
class TFakeUserFolders : public TUserFolders {
public:
  explicit TFakeUserFolders(TUserToken desktopUser) : desktopUser_(desktopUser) {}
  TUserToken DesktopUserToken() override { return desktopUser_; }
  std::wstring DocumentsFolder(TUserToken token) override {
    tokensAsked.push_back(token);
    return token == &shellToken ? L"C:\\Users\\player\\Documents\\" : L"C:\\Users\\admin\\Documents\\";
  }
  std::vector<TUserToken> tokensAsked;

private:
  TUserToken desktopUser_;
};

TEST(DesktopUserDocuments, ComeFromTheShellsTokenWhenThereIsOneElseFromTheProgramsOwn) {
  const struct {
    const char *what;
    TUserToken desktopUser;
    TUserToken asked;
    std::wstring documents;
  } cases[] = {
      {"a shell whose token opens", &shellToken, &shellToken, L"C:\\Users\\player\\Documents\\"},
      {"no shell window, or its token does not open", nullptr, nullptr, L"C:\\Users\\admin\\Documents\\"},
  };
  for (const auto &c : cases) {
    TFakeUserFolders folders(c.desktopUser);
    EXPECT_EQ(DesktopUserDocuments(folders), c.documents) << c.what;
    EXPECT_EQ(folders.tokensAsked, std::vector<TUserToken>{c.asked}) << c.what;
  }
}
} // namespace
