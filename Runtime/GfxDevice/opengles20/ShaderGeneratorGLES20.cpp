/*
 * Builds GLSL ES source for a vertex and a fragment shader that reproduce fixed-function drawing
 * from one state record. Each generator appends its declarations first and then main, switching
 * pieces on and off by the state's fields. The two texts meet in their varyings (v_color, one
 * coordinate per unit and two fog values), so both have to come from equal state or they may not
 * link. Texture stages arrive as packed combiner words, which the fragment generator turns into
 * one or two assignments per unit through GenerateCombinerStatement, each unit starting from the
 * colour the previous one left.
 */
#include "Runtime/GfxDevice/opengles20/ShaderGeneratorGLES20.h"

#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// Values of bits 8 to 15 of a combiner word while bit 15 is clear. There is no entry for 5, so
// that value takes the error path of the switch and yields a constant 1.0.
enum CombinerOperation
{
    kCombReplace = 0,
    kCombModulate = 1,
    kCombAdd = 2,
    kCombAddSigned = 3,
    kCombSubtract = 4,
    kCombDot3 = 6,
    kCombDot3RGBA = 7,
};

// Values of bits 13 and 14 of a combiner word whose bit 15 is set. The missing value 2 is replaced
// by the lerp form.
enum ThreeOperandForm
{
    kFormLerp = 0,
    kFormMultiplyAdd = 1,
    kFormMultiplySubtract = 3,
};

// Operand modifiers.
enum
{
    kModColor = 0,
    kModAlpha = 1,
    kModOneMinus = 2,
    kModOneMinusAlpha = 3,
};

// One decoded input of a combiner: source selects the variable in OperandText (0 prev, 1 texture,
// 2 the unit's constant colour, 3 v_color) and modifier is one of the kMod values.
struct Operand
{
    int source;
    int modifier;
};

const char* const kMVP = "glstate_matrix_mvp";
const char* const kMV = "glstate_matrix_modelview0";

std::string Tex(int unit)
{
    return "glstate_matrix_texture" + std::to_string(unit);
}

// Gives the operand as a parenthesised vec4 followed by a swizzle as wide as the part. The
// parentheses make the swizzle apply after the subtraction: source 1 with kModOneMinus and the RGB
// part becomes "(vec4(1.0) - texture).rgb".
std::string OperandText(const Operand& operand, int unit, CombinerPart part)
{
    std::string text = "(";
    if (operand.modifier == kModOneMinus || operand.modifier == kModOneMinusAlpha)
        text += "vec4(1.0) - ";
    switch (operand.source)
    {
        case 0: text += "prev"; break;
        case 1: text += "texture"; break;
        case 2: text += "_glesTextureEnvColor" + std::to_string(unit); break;
        case 3: text += "v_color"; break;
        default:
            ConsolePrintf("Error: Unsupported combiner source %d\n", operand.source);
            text += "vec4(1.0)";
            break;
    }
    text += ")";
    if (operand.modifier <= kModOneMinusAlpha)
    {
        // For the alpha part the modifier's choice between colour and alpha has no effect, since a
        // single component is written either way. For the wider parts an alpha modifier repeats
        // the alpha in each component, so the expression keeps the width of its target.
        const bool alpha = operand.modifier == kModAlpha || operand.modifier == kModOneMinusAlpha;
        if (part == kCombinerPartAlpha)
            text += ".a";
        else if (part == kCombinerPartRGB)
            text += alpha ? ".aaa" : ".rgb";
        else
            text += alpha ? ".aaaa" : ".rgba";
    }
    return text;
}

// Tells whether main has to declare eyePosition. Spot and point lights read it, and so does the
// reflection of texGen 4; directional lights do not. allLightsDirectional must agree with
// GetLightType, or a light call would name a variable that was not declared.
bool EyePositionNeeded(const FixedFunctionStateGLES20& state)
{
    if (state.lighting && state.lightCount >= 1 && !state.allLightsDirectional)
        return true;
    for (int unit = 0; unit < state.textureUnits; ++unit)
    {
        if (state.texGen[unit] == 4)
            return true;
    }
    return false;
}

