#include "query/url_parts.h"

#include <gtest/gtest.h>

namespace hostlore {
namespace {

TEST(HostPart, TakesTheHostOutOfAUrl) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://www.example.test", "www.example.test"},
        {"http://www.example.test/", "www.example.test"},
        {"http://www.example.test/a/b.html", "www.example.test"},
        {"http://user@www.example.test:8080/path?x#y", "www.example.test"},
        {"http://user:secret@host.test/", "host.test"},
        {"http://a@b@host.test/", "host.test"},
        {"http://localhost:8080/", "localhost"},
        {"http://host.test:/", "host.test"},
        {"http://host.test?q=a/b", "host.test"},
        {"http://host.test#frag/x", "host.test"},
        {"ftp://files.test", "files.test"},
        {"http://192.0.2.1/", "192.0.2.1"},
        {"http://[2001:db8::10]/", "[2001:db8::10]"},
        {"http://[2001:db8::10]:8080/", "[2001:db8::10]"},
        {"http:///path", ""},
        {"http://", ""},
        {"http:// spaced.test", " spaced.test"},
        {"host.test/x", "st.test"},
        {"h", ""},
        {"http://host.test:80x/", "host.test:80x"},
    };
    for (const auto& [url, host] : cases) {
        EXPECT_EQ(HostPart(url), host) << url;
    }
}

}  // namespace
}  // namespace hostlore
