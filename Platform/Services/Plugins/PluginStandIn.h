#pragma once
// The native halves of the plugins as local stand-ins, until each plugin gets behaviour of its
// own: every entry point call is written to the call log with its arguments (secrets masked) and
// returns what the settings file scripts for it, else its default (false, 0, 0.0, a null text).
// The settings may also script the messages that answer a call: they go to the plugin's receiver
// through the plugin message queue, from the services' worker thread, frames after the call.
//
// Keys of ServiceSettings.txt, one per plugin: offerlyPlugin, plazaPlugin, trackletPlugin,
// reelImpactPlugin, promoBoardPlugin, clipcastPlugin, sharingPlugin, murmurPlugin, storeKitPlugin.
//   <key> = answer <entry point> <frames> <method> [<payload>]
//       after every call of the entry point, the message (method, payload; no payload: the empty
//       text) to the plugin's receiver; frames count from the answer before of the same call,
//       from the call for the first. Plugins that send no messages (attribution) refuse answers.
//   <key> = result <entry point> <value>
//       what the entry point returns: a text as it stands, a bool as yes or no or as the 32-bit
//       word the function returns, an int or a single in decimal.
// And one for all of them:
//   pluginCallLog = <file>
//       the call log is appended to this file (relative to the settings' folder) instead of
//       going to the console as "Plugin call: <entry point>(<arguments>)".
#include <cstdio>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

class ServiceSettings;

enum class PluginResultKind
{
    kNone,
    kBool,
    kInt,
    kSingle,
    kText
};

struct PluginEntryPointSpec
{
    const char* name;
    PluginResultKind result;
};

// An entry point's arguments as the call log writes them.
std::string PluginText(const char* text);
std::string PluginSecret(const char* text);  // "***" unless null
// At most `count` texts, fewer when the array's null ends it first.
std::string PluginTextArray(const char* const* texts, int count);
std::string PluginBool(int word);
std::string PluginInt(int value);
std::string PluginSingle(float value);
std::string PluginDouble(double value);

// What a call returns: the scripted value or the default, converted as the entry point returns it.
class PluginResult
{
public:
    PluginResult() = default;
    explicit PluginResult(std::string value) : m_Scripted(true), m_Value(std::move(value)) {}

    bool Scripted() const { return m_Scripted; }
    int Bool() const;
    int Int() const;
    float Single() const;
    // A copy from the system allocator, which the runtime frees; null when nothing is scripted.
    char* Text() const;

private:
    bool m_Scripted = false;
    std::string m_Value;
};

class PluginStandIn
{
public:
    // receiver: the fixed receiver object, null when a call names it (SetReceiver) or when the
    // plugin sends no messages (sendsMessages false).
    PluginStandIn(const char* settingKey, const char* receiver, bool sendsMessages,
                  std::initializer_list<PluginEntryPointSpec> entryPoints);

    // Logs the call, schedules its scripted answers and returns its result.
    PluginResult Call(const char* entryPoint, std::initializer_list<std::string> arguments);
    void SetReceiver(const std::string& objectName);
    // Whether the settings script answers for the entry point (a plugin's own answers then give way).
    bool AnswersScripted(const char* entryPoint) const;
    // A message of the plugin's own to its receiver, frames from now.
    void SendAfter(int frames, const std::string& method, const std::string& payload);
    std::string Receiver() const;
    // Takes this plugin's lines of the settings; forgets the receiver a call set. Lines whose
    // first word is one of the plugin's own verbs are left to the plugin's own reader.
    void Configure(const ServiceSettings& settings);
    void SetOwnVerbs(std::initializer_list<const char*> verbs) { m_OwnVerbs.assign(verbs.begin(), verbs.end()); }

    const char* SettingKey() const { return m_SettingKey; }

private:
    struct Answer
    {
        std::string entryPoint;
        int frames = 0;
        std::string method;
        std::string payload;
    };
    struct ScriptedResult
    {
        std::string entryPoint;
        std::string value;
    };
    const PluginEntryPointSpec* Find(const std::string& entryPoint) const;
    void Send(const std::string& method, const std::string& payload) const;

    const char* m_SettingKey;
    const char* m_FixedReceiver;
    bool m_SendsMessages;
    std::vector<PluginEntryPointSpec> m_EntryPoints;
    std::vector<std::string> m_OwnVerbs;
    mutable std::mutex m_Mutex;  // answers are sent on the services' worker
    std::string m_Receiver;
    std::vector<Answer> m_Answers;
    std::vector<ScriptedResult> m_Results;
};

// Where calls are written (pluginCallLog), shared by every stand-in.
class PluginCallLog
{
public:
    static PluginCallLog& Get();
    void Write(const std::string& call);
    // "" for the console.
    void UseFile(const std::string& path);

private:
    PluginCallLog() = default;
    std::mutex m_Mutex;
    FILE* m_File = nullptr;
};

// Every stand-in configured from the settings, as the shell does at launch.
void ConfigurePluginStandIns(const ServiceSettings& settings);
