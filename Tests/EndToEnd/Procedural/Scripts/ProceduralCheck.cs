using System;
using System.Text;
using KorvaEngine;

// Waits for the level's procedural materials to be generated on the engine's procedural thread,
// prints their pixels, changes inputs, rebuilds and prints them again, then quits. Every line it
// prints begins with "ProceduralCheck: ".
public class ProceduralCheck : MonoBehaviour
{
    public ProceduralMaterial tiles;
    public ProceduralMaterial cached;
    int m_Frames;
    int m_Step;

    void Update()
    {
        ++m_Frames;
        if (m_Step == 0)
        {
            if (m_Frames > 2000)
            {
                Report("timeout");
                Application.Quit();
                m_Step = 3;
                return;
            }
            if (tiles.isProcessing || cached.isProcessing || !Generated(tiles) || !Generated(cached))
                return;
            Report("generated " + (int)tiles.loadingBehavior + " " + (int)cached.loadingBehavior + " " + ProceduralMaterial.isSupported +
                   ", at the first frame " + (m_Frames == 1));
            PrintPixels(tiles);
            PrintPixels(cached);
            foreach (ProceduralPropertyDescription d in tiles.GetProceduralPropertyDescriptions())
                Report("input " + d.name + " " + d.label + " [" + d.group + "] " + (int)d.type + " " + d.enumOptions.Length +
                       (d.hasRange ? " range " + d.minimum + " " + d.maximum : ""));
            Report("missing " + (tiles.GetGeneratedTexture("Nothing") == null) + " " + tiles.GetProceduralFloat("nothing") + " " +
                   tiles.GetProceduralEnum("nothing"));
            Report("huge block " + HugeBlock((ProceduralTexture)tiles.GetGeneratedTextures()[0]));

            tiles.SetProceduralColor("tint", new Color(0f, 1f, 0f, 1f));
            tiles.SetProceduralFloat("cells", 12.4f);
            tiles.RebuildTextures();
            Report("rebuilding " + tiles.isProcessing);
            m_Step = 1;
        }
        else if (m_Step == 1)
        {
            // Generated on the thread, uploaded by a later frame's integration.
            if (tiles.isProcessing)
                return;
            Report("rebuilt cells " + tiles.GetProceduralFloat("cells"));
            PrintPixels(tiles);
            tiles.SetProceduralVector("tint", new Vector4(0f, 0f, 1f, 1f));
            tiles.RebuildTexturesImmediately();
            Report("immediately " + tiles.isProcessing);
            PrintPixels(tiles);
            string preset = tiles.preset;
            tiles.SetProceduralFloat("cells", 1f);
            tiles.preset = preset;
            tiles.RebuildTexturesImmediately();
            Report("preset cells " + tiles.GetProceduralFloat("cells"));
            Application.Quit();
            m_Step = 2;
        }
    }

    static bool Generated(ProceduralMaterial material)
    {
        foreach (Texture texture in material.GetGeneratedTextures())
            if (!((ProceduralTexture)texture).HasBeenGenerated())
                return false;
        return true;
    }

    static string HugeBlock(ProceduralTexture output)
    {
        try
        {
            return "gave " + output.GetPixels32(0, 0, 1 << 20, 1 << 20).Length;
        }
        catch (ArgumentException refused)
        {
            return "refused: " + refused.Message;
        }
    }

    static void PrintPixels(ProceduralMaterial material)
    {
        foreach (Texture texture in material.GetGeneratedTextures())
        {
            ProceduralTexture output = (ProceduralTexture)texture;
            Color32[] pixels = output.GetPixels32(0, 0, texture.width, texture.height);
            StringBuilder hex = new StringBuilder();
            foreach (Color32 pixel in pixels)
                hex.Append(pixel.r.ToString("x2")).Append(pixel.g.ToString("x2")).Append(pixel.b.ToString("x2"))
                    .Append(pixel.a.ToString("x2"));
            Report("pixels " + texture.name + " " + texture.width + " " + texture.height + " " + hex);
        }
    }

    static void Report(string text)
    {
        Console.WriteLine("ProceduralCheck: " + text);
    }
}
