/*
 * Calls managed methods from native code and turns the exceptions they raise into log entries. An
 * invocation object holds a method, target and arguments; Check tests that they fit together,
 * Invoke runs the call, and FinishInvoke keeps and optionally logs what was raised. Calls without
 * arguments on an object prefer a thunk over mono_runtime_invoke. Static helpers find a method by
 * name and log for themselves. LogManagedException has managed code extract the message and stack,
 * postprocesses the stack and picks a file and line for the entry.
 */
#include "Runtime/Scripting/ScriptingInvocation.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <mono/metadata/threads.h>

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
constexpr int kThreadNotAttachedMode = 0x40001;

bool CallingThreadIsAttached()
{
    if (mono_thread_current() != nullptr)
        return true;
    LogMessage("Thread is not attached to scripting runtime", 0, "", __LINE__, kThreadNotAttachedMode, 0, 0);
    return false;
}

int InstanceIDOf(const Object* object)
{
    return object != nullptr ? object->GetInstanceID() : 0;
}

// Runs the method through its thunk when there is a target and a thunk, otherwise through the
// runtime. The thunk path has no result to hand on and returns null; its exception is written to
// exceptionOut either way.
MonoObject* InvokeWithoutArguments(ScriptingMethod* method, MonoObject* target, MonoObject** exceptionOut)
{
    if (target != nullptr)
    {
        if (ScriptingMethod::NoArgsThunk thunk = method->GetNoArgsThunk())
        {
            MonoException* raised = nullptr;
            thunk(target, &raised);
            *exceptionOut = reinterpret_cast<MonoObject*>(raised);
            return nullptr;
        }
    }
    // A method that does declare parameters finds null entries here instead of a missing array.
    void* none[ScriptingArguments::kMaxArguments] = {};
    return mono_runtime_invoke(method->monoMethod, target, none, exceptionOut);
}
}

// Takes the context as an instance ID, which stays usable for the log even if the call destroys
// the object. The thunk path leaves the logging to InvokeThunkLogged; the other path logs here.
void InvokeWithoutArgumentsLogged(ScriptingMethod* method, MonoObject* target, int contextInstanceID)
{
    if (ScriptingMethod::NoArgsThunk thunk = target != nullptr ? method->GetNoArgsThunk() : nullptr)
    {
        InvokeThunkLogged(thunk, target, contextInstanceID);
        return;
    }
    MonoObject* raised = nullptr;
    InvokeWithoutArguments(method, target, &raised);
    if (raised != nullptr)
        LogManagedException(raised, contextInstanceID, "");
}

void ScriptingArguments::AddBoolean(bool value)
{
    values[count] = value ? 1 : 0;
    // The runtime takes value types by address, so this points into the values array of the same
    // object, which must stay in place until the call is over.
    pointers[count] = &values[count];
    kinds[count++] = kBoolean;
}

void ScriptingArguments::AddInt(int32_t value)
{
    std::memcpy(&values[count], &value, sizeof(value));
    pointers[count] = &values[count];
    kinds[count++] = kInteger;
}

void ScriptingArguments::AddFloat(float value)
{
    // Copies the bits without conversion: 1.5f is stored as 0x3FC00000, not as the integer 1.
    std::memcpy(&values[count], &value, sizeof(value));
    pointers[count] = &values[count];
    kinds[count++] = kFloat;
}

void ScriptingArguments::AddString(const char* utf8)
{
    // Reference types are passed as the object pointer itself, so the values slot of this position
    // stays unused.
    pointers[count] = CreateManagedStringUtf8(utf8);
    kinds[count++] = kString;
}

void ScriptingArguments::AddObject(MonoObject* object)
{
    pointers[count] = object;
    kinds[count++] = kObject;
}

void ScriptingArguments::AddArray(MonoArray* array)
{
    pointers[count] = array;
    kinds[count++] = kArray;
}

