/*
 * Moves the persistent fields of a managed script object through a transfer function that builds a
 * type tree, reads or writes binary data, or remaps object references. A caller fills a context
 * with MakeScriptFieldContext and passes it to the TransferScriptFields overload for its transfer;
 * the overloads share one walker template. The walker goes through base classes first, classifies
 * a field by its managed type, and recurses into nested classes and array elements with a deeper
 * copy of the context. Values lie in the stream in walk order, so the type tree, the reader and
 * the writer must choose the same fields in the same order. While reading, a thread-local stack of
 * script instances lets references back to an unfinished object resolve.
 */
#include "Runtime/Mono/MonoBehaviourSerialization.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/blob.h>
#include <mono/metadata/reflection.h>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIStyleWrapper.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingObjectLifetime.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// The low three bits of the field attributes hold one access level as a number, not as separate
// flags, so they are compared as a value after masking.
constexpr uint32_t kFieldAccessMask = 0x7;
// Static, readonly and NonSerialized fields are left out whatever their access level or
// attributes, because this mask is tested first.
constexpr uint32_t kFieldNotStoredMask = MONO_FIELD_ATTR_STATIC | MONO_FIELD_ATTR_INIT_ONLY | MONO_FIELD_ATTR_NOT_SERIALIZED;

// Type-tree meta flags of managed fields.
constexpr UInt32 kManagedFieldFlag = 0x800;
// Besides marking bools in the type tree, this flag tells TransferValueArray that its bytes are
// bools and must be brought to 0 or 1 after a read.
constexpr UInt32 kBoolFlag = 0x100;
// Set on single Vector2, Vector3, Vector4 and Quaternion fields; arrays of these types are
// transferred without it.
constexpr UInt32 kVectorFlag = 0x200000;

// Objects nested deeper than this below the script instance are not walked into.
constexpr SInt32 kMaxNestingDepth = 7;

// Value types whose managed layout is the native one: transferred in place in the managed
// object, and copied as blocks between managed arrays and the temporary native vectors.
template <class T>
struct PlainValue : T
{
    // Hides a constant of the same name in T. The wrapper adds no data members, so an element
    // keeps the size of T and whole arrays can still be copied as blocks.
    static constexpr bool kMightContainPPtr = false;
};

// Mirrors the memory of the managed Vector2, so a pointer into a managed object can be used as a
// pointer to this struct. Adding a member or changing the order would shift what is read and
// written in place.
struct ScriptVector2
{
    float x, y;
    DECLARE_SERIALIZE_NO_PPTR(Vector2f)
};

struct ScriptVector4
{
    float x, y, z, w;
    DECLARE_SERIALIZE_NO_PPTR(Vector4f)
};

// Centre and extent follow each other as two 12-byte vectors, 24 bytes in all, which must match
// the managed Bounds.
struct ScriptBounds
{
    Vector3f m_Center;
    Vector3f m_Extent;
    DECLARE_SERIALIZE_NO_PPTR(AABB)
};

// The colour travels as one 32-bit integer instead of four separate bytes, so a single field or
// array element takes exactly four bytes.
struct ScriptColor32
{
    UInt32 rgba;  // the four bytes in memory order
    DECLARE_SERIALIZE_NO_PPTR(ColorRGBA)
};

struct ScriptBitField
{
    UInt32 m_Bits;
    DECLARE_SERIALIZE_NO_PPTR(BitField)
};

// An element of a reference array: the instance ID, stored as a file reference.
struct ScriptReference
{
    SInt32 instanceID = 0;
    DECLARE_SERIALIZE(PPtr<Object>)
};

// The order of the calls is the order of the values in the stream, here x and then y. The names
// matter to the type tree, so neither can change without changing the stored format.
template <class TransferFunction>
void ScriptVector2::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
}

template <class TransferFunction>
void ScriptVector4::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(w, "w");
}

template <class TransferFunction>
void ScriptBounds::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Center, "m_Center");
    transfer.Transfer(m_Extent, "m_Extent");
}

template <class TransferFunction>
void ScriptColor32::Transfer(TransferFunction& transfer)
{
    transfer.TransferWithTypeString(rgba, "rgba", "UInt32");
}

template <class TransferFunction>
void ScriptBitField::Transfer(TransferFunction& transfer)
{
    transfer.TransferWithTypeString(m_Bits, "m_Bits", "UInt32");
}

// Only the instance ID passes through here. Turning it into a managed object is left to
// TransferReferenceArray, which knows the element class to check against.
template <class TransferFunction>
void ScriptReference::Transfer(TransferFunction& transfer)
{
    transfer.TransferPPtr(instanceID);
}

// In-place access and the block copies between managed arrays and native vectors rely on these
// sizes. ClassifyValueType makes the matching check on the managed side at run time.
static_assert(sizeof(ScriptVector2) == 8 && sizeof(Vector3f) == 12 && sizeof(ScriptVector4) == 16);
static_assert(sizeof(Rectf) == 16 && sizeof(Quaternionf) == 16 && sizeof(Matrix4x4f) == 64);
static_assert(sizeof(ScriptBounds) == 24 && sizeof(ColorRGBAf) == 16 && sizeof(ScriptColor32) == 4);

// How a managed type is stored.
enum class StoredKind
{
    kNone,             // not persistent
    kUnsupportedEnum,  // not persistent, reported
    kBool,
    kUInt8,            // byte and enums based on byte
    kInt,              // int and enums based on int
    kFloat,
    kDouble,
    kString,
    kVector2,
    kVector3,
    kVector4,
    kRect,
    kQuaternion,
    kMatrix4x4,
    kBounds,
    kColor,
    kColor32,
    kLayerMask,
    kReference,        // an engine object
    kRectOffset,
    kGUIStyle,
    kAnimationCurve,
    kGradient,
    kClass,            // a nested class, walked by the nested-class rule
    kArray             // an array or list, walked by the array rule
};

// The class is null for the primitive kinds, which need none. For kArray it is the array class or
// the generic class itself, not the element class.
struct StoredType
{
    StoredKind kind = StoredKind::kNone;
    MonoClass* klass = nullptr;
};

// Takes ownership of the attribute info and frees it, so callers pass the result of a
// mono_custom_attrs_from call directly and must not use it again. A null attribute class gives
// false, but the info is still freed.
bool HasAttribute(MonoCustomAttrInfo* attributes, MonoClass* attributeClass)
{
    if (attributes == nullptr)
        return false;
    const bool found = attributeClass != nullptr && mono_custom_attrs_has_attr(attributes, attributeClass);
    mono_custom_attrs_free(attributes);
    return found;
}

// The class itself carries SerializePrivateVariables (base classes are not asked).
bool ClassSerializesPrivateFields(MonoClass* klass, const CommonScriptingClasses& common)
{
    return HasAttribute(mono_custom_attrs_from_class(klass), common.serializePrivateVariables);
}

