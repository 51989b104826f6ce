/*
 * Sets fields by turning the object into bytes and a type tree, walking both once in tree order,
 * and reading the resulting second buffer back into the object. At each node the walk copies the
 * old bytes, goes down into a partly given structure, or skips the old value and writes the new
 * one from the JSON. The read position and the output advance separately, because a replaced
 * string or array may change length. Both are padded by the same tree flags, so each step has to
 * leave them at the end of the same node.
 */
#include "tools/ContentBuilder/FieldOverlay.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"

using nlohmann::json;

namespace
{
// Chooses the check and the encoding in WriteBasic. kNone marks a node that is no plain value, and
// Write then goes on to strings, references, containers and structures.
enum class BasicKind
{
    kNone,
    kBool,
    kSigned,
    kUnsigned,
    kFloat
};

struct BasicType
{
    BasicKind kind = BasicKind::kNone;
    int size = 0;
};

// Compares the type name and the byte size together, so a leaf called "int" with another size is
// no plain value, and Write refuses it instead of writing the wrong width.
BasicType GetBasicType(const TypeTree& node)
{
    if (!node.m_Children.empty())
        return {};
    struct Entry
    {
        const char* name;
        BasicKind kind;
        int size;
    };
    // Several names share one encoding, as "short" and "SInt16" do. The kind and size set the
    // accepted range: -128 to 127 for "SInt8" and "char", 0 to 255 for "UInt8".
    static const Entry kEntries[] = {
        {"bool", BasicKind::kBool, 1},        {"char", BasicKind::kSigned, 1},     {"SInt8", BasicKind::kSigned, 1},
        {"UInt8", BasicKind::kUnsigned, 1},   {"SInt16", BasicKind::kSigned, 2},   {"short", BasicKind::kSigned, 2},
        {"UInt16", BasicKind::kUnsigned, 2},  {"unsigned short", BasicKind::kUnsigned, 2},
        {"int", BasicKind::kSigned, 4},       {"SInt32", BasicKind::kSigned, 4},   {"UInt32", BasicKind::kUnsigned, 4},
        {"unsigned int", BasicKind::kUnsigned, 4}, {"SInt64", BasicKind::kSigned, 8}, {"UInt64", BasicKind::kUnsigned, 8},
        {"float", BasicKind::kFloat, 4},      {"double", BasicKind::kFloat, 8},
    };
    for (const Entry& entry : kEntries)
    {
        if (node.m_Type == entry.name && node.m_ByteSize == entry.size)
            return {entry.kind, entry.size};
    }
    return {};
}

// The prefix test runs first and proves that the name is not empty, so back() has a character to
// read.
bool IsPPtr(const TypeTree& node)
{
    return node.m_Type.compare(0, 5, "PPtr<") == 0 && node.m_Type.back() == '>';
}

// Words for the "got ..." half of the error messages. The JSON library stores 5 as unsigned and -5
// as signed, but both read "an integer" to the user.
const char* JsonKindName(const json& value)
{
    switch (value.type())
    {
        case json::value_t::null: return "null";
        case json::value_t::object: return "an object";
        case json::value_t::array: return "an array";
        case json::value_t::string: return "a string";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "an integer";
        case json::value_t::number_float: return "a number";
        default: return "a value";
    }
}

// Walks one object's stream along its type tree, copying or replacing fields.
class Rewriter
{
public:
    // Only references are kept, so the buffer and the resolver must outlive the rewriter, and the
    // buffer must not change during the walk.
    Rewriter(const DynamicArray<UInt8>& input, const ReferenceResolver& resolver)
        : m_Input(input), m_Resolver(resolver)
    {
    }

