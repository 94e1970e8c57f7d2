#include <gtest/gtest.h>

#include <string>

#include "platform/base/environment_block.h"

namespace {

using namespace std::string_literals;

struct TPathCase {
  const char *what;
  std::wstring block;
  std::wstring expected;
};

TEST(EnvironmentBlockTest, PathIsReplacedInItsPlaceAndEverythingElseStays) {
  const std::wstring kSystemPath = L"C:\\Windows\\system32;C:\\Windows";
  const TPathCase cases[] = {
      {"between others", L"A=1\0Path=C:\\Tools;C:\\Windows\0ZZ=2\0\0"s,
       L"A=1\0Path=C:\\Windows\\system32;C:\\Windows\0ZZ=2\0\0"s},
      {"named in upper case, first", L"PATH=C:\\Tools\0PATHEXT=.COM;.EXE\0\0"s,
       L"PATH=C:\\Windows\\system32;C:\\Windows\0PATHEXT=.COM;.EXE\0\0"s},
      {"missing", L"A=1\0\0"s, L"A=1\0Path=C:\\Windows\\system32;C:\\Windows\0\0"s},
      {"a drive's current folder, and PATH twice", L"=C:=C:\\x\0path=C:\\a\0PATH=C:\\b\0\0"s,
       L"=C:=C:\\x\0path=C:\\Windows\\system32;C:\\Windows\0\0"s},
      {"empty", L"\0\0"s, L"Path=C:\\Windows\\system32;C:\\Windows\0\0"s},
      {"a name that only starts like it", L"PATHS=1\0MYPATH=2\0\0"s,
       L"PATHS=1\0MYPATH=2\0Path=C:\\Windows\\system32;C:\\Windows\0\0"s},
  };
  for (const TPathCase &c : cases)
    EXPECT_EQ(WithPath(c.block, kSystemPath), c.expected) << c.what;
}

} // namespace
