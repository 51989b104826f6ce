using System;
using System.Collections.Generic;
using KorvaEngine;

// A touch-driven column of recording buttons drawn from a small atlas: start or stop, the
// client's hub, the face-cam toggle, and after a recording share and play-last. A disabled
// button is only drawn faded: a touch still runs it, as this is a test overlay.
public class RecordingTestButtons : MonoBehaviour
{
    static readonly Color TappedTint = new Color(0.6f, 0.6f, 0.6f, 1f);
    static readonly Color DisabledTint = new Color(0.5f, 0.5f, 0.5f, 0.3f);

    public Texture atlasTexture;
    public int corner;
    public Vector2 margin = new Vector2(16, 16);
    public int labelInsetX = 16;
    public int labelInsetY = 20;
    public int spacing = 8;

    AtlasRegion m_PlayLastLabel, m_FaceCamLabel, m_OpenHubLabel, m_ShareLabel, m_StartLabel, m_StopLabel;
    AtlasRegion m_ToggleOn, m_ToggleOff, m_FrameTop, m_FrameBottom, m_FrameMiddle, m_ButtonBackground;

    OverlayButton m_Share, m_PlayLast, m_OpenHub, m_Start, m_Stop;
    OverlayToggleButton m_FaceCamToggle;
    OverlayButton m_TappedButton;
    readonly List<OverlayButton> m_VisibleButtons = new List<OverlayButton>();
    Vector2 m_Offset;
    float m_Scale = 1f;
    float m_ContentHeight;
    bool m_PermissionGranted;
    bool m_PendingFaceCamStart;

    public OverlayButton ShareButton { get { return m_Share; } }
    public OverlayButton PlayLastButton { get { return m_PlayLast; } }
    public OverlayButton OpenHubButton { get { return m_OpenHub; } }
    public OverlayButton StartButton { get { return m_Start; } }
    public OverlayButton StopButton { get { return m_Stop; } }
    public OverlayToggleButton FaceCamToggle { get { return m_FaceCamToggle; } }

    // The column, in drawing order.
    public IList<OverlayButton> VisibleButtons
    {
        get { return m_VisibleButtons.AsReadOnly(); }
    }

    public float Scale
    {
        get { return m_Scale; }
    }

    public Vector2 Offset
    {
        get { return m_Offset; }
    }

    // Half size on small screens and on the 1024 x 768 one.
    public static float ComputeScale(int width, int height)
    {
        int longer = Math.Max(width, height);
        int shorter = Math.Min(width, height);
        return longer < 640 || (longer == 1024 && shorter == 768) ? 0.5f : 1f;
    }

    static int RoundToEven(float value)
    {
        return (int)Math.Round(value, MidpointRounding.ToEven);
    }