// Appends the light uniforms and the functions that main calls for each light. The diffuse
// argument is GLSL text, either a material field or "vertexColor", which is why the functions
// carry a vertexColor parameter: the name has to resolve inside computeLighting. The material
// uniform must already be declared in the text.
void AppendLightingFunctions(std::string& text, const FixedFunctionStateGLES20& state, const char* diffuse)
{
    text += "struct LightSourceParameters {\n"
            "    vec4 diffuse;\n"
            "    vec4 position;\n"
            "    vec3 spotDirection;\n"
            "    vec4 atten;\n"
            "};\n";
    text += "uniform vec4 glstate_lightmodel_ambient;\n";
    // All four sets of uniforms are declared whatever lightCount is; main reads just the sets of
    // the lights it handles.
    for (int light = 0; light < 4; ++light)
    {
        const std::string k = std::to_string(light);
        text += "uniform vec4 korva_LightColor" + k + ";\n";
        text += "uniform vec4 korva_LightPosition" + k + ";\n";
        text += "uniform vec4 glstate_light" + k + "_spotDirection;\n";
        text += "uniform vec4 korva_LightAtten" + k + ";\n";
    }
    text += "uniform mat3 _glesNormalMatrix;\n";
    // Difference of two homogeneous points without a division. With both w equal to 1 it is simply
    // to - from; with to.w equal to 0 the position drops out and the result is to.xyz scaled by
    // from.w.
    text += "\nvec3 direction (vec4 from, vec4 to)\n"
            "{\n"
            "    return (to.xyz * from.w - from.xyz * to.w);\n"
            "}\n";
    text += "\nvec3 computeLighting(LightSourceParameters light, vec3 dirToLight, vec3 eyeNormal, vec4 vertexColor)\n"
            "{\n"
            "    float NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n";
    text += std::string("    vec3 color = NdotL * ") + diffuse + ".rgb * light.diffuse.rgb;\n";
    if (state.separateSpecular)
    {
        // The half vector uses the fixed view direction (0, 0, 1) of eye space rather than one per
        // vertex. The NdotL test keeps highlights off vertices that face away from the light.
        text += "    if (NdotL > 0.0)\n"
                "    {\n"
                "        vec3 h = normalize(dirToLight + vec3(0.0, 0.0, 1.0));\n"
                "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n"
                "        color += pow(HdotN, _glesFrontMaterial.shininess) * _glesFrontMaterial.specular.rgb * "
                "light.diffuse.rgb;\n"
                "    }\n";
    }
    text += "    return color;\n"
            "}\n";
    // A directional light's position.xyz is used as the direction to the light without normalising
    // it, so it must arrive in eye space with unit length for NdotL to be a cosine.
    text += "\nvec3 computeDirLight(LightSourceParameters light, vec3 eyeNormal, vec4 vertexColor)\n"
            "{\n"
            "    vec3 dirToLight = light.position.xyz;\n"
            "    return clamp(computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n"
            "}\n";
    // Shared start of the point and spot functions. The attenuation needs the squared distance, so
    // it is computed before the callers scale dirToLight to unit length.
    const char* const opening = "{\n"
                                "    vec3 dirToLight = direction(eyePosition, light.position);\n"
                                "    float distSqr = dot(dirToLight, dirToLight);\n"
                                "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n";
    text += "\nvec3 computePointLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 vertexColor)\n";
    text += opening;
    text += "    dirToLight *= inversesqrt(distSqr);\n"
            "    return clamp(att * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n"
            "}\n";
    text += "\nvec3 computeSpotLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 vertexColor)\n";
    text += opening;
    // The cone's edge is a linear ramp over the cosine rho. With atten.x = 0.5 and atten.y = 4, a
    // rho of 0.6 gives 0.4, while 0.75 and above give full strength and 0.5 and below give none.
    text += "    dirToLight *= inversesqrt(distSqr);\n"
            "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n"
            "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n"
            "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n"
            "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n"
            "}\n";
}
}

