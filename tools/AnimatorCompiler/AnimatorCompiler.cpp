/*
 * Turns an animator graph given as JSON into the binary constant of a kinetra controller.
 * CompileAnimatorController runs a Compiler, which reads parameters, clips, state machines and
 * layers in that order, since the later parts refer to the earlier ones, and builds linked records
 * in a chained allocator. The records are written to a byte stream, which is read back once to
 * learn how much memory a controller needs for it. Names become 32-bit ids on the way, and a table
 * from id to name goes into the result. Errors travel up as false or null, with the text set where
 * they arose.
 */
#include "tools/AnimatorCompiler/AnimatorCompiler.h"

#include <cmath>
#include <cstdlib>
#include <deque>

#include "External/kinetra/constants/ControllerStream.h"
#include "External/kinetra/human/HumanModel.h"
#include "External/kinetra/memory/ChainedAllocator.h"

namespace
{
using nlohmann::json;
using kinetra::OffsetPtr;
namespace memory = kinetra::memory;

// Blocks from the C heap behind the chained allocators. The alignment argument is not read: blocks
// start on a multiple of 16, the most that New and Array ask for. aligned_alloc wants a size that
// is a multiple of the alignment, so 20 bytes become (20 + 15) & ~15 = 32.
class MallocBlocks : public memory::Allocator
{
public:
    void* Allocate(std::size_t size, std::size_t alignment) override
    {
        return std::aligned_alloc(16, (size + 15) & ~std::size_t(15));
    }
    void Deallocate(void* pointer) override { std::free(pointer); }
};

class BytesWriter : public kinetra::ByteWriter
{
public:
    explicit BytesWriter(std::vector<std::uint8_t>& bytes) : m_Bytes(bytes) {}
    void Write(const void* source, std::size_t size) override
    {
        const auto* bytes = static_cast<const std::uint8_t*>(source);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + size);
    }
    // Pads with zeros to a multiple of 4, counted from the start of the vector: 5 bytes become 8,
    // and 8 stay 8. The stream therefore has to begin at the vector's first byte.
    void Align() override { m_Bytes.resize((m_Bytes.size() + 3) & ~std::size_t(3), 0); }

private:
    std::vector<std::uint8_t>& m_Bytes;
};

// What the rest of the graph needs of a parameter. The index counts within one type, as the
// defaults lie in an array per type: for float a, int b, float c the indices are 0, 0 and 1.
struct Parameter
{
    std::uint32_t id;
    std::uint32_t type;
    std::uint32_t index;
};

// Serves one graph: the parameter and clip tables are filled during Compile and not emptied
// afterwards. The records it returns live in the given allocator and are gone with it.
class Compiler
{
public:
    Compiler(memory::Allocator& allocator, CompiledController& result, std::string& error)
        : m_Allocator(allocator), m_Result(result), m_Error(error)
    {
    }

    // The human parts a layer blends, by name: "Root", a body muscle's name, a goal ("LeftFootGoal",
    // "RightFootGoal", "LeftHandGoal", "RightHandGoal") or a hand's fingers ("LeftFingers", "RightFingers").
    bool BodyMask(const json& parts, const std::string& where, kinetra::HumanPoseMask& mask)
    {
        static const char* const kOthers[] = {"LeftFootGoal", "RightFootGoal", "LeftHandGoal", "RightHandGoal", "LeftFingers",
                                              "RightFingers"};
        if (!parts.is_array())
            return Fail(where + ": \"bodyMask\" is a list of human part names");
        // Starts from an empty mask, so an empty list leaves no bit set. Bit 0 is the root, the
        // body muscles follow from bit 1, and the six names of kOthers come after the last muscle.
        // Bits from 32 on go to word1: bit 40 is bit 8 there.
        mask = {};
        for (const json& part : parts)
        {
            const std::string name = part.is_string() ? part.get<std::string>() : std::string();
            int bit = name == "Root" ? 0 : -1;
            for (int m = 0; bit < 0 && m < kinetra::kBodyMuscleCount; ++m)
                if (name == kinetra::HumanMuscleName(m))
                    bit = 1 + m;
            for (int o = 0; bit < 0 && o < 6; ++o)
                if (name == kOthers[o])
                    bit = 1 + kinetra::kBodyMuscleCount + o;
            if (bit < 0)
                return Fail(where + ": \"" + name + "\" is no human part of a body mask");
            (bit < 32 ? mask.word0 : mask.word1) |= 1u << (bit % 32);
        }
        return true;
    }

