#include "PlatformDependent/iPhonePlayer/NotificationServices.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/debug-helpers.h>

#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr int64_t kReferenceDateTicks = 631139040000000000LL;  // 2001-01-01 00:00:00 UTC
constexpr double kTicksPerSecond = 10000000.0;
constexpr int kDateTimeKindUtc = 1;

struct NotificationState
{
    std::vector<PlatformLocalNotification> receivedLocal;
    std::vector<RemoteNotificationRecord> receivedRemote;
    std::optional<std::vector<uint8_t>> deviceToken;
    std::string registrationError;
};

NotificationState& State()
{
    static NotificationState* state = new NotificationState();
    return *state;
}

const char* const kCalendarIdentifiers[] = {
    "gregorian", "buddhist", "chinese", "hebrew", "islamic", "islamic-civil",
    "japanese", "roc", "persian", "indian", "iso8601"};

MonoClass* CorlibClass(const char* nameSpace, const char* name)
{
    return mono_class_from_name(mono_get_corlib(), nameSpace, name);
}

MonoObject* Invoke(MonoMethod* method, void* target, void** arguments, bool& failed)
{
    MonoObject* raised = nullptr;
    MonoObject* result = mono_runtime_invoke(method, target, arguments, &raised);
    if (raised != nullptr)
    {
        LogManagedException(raised, 0, "");
        failed = true;
        return nullptr;
    }
    return result;
}

// The object's implementation of an interface's method.
MonoMethod* InterfaceMethod(MonoObject* object, const char* interfaceNamespace, const char* interfaceName,
                            const char* methodName, int parameterCount)
{
    MonoClass* interface = CorlibClass(interfaceNamespace, interfaceName);
    MonoMethod* declared = interface != nullptr ? mono_class_get_method_from_name(interface, methodName, parameterCount) : nullptr;
    return declared != nullptr ? mono_object_get_virtual_method(object, declared) : nullptr;
}

bool Implements(MonoObject* object, const char* interfaceName)
{
    MonoClass* interface = CorlibClass("System.Collections", interfaceName);
    return interface != nullptr && mono_class_is_assignable_from(interface, mono_object_get_class(object));
}

MonoObject* BoxDateTime(int64_t ticks)
{
    MonoClass* dateTime = CorlibClass("System", "DateTime");
    MonoMethodDesc* description = mono_method_desc_new("System.DateTime:.ctor(long,System.DateTimeKind)", true);
    MonoMethod* constructor = mono_method_desc_search_in_class(description, dateTime);
    mono_method_desc_free(description);
    if (constructor == nullptr)
        return nullptr;
    MonoObject* boxed = mono_object_new(mono_domain_get(), dateTime);
    int32_t kind = kDateTimeKindUtc;
    void* arguments[] = {&ticks, &kind};
    bool failed = false;
    Invoke(constructor, mono_object_unbox(boxed), arguments, failed);
    return failed ? nullptr : boxed;
}

// The value's universal-time ticks.
bool DateTimeUniversalTicks(MonoObject* boxed, int64_t& ticks)
{
    MonoClass* dateTime = CorlibClass("System", "DateTime");
    MonoMethod* toUniversal = mono_class_get_method_from_name(dateTime, "ToUniversalTime", 0);
    MonoMethod* getTicks = mono_class_get_method_from_name(dateTime, "get_Ticks", 0);
    bool failed = false;
    MonoObject* universal = toUniversal != nullptr ? Invoke(toUniversal, mono_object_unbox(boxed), nullptr, failed) : nullptr;
    MonoObject* result = universal != nullptr && getTicks != nullptr ? Invoke(getTicks, mono_object_unbox(universal), nullptr, failed) : nullptr;
    if (result == nullptr)
        return false;
    ticks = *static_cast<int64_t*>(mono_object_unbox(result));
    return true;
}

MonoObject* NewCollection(const char* name)
{
    MonoClass* klass = CorlibClass("System.Collections", name);
    if (klass == nullptr)
        return nullptr;
    MonoObject* collection = mono_object_new(mono_domain_get(), klass);
    mono_runtime_object_init(collection);
    return collection;
}

