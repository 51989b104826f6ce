using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using KorvaEngine;

// The recording client's managed side: the plugin object "Clipcast", made on first use when the
// settings asset among the resources enables it (a missing or disabled asset leaves every call
// doing nothing and returning its default, and the asset is looked for again next time); the
// static API over the native entry points; and the client's answers as twelve events. After the
// application's quit no object is made again and no event is raised.
public partial class Clipcast : MonoBehaviour
{
    // The settings asset's path below Resources/.
    public const string ConfigPath = "ClipcastClientCfg";
    // The test-button overlay's atlas below Resources/.
    public const string TestButtonAtlasPath = "ClipcastTestButtonAtlas";
    const string InitializeMissingLine = "Clipcast: no enabled ClipcastClientCfg among the resources; video recording is off";

    static Clipcast sInstance;
    static bool sQuitting;
    static ClipcastInstanceFacade sFacade;
    public static string clientId = "";
    // The sharing service's address that MakeRequest puts before a path: a setting of the game,
    // handed over before use; empty until then.
    public static string apiBaseUrl = "";

    const string kAbsoluteMarker = "http";
    const string kPathSeparator = "/";
    const string kClientIdMarker = "client_id";
    const string kClientIdParameter = "client_id=";
    const string kMethodKey = "_method";
    const string kAuthorizationHeader = "Authorization";
    const string kAuthorizationPrefix = "Bearer ";
    const string kJsonType = "application/json";
    const string kVersionHeader = "X-Version";
    const string kVersionValue = "v1.1";
    const string kErrorPrefix = "Clipcast failed: ";
    const string kFileScheme = "file://";
    const string kNoPathError = "Clipcast: no file path for the thumbnail.";
    const string kNoTextureError = "Clipcast: the file held no loadable image.";
    const string kNoAddressError = "Clipcast: no service address is configured";

    public static event Action Hidden;
    public static event Action<bool> ReadyForRecording;
    public static event Action RecordingStarted;
    public static event Action RecordingStopped;
    public static event Action FaceCamSessionStarted;
    public static event Action<bool> FaceCamRecordingPermission;
    public static event Action FaceCamSessionStopped;
    public static event Action<string> ThumbnailReadyAtFilePath;
    public static event Action<int, bool> ThumbnailReadyAtTextureId;
    public static event Action<int> UploadDidStart;
    public static event Action<int, float> UploadDidProgress;
    public static event Action<int> UploadDidComplete;

    // The plugin object, made once an enabled asset is found; null before, without one, and after
    // the quit. Something other than the settings at the path is the caller's invalid cast.
    public static Clipcast GetInstance()
    {
        if (sInstance != null)
            return sInstance;
        if (sQuitting)
            return null;
        KorvaEngine.Object found = Resources.Load(ConfigPath);
        var config = (ClipcastClientConfig)found;
        if (config == null || !config.enabled)
            return null;
        var holder = new GameObject("Clipcast");
        sInstance = holder.AddComponent<Clipcast>();
        clientId = config.clientId ?? "";
        InitClipcast(config.clientId, config.clientSecret, config.redirectURI);
        if (config.testButtonsEnabled)
            AddTestButtons(holder);
        DontDestroyOnLoad(holder);
        return sInstance;
    }

    // The test-button overlay on the object, when the atlas is among the resources; something
    // other than a texture there is the caller's invalid cast.
    public static void AddTestButtons(GameObject target)
    {
        var atlas = (Texture2D)Resources.Load(TestButtonAtlasPath);
        if (atlas == null)
            return;
        target.AddComponent<RecordingTestButtons>().atlasTexture = atlas;
    }

    // The instance facade on the plugin object, made once; null without the object.
    public static ClipcastInstanceFacade GetFacade()
    {
        if (sInstance != null && sFacade == null)
            sFacade = sInstance.gameObject.AddComponent<ClipcastInstanceFacade>();
        return sInstance != null ? sFacade : null;
    }

    public static void Initialize()
    {
        if (GetInstance() == null)
            Debug.Log(InitializeMissingLine);
    }

