// Automatic layout of the immediate-mode GUI over a real OnGUI script (GUILayoutProbe): the
// Layout event registers, the next events replay the placed rectangles in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIStyleWrapper.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Support/TestLogCapture.h"
#include "Tests/Runtime/Scripting/ScriptingTestEnvironment.h"

namespace
{
class GUILayout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The top-level group is as wide as the screen allows.
        m_Width = GetScreenManager().GetWidth();
        m_Height = GetScreenManager().GetHeight();
        GetScreenManager().SetScreenSize(320, 480);
        m_Object = CreateTestGameObject("Layout");
        AddScript(*m_Object, CreateTestScript("GUILayoutProbe"));
        m_Object->Activate();
        TakeCalls();
    }

    void TearDown() override
    {
        Show("");
        DestroyObjectImmediate(m_Object);
        for (Font* font : m_Fonts)
            DestroyObjectImmediate(font);
        TakeCalls();
        GetScreenManager().SetScreenSize(m_Width, m_Height);
    }

    static void Show(const char* mode)
    {
        void* arguments[] = {CreateManagedString(mode)};
        CallTestScript("GUILayoutProbe", "Show", arguments);
    }

    // Everything the probe recorded for one event (Layout first, as the GUI pass sends it).
    static std::string Dispatch(UInt32 type)
    {
        EventRecord event;
        event.type = type;
        event.mousePosition = Vector2f(-100, -100);
        GetGUIManager().DispatchEvent(event, type == kGUIRepaint ? GUIManager::kDispatchRepaint : GUIManager::kDispatchInput);
        return TakeCalls();
    }

    // A static font whose printable characters all advance `advance` pixels, the space 5.
    Font* NewFont(float advance, float lineSpacing)
    {
        Font* font = static_cast<Font*>(Object::CreateInstanceOfClass(Font::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        font->ResetToDefaults();
        font->AwakeFromLoad(kDefaultAwakeFromLoad);
        std::vector<CharacterInfo> infos;
        for (unsigned code = 32; code < 127; ++code)
        {
            CharacterInfo info;
            info.index = code;
            info.vert = Rectf(0, 0, advance, -lineSpacing);
            info.width = code == ' ' ? 5.0f : advance;
            infos.push_back(info);
        }
        font->SetCharacterInfos(infos);
        font->SetFontSize(16);
        font->SetLineSpacing(lineSpacing);
        m_Fonts.push_back(font);
        return font;
    }

    static void Measure(const char* text, Font* font, float areaWidth)
    {
        void* arguments[] = {CreateManagedString(text), GetManagedWrapper(font), &areaWidth};
        CallTestScript("GUILayoutProbe", "Measure", arguments);
    }

    GameObject* m_Object = nullptr;
    std::vector<Font*> m_Fonts;
    int m_Width = 0, m_Height = 0;
};
}  // namespace

TEST_F(GUILayout, LayoutHandsOutPlaceholdersAndRepaintThePlacedRectangles)
{
    Show("three");
    // A column from the top left as wide as its widest child, one under the other; the empty
    // style stretches, so every child takes the column's width.
    EXPECT_EQ(Dispatch(kGUIRepaint), "Layout:0,0,1,1 Layout:0,0,1,1 Layout:0,0,1,1 "
                                     "Repaint:0,0,60,20 Repaint:0,20,60,10 Repaint:0,30,60,30");
    EXPECT_EQ(Dispatch(kGUIKeyDown), "Layout:0,0,1,1 Layout:0,0,1,1 Layout:0,0,1,1 "
                                     "KeyDown:0,0,60,20 KeyDown:0,20,60,10 KeyDown:0,30,60,30");
}

TEST_F(GUILayout, AReservationMoreThanTheLayoutEventMadeFails)
{
    TestLogCapture log;
    Show("extra");
    EXPECT_EQ(Dispatch(kGUIRepaint), "Layout:0,0,1,1 Layout:0,0,1,1 Layout:0,0,1,1 "
                                     "Repaint:0,0,60,20 Repaint:0,20,60,10 Repaint:0,30,60,30");
    EXPECT_EQ(log.Count("Getting control 3's position in a group with only 3 controls when doing Repaint"), 1);
    EXPECT_TRUE(log.Contains("ArgumentException"));
}

TEST_F(GUILayout, GapsTakeTheirSizeAlongTheirGroupOnly)
{
    Show("gaps");
    // In the column 0 wide and 10 high under the first 20; in the row beside the first 40, which
    // the next follows without spacing.
    const std::string replay = Dispatch(kGUIRepaint);
    EXPECT_EQ(replay.substr(replay.find("Repaint")), "Repaint:0,20,0,10 Repaint:40,50,10,0 Repaint:50,50,40,20") << replay;
}