void AddToCollection(MonoObject* collection, MonoObject* key, MonoObject* value)
{
    MonoMethod* add = mono_class_get_method_from_name(mono_object_get_class(collection), "Add", key != nullptr ? 2 : 1);
    if (add == nullptr)
        return;
    bool failed = false;
    void* pair[] = {key, value};
    void* single[] = {value};
    Invoke(add, collection, key != nullptr ? pair : single, failed);
}

template <typename T>
MonoObject* Box(MonoClass* klass, T value)
{
    return mono_value_box(mono_domain_get(), klass, &value);
}

MonoObject* PlatformToManaged(const PlatformValue& value, int depth);

MonoObject* PlatformDictionaryToHashtableAt(const PlatformValue& dictionary, int depth)
{
    MonoObject* table = NewCollection("Hashtable");
    if (table == nullptr)
        return nullptr;
    for (const auto& entry : dictionary.entries)
    {
        MonoObject* value = PlatformToManaged(entry.second, depth + 1);
        if (value != nullptr)
            AddToCollection(table, reinterpret_cast<MonoObject*>(CreateManagedStringFromStd(entry.first)), value);
    }
    return table;
}

// Null for values the managed side has no form for (left out by the caller).
MonoObject* PlatformToManaged(const PlatformValue& value, int depth)
{
    if (depth > kMaxPlatformValueDepth)
        return nullptr;
    switch (value.kind)
    {
        case PlatformValue::Kind::kDictionary:
            return PlatformDictionaryToHashtableAt(value, depth);
        case PlatformValue::Kind::kArray:
        {
            MonoObject* list = NewCollection("ArrayList");
            for (const PlatformValue& element : value.elements)
            {
                if (MonoObject* converted = PlatformToManaged(element, depth + 1))
                    AddToCollection(list, nullptr, converted);
            }
            return list;
        }
        case PlatformValue::Kind::kString:
            return reinterpret_cast<MonoObject*>(CreateManagedStringFromStd(value.text));
        case PlatformValue::Kind::kData:
        {
            MonoObject* list = NewCollection("ArrayList");
            for (unsigned char byte : value.text)
                AddToCollection(list, nullptr, Box(mono_get_byte_class(), uint8_t(byte)));
            return list;
        }
        case PlatformValue::Kind::kDate:
            return BoxDateTime(kReferenceDateTicks + static_cast<int64_t>(value.seconds * kTicksPerSecond));
        case PlatformValue::Kind::kNumber:
            switch (value.typeCode)
            {
                case 'c': return Box(mono_get_boolean_class(), mono_bool(value.integer != 0));
                case 'd': return Box(mono_get_double_class(), value.real);
                case 'f': return Box(mono_get_single_class(), float(value.real));
                case 'i': return Box(mono_get_int32_class(), int32_t(value.integer));
                case 'q': return Box(mono_get_int64_class(), value.integer);
                default: return nullptr;
            }
    }
    return nullptr;
}

bool ManagedToPlatform(MonoObject* value, PlatformValue& converted, int depth);

bool ManagedDictionaryToPlatformAt(MonoObject* dictionary, PlatformValue& converted, int depth)
{
    converted = PlatformValue::Dictionary();
    MonoMethod* getEnumerator = InterfaceMethod(dictionary, "System.Collections", "IDictionary", "GetEnumerator", 0);
    bool failed = false;
    MonoObject* enumerator = getEnumerator != nullptr ? Invoke(getEnumerator, dictionary, nullptr, failed) : nullptr;
    if (enumerator == nullptr)
        return false;
    MonoMethod* moveNext = InterfaceMethod(enumerator, "System.Collections", "IEnumerator", "MoveNext", 0);
    MonoMethod* getKey = InterfaceMethod(enumerator, "System.Collections", "IDictionaryEnumerator", "get_Key", 0);
    MonoMethod* getValue = InterfaceMethod(enumerator, "System.Collections", "IDictionaryEnumerator", "get_Value", 0);
    if (moveNext == nullptr || getKey == nullptr || getValue == nullptr)
        return false;
    for (;;)
    {
        MonoObject* more = Invoke(moveNext, enumerator, nullptr, failed);
        if (failed || more == nullptr || !*static_cast<MonoBoolean*>(mono_object_unbox(more)))
            break;
        MonoObject* key = Invoke(getKey, enumerator, nullptr, failed);
        MonoObject* entry = Invoke(getValue, enumerator, nullptr, failed);
        if (failed || key == nullptr || mono_object_get_class(key) != mono_get_string_class())
            return false;
        if (entry == nullptr)
            continue;
        PlatformValue element;
        if (!ManagedToPlatform(entry, element, depth + 1))
            return false;
        converted.entries.emplace_back(ManagedStringToUtf8(reinterpret_cast<MonoString*>(key)), std::move(element));
    }
    return !failed;
}

