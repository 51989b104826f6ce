using System;
using System.Globalization;
using KorvaEngine;

// Drives the terrain level: once the ball has come to rest it prints where and the terrain height
// under it, makes three edits (their OnTerrainChanged flags print as they come), compares the
// alphamaps with the alphamap texture's pixels and with the weights it read, and loads the
// landscape level. Lines begin with "TerrainProbe: ".
public class TerrainProbe : MonoBehaviour
{
    public TerrainData data;
    public GameObject ball;
    int frame;

    static string F(float value)
    {
        return value.ToString("R", CultureInfo.InvariantCulture);
    }

    static void Print(string line)
    {
        Console.WriteLine("TerrainProbe: " + line);
    }

    void Start()
    {
        // Frames of a 30 per second clock: the ball has landed and settled by frame 240.
        Time.captureFramerate = 30;
        data.AddUser(gameObject);
        Print("loaded " + data.heightmapResolution + " " + data.alphamapLayers + " " + data.alphamapTextureCount + " " +
              data.detailResolution + " " + data.detailPrototypes.Length + " " + data.treeInstances.Length + " " +
              data.treePrototypes.Length + " " + F(data.size.x) + " " + F(data.size.y) + " " + F(data.size.z));
        int[,] grass = data.GetDetailLayer(0, 0, 32, 32, 0);
        Print("grass " + grass[0, 0] + " " + grass[5, 7] + " " + grass[31, 30]);
    }

    void OnTerrainChanged(int flags)
    {
        Print("changed " + flags);
    }

    void Update()
    {
        if (++frame != 240)
            return;
        Vector3 size = data.size;
        Vector3 at = ball.transform.position;
        Print("ball " + F(at.x) + " " + F(at.y) + " " + F(at.z) + " " + F(data.GetInterpolatedHeight(at.x / size.x, at.z / size.z)));

        data.SetDetailLayer(0, 0, 0, new int[,] { { 3, 4 }, { 5, 6 } });
        TreeInstance tree = new TreeInstance();
        tree.position = new Vector3(0.5f, 0f, 0.5f);
        tree.widthScale = 1f;
        tree.heightScale = 1f;
        tree.color = Color.white;
        data.AddTree(ref tree);
        data.treePrototypes = data.treePrototypes;
        Print("edited " + data.treeInstances.Length);

        int r = data.alphamapResolution;
        float[,,] weights = data.GetAlphamaps(0, 0, r, r);
        Texture2D alphamap = data.GetAlphamapTexture(0);
        int differ = 0;
        for (int y = 0; y < r; ++y)
            for (int x = 0; x < r; ++x)
            {
                Color pixel = alphamap.GetPixel(x, y);
                if (pixel.r != weights[y, x, 0] || pixel.g != weights[y, x, 1] || pixel.b != weights[y, x, 2] || pixel.a != weights[y, x, 3])
                    ++differ;
            }
        Print("alphamap " + r + " " + differ + " " + F(weights[7, 5, 0]) + " " + F(weights[7, 5, 1]) + " " + F(weights[7, 5, 2]) + " " +
              F(weights[7, 5, 3]) + " " + F(weights[31, 31, 3]));
        Application.LoadLevel(1);
    }
}
