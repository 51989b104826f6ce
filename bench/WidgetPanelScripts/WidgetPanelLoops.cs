using System;
using System.IO;
using System.Runtime.CompilerServices;
using KorvaEngine;
using KorvaEngine.Tests;
using Object = KorvaEngine.Object;

// The scenes the widget panel benchmark times: a thousand texture widgets in one panel (all of
// them, or one of them, changing colour every frame), five hundred sprites and five hundred
// one-character labels (still, or one label changing its text), and the same quads in one mesh
// whose vertices, texture coordinates and colours native code writes every frame.
public static class WidgetPanelLoops
{
    public const int Widgets = 1000;
    public const int Columns = 40;
    public const float Step = 24f;
    public const float Size = 16f;
    const float FrameSeconds = 1f / 60f;

    // Writes the mesh's quads for that frame (the same layout and colours as the widgets').
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void WriteQuadsNatively(Mesh mesh, int frame);

    public static Color32 ColourOf(int index, int frame)
    {
        return new Color32((byte)((index + frame) & 255), (byte)((index * 3 + frame) & 255), 200, 255);
    }

    static Material KitMaterial(string shaderFolder)
    {
        Material material = null;
        foreach (string file in Directory.GetFiles(shaderFolder, "*.shader"))
        {
            var loaded = new Material(File.ReadAllText(file));
            GraphicsHost.MapShader(loaded.shader, loaded.shader.name);
            if (loaded.shader.name == "Kit/Unlit Transparent Colored")
                material = loaded;
        }
        var texture = new Texture2D(4, 4);
        var pixels = new Color32[16];
        for (int i = 0; i < pixels.Length; ++i)
            pixels[i] = new Color32(255, 255, 255, 255);
        texture.SetPixels32(pixels);
        texture.Apply();
        material.mainTexture = texture;
        return material;
    }

    static Camera MakeCamera()
    {
        var go = new GameObject("camera");
        go.transform.position = new Vector3(0f, 0f, -10f);
        Camera cam = go.AddComponent<Camera>();
        cam.orthographic = true;
        cam.orthographicSize = 320f;
        cam.clearFlags = CameraClearFlags.SolidColor;
        cam.backgroundColor = Color.black;
        go.AddComponent<UICamera>();
        return cam;
    }

    public static Vector3 CentreOf(int index)
    {
        return new Vector3((index % Columns) * Step - 468f, (index / Columns) * Step - 300f, 0f);
    }

    struct Timing
    {
        public double milliseconds;
        public double bytes;
        public int collections;
        public int drawCalls;
    }

    // The managed bytes of a frame are what the heap grew by in it, over the frames that had no
    // collection (one would hide what they allocated).
    static Timing Time(int frames, Action<int> change)
    {
        for (int f = 0; f < 30; ++f)
        {
            change(f);
            GraphicsHost.RenderFrame(FrameSeconds);
        }
        GC.Collect();
        int collections = GC.CollectionCount(0);
        long grown = 0;
        int measured = 0;
        double elapsed = 0;
        var watch = new System.Diagnostics.Stopwatch();
        for (int f = 0; f < frames; ++f)
        {
            int before = GC.CollectionCount(0);
            long heap = GC.GetTotalMemory(false);
            watch.Reset();
            watch.Start();
            change(30 + f);
            GraphicsHost.RenderFrame(FrameSeconds);
            watch.Stop();
            elapsed += watch.Elapsed.TotalMilliseconds;
            long after = GC.GetTotalMemory(false);
            if (GC.CollectionCount(0) == before)
            {
                grown += after - heap;
                ++measured;
            }
        }
        var timing = new Timing();
        timing.milliseconds = elapsed / frames;
        timing.bytes = measured > 0 ? (double)grown / measured : double.NaN;
        timing.collections = GC.CollectionCount(0) - collections;
        timing.drawCalls = GraphicsHost.DrawCalls();
        return timing;
    }

    static void Print(string what, Timing t)
    {
        Console.WriteLine(string.Format("{0,-44} {1,8:F3} ms/frame {2,9:F1} managed bytes/frame ({3} collections) {4} draw calls",
                                        what, t.milliseconds, t.bytes, t.collections, t.drawCalls));
    }

    static void DestroyDrawCalls()
    {
        foreach (UIDrawCall dc in Object.FindObjectsOfType(typeof(UIDrawCall)))
            Object.DestroyImmediate(dc.gameObject);
    }

