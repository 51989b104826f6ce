/*
 * Turns script text into a list of events in frame order, then plays the list back one frame at a
 * time. Parse checks and stores the lines, and Load feeds it from a file. ReplayFrame moves a
 * single cursor, m_Next, through the list: sensor, keyboard and command events go out the moment
 * they are reached, while touches are gathered and sent as one batch at the end. Parsing has to be
 * finished before replay starts, because the cursor is an index into the sorted list.
 */
#include "Platform/Shell/TouchScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include "Platform/Shell/MotionServices.h"
#include "PlatformDependent/iPhonePlayer/TouchEntryPoints.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/UTF8.h"

namespace
{
// A script is a few lines per frame; anything far larger is not one.
const char* const kPhaseNames[] = {"began", "moved", "stationary", "ended", "canceled"};

// Every number of a sensor line is finite; positions and headings are inside their ranges.
bool ReadSensorValues(std::istream& fields, TouchScriptEvent& event, int count)
{
    // The order of the fields on the line: a count of 3 fills x, y and z, and 5 adds u and v. The
    // count must not pass 5, the length of this array.
    float* const values[] = {&event.x, &event.y, &event.z, &event.u, &event.v};
    for (int i = 0; i < count; ++i)
        if (!(fields >> *values[i]) || !std::isfinite(*values[i]))
            return false;
    return true;
}

bool IsHeading(float degrees)
{
    // Half-open range: 359.9 passes, 360 does not and has to be written as 0.
    return degrees >= 0.0f && degrees < 360.0f;
}

// The keyboard's KeyCode names with their values; letters, digits, keypad digits and function
// keys follow from their first.
struct NamedKey
{
    const char* name;
    int code;
};
// Searched from the top by exact, case-sensitive name. Two names may share a code, as Escape and
// Back share 27.
const NamedKey kNamedKeys[] = {
    {"Backspace", 8}, {"Tab", 9}, {"Clear", 12}, {"Return", 13}, {"Pause", 19}, {"Escape", 27},
    {"Back", 27}, {"Space", 32}, {"Exclaim", 33}, {"DoubleQuote", 34}, {"Hash", 35}, {"Dollar", 36},
    {"Ampersand", 38}, {"Quote", 39}, {"LeftParen", 40}, {"RightParen", 41}, {"Asterisk", 42},
    {"Plus", 43}, {"Comma", 44}, {"Minus", 45}, {"Period", 46}, {"Slash", 47}, {"Colon", 58},
    {"Semicolon", 59}, {"Less", 60}, {"Equals", 61}, {"Greater", 62}, {"Question", 63}, {"At", 64},
    {"LeftBracket", 91}, {"Backslash", 92}, {"RightBracket", 93}, {"Caret", 94}, {"Underscore", 95},
    {"BackQuote", 96}, {"Delete", 127}, {"KeypadPeriod", 266}, {"KeypadDivide", 267},
    {"KeypadMultiply", 268}, {"KeypadMinus", 269}, {"KeypadPlus", 270}, {"KeypadEnter", 271},
    {"KeypadEquals", 272}, {"UpArrow", 273}, {"DownArrow", 274}, {"RightArrow", 275},
    {"LeftArrow", 276}, {"Insert", 277}, {"Home", 278}, {"End", 279}, {"PageUp", 280},
    {"PageDown", 281}, {"Numlock", 300}, {"CapsLock", 301}, {"ScrollLock", 302}, {"RightShift", 303},
    {"LeftShift", 304}, {"RightControl", 305}, {"LeftControl", 306}, {"RightAlt", 307},
    {"LeftAlt", 308}, {"RightCommand", 309}, {"LeftCommand", 310}, {"LeftWindows", 311},
    {"RightWindows", 312}, {"AltGr", 313}, {"Help", 315}, {"Print", 316}, {"SysReq", 317},
    {"Break", 318}, {"Menu", 319},
};

// The number after prefix in name, when it is first .. last without leading zeros.
int NumberedKey(const std::string& name, const char* prefix, int first, int last)
{
    const std::string start(prefix);
    // Something must follow the prefix, and a zero may only stand alone: "Alpha0" passes,
    // "Alpha07" does not.
    if (name.size() <= start.size() || name.compare(0, start.size(), start) != 0 ||
        (name.size() > start.size() + 1 && name[start.size()] == '0'))
        return -1;
    int number = 0;
    const char* end = name.data() + name.size();
    const auto [parsedEnd, error] = std::from_chars(name.data() + start.size(), end, number);
    // The whole rest of the name must be the number, so "F1x" fails although 1 was parsed. Failure
    // is -1 because 0 is a valid digit key.
    return error == std::errc() && parsedEnd == end && number >= first && number <= last ? number : -1;
}

void ReportLine(int lineNumber, const std::string& line)
{
    const std::string message = "Touch script line " + std::to_string(lineNumber) + " ignored: " + line;
    LogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogError, 0, 0);
}

