// The Facetry scanner driven directly: the tokens, their values and lines for small texts.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "External/facetry/Library/FacetryParseState.h"
#include "FacetryGrammar.hpp"
#include "Runtime/Memory/StackAllocator.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// Runs the scanner without the parser and compares the tokens, their lines and the recorded
// messages with tables. A ScannerRun sets up the shared parse context, scans its whole text in the
// constructor and clears the context again, leaving ScannedToken entries and errors to inspect.
// Describe turns a token and the global facetry_lval into text, and Joined puts these together so
// that a table row can state a whole stream as one string.
struct ScannedToken
{
    std::string text; // kind and value, as the table below writes them
    int line;
};

// Reads the value from the global facetry_lval, so it must run right after the facetry_lex call
// that returned token; the next call overwrites the value. Tokens with a code print it, so the
// keyword Off and the fog mode Off, "FogMode(0)", stay apart in the tables.
std::string Describe(int token)
{
    const FACETRY_STYPE& value = facetry_lval;
    switch (token)
    {
    case T_IDENTIFIER: return "Identifier(" + std::string(value.text) + ")";
    case T_STRING: return "String(" + std::string(value.text) + ")";
    case T_BRACKETNAME: return "BracketName(" + std::string(value.text) + ")";
    case T_NUMBER: return FormatString("Number(%g)", value.number);
    case T_COMPARISON: return FormatString("Comparison(%d)", value.code);
    case T_STENCILCOMPARISON: return FormatString("StencilComparison(%d)", value.code);
    case T_STENCILOPERATION: return FormatString("StencilOperation(%d)", value.code);
    case T_FOGMODE: return FormatString("FogMode(%d)", value.code);
    case T_FACE: return FormatString("Face(%d)", value.code);
    case T_BLENDFACTOR: return FormatString("BlendFactor(%d)", value.code);
    case T_BLENDOPERATION: return FormatString("BlendOperation(%d)", value.code);
    case T_COLORMASKVALUE: return FormatString("ColorMaskValue(%d)", value.code);
    case T_COLORMATERIALMODE: return FormatString("ColorMaterialMode(%d)", value.code);
    case T_COMBINERSOURCE: return FormatString("CombinerSource(%d)", value.code);
    case T_TEXTUREDIMENSION: return FormatString("TextureDimension(%d)", value.code);
    case T_TEXGENMODE: return FormatString("TexGenMode(%d)", value.code);
    case T_CHANNEL: return FormatString("Channel(%d)", value.code);
    case T_ZTEST: return "ZTest";
    case T_ALPHATEST: return "AlphaTest";
    case T_ON: return "On";
    case T_OFF: return "Off";
    case T_COLORMASK: return "ColorMask";
    case T_COLOR: return "Color";
    case T_FLOAT: return "Float";
    case T_RANGE: return "Range";
    case T_SETTEXTURE: return "SetTexture";
    case T_COMBINE: return "Combine";
    case T_ONE: return "One";
    case T_BIND: return "Bind";
    case T_PASS: return "Pass";
    case T_STENCILPASS: return "StencilPass";
    case T_FOG: return "Fog";
    case T_MODE: return "Mode";
    case T_STENCIL: return "Stencil";
    case T_COMP: return "Comp";
    case T_COLORMATERIAL: return "ColorMaterial";
    case T_TEXGEN: return "TexGen";
    case T_BLEND: return "Blend";
    case T_CULL: return "Cull";
    default: break;
    }
    // Punctuation is returned as its own character code, which lies below 256. Any other token
    // without a case above prints as its number, so a missing case shows up as a mismatch and not
    // as an empty word.
    if (token > 0 && token < 256)
        return std::string("'") + char(token) + "'";
    return FormatString("Token(%d)", token);
}

