using KorvaEngine;

// A small face-cam screen: one button at the top right that asks for the recording permission,
// then starts and stops the session; a notice in the screen's middle once permission is denied.
public class FaceCamPermissionDemo : MonoBehaviour
{
    const string NoticeName = "FaceCam Permission Notice";
    const string NoticeText = "The camera may not record: allow it in the device's settings";
    const string StartLabel = "Start face cam";
    const string StopLabel = "Stop face cam";
    const string AskLabel = "Allow face cam";
    const float ButtonWidth = 158;
    const float ButtonHeight = 48;
    const float ButtonMargin = 10;

    GameObject noticeObject;
    bool permissionGranted;

    void Awake()
    {
        DontDestroyOnLoad(gameObject);
    }

    void OnEnable()
    {
        Clipcast.FaceCamRecordingPermission += OnRecordingPermission;
    }

    void OnDisable()
    {
        Clipcast.FaceCamRecordingPermission -= OnRecordingPermission;
    }

    // A later grant leaves the notice in place.
    void OnRecordingPermission(bool granted)
    {
        permissionGranted = granted;
        if (granted || noticeObject != null)
            return;
        noticeObject = new GameObject(NoticeName);
        var notice = noticeObject.AddComponent<GUIText>();
        noticeObject.transform.position = new Vector3(0.5f, 0.5f, 0f);
        notice.text = NoticeText;
        notice.alignment = TextAlignment.Center;
        notice.anchor = TextAnchor.MiddleCenter;
    }

    void OnGUI()
    {
        var area = new Rect(Screen.width - ButtonMargin - ButtonWidth, ButtonMargin, ButtonWidth, ButtonHeight);
        if (permissionGranted)
        {
            bool running = Clipcast.FaceCamIsSessionRunning();
            if (!GUI.Button(area, running ? StopLabel : StartLabel))
                return;
            if (running)
                Clipcast.FaceCamStopSession();
            else
                Clipcast.FaceCamStartSession();
        }
        else if (GUI.Button(area, AskLabel))
            Clipcast.FaceCamRequestRecordingPermission();
    }
}
