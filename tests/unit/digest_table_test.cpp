#include <gtest/gtest.h>

#include "platform/base/digest_table.h"

namespace {
const char *const kDbHex = "00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF";

TDigest DbDigest() {
  TDigest digest{};
  for (std::size_t i = 0; i < digest.size(); ++i)
    digest[i] = static_cast<std::byte>((i % 16) * 0x11);
  return digest;
}

struct TLookupCase {
  const char *what;
  std::string table;
  const wchar_t *name;
  bool found;
};

TEST(DigestTableTest, FindsTheNamedResourcesDigestAndNothingElse) {
  const std::string db = std::string("DB ") + kDbHex;
  const TLookupCase cases[] = {
      {"exact name", "BHIMPORT23 " + std::string(64, '1') + "\n" + db + "\n", L"DB", true},
      {"any letter case", db + "\n", L"db", true},
      {"last line without its end", "X 00\n" + db, L"DB", true},
      {"CRLF line ends", db + "\r\n", L"DB", true},
      {"a name that only starts the same", db + "\n", L"D", false},
      {"a longer name", db + "\n", L"DBX", false},
      {"no such line", "GFXPAK " + std::string(kDbHex) + "\n", L"DB", false},
      {"digest cut short", "DB " + std::string(kDbHex).substr(2) + "\n", L"DB", false},
      {"digest with a foreign digit", "DB g" + std::string(kDbHex).substr(1) + "\n", L"DB", false},
      {"empty table", "", L"DB", false},
      {"empty name", db + "\n", L"", false},
  };
  for (const TLookupCase &c : cases) {
    const std::optional<TDigest> digest = DigestInTable(c.table, c.name);
    EXPECT_EQ(digest.has_value(), c.found) << c.what;
    if (digest && c.found) {
      EXPECT_EQ(*digest, DbDigest()) << c.what;
    }
  }
}

TEST(DigestTableTest, ANonAsciiNameNeverMatchesByItsLowBits) {
  // U+0144 shares its low byte with 'D'.
  EXPECT_FALSE(DigestInTable(std::string("DB ") + kDbHex, L"\u0144B"));
}
} // namespace
