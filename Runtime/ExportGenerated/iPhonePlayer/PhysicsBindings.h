#pragma once
#include <mono/metadata/object.h>

struct ContactRecord;

// A new managed Collision describing, for the side the record is delivered to (its flipped
// flag), the other side of the contact; null while the managed classes are not loaded.
MonoObject* ConvertContactRecordToCollision(const ContactRecord& record);
// Whether the managed RaycastHit, ContactPoint and Collision lay their fields out as the engine
// writes them (each mismatch is logged).
bool CheckPhysicsRecordLayouts();
