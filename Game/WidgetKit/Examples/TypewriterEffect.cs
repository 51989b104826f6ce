using KorvaEngine;

// Reveals the label's text a character at a time, pausing longer after sentence ends and lines.
public class TypewriterEffect : MonoBehaviour
{
    public int charsPerSecond = 40;

    UILabel mLabel;
    string mText;
    int mOffset = 0;
    float mNextChar = 0f;

    void Update()
    {
        if (mLabel == null)
        {
            mLabel = GetComponent<UILabel>();
            if (mLabel == null)
            {
                Debug.LogWarning("TypewriterEffect on " + name + ": no label to reveal");
                Destroy(this);
                return;
            }
            mLabel.processCodes = false;
            mLabel.symbolMode = UIFont.SymbolMode.None;
            // Without a font there is nothing to wrap by: the text is revealed as it stands.
            mText = mLabel.text;
            if (mLabel.font != null)
            {
                Vector3 scale = mLabel.cachedTransform.localScale;
                mLabel.font.WrapText(mLabel.text, out mText, mLabel.lineWidth / scale.x, mLabel.lineHeight / scale.y, mLabel.maxLines,
                                     false, UIFont.SymbolMode.None);
            }
        }
        if (mOffset >= mText.Length)
        {
            Destroy(this);
            return;
        }
        if (mNextChar <= Time.time)
        {
            charsPerSecond = Mathf.Max(1, charsPerSecond);
            float delay = 1f / charsPerSecond;
            char c = mText[mOffset];
            if (c == '.' || c == '\n' || c == '!' || c == '?')
                delay *= 4f;
            mNextChar = Time.time + delay;
            mLabel.text = mText.Substring(0, ++mOffset);
        }
    }
}