bool ManagedListToPlatform(MonoObject* list, PlatformValue& converted, int depth)
{
    bool failed = false;
    MonoMethod* getCount = InterfaceMethod(list, "System.Collections", "ICollection", "get_Count", 0);
    MonoMethod* getItem = InterfaceMethod(list, "System.Collections", "IList", "get_Item", 1);
    MonoObject* countObject = getCount != nullptr ? Invoke(getCount, list, nullptr, failed) : nullptr;
    if (countObject == nullptr || getItem == nullptr)
        return false;
    const int32_t count = *static_cast<int32_t*>(mono_object_unbox(countObject));
    // Each item is fetched when it is converted: a list of them in native memory would hide
    // them from the collector, which moves young objects.
    const auto itemAt = [&](int32_t index) -> MonoObject* {
        void* arguments[] = {&index};
        return Invoke(getItem, list, arguments, failed);
    };
    MonoObject* first = count > 0 ? itemAt(0) : nullptr;
    if (failed)
        return false;
    const bool bytes = first != nullptr && mono_object_get_class(first) == mono_get_byte_class();
    converted = bytes ? PlatformValue::Data("") : PlatformValue::Array();
    for (int32_t i = 0; i < count; ++i)
    {
        MonoObject* item = i == 0 ? first : itemAt(i);
        if (failed)
            return false;
        if (bytes)
        {
            if (item == nullptr || mono_object_get_class(item) != mono_get_byte_class())
                return false;
            converted.text += static_cast<char>(*static_cast<uint8_t*>(mono_object_unbox(item)));
            continue;
        }
        if (item == nullptr)
            continue;
        PlatformValue element;
        if (!ManagedToPlatform(item, element, depth + 1))
            return false;
        converted.elements.push_back(std::move(element));
    }
    return true;
}

bool ManagedToPlatform(MonoObject* value, PlatformValue& converted, int depth)
{
    // A dictionary that holds itself would never end: nesting is bounded.
    if (depth > kMaxPlatformValueDepth)
        return false;
    MonoClass* klass = mono_object_get_class(value);
    if (Implements(value, "IDictionary"))
        return ManagedDictionaryToPlatformAt(value, converted, depth);
    if (Implements(value, "IList"))
        return ManagedListToPlatform(value, converted, depth);
    if (klass == mono_get_string_class())
        converted = PlatformValue::String(ManagedStringToUtf8(reinterpret_cast<MonoString*>(value)));
    else if (klass == CorlibClass("System", "DateTime"))
    {
        int64_t ticks = 0;
        if (!DateTimeUniversalTicks(value, ticks))
            return false;
        converted = PlatformValue::Date(double(ticks - kReferenceDateTicks) / kTicksPerSecond);
    }
    else if (!mono_class_is_valuetype(klass))
        return false;
    else if (klass == mono_get_int32_class())
        converted = PlatformValue::Integer('i', *static_cast<int32_t*>(mono_object_unbox(value)));
    else if (klass == mono_get_int64_class())
        converted = PlatformValue::Integer('q', *static_cast<int64_t*>(mono_object_unbox(value)));
    else if (klass == mono_get_single_class())
        converted = PlatformValue::Real('f', *static_cast<float*>(mono_object_unbox(value)));
    else if (klass == mono_get_double_class())
        converted = PlatformValue::Real('d', *static_cast<double*>(mono_object_unbox(value)));
    else if (klass == mono_get_boolean_class())
        converted = PlatformValue::Integer('c', *static_cast<MonoBoolean*>(mono_object_unbox(value)) ? 1 : 0);
    else
        return false;
    return true;
}
}

