using System;
using KorvaEngine;

// The loops of the widget mesh benchmark: a 4,000-vertex batch of widget quads set through the
// mesh API the way the widget kit sets it each time a panel changes, and the same arrays copied
// in managed code with Array.Copy.
public static class WidgetMeshLoops
{
    const int kQuads = 1000;
    static Vector3[] s_Vertices;
    static Vector2[] s_Uv;
    static Color32[] s_Colors;
    static int[] s_Triangles;
    static Mesh s_Mesh;

    static void Prepare()
    {
        if (s_Vertices != null)
            return;
        s_Vertices = new Vector3[kQuads * 4];
        s_Uv = new Vector2[kQuads * 4];
        s_Colors = new Color32[kQuads * 4];
        s_Triangles = new int[kQuads * 6];
        for (int q = 0; q < kQuads; ++q)
        {
            float x = q % 40 * 10f, y = q / 40 * 10f;
            s_Vertices[q * 4 + 0] = new Vector3(x, y, 0);
            s_Vertices[q * 4 + 1] = new Vector3(x, y + 8, 0);
            s_Vertices[q * 4 + 2] = new Vector3(x + 8, y + 8, 0);
            s_Vertices[q * 4 + 3] = new Vector3(x + 8, y, 0);
            s_Uv[q * 4 + 0] = new Vector2(0, 0);
            s_Uv[q * 4 + 1] = new Vector2(0, 1);
            s_Uv[q * 4 + 2] = new Vector2(1, 1);
            s_Uv[q * 4 + 3] = new Vector2(1, 0);
            for (int v = 0; v < 4; ++v)
                s_Colors[q * 4 + v] = new Color32((byte)q, 200, 100, 255);
            int[] quad = { 0, 1, 2, 2, 3, 0 };
            for (int i = 0; i < 6; ++i)
                s_Triangles[q * 6 + i] = q * 4 + quad[i];
        }
        s_Mesh = new Mesh();
        s_Mesh.MarkDynamic();
    }

    // Returns the vertex count, so the work cannot be skipped.
    public static int SetThroughApi(int rounds)
    {
        Prepare();
        for (int r = 0; r < rounds; ++r)
        {
            s_Mesh.vertices = s_Vertices;
            s_Mesh.uv = s_Uv;
            s_Mesh.colors32 = s_Colors;
            s_Mesh.triangles = s_Triangles;
            s_Mesh.RecalculateBounds();
        }
        return s_Mesh.vertexCount;
    }

    public static int CopyArrays(int rounds)
    {
        Prepare();
        var vertices = new Vector3[s_Vertices.Length];
        var uv = new Vector2[s_Uv.Length];
        var colors = new Color32[s_Colors.Length];
        var triangles = new int[s_Triangles.Length];
        for (int r = 0; r < rounds; ++r)
        {
            Array.Copy(s_Vertices, vertices, vertices.Length);
            Array.Copy(s_Uv, uv, uv.Length);
            Array.Copy(s_Colors, colors, colors.Length);
            Array.Copy(s_Triangles, triangles, triangles.Length);
        }
        return vertices.Length + triangles[triangles.Length - 1] * 0;
    }
}