    kinetra::ControllerConstant* Compile(const json& graph);

private:
    // Keeps the first reason, the nearest to the cause, as callers further up may fail in turn.
    // The false it returns lets a check end with return Fail(...); functions that return a pointer
    // add nullptr after a comma.
    bool Fail(const std::string& why)
    {
        if (m_Error.empty())
            m_Error = why;
        return false;
    }
    // Hashes a name to its id and remembers the pair, so that the id can be turned back into text.
    // A name used again changes nothing in the table.
    std::uint32_t Name(const std::string& name)
    {
        const std::uint32_t id = kinetra::ValueIDFromName(name.data(), name.size());
        m_Result.names.emplace(id, name);
        return id;
    }
    // A null result has already set m_Error, which is why a builder that ends with m_Error.empty()
    // reports a failed allocation even where the pointer itself was not tested.
    template <class T>
    T* New()
    {
        T* record = memory::Construct<T>(m_Allocator, alignof(T) >= 16 ? 16 : 4);
        if (record == nullptr)
            Fail("out of memory");
        return record;
    }
    // Allocates n elements and ties both the count and the pointer of a record to them. A null
    // return is an error only for n != 0, so for a list that may be empty it is m_Error that
    // tells.
    template <class T>
    T* Array(std::uint32_t& count, OffsetPtr<T>& pointer, std::size_t n)
    {
        count = static_cast<std::uint32_t>(n);
        T* elements = memory::AllocateArray<T>(m_Allocator, n, alignof(T) >= 16 ? 16 : alignof(T));
        pointer.Set(elements);
        if (n != 0 && elements == nullptr)
            Fail("out of memory");
        return elements;
    }
    // Allocates an array of pointers and a record for each. When either cannot be made the list
    // comes back empty, so for n > 0 a size other than n means failure. Callers compare the sizes,
    // or let their loop over the records run zero times and look at m_Error later.
    template <class T>
    std::vector<T*> Records(std::uint32_t& count, OffsetPtr<OffsetPtr<T>>& pointer, std::size_t n)
    {
        std::vector<T*> records;
        OffsetPtr<T>* pointers = Array(count, pointer, n);
        for (std::size_t i = 0; pointers != nullptr && i < n; ++i)
        {
            T* record = New<T>();
            if (record == nullptr)
                return {};
            pointers[i].Set(record);
            records.push_back(record);
        }
        return records;
    }
    bool ReadParameters(const json& parameters, kinetra::ControllerConstant& constant);
    bool BuildState(const json& state, const std::map<std::string, std::uint32_t>& stateIndices, kinetra::StateConstant& out,
                    std::uint32_t& indexOffset);
    // leafClips receives the ids of the clips in node order, a clip used twice appearing twice.
    bool BuildTree(const json& motion, const std::string& where, kinetra::BlendTreeConstant& tree,
                   std::vector<std::uint32_t>& leafClips);
    bool BuildTransition(const json& transition, const std::map<std::string, std::uint32_t>& stateIndices,
                         const std::string& where, kinetra::TransitionConstant& out);
    // The pointer stays valid while the compiler lives, as a std::map does not move its entries
    // and none is removed. Null means that the error is set.
    const Parameter* FindParameter(const json& name, const std::string& where)
    {
        if (!name.is_string())
        {
            Fail(where + ": a parameter is named by a string");
            return nullptr;
        }
        const auto found = m_Parameters.find(name.get<std::string>());
        if (found == m_Parameters.end())
        {
            Fail(where + ": no parameter \"" + name.get<std::string>() + "\"");
            return nullptr;
        }
        return &found->second;
    }

    memory::Allocator& m_Allocator;
    CompiledController& m_Result;
    std::string& m_Error;
    std::map<std::string, Parameter> m_Parameters;
    std::map<std::string, float> m_ClipDurations;
};

