#pragma once
// The classes of the player's own areas (settings, the managed runtime's manager, graphics
// settings, the camera and the levels' preload data). The engine's class table still lists them as classes to come; this
// claims their class IDs with their real callbacks, so it runs before RegisterAllClasses.
void RegisterPlayerClasses();
