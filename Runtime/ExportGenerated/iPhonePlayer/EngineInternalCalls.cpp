#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"

void RegisterEngineInternalCalls()
{
    RegisterBaseClassesInternalCalls();
}