// Declares everything the state calls for, then writes main in dependency order: position,
// vertexColor and eyePosition come first because the coordinate, fog and lighting code below reads
// them.
std::string GenerateFixedFunctionVertexShader(const FixedFunctionStateGLES20& state)
{
    const int units = state.textureUnits;
    const bool eyePosition = EyePositionNeeded(state);
    std::string text = std::string("uniform highp mat4 ") + kMVP + ";\n";
    if (eyePosition)
        text += std::string("uniform highp mat4 ") + kMV + ";\n";
    text += "attribute highp vec4 _glesVertex;\n";
    text += "attribute mediump vec3 _glesNormal;\n";
    text += state.noVertexColor ? "uniform lowp vec4 _glesFFColor;\n" : "attribute lowp vec4 _glesColor;\n";
    text += "varying lowp vec4 v_color;\n";
    if (state.fogMode > 0)
    {
        text += "uniform highp vec4 _glesFogParams;\n"
                "uniform lowp  vec4 _glesFogColor;\n"
                "varying lowp  vec4 _glesFogColorPreMul;\n"
                "varying lowp  vec4 _glesFogVar;\n";
    }
    for (int unit = 0; unit < units; ++unit)
    {
        const std::string k = std::to_string(unit);
        text += std::string("attribute ") + (state.NeedsMatrix(unit) ? "highp" : "mediump") + " vec4 _glesMultiTexCoord" +
                k + ";\n";
        // The type and name of the varying depend on cubeMap first and texGen second. The fragment
        // generator makes the same choice in the same order, and the two must be changed together
        // because varyings are matched by name and type.
        if (state.cubeMap[unit])
            text += "varying highp vec3 v_texCoord" + k + ";\n";
        else if (state.texGen[unit] == 2)
            text += "varying highp vec4 v_texGenObjCoord" + k + ";\n";
        else
            text += "varying mediump vec2 v_texCoord" + k + ";\n";
        // A cube unit reads its matrix even when it needs none (the device sends identity).
        if (state.NeedsMatrix(unit) || state.cubeMap[unit])
            text += "uniform highp mat4 " + Tex(unit) + ";\n";
    }

    // These are pieces of GLSL, not values: each names the place the colour is read from.
    // colorMaterial1 redirects the emission to the vertex colour, colorMaterial2 both the diffuse
    // and the ambient colour.
    const char* emission = state.colorMaterial1 ? "vertexColor" : "_glesFrontMaterial.emission";
    const char* diffuse = state.colorMaterial2 ? "vertexColor" : "_glesFrontMaterial.diffuse";
    const char* ambient = state.colorMaterial2 ? "vertexColor" : "_glesFrontMaterial.ambient";
    if (state.lighting)
    {
        // Comes before the lighting functions because they refer to _glesFrontMaterial, and GLSL
        // requires a declaration before its use.
        text += "struct LightModelParameters {\n"
                "    vec4 ambient;\n"
                "};\n"
                "struct MaterialParameters {\n"
                "    vec4 emission;\n"
                "    vec4 ambient;\n"
                "    vec4 diffuse;\n"
                "    vec4 specular;\n"
                "    float shininess;\n"
                "};\n"
                "uniform LightModelParameters _glesLightModel;\n"
                "uniform MaterialParameters _glesFrontMaterial;\n";
        if (state.lightCount >= 1)
            AppendLightingFunctions(text, state, diffuse);
    }

    text += "\nvoid main()\n{\n";
    text += std::string("    gl_Position = ") + kMVP + " * _glesVertex;\n";
    text += state.noVertexColor ? "    vec4 vertexColor = _glesFFColor;\n" : "    vec4 vertexColor = _glesColor;\n";
    if (eyePosition)
        text += std::string("    highp vec4 eyePosition  = ") + kMV + " * _glesVertex;\n";
    for (int unit = 0; unit < units; ++unit)
    {
        const std::string k = std::to_string(unit);
        if (state.cubeMap[unit])
        {
            text += "    v_texCoord" + k + " = vec3(" + Tex(unit) + " * _glesMultiTexCoord" + k + ");\n";
            if (state.texGen[unit] == 4)
            {
                // The braces give n its own scope, so several reflecting units can each declare
                // one. The transformed coordinate acts as the normal and is then overwritten by
                // the reflected vector.
                text += "{\n";
                text += "    vec3 n = v_texCoord" + k + ".xyz;\n";
                text += "    v_texCoord" + k + " = reflect(eyePosition.xyz * eyePosition.w, n);\n";
                text += "}\n";
            }
        }
        else if (state.texGen[unit] == 2)
            text += "    v_texGenObjCoord" + k + " = (" + Tex(unit) + " * _glesMultiTexCoord" + k + ").xyzw;\n";
        else if (state.NeedsMatrix(unit))
        {
            // A projected unit is divided by w here, per vertex, whereas texGen 2 hands all four
            // components on and is divided per fragment.
            text += "    vec4 tmpTexCoord" + k + " = (" + Tex(unit) + " * _glesMultiTexCoord" + k + ").xyzw;\n";
            text += "    v_texCoord" + k + " = tmpTexCoord" + k +
                    (state.IsProjected(unit) ? ".xy / tmpTexCoord" + k + ".w;\n" : std::string(".xy;\n"));
        }
        else
            text += "    v_texCoord" + k + " = _glesMultiTexCoord" + k + ".xy;\n";
    }
    // Since _glesFogVar.a is set to 1.0 beforehand, the alpha of this product is 0. The fragment
    // shader's color * _glesFogVar + _glesFogColorPreMul therefore blends the colour towards the
    // fog but leaves alpha as it was.
    const char* const premultiplied = "    _glesFogColorPreMul = _glesFogColor * (vec4(1.0)-_glesFogVar);\n";
    if (state.fogMode == 3 || state.fogMode == 2)
    {
        const bool squared = state.fogMode == 3;
        // Mode 2 gives exp2(-(y * z)) and mode 3 gives exp2(-(x * z)^2), with z taken from
        // gl_Position. For example, a parameter of 0.1 at z = 20 leaves 0.25 of the colour in mode
        // 2 and 0.0625 in mode 3.
        text += std::string("    float _patchFog = _glesFogParams.") + (squared ? "x" : "y") + " * gl_Position.z;\n";
        if (squared)
            text += "    _patchFog = _patchFog * _patchFog;\n";
        text += "    _glesFogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _glesFogVar.a = 1.0;\n";
        text += premultiplied;
    }
    else if (state.fogMode == 1)
    {
        text += "    _glesFogVar = vec4(clamp (_glesFogParams.z * gl_Position.z + _glesFogParams.w, 0.0, 1.0)); "
                "_glesFogVar.a = 1.0;\n";
        text += premultiplied;
    }
    if (!state.lighting)
        text += "    v_color = vertexColor;\n";
    else
    {
        // Emission and ambient form the base that is kept even when lightCount is 0; each light
        // then adds its own clamped contribution.
        text += std::string("    vec3 color        = ") + emission + ".rgb + " + ambient +
                ".rgb * _glesLightModel.ambient.rgb;\n";
        if (state.lightCount >= 1)
        {
            text += "    vec3 eyeNormal    = normalize(_glesNormalMatrix * _glesNormal);\n";
            // The limit of 4 matches the number of uniform sets that AppendLightingFunctions
            // declares.
            for (int light = 0; light < state.lightCount && light < 4; ++light)
            {
                const std::string k = std::to_string(light);
                text += "    LightSourceParameters light" + k + ";\n";
                text += "    light" + k + ".diffuse = korva_LightColor" + k + ";\n";
                text += "    light" + k + ".position = korva_LightPosition" + k + ";\n";
                text += "    light" + k + ".spotDirection = glstate_light" + k + "_spotDirection.xyz;\n";
                text += "    light" + k + ".atten = korva_LightAtten" + k + ";\n";
                switch (state.GetLightType(light))
                {
                    case 0: text += "    color += computeSpotLight(light" + k + ", eyePosition, eyeNormal, vertexColor);\n"; break;
                    case 1: text += "    color += computeDirLight(light" + k + ", eyeNormal, vertexColor);\n"; break;
                    default: text += "    color += computePointLight(light" + k + ", eyePosition, eyeNormal, vertexColor);\n"; break;
                }
            }
        }
        text += std::string("    float alpha = ") + diffuse + ".a;\n";
        text += "    v_color = vec4(color, alpha);\n";
    }
    text += "}\n";
    return text;
}