MonoObject* InvokeManagedMethod(ScriptingMethod* method, MonoObject* target, ScriptingArguments& arguments,
                                MonoObject** exceptionOut)
{
    if (arguments.count == 0)
        return InvokeWithoutArguments(method, target, exceptionOut);
    return mono_runtime_invoke(method->monoMethod, target, arguments.pointers, exceptionOut);
}

// Shared end of both InvokeMethod versions. The exception is kept whether or not it is logged, so
// that callers such as InvokeBool can tell a failed call from a null result.
MonoObject* ScriptingInvocationNoArgs::FinishInvoke(MonoObject* result, MonoObject* raised, int contextInstanceID)
{
    if (raised == nullptr)
        return result;
    exception = raised;
    if (logExceptions & kLogExceptions)
        LogManagedException(raised, contextInstanceID, "");
    return nullptr;
}

MonoObject* ScriptingInvocationNoArgs::InvokeMethod(MonoObject** exceptionOut)
{
    *exceptionOut = nullptr;
    // The call may destroy the context object.
    const int contextInstanceID = InstanceIDOf(logContext);
    MonoObject* result = InvokeWithoutArguments(method, target, exceptionOut);
    return FinishInvoke(result, *exceptionOut, contextInstanceID);
}

// The null test comes first because the later ones read the method. Target and method must agree:
// an instance method needs an object, a static one must have none.
bool ScriptingInvocationNoArgs::Check()
{
    if (method == nullptr)
    {
        ErrorString("Failed to call function because it was null");
        return false;
    }
    if (method->isInstance && target == nullptr)
    {
        ErrorStringObject(FormatString("Failed to call instance function %s because the no object was provided",
                                       method->GetName()),
                          InstanceIDOf(logContext));
        return false;
    }
    if (!method->isInstance && target != nullptr)
    {
        ErrorStringObject(FormatString("Failed to call static function %s because an object was provided", method->GetName()),
                          InstanceIDOf(logContext));
        return false;
    }
    return true;
}

MonoObject* ScriptingInvocationNoArgs::Invoke()
{
    MonoObject* raised = nullptr;
    return InvokeMethod(&raised);
}

bool ScriptingInvocationNoArgs::InvokeBool()
{
    MonoObject* result = Invoke();
    // The boxed bool is read as one byte, and only after the exception and null tests, since there
    // is nothing to unbox otherwise.
    return exception == nullptr && result != nullptr && *static_cast<uint8_t*>(mono_object_unbox(result)) != 0;
}

ScriptingInvocation::ScriptingInvocation(const char* nameSpace, const char* className, const char* methodName)
{
    // Without a scripting manager nothing is looked up and the method keeps its initial value.
    if (ScriptingManager* manager = GetScriptingManagerIfExists())
        method = manager->GetMethodRegistry().FindManagedMethodByName(nameSpace, className, methodName, 0);
}

ScriptingInvocation::ScriptingInvocation(MonoClass* klass, const char* methodName)
{
    if (ScriptingManager* manager = GetScriptingManagerIfExists())
        method = manager->GetMethodRegistry().GetMethod(klass, methodName, 0);
}

MonoObject* ScriptingInvocation::InvokeMethod(MonoObject** exceptionOut)
{
    *exceptionOut = nullptr;
    // The call may destroy the context object.
    const int contextInstanceID = InstanceIDOf(logContext);
    MonoObject* result = InvokeManagedMethod(method, target, arguments, exceptionOut);
    return FinishInvoke(result, *exceptionOut, contextInstanceID);
}

bool ScriptingInvocation::Check()
{
    // The order matters: CheckArguments reads the method's signature and relies on the base check
    // having refused a null method.
    return ScriptingInvocationNoArgs::Check() && CheckArguments();
}