// Builds the type-tree name of a reference to a managed class; a class named Transform gives
// "PPtr<$Transform>".
std::string ReferenceTypeName(MonoClass* klass)
{
    return std::string("PPtr<$") + mono_class_get_name(klass) + ">";
}

// Recognises the known engine structs by class identity and enums by their underlying type. Any
// other struct gets kNone and its field is skipped.
StoredType ClassifyValueType(MonoClass* klass, const CommonScriptingClasses& common, bool element)
{
    struct MathType
    {
        MonoClass* klass;
        StoredKind kind;
        size_t nativeSize;
    };
    // The native size stands beside the class so that one loop can match and verify. Bounds is
    // listed even for elements, with kNone, so the lookup ends at its row.
    const MathType mathTypes[] = {
        {common.vector2, StoredKind::kVector2, sizeof(ScriptVector2)},
        {common.vector3, StoredKind::kVector3, sizeof(Vector3f)},
        {common.vector4, StoredKind::kVector4, sizeof(ScriptVector4)},
        {common.rect, StoredKind::kRect, sizeof(Rectf)},
        {common.quaternion, StoredKind::kQuaternion, sizeof(Quaternionf)},
        {common.matrix4x4, StoredKind::kMatrix4x4, sizeof(Matrix4x4f)},
        {common.bounds, element ? StoredKind::kNone : StoredKind::kBounds, sizeof(ScriptBounds)},
        {common.color, StoredKind::kColor, sizeof(ColorRGBAf)},
        {common.color32, StoredKind::kColor32, sizeof(ScriptColor32)},
        {common.layerMask, StoredKind::kLayerMask, sizeof(ScriptBitField)},
    };
    for (const MathType& math : mathTypes)
    {
        if (klass != math.klass)
            continue;
        // The values are read and written in place: a managed layout of another size is never
        // treated as the native one.
        const bool sameLayout = mono_class_value_size(klass, nullptr) == static_cast<int32_t>(math.nativeSize);
        // A mismatch drops the field instead of failing. If the managed Vector3 took 16 bytes
        // instead of 12, for instance, the kind would become kNone and no Vector3 would be stored.
        return {sameLayout ? math.kind : StoredKind::kNone, klass};
    }
    if (!mono_class_is_enum(klass))
        return {};
    // An enum is stored as its underlying integer: one based on byte takes the byte path and one
    // based on int the int path. An enum based on short, for example, becomes kUnsupportedEnum, so
    // that the skipped field is at least reported.
    switch (mono_type_get_type(mono_class_enum_basetype(klass)))
    {
        case MONO_TYPE_U1:
            return {StoredKind::kUInt8, klass};
        case MONO_TYPE_I4:
            return {StoredKind::kInt, klass};
        default:
            return {StoredKind::kUnsupportedEnum, klass};
    }
}

// element: the class is an array's element class (curves and gradients are stored only as fields).
StoredType ClassifyClass(MonoClass* klass, const CommonScriptingClasses& common, bool element)
{
    // The order of the tests matters, since whatever matches none of them ends up as kClass.
    // Delegates are classes too and have to be turned away before that.
    if (common.multicastDelegate != nullptr && mono_class_is_subclass_of(klass, common.multicastDelegate, false))
        return {};
    // A class with an engine class ID is stored as a reference to a separate object. Testing this
    // before the fallback keeps the walker from storing the fields of such an object inside the
    // script that points to it.
    if (ManagedClassToClassID(klass) != -1)
        return {StoredKind::kReference, klass};
    if (klass == common.rectOffset)
        return {StoredKind::kRectOffset, klass};
    if (klass == common.guiStyle)
        return {StoredKind::kGUIStyle, klass};
    if (klass == common.animationCurve)
        return {element ? StoredKind::kNone : StoredKind::kAnimationCurve, klass};
    if (klass == common.gradient)
        return {element ? StoredKind::kNone : StoredKind::kGradient, klass};
    return {StoredKind::kClass, klass};
}

// element: the type is an array's element type (no doubles, bounds, curves, gradients or nested
// arrays).
StoredType Classify(MonoType* type, const CommonScriptingClasses& common, bool element)
{
    // Types without a case, such as multidimensional arrays, System.Object or short, fall to the
    // default and are not persistent.
    switch (mono_type_get_type(type))
    {
        case MONO_TYPE_BOOLEAN:
            return {StoredKind::kBool, nullptr};
        case MONO_TYPE_U1:
            return {StoredKind::kUInt8, nullptr};
        case MONO_TYPE_I4:
            return {StoredKind::kInt, nullptr};
        case MONO_TYPE_R4:
            return {StoredKind::kFloat, nullptr};
        case MONO_TYPE_R8:
            return {element ? StoredKind::kNone : StoredKind::kDouble, nullptr};
        case MONO_TYPE_STRING:
            return {StoredKind::kString, mono_class_from_mono_type(type)};
        case MONO_TYPE_VALUETYPE:
            return ClassifyValueType(mono_class_from_mono_type(type), common, element);
        case MONO_TYPE_CLASS:
            return ClassifyClass(mono_class_from_mono_type(type), common, element);
        // Every generic instance is provisionally an array, including ones that are not lists.
        // TransferArrayField later turns away all but the core library's List, so a Dictionary
        // field is skipped there.
        case MONO_TYPE_GENERICINST:
        case MONO_TYPE_SZARRAY:
            return {element ? StoredKind::kNone : StoredKind::kArray, mono_class_from_mono_type(type)};
        default:
            return {};
    }
}

// A class of the game's assemblies marked Serializable; array elements must also be concrete.
bool IsSerializableScriptClass(MonoClass* klass, bool element)
{
    // Being marked Serializable is not enough: core library classes often carry the mark too, so
    // the image must also belong to an assembly registered with the MonoManager. Without a manager
    // nothing qualifies.
    const uint32_t flags = mono_class_get_flags(klass);
    if ((flags & MONO_TYPE_ATTR_SERIALIZABLE) == 0 || (element && (flags & MONO_TYPE_ATTR_ABSTRACT) != 0))
        return false;
    MonoImage* image = mono_class_get_image(klass);
    if (image == mono_get_corlib())
        return false;
    MonoManager* manager = GetMonoManagerIfExists();
    return manager != nullptr && manager->GetAssemblyIndexOfImage(image) != -1;
}

bool IsCoreLibraryList(MonoClass* klass)
{
    // The name alone could belong to a script's own generic class. Requiring the core library
    // image makes sure the private fields looked up later are those of the real List.
    return std::strcmp(mono_class_get_name(klass), "List`1") == 0 && mono_class_get_image(klass) == mono_get_corlib();
}

void ReportUnsupportedEnum(const char* fieldName)
{
    ErrorString(FormatString("Unsupported enum type: %s", fieldName));
}

MonoObject* GetObjectField(MonoObject* holder, MonoClassField* field)
{
    // A null holder is normal in a type-tree walk without an object. It reads as a null field, so
    // the callers need no case of their own.
    if (holder == nullptr)
        return nullptr;
    MonoObject* value = nullptr;
    mono_field_get_value(holder, field, &value);
    return value;
}

