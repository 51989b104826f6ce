#include "Platform/Services/Plugins/PluginStandIn.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "Platform/Services/Plugins/PluginStandIns.h"
#include "Platform/Services/Plugins/StoreKitClient.h"
#include "Platform/Services/ServiceScheduler.h"
#include "Platform/Services/ServiceSettings.h"
#include "PlatformDependent/iPhonePlayer/PluginMessageQueue.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// Longer scripted delays are typing mistakes, not plans.
constexpr int kMaxAnswerFrames = 100000;

template <typename Number>
std::string ShortestText(Number value)
{
    // to_chars ignores the locale the runtime may have set.
    char buffer[64];
    // to_chars writes no terminating zero, hence the string is built from the end pointer.
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, written.ptr);
}

// Succeeds only if the whole text is one number in range for the type. "12x" stops before the end,
// "" and " 12" do not start with a number, and "+5" fails because from_chars takes no plus sign.
template <typename Number>
bool ParseNumber(const std::string& text, Number& value)
{
    const char* end = text.data() + text.size();
    const std::from_chars_result read = std::from_chars(text.data(), end, value);
    return read.ec == std::errc() && read.ptr == end;
}

bool ParseBoolWord(const std::string& text, int& word)
{
    if (text == "yes" || text == "no")
    {
        word = text == "yes" ? 1 : 0;
        return true;
    }
    // Both the signed and the unsigned reading of a 32-bit word are accepted, so the range runs
    // from -2147483648 to 4294967295.
    long long value = 0;
    if (!ParseNumber(text, value) || value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<uint32_t>::max())
        return false;
    // Keeps the bits instead of reducing them to 0 or 1: 2 stays 2, and 4294967295 becomes -1.
    word = static_cast<int>(static_cast<uint32_t>(value));
    return true;
}

// Uses the same parsers as the PluginResult getters, so a value accepted at configuration also
// parses when the entry point is called. For kInt 3000000000 is refused as out of range, though
// kBool takes it; kNone refuses everything.
bool ValidResult(PluginResultKind kind, const std::string& value)
{
    int word = 0;
    float single = 0.0f;
    switch (kind)
    {
        case PluginResultKind::kBool:
            return ParseBoolWord(value, word);
        case PluginResultKind::kInt:
            return ParseNumber(value, word);
        case PluginResultKind::kSingle:
            return ParseNumber(value, single);
        case PluginResultKind::kText:
            return true;
        case PluginResultKind::kNone:
            break;
    }
    return false;
}
}

// A null pointer gives a bare null, so it differs in the log from the text "null", which is
// quoted.
std::string PluginText(const char* text)
{
    if (text == nullptr)
        return "null";
    std::string quoted = "\"";
    for (const char* c = text; *c != '\0'; ++c)
    {
        // As a signed char, a UTF-8 byte from 0x80 up would be negative and be taken for a control
        // character below.
        const unsigned char byte = static_cast<unsigned char>(*c);
        if (byte == '"' || byte == '\\')
            quoted += '\\';
        if (byte < 0x20)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", byte);
            quoted += escaped;
        }
        else
            quoted += static_cast<char>(byte);
    }
    return quoted + "\"";
}

std::string PluginSecret(const char* text)
{
    return text == nullptr ? "null" : "\"***\"";
}

std::string PluginTextArray(const char* const* texts, int count)
{
    if (texts == nullptr)
        return "null";
    std::string list = "[";
    // Ends at the count or at the first null element, whichever comes first; a count of 0 or less
    // gives [].
    for (int i = 0; i < count && texts[i] != nullptr; ++i)
    {
        if (i > 0)
            list += ',';
        list += PluginText(texts[i]);
    }
    return list + "]";
}

std::string PluginBool(int word)
{
    return word != 0 ? "true" : "false";
}

std::string PluginInt(int value)
{
    return std::to_string(value);
}

std::string PluginSingle(float value)
{
    return ShortestText(value);
}

std::string PluginDouble(double value)
{
    return ShortestText(value);
}

// Falls back to 0 when nothing is scripted or the value is no flag; the word is returned
// unreduced, so callers should test for non-zero, not for 1.
int PluginResult::Bool() const
{
    int word = 0;
    return m_Scripted && ParseBoolWord(m_Value, word) ? word : 0;
}

int PluginResult::Int() const
{
    int value = 0;
    return m_Scripted && ParseNumber(m_Value, value) ? value : 0;
}

