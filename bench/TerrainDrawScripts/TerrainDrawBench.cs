using System;
using System.Diagnostics;
using System.Globalization;
using KorvaEngine;

// On the benchmark's camera. Makes a 1025 x 1025 terrain (2 km square, four splats, grass, 10,000
// trees) and flies the camera 20 m above the ground along a fixed path, as KORVA_TERRAIN_DRAW_MODE
// says:
//   "terrain" the Terrain component draws it (patch levels, details, trees each frame);
//   "levels", "details", "treestep": the component with only that step (its render flags 1, 4,
//             2; with the heightmap alone every patch takes the splats, however far);
//   "grid"    the same heights at full detail as plain meshes (64 of 129 x 129 vertices: a mesh
//             holds 65,536 vertices), no details or trees;
//   "none"    the camera alone;
//   "trees"   one TreeRenderer of the data draws the trees, timed, beside a plain loop measuring
//             every tree's distance to the camera;
//   "straighttrees" the same with the camera's heading held (the imposters are redrawn only
//             when the camera turns).
// After the warm-up frames it measures KORVA_TERRAIN_DRAW_FRAMES frames (the wall time from one
// Update to the next, and the camera's OnPreCull to its OnPreRender: the culling, where the
// terrain's steps run) and prints "TerrainDraw: <name> <value>" lines.
public class TerrainDrawBench : MonoBehaviour
{
    const int Resolution = 1025;
    const float Side = 2000f;
    const float Height = 200f;
    const int Trees = 10000;
    const int WarmUpFrames = 20;
    const float TreeBillboardDistance = 50f;
    const float TreeDistance = 2000f;
    const float TreeCrossFade = 5f;
    const int TreeFullLODCount = 50;

    string m_Mode;
    int m_Frames;
    int m_Frame;
    Camera m_Camera;
    TerrainData m_Data;
    Terrain m_Terrain;
    TreeRenderer m_TreeRenderer;
    Vector3[] m_TreePositions;
    Light[] m_Lights;
    readonly Stopwatch m_Clock = Stopwatch.StartNew();
    long m_LastUpdate;
    long m_CullStart;
    long m_FrameTicks;
    long m_CullTicks;
    long m_TreeRenderTicks;
    long m_TreeLoopTicks;
    int m_Measured;
    int m_NearTrees;

    static float HeightAt(int x, int z)
    {
        float u = x / (float)(Resolution - 1), v = z / (float)(Resolution - 1);
        float hills = 0.3f + 0.15f * Mathf.Sin(9f * u) * Mathf.Cos(7f * v) + 0.05f * Mathf.Sin(41f * u + 3f * v);
        // Fine ripples give every patch some error to weigh.
        return hills + 0.01f * Mathf.Sin(157f * u) * Mathf.Sin(163f * v);
    }

    static Texture2D Solid(Color32 colour, int side)
    {
        var texture = new Texture2D(side, side);
        var pixels = new Color32[side * side];
        for (int i = 0; i < pixels.Length; ++i)
            pixels[i] = new Color32((byte)(colour.r ^ (i & 15)), colour.g, colour.b, colour.a);
        texture.SetPixels32(pixels);
        texture.Apply();
        return texture;
    }

    void Start()
    {
        m_Mode = Environment.GetEnvironmentVariable("KORVA_TERRAIN_DRAW_MODE") ?? "terrain";
        if (!int.TryParse(Environment.GetEnvironmentVariable("KORVA_TERRAIN_DRAW_FRAMES"), out m_Frames) || m_Frames < 1)
            m_Frames = 200;
        m_Camera = (Camera)GetComponent(typeof(Camera));
        m_Camera.farClipPlane = 3000f;
        m_Camera.backgroundColor = new Color(0.2f, 0.3f, 0.5f, 1f);
        var sun = new GameObject("Sun");
        sun.transform.rotation = Quaternion.Euler(50f, 30f, 0f);
        Light light = sun.AddComponent<Light>();
        light.type = LightType.Directional;
        m_Lights = new Light[] { light };

        float[,] heights = new float[Resolution, Resolution];
        for (int z = 0; z < Resolution; ++z)
            for (int x = 0; x < Resolution; ++x)
                heights[z, x] = HeightAt(x, z);
        if (m_Mode == "grid")
            MakeGrid(heights);
        else if (m_Mode != "none")
            MakeTerrain(heights);
        Place(0);
        Report("mode_" + m_Mode, 1);
    }

