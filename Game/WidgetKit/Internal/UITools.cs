using System.IO;
using System.Reflection;
using KorvaEngine;
using Object = KorvaEngine.Object;

// The kit's toolbox of scene operations: interface sounds at a global kit volume, child objects
// with the kit's conventions, component and camera searches, destruction that is safe in and out
// of play mode, switching hierarchies, pixel snapping, inline colour codes of label text, small
// files and the clipboard.
public static class UITools
{
    static AudioListener sCachedListener;
    static bool sVolumeLoaded = false;
    static float sVolume = 1f;
    static Color sInvisible = new Color(0f, 0f, 0f, 0f);
    static PropertyInfo sCopyBufferProperty;

    const float InverseByte = 1f / 255f;

    public static float globalVolume
    {
        get
        {
            if (!sVolumeLoaded)
            {
                sVolumeLoaded = true;
                sVolume = PlayerPrefs.GetFloat(UILiterals.VolumePreferenceKey, 1f);
            }
            return sVolume;
        }
        set
        {
            if (sVolume != value)
            {
                sVolumeLoaded = true;
                sVolume = value;
                PlayerPrefs.SetFloat(UILiterals.VolumePreferenceKey, value);
            }
        }
    }

    public static AudioSource PlayClip(AudioClip clip)
    {
        return PlayClip(clip, 1f, 1f);
    }

    public static AudioSource PlayClip(AudioClip clip, float volume)
    {
        return PlayClip(clip, volume, 1f);
    }

    // Every kit sound shares one source on the listener's object, so a clip's pitch applies to
    // that source as a whole.
    public static AudioSource PlayClip(AudioClip clip, float volume, float pitch)
    {
        volume *= globalVolume;
        if (clip == null || volume <= 0.01f)
            return null;
        if (sCachedListener == null)
        {
            sCachedListener = Object.FindObjectOfType(typeof(AudioListener)) as AudioListener;
            if (sCachedListener == null)
            {
                Camera cam = Camera.main;
                if (cam == null)
                    cam = Object.FindObjectOfType(typeof(Camera)) as Camera;
                if (cam != null)
                    sCachedListener = cam.gameObject.AddComponent<AudioListener>();
            }
        }
        if (sCachedListener != null && sCachedListener.enabled && IsActiveInScene(sCachedListener.gameObject))
        {
            AudioSource source = sCachedListener.audio;
            if (source == null)
                source = sCachedListener.gameObject.AddComponent<AudioSource>();
            source.pitch = pitch;
            source.PlayOneShot(clip, volume);
            return source;
        }
        return null;
    }

    public static bool canUseFiles
    {
        get
        {
            int platform = (int)Application.platform;
            return platform != 5 && platform != 3;
        }
    }

    // None when the engine refuses the request; the refusal is logged, the caller only sees none.
    public static WWW StartWebRequest(string url)
    {
        try
        {
            return new WWW(url);
        }
        catch (System.Exception e)
        {
            LogRefusedRequest(url, e);
            return null;
        }
    }

    public static WWW StartWebRequest(string url, WWWForm form)
    {
        if (form == null)
            return StartWebRequest(url);
        try
        {
            return new WWW(url, form);
        }
        catch (System.Exception e)
        {
            LogRefusedRequest(url, e);
            return null;
        }
    }

    // The query is left out: it may carry a session's keys.
    static void LogRefusedRequest(string url, System.Exception e)
    {
        string shown = url ?? "";
        int query = shown.IndexOf('?');
        if (query >= 0)
            shown = shown.Substring(0, query);
        Debug.LogWarning("No web request for '" + shown + "': " + e.GetType().Name + ": " + e.Message);
    }

    public static int RandomInclusive(int min, int max)
    {
        // Reversed bounds name the same range: max + 1 would draw from (max + 1, min] only.
        if (min > max)
        {
            int lower = max;
            max = min;
            min = lower;
        }
        if (min == max)
            return min;
        if (max == int.MaxValue)
        {
            // max + 1 would wrap to int.MinValue and draw from the other side of min.
            if (min == int.MinValue)
                return (Random.Range(0, 0x10000) << 16) | Random.Range(0, 0x10000);
            return Random.Range(min - 1, max) + 1;
        }
        return Random.Range(min, max + 1);
    }

    public static string GetHierarchyPath(GameObject go)
    {
        Transform t = go.transform;
        string path = t.name;
        for (t = t.parent; t != null; t = t.parent)
            path = t.name + UILiterals.PathSeparator + path;
        return UILiterals.HierarchyQuote + path + UILiterals.HierarchyQuote;
    }