// For a field of reference type, mono_field_set_value takes the object pointer itself and not the
// address of a variable holding it. It also informs the garbage collector of the store, which a
// plain write through the field's offset would not do.
void SetObjectField(MonoObject* holder, MonoClassField* field, void* value)
{
    if (holder != nullptr)
        mono_field_set_value(holder, field, value);
}

// A new object of the class with its parameterless constructor run (when it has one); an
// exception in the constructor is logged and leaves the object as it is.
MonoObject* CreateDefaultObject(MonoClass* klass)
{
    MonoObject* object = NewManagedObject(klass);
    ScriptingManager* manager = GetScriptingManagerIfExists();
    if (object == nullptr || manager == nullptr)
        return object;
    // Base classes are excluded from the search because a constructor found there would initialise
    // only the base part of the object. A class without its own parameterless constructor
    // therefore stays zero-initialised.
    const int filter = kScriptingMethodInstanceOnly | kScriptingMethodNoParameters | kScriptingMethodNoBaseClasses;
    if (ScriptingMethod* constructor = manager->GetMethodRegistry().GetMethod(klass, ".ctor", filter))
    {
        ScriptingInvocationNoArgs invocation(constructor);
        invocation.target = object;
        invocation.Invoke();
    }
    return object;
}

// The object in the field, created and stored there when the field is null.
MonoObject* GetOrCreateObjectField(MonoObject* holder, MonoClassField* field, MonoClass* klass)
{
    if (holder == nullptr)
        return nullptr;
    MonoObject* value = GetObjectField(holder, field);
    if (value == nullptr)
    {
        value = CreateDefaultObject(klass);
        // The new object is stored at once, so the field keeps it alive while its contents are
        // being filled. If creation failed, null is stored and returned.
        SetObjectField(holder, field, value);
    }
    return value;
}

// Invoked after the native style has been overwritten from outside managed code. A missing object
// or method makes it do nothing.
void CallGUIStyleApply(MonoObject* style, const CommonScriptingClasses& common)
{
    if (style == nullptr || common.guiStyleApply == nullptr)
        return;
    ScriptingInvocationNoArgs invocation(common.guiStyleApply);
    invocation.target = style;
    invocation.Invoke();
}

// Always true because a RectOffset holds no references. The remap loop of TransferStyleValueArray
// therefore skips every RectOffset element.
bool SameReferences(const RectOffset&, const RectOffset&)
{
    return true;
}

// Compares only the backgrounds of the states and the font, the references that remapping can
// change. Differences in other members do not count, so this is no general equality test.
bool SameReferences(const GUIStyle& a, const GUIStyle& b)
{
    for (int i = 0; i < GUIStyle::kStateCount; ++i)
    {
        if (a.m_States[i].m_Background != b.m_States[i].m_Background)
            return false;
    }
    return a.m_Font == b.m_Font;
}

// The script instances whose fields this thread is reading, outermost first. On the loading
// thread a behaviour is reachable by nobody else until its read ends, so a reference back to one
// of them (a cycle of scripts, or a script naming itself) is resolved from here.
thread_local std::vector<MonoObject*> tInstancesBeingRead;

// The wrapper of the object an instance ID names, or null. On the loading thread the object is
// looked up under the object-identifier map's lock and read from its file when it is not loaded.
MonoObject* WrapperForInstanceID(int instanceID, bool threaded)
{
    if (instanceID == 0)
        return nullptr;
    // Outside a threaded read the reference is resolved through PPtr, without the stack of
    // instances or the explicit locking used below.
    if (!threaded)
        return GetManagedWrapper(PPtr<Object>::FromInstanceID(instanceID).Get());
    // This lookup comes first because an instance still being read may not be found by the steps
    // after it. If script 10 refers to script 20, which refers back to 10, the stack holds both
    // while 20 is read, and ID 10 is answered from here.
    for (MonoObject* instance : tInstancesBeingRead)
    {
        if (GetManagedObjectInstanceID(instance) == instanceID)
            return instance;
    }
    Object* object = Object::IDToPointerLocked(instanceID);
    if (object == nullptr)
    {
        PersistentManager& persistent = GetPersistentManager();
        // An object whose read is under way is never read a second time.
        object = persistent.IsThreadLoadedOrLoading(instanceID) ? persistent.PeekThreadLoadedObject(instanceID)
                                                               : persistent.LoadObjectThreaded(instanceID);
    }
    // The wrapper is fetched under the map's lock because other threads can be working with the
    // object at the same time. The lock is taken only now, after any loading, so it is not held by
    // this function while a file is read.
    LockObjectIDMap();
    MonoObject* wrapper = GetManagedWrapper(object);
    UnlockObjectIDMap();
    return wrapper;
}

// The wrapper for a reference field or element of class klass: an object of another class is
// reported and gives null, so the field never holds a value of the wrong type.
MonoObject* WrapperForReference(int instanceID, MonoClass* klass, const char* fieldName, bool threaded)
{
    MonoObject* wrapper = WrapperForInstanceID(instanceID, threaded);
    // mono_object_isinst also accepts classes derived from klass, so a field of a base type can
    // hold any subclass. A null wrapper is passed on without a report, since an empty reference is
    // valid.
    if (wrapper != nullptr && mono_object_isinst(wrapper, klass) == nullptr)
    {
        ErrorString(FormatString("The object stored for the field '%s' is a %s, not a %s: the field is left empty", fieldName,
                                 mono_class_get_name(mono_object_get_class(wrapper)), mono_class_get_name(klass)));
        return nullptr;
    }
    return wrapper;
}

// The state of one array or list field.
struct ScriptArrayContext
{
    // Replace updates this pointer together with the managed field, so code that runs after it
    // must not keep using an earlier copy.
    MonoArray* array = nullptr;           // the array, or the list's backing array; may be null
    // For T[] and for List<T> alike this is T, so the element code does not need to know which of
    // the two it serves.
    MonoClass* elementClass = nullptr;
    MonoObject* holder = nullptr;         // the object that holds the field (null in a type-tree walk without object)
    MonoClassField* field = nullptr;
    MonoObject* list = nullptr;           // the list object; null for a plain array
    MonoClassField* listItemsField = nullptr;
    // Points straight at the count inside the managed list, so assigning through it changes the
    // list. It is set whenever list is set.
    SInt32* listCount = nullptr;          // the list's element count; null for a plain array
    UInt8 elementSerializePrivate = 0;
    SInt32 depth = 0;                     // of the elements

    // The elements in use: the list's count (never more than the backing array holds) or the
    // array's length.
    SInt32 Count() const
    {
        // A list's backing array is usually longer than the list. With a capacity of 8 and a count
        // of 3 the result is 3; a count of 5 over an array of 4 gives 4, and a negative count
        // gives 0, so an index below the result stays inside the array.
        const SInt32 length = array != nullptr ? static_cast<SInt32>(mono_array_length(array)) : 0;
        if (listCount == nullptr)
            return length;
        return *listCount < 0 ? 0 : (*listCount < length ? *listCount : length);
    }