// A key line's optional character and modifiers: one character as itself (a UTF-16 unit, so
// from the Basic Multilingual Plane) or U+ and 1 to 4 hex digits (U+0009 a tab, U+0020 a space),
// then the modifier bits as the GUI's events hold them (0 .. 127).
bool ReadKeyCharacter(std::istream& fields, TouchScriptEvent& event)
{
    std::string character;
    // Both fields are optional: when the line ends here the character and modifiers keep the zeros
    // the event was created with, and the line is still good.
    if (!(fields >> character))
        return true;
    std::vector<uint16_t> units;
    // The size and digit checks leave 1 to 4 hex digits, so stoul cannot throw and the value is at
    // most 65535. "U+0041" gives 65. A bare "U+" fails the size check and is then refused below as
    // two characters.
    if (character.size() > 2 && character.size() <= 6 && character.compare(0, 2, "U+") == 0 &&
        character.find_first_not_of("0123456789ABCDEFabcdef", 2) == std::string::npos)
        event.character = int(std::stoul(character.substr(2), nullptr, 16));
    else if (UTF8ToUTF16Array(character.c_str(), units) && units.size() == 1)
        event.character = units[0];
    else
        return false;
    std::string modifiers;
    if (!(fields >> modifiers))
        return true;
    // At most three digits and no sign reach stoi, so it can neither throw nor overflow; 128 to
    // 999 are refused by the range check after it.
    if (modifiers.size() > 3 || modifiers.find_first_not_of("0123456789") != std::string::npos)
        return false;
    event.modifiers = std::stoi(modifiers);
    return event.modifiers <= 127;
}
}

int KeyCodeFromName(const std::string& name)
{
    // Letter codes are those of the lower-case ASCII letters: "A" gives 97. Lower-case names are
    // not accepted.
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return name[0] - 'A' + 'a';
    if (const int digit = NumberedKey(name, "Alpha", 0, 9); digit >= 0)
        return '0' + digit;
    // "Keypad5" gives 261. A name such as "KeypadPlus" has no number after the prefix, so it falls
    // through to the table.
    if (const int digit = NumberedKey(name, "Keypad", 0, 9); digit >= 0)
        return 256 + digit;
    // "F1" gives 282 and "F15" gives 296; "F16" is out of range and ends as 0.
    if (const int number = NumberedKey(name, "F", 1, 15); number >= 0)
        return 281 + number;
    for (const NamedKey& key : kNamedKeys)
        if (name == key.name)
            return key.code;
    return 0;
}