    public static T[] FindAllActive<T>() where T : Component
    {
        Object[] found = Object.FindObjectsOfType(typeof(T));
        var typed = new T[found.Length];
        for (int i = 0; i < found.Length; ++i)
            typed[i] = (T)found[i];
        return typed;
    }

    public static Camera FindCameraSeeingLayer(int layer)
    {
        int mask = 1 << layer;
        Camera[] cameras = FindAllActive<Camera>();
        for (int i = 0; i < cameras.Length; ++i)
            if ((cameras[i].cullingMask & mask) != 0)
                return cameras[i];
        return null;
    }

    public static string GetTypeDisplayName<T>()
    {
        string name = typeof(T).ToString();
        if (name.StartsWith(UILiterals.KitClassPrefix, System.StringComparison.Ordinal))
            return name.Substring(UILiterals.KitClassPrefix.Length);
        if (name.StartsWith(UILiterals.EngineNamespacePrefix, System.StringComparison.Ordinal))
            return name.Substring(UILiterals.EngineNamespacePrefix.Length);
        return name;
    }

    public static GameObject CreateChild(GameObject parent)
    {
        var go = new GameObject();
        if (parent != null)
            AttachChild(parent, go);
        return go;
    }

    public static GameObject CreateChild(GameObject parent, GameObject prefab)
    {
        var go = Object.Instantiate(prefab) as GameObject;
        if (go != null && parent != null)
            AttachChild(parent, go);
        return go;
    }

    static void AttachChild(GameObject parent, GameObject go)
    {
        Transform t = go.transform;
        t.parent = parent.transform;
        t.localPosition = Vector3.zero;
        t.localRotation = Quaternion.identity;
        t.localScale = Vector3.one;
        go.layer = parent.layer;
    }

    public static T CreateChild<T>(GameObject parent) where T : Component
    {
        GameObject go = CreateChild(parent);
        go.name = GetTypeDisplayName<T>();
        return go.AddComponent<T>();
    }

    public static GameObject GetRootObject(GameObject go)
    {
        Transform t = go.transform;
        while (t.parent != null)
            t = t.parent;
        return t.gameObject;
    }

    public static T FindComponentUpwards<T>(GameObject go) where T : Component
    {
        if (go == null)
            return null;
        for (Transform t = go.transform; t != null; t = t.parent)
        {
            T found = t.gameObject.GetComponent<T>();
            if (found != null)
                return found;
        }
        return null;
    }

    public static void DestroyObject(Object obj)
    {
        if (obj == null)
            return;
        if (Application.isPlaying)
        {
            var go = obj as GameObject;
            if (go != null)
                go.transform.parent = null;
            Object.Destroy(obj);
        }
        else
            Object.DestroyImmediate(obj);
    }

    public static void DestroyNow(Object obj)
    {
        if (obj == null)
            return;
        if (Application.isEditor)
            Object.DestroyImmediate(obj);
        else
            Object.Destroy(obj);
    }

    public static void BroadcastToAll(string method)
    {
        Object[] objects = Object.FindObjectsOfType(typeof(GameObject));
        for (int i = 0; i < objects.Length; ++i)
            ((GameObject)objects[i]).SendMessage(method, SendMessageOptions.DontRequireReceiver);
    }

    public static void BroadcastToAll(string method, object argument)
    {
        Object[] objects = Object.FindObjectsOfType(typeof(GameObject));
        for (int i = 0; i < objects.Length; ++i)
            ((GameObject)objects[i]).SendMessage(method, argument, SendMessageOptions.DontRequireReceiver);
    }

    public static bool IsDescendant(Transform parent, Transform child)
    {
        if (parent == null || child == null)
            return false;
        for (Transform t = child; t != null; t = t.parent)
            if (t == parent)
                return true;
        return false;
    }

    public static void SetActiveTree(GameObject go, bool state)
    {
        if (state)
            ActivateTree(go.transform);
        else
            DeactivateTree(go.transform);
    }

    public static void SetChildrenActive(GameObject go, bool state)
    {
        Transform t = go.transform;
        for (int i = 0; i < t.childCount; ++i)
        {
            if (state)
                ActivateTree(t.GetChild(i));
            else
                DeactivateTree(t.GetChild(i));
        }
    }

    // A tree switched off with DeactivateTree (which keeps the children's own flags) comes back
    // with the same pattern; one whose children are all off comes back fully on. The walk keeps
    // its own stack, so a deep hierarchy costs no native stack.
    public static void ActivateTree(Transform t)
    {
        var pending = new System.Collections.Generic.Stack<Transform>();
        pending.Push(t);
        while (pending.Count > 0)
        {
            Transform current = pending.Pop();
            SetSelfActive(current.gameObject, true);
            int count = current.childCount;
            bool anyActive = false;
            for (int i = 0; i < count && !anyActive; ++i)
                anyActive = current.GetChild(i).gameObject.activeSelf;
            if (anyActive)
                continue;
            for (int i = count - 1; i >= 0; --i)
                pending.Push(current.GetChild(i));
        }
    }