    // Copies the node from the input, replacing it with `value` when given.
    bool Rewrite(const TypeTree& node, const json* value, const std::string& path)
    {
        // A null pointer means that the JSON does not name the field. A JSON null is another case:
        // it arrives as a value and goes to Write, where only a reference takes it.
        if (value == nullptr)
            return Copy(node, path) && AlignAfter(node, true, true);
        // Only a structure given as an object is merged: {"x": 5} on a structure of x, y and z
        // keeps the old y and z. A reference is an object in the JSON too, but IsStructure rules
        // it out, so it is replaced whole.
        if (value->is_object() && IsStructure(node))
        {
            // Given in part: the other fields keep their values.
            if (!CheckFieldNames(node, *value, path))
                return false;
            // The loop follows the tree because the bytes lie in tree order. The order of the keys
            // in the JSON has no effect.
            for (const TypeTree& child : node.m_Children)
            {
                auto found = value->find(child.m_Name.c_str());
                if (!Rewrite(child, found != value->end() ? &*found : nullptr, path + "." + child.m_Name.c_str()))
                    return false;
            }
            return AlignAfter(node, true, true);
        }
        // Skip moves only the read position and Write extends only the output, so the old and new
        // values may differ in length. Neither pads after the node it is given, which is why
        // AlignAfter follows for both sides.
        return Skip(node, path) && Write(node, *value, path) && AlignAfter(node, true, true);
    }

    std::vector<UInt8>& Output() { return m_Output; }
    bool ConsumedAll() const { return m_InputPosition == m_Input.size(); }
    const std::string& Error() const { return m_Error; }

private:
    // A container is replaced as a whole by a JSON array, so a single element cannot be given
    // alone. The shape test has to leave out strings, which also have one array child.
    static bool IsContainer(const TypeTree& node)
    {
        if (node.m_Type == "map" || node.m_Type == "set" || node.m_Type == "vector" || node.m_Type == "list")
            return true;
        // A script's list of a serializable class is named after the class, its single child the array.
        return node.m_Type != "string" && node.m_Children.size() == 1 && node.m_Children.front().m_IsArray;
    }
    static bool IsString(const TypeTree& node)
    {
        return node.m_Type == "string" && node.m_Children.size() == 1 && node.m_Children.front().m_IsArray;
    }
    // What remains when the other kinds are ruled out: a node whose children are named fields.
    // Rewrite merges only these.
    static bool IsStructure(const TypeTree& node)
    {
        return !node.m_IsArray && !node.m_Children.empty() && !IsString(node) && !IsPPtr(node) && !IsContainer(node);
    }

    // Looks from the JSON to the tree. The walks go the other way and would pass over an unknown
    // key without a word. Only this level is checked; deeper ones are checked when the walk
    // reaches them.
    bool CheckFieldNames(const TypeTree& node, const json& value, const std::string& path)
    {
        for (const auto& [key, unused] : value.items())
        {
            bool known = false;
            for (const TypeTree& child : node.m_Children)
                known = known || child.m_Name == key.c_str();
            if (!known)
                return Fail(path.empty() ? key : path + "." + key, "no such field in " + std::string(node.m_Type.c_str()));
        }
        return true;
    }

    // Returns false so that a caller can report and leave in one statement. A later message
    // replaces an earlier one.
    bool Fail(const std::string& path, const std::string& message)
    {
        m_Error = (path.empty() ? std::string() : path + ": ") + message;
        return false;
    }

    bool ReadInput(void* destination, size_t size, const std::string& path)
    {
        if (m_InputPosition + size > m_Input.size())
            return Fail(path, "the object's data ended early");
        std::memcpy(destination, m_Input.data() + m_InputPosition, size);
        m_InputPosition += size;
        return true;
    }

    // The source must not lie inside m_Output, because the insertion may move its storage.
    void WriteOutput(const void* source, size_t size)
    {
        const UInt8* bytes = static_cast<const UInt8*>(source);
        m_Output.insert(m_Output.end(), bytes, bytes + size);
    }

    // Rounds up to a multiple of 4 from the start of each buffer: 5 becomes 8, and 8 stays 8. The
    // two sides are padded separately because their offsets differ after a replacement. With a
    // 3-byte string replaced by a 5-byte one at offset 0, the input goes from 7 to 8 and the
    // output from 9 to 12.
    bool AlignAfter(const TypeTree& node, bool input, bool output)
    {
        if ((node.m_MetaFlag & kAlignBytesFlag) == 0)
            return true;
        if (input)
            m_InputPosition = (m_InputPosition + 3) & ~size_t(3);
        if (output)
            m_Output.resize((m_Output.size() + 3) & ~size_t(3), 0);
        return true;
    }

