#include "Platform/Shell/TouchScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "Platform/Shell/MotionServices.h"
#include "PlatformDependent/iPhonePlayer/TouchEntryPoints.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// A script is a few lines per frame; anything far larger is not one.
constexpr size_t kMaxTouchScriptLength = size_t(64) << 20;
const char* const kPhaseNames[] = {"began", "moved", "stationary", "ended", "canceled"};

// Every number of a sensor line is finite; positions and headings are inside their ranges.
bool ReadSensorValues(std::istream& fields, TouchScriptEvent& event, int count)
{
    float* const values[] = {&event.x, &event.y, &event.z, &event.u, &event.v};
    for (int i = 0; i < count; ++i)
        if (!(fields >> *values[i]) || !std::isfinite(*values[i]))
            return false;
    return true;
}

bool IsHeading(float degrees)
{
    return degrees >= 0.0f && degrees < 360.0f;
}

void ReportLine(int lineNumber, const std::string& line)
{
    const std::string message = "Touch script line " + std::to_string(lineNumber) + " ignored: " + line;
    LogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogError, 0, 0);
}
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
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::istringstream fields(line);
        TouchScriptEvent event{};
        std::string kind;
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
        else if (good)
        {
            std::string phase;
            // Out-of-range numbers fail the parse instead of wrapping into a finger index.
            const char* const kindEnd = kind.data() + kind.size();
            const auto [parsedEnd, error] = std::from_chars(kind.data(), kindEnd, event.finger);
            good = error == std::errc() && parsedEnd == kindEnd && event.finger >= 0 && event.finger < 16 &&
                   static_cast<bool>(fields >> phase >> event.x >> event.y);
            const auto found = std::find(std::begin(kPhaseNames), std::end(kPhaseNames), phase);
            event.phase = static_cast<int>(found - std::begin(kPhaseNames));
            good = good && found != std::end(kPhaseNames);
        }
        std::string extra;
        if (!good || (fields >> extra))
        {
            ReportLine(lineNumber, line);
            allGood = false;
            continue;
        }
        m_Events.push_back(event);
    }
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
    return Parse(text);
}

void TouchScript::ReplayFrame(int frame, float viewWidth, float viewHeight, double frameTime)
{
    std::vector<PlatformTouch> touches;
    for (; m_Next < m_Events.size() && m_Events[m_Next].frame <= frame; ++m_Next)
    {
        const TouchScriptEvent& event = m_Events[m_Next];
        switch (event.kind)
        {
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
        default:
            if (m_KeyboardHandler)
                m_KeyboardHandler(event);
            continue;
        }
        if (!m_ReplaysTouches)
            continue;
        Finger& finger = m_Fingers[event.finger];
        const float previousX = event.phase == 0 ? event.x : finger.x;
        const float previousY = event.phase == 0 ? event.y : finger.y;
        touches.push_back(PlatformTouch{&finger, event.phase, event.x, event.y, previousX, previousY, viewWidth,
                                        viewHeight, 1, frameTime});
        finger.x = event.x;
        finger.y = event.y;
        finger.down = event.phase < 3;
    }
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
