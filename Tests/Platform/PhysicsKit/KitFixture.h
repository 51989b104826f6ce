/*
 * Gives each test built on KitTest its own SDK and scene, with helpers that add actors and step
 * time. SetUp lends the SDK the recording allocator and stream, then sets its parameters before it
 * makes the scene. A test adds actors, calls Step and reads the results. TearDown makes one call,
 * the SDK's release, and does not release the scene or the actors one by one.
 */
#pragma once
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/PhysicsKit/KitActor.h"
#include "Platform/PhysicsKit/KitScene.h"
#include "Platform/PhysicsKit/KitSDK.h"
#include "Platform/PhysicsKit/KitShape.h"

// Counts what the kit allocates and records what it reports.
class RecordingAllocator : public kit::KitAllocator
{
public:
    void* allocate(size_t size, size_t alignment) override
    {
        ++allocations;
        bytes += size;
        // For alignments up to 16 the size is rounded up to a multiple of 16, as aligned_alloc
        // expects: 20 bytes take (20 + 15) / 16 * 16 = 32, while bytes grows by 20.
        return std::aligned_alloc(alignment < 16 ? 16 : alignment, (size + 15) / 16 * 16);
    }
    void deallocate(void* block) override
    {
        // A null block is not counted, so frees can be compared with allocations.
        if (block != nullptr)
            ++frees;
        std::free(block);
    }
    int allocations = 0;
    int frees = 0;
    size_t bytes = 0;  // taken in all, frees not subtracted
};

class RecordingStream : public kit::KitOutputStream
{
public:
    void reportError(int code, const char* message, const char*, int) override { errors.push_back({code, message}); }
    int reportAssertViolation(const char*, const char*, int) override { return 0; }
    void print(const char*) override {}
    struct Entry
    {
        int code;
        std::string message;
    };
    std::vector<Entry> errors;
};

// An SDK and a scene with gravity, the group-pair report flags and continuous collision on.
class KitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sdk = kit::KitSDK::create(&allocator, &stream);
        ASSERT_NE(sdk, nullptr);
        sdk->setParameter(kit::kParamSkinWidth, 0.01f);
        sdk->setParameter(kit::kParamContinuousCD, 1.0f);
        scene = sdk->createScene(kit::KitSceneDesc{kit::Vec3{0.0f, -9.81f, 0.0f}});
        const unsigned flags[3] = {0, 6, 14};
        // A pair gets what either group asks for, the same in both orders: 0 with 1 gives 6, 1
        // with 2 gives 14, 0 with 0 gives 0.
        for (unsigned i = 0; i < 3; ++i)
            for (unsigned j = 0; j < 3; ++j)
                scene->setActorGroupPairFlags(i, j, flags[i] | flags[j]);
    }
    void TearDown() override
    {
        // Still null when create failed: the ASSERT leaves SetUp early, but TearDown runs all the
        // same.
        if (sdk != nullptr)
            sdk->release();
    }

    kit::KitActor* StaticBox(kit::Vec3 centre, kit::Vec3 half, unsigned group = 0, unsigned flags = 0)
    {
        kit::KitActorDesc desc;
        desc.globalPose.position = centre;
        kit::KitActor* actor = scene->createActor(desc);
        kit::KitShapeDesc shape;
        shape.type = kit::kShapeBox;
        shape.dimensions = half;
        shape.group = group;
        shape.flags = flags;
        actor->createShape(shape);
        return actor;
    }

    kit::KitActor* DynamicSphere(kit::Vec3 centre, float radius, unsigned group = 0, float ccd = 0.0f)
    {
        kit::KitBodyDesc body;
        kit::KitActorDesc desc;
        // The desc holds a pointer to the local body, which has to live until createActor returns.
        desc.body = &body;
        desc.globalPose.position = centre;
        kit::KitActor* actor = scene->createActor(desc);
        kit::KitShapeDesc shape;
        shape.type = kit::kShapeSphere;
        shape.radius = radius;
        shape.group = group;
        shape.ccdSkeletonRadius = ccd;
        actor->createShape(shape);
        actor->updateMassFromShapes(0.0f, 1.0f);
        return actor;
    }

    // Fetches each step's results before the next simulate; a count of 0 does nothing.
    void Step(float dt, int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            scene->simulate(dt);
            scene->fetchResults();
        }
    }

    RecordingAllocator allocator;
    RecordingStream stream;
    kit::KitSDK* sdk = nullptr;
    kit::KitScene* scene = nullptr;
};
