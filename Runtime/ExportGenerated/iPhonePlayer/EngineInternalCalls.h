#pragma once
// The engine's internal calls, registered by their managed names once the runtime has its root
// domain (SetRegisterEngineInternalCalls installs RegisterEngineInternalCalls).
void RegisterEngineInternalCalls();

// One registration function per API area.
void RegisterBaseClassesInternalCalls();
void RegisterTransformInternalCalls();
void RegisterTimeInternalCalls();
void RegisterDebugInternalCalls();
void RegisterMathInternalCalls();
// KorvaEngine.GameObject and Component; called by RegisterBaseClassesInternalCalls.
void RegisterGameObjectInternalCalls();
void RegisterMonoBehaviourInternalCalls();
void RegisterGUIStyleInternalCalls();
void RegisterAsyncOperationInternalCalls();
