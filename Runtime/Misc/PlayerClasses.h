#pragma once
// The classes of the player's own areas (settings, the managed runtime's manager, graphics
// settings and the camera). The engine's class table still lists them as classes to come;
// their records are registered before the table's callbacks run, so that these are the ones the
// registry keeps, and their class callbacks run at the same stage boundaries.
void RegisterPlayerClasses();
void InitializePlayerClasses();
void PostInitializePlayerClasses();
