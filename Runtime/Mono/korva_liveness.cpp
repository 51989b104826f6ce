/*
 * Walks the graph of managed objects with a work stack and hands those of a filter class to a
 * callback. FromRoot and FromStatics seed the stack, Drain empties it through Add and ScanSlots,
 * and Report then passes on what this call found. The seen set and the class layouts last as long
 * as the state, so a later call reports only objects the earlier ones did not record. Layouts are
 * worked out once per class, so scanning an object is a loop over offsets.
 */
#include "Runtime/Mono/korva_liveness.h"

#include <cstring>
#include <string>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/blob.h>

// The collector of the Boehm runtime: while disabled it neither collects nor frees.
extern "C" void GC_disable(void);
extern "C" void GC_enable(void);

namespace
{
constexpr int kReportBatch = 64;
constexpr uint32_t kTypeDefinitionToken = 0x02000000;
constexpr int kObjectHeaderSize = static_cast<int>(sizeof(MonoObject));

enum class FieldKind
{
    kNone,
    kReference,
    kValue  // an embedded value type that may hold references
};

FieldKind KindOfField(MonoClassField* field)
{
    const uint32_t flags = mono_field_get_flags(field);
    // A literal's value lives in the metadata, so there is no slot to read.
    if ((flags & MONO_FIELD_ATTR_LITERAL) != 0)
        return FieldKind::kNone;
    MonoType* type = mono_field_get_type(field);
    switch (mono_type_get_type(type))
    {
    case MONO_TYPE_CLASS:
    case MONO_TYPE_OBJECT:
    case MONO_TYPE_SZARRAY:
    case MONO_TYPE_ARRAY:
        return FieldKind::kReference;
    // A generic instance may be a class or a struct, and only the type itself tells which.
    case MONO_TYPE_GENERICINST:
        return mono_type_generic_inst_is_valuetype(type) ? FieldKind::kValue : FieldKind::kReference;
    case MONO_TYPE_VALUETYPE:
    {
        // An enumeration arrives here as a value type too, but holds just a number.
        MonoClass* klass = mono_class_from_mono_type(type);
        return klass != nullptr && !mono_class_is_enum(klass) ? FieldKind::kValue : FieldKind::kNone;
    }
    default:
        // Strings, enumerations, primitives and pointers hold no objects.
        return FieldKind::kNone;
    }
}

// Open generic types (and the types nested in them) have no static data of their own.
bool IsOpenGeneric(MonoClass* klass)
{
    // The name of a generic type ends in a backtick and its parameter count, as in Pool`1. A type
    // Node nested in it has no backtick of its own, so the enclosing types are checked as well.
    for (MonoClass* current = klass; current != nullptr; current = mono_class_get_nesting_type(current))
    {
        if (std::strchr(mono_class_get_name(current), '`') != nullptr)
            return true;
    }
    return false;
}
}

LivenessState::LivenessState(MonoClass* filterClass, size_t rowCount, Callback callback, void* userData)
    : m_FilterClass(filterClass), m_Callback(callback), m_UserData(userData)
{
    // A rowCount of 200 is raised to 1000: room for 4000 recorded objects and 1000 pending ones.
    // Larger graphs still work, the containers just grow.
    const size_t capacity = std::max<size_t>(rowCount, 1000);
    m_Seen.reserve(4 * capacity);
    m_Visited.reserve(4 * capacity);
    m_ScanStack.reserve(capacity);
    // Last in the constructor: if a reserve threw, no destructor would run and the collector would
    // stay disabled.
    GC_disable();
}

LivenessState::~LivenessState()
{
    GC_enable();
}

