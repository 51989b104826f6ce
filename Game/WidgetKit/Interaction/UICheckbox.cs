using AnimationOrTween;
using KorvaEngine;

// A two-state control: a click toggles it; the state shows as a check sprite's alpha and an
// optional animation. Checkboxes sharing a radio root form a group in which checking one
// unchecks the others (they announce first).
public class UICheckbox : MonoBehaviour
{
    public delegate void OnStateChange(bool state);

    // The checkbox whose change is being announced; null at all other times.
    public static UICheckbox current;

    public UISprite checkSprite;
    public Animation checkAnimation;
    public Transform radioButtonRoot;
    public GameObject eventReceiver;
    public string functionName = UILiterals.CheckboxMessage;
    public OnStateChange onStateChange;
    public bool instantTween = false;
    public bool startsChecked = true;
    public bool optionCanBeNone = false;
    // Older scenes mark a group member with this flag instead of a radio root.
    public bool option = false;

    Transform mTrans;
    bool mChecked = true;
    bool mStarted = false;

    public bool isChecked
    {
        // Until it starts (a screen set up before its first frame, even before it wakes), the
        // start state, which a Set before the start also changes.
        get { return mStarted ? mChecked : startsChecked; }
        set
        {
            // A member of a group that may not be empty is unchecked only by checking another.
            if (radioButtonRoot == null || value || optionCanBeNone || !mStarted)
                Set(value);
        }
    }

    void Awake()
    {
        mTrans = transform;
        if (checkSprite != null)
            checkSprite.alpha = startsChecked ? 1f : 0f;
        if (option)
        {
            option = false;
            if (radioButtonRoot == null)
                radioButtonRoot = mTrans.parent;
        }
    }

    void Start()
    {
        if (eventReceiver == null)
            eventReceiver = gameObject;
        mChecked = !startsChecked;
        mStarted = true;
        Set(startsChecked);
    }

    void OnClick()
    {
        if (enabled)
            isChecked = !isChecked;
    }

    void Set(bool state)
    {
        if (!mStarted)
        {
            mChecked = state;
            startsChecked = state;
            if (checkSprite != null)
                checkSprite.alpha = state ? 1f : 0f;
            return;
        }
        if (mChecked == state)
            return;
        if (radioButtonRoot != null && state)
        {
            UICheckbox[] members = radioButtonRoot.GetComponentsInChildren<UICheckbox>(true);
            for (int i = 0; i < members.Length; ++i)
            {
                UICheckbox member = members[i];
                if (member != this && member.radioButtonRoot == radioButtonRoot)
                    member.Set(false);
            }
        }
        mChecked = state;
        if (checkSprite != null)
        {
            if (instantTween)
                checkSprite.alpha = mChecked ? 1f : 0f;
            else
                TweenAlpha.Begin(checkSprite.gameObject, 0.15f, mChecked ? 1f : 0f);
        }
        current = this;
        if (onStateChange != null)
            onStateChange(mChecked);
        if (eventReceiver != null && !string.IsNullOrEmpty(functionName))
            eventReceiver.SendMessage(functionName, mChecked, SendMessageOptions.DontRequireReceiver);
        current = null;
        if (checkAnimation != null)
            ActiveAnimation.Play(checkAnimation, state ? Direction.Forward : Direction.Reverse);
    }
}
