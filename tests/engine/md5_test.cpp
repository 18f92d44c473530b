#include "engine/base/md5.hpp"

#include <gtest/gtest.h>

#include <string>

TEST(Md5, KnownVectors) {
    struct Case {
        std::string text;
        const char* hex;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // The standard Key of ruby "0" and gid "g123".
        {"0g123", "0e3dd4e71ba38ff8898012a1a0260f8a"},
        // Hangul goes in as its UTF-8 bytes.
        {"가", "c0c6e70680bf5a0abf36c4a5b1f3a1b2"},
        {"닉네임", "3266404566eeb615d030c2a50d2446c4"},
        {"한글 테스트", "7b0cfb1ac33b4594ecb234950223684f"},
        // An embedded NUL is digested, not an end of text.
        {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::md5_hex(c.text), c.hex) << c.text;
}
