using System.Text;
using KorvaEngine;

// A bounded list of paragraphs (a log, a chat) shown in one label: each paragraph wrapped to the
// label's width, the view as many lines tall as fit, scrolled by the wheel while selected. In
// the chat style the newest lines stay at the bottom.
public class UITextList : MonoBehaviour
{
    public enum Style
    {
        Text,
        Chat,
    }

    protected class Paragraph
    {
        public string text;
        public string[] lines;
    }

    public Style style = Style.Text;
    public UILabel textLabel;
    public float maxWidth = 0f;
    public float maxHeight = 0f;
    public int maxEntries = 50;
    public bool supportScrollWheel = true;

    protected char[] mSeparator = { '\n' };
    protected BetterList<Paragraph> mParagraphs = new BetterList<Paragraph>();
    protected float mScroll = 0f;
    protected bool mSelected = false;
    protected int mTotalLines = 0;

    public void Clear()
    {
        mParagraphs.Clear();
        mTotalLines = 0;
        UpdateVisibleText();
    }

    public void Add(string text)
    {
        Add(text, true);
    }

    // A limit below one keeps the newest paragraph only.
    public void Add(string text, bool updateVisible)
    {
        Paragraph ce;
        if (mParagraphs.size < Mathf.Max(1, maxEntries))
        {
            ce = new Paragraph();
        }
        else
        {
            ce = mParagraphs[0];
            mParagraphs.RemoveAt(0);
        }
        ce.text = text;
        // A reused paragraph keeps none of the dropped one's lines: without a font to wrap with,
        // it has none.
        ce.lines = null;
        mParagraphs.Add(ce);
        if (textLabel != null && textLabel.font != null)
        {
            string wrapped;
            Vector3 scale = textLabel.cachedTransform.localScale;
            textLabel.font.WrapText(ce.text, out wrapped, maxWidth / scale.x, maxHeight / scale.y, textLabel.maxLines,
                                    textLabel.processCodes, textLabel.symbolMode);
            ce.lines = wrapped.Split(mSeparator);
        }
        mTotalLines = 0;
        for (int i = 0, imax = mParagraphs.size; i < imax; ++i)
            mTotalLines += mParagraphs.buffer[i].lines != null ? mParagraphs.buffer[i].lines.Length : 0;
        if (updateVisible)
            UpdateVisibleText();
    }

    void Awake()
    {
        if (textLabel == null)
            textLabel = GetComponentInChildren<UILabel>();
        if (textLabel != null)
            textLabel.lineWidth = 0;
        Collider col = collider;
        if (col != null)
        {
            Vector3 size = col.bounds.size;
            Vector3 worldScale = transform.lossyScale;
            if (maxHeight <= 0f)
                maxHeight = size.y / worldScale.y;
            if (maxWidth <= 0f)
                maxWidth = size.x / worldScale.x;
        }
    }

    void OnSelect(bool selected)
    {
        mSelected = selected;
    }

    public void UpdateVisibleText()
    {
        if (textLabel == null || textLabel.font == null)
            return;
        int maxLines = maxHeight > 0f ? Mathf.FloorToInt(maxHeight / textLabel.cachedTransform.localScale.y) : 100000;
        int offset = Mathf.RoundToInt(mScroll);
        if (maxLines + offset > mTotalLines)
        {
            offset = Mathf.Max(0, mTotalLines - maxLines);
            mScroll = offset;
        }
        if (style == Style.Chat)
            offset = Mathf.Max(0, mTotalLines - maxLines - offset);
        var final = new StringBuilder();
        for (int i = 0, imax = mParagraphs.size; i < imax && maxLines > 0; ++i)
        {
            Paragraph p = mParagraphs.buffer[i];
            if (p.lines == null)
                continue;
            for (int b = 0, bmax = p.lines.Length; b < bmax && maxLines > 0; ++b)
            {
                if (offset > 0)
                {
                    --offset;
                    continue;
                }
                if (final.Length > 0)
                    final.Append(UILiterals.NewLine);
                final.Append(p.lines[b]);
                --maxLines;
            }
        }
        textLabel.text = final.ToString();
    }

    void OnScroll(float val)
    {
        if (mSelected && supportScrollWheel)
        {
            val *= style == Style.Chat ? 10f : -10f;
            mScroll = Mathf.Max(0f, mScroll + val);
            UpdateVisibleText();
        }
    }
}
