using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using KorvaEngine;

// The game's one queue for engine web requests (table downloads, pictures, web-API posts): run
// one at a time by priority, answered from and saved to the download stores, each completion
// delivered in the frame update, one per frame.
//
// Every engine request the queue made is released exactly once: kept in the memory store, or
// disposed after its callback (also when the callback throws), when it was cancelled, when it has
// no callback, or when everything is cancelled. An engine request the memory store holds is lent,
// never disposed by a borrower. Form posts never touch the file store: a reply to one post is no
// answer to the next.
public class WWWManager : MonoBehaviour
{
    public delegate void WWWFinished(WWWObject request);

    // One queued request with its completion.
    public sealed class WWWObject
    {
        WWW m_WWW;
        string m_Url;
        string m_Key;
        WWWFinished m_Callback;
        byte[] m_PostData;
        Hashtable m_PostHeaders;
        bool m_SaveToFile;
        bool m_KeepInMemory;
        bool m_PostForm;
        int m_Priority;
        bool m_Cancelled;
        // Why the request failed when it has no engine request to say it (a time-out).
        string m_Error;
        // A cached image read in steps: the open file, its whole bytes, one step's bytes, the result.
        FileStream m_ReadStream;
        byte[] m_FileBuffer;
        byte[] m_ChunkBuffer;
        Texture2D m_Texture;

        public WWW GetWWW() { return m_WWW; }
        public void SetWWW(WWW request) { m_WWW = request; }
        public string GetUrl() { return m_Url; }
        public void SetUrl(string url) { m_Url = url; }
        public string GetKey() { return m_Key; }
        public void SetKey(string key) { m_Key = key; }
        public WWWFinished GetCallback() { return m_Callback; }
        public void SetCallback(WWWFinished callback) { m_Callback = callback; }
        public byte[] GetPostData() { return m_PostData; }
        public void SetPostData(byte[] data) { m_PostData = data; }
        public Hashtable GetPostHeaders() { return m_PostHeaders; }
        public void SetPostHeaders(Hashtable headers) { m_PostHeaders = headers; }
        public bool IsSaveToFile() { return m_SaveToFile; }
        public void SetSaveToFile(bool save) { m_SaveToFile = save; }
        public bool IsKeepInMemory() { return m_KeepInMemory; }
        public void SetKeepInMemory(bool keep) { m_KeepInMemory = keep; }
        public bool IsPostForm() { return m_PostForm; }
        public void SetPostForm(bool post) { m_PostForm = post; }
        public int GetPriority() { return m_Priority; }
        public void SetPriority(int priority) { m_Priority = priority; }
        public bool IsCancelled() { return m_Cancelled; }
        public void SetCancelled(bool cancelled) { m_Cancelled = cancelled; }
        public FileStream GetReadStream() { return m_ReadStream; }
        public void SetReadStream(FileStream stream) { m_ReadStream = stream; }
        public byte[] GetFileBuffer() { return m_FileBuffer; }
        public void SetFileBuffer(byte[] buffer) { m_FileBuffer = buffer; }
        public byte[] GetChunkBuffer() { return m_ChunkBuffer; }
        public void SetChunkBuffer(byte[] buffer) { m_ChunkBuffer = buffer; }
        public void SetTexture(Texture2D texture) { m_Texture = texture; }

        // Closes a read left open by a stopped image routine.
        public void CloseReadStream()
        {
            if (m_ReadStream == null)
                return;
            m_ReadStream.Dispose();
            m_ReadStream = null;
        }

        // The engine request exists and reported no error.
        public bool IsSuccess()
        {
            return m_Error == null && m_WWW != null && string.IsNullOrEmpty(m_WWW.error);
        }

        // The queue's own reason or the engine request's error; null for a success.
        public string GetError()
        {
            if (m_Error != null)
                return m_Error;
            if (m_WWW == null)
                return "no request";
            return string.IsNullOrEmpty(m_WWW.error) ? null : m_WWW.error;
        }

