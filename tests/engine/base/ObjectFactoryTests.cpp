/*
 * Exercises the registry that creates objects from type names. Constructing a TypeRecord is enough
 * to register it, and createObject then runs the stored creator. The factory is a singleton, so
 * the fixture destroys it before and after each test, which keeps names from one test out of the
 * next. Created objects go through nameOf, which reads the name and gives the reference back.
 */
#include "engine/base/ObjectFactory.h"

#include <gtest/gtest.h>

#include <string>

using namespace kiln;

namespace
{
class Named : public Ref
{
public:
    explicit Named(std::string n) : name(std::move(n)) {}
    std::string name;
};

Ref* makeFirst()
{
    return new Named("first");
}
Ref* makeSecond()
{
    return new Named("second");
}

// Consumes the caller's reference. A null object, or one that is not a Named, gives an empty
// string.
std::string nameOf(Ref* object)
{
    auto* named = dynamic_cast<Named*>(object);
    // Copied before the release, which may destroy the object that holds the string.
    std::string name = named != nullptr ? named->name : "";
    if (object != nullptr)
        object->release();
    return name;
}

class ObjectFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override { ObjectFactory::destroyInstance(); }
    void TearDown() override { ObjectFactory::destroyInstance(); }
};
} // namespace

TEST_F(ObjectFactoryTest, FirstRegistrationWins)
{
    ObjectFactory::TypeRecord first("Button", 6, makeFirst);
    ObjectFactory::TypeRecord second("Button", 6, makeSecond);
    EXPECT_EQ(nameOf(ObjectFactory::getInstance()->createObject("Button")), "first");

    // The name is taken with its length, not up to a terminator.
    ObjectFactory::TypeRecord truncated("SliderReaderXYZ", 12, makeSecond);
    // The first 12 characters of the literal spell "SliderReader", so that is the registered key
    // and the full literal stays unknown.
    EXPECT_EQ(nameOf(ObjectFactory::getInstance()->createObject("SliderReader")), "second");
    EXPECT_FALSE(ObjectFactory::getInstance()->isRegistered("SliderReaderXYZ"));
}

TEST_F(ObjectFactoryTest, CallbacksAndEmptyRecords)
{
    int calls = 0;
    ObjectFactory::TypeRecord callback(std::string("GameNodeReader"),
                                       [&]() -> Ref*
                                       {
                                           ++calls;
                                           return new Named("callback");
                                       });
    EXPECT_EQ(nameOf(ObjectFactory::getInstance()->createObject("GameNodeReader")), "callback");
    EXPECT_EQ(calls, 1);

    ObjectFactory::TypeRecord empty(std::string("Empty"), ObjectFactory::InstanceFunc());
    // A record with an empty function still takes its name, yet creating from it gives null, just
    // as an unknown name does.
    EXPECT_TRUE(ObjectFactory::getInstance()->isRegistered("Empty"));
    EXPECT_EQ(ObjectFactory::getInstance()->createObject("Empty"), nullptr);
    EXPECT_EQ(ObjectFactory::getInstance()->createObject("Unknown"), nullptr);
    EXPECT_EQ(ObjectFactory::getInstance()->createObject(""), nullptr);
}

TEST_F(ObjectFactoryTest, DestroyingForgetsEveryRecord)
{
    ObjectFactory::TypeRecord record("Text", 4, makeFirst);
    ObjectFactory::destroyInstance();
    EXPECT_EQ(ObjectFactory::getInstance()->createObject("Text"), nullptr);
    // The record outlives the destroyed factory, so it can be registered again with the new
    // instance.
    ObjectFactory::getInstance()->registerType(record);
    EXPECT_EQ(nameOf(ObjectFactory::getInstance()->createObject("Text")), "first");
}
