using System;
using System.Collections;
using System.IO;
using KorvaEngine;

// Loads resources, bundles and levels the way the game's start-up does, and quits in the third
// level; every line it prints begins with "LevelLoader: ". The levels go First (step 0), Second
// (step 1), Additions added to Second (step 3), Third (step 2), then Bundled (step 4) from the
// level bundle "lanes", where it quits. With KORVA_LOADING_BUNDLE_URL set, the third level first
// loads that bundle through the cache.
public class LevelLoader : MonoBehaviour
{
    public int step;
    int m_Frames;
    int m_ShotPolls;
    bool m_Busy;

    void Start()
    {
        Report("start level " + Application.loadedLevel + " " + Application.loadedLevelName + " of " + Application.levelCount +
               ", second loader " + (GameObject.Find("Second Loader") != null ? "here" : "gone"));
        if (step == 0)
            LoadFromTheDataFolder();
        else if (step == 1)
        {
            // Refused: the name must stay in the documents folder.
            Application.CaptureScreenshot("../escaped.png");
            Application.CaptureScreenshot("shot.png", 2);
            Display main = Display.main;
            Console.WriteLine("LevelDisplay: " + Display.displays.Length + " " + main.systemWidth + " " + main.systemHeight + " " +
                              main.renderingWidth + " " + main.renderingHeight + " " +
                              (main.colorBuffer.Equals(default(RenderBuffer)) ? "none" : "buffer"));
        }
        else if (step == 3)
        {
            Report("async " + (Application.LoadLevelAsync(2) != null ? "operation" : "null"));
        }
        else if (step == 4)
        {
            // The level's own copies of its assets, the built-in mesh, and a prefab's copy.
            GameObject board = GameObject.Find("Board");
            Material material = board.GetComponent<MeshRenderer>().sharedMaterial;
            Collider collider = board.GetComponent<BoxCollider>();
            Report("bundled board " + material.name + " " + material.color + " " + material.shader.name + ", mesh " +
                   board.GetComponent<MeshFilter>().sharedMesh.name + ", collider " + collider.sharedMaterial.name +
                   ", pin " + (GameObject.Find("Bundled Pin") != null ? "here" : "gone"));
        }
        else if (step == 2)
        {
            string url = Environment.GetEnvironmentVariable("KORVA_LOADING_BUNDLE_URL");
            if (!string.IsNullOrEmpty(url))
            {
                m_Busy = true;
                StartCoroutine(LoadBundle(url));
            }
        }
    }

    void LoadFromTheDataFolder()
    {
        KorvaEngine.Object material = Resources.Load("PINS/heavy", typeof(PhysicMaterial));
        Report("resource " + (material != null ? material.name : "null"));
        Collider collider = (Collider)Resources.Load("prefabs/Pin", typeof(Collider));
        Report("prefab component " + (collider != null ? collider.gameObject.name + " " + collider.GetType().Name : "null"));
        Report("folder " + Resources.LoadAll("pins").Length + " all " + Resources.LoadAll("").Length);

        // The player runs in its data folder.
        string path = "Bundles/rawpins.korva3d";
        AssetBundle bundle = AssetBundle.CreateFromFile(path);
        if (bundle == null)
        {
            Report("file bundle null");
        }
        else
        {
            AssetBundle again = AssetBundle.CreateFromFile(path);
            KorvaEngine.Object main = bundle.mainAsset;
            Report("file bundle " + (main != null ? main.name : "null") + " " + bundle.Contains("heavy pin") + " " +
                   bundle.Contains("pin") + ", again " + (again != null ? "opened" : "null") + ", still " +
                   bundle.Load("Heavy Pin", typeof(PhysicMaterial)).name);
            bundle.Unload(true);
        }

        Report("missing level " + (Application.LoadLevelAsync("Missing") == null ? "null" : "operation"));
        Application.LoadLevel("Second");
        Report("after LoadLevel still " + Application.loadedLevel);
    }

    IEnumerator LoadBundle(string url)
    {
        // A download writes into the cache only once the cache's index is built (in the
        // background from the first use of the cache); before that it stays in memory.
        while (!Caching.ready)
            yield return null;
        WWW download = WWW.LoadFromCacheOrDownload(url, 1);
        yield return download;
        if (download.error != null)
        {
            Report("bundle error " + download.error);
        }
        else
        {
            AssetBundle bundle = download.assetBundle;
            AssetBundleRequest request = bundle.LoadAsync("Heavy Pin", typeof(PhysicMaterial));
            yield return request;
            Collider collider = (Collider)bundle.Load("pin", typeof(Collider));
            Report("bundle main " + bundle.mainAsset.name + ", async " + (request.asset != null ? request.asset.name : "null") +
                   ", component " + (collider != null ? collider.GetType().Name : "null") + ", cached " +
                   Caching.IsVersionCached(url, 1));
            bundle.Unload(true);
        }
        download.Dispose();
        m_Busy = false;
    }

    void Update()
    {
        if (step == 1 && ++m_Frames == 2)
        {
            Report("additive");
            Application.LoadLevelAdditive("Additions");
        }
        else if (step == 2 && !m_Busy && ++m_Frames == 2)
        {
            // The player runs in its data folder.
            AssetBundle levels = AssetBundle.CreateFromFile("Bundles/lanes.korva3d");
            Report("level bundle " + (levels != null ? "opened" : "null") + ", main asset " +
                   (levels != null && levels.mainAsset != null ? levels.mainAsset.name : "none"));
            Application.LoadLevel("Bundled");
        }
        else if (step == 4)
        {
            // The second level's screenshot is looked for where a script is told to look (the
            // result sharer polls there); the frame bound only ends a run whose file never comes.
            if (m_Frames == 0 && !File.Exists(Path.Combine(Application.persistentDataPath, "shot.png")) && ++m_ShotPolls < 100000)
                return;
            if (m_Frames == 0)
                Report("screenshot " + (m_ShotPolls < 100000 ? "found" : "missing") + " in the data folder");
            if (++m_Frames == 2)
            {
                Report("quit");
                Application.Quit();
            }
            else if (m_Frames > 2)
            {
                Report("frame after quit");
            }
        }
    }

    void OnApplicationQuit()
    {
        Report("OnApplicationQuit");
    }

    static void Report(string text)
    {
        Console.WriteLine("LevelLoader: " + text);
    }
}
