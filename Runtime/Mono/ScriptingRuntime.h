#pragma once
// The embedded managed runtime's start and end. The runtime here is Mono with the Boehm collector,
// compiling just in time; the framework assemblies are the installed runtime's, the game's come
// from the search paths.
#include <string>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/threads.h>

// Starts the runtime with its root domain "Korva Root Domain" and registers the engine's internal
// calls. searchPaths: where the game's assemblies are looked up (the data folder's "Managed").
// False when no root domain could be created.
bool InitializeScriptingRuntime(const std::vector<std::string>& searchPaths, const std::string& configPath);
// The engine's side of the runtime's shutdown (engine clean-up); the runtime itself ends with
// the process and cannot be started again in it.
void CleanupScriptingRuntime();
bool IsScriptingRuntimeInitialized();
// Attaches the calling native thread to the runtime in domain (mono_thread_attach); every
// engine thread that enters the runtime attaches through here. The runtime joins the threads
// scripts start without telling its collector, which keeps their records as ended threads: a
// later thread on a reused stack has the same id, and the collector would take it for the ended
// one (its allocations would crash, its stack go unscanned). Such records are dropped first.
MonoThread* AttachThreadToRuntime(MonoDomain* domain);
// A full collection of the managed heap.
void CollectManagedGarbage();
// The search paths given at start-up.
const std::vector<std::string>& GetScriptingSearchPaths();
// Whether an assembly path lies directly in one of the search paths ("\" read as "/"). Prints
// which it is; the runtime's security asks it per assembly.
bool IsPlatformAssemblyPath(const char* path);