// Goes over the list twice: first to check names and types and to number the parameters, then to
// fill the defaults, since the arrays of defaults can only be allocated once the number of each
// type is known.
bool Compiler::ReadParameters(const json& parameters, kinetra::ControllerConstant& constant)
{
    if (!parameters.is_array())
        return Fail("\"parameters\" must be an array");
    kinetra::ValueArrayConstant* values = New<kinetra::ValueArrayConstant>();
    kinetra::ValueArray* defaults = New<kinetra::ValueArray>();
    if (values == nullptr || defaults == nullptr)
        return false;
    constant.m_Values.Set(values);
    constant.m_DefaultValues.Set(defaults);
    kinetra::ValueConstant* entries = Array(values->m_Count, values->m_ValueArray, parameters.size());
    std::uint32_t counts[5] = {};
    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        const json& parameter = parameters[i];
        const std::string name = parameter.is_object() ? parameter.value("name", "") : "";
        const std::string type = parameter.is_object() ? parameter.value("type", "") : "";
        // 2 stands for no known type here. It has to be refused before counts[code] is touched, or
        // such a parameter would be numbered.
        const std::uint32_t code = type == "float"  ? std::uint32_t(kinetra::kFloatType)
                                   : type == "int"  ? std::uint32_t(kinetra::kIntType)
                                   : type == "bool" ? std::uint32_t(kinetra::kBoolType)
                                                    : 2u;
        if (name.empty() || code == 2)
            return Fail("parameter " + std::to_string(i) + ": needs a \"name\" and a \"type\" of float, int or bool");
        if (m_Parameters.count(name) != 0)
            return Fail("parameter \"" + name + "\" is given twice");
        // The postfix increment hands out the index before counting, so the first parameter of
        // each type gets 0 and counts ends up holding the array sizes.
        const Parameter entry{Name(name), code, counts[code]++};
        m_Parameters.emplace(name, entry);
        entries[i] = kinetra::ValueConstant{entry.id, 0, entry.type, entry.index};
    }
    Array(defaults->m_BoolCount, defaults->m_BoolValues, counts[kinetra::kBoolType]);
    Array(defaults->m_IntCount, defaults->m_IntValues, counts[kinetra::kIntType]);
    Array(defaults->m_FloatCount, defaults->m_FloatValues, counts[kinetra::kFloatType]);
    for (const json& parameter : parameters)
    {
        const Parameter& entry = m_Parameters[parameter["name"].get<std::string>()];
        // A missing default is the number 0, which a bool reads as false. A bool also takes
        // numbers, where anything but 0 is true.
        const json value = parameter.value("default", json(0));
        if (entry.type == kinetra::kBoolType)
        {
            if (!value.is_boolean() && !value.is_number())
                return Fail("parameter \"" + parameter["name"].get<std::string>() + "\": the default is a bool");
            defaults->m_BoolValues[entry.index] = value.is_boolean() ? value.get<bool>() : value.get<double>() != 0;
        }
        else if (!value.is_number())
            return Fail("parameter \"" + parameter["name"].get<std::string>() + "\": the default is a number");
        else if (entry.type == kinetra::kIntType)
            defaults->m_IntValues[entry.index] = value.get<int>();
        else
            defaults->m_FloatValues[entry.index] = value.get<float>();
    }
    m_Result.parameterCount = static_cast<std::uint32_t>(parameters.size());
    return m_Error.empty();
}

