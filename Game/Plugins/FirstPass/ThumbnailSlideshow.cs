using System.Collections;
using KorvaEngine;

// What both thumbnail slideshows share: the scene's collector, the switch from one thumbnail to
// the next at most every 50 frames and only after the last cross-fade, the fade of ten steps of
// 0.1 every 0.025 seconds, and the return to the default when the collector holds none.
public abstract class ThumbnailSlideshow : MonoBehaviour
{
    public const string NoCollectorLine = "Thumbnail slideshow: the scene has no ThumbnailCollector";
    public const int FramesPerSwitch = 50;
    const float BlendStep = 0.1f;
    const float StepSeconds = 0.025f;

    protected ThumbnailCollector collector;
    protected int currentIndex;
    protected bool transitioning;
    protected float blend;

    public int CurrentIndex
    {
        get { return currentIndex; }
    }

    public bool Transitioning
    {
        get { return transitioning; }
    }

    // Whether a collector was found; the caller stays idle without one.
    protected bool FindCollector()
    {
        collector = (ThumbnailCollector)FindObjectOfType(typeof(ThumbnailCollector));
        if (collector == null)
            Debug.Log(NoCollectorLine);
        return collector != null;
    }

    // The default texture again, without a fade.
    protected abstract void ResetThumbnail();

    protected abstract void ShowFirst(Texture texture, Vector2 scale);

    // The thumbnail the fade leads to.
    protected abstract void PrepareNext(Texture texture, Vector2 scale);

    protected abstract void ApplyBlend(float value);

    // The faded-to thumbnail becomes the shown one.
    protected abstract void FinishFade();

    protected void StopTransition()
    {
        transitioning = false;
        StopAllCoroutines();
    }

    void OnDisable()
    {
        StopTransition();
    }

    void OnDestroy()
    {
        StopTransition();
    }

    void Update()
    {
        if (collector == null || transitioning)
            return;
        int available = collector.availableCount;
        if (available > 0 && currentIndex < 0)
        {
            currentIndex = 0;
            ShowFirst(collector.textures[0], collector.thumbnailScale);
        }
        if (available > 1 && currentIndex >= 0 && Time.frameCount % FramesPerSwitch == 0)
        {
            currentIndex = (currentIndex + 1) % available;
            PrepareNext(collector.textures[currentIndex], collector.thumbnailScale);
            transitioning = true;
            StartCoroutine("CrossFade");
        }
        if (available <= 0 && currentIndex >= 0)
            ResetThumbnail();
    }

    IEnumerator CrossFade()
    {
        while (blend < 1f && transitioning)
        {
            blend += BlendStep;
            ApplyBlend(blend);
            yield return new WaitForSeconds(StepSeconds);
        }
        FinishFade();
        blend = 0f;
        ApplyBlend(blend);
        transitioning = false;
    }
}
