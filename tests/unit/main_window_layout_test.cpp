#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "dpi_scale.h"
#include "main_window_layout.h"
#include "payload_catalogue.h"

namespace {

std::vector<std::pair<std::string, std::string>> EmbeddedResources() {
  std::ifstream list(PAYLOAD_RESOURCES_LIST);
  std::vector<std::pair<std::string, std::string>> rows;
  for (std::string line; std::getline(list, line);) {
    if (line.empty() || line[0] == '#')
      continue;
    std::istringstream fields(line);
    std::string resource, file;
    fields >> resource >> file;
    rows.emplace_back(resource, file);
  }
  return rows;
}

std::string Narrow(std::wstring_view text) { return {text.begin(), text.end()}; }

// The build embeds what the resource list names; the program looks up what the catalogue derives.
TEST(MainWindowLayout, CatalogueAndEmbeddedResourcesAgree) {
  const auto rows = EmbeddedResources();
  ASSERT_EQ(rows.size(), kForm1Layout.catalogue.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::wstring fileName(kForm1Layout.catalogue[i]);
    EXPECT_EQ(rows[i].second, Narrow(fileName));
    EXPECT_EQ(rows[i].first, Narrow(ResourceNameFor(fileName)));
  }
}

TEST(MainWindowLayout, ClientAreaScalesWithTheScreenDensity) {
  const struct {
    int dpi, width, height;
  } cases[] = {{96, 599, 235}, {120, 749, 294}, {144, 899, 353}};
  for (const auto &c : cases) {
    EXPECT_EQ(ScaleToDpi(kForm1Layout.clientWidth, c.dpi), c.width) << c.dpi;
    EXPECT_EQ(ScaleToDpi(kForm1Layout.clientHeight, c.dpi), c.height) << c.dpi;
  }
}

} // namespace