TEST_F(GUILayout, AFlexibleGapOutweighsAStretchingControl)
{
    Show("flexible");
    // 200 spare pixels shared 1 : 10000: the stretching control keeps its 50 (rounded), the gap
    // takes the rest and pushes the last control to the area's right edge.
    const std::string replay = Dispatch(kGUIRepaint);
    EXPECT_EQ(replay.substr(replay.find("Repaint")), "Repaint:0,0,50,20 Repaint:250,0,50,20") << replay;
}

TEST_F(GUILayout, AWrappedLabelTakenAgainIsMeasuredAgainWhenItsStyleChanged)
{
    // The label's entry of one Layout event is taken again by the next; its height (its padding,
    // no font here) follows the style's padding as it changes between frames.
    Show("wrapped");
    EXPECT_EQ(Dispatch(kGUIRepaint), "Layout:0,0,1,1 Repaint:0,0,0,5");
    EXPECT_EQ(Dispatch(kGUIRepaint), "Layout:0,0,1,1 Repaint:0,0,0,5");
    Show("wrapped-tall");
    EXPECT_EQ(Dispatch(kGUIRepaint), "Layout:0,0,1,1 Repaint:0,0,0,10");
    Show("wrapped");
    EXPECT_EQ(Dispatch(kGUIKeyDown), "Layout:0,0,1,1 KeyDown:0,0,0,5");
}

TEST_F(GUILayout, AWrappedLabelKeepsItsMeasuredSizeOnlyWhileItsTextFontAndWidthStay)
{
    // Each frame lays the label out twice: in the style object kept from the frames before, and
    // in a new copy of it that is measured afresh; both must agree with the sizes worked out from
    // the fonts' advances (characters 10 or 20, the space 5; lines 20 or 30 apart).
    Font* narrow = NewFont(10, 20);
    Font* wide = NewFont(20, 30);
    struct Step
    {
        const char* text;
        Font* font;
        float width;
        const char* size;  // of both rectangles, "w,h"
    };
    const Step steps[] = {
        {"aaaa aaaa", narrow, 100, "100,20"},        // 85 wide: one line
        {"aaaa aaaa", narrow, 100, "100,20"},        // the same again, taken from the frame before
        {"aaaa aaaa", narrow, 60, "60,40"},          // narrower: a line a word
        {"aaaa aaaa aaaa", narrow, 100, "100,40"},   // longer text: 85, then 40
        {"aaaa aaaa aaaa", wide, 100, "100,90"},     // each 80-wide word on a line of 30
        {"aaaa aaaa aaaa", narrow, 100, "100,40"},   // the first font again
        {"aaaa aaaa", narrow, 100, "100,20"},
    };
    Show("measured");
    for (const Step& step : steps)
    {
        Measure(step.text, step.font, step.width);
        const std::string replay = Dispatch(kGUIRepaint);
        const std::string rect = std::string("Repaint:0,0,") + step.size;
        EXPECT_EQ(replay.substr(replay.find("Repaint")), rect + " " + rect) << step.text << " at " << step.width;
    }
}

