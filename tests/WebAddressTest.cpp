#include "platform/WebAddress.h"

#include <gtest/gtest.h>

#include <string>

namespace orvalen {
namespace {

// What may leave the program, and what never does, however it is spelled;
// "http://peldrun@evil/" reads as the member's but goes to evil.
TEST(WebAddressTest, OnlyHttpAndHttpsWithAHostQualify) {
  for (const char* web :
       {"http://item.example/click?pid=1&nick=peldrun", "https://s.click.example/t?e=abc#frag",
        "HTTP://ITEM.EXAMPLE/", "hTtPs://item.example:8443/x", "http://127.0.0.1:8970/shop?sid=3",
        "http://[::1]:8970/", "http://中文.example/商品", "http://xn--fiq228c.example/",
        "http://item.example/path@not-the-host", "http://item.example/?mail=a@b"}) {
    EXPECT_TRUE(IsWebAddress(web)) << web;
  }
  for (const char* not_web : {"data:text/html,<b>x</b>",
                              "smb://example.invalid/share",
                              "ftp://example.invalid/x",
                              "file:///etc/passwd",
                              "FILE:///etc/passwd",
                              "javascript:alert(1)",
                              "mailto:a@example.invalid",
                              "httpx://example.invalid/",
                              "http:",
                              "http:/",
                              "http://",
                              "http:///etc/passwd",
                              "http:example.invalid",
                              "http://:80/",
                              "http://host:port/",
                              "http://host:123456/",
                              "//example.invalid/",
                              "example.invalid",
                              "",
                              "http://peldrun@evil.example/",
                              "http://user:password@item.example/",
                              "https://item.example@evil.example/",
                              "http://@evil.example/",
                              "http://evil%40item.example/"}) {
    EXPECT_FALSE(IsWebAddress(not_web)) << not_web;
  }
}

// A browser drops control bytes anywhere and trims blanks at the ends; a
// blank inside the path or query it escapes, and the address stays the same.
TEST(WebAddressTest, ControlBytesAnywhereAndBlanksOutsideThePathAreRefused) {
  for (const std::string& lead :
       {std::string(" "), std::string("\t"), std::string("\n"), std::string("\r"),
        std::string(1, '\0'), std::string("\x01"), std::string("\x7f")}) {
    EXPECT_FALSE(IsWebAddress(lead + "http://item.example/")) << int(lead[0]);
    EXPECT_EQ(IsWebAddress("http://item.example/a" + lead + "b"), lead == " ") << int(lead[0]);
    EXPECT_FALSE(IsWebAddress("http://item.example/" + lead)) << int(lead[0]);
    EXPECT_FALSE(IsWebAddress("http://item" + lead + ".example/")) << int(lead[0]);
  }
  EXPECT_TRUE(IsWebAddress("http://item.example/click?q=a b&nick=peldrun"));
  EXPECT_FALSE(IsWebAddress(" file:///etc/passwd"));
  EXPECT_FALSE(IsWebAddress("ht\ttp://item.example/"));
  EXPECT_FALSE(IsWebAddress("http://item.example :80/"));
}

TEST(WebAddressTest, AddressesLongerThanAServerTakesAreRefused) {
  const std::string head = "http://item.example/";
  EXPECT_TRUE(IsWebAddress(head + std::string(kMaxWebAddress - head.size(), 'a')));
  EXPECT_FALSE(IsWebAddress(head + std::string(kMaxWebAddress - head.size() + 1, 'a')));
  EXPECT_FALSE(IsWebAddress(head + std::string(100 * 1024, 'a')));
}

}  // namespace
}  // namespace orvalen