    void Awake()
    {
        m_Scale = ComputeScale(Screen.width, Screen.height);
        m_PlayLastLabel = new AtlasRegion(112, 19, 0, 0, m_Scale);
        m_FaceCamLabel = new AtlasRegion(103, 19, 116, 0, m_Scale);
        m_OpenHubLabel = new AtlasRegion(178, 23, 0, 23, m_Scale);
        m_ShareLabel = new AtlasRegion(134, 19, 0, 50, m_Scale);
        m_StartLabel = new AtlasRegion(171, 23, 0, 73, m_Scale);
        m_StopLabel = new AtlasRegion(169, 23, 0, 100, m_Scale);
        m_ToggleOn = new AtlasRegion(101, 42, 0, 127, m_Scale);
        m_ToggleOff = new AtlasRegion(101, 42, 101, 127, m_Scale);
        m_FrameTop = new AtlasRegion(256, 9, 0, 169, m_Scale);
        m_FrameBottom = new AtlasRegion(256, 9, 0, 169, m_Scale);
        m_FrameMiddle = new AtlasRegion(256, 6, 0, 178, m_Scale);
        m_ButtonBackground = new AtlasRegion(220, 64, 0, 190, m_Scale);
        m_FrameBottom.FlipVertically();

        labelInsetX = RoundToEven(labelInsetX * m_Scale);
        labelInsetY = RoundToEven(labelInsetY * m_Scale);
        spacing = RoundToEven(spacing * m_Scale);
        m_Share = new OverlayButton(m_ButtonBackground, m_ShareLabel, Clipcast.ShowSharingModal);
        m_PlayLast = new OverlayButton(m_ButtonBackground, m_PlayLastLabel, Clipcast.PlayLastRecording);
        m_OpenHub = new OverlayButton(m_ButtonBackground, m_OpenHubLabel, Clipcast.Show);
        m_Start = new OverlayButton(m_ButtonBackground, m_StartLabel, Clipcast.StartRecording);
        m_Stop = new OverlayButton(m_ButtonBackground, m_StopLabel, Clipcast.StopRecording);
        m_FaceCamToggle = new OverlayToggleButton(m_ButtonBackground, m_FaceCamLabel, OnFaceCamToggle, m_ToggleOn, m_ToggleOff);

        m_VisibleButtons.Add(m_Start);
        m_VisibleButtons.Add(m_OpenHub);
        m_VisibleButtons.Add(m_FaceCamToggle);
        if (!Clipcast.IsRecordingSupported())
            m_Start.enabled = m_Stop.enabled = false;

        Clipcast.RecordingStarted += OnRecordingStarted;
        Clipcast.RecordingStopped += OnRecordingStopped;
        Clipcast.ReadyForRecording += OnReadyForRecording;
        Clipcast.FaceCamRecordingPermission += OnFaceCamRecordingPermission;
    }

    void OnDestroy()
    {
        Clipcast.RecordingStarted -= OnRecordingStarted;
        Clipcast.RecordingStopped -= OnRecordingStopped;
        Clipcast.ReadyForRecording -= OnReadyForRecording;
        Clipcast.FaceCamRecordingPermission -= OnFaceCamRecordingPermission;
    }

    // A hidden button is appended, a shown one removed.
    public void SetButtonVisible(OverlayButton button, bool visible)
    {
        bool shown = m_VisibleButtons.Contains(button);
        if (visible && !shown)
            m_VisibleButtons.Add(button);
        else if (!visible && shown)
            m_VisibleButtons.Remove(button);
    }

    // The new button takes the old one's place, when the old one is shown.
    public void ReplaceButton(OverlayButton oldButton, OverlayButton newButton)
    {
        int at = m_VisibleButtons.IndexOf(oldButton);
        if (at >= 0)
            m_VisibleButtons[at] = newButton;
    }

    void OnRecordingStarted()
    {
        ReplaceButton(m_Start, m_Stop);
        SetButtonVisible(m_Share, false);
        SetButtonVisible(m_PlayLast, false);
        SetButtonVisible(m_FaceCamToggle, false);
    }

    void OnRecordingStopped()
    {
        ReplaceButton(m_Stop, m_Start);
        SetButtonVisible(m_Share, true);
        SetButtonVisible(m_PlayLast, true);
        SetButtonVisible(m_FaceCamToggle, true);
    }

    void OnReadyForRecording(bool ready)
    {
        m_Start.enabled = m_Stop.enabled = ready;
    }

    void OnFaceCamRecordingPermission(bool granted)
    {
        m_PermissionGranted = granted;
        if (!m_PendingFaceCamStart)
            return;
        m_FaceCamToggle.on = granted;
        Clipcast.FaceCamStartSession();
        if (Clipcast.FaceCamIsSessionRunning())
            m_PendingFaceCamStart = false;
    }

    public void OnFaceCamToggle()
    {
        if (!m_PermissionGranted)
        {
            Clipcast.FaceCamRequestRecordingPermission();
            m_PendingFaceCamStart = true;
            return;
        }
        m_FaceCamToggle.on = !m_FaceCamToggle.on;
        bool running = Clipcast.FaceCamIsSessionRunning();
        if (m_FaceCamToggle.on && !running)
            Clipcast.FaceCamStartSession();
        else if (!m_FaceCamToggle.on && running)
            Clipcast.FaceCamStopSession();
    }