// Decodes one word. Bits 16-17 and 18-23 hold the first operand's source and modifier, bits 0-1
// and 2-7 the second's, bits 8-15 the operation and bits 24-31 the scale. For example, 0x01010100
// with kCombinerPartAll decodes to modulate with scale 1 and gives "color = (texture).rgba *
// (prev).rgba;".
std::string GenerateCombinerStatement(uint32_t combiner, int unit, CombinerPart part)
{
    const Operand first = {int((combiner >> 16) & 3), int((combiner >> 18) & 0x3F)};
    const Operand second = {int(combiner & 3), int((combiner >> 2) & 0x3F)};
    const int operation = int((combiner >> 8) & 0xFF);
    const int scale = int((combiner >> 24) & 0xFF);

    bool threeOperands = false;
    int form = kFormLerp;
    Operand middle = {0, kModAlpha};
    // With bit 15 set the operation byte is split up: bits 8-9 are the third operand's source, bit
    // 11 inverts its alpha and bits 13-14 are the form. A byte of 0x81 is thus a lerp by the
    // texture's alpha, and 0xA1 a multiply-add with it.
    if (operation & 0x80)
    {
        threeOperands = true;
        middle = {int((combiner >> 8) & 3), (combiner & (1u << 11)) ? kModOneMinusAlpha : kModAlpha};
        form = int((combiner >> 13) & 3);
        if (form == 2)
        {
            ErrorString("Combiner function not supported by OpenGLES, defaulting to LERP!");
            form = kFormLerp;
        }
    }
    const bool dot3 = !threeOperands && (operation == kCombDot3 || operation == kCombDot3RGBA);
    if (dot3)
    {
        // A dot3 colour word writes all four components, so the alpha call for a dot3 word adds
        // nothing, and an RGB request is widened to the whole vector.
        if (part == kCombinerPartAlpha)
            return std::string();
        part = kCombinerPartAll;
    }

    std::string text = "        color";
    if (part == kCombinerPartRGB)
        text += ".rgb";
    else if (part == kCombinerPartAlpha)
        text += ".a";
    text += " = ";
    const char* type = part == kCombinerPartAll ? "vec4" : part == kCombinerPartRGB ? "vec3" : "float";
    const std::string a = OperandText(first, unit, part);
    const std::string b = OperandText(second, unit, part);
    if (threeOperands)
    {
        const std::string c = OperandText(middle, unit, part);
        // mix returns its first argument at weight 0, so the second operand is passed first: a
        // weight of 1 gives the first operand. The weight is a single float whatever the part.
        if (form == kFormLerp)
            text += "mix(" + b + ", " + a + ", " + OperandText(middle, unit, kCombinerPartAlpha) + ")";
        else if (form == kFormMultiplyAdd)
            text += "(" + a + " * " + c + " + " + b + ")";
        else
            text += "(" + a + " * " + c + " - " + b + ")";
    }
    else
    {
        switch (operation)
        {
            case kCombReplace: text += a; break;
            case kCombModulate: text += a + " * " + b; break;
            case kCombAdd: text += "(" + a + " + " + b + ")"; break;
            case kCombAddSigned: text += "(" + a + " + " + b + " - " + type + "(0.5))"; break;
            case kCombSubtract: text += "(" + a + " - " + b + ")"; break;
            case kCombDot3:
                // Operands hold signed vectors shifted into 0 to 1, hence the 0.5 taken off each;
                // the factor 4 undoes the halving of both. Two operands of (0.5, 0.5, 1.0) give 4
                // * 0.25 = 1. Alpha comes from the first operand here, while kCombDot3RGBA puts
                // the dot product there too.
                text += "vec4(vec3(4.0 * dot(" + OperandText(first, unit, kCombinerPartRGB) + " - vec3(0.5), " +
                        OperandText(second, unit, kCombinerPartRGB) + " - vec3(0.5))), " +
                        OperandText(first, unit, kCombinerPartAlpha) + ")";
                break;
            case kCombDot3RGBA:
                text += "vec4(4.0 * dot(" + OperandText(first, unit, kCombinerPartRGB) + " - vec3(0.5), " +
                        OperandText(second, unit, kCombinerPartRGB) + " - vec3(0.5)))";
                break;
            default:
                ErrorString(FormatString("Error: Unsupported combiner operation %d\n", operation));
                text += std::string(type) + "(1.0)";
                break;
        }
    }
    // Sums and differences above are parenthesised so that this factor covers the whole
    // expression. A scale byte of 0 is not treated as 1: it multiplies the result by zero.
    if (scale != 1)
        text += " * float(" + std::to_string(scale) + ".0)";
    text += ";\n";
    return text;
}