RemoteNotificationRecord ParseRemoteNotification(const PlatformValue& payload)
{
    RemoteNotificationRecord record;
    for (const auto& entry : payload.entries)
    {
        if (entry.first != "aps")
        {
            if (!record.userInfo)
                record.userInfo = PlatformValue::Dictionary();
            record.userInfo->entries.push_back(entry);
            continue;
        }
        const PlatformValue& aps = entry.second;
        if (const PlatformValue* alert = aps.Find("alert"))
        {
            if (alert->kind == PlatformValue::Kind::kString)
                record.alertBody = alert->text;
            else if (alert->kind == PlatformValue::Kind::kDictionary)
            {
                const PlatformValue* body = alert->Find("body");
                if (body != nullptr && body->kind == PlatformValue::Kind::kString)
                    record.alertBody = body->text;
                const PlatformValue* showView = alert->Find("show-view");
                if (showView != nullptr && showView->kind == PlatformValue::Kind::kNumber)
                    record.hasAction = showView->typeCode == 'd' || showView->typeCode == 'f' ? showView->real != 0.0
                                                                                                : showView->integer != 0;
            }
        }
        const PlatformValue* badge = aps.Find("badge");
        if (badge != nullptr && badge->kind == PlatformValue::Kind::kNumber)
            record.applicationIconBadgeNumber =
                static_cast<int32_t>(badge->typeCode == 'd' || badge->typeCode == 'f' ? badge->real : badge->integer);
        const PlatformValue* sound = aps.Find("sound");
        if (sound != nullptr && sound->kind == PlatformValue::Kind::kString)
            record.soundName = sound->text;
    }
    return record;
}

void AddReceivedLocalNotification(const PlatformLocalNotification& notification)
{
    State().receivedLocal.push_back(notification);
}

void AddReceivedRemoteNotification(const PlatformValue& payload)
{
    State().receivedRemote.push_back(ParseRemoteNotification(payload));
}

void SetDeviceToken(const std::vector<uint8_t>& token)
{
    State().deviceToken = token;
}

void SetRegistrationError(const std::string& description)
{
    State().registrationError = description.empty() ? "unknown error" : description;
}

void DeliverPlatformNotificationEvents()
{
    for (const NotificationEvent& event : NotificationCentre::Get().TakeEvents())
    {
        switch (event.kind)
        {
            case NotificationEvent::Kind::kDeviceToken: SetDeviceToken(event.token); break;
            case NotificationEvent::Kind::kRegistrationError: SetRegistrationError(event.errorDescription); break;
            case NotificationEvent::Kind::kRemoteNotification: AddReceivedRemoteNotification(event.payload); break;
            case NotificationEvent::Kind::kLocalNotification: AddReceivedLocalNotification(event.local); break;
        }
    }
}

void ResetNotificationServices()
{
    State() = NotificationState();
}

const std::vector<PlatformLocalNotification>& GetReceivedLocalNotifications()
{
    return State().receivedLocal;
}

const std::vector<RemoteNotificationRecord>& GetReceivedRemoteNotifications()
{
    return State().receivedRemote;
}

void ClearReceivedLocalNotifications()
{
    State().receivedLocal.clear();
}

void ClearReceivedRemoteNotifications()
{
    State().receivedRemote.clear();
}

const std::optional<std::vector<uint8_t>>& GetDeviceToken()
{
    return State().deviceToken;
}

const std::string& GetRegistrationError()
{
    return State().registrationError;
}

void ClearRemoteRegistration()
{
    State().deviceToken.reset();
    State().registrationError.clear();
}

const char* CalendarIdentifierForCode(int code)
{
    return code >= 0 && code < int(std::size(kCalendarIdentifiers)) ? kCalendarIdentifiers[code] : "";
}

int CalendarCodeForIdentifier(const std::string& identifier)
{
    for (int code = 0; code < int(std::size(kCalendarIdentifiers)); ++code)
    {
        if (identifier == kCalendarIdentifiers[code])
            return code;
    }
    return -1;
}

MonoObject* PlatformDictionaryToHashtable(const PlatformValue& dictionary)
{
    return PlatformDictionaryToHashtableAt(dictionary, 0);
}

bool ManagedDictionaryToPlatform(MonoObject* dictionary, PlatformValue& converted)
{
    return ManagedDictionaryToPlatformAt(dictionary, converted, 0);
}