    // Of an array node's two children the last one describes the layout of an element. Null for a
    // node of another shape.
    static const TypeTree* ArrayElement(const TypeTree& arrayNode)
    {
        return arrayNode.m_Children.size() == 2 ? &arrayNode.m_Children.back() : nullptr;
    }

    bool ReadCount(SInt32& count, const std::string& path)
    {
        if (!ReadInput(&count, sizeof(count), path))
            return false;
        // An element is taken to need at least one byte, so a count larger than the rest of the
        // data is refused before a loop or a multiplication uses it. With 12 bytes left after the
        // count, 12 passes and 13 does not.
        if (count < 0 || size_t(count) > m_Input.size() - m_InputPosition)
            return Fail(path, "the object's data hold an impossible element count");
        return true;
    }

    // A fixed-size element without padding inside can be moved as bytes.
    static bool IsPlainElement(const TypeTree& element)
    {
        return element.m_ByteSize > 0 && (element.m_MetaFlag & (kAlignBytesFlag | kAnyChildUsesAlignBytesFlag)) == 0;
    }

    // Passes old bytes through unchanged. Padding is added after each child or separately copied
    // element, while padding after the node itself is left to the caller.
    bool Copy(const TypeTree& node, const std::string& path)
    {
        if (node.m_IsArray)
        {
            const TypeTree* element = ArrayElement(node);
            SInt32 count = 0;
            if (element == nullptr || !ReadCount(count, path))
                return element != nullptr || Fail(path, "an array without its element type");
            WriteOutput(&count, sizeof(count));
            if (IsPlainElement(*element))
            {
                // Without inner padding the elements lie back to back, so 1000 elements of 4 bytes
                // move as one block of 4000.
                const size_t bytes = size_t(count) * size_t(element->m_ByteSize);
                if (m_InputPosition + bytes > m_Input.size())
                    return Fail(path, "the object's data ended early");
                WriteOutput(m_Input.data() + m_InputPosition, bytes);
                m_InputPosition += bytes;
                return true;
            }
            // An element that holds a string or padding has no fixed length, so its end is found
            // only by walking it.
            for (SInt32 i = 0; i < count; ++i)
            {
                if (!Copy(*element, path) || !AlignAfter(*element, true, true))
                    return false;
            }
            return true;
        }
        if (node.m_Children.empty())
        {
            // Without a size there is no way to tell where the next field starts.
            if (node.m_ByteSize < 0)
                return Fail(path, "a field of unknown size");
            if (m_InputPosition + size_t(node.m_ByteSize) > m_Input.size())
                return Fail(path, "the object's data ended early");
            WriteOutput(m_Input.data() + m_InputPosition, size_t(node.m_ByteSize));
            m_InputPosition += size_t(node.m_ByteSize);
            return true;
        }
        for (const TypeTree& child : node.m_Children)
        {
            if (!Copy(child, path) || !AlignAfter(child, true, true))
                return false;
        }
        return true;
    }

    // Follows the same path as Copy but writes nothing. The two must step over a node alike, or
    // the fields after a replaced one would be read from the wrong offset. AlignAfter therefore
    // pads only the input here.
    bool Skip(const TypeTree& node, const std::string& path)
    {
        if (node.m_IsArray)
        {
            const TypeTree* element = ArrayElement(node);
            SInt32 count = 0;
            if (element == nullptr || !ReadCount(count, path))
                return element != nullptr || Fail(path, "an array without its element type");
            if (IsPlainElement(*element))
            {
                m_InputPosition += size_t(count) * size_t(element->m_ByteSize);
                return m_InputPosition <= m_Input.size() || Fail(path, "the object's data ended early");
            }
            for (SInt32 i = 0; i < count; ++i)
            {
                if (!Skip(*element, path) || !AlignAfter(*element, true, false))
                    return false;
            }
            return true;
        }
        if (node.m_Children.empty())
        {
            // A negative size counts as zero. A value given for such a leaf is refused in Write,
            // since the table of plain types has only positive sizes.
            m_InputPosition += size_t(std::max(node.m_ByteSize, 0));
            return m_InputPosition <= m_Input.size() || Fail(path, "the object's data ended early");
        }
        for (const TypeTree& child : node.m_Children)
        {
            if (!Skip(child, path) || !AlignAfter(child, true, false))
                return false;
        }
        return true;
    }