// Scans the whole text as one parse would, outside the parser.
class ScannerRun
{
public:
    // The whole scan happens here, so text needs to live only until the constructor returns. The
    // context is global, so two runs can't overlap, nor can a run overlap a parse.
    explicit ScannerRun(const std::string& text)
    {
        Facetry::ParseContext& context = Facetry::GetParseContext();
        // The context needs its error list and string allocator before scanning begins, a job the
        // parse entry does in a real parse.
        context.errors = &errors;
        context.strings = new StackAllocator(32768, "ALLOC_TEMP_STRINGS");
        FacetryLexerBegin(text.data(), text.size());
        // The scanner returns 0 at the end of its input, which ends the loop.
        for (int token = facetry_lex(); token > 0; token = facetry_lex())
        {
            tokens.push_back(ScannedToken{Describe(token), FacetryLexerLine()});
            // These three kinds carry a temporary string that the receiver has to free. Describe
            // has copied it by then, so the free must stay behind the push_back.
            if (token == T_IDENTIFIER || token == T_STRING || token == T_BRACKETNAME)
                Facetry::FreeTempString(facetry_lval.text);
        }
        FacetryLexerEnd();
        delete context.strings;
        context.strings = nullptr;
        // The list belongs to this object and the allocator is already deleted, so both pointers
        // are cleared; otherwise the global context would keep pointing at dead objects.
        context.errors = nullptr;
    }

    // Returns the texts with one space between them, or an empty string if there were no tokens.
    // Lines are left out, so tests that need them look at tokens directly.
    std::string Joined() const
    {
        std::string joined;
        for (const ScannedToken& token : tokens)
            joined += (joined.empty() ? "" : " ") + token.text;
        return joined;
    }

    std::vector<ScannedToken> tokens;
    ShaderErrors errors;
};

TEST(FacetryLexerTests, ModesGiveTheTokensOfTheirWords)
{
    struct Case
    {
        const char* text;
        const char* tokens;
    };
    // In the ColorMask rows letters add up in any order or case, so gbr is 14 like RGB; 0 is a
    // mask, but 5 is a plain number. "Previous Alpha" with one space is a single source, 0 + 4 =
    // 4, while two spaces or a tab split it in two. An unclosed quote comes out as a character and
    // scanning goes on behind it, but the byte 0x80 ends the stream, so Cull is lost.
    const Case cases[] = {
        // Comparison mode: On is no word of it; True is LEqual; the mode ends after the word.
        {"ZTest On", "ZTest Identifier(On)"},
        {"ZTest True On", "ZTest Comparison(4) On"},
        {"ZTest Off Off", "ZTest Off Off"},
        {"AlphaTest Greater [_Cutoff]", "AlphaTest Comparison(5) BracketName(_Cutoff)"},
        // ColorMask mode.
        {"ColorMask RGB", "ColorMask ColorMaskValue(14)"},
        {"ColorMask 0", "ColorMask ColorMaskValue(0)"},
        {"ColorMask gbr", "ColorMask ColorMaskValue(14)"},
        {"ColorMask RGBX", "ColorMask Identifier(RGBX)"},
        {"ColorMask A Cull", "ColorMask ColorMaskValue(1) Cull"},
        {"ColorMask 5", "ColorMask Number(5)"},
        // Texture mode lasts until a closing brace; two-word sources take exactly one space.
        {"SetTexture [_T] { Combine Previous  Alpha", "SetTexture BracketName(_T) '{' Combine CombinerSource(0) Identifier(Alpha)"},
        {"SetTexture Previous Alpha, One - texture", "SetTexture CombinerSource(4) ',' One '-' CombinerSource(1)"},
        {"SetTexture Previous\tAlpha", "SetTexture CombinerSource(0) Identifier(Alpha)"},
        {"2D Previous } Previous One", "TextureDimension(2) CombinerSource(0) '}' Identifier(Previous) BlendFactor(1)"},
        {"Rect Color Range Float", "TextureDimension(2) Identifier(Color) Identifier(Range) Float"},
        {"SetTexture TexGen CubeNormal Previous", "SetTexture TexGen TexGenMode(5) CombinerSource(0)"},
        // Numbers: no exponent; a minus sign belongs to the number that follows it.
        {"1e3", "Number(1) Identifier(e3)"},
        {"-.5", "Number(-0.5)"},
        {"--5", "'-' Number(-5)"},
        {"2.", "Number(2)"},
        // Fog, Stencil and Channel modes.
        {"Fog { Mode Off Color } Off", "Fog '{' Mode FogMode(0) Color '}' Off"},
        {"Stencil { Pass Replace Comp Equal } Pass", "Stencil '{' StencilPass StencilOperation(2) Comp StencilComparison(3) '}' Pass"},
        {"Bind \"tangent\" TexCoord3 Color", "Bind String(tangent) Channel(8) Color"},
        {"Bind \"c\" Color Bind \"a\" ATTR15 Bind \"b\" attr9", "Bind String(c) Channel(2) Bind String(a) Channel(28) Bind String(b) Channel(22)"},
        {"ColorMaterial ( } AmbientAndDiffuse Cull", "ColorMaterial ColorMaterialMode(2) Cull"},
        {"Blend SrcAlpha OneMinusSrcAlpha", "Blend BlendFactor(5) BlendFactor(10)"},
        // Common rules.
        {"#pragma vertex", "Identifier(#pragma) Identifier(vertex)"},
        {"\"abc", "'\"' Identifier(abc)"},
        {"/* a /* b */ c */ Pass", "Pass"},
        {"// Pass\nCull", "Cull"},
        {"Pass \x80 Cull", "Pass"},
    };
    // Every row gets a fresh run. Some texts end with texture words still active, and the rows
    // after them show that this mode doesn't carry over to the next text.
    for (const Case& c : cases)
        EXPECT_EQ(ScannerRun(c.text).Joined(), c.tokens) << c.text;
}