    // Makes a new array of exactly count elements the field's value (a list's backing array,
    // with its count set).
    MonoArray* Replace(uintptr_t count)
    {
        // On failure the old array stays in the field and null is returned, which callers have to
        // check. A new list array has no spare capacity: replacing with 5 elements gives a length
        // and a count of 5. Elements of a reference type start as null.
        MonoArray* created = mono_array_new(mono_domain_get(), elementClass, count);
        if (created == nullptr)
            return nullptr;
        array = created;
        if (list != nullptr)
        {
            mono_field_set_value(list, listItemsField, created);
            *listCount = static_cast<SInt32>(count);
        }
        else
            SetObjectField(holder, field, created);
        return created;
    }
};

// One template serves all transfer functions, and the constants below choose the parts that apply.
// Because the field selection is shared code, the type tree and the binary data follow the same
// rules.
template <class TransferFunction>
class ScriptFieldWalker
{
public:
    ScriptFieldWalker(TransferFunction& transfer, const CommonScriptingClasses& common) : m_Transfer(transfer), m_Common(common) {}

    // False when the nesting limit ended the object's walk.
    bool Walk(const ScriptFieldContext& context)
    {
        // Base classes are walked before the class itself, so for C : B : MonoBehaviour the fields
        // of B precede those of C. The recursion stops at the engine's script base classes and
        // System.Object, whose fields are not script data.
        MonoClass* parent = mono_class_get_parent(context.scriptClass);
        if (parent != nullptr && parent != m_Common.monoBehaviour && parent != m_Common.scriptableObject &&
            parent != m_Common.systemObject)
        {
            ScriptFieldContext base = context;
            base.scriptClass = parent;
            // Recomputed for every class in the chain, because the attribute on a derived class
            // does not expose the private fields of its base, nor the other way round.
            base.serializePrivate = ClassSerializesPrivateFields(parent, m_Common);
            if (!Walk(base))
                return false;
        }
        void* iterator = nullptr;
        // mono_class_get_fields returns only the fields declared by this class, in metadata order,
        // which is why the base classes need their own walk.
        while (MonoClassField* field = mono_class_get_fields(context.scriptClass, &iterator))
        {
            if (!TransferField(context, field))
                return false;
        }
        return true;
    }

private:
    // Used with if constexpr, these constants remove branches at compile time. Calls that only one
    // transfer function offers, such as GetCachedReader on the reader, therefore never have to
    // compile for the others.
    static constexpr bool kTypeTree = std::is_same_v<TransferFunction, TypeTreeTransfer>;
    static constexpr bool kRemap = std::is_same_v<TransferFunction, PPtrRemapTransfer>;
    static constexpr bool kReading = TransferFunction::IsReading();
    static constexpr bool kWriting = TransferFunction::IsWriting();

    // Decides how references are resolved: on the loading thread through the locked lookups,
    // otherwise through PPtr. It is false for every transfer that does not read.
    bool IsThreadedRead() const { return kReading && (m_Transfer.GetFlags() & kThreadedSerialization) != 0; }

    // Relies on scriptClass being the class that declares the field, which Walk ensures by
    // switching it at each level. The attribute lookup needs the declaring class, and
    // serializePrivate belongs to that class as well.
    bool IsPersistent(const ScriptFieldContext& context, MonoClassField* field) const
    {
        const uint32_t flags = mono_field_get_flags(field);
        if ((flags & kFieldNotStoredMask) != 0)
            return false;
        const uint32_t access = flags & kFieldAccessMask;
        // Private, assembly and family-or-assembly are the odd access values 1, 3 and 5; family is
        // 4 and needs its own comparison, while public is 6. A private field is thus hidden and
        // needs SerializeField or the class attribute, whereas a public one passes without either.
        const bool hidden = (access & 1) != 0 || access == MONO_FIELD_ATTR_FAMILY;
        return !hidden || context.serializePrivate != 0 ||
               HasAttribute(mono_custom_attrs_from_field(context.scriptClass, field), m_Common.serializeField);
    }

    // False ends the walk of the context's object.
    bool TransferField(const ScriptFieldContext& context, MonoClassField* field)
    {
        if (!IsPersistent(context, field))
            return true;
        MonoType* type = mono_field_get_type(field);
        const char* name = mono_field_get_name(field);
        const StoredType stored = Classify(type, m_Common, false);
        // Only a nested class can end the walk of the object, through the nesting limit. Fields
        // that are skipped return true, so the fields after them are still transferred.
        switch (stored.kind)
        {
            case StoredKind::kNone:
                return true;
            case StoredKind::kUnsupportedEnum:
                ReportUnsupportedEnum(name);
                return true;
            case StoredKind::kClass:
                return TransferNestedObjectField(context, field, stored.klass, name);
            case StoredKind::kArray:
                TransferArrayField(context, field, type, stored.klass, name);
                return true;
            case StoredKind::kString:
                TransferStringField(context.instance, field, name);
                return true;
            case StoredKind::kReference:
                TransferReferenceField(context.instance, field, stored.klass, name);
                return true;
            case StoredKind::kRectOffset:
                TransferStyleValueField<RectOffset>(context.instance, field, stored.klass, name);
                return true;
            case StoredKind::kGUIStyle:
                TransferStyleValueField<GUIStyle>(context.instance, field, stored.klass, name);
                return true;
            case StoredKind::kAnimationCurve:
                TransferStyleValueField<AnimationCurve>(context.instance, field, stored.klass, name);
                return true;
            case StoredKind::kGradient:
                TransferStyleValueField<GradientNEW>(context.instance, field, stored.klass, name);
                return true;
            default:
                TransferValueField(context.instance, field, stored.kind, name);
                return true;
        }
    }

    // Only the type tree needs a node around the value, with a name, a type and an address; the
    // other transfers get the bare value. Begin and end must stay paired, or the nodes that follow
    // would be nested in the wrong parent.
    template <class T>
    void TransferBasicValue(T& value, const char* name, const char* typeName, UInt32 metaFlags)
    {
        if constexpr (kTypeTree)
        {
            m_Transfer.BeginTransfer(name, typeName, reinterpret_cast<char*>(&value), metaFlags);
            m_Transfer.TransferBasicData(value);
            m_Transfer.EndTransfer();
        }
        else
            m_Transfer.TransferBasicData(value);
    }

    template <class T>
    void TransferStructValue(T& value, const char* name, UInt32 metaFlags)
    {
        if constexpr (kTypeTree)
        {
            m_Transfer.BeginTransfer(name, T::GetTypeString(), reinterpret_cast<char*>(&value), metaFlags);
            value.Transfer(m_Transfer);
            m_Transfer.EndTransfer();
        }
        else
            value.Transfer(m_Transfer);
    }

