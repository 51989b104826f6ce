#pragma once
// The one way engine code calls managed code: a call prepared on the caller's stack whose
// managed exception is kept and logged with the engine object it was made for.
#include <cstdint>
#include <string>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Scripting/ScriptingMethodRegistry.h"

class Object;

// At most 10 arguments; the adders do not test the bound (no caller adds more than 3).
struct ScriptingArguments
{
    enum Kind
    {
        kBoolean = 0,
        kInteger = 1,
        kFloat = 2,
        kString = 3,
        kObject = 4,
        kArray = 6
    };
    static constexpr int kMaxArguments = 10;

    uint32_t values[kMaxArguments] = {};  // by-value arguments (floats as their bits)
    void* pointers[kMaxArguments] = {};   // what the runtime gets: a values slot or the managed object
    int32_t kinds[kMaxArguments] = {};
    int32_t count = 0;

    void AddBoolean(bool value);
    void AddInt(int32_t value);
    void AddFloat(float value);
    void AddString(const char* utf8);
    void AddObject(MonoObject* object);
    void AddArray(MonoArray* array);
};

class ScriptingInvocationNoArgs
{
public:
    enum LogFlags
    {
        kLogExceptions = 1
    };

    ScriptingInvocationNoArgs() = default;
    explicit ScriptingInvocationNoArgs(ScriptingMethod* method) : method(method) {}
    virtual ~ScriptingInvocationNoArgs() = default;

    // The result (boxed for value types; null for void and on an exception).
    virtual MonoObject* InvokeMethod(MonoObject** exceptionOut);
    // Method present and matching the target kind; failures are logged.
    virtual bool Check();
    MonoObject* Invoke();
    // True only when no exception was raised and the result is a boxed true.
    bool InvokeBool();

    ScriptingMethod* method = nullptr;
    MonoObject* target = nullptr;
    Object* logContext = nullptr;         // its instance ID goes with every message
    uint32_t logExceptions = kLogExceptions;
    MonoObject* exception = nullptr;      // raised by the last call

protected:
    MonoObject* FinishInvoke(MonoObject* result, MonoObject* raised, int contextInstanceID);
};

class ScriptingInvocation : public ScriptingInvocationNoArgs
{
public:
    ScriptingInvocation() = default;
    explicit ScriptingInvocation(ScriptingMethod* method) : ScriptingInvocationNoArgs(method) {}
    // The registry's lookup by name (filter 0).
    ScriptingInvocation(const char* nameSpace, const char* className, const char* methodName);
    ScriptingInvocation(MonoClass* klass, const char* methodName);

    MonoObject* InvokeMethod(MonoObject** exceptionOut) override;
    // The base check, then parameter count and object argument classes (silently).
    bool Check() override;
    MonoObject* CheckAndInvoke();
    // Drops the arguments the method has no parameters for.
    void AdjustArgumentCount();

    ScriptingArguments arguments;

private:
    bool CheckArguments();
};

MonoObject* InvokeManagedMethod(ScriptingMethod* method, MonoObject* target, ScriptingArguments& arguments,
                                MonoObject** exceptionOut);
// Static calls by name; a missing method, an unattached thread and an exception are logged.
// Calls a method taking no arguments on the target (through its thunk where it has one) and logs
// what it raises against the context object, which the call may destroy.
void InvokeWithoutArgumentsLogged(ScriptingMethod* method, MonoObject* target, int contextInstanceID);
MonoObject* CallStaticMethodInClass(MonoClass* klass, const char* methodName, void** arguments);
MonoObject* CallStaticMethodByName(const char* className, const char* methodName, void** arguments);
MonoObject* InvokeStaticMethod(MonoMethod* method, void** arguments, MonoObject** exceptionOut);

// Logs a managed exception with its message, stack trace, and the file and line of the first
// frame in the project.
void LogManagedException(MonoObject* exception, int instanceID, const char* prefix);
// InvokeWithoutArgumentsLogged through a thunk the caller has in hand (the target not null).
inline void InvokeThunkLogged(ScriptingMethod::NoArgsThunk thunk, MonoObject* target, int contextInstanceID)
{
    MonoException* raised = nullptr;
    thunk(target, &raised);
    if (raised != nullptr)
        LogManagedException(reinterpret_cast<MonoObject*>(raised), contextInstanceID, "");
}
// Reads "(at file:line)" of the first frame of a processed stack trace, skipping absolute paths
// outside the current directory when a later frame has a relative one.
bool ExtractFileAndLineFromStackTrace(const std::string& stackTrace, int& line, std::string& file);
// StackTraceUtility.PostprocessStacktrace; result unchanged when it cannot run.
void PostprocessManagedStacktrace(const char* stackTrace, std::string& result);
