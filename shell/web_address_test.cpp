// Tests of the rule for the web address that the Web site command opens.
#include "shell/web_address.h"

#include <gtest/gtest.h>

#include <string>

#include "build_settings.h"
#include "shell/web_address_internal.h"

namespace {

struct AddressCase {
    std::string Setting;
    std::string Opened; // "" when refused
};

// "" to refuse, "=" for the setting as it stands.
const AddressCase Cases[] = {
    // Web addresses.
    {"https://quenmire.example.org/", "="},
    {"http://example.org", "="},
    {"HTTPS://Example.ORG/Path?q=1&r=%2F#top", "https://example.org/Path?q=1&r=%2F#top"},
    {"Http://example.org/", "http://example.org/"},
    {"https://example.org:8080/x", "="},
    {"https://example.org:65535", "="},
    {"https://[2001:db8::1]/", "="},
    {"https://[2001:DB8::A]:443/X", "https://[2001:db8::a]:443/X"},
    {"https://my_host.example.org/~me/(a);b,c=d!e$f*g+h'i:@j/", "="},
    {"https://example.org/?", "="},
    {"https://example.org#", "="},
    // No scheme: a host, taken as https; never a file in the current folder.
    {"www.example.org", "https://www.example.org"},
    {"example.org/quenmire/", "https://example.org/quenmire/"},
    {"www.example.org:8080/x", "https://www.example.org:8080/x"},
    {"localhost", "https://localhost"},
    {"help.html", "https://help.html"},
    {"./help.html", ""},
    {"../help.html", ""},
    {"/usr/share/doc/quenmire/help.html", ""},
    {"C:\\Windows\\system32\\cmd.exe", ""},
    {"\\\\server\\share\\x.exe", ""},
    {"//example.org/", ""},
    // Other schemes.
    {"mailto:someone@example.org", ""},
    {"MAILTO:someone@example.org", ""},
    {"javascript:alert(1)", ""},
    {"JavaScript://example.org/%0Aalert(1)", ""},
    {"file:///etc/passwd", ""},
    {"file://C:/Windows/system32/cmd.exe", ""},
    {"ftp://example.org/", ""},
    {"data:text/html,<b>x</b>", ""},
    {"localhost:8080", ""}, // a scheme, as "mailto:" is
    {"https:example.org", ""},
    {"https:/example.org", ""},
    {"httpsx://example.org", ""},
    // No host, a bad port, a user name before the host.
    {"", ""},
    {"https://", ""},
    {"https:///path", ""},
    {"https://:80/", ""},
    {"https://example.org:/", ""},
    {"https://example.org:65536/", ""},
    {"https://example.org:123456/", ""},
    {"https://example.org:8o/", ""},
    {"https://[]/", ""},
    {"https://[2001:db8::1/", ""},
    {"https://[::1]x/", ""},
    {"https://-x.example.org/", ""},
    {"https://user:pw@example.org/", ""},
    {"https://example.org@evil.example/", ""},
    // Characters no address holds as they stand.
    {" https://example.org/", ""},
    {"https://example.org/ ", ""},
    {"https://example.org/a b", ""},
    {"https://exa mple.org/", ""},
    {"https://example.org/\t", ""},
    {"https://example.org/\r\nX: y", ""},
    {"https://example.org/\x7f", ""},
    {"https://example.org/\x1b[2J", ""},
    {std::string("https://example.org/\0.exe", 25), ""},
    {"https://ex\xc3\xa4mple.org/", ""},
    {"https://example.org/\xe9t\xe9", ""},
    {"https://example.org\\@evil.example/", ""},
    {"https://example.org/\\..\\", ""},
    {"https://example.org/<script>", ""},
    {"https://example.org/\"quoted\"", ""},
    {"https://example.org/{a}|b^c`d", ""},
    {"https://example.org/[x]", ""},
    {"https://example.org/#a#b", ""},
    {"https://example.org/%", ""},
    {"https://example.org/%4", ""},
    {"https://example.org/%zz", ""},
};

TEST(WebAddressToOpen, OpensWebAddressesWithAHostAndNothingElse) {
    for (const AddressCase& c : Cases) {
        SCOPED_TRACE(c.Setting);
        std::string expected = c.Opened == "=" ? c.Setting : c.Opened;
        EXPECT_EQ(WebAddressToOpen(c.Setting), expected);
    }
}

TEST(WebAddressToOpen, AVeryLongAddressIsRefusedPastTheLimit) {
    const std::string start = "https://example.org/";
    std::string longest = start + std::string(LongestWebAddress - start.size(), 'a');
    EXPECT_EQ(WebAddressToOpen(longest), longest);
    EXPECT_EQ(WebAddressToOpen(longest + "a"), "");
    EXPECT_EQ(WebAddressToOpen(start + std::string(1 << 20, 'a')), "");
    // The limit holds for what is opened, the https:// put in front included.
    std::string bare = "example.org/" + std::string(LongestWebAddress - start.size(), 'a');
    EXPECT_EQ(WebAddressToOpen(bare), "https://" + bare);
    EXPECT_EQ(WebAddressToOpen(bare + "a"), "");
}

// A build whose setting the game would refuse has a Web site command that does nothing.
TEST(WebAddressToOpen, TheBuildsOwnAddressIsOneTheGameOpens) {
    EXPECT_NE(WebAddressToOpen(WebAddressSetting), "") << WebAddressSetting;
}

} // namespace
