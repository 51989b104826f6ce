// Internal calls of KorvaEngine.CrashReport, over the device's crash reporter.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include "PlatformDependent/iPhonePlayer/CrashReporter.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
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

const InternalCall kInternalCalls[] = {
    KORVA_ICALL("KorvaEngine.CrashReport::GetReports", CrashReport_CUSTOM_GetReports),
    KORVA_ICALL("KorvaEngine.CrashReport::GetReportData", CrashReport_CUSTOM_GetReportData),
    KORVA_ICALL("KorvaEngine.CrashReport::RemoveReport", CrashReport_CUSTOM_RemoveReport),
};
}

void RegisterCrashReportInternalCalls()
{
    RegisterInternalCalls(kInternalCalls);
}
