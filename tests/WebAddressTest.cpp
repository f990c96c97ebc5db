#include "app/page/core/WebAddress.h"

#include <gtest/gtest.h>

#include <string>

namespace orvalen {
namespace {

struct Case {
  std::string address;
  bool web;
};

// What may leave the program, and what never does, however it is spelled.
TEST(WebAddressTest, OnlyHttpAndHttpsWithAHostQualify) {
  const Case cases[] = {
      {"http://item.example/click?pid=1&nick=peldrun", true},
      {"https://s.click.example/t?e=abc#frag", true},
      {"HTTP://ITEM.EXAMPLE/", true},
      {"hTtPs://item.example:8443/x", true},
      {"http://127.0.0.1:8970/shop?sid=3", true},
      {"http://[::1]:8970/", true},
      {"http://中文.example/商品", true},
      {"http://xn--fiq228c.example/", true},
      {"data:text/html,<b>x</b>", false},
      {"smb://example.invalid/share", false},
      {"ftp://example.invalid/x", false},
      {"file:///etc/passwd", false},
      {"FILE:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:a@example.invalid", false},
      {"httpx://example.invalid/", false},
      {"http:", false},
      {"http:/", false},
      {"http://", false},
      {"http:///etc/passwd", false},
      {"http:example.invalid", false},
      {"http://:80/", false},
      {"http://host:port/", false},
      {"http://host:123456/", false},
      {"//example.invalid/", false},
      {"example.invalid", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.address), c.web) << c.address;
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

// "http://peldrun@evil/" reads as the member's but goes to evil.
TEST(WebAddressTest, UserInformationBeforeTheHostIsRefused) {
  EXPECT_FALSE(IsWebAddress("http://peldrun@evil.example/"));
  EXPECT_FALSE(IsWebAddress("http://user:password@item.example/"));
  EXPECT_FALSE(IsWebAddress("https://item.example@evil.example/"));
  EXPECT_FALSE(IsWebAddress("http://@evil.example/"));
  EXPECT_FALSE(IsWebAddress("http://evil%40item.example/"));
  EXPECT_TRUE(IsWebAddress("http://item.example/path@not-the-host"));
  EXPECT_TRUE(IsWebAddress("http://item.example/?mail=a@b"));
}

TEST(WebAddressTest, AddressesLongerThanAServerTakesAreRefused) {
  const std::string head = "http://item.example/";
  EXPECT_TRUE(IsWebAddress(head + std::string(kMaxWebAddress - head.size(), 'a')));
  EXPECT_FALSE(IsWebAddress(head + std::string(kMaxWebAddress - head.size() + 1, 'a')));
  EXPECT_FALSE(IsWebAddress(head + std::string(100 * 1024, 'a')));
}

}  // namespace
}  // namespace orvalen
