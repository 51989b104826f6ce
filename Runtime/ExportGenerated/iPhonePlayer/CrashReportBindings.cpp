// Internal calls of KorvaEngine.CrashReport, over the device's crash reporter, and the handler of
// exceptions that nothing caught.
#include <unistd.h>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/object.h>

#include "PlatformDependent/iPhonePlayer/CrashReporter.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
MonoArray* CrashReport_CUSTOM_GetReports()
{
    const std::vector<std::string> names = CrashReporter::GetReports();
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_string_class(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
        mono_array_setref(array, i, CreateManagedStringFromStd(names[i]));
    return array;
}

// Leaves both outputs as the caller set them when the report cannot be read.
void CrashReport_CUSTOM_GetReportData(MonoString* id, int64_t* secondsSinceUnixEpoch, MonoString** text)
{
    int64_t seconds = 0;
    std::string reportText;
    if (!CrashReporter::GetReportData(ManagedStringToUtf8(id), seconds, reportText))
        return;
    *secondsSinceUnixEpoch = seconds;
    mono_gc_wbarrier_generic_store(text, reinterpret_cast<MonoObject*>(CreateManagedStringFromStd(reportText)));
}

mono_bool CrashReport_CUSTOM_RemoveReport(MonoString* id)
{
    return CrashReporter::RemoveReport(ManagedStringToUtf8(id));
}

// The runtime's handler of an exception no script caught (the event's arguments carry it). The
// main thread cannot go on from where it was: the process ends at once, without the engine's
// clean-up; another thread returns to the runtime.
void UnhandledExceptionHandler_CUSTOM_HandleUnhandledException(MonoObject* sender, MonoObject* arguments)
{
    (void)sender;
    MonoObject* exception = nullptr;
    if (arguments != nullptr)
    {
        MonoClass* klass = mono_object_get_class(arguments);
        if (MonoProperty* property = mono_class_get_property_from_name(klass, "ExceptionObject"))
        {
            MonoObject* failure = nullptr;
            exception = mono_property_get_value(property, arguments, nullptr, &failure);
            if (failure != nullptr)
                exception = nullptr;
        }
    }
    if (exception != nullptr && mono_object_isinst(exception, mono_get_exception_class()) != nullptr)
        LogManagedException(exception);
    else
        ErrorString("An exception that nothing caught ended a managed call.");
    if (CurrentThreadIsMainThread())
        _exit(1);
}

const InternalCall kInternalCalls[] = {
    KORVA_ICALL("KorvaEngine.CrashReport::GetReports", CrashReport_CUSTOM_GetReports),
    KORVA_ICALL("KorvaEngine.CrashReport::GetReportData", CrashReport_CUSTOM_GetReportData),
    KORVA_ICALL("KorvaEngine.CrashReport::RemoveReport", CrashReport_CUSTOM_RemoveReport),
    KORVA_ICALL("KorvaEngine.UnhandledExceptionHandler::HandleUnhandledException",
                UnhandledExceptionHandler_CUSTOM_HandleUnhandledException),
};
}

void RegisterCrashReportInternalCalls()
{
    RegisterInternalCalls(kInternalCalls);
}
