// Opening a web page: every address is logged, and handed to the browser a backend sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "support/reset_process.h"

namespace {

TEST(OpenUrl, LogsTheAddressAndHandsItToTheBrowserWhenThereIsOne) {
  vxtest::ResetProcess();
  std::vector<std::string> lines, opened;
  engine::SetLogSink([&lines](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  engine::Device::OpenUrl("https://example.org/a/");
  engine::Device::SetBrowser([&opened](const std::string& url) { opened.push_back(url); });
  engine::Device::OpenUrl("https://example.org/b/");
  engine::Device::SetBrowser({});
  engine::Device::OpenUrl("https://example.org/c/");
  engine::SetLogSink({});
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/b/"});
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("DEVICE: open URL https://example.org/a/"), std::string::npos) << lines[0];
  EXPECT_NE(lines[2].find("open URL https://example.org/c/"), std::string::npos) << lines[2];
  vxtest::ResetProcess();
}

}  // namespace
