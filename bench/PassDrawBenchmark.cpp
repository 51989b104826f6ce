// 1,000 draws of a 24-vertex mesh through a pass and the device's vertex buffer (a GLSL pass and a
// fixed-function pass) against the same draws as raw GL calls on the same context (one
// glUseProgram, glUniformMatrix4fv and glDrawElements per draw). Prints Google Benchmark's table,
// then each pass's time per draw and its ratio to raw GL (glFinish after every 1,000 draws).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/Program.h"
#include "External/facetry/Library/ShaderPass.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Utilities/EngineRuntime.h"
#include "bench/RatioReporter.h"
#include "Tests/Runtime/GfxDevice/ColorProgramText.h"
#include "Tests/Runtime/GfxDevice/EGLTestContext.h"

namespace
{
// Times the same 1,000 cube draws along three paths that share one Scene, built on first use. The
// two pass rounds go through the device and its vertex buffer, while the raw round calls GL behind
// the device's back and so invalidates the device's state before and after. Each round ends in
// glFinish, and one benchmark iteration is one round. main has to start the engine runtime and run
// the warm-up before the benchmarks, so that neither building the scene nor first use is timed.
constexpr int kDraws = 1000;
constexpr int kSize = 64;

// Position takes bytes 0 to 11 and colour bytes 12 to 15, 16 in all. The channel offsets in Create
// and the attribute pointer in DrawRawRound depend on this layout.
struct Vertex
{
    float x, y, z;
    uint32_t color;
};

// A cube of half size 0.1: four vertices per face, two triangles per face.
struct CubeMesh
{
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;

    CubeMesh()
    {
        const float h = 0.1f;
        for (int axis = 0; axis < 3; ++axis)
        {
            for (float side : {-h, h})
            {
                // Index of this face's first vertex. The sixth face starts at 20, so its triangles
                // are 20, 21, 22 and 20, 22, 23.
                const uint16_t first = uint16_t(vertices.size());
                for (int corner = 0; corner < 4; ++corner)
                {
                    float p[3];
                    p[axis] = side;
                    // Corners 0 to 3 walk round the face as (-h, -h), (h, -h), (h, h), (-h, h), so
                    // the two triangles below share the diagonal from 0 to 2.
                    p[(axis + 1) % 3] = (corner == 1 || corner == 2) ? h : -h;
                    p[(axis + 2) % 3] = corner >= 2 ? h : -h;
                    vertices.push_back({p[0], p[1], p[2], 0xFF3366CCu});
                }
                for (int i : {0, 1, 2, 0, 2, 3})
                    indices.push_back(uint16_t(first + i));
            }
        }
    }
};

// The context, the device and the mesh in both forms, made once.
struct Scene
{
    EGLTestContext context;
    GfxDeviceGLES20* device = nullptr;
    CubeMesh cube;
    VBO* vbo = nullptr;
    ShaderPass* glslPass = nullptr;
    ShaderPass* fixedPass = nullptr;
    PropertySheet sheet;
    ShaderErrors errors;
    PropertyNamesSet names;
    GLuint rawProgram = 0, rawVertices = 0, rawIndices = 0;
    GLint rawMVP = -1;

    // The context comes first because everything after it needs GL. Returns false if there is no
    // context, a pass is unsupported or the raw program does not link.
    bool Create()
    {
        if (!context.Create(kSize, kSize))
            return false;
        device = static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20());
        SetGfxDevice(device);
        InitializeFacetryGlobals();
        device->SetViewport(0, 0, kSize, kSize);
        // With identity projection and view, the world matrix alone places the cube, which lets
        // the raw shader take it directly as its mvp.
        Matrix4x4f identity;
        identity.SetIdentity();
        device->SetProjectionMatrix(identity);
        device->SetViewMatrix(identity.GetPtr());