bool TouchScript::Parse(const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    bool allGood = true;
    while (std::getline(lines, line))
    {
        ++lineNumber;
        // The carriage return counts as blank, so an empty line of a file with CRLF endings is
        // skipped and not reported.
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::istringstream fields(line);
        // Zeroed for each line, so nothing carries over from the one before. The zero kind is
        // kTouch, which is why the touch branch at the end sets no kind.
        TouchScriptEvent event{};
        std::string kind;
        bool pressAndRelease = false;
        // When the frame is missing, not a number or negative, good is false here, each branch
        // below is passed over and the line is reported at the end.
        bool good = static_cast<bool>(fields >> event.frame >> kind) && event.frame >= 0;
        if (good && kind == "accel")
        {
            event.kind = TouchScriptEventKind::kAcceleration;
            good = ReadSensorValues(fields, event, 3);
        }
        else if (good && kind == "gyro")
        {
            event.kind = TouchScriptEventKind::kRotationRate;
            good = ReadSensorValues(fields, event, 3);
        }
        else if (good && kind == "location")
        {
            std::string first;
            // The next word decides the kind of event. Unless it is "failed" it is already the
            // latitude, so the stream goes back to this position and reads it again as a number.
            const std::streampos start = fields.tellg();
            if (fields >> first && first == "failed")
                event.kind = TouchScriptEventKind::kLocationFailure;
            else
            {
                fields.clear();
                fields.seekg(start);
                event.kind = TouchScriptEventKind::kLocation;
                good = ReadSensorValues(fields, event, 5) && std::fabs(event.x) <= 90.0f &&
                       std::fabs(event.y) <= 180.0f;
            }
        }
        else if (good && kind == "heading")
        {
            event.kind = TouchScriptEventKind::kHeading;
            good = ReadSensorValues(fields, event, 5) && IsHeading(event.x) && IsHeading(event.y);
        }
        else if (good && kind == "keyboard")
        {
            std::string action;
            good = static_cast<bool>(fields >> action);
            if (action == "text")
            {
                // The rest of the line after one separator, spaces included.
                event.kind = TouchScriptEventKind::kKeyboardText;
                // The text may be empty, which clears the input. The remainder still starts with
                // the separator, so " hello" is stored as "hello"; a carriage return left by a
                // CRLF ending is dropped as well.
                std::getline(fields, event.text);
                if (!event.text.empty())
                    event.text.erase(0, 1);
                if (!event.text.empty() && event.text.back() == '\r')
                    event.text.pop_back();
            }
            else if (action == "done")
                event.kind = TouchScriptEventKind::kKeyboardDone;
            else if (action == "cancel")
                event.kind = TouchScriptEventKind::kKeyboardCancel;
            else
                good = false;
        }
        else if (good && kind == "key")
        {
            std::string name, action;
            event.kind = TouchScriptEventKind::kKey;
            // Code 0 stands for both a missing and an unknown name, and either one makes the line
            // bad.
            event.key = (fields >> name) ? KeyCodeFromName(name) : 0;
            event.down = true;
            good = event.key != 0;
            if (good && fields >> action)
            {
                event.down = action == "down";
                good = (event.down || action == "up") && ReadKeyCharacter(fields, event);
            }
            else
            {
                // A bare key is pressed this frame and released the next.
                good = good && event.frame < std::numeric_limits<int>::max();
                pressAndRelease = good;
            }
        }
        else if (good && kind == "screenshot")
        {
            event.kind = TouchScriptEventKind::kScreenshot;
            // Reads a single word, so a path with a space in it leaves a second word behind and
            // the line is refused.
            good = static_cast<bool>(fields >> event.text);
        }
        else if (good && kind == "quit")
            event.kind = TouchScriptEventKind::kQuit;
        else if (good && kind == "contextloss")
            event.kind = TouchScriptEventKind::kContextLoss;
        else if (good && kind == "wait")
        {
            // The rest of the line after one separator, spaces included; never empty.
            event.kind = TouchScriptEventKind::kWait;
            std::getline(fields, event.text);
            if (!event.text.empty() && event.text.back() == '\r')
                event.text.pop_back();
            if (!event.text.empty())
                event.text.erase(0, 1);
            good = !event.text.empty();
        }
        else if (good && kind == "background")
        {
            event.kind = TouchScriptEventKind::kBackground;
            good = static_cast<bool>(fields >> event.count) && event.count >= 1;
        }
        else if (good)
        {
            // A touch line has the finger where other lines have their kind: "10 0 began 100 200"
            // puts finger 0 down at (100, 200) in frame 10. An unknown kind also lands here and
            // fails as a number.
            std::string phase;
            // Out-of-range numbers fail the parse instead of wrapping into a finger index.
            const char* const kindEnd = kind.data() + kind.size();
            const auto [parsedEnd, error] = std::from_chars(kind.data(), kindEnd, event.finger);
            // The finger indexes m_Fingers in ReplayFrame without another check, so the limit of
            // 16 must match the size of that array.
            good = error == std::errc() && parsedEnd == kindEnd && event.finger >= 0 && event.finger < 16 &&
                   static_cast<bool>(fields >> phase >> event.x >> event.y);
            const auto found = std::find(std::begin(kPhaseNames), std::end(kPhaseNames), phase);
            event.phase = static_cast<int>(found - std::begin(kPhaseNames));
            good = good && found != std::end(kPhaseNames);
        }
        std::string extra;
        // Anything left over makes the whole line bad. The text and wait branches have consumed
        // the line to its end, so nothing is found for them.
        if (!good || (fields >> extra))
        {
            ReportLine(lineNumber, line);
            allGood = false;
            continue;
        }
        m_Events.push_back(event);
        if (pressAndRelease)
        {
            // "12 key A" becomes a press in frame 12 and a release in frame 13.
            ++event.frame;
            event.down = false;
            m_Events.push_back(event);
        }
    }
    // Lines may be written in any frame order. The sort must be stable: lines of one frame keep
    // their script order, on which a wait and a key's press and release depend.
    std::stable_sort(m_Events.begin(), m_Events.end(),
                     [](const TouchScriptEvent& a, const TouchScriptEvent& b) { return a.frame < b.frame; });
    return allGood;
}

