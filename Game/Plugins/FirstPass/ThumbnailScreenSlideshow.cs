using KorvaEngine;

// Shows the collected thumbnails on screen with the immediate-mode GUI, cross-fading from one to
// the next; its default texture while there is none.
public class ThumbnailScreenSlideshow : ThumbnailSlideshow
{
    public Texture defaultTexture;
    Texture currentTexture;
    Texture nextTexture;
    public Rect screenRect = new Rect(10, 10, 256, 196);
    Vector2 currentScale;
    Vector2 nextScale;

    public Texture CurrentTexture
    {
        get { return currentTexture; }
    }

    void Awake()
    {
        currentTexture = defaultTexture;
    }

    void Start()
    {
        if (FindCollector())
            ResetThumbnail();
    }

    protected override void ResetThumbnail()
    {
        currentIndex = -1;
        StopTransition();
        blend = 0f;
        currentScale = new Vector2(1f, 1f);
        currentTexture = defaultTexture;
    }

    protected override void ShowFirst(Texture texture, Vector2 scale)
    {
        currentScale = scale;
        currentTexture = texture;
    }

    protected override void PrepareNext(Texture texture, Vector2 scale)
    {
        nextScale = scale;
        nextTexture = texture;
    }

    protected override void ApplyBlend(float value)
    {
    }

    protected override void FinishFade()
    {
        currentTexture = nextTexture;
        currentScale = nextScale;
    }

    void OnGUI()
    {
        if (Event.current.type != EventType.Repaint)
            return;
        if (currentTexture != null)
            GUI.DrawTextureRegion(screenRect, currentTexture, new Rect(0, 0, currentScale.x, currentScale.y), true);
        if (nextTexture != null && blend > 0f)
        {
            Color saved = GUI.color;
            GUI.color = new Color(saved.r, saved.g, saved.b, blend);
            GUI.DrawTextureRegion(screenRect, nextTexture, new Rect(0, 0, nextScale.x, nextScale.y), true);
            GUI.color = saved;
        }
    }
}
