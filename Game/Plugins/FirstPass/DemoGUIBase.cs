using System.Collections.Generic;
using System.Text;
using KorvaEngine;

// The base of the plugin demo screens: one or two columns of wide buttons, toggle buttons that
// remember their state by text, and a full-screen console of every log line, shown and hidden by
// a double click or a second finger.
public class DemoGUIBase : MonoBehaviour
{
    const string LargeScreenPlatformText = "ipad";
    const string ClearConsoleText = "Clear Console";
    const float DoubleClickInterval = 0.15f;
    const float Edge = 10;
    const int ButtonTopMargin = 10;
    const float LargeButtonHeight = 70;
    const float SmallButtonHeight = 30;
    const int LargeScreenSide = 960;

    Dictionary<string, bool> buttonStates = new Dictionary<string, bool>();
    StringBuilder logText = new StringBuilder();
    float width;
    float height;
    Vector2 logScrollPosition;
    bool consoleVisible;
    float lastClickTime = float.NegativeInfinity;
    bool isLargeScreen;
    bool isSetUp;
    Application.LogCallback logHandler;
    // The columns' buttons' look, a copy of the skin's with their geometry, stands in the shared
    // skin's place while the columns are laid out and is taken out when they end: the skin
    // outlives this screen, and every later screen's buttons kept this one's height. It stays
    // the style those buttons were reserved with, which the layout reads after the GUI handler.
    GUIStyle columnStyle;
    GUIStyle skinButton;

    // This frame's button geometry and the console's state, for the screens and their checks.
    public float buttonWidth { get { return width; } }
    public float buttonHeight { get { return height; } }
    public bool consoleIsVisible { get { return consoleVisible; } }

    protected virtual void Update()
    {
        ToggleConsoleOnGesture();
    }

    // Flips the console on a double click or when a second finger comes down; the new state when
    // it flipped, else false.
    protected bool ToggleConsoleOnGesture()
    {
        if (!isSetUp)
        {
            logHandler = OnLogMessage;
            Application.RegisterLogCallback(logHandler);
            isLargeScreen = Application.platform.ToString().ToLowerInvariant().Contains(LargeScreenPlatformText);
            isSetUp = true;
        }
        bool doubleClick = false;
        if (Input.GetMouseButtonDown(0))
        {
            float now = Time.realtimeSinceStartup;
            doubleClick = now - lastClickTime < DoubleClickInterval;
            lastClickTime = doubleClick ? float.NegativeInfinity : now;
        }
        // Only the touch that makes it two flips it: a held pair would flip it every frame.
        bool secondFinger = Input.touchCount == 2 &&
                            (Input.GetTouch(0).phase == TouchPhase.Began || Input.GetTouch(1).phase == TouchPhase.Began);
        if (!doubleClick && !secondFinger)
            return false;
        consoleVisible = !consoleVisible;
        return consoleVisible;
    }

    void OnLogMessage(string condition, string stackTrace, LogType type)
    {
        logText.Append(type).Append(": ").Append(condition).Append('\n');
    }

    protected virtual void OnDestroy()
    {
        if (logHandler != null)
            Application.RegisterLogCallback(null);
        logHandler = null;
    }

    protected void BeginButtonColumn()
    {
        width = Screen.width / 2 - 15;
        bool large = Screen.width >= LargeScreenSide || Screen.height >= LargeScreenSide || isLargeScreen;
        height = large ? LargeButtonHeight : SmallButtonHeight;
        if (columnStyle == null)
            columnStyle = new GUIStyle(GUI.skin.buttonStyle);
        columnStyle.GetRectOffset1.top = ButtonTopMargin;
        columnStyle.fixedHeight = buttonHeight;
        columnStyle.stretchWidth = true;
        columnStyle.wordWrap = false;
        if (skinButton == null)
        {
            skinButton = GUI.skin.buttonStyle;
            GUI.skin.buttonStyle = columnStyle;
        }
        Rect area = consoleVisible ? new Rect(0, 0, 0, 0) : new Rect(Edge, Edge, buttonWidth, Screen.height);
        GUILayoutControls.BeginFixedArea(area);
        GUILayoutControls.BeginColumn();
    }

    protected void EndButtonColumn()
    {
        EndButtonColumn(false);
    }

    protected void EndButtonColumn(bool hasSecondColumn)
    {
        GUILayoutControls.EndColumn();
        GUILayoutControls.EndArea();
        if (consoleVisible)
            DrawConsole();
        if (hasSecondColumn)
        {
            Rect area = consoleVisible ? new Rect(0, 0, 0, 0)
                                       : new Rect(Screen.width - buttonWidth - Edge, Edge, buttonWidth, Screen.height);
            GUILayoutControls.BeginFixedArea(area);
            GUILayoutControls.BeginColumn();
            return;
        }
        RestoreSkin();
    }

    void RestoreSkin()
    {
        if (skinButton == null)
            return;
        GUI.skin.buttonStyle = skinButton;
        skinButton = null;
    }

    void DrawConsole()
    {
        GUILayoutControls.BeginFixedArea(new Rect(0, 0, Screen.width, Screen.height));
        logScrollPosition = GUILayoutControls.BeginScrollAreaWithSkinStyles(logScrollPosition);
        GUILayoutControls.Label(logText.ToString());
        GUILayoutControls.EndScrollArea();
        if (GUILayoutControls.Button(ClearConsoleText))
            logText.Length = 0;
        GUILayoutControls.EndArea();
    }

    protected bool BottomLeftButton(string text, float width)
    {
        return GUI.Button(new Rect(Edge, Screen.height - buttonHeight - Edge, width, buttonHeight), text);
    }

    protected bool BottomCenterButton(string text, float width)
    {
        return GUI.Button(new Rect((Screen.width - width) / 2, Screen.height - buttonHeight - Edge, width, buttonHeight), text);
    }

    protected bool BottomRightButton(string text, float width)
    {
        return GUI.Button(new Rect(Screen.width - width - Edge, Screen.height - buttonHeight - Edge, width, buttonHeight), text);
    }

    // The state of a toggle button; a text seen for the first time starts on.
    protected bool ToggleState(string text)
    {
        bool state;
        if (!buttonStates.TryGetValue(text, out state))
        {
            state = true;
            buttonStates[text] = state;
        }
        return state;
    }

    // Shows the text in red bold while on and the selected text in yellow bold italic while off; a
    // press flips it.
    protected bool ToggleButton(string text, string selectedText)
    {
        bool state = ToggleState(text);
        GUIStyle button = GUI.skin.buttonStyle;
        GUI.contentColor = state ? Color.red : Color.yellow;
        button.fontStyle = state ? FontStyle.Bold : FontStyle.BoldAndItalic;
        if (GUILayoutControls.Button(state ? text : selectedText))
        {
            state = !state;
            buttonStates[text] = state;
        }
        GUI.contentColor = Color.white;
        button.fontStyle = FontStyle.Normal;
        return state;
    }
}
