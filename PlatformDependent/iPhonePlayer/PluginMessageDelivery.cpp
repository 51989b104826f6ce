// Delivery of the plugin message queue to scripts, on the main thread.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <cstdint>
#include <vector>

#include "PlatformDependent/iPhonePlayer/PluginMessageQueue.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Scripting/ScriptMessages.h"
#include "Runtime/Utilities/UTF8.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Arrays nested deeper than this lose their inner values.
constexpr int kMaxArgumentNesting = 10;

// Recurses through arrays and returns a new managed object, or null for an unknown kind. The
// outermost argument is level 0 and an array's elements are one level deeper. Arrays at levels 0
// to 9 are therefore built, and the one at level 9 keeps its length but holds only nulls.
MonoObject* ConvertPluginMessageArgument(const PluginMessageArgument& argument, int nesting)
{
    if (nesting >= kMaxArgumentNesting)
        return nullptr;
    MonoDomain* domain = mono_domain_get();
    switch (argument.kind)
    {
        case PluginMessageArgument::kInteger:
        {
            int32_t value = argument.integerValue;
            return mono_value_box(domain, mono_get_int32_class(), &value);
        }
        case PluginMessageArgument::kFloat:
        {
            float value = argument.floatValue;
            return mono_value_box(domain, mono_get_single_class(), &value);
        }
        case PluginMessageArgument::kString:
        {
            // The runtime's own conversion turns ill-formed UTF-8 into null or eats the bytes after
            // a bad one: a purchase or a reply would be lost.
            std::vector<uint16_t> units;
            if (!UTF8ToUTF16Replacing(argument.stringValue.data(), argument.stringValue.size(), units))
                WarningString("SendMessage: a plugin message's text is not valid UTF-8; its invalid bytes arrive as U+FFFD.");
            // The length counts UTF-16 units, not bytes: "é" is two bytes in the message but one
            // unit here.
            return reinterpret_cast<MonoObject*>(
                mono_string_new_utf16(domain, reinterpret_cast<const mono_unichar2*>(units.data()), static_cast<int32_t>(units.size())));
        }
        case PluginMessageArgument::kArray:
        {
            // An object array lets one message mix numbers, strings and inner arrays, which is why
            // the numbers above are boxed.
            MonoArray* array = mono_array_new(domain, mono_get_object_class(), argument.arrayValue.size());
            // An element that converts to null still takes its slot, so the later ones keep their
            // index. The setref macro stores through the collector's write barrier.
            for (size_t i = 0; i < argument.arrayValue.size(); ++i)
                mono_array_setref(array, i, ConvertPluginMessageArgument(argument.arrayValue[i], nesting + 1));
            return reinterpret_cast<MonoObject*>(array);
        }
        default:
            return nullptr;
    }
}

// Runs once for each message inside the queue's drain. A message that fails at any step here is
// logged and not queued again, because the drain clears the queue afterwards.
void DeliverPluginMessage(const PluginMessage& message)
{
    GameObject* target = FindGameObjectByPath(message.objectName);
    if (target == nullptr)
    {
        ConsolePrintf("SendMessage: object %s not found!\n", message.objectName.c_str());
        return;
    }
    // Must come before the conversion, which allocates its objects in the current domain.
    if (mono_domain_get() == nullptr)
    {
        ErrorString("SendMessage: the scripting runtime is not running; the message is dropped.");
        return;
    }
    // The managed value is built only once a target exists, so a message to a missing object
    // allocates nothing.
    MonoObject* value = ConvertPluginMessageArgument(message.argument, 0);
    if (!SendScriptMessage(*target, message.methodName, value))
        ConsolePrintf("SendMessage: object %s does not have receiver for function %s!\n", message.objectName.c_str(),
                      message.methodName.c_str());
}
}

void DrainPluginMessageQueue()
{
    // Script handlers run inside this call, with the queue's lock held.
    PluginMessageQueue::Get().Drain(&DeliverPluginMessage);
}
