using KorvaEngine;

// Makes a label an editable field while the event system has it selected: typed characters (or
// the phone's on-screen keyboard) fill it, a validator may filter each character, and submitting
// calls a delegate and sends a message. A password field never shows what is being composed.
public class UIInput : MonoBehaviour
{
    public delegate char Validator(string currentText, char nextChar);

    public delegate void OnSubmit(string inputString);

    // The input being submitted, while its delegate and message run.
    public static UIInput current;

    public UILabel label;
    public string caretText = UILiterals.Caret;
    public Validator validator;
    public GameObject submitReceiver;
    public string submitMessage = UILiterals.SubmitMessage;
    public OnSubmit onSubmit;
    public int maxLength = 0;
    public TouchScreenKeyboardType keyboardType = TouchScreenKeyboardType.Default;
    public bool password = false;
    public bool autoCorrect = false;
    public bool keepLabelText = false;
    public Color editColor = Color.white;

    string mText = string.Empty;
    string mDefaultText = string.Empty;
    TouchScreenKeyboard mKeyboard;
    Color mDefaultColor = Color.white;
    UIWidget.Pivot mPivot = UIWidget.Pivot.Left;
    float mPosition = 0f;
    bool mDoInit = true;

    static bool onPhone { get { return Application.platform == RuntimePlatform.IPhonePlayer; } }

    public virtual string text
    {
        get
        {
            if (mDoInit)
                Init();
            return mText;
        }
        set
        {
            if (mDoInit)
                Init();
            mText = value;
            if (mKeyboard != null)
                mKeyboard.text = value;
            if (label != null)
            {
                if (string.IsNullOrEmpty(value))
                    value = mDefaultText;
                label.processCodes = false;
                label.text = selected ? value + caretText : value;
                label.revealLastChar = selected;
                label.color = selected || value != mDefaultText ? editColor : mDefaultColor;
            }
        }
    }

    public bool selected
    {
        get { return UICamera.selectedObject == gameObject; }
        set
        {
            if (!value && UICamera.selectedObject == gameObject)
                UICamera.selectedObject = null;
            else if (value)
                UICamera.selectedObject = gameObject;
        }
    }

    public string defaultText
    {
        get { return mDefaultText; }
        set
        {
            if (label != null && label.text == mDefaultText)
                label.text = value;
            mDefaultText = value;
        }
    }

    protected void Init()
    {
        if (!mDoInit)
            return;
        mDoInit = false;
        if (label == null)
            label = GetComponentInChildren<UILabel>();
        if (label != null)
        {
            if (keepLabelText)
                mText = label.text;
            mDefaultText = label.text;
            mDefaultColor = label.color;
            label.processCodes = false;
            label.password = password;
            mPivot = label.pivot;
            mPosition = label.cachedTransform.localPosition.x;
        }
        else
        {
            enabled = false;
        }
    }

    void OnEnable()
    {
        if (UICamera.IsHighlighted(gameObject))
            OnSelect(true);
    }

    void OnDisable()
    {
        if (UICamera.IsHighlighted(gameObject))
            OnSelect(false);
    }

    void OnSelect(bool isSelected)
    {
        if (mDoInit)
            Init();
        if (label == null || !enabled || !UITools.IsActiveInScene(gameObject))
            return;
        if (isSelected)
        {
            mText = !keepLabelText && label.text == mDefaultText ? string.Empty : label.text;
            label.color = editColor;
            if (password)
                label.password = true;
            if (onPhone)
            {
                if (password && keyboardType == TouchScreenKeyboardType.Default)
                    mKeyboard = TouchScreenKeyboard.Open(mText, TouchScreenKeyboardType.Default, false, false, true);
                else
                    mKeyboard = TouchScreenKeyboard.Open(mText, keyboardType, autoCorrect);
            }
            else
            {
                Input.imeCompositionMode = IMECompositionMode.On;
                Transform t = label.cachedTransform;
                Vector3 offset = label.pivotOffset;
                offset.y += label.relativeSize.y;
                offset = t.TransformPoint(offset);
                if (UICamera.currentCamera != null)
                    Input.compositionCursorPos = UICamera.currentCamera.WorldToScreenPoint(offset);
            }
            UpdateLabel();
        }
        else
        {
            if (mKeyboard != null)
                mKeyboard.active = false;
            if (!string.IsNullOrEmpty(mText))
            {
                label.text = mText;
            }
            else
            {
                label.text = mDefaultText;
                label.color = mDefaultColor;
                if (password)
                    label.password = false;
            }
            label.revealLastChar = false;
            Input.imeCompositionMode = IMECompositionMode.Off;
            RestoreLabel();
        }
    }