    public static void DeactivateTree(Transform t)
    {
        SetSelfActive(t.gameObject, false);
    }

    public static bool IsActiveInScene(GameObject go)
    {
        return go != null && go.activeInHierarchy;
    }

    public static void SetSelfActive(GameObject go, bool state)
    {
        go.SetActive(state);
    }

    public static void SetLayerRecursively(GameObject go, int layer)
    {
        var pending = new System.Collections.Generic.Stack<Transform>();
        pending.Push(go.transform);
        while (pending.Count > 0)
        {
            Transform t = pending.Pop();
            t.gameObject.layer = layer;
            for (int i = t.childCount - 1; i >= 0; --i)
                pending.Push(t.GetChild(i));
        }
    }

    public static Vector3 RoundVector(Vector3 v)
    {
        return new Vector3(Mathf.Round(v.x), Mathf.Round(v.y), Mathf.Round(v.z));
    }

    public static Color ParseColorCode(string text, int offset)
    {
        int r = (UIMath.HexDigitValue(text[offset]) << 4) | UIMath.HexDigitValue(text[offset + 1]);
        int g = (UIMath.HexDigitValue(text[offset + 2]) << 4) | UIMath.HexDigitValue(text[offset + 3]);
        int b = (UIMath.HexDigitValue(text[offset + 4]) << 4) | UIMath.HexDigitValue(text[offset + 5]);
        return new Color(r * InverseByte, g * InverseByte, b * InverseByte, 1f);
    }

    public static string FormatColorCode(Color col)
    {
        return UIMath.ToHexString((UIMath.PackColor(col) >> 8) & 0xFFFFFF);
    }

    // The characters of the colour or pop code at index (where the caller found '['): 8, 3, or 0
    // for no code. A colour is pushed with the alpha of the one below it; the first colour of the
    // stack is never popped.
    public static int ParseColorSymbol(string text, int index, BetterList<Color> colors, bool premultiply)
    {
        int length = text.Length;
        if (index + 2 >= length)
            return 0;
        if (text[index + 1] == '-')
        {
            if (text[index + 2] != ']')
                return 0;
            if (colors != null && colors.size > 1)
                colors.RemoveAt(colors.size - 1);
            return 3;
        }
        if (index + 7 >= length || text[index + 7] != ']')
            return 0;
        if (colors == null)
            return 8;
        Color c = ParseColorCode(text, index + 1);
        if (FormatColorCode(c) != text.Substring(index + 1, 6).ToUpperInvariant())
            return 0;
        c.a = colors[colors.size - 1].a;
        if (premultiply && c.a != 1f)
            c = Color.Lerp(sInvisible, c, c.a);
        colors.Add(c);
        return 8;
    }

    public static string RemoveColorSymbols(string text)
    {
        if (text == null)
            return null;
        for (int i = 0; i < text.Length;)
        {
            int n;
            if (text[i] == '[' && (n = ParseColorSymbol(text, i, null, false)) > 0)
                text = text.Remove(i, n);
            else
                ++i;
        }
        return text;
    }