bool ScriptingInvocation::CheckArguments()
{
    MonoMethodSignature* signature = mono_method_signature(method->monoMethod);
    // A wrong count is refused without a log entry, unlike the failures of the base check.
    if (int(mono_signature_get_param_count(signature)) != arguments.count)
        return false;
    void* iterator = nullptr;
    for (int i = 0; i < arguments.count; ++i)
    {
        // Fetched for every argument, even those skipped below, because the iterator must stay in
        // step with the index.
        MonoType* parameter = mono_signature_get_params(signature, &iterator);
        // Only objects that are not null have their class compared; numbers, strings, arrays and
        // null pass on the count alone.
        if (arguments.kinds[i] != ScriptingArguments::kObject || arguments.pointers[i] == nullptr)
            continue;
        MonoClass* argumentClass = mono_object_get_class(static_cast<MonoObject*>(arguments.pointers[i]));
        // The final 0 leaves interfaces out of the test, so an object fits by its class or a base
        // class.
        if (!mono_class_is_subclass_of(argumentClass, mono_class_from_mono_type(parameter), 0))
            return false;
    }
    return true;
}

MonoObject* ScriptingInvocation::CheckAndInvoke()
{
    return Check() ? Invoke() : nullptr;
}

void ScriptingInvocation::AdjustArgumentCount()
{
    // Drops surplus arguments from the end: three given to a method with one parameter become one,
    // and a null method leaves none. Too few are not filled up, so two parameters with one
    // argument still fail CheckArguments.
    const int parameters = method != nullptr ? method->GetParameterCount() : 0;
    if (parameters < arguments.count)
        arguments.count = parameters;
}

MonoObject* InvokeStaticMethod(MonoMethod* method, void** arguments, MonoObject** exceptionOut)
{
    *exceptionOut = nullptr;
    // exceptionOut is already null here, so a caller on an unattached thread sees a null result
    // and no exception.
    if (!CallingThreadIsAttached())
        return nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, exceptionOut);
    if (*exceptionOut == nullptr)
        return result;
    // Logged here and also left in exceptionOut; the two callers below can therefore ignore their
    // raised variable.
    LogManagedException(*exceptionOut, 0, "");
    return nullptr;
}

MonoObject* CallStaticMethodInClass(MonoClass* klass, const char* methodName, void** arguments)
{
    // A parameter count of -1 accepts any number, so the caller's argument array must suit the
    // method this name finds.
    MonoMethod* method = mono_class_get_method_from_name(klass, methodName, -1);
    if (method == nullptr)
    {
        ErrorString(FormatString("Couldn't call method %s in class %s because it wasn't found.", methodName,
                                 mono_class_get_name(klass)));
        return nullptr;
    }
    MonoObject* raised = nullptr;
    return InvokeStaticMethod(method, arguments, &raised);
}

MonoObject* CallStaticMethodByName(const char* className, const char* methodName, void** arguments)
{
    MonoMethod* method = FindMethodInEngineNamespaces(className, methodName);
    if (method == nullptr)
    {
        ErrorString(FormatString("Couldn't call method %s because the class %s couldn't be found.", methodName, className));
        return nullptr;
    }
    MonoObject* raised = nullptr;
    return InvokeStaticMethod(method, arguments, &raised);
}

// Writes the result only on success. The caller fills it with the raw stack beforehand, which then
// stands when there is no manager, no postprocessing method or an exception.
void PostprocessManagedStacktrace(const char* stackTrace, std::string& result)
{
    ScriptingManager* manager = GetScriptingManagerIfExists();
    ScriptingMethod* postprocess = manager != nullptr ? manager->GetCommonClasses().postprocessStacktrace : nullptr;
    if (postprocess == nullptr)
        return;
    mono_bool strip = 1;
    // The string is passed as its object pointer, the flag by address as a value type.
    void* arguments[] = {CreateManagedStringUtf8(stackTrace), &strip};
    MonoObject* raised = nullptr;
    MonoObject* processed = mono_runtime_invoke(postprocess->monoMethod, nullptr, arguments, &raised);
    if (raised != nullptr)
    {
        // Printed plainly, because LogManagedException would call this function again for the new
        // exception's stack.
        ConsolePrintf("Failed to postprocess stacktrace\n");
        return;
    }
    result = ManagedStringToUtf8(reinterpret_cast<MonoString*>(processed));
}