// Makes the flat node array of one blend tree in two passes: the first lists the motions and the
// indices of their children, the second fills node i from motions[i]. The root is node 0. Last
// comes the table of the parameters that the blends use.
bool Compiler::BuildTree(const json& root, const std::string& where, kinetra::BlendTreeConstant& tree,
                         std::vector<std::uint32_t>& leafClips)
{
    // Breadth first (no recursion): every node's children follow it, in order.
    std::vector<const json*> motions{&root};
    // children[i] holds the node indices of motion i's children. For a root with children A and B,
    // where A has the child C, the order is root 0, A 1, B 2, C 3 and the lists are {1, 2}, {3},
    // {} and {}.
    std::vector<std::vector<std::uint32_t>> children(1);
    // motions grows while it is walked, so the size is read anew each time round and the loop ends
    // when no motion adds children.
    for (std::size_t i = 0; i < motions.size(); ++i)
    {
        // Refers to the graph, not to the vector, so it survives the push_back below; children is
        // indexed afresh each time because it grows too.
        const json& motion = *motions[i];
        if (!motion.is_object())
            return Fail(where + ": a motion is an object");
        for (const char* kind : {"blend1d", "blend2d"})
            if (motion.contains(kind))
            {
                // A reference into the graph: the children's motions are kept by address.
                const json& blend = motion[kind];
                if (!blend.is_object() || !blend.contains("children") || !blend["children"].is_array() ||
                    blend["children"].empty())
                    return Fail(where + ": a blend needs its \"children\"");
                for (const json& child : blend["children"])
                {
                    if (!child.is_object() || !child.contains("motion"))
                        return Fail(where + ": a blend child needs its \"motion\"");
                    children[i].push_back(static_cast<std::uint32_t>(motions.size()));
                    motions.push_back(&child["motion"]);
                    children.emplace_back();
                }
            }
    }
    std::vector<kinetra::BlendTreeNodeConstant*> nodes = Records(tree.m_NodeCount, tree.m_NodeArray, motions.size());
    if (nodes.size() != motions.size())
        return false;
    std::vector<std::uint32_t> events;  // the tree's blend parameters, by first use
    const auto eventSlot = [&](const Parameter& parameter) {
        for (std::uint32_t id : events)
            if (id == parameter.id)
                return;
        events.push_back(parameter.id);
    };
    for (std::size_t i = 0; i < motions.size(); ++i)
    {
        const json& motion = *motions[i];
        kinetra::BlendTreeNodeConstant& node = *nodes[i];
        node.m_Blend1dData.Set(New<kinetra::Blend1dDataConstant>());
        node.m_Blend2dData.Set(New<kinetra::Blend2dDataConstant>());
        if (motion.contains("clip"))
        {
            const std::string clip = motion["clip"].is_string() ? motion["clip"].get<std::string>() : "";
            // A clip has to be listed in "clips", because its duration comes from there. Reversed
            // play is stored as a negative duration: 1.5 becomes -1.5.
            const auto found = m_ClipDurations.find(clip);
            if (found == m_ClipDurations.end())
                return Fail(where + ": no clip \"" + clip + "\" in \"clips\"");
            node.m_ClipID = Name(clip);
            node.m_Duration = found->second * (motion.value("reverse", false) ? -1.0f : 1.0f);
            node.m_CycleOffset = motion.value("cycleOffset", 0.0f);
            node.m_Mirror = motion.value("mirror", false);
            leafClips.push_back(node.m_ClipID);
            continue;
        }
        const bool is1d = motion.contains("blend1d");
        if (!is1d && !motion.contains("blend2d"))
            return Fail(where + ": a motion is a \"clip\", a \"blend1d\" or a \"blend2d\"");
        const json& blend = motion[is1d ? "blend1d" : "blend2d"];
        const std::vector<std::uint32_t>& kids = children[i];
        const std::size_t n = kids.size();
        // The indices point into the same node array, and each is greater than i, since a child is
        // listed after its parent.
        std::uint32_t* indices = Array(node.m_ChildCount, node.m_ChildIndices, n);
        for (std::size_t c = 0; indices != nullptr && c < n; ++c)
            indices[c] = kids[c];
        const json& list = blend["children"];
        if (is1d)
        {
            const Parameter* parameter = FindParameter(blend.value("parameter", json()), where);
            if (parameter == nullptr)
                return false;
            if (parameter->type != kinetra::kFloatType)
                return Fail(where + ": a blend parameter is a float");
            node.m_BlendType = kinetra::kBlend1D;
            node.m_BlendEventID = parameter->id;
            eventSlot(*parameter);
            float* thresholds = Array(node.m_Blend1dData->m_ChildCount, node.m_Blend1dData->m_ChildThresholdArray, n);
            for (std::size_t c = 0; c < n; ++c)
            {
                if (!list[c].contains("threshold") || !list[c]["threshold"].is_number())
                    return Fail(where + ": a 1D child needs its \"threshold\"");
                // Equal neighbours pass, a descent does not: 0, 0.5, 0.5 is accepted and 0.5, 0 is
                // refused.
                thresholds[c] = list[c]["threshold"].get<float>();
                if (c > 0 && thresholds[c] < thresholds[c - 1])
                    return Fail(where + ": 1D thresholds ascend");
            }
            continue;
        }
        const std::string type = blend.value("type", "");
        if (type != "directional" && type != "cartesian")
            return Fail(where + ": a 2D blend's \"type\" is directional or cartesian");
        const json& names = blend.value("parameters", json());
        if (!names.is_array() || names.size() != 2)
            return Fail(where + ": a 2D blend names two \"parameters\"");
        const Parameter* x = FindParameter(names[0], where);
        const Parameter* y = x != nullptr ? FindParameter(names[1], where) : nullptr;
        if (y == nullptr)
            return false;
        if (x->type != kinetra::kFloatType || y->type != kinetra::kFloatType)
            return Fail(where + ": a blend parameter is a float");
        node.m_BlendType = type == "directional" ? kinetra::kBlendSimpleDirectional2D : kinetra::kBlendFreeformCartesian2D;
        node.m_BlendEventID = x->id;
        node.m_BlendEventYID = y->id;
        eventSlot(*x);
        eventSlot(*y);
        kinetra::Blend2dDataConstant& data = *node.m_Blend2dData;
        kinetra::Vector2f* positions = Array(data.m_ChildPositionCount, data.m_ChildPositionArray, n);
        for (std::size_t c = 0; c < n; ++c)
        {
            const json& p = list[c].value("position", json());
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
                return Fail(where + ": a 2D child needs its \"position\" [x, y]");
            positions[c] = {p[0].get<float>(), p[1].get<float>()};
        }
        if (node.m_BlendType != kinetra::kBlendFreeformCartesian2D)
            continue;
        // Gradient bands: for the pair (i, j) at n·j + i the vector from i to j and its inverse squared length.
        float* magnitudes = Array(data.m_ChildMagnitudeCount, data.m_ChildMagnitudeArray, n);
        kinetra::Vector2f* pairs = Array(data.m_ChildPairVectorCount, data.m_ChildPairVectorArray, n * n);
        float* inverse = Array(data.m_ChildPairAvgMagInvCount, data.m_ChildPairAvgMagInvArray, n * n);
        kinetra::MotionNeighborList* neighbours = Array(data.m_ChildNeighborListCount, data.m_ChildNeighborListArray, n);
        // Checked before the loops, which write through these pointers untested.
        if (!m_Error.empty())
            return false;
        for (std::size_t i2 = 0; i2 < n; ++i2)
        {
            magnitudes[i2] = std::sqrt(positions[i2].x * positions[i2].x + positions[i2].y * positions[i2].y);
            // Each child has all the others as neighbours, in ascending order: with three
            // children, child 1 gets 0 and 2. A lone child has an empty list.
            std::uint32_t* others = Array(neighbours[i2].m_Count, neighbours[i2].m_NeighborArray, n - 1);
            std::size_t k = 0;
            for (std::size_t j = 0; j < n; ++j)
            {
                const kinetra::Vector2f d{positions[j].x - positions[i2].x, positions[j].y - positions[i2].y};
                // With children at (0, 0) and (3, 4), i2 = 0 and j = 1 write to index 2 * 1 + 0 =
                // 2 the vector (3, 4) and the inverse 1 / 25 = 0.04, and index 1 gets (-3, -4).
                // The magnitudes are 0 and 5.
                pairs[n * j + i2] = d;
                const float lengthSquared = d.x * d.x + d.y * d.y;
                inverse[n * j + i2] = j != i2 && lengthSquared > 0.0f ? 1.0f / lengthSquared : 0.0f;
                if (j != i2)
                {
                    if (lengthSquared == 0.0f)
                        return Fail(where + ": two 2D children share a position");
                    others[k++] = static_cast<std::uint32_t>(j);
                }
            }
        }
    }
    // The tree's own list of inputs: slot e is the parameter numbered e in order of first use. If
    // two blends use speed and one uses turn, the table has two entries, not three.
    kinetra::ValueArrayConstant* table = New<kinetra::ValueArrayConstant>();
    if (table == nullptr)
        return false;
    tree.m_BlendEventArrayConstant.Set(table);
    kinetra::ValueConstant* entries = Array(table->m_Count, table->m_ValueArray, events.size());
    for (std::size_t e = 0; e < events.size(); ++e)
        entries[e] = kinetra::ValueConstant{events[e], 0, kinetra::kFloatType, static_cast<std::uint32_t>(e)};
    return m_Error.empty();
}

