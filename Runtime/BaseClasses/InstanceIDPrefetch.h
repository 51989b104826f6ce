#pragma once
// Starts reading the ID map's slot for an instance ID, on the main thread (elsewhere nothing): a
// walk that looks up many objects made long before, each one's slot seldom in the cache, asks
// for the next ones ahead of their look-ups.
void PrefetchInstanceID(int instanceID);