    public static void Show() { if (GetInstance() != null) ClipcastShow(); }
    public static void ShowWithPath(string path) { if (GetInstance() != null) ClipcastShowWithPath(path); }
    public static void PlayVideoWithURL(string url) { if (GetInstance() != null) ClipcastPlayVideoWithURL(url); }
    public static void ShowSharingModal() { if (GetInstance() != null) ClipcastShowSharingModal(); }
    public static string AccessToken() { return GetInstance() != null ? ClipcastAccountAccessToken() : null; }
    public static void StartRecording() { if (GetInstance() != null) ClipcastStartRecording(); }
    public static void StopRecording() { if (GetInstance() != null) ClipcastStopRecording(); }
    public static void PauseRecording() { if (GetInstance() != null) ClipcastPauseRecording(); }
    public static void ResumeRecording() { if (GetInstance() != null) ClipcastResumeRecording(); }
    public static void PlayLastRecording() { if (GetInstance() != null) ClipcastPlayLastRecording(); }
    public static bool IsRecording() { return GetInstance() != null ? ClipcastIsRecording() : false; }
    public static bool IsRecordingSupported() { return GetInstance() != null ? ClipcastIsRecordingSupported() : false; }
    public static bool IsPaused() { return GetInstance() != null ? ClipcastIsPaused() : false; }
    public static bool SnapshotRenderbuffer() { return GetInstance() != null ? ClipcastSnapshotRenderbuffer() : false; }
    public static bool IsSupported() { return GetInstance() != null ? ClipcastIsSupported() : false; }
    public static bool IsSingleCoreDevice() { return GetInstance() != null ? ClipcastIsSingleCoreDevice() : false; }
    public static int GetUserInterfaceIdiom() { return GetInstance() != null ? ClipcastGetUserInterfaceIdiom() : 0; }
    public static void SetTargetFPS(int fps) { if (GetInstance() != null) ClipcastSetTargetFPS(fps); }
    public static void SetMotionFactor(int factor) { if (GetInstance() != null) ClipcastSetMotionFactor(factor); }
    public static void SetMaxRecordingMinutesLength(int minutes) { if (GetInstance() != null) ClipcastSetMaxRecordingMinutesLength(minutes); }
    public static void SetLowMemoryDevice(bool lowMemory) { if (GetInstance() != null) ClipcastSetLowMemoryDevice(lowMemory); }
    public static void SetDisableSingleCoreDevices(bool disable) { if (GetInstance() != null) ClipcastSetDisableSingleCoreDevices(disable); }
    public static bool FaceCamIsVideoRecordingSupported() { return GetInstance() != null ? ClipcastFaceCamIsVideoRecordingSupported() : false; }
    public static bool FaceCamIsAudioRecordingSupported() { return GetInstance() != null ? ClipcastFaceCamIsAudioRecordingSupported() : false; }
    public static bool FaceCamIsHeadphonesPluggedIn() { return GetInstance() != null ? ClipcastFaceCamIsHeadphonesPluggedIn() : false; }
    public static bool FaceCamIsSessionRunning() { return GetInstance() != null ? ClipcastFaceCamIsSessionRunning() : false; }
    public static bool FaceCamIsRecordingPermissionGranted() { return GetInstance() != null ? ClipcastFaceCamIsRecordingPermissionGranted() : false; }
    public static float FaceCamAudioPeakLevel() { return GetInstance() != null ? ClipcastFaceCamAudioPeakLevel() : 0f; }
    public static float FaceCamAudioPowerLevel() { return GetInstance() != null ? ClipcastFaceCamAudioPowerLevel() : 0f; }
    public static void FaceCamSetMonitorAudioLevels(bool monitor) { if (GetInstance() != null) ClipcastFaceCamSetMonitorAudioLevels(monitor); }
    public static void FaceCamSetAudioOnly(bool audioOnly) { if (GetInstance() != null) ClipcastFaceCamSetAudioOnly(audioOnly); }
    public static void FaceCamSetPreviewVisible(bool visible) { if (GetInstance() != null) ClipcastFaceCamSetPreviewVisible(visible); }
    public static void FaceCamSetPreviewScaleRetina(bool scale) { if (GetInstance() != null) ClipcastFaceCamSetPreviewScaleRetina(scale); }
    public static void FaceCamSetPreviewSideWidth(int width) { if (GetInstance() != null) ClipcastFaceCamSetPreviewSideWidth(width); }
    public static void FaceCamSetPreviewBorderWidth(int width) { if (GetInstance() != null) ClipcastFaceCamSetPreviewBorderWidth(width); }
    public static void FaceCamSetPreviewPositionX(int x) { if (GetInstance() != null) ClipcastFaceCamSetPreviewPositionX(x); }
    public static void FaceCamSetPreviewPositionY(int y) { if (GetInstance() != null) ClipcastFaceCamSetPreviewPositionY(y); }
    public static void FaceCamSetPreviewOrigin(int origin) { if (GetInstance() != null) ClipcastFaceCamSetPreviewOrigin(origin); }
    public static void FaceCamSetPreviewBorderColor(float red, float green, float blue, float alpha) { if (GetInstance() != null) ClipcastFaceCamSetPreviewBorderColor(red, green, blue, alpha); }
    public static void FaceCamSetTargetTextureId(int textureId) { if (GetInstance() != null) ClipcastFaceCamSetTargetTextureId(textureId); }
    public static void FaceCamSetTargetTextureWidth(int width) { if (GetInstance() != null) ClipcastFaceCamSetTargetTextureWidth(width); }
    public static void FaceCamSetTargetTextureHeight(int height) { if (GetInstance() != null) ClipcastFaceCamSetTargetTextureHeight(height); }
    public static void FaceCamStartSession() { if (GetInstance() != null) ClipcastFaceCamStartSession(); }
    public static void FaceCamRequestRecordingPermission() { if (GetInstance() != null) ClipcastFaceCamRequestRecordingPermission(); }
    public static void FaceCamStopSession() { if (GetInstance() != null) ClipcastFaceCamStopSession(); }
    public static void SetThumbnailWidth(int width) { if (GetInstance() != null) ClipcastSetThumbnailWidth(width); }
    public static void SetThumbnailTargetTextureId(int textureId) { if (GetInstance() != null) ClipcastSetThumbnailTargetTextureId(textureId); }
    public static void SetThumbnailTargetTextureWidth(int width) { if (GetInstance() != null) ClipcastSetThumbnailTargetTextureWidth(width); }
    public static void SetThumbnailTargetTextureHeight(int height) { if (GetInstance() != null) ClipcastSetThumbnailTargetTextureHeight(height); }
    public static void TakeThumbnail() { if (GetInstance() != null) ClipcastTakeThumbnail(); }