        public void SetError(string error) { m_Error = error; }

        // The texture a cached image read decoded, else the engine request's.
        public Texture2D GetTexture()
        {
            if (m_Texture != null)
                return m_Texture;
            return m_WWW != null ? m_WWW.texture : null;
        }
    }

    const string ObjectName = "HttpManager";
    const float Timeout = 10f;
    static readonly string[] SchemeMarkers = { "http://", "https://", "file://" };

    static WWWManager s_Instance;

    // Raised by CancelAll: requests dropped there get no callback, so their owners learn of it here.
    public static event Action onCancelAll;

    readonly WWWMemory m_Memory = new WWWMemory();
    readonly WWWCache m_Cache = new WWWCache();
    readonly WWWSlotQueue m_Slots = new WWWSlotQueue();
    readonly WWWRequest m_PendingRequest = new WWWRequest();
    readonly Queue<WWWObject> m_Finished = new Queue<WWWObject>();
    // Requests whose cached image LoadCachedImage is reading: the second running list.
    readonly List<WWWObject> m_Reading = new List<WWWObject>();
    string m_BaseUrl = "";
    Stopwatch m_Stopwatch;
    int m_LastStartedCount;

    public static WWWManager GetInstance()
    {
        if (s_Instance != null)
            return s_Instance;
        var found = (WWWManager)FindObjectOfType(typeof(WWWManager));
        if (found != null)
            found.Install();
        else
            new GameObject(ObjectName).AddComponent<WWWManager>();
        return s_Instance;
    }

    void Awake()
    {
        Install();
    }

    void Install()
    {
        if (s_Instance == null)
            s_Instance = this;
        if (m_Stopwatch == null)
            m_Stopwatch = GetComponent<Stopwatch>() ?? gameObject.AddComponent<Stopwatch>();
        DontDestroyOnLoad(gameObject);
    }

    void OnDestroy()
    {
        CloseReads();
        if (s_Instance == this)
            s_Instance = null;
    }

    // The sixteen forms: an optional key (else MakeRequestKey of the address), the post flag or
    // the two store flags, an optional priority (else 0), and the callback where there is one.
    public bool Request(string url, WWWFinished callback) { return Queue(url, MakeRequestKey(url), false, false, false, 0, callback); }
    public bool Request(string url, int priority, WWWFinished callback) { return Queue(url, MakeRequestKey(url), false, false, false, priority, callback); }
    public bool Request(string url, string key, WWWFinished callback) { return Queue(url, key, false, false, false, 0, callback); }
    public bool Request(string url, string key, int priority, WWWFinished callback) { return Queue(url, key, false, false, false, priority, callback); }
    public bool Request(string url, bool postForm, WWWFinished callback) { return Queue(url, MakeRequestKey(url), false, false, postForm, 0, callback); }
    public bool Request(string url, bool postForm, int priority, WWWFinished callback) { return Queue(url, MakeRequestKey(url), false, false, postForm, priority, callback); }
    public bool Request(string url, string key, bool postForm, WWWFinished callback) { return Queue(url, key, false, false, postForm, 0, callback); }
    public bool Request(string url, string key, bool postForm, int priority, WWWFinished callback) { return Queue(url, key, false, false, postForm, priority, callback); }
    public bool Request(string url, bool saveToFile, bool keepInMemory) { return Queue(url, MakeRequestKey(url), saveToFile, keepInMemory, false, 0, null); }
    public bool Request(string url, bool saveToFile, bool keepInMemory, int priority) { return Queue(url, MakeRequestKey(url), saveToFile, keepInMemory, false, priority, null); }
    public bool Request(string url, string key, bool saveToFile, bool keepInMemory) { return Queue(url, key, saveToFile, keepInMemory, false, 0, null); }
    public bool Request(string url, string key, bool saveToFile, bool keepInMemory, int priority) { return Queue(url, key, saveToFile, keepInMemory, false, priority, null); }
    public bool Request(string url, bool saveToFile, bool keepInMemory, WWWFinished callback) { return Queue(url, MakeRequestKey(url), saveToFile, keepInMemory, false, 0, callback); }
    public bool Request(string url, bool saveToFile, bool keepInMemory, int priority, WWWFinished callback) { return Queue(url, MakeRequestKey(url), saveToFile, keepInMemory, false, priority, callback); }
    public bool Request(string url, string key, bool saveToFile, bool keepInMemory, WWWFinished callback) { return Queue(url, key, saveToFile, keepInMemory, false, 0, callback); }
    public bool Request(string url, string key, bool saveToFile, bool keepInMemory, int priority, WWWFinished callback) { return Queue(url, key, saveToFile, keepInMemory, false, priority, callback); }

