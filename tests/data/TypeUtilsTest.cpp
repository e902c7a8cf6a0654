/*
 * Pins down how loosely typed values become a wanted type, and what comes back when they cannot.
 * Conversion is tried two ways: with the target described at run time by a TypeDescriptor, and
 * with it given as a template argument. Failures yield a default value or an empty optional, not
 * an exception.
 */
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/TypeUtils.h"

using dino::TypeDescriptor;
using dino::TypeUtils;

namespace {

// The non-zero default shows that a failed conversion gives a default-constructed Box, not a
// zeroed one.
struct Box {
  int size = 3;
};

template <class T>
T As(const std::any& v) {
  return std::any_cast<T>(v);
}

template <class T>
T Convert(const std::any& v) {
  // The any_cast throws unless the result holds exactly T, so each expectation also checks the
  // type that the descriptor produced.
  return As<T>(TypeUtils::ConvertValue(v, TypeDescriptor::Of<T>()));
}

TEST(TypeUtilsTest, RuntimeConversionRules) {
  EXPECT_EQ(Convert<int32_t>(std::string("12")), 12);
  EXPECT_EQ(Convert<int32_t>(std::string(" 12 ")), 12);
  // An unreadable element becomes 0 in its place, so later elements keep their positions.
  EXPECT_EQ(Convert<std::vector<int32_t>>(std::string("1,x,3")), (std::vector<int32_t>{1, 0, 3}));
  // Text elements keep their spaces, and a trailing comma adds an empty last one.
  EXPECT_EQ(Convert<std::vector<std::string>>(std::string("a, b,")),
            (std::vector<std::string>{"a", " b", ""}));
  EXPECT_EQ(Convert<std::vector<int32_t>>(5), std::vector<int32_t>{});  // not text
  EXPECT_EQ(Convert<dino::Bytes>(std::string("abc")), dino::Bytes{});
  EXPECT_EQ(Convert<dino::Bytes>(std::any()), dino::Bytes{});
  EXPECT_EQ(Convert<int32_t>(std::any()), 0);
  EXPECT_EQ(Convert<Box>(std::any()).size, 3);
  EXPECT_EQ(Convert<Box>(Box{9}).size, 9);
  EXPECT_EQ(Convert<Box>(std::string("x")).size, 3);
  EXPECT_EQ(Convert<std::optional<int32_t>>(std::string("5")), 5);
  // An optional tells failure apart from a real zero, which a plain int32_t cannot.
  EXPECT_EQ(Convert<std::optional<int32_t>>(std::string("five")), std::nullopt);
  EXPECT_EQ(Convert<std::optional<int32_t>>(std::any()), std::nullopt);
  EXPECT_EQ(Convert<double>(std::string("2.5")), 2.5);
  EXPECT_EQ(Convert<int32_t>(2.5), 2);  // halves to even
  EXPECT_EQ(Convert<int32_t>(3.5), 4);
  // Only numeric input is rounded; text with a fraction does not parse as an integer and gives 0.
  EXPECT_EQ(Convert<int32_t>(std::string("2.5")), 0);
  // Neither this nor the -1 below wraps round: a plain cast would give 300 - 256 = 44.
  EXPECT_EQ(Convert<uint8_t>(300), 0);  // out of range
  EXPECT_EQ(Convert<int64_t>(int8_t{-7}), -7);
  EXPECT_EQ(Convert<uint32_t>(std::string("-1")), 0u);
  EXPECT_EQ(Convert<bool>(std::string(" True")), true);
  EXPECT_EQ(Convert<bool>(std::string("yes")), false);
  EXPECT_EQ(Convert<bool>(2), true);
  EXPECT_EQ(Convert<std::string>(42), "42");
  EXPECT_EQ(Convert<std::string>(true), "true");
  // The any holds a const char* here, not a std::string.
  EXPECT_EQ(Convert<std::string>("plain"), "plain");
  const auto date = Convert<dino::DateTime>(std::string("2020-05-01"));
  EXPECT_EQ(Convert<std::string>(date), "2020-05-01T00:00:00.000Z");
}

TEST(TypeUtilsTest, DescriptorsNameTypesAndRecogniseListsByName) {
  EXPECT_EQ(TypeDescriptor::Of<int32_t>().FullName(), "int32");
  EXPECT_EQ(TypeDescriptor::Of<std::vector<std::optional<double>>>().FullName(),
            "List<optional<double>>");
  EXPECT_EQ(TypeDescriptor::Of<Box>().FullName(), "Box");
  EXPECT_TRUE(TypeDescriptor::Of<std::vector<Box>>().IsGenericList());
  EXPECT_FALSE(TypeDescriptor::Of<std::optional<int>>().IsGenericList());
  // Bytes counts as a byte array and not as a list, so text is not split into it above.
  EXPECT_FALSE(TypeDescriptor::Of<dino::Bytes>().IsGenericList());
  EXPECT_TRUE(TypeDescriptor::Of<dino::Bytes>().IsByteArray());
}

TEST(TypeUtilsTest, CompileTimeConversion) {
  // This overload returns T itself, so no any_cast is needed.
  EXPECT_EQ(TypeUtils::ConvertValue<int32_t>(std::any()), 0);
  EXPECT_EQ(TypeUtils::ConvertValue<int32_t>(std::string("7")), 7);
  EXPECT_EQ(TypeUtils::ConvertValue<int32_t>(std::string("x")), 0);
  EXPECT_EQ(TypeUtils::ConvertValue<std::optional<int32_t>>(std::string("7")), 7);
  EXPECT_EQ(TypeUtils::ConvertValue<std::optional<int32_t>>(std::string("x")), std::nullopt);
  EXPECT_EQ(TypeUtils::ConvertValue<std::optional<int32_t>>(std::any()), std::nullopt);
  EXPECT_EQ(TypeUtils::ConvertValue<float>(int64_t{3}), 3.0f);
  EXPECT_EQ(TypeUtils::ConvertValue<Box>(Box{4}).size, 4);
}

}  // namespace
