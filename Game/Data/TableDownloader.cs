using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text;
using KorvaEngine;

// The data-table cache in the temporary cache folder: which table version it holds, the download
// of a newer set one file after another, and the raw bytes of a cached table for its reader.
// A file is named by its URL's last path component; the version is recorded only once every
// file of the set is in. The readers check each table's content as they read it (TableColumns)
// and name a damaged one here; the title then forgets the set so that it is fetched again.
public class TableDownloader
{
    const string VersionFileName = "table_version";
    const float FirstRetryDelay = 1f;
    const float MaxRetryDelay = 60f;

    static TableDownloader s_Instance;

    readonly Queue<string> m_Queue = new Queue<string>();
    int m_TargetVersion;
    int m_Total;
    bool m_Downloading;
    int m_LocalVersion;
    // Failures in a row of the file at the head of the queue.
    int m_Failures;
    // Counts the downloads started, so that a wait or completion of an abandoned one is ignored.
    int m_Generation;

    public static TableDownloader GetInstance()
    {
        if (s_Instance == null)
        {
            s_Instance = new TableDownloader();
            s_Instance.LoadVersion();
            WWWManager.onCancelAll += s_Instance.OnCancelAll;
        }
        return s_Instance;
    }

    public bool IsDownloading() { return m_Downloading; }
    public int GetVersion() { return m_LocalVersion; }

    // Forgets the cached version in memory only, so that the next version check asks for all.
    public void ResetVersion() { m_LocalVersion = 0; }

    readonly List<string> m_Damaged = new List<string>();

    public void MarkDamaged(string fileName)
    {
        if (!m_Damaged.Contains(fileName))
            m_Damaged.Add(fileName);
    }

    // The tables found damaged since the last call, which empties the list.
    public string[] TakeDamaged()
    {
        string[] damaged = m_Damaged.ToArray();
        m_Damaged.Clear();
        return damaged;
    }

    // Forgets the cached set for good: the damaged files and the version file are removed, so
    // that the next version check, in this run or the next, fetches every table again.
    public void ForgetSet(IList<string> damagedFiles)
    {
        m_LocalVersion = 0;
        foreach (string name in damagedFiles)
        {
            if (IsPlainFileName(name))
                DeleteCached(name);
        }
        DeleteCached(VersionFileName);
    }

    static void DeleteCached(string fileName)
    {
        ClearWay(Path.Combine(Application.temporaryCachePath, fileName));
    }

    // The cache is the downloader's own: a file or a folder where a cache file goes is removed.
    static void ClearWay(string path)
    {
        try
        {
            if (Directory.Exists(path))
                Directory.Delete(path, true);
            else
                File.Delete(path);
        }
        catch (Exception failure)
        {
            if (!(failure is IOException || failure is UnauthorizedAccessException))
                throw;
            Debug.LogError("TableDownloader: the cached " + path + " cannot be removed: " + failure.Message);
        }
    }

    public float GetProgress()
    {
        if (m_Total == 0)
            return 1f;
        return 1f - (float)m_Queue.Count / m_Total;
    }

    public string GetVersionFileName() { return VersionFileName; }
    public string GetVersionFilePath() { return Path.Combine(Application.temporaryCachePath, VersionFileName); }

    public void LoadVersion()
    {
        m_LocalVersion = 0;
        string path = GetVersionFilePath();
        if (Directory.Exists(path))
            Debug.LogWarning("TableDownloader: a folder stands in place of the version file; the tables are fetched again");
        if (!File.Exists(path))
            return;
        try
        {
            string text = GameUtil.BytesToString(File.ReadAllBytes(path));
            if (!int.TryParse(text, NumberStyles.Integer, CultureInfo.InvariantCulture, out m_LocalVersion))
            {
                m_LocalVersion = 0;
                Debug.LogWarning("TableDownloader: the version file holds \"" + text + "\"; the tables are fetched again");
            }
        }
        catch (Exception failure)
        {
            if (!(failure is IOException || failure is UnauthorizedAccessException))
                throw;
            Debug.LogWarning("TableDownloader: the version file cannot be read (" + failure.Message + "); the tables are fetched again");
        }
    }

    void SaveVersion()
    {
        try
        {
            if (Directory.Exists(GetVersionFilePath()))
                ClearWay(GetVersionFilePath());
            File.WriteAllBytes(GetVersionFilePath(), Encoding.ASCII.GetBytes(m_LocalVersion.ToString(CultureInfo.InvariantCulture)));
        }
        catch (Exception failure)
        {
            if (!(failure is IOException || failure is UnauthorizedAccessException))
                throw;
            Debug.LogError("TableDownloader: the version file cannot be written: " + failure.Message);
        }
    }

    // The cache file name of a table URL: its last path component, when that is a plain file name.
    public static string FileNameOf(string url)
    {
        if (string.IsNullOrEmpty(url))
            return null;
        string name = url.Substring(url.LastIndexOf('/') + 1);
        return IsPlainFileName(name) ? name : null;
    }

