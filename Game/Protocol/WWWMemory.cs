using System.Collections.Generic;

// The memory store of the HTTP request queue: finished requests kept by lower-cased key (the
// invariant culture's) for reuse within the run. An entry owns its engine request until it is
// removed.
public sealed class WWWMemory
{
    readonly Dictionary<string, WWWManager.WWWObject> m_Entries = new Dictionary<string, WWWManager.WWWObject>();

    static string Normalize(string key)
    {
        return key.ToLowerInvariant();
    }

    public bool Contains(string key)
    {
        return !string.IsNullOrEmpty(key) && m_Entries.ContainsKey(Normalize(key));
    }

    public WWWManager.WWWObject Get(string key)
    {
        WWWManager.WWWObject entry;
        if (string.IsNullOrEmpty(key) || !m_Entries.TryGetValue(Normalize(key), out entry))
            return null;
        return entry;
    }

    // Whether the store holds this very engine request (a borrowed one must not be disposed).
    public bool Holds(KorvaEngine.WWW request)
    {
        if (request == null)
            return false;
        foreach (WWWManager.WWWObject entry in m_Entries.Values)
        {
            if (ReferenceEquals(entry.GetWWW(), request))
                return true;
        }
        return false;
    }

    // Adds the request under its key; false (nothing changes) when the key is taken or empty.
    public bool Store(WWWManager.WWWObject request)
    {
        string key = request.GetKey();
        if (string.IsNullOrEmpty(key) || m_Entries.ContainsKey(Normalize(key)))
            return false;
        m_Entries.Add(Normalize(key), request);
        return true;
    }

    // Disposes of the entry's engine request and forgets it, unless its download still runs.
    public bool Remove(string key)
    {
        WWWManager.WWWObject entry = Get(key);
        if (entry == null)
            return false;
        KorvaEngine.WWW request = entry.GetWWW();
        if (request != null && !request.isDone)
            return false;
        if (request != null)
            request.Dispose();
        entry.SetWWW(null);
        m_Entries.Remove(Normalize(key));
        return true;
    }

    public void RemoveFinished()
    {
        foreach (string key in new List<string>(m_Entries.Keys))
            Remove(key);
    }
}