    void Update()
    {
        foreach (Touch touch in Input.touches)
        {
            var point = new Vector2(touch.position.x - m_Offset.x, Screen.height - touch.position.y - m_Offset.y);
            switch (touch.phase)
            {
                case TouchPhase.Began:
                    foreach (OverlayButton button in m_VisibleButtons)
                    {
                        if (button.screenRect.Contains(point))
                            m_TappedButton = button;
                    }
                    break;
                case TouchPhase.Ended:
                    // A copy: an action may change the column.
                    foreach (OverlayButton button in m_VisibleButtons.ToArray())
                    {
                        if (button.action != null && button.screenRect.Contains(point))
                            button.action();
                    }
                    m_TappedButton = null;
                    break;
                case TouchPhase.Canceled:
                    m_TappedButton = null;
                    break;
            }
        }
    }

    void OnGUI()
    {
        if (Event.current.type != EventType.Repaint)
            return;
        LayoutButtons();
        UpdateOffset();
        if (atlasTexture == null)
            return;
        DrawBackground();
        foreach (OverlayButton button in m_VisibleButtons)
            DrawButton(button, button == m_TappedButton ? TappedTint : Color.white);
    }

    public void LayoutButtons()
    {
        float y = 2 * spacing;
        float height = 0;
        foreach (OverlayButton button in m_VisibleButtons)
        {
            float buttonHeight = button.background.height;
            button.screenRect = new Rect((m_FrameMiddle.width - button.background.width) / 2, y, button.background.width, buttonHeight);
            y += buttonHeight + spacing;
            height += buttonHeight + spacing;
        }
        m_ContentHeight = RoundToEven(height + m_FrameTop.height + m_FrameBottom.height);
    }

    public void UpdateOffset()
    {
        Vector2 m = margin * m_Scale;
        float width = m_FrameMiddle.width;
        switch (corner)
        {
            case 1:
                m_Offset = new Vector2(Screen.width - m.x - width, m.y);
                break;
            case 2:
                m_Offset = new Vector2(m.x, Screen.height - m.y - m_ContentHeight);
                break;
            case 3:
                m_Offset = new Vector2(Screen.width - m.x - width, Screen.height - m.y - m_ContentHeight);
                break;
            default:
                m_Offset = m;
                break;
        }
    }

    void DrawBackground()
    {
        DrawRegion(m_FrameTop, 0, 0, m_FrameTop.width, m_FrameTop.height, Color.white);
        DrawRegion(m_FrameMiddle, 0, m_FrameTop.height, m_FrameMiddle.width, m_ContentHeight - m_FrameTop.height - m_FrameBottom.height, Color.white);
        DrawRegion(m_FrameBottom, 0, m_ContentHeight - m_FrameBottom.height, m_FrameBottom.width, m_FrameBottom.height, Color.white);
    }

    void DrawButton(OverlayButton button, Color tint)
    {
        if (!button.enabled)
            tint = DisabledTint;
        Rect area = button.screenRect;
        var toggle = button as OverlayToggleButton;
        if (toggle != null)
        {
            AtlasRegion icon = toggle.on ? toggle.onIcon : toggle.offIcon;
            DrawRegion(icon, area.x + area.width - toggle.onIcon.width, area.y + (area.height - toggle.onIcon.height) / 2,
                       toggle.onIcon.width, toggle.onIcon.height, tint);
        }
        else
            DrawRegion(button.background, area.x, area.y, area.width, area.height, tint);
        float insetX = toggle != null ? 0 : labelInsetX;
        DrawRegion(button.label, area.x + insetX, area.y + labelInsetY, button.label.width, button.label.height, button.enabled ? Color.white : tint);
    }

    void DrawRegion(AtlasRegion region, float x, float y, float width, float height, Color tint)
    {
        Color saved = GUI.color;
        GUI.color = tint;
        GUI.DrawTextureRegion(new Rect(x + m_Offset.x, y + m_Offset.y, width, height), atlasTexture, region.texCoords, true);
        GUI.color = saved;
    }
}
