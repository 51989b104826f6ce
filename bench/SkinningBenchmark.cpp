// CPU skinning of 10,000 vertices (position and normal) with four of 32 bones each, in ns per
// vertex, against numpy doing the same computation (bench/peers/numpy/skinning.py, run with
// /usr/bin/python3).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/BestSeconds.h"
#include "Runtime/Filters/Mesh/MeshSkinning.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Skinning.h"
#include "Runtime/Utilities/EngineRuntime.h"

namespace
{
// Times DeformSkinnedMesh here on one random mesh, then has a Python child process time the same
// work and print one number. The vertices, influences and bone matrices are all filled in before
// the clock starts, and the matrices are freed before the peer runs. Both figures are nanoseconds
// per vertex, so their quotient needs no scaling.
constexpr int kVertices = 10000;
constexpr int kBones = 32;
constexpr int kRuns = 50;

// Gives 0 when the pipe cannot be opened or the output does not start with a number; main takes 0
// as no result and prints no ratio.
double RunPeer()
{
    const std::string command = std::string("/usr/bin/python3 ") + KORVA_NUMPY_PEER_DIR + "/skinning.py " +
                                std::to_string(kRuns);
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return 0;
    double nanoseconds = 0;
    if (std::fscanf(pipe, "%lf", &nanoseconds) != 1)
        nanoseconds = 0;
    pclose(pipe);
    return nanoseconds;
}
}

int main()
{
    InitializeEngineRuntime();
    // The fixed seed gives the same mesh on each run of the program.
    std::mt19937 random(31);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<float> source(size_t(kVertices) * 6), destination(source.size());
    for (float& value : source)
        value = unit(random);
    std::vector<BoneInfluence> influences(kVertices);
    for (BoneInfluence& influence : influences)
    {
        float sum = 0;
        for (int k = 0; k < 4; ++k)
        {
            influence.boneIndex[k] = int(random() % kBones);
            // Maps [-1, 1) onto [0, 1), so no weight is negative: -0.5 becomes 0.25.
            influence.weight[k] = unit(random) * 0.5f + 0.5f;
            sum += influence.weight[k];
        }
        // Scales the four weights to add up to 1: 0.2, 0.4, 0.6, 0.8 (sum 2) become 0.1, 0.2, 0.3,
        // 0.4.
        for (float& weight : influence.weight)
            weight /= sum;
    }
    SkinMeshInfo info;
    if (!AllocateBoneMatrices(info, kBones))
        return 1;
    for (int bone = 0; bone < kBones; ++bone)
    {
        info.boneMatrices[bone].SetIdentity();
        for (int element = 0; element < 12; ++element)
            info.boneMatrices[bone].GetPtr()[element] = unit(random);
    }
    info.bonesPerVertex = 4;
    info.influences = influences.data();
    info.boneCount = kBones;
    info.source = source.data();
    info.destination = destination.data();
    // Six floats a vertex make 24 bytes; the normal follows the three position floats, at byte 12.
    info.sourceStride = info.destinationStride = 24;
    info.normalOffset = 12;
    info.hasNormals = true;
    info.vertexCount = kVertices;

    const double best = BestSeconds(kRuns, [&] { DeformSkinnedMesh(info); });
    FreeBoneMatrices(info);
    const double engine = best * 1e9 / kVertices;
    const double numpy = RunPeer();
    std::printf("CPU skinning, %d vertices, 4 bones each: %.2f ns per vertex; numpy: %.2f ns per vertex", kVertices,
                engine, numpy);
    if (numpy > 0)
        std::printf("; ratio to numpy %.2f (below 1 is faster)\n", engine / numpy);
    else
        std::printf("; numpy peer did not run\n");
    return destination[0] == 12345.0f ? 2 : 0; // keeps the result alive
}