    public static Color PremultiplyAlpha(Color c)
    {
        if (c.a != 1f)
            return new Color(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
        return c;
    }

    // A plain file name inside the persistent data folder; anything that could name another
    // folder is refused.
    static string PersistentFilePath(string fileName)
    {
        if (string.IsNullOrEmpty(fileName) || fileName == "." || fileName == ".." ||
            fileName.IndexOfAny(new[] { '/', '\\', '\0' }) >= 0)
        {
            UIDebugLog.Log("Refused the file name " + (fileName == null ? "(none)" : "'" + fileName + "'") +
                           ": only a plain name inside the persistent data folder is allowed");
            return null;
        }
        return Application.persistentDataPath + UILiterals.PathSeparator + fileName;
    }

    // Written beside the file and moved over it once complete, so a failed write leaves the old
    // file as it was.
    public static bool SaveFile(string fileName, byte[] data)
    {
        if (!canUseFiles)
            return false;
        string path = PersistentFilePath(fileName);
        if (path == null)
            return false;
        try
        {
            if (data == null)
            {
                if (File.Exists(path))
                    File.Delete(path);
                return true;
            }
            string temporary = path + UILiterals.TemporaryFileSuffix;
            using (var file = new FileStream(temporary, FileMode.Create, FileAccess.Write))
            {
                file.Write(data, 0, data.Length);
                file.Flush(true);
            }
            if (File.Exists(path))
                File.Replace(temporary, path, null);
            else
                File.Move(temporary, path);
            return true;
        }
        catch (System.Exception e)
        {
            UIDebugLog.Log("Could not save " + path + ": " + e.Message);
            return false;
        }
    }

    public static byte[] LoadFile(string fileName)
    {
        if (!canUseFiles)
            return null;
        string path = PersistentFilePath(fileName);
        if (path == null || !File.Exists(path))
            return null;
        try
        {
            return File.ReadAllBytes(path);
        }
        catch (System.Exception e)
        {
            UIDebugLog.Log("Could not load " + path + ": " + e.Message);
            return null;
        }
    }

    // The engine's system copy buffer is a non-public static property of its GUI utility type;
    // a failed lookup is tried again on the next use.
    static PropertyInfo copyBufferProperty
    {
        get
        {
            if (sCopyBufferProperty == null)
                sCopyBufferProperty = typeof(GUIUtility).GetProperty(UILiterals.CopyBufferProperty,
                                                                     BindingFlags.Static | BindingFlags.NonPublic);
            return sCopyBufferProperty;
        }
    }

    public static string clipboard
    {
        get
        {
            PropertyInfo property = copyBufferProperty;
            return property != null ? (string)property.GetValue(null, null) : null;
        }
        set
        {
            PropertyInfo property = copyBufferProperty;
            if (property != null)
                property.SetValue(null, value, null);
        }
    }

    // Widget helpers.

    public static int NextWidgetDepth(GameObject go)
    {
        UIWidget[] widgets = go.GetComponentsInChildren<UIWidget>();
        if (widgets.Length == 0)
            return 0;
        int depth = widgets[0].depth;
        for (int i = 1; i < widgets.Length; ++i)
            depth = Mathf.Max(depth, widgets[i].depth);
        return depth + 1;
    }

    public static T CreateWidget<T>(GameObject go) where T : UIWidget
    {
        int depth = NextWidgetDepth(go);
        T widget = CreateChild<T>(go);
        widget.depth = depth;
        Transform t = widget.transform;
        t.localPosition = Vector3.zero;
        t.localRotation = Quaternion.identity;
        t.localScale = new Vector3(100f, 100f, 1f);
        widget.gameObject.layer = go.layer;
        return widget;
    }

    // A sprite under go: sliced when the atlas's image has a border. An atlas without the name
    // still gets the name set.
    public static UISprite CreateSprite(GameObject go, UIAtlas atlas, string spriteName)
    {
        UIAtlas.Sprite sp = atlas != null ? atlas.GetSprite(spriteName) : null;
        UISprite sprite = CreateWidget<UISprite>(go);
        sprite.type = sp != null && sp.inner != sp.outer ? UISprite.Type.Sliced : UISprite.Type.Simple;
        sprite.atlas = atlas;
        sprite.spriteName = spriteName;
        return sprite;
    }

    public static void NotifyParentChanged(GameObject go)
    {
        UIWidget[] widgets = go.GetComponentsInChildren<UIWidget>();
        for (int i = 0; i < widgets.Length; ++i)
            widgets[i].ParentHasChanged();
    }

    // A widget snaps itself (and stops there); other objects are rounded and their children
    // visited, in order.
    public static void SnapToPixels(Transform t)
    {
        var pending = new System.Collections.Generic.Stack<Transform>();
        pending.Push(t);
        while (pending.Count > 0)
        {
            Transform current = pending.Pop();
            UIWidget widget = current.GetComponent<UIWidget>();
            if (widget != null)
            {
                widget.MakePixelPerfect();
                continue;
            }
            current.localPosition = RoundVector(current.localPosition);
            current.localScale = RoundVector(current.localScale);
            for (int i = current.childCount - 1; i >= 0; --i)
                pending.Push(current.GetChild(i));
        }
    }

    public static BoxCollider FitBoxCollider(GameObject go)
    {
        if (go == null)
            return null;
        Collider col = go.collider;
        var box = col as BoxCollider;
        if (box == null)
        {
            if (col != null)
            {
                if (Application.isPlaying)
                    Object.Destroy(col);
                else
                    Object.DestroyImmediate(col);
            }
            box = go.AddComponent<BoxCollider>();
        }
        int depth = NextWidgetDepth(go);
        Bounds b = UIMath.GetWidgetBoundsLocal(go.transform);
        box.isTrigger = true;
        box.center = b.center + new Vector3(0f, 0f, -1f) * (depth * 0.25f);
        box.size = new Vector3(b.size.x, b.size.y, 0f);
        return box;
    }
}
