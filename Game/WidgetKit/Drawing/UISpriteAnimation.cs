using System.Collections.Generic;
using KorvaEngine;

// A flip-book on the sprite of its own object: the atlas's images whose names begin with a
// prefix, sorted, shown one after the other at a fixed rate, once or in a loop.
public class UISpriteAnimation : MonoBehaviour
{
    [SerializeField] string mPrefix = "";
    [SerializeField] UISprite mSprite;
    BetterList<string> mSpriteNames = new BetterList<string>();
    [SerializeField] int mFPS = 30;
    [SerializeField] bool mLoop = true;
    float mDelta = 0f;
    int mIndex = 0;
    bool mActive = true;

    public int frames { get { return mSpriteNames.size; } }

    public int framesPerSecond
    {
        get { return mFPS; }
        set { mFPS = value; }
    }

    public string namePrefix
    {
        get { return mPrefix; }
        set
        {
            if (mPrefix != value)
            {
                mPrefix = value;
                RebuildSpriteList();
            }
        }
    }

    public bool loop
    {
        get { return mLoop; }
        set { mLoop = value; }
    }

    public bool isPlaying { get { return mActive; } }

    void Start()
    {
        RebuildSpriteList();
    }

    void Update()
    {
        if (!mActive || mSpriteNames.size <= 1 || !Application.isPlaying || mFPS <= 0)
            return;
        mDelta += Time.deltaTime;
        float rate = 1f / mFPS;
        if (rate < mDelta)
        {
            mDelta = rate > 0f ? mDelta - rate : 0f;
            // A list that shrank under a running index wraps as well.
            if (++mIndex >= mSpriteNames.size)
            {
                mIndex = 0;
                mActive = mLoop;
            }
        }
        // Every playing frame shows the current image, not only a frame that advances: the first
        // frame starts on image 0, and a name set from outside lasts one frame.
        if (mActive)
        {
            if (mIndex >= mSpriteNames.size)
                mIndex = 0;
            mSprite.spriteName = mSpriteNames[mIndex];
            mSprite.MakePixelPerfect();
        }
    }

    public void RebuildSpriteList()
    {
        if (mSprite == null)
            mSprite = GetComponent<UISprite>();
        mSpriteNames.Clear();
        if (mSprite == null || mSprite.atlas == null)
            return;
        List<UIAtlas.Sprite> sprites = mSprite.atlas.spriteList;
        for (int i = 0; i < sprites.Count; ++i)
        {
            UIAtlas.Sprite sprite = sprites[i];
            if (sprite != null && (string.IsNullOrEmpty(mPrefix) || sprite.name.StartsWith(mPrefix, System.StringComparison.Ordinal)))
                mSpriteNames.Add(sprite.name);
        }
        mSpriteNames.Sort(sCompareNames);
    }

    static BetterList<string>.CompareFunc sCompareNames = UIAtlas.CompareString;

    public void Reset()
    {
        mActive = true;
        mIndex = 0;
        if (mSprite != null && mSpriteNames.size > 0)
        {
            mSprite.spriteName = mSpriteNames[mIndex];
            mSprite.MakePixelPerfect();
        }
    }
}
