/*
 * Checks JsonReadHelper against one small JSON document that holds a value of each kind the tests
 * need. The tests cover typed reads by key, reads through arrays, and values that are missing,
 * null or of another kind. Failed lookups must give the caller's default or a null value that can
 * be passed into the next call, so chained reads need no checks in between.
 */
#include <gtest/gtest.h>

#include "extensions/kilnstudio/json/JsonReadHelper.h"

namespace kilnstudio::testing
{
namespace
{

class JsonReadHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The key "int" appears twice on purpose: RapidJSON keeps both members, and the first test
        // expects the value 7 of the first one. "big" does not fit 32 bits.
        document.Parse(
            R"({"int": 7, "big": 5000000000, "float": 2.5, "null": null, "true": true, "false": false,
                           "one": 1, "text": "true", "list": [1.5, null, "b", {"k": 3}], "obj": {"k": 4},
                           "int": 8})");
        ASSERT_FALSE(document.HasParseError());
    }

    rapidjson::Document document;
    // The helper comes from getInstance(), whereas the document is parsed anew for each test.
    JsonReadHelper* helper = JsonReadHelper::getInstance();
};

TEST_F(JsonReadHelperTest, TypedReadsWithDefaults)
{
    EXPECT_EQ(helper->getInt(document, "int", -1), 7); // the first member of a key
    EXPECT_EQ(helper->getInt(document, "null", -1), -1);
    EXPECT_EQ(helper->getInt(document, "missing", -1), -1);
    EXPECT_EQ(helper->getInt(document, "text", -1), -1); // another kind: the default
    EXPECT_FLOAT_EQ(helper->getFloat(document, "float", 0), 2.5f);
    EXPECT_FLOAT_EQ(helper->getFloat(document, "int", 0), 7.0f);
    EXPECT_FLOAT_EQ(helper->getFloat(document, "big", 0), 5e9f);
    EXPECT_FLOAT_EQ(helper->getFloat(document, "text", 9), 9.0f);

    EXPECT_TRUE(helper->getBool(document, "true", false));
    EXPECT_FALSE(helper->getBool(document, "false", true));
    // A value that is present but is not a boolean gives false, not the default; a missing or null
    // one gives the default.
    EXPECT_FALSE(helper->getBool(document, "one", true)); // only the literal true
    EXPECT_FALSE(helper->getBool(document, "text", true));
    EXPECT_TRUE(helper->getBool(document, "missing", true));
    EXPECT_TRUE(helper->getBool(document, "null", true));

    EXPECT_STREQ(helper->getString(document, "text"), "true");
    const char* fallback = "fallback";
    // EXPECT_EQ compares the pointers here, so the very pointer passed in must come back. This
    // also lets nullptr serve as a default.
    EXPECT_EQ(helper->getString(document, "missing", fallback), fallback);
    EXPECT_EQ(helper->getString(document, "int", nullptr), nullptr);
    EXPECT_EQ(helper->getArrayCount(document, "list", -1), 4);
    EXPECT_EQ(helper->getArrayCount(document, "obj", -1), -1);
}

TEST_F(JsonReadHelperTest, ObjectsAndArrayElements)
{
    EXPECT_FALSE(helper->isNotNull(helper->getObject(document, "missing")));
    EXPECT_EQ(helper->getInt(helper->getObject(document, "obj"), "k", 0), 4);
    EXPECT_TRUE(helper->hasKey(document, "null"));
    EXPECT_FALSE(helper->hasKey(document, "missing"));
    // The result of a failed getObject() is used as the next parent and must act as a value
    // without members.
    EXPECT_FALSE(helper->hasKey(helper->getObject(document, "missing"), "k"));

    EXPECT_EQ(helper->getInt(helper->getObjectFromArray(document, "list", 3), "k", 0), 3);
    // Comparing addresses shows that both calls refer to the same element in the document and not
    // to copies.
    EXPECT_EQ(&helper->getArrayElement(document, "list", 3),
              &helper->getObjectFromArray(document, "list", 3));
    EXPECT_FLOAT_EQ(helper->getFloatFromArray(document, "list", 0, -1), 1.5f);
    EXPECT_FLOAT_EQ(helper->getFloatFromArray(document, "list", 1, -1), -1.0f); // null element
    EXPECT_STREQ(helper->getStringFromArray(document, "list", 2, nullptr), "b");
    EXPECT_EQ(helper->getStringFromArray(document, "list", 0, nullptr), nullptr);

    // Indexes outside an array read as null or the default.
    EXPECT_FALSE(helper->isNotNull(helper->getObjectFromArray(document, "list", 4)));
    EXPECT_FALSE(helper->isNotNull(helper->getElement(helper->getObject(document, "list"), -1)));
    EXPECT_FLOAT_EQ(helper->getFloatFromArray(document, "list", 99, -2), -2.0f);
    // "obj" is an object, so index 0 finds nothing even though it has one member.
    EXPECT_FALSE(helper->isNotNull(helper->getObjectFromArray(document, "obj", 0)));

    // getObject() hands back a value of another kind too, here the array itself. With four
    // elements the valid indices are 0 to 3.
    const rapidjson::Value& list = helper->getObject(document, "list");
    EXPECT_TRUE(helper->isValidArrayIndex(list, 3));
    EXPECT_FALSE(helper->isValidArrayIndex(list, 4));
    EXPECT_FALSE(helper->isValidArrayIndex(list, -1));
    EXPECT_FALSE(helper->isValidArrayIndex(helper->getObject(document, "obj"), 0));
}

TEST_F(JsonReadHelperTest, ARootThatIsNoObjectHasNoMembers)
{
    const rapidjson::Value& number = helper->getObject(document, "int");
    // The value is the number 7, and the default 5 shows that it is not mistaken for its own
    // member. RapidJSON asserts when members are sought in a non-object, so the kind has to be
    // checked first.
    EXPECT_EQ(helper->getInt(number, "int", 5), 5);
    EXPECT_FALSE(helper->hasKey(number, "int"));
    EXPECT_FALSE(helper->isNotNull(helper->getObject(number, "x")));
}

} // namespace
} // namespace kilnstudio::testing
