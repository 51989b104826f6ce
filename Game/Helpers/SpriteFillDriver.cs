using KorvaEngine;

// Passes an animatable fill amount on to a filled sprite of its object.
public class SpriteFillDriver : MonoBehaviour
{
    public UISprite sprite;
    public float fillAmount = 1f;

    void Awake()
    {
        if (sprite == null)
            sprite = GetComponent<UISprite>();
        if (sprite == null)
            sprite = GetComponentInChildren<UISprite>();
        if (sprite != null && sprite.type != UISprite.Type.Filled)
            sprite = null;
    }

    void Update()
    {
        if (sprite != null)
            sprite.fillAmount = fillAmount;
    }
}