    void MakeTerrain(float[,] heights)
    {
        m_Data = new TerrainData();
        m_Data.heightmapResolution = Resolution;
        m_Data.size = new Vector3(Side, Height, Side);
        m_Data.SetHeights(0, 0, heights);

        var splats = new SplatPrototype[4];
        Color32[] colours = { new Color32(120, 110, 90, 255), new Color32(70, 140, 50, 255), new Color32(200, 190, 150, 255),
                              new Color32(240, 240, 250, 255) };
        for (int k = 0; k < splats.Length; ++k)
            splats[k] = new SplatPrototype { texture = Solid(colours[k], 64), tileSize = new Vector2(10f + 5f * k, 10f + 5f * k) };
        m_Data.splatPrototypes = splats;
        m_Data.alphamapResolution = 512;
        float[,,] weights = new float[512, 512, 4];
        for (int z = 0; z < 512; ++z)
            for (int x = 0; x < 512; ++x)
            {
                float h = HeightAt(2 * x, 2 * z);
                int layer = Mathf.Clamp((int)((h - 0.15f) * 10f), 0, 3);
                weights[z, x, layer] = 1f;
            }
        m_Data.SetAlphamaps(0, 0, weights);

        m_Data.SetDetailResolution(1024, 16);
        m_Data.detailPrototypes = new DetailPrototype[] {
            new DetailPrototype { prototypeTexture = Solid(new Color32(60, 160, 40, 255), 16), renderMode = DetailRenderMode.Waving }
        };
        int[,] grass = new int[1024, 1024];
        for (int z = 0; z < 1024; ++z)
            for (int x = 0; x < 1024; ++x)
                grass[z, x] = ((x * 7 + z * 13) % 5) + 1;
        m_Data.SetDetailLayer(0, 0, 0, grass);

        GameObject tree = GameObject.CreatePrimitive(PrimitiveType.Cube);
        tree.name = "Tree";
        // The tree shader scales, bends and fades the meshes and has the billboards' dependency.
        Shader treeShader = Shader.Find("Nature/Soft Occlusion");
        if (treeShader == null)
        {
            KorvaEngine.Debug.LogError("TerrainDraw: no \"Nature/Soft Occlusion\" shader, the trees draw with Diffuse");
            treeShader = Shader.Find("Diffuse");
        }
        ((Renderer)tree.GetComponent(typeof(Renderer))).sharedMaterial = new Material(treeShader);
        tree.SetActive(false);
        m_Data.treePrototypes = new TreePrototype[] { new TreePrototype { prefab = tree, bendFactor = 1f } };
        var random = new System.Random(7);
        var instances = new TreeInstance[Trees];
        for (int i = 0; i < Trees; ++i)
        {
            instances[i].position = new Vector3((float)random.NextDouble(), 0f, (float)random.NextDouble());
            instances[i].widthScale = 2f;
            instances[i].heightScale = 6f + 4f * (float)random.NextDouble();
            instances[i].color = Color.white;
            instances[i].lightmapColor = Color.white;
            instances[i].index = 0;
        }
        m_Data.treeInstances = instances;
        m_Data.RecalculateTreePositions();
        instances = m_Data.treeInstances;
        m_TreePositions = new Vector3[instances.Length];
        for (int i = 0; i < instances.Length; ++i)
            m_TreePositions[i] = Vector3.Scale(instances[i].position, m_Data.size);

        if (m_Mode == "trees" || m_Mode == "straighttrees")
            m_TreeRenderer = new TreeRenderer(m_Data, Vector3.zero, -1);
        else
        {
            m_Terrain = (Terrain)Terrain.CreateTerrainGameObject(m_Data).GetComponent(typeof(Terrain));
            m_Terrain.treeBillboardDistance = TreeBillboardDistance;
            m_Terrain.treeDistance = TreeDistance;
            m_Terrain.treeCrossFadeLength = TreeCrossFade;
            m_Terrain.treeMaximumFullLODCount = TreeFullLODCount;
            m_Terrain.detailObjectDistance = 80f;
            m_Terrain.heightmapPixelError = 5f;
            if (m_Mode == "levels")
                m_Terrain.renderFlags = 1;
            else if (m_Mode == "details")
                m_Terrain.renderFlags = 4;
            else if (m_Mode == "treestep")
                m_Terrain.renderFlags = 2;
        }
    }