    // A picture: saved to the file store, not kept in memory.
    public bool RequestTexture(string url, WWWFinished callback)
    {
        return Request(url, true, false, callback);
    }

    bool Queue(string url, string key, bool saveToFile, bool keepInMemory, bool postForm, int priority, WWWFinished callback)
    {
        var request = new WWWObject();
        request.SetUrl(url);
        request.SetKey(key);
        request.SetCallback(callback);
        request.SetSaveToFile(saveToFile);
        request.SetKeepInMemory(keepInMemory);
        request.SetPostForm(postForm);
        request.SetPriority(priority);
        if (postForm)
        {
            request.SetPostData(m_PendingRequest.GetBodyBytes());
            request.SetPostHeaders(new Hashtable(m_PendingRequest.GetHeaders()));
            m_PendingRequest.ClearBody();
            m_PendingRequest.ClearHeaders();
        }
        if (keepInMemory && m_Memory.Contains(key))
            m_Slots.EnqueueFirst(request);
        else
            m_Slots.Enqueue(request);
        return true;
    }

    public void CancelRequest(string key)
    {
        m_Slots.Cancel(key);
    }

    // Stops every request; no callback of an earlier request is called after this.
    public void CancelAll()
    {
        StopAllCoroutines();
        CloseReads();
        foreach (WWWObject running in m_Slots.ClearAll())
            Release(running, false);
        while (m_Finished.Count > 0)
        {
            WWWObject finished = m_Finished.Dequeue();
            finished.SetCallback(null);
            Release(finished, false);
        }
        if (onCancelAll != null)
            onCancelAll();
    }

    // The text after the last '/' (all of it without one; the empty or missing address as it is).
    public static string MakeRequestKey(string url)
    {
        if (string.IsNullOrEmpty(url))
            return url;
        return url.Substring(url.LastIndexOf('/') + 1);
    }

    public static bool IsFullUrl(string text)
    {
        if (text == null)
            return false;
        foreach (string marker in SchemeMarkers)
        {
            if (text.IndexOf(marker, StringComparison.Ordinal) >= 0)
                return true;
        }
        return false;
    }

    public void SetBaseUrl(string url) { m_BaseUrl = url ?? ""; }
    public string GetBaseUrl() { return m_BaseUrl; }

    // The body and headers the next form post takes.
    public WWWRequest GetPendingRequest() { return m_PendingRequest; }

    public string MakeFullUrl(string url)
    {
        return IsFullUrl(url) ? url : m_BaseUrl + url;
    }

    public float GetProgress(string url) { return m_Slots.GetProgress(url); }
    public bool IsBusy() { return m_Slots.GetRunningCount() > 0; }

    public bool IsTimedOut()
    {
        float elapsed = m_Stopwatch != null ? m_Stopwatch.Elapsed() : 0f;
        return elapsed > 0f && IsBusy() && elapsed > Timeout;
    }

    public WWW GetMemoryRequest(string key)
    {
        WWWObject entry = m_Memory.Get(key);
        return entry != null ? entry.GetWWW() : null;
    }

