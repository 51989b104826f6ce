#pragma once
// The persistent fields of a script's managed instance, stored after the behaviour's native
// fields. One walk over the managed class's fields decides which fields are stored, in which
// order and in which form; it runs once per transfer pass, and the pass decides what happens to
// each value. The data holds no field names: it is read back by the current class's layout.
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/BaseClasses/BaseTypes.h"

class BinaryReadTransfer;
class BinaryWriteTransfer;
class PPtrRemapTransfer;
class TypeTreeTransfer;
struct CommonScriptingClasses;

// The state of one walk over one managed object.
struct ScriptFieldContext
{
    // Whose fields are visited; null only in the type-tree pass over an array's element class.
    MonoObject* instance = nullptr;
    MonoClass* scriptClass = nullptr;   // whose own fields are visited at this level
    UInt8 serializePrivate = 0;         // scriptClass itself carries SerializePrivateVariables
    const CommonScriptingClasses* commonClasses = nullptr;
    SInt32 depth = 0;                   // 0 for the script instance
};

// Every pass, the type-tree pass included, leaves null nested-class fields, special-class fields
// (RectOffset, GUIStyle), list fields of a stored element kind and null class-array elements
// filled with new default-constructed objects; reading leaves every stored array non-null.
void TransferScriptFields(ScriptFieldContext& context, TypeTreeTransfer& transfer);
void TransferScriptFields(ScriptFieldContext& context, BinaryReadTransfer& transfer);
void TransferScriptFields(ScriptFieldContext& context, BinaryWriteTransfer& transfer);
void TransferScriptFields(ScriptFieldContext& context, PPtrRemapTransfer& transfer);

// The context of a script instance of class klass; false (nothing to transfer) without an
// instance or before the scripting manager exists.
bool MakeScriptFieldContext(MonoObject* instance, MonoClass* klass, ScriptFieldContext& context);

template <class TransferFunction>
void TransferScriptInstanceFields(MonoObject* instance, MonoClass* klass, TransferFunction& transfer)
{
    ScriptFieldContext context;
    if (MakeScriptFieldContext(instance, klass, context))
        TransferScriptFields(context, transfer);
}