    static bool IsPlainFileName(string name)
    {
        return !string.IsNullOrEmpty(name) && name != "." && name != ".." && name != VersionFileName &&
               name.IndexOfAny(Path.GetInvalidFileNameChars()) < 0 && name.IndexOf('\\') < 0;
    }

    // Starts fetching the set. A set with a URL that names no plain file (ending in '/', "." or
    // "..") is refused whole, as its file could be neither saved nor read.
    public bool StartDownload(int version, IList<string> urls)
    {
        if (m_Downloading)
        {
            Debug.LogError("TableDownloader: a download of version " + m_TargetVersion + " is running; version " + version + " is not started");
            return false;
        }
        if (urls == null)
            urls = new string[0];
        foreach (string url in urls)
        {
            if (FileNameOf(url) == null)
            {
                Debug.LogError("TableDownloader: the table URL \"" + url + "\" names no file; the set of version " + version + " is refused");
                return false;
            }
        }
        m_TargetVersion = version;
        m_Total = urls.Count;
        m_Queue.Clear();
        foreach (string url in urls)
            m_Queue.Enqueue(url);
        m_Failures = 0;
        ++m_Generation;
        if (m_Queue.Count == 0)
            return true;
        m_Downloading = true;
        RequestNext();
        return true;
    }

    void RequestNext()
    {
        if (m_Queue.Count == 0)
        {
            Finish();
            return;
        }
        int generation = m_Generation;
        WWWManager.GetInstance().Request(m_Queue.Peek(), request => OnDownloaded(request, generation));
    }

    void OnDownloaded(WWWManager.WWWObject request, int generation)
    {
        if (generation != m_Generation || !m_Downloading || m_Queue.Count == 0)
            return;
        string url = m_Queue.Peek();
        string problem = null;
        if (!request.IsSuccess())
            problem = request.GetError();
        else
            problem = SaveFile(FileNameOf(url), request.GetWWW().bytes);
        if (problem == null)
        {
            m_Queue.Dequeue();
            m_Failures = 0;
            RequestNext();
            return;
        }
        ++m_Failures;
        float delay = Mathf.Min(FirstRetryDelay * Mathf.Pow(2f, m_Failures - 1), MaxRetryDelay);
        Debug.LogWarning("TableDownloader: table " + url + " failed: " + problem + "; attempt " + m_Failures +
                         ", trying again in " + delay.ToString(CultureInfo.InvariantCulture) + " s");
        WWWManager.GetInstance().StartCoroutine(RequestAfter(delay, generation));
    }

    IEnumerator RequestAfter(float delay, int generation)
    {
        float due = GameBehaviour.GetRealtime() + delay;
        while (GameBehaviour.GetRealtime() < due)
            yield return null;
        if (generation == m_Generation && m_Downloading)
            RequestNext();
    }

    // Null when saved, else what went wrong.
    static string SaveFile(string fileName, byte[] bytes)
    {
        try
        {
            string path = Path.Combine(Application.temporaryCachePath, fileName);
            if (Directory.Exists(path))
                ClearWay(path);
            File.WriteAllBytes(path, bytes ?? new byte[0]);
            return null;
        }
        catch (Exception failure)
        {
            if (!(failure is IOException || failure is UnauthorizedAccessException))
                throw;
            return "the file cannot be saved (" + failure.Message + ")";
        }
    }

    void Finish()
    {
        m_Downloading = false;
        m_LocalVersion = m_TargetVersion;
        SaveVersion();
    }

    // The queue's CancelAll drops the request in flight without a callback: the set is abandoned
    // (its version not recorded) rather than waiting for ever.
    void OnCancelAll()
    {
        if (!m_Downloading)
            return;
        Debug.LogWarning("TableDownloader: the download of version " + m_TargetVersion + " was cancelled with " + m_Queue.Count + " files to go");
        m_Downloading = false;
        m_Queue.Clear();
        m_Total = 0;
        ++m_Generation;
    }

    // The bytes of the cached table of that name, or null (reported) when it is missing or the
    // name is no plain file name.
    public byte[] ReadTableBytes(string fileName)
    {
        if (!IsPlainFileName(fileName))
        {
            Debug.LogError("Table \"" + fileName + "\" is no file name");
            return null;
        }
        string path = Path.Combine(Application.temporaryCachePath, fileName);
        // A cached table that is there but cannot be read is damaged like one that reads wrong.
        if (Directory.Exists(path))
        {
            Debug.LogError("Table " + fileName + " is damaged (a folder stands in its place); none of it is used");
            MarkDamaged(fileName);
            return null;
        }
        try
        {
            return File.ReadAllBytes(path);
        }
        catch (Exception failure)
        {
            if (!(failure is IOException || failure is UnauthorizedAccessException))
                throw;
            if (failure is FileNotFoundException)
            {
                Debug.LogError("Table " + fileName + " cannot be read: " + failure.Message);
                return null;
            }
            Debug.LogError("Table " + fileName + " is damaged (it cannot be read: " + failure.Message + "); none of it is used");
            MarkDamaged(fileName);
            return null;
        }
    }
}