    // Values without references, transferred in place in the managed object.
    void TransferValueField(MonoObject* holder, MonoClassField* field, StoredKind kind, const char* name)
    {
        if constexpr (kRemap)
            return;
        // The type-tree walk of an element class has no object: its values come from here.
        alignas(16) char scratch[sizeof(Matrix4x4f)] = {};
        // The field offset reported by Mono counts from the start of the object, header included,
        // so it is added to the object pointer directly. The scratch buffer is as large as a
        // Matrix4x4f, 64 bytes, the largest type handled below.
        char* address = holder != nullptr ? reinterpret_cast<char*>(holder) + mono_field_get_offset(field) : scratch;
        const UInt32 flags = kManagedFieldFlag;
        switch (kind)
        {
            case StoredKind::kBool:
                TransferBasicValue(*reinterpret_cast<bool*>(address), name, "UInt8", flags | kBoolFlag);
                // A single byte is followed by an alignment step so that the next field starts
                // aligned. Reader and writer share this line, which keeps their positions in step.
                m_Transfer.Align();
                break;
            case StoredKind::kUInt8:
                TransferBasicValue(*reinterpret_cast<UInt8*>(address), name, "UInt8", flags);
                m_Transfer.Align();
                break;
            case StoredKind::kInt:
                TransferBasicValue(*reinterpret_cast<SInt32*>(address), name, "int", flags);
                break;
            case StoredKind::kFloat:
                TransferBasicValue(*reinterpret_cast<float*>(address), name, "float", flags);
                break;
            case StoredKind::kDouble:
                TransferBasicValue(*reinterpret_cast<double*>(address), name, "double", flags);
                break;
            case StoredKind::kVector2:
                TransferStructValue(*reinterpret_cast<ScriptVector2*>(address), name, flags | kVectorFlag);
                break;
            case StoredKind::kVector3:
                TransferStructValue(*reinterpret_cast<Vector3f*>(address), name, flags | kVectorFlag);
                break;
            case StoredKind::kVector4:
                TransferStructValue(*reinterpret_cast<ScriptVector4*>(address), name, flags | kVectorFlag);
                break;
            case StoredKind::kQuaternion:
                TransferStructValue(*reinterpret_cast<Quaternionf*>(address), name, flags | kVectorFlag);
                break;
            case StoredKind::kRect:
                TransferStructValue(*reinterpret_cast<Rectf*>(address), name, flags);
                break;
            case StoredKind::kMatrix4x4:
                TransferStructValue(*reinterpret_cast<Matrix4x4f*>(address), name, flags);
                break;
            case StoredKind::kBounds:
                TransferStructValue(*reinterpret_cast<ScriptBounds*>(address), name, flags);
                break;
            case StoredKind::kColor:
                TransferStructValue(*reinterpret_cast<ColorRGBAf*>(address), name, flags);
                break;
            case StoredKind::kColor32:
                TransferStructValue(*reinterpret_cast<ScriptColor32*>(address), name, flags);
                break;
            case StoredKind::kLayerMask:
                TransferStructValue(*reinterpret_cast<ScriptBitField*>(address), name, flags);
                break;
            default:
                break;
        }
    }

    // The text is converted to UTF-8 for writing and back after reading. A local std::string
    // stands between, so the transfer function never touches managed memory.
    void TransferStringField(MonoObject* holder, MonoClassField* field, const char* name)
    {
        if constexpr (kRemap)
            return;
        std::string text;
        if constexpr (kWriting)
            text = ManagedStringToUtf8(reinterpret_cast<MonoString*>(GetObjectField(holder, field)));
        m_Transfer.Transfer(text, name, kManagedFieldFlag);
        if constexpr (kReading)
            SetObjectField(holder, field, CreateManagedStringFromStd(text));
    }

    // The stream holds an object reference, not the object's contents. Reading always assigns the
    // field, even with null, while remapping assigns it only when the ID changed, so untouched
    // references keep their wrapper.
    void TransferReferenceField(MonoObject* holder, MonoClassField* field, MonoClass* klass, const char* name)
    {
        SInt32 instanceID = GetManagedObjectInstanceID(GetObjectField(holder, field));
        if constexpr (kTypeTree)
        {
            // The node is opened by hand because its type name is built from the managed class of
            // the field.
            m_Transfer.BeginTransfer(name, ReferenceTypeName(klass).c_str(), nullptr, kManagedFieldFlag);
            m_Transfer.TransferPPtr(instanceID);
            m_Transfer.EndTransfer();
            return;
        }
        const SInt32 previous = instanceID;
        m_Transfer.TransferPPtr(instanceID);
        if (kReading || (kRemap && instanceID != previous))
            SetObjectField(holder, field, WrapperForReference(instanceID, klass, name, IsThreadedRead()));
    }

    // A RectOffset, GUIStyle, AnimationCurve or Gradient: the native value its managed object owns.
    template <class Native>
    void TransferStyleValueField(MonoObject* holder, MonoClassField* field, MonoClass* klass, const char* name)
    {
        // The format has no mark for a null value, so an empty field receives a default object,
        // also when writing or remapping.
        MonoObject* object = GetOrCreateObjectField(holder, field, klass);
        Native* native = GetWrappedNativeValue<Native>(object);
        Native scratch;
        // Without a native value the transfer still runs on a default one. A read then consumes
        // its bytes and a write produces them, so the fields that follow stay at the right
        // position.
        Native& value = native != nullptr ? *native : scratch;
        if constexpr (kTypeTree)
        {
            m_Transfer.BeginTransfer(name, Native::GetTypeString(), nullptr, kManagedFieldFlag);
            value.Transfer(m_Transfer);
            m_Transfer.EndTransfer();
        }
        else if constexpr (kRemap)
        {
            // Of the style values only GUIStyle is remapped; the other types fall through without
            // being transferred. Apply is called only if a background or the font really changed.
            if constexpr (std::is_same_v<Native, GUIStyle>)
            {
                const GUIStyle previous = value;
                value.Transfer(m_Transfer);
                if (!SameReferences(previous, value))
                    CallGUIStyleApply(object, m_Common);
            }
        }
        else
        {
            value.Transfer(m_Transfer);
            if constexpr (kReading && std::is_same_v<Native, GUIStyle>)
                CallGUIStyleApply(object, m_Common);
        }
    }

