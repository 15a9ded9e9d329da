#pragma once
// Test-only checks of the HTML reports that every program's page must pass.

#include <gtest/gtest.h>

#include <string>

namespace met::test_support {

// The page needs nothing from outside itself: no address but the SVG namespace's, which the
// downloaded figures declare, no request from the script, no file it loads, and the content
// security policy that forbids every network access.
inline void expect_self_contained(const std::string& html) {
  std::string page = html;
  const std::string svg_namespace = "http://www.w3.org/2000/svg";
  for (std::size_t p = page.find(svg_namespace); p != std::string::npos; p = page.find(svg_namespace))
    page.erase(p, svg_namespace.size());
  EXPECT_EQ(page.find("http:"), std::string::npos);
  EXPECT_EQ(page.find("https:"), std::string::npos);
  EXPECT_EQ(page.find("fetch("), std::string::npos);
  EXPECT_EQ(page.find("XMLHttpRequest"), std::string::npos);
  EXPECT_EQ(html.find(" src="), std::string::npos);
  EXPECT_EQ(html.find("<link"), std::string::npos);
  EXPECT_EQ(html.find("@import"), std::string::npos);
  EXPECT_EQ(html.find("@font-face"), std::string::npos);
  EXPECT_NE(html.find("content=\"default-src 'none'; style-src 'unsafe-inline'; script-src 'unsafe-inline'; img-src data:\""),
            std::string::npos);
}

}  // namespace met::test_support
