using System.Collections;
using KorvaEngine;

// Immediate-mode buttons for the recording API, an upload-status line and the last thumbnail the
// client saved to a file.
public class RecordingTestPanel : MonoBehaviour
{
    const string StatusName = "Upload Status";
    const string IdleText = "No upload";
    const string UploadPrefix = "Upload ";
    const string StartedSuffix = " started";
    const string ProgressMiddle = ": ";
    const string PercentSuffix = "%";
    const string CompletedSuffix = " completed";
    const string ThumbnailErrorPrefix = "Recording test panel: no thumbnail: ";
    const float IdleAfterSeconds = 2f;
    const float ButtonWidth = 138;
    const float ButtonHeight = 48;
    const float Edge = 10;
    const int kScaleToFit = 2;

    public GUIText statusText;
    public Texture thumbnail;
    public bool showUploadStatus = true;
    bool isRecording;
    bool isPaused;
    bool hasRecording;

    void Awake()
    {
        if (enabled && showUploadStatus)
        {
            var status = new GameObject(StatusName);
            status.transform.parent = transform;
            statusText = status.AddComponent<GUIText>();
            statusText.anchor = TextAnchor.LowerLeft;
            statusText.alignment = TextAlignment.Left;
            statusText.text = IdleText;
        }
        DontDestroyOnLoad(gameObject);
    }

    void OnEnable()
    {
        if (statusText != null)
        {
            Clipcast.UploadDidStart += OnUploadStarted;
            Clipcast.UploadDidProgress += OnUploadProgress;
            Clipcast.UploadDidComplete += OnUploadComplete;
        }
        Clipcast.RecordingStarted += OnRecordingStarted;
        Clipcast.RecordingStopped += OnRecordingStopped;
        Clipcast.ThumbnailReadyAtFilePath += OnThumbnailReady;
    }

    void OnDisable()
    {
        Clipcast.UploadDidStart -= OnUploadStarted;
        Clipcast.UploadDidProgress -= OnUploadProgress;
        Clipcast.UploadDidComplete -= OnUploadComplete;
        Clipcast.RecordingStarted -= OnRecordingStarted;
        Clipcast.RecordingStopped -= OnRecordingStopped;
        Clipcast.ThumbnailReadyAtFilePath -= OnThumbnailReady;
    }

    void OnUploadStarted(int videoId)
    {
        ShowStatus(UploadPrefix + videoId + StartedSuffix);
    }

    void OnUploadProgress(int videoId, float progress)
    {
        int percent = (int)System.Math.Round(progress * 100f, System.MidpointRounding.ToEven);
        ShowStatus(UploadPrefix + videoId + ProgressMiddle + percent + PercentSuffix);
    }

    void OnUploadComplete(int videoId)
    {
        if (ShowStatus(UploadPrefix + videoId + CompletedSuffix))
            StartCoroutine(BackToIdle());
    }

    // The status line is a child the scene may destroy while the panel listens; the upload events
    // go to the other listeners all the same.
    bool ShowStatus(string text)
    {
        if (statusText == null)
            return false;
        statusText.text = text;
        return true;
    }

    IEnumerator BackToIdle()
    {
        yield return new WaitForSeconds(IdleAfterSeconds);
        ShowStatus(IdleText);
    }

    void OnRecordingStarted()
    {
        isRecording = true;
        isPaused = false;
        hasRecording = false;
    }

    void OnRecordingStopped()
    {
        isRecording = false;
        hasRecording = true;
    }

    void OnThumbnailReady(string path)
    {
        Clipcast.LoadThumbnailFromFilePath(path, texture =>
        {
            if (texture != null)
                thumbnail = texture;
        }, error => Debug.Log(ThumbnailErrorPrefix + error));
    }

    static Rect ButtonAt(float x, float y)
    {
        return new Rect(x, y, ButtonWidth, ButtonHeight);
    }

    void OnGUI()
    {
        if (GUI.Button(ButtonAt(10, 10), "Clipcast"))
            Clipcast.Show();
        if (isRecording)
        {
            if (GUI.Button(ButtonAt(10, 64), "Stop"))
                Clipcast.StopRecording();
            if (isPaused)
            {
                if (GUI.Button(ButtonAt(160, 64), "Resume"))
                {
                    Clipcast.ResumeRecording();
                    isPaused = false;
                }
            }
            else if (GUI.Button(ButtonAt(160, 64), "Pause"))
            {
                Clipcast.PauseRecording();
                isPaused = true;
            }
            if (GUI.Button(ButtonAt(10, 118), "Thumbnail"))
                Clipcast.TakeThumbnail();
        }
        else
        {
            if (GUI.Button(ButtonAt(10, 64), "Start"))
                Clipcast.StartRecording();
            if (hasRecording && GUI.Button(ButtonAt(10, 118), "Play last"))
                Clipcast.PlayLastRecording();
        }
        if (hasRecording && GUI.Button(ButtonAt(10, 172), "Share"))
            Clipcast.ShowSharingModal();
        if (thumbnail != null)
        {
            var area = new Rect(Screen.width - thumbnail.width - Edge, Screen.height - thumbnail.height - Edge, thumbnail.width, thumbnail.height);
            GUI.DrawTexture(area, thumbnail, (TextureScaleMode)kScaleToFit, false, 0);
        }
    }
}
