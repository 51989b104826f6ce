#pragma once
// Compiles what a script runs when its script loads rather than at the first call, so that a
// frame which first throws, opens or counts does not wait for the just-in-time compiler (the
// embedded runtime, with the Boehm collector, cannot load code compiled ahead of time).
#include <cstdint>
#include <vector>

struct MonoScriptCache;
typedef struct _MonoMethod MonoMethod;

// The methods the engine calls on the script's class (its messages and constructor) and the
// methods they call by name, three calls out of the script (its own helpers count as the script,
// and a value type's methods calling each other count as the first of them):
// the engine's API with its internal calls, the class library. Each class once per run; a method
// another class reached farther out is followed again from where this one reaches it. A generic method is compiled
// as the instantiation a call site of a non-generic body names (GetComponent<AudioSource>);
// abstract methods, native imports, open generic methods and the methods of generic classes are
// left to the runtime, as are the overrides a virtual call reaches and the methods only reached
// through them. Callees are compiled before their callers. A behaviour class of the game's own
// assemblies that the script's own code calls into is warmed the same way, once, from its
// messages and from what the script calls of it (a library whose launch adds its component by
// name has no script asset to warm it), on a thread of its own after the call returns; not what
// that class calls of other behaviours, nor the methods of an engine's or game's class whose
// static initializer the main thread has not run, nor those reading a static field of such a class
// with field initializers alone (compiling one runs the initializer, on the compiling thread). A
// method the main thread calls meanwhile is compiled by the runtime as ever (one being compiled by
// the warm-up is waited for).
// On the loading thread the methods of such a class (its initializer not yet run) are left to
// FinishScriptWarmUp, which the main thread calls as it integrates the script; on the main thread
// they are compiled once the rest is, without the warm-up's lock (an initializer may load a script).
// Each compiled message taking an object (a collision, a collider) gets its thunk then too.
void WarmUpScript(const MonoScriptCache& cache);

// On the main thread: compiles what the loading thread's warm-up of the class left (the methods
// whose compiling runs a static initializer), in its order, and the thunks of its messages taking
// an object; nothing elsewhere or once done.
void FinishScriptWarmUp(const MonoScriptCache& cache);

// Waits until the behaviours queued for the warm-up thread are compiled.
void FinishBackgroundWarmUps();

// Ends the warm-up thread (its current method compiled, the rest dropped) before the runtime
// goes; later warm-ups of behaviours are not made.
void StopBackgroundWarmUps();

// Whether the warm-up compiles the method: one with IL or an internal call of the engine's;
// abstract methods, native imports and the methods the runtime makes for array types are not.
bool IsWarmUpCompilable(MonoMethod* method);

// The method body's IL, copied; false when the method has no body.
bool ReadMethodCode(MonoMethod* method, std::vector<unsigned char>& code);

// The metadata tokens of the method body's call sites (call, callvirt, newobj, ldftn), in order;
// false when the method has no body or its code could not be read to its end (an opcode not
// known here, an operand past the end).
bool ReadCallSiteTokens(MonoMethod* method, std::vector<uint32_t>& tokens);