    // Even places hold sprites, odd ones labels of one digit, whose glyphs fill the same atlas
    // square as the sprites.
    static GameObject SpritesAndLabels(Material material, out UILabel[] labels)
    {
        var atlasObject = new GameObject("atlas");
        UIAtlas atlas = atlasObject.AddComponent<UIAtlas>();
        atlas.spriteMaterial = material;
        var square = new UIAtlas.Sprite();
        square.name = "square";
        square.outer = new Rect(0f, 0f, 4f, 4f);
        square.inner = square.outer;
        atlas.spriteList = new System.Collections.Generic.List<UIAtlas.Sprite> { square };
        UIFont font = atlasObject.AddComponent<UIFont>();
        font.atlas = atlas;
        font.spriteName = "square";
        BMGlyphSet glyphs = font.glyphSet;
        glyphs.lineHeight = (int)Size;
        glyphs.textureWidth = 4;
        glyphs.textureHeight = 4;
        for (char c = '0'; c <= '9'; ++c)
        {
            BMGlyph g = glyphs.GetGlyph(c, true);
            g.width = 4;
            g.height = 4;
            g.advance = 4;
        }
        var root = new GameObject("panel");
        root.AddComponent<UIPanel>();
        atlasObject.transform.parent = root.transform;
        labels = new UILabel[Widgets / 2];
        for (int i = 0; i < Widgets; ++i)
        {
            var go = new GameObject("widget " + i);
            go.transform.parent = root.transform;
            go.transform.localPosition = CentreOf(i);
            go.transform.localScale = new Vector3(Size, Size, 1f);
            if (i % 2 == 0)
            {
                UISprite sprite = go.AddComponent<UISprite>();
                sprite.atlas = atlas;
                sprite.spriteName = "square";
                sprite.depth = i;
            }
            else
            {
                UILabel label = go.AddComponent<UILabel>();
                label.font = font;
                label.text = ((char)('0' + i % 10)).ToString();
                label.depth = i;
                labels[i / 2] = label;
            }
        }
        return root;
    }

    // Runs the three scenes for that many frames each and prints their times and ratios.
    public static void Run(string shaderFolder, int frames)
    {
        GraphicsHost.Start();
        Material material = KitMaterial(shaderFolder);
        Camera cam = MakeCamera();

        var root = new GameObject("panel");
        root.AddComponent<UIPanel>();
        var widgets = new UITexture[Widgets];
        for (int i = 0; i < Widgets; ++i)
        {
            var go = new GameObject("widget " + i);
            go.transform.parent = root.transform;
            go.transform.localPosition = CentreOf(i);
            go.transform.localScale = new Vector3(Size, Size, 1f);
            UITexture widget = go.AddComponent<UITexture>();
            widget.material = material;
            widget.depth = i;
            widgets[i] = widget;
        }
        Action<int> allChange = frame =>
        {
            for (int i = 0; i < Widgets; ++i)
                widgets[i].color = ColourOf(i, frame);
        };
        Action<int> oneChanges = frame =>
        {
            int i = frame % Widgets;
            widgets[i].color = ColourOf(i, frame);
        };
        Timing all = Time(frames, allChange);
        Timing one = Time(frames, oneChanges);
        Object.DestroyImmediate(root);
        DestroyDrawCalls();

        // Half sprites, half one-character labels, in one atlas: the same thousand quads.
        UILabel[] labels;
        GameObject mixed = SpritesAndLabels(material, out labels);
        Action<int> still = frame => { };
        Action<int> oneLabel = frame => labels[frame % labels.Length].text = ((char)('0' + frame % 10)).ToString();
        Timing mixedStill = Time(frames, still);
        Timing mixedOne = Time(frames, oneLabel);
        Object.DestroyImmediate(mixed);
        DestroyDrawCalls();

        var quads = new GameObject("quads");
        var mesh = new Mesh();
        quads.AddComponent<MeshFilter>().sharedMesh = mesh;
        quads.AddComponent<MeshRenderer>().sharedMaterial = material;
        var vertices = new Vector3[Widgets * 4];
        var triangles = new int[Widgets * 6];
        int[] corners = { 0, 1, 2, 2, 1, 3 };
        for (int i = 0; i < Widgets; ++i)
            for (int k = 0; k < 6; ++k)
                triangles[i * 6 + k] = i * 4 + corners[k];
        mesh.vertices = vertices;
        mesh.uv = new Vector2[Widgets * 4];
        mesh.colors32 = new Color32[Widgets * 4];
        mesh.triangles = triangles;
        mesh.bounds = new Bounds(Vector3.zero, new Vector3(2000f, 2000f, 10f));
        Action<int> native = frame => WriteQuadsNatively(mesh, frame);
        Timing byNative = Time(frames, native);
        Object.DestroyImmediate(quads);
        Object.DestroyImmediate(mesh);
        Object.DestroyImmediate(cam.gameObject);

        Console.WriteLine(string.Format("{0} texture widgets in one panel, {1} frames each, rendered", Widgets, frames));
        Print("kit, every widget changes colour", all);
        Print("kit, one widget changes colour", one);
        Print("native code writes the same quads' mesh", byNative);
        Console.WriteLine(string.Format("ratio kit (all changing) / native           {0,8:F2}", all.milliseconds / byNative.milliseconds));
        Console.WriteLine(string.Format("ratio kit (one changing) / native           {0,8:F2}", one.milliseconds / byNative.milliseconds));
        Console.WriteLine(string.Format("{0} sprites and {0} one-character labels in one panel and atlas", Widgets / 2));
        Print("kit, nothing changes", mixedStill);
        Print("kit, one label changes its text", mixedOne);
        Console.WriteLine(string.Format("ratio kit sprites and labels (still) / native {0,8:F2}", mixedStill.milliseconds / byNative.milliseconds));
        Console.WriteLine(string.Format("ratio kit sprites and labels (one label) / native {0,8:F2}", mixedOne.milliseconds / byNative.milliseconds));
    }
}
