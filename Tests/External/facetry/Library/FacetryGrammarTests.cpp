// Facetry texts through the parse entry into the parse tree.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "External/facetry/Library/FacetryParseState.h"
#include "External/facetry/Library/FacetryParser.h"
#include "External/facetry/Library/FastPropertyName.h"
#include "External/facetry/Library/ShaderTags.h"
#include "Runtime/Shaders/ShaderKeywords.h"

using namespace Facetry;

namespace
{
// Feeds shader texts to ParseShaderSource and compares the returned tree, the error list and the
// shared parse context with expected values. Parse makes the call and hands back a Parsed that
// owns tree and errors; FirstPass, Id, Tag and ExpectValue then reach into that tree and compare
// its fields. Texts come from files through ReadTestShader, from OnePass around a body of
// commands, or are written out in full where lines or nesting matter. The context behind
// GetParseContext outlives a parse, so tests of failing texts also check what is left in it.
// References into a tree are valid only while its Parsed lives, so tests keep that in a named
// local.
std::string ReadTestShader(const char* name)
{
    // Binary mode passes the file's line breaks through unchanged. A file that can't be opened
    // yields an empty string, which parses to a syntax error and a null shader, so the caller's
    // ASSERT_NE on the shader stops the test.
    std::ifstream file(std::string(KORVA_FACETRY_TEST_SHADERS) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A null shader means the parse failed. The reverse doesn't hold for errors: some, such as a
// second program of the same type, are recorded while the parse goes on, so a set shader can come
// with a filled list.
struct Parsed
{
    std::unique_ptr<ParserShader> shader;
    ShaderErrors errors;

    // Message and line must match in the same entry, and the message must match in full. True
    // doesn't mean that this is the sole error; a test that needs that checks the list's size too.
    bool HasError(const std::string& message, int line) const
    {
        for (const ShaderError& error : errors)
        {
            if (error.message == message && error.line == line)
                return true;
        }
        return false;
    }
};

// Takes ownership of the raw pointer the parser returns. The default kind 8 keeps subprograms
// named "gles " and those without a name, which most texts here rely on.
Parsed Parse(const std::string& text, int rendererKind = 8)
{
    Parsed parsed;
    parsed.shader.reset(ParseShaderSource(text.data(), text.size(), rendererKind, parsed.errors));
    return parsed;
}

// A shader of one subshader with one pass holding body.
std::string OnePass(const std::string& body)
{
    return "Shader \"T\" {\nSubShader {\nPass {\n" + body + "\n}\n}\n}\n";
}

// The shader must not be null. A missing subshader or pass makes at() throw, but the cast is
// unchecked, so the first pass must be a normal one and not a grab or use pass. The result refers
// into parsed.
const ParserPass& FirstPass(const Parsed& parsed)
{
    return static_cast<const ParserPass&>(*parsed.shader->subShaders.at(0)->passes.at(0));
}

int Id(const char* name)
{
    // The same name gives the same index, so a lookup made after the parse can be compared with
    // what the parser stored. Fields without a property hold -1 instead.
    return FastPropertyName(name).index;
}

int Tag(const char* name)
{
    return GetShaderTagID(name);
}

// The comparison of value is exact, so expected numbers should be ones a float holds exactly, such
// as 0.5. A failure is reported inside this helper for every caller, and what tells which field it
// was.
void ExpectValue(const ParserValue& value, float expected, int propertyId, const char* what)
{
    EXPECT_EQ(value.value, expected) << what;
    EXPECT_EQ(value.propertyId, propertyId) << what;
}

TEST(FacetryGrammarTests, EveryConstructBuildsItsTree)
{
    const Parsed parsed = Parse(ReadTestShader("Everything.shader"));
    ASSERT_NE(parsed.shader, nullptr);
    EXPECT_TRUE(parsed.errors.empty());
    const ParserShader& shader = *parsed.shader;
    EXPECT_EQ(shader.name, "Test/Everything");
    // The name can still be read from the global function after the parse has ended, apart from
    // the copy in the tree.
    EXPECT_EQ(GetCurrentShaderName(), "Test/Everything");
    EXPECT_EQ(shader.customEditor, "TestEditor");
    EXPECT_EQ(shader.fallback, "Test/Simple");
    EXPECT_FALSE(shader.fallbackOff);
    ASSERT_EQ(shader.dependencies.size(), 1u);
    EXPECT_EQ(shader.dependencies[0].first, "BaseMap");
    EXPECT_EQ(shader.dependencies[0].second, "Test/Base");

    struct PropertyCase
    {
        const char* name;
        int kind;
        int flags;
        float values[4];
        const char* defaultTexture;
        int dimension;
        int texGen;
        const char* matrix;
    };
    // Order matters, because the loop below pairs rows with parsed properties by index. Rows that
    // are no texture expect dimension 5, while the texture rows expect 2, 4 or 3 from their own
    // type word.
    const PropertyCase properties[] = {
        {"_Color", kParserPropertyColor, 0, {1, 0.5f, 0.25f, 1}, "", 5, 0, ""},
        {"_Offset", kParserPropertyVector, 1, {1, 2, 3, 1}, "", 5, 0, ""},
        {"_Scale", kParserPropertyVector, 0, {4, 3, 2, 1}, "", 5, 0, ""},
        {"_Cutoff", kParserPropertyFloat, 0, {0.5f, 0, 0, 0}, "", 5, 0, ""},
        {"_Shininess", kParserPropertyRange, 0, {0.078125f, 0.01f, 1, 0}, "", 5, 0, ""},
        {"_MainTex", kParserPropertyTexture, 0, {0, 0, 0, 0}, "white", 2, 1, "_MainMatrix"},
        {"_Rect", kParserPropertyTexture, 0, {0, 0, 0, 0}, "black", 2, 0, ""},
        {"_Cube", kParserPropertyTexture, 0, {0, 0, 0, 0}, "", 4, 0, ""},
        {"_Volume", kParserPropertyTexture, 0, {0, 0, 0, 0}, "gray", 3, 0, ""},
    };
    // Fatal on purpose of the loop that follows: it indexes both arrays with one counter, so a
    // shorter parsed list would be read past its end.
    ASSERT_EQ(shader.properties.size(), std::size(properties));
    for (size_t i = 0; i < std::size(properties); ++i)
    {
        const ParserProperty& property = shader.properties[i];
        const PropertyCase& expected = properties[i];
        EXPECT_EQ(property.name, expected.name);
        EXPECT_EQ(property.kind, expected.kind) << expected.name;
        EXPECT_EQ(property.flags, expected.flags) << expected.name;
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(property.values[k], expected.values[k]) << expected.name << " " << k;
        EXPECT_EQ(property.defaultTextureName, expected.defaultTexture) << expected.name;
        EXPECT_EQ(property.textureDimension, expected.dimension) << expected.name;
        EXPECT_EQ(property.texGenMode, expected.texGen) << expected.name;
        EXPECT_EQ(property.textureMatrixName, expected.matrix) << expected.name;
    }
    EXPECT_EQ(shader.properties[0].description, "Main Color");

    ASSERT_EQ(shader.subShaders.size(), 2u);
    const ParserSubShader& subShader = *shader.subShaders[0];
    EXPECT_EQ(subShader.lod, 200);
    // Names and values of tags are both stored as ids from the same lookup, so the maps compare
    // integers and the order in the shader text has no effect.
    const ParserTagMap subShaderTags = {{Tag("Queue"), Tag("Transparent")},
                                        {Tag("RenderType"), Tag("Opaque")},
                                        {Tag("LightMode"), Tag("Always")}};
    EXPECT_EQ(subShader.tags, subShaderTags);
    ASSERT_EQ(subShader.passes.size(), 3u);
    // The three types are asserted before anything is cast, since the static_casts to ParserPass,
    // ParserGrabPass and ParserUsePass below check nothing themselves.
    ASSERT_EQ(subShader.passes[0]->type, kParserPassNormal);
    ASSERT_EQ(subShader.passes[1]->type, kParserPassGrab);
    ASSERT_EQ(subShader.passes[2]->type, kParserPassUse);
    EXPECT_EQ(static_cast<const ParserUsePass&>(*subShader.passes[2]).name, "Other/BASE");

    const ParserPass& pass = static_cast<const ParserPass&>(*subShader.passes[0]);
    const ParserState& state = pass.state;
    EXPECT_EQ(state.name, "BASE PASS");
    // A normal pass carries its subshader's tags plus its own, so the expected map starts as a
    // copy of the subshader's three and gains one.
    ParserTagMap passTags = subShaderTags;
    passTags[Tag("PassTag")] = Tag("x"); // the subshader's LightMode stays
    EXPECT_EQ(state.tags, passTags);
    EXPECT_TRUE(state.zWrite);
    EXPECT_EQ(state.zTest, 5);
    EXPECT_EQ(state.alphaTest, 7);
    // A value given by a property keeps 0 as its number and the property's index beside it; a
    // literal keeps its number and index -1.
    ExpectValue(state.alphaRef, 0, Id("_Cutoff"), "alphaRef");
    EXPECT_TRUE(state.lighting);
    EXPECT_TRUE(state.separateSpecular);
    EXPECT_TRUE(state.alphaToMask);
    EXPECT_EQ(state.colorMaterial, 2);
    // The mask has one bit per channel. The scanner gives RGB as 14 and A as 1, so 14 = 8 + 4 + 2
    // leaves alpha out, and the root state's 15 holds all four.
    EXPECT_EQ(state.colorMask, 14);
    EXPECT_EQ(state.cull, 1);
    EXPECT_EQ(state.blendSrc, 5);
    EXPECT_EQ(state.blendDst, 10);
    EXPECT_EQ(state.blendSrcAlpha, 1);
    EXPECT_EQ(state.blendDstAlpha, 0);
    EXPECT_EQ(state.blendOp, 2);
    EXPECT_EQ(state.blendOpAlpha, 4);
    EXPECT_FLOAT_EQ(state.offsetFactor, 1.0f);
    EXPECT_FLOAT_EQ(state.offsetUnits, 2.7f);
    ExpectValue(state.color.x, 1, -1, "color.x");
    ExpectValue(state.color.y, 0, Id("_Cutoff"), "color.y");
    ExpectValue(state.color.w, 1, -1, "color.w");
    // A colour is bound in one of two ways. Here it was given by component, so y has its own
    // property and vectorPropertyId stays -1; diffuse below names one property for the whole
    // vector, and its x stays at 0 with index -1.
    EXPECT_EQ(state.color.vectorPropertyId, -1);
    EXPECT_EQ(state.diffuse.vectorPropertyId, Id("_Color"));
    ExpectValue(state.diffuse.x, 0, -1, "diffuse.x");
    ExpectValue(state.ambient.z, 1, -1, "ambient.z");
    ExpectValue(state.ambient.w, 1, -1, "ambient.w");
    ExpectValue(state.shininess, 0, Id("_Shininess"), "shininess");
    EXPECT_EQ(state.fogColor.vectorPropertyId, -1);
    ExpectValue(state.fogColor.w, 0, -1, "fogColor.w");
    EXPECT_EQ(state.fogMode, 3);
    ExpectValue(state.fogDensity, 0.5f, -1, "fogDensity");
    ExpectValue(state.fogStart, 1, -1, "fogStart");
    ExpectValue(state.fogEnd, 0, Id("_FogEnd"), "fogEnd");
    ExpectValue(state.stencilRef, 0, Id("_Ref"), "stencilRef");
    EXPECT_EQ(state.stencilReadMask, 44);
    EXPECT_EQ(state.stencilWriteMask, 7);
    // Three groups of four in the order pass, fail, z-fail, compare: first the fields without a
    // face, then front, then back. The expected array must keep this order, as a failure names
    // just the position; field 6, for example, is stencilZFailFront.
    const int stencil[12] = {state.stencilPass,      state.stencilFail,      state.stencilZFail,
                             state.stencilComp,      state.stencilPassFront, state.stencilFailFront,
                             state.stencilZFailFront, state.stencilCompFront, state.stencilPassBack,
                             state.stencilFailBack,  state.stencilZFailBack, state.stencilCompBack};
    const int expectedStencil[12] = {2, 3, 7, 3, 5, 1, 6, 2, 4, 0, 2, 6};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(stencil[i], expectedStencil[i]) << "stencil field " << i;
    // source is indexed by the target channel and holds the source channel bound to it. The masks
    // repeat this as bits: targets 1, 5 and 8 give 2 + 32 + 256 = 290, and their sources 0, 3 and
    // 5 give 1 + 8 + 32 = 41.
    EXPECT_EQ(state.channels.source[1], 0);
    EXPECT_EQ(state.channels.source[5], 3);
    EXPECT_EQ(state.channels.source[8], 5);
    EXPECT_EQ(state.channels.targetMask, (1u << 1) | (1u << 5) | (1u << 8));
    EXPECT_EQ(state.channels.sourceMask, (1u << 0) | (1u << 3) | (1u << 5));

    // Slot 1 belongs to "vp" and slot 2 to "fp". A slot without a Program block stays null, so
    // this loop also catches a program stored under the wrong type.
    for (int slot = 0; slot < kParserProgramSlots; ++slot)
        EXPECT_EQ(pass.programs[slot] != nullptr, slot == 1) << slot;
    ASSERT_NE(pass.programs[1], nullptr);
    ASSERT_EQ(pass.programs[1]->programs.size(), 2u);
    const ParserProgram& program = *pass.programs[1]->programs[0];
    EXPECT_EQ(program.text, "!!GLES second");
    EXPECT_EQ(pass.programs[1]->programs[1]->text, "!!GLES unnamed");
    EXPECT_EQ(program.channels.source[1], 0);
    EXPECT_EQ(program.channels.source[15], 1);
    // Keywords are kept as bits spread over several words. Both expected ones fall into word 0,
    // and word 1 must stay empty.
    EXPECT_EQ(program.keywordMask[0], (1u << kKeywordDirectional) | (1u << kKeywordShadowsOff));
    EXPECT_EQ(program.keywordMask[1], 0u);
    ASSERT_EQ(program.vectorParams.size(), 3u);
    EXPECT_EQ(program.vectorParams[0].name, "_Cutoff");
    EXPECT_EQ(program.vectorParams[0].index, 3);
    EXPECT_EQ(program.vectorParams[0].dimension, 1);
    EXPECT_EQ(program.vectorParams[1].dimension, 4);
    EXPECT_EQ(program.vectorParams[2].name, "_Offset");
    EXPECT_EQ(program.vectorParams[2].dimension, 3);
    ASSERT_EQ(program.matrixParams.size(), 2u);
    EXPECT_EQ(program.matrixParams[0].rowCount, 4);
    EXPECT_EQ(program.matrixParams[1].index, 8);
    EXPECT_EQ(program.matrixParams[1].rowCount, 3);
    ASSERT_EQ(program.textureParams.size(), 3u);
    const int textures[3][3] = {{0, 0, 2}, {1, 3, 4}, {2, 2, 3}}; // index, sampler, dimension
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(program.textureParams[i].index, textures[i][0]) << i;
        EXPECT_EQ(program.textureParams[i].samplerIndex, textures[i][1]) << i;
        EXPECT_EQ(program.textureParams[i].dimension, textures[i][2]) << i;
    }
    EXPECT_EQ(program.textureParams[2].name, "_Volume");
    ASSERT_EQ(program.constantBuffers.size(), 1u);
    EXPECT_EQ(program.constantBuffers[0].name, "$Globals");
    EXPECT_EQ(program.constantBuffers[0].size, 64);
    // A vector declared inside a constant buffer goes into that buffer's own list and doesn't
    // count among the program's three vectorParams above.
    ASSERT_EQ(program.constantBuffers[0].vectorParams.size(), 1u);
    EXPECT_EQ(program.constantBuffers[0].vectorParams[0].name, "_InBuffer");
    ASSERT_EQ(program.constantBufferBindings.size(), 1u);
    EXPECT_EQ(program.constantBufferBindings[0].second, 1);
    ASSERT_EQ(program.bufferParams.size(), 1u);
    EXPECT_EQ(program.bufferParams[0].name, "_Data");
    EXPECT_EQ(program.bufferParams[0].index, 2);

    ASSERT_EQ(pass.textureStages.size(), 3u);
    EXPECT_EQ(pass.textureStages[0].texturePropertyId, Id("_MainTex"));
    // By the layout scale, first, operation, second this word reads 02 01 01 03: scale 2, source
    // 1, operation 1, source 3. That is the word "texture * primary Double" gives in
    // CommandsSetTheirCodes.
    EXPECT_EQ(pass.textureStages[0].colorCombiner, 0x02010103u);
    EXPECT_EQ(pass.textureStages[0].alphaCombiner, 0x02010103u);
    EXPECT_TRUE(pass.textureStages[1].hasConstantColor);
    ExpectValue(pass.textureStages[1].constantColor.x, 1, -1, "constantColor.x");
    EXPECT_EQ(pass.textureStages[1].matrixPropertyId, Id("_MainMatrix"));
    EXPECT_EQ(pass.textureStages[1].colorCombiner, 0x01010100u);
    // Alpha differs from colour here because a separate alpha part uses the alpha form of its
    // sources, which is the code plus 4: texture 1 becomes 5 and the unused second source 0
    // becomes 4.
    EXPECT_EQ(pass.textureStages[1].alphaCombiner, 0x01050004u);
    EXPECT_EQ(pass.textureStages[2].texturePropertyId, Id("_Rect"));
    EXPECT_EQ(pass.textureStages[2].matrixPropertyId, -1);
    EXPECT_EQ(pass.textureStages[2].colorCombiner, 0x01010000u);
    EXPECT_EQ(pass.textureStages[2].alphaCombiner, 0x01050004u);
    EXPECT_FALSE(pass.textureStages[2].hasConstantColor);

    const ParserGrabPass& grab = static_cast<const ParserGrabPass&>(*subShader.passes[1]);
    EXPECT_EQ(grab.name, "GRAB");
    EXPECT_EQ(grab.textureName, "_GrabTexture");
    // Unlike the normal pass, the grab pass holds just its own tags; none of the subshader's
    // Queue, RenderType or LightMode is merged in.
    const ParserTagMap grabTags = {{Tag("A"), Tag("1")}, {Tag("B"), Tag("3")}};
    EXPECT_EQ(grab.tags, grabTags);

    // The subshader outside the category starts from the root state.
    const ParserSubShader& plain = *shader.subShaders[1];
    EXPECT_TRUE(plain.tags.empty());
    ASSERT_EQ(plain.passes.size(), 1u);
    const ParserPass& plainPass = static_cast<const ParserPass&>(*plain.passes[0]);
    EXPECT_TRUE(plainPass.textureStages.empty());
    for (ParserProgramList* list : plainPass.programs)
        EXPECT_EQ(list, nullptr);
    const ParserState& root = plainPass.state;
    // From here on the values are defaults, as this pass sets none of them. Changing a default in
    // the root state changes each shader that leaves the command out.
    EXPECT_EQ(root.zTest, 4);
    EXPECT_EQ(root.cull, 2);
    EXPECT_TRUE(root.zWrite);
    EXPECT_EQ(root.colorMask, 15);
    ExpectValue(root.emission.w, 1, -1, "emission.w");
    EXPECT_EQ(root.fogMode, -1);
    // Fog start, density and colour default to global properties instead of numbers, so an unset
    // value is looked up by index and not taken as a literal 0.
    ExpectValue(root.fogStart, 0, Id("korva_FogStart"), "fogStart");
    ExpectValue(root.fogDensity, 0, Id("korva_FogDensity"), "fogDensity");
    EXPECT_EQ(root.fogColor.vectorPropertyId, Id("korva_FogColor"));
    EXPECT_EQ(root.stencilCompFront, 8);
    EXPECT_EQ(root.stencilReadMask, 255);
    EXPECT_EQ(root.channels.targetMask, 0u);
}

TEST(FacetryGrammarTests, CommandsSetTheirCodes)
{
    struct Case
    {
        const char* body;
        // Source and destination for colour, then source and destination for alpha.
        int blend[4];
    };
    // Without a comma the alpha pair copies the colour pair. With one, alpha has its own pair, and
    // the constant factors in that row come out as 0 and 1. In the last row the later command
    // wins: Blend Off sets 1 and 0, the codes of One and Zero, over the earlier One One.
    const Case blends[] = {
        {"Blend SrcAlpha OneMinusSrcAlpha", {5, 10, 5, 10}},
        {"Blend DstColor Zero, OneMinusConstantAlpha ConstantColor", {2, 0, 0, 1}},
        {"Blend One One Blend Off", {1, 0, 1, 0}},
    };
    for (const Case& c : blends)
    {
        const Parsed parsed = Parse(OnePass(c.body));
        ASSERT_NE(parsed.shader, nullptr) << c.body;
        const ParserState& state = FirstPass(parsed).state;
        EXPECT_EQ(state.blendSrc, c.blend[0]) << c.body;
        EXPECT_EQ(state.blendDst, c.blend[1]) << c.body;
        EXPECT_EQ(state.blendSrcAlpha, c.blend[2]) << c.body;
        EXPECT_EQ(state.blendDstAlpha, c.blend[3]) << c.body;
    }

    struct CombineCase
    {
        const char* combine;
        uint32_t color;
        uint32_t alpha;
    };
    // Words from the combiner layout: scale << 24 | first << 16 | operation << 8 | second.
    const CombineCase combines[] = {
        {"texture * primary Double", 0x02010103, 0x02010103},
        {"texture * previous, texture", 0x01010100, 0x01050004},
        {"One - texture", 0x01090000, 0x01090000},
        {"texture + previous Quad", 0x04010200, 0x04010200},
        {"texture + - constant", 0x01010302, 0x01010302},
        {"texture - primary alpha", 0x01010407, 0x01010407},
        {"texture Dot3 primary", 0x01010603, 0x01010603},
        {"texture Dot3RGBA primary", 0x01010703, 0x01010703},
        {"texture lerp (constant) previous", 0x01018200, 0x01018200},
        {"texture * primary + previous", 0x0101A300, 0x0101A300},
        {"texture * One - primary + - previous Double", 0x0201CB00, 0x0201CB00},
        {"texture * primary - constant", 0x0101E302, 0x0101E302},
        {"previous, primary * texture", 0x01000000, 0x01070105},
    };
    for (const CombineCase& c : combines)
    {
        // The braces matter: SetTexture switches the scanner to its texture words, and a closing
        // brace switches it back.
        const Parsed parsed = Parse(OnePass(std::string("SetTexture [_T] { combine ") + c.combine + " }"));
        ASSERT_NE(parsed.shader, nullptr) << c.combine;
        const ParserTextureStage& stage = FirstPass(parsed).textureStages.at(0);
        EXPECT_EQ(stage.colorCombiner, c.color) << c.combine;
        EXPECT_EQ(stage.alphaCombiner, c.alpha) << c.combine;
    }
}

TEST(FacetryGrammarTests, NumbersTruncateAndSaturate)
{
    struct Case
    {
        const char* number;
        int lod;
    };
    // Fractions are cut toward zero, so -2.9 gives -2 and not -3. The last two rows sit at the
    // edge of the range: as a float 2147483647 rounds up to 2147483648, which no int holds and
    // which must saturate, while 2147483520 is the largest float below that and passes unchanged.
    // Converting a float beyond the range directly is undefined in C++.
    const Case cases[] = {
        {"2.9", 2}, {"-2.9", -2}, {"99999999999999", INT_MAX}, {"-99999999999999", INT_MIN},
        {"2147483647", INT_MAX}, {"2147483520", 2147483520},
    };
    for (const Case& c : cases)
    {
        const Parsed parsed = Parse(OnePass(std::string("LOD ") + c.number));
        ASSERT_NE(parsed.shader, nullptr) << c.number;
        EXPECT_EQ(FirstPass(parsed).state.lod, c.lod) << c.number;
    }
    // The same limits apply to numbers inside a subprogram. The index stands before the name and
    // the dimension after it, so one line checks saturation at both ends.
    const Parsed huge = Parse(OnePass("Program \"vp\" { SubProgram { Vector 99999999999 [_V] -99999999999 "
                                      "} }"));
    ASSERT_NE(huge.shader, nullptr);
    const ParserProgram& program = *FirstPass(huge).programs[1]->programs.at(0);
    EXPECT_EQ(program.vectorParams.at(0).index, INT_MAX);
    EXPECT_EQ(program.vectorParams.at(0).dimension, INT_MIN);
}

TEST(FacetryGrammarTests, SyntaxErrorsStopAtTheirLine)
{
    struct Case
    {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"Shader \"T\" {\nSubShader {\nPass {\nZTest On\n}\n}\n}", 4},
        {"Shader \"T\" {\nSubShader {\nPass { }\nZWrite Off\n}\n}", 5},
        {"Shader \"T\" {\nSubShader {\n}\n}", 3},
        {"Shader \"T\" {\nSubShader {\nPass { SetTexture [_A] ZWrite Off }\n}\n}", 3},
        {"Shader \"T\" {\nProperties {\n_A (\"a\", 2D) = \"white\"\n_B (\"b\", Color) = (1,1,1,1)\n}\n}", 4},
        {"Shader \"T\" {\nSubShader { Pass { Program \"vp\" { SubProgram { SetTexture 0 [_A] 2D\nBind \"vertex\" vertex } } } }\n}", 3},
        {"Shader \"T\" {\nSubShader { Pass { BindChannels { } } }\n}", 2},
        {"", 1},
        {"\xEF\xBB\xBF", 1},
        {"Shader \"T\" { } extra", 1},
    };
    for (const Case& c : cases)
    {
        const Parsed parsed = Parse(c.text);
        EXPECT_EQ(parsed.shader, nullptr) << c.text;
        EXPECT_TRUE(parsed.HasError("Parse error: syntax error", c.line)) << c.text;
        // The context is shared by successive parses, so a failed one has to unwind it: no open
        // scope, no program list in a slot, no current program and no temporary string still
        // counted as live. Anything left would leak into the next parse.
        EXPECT_EQ(GetParseContext().scopes.size(), 0u);
        for (ParserProgramList* list : GetParseContext().programSlots)
            EXPECT_EQ(list, nullptr);
        EXPECT_EQ(GetParseContext().currentProgram, nullptr);
        EXPECT_EQ(GetParseContext().liveTempStrings, 0) << c.text;
    }
    // The name stays readable after a failed parse once it was read.
    Parse("Shader \"Broken\" { SubShader { } }");
    EXPECT_EQ(GetCurrentShaderName(), "Broken");
    // This text fails before a name is read. The empty result shows that a parse clears the name
    // of the one before, as "Broken" was still set by the previous call.
    Parse("Shadr \"Broken\"");
    EXPECT_EQ(GetCurrentShaderName(), "");
}

TEST(FacetryGrammarTests, FloatPropertiesStillScanAfterAnOpenTextureProperty)
{
    // Property _A has no braces, so the scanner stays in its texture words for what follows. Float
    // and Vector are still recognised there, while Color isn't, as the properties row in
    // SyntaxErrorsStopAtTheirLine shows.
    const Parsed parsed = Parse("Shader \"T\" { Properties { _A (\"a\", 2D) = \"white\" _B (\"b\", Float) = 2 "
                                "_C (\"c\", Vector) = (1, 2, 3, 4) } SubShader { Pass { } } }");
    ASSERT_NE(parsed.shader, nullptr);
    ASSERT_EQ(parsed.shader->properties.size(), 3u);
    EXPECT_EQ(parsed.shader->properties[1].kind, kParserPropertyFloat);
    EXPECT_EQ(parsed.shader->properties[2].kind, kParserPropertyVector);
}

TEST(FacetryGrammarTests, ProgramBlocksKeepTheRendererSubPrograms)
{
    const std::string text = OnePass("Program \"vp\" { SubProgram \"opengl \" { \"gl\" } SubProgram \"gles \" { \"es\" } "
                                     "SubProgram \"d3d9 \" { \"d3d\" } SubProgram \"glesdesktop \" { \"desk\" } }");
    struct Case
    {
        int rendererKind;
        const char* texts;
    };
    // Kinds 8, 10, 0 and 1 each keep one subprogram, 7 and 4 keep all in the order of the text,
    // and 5 keeps none. Kind 8 comes again at the end to show that the choice depends on the
    // argument and not on the parses before it.
    const Case cases[] = {
        {8, "es"}, {10, "desk"}, {0, "gl"}, {7, "gl es d3d desk"}, {4, "gl es d3d desk"}, {5, ""}, {1, "d3d"}, {8, "es"},
    };
    for (const Case& c : cases)
    {
        const Parsed parsed = Parse(text, c.rendererKind);
        ASSERT_NE(parsed.shader, nullptr);
        std::string texts;
        // The list is dereferenced without a check, so the slot must be filled even for kind 5,
        // where it holds no program and texts stays empty.
        for (const ParserProgram* program : FirstPass(parsed).programs[1]->programs)
            texts += (texts.empty() ? "" : " ") + program->text;
        EXPECT_EQ(texts, c.texts) << c.rendererKind;
    }
    const Parsed onlyOther = Parse(OnePass("Program \"fp\" { SubProgram \"d3d9 \" { \"d3d\" } }"));
    ASSERT_NE(onlyOther.shader, nullptr);
    // A Program block whose subprograms all belong to other renderers still fills its slot with an
    // empty list. Null means that the pass has no such block, so the two cases stay distinct.
    ASSERT_NE(FirstPass(onlyOther).programs[2], nullptr);
    EXPECT_TRUE(FirstPass(onlyOther).programs[2]->programs.empty());
}

TEST(FacetryGrammarTests, ProgramErrorsAreRecordedAndTheParseGoesOn)
{
    const Parsed twice = Parse(OnePass("Program \"vp\" { SubProgram { \"one\" } }\nProgram \"vp\" { SubProgram { \"two\" } }"));
    ASSERT_NE(twice.shader, nullptr);
    EXPECT_TRUE(twice.HasError("Shader program of type 'vp' already exists", 5));
    EXPECT_TRUE(HasShaderErrors(twice.errors));
    // The error doesn't discard the second block: its program is the first in the slot afterwards.
    EXPECT_EQ(FirstPass(twice).programs[1]->programs.at(0)->text, "two");

    const Parsed unknown = Parse(OnePass("Program \"xp\" { SubProgram { \"one\" } }"));
    ASSERT_NE(unknown.shader, nullptr);
    EXPECT_TRUE(unknown.HasError("Shader program had errors", 4));

    const Parsed binding = Parse(OnePass("BindChannels { Bind \"vertex\", normal Bind \"color\", color }"));
    ASSERT_NE(binding.shader, nullptr);
    EXPECT_TRUE(binding.HasError("Invalid channel binding (0 to 3)", 0));
    const ParserChannels& channels = FirstPass(binding).state.channels;
    EXPECT_EQ(channels.source[3], -1);
    EXPECT_EQ(channels.source[2], 2);
    EXPECT_EQ(channels.targetMask, 1u << 2);

    // A Program block outside a pass is dropped when the next pass starts.
    const Parsed outside = Parse("Shader \"T\" { SubShader { Program \"vp\" { SubProgram { \"x\" } } Pass { } } }");
    ASSERT_NE(outside.shader, nullptr);
    EXPECT_EQ(FirstPass(outside).programs[1], nullptr);
}

TEST(FacetryGrammarTests, ScopesInheritOutwardIn)
{
    // Each level sets something different: the category sets cull and fog mode, the subshader
    // diffuse and a tag, and each pass its own values. ZWrite Off stands between the passes, so it
    // applies from there on.
    const Parsed parsed = Parse("Shader \"T\" { Category { Cull Off Fog { Mode Linear }\n"
                                "SubShader { Material { Diffuse (1, 0, 0, 1) } Tags { \"Queue\" = \"Overlay\" }\n"
                                "Pass { Material { Ambient (0, 1, 0) } Fog { Density 2 } Stencil { Ref 3 } ZTest Less }\n"
                                "ZWrite Off\n"
                                "Pass { Fog { Color [_F] } } } } SubShader { Pass { } } }");
    ASSERT_NE(parsed.shader, nullptr);
    ASSERT_EQ(parsed.shader->subShaders.size(), 2u);
    const ParserSubShader& subShader = *parsed.shader->subShaders[0];
    ASSERT_EQ(subShader.passes.size(), 2u);
    const ParserState& first = static_cast<const ParserPass&>(*subShader.passes[0]).state;
    const ParserState& second = static_cast<const ParserPass&>(*subShader.passes[1]).state;
    EXPECT_EQ(first.cull, 0);
    EXPECT_EQ(second.cull, 0);
    // Blocks such as Fog merge field by field. The first pass sets just the density and the second
    // just the colour, yet both keep the category's mode 1, and the second still has the default
    // density because nothing flows from one pass to the next.
    EXPECT_EQ(first.fogMode, 1);
    EXPECT_EQ(second.fogMode, 1);
    ExpectValue(first.fogDensity, 2, -1, "first fogDensity");
    ExpectValue(second.fogDensity, 0, Id("korva_FogDensity"), "second fogDensity");
    EXPECT_EQ(second.fogColor.vectorPropertyId, Id("_F"));
    ExpectValue(first.diffuse.x, 1, -1, "first diffuse");
    ExpectValue(second.diffuse.x, 1, -1, "second diffuse");
    ExpectValue(first.ambient.y, 1, -1, "first ambient");
    ExpectValue(second.ambient.y, 0, -1, "second ambient");
    ExpectValue(first.stencilRef, 3, -1, "first stencil");
    ExpectValue(second.stencilRef, 0, -1, "second stencil");
    EXPECT_EQ(first.zTest, 2);
    EXPECT_EQ(second.zTest, 4);
    // A pass takes the state as it is when the pass begins, so the later ZWrite Off reaches the
    // second pass and leaves the first unchanged.
    EXPECT_TRUE(first.zWrite);
    EXPECT_FALSE(second.zWrite);
    EXPECT_EQ(second.tags.at(Tag("Queue")), Tag("Overlay"));
    // The category's settings end at its closing brace: this pass is back at the default cull 2
    // and fog mode -1.
    const ParserState& outside = static_cast<const ParserPass&>(*parsed.shader->subShaders[1]->passes[0]).state;
    EXPECT_EQ(outside.cull, 2);
    EXPECT_EQ(outside.fogMode, -1);
}

TEST(FacetryGrammarTests, AByteOrderMarkChangesNothing)
{
    const std::string text = ReadTestShader("Simple.shader");
    const Parsed plain = Parse(text);
    // The three bytes are the UTF-8 byte order mark, put in front of the same text so that any
    // difference between the two trees comes from the mark.
    const Parsed marked = Parse("\xEF\xBB\xBF" + text);
    ASSERT_NE(plain.shader, nullptr);
    ASSERT_NE(marked.shader, nullptr);
    EXPECT_EQ(marked.shader->name, "Test/Simple");
    EXPECT_TRUE(marked.shader->fallbackOff);
    ASSERT_EQ(marked.shader->subShaders.size(), 1u);
    EXPECT_EQ(marked.shader->subShaders[0]->passes.size(), plain.shader->subShaders[0]->passes.size());
    EXPECT_EQ(marked.shader->subShaders[0]->tags, plain.shader->subShaders[0]->tags);
}

TEST(FacetryGrammarTests, DeepNestingGrowsTheStackUpToItsLimit)
{
    // Builds depth open categories around one subshader and closes them again; the last brace
    // closes the shader. The braces balance for any depth, so a failure comes from the depth and
    // not from the syntax.
    auto nested = [](int depth) {
        std::string text = "Shader \"T\" { ";
        for (int i = 0; i < depth; ++i)
            text += "Category { ";
        text += "SubShader { Pass { } } ";
        for (int i = 0; i < depth; ++i)
            text += "} ";
        return text + "}";
    };
    const Parsed deep = Parse(nested(300));
    ASSERT_NE(deep.shader, nullptr);
    EXPECT_EQ(deep.shader->subShaders.size(), 1u);

    const Parsed tooDeep = Parse(nested(6000));
    EXPECT_EQ(tooDeep.shader, nullptr);
    // Exactly one entry: running out of stack ends the parse without a further syntax error. The
    // scopes opened up to that point must be gone as well, which the last check confirms.
    ASSERT_EQ(tooDeep.errors.size(), 1u);
    EXPECT_EQ(tooDeep.errors.begin()->message, "Parse error: memory exhausted");
    EXPECT_EQ(GetParseContext().scopes.size(), 0u);
}
}