TEST(FacetryLexerTests, LineBreaksAndDirectivesSetTheLine)
{
    struct Case
    {
        const char* text;
        int lineOfLastToken;
    };
    const Case cases[] = {
        {"a\r\nb\n\rc\rd\ne", 5},
        {"\"x\ny\" z", 2},
        {"#line 10\nX", 10},
        {"#line 10\r\nX", 11},
        {"#line 1 2 \t3\nX", 123},
        {"#line\nX", 0},
        {"#line 99999999999999999999999\nX", INT_MAX},
        {"/* a\n\n */ X", 3},
        {"ColorMaterial \n\n Emission X", 1},
    };
    for (const Case& c : cases)
    {
        ScannerRun run(c.text);
        // Fatal, because back() on an empty vector is undefined.
        ASSERT_FALSE(run.tokens.empty()) << c.text;
        EXPECT_EQ(run.tokens.back().line, c.lineOfLastToken) << c.text;
        EXPECT_TRUE(run.errors.empty()) << c.text;
    }
}

TEST(FacetryLexerTests, MessageDirectivesGoToTheErrorList)
{
    ScannerRun run("Pass\n#warning  careful here\r\n#error broken\nCull");
    EXPECT_EQ(run.Joined(), "Pass Cull");
    ASSERT_EQ(run.errors.size(), 2u);
    auto entry = run.errors.begin();
    // The blanks in front of the message are dropped and the \r of the line break behind it isn't
    // part of it.
    EXPECT_EQ(entry->message, "careful here");
    EXPECT_EQ(entry->line, 2);
    EXPECT_TRUE(entry->warning);
    ++entry;
    EXPECT_EQ(entry->message, "broken");
    // The \r\n after the warning moved the count from 2 to 3, just as it adds one after a #line
    // directive.
    EXPECT_EQ(entry->line, 3);
    EXPECT_FALSE(entry->warning);
    // The line break that ends a message is not counted.
    EXPECT_EQ(run.tokens.back().line, 3);
}

TEST(FacetryLexerTests, UnfinishedCommentsAndDirectivesEndTheStream)
{
    struct Case
    {
        const char* text;
        const char* message;
        int line;
    };
    const Case cases[] = {
        {"Pass /* open /* nested */ x\n", "Parse error: Block comment not closed (EOF in comment)", 2},
        {"Pass\n#line 12", "Parse error: EOF in #LINE directive", 2},
        {"Pass #warning\nCull", "Parse error: #warning not terminated", 1},
        {"Pass #error no line break", "Parse error: #error not terminated", 1},
    };
    for (const Case& c : cases)
    {
        ScannerRun run(c.text);
        EXPECT_EQ(run.Joined(), "Pass") << c.text;
        ASSERT_EQ(run.errors.size(), 1u) << c.text;
        EXPECT_EQ(run.errors.begin()->message, c.message);
        EXPECT_EQ(run.errors.begin()->line, c.line) << c.text;
        // An unterminated directive is recorded as an error even if the directive itself was
        // #warning.
        EXPECT_FALSE(run.errors.begin()->warning);
    }
}
}
