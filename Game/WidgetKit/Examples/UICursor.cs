using KorvaEngine;

// A sprite that follows the mouse, showing what the example inventory carries.
public class UICursor : MonoBehaviour
{
    static UICursor mInstance;

    public Camera uiCamera;

    Transform mTrans;
    UISprite mSprite;
    UIAtlas mAtlas;
    string mSpriteName;

    void Awake()
    {
        mInstance = this;
    }

    void OnDestroy()
    {
        if (mInstance == this)
            mInstance = null;
    }

    void Start()
    {
        mTrans = transform;
        mSprite = GetComponentInChildren<UISprite>();
        // Without a sprite there is nothing to carry: the cursor stays where it is.
        if (mSprite == null)
        {
            Debug.LogWarning("The cursor " + name + " has no sprite to show");
            return;
        }
        mAtlas = mSprite.atlas;
        mSpriteName = mSprite.spriteName;
        mSprite.depth = 100;
        if (uiCamera == null)
            uiCamera = UITools.FindCameraSeeingLayer(gameObject.layer);
    }

    void Update()
    {
        if (mSprite == null || mSprite.atlas == null)
            return;
        Vector3 pos = Input.mousePosition;
        if (uiCamera != null)
        {
            // No viewport point on a screen with no size.
            if (Screen.width <= 0 || Screen.height <= 0)
                return;
            pos.x = Mathf.Clamp01(pos.x / Screen.width);
            pos.y = Mathf.Clamp01(pos.y / Screen.height);
            mTrans.position = uiCamera.ViewportToWorldPoint(pos);
            if (uiCamera.orthographic)
                mTrans.localPosition = UIMath.HalfPixelOffset(mTrans.localPosition, mTrans.localScale);
        }
        else
        {
            pos.x -= Screen.width * 0.5f;
            pos.y -= Screen.height * 0.5f;
            mTrans.localPosition = UIMath.HalfPixelOffset(pos, mTrans.localScale);
        }
    }

    public static void Clear()
    {
        if (mInstance != null)
            Set(mInstance.mAtlas, mInstance.mSpriteName);
    }

    public static void Set(UIAtlas atlas, string sprite)
    {
        if (mInstance == null || mInstance.mSprite == null)
            return;
        mInstance.mSprite.atlas = atlas;
        mInstance.mSprite.spriteName = sprite;
        mInstance.mSprite.MakePixelPerfect();
        mInstance.Update();
    }
}
