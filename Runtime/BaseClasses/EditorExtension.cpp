/*
 * Holds the out-of-line part of EditorExtension's class registration; the rest is inline.
 */
#include "Runtime/BaseClasses/EditorExtension.h"

IMPLEMENT_CLASS(EditorExtension, false)
