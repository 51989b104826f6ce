/* The Facetry grammar: an LALR(1) parser whose actions build the parse tree and change the
   state scopes. There is no error recovery: the first token that does not fit stops the parse
   with "syntax error"; the destructors free what was built so far. */

%require "3.2"
%define api.prefix {facetry_}
%expect 0

%code requires {
#include <array>
#include <string>
#include <vector>

#include "External/facetry/Library/ShaderParserInterm.h"

// A ParserValue as the value stack holds it: the stack's union needs a trivial type.
struct FacetryValueToken
{
    float value;
    int propertyId;
};
}

%code {
#include <cstring>

#include "External/facetry/Library/FacetryParseState.h"
#include "External/facetry/Library/FacetryParser.h"
#include "External/facetry/Library/FastPropertyName.h"
#include "External/facetry/Library/ShaderTags.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/Utilities/TextUtilities.h"

using namespace Facetry;

namespace
{
void facetry_error(const char* message)
{
    ReportParseError(message);
}

ParseContext& Context()
{
    return GetParseContext();
}

ShaderErrors& Errors()
{
    return *GetParseContext().errors;
}

// The scope a Material, Fog or Stencil block copies its fields back to.
ParserState& EnclosingScope()
{
    std::vector<ParserState*>& scopes = GetParseContext().scopes;
    return *scopes[scopes.size() - 2];
}

int PropertyId(const char* name)
{
    return FastPropertyName(name).index;
}

// Takes the token text out of the temporary store.
std::string TakeText(char* text)
{
    std::string copy(text);
    FreeTempString(text);
    return copy;
}

std::string UpperCaseAToZ(std::string text)
{
    for (char& c : text)
    {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

uint32_t CombinerWord(int first, int operation, int second, int scale)
{
    return (uint32_t(scale) << 24) | (uint32_t(first & 0xFF) << 16) | (uint32_t(operation & 0xFF) << 8) |
           uint32_t(second & 0xFF);
}

ParserValue ToValue(FacetryValueToken token)
{
    return ParserValue{token.value, token.propertyId};
}

ParserVector* MakeVector(FacetryValueToken x, FacetryValueToken y, FacetryValueToken z, FacetryValueToken w)
{
    ParserVector* vector = new ParserVector();
    vector->x = ToValue(x);
    vector->y = ToValue(y);
    vector->z = ToValue(z);
    vector->w = ToValue(w);
    return vector;
}

std::array<float, 4>* MakeFloats(float x, float y, float z, float w)
{
    return new std::array<float, 4>{x, y, z, w};
}

void AddTags(ParserTagMap& into, const ParserTagMap& tags)
{
    // A name already present keeps its value.
    for (const auto& tag : tags)
        into.insert(tag);
}

void AddTag(ParserTagMap& tags, char* name, char* value)
{
    const int valueId = GetShaderTagID(value);
    const int nameId = GetShaderTagID(name);
    tags[nameId] = valueId;
    FreeTempString(name);
    FreeTempString(value);
}

void StoreProgramBlock(char* type, ParserProgramList* list)
{
    static const char* const kSlotNames[kParserProgramSlots] = {nullptr, "vp", "fp", "gp", "hp", "dp"};
    int slot = 0;
    for (int i = 1; i < kParserProgramSlots; ++i)
    {
        if (std::strcmp(type, kSlotNames[i]) == 0)
            slot = i;
    }
    if (slot == 0)
    {
        AddShaderError(Errors(), "Shader program had errors", FacetryLexerLine(), false);
        delete list;
    }
    else
    {
        ParserProgramList*& stored = Context().programSlots[slot];
        if (stored != nullptr)
        {
            AddShaderError(Errors(), FormatString("Shader program of type '%s' already exists", type),
                           FacetryLexerLine(), false);
            delete stored;
        }
        stored = list;
    }
    FreeTempString(type);
}

ParserProgram* CurrentProgram()
{
    return GetParseContext().currentProgram;
}
}
}

%union {
    int code;
    float number;
    char* text;
    uint32_t word;
    FacetryValueToken value;
    Facetry::ParserVector* vector;
    std::array<float, 4>* floats;
    Facetry::ParserTagMap* tags;
    Facetry::ParserChannels* channels;
    Facetry::ParserBasePass* pass;
    std::vector<Facetry::ParserBasePass*>* passes;
    Facetry::ParserGrabPass* grab;
    std::vector<Facetry::ParserTextureStage>* stages;
    Facetry::ParserTextureStage* stage;
    Facetry::ParserTextureOptions* texopts;
    Facetry::ParserProgramList* programs;
    Facetry::ParserProgram* program;
    std::vector<std::string>* strings;
}

%token T_PROPERTIES T_RANGE T_BIND T_BINDCHANNELS T_TAGS T_LOD T_SHADER T_SUBSHADER T_CATEGORY
%token T_FALLBACK T_DEPENDENCY T_CUSTOMEDITOR T_ON T_OFF T_SEPARATESPECULAR T_OFFSET T_NAME
%token T_ZWRITE T_ZTEST T_ALPHATEST T_FOG T_STENCIL T_COLORMASK T_ALPHATOMASK T_CULL T_MATERIAL
%token T_AMBIENT T_DIFFUSE T_SPECULAR T_EMISSION T_SHININESS T_BLEND T_BLENDOP T_COLORMATERIAL
%token T_COLOR T_LIGHTING T_PASS T_GRABPASS T_USEPASS T_PROGRAM T_SUBPROGRAM
%token T_SETTEXTURE T_FLOAT T_VECTOR T_MATRIX T_KEYWORDS T_CONSTBUFFER T_BINDCB T_SETBUFFER
%token T_CONSTANTCOLOR T_COMBINE T_ONE T_QUAD T_DOUBLE T_LERP T_DOT3 T_DOT3RGBA T_LIGHTMAPMODE T_TEXGEN
%token T_MODE T_DENSITY
%token T_REF T_READMASK T_WRITEMASK T_COMP T_COMPFRONT T_COMPBACK T_STENCILPASS T_FAIL T_ZFAIL
%token T_PASSFRONT T_FAILFRONT T_ZFAILFRONT T_PASSBACK T_FAILBACK T_ZFAILBACK
%token <code> T_COMPARISON T_STENCILCOMPARISON T_STENCILOPERATION T_FOGMODE T_FACE T_BLENDFACTOR
%token <code> T_BLENDOPERATION T_COLORMASKVALUE T_COLORMATERIALMODE T_COMBINERSOURCE T_TEXTUREDIMENSION
%token <code> T_TEXGENMODE T_CHANNEL
%token <text> T_IDENTIFIER T_STRING T_BRACKETNAME
%token <number> T_NUMBER

%type <code> attributes on_off operand scale
%type <word> combiner
%type <value> value
%type <vector> color_value
%type <floats> default_vector
%type <tags> tag_list
%type <channels> bind_list
%type <pass> pass_item
%type <passes> pass_list
%type <grab> grab_items
%type <stages> texture_stages
%type <stage> texture_stage stage_items
%type <texopts> texture_options texture_option_list
%type <programs> subprograms
%type <program> subprogram
%type <strings> string_list

%destructor { FreeTempString($$); } <text>
%destructor { delete $$; } <vector> <floats> <tags> <channels> <pass> <grab> <stages> <stage> <texopts> <programs> <program> <strings>
%destructor { for (ParserBasePass* pass : *$$) delete pass; delete $$; } <passes>

%%

shader_file
    : T_SHADER T_STRING
        {
            Context().shader->name = $2;
            SetCurrentShaderName($2);
        }
      '{' properties_block shader_body '}'
        {
            // Not in the mid-rule action: the token stays on the stack until here, and a syntax
            // error before would free it again.
            FreeTempString($2);
        }
    ;

/* Properties ---------------------------------------------------------------------------- */

properties_block
    : %empty
    | T_PROPERTIES '{' property_list '}'
    ;

property_list
    : %empty
    | property_list property
    ;

attributes
    : %empty { $$ = 0; }
    | attributes T_BRACKETNAME
        {
            $$ = $1 | (CompareIgnoreCase($2, "HideInInspector") == 0 ? kParserPropertyHideInInspector : 0);
            FreeTempString($2);
        }
    ;

property
    : attributes T_IDENTIFIER '(' T_STRING ',' T_COLOR ')' '=' default_vector
        { Context().shader->AddColorProperty(TakeText($2), TakeText($4), $1, $9->data()); delete $9; }
    | attributes T_IDENTIFIER '(' T_STRING ',' T_FLOAT ')' '=' default_vector
        { Context().shader->AddVectorProperty(TakeText($2), TakeText($4), $1, $9->data()); delete $9; }
    | attributes T_IDENTIFIER '(' T_STRING ',' T_VECTOR ')' '=' default_vector
        { Context().shader->AddVectorProperty(TakeText($2), TakeText($4), $1, $9->data()); delete $9; }
    | attributes T_IDENTIFIER '(' T_STRING ',' T_FLOAT ')' '=' T_NUMBER
        { Context().shader->AddFloatProperty(TakeText($2), TakeText($4), $1, $9); }
    | attributes T_IDENTIFIER '(' T_STRING ',' T_RANGE '(' T_NUMBER ',' T_NUMBER ')' ')' '=' T_NUMBER
        { Context().shader->AddRangeProperty(TakeText($2), TakeText($4), $1, $14, $8, $10); }
    | attributes T_IDENTIFIER '(' T_STRING ',' T_TEXTUREDIMENSION ')' '=' T_STRING texture_options
        {
            $10->defaultTextureName = TakeText($9);
            $10->dimension = $6;
            Context().shader->AddTextureProperty(TakeText($2), TakeText($4), $1, *$10);
            delete $10;
        }
    ;

default_vector
    : '(' T_NUMBER ',' T_NUMBER ',' T_NUMBER ',' T_NUMBER ')' { $$ = MakeFloats($2, $4, $6, $8); }
    | '(' T_NUMBER ',' T_NUMBER ',' T_NUMBER ')' { $$ = MakeFloats($2, $4, $6, 1.0f); }
    ;

texture_options
    : %empty { $$ = new ParserTextureOptions(); }
    | '{' texture_option_list '}' { $$ = $2; }
    ;

texture_option_list
    : %empty { $$ = new ParserTextureOptions(); }
    | texture_option_list T_TEXTUREDIMENSION { $$ = $1; $$->dimension = $2; }
    | texture_option_list T_TEXGEN T_TEXGENMODE { $$ = $1; $$->texGenMode = $3; }
    | texture_option_list T_MATRIX T_BRACKETNAME { $$ = $1; $$->matrixName = TakeText($3); }
    | texture_option_list T_LIGHTMAPMODE { $$ = $1; }
    ;

/* Shader structure ---------------------------------------------------------------------- */

shader_body
    : %empty
    | shader_body body_item
    ;

body_item
    : category_block
    | subshader_block
    | reference
    | T_CUSTOMEDITOR T_STRING { Context().shader->customEditor = TakeText($2); }
    ;

category_block
    : T_CATEGORY '{' { PushStateScope(); } state_commands shader_body '}' { PopStateScope(); }
    ;

subshader_block
    : T_SUBSHADER '{' { PushStateScope(); } pass_list '}'
        {
            ParserSubShader* subShader = new ParserSubShader();
            subShader->passes = std::move(*$4);
            delete $4;
            subShader->tags = TopScope().tags;
            subShader->lod = TopScope().lod;
            PopStateScope();
            Context().shader->subShaders.push_back(subShader);
        }
    ;

reference
    : T_FALLBACK T_STRING { Context().shader->fallback = TakeText($2); }
    | T_FALLBACK T_STRING ',' T_NUMBER { Context().shader->fallback = TakeText($2); }
    | T_FALLBACK T_OFF { Context().shader->fallbackOff = true; }
    | T_DEPENDENCY T_STRING '=' T_STRING
        {
            std::string name = TakeText($2);
            Context().shader->dependencies.emplace_back(std::move(name), TakeText($4));
        }
    ;

pass_list
    : state_commands pass_item { $$ = new std::vector<ParserBasePass*>(1, $2); }
    | pass_list state_commands pass_item { $$ = $1; $$->push_back($3); }
    ;

pass_item
    : T_PASS '{'
        {
            PushStateScope();
            ClearProgramSlots();
        }
      state_commands texture_stages '}'
        {
            ParserPass* pass = new ParserPass();
            pass->state = TopScope();
            for (int slot = 0; slot < kParserProgramSlots; ++slot)
            {
                pass->programs[slot] = Context().programSlots[slot];
                Context().programSlots[slot] = nullptr;
            }
            pass->textureStages = std::move(*$5);
            delete $5;
            PopStateScope();
            $$ = pass;
        }
    | T_GRABPASS '{' grab_items '}' { $$ = $3; }
    | T_USEPASS T_STRING { $$ = new ParserUsePass(TakeText($2)); }
    ;

grab_items
    : %empty { $$ = new ParserGrabPass(); }
    | grab_items T_TAGS '{' tag_list '}' { $$ = $1; AddTags($$->tags, *$4); delete $4; }
    | grab_items T_NAME T_STRING { $$ = $1; $$->name = UpperCaseAToZ(TakeText($3)); }
    | grab_items T_STRING { $$ = $1; $$->textureName = TakeText($2); }
    ;

tag_list
    : %empty { $$ = new ParserTagMap(); }
    | tag_list T_IDENTIFIER '=' T_IDENTIFIER { $$ = $1; AddTag(*$$, $2, $4); }
    | tag_list T_STRING '=' T_STRING { $$ = $1; AddTag(*$$, $2, $4); }
    ;

/* Texture stages ------------------------------------------------------------------------ */

texture_stages
    : %empty { $$ = new std::vector<ParserTextureStage>(); }
    | texture_stages texture_stage { $$ = $1; $$->push_back(*$2); delete $2; }
    ;

texture_stage
    : T_SETTEXTURE T_BRACKETNAME
        {
            $$ = new ParserTextureStage();
            $$->texturePropertyId = PropertyId($2);
            FreeTempString($2);
        }
    | T_SETTEXTURE T_BRACKETNAME '{' stage_items '}'
        {
            $$ = $4;
            $$->texturePropertyId = PropertyId($2);
            FreeTempString($2);
        }
    ;

stage_items
    : %empty { $$ = new ParserTextureStage(); }
    | stage_items T_CONSTANTCOLOR color_value
        {
            $$ = $1;
            $$->constantColor = *$3;
            $$->hasConstantColor = true;
            delete $3;
        }
    | stage_items T_MATRIX T_BRACKETNAME { $$ = $1; $$->matrixPropertyId = PropertyId($3); FreeTempString($3); }
    | stage_items T_COMBINE combiner { $$ = $1; $$->colorCombiner = $$->alphaCombiner = $3; }
    | stage_items T_COMBINE combiner ',' combiner
        {
            $$ = $1;
            $$->colorCombiner = $3;
            // Turns the colour sources of the alpha word into their alpha forms.
            $$->alphaCombiner = $5 | 0x40004;
        }
    ;

combiner
    : operand scale { $$ = CombinerWord($1, 0, 0, $2); }
    | operand '*' operand scale { $$ = CombinerWord($1, 1, $3, $4); }
    | operand '+' operand scale { $$ = CombinerWord($1, 2, $3, $4); }
    | operand '+' '-' operand scale { $$ = CombinerWord($1, 3, $4, $5); }
    | operand '-' operand scale { $$ = CombinerWord($1, 4, $3, $4); }
    | operand T_DOT3 operand scale { $$ = CombinerWord($1, 6, $3, $4); }
    | operand T_DOT3RGBA operand scale { $$ = CombinerWord($1, 7, $3, $4); }
    | operand T_LERP '(' T_COMBINERSOURCE ')' operand scale { $$ = CombinerWord($1, 0x80 + $4, $6, $7); }
    | operand '*' operand '+' operand scale { $$ = CombinerWord($1, 0xA0 + ($3 & 0xF), $5, $6); }
    | operand '*' operand '+' '-' operand scale { $$ = CombinerWord($1, 0xC0 + ($3 & 0xF), $6, $7); }
    | operand '*' operand '-' operand scale { $$ = CombinerWord($1, 0xE0 + ($3 & 0xF), $5, $6); }
    ;

operand
    : T_COMBINERSOURCE { $$ = $1; }
    | T_ONE '-' T_COMBINERSOURCE { $$ = $3 + 8; }
    ;

scale
    : %empty { $$ = 1; }
    | T_DOUBLE { $$ = 2; }
    | T_QUAD { $$ = 4; }
    ;

/* Render-state commands ----------------------------------------------------------------- */

state_commands
    : %empty
    | state_commands state_command
    ;

state_command
    : T_LOD T_NUMBER { TopScope().lod = TruncateToInt($2); }
    | T_NAME T_STRING { TopScope().name = UpperCaseAToZ(TakeText($2)); }
    | T_TAGS '{' tag_list '}' { AddTags(TopScope().tags, *$3); delete $3; }
    | T_BINDCHANNELS '{' bind_list '}' { TopScope().channels.Merge(*$3); delete $3; }
    | T_MATERIAL '{' { PushStateScope(); } material_items '}'
        {
            const ParserState& block = TopScope();
            ParserState& into = EnclosingScope();
            into.ambient = block.ambient;
            into.diffuse = block.diffuse;
            into.specular = block.specular;
            into.emission = block.emission;
            into.shininess = block.shininess;
            PopStateScope();
        }
    | T_FOG '{' { PushStateScope(); } fog_items '}'
        {
            const ParserState& block = TopScope();
            ParserState& into = EnclosingScope();
            into.fogColor = block.fogColor;
            into.fogMode = block.fogMode;
            into.fogDensity = block.fogDensity;
            into.fogStart = block.fogStart;
            into.fogEnd = block.fogEnd;
            PopStateScope();
        }
    | T_STENCIL '{' { PushStateScope(); } stencil_items '}'
        {
            const ParserState& block = TopScope();
            ParserState& into = EnclosingScope();
            into.stencilRef = block.stencilRef;
            into.stencilReadMask = block.stencilReadMask;
            into.stencilWriteMask = block.stencilWriteMask;
            into.stencilPass = block.stencilPass;
            into.stencilFail = block.stencilFail;
            into.stencilZFail = block.stencilZFail;
            into.stencilComp = block.stencilComp;
            into.stencilPassFront = block.stencilPassFront;
            into.stencilFailFront = block.stencilFailFront;
            into.stencilZFailFront = block.stencilZFailFront;
            into.stencilCompFront = block.stencilCompFront;
            into.stencilPassBack = block.stencilPassBack;
            into.stencilFailBack = block.stencilFailBack;
            into.stencilZFailBack = block.stencilZFailBack;
            into.stencilCompBack = block.stencilCompBack;
            PopStateScope();
        }
    | T_COLOR color_value { TopScope().color = *$2; delete $2; }
    | T_LIGHTING on_off { TopScope().lighting = $2 != 0; }
    | T_ALPHATOMASK on_off { TopScope().alphaToMask = $2 != 0; }
    | T_ZWRITE on_off { TopScope().zWrite = $2 != 0; }
    | T_SEPARATESPECULAR on_off { TopScope().separateSpecular = $2 != 0; }
    | T_ZTEST T_COMPARISON { TopScope().zTest = $2; }
    | T_ZTEST T_OFF { TopScope().zTest = 0; }
    | T_ALPHATEST T_COMPARISON value { TopScope().alphaTest = $2; TopScope().alphaRef = ToValue($3); }
    | T_ALPHATEST T_OFF { TopScope().alphaTest = 0; }
    | T_COLORMATERIAL T_COLORMATERIALMODE { TopScope().colorMaterial = $2; }
    | T_COLORMASK T_COLORMASKVALUE { TopScope().colorMask = $2; }
    | T_CULL T_FACE { TopScope().cull = $2; }
    | T_CULL T_OFF { TopScope().cull = 0; }
    | T_BLEND T_BLENDFACTOR T_BLENDFACTOR ',' T_BLENDFACTOR T_BLENDFACTOR
        {
            ParserState& state = TopScope();
            state.blendSrc = $2;
            state.blendDst = $3;
            state.blendSrcAlpha = $5;
            state.blendDstAlpha = $6;
        }
    | T_BLEND T_BLENDFACTOR T_BLENDFACTOR
        {
            ParserState& state = TopScope();
            state.blendSrc = state.blendSrcAlpha = $2;
            state.blendDst = state.blendDstAlpha = $3;
        }
    | T_BLEND T_OFF
        {
            ParserState& state = TopScope();
            state.blendSrc = state.blendSrcAlpha = 1;
            state.blendDst = state.blendDstAlpha = 0;
        }
    | T_BLENDOP T_BLENDOPERATION ',' T_BLENDOPERATION { TopScope().blendOp = $2; TopScope().blendOpAlpha = $4; }
    | T_BLENDOP T_BLENDOPERATION { TopScope().blendOp = TopScope().blendOpAlpha = $2; }
    | T_OFFSET T_NUMBER ',' T_NUMBER { TopScope().offsetFactor = $2; TopScope().offsetUnits = $4; }
    | program_block
    ;

bind_list
    : T_BIND T_STRING ',' T_CHANNEL
        {
            $$ = new ParserChannels();
            $$->Bind(GetChannelFromName($2), $4, true, Errors());
            FreeTempString($2);
        }
    | bind_list T_BIND T_STRING ',' T_CHANNEL
        {
            $$ = $1;
            $$->Bind(GetChannelFromName($3), $5, true, Errors());
            FreeTempString($3);
        }
    ;

material_items
    : %empty
    | material_items material_item
    ;

material_item
    : T_AMBIENT color_value { TopScope().ambient = *$2; delete $2; }
    | T_DIFFUSE color_value { TopScope().diffuse = *$2; delete $2; }
    | T_SPECULAR color_value { TopScope().specular = *$2; delete $2; }
    | T_EMISSION color_value { TopScope().emission = *$2; delete $2; }
    | T_SHININESS value { TopScope().shininess = ToValue($2); }
    ;

fog_items
    : %empty
    | fog_items fog_item
    ;

fog_item
    : T_COLOR color_value { TopScope().fogColor = *$2; delete $2; }
    | T_MODE T_FOGMODE { TopScope().fogMode = $2; }
    | T_DENSITY value { TopScope().fogDensity = ToValue($2); }
    | T_RANGE value ',' value { TopScope().fogStart = ToValue($2); TopScope().fogEnd = ToValue($4); }
    ;

stencil_items
    : %empty
    | stencil_items stencil_item
    ;

stencil_item
    : T_REF value { TopScope().stencilRef = ToValue($2); }
    | T_READMASK T_NUMBER { TopScope().stencilReadMask = static_cast<uint8_t>(TruncateToInt($2) & 0xFF); }
    | T_WRITEMASK T_NUMBER { TopScope().stencilWriteMask = static_cast<uint8_t>(TruncateToInt($2) & 0xFF); }
    | T_COMP T_STENCILCOMPARISON { TopScope().stencilComp = $2; }
    | T_COMPFRONT T_STENCILCOMPARISON { TopScope().stencilCompFront = $2; }
    | T_COMPBACK T_STENCILCOMPARISON { TopScope().stencilCompBack = $2; }
    | T_STENCILPASS T_STENCILOPERATION { TopScope().stencilPass = $2; }
    | T_FAIL T_STENCILOPERATION { TopScope().stencilFail = $2; }
    | T_ZFAIL T_STENCILOPERATION { TopScope().stencilZFail = $2; }
    | T_PASSFRONT T_STENCILOPERATION { TopScope().stencilPassFront = $2; }
    | T_FAILFRONT T_STENCILOPERATION { TopScope().stencilFailFront = $2; }
    | T_ZFAILFRONT T_STENCILOPERATION { TopScope().stencilZFailFront = $2; }
    | T_PASSBACK T_STENCILOPERATION { TopScope().stencilPassBack = $2; }
    | T_FAILBACK T_STENCILOPERATION { TopScope().stencilFailBack = $2; }
    | T_ZFAILBACK T_STENCILOPERATION { TopScope().stencilZFailBack = $2; }
    ;

/* Values -------------------------------------------------------------------------------- */

value
    : T_NUMBER { $$ = FacetryValueToken{$1, -1}; }
    | T_BRACKETNAME { $$ = FacetryValueToken{0.0f, PropertyId($1)}; FreeTempString($1); }
    ;

color_value
    : '(' value ',' value ',' value ',' value ')' { $$ = MakeVector($2, $4, $6, $8); }
    | '(' value ',' value ',' value ')' { $$ = MakeVector($2, $4, $6, FacetryValueToken{1.0f, -1}); }
    | T_BRACKETNAME
        {
            $$ = new ParserVector();
            $$->vectorPropertyId = PropertyId($1);
            FreeTempString($1);
        }
    ;

on_off
    : T_ON { $$ = 1; }
    | T_OFF { $$ = 0; }
    ;

/* Programs ------------------------------------------------------------------------------ */

program_block
    : T_PROGRAM T_STRING '{' subprograms '}' { StoreProgramBlock($2, $4); }
    ;

subprograms
    : %empty { $$ = new ParserProgramList(); }
    | subprograms subprogram
        {
            $$ = $1;
            if ($2 != nullptr)
                $$->programs.push_back($2);
        }
    ;

subprogram
    : T_SUBPROGRAM T_STRING
        {
            Context().skipSubProgram = IsSubProgramSkipped(Context().rendererKind, $2);
            if (!Context().skipSubProgram)
                Context().currentProgram = new ParserProgram();
        }
      '{' subprogram_lines '}'
        {
            $$ = Context().currentProgram;
            Context().currentProgram = nullptr;
            Context().skipSubProgram = false;
            FreeTempString($2);
        }
    | T_SUBPROGRAM { Context().currentProgram = new ParserProgram(); } '{' subprogram_lines '}'
        {
            $$ = Context().currentProgram;
            Context().currentProgram = nullptr;
        }
    ;

subprogram_lines
    : %empty
    | subprogram_lines subprogram_line
    ;

/* Each line changes the SubProgram being read; nothing when it is skipped. */
subprogram_line
    : T_STRING
        {
            if (CurrentProgram() != nullptr)
                CurrentProgram()->text = $1;
            FreeTempString($1);
        }
    | T_BIND T_STRING T_CHANNEL
        {
            if (CurrentProgram() != nullptr)
                CurrentProgram()->channels.Bind(GetChannelFromName($2), $3, false, Errors());
            FreeTempString($2);
        }
    | T_FLOAT T_NUMBER T_BRACKETNAME
        {
            if (CurrentProgram() != nullptr)
                CurrentProgram()->AddVectorParam(TruncateToInt($2), 1, $3);
            FreeTempString($3);
        }
    | T_VECTOR T_NUMBER T_BRACKETNAME
        {
            if (CurrentProgram() != nullptr)
                CurrentProgram()->AddVectorParam(TruncateToInt($2), 4, $3);
            FreeTempString($3);
        }
    | T_VECTOR T_NUMBER T_BRACKETNAME T_NUMBER
        {
            if (CurrentProgram() != nullptr)
                CurrentProgram()->AddVectorParam(TruncateToInt($2), TruncateToInt($4), $3);
            FreeTempString($3);
        }
    | T_MATRIX T_NUMBER T_BRACKETNAME
        {
            if (CurrentProgram() != nullptr)
                CurrentProgram()->AddMatrixParam(TruncateToInt($2), $3, 4);
            FreeTempString($3);
        }
    | T_MATRIX T_NUMBER T_BRACKETNAME T_NUMBER
        {
            if (CurrentProgram() != nullptr)
                CurrentProgram()->AddMatrixParam(TruncateToInt($2), $3, TruncateToInt($4));
            FreeTempString($3);
        }
    | T_SETTEXTURE T_NUMBER T_BRACKETNAME T_TEXTUREDIMENSION
        {
            if (CurrentProgram() != nullptr)
                CurrentProgram()->AddTextureParam(TruncateToInt($2), $3, $4, TruncateToInt($2));
            FreeTempString($3);
        }
    | T_SETTEXTURE T_NUMBER T_BRACKETNAME T_TEXTUREDIMENSION T_NUMBER
        {
            if (CurrentProgram() != nullptr)
                CurrentProgram()->AddTextureParam(TruncateToInt($2), $3, $4, TruncateToInt($5));
            FreeTempString($3);
        }
    | T_SETTEXTURE T_BRACKETNAME T_TEXTUREDIMENSION
        {
            if (CurrentProgram() != nullptr)
            {
                const int count = static_cast<int>(CurrentProgram()->textureParams.size());
                CurrentProgram()->AddTextureParam(count, $2, $3, count);
            }
            FreeTempString($2);
        }
    | T_KEYWORDS '{' string_list '}'
        {
            if (CurrentProgram() != nullptr)
                CurrentProgram()->SetKeywords(*$3);
            delete $3;
        }
    | T_CONSTBUFFER T_STRING T_NUMBER
        {
            if (CurrentProgram() != nullptr)
                CurrentProgram()->AddConstantBuffer($2, TruncateToInt($3));
            FreeTempString($2);
        }
    | T_BINDCB T_STRING T_NUMBER
        {
            if (CurrentProgram() != nullptr)
                CurrentProgram()->AddConstantBufferBinding($2, TruncateToInt($3));
            FreeTempString($2);
        }
    | T_SETBUFFER T_NUMBER T_BRACKETNAME
        {
            if (CurrentProgram() != nullptr)
                CurrentProgram()->AddBufferParam(TruncateToInt($2), $3);
            FreeTempString($3);
        }
    ;

string_list
    : %empty { $$ = new std::vector<std::string>(); }
    | string_list T_STRING { $$ = $1; $$->push_back(TakeText($2)); }
    ;

%%
