namespace KorvaEngine
{
    // The capture-rights request's dialog: the user-authorization manager puts it on a hidden
    // object while a request is pending and removes it once answered. A small centred window with
    // an icon, the mode's message and three answers.
    public sealed class UserAuthorizationDialog : MonoBehaviour
    {
        const int Width = 385, Height = 155;
        const string Title = "Permission request";
        const string BothMessage = "Use the camera and the microphone?";
        const string CameraMessage = "Use the camera?";
        const string MicrophoneMessage = "Use the microphone?";
        const string NoneMessage = "No device is asked for.";
        const string DenyCaption = "Deny";
        const string AlwaysCaption = "Always allow";
        const string OnceCaption = "Allow once";
        const string TooSmall = "The screen is too small for the permission dialog (385 x 155 pixels): the request is denied.";
        const string IconName = "WarningSign.psd";
        const string RowStyleName = "box";
        const string PanelTexture = "GameSkin/box.png";
        const string ButtonTexture = "GameSkin/button.png";
        const string ButtonHoverTexture = "GameSkin/button hover.png";
        const string ButtonActiveTexture = "GameSkin/button active.png";
        const string WindowTexture = "GameSkin/window.png";
        const float Grey = 0.9f;

        Texture2D icon;
        Rect windowRect;
        GUISkin skin;  // one for the dialog's life, destroyed with it

        void Start()
        {
            icon = Resources.GetBuiltinResource(typeof(Texture2D), IconName) as Texture2D;
            if (Screen.width < Width || Screen.height < Height)
            {
                Debug.LogError(TooSmall);
                Application.ReplyToUserAuthorizationRequest(false, false);
            }
            windowRect = new Rect(Screen.width / 2 - 192, Screen.height / 2 - 77, Width, Height);
        }

        void OnDestroy()
        {
            if (skin != null)
                DestroyImmediate(skin);
        }

        void OnGUI()
        {
            GUISkin previous = GUI.GetCurrentSkin();
            if (skin == null)
                skin = MakeSkin();
            GUI.SetCurrentSkin(skin);
            windowRect = GUI.Window(0, windowRect, DrawWindow, Title);
            GUI.SetCurrentSkin(previous);
        }

        void DrawWindow(int id)
        {
            UserAuthorization mode = Application.GetUserAuthorizationRequestMode();
            GUILayoutControls.FlexibleGap();
            GUI.backgroundColor = new Color(Grey, Grey, Grey, 0.7f);
            GUILayoutControls.BeginRow(RowStyleName);
            GUILayoutControls.FlexibleGap();
            GUILayoutControls.BeginColumn();
            GUILayoutControls.Label(icon);
            GUILayoutControls.FlexibleGap();
            GUILayoutControls.EndColumn();
            GUILayoutControls.FlexibleGap();
            GUILayoutControls.BeginColumn();
            GUILayoutControls.FlexibleGap();
            GUILayoutControls.Label(Message((int)mode));
            GUILayoutControls.FlexibleGap();
            GUILayoutControls.EndColumn();
            GUILayoutControls.FlexibleGap();
            GUILayoutControls.EndRow();
            GUILayoutControls.FlexibleGap();
            GUI.backgroundColor = Color.white;
            GUILayoutControls.BeginRow();
            if (GUILayoutControls.Button(DenyCaption))
                Application.ReplyToUserAuthorizationRequest(false, false);
            GUILayoutControls.FlexibleGap();
            if (GUILayoutControls.Button(AlwaysCaption))
                Application.ReplyToUserAuthorizationRequest(true, true);
            GUILayoutControls.InsertGap(5);
            if (GUILayoutControls.Button(OnceCaption))
                Application.ReplyToUserAuthorizationRequest(true, false);
            GUILayoutControls.EndRow();
            GUILayoutControls.FlexibleGap();
        }

        // Mode 3 asks for both devices, 1 for the camera, 2 for the microphone.
        internal static string Message(int mode)
        {
            switch (mode)
            {
                case 3: return BothMessage;
                case 1: return CameraMessage;
                case 2: return MicrophoneMessage;
                default: return NoneMessage;
            }
        }

        static GUISkin MakeSkin()
        {
            GUISkin made = ScriptableObject.CreateInstance<GUISkin>();
            // No custom styles; this fills in the skin's own.
            made.customStyles = new GUIStyle[0];
            Color grey = new Color(Grey, Grey, Grey, 1f);

            GUIStyle panel = made.boxStyle;
            SetState(panel.GetStyleState0, PanelTexture, grey);
            SetOffsets(panel, new RectOffset(6, 6, 6, 6), new RectOffset(4, 4, 4, 4), new RectOffset(6, 6, 4, 4));

            GUIStyle button = made.buttonStyle;
            SetState(button.GetStyleState0, ButtonTexture, grey);
            SetState(button.GetStyleState1, ButtonHoverTexture, Color.white);
            SetState(button.GetStyleState2, ButtonActiveTexture, grey);
            SetOffsets(button, new RectOffset(6, 6, 6, 6), new RectOffset(4, 4, 4, 4), new RectOffset(8, 8, 4, 4));

            GUIStyle label = made.labelStyle;
            label.GetStyleState0.textColor = grey;
            CopyOffset(label.GetRectOffset1, new RectOffset(4, 4, 4, 4));
            CopyOffset(label.GetRectOffset2, new RectOffset(6, 6, 4, 4));
            label.alignment = TextAnchor.UpperLeft;

            GUIStyle window = made.windowStyle;
            SetState(window.GetStyleState0, WindowTexture, Color.white);
            CopyOffset(window.GetRectOffset0, new RectOffset(8, 8, 18, 8));
            CopyOffset(window.GetRectOffset2, new RectOffset(8, 8, 20, 5));
            window.alignment = TextAnchor.UpperCenter;
            window.contentOffset = new Vector2(0, -18);
            return made;
        }

        static void SetState(GUIStyleState state, string texture, Color textColor)
        {
            state.background = Resources.GetBuiltinResource(typeof(Texture2D), texture) as Texture2D;
            state.textColor = textColor;
        }

        static void SetOffsets(GUIStyle style, RectOffset first, RectOffset second, RectOffset third)
        {
            CopyOffset(style.GetRectOffset0, first);
            CopyOffset(style.GetRectOffset1, second);
            CopyOffset(style.GetRectOffset2, third);
        }

        static void CopyOffset(RectOffset target, RectOffset source)
        {
            target.left = source.left;
            target.right = source.right;
            target.top = source.top;
            target.bottom = source.bottom;
        }
    }
}
