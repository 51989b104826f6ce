using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Security.Cryptography;
using System.Text;
using KorvaEngine;

// The data-table cache in the temporary cache folder: which table version it holds, the download
// of a newer set one file after another, and the raw bytes of a cached table for its reader.
// A file is named by its URL's last path component; the version is recorded only once every
// file of the set is in. The readers check each table's content as they read it (TableColumns)
// and name a damaged one here; the title then forgets the set so that it is fetched again.
// A set published with its digests (a "digests.txt" beside its tables: a SHA-256 and a file
// name a line) has each table checked against them before it is read, so that a table changed
// on its way (a flipped bit in a digit reads as a good number) is never used; a set without
// them, as older ones were published, is read as before.
public class TableDownloader
{
    const string VersionFileName = "table_version";
    const string DigestsFileName = "table_digests";
    public const string PublishedDigestsName = "digests.txt";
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
    // The digest listings of the set being downloaded (fetched before its tables) and what they hold.
    readonly HashSet<string> m_DigestUrls = new HashSet<string>();
    Dictionary<string, string> m_NewDigests = new Dictionary<string, string>();
    bool m_NewSetHasDigests;
    // The cached set's digests by file name, read on first use; empty for a set without them.
    Dictionary<string, string> m_Digests;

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
        DeleteCached(DigestsFileName);
        m_Digests = null;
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
        // The digest listings go first and count for nothing.
        return 1f - (float)Math.Min(m_Queue.Count, m_Total) / m_Total;
    }

    public string GetVersionFileName() { return VersionFileName; }
    public string GetVersionFilePath() { return Path.Combine(Application.temporaryCachePath, VersionFileName); }

    // The cached set's version; its digests are read again on their next use.
    public void LoadVersion()
    {
        m_LocalVersion = 0;
        m_Digests = null;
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
        return !string.IsNullOrEmpty(name) && name != "." && name != ".." && name != VersionFileName && name != DigestsFileName &&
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
        m_Queue.Clear();
        m_DigestUrls.Clear();
        m_NewDigests = new Dictionary<string, string>();
        m_NewSetHasDigests = false;
        // The digests of each folder the set's tables come from, before its tables.
        foreach (string url in urls)
        {
            string digests = url.Substring(0, url.LastIndexOf('/') + 1) + PublishedDigestsName;
            if (m_DigestUrls.Add(digests))
                m_Queue.Enqueue(digests);
        }
        foreach (string url in urls)
            m_Queue.Enqueue(url);
        m_Total = urls.Count;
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
        if (m_DigestUrls.Contains(url))
            problem = TakeDigests(url, request);
        else if (!request.IsSuccess())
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

    // A folder's digest listing: null when read or when the server has none (a set published
    // before digests), else what went wrong, retried like a table.
    string TakeDigests(string url, WWWManager.WWWObject request)
    {
        if (!request.IsSuccess())
        {
            string error = request.GetError();
            if (error != null && error.StartsWith("404", StringComparison.Ordinal))
                return null;
            return error;
        }
        m_NewSetHasDigests = true;
        foreach (KeyValuePair<string, string> digest in ParseDigests(request.GetWWW().bytes, url))
            m_NewDigests[digest.Key] = digest.Value;
        return null;
    }

    // "<64 hex digits>  <file name>" a line (sha256sum's form); other lines are reported and skipped.
    static Dictionary<string, string> ParseDigests(byte[] bytes, string source)
    {
        var digests = new Dictionary<string, string>();
        string text = bytes == null ? "" : GameUtil.BytesToString(bytes);
        int number = 0;
        foreach (string raw in text.Split('\n'))
        {
            ++number;
            string line = raw.TrimEnd('\r');
            if (line.Length == 0)
                continue;
            string digest = line.Length > 66 ? line.Substring(0, 64).ToLowerInvariant() : null;
            string name = digest != null ? line.Substring(66) : null;
            if (digest == null || !IsHex(digest) || line.Substring(64, 2) != "  " || !IsPlainFileName(name))
            {
                Debug.LogWarning("TableDownloader: line " + number + " of " + source + " is no digest and file name; it is skipped");
                continue;
            }
            digests[name] = digest;
        }
        return digests;
    }

    static bool IsHex(string text)
    {
        foreach (char c in text)
        {
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
                return false;
        }
        return true;
    }

    static string DigestOf(byte[] bytes)
    {
        using (SHA256 sha = SHA256.Create())
        {
            byte[] digest = sha.ComputeHash(bytes);
            var text = new StringBuilder(digest.Length * 2);
            foreach (byte b in digest)
                text.Append(b.ToString("x2", CultureInfo.InvariantCulture));
            return text.ToString();
        }
    }

    string DigestsPath() { return Path.Combine(Application.temporaryCachePath, DigestsFileName); }

    // The set's digests are kept before its version, so that a recorded version always has them.
    void Finish()
    {
        m_Downloading = false;
        SaveDigests();
        m_LocalVersion = m_TargetVersion;
        SaveVersion();
    }

    void SaveDigests()
    {
        m_Digests = m_NewDigests;
        if (!m_NewSetHasDigests)
        {
            DeleteCached(DigestsFileName);
            return;
        }
        var text = new StringBuilder();
        foreach (KeyValuePair<string, string> digest in m_NewDigests)
            text.Append(digest.Value).Append("  ").Append(digest.Key).Append('\n');
        if (!SavedFile.WriteAtomically(DigestsPath(), Encoding.UTF8.GetBytes(text.ToString())))
            Debug.LogError("TableDownloader: the set's digests cannot be kept; its tables are checked in this run only");
    }

    Dictionary<string, string> CachedDigests()
    {
        if (m_Digests == null)
        {
            byte[] bytes = SavedFile.Read(DigestsPath());
            m_Digests = bytes == null ? new Dictionary<string, string>() : ParseDigests(bytes, DigestsPath());
        }
        return m_Digests;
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
            byte[] bytes = File.ReadAllBytes(path);
            string expected;
            if (CachedDigests().TryGetValue(fileName, out expected) && DigestOf(bytes) != expected)
            {
                Debug.LogError("Table " + fileName + " is damaged (its bytes do not match the set's digest); none of it is used");
                MarkDamaged(fileName);
                return null;
            }
            return bytes;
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