        VertexBufferData data;
        data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
        data.channels[kShaderChannelColor] = {0, 12, kChannelFormatColor, 1};
        data.streams[0].channelMask = kShaderChannelsVertex | kShaderChannelsColor;
        data.streams[0].stride = sizeof(Vertex);
        data.buffer = reinterpret_cast<const uint8_t*>(cube.vertices.data());
        data.bufferSize = cube.vertices.size() * sizeof(Vertex);
        data.vertexCount = int(cube.vertices.size());
        vbo = device->CreateVBO();
        vbo->UploadVertices(data);
        vbo->UploadIndices({cube.indices.data(), int(cube.indices.size()), 1u << kPrimitiveTriangles});
        // The same colour CreateRaw gives its own _Color uniform; change both together.
        sheet.SetVector(FastPropertyName("_Color"), 1, 0.5f, 0, 1);

        Program* program = new Program(1);
        program->AddSubProgram(new SubProgram(kColorProgramText, errors, &names), ShaderKeywordSet());
        glslPass = new ShaderPass(kPassNormal);
        glslPass->AddProgramChannels(glslPass->GetState().SetProgram(kShaderSlotVertex, program));
        // Released only after the pass's state has been given the program, which glslPass draws
        // with in every later round.
        program->Release();
        fixedPass = new ShaderPass(kPassNormal);
        fixedPass->GetState().colorMaterial = 2; // the vertex colour
        for (ShaderPass* pass : {glslPass, fixedPass})
        {
            if (!pass->IsSupported(&sheet))
                return false;
            pass->GetChannels(&sheet);
        }
        return CreateRaw();
    }

    // Runs last in Create, as it needs the device and the cube. Compile status is not queried: a
    // shader that fails to compile also fails the link, whose status is the result.
    bool CreateRaw()
    {
        const char* vertexText = "attribute vec4 _glesVertex;\nuniform mat4 mvp;\n"
                                 "void main() { gl_Position = mvp * _glesVertex; }\n";
        const char* fragmentText = "precision mediump float;\nuniform lowp vec4 _Color;\n"
                                   "void main() { gl_FragColor = _Color; }\n";
        GLuint shaders[2] = {glCreateShader(GL_VERTEX_SHADER), glCreateShader(GL_FRAGMENT_SHADER)};
        glShaderSource(shaders[0], 1, &vertexText, nullptr);
        glShaderSource(shaders[1], 1, &fragmentText, nullptr);
        rawProgram = glCreateProgram();
        for (GLuint shader : shaders)
        {
            glCompileShader(shader);
            glAttachShader(rawProgram, shader);
        }
        // Takes effect only at the next link, so it must precede glLinkProgram. DrawRawRound feeds
        // positions to attribute 0.
        glBindAttribLocation(rawProgram, 0, "_glesVertex");
        glLinkProgram(rawProgram);
        GLint linked = 0;
        glGetProgramiv(rawProgram, GL_LINK_STATUS, &linked);
        rawMVP = glGetUniformLocation(rawProgram, "mvp");
        // glUniform4f writes to the program in use. The value stays with the program, so the draws
        // need not set the colour again.
        glUseProgram(rawProgram);
        glUniform4f(glGetUniformLocation(rawProgram, "_Color"), 1, 0.5f, 0, 1);
        glGenBuffers(1, &rawVertices);
        glBindBuffer(GL_ARRAY_BUFFER, rawVertices);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(cube.vertices.size() * sizeof(Vertex)), cube.vertices.data(),
                     GL_STATIC_DRAW);
        glGenBuffers(1, &rawIndices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, rawIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(cube.indices.size() * 2), cube.indices.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        // The calls above changed the program and buffer bindings without going through the
        // device.
        device->InvalidateState();
        return linked != 0;
    }

