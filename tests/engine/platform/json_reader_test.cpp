/*
 * Feeds JSON texts to JsonReader and checks the document, error text and field path that come
 * back. Broken texts sit in one table whose rows go through both Parse and ParseOrdered, which
 * must fail with the same message. The single tests after it pin down how depth is counted,
 * agreement with nlohmann::json, member order, comments and the length of messages.
 */
#include "engine/platform/json_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Depth 3 gives "[[[]]]": well-formed JSON whose only possible fault is its depth.
std::string NestedLists(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Builds the path reached by stepping into the first element count times: 2 gives "[0][0]", and 0
// gives an empty path.
std::string FirstElements(std::size_t count) {
  std::string path;
  for (std::size_t i = 0; i < count; ++i) path += "[0]";
  return path;
}

struct FaultRow {
  // Becomes the suffix of the test name, so it has to be unique in the table and made of letters
  // and digits.
  const char* name;
  std::string text;
  std::string problem;    // a part of the error
  // Empty when the fault belongs to no field; the check for ", at '...'" is then skipped.
  std::string fieldPath;  // where it is
};

class JsonReaderFaultTest : public ::testing::TestWithParam<FaultRow> {};

TEST_P(JsonReaderFaultTest, EndsTheReadWithOneErrorNamingWhatAndWhere) {
  const FaultRow& row = GetParam();
  const auto read = JsonReader::Parse(row.text);
  const auto ordered = JsonReader::ParseOrdered(row.text);

  EXPECT_FALSE(read.ok());
  EXPECT_FALSE(ordered.ok());
  EXPECT_NE(read.error.find(row.problem), std::string::npos) << read.error;
  EXPECT_EQ(read.fieldPath, row.fieldPath);
  EXPECT_EQ(ordered.error, read.error);
  if (!row.fieldPath.empty()) {
    EXPECT_NE(read.error.find(", at '" + row.fieldPath + "'"), std::string::npos) << read.error;
  }
  // The library's own exception texts carry this tag, so finding it would mean a raw library
  // message had reached the caller.
  EXPECT_EQ(read.error.find("json.exception"), std::string::npos) << read.error;
}

// The depth rows name the first container past the limit. For bare lists that is the 65th, reached
// by 64 steps of "[0]". Inside {"x": ...} the object already takes level 1, so the 64th list of x
// is at level 65, which is "x" and 63 steps.
INSTANTIATE_TEST_SUITE_P(
    Faults, JsonReaderFaultTest,
    ::testing::Values(
        FaultRow{"NumberBeyondADouble", R"({"display": {"xdpi": 1e400}})",
                 "number 1e400 is outside the range of a double", "display.xdpi"},
        FaultRow{"NegativeNumberBeyondADoubleInAList", R"({"a": [1, 2, -2e308]})",
                 "number -2e308 is outside the range of a double", "a[2]"},
        FaultRow{"ListsNestedAHundredThousandDeep", NestedLists(100000), "nested deeper than 64 levels",
                 FirstElements(64)},
        FaultRow{"ListsNestedTooDeepInsideAField", R"({"x": )" + NestedLists(70) + "}",
                 "nested deeper than 64 levels", "x" + FirstElements(63)},
        FaultRow{"SyntaxErrorInAField", R"({"a": {"b": tru}})", "syntax error", "a.b"},
        FaultRow{"StringThatIsNotUtf8", "{\"name\": \"caf\xE9\"}", "UTF-8", "name"},
        FaultRow{"TextAfterTheDocument", R"({"a": 1} {"b": 2})", "syntax error", std::string()},
        FaultRow{"EmptyText", "", "unexpected end of input", std::string()},
        FaultRow{"CommentWhereNoneIsAllowed", "{\"a\": 1 // note\n}", "syntax error", "a"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonReaderTest, TheDepthLimitCountsTheOutermostContainerAsLevelOne) {
  const JsonReadOptions three{.maxDepth = 3};
  EXPECT_TRUE(JsonReader::Parse("[[[1]]]", three).ok());
  EXPECT_TRUE(JsonReader::Parse(R"({"a": {"b": [1, {}]}})", {.maxDepth = 4}).ok());
  // Levels here are the outer object 1, a's object 2, the list 3 and the empty object 4. Even an
  // empty container counts, so a limit of 3 fails at a.b[1], while the plain number at a.b[0] adds
  // no level.
  const auto tooDeep = JsonReader::Parse(R"({"a": {"b": [1, {}]}})", three);
  EXPECT_FALSE(tooDeep.ok());
  EXPECT_EQ(tooDeep.fieldPath, "a.b[1]");
  EXPECT_TRUE(JsonReader::Parse(NestedLists(64)).ok());
  EXPECT_FALSE(JsonReader::Parse(NestedLists(65)).ok());
}

TEST(JsonReaderTest, ReadsEveryKindOfValueAsTheLibraryWould) {
  const std::string text =
      R"({"null": null, "yes": true, "int": -7, "big": 18446744073709551615, "real": 2.5,
          "text": "\u00e9t\u00e9", "list": [1, [2, {"deep": "x"}]], "empty": {}, "again": 1, "again": 2})";
  const auto read = JsonReader::Parse(text);
  ASSERT_TRUE(read.ok()) << read.error;
  nlohmann::json expected = nlohmann::json::parse(text);
  EXPECT_EQ(*read.document, expected);
  // The value is 2^64 - 1, which fits only an unsigned 64-bit integer. The library compares
  // numbers across its number types, so the type is asked for separately.
  EXPECT_TRUE(read.document->at("big").is_number_unsigned());
  // A repeated key keeps its last value.
  EXPECT_EQ(read.document->at("again"), 2);
  EXPECT_TRUE(read.error.empty());
  EXPECT_TRUE(read.fieldPath.empty());

  const auto scalar = JsonReader::Parse(" 42 ");
  ASSERT_TRUE(scalar.ok());
  EXPECT_EQ(*scalar.document, 42);
}

TEST(JsonReaderTest, TheOrderedFormKeepsMembersInTextOrderAndCommentsAreReadWhenAllowed) {
  const std::string text = "// a tester's note\n{\"zeta\": 1, /* between */ \"alpha\": {\"b\": 2, \"a\": 3}}";
  EXPECT_FALSE(JsonReader::ParseOrdered(text).ok());
  const auto read = JsonReader::ParseOrdered(text, {.allowComments = true});
  ASSERT_TRUE(read.ok()) << read.error;
  // Sorted keys would put alpha before zeta and a before b, so this text can only come from
  // members kept in the order they were read.
  EXPECT_EQ(read.document->dump(), R"({"zeta":1,"alpha":{"b":2,"a":3}})");
}

TEST(JsonReaderTest, AVeryLongKeyIsCutInTheMessage) {
  const std::string key(5000, 'k');
  const auto read = JsonReader::Parse("{\"" + key + "\": 1e999}");
  ASSERT_FALSE(read.ok());
  EXPECT_LT(read.error.size(), 400u);
  // The key is cut to its first 64 characters and followed by an ellipsis, written here as its
  // three UTF-8 bytes.
  EXPECT_NE(read.error.find(std::string(64, 'k') + "\xE2\x80\xA6"), std::string::npos);
}

}  // namespace
}  // namespace engine