    // Builds the value in a zeroed 8-byte buffer and sends out its first basic.size bytes. The
    // integer cases copy the low bytes of a 64-bit number, which relies on little-endian order.
    bool WriteBasic(const BasicType& basic, const json& value, const std::string& path)
    {
        UInt8 bytes[8] = {};
        switch (basic.kind)
        {
            case BasicKind::kBool:
            {
                if (!value.is_boolean())
                    return Fail(path, std::string("expected true or false, got ") + JsonKindName(value));
                bytes[0] = value.get<bool>() ? 1 : 0;
                break;
            }
            case BasicKind::kSigned:
            case BasicKind::kUnsigned:
            {
                // Tests how the JSON value is stored: 3 passes, while 3.0 is held as a
                // floating-point number and is refused.
                if (!value.is_number_integer())
                    return Fail(path, std::string("expected an integer, got ") + JsonKindName(value));
                const int bits = basic.size * 8;
                if (basic.kind == BasicKind::kSigned)
                {
                    // Has to come before get<SInt64>, which would turn 9223372036854775808 into a
                    // negative number that an 8-byte field accepts.
                    if (value.is_number_unsigned() && value.get<UInt64>() > UInt64(std::numeric_limits<SInt64>::max()))
                        return Fail(path, "the integer does not fit the field");
                    const SInt64 number = value.get<SInt64>();
                    // For 2 bytes the limit is 32767 and the lowest value is -32768. The 8-byte
                    // limit is taken from numeric_limits because the shift formula would overflow
                    // a signed 64-bit number.
                    const SInt64 limit = bits == 64 ? std::numeric_limits<SInt64>::max() : (SInt64(1) << (bits - 1)) - 1;
                    if (number > limit || number < -limit - 1)
                        return Fail(path, "the integer does not fit the field");
                    std::memcpy(bytes, &number, basic.size);
                }
                else
                {
                    // Without this test -1 would become the largest unsigned value, and an 8-byte
                    // field would take it.
                    if (!value.is_number_unsigned() && value.get<SInt64>() < 0)
                        return Fail(path, "the integer does not fit the field");
                    const UInt64 number = value.get<UInt64>();
                    // A 1-byte field accepts up to 255. The test of bits comes first because
                    // shifting a 64-bit number by 64 is undefined.
                    if (bits < 64 && number > (UInt64(1) << bits) - 1)
                        return Fail(path, "the integer does not fit the field");
                    std::memcpy(bytes, &number, basic.size);
                }
                break;
            }
            case BasicKind::kFloat:
            {
                if (!value.is_number())
                    return Fail(path, std::string("expected a number, got ") + JsonKindName(value));
                const double number = value.get<double>();
                if (!std::isfinite(number))
                    return Fail(path, "the number is not finite");
                if (basic.size == 4)
                {
                    const float single = float(number);
                    std::memcpy(bytes, &single, 4);
                }
                else
                    std::memcpy(bytes, &number, 8);
                break;
            }
            case BasicKind::kNone:
                return Fail(path, "not a plain value");
        }
        WriteOutput(bytes, size_t(basic.size));
        return true;
    }