// Fills one transition, of a state or of the any-state list; where names it in error messages and
// in its default name. The parameters and the names of all the machine's states must be known by
// now.
bool Compiler::BuildTransition(const json& transition, const std::map<std::string, std::uint32_t>& stateIndices,
                               const std::string& where, kinetra::TransitionConstant& out)
{
    if (!transition.is_object())
        return Fail(where + ": a transition is an object");
    const std::string to = transition.value("to", "");
    const auto destination = stateIndices.find(to);
    if (destination == stateIndices.end())
        return Fail(where + ": no state \"" + to + "\" to go to");
    out.m_DestinationState = destination->second;
    // Without a name of its own a transition is called after its place, as in: state "Idle"
    // transition 0 -> Run. The number keeps two unnamed transitions from one state to the same
    // destination apart.
    out.m_ID = Name(transition.value("name", where + " -> " + to));
    const std::string user = transition.value("userName", "");
    out.m_UserID = user.empty() ? 0 : Name(user);
    out.m_TransitionDuration = transition.value("duration", 0.0f);
    out.m_TransitionOffset = transition.value("offset", 0.0f);
    out.m_Atomic = transition.value("atomic", true);
    const json conditions = transition.value("conditions", json::array());
    if (!conditions.is_array() || conditions.empty())
        return Fail(where + ": a transition needs \"conditions\" (one without any never fires)");
    std::vector<kinetra::ConditionConstant*> records =
        Records(out.m_ConditionConstantCount, out.m_ConditionConstantArray, conditions.size());
    if (records.size() != conditions.size())
        return false;
    static const std::map<std::string, std::uint32_t> kModes = {{"if", 1},     {"ifNot", 2},  {"greater", 3}, {"less", 4},
                                                                {"exitTime", 5}, {"equals", 6}, {"notEqual", 7}};
    for (std::size_t c = 0; c < conditions.size(); ++c)
    {
        const json& condition = conditions[c];
        const auto mode = kModes.find(condition.is_object() ? condition.value("mode", "") : "");
        if (mode == kModes.end())
            return Fail(where + ": a condition's \"mode\" is if, ifNot, greater, less, exitTime, equals or notEqual");
        kinetra::ConditionConstant& record = *records[c];
        record.m_ConditionMode = mode->second;
        record.m_ExitTime = condition.value("exitTime", 0.0f);
        record.m_EventThreshold = condition.value("threshold", 0.0f);
        // An exitTime condition tests no parameter, so it is done here, before a parameter is
        // demanded.
        if (mode->second == 5)
            continue;
        const Parameter* parameter = FindParameter(condition.value("parameter", json()), where);
        if (parameter == nullptr)
            return false;
        // The order of the numbers in kModes carries the type rule: 1 and 2 need a bool, 6 and 7
        // an int, and 3 and 4 take a float or an int. A mode added to the map has to fit these
        // ranges.
        const bool wantsBool = mode->second <= 2;
        const bool wantsInt = mode->second >= 6;
        if ((wantsBool && parameter->type != kinetra::kBoolType) || (wantsInt && parameter->type != kinetra::kIntType) ||
            (!wantsBool && !wantsInt && parameter->type == kinetra::kBoolType))
            return Fail(where + ": the condition " + mode->first + " does not test a parameter of that type");
        record.m_EventID = parameter->id;
    }
    return true;
}

