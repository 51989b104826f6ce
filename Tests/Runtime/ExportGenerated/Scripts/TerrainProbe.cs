using System.Collections.Generic;
using KorvaEngine;

// Terrain data driven from script; each call reports what the script saw, one line per value.
public class TerrainProbe : MonoBehaviour
{
    static readonly ProbeObjects s_Made = new ProbeObjects();

    static string R(float value) { return value.ToString("R"); }
    static string V(Vector3 value) { return R(value.x) + " " + R(value.y) + " " + R(value.z); }

    static TerrainData NewData()
    {
        return s_Made.KeepAsset(new TerrainData());
    }

    static string Thrown(System.Action action)
    {
        try
        {
            action();
            return "none";
        }
        catch (System.Exception e)
        {
            return e.GetType().Name + " " + e.Message;
        }
    }

    public static void Clear()
    {
        s_Made.DestroyAll();
    }

    public static string HeightMap()
    {
        List<string> lines = new List<string>();
        TerrainData data = NewData();
        lines.Add("created " + data.heightmapResolution + " " + data.heightmapWidth + " " + data.heightmapHeight);
        string sizes = "adjusted";
        foreach (int request in new int[] { 0, 17, 33, 100, 513, 600 })
            sizes += " " + data.GetAdjustedSize(request);
        lines.Add(sizes);

        data.size = new Vector3(64, 10, 32);
        lines.Add("scale " + V(data.heightmapScale));
        lines.Add("size " + V(data.size));
        lines.Add("flat " + R(data.GetSteepness(0.3f, 0.6f)) + " " + V(data.GetInterpolatedNormal(0.3f, 0.6f)));

        // Two rows (y 0 and 1), three columns (x 0 to 2).
        float[,] block = { { 0.25f, 1.5f, -0.2f }, { 0.5f, 0.75f, 1.0f } };
        data.SetHeights(0, 0, block);
        float[,] read = data.GetHeights(0, 0, 3, 2);
        lines.Add("read " + read.GetLength(0) + " " + read.GetLength(1) + " " + R(read[0, 0]) + " " + R(read[0, 1]) + " " + R(read[0, 2]) + " " +
                  R(read[1, 0]) + " " + R(read[1, 1]) + " " + R(read[1, 2]));
        lines.Add("world " + R(data.GetHeight(2, 1)) + " " + R(data.GetHeight(-4, 40)) + " " + R(data.GetHeight(1, 0)));
        lines.Add("setOutside " + Thrown(() => data.SetHeights(31, 0, block)));
        lines.Add("readWhole " + data.GetHeights(0, 0, 33, 33).Length);
        lines.Add("readOutside " + Thrown(() => data.GetHeights(0, 0, 34, 33)));
        lines.Add("readNegative " + Thrown(() => data.GetHeights(-1, 0, 2, 2)));
        lines.Add("setNull " + Thrown(() => data.SetHeights(0, 0, null)));

        data.SetHeightsDelayLOD(0, 0, new float[,] { { 0.125f } });
        lines.Add("delayed " + string.Join(",", System.Array.ConvertAll(data.ComputeDelayedLod(), i => i.ToString())));
        lines.Add("again " + data.ComputeDelayedLod().Length);

        data.heightmapResolution = 100;
        lines.Add("resized " + data.heightmapResolution + " " + data.heightmapHeight + " " + R(data.GetHeight(0, 0)));
        return string.Join("\n", lines.ToArray());
    }

    public static string Users()
    {
        List<string> lines = new List<string>();
        TerrainData data = NewData();
        GameObject user = s_Made.Keep(new GameObject("User"));
        data.AddUser(user);
        data.AddUser(user);
        lines.Add("added " + data.HasUser(user));
        data.RemoveUser(user);
        lines.Add("removed " + data.HasUser(user));
        data.AddUser(null);
        lines.Add("null " + data.HasUser(null) + " " + data.HasUser(user));

        GameObject terrain = s_Made.Keep(new GameObject("Terrain", typeof(TerrainCollider)));
        TerrainCollider collider = terrain.GetComponent<TerrainCollider>();
        lines.Add("collider " + (collider.terrainData == null));
        collider.terrainData = data;
        lines.Add("colliderSet " + (collider.terrainData == data) + " " + data.HasUser(terrain));
        // A ray's texture coordinate on the terrain: its place across the terrain's size.
        data.size = new Vector3(40, 10, 20);
        terrain.transform.position = new Vector3(-10, 0, 5);
        collider.terrainData = data;
        RaycastHit hit;
        bool struck = Physics.Raycast(new Vector3(0, 50, 10), Vector3.down, out hit);
        lines.Add("textureCoord " + struck + " " + R(hit.textureCoord.x) + " " + R(hit.textureCoord.y));
        collider.terrainData = null;
        lines.Add("colliderCleared " + (collider.terrainData == null));

        TerrainData gone = new TerrainData();
        Object.DestroyImmediate(gone);
        lines.Add("destroyed " + Thrown(() => { int w = gone.heightmapWidth; }));
        return string.Join("\n", lines.ToArray());
    }

