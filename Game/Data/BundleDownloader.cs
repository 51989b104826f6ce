using System.Collections;
using System.Collections.Generic;
using KorvaEngine;

// Downloads the asset bundles of the bundle table one at a time, keeps them by name and hands
// out their assets. A bundle that fails is tried again after a delay that doubles with each
// failure, up to a cap, so a missing bundle neither blocks the others nor floods its server.
public class BundleDownloader : MonoBehaviour
{
    public const string TableFile = "bundle_table.txt";
    const float FirstRetryDelay = 1f;
    const float MaxRetryDelay = 60f;

    static BundleDownloader s_Instance;

    Queue<BundleEntry> queue = new Queue<BundleEntry>();
    List<WWW> downloading = new List<WWW>();
    Dictionary<string, BundleEntry> entries = new Dictionary<string, BundleEntry>();
    Dictionary<string, AssetBundle> loaded = new Dictionary<string, AssetBundle>();
    // Downloads running (named apart from the component's own active flag).
    int activeDownloads;
    Dictionary<string, int> failures = new Dictionary<string, int>();
    Dictionary<string, float> retryTimes = new Dictionary<string, float>();

    public static BundleDownloader GetInstance()
    {
        return s_Instance;
    }

    void Awake()
    {
        s_Instance = this;
    }

    public void Prepare()
    {
        entries.Clear();
        string name = "", location = "";
        int enabled = 0, version = 0;
        TableRows.ReadSkippingBadRows(TableFile,
            () => { name = location = ""; enabled = version = 0; },
            (tag, value) =>
            {
                switch (tag)
                {
                    case "name": name = value; break;
                    case "enabled": enabled = TableRows.Int(value); break;
                    case "location": location = value; break;
                    case "version": version = TableRows.Int(value); break;
                }
            },
            () =>
            {
                if (enabled != 1)
                    return;
                if (entries.ContainsKey(name))
                    throw new TableRows.RowException("bundle " + name + " is listed twice");
                string address = Resolve(location);
                if (address == null)
                {
                    Debug.LogError("BundleDownloader: bundle " + name + " at " + location +
                                   " is relative and the setup has no download address; it is left out");
                    return;
                }
                entries.Add(name, new BundleEntry(name, address, version));
            });
        // The title sequence runs this each time it starts, also when it starts again before every
        // bundle came in: a bundle still waiting is queued once, or each run would add a download.
        var waiting = new HashSet<string>();
        foreach (BundleEntry entry in queue)
            waiting.Add(entry.name);
        foreach (BundleEntry entry in entries.Values)
        {
            if (!loaded.ContainsKey(entry.name) && waiting.Add(entry.name))
                queue.Enqueue(entry);
        }
    }

    // A location with a scheme stands as it is; any other is a path below the setup's download
    // address, so that one table set serves wherever its bundles are hosted. Null when the
    // address is not set.
    static string Resolve(string location)
    {
        if (location.Contains("://"))
            return location;
        string root = GameSetup.Current.GetText(GameSetup.DownloadAddress);
        if (root.Length == 0)
            return null;
        return root.TrimEnd('/') + "/" + location.TrimStart('/');
    }

    void Update()
    {
        if (activeDownloads >= 1 || queue.Count == 0)
            return;
        BundleEntry entry = queue.Dequeue();
        float retryTime;
        if (retryTimes.TryGetValue(entry.name, out retryTime) && GameBehaviour.GetRealtime() < retryTime)
        {
            // Not due yet: the others go first.
            queue.Enqueue(entry);
            return;
        }
        StartCoroutine(Download(entry));
    }

    IEnumerator Download(BundleEntry entry)
    {
        ++activeDownloads;
        WWW request = WWW.LoadFromCacheOrDownload(entry.location, entry.version);
        downloading.Add(request);
        yield return request;
        downloading.Remove(request);
        if (string.IsNullOrEmpty(request.error) && request.assetBundle != null)
        {
            loaded[entry.name] = request.assetBundle;
            failures.Remove(entry.name);
            retryTimes.Remove(entry.name);
        }
        else
        {
            int count;
            failures.TryGetValue(entry.name, out count);
            failures[entry.name] = ++count;
            float delay = Mathf.Min(FirstRetryDelay * Mathf.Pow(2f, count - 1), MaxRetryDelay);
            retryTimes[entry.name] = GameBehaviour.GetRealtime() + delay;
            Debug.LogWarning("BundleDownloader: bundle " + entry.name + " from " + entry.location + " failed: " +
                             (string.IsNullOrEmpty(request.error) ? "no asset bundle" : request.error) + "; attempt " + count +
                             ", trying again in " + delay.ToString(System.Globalization.CultureInfo.InvariantCulture) + " s");
            queue.Enqueue(entry);
            // The failed request holds its connection and buffers until disposed; a retry makes its own.
            request.Dispose();
        }
        --activeDownloads;
    }

    // The asset of that name from the loaded bundle; null when the bundle is not loaded or has no
    // such asset of that type.
    public T LoadAsset<T>(string bundleName, string assetName) where T : Object
    {
        AssetBundle bundle;
        if (bundleName == null || assetName == null || !loaded.TryGetValue(bundleName, out bundle) || bundle == null)
            return null;
        return bundle.Load(assetName, typeof(T)) as T;
    }

    // Only the bundles the table names now count: one loaded under an earlier table that this one
    // no longer lists would otherwise stand in for a bundle still to come.
    public bool IsComplete()
    {
        return LoadedOfTable() == entries.Count;
    }

    public float GetProgress()
    {
        if (entries.Count == 0)
            return 1f;
        float progress = LoadedOfTable();
        foreach (WWW request in downloading)
            progress += request.progress;
        return Mathf.Min(progress / entries.Count, 1f);
    }

    int LoadedOfTable()
    {
        int count = 0;
        foreach (string name in entries.Keys)
        {
            if (loaded.ContainsKey(name))
                ++count;
        }
        return count;
    }
}