    bool WriteArray(const TypeTree& node, const json& value, const std::string& path)
    {
        const TypeTree* element = ArrayElement(node);
        if (element == nullptr)
            return Fail(path, "an array without its element type");
        if (!value.is_array())
            return Fail(path, std::string("expected an array, got ") + JsonKindName(value));
        // The stream holds the count as a signed 32-bit number.
        if (value.size() > size_t(std::numeric_limits<SInt32>::max()))
            return Fail(path, "too many elements");
        const SInt32 count = SInt32(value.size());
        WriteOutput(&count, sizeof(count));
        for (size_t i = 0; i < value.size(); ++i)
        {
            const std::string elementPath = path + "[" + std::to_string(i) + "]";
            // Elements are padded one by one, on the output side only: Skip has already moved the
            // input past the old array.
            if (!Write(*element, value[i], elementPath) || !AlignAfter(*element, false, true))
                return false;
        }
        return true;
    }

    // Tries an array, a plain value, a string, a reference and a container in turn, and treats the
    // rest as a structure. It never looks at the old bytes, so an object nested in a given array
    // has zero in the fields it leaves out.
    bool Write(const TypeTree& node, const json& value, const std::string& path)
    {
        if (node.m_IsArray)
            return WriteArray(node, value, path);
        const BasicType basic = GetBasicType(node);
        if (basic.kind != BasicKind::kNone)
            return WriteBasic(basic, value, path);
        if (node.m_Children.empty())
            return Fail(path, "the field's type " + std::string(node.m_Type.c_str()) + " cannot be given");
        if (IsString(node))
        {
            if (!value.is_string())
                return Fail(path, std::string("expected a string, got ") + JsonKindName(value));
            const std::string& text = value.get_ref<const std::string&>();
            // Counts bytes, not characters, and writes no terminating zero. "abc" becomes the
            // count 3 and three bytes, then one byte of padding if the array node asks for
            // alignment and the string began on a multiple of 4.
            const SInt32 count = SInt32(text.size());
            WriteOutput(&count, sizeof(count));
            WriteOutput(text.data(), text.size());
            return AlignAfter(node.m_Children.front(), false, true);
        }
        if (IsPPtr(node))
        {
            // Cuts the class out of the type name: "PPtr<Transform>" has 15 characters, so 9 are
            // taken from position 5, giving "Transform".
            const std::string expected(node.m_Type.c_str() + 5, node.m_Type.size() - 6);
            int instanceID = 0;
            std::string error;
            if (!value.is_null() && !value.is_object())
                return Fail(path, std::string("expected a reference (an object or null), got ") + JsonKindName(value));
            // Null is passed on as well, so the resolver decides what an empty reference becomes.
            if (!m_Resolver(value, expected, instanceID, error))
                return Fail(path, error);
            const SInt32 words[2] = {instanceID, 0};
            WriteOutput(words, sizeof(words));
            return true;
        }
        if (IsContainer(node))
        {
            // The container's single child is its array.
            if (node.m_Children.size() != 1 || !node.m_Children.front().m_IsArray)
                return Fail(path, "an unexpected container layout");
            // WriteArray pads after elements but not after the array node. That padding is added
            // here, just as Copy and Skip add it after the same child.
            return WriteArray(node.m_Children.front(), value, path) && AlignAfter(node.m_Children.front(), false, true);
        }
        // A structure: by field names, or positionally when every field is a plain value.
        if (value.is_array())
        {
            // Lets [1, 2, 3] stand for a structure of three numbers. The count must match exactly,
            // so that no value slides into a neighbouring field.
            bool allBasic = true;
            for (const TypeTree& child : node.m_Children)
                allBasic = allBasic && GetBasicType(child).kind != BasicKind::kNone;
            if (!allBasic)
                return Fail(path, "expected an object with the fields of " + std::string(node.m_Type.c_str()));
            if (value.size() != node.m_Children.size())
                return Fail(path, "expected " + std::to_string(node.m_Children.size()) + " values, got " +
                                      std::to_string(value.size()));
            size_t index = 0;
            for (const TypeTree& child : node.m_Children)
            {
                if (!Write(child, value[index++], path + "." + child.m_Name.c_str()))
                    return false;
            }
            return true;
        }
        if (!value.is_object())
            return Fail(path, std::string("expected an object, got ") + JsonKindName(value));
        return CheckFieldNames(node, value, path) && WriteDefaultsExcept(node, value, path);
    }

