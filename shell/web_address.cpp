// The rule for the web address the Web site command opens.
#include "shell/web_address.h"
#include "shell/web_address_internal.h"

namespace {

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool IsIn(char c, const char* set) {
    for (; *set != '\0'; ++set) {
        if (*set == c) {
            return true;
        }
    }
    return false;
}
// RFC 3986's unreserved characters: what a host name is made of.
bool IsUnreserved(char c) {
    return IsLetter(c) || IsDigit(c) || IsIn(c, "-._~");
}
// What a path, query or fragment may hold as it stands, besides percent escapes.
bool IsPathCharacter(char c) {
    return IsUnreserved(c) || IsIn(c, "!$&'()*+,;=:@/?");
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The length of the scheme at the start of text ("mailto" of "mailto:x"), or 0 when text
// does not start with one. A name with a dot before the colon is a host and its port
// ("www.example.org:8080"), not a scheme.
size_t SchemeLength(const std::string& text) {
    if (text.empty() || !IsLetter(text[0])) {
        return 0;
    }
    size_t i = 1;
    while (i < text.size() && (IsLetter(text[i]) || IsDigit(text[i]) || IsIn(text[i], "+-"))) {
        ++i;
    }
    return i < text.size() && text[i] == ':' ? i : 0;
}

bool IsWebScheme(const std::string& text, size_t length) {
    std::string scheme;
    for (size_t i = 0; i < length; ++i) {
        scheme += Lower(text[i]);
    }
    return scheme == "http" || scheme == "https";
}

// host [":" port], the host a name or a bracketed IPv6 literal; no user name.
bool IsAuthority(const std::string& authority) {
    size_t i = 0;
    if (!authority.empty() && authority[0] == '[') {
        size_t close = authority.find(']');
        if (close == std::string::npos || close < 2) {
            return false;
        }
        for (i = 1; i < close; ++i) {
            if (!IsHexDigit(authority[i]) && !IsIn(authority[i], ":.")) {
                return false;
            }
        }
        i = close + 1;
    } else {
        // A host name starts with a letter or a digit: "./help.html" names no host.
        if (authority.empty() || !(IsLetter(authority[0]) || IsDigit(authority[0]))) {
            return false;
        }
        while (i < authority.size() && IsUnreserved(authority[i])) {
            ++i;
        }
    }
    if (i == authority.size()) {
        return true;
    }
    if (authority[i] != ':' || authority.size() - i - 1 < 1 || authority.size() - i - 1 > 5) {
        return false;
    }
    long port = 0;
    for (++i; i < authority.size(); ++i) {
        if (!IsDigit(authority[i])) {
            return false;
        }
        port = port * 10 + (authority[i] - '0');
    }
    return port <= 65535;
}

// Path, query and fragment: path characters and whole percent escapes, one "#" at most.
bool IsRest(const std::string& rest) {
    bool inFragment = false;
    for (size_t i = 0; i < rest.size(); ++i) {
        char c = rest[i];
        if (c == '%') {
            if (i + 2 >= rest.size() || !IsHexDigit(rest[i + 1]) || !IsHexDigit(rest[i + 2])) {
                return false;
            }
            i += 2;
        } else if (c == '#' && !inFragment) {
            inFragment = true;
        } else if (!IsPathCharacter(c)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string WebAddressToOpen(const std::string& setting) {
    // A home page given as a bare host name ("www.example.org") is how people write one and
    // how a browser's address bar reads it: as https, the scheme a browser tries first. It
    // is never taken for a file in the current folder, which no web address names.
    size_t schemeLength = SchemeLength(setting);
    std::string address = schemeLength == 0 ? "https://" + setting : setting;
    if (schemeLength == 0) {
        schemeLength = 5;
    }
    if (address.size() > LongestWebAddress || !IsWebScheme(address, schemeLength) ||
        address.compare(schemeLength, 3, "://") != 0) {
        return std::string();
    }
    size_t hostStart = schemeLength + 3;
    size_t hostEnd = address.find_first_of("/?#", hostStart);
    if (hostEnd == std::string::npos) {
        hostEnd = address.size();
    }
    if (!IsAuthority(address.substr(hostStart, hostEnd - hostStart)) ||
        !IsRest(address.substr(hostEnd))) {
        return std::string();
    }
    // Neither tells one page from another; in small letters, every build hands on one text.
    for (size_t i = 0; i < hostEnd; ++i) {
        address[i] = Lower(address[i]);
    }
    return address;
}
