#include <gtest/gtest.h>

#include <string>

#include "Runtime/GfxDevice/opengles20/GLSLFogPatch.h"

namespace
{
const char* const kVertex = "#define X 1\nattribute vec4 v;\nvoid main() {\n  gl_Position = v;\n  x = 1;\n}\n";
const char* const kFragment = "void main() {\n  gl_FragColor = vec4(1.0);\n}\n";
}

TEST(GLSLFogPatch, TextsForEveryModeAndVaryingCount)
{
    struct Case
    {
        int mode;
        bool two;
        const char* vertex;
        const char* fragment;
    };
    const Case cases[] = {
        {1, false,
         "#define X 1\nuniform highp vec4 _korva_FogParams;\nvarying lowp float _korva_FogVar;\nattribute vec4 v;\n"
         "void main() {\n  gl_Position = v;\n  _korva_FogVar = clamp (_korva_FogParams.z * gl_Position.z + "
         "_korva_FogParams.w, 0.0, 1.0);\n  x = 1;\n}\n",
         "uniform lowp vec4 _korva_FogColor;\nvarying lowp float _korva_FogVar;\nvoid main() {\n  lowp vec4 "
         "_patchFragColor;\n_patchFragColor = vec4(1.0);\n  _patchFragColor.rgb = mix (_korva_FogColor.rgb, "
         "_patchFragColor.rgb, _korva_FogVar); gl_FragColor = _patchFragColor;\n}\n"},
        {2, true,
         "#define X 1\nuniform highp vec4 _korva_FogParams;\nuniform lowp vec4 _korva_FogColor;\nvarying lowp vec4 "
         "_korva_FogColorPreMul;\nvarying lowp vec4 _korva_FogVar;\nattribute vec4 v;\nvoid main() {\n  gl_Position "
         "= v;\n  float _patchFog = _korva_FogParams.y * gl_Position.z;\n  _korva_FogVar = vec4(clamp "
         "(exp2(-_patchFog), 0.0, 1.0)); _korva_FogVar.a = 1.0;\n  _korva_FogColorPreMul = _korva_FogColor * "
         "(vec4(1.0)-_korva_FogVar);\n  x = 1;\n}\n",
         "varying lowp vec4 _korva_FogColorPreMul;\nvarying lowp vec4 _korva_FogVar;\nvoid main() {\n  lowp vec4 "
         "_patchFragColor;\n_patchFragColor = vec4(1.0);\n  _patchFragColor = _patchFragColor * _korva_FogVar + "
         "_korva_FogColorPreMul; gl_FragColor = _patchFragColor;\n}\n"},
        {3, false,
         "#define X 1\nuniform highp vec4 _korva_FogParams;\nvarying lowp float _korva_FogVar;\nattribute vec4 v;\n"
         "void main() {\n  gl_Position = v;\n  float _patchFog = _korva_FogParams.x * gl_Position.z;\n  _patchFog = "
         "_patchFog * _patchFog;\n  _korva_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n  x = 1;\n}\n",
         nullptr},
    };
    for (const Case& c : cases)
    {
        std::string vertex = kVertex, fragment = kFragment;
        ASSERT_TRUE(PatchGLSLFog(vertex, fragment, c.mode, c.two)) << c.mode;
        EXPECT_EQ(vertex, c.vertex) << "mode " << c.mode << (c.two ? " two" : " one");
        if (c.fragment != nullptr)
        {
            EXPECT_EQ(fragment, c.fragment) << "mode " << c.mode << (c.two ? " two" : " one");
        }
    }
}

TEST(GLSLFogPatch, VersionsAbove149UseInAndOut)
{
    std::string vertex = std::string("#version 300 es\n") + kVertex, fragment = std::string("#version 300 es\n") + kFragment;
    ASSERT_TRUE(PatchGLSLFog(vertex, fragment, 1, true));
    EXPECT_NE(vertex.find("out lowp vec4 _korva_FogColorPreMul;\nout lowp vec4 _korva_FogVar;\n"), std::string::npos);
    EXPECT_NE(fragment.find("#version 300 es\nin lowp vec4 _korva_FogColorPreMul;\nin lowp vec4 _korva_FogVar;\n"),
              std::string::npos);
}

TEST(GLSLFogPatch, FragmentOutputsAndFailures)
{
    std::string vertex = kVertex;
    std::string twice = "void main() {\n  gl_FragColor = a;\n  gl_FragColor = b;\n}\n";
    ASSERT_TRUE(PatchGLSLFog(vertex, twice, 1, false));
    EXPECT_EQ(twice.find("gl_FragColor = a"), std::string::npos);
    EXPECT_NE(twice.find("_patchFragColor = a;\n  _patchFragColor.rgb = mix"), std::string::npos)
        << "the blend follows the first write only";
    EXPECT_NE(twice.find("_patchFragColor = b;\n}"), std::string::npos);

    vertex = kVertex;
    std::string data = "void main() {\n  gl_FragData[0] = a; gl_FragColor = b;\n}\n";
    ASSERT_TRUE(PatchGLSLFog(vertex, data, 1, false));
    EXPECT_NE(data.find("gl_FragData[0] = _patchFragColor;"), std::string::npos);
    EXPECT_NE(data.find("gl_FragColor = b"), std::string::npos);

    struct Failure
    {
        const char* vertex;
        const char* fragment;
    };
    const Failure failures[] = {
        {"void main() { x = 1; }\n", kFragment},
        {"void main() {\n  gl_Position = v;", kFragment},
        {kVertex, "void main() { }\n"},
    };
    for (const Failure& f : failures)
    {
        std::string v = f.vertex, fr = f.fragment;
        EXPECT_FALSE(PatchGLSLFog(v, fr, 2, false)) << f.vertex << " / " << f.fragment;
    }
}
