#pragma once

// Start-up registration of the engine's classes. Each class records four callbacks under its
// class ID; Object::InitializeAllClasses runs the register callbacks, which create the class
// records. Start-up order: RegisterAllClasses, Object::InitializeAllClasses, (message IDs,
// manager class IDs), RunClassInitializers; later RunClassPostInitializers; at shutdown
// RunClassCleanups.

using ClassCallback = void (*)();

struct ClassCallbacks
{
    ClassCallback registerClass;
    ClassCallback initialize;
    ClassCallback postInitialize;
    ClassCallback cleanup;
};

// A second registration for one class ID is reported and replaces the first.
void RegisterClassCallbacks(int classID, ClassCallback registerClass, ClassCallback initialize = nullptr,
                            ClassCallback postInitialize = nullptr, ClassCallback cleanup = nullptr);
bool HasClassCallbacksTable();
// Entries in the table (class IDs 0 .. count - 1); 0 without a table.
int GetClassCallbacksCount();
// The entry of a class ID, or null outside the table.
const ClassCallbacks* GetClassCallbacks(int classID);

// Records the callbacks of every engine class, then the classes of the registered modules.
// Areas above the object model claim their class IDs with RegisterClassCallbacks before this
// runs; the table's placeholder records skip claimed IDs.
void RegisterAllClasses();

// A module adds classes of its own at registration time.
struct ModuleRecord
{
    ClassCallback registerClasses;
    ClassCallback unused;
};
void RegisterModule(const ModuleRecord& module);
// Registers the built-in modules when none is registered, then runs every module's classes.
void RegisterModuleClasses();
void RegisterBuiltinModules();

// Non-null callbacks in ascending class-ID order; cleanups then free the table.
void RunClassInitializers();
void RunClassPostInitializers();
void RunClassCleanups();

// The scripting runtime calls this once it has its root domain; the platform layer installs
// the function that registers the engine's internal calls.
void RegisterAllInternalCalls();
void SetRegisterEngineInternalCalls(ClassCallback registerEngineInternalCalls);