void LivenessState::AddReferenceSlots(MonoClass* klass, int base, bool valueType, std::vector<int>& offsets)
{
    // Instance fields of the class and its bases; a value's field offsets count the object
    // header it does not have when embedded.
    for (MonoClass* current = klass; current != nullptr; current = valueType ? nullptr : mono_class_get_parent(current))
    {
        void* iterator = nullptr;
        while (MonoClassField* field = mono_class_get_fields(current, &iterator))
        {
            if ((mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) != 0)
                continue;
            const FieldKind kind = KindOfField(field);
            if (kind == FieldKind::kNone)
                continue;
            // With a 16-byte header, a struct's first field is given at 16 and becomes 0. If that
            // struct is embedded at offset 24 of a class and has a reference at 8, the class gets
            // a slot at 32.
            const int offset = base + static_cast<int>(mono_field_get_offset(field)) - (valueType ? kObjectHeaderSize : 0);
            if (kind == FieldKind::kReference)
                offsets.push_back(offset);
            else
            {
                // Value types cannot contain themselves: this nests only as deep as the types do.
                for (int inner : ValueLayoutOf(mono_class_from_mono_type(mono_field_get_type(field))))
                    offsets.push_back(offset + inner);
            }
        }
    }
}

const std::vector<int>& LivenessState::ValueLayoutOf(MonoClass* valueClass)
{
    // Building a layout can recurse into here for nested structs and add entries. References
    // handed out earlier stay valid, as an unordered_map does not move its elements when it grows.
    auto found = m_ValueLayouts.find(valueClass);
    if (found != m_ValueLayouts.end())
        return found->second;
    std::vector<int> offsets;
    AddReferenceSlots(valueClass, 0, true, offsets);
    return m_ValueLayouts.emplace(valueClass, std::move(offsets)).first->second;
}

const LivenessState::ClassLayout& LivenessState::LayoutOf(MonoClass* klass)
{
    // Strings get an empty layout: they hold characters only.
    auto found = m_Layouts.find(klass);
    if (found != m_Layouts.end())
        return found->second;
    ClassLayout layout;
    if (mono_class_get_rank(klass) > 0)
    {
        layout.isArray = true;
        layout.elementClass = mono_class_get_element_class(klass);
        layout.elementsAreReferences = !mono_class_is_valuetype(layout.elementClass);
        layout.elementSize = mono_array_element_size(klass);
        if (!layout.elementsAreReferences && mono_class_is_enum(layout.elementClass))
            layout.elementClass = nullptr;  // nothing to scan
    }
    else if (klass != mono_get_string_class())
        AddReferenceSlots(klass, 0, false, layout.referenceOffsets);
    return m_Layouts.emplace(klass, std::move(layout)).first->second;
}

void LivenessState::Add(MonoObject* object)
{
    if (object == nullptr || m_Seen.count(object) != 0)
        return;
    MonoClass* klass = mono_object_get_class(object);
    const ClassLayout& layout = LayoutOf(klass);
    // Arrays count before their elements are looked at; Drain drops those with nothing to scan.
    const bool mayHoldReferences = layout.isArray || !layout.referenceOffsets.empty();
    const bool reported = m_FilterClass == nullptr || mono_object_isinst(object, m_FilterClass) != nullptr;
    // An object that leads nowhere and is not wanted is not recorded, which keeps the seen set
    // small; meeting it again just repeats this test.
    if (!mayHoldReferences && !reported)
        return;
    // Recorded before its fields are scanned, so a cycle such as A to B to A ends at the second
    // meeting with A.
    m_Seen.insert(object);
    m_Visited.push_back(object);
    if (mayHoldReferences)
        m_ScanStack.push_back(object);
}

void LivenessState::ScanSlots(const char* base, const std::vector<int>& offsets)
{
    for (int offset : offsets)
    {
        MonoObject* value = nullptr;
        // The base may be an object, an array element or a copied static value; the offsets must
        // be counted from that same start.
        std::memcpy(&value, base + offset, sizeof(value));
        Add(value);
    }
}

void LivenessState::Drain()
{
    // A work stack, not recursion: object graphs are as deep as scripts make them.
    while (!m_ScanStack.empty())
    {
        MonoObject* object = m_ScanStack.back();
        // Popped before scanning, because Add pushes onto the same stack.
        m_ScanStack.pop_back();
        const ClassLayout& layout = LayoutOf(mono_object_get_class(object));
        if (!layout.isArray)
        {
            ScanSlots(reinterpret_cast<const char*>(object), layout.referenceOffsets);
            continue;
        }
        if (layout.elementClass == nullptr)
            continue;
        MonoArray* array = reinterpret_cast<MonoArray*>(object);
        // The total over all dimensions: a 2 by 3 array gives 6, so one index covers any rank.
        const uintptr_t length = mono_array_length(array);
        if (layout.elementsAreReferences)
        {
            for (uintptr_t i = 0; i < length; ++i)
                Add(mono_array_get(array, MonoObject*, i));
            continue;
        }
        // An int array ends here, its element layout being empty.
        const std::vector<int>& valueOffsets = ValueLayoutOf(layout.elementClass);
        if (valueOffsets.empty())
            continue;
        for (uintptr_t i = 0; i < length; ++i)
            ScanSlots(mono_array_addr_with_size(array, layout.elementSize, i), valueOffsets);
    }
}