    public static void PlayVideoWithDictionary(Dictionary<string, object> values)
    {
        if (GetInstance() != null)
            ClipcastPlayVideoWithDictionary(ClipcastJson.Serialize(values));
    }

    public static void SetMetadataEntry(string key, object value)
    {
        if (key == null || value == null || GetInstance() == null)
            return;
        ClipcastSetMetadata(ClipcastJson.Serialize(new Dictionary<string, object> { { key, value } }));
    }

    public static void SetMetadata(Dictionary<string, object> values)
    {
        if (values == null || values.Count == 0 || GetInstance() == null)
            return;
        ClipcastSetMetadata(ClipcastJson.Serialize(values));
    }

    // The thumbnail image at a file path, as a texture; both callbacks are required.
    public static void LoadThumbnailFromFilePath(string filePath, Action<Texture2D> onSuccess, Action<string> onError)
    {
        if (filePath == null)
        {
            onError(kNoPathError);
            return;
        }
        Clipcast instance = GetInstance();
        if (instance != null)
            instance.StartCoroutine(LoadThumbnail(filePath, onSuccess, onError));
    }

    static IEnumerator LoadThumbnail(string filePath, Action<Texture2D> onSuccess, Action<string> onError)
    {
        var request = new WWW(kFileScheme + filePath);
        yield return request;
        try
        {
            if (!string.IsNullOrEmpty(request.error))
                onError(kErrorPrefix + request.error);
            else
            {
                Texture2D texture = request.texture;
                if (texture != null)
                    onSuccess(texture);
                else
                    onError(kNoTextureError);
            }
        }
        finally
        {
            request.Dispose();
        }
    }

    // A request to the sharing service: a path goes below its address, the data (with the
    // lower-cased method) is the JSON body, and the account's token, or else the client id,
    // identifies the caller. Without an error callback a failure is silent.
    public static void MakeRequest(string method, string url, Dictionary<string, object> data, Action<string> onSuccess, Action<string> onError)
    {
        Clipcast instance = GetInstance();
        if (instance != null)
            instance.StartCoroutine(Request(method, url, data, onSuccess, onError));
    }