    // Each draw moves the cube a little, as renderers set their own world matrix.
    static Matrix4x4f World(int draw)
    {
        Matrix4x4f world;
        world.SetIdentity();
        // Elements 12 and 13 are the x and y translation of a column-major matrix. Draw 37 gives x
        // = 7 * 0.15 - 0.7 = 0.35 and y = 3 * 0.15 - 0.7 = -0.25. Offsets run from -0.7 to 0.65,
        // which keeps the cube inside the clip volume, and repeat after 100 draws.
        world[12] = float(draw % 10) * 0.15f - 0.7f;
        world[13] = float(draw / 10 % 10) * 0.15f - 0.7f;
        return world;
    }
};

// The lambda runs on the first call only, and later calls return the same scene. It is not
// deleted, so no GL teardown runs at exit. If creation fails, the process ends with status 1.
Scene& GetScene()
{
    static Scene* scene = [] {
        Scene* made = new Scene();
        if (!made->Create())
        {
            std::fprintf(stderr, "PassDrawBenchmark: no headless GL context or program\n");
            std::exit(1);
        }
        return made;
    }();
    return *scene;
}

void DrawRawRound(Scene& scene);
void DrawPassRound(Scene& scene, ShaderPass* pass);

// The driver compiles its own code for each program and state on first use: one untimed round
// of every kind first.
void WarmUp()
{
    Scene& scene = GetScene();
    DrawRawRound(scene);
    DrawPassRound(scene, scene.glslPass);
    DrawPassRound(scene, scene.fixedPass);
}

void DrawPassRound(Scene& scene, ShaderPass* pass)
{
    const int indexCount = int(scene.cube.indices.size());
    for (int draw = 0; draw < kDraws; ++draw)
    {
        // Applied anew for each draw, although the pass stays the same, because that cost is part
        // of what is measured. The channels it returns go to Draw.
        const ChannelAssigns* channels = pass->Apply(&scene.sheet);
        scene.device->SetWorldMatrix(Scene::World(draw).GetPtr());
        scene.vbo->Draw(*channels, 0, indexCount, kPrimitiveTriangles, 0, int(scene.cube.vertices.size()));
    }
    // Waits for the GPU, so a round pays for all of its own draws and leaves none to the next.
    glFinish();
}

// The flag comes from the registration in main and picks the pass. The scene is fetched before the
// timed loop.
void DrawThroughPass(benchmark::State& state, bool glsl)
{
    Scene& scene = GetScene();
    for (auto _ : state)
        DrawPassRound(scene, glsl ? scene.glslPass : scene.fixedPass);
}

void DrawRawRound(Scene& scene)
{
    scene.device->InvalidateState();
    glBindBuffer(GL_ARRAY_BUFFER, scene.rawVertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, scene.rawIndices);
    glEnableVertexAttribArray(0);
    // With a buffer bound, the null pointer means offset 0. The stride of 16 bytes steps over the
    // colour, which the raw shader does not read.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    const GLsizei indexCount = GLsizei(scene.cube.indices.size());
    for (int draw = 0; draw < kDraws; ++draw)
    {
        // Set per draw even though it does not change, as the counterpart of the pass's Apply.
        glUseProgram(scene.rawProgram);
        // The temporary matrix lives until the call ends, and GL copies the values before
        // returning.
        glUniformMatrix4fv(scene.rawMVP, 1, GL_FALSE, Scene::World(draw).GetPtr());
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
    }
    glFinish();
    glDisableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    scene.device->InvalidateState();
}

void DrawRaw(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
        DrawRawRound(scene);
}
}

int main(int argc, char** argv)
{
    InitializeEngineRuntime();
    // The name must match the baseline name given to RatioReporter. The millisecond unit matters
    // too: the factor 1000.0 / kDraws is 1, so a 2 ms round reads as 2 us per draw.
    benchmark::RegisterBenchmark("raw GL", DrawRaw)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GLSL pass", DrawThroughPass, true)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("fixed-function pass", DrawThroughPass, false)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    WarmUp();
    // Times are milliseconds per 1,000 draws: microseconds per draw.
    RatioReporter reporter("1,000 draws of 24 vertices", "us per draw", "raw GL", 1000.0 / kDraws);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
