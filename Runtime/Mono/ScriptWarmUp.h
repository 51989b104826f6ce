#pragma once
// Compiles a script class's methods when its script loads rather than at their first call, so
// that a frame which first throws, opens or counts does not wait for the just-in-time compiler
// (the embedded runtime cannot load code compiled ahead of time).
typedef struct _MonoClass MonoClass;

// The class's own methods and those of its base classes up to the engine's and the framework's,
// each class once per run. Methods without a body of their own (abstract, internal calls,
// native imports) and generic ones (compiled per instantiation) are left to the runtime.
void WarmUpScriptClass(MonoClass* klass);