// Fills one state: its settings, its optional blend tree, the clips of the tree's leaves and its
// transitions. Compile has already checked that the state is an object with a name.
bool Compiler::BuildState(const json& state, const std::map<std::string, std::uint32_t>& stateIndices,
                          kinetra::StateConstant& out, std::uint32_t& indexOffset)
{
    const std::string name = state.value("name", "");
    out.m_ID = Name(name);
    const std::string tag = state.value("tag", "");
    out.m_TagID = tag.empty() ? 0 : Name(tag);
    out.m_Speed = state.value("speed", 1.0f);
    out.m_CycleOffset = state.value("cycleOffset", 0.0f);
    out.m_Mirror = state.value("mirror", false);
    out.m_Loop = state.value("loop", false);
    out.m_IKOnFeet = state.value("ikOnFeet", true);
    const std::string where = "state \"" + name + "\"";
    // One motion set: the state's tree (or none), the clips of its leaves.
    std::int32_t* treeIndex = Array(out.m_MotionSetCount, out.m_BlendTreeConstantIndexArray, 1);
    std::uint32_t leafInfoCount = 0;
    kinetra::LeafInfoConstant* leafInfo = Array(leafInfoCount, out.m_LeafInfoArray, 1);
    if (treeIndex == nullptr || leafInfo == nullptr)
        return false;
    // -1 stands until a tree has been built, and remains for a state without a motion.
    treeIndex[0] = -1;
    if (state.contains("motion"))
    {
        std::vector<kinetra::BlendTreeConstant*> trees = Records(out.m_BlendTreeConstantCount, out.m_BlendTreeConstantArray, 1);
        std::vector<std::uint32_t> leafClips;
        if (trees.empty() || !BuildTree(state["motion"], where, *trees[0], leafClips))
            return false;
        treeIndex[0] = 0;
        std::uint32_t* ids = Array(leafInfo->m_Count, leafInfo->m_IDArray, leafClips.size());
        for (std::size_t i = 0; i < leafClips.size(); ++i)
        {
            ids[i] = leafClips[i];
            // BuildTree has registered the id, so its name is in the table. clips collects one
            // entry per leaf over all state machines in order, repeats included.
            m_Result.clips.push_back(m_Result.names[leafClips[i]]);
        }
        // Where this state's leaves begin among those of its state machine. If the first state has
        // 3 leaves and the second 2, their offsets are 0 and 3 and the next state starts at 5. A
        // state without a motion does not advance the count.
        leafInfo->m_IndexOffset = indexOffset;
        indexOffset += static_cast<std::uint32_t>(leafClips.size());
    }
    const json transitions = state.value("transitions", json::array());
    if (!transitions.is_array())
        return Fail(where + ": \"transitions\" must be an array");
    std::vector<kinetra::TransitionConstant*> records =
        Records(out.m_TransitionConstantCount, out.m_TransitionConstantArray, transitions.size());
    for (std::size_t t = 0; t < records.size(); ++t)
        if (!BuildTransition(transitions[t], stateIndices, where + " transition " + std::to_string(t), *records[t]))
            return false;
    return m_Error.empty();
}

