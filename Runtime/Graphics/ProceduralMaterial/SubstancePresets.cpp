// The preset text of a procedural material's input values: the writer's one layout, and a
// line scanner that reads it back.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <locale>
#include <sstream>

#include "Runtime/Threads/Mutex.h"

#include "Runtime/Graphics/ProceduralMaterial/ProceduralMaterial.h"

namespace
{
// Numbers use the C locale's "." whatever the process locale says.
std::string FormatFloat(float value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream.setf(std::ios::fixed);
    stream.precision(6);
    stream << double(value);
    return stream.str();
}

// Leading blanks are skipped. Text that holds no number, or one too large for a double, gives 0
// rather than an error.
float ParseFloat(const std::string& text)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    double value = 0;
    stream >> std::ws >> value;
    return stream.fail() ? 0.0f : float(value);
}

// Reads blanks, an optional sign and digits, then stops at the first other character: " -12x"
// gives -12, and text without digits gives 0.
int ParseInt(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    // The bound on value ends the loop long before the 64-bit sum can overflow, however many
    // digits the text holds.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < (1ll << 32); ++i)
        value = value * 10 + (text[i] - '0');
    return int(negative ? -value : value);
}

// Line breaks are escaped along with the markup characters because SetPreset reads one input per
// line, and a raw quote would end the attribute early in ParsePresetAttribute.
void AppendEscaped(std::string& out, const std::string& text)
{
    for (char c : text)
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default: out += c; break;
        }
}

// Undoes AppendEscaped in a single pass whose output is not read again, so an escaped ampersand
// followed by "lt;" comes back as those plain characters and not as "<". An ampersand that starts
// no known entity is kept as it is.
std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '&')
        {
            out += text[i];
            continue;
        }
        static const struct
        {
            const char* entity;
            char c;
        } kEntities[] = {{"&amp;", '&'}, {"&quot;", '"'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&#10;", '\n'}, {"&#13;", '\r'}};
        bool matched = false;
        for (const auto& entry : kEntities)
            if (text.compare(i, std::char_traits<char>::length(entry.entity), entry.entity) == 0)
            {
                out += entry.c;
                // The loop's own increment takes the last step: for a four-character entity at
                // index 0, i becomes 3 here and 4 on the next round.
                i += std::char_traits<char>::length(entry.entity) - 1;
                matched = true;
                break;
            }
        if (!matched)
            out += '&';
    }
    return out;
}
}

// The values of the attribute in the line: it is matched as a whole attribute name (preceded
// by a blank, followed by "=" and a quote), so a name that appears inside another attribute's
// text is not taken for it.
int ParsePresetAttribute(const std::string& name, const std::string& line, std::vector<std::string>& values)
{
    values.clear();
    const std::string pattern = " " + name + "=\"";
    size_t start = std::string::npos;
    bool inQuotes = false;
    for (size_t i = 0; i < line.size(); ++i)
    {
        if (line[i] == '"')
            inQuotes = !inQuotes;
        else if (!inQuotes && line.compare(i, pattern.size(), pattern) == 0)
        {
            start = i + pattern.size();
            break;
        }
    }
    if (start == std::string::npos)
        return 0;
    std::string current;
    size_t i = start;
    for (; i < line.size() && line[i] != '"'; ++i)
    {
        // The split is made on the raw text, before unescaping: 1,2,3 gives three values, and 1,,2
        // gives three with an empty one in the middle.
        if (line[i] == ',')
        {
            values.push_back(Unescape(current));
            current.clear();
        }
        else
            current += line[i];
    }
    // An empty last piece is not counted, so an empty attribute gives no values and "1,2," gives
    // two.
    if (!current.empty())
        values.push_back(Unescape(current));
    return int(values.size());
}

std::string ProceduralMaterial::GetPreset() const
{
    std::string text = "<sbspresets formatversion=\"1.0\" count=\"1\">\n <sbspreset pkgurl=\"\" description=\"\" label=\"\">\n";
    // The worker writes the values while it applies queued changes.
    Mutex::AutoLock lock(GetInputLock());
    for (const SubstanceInput& input : m_Inputs)
    {
        text += " <presetinput identifier=\"";
        AppendEscaped(text, input.name);
        text += "\" uid=\"" + std::to_string(int32_t(input.internalIdentifier)) + "\" type=\"" +
                std::to_string(input.internalType) + "\" value=\"";
        const int count = ProceduralKit::GetInputComponentCount(input.internalType);
        const bool integer = ProceduralKit::IsIntegerInputType(input.internalType);
        for (int c = 0; c < count; ++c)
        {
            if (c != 0)
                text += ",";
            const float v = input.value.scalar[c];
            // The self-comparison rejects NaN and the limit keeps the value inside the range of
            // int, where the conversion is defined; a value that fails either test is written as
            // 0. A value of 2.7 is written as 2.
            text += integer ? std::to_string(v == v && std::fabs(v) < 2.1e9f ? int(v) : 0) : FormatFloat(v);
        }
        text += "\"/>\n";
    }
    text += " </sbspreset>\n</sbspresets>\n";
    return text;
}

// Returns false only when the first line lacks the expected format version. A later line that
// cannot be used is skipped without changing the result.
bool ProceduralMaterial::SetPreset(const std::string& text)
{
    const size_t firstEnd = text.find('\n');
    const std::string first = text.substr(0, firstEnd);
    if (first.find("formatversion=\"1.0\"") == std::string::npos)
        return false;
    // The loop tests the line it handled last, so it ends after the closing tag line; starting
    // from the first line ends it at once for a text that closes there.
    std::string previous = first;
    size_t position = firstEnd == std::string::npos ? text.size() : firstEnd + 1;
    std::vector<std::string> values;
    while (previous.find("/sbspreset") == std::string::npos && position < text.size())
    {
        const size_t end = text.find('\n', position);
        const std::string line = text.substr(position, end == std::string::npos ? std::string::npos : end - position);
        position = end == std::string::npos ? text.size() : end + 1;
        previous = line;
        if (line.find("presetinput") == std::string::npos)
            continue;
        if (ParsePresetAttribute("identifier", line, values) != 1)
            continue;
        const std::string name = values[0];
        if (name == "$normalformat" || name == "$outputsize")
            continue;
        int internalType;
        {
            Mutex::AutoLock lock(GetInputLock());
            const SubstanceInput* input = FindInput(name);
            if (input == nullptr)
                continue;
            internalType = input->internalType;
        }
        if (ParsePresetAttribute("type", line, values) != 1)
            continue;
        const int type = ParseInt(values[0]);
        if (type != internalType || type == ProceduralKit::kInputImage)
            continue;
        const int count = ProceduralKit::GetInputComponentCount(type);
        // The count must match exactly, so an input with three components and two values in the
        // text keeps its old value whole. The array below has room for four components.
        if (count == 0 || ParsePresetAttribute("value", line, values) != count)
            continue;
        float v[4] = {0, 0, 0, 0};
        for (int c = 0; c < count; ++c)
            v[c] = ParseFloat(values[size_t(c)]);
        SetInputValue(name, v);
    }
    // One rebuild after the loop covers all the values just set.
    RebuildTextures();
    return true;
}