    // The address of a request and its authorization header (null for none): a path goes below
    // the service's address (null when none is set). The account's token is the service's own
    // credential, so it goes only over https to the service's host; any other address, like a
    // request without a token, names the client id instead.
    public static string RequestAddress(string url, string token, out string authorization)
    {
        authorization = null;
        url = url ?? "";
        if (!url.StartsWith(kAbsoluteMarker, StringComparison.Ordinal))
        {
            if (apiBaseUrl.Length == 0)
                return null;
            if (!url.StartsWith(kPathSeparator, StringComparison.Ordinal))
                url = kPathSeparator + url;
            url = apiBaseUrl.TrimEnd('/') + url;
        }
        if (!string.IsNullOrEmpty(token) && IsServiceAddress(url))
            authorization = kAuthorizationPrefix + token;
        else if (!url.Contains(kClientIdMarker))
            url += (url.Contains("?") ? "&" : "?") + kClientIdParameter + clientId;
        return url;
    }

    static bool IsServiceAddress(string url)
    {
        Uri address, service;
        return Uri.TryCreate(url, UriKind.Absolute, out address) && Uri.TryCreate(apiBaseUrl, UriKind.Absolute, out service) &&
               address.Scheme == Uri.UriSchemeHttps && service.Scheme == Uri.UriSchemeHttps &&
               string.Equals(address.Host, service.Host, StringComparison.OrdinalIgnoreCase) && address.Port == service.Port;
    }

    static IEnumerator Request(string method, string url, Dictionary<string, object> data, Action<string> onSuccess, Action<string> onError)
    {
        data = data ?? new Dictionary<string, object>();
        string authorization;
        string address = RequestAddress(url, AccessToken(), out authorization);
        if (address == null)
        {
            Debug.LogError(kNoAddressError + " for " + url);
            if (onError != null)
                onError(kErrorPrefix + kNoAddressError);
            yield break;
        }
        // Invariant: a Turkish culture would lower "I" to a dotless one.
        string verb = (method ?? "").ToLowerInvariant();
        var headers = new Hashtable();
        if (authorization != null)
            headers[kAuthorizationHeader] = authorization;
        data[kMethodKey] = verb;
        byte[] body = Encoding.UTF8.GetBytes(ClipcastJson.Serialize(data));
        headers["Accept"] = kJsonType;
        headers["Content-Type"] = kJsonType;
        headers[kVersionHeader] = kVersionValue;
        headers["Content-Length"] = body.Length;
        var request = new WWW(address, body, headers);
        yield return request;
        try
        {
            if (!string.IsNullOrEmpty(request.error))
            {
                if (onError != null)
                    onError(kErrorPrefix + request.error);
            }
            else if (onSuccess != null)
                onSuccess(request.text);
        }
        finally
        {
            request.Dispose();
        }
    }

    public static void RemoveAllEventHandlers()
    {
        Hidden = null;
        ReadyForRecording = null;
        RecordingStarted = null;
        RecordingStopped = null;
        FaceCamSessionStarted = null;
        FaceCamRecordingPermission = null;
        FaceCamSessionStopped = null;
        ThumbnailReadyAtFilePath = null;
        ThumbnailReadyAtTextureId = null;
        UploadDidStart = null;
        UploadDidProgress = null;
        UploadDidComplete = null;
    }

    void OnApplicationQuit()
    {
        RemoveAllEventHandlers();
        sQuitting = true;
        sInstance = null;
    }

    // ---- the client's messages ----

    static void Raise(Action handlers) { if (handlers != null && !sQuitting) handlers(); }

    // The payload's members, or null for an empty, non-object or malformed payload, or one
    // missing a member the message needs, and for everything after the quit.
    static Dictionary<string, object> Members(string payload, params string[] needed)
    {
        if (sQuitting || string.IsNullOrEmpty(payload))
            return null;
        var members = ClipcastJson.Deserialize(payload) as Dictionary<string, object>;
        if (members == null)
            return null;
        foreach (string key in needed)
        {
            if (!members.ContainsKey(key))
                return null;
        }
        return members;
    }

    // A member as a number; a list or an object is no number and the message is dropped, logged.
    static bool Number(Dictionary<string, object> members, string key, string message, out double value)
    {
        object member = members[key];
        value = 0;
        if (member == null)
            return true;
        if (member is long || member is double || member is bool || member is string)
        {
            try
            {
                value = Convert.ToDouble(member, CultureInfo.InvariantCulture);
                return true;
            }
            catch (FormatException)
            {
            }
        }
        Debug.LogWarning("Clipcast: " + message + " came with " + key + " that is no number; dropped");
        return false;
    }