float PluginResult::Single() const
{
    float value = 0.0f;
    return m_Scripted && ParseNumber(m_Value, value) ? value : 0.0f;
}

// Hands out a fresh malloc'd copy, terminator included, which the caller must release with free.
// Null means unscripted (or out of memory), while a value scripted as empty yields an empty text.
char* PluginResult::Text() const
{
    if (!m_Scripted)
        return nullptr;
    char* copy = static_cast<char*>(std::malloc(m_Value.size() + 1));
    if (copy != nullptr)
        std::memcpy(copy, m_Value.c_str(), m_Value.size() + 1);
    return copy;
}

PluginStandIn::PluginStandIn(const char* settingKey, const char* receiver, bool sendsMessages,
                             std::initializer_list<PluginEntryPointSpec> entryPoints)
    : m_SettingKey(settingKey), m_FixedReceiver(receiver), m_SendsMessages(sendsMessages), m_EntryPoints(entryPoints)
{
    if (receiver != nullptr)
        m_Receiver = receiver;
}

const PluginEntryPointSpec* PluginStandIn::Find(const std::string& entryPoint) const
{
    for (const PluginEntryPointSpec& spec : m_EntryPoints)
    {
        if (entryPoint == spec.name)
            return &spec;
    }
    return nullptr;
}

// Logs first, then collects under the lock and schedules outside it. The entry point is not
// checked against the table: an unlisted name is logged like the others but can have no script.
PluginResult PluginStandIn::Call(const char* entryPoint, std::initializer_list<std::string> arguments)
{
    std::string line = entryPoint;
    line += '(';
    bool first = true;
    for (const std::string& argument : arguments)
    {
        line += (first ? "" : ", ") + argument;
        first = false;
    }
    line += ')';
    PluginCallLog::Get().Write(line);

    PluginResult result;
    std::vector<Answer> answers;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (const ScriptedResult& scripted : m_Results)
        {
            // No break, so the last of several results for one entry point wins.
            if (scripted.entryPoint == entryPoint)
                result = PluginResult(scripted.value);
        }
        for (const Answer& answer : m_Answers)
        {
            if (answer.entryPoint == entryPoint)
                answers.push_back(answer);
        }
    }
    // Taken outside the lock, because Send locks the same mutex through Receiver and std::mutex
    // cannot be locked twice by one thread.
    int frames = 0;
    for (const Answer& answer : answers)
    {
        // Delays add up, each counting from the answer before it: answers of 2 and 3 frames are
        // sent 2 and 5 frames after the call.
        frames += answer.frames;
        ServiceScheduler::Get().Schedule(frames, [this, answer] { Send(answer.method, answer.payload); });
    }
    return result;
}

bool PluginStandIn::AnswersScripted(const char* entryPoint) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (const Answer& answer : m_Answers)
    {
        if (answer.entryPoint == entryPoint)
            return true;
    }
    return false;
}

// For replies a plugin sends without a script; the receiver is looked up when the message falls
// due.
void PluginStandIn::SendAfter(int frames, const std::string& method, const std::string& payload)
{
    ServiceScheduler::Get().Schedule(frames, [this, method, payload] { Send(method, payload); });
}

void PluginStandIn::Send(const std::string& method, const std::string& payload) const
{
    // Works on a copy of the name, so the mutex is no longer held while the message is sent.
    const std::string receiver = Receiver();
    if (receiver.empty())
    {
        ConsolePrintf("Plugin stand-in %s: no receiver is set; %s is not sent.\n", m_SettingKey, method.c_str());
        return;
    }
    PlatformSendMessage(receiver.c_str(), method.c_str(), payload.c_str());
}

void PluginStandIn::SetReceiver(const std::string& objectName)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Receiver = objectName;
}

std::string PluginStandIn::Receiver() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Receiver;
}