    void Update()
    {
        if (mKeyboard == null)
            return;
        string typed = mKeyboard.text;
        if (mText != typed)
        {
            mText = string.Empty;
            for (int i = 0; i < typed.Length; ++i)
            {
                char ch = typed[i];
                if (validator != null)
                    ch = validator(mText, ch);
                if (ch != 0)
                    mText += ch;
            }
            if (maxLength > 0 && mText.Length > maxLength)
                mText = mText.Substring(0, maxLength);
            UpdateLabel();
            if (mText != typed)
                mKeyboard.text = mText;
            SendMessage(UILiterals.TextEditedMessage, this, SendMessageOptions.DontRequireReceiver);
        }
        if (mKeyboard.done)
        {
            mKeyboard = null;
            Submit();
        }
    }

    void OnInput(string input)
    {
        if (mDoInit)
            Init();
        if (selected && enabled && UITools.IsActiveInScene(gameObject) && !onPhone)
            Append(input);
    }

    public void Append(string input)
    {
        if (mDoInit)
            Init();
        if (label == null || input == null)
            return;
        for (int i = 0, imax = input.Length; i < imax; ++i)
        {
            char c = input[i];
            if (c == '\b')
            {
                if (mText.Length > 0)
                {
                    mText = mText.Substring(0, mText.Length - 1);
                    SendMessage(UILiterals.TextEditedMessage, this, SendMessageOptions.DontRequireReceiver);
                }
            }
            else if (c == '\r' || c == '\n')
            {
                // Outside an event message the camera that handles events decides.
                UICamera cam = UICamera.current != null ? UICamera.current : UICamera.eventHandler;
                bool submits = cam != null && (cam.submitKey0 == KeyCode.Return || cam.submitKey1 == KeyCode.Return);
                bool control = Input.GetKey(KeyCode.LeftControl) || Input.GetKey(KeyCode.RightControl);
                if (submits && (label.maxLines == 1 || !control))
                {
                    Submit();
                    return;
                }
                if (validator != null)
                    c = validator(mText, c);
                if (c != 0)
                {
                    if (c == '\n' || c == '\r')
                    {
                        if (label.maxLines != 1)
                            mText += UILiterals.NewLine;
                    }
                    else
                    {
                        mText += c;
                    }
                    SendMessage(UILiterals.TextEditedMessage, this, SendMessageOptions.DontRequireReceiver);
                }
            }
            else if (c >= ' ')
            {
                if (validator != null)
                    c = validator(mText, c);
                if (c != 0)
                {
                    mText += c;
                    SendMessage(UILiterals.TextEditedMessage, this, SendMessageOptions.DontRequireReceiver);
                }
            }
        }
        UpdateLabel();
    }

    void Submit()
    {
        current = this;
        if (onSubmit != null)
            onSubmit(mText);
        if (submitReceiver == null)
            submitReceiver = gameObject;
        submitReceiver.SendMessage(submitMessage, mText, SendMessageOptions.DontRequireReceiver);
        current = null;
        selected = false;
    }

    // What a password field composes stays out of sight: only the masks of its text show.
    void UpdateLabel()
    {
        if (mDoInit)
            Init();
        if (maxLength > 0 && mText.Length > maxLength)
            mText = mText.Substring(0, maxLength);
        if (label == null || label.font == null)
            return;
        string processed;
        if (password && selected)
            processed = new string(UILiterals.PasswordMask, mText.Length) + caretText;
        else
            processed = selected ? mText + Input.compositionString + caretText : mText;
        label.processCodes = false;
        if (!label.autoShrink)
        {
            Vector3 scale = label.cachedTransform.localScale;
            if (label.multiLine)
            {
                label.font.WrapText(processed, out processed, label.lineWidth / scale.x, label.lineHeight / scale.y, 0, false,
                                    UIFont.SymbolMode.None);
            }
            else
            {
                string fit = label.font.GetFittingTail(processed, label.lineWidth / scale.x, false, UIFont.SymbolMode.None);
                if (fit != processed)
                {
                    processed = fit;
                    Vector3 pos = label.cachedTransform.localPosition;
                    pos.x = mPosition + label.lineWidth;
                    if (mPivot == UIWidget.Pivot.Left)
                        label.pivot = UIWidget.Pivot.Right;
                    else if (mPivot == UIWidget.Pivot.TopLeft)
                        label.pivot = UIWidget.Pivot.TopRight;
                    else if (mPivot == UIWidget.Pivot.BottomLeft)
                        label.pivot = UIWidget.Pivot.BottomRight;
                    label.cachedTransform.localPosition = pos;
                }
                else
                {
                    RestoreLabel();
                }
            }
        }
        label.text = processed;
        label.revealLastChar = selected;
    }

    void RestoreLabel()
    {
        if (label != null)
        {
            label.pivot = mPivot;
            Vector3 pos = label.cachedTransform.localPosition;
            pos.x = mPosition;
            label.cachedTransform.localPosition = pos;
        }
    }
}
