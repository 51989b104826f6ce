#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"

void RegisterEngineInternalCalls()
{
    RegisterBaseClassesInternalCalls();
    RegisterTransformInternalCalls();
    RegisterTimeInternalCalls();
    RegisterDebugInternalCalls();
    RegisterMathInternalCalls();
    RegisterMonoBehaviourInternalCalls();
    RegisterGUIStyleInternalCalls();
    RegisterAsyncOperationInternalCalls();
    RegisterPlayerPrefsInternalCalls();
    RegisterSystemInfoInternalCalls();
    RegisterCrashReportInternalCalls();
    RegisterWWWInternalCalls();
    RegisterAssetBundleInternalCalls();
    RegisterPhysicsInternalCalls();
    RegisterInputInternalCalls();
    RegisterAnimationInternalCalls();
    RegisterAudioInternalCalls();
}
