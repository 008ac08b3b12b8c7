/*
 * Pins the Base64 codec in both directions, with encode() turning bytes into padded text and
 * decode() returning an optional that is empty for bad input. The decoder is strict: a byte string
 * has exactly one accepted text.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Base64.hpp"

using Tumblepaw::Base64;

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
    struct Case {
        const char* bytes;
        const char* text;
    };
    for (const Case& c : {Case{"", ""},
                          {"f", "Zg=="},
                          {"fo", "Zm8="},
                          {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="},
                          {"fooba", "Zm9vYmE="},
                          {"foobar", "Zm9vYmFy"}}) {
        EXPECT_EQ(Base64::encode(c.bytes), c.text);
        EXPECT_EQ(Base64::decode(c.text), std::string(c.bytes)) << c.text;
    }
}

TEST(Base64Test, EveryByteValueSurvivesWithThePlusAndSlashAlphabet) {
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    // The lengths leave 2, 0 and 1 bytes over after division by 3, so each padding form meets high
    // byte values.
    for (size_t len : {size_t{254}, size_t{255}, size_t{256}}) {
        std::string bytes = all.substr(0, len);
        std::string text = Base64::encode(bytes);
        EXPECT_EQ(Base64::decode(text), bytes);
    }
    // These 24 bits split into the six-bit values 62, 63, 62, 63, the two places where the
    // standard and URL-safe alphabets differ.
    EXPECT_EQ(Base64::encode("\xfb\xff\xbf"), "+/+/");
}

TEST(Base64Test, RejectsAnythingButTheCanonicalEncoding) {
    for (const char* bad : {
             "Zg=",           // length not a multiple of 4
             "Zg",            // padding left out
             "Zm9v\n",        // whitespace
             "Zm 9",          // space inside
             "Zm9-",          // URL-safe alphabet
             "Zm9_",          //
             "Z===",          // too much padding
             "Zm=v",          // padding in the middle
             "Zg==Zm9v",      // padding before the end
             "=Zm9",          //
             "Zh==",          // non-zero bits under the padding
             "Zm9=",          //
             "Zm9v\xc3\xa9",  // non-ASCII
         }) {
        EXPECT_FALSE(Base64::decode(bad).has_value()) << bad;
    }
    // The explicit length keeps the zero byte inside the text; without it the string would end
    // after two characters.
    EXPECT_FALSE(Base64::decode(std::string("Zm\0v", 4)).has_value());
}