TEST_F(GUILayout, ALayoutEventRepeatingTheOneBeforeKeepsItsRectanglesOnlyWhileNothingChanged)
{
    // Each step is dispatched twice: after a change the tree is placed anew, then the same
    // reservations take the placed rectangles again. The rectangles are worked out from the fonts'
    // advances (characters 10 or 20, the space 5; lines 20 or 30 apart): the column's labels as wide
    // as the column, one under the other, then the row of "aa" labels (20 or 40 wide) under them.
    Font* narrow = NewFont(10, 20);
    Font* wide = NewFont(20, 30);
    struct Step
    {
        const char* change;
        const char* texts;  // the column's labels, '|' between them
        Font* font;
        float columnWidth;  // 0: as wide as the screen lets the root group be
        int secondPadding;
        int wrappedPaddingAfter;  // -1: not set
        int screenWidth;
        int nativePaddingTop;  // of the wrapped style, set behind its setters
        const char* rects;
    };
    const Step steps[] = {
        {"first", "aaaa aaaa|aa", narrow, 100, 0, -1, 320, 0, "0,0,100,20 0,20,100,20 0,40,20,20 20,40,20,20"},
        {"none", "aaaa aaaa|aa", narrow, 100, 0, -1, 320, 0, "0,0,100,20 0,20,100,20 0,40,20,20 20,40,20,20"},
        {"a longer text: 130 wraps", "aaaa aaaa|aaaa aaaa aaaa", narrow, 100, 0, -1, 320, 0,
         "0,0,100,20 0,20,100,40 0,60,20,20 20,60,20,20"},
        {"a narrower column (its option)", "aaaa aaaa|aaaa aaaa aaaa", narrow, 60, 0, -1, 320, 0,
         "0,0,60,40 0,40,60,60 0,100,20,20 20,100,20,20"},
        {"a label fewer", "aaaa aaaa", narrow, 60, 0, -1, 320, 0, "0,0,60,40 0,40,20,20 20,40,20,20"},
        {"two labels more", "aaaa aaaa|aa|aa", narrow, 60, 0, -1, 320, 0,
         "0,0,60,40 0,40,60,20 0,60,60,20 0,80,20,20 20,80,20,20"},
        {"a wider column", "aaaa aaaa|aa", narrow, 100, 0, -1, 320, 0, "0,0,100,20 0,20,100,20 0,40,20,20 20,40,20,20"},
        {"the styles' font", "aaaa aaaa|aa", wide, 100, 0, -1, 320, 0, "0,0,100,60 0,60,100,30 0,90,40,30 40,90,40,30"},
        {"the font back", "aaaa aaaa|aa", narrow, 100, 0, -1, 320, 0, "0,0,100,20 0,20,100,20 0,40,20,20 20,40,20,20"},
        // The row's style changes after its first label used it and back before the frame ends.
        {"a padding within the frame", "aaaa aaaa|aa", narrow, 100, 10, -1, 320, 0,
         "0,0,100,20 0,20,100,20 0,40,20,20 20,40,30,20"},
        {"no padding within the frame", "aaaa aaaa|aa", narrow, 100, 0, -1, 320, 0,
         "0,0,100,20 0,20,100,20 0,40,20,20 20,40,20,20"},
        {"a padding set natively", "aaaa aaaa|aa", narrow, 100, 0, -1, 320, 7, "0,0,100,27 0,27,100,27 0,54,20,20 20,54,20,20"},
        {"no padding set natively", "aaaa aaaa|aa", narrow, 100, 0, -1, 320, 0, "0,0,100,20 0,20,100,20 0,40,20,20 20,40,20,20"},
        // Set after the wrapped labels were reserved, before they are measured.
        {"a padding after the labels", "aaaa aaaa|aa", narrow, 100, 0, 7, 320, 0,
         "0,0,100,27 0,27,100,27 0,54,20,20 20,54,20,20"},
        {"no padding after the labels", "aaaa aaaa|aa", narrow, 100, 0, 0, 320, 0,
         "0,0,100,20 0,20,100,20 0,40,20,20 20,40,20,20"},
        // 175 wide: the root group as wide as that, then as the screen.
        {"a column as wide as the root", "aaaa aaaa aaaa aaaa", narrow, 0, 0, -1, 320, 0, "0,0,175,20 0,20,20,20 20,20,20,20"},
        {"a narrower screen", "aaaa aaaa aaaa aaaa", narrow, 0, 0, -1, 100, 0, "0,0,100,40 0,40,20,20 20,40,20,20"},
    };
    Show("repeated");
    for (const Step& step : steps)
    {
        void* arguments[] = {CreateManagedString(step.texts), GetManagedWrapper(step.font), const_cast<float*>(&step.columnWidth),
                             const_cast<int*>(&step.secondPadding), const_cast<int*>(&step.wrappedPaddingAfter)};
        CallTestScript("GUILayoutProbe", "Repeat", arguments);
        GetScreenManager().SetScreenSize(step.screenWidth, 480);
        GUIStyle* wrapped = GetWrappedNativeValue<GUIStyle>(CallTestScript("GUILayoutProbe", "RepeatedStyle", nullptr));
        ASSERT_NE(wrapped, nullptr);
        wrapped->m_Padding.m_Top = step.nativePaddingTop;
        std::string expected;
        for (std::size_t start = 0; start != std::string::npos;)
        {
            const std::size_t end = std::string(step.rects).find(' ', start);
            expected += (expected.empty() ? "Repaint:" : " Repaint:") + std::string(step.rects).substr(start, end - start);
            start = end == std::string::npos ? end : end + 1;
        }
        for (int frame = 0; frame < 2; ++frame)
        {
            const std::string replay = Dispatch(kGUIRepaint);
            EXPECT_EQ(replay.substr(replay.find("Repaint")), expected) << step.change << ", frame " << frame;
        }
    }
}