    // Transfers the fields of a nested object inline, without a null mark or a class name in the
    // stream. The result is false only at the nesting limit; the result of the child's own walk is
    // ignored, so a limit reached deeper down does not stop this object's remaining fields.
    bool TransferNestedObjectField(const ScriptFieldContext& context, MonoClassField* field, MonoClass* klass, const char* name)
    {
        // A field of the class being walked is skipped rather than followed, since each new object
        // would otherwise need another one. Cycles through several classes are ended by the depth
        // limit instead.
        if (klass == context.scriptClass)
            return true;
        // The script instance has depth 0, so nested objects reach depth 8. When an object at
        // depth 8 has a field of another class, 8 > 7 holds and the rest of that object's fields
        // are dropped too. This test comes before the Serializable test, so an unmarked class also
        // ends the walk here.
        if (context.depth > kMaxNestingDepth)
            return false;
        if (!IsSerializableScriptClass(klass, false))
            return true;
        MonoObject* child = GetOrCreateObjectField(context.instance, field, klass);
        // The type tree describes the class and can go on without an object. For the other
        // transfers there is nothing to walk once creation has failed.
        if (child == nullptr && !kTypeTree)
            return true;
        ScriptFieldContext childContext = context;
        childContext.instance = child;
        childContext.scriptClass = klass;
        childContext.serializePrivate = ClassSerializesPrivateFields(klass, m_Common);
        childContext.depth = context.depth + 1;
        if constexpr (kTypeTree)
            m_Transfer.BeginTransfer(name, mono_class_get_name(klass), nullptr, kManagedFieldFlag);
        Walk(childContext);
        if constexpr (kTypeTree)
            m_Transfer.EndTransfer();
        return true;
    }

    // First decides whether the element type can be stored at all, and only then touches the
    // object. A field of an unsupported type is thus left as it is, without a list being created
    // in it.
    void TransferArrayField(const ScriptFieldContext& context, MonoClassField* field, MonoType* type, MonoClass* fieldClass,
                            const char* name)
    {
        ScriptArrayContext array;
        array.holder = context.instance;
        array.field = field;
        array.depth = context.depth + 1;
        MonoClassField* listSizeField = nullptr;
        if (mono_type_get_type(type) == MONO_TYPE_GENERICINST)
        {
            if (!IsCoreLibraryList(fieldClass))
                return;
            // The list is accessed through its private fields instead of its methods, so its
            // elements can be handled like those of a plain array. If either name is not found,
            // the field is skipped.
            array.listItemsField = mono_class_get_field_from_name(fieldClass, "_items");
            listSizeField = mono_class_get_field_from_name(fieldClass, "_size");
            if (array.listItemsField == nullptr || listSizeField == nullptr)
                return;
            // The backing field has the type T[], so its element class is the T of the list.
            array.elementClass = mono_class_get_element_class(mono_class_from_mono_type(mono_field_get_type(array.listItemsField)));
        }
        else
            array.elementClass = mono_class_get_element_class(fieldClass);

        const StoredType element = Classify(mono_class_get_type(array.elementClass), m_Common, true);
        switch (element.kind)
        {
            case StoredKind::kNone:
                return;
            case StoredKind::kUnsupportedEnum:
                ReportUnsupportedEnum(name);
                return;
            case StoredKind::kClass:
                // At the nesting limit only this field is skipped, unlike a single nested object,
                // which ends the walk of its holder.
                if (context.depth > kMaxNestingDepth || !IsSerializableScriptClass(element.klass, true))
                    return;
                break;
            default:
                break;
        }

        if (listSizeField != nullptr)
        {
            array.list = GetOrCreateObjectField(context.instance, field, fieldClass);
            if (array.list != nullptr)
            {
                // A null list has just been replaced by an empty one, whereas a null plain array
                // stays null here and counts as having no elements.
                array.array = reinterpret_cast<MonoArray*>(GetObjectField(array.list, array.listItemsField));
                array.listCount = reinterpret_cast<SInt32*>(reinterpret_cast<char*>(array.list) + mono_field_get_offset(listSizeField));
            }
        }
        else
            array.array = reinterpret_cast<MonoArray*>(GetObjectField(context.instance, field));
        if (!kTypeTree && context.instance == nullptr)
            return;

        const UInt32 flags = kManagedFieldFlag;
        switch (element.kind)
        {
            case StoredKind::kBool:
                // Bools travel as UInt8 because std::vector<bool> packs its elements into bits and
                // offers no bytes to copy from or into.
                TransferValueArray<UInt8>(array, name, flags | kBoolFlag, true);
                break;
            case StoredKind::kUInt8:
                TransferValueArray<UInt8>(array, name, flags, true);
                break;
            case StoredKind::kInt:
                TransferValueArray<SInt32>(array, name, flags, false);
                break;
            case StoredKind::kFloat:
                TransferValueArray<float>(array, name, flags, false);
                break;
            case StoredKind::kVector2:
                TransferValueArray<ScriptVector2>(array, name, flags, false);
                break;
            case StoredKind::kVector3:
                TransferValueArray<Vector3f>(array, name, flags, false);
                break;
            case StoredKind::kVector4:
                TransferValueArray<ScriptVector4>(array, name, flags, false);
                break;
            case StoredKind::kQuaternion:
                TransferValueArray<Quaternionf>(array, name, flags, false);
                break;
            case StoredKind::kRect:
                TransferValueArray<PlainValue<Rectf>>(array, name, flags, false);
                break;
            case StoredKind::kMatrix4x4:
                TransferValueArray<PlainValue<Matrix4x4f>>(array, name, flags, false);
                break;
            case StoredKind::kColor:
                TransferValueArray<PlainValue<ColorRGBAf>>(array, name, flags, false);
                break;
            case StoredKind::kColor32:
                TransferValueArray<ScriptColor32>(array, name, flags, false);
                break;
            case StoredKind::kLayerMask:
                TransferValueArray<ScriptBitField>(array, name, flags, false);
                break;
            case StoredKind::kString:
                TransferStringArray(array, name, flags);
                break;
            case StoredKind::kReference:
                TransferReferenceArray(array, name, flags);
                break;
            case StoredKind::kRectOffset:
                TransferStyleValueArray<RectOffset>(array, name, flags);
                break;
            case StoredKind::kGUIStyle:
                TransferStyleValueArray<GUIStyle>(array, name, flags);
                break;
            case StoredKind::kClass:
                TransferObjectArray(array, name);
                break;
            default:
                break;
        }
    }

    // Elements whose managed layout is the native one, copied as one block.
    template <class Element>
    void TransferValueArray(ScriptArrayContext& array, const char* name, UInt32 metaFlags, bool align)
    {
        if constexpr (kRemap)
            return;
        // The values pass through a native vector, so the transfer function can treat them like
        // any other vector. A null array is written as an empty one and therefore comes back as an
        // array of length 0.
        std::vector<Element> values;
        if constexpr (kWriting)
        {
            values.resize(static_cast<size_t>(array.Count()));
            // The test for empty also covers a null array, whose count is 0, so no element address
            // is taken from it.
            if (!values.empty())
                std::memcpy(values.data(), mono_array_addr_with_size(array.array, sizeof(Element), 0), values.size() * sizeof(Element));
        }
        m_Transfer.Transfer(values, name, metaFlags);
        if (align)
            m_Transfer.Align();
        if constexpr (kReading)
        {
            MonoArray* created = array.Replace(values.size());
            if (created == nullptr || values.empty())
                return;
            char* first = mono_array_addr_with_size(created, sizeof(Element), 0);
            // A plain memory copy is enough because these elements hold no managed references, so
            // the garbage collector need not learn of the writes.
            std::memcpy(first, values.data(), values.size() * sizeof(Element));
            // A stored bool is any byte; the managed one is 0 or 1.
            if ((metaFlags & kBoolFlag) != 0)
            {
                for (size_t i = 0; i < values.size(); ++i)
                    first[i] = first[i] != 0 ? 1 : 0;
            }
        }
    }

