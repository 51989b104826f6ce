using System.Collections.Generic;
using KorvaEngine;

// A skinned cloth driven from script; each call reports what the script saw, one line per value.
public class SkinnedClothProbe : MonoBehaviour
{
    static readonly ProbeObjects s_Made = new ProbeObjects();
    static SkinnedCloth s_Cloth;

    static string R(float value) { return value.ToString("R"); }
    static string R(ClothSkinningCoefficient c)
    {
        return R(c.maxDistance) + " " + R(c.maxDistanceBias) + " " + R(c.collisionSphereRadius) + " " + R(c.collisionSphereDistance);
    }

    public static void Clear()
    {
        s_Made.DestroyAll();
        s_Cloth = null;
    }

    // A flat grid of side x side vertices under a skinned mesh renderer, with a skinned cloth;
    // side 0 gives the renderer no mesh.
    public static SkinnedCloth Build(int side)
    {
        GameObject made = s_Made.Keep(new GameObject("Skinned"));
        SkinnedMeshRenderer renderer = made.AddComponent<SkinnedMeshRenderer>();
        if (side > 0)
        {
            Mesh mesh = s_Made.KeepAsset(new Mesh());
            Vector3[] vertices = new Vector3[side * side];
            Vector3[] normals = new Vector3[side * side];
            for (int j = 0; j < side; ++j)
                for (int i = 0; i < side; ++i)
                {
                    vertices[j * side + i] = new Vector3(i * 0.1f, 0, j * 0.1f);
                    normals[j * side + i] = Vector3.up;
                }
            List<int> triangles = new List<int>();
            for (int j = 0; j + 1 < side; ++j)
                for (int i = 0; i + 1 < side; ++i)
                {
                    int a = j * side + i;
                    triangles.AddRange(new int[] { a, a + side, a + 1, a + 1, a + side, a + side + 1 });
                }
            mesh.vertices = vertices;
            mesh.normals = normals;
            mesh.triangles = triangles.ToArray();
            renderer.sharedMesh = mesh;
        }
        s_Cloth = made.AddComponent<SkinnedCloth>();
        return s_Cloth;
    }

    // Assigns an array of the given length (-1: null) whose entries have maxDistance 0.25 and
    // their index as bias, then reports what the cloth holds.
    public static string Assign(int length)
    {
        ClothSkinningCoefficient[] given = null;
        if (length >= 0)
        {
            given = new ClothSkinningCoefficient[length];
            for (int i = 0; i < length; ++i)
            {
                given[i].maxDistance = 0.25f;
                given[i].maxDistanceBias = i;
            }
        }
        s_Cloth.coefficients = given;
        return Report();
    }

    public static string Report()
    {
        ClothSkinningCoefficient[] held = s_Cloth.coefficients;
        List<string> lines = new List<string>();
        lines.Add("count " + (held == null ? "null" : held.Length.ToString()));
        if (held != null && held.Length > 0)
        {
            lines.Add("first " + R(held[0]));
            lines.Add("last " + R(held[held.Length - 1]));
        }
        return string.Join("\n", lines.ToArray());
    }

    public static string Scales()
    {
        List<string> lines = new List<string>();
        lines.Add("defaults " + R(s_Cloth.worldVelocityScale) + " " + R(s_Cloth.worldAccelerationScale));
        s_Cloth.worldVelocityScale = 2;
        s_Cloth.worldAccelerationScale = -0.5f;
        lines.Add("set " + R(s_Cloth.worldVelocityScale) + " " + R(s_Cloth.worldAccelerationScale));
        return string.Join("\n", lines.ToArray());
    }

    // Disables the cloth, then fades it in with the one-argument overload.
    public static string FadeIn()
    {
        s_Cloth.enabled = false;
        string before = "before " + s_Cloth.enabled;
        s_Cloth.SetEnabledFading(true);
        return before + "\nafter " + s_Cloth.enabled;
    }

    public static void FadeOut(float time)
    {
        s_Cloth.SetEnabledFading(false, time);
    }
}
