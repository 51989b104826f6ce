#pragma once

// The engine runtime's start and end on the main thread. Start: the calling thread becomes the
// main thread, gets the standard allocators and its temporary allocator, and the registered
// start-up callbacks run; shutdown is registered to run at process exit. Each runs once.
void InitializeEngineRuntime();
// Runs the registered cleanups, clears the current directory and shuts the memory manager down.
void ShutdownEngineRuntime();