    // The grid of the heights in tiles of 128 x 128 quads, each its own mesh and renderer.
    void MakeGrid(float[,] heights)
    {
        const int Quads = 128;
        Material material = new Material(Shader.Find("Diffuse"));
        material.mainTexture = Solid(new Color32(120, 110, 90, 255), 64);
        float step = Side / (Resolution - 1);
        int[] triangles = new int[Quads * Quads * 6];
        for (int z = 0, t = 0; z < Quads; ++z)
            for (int x = 0; x < Quads; ++x, t += 6)
            {
                int corner = z * (Quads + 1) + x;
                triangles[t] = corner;
                triangles[t + 1] = corner + Quads + 1;
                triangles[t + 2] = corner + 1;
                triangles[t + 3] = corner + 1;
                triangles[t + 4] = corner + Quads + 1;
                triangles[t + 5] = corner + Quads + 2;
            }
        for (int tz = 0; tz < (Resolution - 1) / Quads; ++tz)
            for (int tx = 0; tx < (Resolution - 1) / Quads; ++tx)
            {
                var vertices = new Vector3[(Quads + 1) * (Quads + 1)];
                var uvs = new Vector2[vertices.Length];
                for (int z = 0; z <= Quads; ++z)
                    for (int x = 0; x <= Quads; ++x)
                    {
                        int gx = tx * Quads + x, gz = tz * Quads + z;
                        vertices[z * (Quads + 1) + x] = new Vector3(gx * step, heights[gz, gx] * Height, gz * step);
                        uvs[z * (Quads + 1) + x] = new Vector2(gx / (float)(Resolution - 1), gz / (float)(Resolution - 1));
                    }
                var mesh = new Mesh();
                mesh.vertices = vertices;
                mesh.uv = uvs;
                mesh.triangles = triangles;
                mesh.RecalculateNormals();
                mesh.RecalculateBounds();
                var tile = new GameObject("Grid", typeof(MeshFilter), typeof(MeshRenderer));
                ((MeshFilter)tile.GetComponent(typeof(MeshFilter))).sharedMesh = mesh;
                ((Renderer)tile.GetComponent(typeof(Renderer))).sharedMaterial = material;
            }
    }

    // Frame f of the path: across the terrain's diagonal, 20 m above the ground, weaving and
    // looking a little down, about 4 m a frame; turning left and right unless the heading is held.
    void Place(int f)
    {
        float along = 150f + 2.8f * f;
        float across = 60f * Mathf.Sin(0.02f * f);
        float x = along + across, z = along - across;
        int gx = Mathf.Clamp((int)(x / Side * (Resolution - 1)), 0, Resolution - 1);
        int gz = Mathf.Clamp((int)(z / Side * (Resolution - 1)), 0, Resolution - 1);
        transform.position = new Vector3(x, HeightAt(gx, gz) * Height + 20f, z);
        float turn = m_Mode == "straighttrees" ? 0f : 25f * Mathf.Sin(0.015f * f);
        transform.rotation = Quaternion.Euler(8f, 45f + turn, 0f);
    }

    void Update()
    {
        long now = m_Clock.ElapsedTicks;
        if (m_Frame > WarmUpFrames && m_Measured < m_Frames)
        {
            m_FrameTicks += now - m_LastUpdate;
            ++m_Measured;
            if (m_Measured == m_Frames)
                Finish();
        }
        m_LastUpdate = now;
        ++m_Frame;
        Place(m_Frame);
    }

    void OnPreCull()
    {
        if (m_TreeRenderer != null)
        {
            long start = m_Clock.ElapsedTicks;
            m_TreeRenderer.Render(m_Camera, m_Lights, TreeBillboardDistance, TreeDistance, TreeCrossFade, TreeFullLODCount,
                                  gameObject.layer);
            long rendered = m_Clock.ElapsedTicks;
            Vector3 eye = transform.position;
            float limit = TreeDistance * TreeDistance;
            int near = 0;
            for (int i = 0; i < m_TreePositions.Length; ++i)
            {
                if ((m_TreePositions[i] - eye).sqrMagnitude < limit)
                    ++near;
            }
            long looped = m_Clock.ElapsedTicks;
            if (Measuring())
            {
                m_TreeRenderTicks += rendered - start;
                m_TreeLoopTicks += looped - rendered;
                m_NearTrees += near;
            }
        }
        m_CullStart = m_Clock.ElapsedTicks;
    }

    void OnPreRender()
    {
        if (Measuring())
            m_CullTicks += m_Clock.ElapsedTicks - m_CullStart;
    }

    bool Measuring()
    {
        return m_Frame > WarmUpFrames && m_Measured < m_Frames;
    }

    static double Milliseconds(long ticks, int frames)
    {
        return ticks * 1000.0 / Stopwatch.Frequency / frames;
    }

    void Finish()
    {
        Report("frames", m_Measured);
        Report("frame_ms", Milliseconds(m_FrameTicks, m_Measured));
        Report("cull_ms", Milliseconds(m_CullTicks, m_Measured));
        if (m_TreeRenderer != null)
        {
            Report("tree_render_ms", Milliseconds(m_TreeRenderTicks, m_Measured));
            Report("tree_loop_ms", Milliseconds(m_TreeLoopTicks, m_Measured));
            Report("trees_in_reach", m_NearTrees / (double)m_Measured);
        }
    }

    static void Report(string name, double value)
    {
        Console.WriteLine("TerrainDraw: " + name + " " + value.ToString(CultureInfo.InvariantCulture));
    }
}
