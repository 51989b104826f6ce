#pragma once
// Layout dumps for the end-to-end runs. With KORVA_LAYOUT_DUMP set in the player's environment,
// every touch-script screenshot NAME.png also gets NAME.gui.json: what the immediate-mode GUI
// drew in that frame, each control's screen rectangle, its text and the text's measured extent,
// and whether it takes clicks. (The widget kit's scripts write NAME.widgets.json beside it.)
#include <string>
#include <vector>

#include "Runtime/Math/Rect.h"

// The scene object of the widget kit's dump (UILayoutDump), told each shot's file by message.
inline constexpr const char* kLayoutDumpObjectName = "UILayoutDump";

struct GUIContent;
struct GUIState;
struct GUIStyle;

class GUILayoutRecord
{
public:
    static GUILayoutRecord& Get();
    // KORVA_LAYOUT_DUMP is set and not empty.
    static bool Requested();
    // The dump file that goes with a screenshot's file: NAME.png -> NAME<suffix>.
    static std::string DumpPath(const std::string& shotPath, const char* suffix);

    // The frame whose screenshot goes to shotPath is recorded.
    void BeginShot(const std::string& shotPath);
    bool IsRecording() const { return !m_Path.empty(); }
    // A control drawn on Repaint: rect and textRect in the top clip's space (textRect empty for
    // none), whether a background was drawn. Nothing while no shot is recorded.
    void AddDrawn(const GUIState& state, const GUIStyle& style, const Rectf& rect, const GUIContent& content,
                  const Rectf& textRect, bool background);
    size_t Count() const { return m_Entries.size(); }
    // The controls added from index first on take clicks (a button's or a toggle's Repaint).
    void MarkPressableFrom(size_t first);
    // At the frame's end: writes the recorded frame's file, once; a failure is logged.
    void FinishShot();

private:
    struct Entry
    {
        std::string style;
        std::string text;
        Rectf rect;
        Rectf textRect;
        bool hasText = false;
        bool background = false;
        bool pressable = false;
    };
    std::string m_Path;
    std::vector<Entry> m_Entries;
};
