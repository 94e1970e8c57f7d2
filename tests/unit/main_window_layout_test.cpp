#include <algorithm>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/main_window/main_window_layout.h"
#include "install/payload_catalogue.h"
#include "platform/base/dpi_scale.h"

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
  const struct { int dpi, width, height; } cases[] = {{96, 599, 235}, {120, 749, 294}, {144, 899, 353}};
  for (const auto &c : cases) {
    EXPECT_EQ(ScaleToDpi(kForm1Layout.clientWidth, c.dpi), c.width) << c.dpi;
    EXPECT_EQ(ScaleToDpi(kForm1Layout.clientHeight, c.dpi), c.height) << c.dpi;
  }
}

std::vector<int> TabStopsInOrder() {
  std::vector<int> order;
  for (const int id : kForm1Layout.zOrder)
    for (const auto *control : kForm1Layout.Controls())
      if (control->id == id && control->tabStop)
        order.push_back(id);
  return order;
}

// The window creates its children in this order: a control missing from it would not exist.
TEST(MainWindowLayout, StackingOrderHoldsEveryControlOnce) {
  std::vector<int> ids;
  for (const auto *control : kForm1Layout.Controls())
    ids.push_back(control->id);
  std::vector<int> stacked(kForm1Layout.zOrder.begin(), kForm1Layout.zOrder.end());
  std::sort(ids.begin(), ids.end());
  std::sort(stacked.begin(), stacked.end());
  EXPECT_EQ(stacked, ids);
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "control ids must be unique";
}

TEST(MainWindowLayout, StackingOrderListsTheControlsByTheirIds) {
  const auto stacked = kForm1Layout.StackingOrder();
  for (std::size_t i = 0; i < stacked.size(); ++i) {
    ASSERT_NE(stacked[i], nullptr) << i;
    EXPECT_EQ(stacked[i]->id, kForm1Layout.zOrder[i]);
  }
}

TEST(MainWindowLayout, TabOrderKeepsTheDesignedSequence) {
  const std::vector<int> designed = {kFilesListId, kBitBtn1Id, kBitBtn2Id, kCestaEditId, kStartEditId};
  std::vector<int> tabStops = TabStopsInOrder();
  std::erase_if(tabStops,
                [&](int id) { return std::find(designed.begin(), designed.end(), id) == designed.end(); });
  EXPECT_EQ(tabStops, designed);
}

TEST(MainWindowLayout, FieldLabelStandsJustBeforeItsField) {
  const auto &order = kForm1Layout.zOrder;
  const auto label = std::find(order.begin(), order.end(), kLabel1Id);
  ASSERT_NE(label + 1, order.end());
  EXPECT_EQ(label[1], kCestaEditId);
}

TEST(MainWindowLayout, OnlyTheCatalogueAndTheLaunchTargetAreHidden) {
  for (const auto *control : kForm1Layout.Controls())
    EXPECT_EQ(control->visible, control->id != kFilesListId && control->id != kStartEditId) << control->id;
}

TEST(MainWindowLayout, VisibleControlsLieInsideTheClientArea) {
  for (const auto *control : kForm1Layout.Controls()) {
    if (!control->visible)
      continue;
    const TBounds &b = control->bounds;
    EXPECT_GE(b.left, 0) << control->id;
    EXPECT_GE(b.top, 0) << control->id;
    EXPECT_LE(b.left + b.width, kForm1Layout.clientWidth) << control->id;
    EXPECT_LE(b.top + b.height, kForm1Layout.clientHeight) << control->id;
  }
}

} // namespace