    void TransferStringArray(ScriptArrayContext& array, const char* name, UInt32 metaFlags)
    {
        if constexpr (kRemap)
            return;
        std::vector<std::string> values;
        if constexpr (kWriting)
        {
            const SInt32 count = array.Count();
            values.reserve(static_cast<size_t>(count));
            for (SInt32 i = 0; i < count; ++i)
                values.push_back(ManagedStringToUtf8(mono_array_get(array.array, MonoString*, i)));
        }
        m_Transfer.Transfer(values, name, metaFlags);
        if constexpr (kReading)
        {
            MonoArray* created = array.Replace(values.size());
            // Strings are managed references, so they are set one at a time through
            // mono_array_setref, which informs the garbage collector. A failed allocation ends the
            // loop before its first pass.
            for (size_t i = 0; created != nullptr && i < values.size(); ++i)
                mono_array_setref(created, i, CreateManagedStringFromStd(values[i]));
        }
    }

    void TransferReferenceArray(ScriptArrayContext& array, const char* name, UInt32 metaFlags)
    {
        // The vector is described by hand, since ScriptReference has one fixed type name while the
        // tree must name the actual element class. One data node stands for all elements, so the
        // array itself is not looked at.
        if constexpr (kTypeTree)
        {
            SInt32 instanceID = 0;
            m_Transfer.BeginTransfer(name, "vector", nullptr, metaFlags);
            m_Transfer.BeginArrayTransfer("Array", "Array", kNoTransferFlags);
            m_Transfer.BeginTransfer("data", ReferenceTypeName(array.elementClass).c_str(), nullptr, kNoTransferFlags);
            m_Transfer.TransferPPtr(instanceID);
            m_Transfer.EndTransfer();
            m_Transfer.EndArrayTransfer();
            m_Transfer.EndTransfer();
            return;
        }
        std::vector<ScriptReference> values;
        if constexpr (!kReading)
        {
            const SInt32 count = array.Count();
            values.resize(static_cast<size_t>(count));
            for (SInt32 i = 0; i < count; ++i)
                values[i].instanceID = GetManagedObjectInstanceID(mono_array_get(array.array, MonoObject*, i));
        }
        // Kept for remapping, where the IDs before and after the transfer are compared. When
        // reading it is simply empty.
        const std::vector<ScriptReference> previous = values;
        m_Transfer.Transfer(values, name, metaFlags);
        if constexpr (kReading)
        {
            MonoArray* created = array.Replace(values.size());
            // Replace has already stored the new array in its field, so the array stays reachable
            // while resolving an element loads further objects. An element of the wrong class
            // becomes null, and the others keep their index.
            for (size_t i = 0; created != nullptr && i < values.size(); ++i)
                mono_array_setref(created, i, WrapperForReference(values[i].instanceID, array.elementClass, name, IsThreadedRead()));
        }
        else if constexpr (kRemap)
        {
            for (size_t i = 0; i < values.size(); ++i)
            {
                // Only elements whose ID changed are written. A remap to 0 clears the element,
                // because ID 0 gives a null wrapper.
                if (values[i].instanceID != previous[i].instanceID)
                    mono_array_setref(array.array, i, WrapperForReference(values[i].instanceID, array.elementClass, name, false));
            }
        }
    }

    // RectOffset and GUIStyle elements: their native values pass through a temporary vector
    // (only a GUIStyle holds references, so remapping leaves RectOffsets alone).
    template <class Native>
    void TransferStyleValueArray(ScriptArrayContext& array, const char* name, UInt32 metaFlags)
    {
        std::vector<Native> values;
        if constexpr (!kReading)
        {
            const SInt32 count = array.Count();
            values.resize(static_cast<size_t>(count));
            for (SInt32 i = 0; i < count; ++i)
            {
                // A null element is stored as a default value.
                if (const Native* native = GetWrappedNativeValue<Native>(mono_array_get(array.array, MonoObject*, i)))
                    values[i] = *native;
            }
        }
        if constexpr (kRemap)
        {
            const std::vector<Native> previous = values;
            m_Transfer.Transfer(values, name, metaFlags);
            for (size_t i = 0; i < values.size(); ++i)
            {
                if (SameReferences(previous[i], values[i]))
                    continue;
                MonoObject* element = mono_array_get(array.array, MonoObject*, i);
                // A null element took part as a default value. It gets an object only if remapping
                // gave that value a reference, since there would otherwise be nowhere to put it.
                if (element == nullptr)
                {
                    element = CreateDefaultObject(array.elementClass);
                    mono_array_setref(array.array, i, element);
                }
                if (Native* native = GetWrappedNativeValue<Native>(element))
                    *native = values[i];
                CallGUIStyleApply(element, m_Common);
            }
            return;
        }
        m_Transfer.Transfer(values, name, metaFlags);
        if constexpr (kReading)
        {
            MonoArray* created = array.Replace(values.size());
            for (size_t i = 0; created != nullptr && i < values.size(); ++i)
            {
                MonoObject* element = CreateDefaultObject(array.elementClass);
                // The element goes into the array before it is filled, so it is reachable from
                // managed memory while Apply runs.
                mono_array_setref(created, i, element);
                if (Native* native = GetWrappedNativeValue<Native>(element))
                    *native = values[i];
                if constexpr (std::is_same_v<Native, GUIStyle>)
                    CallGUIStyleApply(element, m_Common);
            }
        }
    }

