using System.Collections;
using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // Merges the meshes of motionless objects into combined meshes of at most 64000 vertices;
    // each renderer keeps its materials and draws its submeshes of the combined mesh.
    public sealed class StaticBatchingUtility
    {
        public StaticBatchingUtility()
        {
        }

        // Every game object under the root (or in the scene without one), static-batchable or not.
        public static void Combine(GameObject staticBatchRoot)
        {
            StaticBatchBuilder.Combine(staticBatchRoot, false);
        }

        // The array comes back sorted by material and lightmap.
        public static void Combine(GameObject[] gos, GameObject staticBatchRoot)
        {
            StaticBatchBuilder.Combine(gos, staticBatchRoot);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Mesh InternalCombineVertices(MeshSubsetCombineUtility.MeshInstance[] meshes, string meshName);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void InternalCombineIndices(MeshSubsetCombineUtility.SubMeshInstance[] submeshes, Mesh combinedMesh);
    }

    internal sealed class MeshSubsetCombineUtility
    {
        public struct MeshInstance
        {
            public int meshInstanceID;
            public Matrix4x4 transform;
            public Vector4 lightmapTilingOffset;
        }

        public struct SubMeshInstance
        {
            public int meshInstanceID;
            public int vertexOffset;
            public int gameObjectInstanceID;
            public int subMeshIndex;
            public Matrix4x4 transform;
        }
    }

    internal sealed class StaticBatchBuilder
    {
        const int kMaxVerticesInBatch = 64000;

        public static void Combine(GameObject staticBatchRoot)
        {
            Combine(staticBatchRoot, false);
        }

        public static void Combine(GameObject staticBatchRoot, bool onlyStaticBatchable)
        {
            GameObject[] all = (GameObject[])Object.FindObjectsOfType(typeof(GameObject));
            var kept = new ArrayList();
            foreach (GameObject go in all)
            {
                if (staticBatchRoot != null && !go.transform.IsChildOf(staticBatchRoot.transform))
                    continue;
                if (onlyStaticBatchable && !go.isStaticBatchable)
                    continue;
                kept.Add(go);
            }
            Combine((GameObject[])kept.ToArray(typeof(GameObject)), staticBatchRoot);
        }

        public static void Combine(GameObject[] gos, GameObject staticBatchRoot)
        {
            Matrix4x4 batchMatrix = Matrix4x4.identity;
            Transform batchRoot = null;
            if (staticBatchRoot)
            {
                batchMatrix = staticBatchRoot.transform.worldToLocalMatrix;
                batchRoot = staticBatchRoot.transform;
            }
            int batchIndex = 0;
            int verticesInBatch = 0;
            var meshes = new ArrayList();
            var subsets = new ArrayList();
            var subsetObjects = new ArrayList();
            System.Array.Sort(gos, new BatchOrderComparer());
            foreach (GameObject go in gos)
            {
                // A missing object would end the run with the scene half batched: it is skipped.
                if (go == null)
                    continue;
                MeshFilter filter = go.GetComponent(typeof(MeshFilter)) as MeshFilter;
                if (filter == null)
                    continue;
                Mesh mesh = filter.sharedMesh;
                if (mesh == null || !mesh.canAccess)
                    continue;
                Renderer renderer = filter.GetComponent(typeof(Renderer)) as Renderer;
                if (renderer == null || !renderer.enabled || renderer.staticBatchIndex != 0)
                    continue;
                if (verticesInBatch + mesh.vertexCount > kMaxVerticesInBatch)
                {
                    MakeBatch(meshes, subsets, subsetObjects, batchRoot, batchIndex);
                    batchIndex++;
                    meshes.Clear();
                    subsets.Clear();
                    subsetObjects.Clear();
                    verticesInBatch = 0;
                }
                var instance = new MeshSubsetCombineUtility.MeshInstance();
                instance.meshInstanceID = mesh.GetInstanceID();
                instance.transform = batchMatrix * filter.transform.localToWorldMatrix;
                instance.lightmapTilingOffset = renderer.lightmapTilingOffset;
                meshes.Add(instance);
                Material[] materials = renderer.sharedMaterials;
                if (materials.Length > mesh.subMeshCount)
                {
                    Debug.LogWarning("Mesh has more materials (" + materials.Length + ") than subsets (" + mesh.subMeshCount + ")");
                    var cut = new Material[mesh.subMeshCount];
                    for (int i = 0; i < cut.Length; ++i)
                        cut[i] = materials[i];
                    renderer.sharedMaterials = cut;
                    materials = cut;
                }
                for (int m = 0; m < System.Math.Min(materials.Length, mesh.subMeshCount); ++m)
                {
                    var subset = new MeshSubsetCombineUtility.SubMeshInstance();
                    subset.meshInstanceID = instance.meshInstanceID;
                    subset.vertexOffset = verticesInBatch;
                    subset.gameObjectInstanceID = go.GetInstanceID();
                    subset.subMeshIndex = m;
                    subset.transform = instance.transform;
                    subsets.Add(subset);
                    subsetObjects.Add(go);
                }
                verticesInBatch += mesh.vertexCount;
            }
            MakeBatch(meshes, subsets, subsetObjects, batchRoot, batchIndex);
        }

        static void MakeBatch(ArrayList meshes, ArrayList subsets, ArrayList subsetObjects, Transform batchRootTransform, int batchIndex)
        {
            if (meshes.Count < 2)
                return;
            var meshArray = (MeshSubsetCombineUtility.MeshInstance[])meshes.ToArray(typeof(MeshSubsetCombineUtility.MeshInstance));
            var subsetArray = (MeshSubsetCombineUtility.SubMeshInstance[])subsets.ToArray(typeof(MeshSubsetCombineUtility.SubMeshInstance));
            string name = "Combined Mesh (root: " + (batchRootTransform != null ? batchRootTransform.name : "scene") + ")";
            if (batchIndex > 0)
                name += " " + (batchIndex + 1);
            Mesh combined = StaticBatchingUtility.InternalCombineVertices(meshArray, name);
            StaticBatchingUtility.InternalCombineIndices(subsetArray, combined);
            for (int k = 0; k < subsetArray.Length; ++k)
            {
                GameObject go = (GameObject)subsetObjects[k];
                ((MeshFilter)go.GetComponent(typeof(MeshFilter))).sharedMesh = combined;
                var renderer = (Renderer)go.GetComponent(typeof(Renderer));
                renderer.SetSubsetIndex(subsetArray[k].subMeshIndex, k);
                renderer.staticBatchRootTransform = batchRootTransform;
                renderer.enabled = false;
                renderer.enabled = true;
            }
        }

        internal sealed class BatchOrderComparer : IComparer
        {
            public int Compare(object a, object b)
            {
                if (a == b)
                    return 0;
                Renderer first = GetRendererOf(a as GameObject);
                Renderer second = GetRendererOf(b as GameObject);
                int order = GetMaterialKey(first).CompareTo(GetMaterialKey(second));
                if (order == 0)
                    order = GetLightmapKey(first).CompareTo(GetLightmapKey(second));
                return order;
            }

            // A renderer without a material sorts with the missing ones.
            static int GetMaterialKey(Renderer renderer)
            {
                if (renderer == null)
                    return 0;
                Material material = renderer.sharedMaterial;
                return (object)material != null ? material.GetInstanceID() : 0;
            }

            static int GetLightmapKey(Renderer renderer)
            {
                return renderer == null ? -1 : renderer.lightmapIndex;
            }

            static Renderer GetRendererOf(GameObject go)
            {
                if (go == null)
                    return null;
                MeshFilter filter = go.GetComponent(typeof(MeshFilter)) as MeshFilter;
                return filter == null ? null : filter.GetComponent(typeof(Renderer)) as Renderer;
            }
        }
    }
}
