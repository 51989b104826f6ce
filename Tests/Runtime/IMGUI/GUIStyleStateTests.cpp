// Which of a style's eight states a control is drawn with: only states with a background count,
// and every other case falls back to the normal state.
#include <gtest/gtest.h>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Tests/Runtime/Filters/Misc/TextTestSupport.h"

namespace
{
// Names of the states in their order: normal, hover, active, focused, then the same when on.
const char* const kStateNames[] = {"normal", "hover", "active", "focused", "onNormal", "onHover", "onActive", "onFocused"};

// A style whose states listed in withBackground have one (the others have none).
GUIStyle MakeStyle(Texture2D* texture, std::initializer_list<int> withBackground)
{
    GUIStyle style;
    for (int index : withBackground)
        style.m_States[index].m_Background = PPtr<Object>(texture);
    return style;
}

std::string Chosen(const GUIStyle& style, const GUIState& state, bool hover, bool active, bool on, bool focus)
{
    const GUIStyleState& chosen = style.GetStyleState(state, hover, active, on, focus);
    for (int i = 0; i < GUIStyle::kStateCount; ++i)
    {
        if (&chosen == &style.m_States[i])
            return kStateNames[i];
    }
    return "?";
}

// Textures need the device.
class GUIStyleStateTest : public DynamicFontTest
{
};
}

TEST_F(GUIStyleStateTest, OnlyStatesWithABackgroundAreChosen)
{
    Texture2D* texture = NewTexture();
    GUIState state;
    const GUIStyle all = MakeStyle(texture, {0, 1, 2, 3, 4, 5, 6, 7});
    const GUIStyle offOnly = MakeStyle(texture, {0, 1, 2, 3});
    const GUIStyle bare = MakeStyle(texture, {});
    const GUIStyle hoverOnly = MakeStyle(texture, {0, 1});
    struct Case
    {
        const GUIStyle& style;
        bool hover, active, on, focus, enabled;
        const char* expected;
    };
    const Case cases[] = {
        {all, false, false, false, false, true, "normal"},
        {all, true, false, false, false, true, "hover"},
        // Active needs the pointer over the control too.
        {all, false, true, false, false, true, "normal"},
        {all, true, true, false, false, true, "active"},
        {all, false, false, false, true, true, "focused"},
        {all, true, true, false, true, true, "active"},
        // Focus without a focused background shows hover, pointer or not.
        {hoverOnly, false, false, false, true, true, "hover"},
        {all, false, false, true, false, true, "onNormal"},
        {all, true, false, true, false, true, "onHover"},
        {all, true, true, true, false, true, "onActive"},
        {all, false, false, true, true, true, "onFocused"},
        // On without on backgrounds falls back to normal, not to the off variants.
        {offOnly, true, false, true, false, true, "normal"},
        // Disabled: normal, or onNormal when on.
        {all, true, true, false, true, false, "normal"},
        {all, true, true, true, true, false, "onNormal"},
        {offOnly, true, true, true, true, false, "normal"},
        // Nothing has a background: normal.
        {bare, true, true, true, true, true, "normal"},
        {bare, true, false, false, false, true, "normal"},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(index++);
        state.enabled = c.enabled;
        EXPECT_EQ(Chosen(c.style, state, c.hover, c.active, c.on, c.focus), c.expected);
    }
}