// Rebuilds both lists from nothing, so scripts of an earlier configuration do not linger. A bad
// setting is rejected by itself and the remaining ones still count.
void PluginStandIn::Configure(const ServiceSettings& settings)
{
    std::vector<Answer> answers;
    std::vector<ScriptedResult> results;
    const std::string usage = std::string(m_SettingKey) +
                              " is \"answer <entry point> <frames> <method> [<payload>]\" or \"result <entry point> <value>\"";
    for (const ServiceSetting& setting : settings.Entries())
    {
        if (setting.key != m_SettingKey)
            continue;
        std::vector<std::string> words;
        // Settings that open with one of the plugin's own verbs are passed over without a
        // rejection, even when they are that single word.
        if ((SplitServiceWords(setting.value, 2, words) || SplitServiceWords(setting.value, 1, words)) &&
            std::find(m_OwnVerbs.begin(), m_OwnVerbs.end(), words[0]) != m_OwnVerbs.end())
            continue;
        if (!SplitServiceWords(setting.value, 2, words) || (words[0] != "answer" && words[0] != "result"))
        {
            ServiceSettings::Reject(setting, usage);
            continue;
        }
        const bool answer = words[0] == "answer";
        const std::string rest = words[1];
        // The longer form is tried first because the payload is optional and the last piece takes
        // the remaining text. "answer iosLogin 2 OnLogin ok" leaves "iosLogin 2 OnLogin ok" here:
        // entry point, 2 frames, method OnLogin, payload ok.
        if (!(answer ? SplitServiceWords(rest, 4, words) || SplitServiceWords(rest, 3, words) : SplitServiceWords(rest, 2, words)))
        {
            ServiceSettings::Reject(setting, usage);
            continue;
        }
        const PluginEntryPointSpec* spec = Find(words[0]);
        if (spec == nullptr)
        {
            ServiceSettings::Reject(setting, std::string(m_SettingKey) + " has no entry point \"" + words[0] + "\"");
            continue;
        }
        if (!answer)
        {
            if (!ValidResult(spec->result, words[1]))
            {
                ServiceSettings::Reject(setting, spec->result == PluginResultKind::kNone
                                                     ? words[0] + " returns nothing"
                                                     : "\"" + words[1] + "\" is no result of " + words[0]);
                continue;
            }
            results.push_back(ScriptedResult{words[0], words[1]});
            continue;
        }
        Answer scripted;
        scripted.entryPoint = words[0];
        if (!m_SendsMessages)
        {
            ServiceSettings::Reject(setting, std::string(m_SettingKey) + " sends no messages");
            continue;
        }
        if (!ParseNumber(words[1], scripted.frames) || scripted.frames < 0 || scripted.frames > kMaxAnswerFrames)
        {
            ServiceSettings::Reject(setting, "frames are a count from 0 to " + std::to_string(kMaxAnswerFrames));
            continue;
        }
        scripted.method = words[2];
        if (words.size() == 4)
            scripted.payload = words[3];
        answers.push_back(scripted);
    }
    // Parsing is done by now, so the lock is brief and a call on another thread sees either the
    // old scripts or the new ones, never a mixture. The receiver returns to the fixed one, or to
    // none.
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Answers = std::move(answers);
    m_Results = std::move(results);
    m_Receiver = m_FixedReceiver != nullptr ? m_FixedReceiver : "";
}

PluginCallLog& PluginCallLog::Get()
{
    // Never destroyed, so calls made while the program shuts down can still be logged.
    static PluginCallLog* log = new PluginCallLog();
    return *log;
}

void PluginCallLog::Write(const std::string& call)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_File == nullptr)
    {
        ConsolePrintf("Plugin call: %s\n", call.c_str());
        return;
    }
    std::fprintf(m_File, "%s\n", call.c_str());
    // Flushed per call, so the lines written so far are in the file even if the program then
    // crashes.
    std::fflush(m_File);
}

// Closes the current file before opening the next; an empty path sends calls to the console.
// Appending keeps what earlier runs wrote, and after a failed open m_File stays null, which also
// means the console.
void PluginCallLog::UseFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_File != nullptr)
        std::fclose(m_File);
    m_File = nullptr;
    if (path.empty())
        return;
    m_File = std::fopen(path.c_str(), "a");
    if (m_File == nullptr)
        ErrorString(FormatString("The plugin call log %s cannot be opened; calls go to the console.", path.c_str()));
}

void ConfigurePluginStandIns(const ServiceSettings& settings)
{
    std::string callLog;
    for (const ServiceSetting& setting : settings.Entries())
    {
        // A relative path counts from the settings folder, not the working directory. The last
        // such setting wins, and without one the log goes back to the console.
        if (setting.key == "pluginCallLog")
            callLog = IsAbsolutePath(setting.value) ? setting.value : JoinPath(settings.Folder(), setting.value);
    }
    PluginCallLog::Get().UseFile(callLog);
    for (PluginStandIn* standIn : AllPluginStandIns())
        standIn->Configure(settings);
    StoreKitClient::Get().Configure(settings);
}