    // A structure given in part: given fields from the JSON, the rest zero (a structure that is
    // an element of a given array has no earlier value).
    bool WriteDefaultsExcept(const TypeTree& node, const json& value, const std::string& path)
    {
        for (const TypeTree& child : node.m_Children)
        {
            const std::string childPath = path.empty() ? std::string(child.m_Name.c_str()) : path + "." + child.m_Name.c_str();
            auto found = value.find(child.m_Name.c_str());
            if (found != value.end())
            {
                if (!Write(child, *found, childPath))
                    return false;
            }
            else
                WriteZero(child);
            // Padding follows given and zeroed fields alike, since the read pass expects it in
            // both cases.
            AlignAfter(child, false, true);
        }
        return true;
    }

    // Writes the shortest form that still fits the tree: arrays get a count of 0, leaves get zero
    // bytes, and padding stays where the tree asks for it. A string thus becomes a count of zero
    // with no text.
    void WriteZero(const TypeTree& node)
    {
        if (node.m_IsArray)
        {
            const SInt32 count = 0;
            WriteOutput(&count, sizeof(count));
            return;
        }
        if (node.m_Children.empty())
        {
            m_Output.resize(m_Output.size() + size_t(std::max(node.m_ByteSize, 0)), 0);
            return;
        }
        for (const TypeTree& child : node.m_Children)
        {
            WriteZero(child);
            AlignAfter(child, false, true);
        }
    }

    const DynamicArray<UInt8>& m_Input;
    const ReferenceResolver& m_Resolver;
    // Offset of the first byte not yet taken from m_Input. When Rewrite has succeeded on a node,
    // this offset and the end of m_Output both stand just after it.
    size_t m_InputPosition = 0;
    std::vector<UInt8> m_Output;
    std::string m_Error;
};
}

bool ApplyFields(Object& object, const json& fields, const ReferenceResolver& resolver, std::string& error)
{
    if (!fields.is_object())
    {
        error = std::string("the fields must be an object, got ") + JsonKindName(fields);
        return false;
    }
    TypeTree tree;
    // The tree and the bytes are made from the same object with the same flags. The walk finds a
    // field only by adding up the sizes before it, so a difference between the two would shift the
    // fields that follow.
    GenerateTypeTree(object, tree, kNoTransferInstructionFlags);
    DynamicArray<UInt8> current(kMemSerializationTemp);
    WriteObjectToVector(object, current, kNoTransferInstructionFlags);

    // The top level is checked here because the Rewriter is handed one child at a time and never
    // sees the whole set of names.
    for (const auto& [key, unused] : fields.items())
    {
        bool known = false;
        for (const TypeTree& child : tree.m_Children)
            known = known || child.m_Name == key.c_str();
        if (!known)
        {
            error = key + ": no such field in " + Object::ClassIDToString(object.GetClassID());
            return false;
        }
    }
    Rewriter rewriter(current, resolver);
    // Fields that the JSON does not name are visited too, since their bytes must be copied for the
    // read pass to find a complete object.
    for (const TypeTree& child : tree.m_Children)
    {
        auto found = fields.find(child.m_Name.c_str());
        if (!rewriter.Rewrite(child, found != fields.end() ? &*found : nullptr, child.m_Name.c_str()))
        {
            error = rewriter.Error();
            return false;
        }
    }
    // Bytes left over mean that the tree and the data disagree, so a value may have gone to the
    // wrong offset. The result is then dropped.
    if (!rewriter.ConsumedAll())
    {
        error = "the type tree of " + Object::ClassIDToString(object.GetClassID()) + " does not describe all of its data";
        return false;
    }
    DynamicArray<UInt8> replaced(kMemSerializationTemp);
    replaced.assign(rewriter.Output().begin(), rewriter.Output().end());
    // The object is changed only at this step. The returns above work on buffers and leave it as
    // it was.
    ReadObjectFromVector(object, replaced, kNoTransferInstructionFlags);
    return true;
}
