/*
 * Collects the GUI controls drawn for one screenshot and writes them out as JSON. BeginShot stores
 * the output path, which doubles as the recording flag: while it is empty, AddDrawn and FinishShot
 * return at once. AddDrawn converts rectangles and text immediately, because the clip stack
 * changes from control to control and the content's strings are only borrowed. FinishShot writes
 * the file and clears the path, which ends the recording.
 */
#include "Runtime/IMGUI/GUILayoutRecord.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// A rectangle of the top clip's space on the screen (pixels, origin top-left): the bounds of its
// corners through the clip stack and the GUI matrix.
Rectf ToScreen(const GUIState& state, const Rectf& rect)
{
    // Under a rotated matrix any corner can be the outermost one. A rectangle of 100 x 20 turned
    // by 90 degrees comes out as 20 x 100.
    const Vector2f corners[4] = {state.clip.Unclip(Vector2f(rect.x, rect.y)),
                                 state.clip.Unclip(Vector2f(rect.x + rect.width, rect.y)),
                                 state.clip.Unclip(Vector2f(rect.x, rect.y + rect.height)),
                                 state.clip.Unclip(Vector2f(rect.x + rect.width, rect.y + rect.height))};
    float left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
    for (const Vector2f& c : corners)
    {
        left = std::fmin(left, c.x);
        right = std::fmax(right, c.x);
        top = std::fmin(top, c.y);
        bottom = std::fmax(bottom, c.y);
    }
    return Rectf(left, top, right - left, bottom - top);
}

void AppendUTF8(std::string& out, const UTF16String& text)
{
    for (int i = 0; i < text.length(); ++i)
    {
        // A high and a low surrogate are joined into one code point, and ++i skips the second
        // half. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as F0 9F 98 80. The
        // length test keeps a high half at the end from reading past the text.
        uint32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.length() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80)
            out += char(c);
        else if (c < 0x800)
        {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
        else
        {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
}

void AppendJSONString(std::string& out, const std::string& text)
{
    out += '"';
    // The loop variable is unsigned because, where char is signed, UTF-8 bytes from 0x80 up would
    // be negative and be taken for control characters below.
    for (unsigned char c : text)
    {
        if (c == '"' || c == '\\')
        {
            out += '\\';
            out += char(c);
        }
        else if (c < 0x20)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", c);
            out += escaped;
        }
        else
            out += char(c);
    }
    out += '"';
}

void AppendRect(std::string& out, const Rectf& r)
{
    // Writes two corners, not a size: x 10, y 20, width 100, height 30 gives [10.0, 20.0, 110.0,
    // 50.0].
    char text[128];
    std::snprintf(text, sizeof(text), "[%.1f, %.1f, %.1f, %.1f]", r.x, r.y, r.x + r.width, r.y + r.height);
    out += text;
}
}

GUILayoutRecord& GUILayoutRecord::Get()
{
    static GUILayoutRecord record;
    return record;
}

bool GUILayoutRecord::Requested()
{
    const char* value = std::getenv("KORVA_LAYOUT_DUMP");
    return value != nullptr && value[0] != '\0';
}

std::string GUILayoutRecord::DumpPath(const std::string& shotPath, const char* suffix)
{
    // Beside the shot, which is written relative to the working folder.
    std::error_code error;
    std::string base = std::filesystem::absolute(shotPath, error).string();
    if (error)
        base = shotPath;
    // Only a dot after the last slash starts an extension: /a/shot.png loses .png, while
    // /run.1/shot stays whole.
    const size_t dot = base.rfind('.');
    const size_t slash = base.rfind('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        base.erase(dot);
    return base + suffix;
}

void GUILayoutRecord::BeginShot(const std::string& shotPath)
{
    m_Path = DumpPath(shotPath, ".gui.json");
    // Drops entries left from a shot that was begun but not finished.
    m_Entries.clear();
}

void GUILayoutRecord::AddDrawn(const GUIState& state, const GUIStyle& style, const Rectf& rect,
                               const GUIContent& content, const Rectf& textRect, bool background)
{
    if (m_Path.empty())
        return;
    Entry entry;
    entry.style = style.m_Name;
    AppendUTF8(entry.text, content.text);
    entry.rect = ToScreen(state, rect);
    entry.background = background;
    // An empty text rectangle is not converted, and FinishShot then leaves textRect out of the
    // entry.
    entry.hasText = textRect.width > 0.0f && textRect.height > 0.0f;
    if (entry.hasText)
        entry.textRect = ToScreen(state, textRect);
    m_Entries.push_back(std::move(entry));
}

void GUILayoutRecord::MarkPressableFrom(size_t first)
{
    // When nothing was recorded, first equals the size and the loop does nothing.
    for (size_t i = first; i < m_Entries.size(); ++i)
        m_Entries[i].pressable = true;
}

void GUILayoutRecord::FinishShot()
{
    if (m_Path.empty())
        return;
    std::string out = "{\"controls\": [";
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        const Entry& e = m_Entries[i];
        out += i == 0 ? "\n" : ",\n";
        out += "  {\"style\": ";
        AppendJSONString(out, e.style);
        out += ", \"text\": ";
        AppendJSONString(out, e.text);
        out += ", \"rect\": ";
        AppendRect(out, e.rect);
        if (e.hasText)
        {
            out += ", \"textRect\": ";
            AppendRect(out, e.textRect);
        }
        out += e.background ? ", \"background\": true" : ", \"background\": false";
        out += e.pressable ? ", \"pressable\": true}" : ", \"pressable\": false}";
    }
    out += "\n]}\n";
    std::string failure;
    if (!WriteFileAtomically(out, m_Path, &failure))
        ErrorString(FormatString("Layout dump: %s is not written: %s", m_Path.c_str(), failure.c_str()));
    // Cleared after a failed write too, so the shot is not retried and later draws are not added
    // to it.
    m_Path.clear();
    m_Entries.clear();
}
