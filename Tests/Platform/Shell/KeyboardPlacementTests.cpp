// The on-screen keyboard's placement over the host's stand-in keyboard: the toolbar and input
// are laid out above the device's keyboard frame, and the area follows it.
#include "Classes/UI/Keyboard.h"
#include "PlatformDependent/iPhonePlayer/KeyboardEntryPoints.h"
#include "Tests/Platform/Shell/ShellTestFixture.h"

namespace
{
class KeyboardPlacement : public ShellTest
{
protected:
    // The engine started; the input then takes the focus and the platform keyboard comes up
    // with the device's frame, as the run loop would deliver them.
    void Begin() { Start(); }

    static void Turns()
    {
        KeyboardDelegate& keyboard = KeyboardDelegate::Instance();
        keyboard.showUI();
        const ShellRect frame = PlatformKeyboardFrame();
        keyboard.keyboardDidShow(&frame);
    }

    static ShellRect Area()
    {
        ShellRect area;
        KeyboardGetArea(&area.x, &area.y, &area.width, &area.height);
        return area;
    }
};

void ExpectRect(const ShellRect& actual, float x, float y, float width, float height, const char* what)
{
    EXPECT_EQ(actual.x, x) << what;
    EXPECT_EQ(actual.y, y) << what;
    EXPECT_EQ(actual.width, width) << what;
    EXPECT_EQ(actual.height, height) << what;
}
}

TEST_F(KeyboardPlacement, OneLineInputSitsOnTheKeyboardAndTheAreaFollowsIt)
{
    Begin();
    KeyboardShow(0, true, false, false, false, "Bowler", "Your name");
    EXPECT_TRUE(KeyboardIsActive());
    ExpectRect(Area(), 0, 0, 0, 0, "before the keyboard is up");
    Turns();
    // The 320 x 480 portrait view: a 216-point keyboard from y 264.
    ExpectRect(Area(), 0, 264, 320, 216, "area");
    const KeyboardDelegate& keyboard = KeyboardDelegate::Instance();
    ExpectRect(keyboard.toolbarFrame(), 0, 216, 320, 48, "toolbar");
    ExpectRect(keyboard.textFieldFrame(), 0, 0, 166, 30, "text field");
    EXPECT_TRUE(keyboard.isToolbarShown());

    KeyboardHide();
    EXPECT_TRUE(KeyboardIsDone());
    EXPECT_FALSE(KeyboardIsActive());
    ExpectRect(Area(), 0, 0, 0, 0, "after it hides");
}

TEST_F(KeyboardPlacement, MultiLineInputHasItsTextViewAboveTheToolbar)
{
    Begin();
    KeyboardShow(0, true, true, false, false, "notes", "");
    Turns();
    const KeyboardDelegate& keyboard = KeyboardDelegate::Instance();
    ExpectRect(keyboard.toolbarFrame(), 0, 216, 320, 48, "toolbar");
    // The recording engine's screen has 326 dots per inch: the shorter text view.
    ExpectRect(keyboard.textViewFrame(), 0, 141, 320, 75, "text view");
    EXPECT_TRUE(keyboard.isTextViewShown());
    ExpectRect(Area(), 0, 264, 320, 216, "area");
}

TEST_F(KeyboardPlacement, ALandscapeKeyboardIsWiderAndLower)
{
    Begin();
    // Laid out for landscape with the home button right.
    SetCurrentOrientation(3);
    KeyboardShow(0, true, false, false, false, "", "");
    Turns();
    ExpectRect(Area(), 0, 158, 480, 162, "area");
    ExpectRect(KeyboardDelegate::Instance().toolbarFrame(), 0, 110, 480, 48, "toolbar");
}

TEST_F(KeyboardPlacement, AKeyboardThatLeavesTheScreenIsInactive)
{
    Begin();
    KeyboardShow(0, true, true, false, false, "", "");
    Turns();
    KeyboardDelegate& keyboard = KeyboardDelegate::Instance();
    keyboard.keyboardDidChangeFrame(ShellRect{0, 480, 320, 216});
    EXPECT_FALSE(keyboard.isActive());
    EXPECT_FALSE(keyboard.isToolbarShown());
    EXPECT_FALSE(keyboard.isTextViewShown());
    keyboard.keyboardDidChangeFrame(ShellRect{0, 200, 320, 280});
    EXPECT_TRUE(keyboard.isActive());
    ExpectRect(Area(), 0, 200, 320, 280, "moved up");
    // A notification without its information places nothing.
    keyboard.keyboardDidShow(nullptr);
    ExpectRect(Area(), 0, 200, 320, 280, "unchanged");
}