// Builds the whole record tree and returns its root, or null with the error set. A value of the
// wrong kind, such as a text for "speed", leaves as a json exception that
// CompileAnimatorController catches.
kinetra::ControllerConstant* Compiler::Compile(const json& graph)
{
    if (!graph.is_object())
        return Fail("an animator graph is a JSON object"), nullptr;
    kinetra::ControllerConstant* constant = New<kinetra::ControllerConstant>();
    if (constant == nullptr || !ReadParameters(graph.value("parameters", json::array()), *constant))
        return nullptr;
    const json clips = graph.value("clips", json::array());
    if (!clips.is_array())
        return Fail("\"clips\" must be an array"), nullptr;
    for (const json& clip : clips)
    {
        // The duration is tested as the float that is stored, so 1e-60, which rounds to 0, is
        // refused as well.
        if (!clip.is_object() || !clip.contains("name") || !clip["name"].is_string() || !clip.contains("duration") ||
            !clip["duration"].is_number() || !(clip["duration"].get<float>() > 0.0f))
            return Fail("a clip needs its \"name\" and a positive \"duration\""), nullptr;
        m_ClipDurations[clip["name"].get<std::string>()] = clip["duration"].get<float>();
    }
    const json machines = graph.value("stateMachines", json::array());
    if (!machines.is_array())
        return Fail("\"stateMachines\" must be an array"), nullptr;
    std::vector<kinetra::StateMachineConstant*> machineRecords =
        Records(constant->m_StateMachineCount, constant->m_StateMachineArray, machines.size());
    for (std::size_t m = 0; m < machineRecords.size(); ++m)
    {
        // Motion indices count a state machine's own leaves: they index its layer's clip table.
        std::uint32_t indexOffset = 0;
        const json& machine = machines[m];
        const json states = machine.is_object() ? machine.value("states", json::array()) : json();
        if (!states.is_array() || states.empty())
            return Fail("state machine " + std::to_string(m) + " needs its \"states\""), nullptr;
        std::map<std::string, std::uint32_t> stateIndices;
        // All states are numbered before any is built, so a transition can name a state further
        // down the list, or its own.
        for (std::size_t s = 0; s < states.size(); ++s)
        {
            const std::string name = states[s].is_object() ? states[s].value("name", "") : "";
            if (name.empty() || !stateIndices.emplace(name, static_cast<std::uint32_t>(s)).second)
                return Fail("state machine " + std::to_string(m) + ": every state needs a name of its own"), nullptr;
        }
        kinetra::StateMachineConstant& record = *machineRecords[m];
        record.m_MotionSetCount = 1;
        const std::string defaultState = machine.value("defaultState", states[0].value("name", ""));
        if (stateIndices.count(defaultState) == 0)
            return Fail("state machine " + std::to_string(m) + ": no default state \"" + defaultState + "\""), nullptr;
        record.m_DefaultState = stateIndices[defaultState];
        std::vector<kinetra::StateConstant*> stateRecords = Records(record.m_StateConstantCount, record.m_StateConstantArray, states.size());
        for (std::size_t s = 0; s < stateRecords.size(); ++s)
            if (!BuildState(states[s], stateIndices, *stateRecords[s], indexOffset))
                return nullptr;
        const json any = machine.value("anyStateTransitions", json::array());
        if (!any.is_array())
            return Fail("\"anyStateTransitions\" must be an array"), nullptr;
        std::vector<kinetra::TransitionConstant*> anyRecords =
            Records(record.m_AnyStateTransitionConstantCount, record.m_AnyStateTransitionConstantArray, any.size());
        for (std::size_t t = 0; t < anyRecords.size(); ++t)
            if (!BuildTransition(any[t], stateIndices, "any-state transition " + std::to_string(t), *anyRecords[t]))
                return nullptr;
    }
    const json layers = graph.value("layers", json::array());
    if (!layers.is_array())
        return Fail("\"layers\" must be an array"), nullptr;
    std::vector<kinetra::HumanLayerConstant*> layerRecords = Records(constant->m_LayerCount, constant->m_HumanLayerArray, layers.size());
    for (std::size_t l = 0; l < layerRecords.size(); ++l)
    {
        const json& layer = layers[l];
        kinetra::HumanLayerConstant& record = *layerRecords[l];
        const json machine = layer.is_object() ? layer.value("stateMachine", json(0)) : json();
        if (!machine.is_number_unsigned() || machine.get<std::size_t>() >= machines.size())
            return Fail("layer " + std::to_string(l) + ": \"stateMachine\" is the index of a state machine"), nullptr;
        record.m_StateMachineIndex = machine.get<std::uint32_t>();
        // The low 32 + 27 = 59 bits are set, and stay so when the layer gives no "bodyMask".
        // BodyMask clears them first, so a given list replaces them and does not add to them.
        record.m_BodyMask = kinetra::HumanPoseMask{0xFFFFFFFFu, 0x07FFFFFFu};
        if (layer.is_object() && layer.contains("bodyMask") && !BodyMask(layer["bodyMask"], "layer " + std::to_string(l), record.m_BodyMask))
            return nullptr;
        record.m_IKPass = layer.is_object() ? layer.value("ikPass", true) : true;
        kinetra::SkeletonMask* mask = New<kinetra::SkeletonMask>();
        record.m_SkeletonMask.Set(mask);
        // A skeleton mask lists nodes by the CRC-32 of their names (the root by 0) and weights.
        const json nodes = layer.is_object() ? layer.value("mask", json::array()) : json();
        if (!nodes.is_array())
            return Fail("layer " + std::to_string(l) + ": \"mask\" is a list of {\"node\", \"weight\"}"), nullptr;
        if (mask != nullptr)
        {
            kinetra::SkeletonMaskElement* elements = Array(mask->m_Count, mask->m_Data, nodes.size());
            for (std::size_t e = 0; elements != nullptr && e < nodes.size(); ++e)
            {
                const json& node = nodes[e];
                if (!node.is_object() || !node.contains("node") || !node["node"].is_string() ||
                    !node.value("weight", json(1.0f)).is_number())
                    return Fail("layer " + std::to_string(l) + ": mask entry " + std::to_string(e) +
                                " is {\"node\": name, \"weight\": number}"),
                           nullptr;
                const std::string name = node["node"].get<std::string>();
                elements[e].m_Index = name.empty() ? 0 : Name(name);
                elements[e].m_Weight = node.value("weight", 1.0f);
            }
        }
        // The first layer gets weight 1 and the others 0 unless the graph says otherwise. The
        // layer is an object by now, as anything else failed the state machine check.
        record.m_DefaultWeight = layer.value("weight", l == 0 ? 1.0f : 0.0f);
        const std::string blending = layer.value("blending", "override");
        if (blending != "override" && blending != "additive")
            return Fail("layer " + std::to_string(l) + ": \"blending\" is override or additive"), nullptr;
        record.m_LayerBlendingMode = blending == "additive" ? 1 : 0;
        if (layer.contains("name"))
            record.m_Binding = Name(layer["name"].get<std::string>());
    }
    m_Result.layerCount = constant->m_LayerCount;
    // Loops over records that could not be allocated simply run zero times, so this last look at
    // m_Error is what keeps an incomplete constant from being returned.
    return m_Error.empty() ? constant : nullptr;
}
}