// GLSL ES gives fragment shaders no default float precision, so each float variable declared in
// this text carries its own qualifier; a new one needs it too.
std::string GenerateFixedFunctionFragmentShader(const FixedFunctionStateGLES20& state)
{
    const int units = state.textureUnits;
    const bool alphaTest = state.alphaTest != 0 && state.alphaTest != 8;
    std::string text = "varying lowp vec4 v_color;\n";
    if (alphaTest)
        text += "uniform lowp float _glesAlphaTestReference;\n";
    if (state.fogMode > 0)
        text += "varying lowp vec4 _glesFogColorPreMul;\n"
                "varying lowp vec4 _glesFogVar;\n";
    for (int unit = 0; unit < units; ++unit)
    {
        const std::string k = std::to_string(unit);
        if (state.cubeMap[unit])
            text += "varying highp vec3 v_texCoord" + k + ";\nuniform samplerCube u_sampler" + k + ";\n";
        else
        {
            text += state.texGen[unit] == 2 ? "varying highp vec4 v_texGenObjCoord" + k + ";\n"
                                            : "varying mediump vec2 v_texCoord" + k + ";\n";
            text += "uniform sampler2D u_sampler" + k + ";\n";
        }
        text += "uniform lowp vec4 _glesTextureEnvColor" + k + ";\n";
    }
    text += "\nvoid main()\n{\n";
    text += "    lowp vec4 color = v_color;\n";
    for (int unit = 0; unit < units; ++unit)
    {
        // Defines a local v_texCoord for texGen 2 units, so the sampling code below can use one
        // name for every unit. Dividing per fragment keeps the projection correct across a
        // triangle, where interpolating an already divided value would not.
        if (state.cubeMap[unit] || state.texGen[unit] != 2)
            continue;
        const std::string k = std::to_string(unit);
        text += "\thighp vec2 v_texCoord" + k + " = v_texGenObjCoord" + k + ".xy / v_texGenObjCoord" + k + ".w;\n";
    }
    for (int unit = 0; unit < units; ++unit)
    {
        const std::string k = std::to_string(unit);
        // Each unit gets its own block because texture and prev are declared anew in it.
        text += "    {\n        /* Combiner " + k + " */\n";
        text += std::string("        lowp vec4 texture = ") + (state.cubeMap[unit] ? "textureCube" : "texture2D") +
                "(u_sampler" + k + ", v_texCoord" + k + ");\n";
        // prev is a copy taken before this unit writes color, so the alpha statement still sees
        // the incoming value after the RGB statement has run.
        text += std::string("        lowp vec4 prev = ") + (unit == 0 ? "v_color" : "color") + ";\n";
        const uint32_t colorCombiner = uint32_t(state.colorCombiners[unit]);
        const uint32_t alphaCombiner = uint32_t(state.alphaCombiners[unit]);
        // The colour statement must come first: a dot3 colour word also writes alpha, which a
        // separate alpha word then replaces. Equal words need just one statement for all four
        // components.
        if (colorCombiner != alphaCombiner)
        {
            text += GenerateCombinerStatement(colorCombiner, unit, kCombinerPartRGB);
            text += GenerateCombinerStatement(alphaCombiner, unit, kCombinerPartAlpha);
        }
        else
            text += GenerateCombinerStatement(colorCombiner, unit, kCombinerPartAll);
        text += "    }\n";
    }
    text += state.fogMode > 0 ? "    gl_FragColor = color * _glesFogVar + _glesFogColorPreMul;\n"
                              : "    gl_FragColor = color;\n";
    if (alphaTest)
    {
        // Indexed by the comparison, each entry is the opposite of the test that lets a fragment
        // pass: 4 passes on <=, so it discards on >. Entries 0 and 1 are not read, as 0 skips the
        // test and 1 discards every fragment.
        static const char* const kFailing[8] = {nullptr, nullptr, ">=", "!=", ">", "<=", "==", "<"};
        if (state.alphaTest == 1)
            text += "        discard;\n";
        else if (state.alphaTest < 8)
        {
            text += std::string("    if (color.a ") + kFailing[state.alphaTest] + "_glesAlphaTestReference)\n";
            text += "        discard;\n";
        }
    }
    text += "}\n";
    return text;
}
