/*
 * Checks how the player, build and quality settings correct their values, answer lookups and
 * report bad input. Many cases go through RoundTrip, which writes a source object to bytes, reads
 * them into a new object from Create and wakes it, so the expectations describe the values after
 * loading. Others call the setters and lookups directly. The quality settings also read and write
 * a remembered level through PlayerPrefs, so the test for that redirects the shared store and
 * removes its key between steps.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "PlatformDependent/iPhonePlayer/PlayerPrefs.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Support/TestLogCapture.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
// The cast is unchecked and holds because the class ID comes from T itself. The caller owns the
// object and ends it with DeleteObject.
template <class T>
T* Create()
{
    return static_cast<T*>(Object::CreateInstanceOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// What a fresh object reads from the source object's stream, checked and awoken as the loader does.
template <class T>
T* RoundTrip(T& source)
{
    DynamicArray<UInt8> bytes;
    WriteObjectToVector(source, bytes, 0);
    T* copy = Create<T>();
    ReadObjectFromVector(*copy, bytes, 0);
    // Waking comes after the read because it is to see the loaded values. The caller then owns the
    // copy as well as the source.
    AwakeLoadedObject(*copy, kDidLoadFromDisk);
    return copy;
}
}

TEST(PlayerSettings, StoredValuesAreConvertedAndClampedOnLoad)
{
    struct Case
    {
        int targetResolution, renderingPath, colorSpace;
        int expectedResolution, expectedPath, expectedColorSpace;
    };
    // The resolution is mapped rather than clamped: 1 becomes 6 and 2 becomes 0, while 6 stays.
    // The rendering path is clamped, 5 to 2 and -1 to 0, and so is the color space, 3 to 1. The
    // last row is valid already and must come through unchanged.
    const Case cases[] = {{2, 5, 3, 0, 2, 1}, {1, -1, 0, 6, 0, 0}, {6, 1, 1, 6, 1, 1}};
    for (const Case& c : cases)
    {
        PlayerSettings* source = Create<PlayerSettings>();
        source->targetResolution = c.targetResolution;
        source->m_RenderingPath = c.renderingPath;
        source->m_ActiveColorSpace = c.colorSpace;
        source->productName = "Sample";
        PlayerSettings* loaded = RoundTrip(*source);
        EXPECT_EQ(loaded->targetResolution, c.expectedResolution) << c.targetResolution;
        EXPECT_EQ(loaded->m_RenderingPath, c.expectedPath) << c.renderingPath;
        EXPECT_EQ(loaded->m_ActiveColorSpace, c.expectedColorSpace) << c.colorSpace;
        EXPECT_EQ(loaded->productName, "Sample");
        DeleteObject(source);
        DeleteObject(loaded);
    }
}

TEST(PlayerSettings, AutorotationIndexOutOfRangeIsReported)
{
    PlayerSettings* settings = Create<PlayerSettings>();
    // Only the orientation at index 3 is switched off, so index 0 must still be allowed.
    settings->allowedAutorotateToLandscapeLeft = false;
    EXPECT_TRUE(settings->GetAutorotationAllowed(0));
    EXPECT_FALSE(settings->GetAutorotationAllowed(3));
    // The capture starts after the valid queries, so the single message counted belongs to index
    // 4, the first one past the end.
    TestLogCapture log;
    EXPECT_FALSE(settings->GetAutorotationAllowed(4));
    EXPECT_EQ(log.Count("orientation out of range"), 1);
    DeleteObject(settings);
}

TEST(BuildSettings, LevelFileNamesAndLookups)
{
    BuildSettings* source = Create<BuildSettings>();
    // The first level's file is "mainData" and the numbering starts after it, so index 2 gives
    // "level1". Lookups by name ignore the folder, the extension and the case: "lobby" finds
    // "Levels/Lobby.level", and "Lane" matches a path that has no extension.
    source->levels = {"Levels/Start.level", "Levels/Lobby.level", "Levels/Lane"};
    source->runtimeClassHashes = {{4, 0xabcdu}};
    BuildSettings* build = RoundTrip(*source);
    EXPECT_EQ(build->GetLevelFileName(0), "mainData");
    EXPECT_EQ(build->GetLevelFileName(1), "level0");
    EXPECT_EQ(build->GetLevelFileName(2), "level1");
    EXPECT_EQ(build->GetLevelFileName(-1), "");
    EXPECT_EQ(build->GetLevelFileName(3), "");
    EXPECT_EQ(build->GetLevelName(3), "");
    EXPECT_EQ(build->FindLevelIndexByName("lobby"), 1);
    EXPECT_EQ(build->FindLevelIndexByName("Lane"), 2);
    EXPECT_EQ(build->FindLevelIndexByName("Missing"), -1);
    EXPECT_EQ(build->GetRuntimeClassHash(4), 0xabcdu);
    // A class without a stored hash answers 0 rather than failing.
    EXPECT_EQ(build->GetRuntimeClassHash(5), 0u);

    BuildSettings* empty = Create<BuildSettings>();
    // Waking settings without levels adds one unnamed level, so index 0 is valid afterwards.
    empty->AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(empty->GetLevelCount(), 1);
    EXPECT_EQ(empty->GetLevelFileName(0), "mainData");
    EXPECT_EQ(empty->GetLevelName(0), "");
    for (BuildSettings* object : {source, build, empty})
        DeleteObject(object);
}

TEST(QualitySettings, ConsistencyClampsEveryLevel)
{
    QualitySettings* quality = Create<QualitySettings>();
    ASSERT_EQ(quality->GetLevelCount(), 6);
    EXPECT_EQ(quality->GetCurrent().name, "Good");

    struct Case
    {
        int antiAliasing, expectedAntiAliasing, cascades, expectedCascades;
    };
    // Both values drop to the nearest supported one below: anti-aliasing 6 to 4, 3 to 2, 1 to 0
    // and 9 to 8, cascades 3 to 2 and 9 to 4. Zero cascades are raised to 1, the least allowed.
    const Case cases[] = {{6, 4, 3, 2}, {1, 0, 0, 1}, {3, 2, 9, 4}, {9, 8, 2, 2}};
    for (const Case& c : cases)
    {
        quality->m_QualitySettings[0].antiAliasing = c.antiAliasing;
        quality->m_QualitySettings[0].shadowCascades = c.cascades;
        quality->CheckConsistency();
        EXPECT_EQ(quality->m_QualitySettings[0].antiAliasing, c.expectedAntiAliasing) << c.antiAliasing;
        EXPECT_EQ(quality->m_QualitySettings[0].shadowCascades, c.expectedCascades) << c.cascades;
    }

    // A stored distance or bias that is not a number is no more kept than a negative one.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Every ordered comparison with NaN is false, so a check for "less than zero" alone would let
    // it through; it has to end as 0 like the negative value.
    for (auto [stored, expected] : {std::pair{-5.0f, 0.0f}, std::pair{nan, 0.0f}, std::pair{40.0f, 40.0f}})
    {
        quality->m_QualitySettings[0].shadowDistance = stored;
        quality->m_QualitySettings[0].lodBias = stored;
        quality->CheckConsistency();
        EXPECT_EQ(quality->m_QualitySettings[0].shadowDistance, expected) << stored;
        EXPECT_EQ(quality->m_QualitySettings[0].lodBias, expected) << stored;
    }

    // Four levels leave 0 to 3 as valid indices, so 9 becomes 3 and -2 becomes 0.
    quality->m_QualitySettings.resize(4);
    for (auto [index, expected] : {std::pair{9, 3}, std::pair{-2, 0}, std::pair{2, 2}})
    {
        quality->SetCurrentIndex(index);
        EXPECT_EQ(quality->GetCurrentIndex(), expected) << index;
    }

    // An empty list is not kept on load: one level named "Good" takes its place, so GetCurrent has
    // something to return.
    quality->m_QualitySettings.clear();
    QualitySettings* loaded = RoundTrip(*quality);
    ASSERT_EQ(loaded->GetLevelCount(), 1);
    EXPECT_EQ(loaded->GetCurrent().name, "Good");
    EXPECT_EQ(loaded->GetCurrent().particleRaycastBudget, 256);
    DeleteObject(quality);
    DeleteObject(loaded);
}

// A level a script chose in an earlier run (kept in the preferences) wins over the stored one
// when the settings load, clamped to the levels there are.
TEST(QualitySettings, TheRememberedLevelIsTakenOnLoad)
{
    const TemporaryFolder folder("korva-quality");
    ASSERT_FALSE(folder.Path().empty());
    // Preferences go to a file in the temporary folder from here on, which keeps the levels set
    // below out of any other store.
    PlayerPrefs::SetStorePath(folder.File("PlayerPrefs.txt"));
    QualitySettings* quality = Create<QualitySettings>();
    // There are six levels, so a remembered 40 becomes 5 and -3 becomes 0.
    for (auto [remembered, expected] : {std::pair{1, 1}, std::pair{40, 5}, std::pair{-3, 0}})
    {
        PlayerPrefs::SetInt("KorvaGraphicsQuality", remembered);
        QualitySettings* loaded = RoundTrip(*quality);
        EXPECT_EQ(loaded->GetCurrentIndex(), expected) << remembered;
        DeleteObject(loaded);
    }
    // With the key gone, the load falls back on the level stored in the settings themselves.
    PlayerPrefs::DeleteKey("KorvaGraphicsQuality");
    QualitySettings* loaded = RoundTrip(*quality);
    EXPECT_EQ(loaded->GetCurrentIndex(), int(QualitySettings::kGood));
    // The level is clamped before it is remembered: the preferences receive 5, not 9. The default
    // of -1 in the next line would show that nothing was written.
    loaded->SetQualityLevel(9, false);
    EXPECT_EQ(PlayerPrefs::GetInt("KorvaGraphicsQuality", -1), 5);
    DeleteObject(loaded);
    DeleteObject(quality);
    PlayerPrefs::SetStorePath("");
}
