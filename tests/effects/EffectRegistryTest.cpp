/*
 * Tests how an effect name and a key of owner and slot become an instance. effectSeed hashes the
 * three texts, createEffect looks up the factory under the name, and the instance reports the seed
 * it was given. The registry is shared by all tests in the process, so RegistryTest registers its
 * probe before each test, while the built-in effects must be found without any registration here.
 */
#include "ProbeEffect.h"

#include "effects/EffectRegistry.h"
#include "effects/Hosted.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using namespace halvern::airwindows;

namespace
{
struct SeedCase
{
    const char* owner;
    const char* slot;
    const char* name;
    std::uint64_t expected;
};

// Reference values of 64-bit FNV-1a over owner, 0, slot, 0, name.
const std::vector<SeedCase> seedCases = {
    { "Yondering", "farcolour", "Distance3", 0xb8139210a5e9d795ull },
    { "Yondering", "room.hall.dry", "ClearCoat", 0x89ff14ba7db23959ull },
    { "ab", "c", "X", 0x9ff3126ac4634307ull },
    { "a", "bc", "X", 0xdc958115ea407613ull },
    { "", "", "", 0x08328807b4eb6fedull },
    { "", "", "ClearCoat", 0xe77b9f0b959a6d59ull },
};

class RegistryTest : public ::testing::Test
{
protected:
    // Runs before each test of the fixture, so a factory replaced by one test does not carry over
    // into the next.
    void SetUp() override { registerEffect ("Probe", &Hosted<ProbeEffect>::create); }
};
} // namespace

TEST (EffectSeed, IsFnv1aOverOwnerSlotAndNameWithZeroSeparators)
{
    for (const auto& c : seedCases)
        EXPECT_EQ (effectSeed (c.name, { c.owner, c.slot }), c.expected) << c.owner << "|" << c.slot << "|" << c.name;
}

TEST (EffectSeed, SeparatorKeepsJoinedTextsApart)
{
    // Without separators both keys would hash the same bytes, "abcX".
    EXPECT_NE (effectSeed ("X", { "ab", "c" }), effectSeed ("X", { "a", "bc" }));
    EXPECT_NE (effectSeed ("X", { "a", "" }), effectSeed ("X", { "", "a" }));
}

TEST_F (RegistryTest, CreatedInstanceCarriesTheSeedOfItsNameAndKey)
{
    const EffectKey key{ "Yondering", "room.room.dry" };
    auto effect = createEffect ("Probe", key);
    // An assertion, because the lines below dereference the pointer.
    ASSERT_NE (effect, nullptr);
    EXPECT_EQ (effect->seed(), effectSeed ("Probe", key));
    EXPECT_STREQ (effect->name(), "Probe");
}

TEST_F (RegistryTest, UnknownOrMisspelledNamesGiveAnEmptyPointer)
{
    // Lookup is exact: neither case nor a trailing space is forgiven.
    for (const char* name : { "", "probe", "Probe ", "Unknown", "clearcoat", "distance3" })
        EXPECT_EQ (createEffect (name, { "Yondering", "x" }), nullptr) << "'" << name << "'";
}

TEST_F (RegistryTest, RegisteringAgainReplacesTheFactory)
{
    std::atomic<int> calls{ 0 };
    EXPECT_TRUE (registerEffect ("Probe",
                                 [&] (std::uint64_t seed)
                                 {
                                     ++calls;
                                     return Hosted<ProbeEffect>::create (seed);
                                 }));
    EXPECT_NE (createEffect ("Probe", { "a", "b" }), nullptr);
    EXPECT_EQ (calls.load(), 1);
    // The counting factory holds a reference to the local calls, so it must be replaced before
    // this test returns. The count staying at 1 then shows that the old factory is no longer used.
    registerEffect ("Probe", &Hosted<ProbeEffect>::create);
    EXPECT_NE (createEffect ("Probe", { "a", "b" }), nullptr);
    EXPECT_EQ (calls.load(), 1);
}

TEST_F (RegistryTest, AnEmptyFactoryCountsAsUnregistered)
{
    // The name is stored with nothing to call, and createEffect must answer as it does for an
    // unknown name.
    registerEffect ("Hollow", EffectFactory{});
    EXPECT_EQ (createEffect ("Hollow", { "a", "b" }), nullptr);
}

struct BuiltInCase
{
    const char* name;
    int parameters;
};

class BuiltInEffect : public ::testing::TestWithParam<BuiltInCase>
{
};

TEST_P (BuiltInEffect, AlwaysCreatesWithItsDefaults)
{
    const auto c = GetParam();
    auto effect = createEffect (c.name, { "Yondering", "farcolour" });
    ASSERT_NE (effect, nullptr);
    EXPECT_STREQ (effect->name(), c.name);
    EXPECT_EQ (effect->numParameters(), c.parameters);
    EXPECT_EQ (effect->seed(), effectSeed (c.name, { "Yondering", "farcolour" }));
    // Dry/Wet is the last parameter of both effects, so parameters - 1 finds it at index 1 or 2.
    EXPECT_EQ (effect->parameterName (c.parameters - 1), "Dry/Wet");
    EXPECT_EQ (effect->parameterDisplay (c.parameters - 1), "1.00");
}

TEST_P (BuiltInEffect, IndicesOutsideTheParametersAreIgnored)
{
    const auto c = GetParam();
    auto effect = createEffect (c.name, { "Yondering", "farcolour" });
    effect->setParameter (-1, 0.3f);
    // The count itself is the first index past the end. Had either call been clamped to a valid
    // index, the first or last default checked below would have become 0.3.
    effect->setParameter (c.parameters, 0.3f);
    EXPECT_EQ (effect->getParameter (0), 0.5f);
    EXPECT_EQ (effect->getParameter (c.parameters - 1), 1.0f);
    EXPECT_EQ (effect->getParameter (5), 0.0f);
    EXPECT_EQ (effect->parameterName (c.parameters), "");
    EXPECT_EQ (effect->parameterDisplay (-1), "");
}

INSTANTIATE_TEST_SUITE_P (Names, BuiltInEffect,
                          ::testing::Values (BuiltInCase{ "ClearCoat", 2 }, BuiltInCase{ "Distance3", 3 }));