    public bool ReleaseMemoryRequest(string key) { return m_Memory.Remove(key); }
    public void ClearMemory() { m_Memory.RemoveFinished(); }
    public bool IsInFileCache(string key) { return m_Cache.Exists(key); }
    public WWWCache GetFileCache() { return m_Cache; }
    public WWWSlotQueue GetSlots() { return m_Slots; }

    void Update()
    {
        if (m_Finished.Count > 0)
            Deliver(m_Finished.Dequeue());
        if (IsTimedOut())
            TimeOutRunning();
        WWWObject next = m_Slots.Dequeue();
        if (next != null)
            StartCoroutine(RequestRoutine(next));
        int started = m_Slots.GetStartedCount();
        if (started > m_LastStartedCount)
        {
            m_Stopwatch.Reset();
            m_Stopwatch.Start();
        }
        else if (!IsBusy())
        {
            m_Stopwatch.Reset();
        }
        m_LastStartedCount = started;
    }

    // A reply that trickles or never ends would hold the one running slot for ever: past the
    // time-out its engine request is cancelled, and the request fails through its routine as a
    // failed download does, so that the next one runs.
    void TimeOutRunning()
    {
        foreach (WWWObject running in m_Slots.GetRunning())
        {
            WWW engineRequest = running.GetWWW();
            if (engineRequest == null || m_Memory.Holds(engineRequest) || engineRequest.isDone)
                continue;
            string error = "the request timed out after " + Timeout + " s";
            Debug.LogWarning("HTTP request to \"" + running.GetUrl() + "\": " + error);
            running.SetError(error);
            running.SetWWW(null);
            engineRequest.Dispose();
        }
    }

    void Deliver(WWWObject request)
    {
        try
        {
            request.GetCallback()(request);
        }
        catch (Exception error)
        {
            Debug.LogException(error);
        }
        finally
        {
            Release(request, request.IsKeepInMemory());
        }
    }

    // Keeps the request's engine request in the memory store when asked and it succeeded (and
    // the key is free), else disposes of it unless the store holds it.
    void Release(WWWObject request, bool keep)
    {
        WWW engineRequest = request.GetWWW();
        if (engineRequest == null)
            return;
        if (keep && request.IsSuccess() && m_Memory.Store(request))
            return;
        if (!m_Memory.Holds(engineRequest))
            engineRequest.Dispose();
        request.SetWWW(null);
    }

    void OnApplicationPause(bool paused)
    {
        if (m_Stopwatch == null || !m_Stopwatch.IsRunning())
            return;
        if (paused)
            m_Stopwatch.Pause();
        else
            m_Stopwatch.Resume();
    }

    IEnumerator RequestRoutine(WWWObject request)
    {
        string key = request.GetKey();
        WWWObject stored = request.IsPostForm() ? null : m_Memory.Get(key);
        if (stored != null && stored.GetWWW() != null)
        {
            request.SetWWW(stored.GetWWW());
        }
        else
        {
            request.SetWWW(StartEngineRequest(request));
            if (request.GetWWW() != null)
                yield return request.GetWWW();
        }
        WWW engineRequest = request.GetWWW();
        if (request.IsSaveToFile() && !request.IsPostForm() && engineRequest != null && engineRequest.error == null && engineRequest.isDone)
            SaveToFile(key, engineRequest);
        m_Slots.Remove(request);
        if (request.IsCancelled() || request.GetCallback() == null)
            Release(request, !request.IsCancelled() && request.IsKeepInMemory());
        else
            m_Finished.Enqueue(request);
        yield return null;
    }

    // Takes the request off both running lists.
    void RemoveRunning(WWWObject request)
    {
        m_Slots.Remove(request);
        m_Reading.Remove(request);
    }

    // The files of image reads that were stopped where they stood.
    void CloseReads()
    {
        foreach (WWWObject reading in m_Reading)
        {
            reading.CloseReadStream();
            reading.SetFileBuffer(null);
            reading.SetChunkBuffer(null);
        }
        m_Reading.Clear();
    }

