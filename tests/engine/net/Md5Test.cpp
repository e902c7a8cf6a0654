/*
 * Checks the MD5 hex digests of five inputs, among them an empty one and a three-byte one with a
 * zero byte in the middle.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/net/Md5.h"

TEST(Md5, KnownDigests) {
  const std::vector<std::pair<std::string, std::string>> vectors = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
      {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
  };
  for (const auto& [input, digest] : vectors) EXPECT_EQ(engine::Md5::Hex(input), digest) << input;
}