// Compiles the graph, writes the constant and measures it. After a false return the result may be
// partly filled, so it is only to be used after true.
bool CompileAnimatorController(const json& graph, CompiledController& result, std::string& error)
{
    result = CompiledController{};
    error.clear();
    MallocBlocks blocks;
    kinetra::ControllerConstant* constant = nullptr;
    {
        // The records live as long as this allocator, so they have to be written inside the inner
        // block, and constant must not be followed after it.
        memory::ChainedAllocator allocator(4096, blocks);
        Compiler compiler(allocator, result, error);
        try
        {
            constant = compiler.Compile(graph);
        }
        catch (const json::exception& failure)
        {
            error = std::string("a value of the wrong kind: ") + failure.what();
            return false;
        }
        if (constant == nullptr)
            return false;
        BytesWriter writer(result.constant);
        kinetra::WriteControllerConstant(writer, constant);
    }
    // The size the constant takes in a controller's allocator: read it as a controller would.
    memory::ChainedAllocator measure(static_cast<std::uint32_t>(result.constant.size() * 8 + 4096), blocks);
    // The size below is the distance between two pointers, which has a meaning only inside one
    // block. So measure begins with a block well above the stream's length: 1,000 bytes give 1,000
    // * 8 + 4,096 = 12,096.
    kinetra::MemoryByteReader reader(result.constant.data(), result.constant.size());
    if (kinetra::ReadControllerConstant(reader, measure, error) == nullptr)
        return false;
    // A chained allocator takes a record only with room for its alignment gap: 15 bytes more for
    // the last one.
    result.controllerSize = static_cast<std::uint32_t>(measure.GetTop() - measure.GetHead()->data) + 15;
    return true;
}