    // Past 2^53 a double no longer holds every whole number: the sent digits are not known.
    const double MaxExactWhole = 9007199254740992.0;

    // A member as a whole number within [min, max]; NaN, infinite, fractional or out-of-range
    // numbers would make an undefined conversion: the message is dropped, logged.
    static bool Whole(Dictionary<string, object> members, string key, string message, long min, long max, out long value)
    {
        double number;
        value = 0;
        if (!Number(members, key, message, out number))
            return false;
        if (!double.IsNaN(number) && number == Math.Floor(number) && Math.Abs(number) <= MaxExactWhole)
        {
            value = (long)number;
            if (value >= min && value <= max)
                return true;
            value = 0;
        }
        Debug.LogWarning("Clipcast: " + message + " came with " + key + " that is no whole number in range; dropped");
        return false;
    }

    static bool Id(Dictionary<string, object> members, string key, string message, out int value)
    {
        long wide;
        bool ok = Whole(members, key, message, int.MinValue, int.MaxValue, out wide);
        value = (int)wide;
        return ok;
    }

    static bool Flag(Dictionary<string, object> members, string key, string message, out long value)
    {
        return Whole(members, key, message, long.MinValue, long.MaxValue, out value);
    }

    void ClipcastHidden(string unused) { Raise(Hidden); }
    void ClipcastRecordingStarted(string unused) { Raise(RecordingStarted); }
    void ClipcastRecordingStopped(string unused) { Raise(RecordingStopped); }
    void ClipcastFaceCamSessionStarted(string unused) { Raise(FaceCamSessionStarted); }
    void ClipcastFaceCamSessionStopped(string unused) { Raise(FaceCamSessionStopped); }

    void ClipcastReadyForRecording(string payload)
    {
        Dictionary<string, object> members = Members(payload, "enabled");
        long enabled;
        if (members != null && Flag(members, "enabled", "ClipcastReadyForRecording", out enabled) && ReadyForRecording != null)
            ReadyForRecording(enabled == 1);
    }

    void ClipcastFaceCamRecordingPermission(string payload)
    {
        Dictionary<string, object> members = Members(payload, "granted");
        long granted;
        if (members != null && Flag(members, "granted", "ClipcastFaceCamRecordingPermission", out granted) && FaceCamRecordingPermission != null)
            FaceCamRecordingPermission(granted == 1);
    }

    void ClipcastThumbnailReadyAtFilePath(string payload)
    {
        Dictionary<string, object> members = Members(payload, "thumbnailFilePath");
        if (members == null || members["thumbnailFilePath"] == null)
            return;
        var path = members["thumbnailFilePath"] as string;
        if (path == null)
        {
            Debug.LogWarning("Clipcast: ClipcastThumbnailReadyAtFilePath came with a path that is no text; dropped");
            return;
        }
        if (ThumbnailReadyAtFilePath != null)
            ThumbnailReadyAtFilePath(path);
    }

    void ClipcastThumbnailReadyAtTextureId(string payload)
    {
        Dictionary<string, object> members = Members(payload, "textureId", "portrait");
        int texture;
        long portrait;
        if (members != null && Id(members, "textureId", "ClipcastThumbnailReadyAtTextureId", out texture) &&
            Flag(members, "portrait", "ClipcastThumbnailReadyAtTextureId", out portrait) && ThumbnailReadyAtTextureId != null)
            ThumbnailReadyAtTextureId(texture, portrait > 0);
    }

    void ClipcastUploadDidStart(string payload)
    {
        Dictionary<string, object> members = Members(payload, "videoId");
        int video;
        if (members != null && Id(members, "videoId", "ClipcastUploadDidStart", out video) && UploadDidStart != null)
            UploadDidStart(video);
    }

    void ClipcastUploadDidProgress(string payload)
    {
        Dictionary<string, object> members = Members(payload, "videoId", "progress");
        int video;
        double progress;
        if (members != null && Id(members, "videoId", "ClipcastUploadDidProgress", out video) &&
            Number(members, "progress", "ClipcastUploadDidProgress", out progress) && UploadDidProgress != null)
            UploadDidProgress(video, (float)progress);
    }

    void ClipcastUploadDidComplete(string payload)
    {
        Dictionary<string, object> members = Members(payload, "videoId");
        int video;
        if (members != null && Id(members, "videoId", "ClipcastUploadDidComplete", out video) && UploadDidComplete != null)
            UploadDidComplete(video);
    }
}