    static string Tree(TreeInstance tree)
    {
        return "(" + V(tree.position) + " " + R(tree.widthScale) + " " + R(tree.heightScale) + " " + tree.index + " " + R(tree.squaredCameraDistance) + ")";
    }

    public static string Trees()
    {
        List<string> lines = new List<string>();
        TerrainData data = NewData();
        data.size = new Vector3(32, 20, 32);
        lines.Add("empty " + data.HasTreeInstances() + " " + data.treeInstances.Length + " " + data.treePrototypes.Length);

        lines.Add("newPrototype " + R(new TreePrototype().bendFactor));
        GameObject oak = s_Made.Keep(new GameObject("Oak"));
        TreePrototype[] prototypes = new TreePrototype[3];
        for (int i = 0; i < 3; ++i)
        {
            prototypes[i] = new TreePrototype();
            prototypes[i].prefab = i == 1 ? null : oak;
            prototypes[i].bendFactor = 0.25f * i;
        }
        data.treePrototypes = prototypes;
        prototypes[0].bendFactor = 9;
        string read = "prototypes";
        foreach (TreePrototype prototype in data.treePrototypes)
            read += " " + (prototype.prefab == null ? "null" : prototype.prefab.name) + ":" + R(prototype.bendFactor);
        lines.Add(read);
        lines.Add("prototypeNull " + Thrown(() => data.treePrototypes = new TreePrototype[] { null }));

        TreeInstance outside = new TreeInstance();
        outside.position = new Vector3(1.2f, -0.1f, 0.5f);
        outside.index = 7;
        outside.widthScale = 2;
        outside.heightScale = 3;
        outside.color = new Color(2, -1, 0.5f, 1);
        outside.squaredCameraDistance = 3.25f;
        TreeInstance inside = new TreeInstance();
        inside.position = new Vector3(0.25f, 0.5f, 0.25f);
        inside.index = -3;
        data.treeInstances = new TreeInstance[] { outside, inside };
        TreeInstance[] trees = data.treeInstances;
        lines.Add("validated " + Tree(trees[0]) + " " + Tree(trees[1]));
        Color color = trees[0].color;
        lines.Add("color " + R(color.r) + " " + R(color.g) + " " + R(color.b) + " " + R(color.a));
        lines.Add("instancesNull " + Thrown(() => data.treeInstances = null));

        // A ramp: height fraction x / 32 along x.
        float[,] ramp = new float[33, 33];
        for (int y = 0; y < 33; ++y)
            for (int x = 0; x < 33; ++x)
                ramp[y, x] = x / 32f;
        data.SetHeights(0, 0, ramp);
        trees = data.treeInstances;
        lines.Add("followed " + R(trees[0].position.y) + " " + R(trees[1].position.y));
        TreeInstance added = new TreeInstance();
        added.position = new Vector3(0.5f, 0.9f, 0.75f);
        added.index = 1;
        data.AddTree(ref added);
        trees = data.treeInstances;
        lines.Add("added " + data.HasTreeInstances() + " " + trees.Length);
        lines.Add("addedTree " + Tree(trees[2]).Trim('(', ')'));

        lines.Add("removeNone " + data.RemoveTrees(new Vector2(0.25f, 0.2501f), 0, -1));
        lines.Add("removeOther " + data.RemoveTrees(new Vector2(0.25f, 0.25f), 0, 1));
        lines.Add("removeExact " + data.RemoveTrees(new Vector2(0.25f, 0.25f), 0, 0));
        lines.Add("removeAll " + data.RemoveTrees(new Vector2(0.75f, 0.6f), 0.5f, -1));
        trees = data.treeInstances;
        lines.Add("left " + trees.Length + " " + (trees.Length > 0 ? Tree(trees[0]) : ""));
        data.RemoveTreePrototype(0);
        lines.Add("prototypesKept " + data.treePrototypes.Length);
        return string.Join("\n", lines.ToArray());
    }
}