bool TouchScript::Load(const std::string& path)
{
    std::string text;
    std::string failure;
    if (!ReadStringFromFile(&text, path, kMaxTouchScriptLength, &failure))
    {
        LogMessage(("Cannot read the touch script " + path + ": " + failure).c_str(), 0, __FILE__, __LINE__, kLogError, 0, 0);
        return false;
    }
    // False can mean an unreadable file or just some bad lines; in the second case the good events
    // are loaded and can be replayed.
    return Parse(text);
}

void TouchScript::ReplayFrame(int frame, float viewWidth, float viewHeight, double frameTime)
{
    std::vector<PlatformTouch> touches;
    // Compares with <= so that events held back by a wait are caught up: if a wait in frame 10
    // ends after frame 40, the events of frames 10 to 41 all replay in the call for frame 41.
    for (; !m_Waiting && m_Next < m_Events.size() && m_Events[m_Next].frame <= frame; ++m_Next)
    {
        const TouchScriptEvent& event = m_Events[m_Next];
        switch (event.kind)
        {
        case TouchScriptEventKind::kWait:
            m_Waiting = true;
            m_WaitText = event.text;
            // Continues the for loop, not the switch, so m_Next still steps past the wait line.
            // The loop condition then stops before the next one, and endWait resumes there.
            continue;
        case TouchScriptEventKind::kTouch:
            break;
        case TouchScriptEventKind::kAcceleration:
            ShellMotionManager::feedAcceleration(ShellVector3{event.x, event.y, event.z}, frameTime);
            continue;
        case TouchScriptEventKind::kRotationRate:
            ShellMotionManager::feedRotationRate(ShellVector3{event.x, event.y, event.z});
            continue;
        case TouchScriptEventKind::kLocation:
            ShellLocationManager::feedLocation(event.x, event.y, event.z, event.u, event.v);
            continue;
        case TouchScriptEventKind::kLocationFailure:
            ShellLocationManager::feedFailure();
            continue;
        case TouchScriptEventKind::kHeading:
            ShellLocationManager::feedHeading(event.x, event.y, event.z, event.u, event.v);
            continue;
        case TouchScriptEventKind::kKey:
        case TouchScriptEventKind::kScreenshot:
        case TouchScriptEventKind::kQuit:
        case TouchScriptEventKind::kBackground:
        case TouchScriptEventKind::kContextLoss:
            // Runs at once, while touches wait for the end of the loop: a quit written below a
            // touch of the same frame reaches its handler before the touch reaches the engine.
            if (m_CommandHandler)
                m_CommandHandler(event);
            continue;
        default:
            if (m_KeyboardHandler)
                m_KeyboardHandler(event);
            continue;
        }
        if (!m_ReplaysTouches)
            continue;
        // The address of this slot is the touch's identity. It stays the same from began to ended,
        // so the script object must not move while a finger is down.
        Finger& finger = m_Fingers[event.finger];
        // A began touch has no earlier position and reports its own. Later phases report where the
        // finger's last replayed event left it.
        const float previousX = event.phase == 0 ? event.x : finger.x;
        const float previousY = event.phase == 0 ? event.y : finger.y;
        touches.push_back(PlatformTouch{&finger, event.phase, event.x, event.y, previousX, previousY, viewWidth,
                                        viewHeight, 1, frameTime});
        finger.x = event.x;
        finger.y = event.y;
        finger.down = event.phase < 3;
    }
    // A finger that is merely held produces no call; the engine hears of it again with the next
    // touch event.
    if (touches.empty())
        return;
    if (m_TouchInterceptor &&
        m_TouchInterceptor(std::any_of(touches.begin(), touches.end(), [](const PlatformTouch& touch) { return touch.phase >= 3; })))
        return;
    // Every touch of the event once: this frame's and those still held.
    std::vector<const void*> all;
    for (const Finger& finger : m_Fingers)
        if (finger.down || std::any_of(touches.begin(), touches.end(),
                                       [&finger](const PlatformTouch& touch) { return touch.identity == &finger; }))
            all.push_back(&finger);
    PlatformReceiveTouches(touches.data(), static_cast<int>(touches.size()), all.data(), static_cast<int>(all.size()));
}