    // Elements of a serializable class: each walked one level deeper.
    void TransferObjectArray(ScriptArrayContext& array, const char* name)
    {
        // Element contexts start from the element class and the depth already raised by
        // TransferArrayField. The same context is reused for every element, with only the instance
        // changing.
        ScriptFieldContext elementContext;
        elementContext.scriptClass = array.elementClass;
        elementContext.serializePrivate = ClassSerializesPrivateFields(array.elementClass, m_Common);
        elementContext.commonClasses = &m_Common;
        elementContext.depth = array.depth;
        if constexpr (kTypeTree)
        {
            // The element class's fields, without an element object.
            m_Transfer.BeginTransfer(name, mono_class_get_name(array.elementClass), nullptr, kManagedFieldFlag);
            m_Transfer.BeginArrayTransfer("Array", "Array", kNoTransferFlags);
            m_Transfer.BeginTransfer("data", "Generic Mono", nullptr, kNoTransferFlags);
            Walk(elementContext);
            m_Transfer.EndTransfer();
            m_Transfer.EndArrayTransfer();
            m_Transfer.EndTransfer();
            return;
        }
        SInt32 count = array.Count();
        if constexpr (kReading)
        {
            // Object arrays write their own count and walk the elements one after another, because
            // no native element type exists for a vector transfer. The writer puts the same 32-bit
            // count in front.
            m_Transfer.TransferBasicData(count);
            // An element that stores fields takes at least one byte: a count beyond the remaining
            // bytes is corrupt (reported by the reader) and sizes nothing. Elements of a class
            // without stored fields take none, and only their number is bounded.
            if (count > 0 && !StoresAnyBytes(elementContext))
            {
                // With no bytes per element the remaining data says nothing about a plausible
                // count, so a fixed bound applies: 1048576 elements pass, 1048577 are reported and
                // read as none.
                if (count > kMaxEmptyElementCount)
                {
                    ErrorString(FormatString("The list %s of %d elements without fields is corrupted", name, count));
                    count = 0;
                }
            }
            else if (count < 0 || !m_Transfer.GetCachedReader().CheckReadable(static_cast<size_t>(static_cast<UInt32>(count))))
                count = 0;
            PrepareObjectArrayForRead(array, count);
            if (array.array == nullptr)
                return;
        }
        else if constexpr (kWriting)
            m_Transfer.TransferBasicData(count);
        for (SInt32 i = 0; i < count; ++i)
        {
            if constexpr (kReading)
            {
                // Once the reader has run past its data, the remaining elements would be filled
                // from nothing. They keep the state they had before the read.
                if (m_Transfer.GetCachedReader().IsOutOfBounds())
                    break;
            }
            MonoObject* element = mono_array_get(array.array, MonoObject*, i);
            if (element == nullptr)
            {
                // A null element has no representation in the stream, so it is replaced by a
                // default object. This changes the managed array even during a write or a remap.
                element = CreateDefaultObject(array.elementClass);
                mono_array_setref(array.array, i, element);
            }
            elementContext.instance = element;
            if (element != nullptr)
                Walk(elementContext);
        }
    }

    static constexpr SInt32 kMaxEmptyElementCount = 1 << 20;

    // Whether an object of the context's class writes any bytes: its type tree is empty or
    // holds only classes without fields.
    bool StoresAnyBytes(const ScriptFieldContext& context)
    {
        // Builds a throwaway type tree of the element class with the same flags and depth as the
        // real read, so both apply the same field rules and the same nesting limit. The null
        // instance keeps this walk from creating or changing managed objects.
        TypeTree tree;
        TypeTreeTransfer transfer(tree, m_Transfer.GetFlags(), nullptr, 0);
        transfer.BeginTransfer("data", "Generic Mono", nullptr, kNoTransferFlags);
        ScriptFieldContext typeContext = context;
        typeContext.instance = nullptr;
        ScriptFieldWalker<TypeTreeTransfer>(transfer, m_Common).Walk(typeContext);
        transfer.EndTransfer();
        return tree.m_ByteSize != 0;
    }

    // The existing elements stay when the array fits the count read.
    void PrepareObjectArrayForRead(ScriptArrayContext& array, SInt32 count)
    {
        // A missing array gets -1, which differs from every valid count. Even a count of 0 then
        // creates an array, and the field does not stay null.
        const SInt32 length = array.array != nullptr ? static_cast<SInt32>(mono_array_length(array.array)) : -1;
        if (array.list == nullptr)
        {
            // Keeping the array keeps its element objects, along with their identity and whatever
            // fields are not stored. The length of a plain array is fixed, so it is reused only on
            // an exact match.
            if (length != count)
                array.Replace(static_cast<uintptr_t>(count));
            return;
        }
        // With a capacity of 8 and a count of 3, reading 5 keeps the array and raises the count,
        // and the loop in TransferObjectArray creates objects for empty slots. Reading 2 makes a
        // new array, so the dropped element is not left referenced behind the count.
        if (length < count || count < *array.listCount)
            array.Replace(static_cast<uintptr_t>(count));
        else
            *array.listCount = count;
    }

    TransferFunction& m_Transfer;
    // Element contexts store the address of this object, so it has to outlive the walk.
    const CommonScriptingClasses& m_Common;
};

// A context without a class or without the common classes is ignored, so nothing is transferred
// for it.
template <class TransferFunction>
void WalkScriptFields(ScriptFieldContext& context, TransferFunction& transfer)
{
    if (context.scriptClass == nullptr || context.commonClasses == nullptr)
        return;
    ScriptFieldWalker<TransferFunction> walker(transfer, *context.commonClasses);
    walker.Walk(context);
}
}

// On false the context is left untouched and must not be used. Depth 0 marks the script instance
// itself, which the type-tree and read overloads treat specially; nested contexts are derived from
// this one with larger depths.
bool MakeScriptFieldContext(MonoObject* instance, MonoClass* klass, ScriptFieldContext& context)
{
    ScriptingManager* manager = GetScriptingManagerIfExists();
    if (instance == nullptr || klass == nullptr || manager == nullptr)
        return false;
    context.instance = instance;
    context.scriptClass = klass;
    context.commonClasses = &manager->GetCommonClasses();
    context.serializePrivate = ClassSerializesPrivateFields(klass, *context.commonClasses);
    context.depth = 0;
    return true;
}

// The block covers the whole object and is sized by its actual class, which can be derived from
// the context's class. The instance size includes the object header, just as the field offsets do.
void TransferScriptFields(ScriptFieldContext& context, TypeTreeTransfer& transfer)
{
    // The script instance's own fields keep their addresses in the tree (animation binds them).
    if (context.depth == 0 && context.instance != nullptr)
        transfer.SetFieldBlock(context.instance, mono_class_instance_size(mono_object_get_class(context.instance)));
    WalkScriptFields(context, transfer);
}

// The instance is on the stack exactly as long as its fields are being read. Another script read
// in the meantime on this thread goes on top and is removed first, so the pop takes off the entry
// pushed here. Nested objects do not come through this function and are not listed.
void TransferScriptFields(ScriptFieldContext& context, BinaryReadTransfer& transfer)
{
    const bool isScriptInstance = context.depth == 0 && context.instance != nullptr;
    if (isScriptInstance)
        tInstancesBeingRead.push_back(context.instance);
    WalkScriptFields(context, transfer);
    if (isScriptInstance)
        tInstancesBeingRead.pop_back();
}

// Writing can change the instance: empty nested class, list and style fields receive default
// objects on the way, because the format cannot express null for them.
void TransferScriptFields(ScriptFieldContext& context, BinaryWriteTransfer& transfer)
{
    WalkScriptFields(context, transfer);
}

// Plain values and strings are left alone. Only references are passed on, and they are written
// back where the transfer changed them.
void TransferScriptFields(ScriptFieldContext& context, PPtrRemapTransfer& transfer)
{
    WalkScriptFields(context, transfer);
}
