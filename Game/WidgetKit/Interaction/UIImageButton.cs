using KorvaEngine;

// Shows a button's state by swapping its sprite's image: idle, hovered (or highlighted by the
// keyboard), pressed, and disabled while its collider is off.
public class UIImageButton : MonoBehaviour
{
    public UISprite targetSprite;
    public string idleSpriteName;
    public string hoverSpriteName;
    public string pressedSpriteName;
    public string disabledSpriteName;

    public bool isEnabled
    {
        get
        {
            Collider col = collider;
            return col != null && col.enabled;
        }
        set
        {
            Collider col = collider;
            if (col != null && col.enabled != value)
            {
                col.enabled = value;
                RefreshSprite();
            }
        }
    }

    void Start()
    {
        if (targetSprite == null)
            targetSprite = GetComponent<UISprite>();
        RefreshSprite();
    }

    public void RefreshSprite()
    {
        if (targetSprite == null)
            return;
        if (isEnabled)
            targetSprite.spriteName = UICamera.IsHighlighted(gameObject) ? hoverSpriteName : idleSpriteName;
        else
            targetSprite.spriteName = disabledSpriteName;
        targetSprite.MakePixelPerfect();
    }

    void OnHover(bool isOver)
    {
        if (isEnabled && targetSprite != null)
        {
            targetSprite.spriteName = isOver ? hoverSpriteName : idleSpriteName;
            targetSprite.MakePixelPerfect();
        }
    }

    void OnPress(bool pressed)
    {
        if (pressed)
        {
            if (targetSprite != null)
            {
                targetSprite.spriteName = pressedSpriteName;
                targetSprite.MakePixelPerfect();
            }
        }
        else
        {
            RefreshSprite();
        }
    }
}