    // Step size of a cached image read by the file's length.
    public static int CachedImageChunkSize(long length)
    {
        if (length < 75000)
            return 4096;
        return length < 128000 ? 8192 : 16384;
    }

    // Reads the key's cached image one step a frame and decodes it into the request's texture
    // (a 1 by 1 texture when it does not decode); delivered like a download unless the request
    // is kept in memory. Run it on the manager, so that CancelAll stops it and closes its file.
    public IEnumerator LoadCachedImage(WWWObject request)
    {
        FileStream stream;
        try
        {
            stream = new FileStream(m_Cache.GetPath(request.GetKey()), FileMode.Open, FileAccess.Read);
        }
        catch (Exception error)
        {
            Debug.LogError("Cached image \"" + request.GetKey() + "\" not read: " + error.Message);
            RemoveRunning(request);
            if (!request.IsKeepInMemory() && request.GetCallback() != null)
                m_Finished.Enqueue(request);
            yield break;
        }
        m_Reading.Add(request);
        request.SetReadStream(stream);
        int length = (int)stream.Length;
        request.SetFileBuffer(new byte[length]);
        request.SetChunkBuffer(new byte[CachedImageChunkSize(length)]);
        int offset = 0;
        int read;
        while ((read = ReadStep(request, offset)) > 0)
        {
            offset += read;
            yield return 0;
        }
        request.CloseReadStream();
        var texture = new Texture2D(1, 1, TextureFormat.RGBA32, false);
        request.SetTexture(texture);
        bool decoded = read == 0 && texture.LoadImage(request.GetFileBuffer());
        yield return decoded;
        request.SetFileBuffer(null);
        request.SetChunkBuffer(null);
        RemoveRunning(request);
        if (!request.IsKeepInMemory() && request.GetCallback() != null)
            m_Finished.Enqueue(request);
        yield return 0;
    }

    // One step of a cached image read; -1 (reported) when the file fails or grew meanwhile.
    static int ReadStep(WWWObject request, int offset)
    {
        try
        {
            byte[] chunk = request.GetChunkBuffer();
            byte[] whole = request.GetFileBuffer();
            int read = request.GetReadStream().Read(chunk, 0, Math.Min(chunk.Length, whole.Length - offset));
            Array.Copy(chunk, 0, whole, offset, read);
            if (read == 0 && request.GetReadStream().ReadByte() >= 0)
                throw new IOException("the file grew while it was read");
            return read;
        }
        catch (Exception error)
        {
            Debug.LogError("Cached image \"" + request.GetKey() + "\" not read: " + error.Message);
            request.CloseReadStream();
            return -1;
        }
    }

    // Null (reported) when the engine refuses the address.
    WWW StartEngineRequest(WWWObject request)
    {
        try
        {
            if (request.IsPostForm())
                return new WWW(MakeFullUrl(request.GetUrl()), request.GetPostData(), request.GetPostHeaders());
            string key = request.GetKey();
            return new WWW(m_Cache.Exists(key) ? m_Cache.GetFileUrl(key) : MakeFullUrl(request.GetUrl()));
        }
        catch (Exception error)
        {
            Debug.LogError("HTTP request to \"" + request.GetUrl() + "\" not started: " + error.Message);
            return null;
        }
    }

    // A file that cannot be written is reported; the request still completes.
    void SaveToFile(string key, WWW engineRequest)
    {
        try
        {
            byte[] bytes = engineRequest.bytes;
            if (bytes == null || bytes.Length == 0 || m_Cache.Exists(key))
                return;
            if (WWWCache.FileNameOf(key) == null)
            {
                Debug.LogWarning("HTTP download not stored: the key \"" + key + "\" is no plain file name");
                return;
            }
            m_Cache.Save(key, bytes, false);
        }
        catch (Exception error)
        {
            Debug.LogError("HTTP download \"" + key + "\" not stored: " + error.Message);
        }
    }
}
