/*
 * Checks that SettingsFile and DebugDraw each allow one live instance, then the debug palette and
 * the packing of a float colour into a DWORD. Death tests run in a child process that starts with
 * the parent's instances, so the parent must hold none where a lookup is to fail.
 */
#include "config/SettingsFile.h"
#include "foundation/DebugDraw.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(SingletonDeathTest, SecondInstanceFailsTheConstructorCheck)
{
    EXPECT_DEATH(
        {
            SettingsFile first;
            SettingsFile second;
        },
        "Assertion failed: ms_Singleton == 0 && \"Singleton constructor\", file Singleton, line 24");
}

TEST(SingletonDeathTest, GetSingletonWithoutInstanceFails)
{
    EXPECT_DEATH(SettingsFile::GetSingleton(),
                 "Assertion failed: ms_Singleton != 0 && \"Singleton - GetSingleton\", file Singleton, line 31");
}

TEST(SingletonDeathTest, DestroyingAnUnregisteredInstanceFails)
{
    // A second object built in the same storage after the first has been torn
    // down by hand is unknown to the holder; destroying it is a programming error.
    EXPECT_DEATH(
        {
            alignas(DebugDraw) unsigned char storage[sizeof(DebugDraw)];
            DebugDraw* pDraw = new (storage) DebugDraw;
            pDraw->~DebugDraw();
            pDraw->~DebugDraw();
        },
        "Assertion failed: ms_Singleton != 0 && \"Singleton destructor\", file Singleton, line 28");
}

TEST(Singleton, InstanceComesAndGoesAndTypesAreSeparate)
{
    {
        auto pSettings = std::make_unique<SettingsFile>();
        EXPECT_EQ(&SettingsFile::GetSingleton(), pSettings.get());
    }
    // The first instance died with its block; had it left its registration behind, this
    // construction would fail its check.
    auto pAgain = std::make_unique<SettingsFile>();
    EXPECT_EQ(&SettingsFile::GetSingleton(), pAgain.get());
    pAgain.reset();

    DebugDraw draw;
    EXPECT_EQ(&DebugDraw::GetSingleton(), &draw);
    // A live DebugDraw must not answer for SettingsFile, whose holder is empty again after the
    // reset.
    EXPECT_DEATH(SettingsFile::GetSingleton(), "Singleton - GetSingleton");
}

TEST(Palette, ColorFromIndex)
{
    struct Case
    {
        UINT nIndex;
        float r, g, b;
    };
    // Indices past 7 give black, tried just above the colours and at the largest UINT.
    const Case cases[] = {
        {0, 0, 0, 0}, {1, 1, 1, 1}, {2, 1, 0, 0}, {3, 0, 1, 0}, {4, 0, 0, 1},
        {5, 1, 1, 0}, {6, 1, 0, 1}, {7, 0, 1, 1}, {8, 0, 0, 0}, {static_cast<UINT>(-1), 0, 0, 0},
    };
    DebugDraw draw;
    for (const Case& c : cases)
    {
        const D3DXCOLOR color = draw.ColorFromIndex(c.nIndex);
        EXPECT_EQ(color.r, c.r) << c.nIndex;
        EXPECT_EQ(color.g, c.g) << c.nIndex;
        EXPECT_EQ(color.b, c.b) << c.nIndex;
        EXPECT_EQ(color.a, 1.0f) << c.nIndex;
    }
}

TEST(Palette, ColourPacksToArgb)
{
    EXPECT_EQ(static_cast<DWORD>(D3DXCOLOR(1.0f, 0.5f, 0.0f, 1.0f)), 0xFFFF8000u);
    // 2.0 clamps to FF and -1.0 to 00; 0.25 * 255 = 63.75 rounds to 64, which is 0x40, where
    // truncation would give 0x3F.
    EXPECT_EQ(static_cast<DWORD>(D3DXCOLOR(2.0f, -1.0f, 0.25f, 0.0f)), 0x00FF0040u);
}

}  // namespace