void LivenessState::Report()
{
    std::vector<MonoObject*> batch;
    batch.reserve(kReportBatch);
    // Starts at the first object this call recorded. With 130 matches the callback gets 64, 64 and
    // 2; the array it is given is reused, so it must copy what it wants to keep.
    for (size_t i = m_First; i < m_Visited.size(); ++i)
    {
        MonoObject* object = m_Visited[i];
        if (m_FilterClass != nullptr && mono_object_isinst(object, m_FilterClass) == nullptr)
            continue;
        batch.push_back(object);
        if (batch.size() == kReportBatch)
        {
            m_Callback(batch.data(), static_cast<int>(batch.size()), m_UserData);
            batch.clear();
        }
    }
    if (!batch.empty())
        m_Callback(batch.data(), static_cast<int>(batch.size()), m_UserData);
}

void LivenessState::FromRoot(MonoObject* root)
{
    m_First = m_Visited.size();
    m_ScanStack.clear();
    if (root == nullptr)
        return;
    // Pushed directly rather than through Add, so the root is scanned even if an earlier walk
    // recorded it.
    m_ScanStack.push_back(root);
    Drain();
    Report();
}

void LivenessState::FromStatics(const std::vector<MonoImage*>& images)
{
    m_First = m_Visited.size();
    m_ScanStack.clear();
    MonoDomain* domain = mono_domain_get();
    MonoImage* baseLibrary = mono_get_corlib();
    for (MonoImage* image : images)
    {
        if (image == nullptr || image == baseLibrary)
            continue;
        const int rows = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
        // Metadata rows count from 1; row 5 makes the token 0x02000005.
        for (int row = 1; row <= rows; ++row)
        {
            MonoClass* klass = mono_class_get(image, kTypeDefinitionToken | static_cast<uint32_t>(row));
            if (klass == nullptr || IsOpenGeneric(klass))
                continue;
            bool hasStaticReferences = false;
            void* iterator = nullptr;
            // Only the class's own fields are listed; a base class's statics are read at that
            // class's own row.
            while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
            {
                if ((mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) != 0 && KindOfField(field) != FieldKind::kNone)
                {
                    hasStaticReferences = true;
                    break;
                }
            }
            if (!hasStaticReferences)
                continue;
            // Asked for only now, since it makes the runtime set up the class's static data.
            MonoVTable* vtable = mono_class_vtable(domain, klass);
            if (vtable == nullptr)
                continue;
            // A null iterator starts the field list over for the second pass.
            iterator = nullptr;
            while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
            {
                if ((mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) == 0)
                    continue;
                const FieldKind kind = KindOfField(field);
                // Thread and context statics have no place in the class's static data.
                if (kind == FieldKind::kNone || mono_field_get_offset(field) == static_cast<uint32_t>(-1))
                    continue;
                if (kind == FieldKind::kReference)
                {
                    MonoObject* value = nullptr;
                    mono_field_static_get_value(vtable, field, &value);
                    Add(value);
                    continue;
                }
                MonoClass* valueClass = mono_class_from_mono_type(mono_field_get_type(field));
                const std::vector<int>& offsets = ValueLayoutOf(valueClass);
                if (offsets.empty())
                    continue;
                // The size is that of the unboxed value, without header, which matches offsets
                // counted from the value's start.
                std::vector<char> value(static_cast<size_t>(mono_class_value_size(valueClass, nullptr)));
                mono_field_static_get_value(vtable, field, value.data());
                ScanSlots(value.data(), offsets);
            }
        }
    }
    // One drain after all images: an object held by several statics is scanned once.
    Drain();
    Report();
}