bool ExtractFileAndLineFromStackTrace(const std::string& stackTrace, int& line, std::string& file)
{
    // Reads the next "(at file:line)" from a position: "Foo () (at Assets/A.cs:12)" gives
    // "Assets/A.cs" and 12, as atoi stops at the bracket. It returns the colon's position for the
    // next search, or npos with the outputs untouched.
    auto frameAt = [&](size_t from, std::string& frameFile, int& frameLine) -> size_t {
        const size_t at = stackTrace.find("(at ", from);
        if (at == std::string::npos)
            return std::string::npos;
        const size_t colon = stackTrace.find(':', at + 4);
        if (colon == std::string::npos)
            return std::string::npos;
        frameFile = stackTrace.substr(at + 4, colon - at - 4);
        frameLine = std::atoi(stackTrace.c_str() + colon + 1);
        std::replace(frameFile.begin(), frameFile.end(), '\\', '/');
        return colon;
    };
    size_t position = frameAt(0, file, line);
    if (position == std::string::npos)
        return false;
    const std::string& currentDirectory = GetCurrentDirectoryString();
    // A first frame that is relative or under the current directory is kept as it is. False here
    // still leaves file and line filled in, so it does not mean that nothing was found.
    if ((!currentDirectory.empty() && BeginsWith(file, currentDirectory)) || !BeginsWith(file, "/"))
        return false;
    std::string laterFile;
    int laterLine = -1;
    // An absolute first path gives way to the first later relative one: "/build/List.cs:10"
    // followed by "Assets/Player.cs:42" yields the second. If none follows, the first frame
    // stands.
    while ((position = frameAt(position + 1, laterFile, laterLine)) != std::string::npos)
    {
        if (!BeginsWith(laterFile, "/"))
        {
            file = laterFile;
            line = laterLine;
            break;
        }
    }
    return true;
}

void LogManagedException(MonoObject* exception, int instanceID, const char* prefix)
{
    ScriptingManager* manager = GetScriptingManagerIfExists();
    ScriptingMethod* extract = manager != nullptr ? manager->GetCommonClasses().extractStringFromExceptionInternal : nullptr;
    MonoString* messageString = nullptr;
    MonoString* stackString = nullptr;
    if (extract != nullptr)
    {
        // The two strings are out parameters, so the addresses of the pointers are passed for the
        // managed method to fill.
        void* arguments[] = {exception, &messageString, &stackString};
        MonoObject* raised = nullptr;
        mono_runtime_invoke(extract->monoMethod, nullptr, arguments, &raised);
        if (raised != nullptr)
        {
            // Only the class name of the second exception is logged; extracting its text would use
            // the method that has just failed.
            ErrorString(std::string("Couldn't extract exception string from exception (another exception of class '") +
                        mono_class_get_name(mono_object_get_class(raised)) +
                        "' was thrown while processing the stack trace)");
            return;
        }
    }
    std::string message = (prefix != nullptr ? prefix : "") + ManagedStringToUtf8(messageString);
    const std::string stack = ManagedStringToUtf8(stackString);
    // Starts as a copy so that a postprocessing that fails still leaves the raw stack to log and
    // to search for a position.
    std::string processed = stack;
    std::string file;
    int line = -1;
    if (!stack.empty())
    {
        PostprocessManagedStacktrace(stack.c_str(), processed);
        ExtractFileAndLineFromStackTrace(processed, line, file);
    }
    // Both stacks are handed over, the raw one as null when none was extracted. Without a usable
    // frame the file is empty and the line is -1.
    WriteLogMessage(message.c_str(), processed.c_str(), stackString != nullptr ? stack.c_str() : nullptr, 0,
                    file.c_str(), line, kLogScriptException, instanceID, 0);
}
