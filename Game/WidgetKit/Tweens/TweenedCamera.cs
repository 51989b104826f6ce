using KorvaEngine;

// The camera a camera tweener drives: the object's own, looked up until found. A tweener on an
// object without one says so once and tweens nothing, as a colour or alpha tweener with nothing
// to colour does.
static class TweenedCamera
{
    public static Camera Find(UITweener tween, ref Camera cached, ref bool reported)
    {
        if (cached == null)
        {
            cached = tween.camera;
            if (cached == null && !reported)
            {
                reported = true;
                Debug.LogWarning(tween.GetType().Name + " on " + tween.name + " has no camera to tween", tween);
            }
        }
        return cached;
    }
}
